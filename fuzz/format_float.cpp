// Picture formatting with arbitrary pictures, separators and values: never crashes, never
// returns an empty text, and stays within a size bound of its picture.
#include "NumberFormat.h"

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string_view>

using namespace tarvex;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size < sizeof(double) + 1)
        return 0;
    double value;
    std::memcpy(&value, data, sizeof value);
    const std::size_t sepLength = data[sizeof value] % 4;
    const char* rest = reinterpret_cast<const char*>(data + sizeof value + 1);
    const std::size_t restSize = size - sizeof value - 1;
    const std::string_view sep(rest, std::min(sepLength, restSize));
    const std::string_view picture(rest + sep.size(), restSize - sep.size());

    const std::string text = FormatFloat(picture, value, sep);
    if (text.empty())
        std::abort();
    // Digits of a double run to about 330; every other character comes from the picture.
    if (text.size() > 400 + 4 * (picture.size() + 1) * (sep.size() + 1))
        std::abort();
    FloatToStr(value, sep);
    return 0;
}
