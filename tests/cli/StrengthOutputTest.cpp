#include "StrengthOutput.h"

#include "DesignCommand.h"

#include "CommandRun.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <unistd.h>

namespace tarvex::cli {
namespace {

CommandRun RunWith(std::vector<std::string> args)
{
    return RunCommand("tarvex-design", std::move(args),
                      [](int argc, const char* const* argv, std::ostream& out, std::ostream& err) {
                          return RunDesignCommand(argc, argv, out, err);
                      });
}

nlohmann::json Strength(std::vector<std::string> args)
{
    args.insert(args.begin(), {"--strength", "--format", "json"});
    const CommandRun run = RunWith(std::move(args));
    EXPECT_EQ(run.Status, ExitDesigned) << run.Err;
    return nlohmann::json::parse(run.Out);
}

// The same blade in US and SI units, the smallest safety factor over the cases, and the three
// cases with their RPM.
TEST(StrengthOutput, JsonInBothUnitsAndItsSmallestSafetyFactor)
{
    const nlohmann::json us = Strength({});
    const nlohmann::json si = Strength({"--units", "si"});
    ASSERT_EQ(us["cases"].size(), 3u);
    EXPECT_EQ(us["material"]["name"], "birch");
    EXPECT_EQ(us["units"]["stress"], "psi");
    EXPECT_EQ(si["units"]["stress"], "MPa");
    double smallest = 1e300;
    for (std::size_t c = 0; c < 3; ++c) {
        const auto& a = us["cases"][c];
        const auto& b = si["cases"][c];
        ASSERT_TRUE(a["found"].get<bool>());
        EXPECT_DOUBLE_EQ(a["rpm"].get<double>(), b["rpm"].get<double>());
        EXPECT_NEAR(a["minSafetyFactor"].get<double>(), b["minSafetyFactor"].get<double>(), 1e-12);
        EXPECT_NEAR(b["stations"]["MaxTension"][0].get<double>() / a["stations"]["MaxTension"][0].get<double>(),
                    0.006894757293168362, 1e-15);
        EXPECT_NEAR(b["stations"]["Radius"][0].get<double>() / a["stations"]["Radius"][0].get<double>(), 25.4, 1e-12);
        EXPECT_EQ(a["stations"]["SafetyFactor"].size(), 101u);
        EXPECT_TRUE(a["stations"]["SafetyFactor"].back().is_null());  // nothing loads the tip
        smallest = std::min(smallest, a["minSafetyFactor"].get<double>());
        // The words the summary puts beside a small factor, as fields a reader can test.
        EXPECT_EQ(a["breaks"].get<bool>(), a["minSafetyFactor"].get<double>() < 1);
        EXPECT_EQ(a["belowRequired"].get<bool>(), a["minSafetyFactor"].get<double>() < us["requiredSafetyFactor"]);
    }
    EXPECT_EQ(us["minSafetyFactor"].get<double>(), smallest);
    EXPECT_EQ(us["requiredSafetyFactor"], 2);
    EXPECT_EQ(us["ratedRpm"], 2700);
    EXPECT_EQ(us["cases"][0]["name"], "Brake release");
    EXPECT_EQ(us["cases"][2]["name"], "Highest RPM");
}

// Weick's rule beside the safety factors: at the highest RPM of the cases, in its own inches x RPM
// in both unit systems (the diameter also in millimetres in SI), and the text output's line is
// the JSON's.
TEST(StrengthOutput, WeickRuleInJsonAndText)
{
    for (const char* units : {"us", "si"}) {
        const nlohmann::json doc = Strength({"--units", units, "--material", "spruce"});
        const nlohmann::json& w = doc["weickRule"];
        ASSERT_TRUE(w.is_object()) << units;
        double highest = 0;
        for (const auto& c : doc["cases"])
            highest = std::max(highest, c["rpm"].get<double>());
        EXPECT_EQ(w["rpm"].get<double>(), highest);
        EXPECT_EQ(w["rpmCase"], "Highest RPM");
        EXPECT_EQ(w["product"].get<double>(), std::round(w["diameterInches"].get<double>() * highest));
        EXPECT_NEAR(w["diameter"].get<double>() / w["diameterInches"].get<double>(),
                    std::string(units) == "si" ? 25.4 : 1, 1e-12);
        EXPECT_EQ(w["material"], "spruce");
        EXPECT_EQ(w["verdict"], "too weak");  // the start-up design runs above 170000
        EXPECT_NE(w["source"].get<std::string>().find("NACA Technical Note 212"), std::string::npos);
        const CommandRun text = RunWith({"--strength", "--units", units, "--material", "spruce"});
        ASSERT_EQ(text.Status, ExitDesigned);
        EXPECT_NE(text.Out.find("Weick's rule: " + w["text"].get<std::string>() + "\n"), std::string::npos) << text.Out;
        EXPECT_NE(text.Out.find("Weick's rule from: F. E. Weick"), std::string::npos);
    }
}

// A lighter, weaker wood of the user's own against the same values from the table, and each
// flag that names no material.
TEST(StrengthOutput, MaterialFlags)
{
    const nlohmann::json spruce = Strength({"--material", "Spruce"});
    // Sitka spruce's own values typed in: the same results (density 0.40 x 1.12 x 62.428 lb/ft^3).
    const nlohmann::json typed = Strength({"--density", "27.96755", "--strength-values", "10200,5610"});
    EXPECT_EQ(typed["material"]["name"], "user");
    // The density typed is 7e-6 off the table's 0.40 x 1.12 x 62.428; the centrifugal pull, which
    // it scales, is about a third of the stress where the carved blade is weakest.
    EXPECT_NEAR(typed["minSafetyFactor"].get<double>() / spruce["minSafetyFactor"].get<double>(), 1, 5e-6);
    EXPECT_LT(spruce["minSafetyFactor"].get<double>(), Strength({})["minSafetyFactor"].get<double>());

    // Each refused naming its flag, never worked out in another wood: a value outside the range
    // used to give no material at all, and birch took its place.
    // The ends of the range, as the message states them, are in it in either unit system.
    EXPECT_EQ(RunWith({"--units", "si", "--density", "3000", "--strength-values", "2000,0.1", "--strength"}).Status,
              ExitDesigned);
    EXPECT_EQ(RunWith({"--units", "si", "--density", "10", "--strength-values", "0.1,2000", "--strength"}).Status,
              ExitDesigned);
    struct Bad {
        std::vector<std::string> Args;
        std::string Message;
    };
    for (const Bad& bad : std::vector<Bad>{
             {{"--material", "balsa"}, "--material: 'balsa' is none of"},
             {{"--density", "30"}, "needs both --density and --strength-values"},
             {{"--strength-values", "100,50"}, "needs both --density and --strength-values"},
             {{"--density", "30", "--strength-values", "100"}, "--strength-values: '100' is not two numbers"},
             {{"--density", "-30", "--strength-values", "100,50"}, "--density: '-30' is not a number from"},
             {{"--density", "30", "--strength-values", "100,nan"}, "--strength-values: 'nan' is not a number from"},
             {{"--material", "ash", "--density", "30", "--strength-values", "100,50"}, "name two materials"},
             {{"--density", "1e308", "--strength-values", "12000,6000"},
              "--density: '1e308' is not a number from 0.6243 to 187.3 lb/ft"},
             {{"--density", "30", "--strength-values", "1e308,6000"},
              "--strength-values: '1e308' is not a number from 14.5 to 290100 psi"},
             {{"--units", "si", "--density", "700", "--strength-values", "1e303,50"},
              "--strength-values: '1e303' is not a number from 0.1 to 2000 MPa"},
             {{"--units", "si", "--density", "5", "--strength-values", "80,50"},
              "--density: '5' is not a number from 10 to 3000 kg/m"},
         }) {
        std::vector<std::string> args = bad.Args;
        args.push_back("--strength");
        const CommandRun run = RunWith(args);
        EXPECT_EQ(run.Status, ExitBadInput) << bad.Args.front();
        EXPECT_TRUE(run.Out.empty());
        EXPECT_NE(run.Err.find(bad.Message), std::string::npos) << run.Err;
    }
}

// A design file whose material names no wood is refused naming the file and the key, whatever
// the run prints.
TEST(StrengthOutput, DesignFileMaterialNamingNoWoodIsRefused)
{
    const std::filesystem::path path =
        std::filesystem::temp_directory_path() / ("tarvex-wood-" + std::to_string(::getpid()) + ".tarvex");
    ASSERT_EQ(RunWith({"--material", "spruce", "--save", path.string()}).Status, ExitDesigned);
    std::ifstream in(path);
    std::string text{std::istreambuf_iterator<char>(in), {}};
    in.close();
    const std::size_t at = text.find("\"spruce\"");
    ASSERT_NE(at, std::string::npos) << text;
    text.replace(at, 8, "\"sitka spruce\"");
    std::ofstream(path) << text;
    for (const std::vector<std::string>& args :
         {std::vector<std::string>{"--input", path.string(), "--strength"}, {"--input", path.string()}}) {
        const CommandRun run = RunWith(args);
        EXPECT_EQ(run.Status, ExitBadInput);
        EXPECT_TRUE(run.Out.empty());
        EXPECT_NE(run.Err.find("key \"buildSheet.material\": \"sitka spruce\" is none of"), std::string::npos)
            << run.Err;
    }
    std::filesystem::remove(path);
}

// The material goes into a saved design file and comes back from it.
TEST(StrengthOutput, MaterialIsKeptInTheDesignFile)
{
    const std::filesystem::path path =
        std::filesystem::temp_directory_path() / ("tarvex-strength-" + std::to_string(::getpid()) + ".tarvex");
    ASSERT_EQ(RunWith({"--material", "hickory", "--save", path.string()}).Status, ExitDesigned);
    EXPECT_EQ(Strength({"--input", path.string()})["material"]["name"], "hickory");
    ASSERT_EQ(
        RunWith({"--units", "si", "--density", "500", "--strength-values", "80,40", "--save", path.string()}).Status,
        ExitDesigned);
    const nlohmann::json back = Strength({"--input", path.string()});
    EXPECT_EQ(back["material"]["name"], "user");
    EXPECT_EQ(back["units"]["system"], "si");
    EXPECT_NEAR(back["material"]["compression"].get<double>(), 40, 1e-9);
    std::filesystem::remove(path);
}

// The blade as carved by default: its root thickened, a factor of two at least in birch in every
// case; the straight blade of the design section alone breaks at its root at brake release.
TEST(StrengthOutput, TheCarvedRootHoldsWhereTheStraightOneBreaks)
{
    const nlohmann::json carved = Strength({});
    const nlohmann::json straight = Strength({"--root", "straight"});
    for (std::size_t c = 0; c < 3; ++c) {
        EXPECT_GE(carved["cases"][c]["minSafetyFactor"].get<double>(), 2) << c;
        EXPECT_FALSE(carved["cases"][c]["belowRequired"].get<bool>()) << c;
        EXPECT_GT(carved["cases"][c]["stations"]["ThicknessRatio"][0].get<double>(), 0.8);
        EXPECT_EQ(straight["cases"][c]["stations"]["ThicknessRatio"][0], 0.15);
    }
    EXPECT_TRUE(straight["cases"][0]["breaks"].get<bool>());

    // A table of the user's, kept in a saved design file and read back from it.
    const std::filesystem::path table =
        std::filesystem::temp_directory_path() / ("tarvex-thickness-" + std::to_string(::getpid()) + ".txt");
    const std::filesystem::path design =
        std::filesystem::temp_directory_path() / ("tarvex-thickness-" + std::to_string(::getpid()) + ".tarvex");
    std::ofstream(table) << "# r/R t/c\n0.2 0.5\n0.6 0.15\n";
    const nlohmann::json given = Strength({"--thickness-table", table.string(), "--save", design.string()});
    EXPECT_NEAR(given["cases"][0]["stations"]["ThicknessRatio"][0].get<double>(), 0.5, 0.03);
    EXPECT_EQ(Strength({"--input", design.string()})["cases"][0]["stations"]["ThicknessRatio"],
              given["cases"][0]["stations"]["ThicknessRatio"]);
    EXPECT_EQ(Strength({"--input", design.string(), "--root", "carved"})["minSafetyFactor"],
              carved["minSafetyFactor"]);

    std::ofstream(table) << "0.2 0.5\n0.1 0.15\n";
    for (const std::vector<std::string>& bad : std::vector<std::vector<std::string>>{
             {"--root", "round"},
             {"--root", "straight", "--thickness-table", table.string()},
             {"--thickness-table", table.string()},
             {"--thickness-table", (table.string() + ".missing")},
         }) {
        std::vector<std::string> args = bad;
        args.push_back("--strength");
        const CommandRun run = RunWith(args);
        EXPECT_EQ(run.Status, ExitBadInput) << bad.back();
        EXPECT_TRUE(run.Out.empty());
        EXPECT_FALSE(run.Err.empty());
    }
    std::filesystem::remove(table);
    std::filesystem::remove(design);
}

TEST(StrengthOutput, CsvAndTextCarryEveryCase)
{
    const CommandRun csv = RunWith({"--strength", "--format", "csv", "--units", "si"});
    ASSERT_EQ(csv.Status, ExitDesigned);
    EXPECT_EQ(csv.Out.substr(0, csv.Out.find('\n')),
              "Case,RPM,Radius (mm),Chord (mm),ThicknessRatio,CentrifugalForce (N),ThrustMoment (N·m),TorqueMoment (N·m),"
              "Tension (MPa),MaxTension (MPa),MaxCompression (MPa),SafetyFactor");
    EXPECT_EQ(std::count(csv.Out.begin(), csv.Out.end(), '\n'), 1 + 3 * 101);
    const CommandRun text = RunWith({"--strength", "--hub-end", "9"});
    ASSERT_EQ(text.Status, ExitDesigned);
    for (const char* part : {"Material: birch", "Brake release, ", "Design point, 2700 RPM", "Highest RPM, ",
                             "weakest:", "(over-speed, ", "Safety factor: the wood's strength"})
        EXPECT_NE(text.Out.find(part), std::string::npos) << part;
    EXPECT_NE(text.Out.find("\n9  "), std::string::npos) << "the table starts at the hub end given";
}

}  // namespace
}  // namespace tarvex::cli
