#pragma once

// Full-size templates of the build stations: each section outline at 1 : 1 on paper, to be
// cut out and held against the carved blade.

#include "BuildSheet.h"

#include <string>

namespace tarvex::report {

enum class Paper { Letter, A4 };

/// The layout of the template pages, millimetres. Exposed so the tests can find what they
/// measure without guessing.
struct TemplateLayout {
    double PageWidth = 0;
    double PageHeight = 0;
    /// Kept clear all round: wider than any printer's unprintable border.
    double Margin = 12;
    /// Drawing area of the pages: between the header line and the check bars.
    double ContentLeft = 0, ContentTop = 0, ContentWidth = 0, ContentHeight = 0;
    /// Shared strip of neighbouring tiles of a section too large for one page.
    double TileOverlap = 20;
    /// Left ends and heights of the two check bars.
    double MetricBarY = 0, InchBarY = 0, BarLeft = 0;
};

TemplateLayout LayoutFor(Paper paper);

/// Reads "letter" or "a4" (any case); false for anything else.
bool ParsePaper(const std::string& text, Paper& paper);

/// Most pages WriteTemplatesPdf draws: a few hundred sheets are a large model already.
inline constexpr int MaxTemplatePages = 1000;

/// Pages the templates of `sheet` take, as WriteTemplatesPdf lays them out (a double: a blade
/// of absurd size may need more pages than an int holds).
double TemplatePageCount(const geometry::BuildSheet& sheet, Paper paper);

/// Writes the templates of every station with a chord to the PDF file `path`, whole or not at
/// all. Each outline is drawn at 1 : 1 in the section's frame (leading edge left, back up) with
/// its chord line, face line, leading- and trailing-edge marks and a label with the station's
/// number, radius, chord and face angle. Outlines follow each other down the pages; one larger
/// than the drawing area is tiled over several pages that share a TileOverlap strip with
/// registration marks in it. Every page carries a 100 mm and a 4 in check bar. Needs a
/// QGuiApplication (fonts). More than MaxTemplatePages pages are refused before the file is
/// begun. Returns an error text, empty on success.
std::string WriteTemplatesPdf(const std::string& path, const geometry::BuildSheet& sheet, Paper paper);

}  // namespace tarvex::report
