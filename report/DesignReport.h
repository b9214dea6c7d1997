#pragma once

// The report of a design without any window on screen: what tarvex-design --report writes.

#include "DesignSummary.h"

#include <string>

namespace tarvex::report {

/// Writes the printed report of a design to the PDF file `path`, page for page as Print All
/// prints it. The texts are shown as given; numbers in the tables take a point as the decimal
/// separator. Needs a QGuiApplication (fonts). Returns an error text, empty on success.
std::string WriteDesignReport(const std::string& path, const std::string& aircraftName, const DesignInputTexts& texts,
                              const DesignSummary& summary, const DesignResults& results);

}  // namespace tarvex::report
