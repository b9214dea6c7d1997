#pragma once

#include "BuildSheet.h"
#include "DesignModel.h"

#include <filesystem>
#include <string>

namespace tarvex::testing {

/// A successful design of the start-up inputs with the given planform (tapered: ratio 0.5).
struct PlanformDesign {
    DesignInputs Inputs;
    DesignResults Results;
};
PlanformDesign DesignWith(PlanformType planform, int blades = 2, int airfoil = 11);

/// The build sheet of a design with the default options but `stations`.
geometry::BuildSheet SheetOf(const PlanformDesign& design, const std::string& stations = "10%");

/// A fresh empty directory for one test; removed with its contents when the object goes.
class TempDir {
public:
    TempDir();
    ~TempDir();
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;
    const std::filesystem::path& Path() const { return path_; }

private:
    std::filesystem::path path_;
};

/// Runs a shell command; returns its standard output, and its exit status in `status`.
std::string RunCommand(const std::string& command, int& status);

/// Area per chord squared of a four-digit section with its thickness laid off perpendicular to
/// a mean line: the integral of 2 yt along the mean line's arc, 2 yt(x) sqrt(1 + yc'(x)^2) dx,
/// worked out here from the published polynomials by Simpson's rule in s = sqrt(x), where yt
/// is smooth.
double PublishedSectionArea(double camber, double camberPosition, double thickness);

}  // namespace tarvex::testing
