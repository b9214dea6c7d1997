#pragma once

// The blade as a CAD program wants it: one closed solid bounded by smooth surfaces, in a STEP
// file. A library of its own because it is the one part of Tarvex built on OpenCASCADE, a large
// library that only the programs writing STEP should load.

#include "BladeMesh.h"
#include "BuildSheet.h"

#include <string>

namespace tarvex::cad {

/// How the solid is lofted; the defaults are what every program of Tarvex writes.
struct LoftOptions {
    /// Spanwise intervals between the sections the surface is lofted through, from the hub end
    /// to the tip face, crowded towards a pointed tip as the STL's rings are.
    int SpanIntervals = 24;
};

/// The blade of `sheet` (or, with options.AllBlades, every blade fused with the hub cylinder) as
/// one closed B-rep solid, written as a STEP AP214 file in millimetres in the STL's frame (see
/// BladeMeshOptions): the bytes of the file in `bytes`. Each section is a cubic B-spline through
/// the points of the STL's ring at its radius, closed by a straight trailing edge; the sides are
/// lofted through the sections, smooth along the span; the root face at the hub end and the tip
/// face where the STL ends the blade are flat. Returns an empty text, or why no sound solid
/// could be made.
std::string BladeStep(const geometry::BuildSheet& sheet, const geometry::BladeMeshOptions& options, std::string& bytes,
                      const LoftOptions& loft = {});

}  // namespace tarvex::cad
