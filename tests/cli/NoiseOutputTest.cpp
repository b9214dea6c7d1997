// The noise part of tarvex-analyze on the designed start-up propeller: the flags read in US and
// SI units, the three formats, and the flags it refuses.
#include "NoiseOutput.h"

#include "AnalyzeCommand.h"

#include "DesignCalculation.h"
#include "DesignedProp.h"
#include "TestInputs.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <sstream>

namespace tarvex::cli {
namespace {

// Checks the noise output at two levels: most tests call WriteNoise through Run on a propeller
// designed once per fixture, and the last one goes through RunAnalyzeCommand with real argument
// lists. The constructor analyzes two points from the designed propeller, so Prop must stay
// declared ahead of Points. Run turns a set of flags into a status, both text streams and a JSON
// tree. The tests then compare those with fixed words, row counts, or a second run in the other
// unit system.
struct Fixture {
    testing::DesignedProp Prop{testing::StartUpInputs()};
    std::vector<analysis::PointResult> Points;
    Fixture()
    {
        // Point 0 is cruise at the design's own speed and RPM; point 1 stands still at 2300 RPM.
        // Tests that index Points or count CSV rows rely on there being two.
        Points.push_back(analysis::AnalyzePoint(Prop.Prop, Prop.Cruise, {}, Prop.CruiseSpeed, Prop.Inputs.CruiseRPM));
        Points.push_back(analysis::AnalyzePoint(Prop.Prop, Prop.Cruise, {}, 0, 2300));
    }
    struct Output {
        int Status;
        std::string Out, Err;
        nlohmann::ordered_json Json;
    };
    // With engine false the full-throttle pointer is null, which is how a caller without an engine
    // looks to WriteNoise. The JSON tree is passed for every format, though only the json runs
    // read it back.
    Output Run(const NoiseFlags& flags, UnitSystem units, const std::string& format, bool engine = true) const
    {
        Output o;
        std::ostringstream out, err;
        o.Status = WriteNoise(flags, units, format, Prop.Prop, acoustics::AirfoilThicknessRatio(Prop.Inputs.Airfoil),
                              Prop.Cruise, {}, Points, engine ? &Prop.FullThrottle : nullptr, Prop.CruiseSpeed, &o.Json,
                              out, err);
        o.Out = out.str();
        o.Err = err.str();
        return o;
    }
};

// Walks arrays and objects recursively. It has to look at the tree in memory: there a NaN is still
// a number, whereas printed JSON would show it as null. Strings, booleans and nulls pass
// unchecked.
void ExpectAllFinite(const nlohmann::ordered_json& j)
{
    if (j.is_number()) {
        EXPECT_TRUE(std::isfinite(j.get<double>()));
    } else if (j.is_structured()) {
        for (const auto& item : j)
            ExpectAllFinite(item);
    }
}

TEST(NoiseOutput, UsAndSiUnitsGiveTheSameNoise)
{
    const Fixture f;
    NoiseFlags us;
    us.Noise = true;
    us.Observer = "100,60";
    us.Overflight = "492.126";  // 150 m
    // Copied before the lengths are replaced, so the 60 degree angle and all other flags stay
    // equal between the runs.
    NoiseFlags si = us;
    si.Observer = "30.48,60";
    si.Overflight = "150";
    const auto a = f.Run(us, UnitSystem::US, "json");
    const auto b = f.Run(si, UnitSystem::SI, "json");
    // Stops here on failure, since reading a missing key from a const JSON object is undefined.
    ASSERT_EQ(a.Status, 0) << a.Err;
    ASSERT_EQ(b.Status, 0) << b.Err;
    const auto& na = a.Json["Noise"];
    const auto& nb = b.Json["Noise"];
    EXPECT_NEAR(na["Observer"]["Distance"].get<double>(), 100, 1e-9);
    EXPECT_NEAR(nb["Observer"]["Distance"].get<double>(), 30.48, 1e-9);
    EXPECT_EQ(na["units"]["Distance"], "ft");
    EXPECT_EQ(nb["units"]["Distance"], "m");
    for (std::size_t p = 0; p < 2; ++p)
        EXPECT_NEAR(na["Points"][p]["LevelA"].get<double>(), nb["Points"][p]["LevelA"].get<double>(), 1e-9);
    // Looser than the 1e-9 above because the two heights differ slightly: 492.126 ft is
    // 150.0000048 m, while 100 ft is exactly 30.48 m.
    EXPECT_NEAR(na["Overflight"]["LevelA"].get<double>(), nb["Overflight"]["LevelA"].get<double>(), 1e-4);
    // No harmonics flag was given, so this pins the default count.
    EXPECT_EQ(na["Points"][0]["Harmonics"].size(), 10u);
    ExpectAllFinite(na);
    ExpectAllFinite(nb);
}

TEST(NoiseOutput, TextAndCsv)
{
    const Fixture f;
    NoiseFlags flags;
    flags.Noise = true;
    flags.Harmonics = "4";
    flags.Overflight = "500";
    const auto text = f.Run(flags, UnitSystem::US, "text");
    ASSERT_EQ(text.Status, 0) << text.Err;
    // The observer flag was left out, so these are the default distance and angle.
    EXPECT_NE(text.Out.find("observer 100 ft from the hub, 90.0 deg"), std::string::npos) << text.Out;
    EXPECT_NE(text.Out.find("dB(A) on the ground below"), std::string::npos) << text.Out;
    const auto csv = f.Run(flags, UnitSystem::SI, "csv");
    ASSERT_EQ(csv.Status, 0) << csv.Err;
    std::istringstream lines(csv.Out);
    std::string line;
    // Takes the header off first, so the loop counts data rows alone.
    std::getline(lines, line);
    EXPECT_EQ(line, "Point,Harmonic,Frequency (Hz),Level (dB),LevelA (dB(A)),LoadingPressure (Pa),"
                    "ThicknessPressure (Pa)");
    int rows = 0, overflight = 0;
    while (std::getline(lines, line)) {
        ++rows;
        // Searching backwards from position 0 can match only at the start of the line, so this
        // adds 1 just for rows whose Point column is overflight.
        overflight += line.rfind("overflight,", 0) == 0;
    }
    // Two points of 4 harmonics plus 4 for the overflight: 12 rows.
    EXPECT_EQ(rows, 2 * 4 + 4);
    EXPECT_EQ(overflight, 4);
}

TEST(NoiseOutput, RefusesFlagsItCannotUse)
{
    const Fixture f;
    // Each row fills one flag with a bad value; Flag is the name the error must begin with.
    struct Case {
        const char* Observer;
        const char* Overflight;
        const char* Harmonics;
        const char* Thickness;
        const char* Flag;
    };
    constexpr std::array<Case, 9> cases = {{
        {"100", "", "", "", "--observer"},
        {"0,90", "", "", "", "--observer"},
        {"100,190", "", "", "", "--observer"},
        {"100,nan", "", "", "", "--observer"},
        {"", "-5", "", "", "--overflight"},
        {"", "", "0", "", "--harmonics"},
        {"", "", "2.5", "", "--harmonics"},
        {"", "", "99", "", "--harmonics"},
        {"", "", "", "0.9", "--thickness"},
    }};
    for (const Case& c : cases) {
        NoiseFlags flags;
        flags.Noise = true;
        flags.Observer = c.Observer;
        flags.Overflight = c.Overflight;
        flags.Harmonics = c.Harmonics;
        flags.Thickness = c.Thickness;
        const auto o = f.Run(flags, UnitSystem::US, "text");
        EXPECT_EQ(o.Status, 2) << c.Flag;
        EXPECT_EQ(o.Err.rfind(c.Flag, 0), 0u) << o.Err;
        EXPECT_TRUE(o.Out.empty());
    }
    // The height itself is acceptable, as TextAndCsv shows; what gets this refused is the missing
    // engine.
    NoiseFlags overflight;
    overflight.Overflight = "500";
    const auto o = f.Run(overflight, UnitSystem::US, "text", false);
    EXPECT_EQ(o.Status, 2);
    EXPECT_NE(o.Err.find("engine"), std::string::npos);
}

TEST(NoiseOutput, ThroughTarvexAnalyze)
{
    struct Case {
        std::vector<const char*> Args;
        int Status;
        const char* InOut;  ///< on standard output, or on standard error when the status is not 0
    };
    // The second row leaves out --noise, so a noise flag by itself must be enough to ask for it.
    // The two 0.1 distances differ by unit: 0.1 ft is about 0.03 m and is refused with status 2,
    // while 0.1 m, about 0.3281 ft, is accepted as the end of the range and fails later with
    // status 3.
    const std::array<Case, 10> cases = {{
        {{"--noise", "--at-airspeed", "200"}, 0, "observer 100 ft from the hub, 90.0 deg"},
        {{"--observer", "30,60", "--overflight", "150", "--units", "si", "--format", "json"}, 0, "\"Overflight\": {"},
        {{"--noise", "--format", "csv", "--harmonics", "2"}, 0, "Point,Harmonic,Frequency (Hz)"},
        {{"--noise", "--observer", "100,200"}, 2, "--observer"},
        {{"--noise", "--harmonics", "x", "--format", "json"}, 2, "--harmonics"},
        // Lengths and the airspeed held to the design file's noise ranges, stated in the run's units.
        {{"--noise", "--overflight", "1e308"}, 2, "--overflight: '1e308' must be from 3.281 to 98420 ft"},
        {{"--noise", "--overflight-airspeed", "1e308"}, 2, "--overflight-airspeed: '1e308' must be from 0 to 2013 MPH"},
        {{"--noise", "--observer", "0.1,90"}, 2, "--observer: '0.1' must be from 0.3281 to 98420 ft"},
        // Inside the tip: no noise, and CSV, which has no place to say so, says why on standard error.
        {{"--noise", "--observer", "0.1,90", "--units", "si", "--format", "csv"},
         3,
         "--noise: 41 of 41 points without noise: the observer must be farther from the hub than the blade's tip"},
        {{"--noise", "--at-airspeed", "0:300:0.1", "--harmonics", "50"}, 2, " points of 50 harmonics are "},
    }};
    for (const Case& c : cases) {
        // The rows omit the program name, so it goes in front. No null pointer ends this list, so
        // the command must go by the count.
        std::vector<const char*> argv = {"tarvex-analyze"};
        argv.insert(argv.end(), c.Args.begin(), c.Args.end());
        std::ostringstream out, err;
        const int status = RunAnalyzeCommand(static_cast<int>(argv.size()), argv.data(), out, err);
        EXPECT_EQ(status, c.Status) << err.str();
        if (c.Status == 0) {
            EXPECT_NE(out.str().find(c.InOut), std::string::npos) << out.str();
        } else {
            EXPECT_NE(err.str().find(c.InOut), std::string::npos) << err.str();
            // Only a refused run must leave standard output empty; status 3 comes from a run whose
            // flags were accepted, so its output is not checked.
            if (c.Status == 2) {
                EXPECT_TRUE(out.str().empty()) << out.str();
            }
        }
    }
}

}  // namespace
}  // namespace tarvex::cli
