#pragma once

#include <string>
#include <vector>

namespace tarvex::explore {

/// The items of a comma-separated list, blanks kept.
std::vector<std::string> SplitGridItems(const std::string& text);

/// The values of a grid as a person types it: a value ("3"), a list ("0.3,0.6"), a range
/// first:last:step ("-2:8:0.25", see GridValues) or a list of these ("0,2:4:0.5"). Numbers
/// read as everywhere in Tarvex (StrToFloat with a point). Throws ConvertError with the
/// message for the user.
std::vector<double> ParseGridText(const std::string& text);

/// A bound as typed: a number, or "none" (in any case) for no bound, which is `none`: infinity
/// for a maximum, 0 for a minimum of a quantity that is never negative. Throws ConvertError.
double ParseBoundText(const std::string& text, double none);

/// Whole numbers: a value, a list or a range first:last ("2:6"). Throws ConvertError.
std::vector<int> ParseWholeNumbersText(const std::string& text);

}  // namespace tarvex::explore
