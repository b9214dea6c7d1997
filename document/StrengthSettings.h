#pragma once

#include "Materials.h"
#include "StudySettings.h"
#include "Units.h"

#include <nlohmann/json.hpp>

#include <optional>
#include <stdexcept>
#include <string>

namespace tarvex {

/// The wood the blade's strength is worked out in, as the build sheet's settings in a design file
/// keep it: "material" names a wood of the table ("birch", ...) or "user", whose values are
/// "materialDensityKgM3", "materialTensionMPa" and "materialCompressionMPa", in the units their
/// names give whatever the file's units: a window that changes units while the file is open
/// then never leaves numbers of one system in a file of the other.
inline constexpr char MaterialKey[] = "material";
inline constexpr char MaterialDensityKey[] = "materialDensityKgM3";
inline constexpr char MaterialTensionKey[] = "materialTensionMPa";
inline constexpr char MaterialCompressionKey[] = "materialCompressionMPa";

/// The material of `buildSheet`; the default wood when it names none. Throws
/// std::invalid_argument naming the key (`key "buildSheet.material": ...`) when "material" is not
/// a text naming a wood or "user", or a user material lacks one of its numbers or has one outside
/// its range: a file never gives another wood's strength without a word. The design file's
/// reader calls it, so a file that opened holds a material this reads.
structure::Material ReadMaterialSetting(const nlohmann::ordered_json& buildSheet);

/// Writes `material` into `buildSheet`, replacing what was there; a wood of the table by its name
/// alone.
void WriteMaterialSetting(nlohmann::ordered_json& buildSheet, const structure::Material& material);

/// The wood of `buildSheet` (ReadMaterialSetting) as a study takes it for the moment of inertia.
analysis::InertiaWood InertiaWoodSetting(const nlohmann::ordered_json& buildSheet);

}  // namespace tarvex
