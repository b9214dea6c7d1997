#pragma once

#include "DesignInputTexts.h"
#include "DesignModel.h"
#include "Units.h"

#include <string>
#include <string_view>
#include <vector>

namespace tarvex {

/// The six results of a successful design as the main window shows them. In SI the lengths
/// are millimetres and the thrust newtons, each to the whole unit: the largest power of ten
/// not above the US step converted (0.1 in = 2.54 mm, 1 lbf = 4.45 N), so an SI value shows
/// the same number of significant digits as the US one, or one more, never fewer.
struct DesignSummary {
    std::string Pitch;          ///< inches, "###.#" | mm, "###0"
    std::string Diameter;       ///< inches, "###.#" | mm, "###0"
    std::string HubChord;       ///< inches, "###.#" | mm, "###0"
    std::string Radius34Chord;  ///< inches, "###.#" | mm, "###0"
    std::string Thrust;         ///< pounds, "###" | newtons, "###0"
    std::string Efficiency;     ///< percent, "###.#"
};

/// `results` are the calculation's own (US); `units` are those shown.
DesignSummary SummarizeDesign(const DesignResults& results, std::string_view decimalSeparator = ".",
                              UnitSystem units = UnitSystem::US);

/// Labels of the six result rows of the main window, in row order ("Pitch (inches)", ...).
std::array<std::string, 6> ResultLabels(UnitSystem units);

/// One line of the report: a bold label and its value. A blank line has both empty.
struct LabelledLine {
    std::string Label;
    std::string Value;
};

/// The labelled lines of the report, in print order, blank lines included. `texts` and
/// `summary` are in `units`, which the labels name.
std::vector<LabelledLine> ReportLabelledLines(const std::string& aircraftName, const DesignInputTexts& texts,
                                              const DesignSummary& summary, UnitSystem units = UnitSystem::US);

/// One of the twelve graphed per-station results.
struct GraphSeries {
    const char* Name;
    const char* Units;
    const char* Picture;
    StationArray DesignResults::*Values;
};

inline constexpr int GraphCount = 12;
extern const std::array<GraphSeries, GraphCount> GraphSet;
/// The same series with SI units and pictures, for results converted by ResultsInUnits.
extern const std::array<GraphSeries, GraphCount> SIGraphSet;
/// GraphSet or SIGraphSet.
const std::array<GraphSeries, GraphCount>& GraphSetFor(UnitSystem units);

/// The texts of one data table of six graphs, stations 11 to 50: two header rows, then a row
/// per station with its radius in percent and inches and each graph's value in its picture.
struct DataTable {
    using Row = std::array<std::string, 8>;
    Row Names;
    Row Units;
    std::vector<Row> Rows;
};

/// `firstGraph` is 0 (Lift to Chord) or 6 (Drag to Pitch). `results` are the calculation's
/// own (US); in SI the radius column is millimetres and each graph takes its SI units.
DataTable MakeDataTable(const DesignResults& results, int firstGraph, std::string_view decimalSeparator = ".",
                        UnitSystem units = UnitSystem::US);

}  // namespace tarvex
