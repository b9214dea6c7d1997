#pragma once

#include "InputRanges.h"
#include "Units.h"

#include <string>

namespace tarvex::cli {

// The plausible ranges of the values a user types (analysis/InputRanges.h and the like): each
// value is held to its range in coherent SI units and the range is stated in the units of the
// run, so a typed 1e300 is refused before it can overflow into inf, nan or a sixty-digit result.

/// A range's end as a message states it: four significant digits, a whole number without an
/// exponent ("1000000", not "1e+06").
std::string RangeNumber(double v);

/// The range in `units`: "from 0.01 to 2 kg/m³", or "above 0, up to 1000000 RPM" when the low
/// end itself is excluded. `unit` names the unit of a quantity that has the same in both systems.
std::string RangeText(Quantity q, const analysis::ValueRange& range, UnitSystem units, bool aboveLow,
                      const char* unit = "");

/// `si`, a value typed in the run's units and converted, moved onto the end of `range` that a
/// unit factor's last bits carried it just past: typed as the stated end, it is that end, not a
/// value "outside from 0.1 to 2000 MPa". Any other value is returned as it is.
double AtRangeEnd(double si, const analysis::ValueRange& range);

/// The range for --help, which cannot know the run's units: in both systems when they differ.
std::string HelpRange(Quantity q, const analysis::ValueRange& range, bool aboveLow, const char* unit = "");

}  // namespace tarvex::cli
