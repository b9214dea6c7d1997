#include "DesignCommand.h"
#include "DesignDocument.h"

#include "CommandRun.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <unistd.h>
#include <vector>

namespace tarvex::cli {
namespace {

namespace fs = std::filesystem;
using Json = nlohmann::json;

CommandRun RunWith(std::vector<std::string> args)
{
    return RunCommand("tarvex-design", std::move(args),
                      [](int argc, const char* const* argv, std::ostream& out, std::ostream& err) {
                          return RunDesignCommand(argc, argv, out, err);
                      });
}

Json JsonOf(std::vector<std::string> args)
{
    args.push_back("--format");
    args.push_back("json");
    const CommandRun run = RunWith(std::move(args));
    EXPECT_EQ(run.Status, ExitDesigned) << run.Err;
    return Json::parse(run.Out);
}

class DesignFileFlagsTest : public ::testing::Test {
protected:
    DesignFileFlagsTest() : dir_(fs::temp_directory_path() / ("tarvex-cli-" + std::to_string(::getpid())))
    {
        fs::remove_all(dir_);
        fs::create_directories(dir_);
    }
    ~DesignFileFlagsTest() override { fs::remove_all(dir_); }
    std::string File(const std::string& name) const { return (dir_ / name).string(); }

private:
    fs::path dir_;
};

// Every result and station array in SI, checked against the US run and the published factors.
void ExpectSameDesignInSI(const Json& us, const Json& si)
{
    ASSERT_EQ(si["units"]["system"], "si");
    struct Factor {
        const char* Unit;
        double SIPerUS;
    };
    const Factor factors[] = {{"m", 0.3048},
                              {"mm", 25.4},
                              {"N", 4.4482216152605},
                              {"N·m", 1.3558179483314004},
                              {"W", 1.3558179483314004},
                              {"N/m", 4.4482216152605 / 0.3048},
                              {"N·m/m", 4.4482216152605},
                              {"m/s", 0.3048},
                              {"kg/m³", 4.4482216152605 / 0.3048 / 0.3048 / 0.3048 / 0.3048}};
    const auto factorOf = [&](const Json& unit) {
        for (const Factor& f : factors) {
            if (unit == f.Unit)
                return f.SIPerUS;
        }
        ADD_FAILURE() << unit;
        return 0.0;
    };
    int converted = 0;
    for (const auto& [key, value] : us["results"].items()) {
        const double factor = si["units"]["results"].contains(key) ? factorOf(si["units"]["results"][key]) : 1.0;
        converted += factor != 1.0;
        EXPECT_NEAR(si["results"][key].get<double>(), value.get<double>() * factor,
                    1e-12 * std::fabs(value.get<double>() * factor))
            << key;
    }
    for (const auto& [key, values] : us["stations"].items()) {
        const double factor = si["units"]["stations"].contains(key) ? factorOf(si["units"]["stations"][key]) : 1.0;
        converted += factor != 1.0;
        for (std::size_t s = 0; s < values.size(); ++s) {
            const double want = values[s].get<double>() * factor;
            EXPECT_NEAR(si["stations"][key][s].get<double>(), want, 1e-12 * std::fabs(want)) << key << ' ' << s;
        }
    }
    EXPECT_EQ(converted, 23);
}

TEST_F(DesignFileFlagsTest, SIRunDesignsTheSamePropellerAndNamesItsUnits)
{
    const Json us = JsonOf({});
    EXPECT_EQ(us["units"]["system"], "us");
    EXPECT_EQ(us["units"]["results"]["Diameter"], "ft");
    const Json si = JsonOf({"--units", "si"});
    ExpectSameDesignInSI(us, si);
    EXPECT_EQ(si["inputs"]["CruiseAltitude"], 2286);      // 7500 ft
    EXPECT_EQ(si["inputs"]["CruiseAirspeed"], 321.8688);  // 200 MPH
    EXPECT_EQ(si["summary"]["Diameter"], "1725");         // 67.9 in

    // The same design typed in SI by hand.
    const Json typed = JsonOf({"--units", "SI", "--airspeed", "321.8688", "--altitude", "2286", "--power",
                               "89.483984589872426", "--tip-speed", "243.84", "--rpm", "2700"});
    ExpectSameDesignInSI(us, typed);

    const CommandRun csv = RunWith({"--units", "si", "--format", "csv"});
    ASSERT_EQ(csv.Status, ExitDesigned);
    EXPECT_NE(csv.Out.find(",Chord (mm),"), std::string::npos);
    EXPECT_NE(csv.Out.find(",StationTorque (N·m),"), std::string::npos);
    EXPECT_NE(csv.Out.find(",Theta,"), std::string::npos);

    const CommandRun text = RunWith({"--units", "si"});
    EXPECT_NE(text.Out.find("Diameter (mm): 1725\n"), std::string::npos) << text.Out;
    EXPECT_NE(text.Out.find("Cruise Altitude (m): 2286\n"), std::string::npos);
}

// A US design run in SI shows its converted inputs to the digits the file's texts had and two
// more, as the windows do: 700 ft/s is 213.36 m/s (0.3048 m per foot), 150 MPH 241.4016 km/h
// (1.609344 km per mile) shown as 241.4 (five digits, the last a zero), 120 HP 89.483984589872426 kW shown as 89.484.
TEST_F(DesignFileFlagsTest, ConvertedInputsShowWithoutNoise)
{
    const std::string file = File("us.tarvex");
    ASSERT_EQ(RunWith({"--tip-speed", "700", "--airspeed", "150", "--save", file}).Status, ExitDesigned);
    const CommandRun text = RunWith({"--input", file, "--units", "si"});
    ASSERT_EQ(text.Status, ExitDesigned) << text.Err;
    for (const char* line : {"Max Tip Speed (m/s): 213.36\n", "Cruise Airspeed (km/h): 241.4\n",
                             "Cruise Altitude (m): 2286\n", "Cruise Power (kW): 89.484\n"})
        EXPECT_NE(text.Out.find(line), std::string::npos) << line << text.Out;
    // Typed values show as typed.
    const CommandRun typed = RunWith({"--units", "si", "--tip-speed", "213.360"});
    EXPECT_NE(typed.Out.find("Max Tip Speed (m/s): 213.360\n"), std::string::npos) << typed.Out;
}

TEST_F(DesignFileFlagsTest, SIBoundsInTheMessage)
{
    const CommandRun run = RunWith({"--units", "si", "--tip-speed", "60.95"});
    EXPECT_EQ(run.Status, ExitBadInput);
    EXPECT_EQ(run.Err, "You have entered an invalid value for Max Tip Speed (m/s).\n\nValid inputs are in the range "
                       "of 60.96 to 304.8.\n\nPlease press 'OK' and re-enter Max Tip Speed (m/s).\n");
    EXPECT_EQ(RunWith({"--units", "si", "--tip-speed", "60.96"}).Status, ExitCalculationFailed);
    EXPECT_EQ(RunWith({"--units", "metric"}).Status, ExitBadInput);
}

// --save writes the inputs used; --input gives them back, the flags given as well win, and the
// run from the file is the run from the flags.
TEST_F(DesignFileFlagsTest, SaveThenInputGivesTheSameDesign)
{
    const std::vector<std::string> flags = {"--blades",      "3",       "--airfoil",   "NACA 2412",  "--planform",
                                            "tapered",       "--ratio", "0.7",         "--airspeed", "165",
                                            "--no-tip-loss", "--name",  "Fast \"one\""};
    std::vector<std::string> saving = flags;
    saving.insert(saving.end(), {"--save", File("a.tarvex")});
    const Json direct = JsonOf(saving);
    const DesignDocument saved = ReadDesignFile(File("a.tarvex"));
    EXPECT_EQ(saved.Texts.NumberBlades, "3");
    EXPECT_EQ(saved.Texts.TipHubChordRatio, "0.7");
    EXPECT_EQ(saved.Texts.AircraftName, "Fast \"one\"");
    EXPECT_FALSE(saved.Texts.AllowTipLoss);
    EXPECT_EQ(saved.Units, UnitSystem::US);

    EXPECT_EQ(JsonOf({"--input", File("a.tarvex")}), direct);
    // The file has tip loss off; --tip-loss turns it on again, as the window's check box would.
    std::vector<std::string> withTipLoss = flags;
    withTipLoss.erase(std::find(withTipLoss.begin(), withTipLoss.end(), "--no-tip-loss"));
    EXPECT_EQ(JsonOf({"--input", File("a.tarvex"), "--tip-loss"}), JsonOf(withTipLoss));
    EXPECT_EQ(RunWith({"--tip-loss", "--no-tip-loss"}).Status, ExitBadInput);
    const Json overridden = JsonOf({"--input", File("a.tarvex"), "--rpm", "2500"});
    std::vector<std::string> withRpm = flags;
    withRpm.insert(withRpm.end(), {"--rpm", "2500"});
    EXPECT_EQ(overridden, JsonOf(withRpm));

    // An SI file read in US units, and the other way round: the same propeller.
    ASSERT_EQ(RunWith({"--input", File("a.tarvex"), "--units", "si", "--save", File("si.tarvex")}).Status,
              ExitDesigned);
    const DesignDocument si = ReadDesignFile(File("si.tarvex"));
    EXPECT_EQ(si.Units, UnitSystem::SI);
    EXPECT_EQ(si.Texts.CruiseAirspeed, "265.54176");  // 165 MPH
    ExpectSameDesignInSI(direct, JsonOf({"--input", File("si.tarvex")}));
    const Json back = JsonOf({"--input", File("si.tarvex"), "--units", "us"});
    EXPECT_NEAR(back["results"]["Diameter"].get<double>(), direct["results"]["Diameter"].get<double>(), 1e-12);
}

TEST_F(DesignFileFlagsTest, OtherWindowsSectionsSurviveInputAndSave)
{
    {
        std::ofstream out(File("b.tarvex"));
        out << R"({"format": "tarvex-design", "version": 1, "design": {"alpha": "2"},
                   "performance": {"engineModel": "fixed", "unknown": [1, 2]}, "buildSheet": {"paper": "A4"}})";
    }
    ASSERT_EQ(RunWith({"--input", File("b.tarvex"), "--alpha", "3", "--save", File("c.tarvex")}).Status, ExitDesigned);
    const DesignDocument c = ReadDesignFile(File("c.tarvex"));
    EXPECT_EQ(c.Texts.Alpha, "3");
    EXPECT_EQ(c.Performance["unknown"][1], 2);
    EXPECT_EQ(c.BuildSheet["paper"], "A4");
}

TEST_F(DesignFileFlagsTest, BadFilesGiveTheMessageAndNoOutput)
{
    {
        std::ofstream out(File("bad.tarvex"));
        out << "{\"format\": \"tarvex-design\",\n \"version\": 1,\n \"design\": {\"alpha\": 2}}";
    }
    const CommandRun wrongKind = RunWith({"--input", File("bad.tarvex")});
    EXPECT_EQ(wrongKind.Status, ExitBadInput);
    EXPECT_EQ(wrongKind.Err, File("bad.tarvex") + ": key \"design.alpha\": expected a text, found a number.\n");
    EXPECT_TRUE(wrongKind.Out.empty());

    const CommandRun missing = RunWith({"--input", File("none.tarvex")});
    EXPECT_EQ(missing.Status, ExitBadInput);
    EXPECT_NE(missing.Err.find("none.tarvex: cannot be opened (No such file or directory)."), std::string::npos);

    // A file that cannot be written fails as every other output does.
    const CommandRun unwritable = RunWith({"--save", File("no/such/folder.tarvex")});
    EXPECT_EQ(unwritable.Status, ExitCalculationFailed);
    EXPECT_NE(unwritable.Err.find("folder.tarvex: cannot be written ("), std::string::npos) << unwritable.Err;

    // An input that does not read is blamed on the file and its key, and nothing is saved.
    {
        std::ofstream out(File("text.tarvex"));
        out << R"({"format": "tarvex-design", "version": 1, "design": {"cruisePower": "lots"}})";
    }
    const CommandRun notNumber = RunWith({"--input", File("text.tarvex"), "--save", File("d.tarvex")});
    EXPECT_EQ(notNumber.Status, ExitBadInput);
    EXPECT_EQ(notNumber.Err,
              File("text.tarvex") + ": key \"design.cruisePower\": 'lots' is not a valid floating point value.\n");
    EXPECT_FALSE(fs::exists(File("d.tarvex")));
}

}  // namespace
}  // namespace tarvex::cli
