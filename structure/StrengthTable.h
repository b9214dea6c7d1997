#pragma once

#include "Strength.h"
#include "Units.h"

#include <string>
#include <vector>

namespace tarvex::structure {

/// One column of the strength tables: its name for files, its heading and its unit.
struct StrengthColumn {
    const char* Name;     ///< "MaxCompression": JSON keys and CSV headings
    const char* Heading;  ///< "Compression": the table's heading
    Quantity What;
};

/// The columns of a case's station table, in their order.
const std::vector<StrengthColumn>& StrengthColumns();

/// A station's values in the columns' order, in `units` (a safety factor without stress is NaN:
/// writers show it as empty or null).
std::vector<double> StrengthRow(const BeamStation& station, const StationStress& stress, UnitSystem units);

/// The same as texts, four significant digits or whole numbers; "-" where there is no value.
std::vector<std::string> StrengthRowTexts(const BeamStation& station, const StationStress& stress, UnitSystem units);

/// A number as the tables show it.
std::string StrengthNumber(double value);

/// Labelled lines summing up a report: the wood and its values, the masses, and per case its
/// RPM, airspeed, thrust and smallest safety factor with where it lies.
struct StrengthLine {
    std::string Label;
    std::string Value;
};
std::vector<StrengthLine> StrengthSummary(const StrengthReport& report, UnitSystem units);

}  // namespace tarvex::structure
