#include "AnalyzeCommand.h"

#include "Cam6x3.h"
#include "DesignCommand.h"
#include "DesignDocument.h"
#include "PropFiles.h"
#include "QpropFormulation.h"

#include "CommandRun.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <sys/stat.h>

#include <chrono>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <streambuf>
#include <vector>

namespace tarvex::cli {
namespace {

/// A polar of three angles as XFOIL writes it, at Reynolds number `re` (written as XFOIL
/// does, "0.500 e 6"), its drag coefficients `cd`.
std::string Polar(const std::string& re, const std::string& cd = "0.00792")
{
    return "\n       XFOIL         Version 6.99\n\n Calculated polar for: NACA 4415\n\n"
           " xtrf =   1.000 (top)        1.000 (bottom)\n"
           " Mach =   0.000     Re =     " +
           re +
           "     Ncrit =   9.000  9.000\n\n"
           "   alpha    CL        CD       CDp       CM\n"
           "  ------ -------- --------- --------- --------\n"
           "  -2.000   0.2232   " +
           cd + "   0.00232  -0.0969\n   0.000   0.4478   " + cd + "   0.00229  -0.0985\n   2.000   0.6724   " + cd +
           "   0.00262  -0.1005\n";
}

/// Every number of a JSON document is finite, and a solved point has all its results (JSON
/// writes inf and nan as null).
void ExpectAllFinite(const nlohmann::json& j, const std::string& where)
{
    if (j.is_number_float()) {
        EXPECT_TRUE(std::isfinite(j.get<double>())) << where;
    }
    EXPECT_FALSE(j.is_null()) << where;
    if (j.is_structured())
        for (const auto& [key, value] : j.items())
            ExpectAllFinite(value, where + "/" + key);
}

CommandRun RunWith(std::vector<std::string> args)
{
    return RunCommand("tarvex-analyze", std::move(args),
                      [](int argc, const char* const* argv, std::ostream& out, std::ostream& err) {
                          return RunAnalyzeCommand(argc, argv, out, err);
                      });
}

class AnalyzeCommand : public ::testing::Test {
protected:
    void SetUp() override
    {
        dir_ = std::filesystem::temp_directory_path() /
               ("tarvex-analyze-test-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + "-" +
                ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::create_directories(dir_);
    }
    void TearDown() override { std::filesystem::remove_all(dir_); }
    std::string Write(const std::string& name, const std::string& text)
    {
        const std::filesystem::path p = dir_ / name;
        std::ofstream(p, std::ios::binary) << text;
        return p.string();
    }
    static std::string Read(const std::string& path)
    {
        std::ifstream in(path, std::ios::binary);
        std::ostringstream s;
        s << in.rdbuf();
        return s.str();
    }
    std::filesystem::path dir_;
};

TEST_F(AnalyzeCommand, FullThrottleSweepOfTheStartUpDesign)
{
    const CommandRun run = RunWith({"--format", "json"});
    ASSERT_EQ(run.Status, ExitDesigned) << run.Err;
    const nlohmann::json doc = nlohmann::json::parse(run.Out);
    EXPECT_EQ(doc["mode"], "sweep");
    EXPECT_EQ(doc["units"]["Thrust"], "lbf");
    ASSERT_EQ(doc["points"].size(), 41u);
    EXPECT_EQ(doc["points"][0]["Airspeed"], 0.0);
    EXPECT_GT(doc["points"][0]["Thrust"].get<double>(), 0);
    // The design point, both ways: without compressibility the design's 120 hp within 3 % (the
    // stations inside the hub end, twisted past 90 degrees, are stalled and their share follows
    // the post-stall model; DesignPointTest holds the design's own model to 1 %). It
    // lies where the design put it, at its own 1.466 ft/s per mph (200 mph: 199.9 mph).
    const nlohmann::json& dp = doc["designPoint"];
    EXPECT_NEAR(dp["AnalysisWithoutCompressibility"]["Power"].get<double>() / 120, 1, 0.03);
    EXPECT_GT(dp["Analysis"]["Power"].get<double>(), dp["AnalysisWithoutCompressibility"]["Power"].get<double>());
    EXPECT_NEAR(dp["DesignThrust"].get<double>(), 200.4, 0.1);
    EXPECT_EQ(dp["Airspeed"].get<double>(), 200 * 1.466 * 0.3048 / 0.44704);

    const CommandRun text = RunWith({});
    ASSERT_EQ(text.Status, ExitDesigned);
    for (const char* part : {"Design point   199.9 MPH, 2700 RPM", "Incompressible ", "Static ",
                             "Top speed ", "   Airspeed        RPM"})
        EXPECT_NE(text.Out.find(part), std::string::npos) << part;
}

TEST_F(AnalyzeCommand, QpropFileAtFixedPointsInSi)
{
    const std::string prop = Write("cam6x3", testing::Cam6x3File());
    const CommandRun run =
        RunWith({"--prop", prop, "--at-airspeed", "0.036,18", "--at-rpm", "14020", "--units", "si", "--density",
                 "1.225", "--viscosity", "1.81e-5", "--speed-of-sound", "340", "--format", "json"});
    ASSERT_EQ(run.Status, ExitDesigned) << run.Err;
    const nlohmann::json doc = nlohmann::json::parse(run.Out);
    ASSERT_EQ(doc["points"].size(), 2u);
    EXPECT_NEAR(doc["points"][0]["Thrust"].get<double>() / 3.273, 1, 0.015);
    EXPECT_NEAR(doc["points"][1]["Thrust"].get<double>() / 2.644, 1, 0.015);
    EXPECT_NEAR(doc["points"][1]["Torque"].get<double>() / 0.02880, 1, 0.015);
    EXPECT_EQ(doc["points"][1]["Stations"].size(), 25u);

    const CommandRun csv =
        RunWith({"--prop", prop, "--at-airspeed", "0:10:5", "--at-rpm", "14020", "--units", "si", "--format", "csv"});
    ASSERT_EQ(csv.Status, ExitDesigned) << csv.Err;
    EXPECT_EQ(csv.Out.substr(0, csv.Out.find('\n')),
              "Solved,Airspeed_km/h,RPM,EngineRPM,Thrust_N,Torque_N_m,Power_kW,Efficiency,AdvanceRatio,CT,CP,TipMach,"
              "StalledElements,TipCriticalMach");
    EXPECT_EQ(std::count(csv.Out.begin(), csv.Out.end(), '\n'), 4);
}

TEST_F(AnalyzeCommand, BadInputNamesTheFlagOrTheLine)
{
    std::string broken = testing::Cam6x3File();
    broken.replace(broken.find(" 1.50    0.63"), 13, " 0.50    0.63");
    const std::string prop = Write("broken", broken);
    const std::string good = Write("cam6x3", testing::Cam6x3File());
    const std::string engine = Write("engine.txt", "# rpm hp\n2000 90\n2700 120 130\n");
    struct Case {
        std::vector<std::string> Args;
        std::string Message;
    };
    const std::vector<Case> cases = {
        {{"--prop", prop, "--rated-power", "100", "--rated-rpm", "14000"}, "line 18: the radii must increase"},
        {{"--prop", good, "--blades", "3"}, "design flag --blades"},
        {{"--prop", good}, "--rated-power and --rated-rpm"},
        {{"--prop", (dir_ / "missing").string()}, "--prop: '" + (dir_ / "missing").string() + "' cannot be read"},
        {{"--prop", "/dev/zero"}, "--prop: '/dev/zero' cannot be read (it is not a regular file)"},
        {{"--at-airspeed", "10:0:5"}, "--at-airspeed: '10:0:5' is not a range"},
        {{"--at-rpm", "2x00"}, "--at-rpm: '2x00' is not a valid floating point value."},
        {{"--rated-power", "-5"}, "--rated-power: '-5' must be above 0"},
        {{"--repitch", "static=2300"}, "--repitch: static-rpm=N or cruise-rpm=N"},
        {{"--clmax", "0.2", "--clmin", "0.5"}, "--clmin: '0.5' must be from -4 to below 0"},
        {{"--rpm", "1199"}, "Cruise RPM"},
        {{"--polar", prop}, "--polar"},
        {{"--at-rpm", "2000", "--engine", "power"}, "--engine: fixed points"},
        {{"--engine", engine}, "--engine " + engine + ": line 3: expected RPM and power, found 3 words"},
        {{"--units", "imperial"}, "--units"},
        {{"--mcrit", ""}, "--mcrit: the value is empty"},
        // Two outputs naming one file would leave only the last one written.
        {{"--csv", (dir_ / "one").string(), "--jsbsim", (dir_ / "one").string()}, "--csv and --jsbsim name one file"},
        {{"--write-prop", (dir_ / "one").string(), "--save", (dir_ / "." / "one").string()},
         "--save and --write-prop name one file"},
    };
    for (const Case& c : cases) {
        const CommandRun run = RunWith(c.Args);
        EXPECT_EQ(run.Status, ExitBadInput) << c.Message;
        EXPECT_NE(run.Err.find(c.Message), std::string::npos) << run.Err;
    }
    EXPECT_FALSE(std::filesystem::exists(dir_ / "one"));
    // A control character in a file name is shown, not sent to the terminal.
    const CommandRun hostile = RunWith({"--prop", (dir_ / "a\x1b[2Jb").string()});
    EXPECT_EQ(hostile.Status, ExitBadInput);
    EXPECT_EQ(hostile.Err.find('\x1b'), std::string::npos);
    EXPECT_NE(hostile.Err.find("\\x1B"), std::string::npos);
}

TEST_F(AnalyzeCommand, FilesWrittenWholeAndReadBack)
{
    const std::string prop = (dir_ / "design.prop").string();
    const std::string jsb = (dir_ / "design.xml").string();
    const std::string csv = (dir_ / "sweep.csv").string();
    const CommandRun run =
        RunWith({"--write-prop", prop, "--jsbsim", jsb, "--csv", csv, "--repitch", "static-rpm=2300"});
    ASSERT_EQ(run.Status, ExitDesigned) << run.Err;
    EXPECT_NE(run.Out.find("Re-pitch       for static 2300 RPM: every blade angle "), std::string::npos) << run.Out;
    // The file starts, as the analysis does, at the build sheet's hub end (station 11 of 50, 22 %
    // of the radius): no blade is built inside it.
    const analysis::QpropPropeller back = analysis::ReadQpropPropeller(Read(prop));
    ASSERT_EQ(back.Stations.size(), 40u);
    EXPECT_NEAR(back.Stations.front().Radius / back.TipRadius, 0.22, 0.005);
    EXPECT_NEAR(back.TipRadius * 2 / 0.0254, 67.9, 0.05);
    const std::string xml = Read(jsb);
    EXPECT_NE(xml.find("<table name=\"C_POWER\" type=\"internal\">"), std::string::npos);
    // The moment of inertia of the carved blades, in the design file's wood.
    EXPECT_NE(xml.find("Ixx of the carved propeller in "), std::string::npos);
    const std::string table = Read(csv);
    EXPECT_EQ(std::count(table.begin(), table.end(), '\n'), 42);

    // The written file analyses as a propeller file.
    const CommandRun again =
        RunWith({"--prop", prop, "--at-airspeed", "200", "--at-rpm", "2700", "--altitude", "7500"});
    EXPECT_EQ(again.Status, ExitDesigned) << again.Err;

    // A file that cannot be written: exit 3, the reason named, stdout still complete.
    const CommandRun refused = RunWith({"--jsbsim", (dir_ / "no" / "such" / "dir.xml").string()});
    EXPECT_EQ(refused.Status, ExitCalculationFailed);
    EXPECT_NE(refused.Err.find("--jsbsim: cannot write"), std::string::npos) << refused.Err;
    EXPECT_NE(refused.Out.find("Top speed"), std::string::npos);
}

TEST_F(AnalyzeCommand, OutputThatCannotBeWrittenIsAnError)
{
    struct Refusing : std::streambuf {
        int overflow(int) override { return traits_type::eof(); }
    } refusing;
    std::ostream out(&refusing);
    std::ostringstream err;
    const char* argv[] = {"tarvex-analyze", "--at-rpm", "2700"};
    EXPECT_EQ(RunAnalyzeCommand(3, argv, out, err), ExitCalculationFailed);
    EXPECT_EQ(err.str(), "write error\n");
}

TEST_F(AnalyzeCommand, DesignFailureIsReportedAsTarvexDesignDoes)
{
    const CommandRun run = RunWith({"--tip-speed", "300"});
    EXPECT_EQ(run.Status, ExitCalculationFailed);
    EXPECT_FALSE(run.Err.empty());
}

// --save keeps the design and the performance settings given; --input gives the same run back,
// flags given as well win, and a design kept in SI is analysed and reported in SI.
TEST_F(AnalyzeCommand, DesignFileInAndOut)
{
    const std::string file = (dir_ / "climb.tarvex").string();
    const std::vector<std::string> flags = {"--blades",    "3",    "--airspeed", "180", "--engine", "power",
                                            "--rated-rpm", "2600", "--clmax",    "1.3", "--format", "json"};
    std::vector<std::string> saving = flags;
    saving.insert(saving.end(), {"--save", file});
    const CommandRun direct = RunWith(saving);
    ASSERT_EQ(direct.Status, ExitDesigned) << direct.Err;
    const DesignDocument saved = ReadDesignFile(file);
    EXPECT_EQ(saved.Texts.NumberBlades, "3");
    EXPECT_EQ(saved.Texts.CruiseAirspeed, "180");
    EXPECT_EQ(saved.Performance, nlohmann::ordered_json::parse(
                                     R"({"engineModel": "power", "ratedRPM": 2600, "gearRatio": 1, "clMax": 1.3})"));

    EXPECT_EQ(RunWith({"--input", file, "--format", "json"}).Out, direct.Out);
    std::vector<std::string> torque = flags;
    torque[5] = "torque";
    EXPECT_EQ(RunWith({"--input", file, "--engine", "torque", "--format", "json"}).Out, RunWith(torque).Out);

    // The same propeller kept in SI: every force the US run's in newtons.
    const std::string si = (dir_ / "si.tarvex").string();
    ASSERT_EQ(RunWith({"--input", file, "--units", "si", "--save", si}).Status, ExitDesigned);
    EXPECT_EQ(ReadDesignFile(si).Units, UnitSystem::SI);
    const CommandRun metric = RunWith({"--input", si, "--format", "json"});
    ASSERT_EQ(metric.Status, ExitDesigned) << metric.Err;
    const nlohmann::json us = nlohmann::json::parse(direct.Out), m = nlohmann::json::parse(metric.Out);
    EXPECT_EQ(m["units"]["Thrust"], "N");
    ASSERT_EQ(m["points"].size(), us["points"].size());
    for (std::size_t i = 0; i < us["points"].size(); i += 10) {
        const double lb = us["points"][i]["Thrust"].get<double>();
        EXPECT_NEAR(m["points"][i]["Thrust"].get<double>(), lb * unit_definitions::NewtonsPerPoundForce,
                    1e-9 * std::max(std::abs(lb), 1.0) * 4.5)
            << i;
    }

    // A table engine kept in US units drives the same propeller when the design is opened in SI:
    // the file says the table's power is in horsepower.
    const std::string table = Write("engine.txt", "2000 95\n2400 110\n2800 125\n");
    const std::string tabled = (dir_ / "table.tarvex").string();
    const CommandRun usTable = RunWith({"--engine", table, "--format", "json", "--save", tabled});
    ASSERT_EQ(usTable.Status, ExitDesigned) << usTable.Err;
    EXPECT_EQ(ReadDesignFile(tabled).Performance["engineTablePower"], "hp");
    const nlohmann::json usT = nlohmann::json::parse(usTable.Out);
    const nlohmann::json siT =
        nlohmann::json::parse(RunWith({"--input", tabled, "--units", "si", "--format", "json"}).Out);
    ASSERT_EQ(siT["points"].size(), usT["points"].size());
    EXPECT_NEAR(siT["points"][0]["RPM"].get<double>(), usT["points"][0]["RPM"].get<double>(),
                1e-9 * usT["points"][0]["RPM"].get<double>());

    // A setting of the wrong kind, and a file beside a propeller file.
    const std::string bad = Write("bad.tarvex", R"({"format": "tarvex-design", "version": 1,
                                                     "performance": {"ratedRPM": "fast"}})");
    const CommandRun wrong = RunWith({"--input", bad});
    EXPECT_EQ(wrong.Status, ExitBadInput);
    EXPECT_NE(wrong.Err.find("bad.tarvex: key \"performance.ratedRPM\": expected a number, found a text."),
              std::string::npos)
        << wrong.Err;
    const std::string prop = Write("cam6x3", testing::Cam6x3File());
    EXPECT_EQ(RunWith({"--prop", prop, "--input", file}).Status, ExitBadInput);
}

// Every file tarvex-analyze reads, given what is not a small regular file, is refused at once
// with the flag (or the design file's key) and the reason: nothing is read from a FIFO without a
// writer, /dev/zero or a gigabyte of holes.
TEST_F(AnalyzeCommand, FilesThatAreNotSmallRegularFilesAreRefusedAtOnce)
{
    const std::string fifo = (dir_ / "fifo").string();
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    const std::string sparse = Write("sparse", "");
    std::filesystem::resize_file(sparse, std::uintmax_t{1} << 30);
    struct Bad {
        std::string Path;
        std::string Why;
    };
    const Bad bad[] = {{dir_.string(), "it is a folder"},
                       {fifo, "it is not a regular file"},
                       {"/dev/zero", "it is not a regular file"},
                       {sparse, "it is larger than "}};
    struct Reader {
        const char* Name;
        std::function<std::vector<std::string>(const std::string& path)> Args;
        std::string Blamed;  ///< what the message starts with; PATH is the bad file
    };
    const Reader readers[] = {
        {"--input",
         [](const std::string& p) {
             return std::vector<std::string>{"--input", p};
         },
         "PATH: "},
        {"--prop",
         [](const std::string& p) {
             return std::vector<std::string>{"--prop", p};
         },
         "--prop: 'PATH' cannot be read ("},
        {"--polar",
         [](const std::string& p) {
             return std::vector<std::string>{"--polar", p};
         },
         "--polar: 'PATH' cannot be read ("},
        {"--engine",
         [](const std::string& p) {
             return std::vector<std::string>{"--engine", p};
         },
         "--engine PATH: cannot be read ("},
        {"engineTable",
         [this](const std::string& p) {
             const nlohmann::json doc = {{"format", "tarvex-design"},
                                         {"version", 1},
                                         {"performance", {{"engineModel", "table"}, {"engineTable", p}}}};
             return std::vector<std::string>{"--input", Write("table.tarvex", doc.dump())};
         },
         (dir_ / "table.tarvex").string() + ": key \"performance.engineTable\" PATH: cannot be read ("},
    };
    for (const Reader& reader : readers) {
        for (const Bad& b : bad) {
            SCOPED_TRACE(std::string(reader.Name) + " " + b.Path);
            const auto start = std::chrono::steady_clock::now();
            const CommandRun run = RunWith(reader.Args(b.Path));
            EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(5));
            EXPECT_EQ(run.Status, ExitBadInput);
            EXPECT_TRUE(run.Out.empty());
            std::string blamed = reader.Blamed;
            blamed.replace(blamed.find("PATH"), 4, b.Path);
            EXPECT_NE(run.Err.find(blamed), std::string::npos) << run.Err;
            // A design file is refused by the design-file reader in its own words.
            if (std::string(reader.Name) != "--input") {
                EXPECT_NE(run.Err.find(b.Why), std::string::npos) << run.Err;
            }
        }
    }
}

// Absurd values: each refused with the flag and its range, or analysed to finite numbers, or
// "no solution" with exit 3; no output holds inf or nan, and every file written reads back.
TEST_F(AnalyzeCommand, ExtremeValuesAreRefusedOrGiveFiniteResults)
{
    std::string hugeDrag = testing::Cam6x3File();
    hugeDrag.replace(hugeDrag.find(" 0.028  0.050"), 13, " 1e308  0.050");
    std::string hugeChord = testing::Cam6x3File();
    hugeChord.replace(hugeChord.find(" 1.50    0.63"), 13, " 1.50    1e308");
    const std::string cam = Write("cam6x3", testing::Cam6x3File());
    const std::vector<std::string> prop = {"--prop", cam, "--units", "si", "--at-rpm", "14020"};
    const auto with = [](std::vector<std::string> base, std::initializer_list<std::string> more) {
        base.insert(base.end(), more);
        return base;
    };
    struct Case {
        std::vector<std::string> Args;
        int Status;
        std::string Message;  ///< for exit 2: the start of the message
    };
    const std::vector<Case> cases = {
        {{"--density", "1e300"}, ExitBadInput, "--density: '1e300' must be from 1.941e-05 to 0.00388 slug/ft³"},
        {{"--density", "0", "--units", "si"}, ExitBadInput, "--density: '0' must be from 0.01 to 2 kg/m³"},
        {{"--viscosity", "1e-300", "--units", "si"}, ExitBadInput, "--viscosity: '1e-300' must be from 1e-06 to"},
        {{"--speed-of-sound", "1e-300", "--units", "si"},
         ExitBadInput,
         "--speed-of-sound: '1e-300' must be from 150 to 450 m/s"},
        {{"--rated-power", "1e300"}, ExitBadInput, "--rated-power: '1e300' must be above 0, up to 134100 HP"},
        {{"--gear-ratio", "1e9"}, ExitBadInput, "--gear-ratio: '1e9' must be from 0.01 to 100"},
        {{"--gear-ratio", "0"}, ExitBadInput, "--gear-ratio: '0' must be from 0.01 to 100"},
        {{"--rated-rpm", "1e7"}, ExitBadInput, "--rated-rpm: '1e7' must be above 0, up to 1000000 RPM"},
        {{"--at-rpm", "1e12"}, ExitBadInput, "--at-rpm: '1e+12' must be above 0, up to 1000000 RPM"},
        {{"--repitch", "static-rpm=1e12"}, ExitBadInput, "--repitch: 'static-rpm=1e12' must be above 0, up to"},
        {{"--hub-radius", "1e308"}, ExitBadInput, "--hub-radius: '1e308' must be from 0 to 1968 in"},
        {{"--power", "inf"}, ExitBadInput, "--power: 'inf' is not a valid floating point value."},
        {{"--at-airspeed", "0:999:1", "--at-rpm", "1000:1999:1"},
         ExitBadInput,
         "--at-airspeed/--at-rpm: more than 10000 points"},
        {{"--prop", Write("drag", hugeDrag), "--at-rpm", "9000"}, ExitBadInput, "--prop "},
        {{"--prop", Write("chord", hugeChord), "--at-rpm", "9000"}, ExitBadInput, "--prop "},
        {{"--polar", Write("polar", Polar("0.500 e 6", "1e300"))}, ExitBadInput, "--polar "},
        // The ends of the ranges: finite numbers or no solution.
        {with(prop, {"--density", "2", "--speed-of-sound", "150", "--at-airspeed", "0,100,555"}), -1, ""},
        {with(prop, {"--density", "0.01", "--viscosity", "1e-4", "--at-airspeed", "0,20"}), -1, ""},
        {{"--at-rpm", "1000000", "--at-airspeed", "0,2000"}, -1, ""},
        {{"--gear-ratio", "100", "--rated-power", "1e5", "--units", "si"}, -1, ""},
        {{"--gear-ratio", "0.01", "--rated-rpm", "1000000"}, -1, ""},
        {{"--repitch", "static-rpm=1000000"}, -1, ""},
    };
    for (std::size_t k = 0; k < cases.size(); ++k) {
        const Case& c = cases[k];
        std::vector<std::string> args = c.Args;
        const std::string csv = (dir_ / ("points" + std::to_string(k) + ".csv")).string();
        const std::string jsb = (dir_ / ("jsbsim" + std::to_string(k) + ".xml")).string();
        const std::string written = (dir_ / ("written" + std::to_string(k) + ".prop")).string();
        args.insert(args.end(), {"--format", "json", "--csv", csv, "--jsbsim", jsb, "--write-prop", written});
        SCOPED_TRACE(::testing::PrintToString(c.Args));
        const CommandRun run = RunWith(args);
        if (c.Status == ExitBadInput) {
            EXPECT_EQ(run.Status, ExitBadInput);
            EXPECT_EQ(run.Err.rfind(c.Message, 0), 0u) << run.Err;
            EXPECT_TRUE(run.Out.empty());
            EXPECT_FALSE(std::filesystem::exists(csv));
            continue;
        }
        ASSERT_TRUE(run.Status == ExitDesigned || run.Status == ExitCalculationFailed) << run.Err;
        if (run.Status == ExitCalculationFailed) {
            EXPECT_TRUE(run.Err.find("no solution") != std::string::npos ||
                        run.Err.find("no blade-angle change") != std::string::npos)
                << run.Err;
        }
        ExpectAllFinite(nlohmann::json::parse(run.Out), "");
        for (const std::string& file : {csv, jsb, written}) {
            const std::string text = Read(file);
            for (const char* word : {"inf", "nan", "INF", "NAN"})
                EXPECT_EQ(text.find(word), std::string::npos) << file;
        }
        // The propeller file written analyses again.
        const CommandRun again = RunWith({"--prop", written, "--at-airspeed", "10", "--at-rpm", "2000"});
        EXPECT_NE(again.Status, ExitBadInput) << again.Err;
    }
}

TEST_F(AnalyzeCommand, EveryFileFlagRefusesAnEmptyName)
{
    for (const char* flag :
         {"--csv", "--jsbsim", "--write-prop", "--prop", "--engine", "--input", "--save", "--polar"}) {
        const CommandRun run = RunWith({flag, ""});
        EXPECT_EQ(run.Status, ExitBadInput) << flag;
        EXPECT_TRUE(run.Out.empty()) << flag;
        EXPECT_NE(run.Err.find(flag), std::string::npos) << run.Err;
    }
}

// Polars: two at one Reynolds number name both files; a polar of one angle names its file.
TEST_F(AnalyzeCommand, PolarsThatCannotDescribeTheSectionNameTheirFiles)
{
    const std::string a = Write("a.polar", Polar("0.500 e 6"));
    const std::string b = Write("b.polar", Polar("0.500 e 6"));
    const std::string c = Write("c.polar", Polar("1.000 e 6"));
    std::string oneRow = Polar("2.000 e 6");
    oneRow = oneRow.substr(0, oneRow.find("   0.000"));
    const std::string d = Write("d.polar", oneRow);
    const CommandRun twice = RunWith({"--polar", c, "--polar", a, "--polar", b});
    EXPECT_EQ(twice.Status, ExitBadInput);
    EXPECT_EQ(twice.Err, "--polar " + a + " and " + b +
                             ": two polars have the Reynolds number 500000; give one polar per Reynolds number.\n");
    const CommandRun one = RunWith({"--polar", a, "--polar", d});
    EXPECT_EQ(one.Status, ExitBadInput);
    EXPECT_EQ(one.Err.rfind("--polar " + d + ": line ", 0), 0u) << one.Err;
    EXPECT_EQ(RunWith({"--polar", a, "--polar", c, "--at-rpm", "2700", "--at-airspeed", "150"}).Status, ExitDesigned);
}

// Values a design file gives are blamed on the file and its key, never on a flag not typed.
TEST_F(AnalyzeCommand, DesignFileValuesAreNamedByFileAndKey)
{
    const auto design = [&](const std::string& name, const nlohmann::json& performance,
                            const nlohmann::json& inputs = nlohmann::json::object()) {
        nlohmann::json doc = {{"format", "tarvex-design"}, {"version", 1}, {"performance", performance}};
        if (!inputs.empty())
            doc["design"] = inputs;
        return Write(name, doc.dump());
    };
    const std::string empty = Write("empty.txt", "# rpm hp\n");
    struct Case {
        std::string File;
        std::string Message;
    };
    const std::vector<Case> cases = {
        {design("gear.tarvex", {{"gearRatio", 0}}), "gear.tarvex: key \"performance.gearRatio\": "},
        {design("jet.tarvex", {{"engineModel", "jet"}}), "jet.tarvex: key \"performance.engineModel\": "},
        {design("rows.tarvex", {{"engineModel", "table"}, {"engineTable", empty}}),
         "rows.tarvex: key \"performance.engineTable\" " + empty + ": "},
        {design("noise.tarvex", {{"noise", {{"observerAngleDeg", 200}}}}),
         "noise.tarvex: key \"performance.noise.observerAngleDeg\": "},
        {design("power.tarvex", nlohmann::json::object(), {{"cruisePower", "inf"}}),
         "power.tarvex: key \"design.cruisePower\": 'inf' is not a valid floating point value."},
    };
    for (const Case& c : cases) {
        const CommandRun run = RunWith({"--input", c.File});
        EXPECT_EQ(run.Status, ExitBadInput) << c.File;
        EXPECT_NE(run.Err.find(c.Message), std::string::npos) << run.Err;
        EXPECT_EQ(run.Err.find("--"), std::string::npos) << run.Err;
    }
}

// The Noise tab's observer and overflight in a design file are the noise flags' defaults.
TEST_F(AnalyzeCommand, NoiseSettingsOfADesignFile)
{
    const nlohmann::json doc = {
        {"format", "tarvex-design"},
        {"version", 1},
        {"performance",
         {{"noise",
           {{"observerDistanceM", 60.96}, {"observerAngleDeg", 100}, {"overflight", false}, {"harmonics", 4}}}}}};
    const std::string file = Write("noise.tarvex", doc.dump());
    const CommandRun fromFile =
        RunWith({"--input", file, "--noise", "--format", "json", "--at-rpm", "2700", "--at-airspeed", "150"});
    ASSERT_EQ(fromFile.Status, ExitDesigned) << fromFile.Err;
    const CommandRun typed = RunWith({"--noise", "--observer", "200,100", "--harmonics", "4", "--format", "json",
                                      "--at-rpm", "2700", "--at-airspeed", "150"});
    ASSERT_EQ(typed.Status, ExitDesigned) << typed.Err;
    const nlohmann::json a = nlohmann::json::parse(fromFile.Out)["Noise"],
                         b = nlohmann::json::parse(typed.Out)["Noise"];
    EXPECT_NEAR(a["Observer"]["Distance"].get<double>(), 200, 1e-9);
    EXPECT_EQ(a["Points"], b["Points"]);
    EXPECT_TRUE(a["Overflight"].is_null());
    // A flag given wins over the file.
    const CommandRun flag = RunWith({"--input", file, "--noise", "--observer", "100,90", "--format", "json", "--at-rpm",
                                     "2700", "--at-airspeed", "150"});
    EXPECT_NEAR(nlohmann::json::parse(flag.Out)["Noise"]["Observer"]["Distance"].get<double>(), 100, 1e-9);

    // --save keeps the noise flags given in the file, and --input gives the same noise back.
    const std::string kept = (dir_ / "kept.tarvex").string();
    const std::vector<std::string> point = {"--noise", "--format", "json", "--at-rpm", "2700", "--at-airspeed", "150"};
    std::vector<std::string> saving = {"--observer",  "150,80", "--overflight", "500",
                                       "--harmonics", "5",      "--save",       kept};
    saving.insert(saving.end(), point.begin(), point.end());
    const CommandRun saved = RunWith(saving);
    ASSERT_EQ(saved.Status, ExitDesigned) << saved.Err;
    const nlohmann::ordered_json keptNoise = ReadDesignFile(kept).Performance["noise"];
    EXPECT_EQ(keptNoise["observerAngleDeg"], 80);
    EXPECT_EQ(keptNoise["overflight"], true);
    EXPECT_NEAR(keptNoise["overflightHeightM"].get<double>(), 500 * 0.3048, 1e-9);
    std::vector<std::string> reading = {"--input", kept};
    reading.insert(reading.end(), point.begin(), point.end());
    const CommandRun back = RunWith(reading);
    ASSERT_EQ(back.Status, ExitDesigned) << back.Err;
    EXPECT_EQ(nlohmann::json::parse(back.Out)["Noise"], nlohmann::json::parse(saved.Out)["Noise"]);
}

}  // namespace
}  // namespace tarvex::cli

namespace tarvex::cli {
namespace {

// The JSBSim file's moment of inertia is that of the blade carved in the design file's wood (the
// Build Sheet window's): in spruce, birch's times the ratio of their specific gravities, 0.40 to
// 0.62, the hub carved from the same wood.
TEST_F(AnalyzeCommand, JsbsimInertiaInTheDesignFilesWood)
{
    const std::string spruce =
        Write("spruce.tarvex", R"({"format": "tarvex-design", "version": 1, "buildSheet": {"material": "spruce"}})");
    const auto ixx = [&](std::vector<std::string> args, const std::string& wood) {
        const std::string xml = (dir_ / "jsbsim.xml").string();
        args.insert(args.end(), {"--at-rpm", "2700", "--format", "csv", "--jsbsim", xml});
        const CommandRun run = RunWith(args);
        EXPECT_EQ(run.Status, ExitDesigned) << run.Err;
        const std::string text = Read(xml);
        const std::size_t at = text.find("<ixx unit=\"SLUG*FT2\">");
        EXPECT_NE(at, std::string::npos);
        EXPECT_NE(text.find("in " + wood), std::string::npos);
        return std::stod(text.substr(at + 22));
    };
    EXPECT_NEAR(ixx({"--input", spruce}, "spruce") / ixx({}, "birch"), 0.40 / 0.62, 1e-9);  // as printed
}

// Whatever a run saves, the next run reads: every setting a flag keeps in the design file, at
// either end of its range and in either unit system, is read back by --input and saved again
// unchanged.
TEST_F(AnalyzeCommand, EverySettingSavedAtEitherEndOfItsRangeIsReadBack)
{
    const std::vector<std::vector<std::string>> cases = {
        // The first run a new user tried, refused when read back before.
        {"--gear-ratio", "20", "--rated-rpm", "20000", "--clmax", "3"},
        {"--rated-rpm", "5e-324"},
        {"--rated-rpm", "1000000"},
        {"--gear-ratio", "0.01"},
        {"--gear-ratio", "100"},
        {"--clmax", "5e-324"},
        {"--clmax", "4"},
        {"--repitch", "static-rpm=5e-324"},
        {"--repitch", "cruise-rpm=1000000"},
        {"--mcrit", "0.3"},
        {"--mcrit", "1"},
        {"--units", "si", "--observer", "0.1,0"},
        {"--units", "si", "--observer", "30000,180"},
        {"--observer", "0.3281,0"},  // ft: the ends as the message states them in US units
        {"--observer", "98420,180"},
        {"--units", "si", "--overflight", "1"},
        {"--overflight", "98420"},
        {"--units", "si", "--overflight-airspeed", "3240"},  // 900 m/s
        {"--overflight-airspeed", "2013"},
        {"--harmonics", "1"},
        {"--harmonics", "50"},
    };
    const std::string file = (dir_ / "ends.tarvex").string(), again = (dir_ / "again.tarvex").string();
    for (const std::vector<std::string>& flags : cases) {
        std::string said;
        for (const std::string& f : flags)
            said += f + ' ';
        SCOPED_TRACE(said);
        std::vector<std::string> args = flags;
        args.insert(args.end(), {"--at-rpm", "2700", "--format", "csv", "--save", file});
        const CommandRun saved = RunWith(args);
        ASSERT_NE(saved.Status, ExitBadInput) << saved.Err;
        const nlohmann::ordered_json first = ReadDesignFile(file).Performance;
        // A model flag has the performance settings written again from what was read, and a
        // noise flag the noise settings, each with the value the file holds.
        std::vector<std::string> back = {"--input", file, "--save", again, "--at-rpm", "2700", "--format", "csv"};
        if (first.contains("engineModel"))
            back.insert(back.end(), {"--drag-rise", "on"});
        if (first.contains("noise"))
            back.insert(back.end(), {"--harmonics", std::to_string(first["noise"]["harmonics"].get<int>())});
        const CommandRun read = RunWith(back);
        EXPECT_NE(read.Status, ExitBadInput) << read.Err;
        EXPECT_EQ(ReadDesignFile(again).Performance, first);
    }
    // Beyond the ends the flag is refused with the range it holds.
    EXPECT_EQ(RunWith({"--gear-ratio", "100.001"}).Err, "--gear-ratio: '100.001' must be from 0.01 to 100.\n");
    EXPECT_EQ(RunWith({"--clmax", "0"}).Err, "--clmax: '0' must be above 0, up to 4.\n");
    EXPECT_EQ(RunWith({"--observer", "98430,90"}).Err, "--observer: '98430' must be from 0.3281 to 98420 ft.\n");
}

// The section model's switches: each flag over the design file's setting, kept by --save, shown in
// the JSON, and refused out of range naming the flag or the key.
TEST_F(AnalyzeCommand, ModelSwitchesFromFlagsAndTheDesignFile)
{
    const std::string file = (dir_ / "model.tarvex").string();
    const CommandRun saved = RunWith({"--mcrit", "0.72", "--post-stall", "hold", "--stall-delay", "on", "--drag-rise",
                                      "off", "--at-rpm", "2700", "--format", "json", "--save", file});
    ASSERT_EQ(saved.Status, ExitDesigned) << saved.Err;
    EXPECT_EQ(ReadDesignFile(file).Performance,
              nlohmann::ordered_json::parse(R"({"engineModel": "torque", "gearRatio": 1, "clMax": 1.4,
                  "dragRise": false, "mcrit": 0.72, "postStall": "hold", "stallDelay": true})"));
    const nlohmann::json model = nlohmann::json::parse(saved.Out)["model"];
    EXPECT_EQ(model["DragRise"], false);
    EXPECT_EQ(model["Mcrit"], 0.72);
    EXPECT_EQ(model["PostStall"], "hold");
    EXPECT_EQ(model["StallDelay"], true);
    // The file's switches are the flags': the same run.
    EXPECT_EQ(RunWith({"--input", file, "--at-rpm", "2700", "--format", "json"}).Out, saved.Out);
    // A flag over the file's setting; "korn" takes each section's own critical Mach number again.
    const nlohmann::json back = nlohmann::json::parse(
        RunWith({"--input", file, "--mcrit", "korn", "--drag-rise", "on", "--at-rpm", "2700", "--format", "json"}).Out);
    EXPECT_EQ(back["model"]["Mcrit"], "korn");
    EXPECT_EQ(back["model"]["DragRise"], true);

    struct Bad {
        std::vector<std::string> Args;
        const char* Says;
    };
    const std::string badFile = Write("bad.tarvex", R"({"format": "tarvex-design", "version": 1,
                                                         "performance": {"mcrit": 0.2}})");
    const std::string badWord = Write("word.tarvex", R"({"format": "tarvex-design", "version": 1,
                                                         "performance": {"postStall": "snel"}})");
    for (const Bad& bad : {Bad{{"--mcrit", "0.2"}, "--mcrit: '0.2' must be a Mach number from 0.3 to 1, or korn"},
                           Bad{{"--mcrit", "fast"}, "--mcrit: "}, Bad{{"--post-stall", "snel"}, "--post-stall"},
                           Bad{{"--stall-delay", "yes"}, "--stall-delay"},
                           Bad{{"--input", badFile}, "key \"performance.mcrit\": expected a number from 0.3 to 1"},
                           Bad{{"--input", badWord}, "key \"performance.postStall\": expected"}}) {
        const CommandRun run = RunWith(bad.Args);
        EXPECT_EQ(run.Status, ExitBadInput) << bad.Says;
        EXPECT_NE(run.Err.find(bad.Says), std::string::npos) << run.Err;
    }
}

// With a fixed critical Mach number of 0.7 and lift held past the stall, a designed blade at a
// helical tip Mach number of 0.9, written as a QPROP file and analysed by the command, gives the
// thrust and torque of QPROP's own formulation with its CDFUN drag rise, written out again in
// the tests.
TEST_F(AnalyzeCommand, FixedMcritIsQpropsDragRise)
{
    const std::string prop = (dir_ / "fast.prop").string();
    const CommandRun design =
        RunWith({"--tip-speed", "935", "--rpm", "3200", "--write-prop", prop, "--at-rpm", "3200", "--format", "json"});
    ASSERT_EQ(design.Status, ExitDesigned) << design.Err;
    const double speed = 1.466 * 200 * 0.3048;  // m/s, the design's 200 mph by its own factor
    char kmh[40];
    std::snprintf(kmh, sizeof kmh, "%.17g", speed * 3.6);
    const CommandRun run = RunWith({"--prop", prop, "--units", "si", "--altitude", "2286", "--at-airspeed", kmh,
                                    "--at-rpm", "3200", "--mcrit", "0.7", "--post-stall", "hold", "--format", "json"});
    ASSERT_EQ(run.Status, ExitDesigned) << run.Err;
    const nlohmann::json point = nlohmann::json::parse(run.Out)["points"][0];
    EXPECT_NEAR(point["TipMach"].get<double>(), 0.9, 0.02);
    EXPECT_EQ(point["TipCriticalMach"].get<double>(), 0.7);
    EXPECT_GT(point["DragRiseElements"].get<int>(), 5);

    const analysis::Blade blade = analysis::QpropBlade(analysis::ReadQpropPropeller(Read(prop)));
    const testing::QpropRun q = testing::QpropFormulation(blade, analysis::DesignAir(7500), speed, 3200, 0.7);
    ASSERT_TRUE(q.Converged);
    EXPECT_NEAR(point["Thrust"].get<double>() / q.Thrust, 1, 1e-6);
    EXPECT_NEAR(point["Torque"].get<double>() / q.Torque, 1, 1e-6);
}

}  // namespace
}  // namespace tarvex::cli
