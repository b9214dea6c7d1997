// The off-design study both the performance window and tarvex-analyze show: every point against
// the torque balance worked out here from each engine's definition, the gear, over-speed, the
// static and top-speed points, the design point, the re-pitch, the exports and the errors.

#include "PerformanceStudy.h"

#include "DesignCalculation.h"
#include "Exports.h"
#include "TestInputs.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <sstream>
#include <string>

namespace tarvex::analysis {
namespace {

constexpr double Pi = 3.141592653589793;
/// The published definitions, written out here rather than taken from the program's table.
constexpr double WattsPerHp = 745.69987158227022;
constexpr double NewtonsPerPound = 4.4482216152605;
constexpr double MetresPerFoot = 0.3048;

bool NearRelative(double a, double b, double relative)
{
    return std::fabs(a - b) <= relative * std::max(std::fabs(a), std::fabs(b));
}

struct Designed {
    DesignInputs Inputs = testing::StartUpInputs();
    DesignResults Results;
    Designed() { EXPECT_EQ(ComputeDesign(Inputs, Results), DesignOutcome::Success); }
};

// At every point of the sweep the propeller takes exactly the engine's torque multiplied by the
// gear, for each engine model; the study's static, top-speed and highest-RPM points and its
// over-speed are those of its points.
TEST(PerformanceStudy, SweepBalancesEachEngineThroughTheGear)
{
    const Designed d;
    const double ratedPower = d.Inputs.CruisePower * WattsPerHp;
    struct Row {
        const char* Name;
        EngineKind Kind;
        double RatedRpm, Gear;
        RepitchAim Aim;
        double RepitchRpm;
        /// Engine torque (N m) at an engine RPM, from the engine's definition.
        std::function<double(double)> EngineTorque;
    };
    // A piston engine behind a 2:1 reduction: engine RPM and horsepower.
    const std::vector<std::pair<double, double>> table = {{3000, 70 * WattsPerHp},
                                                          {4000, 100 * WattsPerHp},
                                                          {5000, 118 * WattsPerHp},
                                                          {5400, 120 * WattsPerHp},
                                                          {6000, 122 * WattsPerHp}};
    const std::vector<Row> rows = {
        {"torque behind a gear, cruise re-pitch", EngineKind::ConstantTorque, 4050, 1.5, RepitchAim::CruiseRpm, 3900,
         [&](double) { return ratedPower / (4050 * Pi / 30); }},
        {"constant power, static re-pitch", EngineKind::ConstantPower, 2600, 1, RepitchAim::StaticRpm, 2300,
         [&](double n) { return ratedPower / (n * Pi / 30); }},
        {"table behind a 2:1 gear", EngineKind::Table, 5400, 2, RepitchAim::None, 0,
         [&](double n) {
             // Straight lines between the rows, the end rows held beyond them.
             const double e = std::clamp(n, table.front().first, table.back().first);
             std::size_t i = 1;
             while (i + 1 < table.size() && table[i].first < e)
                 ++i;
             const auto& [n0, p0] = table[i - 1];
             const auto& [n1, p1] = table[i];
             return (p0 + (p1 - p0) * (e - n0) / (n1 - n0)) / (n * Pi / 30);
         }},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.Name);
        StudySettings settings;
        settings.EngineModel = row.Kind;
        settings.RatedRpm = row.RatedRpm;
        settings.GearRatio = row.Gear;
        settings.Aim = row.Aim;
        settings.RepitchRpm = row.RepitchRpm;
        if (row.Kind == EngineKind::Table)
            settings.EngineTable = table;
        const PerformanceStudy s = StudyDesign(d.Inputs, d.Results, settings);
        ASSERT_EQ(s.Mode, StudyMode::Sweep);
        ASSERT_EQ(s.Points.size(), static_cast<std::size_t>(SweepPointCount));
        EXPECT_TRUE(s.Complete());
        double highest = 0;
        for (const MatchedPoint& m : s.Points) {
            ASSERT_TRUE(m.Matched);
            EXPECT_NEAR(m.EngineRpm, m.Point.Rpm * row.Gear, 1e-9 * m.EngineRpm);
            EXPECT_TRUE(NearRelative(m.Point.Torque, row.Gear * row.EngineTorque(m.EngineRpm), 1e-9))
                << m.Point.Airspeed << ": " << m.Point.Torque;
            highest = std::max(highest, m.EngineRpm);
        }
        // Over-speed is engine RPM above the rated engine RPM.
        ASSERT_TRUE(s.HighestRpmPoint);
        EXPECT_EQ(s.HighestRpmPoint->EngineRpm, highest);
        EXPECT_EQ(s.OverSpeed, std::max(0.0, highest - row.RatedRpm));
        ASSERT_TRUE(s.StaticPoint);
        EXPECT_EQ(s.StaticPoint->Point.Airspeed, 0);
        ASSERT_TRUE(s.TopSpeedPoint);
        EXPECT_TRUE(NearRelative(s.TopSpeedPoint->Point.Airspeed, s.TopSpeed, 1e-15));
        // The sweep ends where the thrust falls to zero or the tip reaches the model's Mach limit.
        if (s.TopLimit == TopSpeedLimit::TipMach) {
            EXPECT_NEAR(s.TopSpeedPoint->Point.TipMach, MachLimit, 1e-6);
        } else {
            EXPECT_NEAR(s.TopSpeedPoint->Point.Thrust, 0, 1e-6 * s.StaticPoint->Point.Thrust);
        }
        // Each point others read loads from carries its stations.
        for (const auto* p : {&*s.StaticPoint, &*s.TopSpeedPoint, &*s.HighestRpmPoint})
            EXPECT_EQ(p->Point.Stations.size(), s.Analysed.Elements.size());
        if (row.Aim == RepitchAim::StaticRpm) {
            EXPECT_NEAR(s.StaticPoint->EngineRpm, row.RepitchRpm, 1e-3);
        }
        if (row.Aim != RepitchAim::None) {
            ASSERT_TRUE(s.Repitched && s.Repitched->Found);
            EXPECT_EQ(s.DeltaBeta, s.Repitched->DeltaBetaRad);
            EXPECT_NE(s.DeltaBeta, 0);
        }
    }
}

// The design point is where the design was made: its own 1.466 ft/s per mph, its cruise RPM, and
// the thrust and power its blade absorbs; the analysis there with and without compressibility.
TEST(PerformanceStudy, DesignPointIsTheDesigns)
{
    const Designed d;
    const PerformanceStudy s = StudyDesign(d.Inputs, d.Results, {});
    EXPECT_EQ(s.DesignSpeed, 1.466 * d.Inputs.CruiseAirspeed * MetresPerFoot);
    EXPECT_EQ(s.DesignRpm, d.Inputs.CruiseRPM);
    EXPECT_TRUE(NearRelative(s.DesignThrust, d.Results.ThrustTotal * NewtonsPerPound, 1e-15));
    EXPECT_TRUE(NearRelative(s.DesignPower, d.Results.PowerAbsorbed * NewtonsPerPound * MetresPerFoot, 1e-15));
    // The rated engine is the design's cruise power at its RPM.
    EXPECT_TRUE(NearRelative(s.Motor.RatedPower, d.Inputs.CruisePower * WattsPerHp, 1e-15));
    EXPECT_EQ(s.Motor.RatedRpm, d.Inputs.CruiseRPM);
    ASSERT_TRUE(s.DesignPoint.Solved && s.DesignPointIncompressible.Solved);
    EXPECT_EQ(s.DesignPoint.Airspeed, s.DesignSpeed);
    // Prandtl-Glauert raises the lift of each section: more thrust and more power with it.
    EXPECT_GT(s.DesignPoint.Thrust, s.DesignPointIncompressible.Thrust);
    EXPECT_GT(s.DesignPoint.Power, s.DesignPointIncompressible.Power);
    // The blade as designed, re-pitched to the design's cruise power at its RPM.
    ASSERT_TRUE(s.DesignCheck.Solved && s.DesignCheck.RepitchFound);
    EXPECT_EQ(s.DesignCheck.AbsorbedPower, s.DesignPoint.Power);
    EXPECT_TRUE(NearRelative(s.DesignCheck.Repitched.Power, d.Inputs.CruisePower * WattsPerHp, 1e-9));

    // Without compressibility, which the design leaves out, the analysis of the designed blade at
    // its design point finds the thrust and power the design puts on the same span, to within the
    // two models' difference (the design's light-loading approximation; see DesignPointTest for
    // the design's own model). The whole blade (hub radius 0) is the design's; from the build
    // sheet's hub end (the default) it is the design's loads per foot from there, by trapezoids.
    double thrustOutside = 0, powerOutside = 0;
    for (int j = FirstShownStation; j + 1 < StationCount; ++j) {
        const double dr = d.Results.Radius[j + 1] - d.Results.Radius[j];
        thrustOutside += 0.5 * (d.Results.ThrustPerFoot[j] + d.Results.ThrustPerFoot[j + 1]) * dr;
        powerOutside += 0.5 * (d.Results.TorquePerFoot[j] + d.Results.TorquePerFoot[j + 1]) * dr;
    }
    powerOutside *= d.Inputs.CruiseRPM * Pi / 30;
    // The thrust is held to 5 % from the hub end: with the power matched, the analysis's
    // efficiency (84.8 %) lies 4.7 % below the design's (89.0 %), and without the stalled inner
    // stations nothing offsets it.
    struct Row {
        double HubRadius, Thrust, Power;  ///< N and W the design puts outside the hub radius
        double ThrustTolerance;
    };
    for (const Row& row :
         {Row{0, s.DesignThrust, s.DesignPower, 0.03}, Row{BuildSheetHubEnd, thrustOutside * NewtonsPerPound,
                                                           powerOutside * NewtonsPerPound * MetresPerFoot, 0.05}}) {
        SCOPED_TRACE(row.HubRadius);
        StudySettings settings;
        settings.HubRadius = row.HubRadius;
        const PerformanceStudy h = StudyDesign(d.Inputs, d.Results, settings);
        EXPECT_TRUE(NearRelative(h.DesignPointIncompressible.Power, row.Power, 0.03))
            << h.DesignPointIncompressible.Power << " W, the design's " << row.Power;
        EXPECT_TRUE(NearRelative(h.DesignPointIncompressible.Thrust, row.Thrust, row.ThrustTolerance))
            << h.DesignPointIncompressible.Thrust << " N, the design's " << row.Thrust;
    }
}

TEST(PerformanceStudy, FixedPointsAndThePropellerFile)
{
    const Designed d;
    const Air air = DesignAir(0);
    const QpropPropeller prop = DesignAsQprop(d.Inputs, d.Results, air, DefaultCLmin, DefaultCLmax);
    StudySettings settings;
    settings.Airspeeds = {0, 40};
    settings.Rpms = {2000, 2500};
    settings.GearRatio = 2;
    const PerformanceStudy s = StudyPropeller(prop, settings);
    EXPECT_EQ(s.Mode, StudyMode::Fixed);
    EXPECT_FALSE(s.EngineUsed);
    ASSERT_EQ(s.Points.size(), 4u);
    for (std::size_t i = 0; i < 4; ++i) {
        EXPECT_TRUE(s.Points[i].Matched);
        EXPECT_EQ(s.Points[i].Point.Airspeed, settings.Airspeeds[i / 2]);
        EXPECT_EQ(s.Points[i].Point.Rpm, settings.Rpms[i % 2]);
        EXPECT_EQ(s.Points[i].EngineRpm, 2 * settings.Rpms[i % 2]);
    }
    EXPECT_FALSE(s.StaticPoint || s.TopSpeedPoint || s.HighestRpmPoint);
    EXPECT_EQ(s.OverSpeed, 0);
    EXPECT_FALSE(s.DesignPoint.Solved);  // a propeller file has no design point
}

TEST(PerformanceStudy, StudiesThatCannotBeMadeSayWhy)
{
    const Designed d;
    const QpropPropeller prop = DesignAsQprop(d.Inputs, d.Results, DesignAir(0), DefaultCLmin, DefaultCLmax);
    struct Row {
        const char* Name;
        std::function<void(StudySettings&)> Set;
        StudyError::Reason Why;
    };
    const std::vector<Row> rows = {
        {"no rated engine for a sweep", [](StudySettings&) {}, StudyError::Reason::EngineNotRated},
        {"a hub over the whole blade", [](StudySettings& s) { s.HubRadius = 10; },
         StudyError::Reason::NothingOutsideHub},
        {"a cruise re-pitch without one airspeed",
         [](StudySettings& s) {
             s.RatedPower = 90000;
             s.RatedRpm = 2700;
             s.Aim = RepitchAim::CruiseRpm;
             s.RepitchRpm = 2600;
         },
         StudyError::Reason::CruiseAirspeedNeeded},
        {"a table engine without rows", [](StudySettings& s) { s.EngineModel = EngineKind::Table; },
         StudyError::Reason::EmptyEngineTable},
        {"no air", [](StudySettings& s) { s.AltitudeFeet = 40000, s.Density = -1; }, StudyError::Reason::NoAir},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.Name);
        StudySettings settings;
        row.Set(settings);
        try {
            (void)StudyPropeller(prop, settings);
            ADD_FAILURE() << "no error";
        } catch (const StudyError& e) {
            EXPECT_EQ(e.Why, row.Why) << e.what();
        }
    }
}

/// The cells of a CSV line.
std::vector<std::string> Cells(const std::string& line)
{
    std::vector<std::string> cells;
    std::stringstream s(line);
    for (std::string cell; std::getline(s, cell, ',');)
        cells.push_back(cell);
    if (!line.empty() && line.back() == ',')
        cells.emplace_back();
    return cells;
}

// The CSV names each unit as the program shows it and reads back to the very doubles of the
// study; the QPROP file reads back to the same stations in either system.
TEST(PerformanceStudy, ExportsReadBack)
{
    const Designed d;
    StudySettings settings;
    settings.Aim = RepitchAim::StaticRpm;
    settings.RepitchRpm = 2400;
    const PerformanceStudy s = StudyDesign(d.Inputs, d.Results, settings);
    ASSERT_NE(s.DeltaBeta, 0);
    struct Row {
        UnitSystem Units;
        const char* Header;
        double MetresPerSecondPerSpeedUnit, NewtonsPerForceUnit, WattsPerPowerUnit;
    };
    const Row rows[] = {
        {UnitSystem::US,
         "Solved,Airspeed_MPH,RPM,EngineRPM,Thrust_lbf,Torque_ft_lbf,Power_HP,Efficiency,AdvanceRatio,CT,CP,TipMach,"
         "StalledElements,TipCriticalMach",
         5280 * MetresPerFoot / 3600, NewtonsPerPound, WattsPerHp},
        {UnitSystem::SI,
         "Solved,Airspeed_km/h,RPM,EngineRPM,Thrust_N,Torque_N_m,Power_kW,Efficiency,AdvanceRatio,CT,CP,TipMach,"
         "StalledElements,TipCriticalMach",
         1 / 3.6, 1, 1000},
    };
    for (const Row& row : rows) {
        std::stringstream csv(StudyCsv(s, row.Units));
        std::string line;
        std::getline(csv, line);
        EXPECT_EQ(line, row.Header);
        for (const MatchedPoint& m : s.Points) {
            ASSERT_TRUE(std::getline(csv, line));
            const std::vector<std::string> cells = Cells(line);
            ASSERT_EQ(cells.size(), 14u) << line;
            EXPECT_EQ(cells[0], "true");
            EXPECT_TRUE(NearRelative(std::stod(cells[1]) * row.MetresPerSecondPerSpeedUnit, m.Point.Airspeed, 1e-15));
            EXPECT_EQ(std::stod(cells[2]), m.Point.Rpm);
            EXPECT_EQ(std::stod(cells[3]), m.EngineRpm);
            EXPECT_TRUE(NearRelative(std::stod(cells[4]) * row.NewtonsPerForceUnit, m.Point.Thrust, 1e-15));
            EXPECT_TRUE(NearRelative(std::stod(cells[6]) * row.WattsPerPowerUnit, m.Point.Power, 1e-15));
            EXPECT_EQ(std::stod(cells[7]), m.Point.Efficiency);
        }
        EXPECT_FALSE(std::getline(csv, line));

        const std::string qprop = StudyQprop(s, row.Units);
        EXPECT_NE(qprop.find("# Blade angles re-pitched by "), std::string::npos) << qprop.substr(0, 400);
        const QpropPropeller back = ReadQpropPropeller(qprop);
        // The file starts where the analysed blade starts: at the build sheet's hub end.
        const QpropPropeller direct =
            DesignAsQprop(d.Inputs, d.Results, s.Atmosphere, s.CLmin, s.CLmax, s.DeltaBeta, s.HubRadius);
        ASSERT_EQ(back.Stations.size(), direct.Stations.size());
        EXPECT_NEAR(back.Stations.front().Radius, DesignHubRadius(d.Results, BuildSheetHubEnd), 1e-9);
        for (std::size_t i = 0; i < back.Stations.size(); ++i) {
            EXPECT_NEAR(back.Stations[i].Radius, direct.Stations[i].Radius, 1e-9);
            EXPECT_NEAR(back.Stations[i].Chord, direct.Stations[i].Chord, 1e-9);
            EXPECT_NEAR(back.Stations[i].BetaRad, direct.Stations[i].BetaRad, 1e-9);
        }
    }
    bool complete = false;
    const std::string jsbsim = StudyJsbsim(s, &complete);
    EXPECT_TRUE(complete);
    EXPECT_NE(jsbsim.find("Written by Tarvex"), std::string::npos);
}

}  // namespace
}  // namespace tarvex::analysis
