#include "StrengthSettings.h"

#include <cstdio>

namespace tarvex {

namespace {

constexpr double PascalsPerMegapascal = 1e6;  // SI prefix

[[noreturn]] void Refuse(const char* key, const std::string& problem)
{
    throw std::invalid_argument(std::string("key \"buildSheet.") + key + "\": " + problem);
}

std::string Quoted(const nlohmann::ordered_json& value)
{
    return value.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace);
}

std::string Shown(double v)
{
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "%g", v);
    return buffer;
}

/// The number under `key` in the unit its name gives, held to `range` (in coherent SI, `factor`
/// of the key's unit).
double Number(const nlohmann::ordered_json& object, const char* key, const analysis::ValueRange& range, double factor)
{
    const auto it = object.find(key);
    if (it == object.end())
        Refuse(key, "missing: a material of your own gives its density and both strengths");
    if (!it->is_number())
        Refuse(key, "expected a number, found " + Quoted(*it));
    const double v = it->get<double>();
    if (!range.Contains(v * factor))
        Refuse(key, Shown(v) + " is not from " + Shown(range.Low / factor) + " to " + Shown(range.High / factor));
    return v * factor;
}

std::string MaterialNames()
{
    std::string names;
    for (const structure::Material& m : structure::Woods())
        names += m.Name + ", ";
    return names + std::string(structure::UserMaterialName);
}

}  // namespace

structure::Material ReadMaterialSetting(const nlohmann::ordered_json& buildSheet)
{
    const auto it = buildSheet.is_object() ? buildSheet.find(MaterialKey) : buildSheet.end();
    if (!buildSheet.is_object() || it == buildSheet.end())
        return *structure::FindWood(structure::DefaultWood);
    if (!it->is_string())
        Refuse(MaterialKey, "expected a text, one of " + MaterialNames() + ", found " + Quoted(*it));
    const std::string name = it->get<std::string>();
    if (name == structure::UserMaterialName) {
        const double density = Number(buildSheet, MaterialDensityKey, structure::UserDensityRange, 1);
        const double tension =
            Number(buildSheet, MaterialTensionKey, structure::UserStrengthRange, PascalsPerMegapascal);
        const double compression =
            Number(buildSheet, MaterialCompressionKey, structure::UserStrengthRange, PascalsPerMegapascal);
        return *structure::UserMaterial(density, tension, compression);
    }
    if (const auto wood = structure::FindWood(name))
        return *wood;
    Refuse(MaterialKey, Quoted(*it) + " is none of " + MaterialNames());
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
