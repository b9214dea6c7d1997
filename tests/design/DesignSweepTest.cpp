#include "AirfoilData.h"
#include "DesignCalculation.h"

#include <gtest/gtest.h>

#include <cmath>
#include <map>

namespace tarvex {
namespace {

/// Every success over a grid spanning all valid inputs must be a propeller: positive chords
/// wherever the blade carries load, finite values, an efficiency between 0 and 1, and the
/// power matched.
TEST(DesignSweep, EverySuccessIsAPropeller)
{
    std::map<DesignOutcome, int> outcomes;
    struct PlanformVariant {
        PlanformType Planform;
        double Ratio;
    };
    const PlanformVariant planforms[] = {{PlanformType::RectangularChord, 0},
                                         {PlanformType::TaperedChord, 0.1},
                                         {PlanformType::TaperedChord, 1},
                                         {PlanformType::TaperedChord, 5},
                                         {PlanformType::EllipticalChord, 0}};
    for (int airfoil = 0; airfoil < AirfoilCount; ++airfoil)
    for (double alpha : {-2.0, 0.0, 3.0, 8.0})
    for (int blades : {2, 4, 6})
    for (const PlanformVariant& planform : planforms)
    for (double tipSpeed : {200.0, 600.0, 1000.0})
    for (double airspeed : {25.0, 200.0, 400.0})
    for (double altitude : {0.0, 15000.0})
    for (double power : {10.0, 500.0})
    for (double rpm : {1200.0, 5000.0})
    for (bool tipLoss : {false, true}) {
        DesignInputs in;
        in.Airfoil = airfoil;
        in.Alpha = alpha;
        in.NumberBlades = blades;
        in.Planform = planform.Planform;
        in.TipHubChordRatio = planform.Ratio;
        in.MaxTipSpeed = tipSpeed;
        in.CruiseAirspeed = airspeed;
        in.CruiseAltitude = altitude;
        in.CruisePower = power;
        in.CruiseRPM = rpm;
        in.AllowTipLoss = tipLoss;
        DesignResults r;
        DesignTrace trace;
        const DesignOutcome outcome = ComputeDesign(in, r, &trace);
        ++outcomes[outcome];
        if (outcome != DesignOutcome::Success)
            continue;
        SCOPED_TRACE(::testing::Message() << "airfoil " << airfoil << " alpha " << alpha << " blades " << blades
                                          << " ratio " << planform.Ratio << " tip speed " << tipSpeed << " airspeed "
                                          << airspeed << " altitude " << altitude << " power " << power << " rpm "
                                          << rpm << " tip loss " << tipLoss);
        const double J = trace.PowerRatios[static_cast<std::size_t>(trace.Passes - 1)];
        ASSERT_GE(J, 0.99);
        ASSERT_LE(J, 1.01);
        ASSERT_GT(r.Efficiency, 0);
        ASSERT_LT(r.Efficiency, 1);
        ASSERT_GT(r.ThrustTotal, 0);
        ASSERT_TRUE(std::isfinite(r.Pitch));
        for (int j = 1; j < StationCount; ++j) {
            const bool loaded = r.StationLift[j] != 0;
            if (loaded) {
                ASSERT_GT(r.Chord[j], 0) << "station " << j;
            }
            for (const StationArray* a : {&r.Chord, &r.Theta, &r.Beta, &r.StationPitch, &r.StationLift,
                                          &r.StationDrag, &r.StationThrust, &r.StationTorque, &r.Vr0})
                ASSERT_TRUE(std::isfinite((*a)[j])) << "station " << j;
        }
    }
    // The grid reaches every way a design can end.
    for (DesignOutcome o : {DesignOutcome::Success, DesignOutcome::TipSpeedTooLow, DesignOutcome::NoLift,
                            DesignOutcome::NoThrust})
        EXPECT_GT(outcomes[o], 0) << OutcomeName(o);
}

}  // namespace
}  // namespace tarvex
