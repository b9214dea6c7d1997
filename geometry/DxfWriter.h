#pragma once

#include "BuildSheet.h"

#include <string>
#include <string_view>
#include <vector>

namespace tarvex::geometry {

/// Layer name of a build station's outline: "STATION_01", "STATION_02", ...
std::string StationLayerName(const BuildStation& station);
inline constexpr const char* PlanformLayerName = "PLANFORM";

/// Layer of the chord lines, reference marks and the planform's pitch axis: lines to score or
/// draw, not to cut.
inline constexpr const char* MarksLayerName = "MARKS";
/// Layer of the frames of the sheets the drawings are laid out on.
inline constexpr const char* SheetLayerName = "SHEET";

/// What the flat drawing is laid out on: a stated sheet (a cutter's bed, stock) or the paper.
struct DxfSheet {
    double WidthMm = 215.9;  ///< US letter
    double HeightMm = 279.4;
    /// A stated sheet is a hard limit: a drawing larger than it is refused. On paper a drawing
    /// too large for one page gets a larger sheet of its own.
    bool Stated = false;
    double MarginMm = 10;
};

/// The paper of the templates as a sheet: A4 for "a4" (any case), US letter for anything else.
DxfSheet PaperSheet(std::string_view paper);

/// Reads "600x400" (millimetres), "600x400mm" or "24x16in": two lengths above zero.
/// Returns an empty text, or what is wrong.
std::string ParseDxfSheet(const std::string& text, DxfSheet& sheet);

/// A rectangle on the drawing, millimetres.
struct Box {
    double Left = 0, Bottom = 0, Right = 0, Top = 0;
    double Width() const { return Right - Left; }
    double Height() const { return Top - Bottom; }
};

/// One drawing placed on the flat DXF: a station's outline or a length of the planform.
struct FlatPiece {
    const BuildStation* Station = nullptr;  ///< null for a length of the planform
    int PlanformPart = 0;                   ///< 1, 2, ... of PlanformParts, for the planform
    int PlanformParts = 0;
    double FromRadiusMm = 0, ToRadiusMm = 0;  ///< the planform's length
    /// The outline (or the planform's length), closed, in place on the drawing.
    std::vector<Point2> Outline;
    /// Where the section frame's origin (the leading edge) or the planform's hub end on the
    /// pitch axis lies on the drawing.
    Point2 Origin;
    Box Extent;  ///< the outline's bounding box with its label, marks and a clear border
    int Sheet = 0;
};

/// The drawings laid out on sheets: each station's outline in order, then the planform in as
/// many lengths as the sheet needs, in rows across each sheet from its top left; the sheets
/// stand side by side along +x with a gap between them.
struct FlatLayout {
    std::vector<FlatPiece> Pieces;
    std::vector<Box> Sheets;
    std::vector<bool> Enlarged;  ///< a paper sheet made larger for a drawing too large for paper
};

/// Lays the build sheet's drawings out on `paper`. Returns an empty text, or why they do not
/// fit a stated sheet.
std::string LayOutFlatDxf(const BuildSheet& sheet, const DxfSheet& paper, FlatLayout& layout);

/// The build sheet as a DXF drawing in the R12 form (AC1009), millimetres, laid out for cutting
/// as LayOutFlatDxf places it.
///
/// Each station with a chord has a layer of its own holding its outline as one closed
/// POLYLINE in the section's own frame (leading edge left, chord along +x, the back up; see
/// StationOutlineMm) moved to its place, and two TEXTs with its number, radius, chord and face
/// angle, so a CAM program can cut one layer at a time. Layer MARKS holds each station's chord
/// line and a cross on its stacking point (the pitch axis). Layer PLANFORM holds the blade seen
/// from its face with the chord unrolled, in lengths: x along the radius, the leading edge a
/// quarter chord above the pitch axis and the trailing edge three quarters below, each length
/// closed across its ends; MARKS holds the pitch axis across each length and a tick at every
/// station. Layer SHEET holds each sheet's frame and its name. Returns an empty text, or why
/// the drawings do not fit a stated sheet.
std::string BuildSheetDxf(const BuildSheet& sheet, const DxfSheet& paper, std::string& dxf);

/// The section outlines in space for lofting in a CAD program: an R12 DXF whose layer of each
/// station with a chord holds its outline as one closed 3-D POLYLINE, placed as the STL places
/// it (SectionRingMm: at its radius along +x, turned by its blade angle, quarter chord on the x
/// axis), and layer PITCH_AXIS the axis from the hub end to the tip as a LINE. Millimetres.
std::string BuildSheetDxf3d(const BuildSheet& sheet);

}  // namespace tarvex::geometry
