#include "DesignCommand.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <stdlib.h>

#include <array>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <vector>

namespace tarvex::cli {
namespace {

namespace fs = std::filesystem;

struct CommandRun {
    int Status;
    std::string Out;
    std::string Err;
};

CommandRun RunCommand(std::vector<std::string> args, const StepWriter& step = {})
{
    args.insert(args.begin(), "tarvex-design");
    std::vector<const char*> argv;
    for (const std::string& a : args)
        argv.push_back(a.c_str());
    std::ostringstream out, err;
    const int status = RunDesignCommand(static_cast<int>(argv.size()), argv.data(), out, err, {}, step);
    return {status, out.str(), err.str()};
}

/// Stands in for the CAD library where only the command's handling of the file is tested.
std::string FixedStep(const geometry::BuildSheet&, const geometry::BladeMeshOptions&, std::string& bytes)
{
    bytes = "ISO-10303-21;\nEND-ISO-10303-21;\n";
    return {};
}

class BuildSheetOutput : public ::testing::Test {
protected:
    void SetUp() override
    {
        std::string pattern = (fs::temp_directory_path() / "tarvex-sheet-XXXXXX").string();
        ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
        dir_ = pattern;
    }
    void TearDown() override { fs::remove_all(dir_); }

    static std::vector<std::vector<std::string>> ReadCsv(const fs::path& path)
    {
        std::ifstream in(path);
        std::vector<std::vector<std::string>> rows;
        for (std::string line; std::getline(in, line);) {
            std::vector<std::string> cells;
            std::stringstream cellsText(line);
            for (std::string cell; std::getline(cellsText, cell, ',');)
                cells.push_back(cell);
            rows.push_back(cells);
        }
        return rows;
    }

    fs::path dir_;
};

TEST_F(BuildSheetOutput, WritesTheTableDrawingAndSolid)
{
    const fs::path csv = dir_ / "sheet.csv", dxf = dir_ / "sheet.dxf", stl = dir_ / "blade.stl";
    const CommandRun run =
        RunCommand({"--stations", "10%", "--build-sheet", csv.string(), "--dxf", dxf.string(), "--stl", stl.string()});
    ASSERT_EQ(run.Status, ExitDesigned) << run.Err;
    EXPECT_EQ(run.Err, "");
    for (const char* text :
         {"Build stations (inches): NACA 4415/Clark Y", "Build stations (millimetres)", "Face", "deg"})
        EXPECT_NE(run.Out.find(text), std::string::npos) << text;

    const auto rows = ReadCsv(csv);
    ASSERT_EQ(rows.size(), 10u);  // headings, then 22 % and every 10 % from 30 % to the tip
    const auto& names = rows[0];
    const auto column = [&](const std::string& name) {
        const auto at = std::find(names.begin(), names.end(), name);
        EXPECT_NE(at, names.end()) << name;
        return static_cast<std::size_t>(at - names.begin());
    };
    for (std::size_t r = 1; r < rows.size(); ++r) {
        ASSERT_EQ(rows[r].size(), names.size());
        for (const char* length : {"Radius", "Chord", "Thickness", "Gauge", "Pitch", "LEHeight"})
            EXPECT_NEAR(std::stod(rows[r][column(std::string(length) + "_mm")]),
                        25.4 * std::stod(rows[r][column(std::string(length) + "_in")]), 0.003)
                << length;
    }
    // The station at the hub end is the design's 22 % station: its pitch and blade angle as the
    // design's own JSON gives them.
    const auto design = nlohmann::json::parse(RunCommand({"--format", "json"}).Out);
    EXPECT_NEAR(std::stod(rows[1][column("Pitch_in")]), design["stations"]["StationPitch"][11].get<double>(), 5e-5);
    EXPECT_NEAR(std::stod(rows[1][column("Beta_deg")]), design["stations"]["Beta"][11].get<double>(), 5e-4);
    EXPECT_NEAR(std::stod(rows[1][column("Radius_percent")]), 22, 1e-9);

    EXPECT_EQ(std::ifstream(dxf).peek(), '9');  // the DXF's opening comment group
    std::uint32_t facets = 0;
    std::ifstream solid(stl, std::ios::binary);
    solid.seekg(80);
    solid.read(reinterpret_cast<char*>(&facets), 4);
    EXPECT_EQ(fs::file_size(stl), 84 + 50 * std::uintmax_t{facets});
    EXPECT_GT(facets, 30000u);

    // Without --stations nothing is added to the text output.
    const CommandRun quiet = RunCommand({"--build-sheet", csv.string()});
    ASSERT_EQ(quiet.Status, ExitDesigned);
    EXPECT_EQ(quiet.Out.find("Build stations"), std::string::npos);
}

// The Build Sheet window's stations, kept in the design file, cut the sheet of tarvex-design
// --input as --stations would; the flag replaces them, and an unusable value is refused by its key.
TEST_F(BuildSheetOutput, StationsOfTheDesignFile)
{
    const auto designFile = [&](const char* name, const char* buildSheet) {
        const fs::path path = dir_ / name;
        std::ofstream(path) << R"({"format": "tarvex-design", "version": 1, "buildSheet": )" << buildSheet << "}";
        return path.string();
    };
    const std::string kept = designFile("kept.tarvex", R"({"stations": "25%", "paper": "a4"})");
    const auto table = [&](std::vector<std::string> args) {
        const fs::path csv = dir_ / "table.csv";
        args.insert(args.end(), {"--build-sheet", csv.string()});
        const CommandRun run = RunCommand(args);
        EXPECT_EQ(run.Status, ExitDesigned) << run.Err;
        return ReadCsv(csv);
    };
    const auto fromFile = table({"--input", kept});
    EXPECT_EQ(fromFile, table({"--stations", "25%"}));
    EXPECT_NE(fromFile, table({"--stations", "10%"}));
    EXPECT_EQ(table({"--input", kept, "--stations", "10%"}), table({"--stations", "10%"}));

    const CommandRun bad = RunCommand({"--input", designFile("bad.tarvex", R"({"stations": "every inch"})")});
    EXPECT_EQ(bad.Status, ExitBadInput);
    EXPECT_NE(bad.Err.find("key \"buildSheet.stations\""), std::string::npos) << bad.Err;
}

TEST_F(BuildSheetOutput, AnUnwritablePathLeavesNoFile)
{
    std::ofstream(dir_ / "plain") << "a file, not a folder";
    fs::create_directory(dir_ / "folder");
    const std::array<std::pair<const char*, const char*>, 5> flags = {{{"--build-sheet", "station table"},
                                                                       {"--dxf", "DXF drawing"},
                                                                       {"--dxf-3d", "DXF section curves"},
                                                                       {"--stl", "STL solid"},
                                                                       {"--step", "STEP solid"}}};
    for (const auto& [flag, what] : flags) {
        for (const fs::path& path : {dir_ / "missing" / "out", dir_ / "plain" / "out", dir_ / "folder"}) {
            const CommandRun run = RunCommand({flag, path.string()}, FixedStep);
            EXPECT_EQ(run.Status, ExitCalculationFailed) << flag << ' ' << path;
            EXPECT_EQ(run.Err.rfind("Cannot write the " + std::string(what) + " to '" + path.string() + "': ", 0), 0u)
                << run.Err;
            EXPECT_EQ(run.Err.back(), '\n');
        }
    }
    // A solid that cannot be made is named with the reason, and nothing is written.
    const CommandRun failed = RunCommand(
        {"--step", (dir_ / "blade.step").string()},
        [](const geometry::BuildSheet&, const geometry::BladeMeshOptions&, std::string&) { return "no loft"; });
    EXPECT_EQ(failed.Status, ExitCalculationFailed);
    EXPECT_EQ(failed.Err, "Cannot make the STEP solid: no loft.\n");
    std::vector<std::string> left;
    for (const auto& entry : fs::recursive_directory_iterator(dir_))
        left.push_back(entry.path().filename().string());
    std::sort(left.begin(), left.end());
    EXPECT_EQ(left, (std::vector<std::string>{"folder", "plain"}));
}

// tarvex-design itself writes the STEP file; a program without the CAD library refuses --step.
TEST_F(BuildSheetOutput, TheDesignProgramWritesStepAndOthersRefuseIt)
{
    const fs::path step = dir_ / "blade.step";
    const std::string command = std::string(TARVEX_DESIGN_PROGRAM) + " --step '" + step.string() + "' > /dev/null 2>&1";
    ASSERT_EQ(std::system(command.c_str()), 0);
    std::ifstream in(step);
    const std::string text((std::istreambuf_iterator<char>(in)), {});
    EXPECT_TRUE(text.starts_with("ISO-10303-21;")) << text.substr(0, 40);
    EXPECT_NE(text.find("MANIFOLD_SOLID_BREP"), std::string::npos);
    EXPECT_NE(text.find("'Tarvex blade, NACA 4415/Clark Y, millimetres'"), std::string::npos);
    EXPECT_NE(text.find("END-ISO-10303-21;"), std::string::npos);

    const CommandRun run = RunCommand({"--step", (dir_ / "other.step").string()});
    EXPECT_EQ(run.Status, ExitBadInput);
    EXPECT_NE(run.Err.find("does not write STEP files"), std::string::npos) << run.Err;
    EXPECT_FALSE(fs::exists(dir_ / "other.step"));
}

TEST_F(BuildSheetOutput, FlagsThatDoNotFitTheBladeAreBadInput)
{
    const std::array<std::pair<std::vector<std::string>, const char*>, 17> cases = {{
        {{"--dxf", "x.dxf", "--sheet", "600by400"}, "The sheet '600by400' is not a size"},
        {{"--dxf", "x.dxf", "--sheet", "100x80"}, "The outline of station 1 with its label takes"},
        {{"--stations", "3"}, "'3' is not a station spacing"},
        {{"--stl", "x.stl", "--hub-end", "33.94"}, "too short for a solid: it must be at least 5.0 mm"},
        {{"--stl", "x.stl", "--hub-radius", "1e308"}, "The hub radius must lie between 1.0 mm and the blade's tip"},
        {{"--stl", "x.stl", "--hub-radius", "40in"}, "The hub radius must lie between 1.0 mm and the blade's tip"},
        {{"--stl", "x.stl", "--hub-height", "1e308"}, "The hub height must lie between 1.0 mm and the propeller's"},
        {{"--stl", "x.stl", "--all-blades", "--hub-height", "1e-300"}, "The hub height must lie between 1.0 mm"},
        {{"--stations", "5in,20in"}, "The station '5in' lies off the blade"},
        {{"--stations", "0.01mm"}, "more than 500 stations"},
        {{"--stl", "x.stl", "--hub-radius", "wide"}, "The hub radius and height are lengths"},
        {{"--stl", "x.stl", "--hub-height", "-2in"}, "The hub radius and height are lengths"},
        // The default design's tip lies at 33.95 in (its 67.9 in diameter): a tenth of that is the
        // innermost hub end.
        {{"--stl", "x.stl", "--hub-end", "3.3"}, "The hub end '3.3' lies off the blade: it must lie between 3.40 in"},
        {{"--hub-end", "80", "--units", "si"}, "between 86.2 mm (10 % of the radius) and the tip at 862.4 mm"},
        {{"--hub-end", "34in"}, "lies off the blade"},
        {{"--hub-end", "wide"}, "The hub end 'wide' is not a length"},
        {{"--stl", "x.stl", "--rotation", "ccw"}, "--rotation: ccw not in {right,left}"},
    }};
    for (const auto& [args, message] : cases) {
        const CommandRun run = RunCommand(args);
        EXPECT_EQ(run.Status, ExitBadInput) << args[1];
        EXPECT_NE(run.Err.find(message), std::string::npos) << run.Err;
        // Refused before the design was printed, as any other bad flag.
        EXPECT_EQ(run.Out, "") << args[1];
    }
    EXPECT_FALSE(fs::exists("x.stl"));
    EXPECT_FALSE(fs::exists("x.dxf"));
}

// The hub end moves the first station and every file with it, in the command's own length unit.
TEST_F(BuildSheetOutput, TheHubEndStartsTheTableInTheCommandsUnit)
{
    const std::array<std::vector<std::string>, 3> same = {{
        {"--hub-end", "9"},
        {"--hub-end", "228.6", "--units", "si"},
        {"--hub-end", "228.6mm", "--units", "us"},
    }};
    std::vector<std::vector<std::vector<std::string>>> tables;
    for (std::vector<std::string> args : same) {
        const fs::path csv = dir_ / "hub.csv";
        args.insert(args.end(), {"--build-sheet", csv.string()});
        const CommandRun run = RunCommand(args);
        ASSERT_EQ(run.Status, ExitDesigned) << run.Err;
        EXPECT_NE(run.Out.find("Build stations (inches)"), std::string::npos);  // the table, with no --stations
        tables.push_back(ReadCsv(csv));
    }
    ASSERT_GT(tables[0].size(), 2u);
    EXPECT_EQ(tables[0][1][1], "9.0000");
    EXPECT_EQ(tables[1], tables[0]);
    EXPECT_EQ(tables[2], tables[0]);
}

}  // namespace
}  // namespace tarvex::cli
