// The study's summary, the lines the performance window shows under its charts and
// tarvex-analyze prints above its table: one study made by hand, so that each line is checked
// against numbers worked out here, not against another copy of the wording.

#include "StudySummary.h"

#include <gtest/gtest.h>

#include <numbers>
#include <string>

namespace tarvex::analysis {
namespace {

/// A sweep of a two-blade propeller of 1.5 m behind a constant-torque engine of 75 kW at 2700 RPM.
PerformanceStudy HandMadeStudy()
{
    PerformanceStudy s;
    s.Analysed.Name = "Hand made";
    s.Analysed.TipRadius = 0.75;
    s.EngineUsed = true;
    s.Mode = StudyMode::Sweep;
    s.Motor.Kind = EngineKind::ConstantTorque;
    s.Motor.RatedPower = 75000;
    s.Motor.RatedRpm = 2700;
    MatchedPoint brakeRelease;
    brakeRelease.Matched = true;
    brakeRelease.Point.Thrust = 1000;  // N
    brakeRelease.Point.Rpm = 2400;
    brakeRelease.EngineRpm = 2400;
    s.StaticPoint = brakeRelease;
    MatchedPoint top;
    top.Matched = true;
    top.Point.TipMach = 0.80;
    top.Point.TipCriticalMach = 0.88;
    s.TopSpeedPoint = top;
    s.TopSpeed = 50;  // m/s
    s.TopLimit = TopSpeedLimit::Thrust;
    return s;
}

std::string Line(const std::vector<LabelledLine>& lines, const std::string& label)
{
    for (const LabelledLine& l : lines)
        if (l.Label == label)
            return l.Value;
    return "(none)";
}

TEST(StudySummary, LinesInTheOrderTheyAreRead)
{
    const auto lines = StudySummary(HandMadeStudy(), UnitSystem::SI);
    std::vector<std::string> labels;
    for (const LabelledLine& l : lines)
        labels.push_back(l.Label);
    EXPECT_EQ(labels, (std::vector<std::string>{"Propeller", "Air", "Model", "Engine", "Top speed", "Static"}));
    EXPECT_EQ(Line(lines, "Propeller"), "Hand made, 2 blades, diameter 1500 mm");
    EXPECT_EQ(Line(lines, "Engine"), "75.0 kW at 2700 RPM, constant torque");
    // 50 m/s is 180 km/h; the thrust to the whole newton.
    EXPECT_EQ(Line(lines, "Top speed"), "180.0 km/h (thrust falls to zero), helical tip Mach 0.800 (tip Mcrit 0.880)");
    EXPECT_EQ(Line(lines, "Static"), "thrust 1000 N at 2400 RPM");
}

TEST(StudySummary, UsUnits)
{
    // 1000 N is 224.8 lbf, 75 kW 100.6 HP (745.7 W each), 50 m/s 111.8 MPH, 1.5 m 59.1 in.
    const auto lines = StudySummary(HandMadeStudy(), UnitSystem::US);
    EXPECT_EQ(Line(lines, "Static"), "thrust 224.8 lbf at 2400 RPM");
    EXPECT_EQ(Line(lines, "Engine").substr(0, 8), "100.6 HP");
    EXPECT_EQ(Line(lines, "Top speed").substr(0, 10), "111.8 MPH ");
    EXPECT_EQ(Line(lines, "Propeller"), "Hand made, 2 blades, diameter 59.1 in");
}

TEST(StudySummary, WarnsOfTheTipMachNumberOnlyAbove085)
{
    for (const auto& [mach, warned] : {std::pair{0.85, false}, std::pair{0.851, true}, std::pair{0.95, true}}) {
        PerformanceStudy s = HandMadeStudy();
        s.TopSpeedPoint->Point.TipMach = mach;
        s.TopLimit = TopSpeedLimit::TipMach;
        const std::string top = Line(StudySummary(s, UnitSystem::US), "Top speed");
        EXPECT_EQ(top.find("above 0.85: expect noise and a loss of efficiency") != std::string::npos, warned) << top;
        EXPECT_NE(top.find("(tip Mach number limit)"), std::string::npos) << top;
    }
}

TEST(StudySummary, GearRepitchAndOverSpeed)
{
    PerformanceStudy s = HandMadeStudy();
    s.Motor.GearRatio = 2.5;
    s.StaticPoint->EngineRpm = 6000;
    s.OverSpeed = 350;
    s.Aim = RepitchAim::StaticRpm;
    s.RepitchRpm = 5800;
    s.Repitched = RepitchResult{};
    s.Repitched->Found = true;
    s.DeltaBeta = -1.5 * std::numbers::pi / 180;
    auto lines = StudySummary(s, UnitSystem::SI);
    EXPECT_EQ(Line(lines, "Engine"), "75.0 kW at 2700 RPM, constant torque, gear ratio 2.500");
    EXPECT_EQ(Line(lines, "Static"), "thrust 1000 N at 2400 RPM (engine 6000 RPM)");
    EXPECT_EQ(Line(lines, "Re-pitch"), "for static engine 5800 RPM: every blade angle -1.500 deg");
    EXPECT_EQ(Line(lines, "Over-speed"), "up to 350 engine RPM beyond the rated 2700 RPM");
    s.Repitched->Found = false;
    EXPECT_EQ(Line(StudySummary(s, UnitSystem::SI), "Re-pitch"),
              "for static engine 5800 RPM: no blade-angle change within 15 degrees gives it");
}

TEST(StudySummary, FixedPointsHaveNoEngineLines)
{
    PerformanceStudy s = HandMadeStudy();
    s.Mode = StudyMode::Fixed;
    s.EngineUsed = false;
    const auto lines = StudySummary(s, UnitSystem::US);
    for (const char* label : {"Engine", "Top speed", "Static", "Over-speed"})
        EXPECT_EQ(Line(lines, label), "(none)") << label;
    s.Motor.Kind = EngineKind::Table;
    s.EngineUsed = true;
    s.EngineTableFile = "/home/pilot/engines/rotax 912.txt";
    EXPECT_EQ(Line(StudySummary(s, UnitSystem::US), "Engine"), "power table rotax 912.txt, rated 2700 RPM");
}

}  // namespace
}  // namespace tarvex::analysis
