#include "StrengthSettings.h"

#include <gtest/gtest.h>

namespace tarvex {
namespace {

TEST(StrengthSettings, WoodOrUserMaterialRoundTripsInEitherUnits)
{
    for (const UnitSystem units : {UnitSystem::US, UnitSystem::SI}) {
        nlohmann::ordered_json sheet = {{"stations", "10%"}};
        WriteMaterialSetting(sheet, *structure::FindWood("spruce"), units);
        EXPECT_EQ(sheet[MaterialKey], "spruce");
        EXPECT_EQ(ReadMaterialSetting(sheet, units).Name, "spruce");
        EXPECT_EQ(sheet["stations"], "10%");  // the build sheet's own settings stay

        const structure::Material user = *structure::UserMaterial(560, 80e6, 40e6);
        WriteMaterialSetting(sheet, user, units);
        const structure::Material back = ReadMaterialSetting(sheet, units);
        EXPECT_EQ(back.Name, structure::UserMaterialName);
        EXPECT_NEAR(back.Density, 560, 1e-9);
        EXPECT_NEAR(back.TensionParallel, 80e6, 1e-3);
        EXPECT_NEAR(back.CompressionParallel, 40e6, 1e-3);
        // Choosing a wood again drops the user's numbers.
        WriteMaterialSetting(sheet, *structure::FindWood("ash"), units);
        EXPECT_FALSE(sheet.contains(MaterialDensityKey));
    }
    // The file's own units: 40 MPa is 5801.5 psi.
    nlohmann::ordered_json si;
    WriteMaterialSetting(si, *structure::UserMaterial(560, 80e6, 40e6), UnitSystem::SI);
    EXPECT_NEAR(si[MaterialCompressionKey].get<double>(), 40, 1e-12);
    nlohmann::ordered_json us;
    WriteMaterialSetting(us, *structure::UserMaterial(560, 80e6, 40e6), UnitSystem::US);
    EXPECT_NEAR(us[MaterialCompressionKey].get<double>(), 5801.5, 0.1);
}

TEST(StrengthSettings, WhatNamesNoMaterialOpensAsTheDefaultWood)
{
    const nlohmann::ordered_json cases[] = {
        nullptr,
        nlohmann::ordered_json::object(),
        {{"material", 3}},
        {{"material", "balsa"}},
        {{"material", "user"}, {"materialDensity", 500}, {"materialTension", 1e4}},
        {{"material", "user"}, {"materialDensity", -500}, {"materialTension", 1e4}, {"materialCompression", 1e4}},
        {{"material", "user"}, {"materialDensity", "500"}, {"materialTension", 1e4}, {"materialCompression", 1e4}},
    };
    for (const auto& sheet : cases)
        EXPECT_EQ(ReadMaterialSetting(sheet, UnitSystem::US).Name, structure::DefaultWood) << sheet.dump();
}

}  // namespace
}  // namespace tarvex
