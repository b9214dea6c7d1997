#include "ToneNoise.h"

#include "AWeighting.h"
#include "AirfoilData.h"

#include <algorithm>
#include <cmath>
#include <complex>
#include <cstdlib>
#include <cstring>
#include <numbers>
#include <string>

namespace tarvex::acoustics {

namespace {

constexpr double Pi = std::numbers::pi;
constexpr double Sqrt2 = 1.4142135623730951;

/// Chordwise transform of a load spread evenly over the chord, sin(k/2)/(k/2).
double LoadingShape(double k)
{
    const double h = 0.5 * k;
    return std::fabs(h) < 1e-4 ? 1 - h * h / 6 : std::sin(h) / h;
}

/// Chordwise transform of the parabolic thickness 1 - (2x)^2 over the chord (-1/2 to 1/2):
/// 8/k^2 (2/k sin(k/2) - cos(k/2)), 2/3 at k = 0.
double ThicknessShape(double k)
{
    if (std::fabs(k) < 1e-2)
        return 2.0 / 3 - k * k / 30;
    const double h = 0.5 * k;
    return 8 / (k * k) * (std::sin(h) / h - std::cos(h));
}

bool Finite(double v) { return std::isfinite(v); }

}  // namespace

NoiseBlade NoiseBladeOf(const analysis::Blade& blade, double thicknessRatio)
{
    NoiseBlade n;
    n.BladeCount = blade.BladeCount;
    n.TipRadius = blade.TipRadius;
    n.Sections.reserve(blade.Elements.size());
    for (const analysis::BladeElement& e : blade.Elements)
        n.Sections.push_back({e.Radius, e.Chord, thicknessRatio, e.Weight});
    return n;
}

double AirfoilThicknessRatio(int airfoil)
{
    const char* name = AirfoilTable.at(static_cast<std::size_t>(airfoil)).Name;
    // "NACA 4415/Clark Y": the four digits follow the first space.
    const char* digits = std::strchr(name, ' ');
    return digits ? std::atoi(std::string(digits + 3, 2).c_str()) / 100.0 : 0;
}

void EmissionGeometry(const Observer& observer, double flightMach, double& angleRad, double& distance)
{
    // The observer at x = S cos(theta) ahead of the hub and y = S sin(theta) aside when the
    // sound arrives; it left when the hub was M r further back, r the way it travelled:
    // r^2 = (x + M r)^2 + y^2.
    const double s = observer.Distance, m = flightMach;
    const double c = std::cos(observer.AngleRad), sn = std::sin(observer.AngleRad);
    const double r = s * (m * c + std::sqrt(1 - m * m * sn * sn)) / (1 - m * m);
    distance = r;
    angleRad = std::atan2(s * sn, s * c + m * r);
}

ToneResult ToneNoise(const NoiseBlade& blade, const analysis::PointResult& point, const analysis::Air& air,
                     const Observer& observer, int harmonics)
{
    ToneResult out;
    const double c0 = air.SpeedOfSound;
    const double omega = point.Rpm * 2 * Pi / 60;
    const double mx = point.Airspeed / c0;
    const std::size_t n = blade.Sections.size();
    const double tipRadius = blade.TipRadius;
    if (!point.Solved) {
        out.Outcome = ToneOutcome::UnsolvedPoint;
        return out;
    }
    bool bladeOk = n > 0 && blade.BladeCount > 0 && point.Stations.size() == n && tipRadius > 0 && Finite(tipRadius) &&
                   omega > 0 && Finite(omega) && c0 > 0 && Finite(c0) && air.Density > 0 && Finite(air.Density) &&
                   point.Airspeed >= 0 && Finite(point.Airspeed);
    for (std::size_t i = 0; bladeOk && i < n; ++i) {
        const NoiseSection& s = blade.Sections[i];
        const analysis::StationResult& st = point.Stations[i];
        bladeOk = s.Radius > 0 && s.Chord > 0 && s.ThicknessRatio >= 0 && s.Weight >= 0 && Finite(s.Radius) &&
                  Finite(s.Chord) && Finite(s.ThicknessRatio) && Finite(s.Weight) && Finite(st.ThrustPerSpan) &&
                  Finite(st.TorquePerSpan);
    }
    if (!bladeOk) {
        out.Outcome = ToneOutcome::BadBlade;
        return out;
    }
    if (!(observer.Distance > tipRadius) || !Finite(observer.Distance) || !(observer.AngleRad >= 0) ||
        !(observer.AngleRad <= Pi)) {
        out.Outcome = ToneOutcome::BadObserver;
        return out;
    }
    if (!(mx < MaxFlightMach)) {
        out.Outcome = ToneOutcome::TransonicFlight;
        return out;
    }
    if (harmonics < 1 || harmonics > MaxHarmonics) {
        out.Outcome = ToneOutcome::BadHarmonics;
        return out;
    }

    double theta = 0, r = 0;
    EmissionGeometry(observer, mx, theta, r);
    out.EmissionAngleRad = theta;
    out.EmissionDistance = r;
    const double tipMach = omega * tipRadius / c0;
    out.HelicalTipMach = std::hypot(mx, tipMach);

    const int bladeCount = blade.BladeCount;
    const double cosT = std::cos(theta), sinT = std::sin(theta);
    const double doppler = 1 - mx * cosT;
    const double diameter = 2 * tipRadius;

    // What does not change from harmonic to harmonic, per section: the loading's weight
    // (thrust seen at the angle less torque seen in the disk, as Gutin's), the thickness
    // weight (M_r^2 k_x^2 t / m^2), the chordwise wavenumber over m and the Bessel argument
    // over m.
    struct Part {
        double Load, Volume, WaveNumber, Argument;
    };
    std::vector<Part> parts(n);
    for (std::size_t i = 0; i < n; ++i) {
        const NoiseSection& s = blade.Sections[i];
        const analysis::StationResult& st = point.Stations[i];
        const double z = s.Radius / tipRadius;
        const double mr = std::hypot(mx, z * tipMach);
        const double kx1 = 2 * bladeCount * (s.Chord / diameter) * tipMach / (mr * doppler);
        parts[i].Load =
            s.Weight * (cosT / doppler * st.ThrustPerSpan - st.TorquePerSpan * c0 / (omega * s.Radius * s.Radius));
        parts[i].Volume = s.Weight / tipRadius * mr * mr * kx1 * kx1 * s.ThicknessRatio;
        parts[i].WaveNumber = kx1;
        parts[i].Argument = bladeCount * z * tipMach * sinT / doppler;
    }

    // The rms pressure of harmonic m, both senses of m together (sqrt 2 times the amplitude of
    // one), with sin(theta)/y = 1/r:
    // loading   m B omega / (2 sqrt2 pi c0 r (1 - M cos)) * sum w [T' cos/(1 - M cos) - Q' c0/(omega r^2)] J Psi_L
    // thickness rho c0^2 B D / (4 sqrt2 pi r (1 - M cos)) * sum w/R M_r^2 k_x^2 t J Psi_V.
    const double loadFactor = bladeCount * omega / (2 * Sqrt2 * Pi * c0 * r * doppler);
    const double volumeFactor = air.Density * c0 * c0 * bladeCount * diameter / (4 * Sqrt2 * Pi * r * doppler);
    out.Harmonics.reserve(static_cast<std::size_t>(harmonics));
    std::vector<double> levels, levelsA;
    for (int m = 1; m <= harmonics; ++m) {
        const int order = m * bladeCount;
        double load = 0, volume = 0;
        for (const Part& p : parts) {
            const double j = std::cyl_bessel_j(static_cast<double>(order), m * p.Argument);
            const double k = m * p.WaveNumber;
            load += p.Load * j * LoadingShape(k);
            volume += p.Volume * m * m * j * ThicknessShape(k);
        }
        ToneHarmonic h;
        h.Number = m;
        h.FrequencyHz = order * omega / (2 * Pi) / (observer.OnGround ? doppler : 1);
        h.LoadingPa = std::fabs(m * loadFactor * load);
        h.ThicknessPa = std::fabs(volumeFactor * volume);
        // Thickness noise is real where loading noise is imaginary: they add in quadrature.
        h.PressurePa = std::hypot(h.LoadingPa, h.ThicknessPa);
        if (!Finite(h.PressurePa)) {
            // Loads or a blade beyond anything that turns: no level rather than an infinite one.
            out.Outcome = ToneOutcome::BadBlade;
            out.Harmonics.clear();
            return out;
        }
        h.Level = PressureLevel(h.PressurePa);
        h.LevelA = std::max(h.Level + AWeightingDb(h.FrequencyHz), QuietestLevel);
        levels.push_back(h.Level);
        levelsA.push_back(h.LevelA);
        out.Harmonics.push_back(h);
    }
    out.Level = SumOfLevels(levels);
    out.LevelA = SumOfLevels(levelsA);
    return out;
}

}  // namespace tarvex::acoustics
