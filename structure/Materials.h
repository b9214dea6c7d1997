#pragma once

#include "InputRanges.h"

#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace tarvex::structure {

/// A propeller wood, clear and straight-grained at 12 % moisture. Coherent SI units.
struct Material {
    std::string Name;                ///< as the command line and the design file name it
    double Density = 0;              ///< kg/m^3
    double ModulusOfRupture = 0;     ///< Pa, static bending
    double TensionParallel = 0;      ///< Pa, along the grain
    double CompressionParallel = 0;  ///< Pa, along the grain (maximum crushing strength)
    std::string Source;              ///< where the values come from
};

/// The woods Tarvex knows, in the order it lists them.
std::span<const Material> Woods();

/// The wood named `name` (any case); nothing for another name.
std::optional<Material> FindWood(std::string_view name);

/// The wood the strength is worked out in unless another is chosen.
inline constexpr std::string_view DefaultWood = "birch";

/// The name a material of the user's own carries.
inline constexpr std::string_view UserMaterialName = "user";

/// What a material of the user's own may be: from the lightest balsa and foam to the metals a
/// propeller is made of, and so every value the strength shows stays a plain number. Coherent SI;
/// the window's fields, the flags and the design file's keys all hold to these.
inline constexpr analysis::ValueRange UserDensityRange{10, 3000};   ///< kg/m^3
inline constexpr analysis::ValueRange UserStrengthRange{1e5, 2e9};  ///< Pa, tension and compression

/// A material of the user's own; empty when a value lies outside its range (NaN included), else
/// the material. Tension parallel to the grain is taken as given.
std::optional<Material> UserMaterial(double density, double tension, double compression);

}  // namespace tarvex::structure
