#pragma once

#include "BuildSheet.h"
#include "SectionShape.h"

#include <memory>
#include <vector>

namespace tarvex::structure {

/// One station of the blade as a beam. Coherent SI units (m, kg, rad).
///
/// The frame is the solid's (BladeMesh): the propeller turns about z and flies towards +z, the
/// blade lies along +x and moves towards +y; each section is cut square to x, its stacking point
/// (the quarter chord) on the x axis, its chord at the blade angle to the plane of rotation.
struct BeamStation {
    double Radius = 0;
    double Chord = 0;
    double BetaRad = 0;
    double ThicknessRatio = 0;  ///< of its section, thickness over chord
    /// Its section at unit chord; stations of one thickness share one.
    std::shared_ptr<const SectionShape> Shape;
    double Area = 0;         ///< m^2
    double MassPerSpan = 0;  ///< kg/m
    double CentroidY = 0;    ///< the section's centroid off the x axis, m
    double CentroidZ = 0;
    double I1 = 0, I2 = 0;  ///< principal second moments, m^4
    /// The principal axes' directions in the blade frame's (y, z) plane.
    Point2 Axis1, Axis2;
};

/// The hub as a solid cylinder about the propeller axis, as the all-blades solid draws it.
struct HubCylinder {
    double Radius = 0;  ///< m
    double Height = 0;  ///< m, along the axis
};

/// The blade as a beam from its hub end to its tip, with its mass properties.
struct BladeStructure {
    double Density = 0;  ///< kg/m^3
    int BladeCount = 0;
    std::vector<BeamStation> Stations;  ///< hub end first, evenly spaced, tip last
    double BladeMass = 0;               ///< kg, one blade from the hub end to the tip
    double BladeInertia = 0;            ///< kg m^2 about the propeller axis, one blade
    HubCylinder Hub;
    /// kg and kg m^2 of the whole propeller: the hub cylinder, and each blade with its root
    /// section carried on straight from the hub end into the hub's surface.
    double PropellerMass = 0;
    double PropellerInertia = 0;
};

/// A blade described station by station, for building a BladeStructure from any shape.
struct BeamShape {
    /// The section of every station, or of those without one of their own in Sections.
    SectionShape Section;
    double ThicknessRatio = 0;  ///< of Section
    double StackingChordFraction = 0.25;
    std::vector<double> Radius, Chord, BetaRad;  ///< m, m, rad; evenly spaced, increasing radius
    /// Each station's own section and its thickness over chord, where the blade's thickness
    /// varies; empty for Section everywhere.
    std::vector<std::shared_ptr<const SectionShape>> Sections;
    std::vector<double> ThicknessRatios;
};

/// Stations the blade of a build sheet is cut into; odd, for Simpson's rule.
inline constexpr int BeamStationCount = 101;

/// The blade of `shape` in a material of `density`, with a hub of `hub` (nothing if zero).
BladeStructure MakeBladeStructure(const BeamShape& shape, double density, int bladeCount, const HubCylinder& hub);

/// The blade of a build sheet, from its hub end to its tip, each station with its section at the
/// blade's thickness there.
/// `hub`: zero radius or height take the all-blades solid's own (half the hub end's radius, and
/// the root section's depth and a tenth more).
BladeStructure BladeOfSheet(const geometry::BuildSheet& sheet, double density, HubCylinder hub = {});

/// The beam's shape at the radii of a build sheet.
BeamShape BeamShapeOfSheet(const geometry::BuildSheet& sheet, int count = BeamStationCount);

}  // namespace tarvex::structure
