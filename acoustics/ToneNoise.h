#pragma once

#include "Air.h"
#include "Blade.h"
#include "BladeAnalysis.h"
#include "InputRanges.h"

#include <vector>

namespace tarvex::acoustics {

/// One element of the blade as the noise sees it. SI units.
struct NoiseSection {
    double Radius = 0;          ///< m
    double Chord = 0;           ///< m
    double ThicknessRatio = 0;  ///< largest thickness over chord
    double Weight = 0;          ///< m of span the element stands for
};

/// The blade of an analysed propeller with the thickness of its sections: the elements of the
/// analysis, in its order, so that the loads of its stations belong to them one by one.
struct NoiseBlade {
    int BladeCount = 2;
    double TipRadius = 0;  ///< m
    std::vector<NoiseSection> Sections;
};

/// The analysis's blade with one thickness ratio for every section.
NoiseBlade NoiseBladeOf(const analysis::Blade& blade, double thicknessRatio);

/// The thickness ratio of Tarvex's section `airfoil` (0 to 14): the last two digits of its NACA
/// four-digit name, in percent of the chord ("NACA 4415/Clark Y" is 15 %).
double AirfoilThicknessRatio(int airfoil);

/// Where the tone is heard: distance from the hub and angle from the propeller's axis,
/// 0 straight ahead (the direction of flight), 180 degrees straight behind, both taken at the
/// moment the sound arrives (where a microphone is, not where the sound left the blade).
struct Observer {
    double Distance = 0;  ///< m
    double AngleRad = 0;
    /// True for an observer standing on the ground while the propeller flies past: the tones
    /// reach it raised in frequency by the Doppler factor. False for one moving with the
    /// propeller (a wind-tunnel microphone, the cabin), which hears the blade-passage frequencies.
    bool OnGround = false;
};

/// One harmonic of the blade-passage frequency.
struct ToneHarmonic {
    int Number = 0;          ///< 1 for the blade-passage frequency
    double FrequencyHz = 0;  ///< as the observer hears it
    double LoadingPa = 0;    ///< rms pressure of the loading noise alone
    double ThicknessPa = 0;  ///< rms pressure of the thickness noise alone
    double PressurePa = 0;   ///< rms pressure of both together
    double Level = 0;        ///< dB re 20 uPa
    double LevelA = 0;       ///< A-weighted, dB(A)
};

enum class ToneOutcome {
    Success,
    UnsolvedPoint,    ///< the operating point has no solution for every element
    BadBlade,         ///< no section, a section of no chord or radius, loads that do not match or overflow
    BadObserver,      ///< a distance not beyond the tip radius, an angle outside 0 to 180 degrees
    TransonicFlight,  ///< flight Mach number of MaxFlightMach or more
    BadHarmonics,     ///< fewer than one harmonic or more than MaxHarmonics
};

/// Flight Mach numbers up to this are taken: the far-field solution needs the flight subsonic,
/// and no propeller Tarvex designs flies faster.
inline constexpr double MaxFlightMach = 0.9;
/// More harmonics than this are refused: beyond, every propeller's tones are far below its
/// broadband noise, which this does not predict.
inline constexpr int MaxHarmonics = static_cast<int>(analysis::HarmonicsRange.High);

/// The tones of one operating point at one observer.
struct ToneResult {
    ToneOutcome Outcome = ToneOutcome::Success;
    std::vector<ToneHarmonic> Harmonics;
    double Level = 0;             ///< all harmonics together, dB
    double LevelA = 0;            ///< all harmonics together, A-weighted, dB(A)
    double HelicalTipMach = 0;    ///< sqrt(V^2 + (omega R)^2) / a
    double EmissionAngleRad = 0;  ///< the angle at which the sound heard left the propeller
    double EmissionDistance = 0;  ///< m travelled by the sound heard
};

/// Tonal noise of `blade` at operating point `point` (an analysis of the same blade's elements)
/// in `air`, harmonic by harmonic, by Hanson's far-field frequency-domain solution for a
/// propeller in forward flight (D. B. Hanson, "Helicoidal surface theory for harmonic noise of
/// propellers in the far field", AIAA Journal 18(10), 1980, pp. 1213-1220), as its equations are
/// given for straight blades in Magliozzi, Hanson and Amiet, "Propeller and propfan noise",
/// chapter 1 of Aeroacoustics of Flight Vehicles, NASA RP-1258, 1991:
/// - loading noise from the thrust and torque per unit span of the analysis, spread evenly over
///   the chord (its chordwise transform sin(k/2)/(k/2));
/// - thickness noise from each section's thickness ratio and chord, with a parabolic thickness
///   distribution (area two thirds of thickness times chord);
/// the two are in quadrature for blades without sweep or offset. The observer's position is
/// turned into the position the sound left from; the flight Mach number shortens the waves
/// ahead and stretches them behind. Far field: the observer several diameters away.
ToneResult ToneNoise(const NoiseBlade& blade, const analysis::PointResult& point, const analysis::Air& air,
                     const Observer& observer, int harmonics = 10);

/// Angle and distance from which the sound heard at `observer` left a source moving at flight
/// Mach number `flightMach` along the axis: the propagation time times the flight speed is
/// the way the source moved meanwhile.
void EmissionGeometry(const Observer& observer, double flightMach, double& angleRad, double& distance);

}  // namespace tarvex::acoustics
