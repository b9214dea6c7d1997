#include "CandidateAnalysis.h"

#include "Air.h"
#include "Blade.h"
#include "BuildSheet.h"
#include "Engine.h"
#include "Materials.h"
#include "OperatingCases.h"
#include "Overflight.h"
#include "SectionPolar.h"
#include "StaticThrust.h"
#include "Strength.h"
#include "ToneNoise.h"
#include "Units.h"

#include <cmath>
#include <limits>

namespace tarvex::explore {

// The strength texts tell a builder when a blade falls short of the explorer's requirement.
static_assert(DefaultMinSafetyFactor == structure::RequiredSafetyFactor);

namespace {

using unit_definitions::NewtonsPerPoundForce;

struct Analysed {
    analysis::Air Atmosphere;
    analysis::Blade Blade;
};

Analysed AnalysedBlade(const DesignInputs& in, const DesignResults& r)
{
    Analysed a;
    a.Atmosphere = analysis::DesignAir(in.CruiseAltitude);
    a.Blade = analysis::BladeFromDesign(in, r, analysis::DefaultCLmin, analysis::DefaultCLmax, a.Atmosphere.Density,
                                        a.Atmosphere.Viscosity);
    return a;
}

/// The engine's balance at the cruise airspeed, started from nothing, as a study asked for one
/// airspeed starts it.
analysis::MatchedPoint CruiseBalance(const DesignInputs& in, const Analysed& a)
{
    return analysis::MatchEngine(a.Blade, a.Atmosphere, analysis::ModelOptions{}, analysis::DesignEngine(in),
                                 CandidateCruiseAirspeed(in));
}

bool Usable(const analysis::MatchedPoint& m)
{
    return m.Matched && std::isfinite(m.Point.Thrust) && std::isfinite(m.Point.Efficiency) &&
           std::isfinite(m.Point.Rpm);
}

/// The safety factor of the blade at brake release alone, as the strength core's cases find it
/// (the performance study's blade, from the first station, and its static point); NaN when
/// that case is not found or loads nothing, 0 when the blade has no build sheet.
double BrakeReleaseSafetyFactor(const DesignInputs& in, const DesignResults& r, const structure::Material& wood)
{
    geometry::BuildSheet sheet;
    if (!geometry::MakeBuildSheet(in, r, {}, sheet).empty())
        return 0;
    const analysis::Air air = analysis::DesignAir(in.CruiseAltitude);
    const analysis::Blade blade = analysis::BladeFromDesign(in, r, analysis::DefaultCLmin, analysis::DefaultCLmax,
                                                            air.Density, air.Viscosity, 0.0);
    const analysis::MatchedPoint run =
        analysis::MatchEngine(blade, air, analysis::ModelOptions{}, analysis::DesignEngine(in), 0.0);
    const structure::CaseStrength s = structure::StressesAt(
        structure::BladeOfSheet(sheet, wood.Density),
        structure::CaseFromPoint(structure::BrakeReleaseCase, blade, run.Point, run.Matched), wood);
    return s.Weakest >= 0 ? s.MinSafetyFactor : std::numeric_limits<double>::quiet_NaN();
}

}  // namespace

namespace {

const structure::Material& DefaultWood()
{
    static const structure::Material wood = *structure::FindWood(structure::DefaultWood);
    return wood;
}

}  // namespace

double CandidateRootStressLimit(const SearchConstraints& c)
{
    if (!(c.MinSafetyFactor > 0))
        return std::numeric_limits<double>::infinity();
    return RootStressAllowance * DefaultWood().CompressionParallel / unit_definitions::PascalsPerPsi /
           c.MinSafetyFactor;
}

void UseAnalysisStage(SearchOptions& options, const SearchConstraints& constraints)
{
    options.Analyse = AnalyseCandidate;
    options.Check = CheckCandidate;
    options.CandidateMaxRootStress = CandidateRootStressLimit(constraints);
}

double CandidateCruiseAirspeed(const DesignInputs& inputs)
{
    return unit_definitions::DesignAirspeedMetresPerSecond(inputs.CruiseAirspeed);
}

void AnalyseCandidate(const DesignInputs& in, const DesignResults& r, DesignPoint& p)
{
    constexpr double NaN = std::numeric_limits<double>::quiet_NaN();
    const Analysed a = AnalysedBlade(in, r);
    const analysis::MatchedPoint run =
        analysis::MatchEngine(a.Blade, a.Atmosphere, analysis::ModelOptions{}, analysis::DesignEngine(in), 0.0);
    p.StaticThrust = Usable(run) ? run.Point.Thrust / NewtonsPerPoundForce : NaN;
    const analysis::MatchedPoint cruise = CruiseBalance(in, a);
    const bool found = Usable(cruise);
    p.CruiseRpm = found ? cruise.Point.Rpm : NaN;
    p.CruiseThrust = found ? cruise.Point.Thrust / NewtonsPerPoundForce : NaN;
    p.CruiseEfficiency = found ? cruise.Point.Efficiency : NaN;
}

void CheckCandidate(const DesignInputs& in, const DesignResults& r, const SearchConstraints& c, DesignPoint& p)
{
    if (c.MinSafetyFactor > 0) {
        const structure::Material& wood = DefaultWood();
        p.SafetyFactor = BrakeReleaseSafetyFactor(in, r, wood);
        // The smallest safety factor is over the cases found, brake release among them: a blade
        // too weak there is too weak, and the costly cases (the highest RPM needs the whole
        // full-throttle sweep) are spared. The figure kept is then brake release's.
        if (!(p.SafetyFactor < c.MinSafetyFactor))
            p.SafetyFactor = structure::SmallestSafetyFactor(in, r, wood);
    }
    if (std::isfinite(c.MaxOverflightDba)) {
        const Analysed a = AnalysedBlade(in, r);
        const analysis::MatchedPoint cruise = CruiseBalance(in, a);
        p.OverflightDba = std::numeric_limits<double>::quiet_NaN();
        if (Usable(cruise)) {
            const acoustics::OverflightResult o =
                acoustics::Overflight(acoustics::NoiseBladeOf(a.Blade, acoustics::AirfoilThicknessRatio(in.Airfoil)),
                                      cruise.Point, a.Atmosphere);
            if (o.Outcome == acoustics::ToneOutcome::Success && std::isfinite(o.LevelA))
                p.OverflightDba = o.LevelA;
        }
    }
}

}  // namespace tarvex::explore
