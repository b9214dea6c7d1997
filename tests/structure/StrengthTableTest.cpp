#include "StrengthTable.h"

#include "OperatingCases.h"
#include "TestDesigns.h"

#include <gtest/gtest.h>

#include <array>
#include <map>
#include <string>

namespace tarvex::structure {
namespace {

// A report of one case with one loaded station: enough for the summary's case line.
StrengthReport OneCase(const char* name, double rpm, double rated, double factor)
{
    StrengthReport report;
    report.Wood = *FindWood("birch");
    report.RatedRpm = rated;
    CaseStrength c;
    c.Case.Name = name;
    c.Case.Found = true;
    c.Case.Rpm = rpm;
    c.Stations.resize(1);
    c.Stations[0].Radius = 0.2;
    c.Stations[0].Loaded = true;
    c.Stations[0].SafetyFactor = factor;
    c.MinSafetyFactor = factor;
    c.Weakest = 0;
    report.Cases.push_back(c);
    return report;
}

std::string CaseLine(const StrengthReport& report)
{
    for (const StrengthLine& line : StrengthSummary(report, UnitSystem::US))
        if (line.Label == report.Cases.front().Case.Name)
            return line.Value;
    return {};
}

// A factor below 1 says the blade breaks, one below the explorer's 2 says it falls short, and
// one above says nothing; the case's line carries the same words after the factor.
TEST(StrengthTable, SmallSafetyFactorsAreSaidInWords)
{
    struct Case {
        double Factor;
        bool Breaks, BelowRequired;
        const char* Words;
    };
    const std::array<Case, 4> cases = {{
        {0.8, true, true, "below 1: the blade would break in this case by this check"},
        {1.5, false, true, "below the factor of 2 the explorer requires"},
        {2.0, false, false, ""},
        {2.5, false, false, ""},
    }};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Factor);
        EXPECT_EQ(SafetyFactorBreaks(c.Factor), c.Breaks);
        EXPECT_EQ(SafetyFactorBelowRequired(c.Factor), c.BelowRequired);
        EXPECT_EQ(SafetyFactorWarning(c.Factor), c.Words);
        const std::string line = CaseLine(OneCase(DesignPointCase, 2700, 2700, c.Factor));
        const std::string factor = "smallest safety factor " + StrengthNumber(c.Factor) + " at 7.874 in";
        EXPECT_TRUE(line.ends_with(*c.Words ? factor + " (" + c.Words + ")" : factor)) << line;
    }
}

// The end of the full-throttle sweep is named as such, as an over-speed when it lies above the
// rated RPM; the other cases are not.
TEST(StrengthTable, HighestRpmIsNamedAsTheSweepsEnd)
{
    EXPECT_NE(CaseLine(OneCase(HighestRpmCase, 3185, 2700, 1.4))
                  .find(", the highest RPM of the full-throttle sweep (over-speed, 485 RPM above the rated 2700), "),
              std::string::npos);
    EXPECT_NE(CaseLine(OneCase(HighestRpmCase, 2650, 2700, 1.4))
                  .find(", the highest RPM of the full-throttle sweep (not above the rated 2700), "),
              std::string::npos);
    EXPECT_EQ(CaseLine(OneCase(DesignPointCase, 3185, 2700, 1.4)).find("full-throttle"), std::string::npos);
}

// The start-up design: its propeller mass names the hub it includes, and the summary says what
// the factor is measured against and why the tip has none. Every heading word fits the plain
// tables' 14-character columns with a space to spare.
TEST(StrengthTable, StartUpDesignSummary)
{
    const testing::PlanformDesign d = testing::DesignWith(PlanformType::RectangularChord);
    const StrengthReport birch = DesignStrength(d.Inputs, d.Results, testing::SheetOf(d), *FindWood("birch"));
    EXPECT_EQ(birch.RatedRpm, d.Inputs.CruiseRPM);
    std::map<std::string, std::string> lines;
    for (const StrengthLine& line : StrengthSummary(birch, UnitSystem::SI))
        lines[line.Label] = line.Value;
    const std::string &mass = lines["Propeller mass"], &factor = lines["Safety factor"], &tip = lines["Tip"];
    EXPECT_NE(mass.find(" (2 blades and a hub cylinder " + StrengthNumber(2000 * birch.Blade.Hub.Radius) +
                        " mm across, " + StrengthNumber(1000 * birch.Blade.Hub.Height) + " mm long)"),
              std::string::npos)
        << mass;
    EXPECT_NE(factor.find("average clear-wood strengths, with no allowance for knots, glue lines, moisture or fatigue"),
              std::string::npos);
    EXPECT_NE(factor.find("Torsion, shear and the hub are not checked"), std::string::npos);
    EXPECT_NE(tip.find("no safety factor (\"-\")"), std::string::npos);
    for (const auto& row : StrengthHeadingRows(UnitSystem::US))
        for (const std::string& cell : row)
            EXPECT_LT(cell.size(), 14u) << cell;
}

}  // namespace
}  // namespace tarvex::structure
