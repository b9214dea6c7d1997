#pragma once

#include "DesignPoint.h"
#include "SearchSpace.h"
#include "StaticThrustFront.h"

#include <array>
#include <chrono>
#include <cstdint>
#include <functional>
#include <limits>
#include <stdexcept>
#include <stop_token>
#include <string>
#include <vector>

namespace tarvex::explore {

/// Static thrust of a successful design, pounds, or NaN where there is none to be had. Given
/// by whoever has an off-design analysis; the search calls it for the candidates of
/// CandidateRule only, from several threads at once.
using StaticThrustFunction = std::function<double(const DesignInputs& inputs, const DesignResults& results)>;

/// The off-design analysis of one candidate: sets the point's StaticThrust and its cruise
/// figures (CruiseRpm, CruiseThrust, CruiseEfficiency; NaN where there are none). Called for
/// the candidates of CandidateRule only, from several threads at once.
using CandidateAnalysisFunction =
    std::function<void(const DesignInputs& inputs, const DesignResults& results, DesignPoint& point)>;

/// The costly checks of a candidate that reached the analysed front: sets the point's
/// SafetyFactor when the constraints ask for one (MinSafetyFactor above 0) and its
/// OverflightDba when they limit it (a finite MaxOverflightDba). From several threads at once.
using CandidateCheckFunction = std::function<void(const DesignInputs& inputs, const DesignResults& results,
                                                  const SearchConstraints& constraints, DesignPoint& point)>;

/// Called on the thread that runs the search, never on a worker.
using ProgressFunction = std::function<void(std::uint64_t designsDone, std::uint64_t designsTotal)>;

struct SearchOptions {
    unsigned Threads = 0;  ///< 0: one per hardware thread
    ProgressFunction Progress;
    std::chrono::milliseconds ProgressInterval{100};
    StaticThrustFunction StaticThrust;
    /// Which designs get a static thrust, with StaticThrust given, or their analysis, with
    /// Analyse given.
    CandidateRule StaticThrustCandidates;
    /// With it, the candidates get this analysis instead of StaticThrust, and the search gives
    /// the front by the analysis (AnalysedFront).
    CandidateAnalysisFunction Analyse;
    /// The strength and noise checks of the analysis stage; without it they are not made.
    CandidateCheckFunction Check;
    /// Psi: with Analyse, the candidates are chosen near the efficiency-diameter front of the
    /// feasible designs whose RootBendingStress is at most this, so that a search that asks
    /// for strength analyses blades that may have it, not only the thinnest, which the design
    /// method rates best and which break; the efficiency-diameter front itself is always
    /// analysed besides. Infinity: of all feasible designs.
    double CandidateMaxRootStress = std::numeric_limits<double>::infinity();
    /// Keep every design's point, by index: for small grids (tests, listing every design).
    bool KeepAllPoints = false;
    /// Thinning of the feasible designs for a scatter plot: the diameter range and efficiency
    /// 0 to 1 cut into Columns x Rows cells, each keeping one design. 0 keeps none.
    int ScatterColumns = 0;
    int ScatterRows = 0;
};

/// One design standing for a cell of the thinned scatter: the lowest index that fell in it.
struct ScatterPoint {
    std::uint64_t Index = 0;
    double Diameter = 0;    ///< feet
    double Efficiency = 0;  ///< fraction
};

inline constexpr int OutcomeCount = 5;

/// What the analysis stage did with its candidates: each count is of designs the stage
/// removed for that reason, the first reason that applies.
struct AnalysisCounts {
    std::uint64_t Candidates = 0;           ///< analysed off their design point
    std::uint64_t NoCruiseBalance = 0;      ///< the engine found no RPM at the cruise airspeed
    std::uint64_t LowCruiseEfficiency = 0;  ///< below MinCruiseEfficiency
    /// The costly checks are run on the designs that reach the front only, and again on those
    /// that take the place of the ones removed, until every design of the front passes: the
    /// front is then the Pareto set of every candidate that would pass them, without checking
    /// them all. So these count the designs checked and removed, not every candidate that
    /// would fail.
    std::uint64_t Checked = 0;
    std::uint64_t LowSafetyFactor = 0;
    std::uint64_t LoudOverflight = 0;
};

struct SearchResult {
    std::uint64_t Total = 0;  ///< designs in the grid
    std::uint64_t Done = 0;   ///< designs calculated; less than Total only when cancelled
    bool Cancelled = false;   ///< stopped before the end, of the designs or of their static thrust
    std::array<std::uint64_t, OutcomeCount> Outcomes{};  ///< by DesignOutcome
    /// Successful designs failing each constraint; one design can fail several.
    std::uint64_t TooWide = 0;
    std::uint64_t HubChordTooSmall = 0;
    std::uint64_t TipMachTooHigh = 0;
    std::uint64_t ChordTooWide = 0;
    std::uint64_t Feasible = 0;
    /// The Pareto set of efficiency against diameter, as ParetoFront::Points orders them, with
    /// their static thrust when StaticThrust was given.
    std::vector<DesignPoint> Front;
    /// With StaticThrust: the candidates of the rule, by index, each with its static thrust...
    std::vector<DesignPoint> StaticThrustCandidates;
    /// ...and their Pareto set of efficiency, diameter and static thrust (StaticThrustParetoSet).
    std::vector<DesignPoint> StaticThrustFront;
    /// With Analyse: the Pareto set of analysed cruise thrust, diameter and static thrust of
    /// the candidates that meet the analysis stage's constraints (AnalysedParetoSet).
    std::vector<DesignPoint> AnalysedFront;
    AnalysisCounts Analysis;
    std::vector<ScatterPoint> Scatter;   ///< by index
    std::vector<DesignPoint> AllPoints;  ///< by index, with KeepAllPoints and not cancelled
};

/// The numbers kept of one design and the constraints it fails.
DesignPoint MeasureDesign(std::uint64_t index, const DesignInputs& inputs, DesignOutcome outcome,
                          const DesignResults& results, const SearchConstraints& constraints);

/// The search could not start the threads it was asked for.
class ThreadStartError : public std::runtime_error {
public:
    ThreadStartError(unsigned threads, const std::string& why)
        : std::runtime_error("cannot start " + std::to_string(threads) + " threads (" + why + ")")
    {
    }
};

/// Designs every combination of the request (which must pass ValidateSearch) with
/// ComputeDesign, spread over threads. The result is the same for any number of threads.
/// A stop request ends the search within a few milliseconds with Cancelled set and the
/// counts and front of the designs done so far; one during the static thrust or the analysis
/// keeps every design, and of the candidates those finished by then (no analysed front when
/// checks were asked, none of its designs being checked). An exception on any
/// thread (memory running out, a static-thrust function that throws, ThreadStartError) stops
/// the others and is thrown from here once they have ended.
SearchResult SearchDesigns(const SearchRequest& request, const SearchOptions& options = {}, std::stop_token stop = {});

}  // namespace tarvex::explore
