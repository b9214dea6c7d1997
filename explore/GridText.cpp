#include "GridText.h"

#include "NumberFormat.h"
#include "SearchSpace.h"

#include <cctype>

namespace tarvex::explore {

std::vector<std::string> SplitGridItems(const std::string& text)
{
    std::vector<std::string> items;
    std::size_t start = 0;
    for (;;) {
        const std::size_t comma = text.find(',', start);
        items.push_back(text.substr(start, comma - start));
        if (comma == std::string::npos)
            return items;
        start = comma + 1;
    }
}

std::vector<double> ParseGridText(const std::string& text)
{
    std::vector<double> values;
    for (const std::string& item : SplitGridItems(text)) {
        const std::size_t colon = item.find(':');
        if (colon == std::string::npos) {
            values.push_back(StrToFloat(item));
            continue;
        }
        const std::size_t second = item.find(':', colon + 1);
        if (second == std::string::npos || item.find(':', second + 1) != std::string::npos)
            throw ConvertError("'" + item + "' is not a range first:last:step");
        const double first = StrToFloat(item.substr(0, colon));
        const double last = StrToFloat(item.substr(colon + 1, second - colon - 1));
        const double step = StrToFloat(item.substr(second + 1));
        if (!(first <= last) || !(step > 0))
            throw ConvertError("'" + item +
                               "' is not a range first:last:step with first up to last and a step above 0");
        const std::vector<double> range = GridValues(first, last, step);
        if (range.size() > MaxAxisValues)
            throw ConvertError("'" + item + "' has more than " + std::to_string(MaxAxisValues) + " values");
        values.insert(values.end(), range.begin(), range.end());
        if (values.size() > MaxAxisValues)
            throw ConvertError("'" + text + "' has more than " + std::to_string(MaxAxisValues) + " values");
    }
    return values;
}

double ParseBoundText(const std::string& text, double none)
{
    std::string word = text;
    for (char& c : word)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return word == "none" ? none : StrToFloat(text);
}

std::vector<int> ParseWholeNumbersText(const std::string& text)
{
    std::vector<int> values;
    for (const std::string& item : SplitGridItems(text)) {
        const std::size_t colon = item.find(':');
        if (colon == std::string::npos) {
            values.push_back(StrToInt(item));
            continue;
        }
        const int first = StrToInt(item.substr(0, colon));
        const int last = StrToInt(item.substr(colon + 1));
        if (first > last || static_cast<long long>(last) - first >= static_cast<long long>(MaxAxisValues))
            throw ConvertError("'" + item + "' is not a range first:last");
        for (int v = first; v <= last; ++v)
            values.push_back(v);
    }
    return values;
}

}  // namespace tarvex::explore
