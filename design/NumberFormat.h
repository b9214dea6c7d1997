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

/// Up to 15 significant digits, no trailing zeros.
std::string FloatToStr(double value, std::string_view decimalSeparator = ".");

/// Parses a decimal number with an optional sign and exponent, blanks allowed around it, to the
/// nearest double (subnormals included). Throws ConvertError for anything else (empty text, nan,
/// inf, hexadecimal, grouping, a value too large for a double), and for a non-zero value nearer
/// zero than the smallest subnormal, with a message saying so.
double StrToFloat(std::string_view text, std::string_view decimalSeparator = ".");

/// The shortest text that reads back as the same double, for machine-read files.
std::string ExactNumber(double value);

/// Parses a decimal 32-bit integer; throws ConvertError otherwise.
int StrToInt(std::string_view text);

}  // namespace tarvex
