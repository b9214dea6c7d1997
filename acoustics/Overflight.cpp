#include "Overflight.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <numbers>
#include <utility>

namespace tarvex::acoustics {

namespace {
constexpr double Pi = std::numbers::pi;
constexpr double Degree = Pi / 180;
}  // namespace

OverflightResult Overflight(const NoiseBlade& blade, const analysis::PointResult& point, const analysis::Air& air,
                            double height, int harmonics)
{
    OverflightResult out;
    out.Height = height;
    if (!(height > 0) || !std::isfinite(height)) {
        out.Outcome = ToneOutcome::BadObserver;
        return out;
    }
    auto at = [&](double angle) {
        return ToneNoise(blade, point, air, {height / std::sin(angle), angle, true}, harmonics);
    };
    // An angle without a result is heard by no one: its level must never win over a real one,
    // as a default 0 dB(A) would over the -96.6 dB(A) of a high, slow overflight.
    const auto heard = [](const ToneResult& t) {
        return t.Outcome == ToneOutcome::Success ? t.LevelA : -std::numeric_limits<double>::infinity();
    };
    // The ends of the path (the propeller far away ahead or behind) are never the loudest:
    // the grid runs from 1 to 179 degrees.
    double best = 0;
    ToneResult loudest = at(90 * Degree);
    if (loudest.Outcome != ToneOutcome::Success) {
        out.Outcome = loudest.Outcome;
        return out;
    }
    best = 90 * Degree;
    for (int d = 1; d < 180; d += 2) {
        ToneResult t = at(d * Degree);
        if (heard(t) > loudest.LevelA) {
            loudest = std::move(t);
            best = d * Degree;
        }
    }
    // Golden-section search within the grid cells either side of the loudest point.
    const double g = (std::sqrt(5.0) - 1) / 2;
    double a = std::max(best - 2 * Degree, 0.5 * Degree), b = std::min(best + 2 * Degree, 179.5 * Degree);
    double x1 = b - g * (b - a), x2 = a + g * (b - a);
    double f1 = heard(at(x1)), f2 = heard(at(x2));
    while (b - a > 0.01 * Degree) {
        if (f1 > f2) {
            b = x2;
            x2 = x1;
            f2 = f1;
            x1 = b - g * (b - a);
            f1 = heard(at(x1));
        } else {
            a = x1;
            x1 = x2;
            f1 = f2;
            x2 = a + g * (b - a);
            f2 = heard(at(x2));
        }
    }
    ToneResult refined = at(0.5 * (a + b));
    if (heard(refined) > loudest.LevelA) {
        loudest = std::move(refined);
        best = 0.5 * (a + b);
    }
    out.LevelA = loudest.LevelA;
    out.AngleRad = best;
    out.Loudest = std::move(loudest);
    return out;
}

}  // namespace tarvex::acoustics
