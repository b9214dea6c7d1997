#include "StrengthSettings.h"

#include <gtest/gtest.h>

namespace tarvex {
namespace {

TEST(StrengthSettings, WoodOrUserMaterialRoundTrips)
{
    {
        nlohmann::ordered_json sheet = {{"stations", "10%"}};
        WriteMaterialSetting(sheet, *structure::FindWood("spruce"));
        EXPECT_EQ(sheet[MaterialKey], "spruce");
        EXPECT_EQ(ReadMaterialSetting(sheet).Name, "spruce");
        EXPECT_EQ(sheet["stations"], "10%");  // the build sheet's own settings stay

        const structure::Material user = *structure::UserMaterial(560, 80e6, 40e6);
        WriteMaterialSetting(sheet, user);
        const structure::Material back = ReadMaterialSetting(sheet);
        EXPECT_EQ(back.Name, structure::UserMaterialName);
        EXPECT_NEAR(back.Density, 560, 1e-9);
        EXPECT_NEAR(back.TensionParallel, 80e6, 1e-3);
        EXPECT_NEAR(back.CompressionParallel, 40e6, 1e-3);
        // Choosing a wood again drops the user's numbers.
        WriteMaterialSetting(sheet, *structure::FindWood("ash"));
        EXPECT_FALSE(sheet.contains(MaterialDensityKey));
    }
    // The numbers in the units their keys name.
    nlohmann::ordered_json sheet;
    WriteMaterialSetting(sheet, *structure::UserMaterial(560, 80e6, 40e6));
    EXPECT_EQ(sheet[MaterialCompressionKey].get<double>(), 40);
    EXPECT_EQ(sheet[MaterialDensityKey].get<double>(), 560);
}

TEST(StrengthSettings, WhatNamesNoMaterialOpensAsTheDefaultWood)
{
    const nlohmann::ordered_json cases[] = {
        nullptr,
        nlohmann::ordered_json::object(),
        {{"material", 3}},
        {{"material", "balsa"}},
        {{"material", "user"}, {"materialDensityKgM3", 500}, {"materialTensionMPa", 1e4}},
        {{"material", "user"},
         {"materialDensityKgM3", -500},
         {"materialTensionMPa", 1e4},
         {"materialCompressionMPa", 1e4}},
        {{"material", "user"},
         {"materialDensityKgM3", "500"},
         {"materialTensionMPa", 1e4},
         {"materialCompressionMPa", 1e4}},
    };
    for (const auto& sheet : cases)
        EXPECT_EQ(ReadMaterialSetting(sheet).Name, structure::DefaultWood) << sheet.dump();
}

}  // namespace
}  // namespace tarvex
