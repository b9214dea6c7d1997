// The explorer's front by the analysis, over a table of airplanes: every design on it turns at
// cruise with at least half the engine's power made thrust, fits the chord limit and holds
// together in birch; tarvex-analyze, run as a program on each, finds the same cruise RPM,
// thrust and efficiency; and no candidate that would pass every check beats one of the front
// on all three objectives.
#include "CandidateAnalysis.h"
#include "DesignCalculation.h"
#include "DesignSearch.h"
#include "Materials.h"
#include "StaticThrustFront.h"
#include "Strength.h"
#include "TestInputs.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <array>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include <unistd.h>

namespace tarvex::explore {
namespace {

struct Airplane {
    const char* Name;
    double Airspeed;  ///< MPH
    double Altitude;  ///< feet
    double Power;     ///< HP
    double Rpm;
};

constexpr std::array<Airplane, 3> Airplanes = {{
    {"start-up", 200, 7500, 120, 2700},
    {"slow trainer", 110, 3000, 80, 2500},
    {"fast single", 230, 10000, 200, 2600},
}};

/// Thick and thin sections, every planform: enough variety that the strength limit bites.
SearchRequest RequestFor(const Airplane& a)
{
    SearchRequest request;
    request.Fixed = testing::StartUpInputs();
    request.Fixed.CruiseAirspeed = a.Airspeed;
    request.Fixed.CruiseAltitude = a.Altitude;
    request.Fixed.CruisePower = a.Power;
    request.Fixed.CruiseRPM = a.Rpm;
    request.Space = DefaultSearchSpace();
    request.Space.Airfoils = {7, 11, 13};  // NACA 2418, 4415/Clark Y, 4421
    request.Space.Blades = {2, 3};
    request.Space.TaperRatios = {0.75};
    request.Space.Alphas = GridValues(1, 6, 0.5);
    request.Space.TipSpeeds = GridValues(450, 850, 25);
    // The carved root holds a factor of two in nearly every candidate: a stiffer requirement,
    // so that it still bites.
    request.Constraints.MinSafetyFactor = 4;
    return request;
}

const char* PlanformFlag(PlanformType p)
{
    switch (p) {
    case PlanformType::RectangularChord: return "rectangular";
    case PlanformType::TaperedChord: return "tapered";
    case PlanformType::EllipticalChord: return "elliptical";
    case PlanformType::MinimumInducedLoss: return "optimum";
    }
    return "";
}

std::string Exact(double v)
{
    char text[40];
    std::snprintf(text, sizeof text, "%.17g", v);
    return text;
}

/// tarvex-analyze's engine-matched point at `airspeed` (MPH) for the design `in`, analysed from
/// `hubInches`: its JSON point.
nlohmann::json AnalyzeProgram(const DesignInputs& in, double airspeed, double hubInches, const std::string& outPath)
{
    const std::string command =
        std::string("'") + TARVEX_ANALYZE + "' --airspeed " + Exact(in.CruiseAirspeed) + " --altitude " +
        Exact(in.CruiseAltitude) + " --power " + Exact(in.CruisePower) + " --rpm " + Exact(in.CruiseRPM) +
        " --airfoil " + std::to_string(in.Airfoil) + " --blades " + std::to_string(in.NumberBlades) + " --planform " +
        PlanformFlag(in.Planform) + " --ratio " + Exact(in.TipHubChordRatio) + " --alpha " + Exact(in.Alpha) +
        " --tip-speed " + Exact(in.MaxTipSpeed) + " --at-airspeed " + Exact(airspeed) + " --hub-radius " +
        Exact(hubInches) + " --format json > '" + outPath + "'";
    if (std::system(command.c_str()) != 0)
        return {};
    std::ifstream file(outPath);
    std::stringstream text;
    text << file.rdbuf();
    const nlohmann::json doc = nlohmann::json::parse(text.str(), nullptr, false);
    return doc.is_object() && doc.contains("points") && doc["points"].size() == 1 ? doc["points"][0] : nlohmann::json();
}

class AnalysedFront : public ::testing::TestWithParam<Airplane> {};

TEST_P(AnalysedFront, IsBuildableReproducedByTheAnalysisProgramAndUndominated)
{
    const SearchRequest request = RequestFor(GetParam());
    const SearchConstraints& c = request.Constraints;
    SearchOptions options;
    options.Threads = 2;
    UseAnalysisStage(options, c);
    const SearchResult result = SearchDesigns(request, options);
    ASSERT_FALSE(result.AnalysedFront.empty());
    // The strength requirement bites in every case, so the dominance check below means something.
    EXPECT_GT(result.Analysis.LowSafetyFactor, 0U);

    const DesignGrid grid(request.Fixed, request.Space);
    const structure::Material birch = *structure::FindWood("birch");
    const std::string outPath =
        (std::filesystem::temp_directory_path() / ("tarvex-analysed-front-" + std::to_string(::getpid()) + ".json"))
            .string();
    for (const DesignPoint& p : result.AnalysedFront) {
        const DesignInputs in = grid.Inputs(p.Index);
        DesignResults r;
        ASSERT_EQ(ComputeDesign(in, r), DesignOutcome::Success);
        SCOPED_TRACE(::testing::Message() << "design " << p.Index << ", " << in.NumberBlades << " blades, alpha "
                                          << in.Alpha << ", tip speed " << in.MaxTipSpeed);
        EXPECT_GE(p.CruiseEfficiency, 0.5);
        for (int k = FirstShownStation; k < StationCount; ++k)
            EXPECT_LE(r.Chord[static_cast<std::size_t>(k)], c.MaxChordFraction * r.TipRadius * 12) << "station " << k;
        // The strength core's own figure, made afresh over all its cases.
        const double safety = structure::SmallestSafetyFactor(in, r, birch);
        EXPECT_EQ(p.SafetyFactor, safety);
        EXPECT_GE(safety, c.MinSafetyFactor);

        // The program, with its default engine (constant torque at the cruise power and RPM)
        // at the cruise airspeed as the design flies it (1.466 ft/s per MPH, typed in MPH), from
        // the build sheet's hub end; that radius is given a hair inside the station so that the
        // program's inches keep the station the blade starts at.
        const double hubInches = r.Radius[FirstShownStation] * 12 * (1 - 1e-12);
        const double flownMph = in.CruiseAirspeed * 1.466 * 0.3048 / 0.44704;
        const nlohmann::json point = AnalyzeProgram(in, flownMph, hubInches, outPath);
        ASSERT_TRUE(point.is_object()) << "tarvex-analyze gave no point";
        ASSERT_TRUE(point["Solved"].get<bool>());
        EXPECT_NEAR(point["RPM"].get<double>() / p.CruiseRpm, 1, 1e-9);
        EXPECT_NEAR(point["Thrust"].get<double>() / p.CruiseThrust, 1, 1e-9);
        EXPECT_NEAR(point["Efficiency"].get<double>() / p.CruiseEfficiency, 1, 1e-9);
    }
    std::filesystem::remove(outPath);

    // Dominance: a candidate beating a front design on every objective must fail a check.
    for (const DesignPoint& q : result.StaticThrustCandidates) {
        if (!MeetsCruiseConstraints(q, c))
            continue;
        for (const DesignPoint& p : result.AnalysedFront) {
            if (!DominatesAnalysed(q, p))
                continue;
            const DesignInputs in = grid.Inputs(q.Index);
            DesignResults r;
            ComputeDesign(in, r);
            EXPECT_LT(structure::SmallestSafetyFactor(in, r, birch), c.MinSafetyFactor)
                << "candidate " << q.Index << " beats front design " << p.Index;
            break;
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Airplanes, AnalysedFront, ::testing::ValuesIn(Airplanes),
                         [](const ::testing::TestParamInfo<Airplane>& info) {
                             std::string name = info.param.Name;
                             std::erase(name, ' ');
                             std::erase(name, '-');
                             return name;
                         });

}  // namespace
}  // namespace tarvex::explore
