#pragma once

#include <cmath>
#include <optional>

namespace tarvex::analysis {

/// The root of `f` between a and b, where f(a) = fa and f(b) = fb have opposite signs, by the
/// Illinois variant of regula falsi: the middle of the last bracket once it is narrower than
/// `tolerance`, or a point where f is 0. Nothing when f gives a value that is not finite (a
/// point without a solution), which leaves the root unknown.
template <typename F>
std::optional<double> IllinoisRoot(F f, double a, double fa, double b, double fb, double tolerance)
{
    int side = 0;
    for (int i = 0; i < 200 && std::fabs(b - a) > tolerance; ++i) {
        const double c = (a * fb - b * fa) / (fb - fa);
        const double fc = f(c);
        if (!std::isfinite(fc))
            return std::nullopt;
        if (fc == 0)
            return c;
        if ((fc > 0) == (fa > 0)) {
            a = c;
            fa = fc;
            if (side == -1)
                fb *= 0.5;
            side = -1;
        } else {
            b = c;
            fb = fc;
            if (side == 1)
                fa *= 0.5;
            side = 1;
        }
    }
    return 0.5 * (a + b);
}

}  // namespace tarvex::analysis
