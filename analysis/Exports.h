#pragma once

#include "Air.h"
#include "BladeAnalysis.h"
#include "DesignModel.h"
#include "PropFiles.h"

#include <string>

namespace tarvex::analysis {

/// The designed blade as a QPROP propeller file holds it: stations 1 to 50 (a zero chord at an
/// elliptical tip left out), each with the QPROP polar fitted to Tarvex's section between
/// `clmin` and `clmax` and its Reynolds number at the design point in `air`; every blade angle
/// changed by `deltaBetaRad`. With `hubRadius` (m) above zero the file starts there, as QPROP
/// counts the blade from its first station: the stations inside it are left out, and one
/// interpolated between its neighbours is put at the hub radius if no station lies on it.
QpropPropeller DesignAsQprop(const DesignInputs& inputs, const DesignResults& results, const Air& air, double clmin,
                             double clmax, double deltaBetaRad = 0, double hubRadius = 0);

/// The comment line saying how such a file's polars were made.
std::string DesignQpropComment(const DesignInputs& inputs);

/// The propeller's moment of inertia about its axis for a JSBSim file, and the comment line
/// saying how it was found. A designed blade's comes from its carved sections (structure/,
/// which builds on this library and so hands it over as a number).
struct PropellerInertia {
    double KgM2 = 0;
    std::string Note;
};

/// The estimate for a blade whose sections are not known (a QPROP file): each section's area
/// taken as 0.685 c t with `thicknessRatio`, in wood of WoodDensity, the hub not counted.
PropellerInertia EstimatedInertia(const Blade& blade, double thicknessRatio);

/// A JSBSim propeller for the blade: thrust and power coefficients at `propRpm` over 31 advance
/// ratios from 0 to a tenth beyond zero thrust, the moment of inertia `inertia`, and comment
/// lines saying so. `complete` is false when some advance ratio had no solution (it is then
/// left out).
JsbsimPropeller JsbsimTables(const Blade& blade, const Air& air, const ModelOptions& options, double propRpm,
                             const PropellerInertia& inertia, double gearRatio, double deltaBetaRad, bool& complete);

/// The same with EstimatedInertia(blade, thicknessRatio).
JsbsimPropeller JsbsimTables(const Blade& blade, const Air& air, const ModelOptions& options, double propRpm,
                             double thicknessRatio, double gearRatio, double deltaBetaRad, bool& complete);

}  // namespace tarvex::analysis
