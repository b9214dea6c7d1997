#include "StrengthSettings.h"

namespace tarvex {

namespace {

constexpr double PascalsPerMegapascal = 1e6;  // SI prefix

std::optional<double> Number(const nlohmann::ordered_json& object, const char* key)
{
    const auto it = object.find(key);
    if (it == object.end() || !it->is_number())
        return std::nullopt;
    return it->get<double>();
}

}  // namespace

structure::Material ReadMaterialSetting(const nlohmann::ordered_json& buildSheet)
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
        return structure::UserMaterial(*density, *tension * PascalsPerMegapascal, *compression * PascalsPerMegapascal)
            .value_or(fallback);
    }
    return structure::FindWood(name).value_or(fallback);
}

void WriteMaterialSetting(nlohmann::ordered_json& buildSheet, const structure::Material& material)
{
    if (!buildSheet.is_object())
        buildSheet = nlohmann::ordered_json::object();
    buildSheet[MaterialKey] = material.Name;
    for (const char* key : {MaterialDensityKey, MaterialTensionKey, MaterialCompressionKey})
        buildSheet.erase(key);
    if (material.Name != structure::UserMaterialName)
        return;
    buildSheet[MaterialDensityKey] = material.Density;
    buildSheet[MaterialTensionKey] = material.TensionParallel / PascalsPerMegapascal;
    buildSheet[MaterialCompressionKey] = material.CompressionParallel / PascalsPerMegapascal;
}

analysis::InertiaWood InertiaWoodSetting(const nlohmann::ordered_json& buildSheet)
{
    const structure::Material wood = ReadMaterialSetting(buildSheet);
    return {wood.Name, wood.Density};
}

}  // namespace tarvex
