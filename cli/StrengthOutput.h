#pragma once

#include "Materials.h"
#include "Units.h"

#include <nlohmann/json.hpp>

#include <iosfwd>
#include <optional>
#include <string>

namespace CLI {
class App;
}

namespace tarvex::cli {

struct BuildSheetFlags;
struct DesignRun;

/// --strength and the material flags of tarvex-design.
struct StrengthFlags {
    bool Wanted = false;
    std::string Material;  ///< a wood's name
    std::string Density;   ///< of a material of the user's own, in lb/ft^3 or kg/m^3
    std::string Values;    ///< its tension and compression strengths along the grain, "T,C" in psi or MPa
};

/// Adds --strength, --material, --density and --strength-values.
void AddStrengthFlags(CLI::App& app, StrengthFlags& flags);

/// The material of the flags in `units`; nothing when the flags name none, the design file's
/// then holds. Throws std::invalid_argument with the message for a flag that names no material.
std::optional<structure::Material> MaterialFromFlags(const StrengthFlags& flags, UnitSystem units);

/// The blade's wood for a run: the flags' one, written into `buildSheet` (a design file's
/// build-sheet settings, so that a saved file keeps it), or else the one `buildSheet` names.
/// False after the message, naming the flag or the key, has gone to `err`.
bool ChooseMaterial(const StrengthFlags& flags, UnitSystem units, nlohmann::ordered_json& buildSheet,
                    structure::Material& material, std::ostream& err);

/// Writes the strength of a successful run's blade in `material` in `format` (text, json or
/// csv), the blade cut as the build-sheet flags cut it. Returns 0, or ExitBadInput when the
/// build-sheet flags do not fit the blade (the message on `err`).
int WriteStrength(const BuildSheetFlags& sheetFlags, const DesignRun& run, const structure::Material& material,
                  const std::string& format, std::ostream& out, std::ostream& err);

}  // namespace tarvex::cli
