#pragma once

// A grid over every valid input range, and what every successful design on it must be.

#include "AirfoilData.h"
#include "DesignCalculation.h"

#include <cmath>
#include <string>
#include <vector>

namespace tarvex::testing {

struct SweepGrid {
    std::vector<double> Alphas;
    std::vector<int> Blades;
    std::vector<double> TipSpeeds;
    std::vector<double> Airspeeds;
    std::vector<double> Altitudes;
    std::vector<double> Powers;
    std::vector<double> Rpms;
};

/// Calls visit(inputs) for every airfoil, planform (tapered at ratios 0.1, 1 and 5), tip-loss
/// setting and every combination of the grid's values.
template <class Visit>
void ForEachSweepInput(const SweepGrid& grid, Visit visit)
{
    struct PlanformVariant {
        PlanformType Planform;
        double Ratio;
    };
    const PlanformVariant planforms[] = {{PlanformType::RectangularChord, 0},
                                         {PlanformType::TaperedChord, 0.1},
                                         {PlanformType::TaperedChord, 1},
                                         {PlanformType::TaperedChord, 5},
                                         {PlanformType::EllipticalChord, 0}};
    DesignInputs in;
    // One loop nest over ten dimensions, read as a list rather than a staircase.
    // clang-format off
    for (int airfoil = 0; airfoil < AirfoilCount; ++airfoil)
    for (double alpha : grid.Alphas)
    for (int blades : grid.Blades)
    for (const PlanformVariant& planform : planforms)
    for (double tipSpeed : grid.TipSpeeds)
    for (double airspeed : grid.Airspeeds)
    for (double altitude : grid.Altitudes)
    for (double power : grid.Powers)
    for (double rpm : grid.Rpms)
    for (bool tipLoss : {false, true}) {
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
        visit(in);
    }
    // clang-format on
}

/// Empty when a successful design is a propeller: power matched, efficiency between 0 and 1,
/// positive thrust and chords wherever the blade carries load, finite values throughout.
/// Otherwise what is wrong with it.
inline std::string PropellerFault(const DesignResults& r, const DesignTrace& trace)
{
    const double J = trace.PowerRatios[static_cast<std::size_t>(trace.Passes - 1)];
    if (!(J >= 0.99 && J <= 1.01))
        return "power ratio " + std::to_string(J) + " outside the band";
    if (!(r.Efficiency > 0 && r.Efficiency < 1))
        return "efficiency " + std::to_string(r.Efficiency);
    if (!(r.ThrustTotal > 0))
        return "thrust " + std::to_string(r.ThrustTotal);
    if (!std::isfinite(r.Pitch))
        return "pitch not finite";
    for (int j = 1; j < StationCount; ++j) {
        if (r.StationLift[j] != 0 && !(r.Chord[j] > 0))
            return "chord " + std::to_string(r.Chord[j]) + " at loaded station " + std::to_string(j);
        for (const StationArray* a : {&r.Chord, &r.Theta, &r.Beta, &r.StationPitch, &r.StationLift, &r.StationDrag,
                                      &r.StationThrust, &r.StationTorque, &r.Vr0}) {
            if (!std::isfinite((*a)[j]))
                return "value not finite at station " + std::to_string(j);
        }
    }
    return {};
}

}  // namespace tarvex::testing
