#pragma once

#include <stdexcept>
#include <string>
#include <string_view>

namespace tarvex {

/// A text that is not a number. what() is the message shown to the user, e.g.
/// "'abc' is not a valid floating point value".
class ConvertError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

/// Formats `value` with a picture of up to three sections (positive;negative;zero).
/// "0" is a digit always shown, "#" a digit shown only when significant, "." the place of
/// `decimalSeparator`. Rounds halves away from zero.
std::string FormatFloat(std::string_view picture, double value, std::string_view decimalSeparator = ".");

/// `value` with `decimals` places after a "." (printf's %.*f): the one fixed-point formatter of
/// the program's text output.
std::string FixedText(double value, int decimals);

/// Up to 15 significant digits, no trailing zeros.
std::string FloatToStr(double value, std::string_view decimalSeparator = ".");

/// Parses a decimal number with an optional sign and exponent, blanks allowed around it, to the
/// nearest double (subnormals included). Throws ConvertError for anything else (empty text, nan,
/// inf, hexadecimal, grouping, a value too large for a double), and for a non-zero value nearer
/// zero than the smallest subnormal, with a message saying so.
double StrToFloat(std::string_view text, std::string_view decimalSeparator = ".");

/// The shortest text that reads back as the same double, for machine-read files.
std::string ExactNumber(double value);

/// Significant digits of the number `text` as written: from its first non-zero digit to its last
/// written one ("120" 3, "0.050" 2, "7500" 4, "1e3" 1, "0" 1); 0 when it holds no digit.
int SignificantDigits(std::string_view text, std::string_view decimalSeparator = ".");

/// `value` rounded to `digits` significant digits (1 to 15), in plain decimals without trailing
/// zeros after the separator: (89.48398458987243, 5) is "89.484", (2286.0000000000005, 6) "2286".
std::string FormatSignificant(double value, int digits, std::string_view decimalSeparator = ".");

/// How a number typed as `typed` reads once converted to another unit, `converted`: with the
/// significant digits of the typed text and two more, at most 15. One more keeps the converted
/// value as fine as the typed one whatever the factor does to the leading digit; the second keeps
/// a conversion that ends there exact (575 ft/s is 175.26 m/s). Float noise never shows
/// (175.26000000000002), nor digits the typed value never had (120 HP is 89.484 kW).
std::string ConvertedNumberText(double converted, std::string_view typed, std::string_view decimalSeparator = ".");

/// Parses a decimal 32-bit integer; throws ConvertError otherwise.
int StrToInt(std::string_view text);

}  // namespace tarvex
