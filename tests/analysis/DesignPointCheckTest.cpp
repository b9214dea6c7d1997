// The design analysed at its own cruise point, and the re-pitch that makes it absorb the
// design's power at the design's RPM.
#include "DesignPoint.h"
#include "DesignedProp.h"
#include "Engine.h"
#include "TestInputs.h"

#include <gtest/gtest.h>

#include <cmath>
#include <regex>

namespace tarvex::analysis {
namespace {

TEST(DesignPointCheck, RepitchAbsorbsTheDesignPowerAsTheEngineMatchFindsIt)
{
    const testing::DesignedProp d(testing::StartUpInputs());
    const DesignPointCheck c = CheckDesignPoint(d.Inputs, d.Results);
    ASSERT_TRUE(c.Solved);
    ASSERT_TRUE(c.RepitchFound);
    EXPECT_EQ(c.Rpm, 2700);
    EXPECT_NEAR(c.DesignPower, d.DesignPowerWatts(), 1e-9);
    EXPECT_NEAR(c.AbsorbedPower, c.AtDesign.Power, 0);
    EXPECT_NEAR(c.Repitched.Power / c.DesignPower, 1, 1e-9);
    // The other road to the same blade: the constant-torque engine rated at the design point
    // turns the re-pitched blade at exactly the design RPM.
    const RepitchResult r = Repitch(d.Prop, d.Cruise, {}, d.FullThrottle, d.CruiseSpeed, d.Inputs.CruiseRPM);
    ASSERT_TRUE(r.Found);
    EXPECT_NEAR(r.DeltaBetaRad, c.RepitchRad, 1e-9);
    // More power absorbed than designed for wants less blade angle, and the other way round.
    EXPECT_EQ(c.AbsorbedPower > c.DesignPower, c.RepitchRad < 0);
}

TEST(DesignPointCheck, MessageInEitherUnitSystem)
{
    const testing::DesignedProp d(testing::StartUpInputs());
    const DesignPointCheck c = CheckDesignPoint(d.Inputs, d.Results);
    const std::string us = DesignPointMessage(c, UnitSystem::US);
    const std::string si = DesignPointMessage(c, UnitSystem::SI);
    EXPECT_TRUE(std::regex_match(
        us,
        std::regex(
            R"(the analysis finds \d+\.\d HP at 2700 RPM; re-pitch by -?\d+\.\d degrees to absorb 120\.0 HP there)")))
        << us;
    // 120 hp is 89.48 kW.
    EXPECT_TRUE(std::regex_match(
        si,
        std::regex(
            R"(the analysis finds \d+\.\d kW at 2700 RPM; re-pitch by -?\d+\.\d degrees to absorb 89\.5 kW there)")))
        << si;
    DesignPointCheck none = c;
    none.RepitchFound = false;
    EXPECT_NE(DesignPointMessage(none, UnitSystem::US).find("no re-pitch within 15 degrees absorbs 120.0 HP"),
              std::string::npos);
    none.Solved = false;
    EXPECT_EQ(DesignPointMessage(none, UnitSystem::US), "the analysis finds no solution at 2700 RPM");
}

}  // namespace
}  // namespace tarvex::analysis
