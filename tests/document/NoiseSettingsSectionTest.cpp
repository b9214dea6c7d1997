// The Noise tab's settings in a design file: read back as written with the keys this program
// does not know kept, a bad value at its default in the window and named by its key in the
// command.

#include "NoiseSettingsSection.h"

#include <gtest/gtest.h>

namespace tarvex {
namespace {

using Json = nlohmann::ordered_json;

// A good section has to read the same through both readers, as they may differ only in what they
// do with a bad value. The defaults are then checked through a section that has no noise settings.
TEST(NoiseSettingsSection, ReadWrittenAndReadBack)
{
    // 50.5 and 61.25 are exact in binary, so the plain equality checks below hold without a
    // tolerance. The whole numbers are there for the text comparison at the end of the loop.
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
    for (const auto read : {&ReadNoiseSettings, &ReadNoiseSettingsStrictly}) {
        const acoustics::NoiseSettings s = read(section);
        EXPECT_EQ(s.ObserverDistance, 50.5);
        EXPECT_EQ(s.ObserverAngleDeg, 120);
        EXPECT_FALSE(s.Overflight);
        EXPECT_EQ(s.OverflightHeight, 300);
        EXPECT_EQ(s.OverflightAirspeed, 61.25);
        EXPECT_EQ(s.Harmonics, 14);
        // The writer gets a copy of the full section, not an empty object, since it can keep
        // "futureNoiseKey" and "futureKey" only where they already stand.
        Json written = section;
        WriteNoiseSettings(s, written);
        // Text is compared because JSON equality takes 300 and 300.0 as the same number. A height
        // stored as a double would dump as 300.0 and fail here.
        EXPECT_EQ(written.dump(), section.dump());  // same keys, same order, whole numbers whole
    }
    // No "noise" object: the defaults, and writing them adds the object after the other keys.
    const acoustics::NoiseSettings defaults;
    Json plain = {{"gearRatio", 1}};
    const acoustics::NoiseSettings read = ReadNoiseSettingsStrictly(plain);
    EXPECT_EQ(read.ObserverDistance, defaults.ObserverDistance);
    EXPECT_EQ(read.Harmonics, defaults.Harmonics);
    WriteNoiseSettings(read, plain);
    EXPECT_EQ(plain.begin().key(), "gearRatio");
    EXPECT_EQ(ReadNoiseSettingsStrictly(plain).OverflightHeight, defaults.OverflightHeight);
}

TEST(NoiseSettingsSection, BadValuesDefaultInTheWindowAndNameTheirKeyInTheCommand)
{
    struct Row {
        Json Noise;
        const char* Key;
    };
    // One fault to a row: a wrong type ("100", 1 for a flag, null), a number outside its range, or
    // a count that is not whole (2.5). In the first row the object itself is a text, so the key
    // blamed is "noise" with nothing after it.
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
    const acoustics::NoiseSettings defaults;
    for (const Row& row : rows) {
        const Json section = {{"noise", row.Noise}};
        SCOPED_TRACE(section.dump());
        const acoustics::NoiseSettings s = ReadNoiseSettings(section);
        // All six fields are compared for each row. The row sets at most one of them, so the bad
        // one must fall back and the others must stay untouched.
        EXPECT_EQ(s.ObserverDistance, defaults.ObserverDistance);
        EXPECT_EQ(s.ObserverAngleDeg, defaults.ObserverAngleDeg);
        EXPECT_EQ(s.Overflight, defaults.Overflight);
        EXPECT_EQ(s.OverflightHeight, defaults.OverflightHeight);
        EXPECT_EQ(s.OverflightAirspeed, defaults.OverflightAirspeed);
        EXPECT_EQ(s.Harmonics, defaults.Harmonics);
        try {
            (void)ReadNoiseSettingsStrictly(section);
            // Reached only when the strict reader returns. The try block is used instead of
            // EXPECT_THROW because the key and the message of the error are checked too.
            ADD_FAILURE() << "accepted";
        } catch (const PerformanceSettingsError& e) {
            EXPECT_EQ(e.Key, row.Key);
            // Searching backwards from position 0 can match only at the start, so a result of 0
            // means the message begins with, for example, key "performance.noise.harmonics": and a
            // space.
            EXPECT_EQ(std::string(e.what()).rfind(std::string("key \"performance.") + row.Key + "\": ", 0), 0u)
                << e.what();
        }
    }
}

}  // namespace
}  // namespace tarvex
