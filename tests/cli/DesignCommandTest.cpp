#include "DesignCommand.h"

#include "DesignCalculation.h"
#include "NumberFormat.h"

#include "CommandRun.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <sstream>
#include <vector>

namespace tarvex::cli {
namespace {

CommandRun RunWith(std::vector<std::string> args)
{
    return RunCommand("tarvex-design", std::move(args),
                      [](int argc, const char* const* argv, std::ostream& out, std::ostream& err) {
                          return RunDesignCommand(argc, argv, out, err);
                      });
}

TEST(DesignCommand, TextReportOfTheStartUpDesign)
{
    const CommandRun run = RunWith({});
    ASSERT_EQ(run.Status, ExitDesigned) << run.Err;
    EXPECT_TRUE(run.Err.empty());
    const std::vector<std::string> inOrder = {
        "Aircraft or Propeller Type or Name: sample data for a cruise prop",
        "Number of blades: 2",
        "Airfoil: NACA 4415/Clark Y",
        "Planform: Rectangular Chord",
        "Alpha (degrees): 0",
        "Max Tip Speed (feet per second): 800",
        "Allow Tip Loss: yes",
        "Cruise Airspeed Speed (MPH): 200",
        "Pitch (inches): 81.1",
        "Diameter (inches): 67.9",
        "HubChord (inches): 5.2",
        "Radius34Chord (inches): 5.2",
        "Thrust (pounds): 200",
        "Efficiency (percent): 89\n",
        "Lift",
        "(feet per sec.)",
        "\n22 ",
        "\n100 ",
        "Drag",
        "Torque",
        "Pitch\n",
    };
    std::size_t at = 0;
    for (const std::string& text : inOrder) {
        const std::size_t found = run.Out.find(text, at);
        ASSERT_NE(found, std::string::npos) << "missing or out of order: " << text;
        at = found + 1;
    }
    EXPECT_EQ(run.Out.find("Tip/Hub Chord Ratio"), std::string::npos);
}

TEST(DesignCommand, ConvertedInputsShowTheDigitsTheirUsValuesHad)
{
    struct Case {
        std::vector<std::string> Args;
        std::vector<std::string> Lines;
    };
    const std::vector<Case> cases = {
        // 800 ft/s x 0.3048, 200 MPH x 1.609344, 7500 ft x 0.3048, 120 HP x 0.74569987 kW: the
        // start-up design's three or four digits and two more, as the windows show them.
        {{"--units", "si"},
         {"Max Tip Speed (m/s): 243.84\n", "Cruise Airspeed (km/h): 321.87\n", "Cruise Altitude (m): 2286\n",
          "Cruise Power (kW): 89.484\n"}},
        // Typed in SI: shown as typed, however many digits.
        {{"--units", "si", "--power", "89.4839845898724", "--airspeed", "321.8688"},
         {"Cruise Airspeed (km/h): 321.8688\n", "Cruise Power (kW): 89.4839845898724\n"}},
    };
    for (const Case& c : cases) {
        const CommandRun run = RunWith(c.Args);
        ASSERT_EQ(run.Status, ExitDesigned) << run.Err;
        for (const std::string& line : c.Lines)
            EXPECT_NE(run.Out.find(line), std::string::npos) << line << run.Out.substr(0, 800);
    }
    // JSON is read by programs: it keeps the exact conversion the run designed with.
    const CommandRun json = RunWith({"--units", "si", "--format", "json"});
    ASSERT_EQ(json.Status, ExitDesigned) << json.Err;
    EXPECT_DOUBLE_EQ(nlohmann::json::parse(json.Out)["inputs"]["CruisePower"].get<double>(),
                     120 * 745.69987158227022 / 1000);
}

TEST(DesignCommand, JsonHoldsTheExactModel)
{
    const CommandRun run = RunWith({"--format", "json", "--planform", "tapered", "--ratio", "0.5", "--blades", "3"});
    ASSERT_EQ(run.Status, ExitDesigned) << run.Err;
    const auto doc = nlohmann::json::parse(run.Out);

    DesignInputs in;
    ReadDesignInputs(
        [] {
            DesignInputTexts t;
            t.Planform = PlanformType::TaperedChord;
            t.TipHubChordRatio = "0.5";
            t.NumberBlades = "3";
            return t;
        }(),
        in);
    DesignResults expected;
    ASSERT_EQ(ComputeDesign(in, expected), DesignOutcome::Success);

    EXPECT_EQ(doc["outcome"], "Success");
    EXPECT_EQ(doc["inputs"]["Planform"], "TaperedChord");
    EXPECT_EQ(doc["inputs"]["NumberBlades"], 3);
    EXPECT_EQ(doc["inputs"]["TipHubChordRatio"].get<double>(), 0.5);
    EXPECT_EQ(doc["results"]["Efficiency"].get<double>(), expected.Efficiency);  // bit for bit
    EXPECT_EQ(doc["results"]["CL0"].get<double>(), expected.Coefficients.CL0);
    EXPECT_EQ(doc["results"]["PolarExponent"].get<double>(), expected.Polar.PolarExponent);
    EXPECT_EQ(doc["stations"].size(), 19u);
    EXPECT_EQ(doc["stations"]["StationPitch"].get<std::vector<double>>(),
              std::vector<double>(expected.StationPitch.begin(), expected.StationPitch.end()));
    EXPECT_EQ(doc["summary"]["Pitch"], FormatFloat("###.#", expected.Pitch));
}

TEST(DesignCommand, TheOptimumPlanformByItsWord)
{
    for (const char* word : {"optimum", "Minimum Induced Loss"}) {
        const CommandRun run = RunWith({"--format", "json", "--planform", word, "--blades", "3"});
        ASSERT_EQ(run.Status, ExitDesigned) << run.Err;
        const auto doc = nlohmann::json::parse(run.Out);
        DesignInputs in;
        DesignInputTexts t;
        t.Planform = PlanformType::MinimumInducedLoss;
        t.NumberBlades = "3";
        ReadDesignInputs(t, in);
        DesignResults expected;
        ASSERT_EQ(ComputeDesign(in, expected), DesignOutcome::Success);
        EXPECT_EQ(doc["inputs"]["Planform"], "MinimumInducedLoss");
        EXPECT_EQ(doc["results"]["ThrustTotal"].get<double>(), expected.ThrustTotal);
    }
}

TEST(DesignCommand, CsvHasAHeaderAndAllStations)
{
    const CommandRun run = RunWith({"--format", "csv", "--no-tip-loss"});
    ASSERT_EQ(run.Status, ExitDesigned);
    std::istringstream lines(run.Out);
    std::string line;
    std::vector<std::string> rows;
    while (std::getline(lines, line))
        rows.push_back(line);
    ASSERT_EQ(rows.size(), 52u);
    EXPECT_EQ(rows[0].rfind("Station,RadiusPercent,ThrustPerFoot,", 0), 0u);
    EXPECT_EQ(rows[1].rfind("0,0,0,", 0), 0u);
    EXPECT_EQ(rows[51].rfind("50,100,", 0), 0u);
    EXPECT_EQ(std::count(rows[51].begin(), rows[51].end(), ','), 20);
}

struct FailureCase {
    std::vector<std::string> Args;
    int Status;
    std::string Message;
};

class DesignCommandFailure : public ::testing::TestWithParam<FailureCase> {};

TEST_P(DesignCommandFailure, ExitStatusAndMessage)
{
    const FailureCase& c = GetParam();
    const CommandRun run = RunWith(c.Args);
    EXPECT_EQ(run.Status, c.Status);
    EXPECT_NE(run.Err.find(c.Message), std::string::npos) << run.Err;
}

INSTANTIATE_TEST_SUITE_P(
    Table, DesignCommandFailure,
    ::testing::Values(
        FailureCase{{"--alpha", "abc"}, ExitBadInput, "'abc' is not a valid floating point value.\n"},
        FailureCase{{"--altitude", ""}, ExitBadInput, "'' is not a valid floating point value."},
        // The message names the flag whose text is not a number.
        FailureCase{{"--power", "inf"}, ExitBadInput, "--power: 'inf' is not a valid floating point value."},
        FailureCase{
            {"--blades", "3", "--rpm", "nan"}, ExitBadInput, "--rpm: 'nan' is not a valid floating point value."},
        FailureCase{
            {"--alpha", "9"},
            ExitBadInput,
            "You have entered an invalid value for Alpha (degrees).\n\nValid inputs are in the range of -2 to 8."},
        FailureCase{{"--airspeed", "500", "--alpha", "10"}, ExitBadInput, "invalid value for Alpha (degrees)"},
        FailureCase{{"--planform", "tapered", "--ratio", "0.05"}, ExitBadInput, "Tip/Hub Chord Ratio"},
        FailureCase{{"--blades", "7"}, ExitBadInput, "'7' is not a blade count"},
        FailureCase{{"--blades", "2.5"}, ExitBadInput, "'2.5' is not a valid integer value."},
        FailureCase{{"--airfoil", "15"}, ExitBadInput, "'15' is not an airfoil"},
        FailureCase{{"--planform", "round"}, ExitBadInput, "'round' is not a planform"},
        FailureCase{{"--format", "xml"}, ExitBadInput, "xml"}, FailureCase{{"--unknown"}, ExitBadInput, "--unknown"},
        FailureCase{{"--tip-speed", "300"},
                    ExitCalculationFailed,
                    "The Max Tip Speed is so low that it would produce an inefficient prop.\nPlease increase"},
        FailureCase{{"--airfoil", "NACA 1408", "--alpha", "-2"},
                    ExitCalculationFailed,
                    "The Alpha entered gives this airfoil no lift."},
        // Two outputs of one run naming one file, by one name or two: refused before anything
        // is written (the names lie in no folder that exists, so a write would fail anyway).
        FailureCase{{"--stl", "/nonexistent-tarvex/same.stl", "--step", "/nonexistent-tarvex/same.stl"},
                    ExitBadInput,
                    "--stl and --step name one file, '/nonexistent-tarvex/same.stl'"},
        FailureCase{{"--dxf", "/nonexistent-tarvex/a", "--dxf-3d", "/nonexistent-tarvex/x/../a"},
                    ExitBadInput,
                    "--dxf and --dxf-3d name one file"},
        // An empty sheet is refused, not taken for the paper.
        FailureCase{{"--dxf", "/nonexistent-tarvex/a", "--sheet", ""}, ExitBadInput, "the value is empty"},
        FailureCase{{"--save", "/nonexistent-tarvex/p", "--build-sheet", "/nonexistent-tarvex//p"},
                    ExitBadInput,
                    "--save and --build-sheet name one file"}));

TEST(DesignCommand, RatioIsIgnoredUnlessTapered)
{
    EXPECT_EQ(RunWith({"--ratio", "junk"}).Status, ExitDesigned);
    EXPECT_EQ(RunWith({"--ratio", "junk", "--planform", "tapered"}).Status, ExitBadInput);
}

TEST(DesignCommand, AirfoilByIndexOrName)
{
    const CommandRun byIndex = RunWith({"--airfoil", "4", "--format", "json"});
    const CommandRun byName = RunWith({"--airfoil", "naca 2410", "--format", "json"});
    ASSERT_EQ(byIndex.Status, ExitDesigned);
    EXPECT_EQ(byIndex.Out, byName.Out);
    EXPECT_EQ(nlohmann::json::parse(byIndex.Out)["inputs"]["Airfoil"], 4);
}

TEST(DesignCommand, AFailedDesignWritesNoStationsAndNoMatchedResults)
{
    // The arrays of a failed design hold one unfinished pass in radians and feet, under the names
    // a success fills in degrees and inches: no output gives them.
    struct Case {
        std::vector<std::string> Args;
        const char* Outcome;
        double TipSpeed;
    };
    const std::vector<Case> cases = {
        {{"--tip-speed", "300"}, "TipSpeedTooLow", 300},
        {{"--airfoil", "NACA 1408", "--alpha", "-2"}, "NoLift", 800},
    };
    for (const Case& c : cases) {
        std::vector<std::string> json = c.Args;
        json.insert(json.end(), {"--format", "json"});
        const CommandRun run = RunWith(json);
        ASSERT_EQ(run.Status, ExitCalculationFailed) << c.Outcome;
        const auto doc = nlohmann::json::parse(run.Out);
        EXPECT_EQ(doc["outcome"], c.Outcome);
        EXPECT_TRUE(doc["stations"].is_null()) << c.Outcome;
        EXPECT_FALSE(doc.contains("summary")) << c.Outcome;
        for (const char* matched : {"HubChord", "TipLossConstant", "AngularVelocity", "PowerAbsorbed", "PowerAvailable",
                                    "TorqueTotal", "ThrustTotal", "Pitch", "Efficiency"})
            EXPECT_TRUE(doc["results"][matched].is_null()) << c.Outcome << " " << matched;
        // What the preparation fixed from the inputs alone stays: the diameter from tip speed and RPM.
        EXPECT_NEAR(doc["results"]["Diameter"].get<double>(), c.TipSpeed / (2700 * 3.14159265358979) * 60, 1e-9)
            << c.Outcome;
        EXPECT_GT(doc["results"]["AirDensity"].get<double>(), 0.0);

        std::vector<std::string> csv = c.Args;
        csv.insert(csv.end(), {"--format", "csv"});
        const CommandRun csvRun = RunWith(csv);
        EXPECT_EQ(csvRun.Status, ExitCalculationFailed);
        EXPECT_EQ(csvRun.Out, "") << c.Outcome;
        EXPECT_NE(csvRun.Err, "") << c.Outcome;
    }
}

TEST(DesignCommand, VersionAndHelp)
{
    const CommandRun version = RunWith({"--version"});
    EXPECT_EQ(version.Status, 0);
    EXPECT_NE(version.Out.find("1.01"), std::string::npos);
    const CommandRun help = RunWith({"--help"});
    EXPECT_EQ(help.Status, 0);
    EXPECT_NE(help.Out.find("--no-tip-loss"), std::string::npos);
    EXPECT_NE(help.Out.find("null"), std::string::npos) << "what a failed design's JSON holds";
}

}  // namespace
}  // namespace tarvex::cli
