#include "AWeighting.h"

#include <algorithm>
#include <cmath>

namespace tarvex::acoustics {

double PressureLevel(double rmsPascal)
{
    const double floor = ReferencePressure * std::pow(10.0, QuietestLevel / 20);
    if (!(rmsPascal > floor))
        return QuietestLevel;
    return 20 * std::log10(rmsPascal / ReferencePressure);
}

double AWeightingDb(double hertz)
{
    // The pole frequencies of IEC 61672-1, annex E (E.1 to E.6), Hz.
    constexpr double f1 = 20.598997, f2 = 107.65265, f3 = 737.86223, f4 = 12194.217;
    // A(1 kHz) of the bare pole product, so that the weighting is 0 dB there (annex E's A1000).
    constexpr double a1000 = -2.000;
    if (!(hertz > 0))
        return QuietestLevel;
    const double ff = hertz * hertz;
    const double ra =
        f4 * f4 * ff * ff / ((ff + f1 * f1) * std::sqrt((ff + f2 * f2) * (ff + f3 * f3)) * (ff + f4 * f4));
    return std::max(20 * std::log10(ra) - a1000, QuietestLevel);
}

double SumOfLevels(const std::vector<double>& levels)
{
    // Tones at the floor stand for silence, not for sounds of that level.
    double sum = 0;
    for (double l : levels)
        if (l > QuietestLevel)
            sum += std::pow(10.0, l / 10);
    return sum > 0 ? std::max(10 * std::log10(sum), QuietestLevel) : QuietestLevel;
}

}  // namespace tarvex::acoustics
