#pragma once

// The build stations as a page of the printed report, after the data tables.

#include "DesignInputTexts.h"
#include "DesignModel.h"

#include <QFont>

#include <string>
#include <vector>

namespace tarvex::report {

/// The station table of a successful design at the default spacing (every 10 % of the radius
/// from the hub end), in inches and then in millimetres, one printed line a text; empty lines
/// separate the two. Empty when the design has no build sheet.
std::vector<std::string> StationTableLines(const DesignInputTexts& texts, const DesignResults& results);

/// The page's font: monospaced, so the columns line up as on a terminal.
QFont StationTableFont();

}  // namespace tarvex::report
