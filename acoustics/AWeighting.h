#pragma once

#include <vector>

namespace tarvex::acoustics {

/// Reference pressure of sound pressure levels in air, Pa.
inline constexpr double ReferencePressure = 20e-6;

/// Levels below this are shown as this: a tone of zero pressure (an observer on the axis of a
/// static propeller) has no finite level, and nothing this faint is heard.
inline constexpr double QuietestLevel = -100;

/// Sound pressure level, dB re 20 uPa, of an rms pressure in Pa; QuietestLevel at the least.
double PressureLevel(double rmsPascal);

/// The A-weighting of IEC 61672-1:2013 at `hertz`, dB: the closed form of its annex E, with the
/// constant that makes it 0 dB at 1 kHz.
double AWeightingDb(double hertz);

/// The level of tones heard together: 10 log10 of the sum of 10^(L/10) over the levels above
/// QuietestLevel; QuietestLevel for none.
double SumOfLevels(const std::vector<double>& levels);

}  // namespace tarvex::acoustics
