// Runs ComputeDesign over a dense grid of every valid input range (11.9 million designs), counts
// how each design ends and checks that every success is a propeller. Prints the counts; exits 1
// when a success fails the check.
#include "DesignSweep.h"

#include <cstdio>
#include <map>

using namespace tarvex;

int main()
{
    const testing::SweepGrid grid{{-2, -1, 0, 1, 2, 3, 4, 5, 6, 7, 8},
                                  {2, 3, 4, 5, 6},
                                  {200, 400, 600, 800, 1000},
                                  {25, 100, 175, 250, 325, 400},
                                  {0, 7500, 15000},
                                  {10, 100, 250, 500},
                                  {1200, 2400, 3600, 5000}};
    std::map<DesignOutcome, long> outcomes;
    long unsound = 0;
    long total = 0;
    testing::ForEachSweepInput(grid, [&](const DesignInputs& in) {
        DesignResults r;
        DesignTrace trace;
        const DesignOutcome outcome = ComputeDesign(in, r, &trace);
        ++outcomes[outcome];
        ++total;
        if (outcome != DesignOutcome::Success)
            return;
        const std::string fault = testing::PropellerFault(r, trace);
        if (!fault.empty() && unsound++ < 10)
            std::printf("unsound (%s): airfoil %d alpha %g blades %d ratio %g tip speed %g airspeed %g altitude %g "
                        "power %g rpm %g tip loss %d\n",
                        fault.c_str(), in.Airfoil, in.Alpha, in.NumberBlades, in.TipHubChordRatio, in.MaxTipSpeed,
                        in.CruiseAirspeed, in.CruiseAltitude, in.CruisePower, in.CruiseRPM, in.AllowTipLoss);
    });
    std::printf("%ld designs\n", total);
    for (const auto& [outcome, count] : outcomes)
        std::printf("%-15s %ld\n", OutcomeName(outcome), count);
    std::printf("unsound successes %ld\n", unsound);
    return unsound == 0 ? 0 : 1;
}
