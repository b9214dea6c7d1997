#pragma once

#include "BladeStructure.h"
#include "DesignModel.h"
#include "Exports.h"
#include "Materials.h"
#include "PerformanceStudy.h"
#include "WeickRule.h"

#include <optional>
#include <string>
#include <vector>

namespace tarvex::structure {

/// The air's force on one blade at one radius, N: thrust along the flight direction, and the
/// force in the plane of rotation against the blade's motion (the torque over the radius).
struct BladeLoad {
    double Radius = 0;  ///< m
    double Thrust = 0;
    double Drag = 0;
};

/// One operating point the blade is checked at. Coherent SI units.
struct OperatingCase {
    std::string Name;
    bool Found = false;  ///< false when the analysis found no such point
    double Rpm = 0;      ///< propeller RPM
    double Airspeed = 0;
    double Thrust = 0;             ///< N, whole propeller
    double Torque = 0;             ///< N m, whole propeller
    std::vector<BladeLoad> Loads;  ///< on one blade, at the analysis' elements
};

/// The stresses at one station. SI units; moments in N m, stresses in Pa.
struct StationStress {
    double Radius = 0;
    double CentrifugalForce = 0;  ///< N: the blade outboard, spun at the case's RPM
    /// Moments about this station of the air loads outboard: of the thrust, bending the blade
    /// forward, and of the force in the plane of rotation, bending it back against its motion.
    double ThrustMoment = 0;
    double TorqueMoment = 0;
    /// The bending along the two principal axes (moment of the loads outboard in each axis'
    /// direction), air and centrifugal force together, N m.
    double Bending1 = 0, Bending2 = 0;
    double Tension = 0;         ///< the centrifugal force over the area
    double MaxTension = 0;      ///< largest tensile stress of the section
    double MaxCompression = 0;  ///< largest compressive stress, as a positive number; 0 if none
    bool Loaded = false;        ///< false where the section has no area or no stress
    double SafetyFactor = 0;    ///< the smaller of strength over stress in tension and compression
};

struct CaseStrength {
    OperatingCase Case;
    std::vector<StationStress> Stations;  ///< as the blade's stations
    double MinSafetyFactor = 0;           ///< 0 when no station is loaded or the case was not found
    int Weakest = -1;                     ///< station of the smallest safety factor
};

/// The stresses of `blade` in `material` under `loads`.
///
/// Each section is a beam of the blade's own section: the centrifugal force of the blade
/// outboard pulls it, the air's thrust and in-plane forces outboard bend it, and so does the
/// centrifugal force where the centroids do not lie on one straight radial line (they are off
/// the quarter-chord stacking line, at a chord and blade angle that change along the blade): the
/// radial pull on an offset centroid bends as an eccentric tension, and the pull in the plane of
/// rotation on a centroid off to one side bends as a lateral load. The bending stress is taken
/// on the principal axes, sigma = N/A - sum M_k s_k / I_k, and its extremes are found at the
/// corners of the section's hull. Not included: the blade's deflection and the centrifugal
/// relief it brings (the pull straightening a blade bent forward by its thrust). That needs the
/// wood's stiffness and a solution of the bent blade; leaving it out can only overstate the
/// bending, so the safety factors stay on the safe side.
CaseStrength StressesAt(const BladeStructure& blade, const OperatingCase& loads, const Material& material);

/// The smallest safety factor the explorer asks of a blade by default: the wood's values are
/// averages of small clear pieces, and a carved blade has knots, glue lines, moisture and
/// fatigue they do not know; a factor below it is worth a builder's second look.
inline constexpr double RequiredSafetyFactor = 2.0;

/// The strength of a designed blade at its three cases.
struct StrengthReport {
    Material Wood;
    BladeStructure Blade;
    std::vector<CaseStrength> Cases;  ///< brake release, design point, highest RPM
    double MinSafetyFactor = 0;       ///< over the cases found; 0 when none
    int WeakestCase = -1;
    /// The engine's rated RPM (the design's cruise RPM): the highest RPM case above it is an
    /// over-speed, not a speed the airplane flies at on purpose.
    double RatedRpm = 0;
    /// Weick's rule of diameter x RPM for the wood, at the design's diameter and the highest
    /// RPM of the cases: a second opinion beside the safety factors.
    WeickOpinion Weick;
};

/// The strength of the blade of `sheet` (a build sheet of the design `inputs`/`results`) in
/// `material` at the design's three operating cases, with Weick's rule at the design's diameter.
StrengthReport DesignStrength(const DesignInputs& inputs, const DesignResults& results,
                              const geometry::BuildSheet& sheet, const Material& material, HubCylinder hub = {});

/// The smallest safety factor of a successful design's blade, with the build sheet's default hub
/// end, at brake release and the highest RPM: what a search that requires a safety factor asks.
/// 0 when the blade has no build sheet or no case is found.
double SmallestSafetyFactor(const DesignInputs& inputs, const DesignResults& results, const Material& material);

/// The carved propeller's moment of inertia about its axis, blades and hub cylinder, with the
/// comment line a JSBSim file carries about it.
analysis::PropellerInertia CarvedInertia(const BladeStructure& blade, const Material& material);

/// The same for a successful design, cut as its build sheet cuts it by default (hub end at the
/// first shown station, the all-blades solid's hub); nothing when it has no build sheet.
std::optional<analysis::PropellerInertia> DesignInertia(const DesignInputs& inputs, const DesignResults& results,
                                                        const Material& material);

/// The JSBSim propeller file of `study` (analysis::StudyJsbsim): a designed propeller's moment
/// of inertia from its carved sections in `wood` (the default wood when it names none), a
/// propeller file's the 0.685 c t estimate. Both front ends write it through here, so that the
/// wood the design file names is the wood of the file.
std::string StudyJsbsimFile(const analysis::PerformanceStudy& study, const analysis::InertiaWood& wood,
                            bool* complete = nullptr);

}  // namespace tarvex::structure
