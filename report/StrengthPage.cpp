#include "StrengthPage.h"

#include "StrengthTable.h"

#include <algorithm>

namespace tarvex::report {

namespace {

std::string Row(const std::vector<std::string>& cells)
{
    constexpr std::size_t width = 14;
    std::string text;
    for (const std::string& cell : cells) {
        const auto chars = static_cast<std::size_t>(
            std::count_if(cell.begin(), cell.end(), [](char ch) { return (ch & 0xC0) != 0x80; }));
        text += cell + std::string(chars < width ? width - chars : 1, ' ');
    }
    while (!text.empty() && text.back() == ' ')
        text.pop_back();
    return text;
}

}  // namespace

std::vector<std::string> StrengthPageLines(const DesignInputTexts& texts, const DesignResults& results,
                                           UnitSystem units, const structure::Material& material,
                                           std::string_view decimalSeparator)
{
    DesignInputs shown;
    try {
        ReadDesignInputs(texts, shown, decimalSeparator);
    } catch (...) {
        return {};
    }
    const DesignInputs inputs = InputsToUS(shown, units);
    geometry::BuildSheet sheet;
    if (!geometry::MakeBuildSheet(inputs, results, {}, sheet).empty())
        return {};
    const structure::StrengthReport report = structure::DesignStrength(inputs, results, sheet, material);

    std::vector<std::string> lines = {"Blade strength", ""};
    // A long line (the wood's source) is broken between words: the page's width holds about
    // a hundred characters, and a line drawn past its edge would be cut off.
    constexpr std::size_t PageColumns = 100;
    for (const structure::StrengthLine& line : structure::StrengthSummary(report, units)) {
        std::string rest = line.Label + ": " + line.Value;
        while (rest.size() > PageColumns) {
            std::size_t cut = rest.rfind(' ', PageColumns);
            if (cut == std::string::npos || cut == 0)
                cut = PageColumns;
            lines.push_back(rest.substr(0, cut));
            rest.erase(0, rest[cut] == ' ' ? cut + 1 : cut);
        }
        lines.push_back(rest);
    }
    lines.push_back("Stresses along the grain: centrifugal pull and the bending of thrust, torque and the centrifugal");
    lines.push_back("pull on the sections' centroids; the blade's deflection and its centrifugal relief left out.");
    const std::vector<std::vector<std::string>> headings = structure::StrengthHeadingRows(units);
    for (const structure::CaseStrength& c : report.Cases) {
        if (!c.Case.Found)
            continue;
        lines.push_back("");
        lines.push_back(c.Case.Name + ", " + structure::StrengthNumber(c.Case.Rpm) + " RPM");
        for (const std::vector<std::string>& heading : headings)
            lines.push_back(Row(heading));
        for (std::size_t k = 0; k < c.Stations.size(); k += 10)
            lines.push_back(Row(structure::StrengthRowTexts(report.Blade.Stations[k], c.Stations[k], units)));
        if (c.Weakest >= 0) {
            const std::size_t k = static_cast<std::size_t>(c.Weakest);
            lines.push_back(Row(structure::StrengthRowTexts(report.Blade.Stations[k], c.Stations[k], units)) +
                            "  weakest");
        }
    }
    return lines;
}

}  // namespace tarvex::report
