// The minimum-induced-loss blade against what no design of ours wrote: the blade-element/vortex
// analysis (checked against QPROP's published results) at the design point, momentum theory's
// actuator disk, the rigid helix of its wake, and the chord laws' blades of the same inputs.
#include "DesignedProp.h"
#include "Engine.h"
#include "TestInputs.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstdio>
#include <functional>
#include <memory>

namespace tarvex::analysis {
namespace {

using testing::DesignedProp;

constexpr double Pi = 3.141592653589793;

/// One design of the table: the inputs that differ from the start-up design's.
struct Case {
    int Blades;
    int Airfoil;
    double Alpha;
    double TipSpeed;  ///< ft/s
    bool TipLoss;
    double Airspeed;  ///< mph
    double Power;     ///< hp
    double Rpm;
    double Altitude;  ///< ft
};

// Blades 2 to 6, sections thin and thick, of little and much camber, alpha -2 to 8, tip speeds
// from low (the narrowest blade the 5-degree induced angle allows, near 450 ft/s here) to high,
// with and without tip loss, from a slow trainer to a fast cruiser.
constexpr std::array<Case, 24> Table = {{
    {2, 11, 0, 800, true, 200, 120, 2700, 7500},    {2, 11, 0, 800, false, 200, 120, 2700, 7500},
    {2, 5, -2, 650, true, 110, 70, 2400, 0},        {2, 5, 4, 650, false, 110, 70, 2400, 0},
    {3, 10, 2, 900, true, 160, 180, 2600, 5000},    {3, 10, 2, 900, false, 160, 180, 2600, 5000},
    {3, 0, 6, 550, true, 140, 100, 2500, 2000},     {3, 7, 8, 750, false, 250, 250, 2700, 10000},
    {4, 12, 1, 950, true, 220, 300, 2400, 8000},    {4, 12, 1, 600, false, 220, 300, 2400, 8000},
    {4, 3, -1, 700, true, 120, 90, 2300, 3000},     {4, 14, 5, 850, false, 180, 200, 2700, 6000},
    {5, 6, 3, 800, true, 200, 350, 2200, 9000},     {5, 6, 3, 800, false, 200, 350, 2200, 9000},
    {5, 9, 7, 600, true, 150, 160, 2500, 4000},     {5, 1, 0, 1000, false, 300, 400, 2700, 12000},
    {6, 13, 2, 900, true, 250, 500, 2400, 10000},   {6, 13, 2, 900, false, 250, 500, 2400, 10000},
    {6, 4, -1, 650, true, 130, 150, 2100, 2000},    {6, 8, 6, 750, false, 190, 260, 2600, 7000},
    {2, 2, 8, 1000, true, 170, 100, 2900, 5000},    {3, 11, 4, 500, false, 100, 60, 2300, 1000},
    {4, 11, -2, 1000, true, 280, 320, 2700, 15000}, {2, 14, 3, 450, true, 90, 40, 2100, 500},
}};

DesignInputs InputsOf(const Case& c, PlanformType planform)
{
    DesignInputs in = tarvex::testing::StartUpInputs();
    in.NumberBlades = c.Blades;
    in.Airfoil = c.Airfoil;
    in.Alpha = c.Alpha;
    in.MaxTipSpeed = c.TipSpeed;
    in.AllowTipLoss = c.TipLoss;
    in.CruiseAirspeed = c.Airspeed;
    in.CruisePower = c.Power;
    in.CruiseRPM = c.Rpm;
    in.CruiseAltitude = c.Altitude;
    in.Planform = planform;
    in.TipHubChordRatio = planform == PlanformType::TaperedChord ? 0.5 : 0;
    return in;
}

/// The design's own model: no compressibility, no drag rise, lift held at its limits, and the
/// tip factor as the design allowed it.
ModelOptions DesignModel(const DesignInputs& in)
{
    ModelOptions o;
    o.Compressibility = false;
    o.DragRise = false;
    o.PostStall = PostStallModel::HoldAtLimit;
    o.TipLoss = in.AllowTipLoss;
    return o;
}

PointResult AtDesignPoint(const DesignedProp& d)
{
    return AnalyzePoint(d.Prop, d.Cruise, DesignModel(d.Inputs), d.CruiseSpeed, d.Inputs.CruiseRPM);
}

/// The section's lift with no profile drag at all.
class InviscidPolar final : public SectionPolar {
public:
    explicit InviscidPolar(std::shared_ptr<const SectionPolar> real) : real_(std::move(real)) {}
    SectionLift Lift(double a, double re, double pg) const override { return real_->Lift(a, re, pg); }
    SectionDrag Drag(double, const SectionLift&, double, bool) const override { return {}; }

private:
    std::shared_ptr<const SectionPolar> real_;
};

/// The designed blade without profile drag, from the optimum blade's root out: inside it the
/// analysis' helix factor sqrt(1 + (4 lambda_w R / (pi B r))^2) grows without bound, and a blade
/// loaded there is credited more thrust than momentum theory allows.
Blade InviscidFromRoot(const DesignedProp& d)
{
    const double root = d.Results.Radius[FirstShownStation] * 0.3048;
    Blade blade =
        BladeFromDesign(d.Inputs, d.Results, DefaultCLmin, DefaultCLmax, d.Cruise.Density, d.Cruise.Viscosity, root);
    for (BladeElement& e : blade.Elements)
        e.Polar = std::make_shared<InviscidPolar>(e.Polar);
    return blade;
}

/// The efficiency of the inviscid blade re-pitched to absorb `power` (W) at the design point.
double InviscidEfficiencyAt(const DesignedProp& d, double power)
{
    Engine engine;
    engine.Kind = EngineKind::ConstantPower;
    engine.RatedPower = power;
    engine.RatedRpm = d.Inputs.CruiseRPM;
    const RepitchResult r =
        Repitch(InviscidFromRoot(d), d.Cruise, DesignModel(d.Inputs), engine, d.CruiseSpeed, d.Inputs.CruiseRPM);
    EXPECT_TRUE(r.Found);
    return r.Point.Point.Efficiency;
}

/// Momentum theory's best for a power P at airspeed V through the disk of area A: the induced
/// velocity w of P = 2 rho A w (V + w)^2, and the efficiency V / (V + w).
double ActuatorDiskEfficiency(double power, double v, double rho, double area)
{
    double w = v;
    for (int i = 0; i < 60; ++i) {
        const double f = 2 * rho * area * w * (v + w) * (v + w) - power;
        const double slope = 2 * rho * area * (v + w) * (v + 3 * w);
        w -= f / slope;
    }
    return v / (v + w);
}

TEST(MinimumInducedLoss, TableOfDesignsAgainstTheAnalysisTheActuatorDiskAndTheChordLaws)
{
    double worstPower = 0, worstThrust = 0, worstDisplacement = 0;
    int comparisons = 0, designedBehind = 0;
    for (std::size_t k = 0; k < Table.size(); ++k) {
        SCOPED_TRACE("case " + std::to_string(k));
        // Each blade as designed, with the design's own stations and quadrature.
        const DesignedProp opt(InputsOf(Table[k], PlanformType::MinimumInducedLoss), 0);
        ASSERT_FALSE(opt.Prop.Elements.empty());
        const PointResult p = AtDesignPoint(opt);
        ASSERT_TRUE(p.Solved);
        const double powerError = p.Power / opt.DesignPowerWatts() - 1;
        const double thrustError = p.Thrust / opt.DesignThrustNewtons() - 1;
        EXPECT_LT(std::fabs(powerError), 0.005);
        EXPECT_LT(std::fabs(thrustError), 0.005);
        worstPower = std::max(worstPower, std::fabs(powerError));
        worstThrust = std::max(worstThrust, std::fabs(thrustError));

        // The wake of least induced loss is a rigid helix: the displacement velocity that each
        // analysed station's circulation implies, v' = 2 B Gamma / (4 pi r F S sin(phi) cos(phi))
        // with S = sqrt(1 + (4 tan(phi) / (pi B))^2), is the same along the blade.
        const double B = opt.Inputs.NumberBlades;
        double lowest = 1e300, highest = 0;
        for (const StationResult& s : p.Stations) {
            if (s.TipLossFactor <= 0)
                continue;  // the tip, where the circulation vanishes with F
            const double phi = s.PhiRad;
            const double helix = std::sqrt(1 + std::pow(4 * std::tan(phi) / (Pi * B), 2));
            const double displacement =
                2 * B * s.Circulation / (4 * Pi * s.Radius * s.TipLossFactor * helix * std::sin(phi) * std::cos(phi));
            lowest = std::min(lowest, displacement);
            highest = std::max(highest, displacement);
        }
        EXPECT_GT(lowest, 0);
        EXPECT_LT(highest / lowest - 1, 0.01);
        worstDisplacement = std::max(worstDisplacement, highest / lowest - 1);

        // Without profile drag, at the power the optimum blade then absorbs, it stays below the
        // actuator disk and every chord law re-pitched to the same power stays below it.
        const PointResult inviscid = AnalyzePoint(InviscidFromRoot(opt), opt.Cruise, DesignModel(opt.Inputs),
                                                  opt.CruiseSpeed, opt.Inputs.CruiseRPM);
        ASSERT_TRUE(inviscid.Solved);
        const double ideal = ActuatorDiskEfficiency(inviscid.Power, opt.CruiseSpeed, opt.Cruise.Density,
                                                    Pi * opt.Prop.TipRadius * opt.Prop.TipRadius);
        EXPECT_LT(inviscid.Efficiency, ideal);
        for (PlanformType law :
             {PlanformType::RectangularChord, PlanformType::TaperedChord, PlanformType::EllipticalChord}) {
            SCOPED_TRACE("planform " + std::to_string(static_cast<int>(law)));
            const DesignedProp other(InputsOf(Table[k], law), 0);
            if (other.Prop.Elements.empty())
                continue;  // the chord law has no design here
            ++comparisons;
            const PointResult q = AtDesignPoint(other);
            ASSERT_TRUE(q.Solved);
            EXPECT_GE(p.Efficiency, q.Efficiency);
            // The chord laws' own light-loading figures are optimistic: where one claims more
            // than the optimum, its analysis must show it was only the optimism.
            if (other.Results.Efficiency > opt.Results.Efficiency) {
                ++designedBehind;
                EXPECT_GT(other.Results.Efficiency - q.Efficiency, other.Results.Efficiency - opt.Results.Efficiency);
            }
            EXPECT_LE(InviscidEfficiencyAt(other, inviscid.Power), inviscid.Efficiency * (1 + 1e-9));
        }
    }
    // What the checks found, for the record.
    std::printf("Largest differences over %zu designs: power %.1e, thrust %.1e, displacement velocity %.1e; "
                "%d chord-law designs compared, %d claiming more than the optimum\n",
                Table.size(), worstPower, worstThrust, worstDisplacement, comparisons, designedBehind);
}

/// Adkins and Liebeck's design for a given power in their own equations (J. Propulsion and
/// Power 10(5), 1994, "design procedure" steps 1 to 9): Prandtl's factor on sin(phi_t), no
/// finite-blade helix factor, the interference factors a and a' with the drag ratio, the
/// integrals I1', I2', J1', J2' taken here by the trapezoidal rule over 2000 intervals, and zeta
/// from their quadratic Pc = J1 zeta + J2 zeta^2 until it settles.
struct PaperDesign {
    double Zeta = 0, Tc = 0, Pc = 0, Efficiency = 0;
    double ChordOverR(double xi) const { return chordOverR(xi); }
    double BetaDegrees(double xi) const { return betaDegrees(xi); }
    std::function<double(double)> chordOverR, betaDegrees;
};

PaperDesign AdkinsLiebeck(int B, double lambda, double pc, double xi0, double cl, double eps, double alphaDeg)
{
    PaperDesign d;
    d.Pc = pc;
    constexpr int n = 2000;
    double zeta = 0;
    const auto flow = [B, lambda](double z, double xi, double& F, double& phi, double& G) {
        const double phit = std::atan(lambda * (1 + z / 2));
        const double f = B / 2.0 * (1 - xi) / std::sin(phit);
        F = 2 / Pi * std::acos(std::exp(-f));
        phi = std::atan(std::tan(phit) / xi);
        G = F * (xi / lambda) * std::cos(phi) * std::sin(phi);
    };
    for (int iteration = 0; iteration < 200; ++iteration) {
        double I1 = 0, I2 = 0, J1 = 0, J2 = 0;
        for (int i = 0; i <= n; ++i) {
            const double xi = xi0 + (1 - xi0) * i / n, w = (i == 0 || i == n ? 0.5 : 1.0) * (1 - xi0) / n;
            double F, phi, G;
            flow(zeta, xi, F, phi, G);
            const double t = std::tan(phi);
            const double i1 = 4 * xi * G * (1 - eps * t);
            const double i2 = lambda * (i1 / (2 * xi)) * (1 + eps / t) * std::sin(phi) * std::cos(phi);
            const double j1 = 4 * xi * G * (1 + eps / t);
            const double j2 = j1 / 2 * (1 - eps * t) * std::cos(phi) * std::cos(phi);
            I1 += w * i1;
            I2 += w * i2;
            J1 += w * j1;
            J2 += w * j2;
        }
        const double next = -J1 / (2 * J2) + std::sqrt(std::pow(J1 / (2 * J2), 2) + pc / J2);
        d.Tc = I1 * next - I2 * next * next;
        const bool settled = std::fabs(next - zeta) < 1e-12;
        zeta = next;
        if (settled)
            break;
    }
    d.Zeta = zeta;
    d.Efficiency = d.Tc / pc;
    d.chordOverR = [=](double xi) {
        double F, phi, G;
        flow(zeta, xi, F, phi, G);
        const double wcOverVR = 4 * Pi * lambda * G * zeta / (cl * B);
        const double a = zeta / 2 * std::cos(phi) * std::cos(phi) * (1 - eps * std::tan(phi));
        const double wOverV = (1 + a) / std::sin(phi);
        return wcOverVR / wOverV;
    };
    d.betaDegrees = [=](double xi) {
        double F, phi, G;
        flow(zeta, xi, F, phi, G);
        return phi * 180 / Pi + alphaDeg;
    };
    return d;
}

// The example of Adkins and Liebeck's paper, as Engineering Sketch Pad records its inputs
// (data/basic/prop1.csm: 2 blades, power coefficient 0.2969, advance ratio 0.2233, tip radius
// 2.875 ft, hub radius 0.5 ft, lift coefficient 0.7): 2400 RPM, 5.75 ft, 110 mph at sea level,
// 70 hp, and Tarvex's NACA 4415 at the angle that gives CL 0.7. No published table of its
// chords and angles was found in a source we could cite, so Tarvex is set against the paper's
// own equations for the same blade (from 22 percent of the radius, Tarvex's root; the paper's
// hub is at 17.4 percent) with the same drag ratio: the two differ by the analysis' helix
// factor, which gives Tarvex's inner blade more circulation per unit swirl, and by Prandtl's
// factor taken on tan rather than sin of the tip's flow angle.
TEST(MinimumInducedLoss, AdkinsAndLiebecksExample)
{
    DesignInputs in = tarvex::testing::StartUpInputs();
    in.Planform = PlanformType::MinimumInducedLoss;
    in.NumberBlades = 2;
    in.CruiseRPM = 2400;
    in.MaxTipSpeed = 5.75 * Pi * 2400 / 60;
    in.CruiseAirspeed = 110;
    in.CruiseAltitude = 0;
    in.CruisePower = 70;
    in.Airfoil = 11;
    in.Alpha = (0.7 - 0.4) / ((1.1 - 0.4) / 8);
    in.AllowTipLoss = true;
    const DesignedProp d(in);
    ASSERT_FALSE(d.Prop.Elements.empty());
    const DesignResults& r = d.Results;
    EXPECT_NEAR(r.Polar.DesignCL, 0.7, 1e-6);
    EXPECT_NEAR(r.Diameter, 5.75, 1e-12);

    // The operating point is the paper's: lambda = V / (omega R), Pc = 2 P / (rho V^3 pi R^2).
    const double V = 1.466 * 110, omega = 2400 * Pi / 30, R = r.TipRadius;
    const double lambda = V / (omega * R);
    const double pc = 2 * 70 * 550 / (r.AirDensity * V * V * V * Pi * R * R);
    EXPECT_NEAR(lambda / 0.2233, 1, 0.005);
    EXPECT_NEAR(pc / 0.2969, 1, 0.005);

    const double eps = r.Polar.DesignCD / r.Polar.DesignCL;
    const PaperDesign paper = AdkinsLiebeck(2, lambda, pc, 0.22, 0.7, eps, in.Alpha);
    const double lambdaW = 0.76 * std::tan(r.Phi0[ReferenceStation] * Pi / 180);
    const double zeta = 2 * (lambdaW / lambda - 1);
    const double tc = 2 * r.ThrustTotal / (r.AirDensity * V * V * Pi * R * R);
    std::printf("Adkins and Liebeck's example: zeta %.4f (paper's equations %.4f), Tc %.4f (%.4f), efficiency "
                "%.4f (%.4f), thrust %.1f lb\n",
                zeta, paper.Zeta, tc, paper.Tc, r.Efficiency, paper.Efficiency, r.ThrustTotal);
    EXPECT_NEAR(r.Efficiency, paper.Efficiency, 0.005);
    EXPECT_NEAR(tc / paper.Tc, 1, 0.01);
    EXPECT_NEAR(zeta / paper.Zeta, 1, 0.1);
    std::printf("  r/R   chord in (paper's eqs)   beta deg (paper's eqs)\n");
    for (int j = 11; j <= 50; j += (j == 11 ? 4 : 5)) {
        const double xi = 0.02 * j;
        const double paperChord = paper.ChordOverR(xi) * R * 12;
        std::printf("  %.2f  %7.3f (%7.3f)        %6.2f (%6.2f)\n", xi, r.Chord[j], paperChord, r.Beta[j],
                    paper.BetaDegrees(xi));
        EXPECT_NEAR(r.Beta[j], paper.BetaDegrees(xi), 0.5) << xi;
        // The circulation, and so the chord, scales with zeta and, in Tarvex, with the helix
        // factor, which is 1.23 at the root and 1.01 near the tip: without the two, the
        // chords are the paper's.
        const double helix = std::sqrt(1 + std::pow(4 * std::tan(r.Phi0[j] * Pi / 180) / (2 * Pi), 2));
        if (j < 50) {
            EXPECT_NEAR(r.Chord[j] / (helix * zeta / paper.Zeta) / paperChord, 1, 0.02) << xi;
        }
    }
}

}  // namespace
}  // namespace tarvex::analysis
