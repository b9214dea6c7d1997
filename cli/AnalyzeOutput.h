#pragma once

#include "PerformanceStudy.h"
#include "Units.h"

#include <nlohmann/json.hpp>

#include <iosfwd>
#include <string>

// What tarvex-analyze prints of a study: the summary and the table of points as text, or every
// number as JSON. The summary's lines are the performance window's (analysis::StudySummary).

namespace tarvex::cli {

/// A text as a message or a terminal can show it: control characters as \xNN.
std::string Printable(const std::string& s);

/// The summary, then a row per point, then the stations of a single point.
void WriteStudyText(std::ostream& out, const analysis::PerformanceStudy& study, UnitSystem units);

/// The study as one JSON document, every number in `units`, the units named.
nlohmann::ordered_json StudyJson(const analysis::PerformanceStudy& study, UnitSystem units);

/// The re-pitch as the flags and the JSON name it: "static-rpm" or "cruise-rpm".
const char* RepitchWord(analysis::RepitchAim aim);

}  // namespace tarvex::cli
