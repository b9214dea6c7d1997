// Text-to-number conversions on arbitrary bytes: each either refuses the text with its message
// or yields a finite value that survives a trip through its own text.
#include "NumberFormat.h"

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

using namespace tarvex;

// The first byte picks the decimal separator and the rest is the text, given to both the floating
// point and the integer conversion. A ConvertError with an expected message is a valid outcome; an
// exception of another type is not caught and ends the run.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size == 0)
        return 0;
    static const std::string_view separators[] = {".", ",", "\xC2\xB7"};
    const std::string_view sep = separators[data[0] % 3];
    const std::string_view text(reinterpret_cast<const char*>(data + 1), size - 1);

    try {
        const double value = StrToFloat(text, sep);
        if (!std::isfinite(value))
            std::abort();
        // The same separator has to serve both directions, or the written text could not be read
        // back.
        const double again = StrToFloat(FloatToStr(value, sep), sep);
        // The tolerance is relative, so a zero must come back as exactly zero.
        if (std::fabs(again - value) > 1e-14 * std::fabs(value))
            std::abort();
    } catch (const ConvertError& e) {
        const std::string_view message = e.what();
        if (message.find("is not a valid floating point value") == std::string_view::npos &&
            message.find("is too close to zero") == std::string_view::npos)
            std::abort();
    }
    try {
        const int value = StrToInt(text);
        // Integers have no rounding to allow for, so the trip must be exact.
        if (StrToInt(std::to_string(value)) != value)
            std::abort();
    } catch (const ConvertError& e) {
        if (std::string_view(e.what()).find("is not a valid integer value") == std::string_view::npos)
            std::abort();
    }
    return 0;
}
