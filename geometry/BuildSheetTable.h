#pragma once

#include "BuildSheet.h"

#include <string>

namespace tarvex::geometry {

enum class LengthUnit { Inches, Millimetres };

/// A station table column: its heading, unit text and the value of one station.
struct StationColumn {
    const char* Name;
    const char* Unit;  ///< "in" or "mm" for lengths (in the table's unit), "deg" or "%"
    bool IsLength;
    double BuildStation::*Value;
};

/// The columns of the station table, in order.
const std::vector<StationColumn>& StationColumns();

/// Value of `column` for `station` in `unit` (lengths converted, the rest as stored).
double StationValue(const BuildStation& station, const StationColumn& column, LengthUnit unit);

/// The value as the tables print it: lengths to 0.001 in or 0.01 mm, angles to 0.01 degree,
/// percent to 0.1.
std::string StationValueText(const BuildStation& station, const StationColumn& column, LengthUnit unit);

/// The station table as plain text for a terminal, in one unit: a title line, headings,
/// unit line, rule and one right-aligned row per station.
std::string StationTableText(const BuildSheet& sheet, LengthUnit unit);

/// The station table as CSV: one heading row, one row per station, every length in inches and
/// in millimetres (columns "Radius_in", "Radius_mm", ...), angles in degrees.
std::string StationTableCsv(const BuildSheet& sheet);

}  // namespace tarvex::geometry
