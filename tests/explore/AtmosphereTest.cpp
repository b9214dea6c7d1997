#include "Atmosphere.h"

#include "DesignCalculation.h"
#include "TestInputs.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>

namespace tarvex::explore {
namespace {

/// The U.S. Standard Atmosphere, 1976 (NOAA-S/T 76-1562), speed of sound by altitude.
TEST(Atmosphere, SpeedOfSoundOfTheStandardAtmosphere)
{
    struct Row {
        double AltitudeFeet;
        double FeetPerSecond;
    };
    const std::array<Row, 4> table = {{{0, 1116.45}, {5000, 1097.08}, {10000, 1077.40}, {15000, 1057.31}}};
    for (const Row& row : table)
        EXPECT_NEAR(SpeedOfSound(row.AltitudeFeet), row.FeetPerSecond, 0.1) << row.AltitudeFeet << " feet";
}

/// The tip moves at the tip speed around and at the airspeed along: Pythagoras over the
/// speed of sound, for a few designs across the ranges.
TEST(Atmosphere, HelicalTipMachIsTheTipVelocityTriangle)
{
    const std::array<std::array<double, 3>, 3> cases = {{{800, 200, 7500}, {1000, 400, 0}, {400, 60, 15000}}};
    for (const auto& [tipSpeed, mph, altitude] : cases) {
        DesignInputs in = testing::StartUpInputs();
        in.MaxTipSpeed = tipSpeed;
        in.CruiseAirspeed = mph;
        in.CruiseAltitude = altitude;
        DesignResults r;
        ComputeDesign(in, r);
        const double airspeed = mph * 1.466;  // the design core's feet per second per MPH
        EXPECT_NEAR(HelicalTipMach(in, r), std::hypot(tipSpeed, airspeed) / SpeedOfSound(altitude), 1e-12)
            << tipSpeed << " ft/s, " << mph << " mph";
    }
}

}  // namespace
}  // namespace tarvex::explore
