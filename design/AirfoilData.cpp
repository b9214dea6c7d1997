#include "AirfoilData.h"

#include "NumberFormat.h"

#include <cmath>

namespace tarvex {

const std::array<AirfoilRow, AirfoilCount> AirfoilTable = {{
    {"NACA 1408", 0.1f, 1.0f, 0.0091f, 0.0088f, 0.023f},
    {"NACA 1410", 0.1f, 0.9f, 0.0094f, 0.0093f, 0.0175f},
    {"NACA 1412", 0.15f, 0.975f, 0.0098f, 0.00975f, 0.018f},
    {"NACA 2408", 0.2f, 1.05f, 0.0095f, 0.009f, 0.024f},
    {"NACA 2410", 0.2f, 1.0f, 0.01f, 0.0095f, 0.019f},
    {"NACA 2412", 0.25f, 1.0f, 0.01f, 0.0098f, 0.0175f},
    {"NACA 2415", 0.2f, 0.95f, 0.0104f, 0.0102f, 0.0165f},
    {"NACA 2418", 0.25f, 0.9f, 0.0106f, 0.0105f, 0.0165f},
    {"NACA 2421", 0.152f, 0.8f, 0.012f, 0.0118f, 0.0206f},
    {"NACA 2424", 0.15f, 0.8f, 0.013f, 0.0128f, 0.024f},
    {"NACA 4412", 0.4f, 1.15f, 0.0115f, 0.01f, 0.017f},
    {"NACA 4415/Clark Y", 0.4f, 1.1f, 0.0115f, 0.0106f, 0.0155f},
    {"NACA 4418", 0.35f, 1.03f, 0.012f, 0.0113f, 0.017f},
    {"NACA 4421", 0.3f, 0.95f, 0.0125f, 0.012f, 0.022f},
    {"NACA 4424", 0.27f, 0.8f, 0.0133f, 0.0132f, 0.023f},
}};

AirfoilCoefficients LookUpAirfoil(int airfoil)
{
    const AirfoilRow& row = AirfoilTable.at(static_cast<std::size_t>(airfoil));
    return {row.CL0, row.CL8, row.CDCL0, row.CDMIN, row.CD8};
}

AirfoilPolar DeriveAirfoilPolar(const AirfoilCoefficients& c, double alphaDegrees)
{
    AirfoilPolar p;
    // Lift is linear through (0 deg, CL0) and (8 deg, CL8).
    p.LiftSlope = (c.CL8 - c.CL0) * 0.125;
    p.DesignCL = p.LiftSlope * alphaDegrees + c.CL0;
    // Drag polar CD = CDMIN + factor * |CL - CL0|^exponent, fitted through (0, CDCL0) and (CL8, CD8).
    p.DragRatioLog = std::log(std::fabs((c.CD8 - c.CDMIN) / (c.CDCL0 - c.CDMIN)));
    p.LiftRatioLog = std::log(std::fabs((c.CL8 - c.CL0) / c.CL0));
    p.PolarExponent = p.DragRatioLog / p.LiftRatioLog;
    p.PolarFactor = (c.CD8 - c.CDMIN) / std::pow(std::fabs(c.CL8 - c.CL0), p.PolarExponent);
    p.DesignCD = std::pow(std::fabs(p.DesignCL - c.CL0), p.PolarExponent) * p.PolarFactor + c.CDMIN;
    return p;
}

std::string AirfoilReadout(int airfoil, const std::string& decimalSeparator)
{
    const AirfoilCoefficients c = LookUpAirfoil(airfoil);
    const auto f = [&](double v) { return FormatFloat("#.#####", v, decimalSeparator); };
    return std::string(AirfoilTable.at(static_cast<std::size_t>(airfoil)).Name) + ": CL0=" + f(c.CL0) +
           ",  CL8=" + f(c.CL8) + ",  CDCL0=" + f(c.CDCL0) + ",  CDMIN=" + f(c.CDMIN) + ",  CD8=" + f(c.CD8);
}

}  // namespace tarvex
