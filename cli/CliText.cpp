#include "CliText.h"

#include "AirfoilData.h"
#include "DesignInputTexts.h"
#include "NumberFormat.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <charconv>

namespace tarvex::cli {

std::string TerminalText(std::string text)
{
    std::string result;
    result.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n')
            continue;
        result += text[i];
    }
    return result;
}

std::string ErrorDisplayText(std::string text)
{
    if (!text.empty() && static_cast<unsigned char>(text.back()) > '.')
        text += '.';
    return text;
}

bool EqualsIgnoringCase(std::string_view a, std::string_view b)
{
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
           });
}

int ParseAirfoil(const std::string& text)
{
    for (int i = 0; i < AirfoilCount; ++i) {
        if (EqualsIgnoringCase(text, AirfoilTable[static_cast<std::size_t>(i)].Name))
            return i;
    }
    int index = -1;
    try {
        index = StrToInt(text);
    } catch (const ConvertError&) {
    }
    if (index < 0 || index >= AirfoilCount)
        throw ConvertError("'" + text + "' is not an airfoil of the list (0 to 14, or a name such as 'NACA 4415/Clark Y')");
    return index;
}

PlanformType ParsePlanform(const std::string& text)
{
    const std::array<std::pair<const char*, PlanformType>, 3> words = {{
        {"rectangular", PlanformType::RectangularChord},
        {"tapered", PlanformType::TaperedChord},
        {"elliptical", PlanformType::EllipticalChord},
    }};
    for (std::size_t i = 0; i < words.size(); ++i) {
        if (EqualsIgnoringCase(text, words[i].first) || EqualsIgnoringCase(text, PlanformItems[i]))
            return words[i].second;
    }
    throw ConvertError("'" + text + "' is not a planform (rectangular, tapered or elliptical)");
}

std::string ExactNumber(double value)
{
    std::array<char, 32> buffer{};
    const auto [end, ec] = std::to_chars(buffer.data(), buffer.data() + buffer.size(), value);
    return ec == std::errc() ? std::string(buffer.data(), end) : std::string("nan");
}

}  // namespace tarvex::cli
