#pragma once

#include <string>
#include <string_view>

#include "DesignModel.h"

namespace tarvex::cli {

/// Scripts get the same result on every machine, so the command-line programs always read and
/// write a point as the decimal separator.
inline constexpr std::string_view Separator = ".";

/// A message as it may go to a terminal. The window's boxes break lines with CR LF; a terminal
/// wants LF alone. Every other control character (C0 but tab, DEL, C1) and every byte that is not part
/// of valid UTF-8 is shown as "\xNN", so that text taken from the command line can neither
/// move the cursor, recolour or clear the screen nor garble the terminal.
std::string TerminalText(std::string_view text);

/// `text` with each ill-formed UTF-8 sequence replaced by U+FFFD, one per maximal ill-formed
/// part as Unicode recommends ("caf\xE9" becomes "caf\uFFFD"); valid text is returned as it is.
std::string ValidUtf8(std::string_view text);

/// The message as the window's error display shows it: a full stop is added after a text
/// that ends in a character above '.'.
std::string ErrorDisplayText(std::string text);

bool EqualsIgnoringCase(std::string_view a, std::string_view b);

/// Index of the airfoil given by its row number or by its name in the list; ConvertError if none.
int ParseAirfoil(const std::string& text);

/// The planform by its word (rectangular, tapered, elliptical) or its list item; ConvertError if none.
PlanformType ParsePlanform(const std::string& text);

/// Why `path` cannot name the report file, or empty when it can. The report's writer takes file
/// names as UTF-8 text, so a name that is not UTF-8 would be written under another name.
std::string ReportPathProblem(const std::string& path);

}  // namespace tarvex::cli
