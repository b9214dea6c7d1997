// The build sheet's settings in a design file: read leniently for the window (a bad value opens
// as its default), strictly for the commands (an error naming the key), written back with the
// keys this program does not know and the wood kept.

#include "BuildSheetSettings.h"

#include <gtest/gtest.h>

namespace tarvex {
namespace {

using Json = nlohmann::ordered_json;

TEST(BuildSheetSettings, ReadWrittenAndReadBack)
{
    const Json section = {{"stations", "2in"}, {"units", "mm"}, {"paper", "a4"}, {"material", "spruce"}, {"x", 1}};
    for (const auto read : {&ReadBuildSheetSettings, &ReadBuildSheetSettingsStrictly}) {
        const BuildSheetSettings s = read(section);
        EXPECT_EQ(s.Stations, "2in");
        EXPECT_EQ(s.LengthUnit, "mm");
        EXPECT_EQ(s.Paper, "a4");
        Json written = section;
        WriteBuildSheetSettings(s, written);
        EXPECT_EQ(written.dump(), section.dump());
    }
    // The words in any case, as --paper takes them; no paper is the design's units' paper.
    EXPECT_EQ(ReadBuildSheetSettingsStrictly(Json{{"paper", "A4"}}).Paper, "a4");
    EXPECT_EQ(PaperOf(ReadBuildSheetSettings(Json::object()), UnitSystem::SI), "a4");
    EXPECT_EQ(PaperOf(ReadBuildSheetSettings(Json::object()), UnitSystem::US), "letter");
    EXPECT_EQ(ReadBuildSheetSettings(Json::object()).Stations, "10%");
}

TEST(BuildSheetSettings, BadValuesDefaultInTheWindowAndNameTheirKeyInTheCommands)
{
    for (const auto& [section, key] : {std::pair{Json{{"stations", "every inch"}}, "stations"},
                                       std::pair{Json{{"stations", 10}}, "stations"},
                                       std::pair{Json{{"units", "cm"}}, "units"},
                                       std::pair{Json{{"paper", "legal"}}, "paper"}}) {
        SCOPED_TRACE(section.dump());
        const BuildSheetSettings s = ReadBuildSheetSettings(section);
        EXPECT_EQ(s.Stations, "10%");
        EXPECT_TRUE(s.LengthUnit.empty());
        EXPECT_TRUE(s.Paper.empty());
        try {
            (void)ReadBuildSheetSettingsStrictly(section);
            ADD_FAILURE() << "accepted";
        } catch (const BuildSheetSettingsError& e) {
            EXPECT_EQ(std::string(e.what()).rfind(std::string("key \"buildSheet.") + key + "\": ", 0), 0u) << e.what();
        }
    }
}

}  // namespace
}  // namespace tarvex
