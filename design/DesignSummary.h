#pragma once

#include "DesignInputTexts.h"
#include "DesignModel.h"

#include <string>
#include <string_view>
#include <vector>

namespace tarvex {

/// The six results of a successful design as the main window shows them.
struct DesignSummary {
    std::string Pitch;          ///< inches, "###.#"
    std::string Diameter;       ///< inches, "###.#"
    std::string HubChord;       ///< inches, "###.#"
    std::string Radius34Chord;  ///< inches, "###.#"
    std::string Thrust;         ///< pounds, "###"
    std::string Efficiency;     ///< percent, "###.#"
};

DesignSummary SummarizeDesign(const DesignResults& results, std::string_view decimalSeparator = ".");

/// One line of the report: a bold label and its value. A blank line has both empty.
struct LabelledLine {
    std::string Label;
    std::string Value;
};

/// The labelled lines of the report, in print order, blank lines included.
std::vector<LabelledLine> ReportLabelledLines(const std::string& aircraftName, const DesignInputTexts& texts,
                                              const DesignSummary& summary);

/// One of the twelve graphed per-station results.
struct GraphSeries {
    const char* Name;
    const char* Units;
    const char* Picture;
    StationArray DesignResults::*Values;
};

inline constexpr int GraphCount = 12;
extern const std::array<GraphSeries, GraphCount> GraphSet;

/// The texts of one data table of six graphs, stations 11 to 50: two header rows, then a row
/// per station with its radius in percent and inches and each graph's value in its picture.
struct DataTable {
    using Row = std::array<std::string, 8>;
    Row Names;
    Row Units;
    std::vector<Row> Rows;
};

/// `firstGraph` is 0 (Lift to Chord) or 6 (Drag to Pitch).
DataTable MakeDataTable(const DesignResults& results, int firstGraph, std::string_view decimalSeparator = ".");

}  // namespace tarvex
