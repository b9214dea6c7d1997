/*
 * Converts a blade into the contents of two propeller file formats: a design's station tables into
 * a QPROP propeller, and an analysed blade into a JSBSim coefficient table. The design's tables
 * come in feet, inches and degrees and become SI and radians on the way in, while the JSBSim side
 * goes from SI to inches and slug ft^2 on the way out. For JSBSim the inertia arrives as a number
 * with its note, the zero-thrust advance ratio sets the table's end, and a sweep at constant RPM
 * fills it.
 */
#include "Exports.h"

#include "AirfoilData.h"
#include "Engine.h"
#include "NumberFormat.h"

#include <algorithm>
#include <cstdio>
#include <numbers>

namespace tarvex::analysis {

namespace {
constexpr double Pi = std::numbers::pi;
// A slug foot squared is a slug (lbf s^2/ft) times ft^2: lbf ft s^2, whose factor is the N m per ft lbf.
constexpr double KgM2PerSlugFt2 = unit_definitions::NewtonMetresPerFootPound;

}  // namespace

QpropPropeller DesignAsQprop(const DesignInputs& in, const DesignResults& r, const Air& air, double clmin, double clmax,
                             double deltaBetaRad, double hubRadius)
{
    QpropPropeller q;
    q.Name = in.AircraftName.empty() ? "Tarvex design" : in.AircraftName;
    q.BladeCount = in.NumberBlades;
    q.TipRadius = r.TipRadius * MetresPerFoot;
    const AirfoilCoefficients c = LookUpAirfoil(in.Airfoil);
    // Takes the radius and chord in metres and `beta` in radians without `deltaBetaRad`, which is
    // added here once; `vr0` stays in ft/s.
    const auto station = [&](double radius, double chord, double beta, double vr0) {
        QpropPropeller::Station s;
        s.Radius = radius;
        s.Chord = chord;
        s.BetaRad = beta + deltaBetaRad;
        // At 1.225 kg/m^3, 500 ft/s (152.4 m/s), a 0.15 m chord and 1.8e-5 kg/(m s) this gives
        // about 1.56 million.
        const double reRef = air.Density * vr0 * MetresPerFoot * s.Chord / air.Viscosity;
        s.Polar = FitQpropPolar(TarvexSectionPolar(c, clmin, clmax, reRef));
        return s;
    };
    // Within a rounding of a station, the hub is on it.
    const double hub = hubRadius * (1 - 1e-12);
    for (int j = 1; j < StationCount; ++j) {
        const double radius = r.Radius[j] * MetresPerFoot;
        const double chord = r.Chord[j] * unit_definitions::MetresPerInch;
        // Written as a negation so that a NaN chord is dropped too.
        if (!(chord > 0))
            continue;  // an elliptical tip's zero chord is no station for QPROP
        if (radius < hub)
            continue;
        // True only for the first station kept, when it lies clearly outside the hub; `j > 1`
        // keeps the row inside it at 1 or higher.
        if (q.Stations.empty() && j > 1 && radius > hubRadius * (1 + 1e-12)) {
            // The hub end between two stations: the blade there by straight lines between them.
            const double inner = r.Radius[j - 1] * MetresPerFoot;
            // With stations at 0.20 and 0.25 m and the hub at 0.22 m, t is 0.4, so chords of 6 and
            // 7 in give 6.4 in.
            const double t = (hubRadius - inner) / (radius - inner);
            const auto between = [&](double a, double b) { return a + t * (b - a); };
            q.Stations.push_back(
                station(hubRadius, between(r.Chord[j - 1], r.Chord[j]) * unit_definitions::MetresPerInch,
                        between(r.Beta[j - 1], r.Beta[j]) * Pi / 180, between(r.Vr0[j - 1], r.Vr0[j])));
        }
        q.Stations.push_back(station(radius, chord, r.Beta[j] * Pi / 180, r.Vr0[j]));
    }
    // A hub beyond the last station leaves no stations, and then there is no middle one to take.
    if (!q.Stations.empty())
        q.DefaultPolar = q.Stations[q.Stations.size() / 2].Polar;
    return q;
}

std::string DesignQpropComment(const DesignInputs& in)
{
    // The enumerator's value is the row in AirfoilTable, so the two must keep the same order.
    return "Each station's polar is the QPROP parametric polar fitted to Tarvex's section (" +
           std::string(AirfoilTable[static_cast<std::size_t>(in.Airfoil)].Name) +
           ") over its attached range, CLmin to CLmax; REref is the station's Reynolds number at the design point.";
}

PropellerInertia EstimatedInertia(const Blade& blade, double thicknessRatio)
{
    return {BladeInertia(blade, thicknessRatio),
            "Ixx from the blade's chord and a section area of 0.685 c t (t/c " + FixedText(thicknessRatio * 100, 0) +
                " %) in wood of " + FixedText(WoodDensity, 0) + " kg/m^3 (laminated birch or maple); hub not counted."};
}

JsbsimPropeller JsbsimTables(const Blade& blade, const Air& air, const ModelOptions& options, double propRpm,
                             double thicknessRatio, double gearRatio, double deltaBetaRad, bool& complete)
{
    // Passing a PropellerInertia in place of the ratio selects the other overload, so this does
    // not call itself.
    return JsbsimTables(blade, air, options, propRpm, EstimatedInertia(blade, thicknessRatio), gearRatio, deltaBetaRad,
                        complete);
}

JsbsimPropeller JsbsimTables(const Blade& blade, const Air& air, const ModelOptions& options, double propRpm,
                             const PropellerInertia& inertia, double gearRatio, double deltaBetaRad, bool& complete)
{
    JsbsimPropeller j;
    j.Name = blade.Name.empty() ? "tarvex" : blade.Name;
    j.DiameterInches = 2 * blade.TipRadius / unit_definitions::MetresPerInch;
    j.BladeCount = blade.BladeCount;
    j.GearRatio = gearRatio;
    j.IxxSlugFt2 = inertia.KgM2 / KgM2PerSlugFt2;
    const double jZero = ZeroThrustAdvanceRatio(blade, air, options, propRpm, 5, deltaBetaRad);
    // A zero at 0.8 ends the table at 0.88, with some negative thrust in it; with no zero found it
    // ends at 2.2.
    const double jEnd = (jZero > 0 ? jZero : 2) * 1.1;
    // Airspeed per unit of advance ratio: 2400 RPM and a 0.95 m radius give 40 x 1.9 = 76 m/s.
    const double nD = propRpm / 60 * 2 * blade.TipRadius;
    complete = true;
    const PointResult* previous = nullptr;
    PointResult last;
    for (double adv : Spaced(0, jEnd, 31)) {
        PointResult p = AnalyzePoint(blade, air, options, adv * nD, propRpm, deltaBetaRad, previous);
        complete = complete && p.Solved;
        // `previous` stays on the last solved point, so a failed one never starts the next
        // analysis.
        if (!p.Solved)
            continue;
        j.J.push_back(adv);
        j.CThrust.push_back(p.CT);
        j.CPower.push_back(p.CP);
        // Moved only after its coefficients are read, and into `last` because `p` ends with the
        // iteration while `previous` must stay valid.
        last = std::move(p);
        previous = &last;
    }
    j.Comment = {"Written by Tarvex: " + std::to_string(j.BladeCount) + " blades, thrust and power coefficients at " +
                     FixedText(propRpm, 0) + " propeller RPM, C_THRUST = T/(rho n^2 D^4), C_POWER = P/(rho n^3 D^5).",
                 inertia.Note};
    return j;
}

}  // namespace tarvex::analysis
