#pragma once

// The report of a design without any window on screen: what tarvex-design --report writes.

#include "DesignSummary.h"
#include "Materials.h"

#include <string>

namespace tarvex::report {

/// Writes the printed report of a design to the PDF file `path`, page for page as Print All
/// prints it. The texts are shown as given; numbers in the tables take a point as the decimal
/// separator. `texts` and `summary` are in `units`, `results` are the calculation's own. Needs
/// a QGuiApplication (fonts). `shownTexts`, when given, are the inputs as the report's lines
/// echo them (converted values to the digits their source had) while the pages that work from
/// the inputs (the strength page) read `texts`, the values the design was made with. The
/// strength page is worked out in `material`. Returns an error text, empty on success.
std::string WriteDesignReport(const std::string& path, const std::string& aircraftName, const DesignInputTexts& texts,
                              const DesignSummary& summary, const DesignResults& results,
                              UnitSystem units = UnitSystem::US, const DesignInputTexts* shownTexts = nullptr,
                              const structure::Material& material = *structure::FindWood(structure::DefaultWood));

}  // namespace tarvex::report
