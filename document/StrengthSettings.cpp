#include "StrengthSettings.h"

namespace tarvex {

namespace {

std::optional<double> Number(const nlohmann::ordered_json& object, const char* key)
{
    const auto it = object.find(key);
    if (it == object.end() || !it->is_number())
        return std::nullopt;
    return it->get<double>();
}

}  // namespace

structure::Material ReadMaterialSetting(const nlohmann::ordered_json& buildSheet, UnitSystem units)
{
    const structure::Material fallback = *structure::FindWood(structure::DefaultWood);
    if (!buildSheet.is_object())
        return fallback;
    const auto it = buildSheet.find(MaterialKey);
    if (it == buildSheet.end() || !it->is_string())
        return fallback;
    const std::string name = it->get<std::string>();
    if (name == structure::UserMaterialName) {
        const auto density = Number(buildSheet, MaterialDensityKey);
        const auto tension = Number(buildSheet, MaterialTensionKey);
        const auto compression = Number(buildSheet, MaterialCompressionKey);
        if (!density || !tension || !compression)
            return fallback;
        const auto toSI = [&](Quantity q, double v) { return ToUS(q, v, units) * CoherentSIPerUS(q); };
        return structure::UserMaterial(toSI(Quantity::MaterialDensity, *density), toSI(Quantity::Stress, *tension),
                                       toSI(Quantity::Stress, *compression))
            .value_or(fallback);
    }
    return structure::FindWood(name).value_or(fallback);
}

void WriteMaterialSetting(nlohmann::ordered_json& buildSheet, const structure::Material& material, UnitSystem units)
{
    if (!buildSheet.is_object())
        buildSheet = nlohmann::ordered_json::object();
    buildSheet[MaterialKey] = material.Name;
    for (const char* key : {MaterialDensityKey, MaterialTensionKey, MaterialCompressionKey})
        buildSheet.erase(key);
    if (material.Name != structure::UserMaterialName)
        return;
    buildSheet[MaterialDensityKey] = FromCoherentSI(Quantity::MaterialDensity, material.Density, units);
    buildSheet[MaterialTensionKey] = FromCoherentSI(Quantity::Stress, material.TensionParallel, units);
    buildSheet[MaterialCompressionKey] = FromCoherentSI(Quantity::Stress, material.CompressionParallel, units);
}

}  // namespace tarvex
