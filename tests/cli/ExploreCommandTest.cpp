#include "ExploreCommand.h"

#include "CliText.h"
#include "DesignCommand.h"
#include "NumberFormat.h"
#include "TestInputs.h"
#include "Units.h"

#include "CommandRun.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <sstream>
#include <streambuf>
#include <vector>

namespace tarvex::cli {
namespace {

CommandRun RunWith(std::vector<std::string> args, bool progress = false,
                   const explore::StaticThrustFunction& staticThrust = {})
{
    return RunCommand("tarvex-explore", std::move(args),
                      [&](int argc, const char* const* argv, std::ostream& out, std::ostream& err) {
                          return RunExploreCommand(argc, argv, out, err, progress, staticThrust);
                      });
}

/// Stands in for the off-design analysis: a number each design has of its own.
double FakeStaticThrust(const DesignInputs& in, const DesignResults& r)
{
    return r.Diameter * 40 + in.NumberBlades * 7 - in.Alpha;
}

const std::vector<std::string> SmallSearch = {"--airfoil",
                                              "11,NACA 2412",
                                              "--blades",
                                              "2:3",
                                              "--planform",
                                              "rectangular,tapered",
                                              "--ratio",
                                              "0.3,0.6",
                                              "--alpha=-1:6:1",
                                              "--tip-speed",
                                              "600:800:50",
                                              "--airspeed",
                                              "180",
                                              "--rpm",
                                              "2600",
                                              "--no-tip-loss",
                                              "--max-diameter",
                                              "64",
                                              "--min-hub-chord",
                                              "2",
                                              "--max-tip-mach",
                                              "0.8"};

/// The search SmallSearch's flags ask for, written out on its own.
explore::SearchRequest SmallSearchRequest()
{
    explore::SearchRequest request;
    request.Fixed = testing::StartUpInputs();
    request.Fixed.CruiseAirspeed = 180;
    request.Fixed.CruiseRPM = 2600;
    request.Fixed.AllowTipLoss = false;
    request.Space = {{11, 5},
                     {2, 3},
                     {PlanformType::RectangularChord, PlanformType::TaperedChord},
                     {0.3, 0.6},
                     {-1, 0, 1, 2, 3, 4, 5, 6},
                     {600, 650, 700, 750, 800}};
    request.Constraints = {64, 2, 0.8};
    return request;
}

/// The flags read into the request the core would be given, and the front written exactly.
TEST(ExploreCommand, JsonIsTheSearchOfTheFlags)
{
    std::vector<std::string> args = SmallSearch;
    args.insert(args.end(), {"--format", "json", "--threads", "2"});
    const CommandRun run = RunWith(args);
    ASSERT_EQ(run.Status, ExitDesigned) << run.Err;
    EXPECT_TRUE(run.Err.empty());
    const auto doc = nlohmann::json::parse(run.Out);

    const explore::SearchRequest request = SmallSearchRequest();
    const explore::SearchResult expected = explore::SearchDesigns(request);
    const explore::DesignGrid grid(request.Fixed, request.Space);

    EXPECT_EQ(doc["designs"], 2 * 2 * 3 * 8 * 5);
    EXPECT_EQ(doc["outcomes"]["Success"], expected.Outcomes[0]);
    EXPECT_EQ(doc["outcomes"]["TipSpeedTooLow"], expected.Outcomes[1]);
    EXPECT_EQ(doc["outsideConstraints"]["Diameter"], expected.TooWide);
    EXPECT_EQ(doc["outsideConstraints"]["HubChord"], expected.HubChordTooSmall);
    EXPECT_EQ(doc["outsideConstraints"]["TipMach"], expected.TipMachTooHigh);
    EXPECT_EQ(doc["feasible"], expected.Feasible);
    EXPECT_EQ(doc["constraints"]["MaxDiameterInches"], 64.0);
    ASSERT_EQ(doc["front"].size(), expected.Front.size());
    ASSERT_FALSE(expected.Front.empty());
    for (std::size_t i = 0; i < expected.Front.size(); ++i) {
        const auto& row = doc["front"][i];
        const explore::DesignPoint& p = expected.Front[i];
        const DesignInputs in = grid.Inputs(p.Index);
        EXPECT_EQ(row["Airfoil"], in.Airfoil);
        EXPECT_EQ(row["NumberBlades"], in.NumberBlades);
        EXPECT_EQ(row["Alpha"].get<double>(), in.Alpha);
        EXPECT_EQ(row["MaxTipSpeed"].get<double>(), in.MaxTipSpeed);
        EXPECT_EQ(row["Efficiency"].get<double>(), p.Efficiency);  // bit for bit through the text
        EXPECT_EQ(row["DiameterInches"].get<double>(), p.Diameter * 12);
        EXPECT_LE(row["DiameterInches"].get<double>(), 64.0);
        EXPECT_GE(row["HubChordInches"].get<double>(), 2.0);
        EXPECT_LE(row["TipMach"].get<double>(), 0.8);
        EXPECT_TRUE(row["StaticThrustPounds"].is_null());
    }
}

TEST(ExploreCommand, TextAndCsvListTheFront)
{
    const CommandRun text = RunWith(SmallSearch);
    ASSERT_EQ(text.Status, ExitDesigned) << text.Err;
    for (const char* part :
         {"Cruise: 180 MPH at 7500 feet, 120 HP at 2600 RPM, tip loss not allowed", "Designs searched: 480",
          "diameter above 64 inches: ", "Airfoil            Blades", "NACA 4415/Clark Y"})
        EXPECT_NE(text.Out.find(part), std::string::npos) << part;

    std::vector<std::string> args = SmallSearch;
    args.insert(args.end(), {"--format", "csv"});
    const CommandRun csv = RunWith(args);
    ASSERT_EQ(csv.Status, ExitDesigned);
    std::istringstream lines(csv.Out);
    std::string line;
    std::vector<std::string> rows;
    while (std::getline(lines, line))
        rows.push_back(line);
    ASSERT_GE(rows.size(), 2U);
    EXPECT_EQ(rows[0].rfind("Airfoil,AirfoilName,NumberBlades,Planform,", 0), 0U);
    for (const std::string& row : rows)
        EXPECT_EQ(std::count(row.begin(), row.end(), ','), 15) << row;
}

/// Both fronts in every format: JSON names both, text has a table of each, CSV says which
/// front each row is of; the second is the search core's, over its candidates.
TEST(ExploreCommand, EveryFormatHoldsBothFronts)
{
    std::vector<std::string> args = SmallSearch;
    args.insert(args.end(), {"--static-margin", "3", "--static-candidates", "50"});
    std::vector<std::string> json = args;
    json.insert(json.end(), {"--format", "json"});
    const CommandRun run = RunWith(json, false, FakeStaticThrust);
    ASSERT_EQ(run.Status, ExitDesigned) << run.Err;
    const auto doc = nlohmann::json::parse(run.Out);

    const explore::SearchRequest request = SmallSearchRequest();
    explore::SearchOptions options;
    options.StaticThrust = FakeStaticThrust;
    options.StaticThrustCandidates = {0.03, 50};
    const explore::SearchResult expected = explore::SearchDesigns(request, options);
    ASSERT_GT(expected.StaticThrustFront.size(), expected.Front.size());
    EXPECT_EQ(doc["staticThrustRule"]["EfficiencyMargin"], 0.03);
    EXPECT_EQ(doc["staticThrustRule"]["Candidates"], expected.StaticThrustCandidates.size());
    ASSERT_EQ(doc["staticThrustFront"].size(), expected.StaticThrustFront.size());
    for (std::size_t i = 0; i < expected.StaticThrustFront.size(); ++i) {
        EXPECT_EQ(doc["staticThrustFront"][i]["StaticThrustPounds"].get<double>(),
                  expected.StaticThrustFront[i].StaticThrust);
        EXPECT_EQ(doc["staticThrustFront"][i]["Efficiency"].get<double>(), expected.StaticThrustFront[i].Efficiency);
    }
    ASSERT_EQ(doc["front"].size(), expected.Front.size());
    EXPECT_EQ(doc["units"]["system"], "us");
    EXPECT_EQ(doc["units"]["staticThrustFront"]["StaticThrustPounds"], "lbf");

    const CommandRun text = RunWith(args, false, FakeStaticThrust);
    EXPECT_NE(text.Out.find("Pareto front of efficiency, diameter and static thrust among them: " +
                            std::to_string(expected.StaticThrustFront.size()) + " designs"),
              std::string::npos)
        << text.Out;
    std::vector<std::string> csv = args;
    csv.insert(csv.end(), {"--format", "csv"});
    const CommandRun table = RunWith(csv, false, FakeStaticThrust);
    std::istringstream lines(table.Out);
    std::string line;
    std::size_t first = 0, second = 0;
    while (std::getline(lines, line)) {
        first += line.ends_with(",EfficiencyDiameter");
        second += line.ends_with(",EfficiencyDiameterStaticThrust");
    }
    EXPECT_EQ(first, expected.Front.size());
    EXPECT_EQ(second, expected.StaticThrustFront.size());
}

/// The small search typed in SI gives the designs the same search in US units gives, written
/// in SI and named so; a bound typed as a design's own millimetres keeps that design.
TEST(ExploreCommand, SIIsTheSameSearchInMetricUnits)
{
    std::vector<std::string> us = SmallSearch;
    us.insert(us.end(), {"--format", "json"});
    const CommandRun usRun = RunWith(us, false, FakeStaticThrust);
    ASSERT_EQ(usRun.Status, ExitDesigned) << usRun.Err;
    const auto usDoc = nlohmann::json::parse(usRun.Out);

    // 180 MPH, 600:800:50 ft/s, 64 and 2 inches, in SI.
    const auto run = [](std::string maxDiameter) {
        return RunWith({"--units",
                        "si",
                        "--airfoil",
                        "11,NACA 2412",
                        "--blades",
                        "2:3",
                        "--planform",
                        "rectangular,tapered",
                        "--ratio",
                        "0.3,0.6",
                        "--alpha=-1:6:1",
                        "--tip-speed",
                        "182.88:243.84:15.24",
                        "--airspeed",
                        "289.68192",
                        "--rpm",
                        "2600",
                        "--no-tip-loss",
                        "--max-diameter",
                        maxDiameter,
                        "--min-hub-chord",
                        "50.8",
                        "--max-tip-mach",
                        "0.8",
                        "--format",
                        "json"},
                       false, FakeStaticThrust);
    };
    const CommandRun siRun = run("1625.6");
    ASSERT_EQ(siRun.Status, ExitDesigned) << siRun.Err;
    const auto siDoc = nlohmann::json::parse(siRun.Out);
    EXPECT_EQ(siDoc["units"]["system"], "si");
    EXPECT_EQ(siDoc["units"]["front"]["Diameter"], "mm");
    EXPECT_EQ(siDoc["units"]["front"]["Thrust"], "N");
    EXPECT_EQ(siDoc["units"]["front"]["MaxTipSpeed"], "m/s");
    EXPECT_EQ(siDoc["units"]["constraints"]["MaxDiameter"], "mm");
    EXPECT_EQ(siDoc["constraints"]["MaxDiameter"], 1625.6);
    EXPECT_EQ(siDoc["inputs"]["CruiseAirspeed"], 289.68192);
    EXPECT_EQ(siDoc["feasible"], usDoc["feasible"]);
    ASSERT_EQ(siDoc["front"].size(), usDoc["front"].size());
    for (const char* front : {"front", "staticThrustFront"}) {
        ASSERT_EQ(siDoc[front].size(), usDoc[front].size()) << front;
        for (std::size_t i = 0; i < usDoc[front].size(); ++i) {
            const auto& si = siDoc[front][i];
            const auto& row = usDoc[front][i];
            EXPECT_EQ(si["Airfoil"], row["Airfoil"]);
            EXPECT_EQ(si["Alpha"], row["Alpha"]);
            EXPECT_NEAR(si["Efficiency"].get<double>(), row["Efficiency"].get<double>(), 1e-12);
            const auto same = [&](const char* siKey, const char* usKey, Quantity q) {
                const double expected = FromUS(q, row[usKey].get<double>(), UnitSystem::SI);
                EXPECT_NEAR(si[siKey].get<double>(), expected, 1e-12 * expected) << siKey;
            };
            same("MaxTipSpeed", "MaxTipSpeed", Quantity::Speed);
            same("Diameter", "DiameterInches", Quantity::ShortLength);
            same("Pitch", "PitchInches", Quantity::ShortLength);
            same("HubChord", "HubChordInches", Quantity::ShortLength);
            same("Thrust", "ThrustPounds", Quantity::Force);
            same("StaticThrust", "StaticThrustPounds", Quantity::Force);
        }
    }

    // The widest design's diameter as written, typed back as the bound: still there; a
    // hundredth of a millimetre less, gone.
    const std::string widest = ExactNumber(siDoc["front"].back()["Diameter"].get<double>());
    const auto atBound = nlohmann::json::parse(run(widest).Out);
    EXPECT_EQ(atBound["front"].back()["Diameter"], siDoc["front"].back()["Diameter"]);
    const auto inside = nlohmann::json::parse(run(FloatToStr(StrToFloat(widest) - 0.01)).Out);
    EXPECT_LT(inside["front"].back()["Diameter"].get<double>(), siDoc["front"].back()["Diameter"].get<double>());

    // Text and CSV say their units too; the start-up cruise converted reads to the digits it
    // had in US units and two more (200 MPH, 7500 ft, 120 HP), as in the windows.
    const CommandRun text = RunWith({"--units", "si", "--airfoil", "11", "--blades", "2"});
    ASSERT_EQ(text.Status, ExitDesigned) << text.Err;
    EXPECT_NE(text.Out.find("Cruise: 321.87 km/h at 2286 m, 89.484 kW at 2700 RPM"), std::string::npos) << text.Out;
    EXPECT_NE(text.Out.find("m/s       mm"), std::string::npos) << text.Out;
    const CommandRun csv = RunWith({"--units", "si", "--airfoil", "11", "--blades", "2", "--format", "csv"});
    EXPECT_EQ(csv.Out.rfind("Airfoil,AirfoilName,NumberBlades,Planform,TipHubChordRatio,Alpha,MaxTipSpeed (m/s),"
                            "Diameter (mm),Pitch (mm),HubChord (mm),Radius34Chord (mm),Thrust (N),Efficiency,TipMach,"
                            "StaticThrust (N),Front\n",
                            0),
              0U)
        << csv.Out.substr(0, 300);
}

/// With the analysis stage: its constraints read from their flags, its counts and its front
/// with the analysed columns in every format, in US and SI units alike.
TEST(ExploreCommand, AnalysedFrontInEveryFormat)
{
    const std::vector<std::string> small = {"--airfoil", "11,NACA 4421", "--blades", "2:3",          "--planform",
                                            "all",       "--ratio",      "0.75",     "--alpha=2:5:1"};
    const auto run = [&](std::vector<std::string> extra) {
        std::vector<std::string> args = small;
        args.insert(args.end(), extra.begin(), extra.end());
        return RunCommand("tarvex-explore", args,
                          [](int argc, const char* const* argv, std::ostream& out, std::ostream& err) {
                              return RunExploreCommand(argc, argv, out, err, false, {}, true);
                          });
    };
    const CommandRun us = run(
        {"--max-overflight-dba", "200", "--min-safety-factor", "0.5", "--tip-speed", "550:800:50", "--format", "json"});
    ASSERT_EQ(us.Status, ExitDesigned) << us.Err;
    const auto doc = nlohmann::json::parse(us.Out);
    EXPECT_EQ(doc["constraints"]["MinSafetyFactor"], 0.5);
    EXPECT_EQ(doc["constraints"]["MaxOverflightDBA"], 200.0);
    EXPECT_EQ(doc["constraints"]["MinCruiseEfficiency"], 0.5);
    EXPECT_EQ(doc["constraints"]["MaxChordFraction"], 0.25);
    ASSERT_FALSE(doc["analysedFront"].empty());
    EXPECT_GT(doc["analysis"]["Checked"].get<int>(), 0);
    for (const auto& row : doc["analysedFront"]) {
        EXPECT_GE(row["SafetyFactor"].get<double>(), 0.5);
        EXPECT_LE(row["OverflightDBA"].get<double>(), 200);
        EXPECT_GE(row["CruiseEfficiency"].get<double>(), 0.5);
        EXPECT_GT(row["CruiseRPM"].get<double>(), 0);
        EXPECT_LE(row["WidestChordInches"].get<double>(), 0.25 * row["DiameterInches"].get<double>() / 2);
    }
    EXPECT_EQ(doc["units"]["analysedFront"]["CruiseThrustPounds"], "lbf");

    const CommandRun si = run({"--max-overflight-dba", "200", "--min-safety-factor", "0.5", "--units", "si",
                               "--tip-speed", "167.64:243.84:15.24", "--format", "json"});
    ASSERT_EQ(si.Status, ExitDesigned) << si.Err;
    const auto siDoc = nlohmann::json::parse(si.Out);
    ASSERT_EQ(siDoc["analysedFront"].size(), doc["analysedFront"].size());
    for (std::size_t i = 0; i < doc["analysedFront"].size(); ++i) {
        const auto& a = doc["analysedFront"][i];
        const auto& b = siDoc["analysedFront"][i];
        EXPECT_NEAR(b["CruiseThrust"].get<double>() / (a["CruiseThrustPounds"].get<double>() * 4.4482216152605), 1,
                    1e-12);
        EXPECT_NEAR(b["WidestChord"].get<double>() / (a["WidestChordInches"].get<double>() * 25.4), 1, 1e-12);
        // The tip speeds typed in m/s come back to feet per second within a rounding.
        EXPECT_NEAR(b["CruiseRPM"].get<double>() / a["CruiseRPM"].get<double>(), 1, 1e-12);
    }
    EXPECT_EQ(siDoc["units"]["analysedFront"]["CruiseThrust"], "N");

    const CommandRun text = run({"--tip-speed", "550:800:50"});
    ASSERT_EQ(text.Status, ExitDesigned) << text.Err;
    for (const char* part : {"widest chord above 0.25 of the radius: ", "smallest safety factor in birch below 2: ",
                             "Pareto front of analysed cruise thrust, diameter and static thrust: ", "CruiseThrust"})
        EXPECT_NE(text.Out.find(part), std::string::npos) << part;
    const CommandRun csv = run({"--format", "csv", "--units", "si", "--tip-speed", "167.64:243.84:15.24"});
    EXPECT_NE(csv.Out.find(",WidestChord (mm),CruiseRPM,CruiseThrust (N),CruiseEfficiency,SafetyFactor,OverflightDBA,"
                           "Front\n"),
              std::string::npos);
    EXPECT_NE(csv.Out.find(",CruiseThrustDiameterStaticThrust\n"), std::string::npos);
    EXPECT_EQ(run({"--min-safety-factor", "-1"}).Status, ExitBadInput);
}

/// A progress line only when asked for (the program asks when standard error is a terminal).
TEST(ExploreCommand, ProgressOnlyWhenAsked)
{
    const CommandRun quiet = RunWith(SmallSearch, false);
    EXPECT_TRUE(quiet.Err.empty());
    const CommandRun shown = RunWith(SmallSearch, true);
    EXPECT_EQ(shown.Status, ExitDesigned);
    EXPECT_NE(shown.Err.find("\rSearching: 100% (480 of 480 designs)"), std::string::npos) << shown.Err;
    EXPECT_EQ(shown.Out, quiet.Out);
}

/// A stream whose every write fails, as standard output on a full disk.
class FailingBuffer : public std::streambuf {
protected:
    int_type overflow(int_type) override { return traits_type::eof(); }
    std::streamsize xsputn(const char*, std::streamsize) override { return 0; }
};

TEST(ExploreCommand, WriteErrorIsReported)
{
    std::vector<std::string> args = SmallSearch;
    args.insert(args.begin(), "tarvex-explore");
    std::vector<const char*> argv;
    for (const std::string& a : args)
        argv.push_back(a.c_str());
    FailingBuffer buffer;
    std::ostream out(&buffer);
    std::ostringstream err;
    EXPECT_EQ(RunExploreCommand(static_cast<int>(argv.size()), argv.data(), out, err, false), ExitCalculationFailed);
    EXPECT_EQ(err.str(), "write error\n");
}

struct FailureCase {
    std::vector<std::string> Args;
    int Status;
    std::string Message;
};

class ExploreCommandFailure : public ::testing::TestWithParam<FailureCase> {};

TEST_P(ExploreCommandFailure, ExitStatusAndMessage)
{
    const FailureCase& c = GetParam();
    const CommandRun run = RunWith(c.Args);
    EXPECT_EQ(run.Status, c.Status);
    EXPECT_NE(run.Err.find(c.Message), std::string::npos) << run.Err;
    EXPECT_EQ(run.Err.find("Searching"), std::string::npos);
}

INSTANTIATE_TEST_SUITE_P(
    Table, ExploreCommandFailure,
    ::testing::Values(
        FailureCase{
            {"--rpm", "1199"},
            ExitBadInput,
            "You have entered an invalid value for Cruise RPM.\n\nValid inputs are in the range of 1200 to 5000."},
        FailureCase{{"--power", "12x"}, ExitBadInput, "'12x' is not a valid floating point value."},
        FailureCase{{"--alpha=x"}, ExitBadInput, "--alpha: 'x' is not a valid floating point value."},
        FailureCase{{"--alpha", "0:9:1"}, ExitBadInput, "9 is not a valid value of Alpha (degrees)"},
        FailureCase{{"--alpha", "6:0:1"}, ExitBadInput, "--alpha: '6:0:1' is not a range"},
        FailureCase{{"--tip-speed", "200:1000"}, ExitBadInput, "--tip-speed: '200:1000' is not a range"},
        FailureCase{{"--blades", "1:3"}, ExitBadInput, "1 is not a valid value of the number of blades"},
        FailureCase{{"--airfoil", "NACA 9999"}, ExitBadInput, "--airfoil: 'NACA 9999' is not an airfoil"},
        FailureCase{{"--planform", "round"}, ExitBadInput, "--planform: 'round' is not a planform"},
        FailureCase{{"--ratio", "0.05", "--planform", "tapered"}, ExitBadInput, "Tip/Hub Chord Ratio"},
        FailureCase{{"--max-tip-mach", "0"}, ExitBadInput, "maximum tip Mach number must be"},
        FailureCase{{"--max-chord-fraction", "0"}, ExitBadInput, "widest chord must be a fraction"},
        FailureCase{{"--units", "si", "--tip-speed", "50"},
                    ExitBadInput,
                    "50 is not a valid value of Max Tip Speed (m/s): valid values are in the range of 60.96 to 304.8."},
        FailureCase{{"--units", "si", "--max-diameter", "0"}, ExitBadInput, "a number of millimetres above 0"},
        FailureCase{{"--units", "si", "--airspeed", "30"}, ExitBadInput, "Cruise Airspeed (km/h)"},
        FailureCase{{"--format", "xml"}, ExitBadInput, "--format"},
        FailureCase{{"--airfoil", "11", "--blades", "2", "--max-diameter", "10"},
                    ExitCalculationFailed,
                    "No design meets the constraints.\n"}));

}  // namespace
}  // namespace tarvex::cli
