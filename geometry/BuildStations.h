#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace tarvex::geometry {

inline constexpr double MillimetresPerInch = 25.4;

/// Where the build stations go: a step from the hub end to the tip, or the builder's own list.
struct StationSpacing {
    enum class Kind {
        PercentStep,  ///< every Step percent of the tip radius
        InchStep,     ///< every Step inches of radius
        MillimetreStep,
        List,  ///< the radii in RadiiInches
    };
    Kind Type = Kind::PercentStep;
    double Step = 10;
    /// For a list: each entry as given, and its radius in inches once the tip is known (a
    /// percent entry needs the tip radius).
    std::vector<std::string> Entries;
};

/// Most stations a step may give; finer spacing than this is no use on a bench.
inline constexpr int MaxBuildStations = 500;

/// Reads "10%", "2in", "50mm" (a step) or a comma-separated list of radii such as
/// "30%,50%,8in,250mm". A bare number is not accepted: the unit is always written. Returns an
/// empty text on success, or what is wrong with `text`.
std::string ParseStationSpacing(std::string_view text, StationSpacing& spacing);

/// Radii of the build stations in inches, increasing. A step gives its multiples of the step
/// measured from the axis, starting with the hub end and ending with the tip (both always
/// included; a multiple closer to either end than a tenth of the step is dropped). A list is
/// sorted and must lie within the blade. Returns an empty text on success.
std::string BuildStationRadii(const StationSpacing& spacing, double hubEndInches, double tipInches,
                              std::vector<double>& radiiInches);

}  // namespace tarvex::geometry
