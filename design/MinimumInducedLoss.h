#pragma once

#include "DesignCalculation.h"

namespace tarvex {

/// The blade of least induced loss for the cruise power: Adkins and Liebeck's design for a given
/// power ("Design of optimum propellers", J. Propulsion and Power 10(5), 1994, after Larrabee,
/// SAE 790585, 1979), written in the blade-element/vortex relations of Drela's QPROP ("QPROP
/// Formulation", MIT, 2006) so that the analysis of the designed blade at its design point
/// finds the design's own flow at every station.
///
/// The wake of least induced loss is a rigid helix moving aft at the displacement velocity v'
/// (Betz), so the flow angle at the blade obeys tan(phi) = (V + v'/2) / (omega r), the wake
/// advance ratio lambda_w = (V + v'/2) / (omega R) being the same at every radius, and the
/// induced velocity, normal to the relative velocity W, is (v'/2) cos(phi) (cos(phi), -sin(phi)).
/// The swirl vt then sets the circulation, Gamma = (4 pi r / B) F vt sqrt(1 + (4 lambda_w R /
/// (pi B r))^2), with Prandtl's factor F = (2/pi) acos(exp(-B (1 - r/R) / (2 lambda_w))) when tip
/// loss is allowed and 1 (Betz's rigid helix alone) when not; the chord gives that circulation
/// at the design lift coefficient, c = 2 Gamma / (W CL), and the blade angle is phi + alpha.
/// Each station's loads are the analysis' own: thrust rho B Gamma (Wt - eps Wa) and torque
/// rho B Gamma (Wa + eps Wt) r per unit span, eps = CD / CL with the section's drag at the
/// design lift coefficient. v' is found by Newton's method on lambda_w, with analytic
/// derivatives, until the blade absorbs the cruise power at the cruise RPM.
///
/// The blade runs from RootStation (22 percent of the radius) to the tip; the stations inside
/// carry no chord and no load. The same failures as the chord laws: NoLift for a design lift
/// coefficient of zero or less (checked by ComputeDesign), TipSpeedTooLow when the induced angle
/// at the reference station passes the 5 degrees the lightly loaded planforms are held to,
/// NoConvergence when no displacement velocity absorbs the power, NoThrust when the profile drag
/// takes all the thrust. `results` must hold ComputeDesign's preparation (air, polar, diameter,
/// radii).
DesignOutcome ComputeMinimumInducedLossDesign(const DesignInputs& inputs, DesignResults& results,
                                              DesignTrace* trace = nullptr);

}  // namespace tarvex
