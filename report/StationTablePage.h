#pragma once

// The build stations as a page of the printed report, after the data tables.

#include "DesignInputTexts.h"
#include "DesignModel.h"
#include "Units.h"

#include <QFont>

#include <string>
#include <vector>

namespace tarvex::report {

/// The station table of a successful design at the default spacing (every 10 % of the radius
/// from the hub end), one printed line a text: in US units in inches and then in millimetres
/// (an empty line between), in SI in millimetres alone. Empty when the design has no build sheet.
std::vector<std::string> StationTableLines(const DesignInputTexts& texts, const DesignResults& results,
                                           UnitSystem units = UnitSystem::US);

/// The page's font: monospaced, so the columns line up as on a terminal.
QFont StationTableFont();

}  // namespace tarvex::report
