#pragma once

#include "DesignModel.h"

namespace tarvex::testing {

/// The inputs the main window starts with.
inline DesignInputs StartUpInputs()
{
    DesignInputs in;
    in.AllowTipLoss = true;
    in.NumberBlades = 2;
    in.CruiseAltitude = 7500;
    in.CruiseAirspeed = 200;
    in.CruisePower = 120;
    in.CruiseRPM = 2700;
    in.MaxTipSpeed = 800;
    in.Alpha = 0;
    in.AircraftName = "sample data for a cruise prop";
    in.TipHubChordRatio = 0;
    in.Airfoil = 11;
    in.Planform = PlanformType::RectangularChord;
    return in;
}

}  // namespace tarvex::testing
