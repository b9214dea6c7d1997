#pragma once

#include "DesignModel.h"
#include "Units.h"

#include <cstdint>
#include <limits>
#include <optional>
#include <string>
#include <vector>

namespace tarvex::explore {

/// The values the search tries for each input the user leaves open. Every combination of
/// them is one design; the fixed inputs (airspeed, altitude, power, RPM, tip loss) come with
/// the request.
struct SearchSpace {
    std::vector<int> Airfoils;  ///< rows of the airfoil table, 0 to 14
    std::vector<int> Blades;    ///< blade counts, 2 to 6
    std::vector<PlanformType> Planforms;
    std::vector<double> TaperRatios;  ///< tip/hub chord ratios tried with the tapered planform
    std::vector<double> Alphas;       ///< design angles of attack, degrees
    std::vector<double> TipSpeeds;    ///< maximum tip speeds, feet per second
};

inline constexpr double DefaultMaxChordFraction = 0.25;
inline constexpr double DefaultMinSafetyFactor = 2.0;

/// What a design must meet to be kept. The bounds are inclusive: a design exactly at a bound
/// meets it.
struct SearchConstraints {
    double MaxDiameterInches = std::numeric_limits<double>::infinity();
    double MinHubChordInches = 0;
    /// Helical tip Mach number: the design's own tip speed relative to the air (rotation and
    /// airspeed) over the speed of sound of the standard atmosphere at the cruise altitude.
    /// The design method knows no compressibility, so by default the search keeps clear of
    /// the tip speeds where its losses start to count.
    double MaxTipMach = 0.85;
    /// Widest chord over the tip radius. A quarter of the radius is half again the widest blade
    /// of the two measured propellers in validation/ (NACA 5868-9: 0.152 R; F8745-D4: 0.169 R):
    /// room for a wide-chord blade, but none for the paddles of a design made at a tip speed far
    /// too low for its power.
    double MaxChordFraction = DefaultMaxChordFraction;

    // Of the analysis stage (the candidates near the front, analysed off their design point).
    /// Analysed cruise efficiency, fraction: a propeller that turns less than half the engine's
    /// power into thrust at cruise is no choice, however narrow.
    double MinCruiseEfficiency = 0.5;
    /// Smallest safety factor of the carved blade over its cases (brake release and the
    /// highest RPM) in the design file's default wood; 0 turns the check off.
    double MinSafetyFactor = DefaultMinSafetyFactor;
    /// Loudest A-weighted level of a level overflight at full throttle at the cruise airspeed,
    /// dB(A); infinity (the default) turns the check off.
    double MaxOverflightDba = std::numeric_limits<double>::infinity();
};

struct SearchRequest {
    /// Cruise airspeed, altitude, power, RPM and tip loss; the other fields are set per design.
    DesignInputs Fixed;
    SearchSpace Space;
    SearchConstraints Constraints;
};

/// first, first + step, ... up to last. The values are first + i * step, not a running sum,
/// each rounded to 15 significant digits (what FloatToStr shows and StrToFloat reads back), and
/// a last value within rounding of `last` is `last` itself, so 0.1:5:0.1 ends on 5 exactly.
std::vector<double> GridValues(double first, double last, double step);

/// The default grids as the explorer's window and tarvex-explore show them to be typed over
/// (ParseGridText reads them): the one statement of the default space.
inline constexpr char DefaultBladesText[] = "2:6";
inline constexpr char DefaultRatiosText[] = "0.25,0.5,0.75";
inline constexpr char DefaultAlphasText[] = "-2:8:0.25";          ///< degrees
inline constexpr char DefaultTipSpeedsText[] = "200:1000:12.5";  ///< feet per second

/// The space of the defaults: every airfoil, the four planforms and the default grids (2 to 6
/// blades, tapered ratios 0.25, 0.5 and 0.75, alpha -2 to 8 degrees by 0.25, tip speeds 200 to
/// 1000 feet per second by 12.5): 1,199,250 designs.
SearchSpace DefaultSearchSpace();

/// Most values one axis may take; a finer grid is refused rather than allocated.
inline constexpr std::size_t MaxAxisValues = 100000;
/// Most designs one search may hold (hours of work on two cores); a larger request is refused.
inline constexpr double MaxDesigns = 1e10;

/// What a search keeps per design, in bytes, at most: the designs near the front that may get
/// a static thrust grow with the grid (about 11 bytes a design were measured, before the
/// point kept per design grew by half to carry the analysed figures).
inline constexpr double BytesPerDesign = 24;
/// The computer's memory in bytes.
double MemoryBytes();
/// Most designs a search may hold on a computer with `memoryBytes` of memory: half of it for
/// what the search keeps, and never more than MaxDesigns.
double DesignLimitForMemory(double memoryBytes);

/// The first problem with a request (a fixed input out of its range, an empty or out-of-range
/// axis, a constraint that is not a number), as a message for the user; nothing when it can run.
/// The request is in US units; with SI the messages name SI units, as the main window's do.
std::optional<std::string> ValidateSearch(const SearchRequest& request, UnitSystem units = UnitSystem::US);

/// One planform choice of the planform axis: the tapered planform appears once per ratio.
struct PlanformChoice {
    PlanformType Planform = PlanformType::RectangularChord;
    double Ratio = 0;  ///< 0 unless tapered
};

/// The combinations of a search space numbered 0 to Count() - 1: airfoil outermost, then
/// blades, planform choice, alpha, and tip speed innermost.
class DesignGrid {
public:
    DesignGrid(const DesignInputs& fixed, const SearchSpace& space);

    /// Where the tip speed of combination `index` stands in the space's TipSpeeds.
    std::size_t TipSpeedPosition(std::uint64_t index) const
    {
        return static_cast<std::size_t>(index % space_.TipSpeeds.size());
    }

    std::uint64_t Count() const { return count_; }

    /// Writes the design inputs of combination `index` into `inputs`, leaving the name alone.
    void Fill(std::uint64_t index, DesignInputs& inputs) const;

    /// The fixed inputs with combination `index` filled in.
    DesignInputs Inputs(std::uint64_t index) const;

    const std::vector<PlanformChoice>& Planforms() const { return planforms_; }
    const SearchSpace& Space() const { return space_; }

private:
    DesignInputs fixed_;
    SearchSpace space_;
    std::vector<PlanformChoice> planforms_;
    std::uint64_t count_ = 0;
};

}  // namespace tarvex::explore
