/*
 * Checks how a build sheet names its material, either as a listed wood or as the user's own
 * density, tension and compression. The first test writes several materials in turn into one JSON
 * object, so each write must replace what the last one left and spare the unrelated keys. The
 * others read sheets that name no material, which give the default wood, and sheets that name a
 * wrong one, which must throw with the key in the message. The last check sends such a sheet
 * through the design file parser, whose error must also carry the file's name.
 */
#include "StrengthSettings.h"

#include "DesignDocument.h"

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

        // Strengths are in pascals in memory and in megapascals in the sheet: 80e6 here is 80
        // there.
        const structure::Material user = *structure::UserMaterial(560, 80e6, 40e6);
        WriteMaterialSetting(sheet, user);
        const structure::Material back = ReadMaterialSetting(sheet);
        EXPECT_EQ(back.Name, structure::UserMaterialName);
        EXPECT_NEAR(back.Density, 560, 1e-9);
        // The strength is scaled on the way out and back, so a rounding error is allowed: 1e-3 in
        // 80e6 is about one part in 10^11.
        EXPECT_NEAR(back.TensionParallel, 80e6, 1e-3);
        EXPECT_NEAR(back.CompressionParallel, 40e6, 1e-3);
        // Choosing a wood again drops the user's numbers.
        WriteMaterialSetting(sheet, *structure::FindWood("ash"));
        EXPECT_FALSE(sheet.contains(MaterialDensityKey));
    }
    // The numbers in the units their keys name.
    nlohmann::ordered_json sheet;
    // This sheet starts as a JSON null, so the writer must also turn it into an object.
    WriteMaterialSetting(sheet, *structure::UserMaterial(560, 80e6, 40e6));
    EXPECT_EQ(sheet[MaterialCompressionKey].get<double>(), 40);
    EXPECT_EQ(sheet[MaterialDensityKey].get<double>(), 560);
}

TEST(StrengthSettings, NoMaterialNamedIsTheDefaultWood)
{
    for (const auto& sheet : {nlohmann::ordered_json(nullptr), nlohmann::ordered_json::object()})
        EXPECT_EQ(ReadMaterialSetting(sheet).Name, structure::DefaultWood) << sheet.dump();
}

// What names no material is refused naming its key, never opened as another wood.
TEST(StrengthSettings, WhatNamesNoMaterialIsRefusedNamingTheKey)
{
    // Takes the numbers in the sheet's units, unlike UserMaterial, and as JSON values so that a
    // row can pass a text such as "500".
    const auto user = [](nlohmann::ordered_json density, nlohmann::ordered_json tension,
                         nlohmann::ordered_json compression) {
        return nlohmann::ordered_json{{"material", "user"},
                                      {"materialDensityKgM3", density},
                                      {"materialTensionMPa", tension},
                                      {"materialCompressionMPa", compression}};
    };
    struct Row {
        nlohmann::ordered_json Sheet;
        std::string Message;
    };
    // The names with a trailing space and with "sitka" show that a wood must match whole, without
    // trimming or partial matches. 1e303 is a valid double, but in pascals it would be 1e309,
    // which overflows to infinity; the message must still quote the number as the sheet gives it.
    const Row rows[] = {
        {{{"material", 3}}, "key \"buildSheet.material\": expected a text"},
        {{{"material", "balsa"}}, "key \"buildSheet.material\": \"balsa\" is none of birch,"},
        {{{"material", "spruce "}}, "key \"buildSheet.material\": \"spruce \" is none of"},
        {{{"material", "sitka spruce"}}, "key \"buildSheet.material\": \"sitka spruce\" is none of"},
        {{{"material", "user"}, {"materialDensityKgM3", 500}, {"materialTensionMPa", 80}},
         "key \"buildSheet.materialCompressionMPa\": missing"},
        {user(-500, 80, 40), "key \"buildSheet.materialDensityKgM3\": -500 is not from 10 to 3000"},
        {user("500", 80, 40), "key \"buildSheet.materialDensityKgM3\": expected a number, found \"500\""},
        {user(6.2e61, 80, 40), "key \"buildSheet.materialDensityKgM3\": 6.2e+61 is not from 10 to 3000"},
        {user(500, 1e303, 40), "key \"buildSheet.materialTensionMPa\": 1e+303 is not from 0.1 to 2000"},
        {user(500, 80, 0.01), "key \"buildSheet.materialCompressionMPa\": 0.01 is not from 0.1 to 2000"},
    };
    for (const Row& r : rows) {
        try {
            const structure::Material m = ReadMaterialSetting(r.Sheet);
            ADD_FAILURE() << r.Sheet.dump() << " opened as " << m.Name;
        } catch (const std::invalid_argument& e) {
            // Each message is only a fragment, as the list of woods after "none of" is not spelled
            // out in full.
            EXPECT_NE(std::string(e.what()).find(r.Message), std::string::npos) << e.what();
        }
    }
    // The design file refuses it as it opens, naming the file.
    const std::string file = R"({"format": "tarvex-design", "version": 1, "buildSheet": {"material": "sitka spruce"}})";
    try {
        ParseDesignDocument(file, "prop.tarvex");
        ADD_FAILURE() << "opened";
    } catch (const DesignFileError& e) {
        EXPECT_NE(std::string(e.what()).find("prop.tarvex: key \"buildSheet.material\""), std::string::npos)
            << e.what();
    }
}

}  // namespace
}  // namespace tarvex
