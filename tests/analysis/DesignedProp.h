#pragma once

#include "BladeAnalysis.h"
#include "DesignCalculation.h"
#include "Engine.h"

namespace tarvex::testing {

/// A successful design with the blade, air and full-throttle engine the analysis takes for it.
struct DesignedProp {
    DesignInputs Inputs;
    DesignResults Results;
    analysis::Air Cruise;
    analysis::Blade Prop;
    analysis::Engine FullThrottle;
    double CruiseSpeed = 0;  ///< m/s, by the design's own 1.466 ft/s per mph

    /// `hubRadius` as BladeFromDesign takes it: 0 keeps the design's own stations and quadrature.
    explicit DesignedProp(const DesignInputs& in, double hubRadius = analysis::BuildSheetHubEnd) : Inputs(in)
    {
        if (ComputeDesign(Inputs, Results) != DesignOutcome::Success)
            return;
        Cruise = analysis::DesignAir(Inputs.CruiseAltitude);
        Prop = analysis::BladeFromDesign(Inputs, Results, analysis::DefaultCLmin, analysis::DefaultCLmax,
                                         Cruise.Density, Cruise.Viscosity, hubRadius);
        FullThrottle.RatedPower = Inputs.CruisePower * 745.69987158227022;
        FullThrottle.RatedRpm = Inputs.CruiseRPM;
        CruiseSpeed = 1.466 * Inputs.CruiseAirspeed * 0.3048;
    }
    double DesignThrustNewtons() const { return Results.ThrustTotal * 4.4482216152605; }
    double DesignPowerWatts() const { return Inputs.CruisePower * 745.69987158227022; }
};

}  // namespace tarvex::testing
