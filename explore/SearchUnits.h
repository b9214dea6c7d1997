#pragma once

#include "Units.h"

#include <cstdint>
#include <string>
#include <vector>

// The search works in the calculation's US units; these take what a user types in either
// system into them, and say the grid's values in the user's units again.

namespace tarvex::explore {

/// The largest US value whose value in `units` (FromUS) is at most `bound` (given in `units`):
/// a US upper bound that keeps exactly the values whose conversion `bound` keeps. Dividing by
/// the factor alone could land one step of a double below, and then turn away a design whose
/// diameter the user typed exactly as shown. Infinity and NaN convert unchanged.
double UpperBoundToUS(Quantity quantity, double bound, UnitSystem units);

/// The smallest US value whose value in `units` is at least `bound`.
double LowerBoundToUS(Quantity quantity, double bound, UnitSystem units);

/// Values typed in `units`, in US units.
std::vector<double> ValuesToUS(Quantity quantity, const std::vector<double>& values, UnitSystem units);

/// A grid text ("200:1000:12.5", "0,2.5") or a bound ("70", "none") with each number typed in
/// `from` written in `to`, to 15 significant digits; the text unchanged when a number in it does
/// not read.
std::string ConvertGridText(const std::string& text, Quantity quantity, UnitSystem from, UnitSystem to);

}  // namespace tarvex::explore
