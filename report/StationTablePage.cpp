#include "StationTablePage.h"

#include "BuildSheetTable.h"
#include "Fonts.h"

#include <charconv>
#include <sstream>

namespace tarvex::report {

std::vector<std::string> StationTableLines(const DesignInputTexts& texts, const DesignResults& results,
                                           UnitSystem units)
{
    // The build sheet reads only the airfoil and the blade count of the inputs.
    DesignInputs inputs;
    inputs.Airfoil = texts.Airfoil;
    int blades = 0;
    std::from_chars(texts.NumberBlades.data(), texts.NumberBlades.data() + texts.NumberBlades.size(), blades);
    inputs.NumberBlades = blades;
    geometry::BuildSheet sheet;
    if (!geometry::MakeBuildSheet(inputs, results, {}, sheet).empty())
        return {};
    std::vector<std::string> lines;
    const std::string millimetres = geometry::StationTableText(sheet, geometry::LengthUnit::Millimetres);
    // A metric report keeps to metric units; a US one gives the shop both.
    std::istringstream text(units == UnitSystem::SI
                                ? millimetres
                                : geometry::StationTableText(sheet, geometry::LengthUnit::Inches) + '\n' + millimetres);
    for (std::string line; std::getline(text, line);)
        lines.push_back(line);
    return lines;
}

QFont StationTableFont() { return MonoPointFont(7); }

}  // namespace tarvex::report
