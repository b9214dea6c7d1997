#include "CubicSpline.h"

#include <algorithm>
#include <stdexcept>

namespace tarvex::geometry {

CubicSpline::CubicSpline(std::vector<double> x, std::vector<double> y) : x_(std::move(x)), y_(std::move(y))
{
    const std::size_t n = x_.size();
    if (n < 4 || y_.size() != n)
        throw std::invalid_argument("a not-a-knot spline needs four or more knots with a value each");
    std::vector<double> h(n - 1);
    for (std::size_t i = 0; i + 1 < n; ++i) {
        h[i] = x_[i + 1] - x_[i];
        if (!(h[i] > 0))
            throw std::invalid_argument("spline knots must increase");
    }
    // Continuity of the slope at the inner knots:
    //   h[i-1] M[i-1] + 2 (h[i-1] + h[i]) M[i] + h[i] M[i+1] = r[i],  i = 1 .. n-2.
    // Not-a-knot (third derivative continuous at knots 1 and n-2) gives M[0] and M[n-1] in
    // terms of their neighbours; substituting them keeps the system tridiagonal in M[1..n-2].
    const std::size_t k = n - 2;
    std::vector<double> sub(k), diag(k), sup(k), rhs(k);
    for (std::size_t i = 1; i + 1 < n; ++i) {
        const std::size_t row = i - 1;
        sub[row] = h[i - 1];
        diag[row] = 2 * (h[i - 1] + h[i]);
        sup[row] = h[i];
        rhs[row] = 6 * ((y_[i + 1] - y_[i]) / h[i] - (y_[i] - y_[i - 1]) / h[i - 1]);
    }
    // M[0] = ((h0 + h1) M[1] - h0 M[2]) / h1
    const double h0 = h[0], h1 = h[1];
    diag[0] += sub[0] * (h0 + h1) / h1;
    sup[0] -= sub[0] * h0 / h1;
    // M[n-1] = ((ha + hb) M[n-2] - hb M[n-3]) / ha with ha = h[n-3], hb = h[n-2]
    const double ha = h[n - 3], hb = h[n - 2];
    diag[k - 1] += sup[k - 1] * (ha + hb) / ha;
    sub[k - 1] -= sup[k - 1] * hb / ha;

    // Thomas algorithm.
    for (std::size_t i = 1; i < k; ++i) {
        const double w = sub[i] / diag[i - 1];
        diag[i] -= w * sup[i - 1];
        rhs[i] -= w * rhs[i - 1];
    }
    m_.assign(n, 0);
    m_[k] = rhs[k - 1] / diag[k - 1];
    for (std::size_t i = k - 1; i-- > 0;)
        m_[i + 1] = (rhs[i] - sup[i] * m_[i + 2]) / diag[i];
    m_[0] = ((h0 + h1) * m_[1] - h0 * m_[2]) / h1;
    m_[n - 1] = ((ha + hb) * m_[n - 2] - hb * m_[n - 3]) / ha;
}

double CubicSpline::operator()(double x) const
{
    const std::size_t n = x_.size();
    std::size_t i = static_cast<std::size_t>(std::upper_bound(x_.begin(), x_.end(), x) - x_.begin());
    i = std::clamp<std::size_t>(i, 1, n - 1) - 1;
    const double h = x_[i + 1] - x_[i];
    const double a = (x_[i + 1] - x) / h;
    const double b = (x - x_[i]) / h;
    return a * y_[i] + b * y_[i + 1] + ((a * a * a - a) * m_[i] + (b * b * b - b) * m_[i + 1]) * h * h / 6;
}

}  // namespace tarvex::geometry
