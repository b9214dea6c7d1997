// The performance settings of a design file: read leniently for the window (a bad value opens
// as its default), strictly for tarvex-analyze (an error naming the key), written back with the
// keys this program does not know kept; and the engine table file they name.

#include "PerformanceSettings.h"

#include "PropFiles.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

namespace tarvex {
namespace {

using analysis::EngineKind;
using analysis::RepitchAim;
using Json = nlohmann::ordered_json;

TEST(PerformanceSettings, ReadWrittenAndReadBack)
{
    const Json section = {{"engineModel", "table"},
                          {"engineTable", "/tmp/engine.txt"},
                          {"engineTablePower", "W"},
                          {"ratedRPM", 5400},
                          {"gearRatio", 2.25},
                          {"clMax", 1.2},
                          {"repitchTarget", "cruise-rpm=5100"},
                          {"futureKey", 7}};
    for (const auto read : {&ReadPerformanceSettings, &ReadPerformanceSettingsStrictly}) {
        const PerformanceSettings s = read(section);
        EXPECT_EQ(s.EngineModel, EngineKind::Table);
        EXPECT_EQ(s.EngineTable, "/tmp/engine.txt");
        EXPECT_EQ(s.EngineTablePower, UnitSystem::SI);
        EXPECT_EQ(s.RatedRpm, 5400);
        EXPECT_EQ(s.GearRatio, 2.25);
        EXPECT_EQ(s.ClMax, 1.2);
        EXPECT_EQ(s.Aim, RepitchAim::CruiseRpm);
        EXPECT_EQ(s.RepitchRpm, 5100);
        Json written = section;
        WritePerformanceSettings(s, written);
        EXPECT_EQ(written, section);                // the same keys and values, the unknown one kept, in order
        EXPECT_EQ(written.dump(), section.dump());  // whole numbers stay whole
    }
    // Unset settings take no key, and the engine table's keys go with another engine.
    PerformanceSettings plain;
    Json written = section;
    WritePerformanceSettings(plain, written);
    EXPECT_EQ(written, (Json{{"engineModel", "torque"}, {"gearRatio", 1}, {"clMax", 1.4}, {"futureKey", 7}}));
    EXPECT_EQ(ReadPerformanceSettingsStrictly(Json::object()).EngineModel, EngineKind::ConstantTorque);
    EXPECT_FALSE(ReadPerformanceSettingsStrictly(Json::object()).RatedRpm);
}

TEST(PerformanceSettings, BadValuesDefaultInTheWindowAndNameTheirKeyInTheCommand)
{
    struct Row {
        Json Section;
        const char* Key;
    };
    const Row rows[] = {
        {{{"ratedRPM", "2700"}}, "ratedRPM"},
        {{{"ratedRPM", 20000}}, "ratedRPM"},
        {{{"gearRatio", 0}}, "gearRatio"},
        {{{"gearRatio", nullptr}}, "gearRatio"},
        {{{"clMax", 9}}, "clMax"},
        {{{"engineModel", "diesel"}}, "engineModel"},
        {{{"engineModel", 1}}, "engineModel"},
        {{{"engineModel", "table"}}, "engineTable"},
        {{{"engineModel", "table"}, {"engineTable", ""}}, "engineTable"},
        {{{"engineModel", "table"}, {"engineTable", "t.txt"}, {"engineTablePower", "kW"}}, "engineTablePower"},
        {{{"repitchTarget", "static-rpm"}}, "repitchTarget"},
        {{{"repitchTarget", "idle-rpm=2000"}}, "repitchTarget"},
        {{{"repitchTarget", "static-rpm=99999"}}, "repitchTarget"},
    };
    const PerformanceSettings defaults;
    for (const Row& row : rows) {
        SCOPED_TRACE(row.Section.dump());
        const PerformanceSettings s = ReadPerformanceSettings(row.Section);
        EXPECT_FALSE(s.RatedRpm);
        EXPECT_EQ(s.GearRatio, defaults.GearRatio);
        EXPECT_EQ(s.ClMax, defaults.ClMax);
        EXPECT_EQ(s.EngineModel,
                  row.Key == std::string("engineTablePower") ? EngineKind::Table : EngineKind::ConstantTorque);
        EXPECT_EQ(s.Aim, RepitchAim::None);
        try {
            (void)ReadPerformanceSettingsStrictly(row.Section);
            ADD_FAILURE() << "accepted";
        } catch (const PerformanceSettingsError& e) {
            EXPECT_EQ(e.Key, row.Key);
            EXPECT_EQ(std::string(e.what()).rfind(std::string("key \"performance.") + row.Key + "\": ", 0), 0u)
                << e.what();
        }
    }
}

TEST(PerformanceSettings, EngineTableFile)
{
    const std::filesystem::path dir = std::filesystem::temp_directory_path() / "tarvex-performance-settings-test";
    std::filesystem::create_directories(dir);
    const std::filesystem::path table = dir / "engine.txt";
    std::ofstream(table) << "2000 80\n2700 100\n";
    PerformanceSettings s;
    s.EngineModel = EngineKind::Table;
    s.EngineTable = table.string();
    // In the settings' unit when they name one, else in the reader's.
    const auto hp = EngineTableRows(s, UnitSystem::US);
    ASSERT_EQ(hp.size(), 2u);
    EXPECT_DOUBLE_EQ(hp[1].second, 100 * 745.69987158227022);
    EXPECT_EQ(EngineTableRows(s, UnitSystem::SI)[1].second, 100);
    s.EngineTablePower = UnitSystem::SI;
    EXPECT_EQ(EngineTableRows(s, UnitSystem::US)[1].second, 100);
    // A folder, a device and a missing file are refused without waiting on them.
    for (const std::string& path : {dir.string(), std::string("/dev/zero"), (dir / "missing.txt").string()}) {
        s.EngineTable = path;
        EXPECT_THROW(EngineTableRows(s, UnitSystem::US), analysis::FileFormatError) << path;
    }
    std::filesystem::remove_all(dir);
}

}  // namespace
}  // namespace tarvex
