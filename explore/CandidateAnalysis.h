#pragma once

#include "DesignModel.h"
#include "DesignPoint.h"
#include "DesignSearch.h"
#include "SearchSpace.h"

namespace tarvex::explore {

/// The cruise airspeed the analysis stage flies at, m/s: the airspeed the design flies
/// (unit_definitions::DesignAirspeedMetresPerSecond), where the Performance window's study puts
/// its design point and the Noise tab its level flight, so that the explorer's overflight limit
/// and the Noise tab hear the same overflight.
double CandidateCruiseAirspeed(const DesignInputs& inputs);

/// The analysis stage's look at a candidate, as the Performance window would make it by
/// default: the designed blade from the build sheet's hub end, with the default stall limits,
/// compressibility, drag rise and post-stall models, in the design's air, turned by the
/// constant-torque engine rated at the cruise power and RPM. Sets the static thrust (the
/// engine's balance at airspeed 0) and the cruise RPM, thrust and efficiency (the balance at the
/// cruise airspeed): the RPM the engine reaches, not the design's.
void AnalyseCandidate(const DesignInputs& inputs, const DesignResults& results, DesignPoint& point);

/// The costly checks of a candidate, as the constraints ask for them: the smallest safety factor
/// of the carved blade in the default wood of a design file (the strength core's cases at brake
/// release and the highest RPM), and the loudest A-weighted level heard under a level overflight
/// at the default height at the cruise balance.
void CheckCandidate(const DesignInputs& inputs, const DesignResults& results, const SearchConstraints& constraints,
                    DesignPoint& point);

/// How far the rough root stress of a design (DesignPoint::RootBendingStress) may overstate the
/// strength core's stress and the design still be analysed: twice.
inline constexpr double RootStressAllowance = 2;

/// The root stress, psi, above which a design is not chosen for the analysis stage under
/// `constraints`: the default wood's strength along the grain in compression (a thin blade
/// fails on the compressed face first) over the smallest safety factor, times the allowance.
/// Infinity when no safety factor is asked.
double CandidateRootStressLimit(const SearchConstraints& constraints);

/// Sets the analysis stage of `options` for a search under `constraints`: AnalyseCandidate,
/// CheckCandidate and the root stress limit of the candidates.
void UseAnalysisStage(SearchOptions& options, const SearchConstraints& constraints);

}  // namespace tarvex::explore
