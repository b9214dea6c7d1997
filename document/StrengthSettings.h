#pragma once

#include "Materials.h"
#include "Units.h"

#include <nlohmann/json.hpp>

#include <optional>
#include <string>

namespace tarvex {

/// The wood the blade's strength is worked out in, as the build sheet's settings in a design file
/// keep it: "material" names a wood of the table ("birch", ...) or "user", whose values are
/// "materialDensity", "materialTension" and "materialCompression" in the file's units (lb/ft^3
/// and psi, or kg/m^3 and MPa).
inline constexpr char MaterialKey[] = "material";
inline constexpr char MaterialDensityKey[] = "materialDensity";
inline constexpr char MaterialTensionKey[] = "materialTension";
inline constexpr char MaterialCompressionKey[] = "materialCompression";

/// The material of `buildSheet` in a file of `units`; the default wood when there is none, or
/// when what is there names no wood or gives a user material without three numbers above zero
/// (as every setting of a wrong kind opens as its default).
structure::Material ReadMaterialSetting(const nlohmann::ordered_json& buildSheet, UnitSystem units);

/// Writes `material` into `buildSheet` in `units`, replacing what was there; a wood of the table
/// by its name alone.
void WriteMaterialSetting(nlohmann::ordered_json& buildSheet, const structure::Material& material, UnitSystem units);

}  // namespace tarvex
