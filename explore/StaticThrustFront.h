#pragma once

#include "DesignPoint.h"
#include "SearchSpace.h"

#include <cstddef>
#include <vector>

namespace tarvex::explore {

/// Which designs get their static thrust calculated. Static thrust costs a hundred times a
/// cruise design or more, so it cannot be had for every feasible design of a large search;
/// it is calculated for the candidates alone, and the three-way front (cruise efficiency,
/// diameter, static thrust) is the exact Pareto set of the candidates. A feasible design is a
/// candidate when its cruise efficiency falls short of the best of the feasible designs no
/// wider than it (the efficiency-diameter front at its diameter) by at most Margin; when more
/// than MaxCount designs are that close, the nearest MaxCount are taken, the lower grid index
/// first among equally near ones. The efficiency-diameter front itself is always among them.
/// A design outside the candidates is never considered: one that gives up more cruise
/// efficiency than the margin for its static thrust does not appear, however much it gives.
struct CandidateRule {
    double Margin = 0.02;  ///< efficiency, as a fraction (0.02: two percentage points)
    std::size_t MaxCount = 3000;
};

/// The static thrust a comparison uses: a design whose static thrust was not found has the
/// least there is.
double ComparedStaticThrust(const DesignPoint& p);

/// True when `a` is at least as efficient, at most as wide and gives at least as much static
/// thrust as `b`, and is better in one of them.
bool DominatesWithStaticThrust(const DesignPoint& a, const DesignPoint& b);

/// The efficiency of the widest design of `front` (ordered as ParetoFront::Points) no wider
/// than `diameter`: the best any design of the front's set reaches at that diameter. Minus
/// infinity when every design of the front is wider.
double BestEfficiencyNoWider(const std::vector<DesignPoint>& front, double diameter);

/// How far `p` falls short of `front` in efficiency at its diameter; never below 0 when `p` is
/// among the designs whose front it is.
double EfficiencyShortfall(const std::vector<DesignPoint>& front, const DesignPoint& p);

/// The candidates among `designs` (any set that holds every design meeting the rule, and each
/// design once) by the rule against the efficiency-diameter `front` of all feasible designs,
/// by grid index.
std::vector<DesignPoint> ChooseCandidates(const std::vector<DesignPoint>& designs,
                                          const std::vector<DesignPoint>& front, const CandidateRule& rule);

/// The designs of `points` that no other of them dominates with static thrust counted; equal
/// designs are all kept. Narrowest first, then most efficient, most static thrust, lowest index.
std::vector<DesignPoint> StaticThrustParetoSet(std::vector<DesignPoint> points);

/// The cruise thrust a comparison uses: none found is the least there is.
double ComparedCruiseThrust(const DesignPoint& p);

/// True when `a` gives at least as much analysed cruise thrust and static thrust as `b` and is
/// at most as wide, and is better in one of them.
bool DominatesAnalysed(const DesignPoint& a, const DesignPoint& b);

/// The designs of `points` that no other of them dominates by DominatesAnalysed; equal designs
/// are all kept. Narrowest first, then most cruise thrust, most static thrust, lowest index.
std::vector<DesignPoint> AnalysedParetoSet(std::vector<DesignPoint> points);

/// Whether an analysed candidate meets the analysis stage's cheap constraints: a cruise
/// balance found at MinCruiseEfficiency or above.
bool MeetsCruiseConstraints(const DesignPoint& p, const SearchConstraints& constraints);
/// Whether its checked strength and noise meet the constraints (an unchecked figure, NaN,
/// fails a check that is asked for).
bool MeetsCheckedConstraints(const DesignPoint& p, const SearchConstraints& constraints);
/// Whether the constraints ask for the costly checks at all.
bool ChecksAsked(const SearchConstraints& constraints);

}  // namespace tarvex::explore
