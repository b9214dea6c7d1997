#include "Materials.h"

#include "Units.h"

#include <algorithm>
#include <array>
#include <cctype>

namespace tarvex::structure {

namespace {

using unit_definitions::PascalsPerPsi;

// USDA Forest Products Laboratory, Wood Handbook: Wood as an Engineering Material, General
// Technical Report FPL-GTR-190 (2010), chapter 5, clear straight-grained wood at 12 % moisture:
// Table 5-3b (domestic woods) and Table 5-5b (imported woods), inch-pound values. The density is
// the handbook's own relation (chapter 4), rho = 1000 kg/m^3 x G x (1 + 0.12) with G the
// specific gravity at 12 % moisture the tables give. Tension parallel to the grain is not in
// those tables; the handbook's chapter 5 says that the modulus of rupture is used in its place
// for small clear pieces and is a low, conservative estimate of it, which is what is done here.
constexpr double WaterDensity = 1000;  // kg/m^3
constexpr double MoistureFactor = 1.12;

struct Row {
    const char* Name;
    double SpecificGravity;
    double RupturePsi;
    double CompressionPsi;
    const char* Species;
    const char* Table;
};

constexpr std::array<Row, 8> Rows = {{
    {"birch", 0.62, 16600, 8170, "yellow birch (Betula alleghaniensis)", "Table 5-3b"},
    {"maple", 0.63, 15800, 7830, "sugar maple (Acer saccharum)", "Table 5-3b"},
    {"ash", 0.60, 15000, 7410, "white ash (Fraxinus americana)", "Table 5-3b"},
    {"spruce", 0.40, 10200, 5610, "Sitka spruce (Picea sitchensis)", "Table 5-3b"},
    {"mahogany", 0.45, 11500, 6780, "true mahogany (Swietenia macrophylla)", "Table 5-5b"},
    {"walnut", 0.55, 14600, 7580, "black walnut (Juglans nigra)", "Table 5-3b"},
    {"oak", 0.68, 15200, 7440, "white oak (Quercus alba)", "Table 5-3b"},
    {"hickory", 0.72, 20200, 9210, "shagbark hickory (Carya ovata)", "Table 5-3b"},
}};

std::array<Material, Rows.size()> MakeWoods()
{
    std::array<Material, Rows.size()> woods;
    for (std::size_t i = 0; i < Rows.size(); ++i) {
        const Row& r = Rows[i];
        woods[i] = {r.Name,
                    WaterDensity * r.SpecificGravity * MoistureFactor,
                    r.RupturePsi * PascalsPerPsi,
                    r.RupturePsi * PascalsPerPsi,
                    r.CompressionPsi * PascalsPerPsi,
                    std::string(r.Species) + " at 12 % moisture, USDA FPL Wood Handbook FPL-GTR-190 (2010) " + r.Table +
                        "; tension parallel to the grain taken as the modulus of rupture (ibid., chapter 5)"};
    }
    return woods;
}

bool SameName(std::string_view a, std::string_view b)
{
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
           });
}

}  // namespace

std::span<const Material> Woods()
{
    static const std::array<Material, Rows.size()> woods = MakeWoods();
    return woods;
}

std::optional<Material> FindWood(std::string_view name)
{
    for (const Material& m : Woods())
        if (SameName(m.Name, name))
            return m;
    return std::nullopt;
}

std::optional<Material> UserMaterial(double density, double tension, double compression)
{
    if (!UserDensityRange.Contains(density) || !UserStrengthRange.Contains(tension) ||
        !UserStrengthRange.Contains(compression))
        return std::nullopt;
    Material m;
    m.Name = UserMaterialName;
    m.Density = density;
    m.ModulusOfRupture = tension;
    m.TensionParallel = tension;
    m.CompressionParallel = compression;
    m.Source = "values given by the user";
    return m;
}

}  // namespace tarvex::structure
