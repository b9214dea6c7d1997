#include "CliText.h"

#include "AirfoilData.h"
#include "DesignInputTexts.h"
#include "NumberFormat.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <charconv>

namespace tarvex::cli {

namespace {

/// Length of the well-formed UTF-8 sequence at the start of `text`, or 0 when it is
/// ill-formed; `part` is then the length of its maximal ill-formed part (at least 1).
std::size_t Utf8SequenceLength(std::string_view text, std::size_t& part)
{
    const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(text[i]); };
    const unsigned char lead = byte(0);
    part = 1;
    if (lead < 0x80)
        return 1;
    std::size_t length = 0;
    unsigned char low = 0x80;
    unsigned char high = 0xBF;
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3;
        if (lead == 0xE0)
            low = 0xA0;  // no overlong forms
        if (lead == 0xED)
            high = 0x9F;  // no surrogates
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4;
        if (lead == 0xF0)
            low = 0x90;
        if (lead == 0xF4)
            high = 0x8F;  // nothing above U+10FFFF
    } else {
        return 0;
    }
    for (std::size_t i = 1; i < length; ++i) {
        if (i >= text.size())
            return 0;
        const unsigned char c = byte(i);
        if (c < (i == 1 ? low : 0x80) || c > (i == 1 ? high : 0xBF))
            return 0;
        part = i + 1;
    }
    return length;
}

void AppendEscaped(std::string& out, std::string_view bytes)
{
    static constexpr char Hex[] = "0123456789abcdef";
    for (const char c : bytes) {
        const auto b = static_cast<unsigned char>(c);
        out += "\\x";
        out += Hex[b >> 4];
        out += Hex[b & 0xF];
    }
}

}  // namespace

std::string TerminalText(std::string_view text)
{
    std::string result;
    result.reserve(text.size());
    std::size_t i = 0;
    while (i < text.size()) {
        std::size_t part = 1;
        const std::size_t length = Utf8SequenceLength(text.substr(i), part);
        const std::string_view sequence = text.substr(i, length == 0 ? part : length);
        const auto first = static_cast<unsigned char>(sequence[0]);
        if (length == 0) {
            AppendEscaped(result, sequence);
        } else if (first == '\r' && i + 1 < text.size() && text[i + 1] == '\n') {
            // CR LF: the LF alone follows.
        } else if ((first < 0x20 && first != '\n' && first != '\t') || first == 0x7F) {
            AppendEscaped(result, sequence);
        } else if (first == 0xC2 && static_cast<unsigned char>(sequence[1]) < 0xA0) {
            AppendEscaped(result, sequence);  // C1 controls, U+0080 to U+009F (CSI is U+009B)
        } else {
            result += sequence;
        }
        i += sequence.size();
    }
    return result;
}

std::string ValidUtf8(std::string_view text)
{
    std::string result;
    result.reserve(text.size());
    std::size_t i = 0;
    while (i < text.size()) {
        std::size_t part = 1;
        const std::size_t length = Utf8SequenceLength(text.substr(i), part);
        if (length == 0) {
            result += "\xEF\xBF\xBD";
            i += part;
        } else {
            result += text.substr(i, length);
            i += length;
        }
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
        throw ConvertError("'" + text +
                           "' is not an airfoil of the list (0 to 14, or a name such as 'NACA 4415/Clark Y')");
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

std::string ReportPathProblem(const std::string& path)
{
    if (path.empty())
        return "--report needs the name of the PDF file to write.";
    if (ValidUtf8(path) != path)
        return "--report: the file name '" + path + "' is not UTF-8 text; give it in UTF-8.";
    return {};
}

}  // namespace tarvex::cli
