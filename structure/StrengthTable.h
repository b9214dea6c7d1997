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

/// The headings of a plain-text table: each heading over two rows (its last word below, so a
/// narrow column holds it), then the units.
std::vector<std::vector<std::string>> StrengthHeadingRows(UnitSystem units);

/// A station's values in the columns' order, in `units` (a safety factor without stress is NaN:
/// writers show it as empty or null).
std::vector<double> StrengthRow(const BeamStation& station, const StationStress& stress, UnitSystem units);

/// The same as texts, four significant digits or whole numbers; "-" where there is no value.
std::vector<std::string> StrengthRowTexts(const BeamStation& station, const StationStress& stress, UnitSystem units);

/// A number as the tables show it.
std::string StrengthNumber(double value);

/// Whether a safety factor says the blade breaks by this check (below 1), and whether it falls
/// short of the factor the explorer requires.
bool SafetyFactorBreaks(double factor);
bool SafetyFactorBelowRequired(double factor);

/// What a builder must be told beside a smallest safety factor: empty when it is at least the
/// required factor.
std::string SafetyFactorWarning(double factor);

/// Labelled lines summing up a report: the wood and its values, the masses, per case its RPM,
/// airspeed, thrust and smallest safety factor with where it lies and a warning when it is small,
/// what the factor is measured against, why the tip shows none, and Weick's rule.
struct StrengthLine {
    std::string Label;
    std::string Value;
    bool Source = false;  ///< says where other lines' values come from (a window shows it as a tip)
};
std::vector<StrengthLine> StrengthSummary(const StrengthReport& report, UnitSystem units);

/// Weick's rule as one line: the diameter (in SI in millimetres, with the inches the rule is
/// stated in beside them), the RPM and its case, the product, its band with the woods the rule
/// names for it, and what the rule says of the material.
std::string WeickText(const WeickOpinion& weick, UnitSystem units);

/// A band as the rule states it ("210000 to 240000").
std::string WeickBandText(WeickBand band);

/// What the rule says of the material, in words ("named", "too weak", ...), as files carry it.
const char* WeickVerdictName(WeickVerdict verdict);

}  // namespace tarvex::structure
