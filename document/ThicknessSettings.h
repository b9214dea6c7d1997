#pragma once

#include "ThicknessLaw.h"

#include <nlohmann/json.hpp>

#include <string>

namespace tarvex {

/// How thick the blade is, as the build sheet's settings in a design file keep it: "root" is
/// "carved", "straight" or "table", and with "table" "thicknessTable" holds the points as pairs
/// [r/R, t/c] (a table the build sheet would accept, and nothing else).
inline constexpr char RootKey[] = "root";
inline constexpr char ThicknessTableKey[] = "thicknessTable";

/// The thickness law of `buildSheet`: the carved root when it names none. Returns an empty text,
/// or what is wrong with what it holds (a root of no known kind, a table the build sheet would
/// refuse), and then `law` is the carved root.
std::string ReadThicknessSetting(const nlohmann::ordered_json& buildSheet, ThicknessLaw& law);

/// Writes `law` into `buildSheet`, replacing what was there.
void WriteThicknessSetting(nlohmann::ordered_json& buildSheet, const ThicknessLaw& law);

}  // namespace tarvex
