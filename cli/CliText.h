#pragma once

#include <string>
#include <string_view>

#include "DesignModel.h"

namespace tarvex::cli {

/// Scripts get the same result on every machine, so the command-line programs always read and
/// write a point as the decimal separator.
inline constexpr std::string_view Separator = ".";

/// The window's boxes break lines with CR LF; a terminal wants LF alone.
std::string TerminalText(std::string text);

/// The message as the window's error display shows it: a full stop is added after a text
/// that ends in a character above '.'.
std::string ErrorDisplayText(std::string text);

bool EqualsIgnoringCase(std::string_view a, std::string_view b);

/// Index of the airfoil given by its row number or by its name in the list; ConvertError if none.
int ParseAirfoil(const std::string& text);

/// The planform by its word (rectangular, tapered, elliptical) or its list item; ConvertError if none.
PlanformType ParsePlanform(const std::string& text);

/// Shortest text that reads back to the same double.
std::string ExactNumber(double value);

}  // namespace tarvex::cli
