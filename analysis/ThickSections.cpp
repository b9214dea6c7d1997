#include "ThickSections.h"

#include "AirfoilData.h"

#include <algorithm>
#include <cstring>
#include <vector>

namespace tarvex::analysis {

namespace {

struct FamilyRow {
    double Thickness;
    AirfoilCoefficients Coefficients;
};

/// The rows of the family of `airfoil`, thinnest first.
std::vector<FamilyRow> FamilyOf(int airfoil)
{
    const char* name = AirfoilTable.at(static_cast<std::size_t>(airfoil)).Name;
    std::vector<FamilyRow> rows;
    for (int k = 0; k < AirfoilCount; ++k) {
        const char* other = AirfoilTable[static_cast<std::size_t>(k)].Name;
        // "NACA 4415/Clark Y": the camber digits at 5 and 6, the thickness at 7 and 8.
        if (std::strncmp(name, other, 7) == 0)
            rows.push_back({((other[7] - '0') * 10 + (other[8] - '0')) / 100.0, LookUpAirfoil(k)});
    }
    std::sort(rows.begin(), rows.end(), [](const FamilyRow& a, const FamilyRow& b) { return a.Thickness < b.Thickness; });
    return rows;
}

AirfoilCoefficients Between(const AirfoilCoefficients& a, const AirfoilCoefficients& b, double w)
{
    const auto mix = [w](double x, double y) { return x + w * (y - x); };
    return {mix(a.CL0, b.CL0), mix(a.CL8, b.CL8), mix(a.CDCL0, b.CDCL0), mix(a.CDMIN, b.CDMIN), mix(a.CD8, b.CD8)};
}

}  // namespace

double HoernerThicknessFactor(double t)
{
    return 1 + 2 * t + 60 * t * t * t * t;
}

FamilySection SectionOfThickness(int airfoil, double t)
{
    const std::vector<FamilyRow> rows = FamilyOf(airfoil);
    FamilySection s;
    const FamilyRow& thinnest = rows.front();
    const FamilyRow& thickest = rows.back();
    if (!(t > thinnest.Thickness)) {
        s.Coefficients = thinnest.Coefficients;
        s.CriticalMachThickness = thinnest.Thickness;
        return s;
    }
    if (t <= thickest.Thickness) {
        std::size_t k = 1;
        while (rows[k].Thickness < t)
            ++k;
        const FamilyRow& a = rows[k - 1];
        const FamilyRow& b = rows[k];
        s.Coefficients = t == b.Thickness ? b.Coefficients
                                          : Between(a.Coefficients, b.Coefficients,
                                                    (t - a.Thickness) / (b.Thickness - a.Thickness));
        s.CriticalMachThickness = t;
        return s;
    }
    const double tc = std::min(t, 1.0);
    const AirfoilCoefficients& c = thickest.Coefficients;
    const double added = c.CDMIN * (HoernerThicknessFactor(tc) / HoernerThicknessFactor(thickest.Thickness) - 1);
    s.LiftFactor = std::max((1 - tc) / (1 - thickest.Thickness), MinThickLiftFactor);
    s.Coefficients = {s.LiftFactor * c.CL0, s.LiftFactor * c.CL8, c.CDCL0 + added, c.CDMIN + added, c.CD8 + added};
    s.CriticalMachThickness = thickest.Thickness;
    return s;
}

}  // namespace tarvex::analysis
