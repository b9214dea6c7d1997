// The study's settings in a design file: read leniently for the window (a bad value opens as
// its default), strictly for tarvex-analyze (an error naming the key), written back with the
// keys this program does not know kept, every value at either end of its range read back as
// written; and the engine table file they name.

#include "StudySettingsSection.h"

#include "InputRanges.h"
#include "PropFiles.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>

namespace tarvex {
namespace {

using analysis::EngineKind;
using analysis::RepitchAim;
using Json = nlohmann::ordered_json;

// Covers the settings outside the "noise" object, first all set and then all unset, with the same
// expectations for both readers.
TEST(StudySettingsSection, ReadWrittenAndReadBack)
{
    // Two entries do not map one to one onto a field. "W" is read as the SI unit system, and
    // "cruise-rpm=5100" holds both the aim and its speed, which come back as CruiseRpm and 5100.
    const Json section = {{"engineModel", "table"},
                          {"engineTable", "/tmp/engine.txt"},
                          {"engineTablePower", "W"},
                          {"ratedRPM", 5400},
                          {"gearRatio", 2.25},
                          {"clMax", 1.2},
                          {"repitchTarget", "cruise-rpm=5100"},
                          {"futureKey", 7}};
    for (const auto read : {&ReadStudySettings, &ReadStudySettingsStrictly}) {
        const analysis::StudySettings s = read(section);
        EXPECT_EQ(s.EngineModel, EngineKind::Table);
        EXPECT_EQ(s.EngineTableFile, "/tmp/engine.txt");
        EXPECT_EQ(s.EngineTablePower, UnitSystem::SI);
        EXPECT_EQ(s.RatedRpm, 5400);
        EXPECT_EQ(s.GearRatio, 2.25);
        EXPECT_EQ(s.CLmax, 1.2);
        EXPECT_EQ(s.Aim, RepitchAim::CruiseRpm);
        EXPECT_EQ(s.RepitchRpm, 5100);
        // Writing over a copy shows that known keys are updated where they stand. Starting from an
        // empty object would lose "futureKey" and could not show the order kept.
        Json written = section;
        WriteStudySettings(s, written);
        EXPECT_EQ(written, section);                // the same keys and values, the unknown one kept, in order
        // The comparison above treats 5400 and 5400.0 as equal; the dumped text tells them apart.
        EXPECT_EQ(written.dump(), section.dump());  // whole numbers stay whole
    }
    // Unset settings take no key, and the engine table's keys go with another engine.
    const analysis::StudySettings plain;
    // Default settings are written over the full section, so stale keys must go: "ratedRPM",
    // "repitchTarget", "engineTable" and "engineTablePower" are all absent from the expected
    // result.
    Json written = section;
    WriteStudySettings(plain, written);
    // The extra parentheses keep the commas inside the braces from being taken as separators of
    // the macro's arguments.
    EXPECT_EQ(written, (Json{{"engineModel", "torque"}, {"gearRatio", 1}, {"clMax", 1.4}, {"futureKey", 7}}));
    // An empty section is valid even for the strict reader: a missing key means its default, not
    // an error.
    EXPECT_EQ(ReadStudySettingsStrictly(Json::object()).EngineModel, EngineKind::ConstantTorque);
    EXPECT_FALSE(ReadStudySettingsStrictly(Json::object()).RatedRpm);
}

// The same rows go through both readers, so whatever the command refuses is shown to open in the
// window as a default.
TEST(StudySettingsSection, BadValuesDefaultInTheWindowAndNameTheirKeyInTheCommand)
{
    struct Row {
        Json Section;
        const char* Key;
    };
    // The key blamed is not always the one that is present: a "table" engine without a file, or
    // with an empty file name, is reported under "engineTable". The three repitch targets fail for
    // different reasons: no speed given, an unknown aim, and a well-formed speed of 1e7 that is
    // out of range.
    const Row rows[] = {
        {{{"ratedRPM", "2700"}}, "ratedRPM"},
        {{{"ratedRPM", 2e6}}, "ratedRPM"},
        {{{"ratedRPM", 0}}, "ratedRPM"},
        {{{"gearRatio", 0}}, "gearRatio"},
        {{{"gearRatio", nullptr}}, "gearRatio"},
        {{{"clMax", 9}}, "clMax"},
        {{{"clMax", 0}}, "clMax"},
        {{{"engineModel", "diesel"}}, "engineModel"},
        {{{"engineModel", 1}}, "engineModel"},
        {{{"engineModel", "table"}}, "engineTable"},
        {{{"engineModel", "table"}, {"engineTable", ""}}, "engineTable"},
        {{{"engineModel", "table"}, {"engineTable", "t.txt"}, {"engineTablePower", "kW"}}, "engineTablePower"},
        {{{"repitchTarget", "static-rpm"}}, "repitchTarget"},
        {{{"repitchTarget", "idle-rpm=2000"}}, "repitchTarget"},
        {{{"repitchTarget", "static-rpm=1e7"}}, "repitchTarget"},
    };
    const analysis::StudySettings defaults;
    for (const Row& row : rows) {
        SCOPED_TRACE(row.Section.dump());
        const analysis::StudySettings s = ReadStudySettings(row.Section);
        // Checked in every row, including those whose fault is in another key, so one bad value
        // must not disturb the settings beside it.
        EXPECT_FALSE(s.RatedRpm);
        EXPECT_EQ(s.GearRatio, defaults.GearRatio);
        EXPECT_EQ(s.CLmax, defaults.CLmax);
        // A bad power unit leaves the engine a table, since its file name is good. A table with no
        // file name falls back to constant torque instead. The std::string makes this a comparison
        // of text, not of pointers.
        EXPECT_EQ(s.EngineModel,
                  row.Key == std::string("engineTablePower") ? EngineKind::Table : EngineKind::ConstantTorque);
        EXPECT_EQ(s.Aim, RepitchAim::None);
        try {
            (void)ReadStudySettingsStrictly(row.Section);
            ADD_FAILURE() << "accepted";
        } catch (const StudySettingsError& e) {
            EXPECT_EQ(e.Key, row.Key);
            // With position 0, rfind can match only at the very start, so this tests for a prefix
            // such as key "performance.clMax": and a space.
            EXPECT_EQ(std::string(e.what()).rfind(std::string("key \"performance.") + row.Key + "\": ", 0), 0u)
                << e.what();
        }
    }
}

// Rows are pairs of speed and power, and the power comes back in watts whatever unit the file
// uses.
TEST(StudySettingsSection, EngineTableFile)
{
    const std::filesystem::path dir = std::filesystem::temp_directory_path() / "tarvex-performance-settings-test";
    std::filesystem::create_directories(dir);
    const std::filesystem::path table = dir / "engine.txt";
    // The unnamed stream is destroyed at the end of the statement, which flushes and closes the
    // file before it is read below.
    std::ofstream(table) << "2000 80\n2700 100\n";
    analysis::StudySettings s;
    s.EngineModel = EngineKind::Table;
    s.EngineTableFile = table.string();
    // In the settings' unit when they name one, else in the reader's.
    const auto hp = EngineTableRows(s, UnitSystem::US);
    // An ASSERT, because the next lines index row 1 and must not run when there are fewer rows.
    ASSERT_EQ(hp.size(), 2u);
    // 100 horsepower is 100 × 745.69987 = about 74570 W. Read as SI, the same 100 is already in
    // watts and needs no conversion, so the next check is exact.
    EXPECT_DOUBLE_EQ(hp[1].second, 100 * 745.69987158227022);
    EXPECT_EQ(EngineTableRows(s, UnitSystem::SI)[1].second, 100);
    s.EngineTablePower = UnitSystem::SI;
    // The reader's unit says US, yet 100 stays 100: the unit named in the settings wins over the
    // argument.
    EXPECT_EQ(EngineTableRows(s, UnitSystem::US)[1].second, 100);
    // A folder, a device and a missing file are refused without waiting on them.
    for (const std::string& path : {dir.string(), std::string("/dev/zero"), (dir / "missing.txt").string()}) {
        // /dev/zero never reaches an end, so a reader that tried to take in the whole file would
        // hang here.
        s.EngineTableFile = path;
        EXPECT_THROW(EngineTableRows(s, UnitSystem::US), analysis::FileFormatError) << path;
    }
    std::filesystem::remove_all(dir);
}

// Noise settings are read as part of the study, through its Noise member, but have a writer of
// their own.
TEST(StudySettingsSection, NoiseReadWrittenAndReadBack)
{
    const Json section = {{"engineModel", "power"},
                          {"noise",
                           {{"observerDistanceM", 50.5},
                            {"observerAngleDeg", 120},
                            {"overflight", false},
                            {"overflightHeightM", 300},
                            {"overflightAirspeedMps", 61.25},
                            {"harmonics", 14},
                            {"futureNoiseKey", "x"}}},
                          {"futureKey", 7}};
    for (const auto read : {&ReadStudySettings, &ReadStudySettingsStrictly}) {
        const analysis::NoiseSettings s = read(section).Noise;
        EXPECT_EQ(s.ObserverDistance, 50.5);
        EXPECT_EQ(s.ObserverAngleDeg, 120);
        EXPECT_FALSE(s.Overflight);
        EXPECT_EQ(s.OverflightHeight, 300);
        EXPECT_EQ(s.OverflightAirspeed, 61.25);
        EXPECT_EQ(s.Harmonics, 14);
        Json written = section;
        // Only the noise writer runs here, so "engineModel" has to come through untouched along
        // with the two unknown keys.
        WriteNoiseSettings(s, written);
        EXPECT_EQ(written.dump(), section.dump());  // same keys, same order, whole numbers whole
    }
    // No "noise" object: the defaults, and writing them adds the object after the other keys.
    const analysis::NoiseSettings defaults;
    // "gearRatio" stands alone so that the place of the added "noise" object can be checked: the
    // JSON type keeps insertion order, and the first key must still be this one.
    Json plain = {{"gearRatio", 1}};
    const analysis::NoiseSettings read = ReadStudySettingsStrictly(plain).Noise;
    EXPECT_EQ(read.ObserverDistance, defaults.ObserverDistance);
    EXPECT_EQ(read.Harmonics, defaults.Harmonics);
    WriteNoiseSettings(read, plain);
    EXPECT_EQ(plain.begin().key(), "gearRatio");
    // Reads the defaults back through the strict reader, so what the writer puts out for them must
    // itself pass the checks.
    EXPECT_EQ(ReadStudySettingsStrictly(plain).Noise.OverflightHeight, defaults.OverflightHeight);
}

TEST(StudySettingsSection, BadNoiseValuesDefaultInTheWindowAndNameTheirKeyInTheCommand)
{
    struct Row {
        Json Noise;
        const char* Key;
    };
    // The limits are probed close by where the values are small: 181 and -1 for the angle, 0 and
    // 51 for the harmonics. 1 is no substitute for true, and null is refused, not taken as a
    // missing key.
    const Row rows[] = {
        {"near", "noise"},
        {{{"observerDistanceM", "100"}}, "noise.observerDistanceM"},
        {{{"observerDistanceM", 0}}, "noise.observerDistanceM"},
        {{{"observerDistanceM", 1e300}}, "noise.observerDistanceM"},
        {{{"observerAngleDeg", 181}}, "noise.observerAngleDeg"},
        {{{"observerAngleDeg", -1}}, "noise.observerAngleDeg"},
        {{{"overflight", 1}}, "noise.overflight"},
        {{{"overflightHeightM", nullptr}}, "noise.overflightHeightM"},
        {{{"overflightHeightM", 0.5}}, "noise.overflightHeightM"},
        {{{"overflightAirspeedMps", -3}}, "noise.overflightAirspeedMps"},
        {{{"overflightAirspeedMps", 1000}}, "noise.overflightAirspeedMps"},
        {{{"harmonics", 0}}, "noise.harmonics"},
        {{{"harmonics", 2.5}}, "noise.harmonics"},
        {{{"harmonics", 51}}, "noise.harmonics"},
    };
    const analysis::NoiseSettings defaults;
    for (const Row& row : rows) {
        // The value is wrapped as a whole section because the study readers start one level above
        // "noise".
        const Json section = {{"noise", row.Noise}};
        SCOPED_TRACE(section.dump());
        const analysis::NoiseSettings s = ReadStudySettings(section).Noise;
        EXPECT_EQ(s.ObserverDistance, defaults.ObserverDistance);
        EXPECT_EQ(s.ObserverAngleDeg, defaults.ObserverAngleDeg);
        EXPECT_EQ(s.Overflight, defaults.Overflight);
        EXPECT_EQ(s.OverflightHeight, defaults.OverflightHeight);
        EXPECT_EQ(s.OverflightAirspeed, defaults.OverflightAirspeed);
        EXPECT_EQ(s.Harmonics, defaults.Harmonics);
        try {
            (void)ReadStudySettingsStrictly(section);
            ADD_FAILURE() << "accepted";
        } catch (const StudySettingsError& e) {
            // The key carries its path below "performance", so a nested one is reported as
            // "noise.harmonics", not "harmonics".
            EXPECT_EQ(e.Key, row.Key);
            EXPECT_EQ(std::string(e.what()).rfind(std::string("key \"performance.") + row.Key + "\": ", 0), 0u)
                << e.what();
        }
    }
}

/// Each kept setting and its range, as a setter of the settings and a reader of them back.
struct RangedSetting {
    const char* Key;
    // Gives Low and High, with AboveLow or BelowHigh set where that end itself is not allowed.
    analysis::ValueRange Range;
    // A plain function pointer is enough, as the lambdas in the table capture nothing. Values pass
    // as double for each setting, so the whole-number one converts in its own pair.
    void (*Set)(analysis::StudySettings&, double);
    double (*Get)(const analysis::StudySettings&);
};

// Every value the window, the command or a file can give, at both ends of its range (the nearest
// value inside an open end), is written and read back unchanged; just beyond either end it is
// refused, naming its key.
TEST(StudySettingsSection, EveryRangeEndReadsBackAsWritten)
{
    using S = analysis::StudySettings;
    // A new ranged setting needs a row here to be covered. The rated speed is optional and reads
    // as -1 when empty, so a value lost on the way fails the comparison instead of throwing.
    const RangedSetting settings[] = {
        {"ratedRPM", analysis::RunningRpmRange, [](S& s, double v) { s.RatedRpm = v; },
         [](const S& s) { return s.RatedRpm.value_or(-1); }},
        {"gearRatio", analysis::GearRatioRange, [](S& s, double v) { s.GearRatio = v; },
         [](const S& s) { return s.GearRatio; }},
        {"clMax", analysis::CLmaxRange, [](S& s, double v) { s.CLmax = v; }, [](const S& s) { return s.CLmax; }},
        {"repitchTarget", analysis::RunningRpmRange,
         [](S& s, double v) {
             // The aim has to be set along with the speed: with no aim the writer leaves out
             // "repitchTarget", and the speed would never reach the section.
             s.Aim = RepitchAim::StaticRpm;
             s.RepitchRpm = v;
         },
         [](const S& s) { return s.RepitchRpm; }},
        {"mcrit", analysis::McritRange, [](S& s, double v) { s.Options.FixedMcrit = v; },
         [](const S& s) { return s.Options.FixedMcrit; }},
        {"noise.observerDistanceM", analysis::ObserverDistanceRange,
         [](S& s, double v) { s.Noise.ObserverDistance = v; }, [](const S& s) { return s.Noise.ObserverDistance; }},
        {"noise.observerAngleDeg", analysis::ObserverAngleRange, [](S& s, double v) { s.Noise.ObserverAngleDeg = v; },
         [](const S& s) { return s.Noise.ObserverAngleDeg; }},
        {"noise.overflightHeightM", analysis::OverflightHeightRange,
         [](S& s, double v) { s.Noise.OverflightHeight = v; }, [](const S& s) { return s.Noise.OverflightHeight; }},
        {"noise.overflightAirspeedMps", analysis::AirspeedRange,
         [](S& s, double v) { s.Noise.OverflightAirspeed = v; },
         [](const S& s) { return s.Noise.OverflightAirspeed; }},
        {"noise.harmonics", analysis::HarmonicsRange, [](S& s, double v) { s.Noise.Harmonics = static_cast<int>(v); },
         [](const S& s) { return static_cast<double>(s.Noise.Harmonics); }},
    };
    for (const RangedSetting& setting : settings) {
        const analysis::ValueRange& r = setting.Range;
        const bool whole = std::string(setting.Key) == "noise.harmonics";
        // Harmonics are cast to int, which drops the fraction. With a top of 50, the next double
        // above it would be cut back to 50 and accepted; adding 1 gives just over 51, which is cut
        // to 51 and refused.
        const double step = whole ? 1 : 0;
        // An open end is moved to the neighbouring double inside the range. For an open low end at
        // 0 that is about 4.9e-324, the smallest positive double.
        const double low = r.AboveLow ? std::nextafter(r.Low, r.High) : r.Low;
        const double high = r.BelowHigh ? std::nextafter(r.High, r.Low) : r.High;
        // The section a window or command writes with the setting at `value`.
        const auto written = [&](double value) {
            // Starts from the defaults and changes one setting, so a refusal can only come from
            // that one. Both writers are needed, since the noise settings are not written by
            // WriteStudySettings.
            S s;
            setting.Set(s, value);
            Json section = Json::object();
            WriteStudySettings(s, section);
            WriteNoiseSettings(s.Noise, section);
            return section;
        };
        for (const double end : {low, high}) {
            SCOPED_TRACE(std::string(setting.Key) + " at " + std::to_string(end));
            // Goes through text, as a saved file does. The comparison is exact, so the text must
            // carry enough digits to restore the very same double, even one a single step away
            // from a round number.
            EXPECT_EQ(setting.Get(ReadStudySettingsStrictly(Json::parse(written(end).dump()))), end);
        }
        // For an open end the limit itself is already outside; for a closed one it is the next
        // double past it. 1e300 only sets the direction of that step. With a closed low end of 1,
        // harmonics get just under 1, less 1, which the cast turns into 0.
        for (const double beyond : {r.AboveLow ? r.Low : std::nextafter(r.Low, -1e300) - step,
                                    r.BelowHigh ? r.High : std::nextafter(r.High, 1e300) + step}) {
            // std::to_string prints six decimals, so a value one step past a limit looks like the
            // limit itself in this trace.
            SCOPED_TRACE(std::string(setting.Key) + " beyond at " + std::to_string(beyond));
            try {
                (void)ReadStudySettingsStrictly(written(beyond));
                ADD_FAILURE() << "accepted";
            } catch (const StudySettingsError& e) {
                // Only the key is compared, as the form of the message is covered by the tests of
                // bad values above.
                EXPECT_EQ(e.Key, setting.Key);
            }
        }
    }
}

}  // namespace
}  // namespace tarvex
