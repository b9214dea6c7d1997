// Runs ComputeDesign over a dense grid of every valid input range and counts how each design
// ends; every success is checked to be a propeller (positive chords where the blade carries
// load, finite values, efficiency between 0 and 1, power matched). Prints the counts; exits 1
// when a success fails a check.
#include "AirfoilData.h"
#include "DesignCalculation.h"

#include <cmath>
#include <cstdio>
#include <map>

using namespace tarvex;

namespace {

bool IsPropeller(const DesignResults& r, const DesignTrace& trace)
{
    const double J = trace.PowerRatios[static_cast<std::size_t>(trace.Passes - 1)];
    if (!(J >= 0.99 && J <= 1.01 && r.Efficiency > 0 && r.Efficiency < 1 && r.ThrustTotal > 0 && std::isfinite(r.Pitch)))
        return false;
    for (int j = 1; j < StationCount; ++j) {
        if (r.StationLift[j] != 0 && !(r.Chord[j] > 0))
            return false;
        for (const StationArray* a : {&r.Chord, &r.Theta, &r.Beta, &r.StationPitch, &r.StationLift, &r.StationDrag,
                                      &r.StationThrust, &r.StationTorque, &r.Vr0}) {
            if (!std::isfinite((*a)[j]))
                return false;
        }
    }
    return true;
}

}  // namespace

int main()
{
    std::map<DesignOutcome, long> outcomes;
    long unsound = 0;
    long total = 0;
    struct PlanformVariant {
        PlanformType Planform;
        double Ratio;
    };
    const PlanformVariant planforms[] = {{PlanformType::RectangularChord, 0}, {PlanformType::TaperedChord, 0.1},
                                         {PlanformType::TaperedChord, 1},     {PlanformType::TaperedChord, 5},
                                         {PlanformType::EllipticalChord, 0}};
    for (int airfoil = 0; airfoil < AirfoilCount; ++airfoil)
    for (double alpha = -2; alpha <= 8; alpha += 1)
    for (int blades = 2; blades <= 6; ++blades)
    for (const PlanformVariant& planform : planforms)
    for (double tipSpeed = 200; tipSpeed <= 1000; tipSpeed += 200)
    for (double airspeed : {25.0, 100.0, 175.0, 250.0, 325.0, 400.0})
    for (double altitude : {0.0, 7500.0, 15000.0})
    for (double power : {10.0, 100.0, 250.0, 500.0})
    for (double rpm : {1200.0, 2400.0, 3600.0, 5000.0})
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
        ++total;
        if (outcome == DesignOutcome::Success && !IsPropeller(r, trace)) {
            if (unsound++ < 10)
                std::printf("unsound: airfoil %d alpha %g blades %d ratio %g tip speed %g airspeed %g altitude %g "
                            "power %g rpm %g tip loss %d\n",
                            airfoil, alpha, blades, planform.Ratio, tipSpeed, airspeed, altitude, power, rpm, tipLoss);
        }
    }
    std::printf("%ld designs\n", total);
    for (const auto& [outcome, count] : outcomes)
        std::printf("%-15s %ld\n", OutcomeName(outcome), count);
    std::printf("unsound successes %ld\n", unsound);
    return unsound == 0 ? 0 : 1;
}
