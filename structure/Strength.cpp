#include "Strength.h"

#include "BuildSheet.h"
#include "OperatingCases.h"
#include "Units.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <numbers>

namespace tarvex::structure {

CaseStrength StressesAt(const BladeStructure& blade, const OperatingCase& loads, const Material& material)
{
    CaseStrength out;
    out.Case = loads;
    const std::vector<BeamStation>& st = blade.Stations;
    const std::size_t n = st.size();
    out.Stations.resize(n);
    if (n == 0 || !loads.Found)
        return out;
    const double omega = loads.Rpm * 2 * std::numbers::pi / 60;
    const double omega2 = omega * omega;

    // Integrals from each station to the tip of the centrifugal force per span w = m' omega^2
    // (radial part w r, and the parts that bend: w y, w r z), by the trapezoidal rule.
    std::vector<double> wr(n, 0.0), wy(n, 0.0), wrz(n, 0.0);
    for (std::size_t k = n - 1; k-- > 0;) {
        const BeamStation& a = st[k];
        const BeamStation& b = st[k + 1];
        const double h = 0.5 * (b.Radius - a.Radius) * omega2;
        wr[k] = wr[k + 1] + h * (a.MassPerSpan * a.Radius + b.MassPerSpan * b.Radius);
        wy[k] = wy[k + 1] + h * (a.MassPerSpan * a.CentroidY + b.MassPerSpan * b.CentroidY);
        wrz[k] = wrz[k + 1] + h * (a.MassPerSpan * a.Radius * a.CentroidZ + b.MassPerSpan * b.Radius * b.CentroidZ);
    }

    double smallest = 0;
    for (std::size_t k = 0; k < n; ++k) {
        const BeamStation& s = st[k];
        StationStress& out_k = out.Stations[k];
        out_k.Radius = s.Radius;
        out_k.CentrifugalForce = wr[k];
        // The air's loads outboard, each taken at its own radius as the analysis counts it.
        double thrustMoment = 0, dragMoment = 0;
        for (const BladeLoad& l : loads.Loads) {
            if (l.Radius > s.Radius) {
                thrustMoment += l.Thrust * (l.Radius - s.Radius);
                dragMoment += l.Drag * (l.Radius - s.Radius);
            }
        }
        out_k.ThrustMoment = thrustMoment;
        out_k.TorqueMoment = dragMoment;
        // The bending as the moment of the loads outboard in each direction of the (y, z) plane:
        // the air (drag towards -y, thrust towards +z), then the centrifugal pull on centroids
        // off this station's: integral of w [(r - r0) y - r (y - y0)] and -w r (z - z0).
        const double by = -dragMoment + s.CentroidY * wr[k] - s.Radius * wy[k];
        const double bz = thrustMoment + s.CentroidZ * wr[k] - wrz[k];
        out_k.Bending1 = by * s.Axis1.X + bz * s.Axis1.Y;
        out_k.Bending2 = by * s.Axis2.X + bz * s.Axis2.Y;
        if (!s.Shape || !(s.Area > 0) || !(s.I1 > 0) || !(s.I2 > 0))
            continue;
        out_k.Tension = wr[k] / s.Area;
        double high = -HUGE_VAL, low = HUGE_VAL;
        for (const Point2& p : s.Shape->Hull) {
            const double sigma =
                out_k.Tension - out_k.Bending1 * p.X * s.Chord / s.I1 - out_k.Bending2 * p.Y * s.Chord / s.I2;
            high = std::max(high, sigma);
            low = std::min(low, sigma);
        }
        // What is left of sums that cancel at the tip is rounding, not stress.
        const double noise = 1e-9 * std::max(material.TensionParallel, material.CompressionParallel);
        out_k.MaxTension = high > noise ? high : 0.0;
        out_k.MaxCompression = -low > noise ? -low : 0.0;
        double factor = HUGE_VAL;
        if (out_k.MaxTension > 0)
            factor = std::min(factor, material.TensionParallel / out_k.MaxTension);
        if (out_k.MaxCompression > 0)
            factor = std::min(factor, material.CompressionParallel / out_k.MaxCompression);
        if (!std::isfinite(factor))
            continue;
        out_k.Loaded = true;
        out_k.SafetyFactor = factor;
        if (out.Weakest < 0 || factor < smallest) {
            smallest = factor;
            out.Weakest = static_cast<int>(k);
        }
    }
    out.MinSafetyFactor = out.Weakest >= 0 ? smallest : 0;
    return out;
}

namespace {

StrengthReport Assemble(BladeStructure blade, const Material& material, const std::vector<OperatingCase>& cases)
{
    StrengthReport report;
    report.Wood = material;
    report.Blade = std::move(blade);
    for (const OperatingCase& c : cases) {
        report.Cases.push_back(StressesAt(report.Blade, c, material));
        const CaseStrength& s = report.Cases.back();
        if (s.Weakest >= 0 && (report.WeakestCase < 0 || s.MinSafetyFactor < report.MinSafetyFactor)) {
            report.MinSafetyFactor = s.MinSafetyFactor;
            report.WeakestCase = static_cast<int>(report.Cases.size()) - 1;
        }
    }
    return report;
}

}  // namespace

StrengthReport DesignStrength(const DesignInputs& inputs, const DesignResults& results,
                              const geometry::BuildSheet& sheet, const Material& material, HubCylinder hub)
{
    StrengthReport report =
        Assemble(BladeOfSheet(sheet, material.Density, hub), material, DesignCases(inputs, results));
    report.RatedRpm = inputs.CruiseRPM;  // the study's engine is rated at the cruise RPM
    report.Weick = WeickRuleOfCases(results.Diameter * unit_definitions::MetresPerFoot, report.Cases, material);
    return report;
}

double SmallestSafetyFactor(const DesignInputs& inputs, const DesignResults& results, const Material& material)
{
    geometry::BuildSheet sheet;
    if (!geometry::MakeBuildSheet(inputs, results, {}, sheet).empty())
        return 0;
    return Assemble(BladeOfSheet(sheet, material.Density), material, DesignCases(inputs, results, false))
        .MinSafetyFactor;
}

analysis::PropellerInertia CarvedInertia(const BladeStructure& blade, const Material& material)
{
    char note[400];
    std::snprintf(note, sizeof note,
                  "Ixx of the carved propeller in %s (%.0f kg/m^3): %d blades integrated over their sections from "
                  "the hub end to the tip, each root section carried into a hub cylinder of radius %.1f mm and "
                  "height %.1f mm.",
                  material.Name.c_str(), material.Density, blade.BladeCount, blade.Hub.Radius * 1000,
                  blade.Hub.Height * 1000);
    return {blade.PropellerInertia, note};
}

std::optional<analysis::PropellerInertia> DesignInertia(const DesignInputs& inputs, const DesignResults& results,
                                                        const Material& material)
{
    geometry::BuildSheet sheet;
    if (!geometry::MakeBuildSheet(inputs, results, {}, sheet).empty())
        return std::nullopt;
    return CarvedInertia(BladeOfSheet(sheet, material.Density), material);
}

std::string StudyJsbsimFile(const analysis::PerformanceStudy& study, const analysis::InertiaWood& wood,
                            bool* complete)
{
    Material material = *FindWood(DefaultWood);
    if (!wood.Name.empty() && wood.Density > 0) {
        material.Name = wood.Name;
        material.Density = wood.Density;
    }
    const auto carved = study.Designed ? DesignInertia(study.Inputs, study.Results, material) : std::nullopt;
    return analysis::StudyJsbsim(study, complete, carved ? &*carved : nullptr);
}

}  // namespace tarvex::structure
