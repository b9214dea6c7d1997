#pragma once

#include <vector>

namespace tarvex::geometry {

/// Interpolating cubic spline with not-a-knot ends: the first two and the last two intervals
/// are each one cubic. Unlike a natural spline (zero curvature forced at the ends) it
/// reproduces any cubic exactly, so a value that is a polynomial of degree three or less along
/// the blade comes back exact between stations, not just at them.
class CubicSpline {
public:
    CubicSpline() = default;
    /// Knots `x` strictly increasing, at least four of them, with values `y`.
    CubicSpline(std::vector<double> x, std::vector<double> y);

    /// Value at `x`; beyond the ends the end cubics are extended.
    double operator()(double x) const;

    const std::vector<double>& Knots() const { return x_; }

private:
    std::vector<double> x_;
    std::vector<double> y_;
    std::vector<double> m_;  // second derivative at each knot
};

}  // namespace tarvex::geometry
