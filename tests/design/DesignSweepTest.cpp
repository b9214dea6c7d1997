#include "DesignSweep.h"

#include <gtest/gtest.h>

#include <map>

namespace tarvex {
namespace {

/// Every success over a grid spanning all valid inputs must be a propeller.
TEST(DesignSweep, EverySuccessIsAPropeller)
{
    const testing::SweepGrid grid{{-2, 0, 3, 8}, {2, 4, 6}, {200, 600, 1000}, {25, 200, 400},
                                  {0, 15000},    {10, 500}, {1200, 5000}};
    std::map<DesignOutcome, int> outcomes;
    testing::ForEachSweepInput(grid, [&](const DesignInputs& in) {
        DesignResults r;
        DesignTrace trace;
        const DesignOutcome outcome = ComputeDesign(in, r, &trace);
        ++outcomes[outcome];
        if (outcome == DesignOutcome::Success) {
            EXPECT_EQ(testing::PropellerFault(r, trace), "")
                << "airfoil " << in.Airfoil << " alpha " << in.Alpha << " blades " << in.NumberBlades << " ratio "
                << in.TipHubChordRatio << " tip speed " << in.MaxTipSpeed << " airspeed " << in.CruiseAirspeed
                << " altitude " << in.CruiseAltitude << " power " << in.CruisePower << " rpm " << in.CruiseRPM
                << " tip loss " << in.AllowTipLoss;
        }
    });
    // The grid reaches every way a design can end but the rare long hunt.
    for (DesignOutcome o :
         {DesignOutcome::Success, DesignOutcome::TipSpeedTooLow, DesignOutcome::NoLift, DesignOutcome::NoThrust})
        EXPECT_GT(outcomes[o], 0) << OutcomeName(o);
}

}  // namespace
}  // namespace tarvex
