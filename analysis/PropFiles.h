#pragma once

#include "Blade.h"
#include "SectionPolar.h"

#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace tarvex::analysis {

/// A file that cannot be read: what() names the line and what is wrong with it.
class FileFormatError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

/// A propeller as a QPROP propeller file describes it, SI units.
struct QpropPropeller {
    std::string Name;
    int BladeCount = 2;
    double TipRadius = 0;  ///< m; the last station's radius when the file gives none
    QpropPolarData DefaultPolar;
    struct Station {
        double Radius = 0, Chord = 0, BetaRad = 0;  ///< m, m, radians
        QpropPolarData Polar;
    };
    std::vector<Station> Stations;
};

/// Reads a QPROP propeller file (format of QPROP's user guide: name line; blade count and
/// optional radius; CL0 CL_a; CLmin CLmax; CD0 CD2u CD2l CLCD0; REref REexp; Rfac Cfac Bfac;
/// Radd Cadd Badd; then one line per station, r chord beta and optionally that station's own
/// polar values). Blank lines and lines starting with '#' are skipped, and text after '!'
/// is a comment. Throws FileFormatError naming the line.
QpropPropeller ReadQpropPropeller(std::string_view text);

/// The blade QPROP analyses for this file: 25 equal elements between the end stations.
Blade QpropBlade(const QpropPropeller& prop, double hubRadius = 0);
inline constexpr int QpropElementCount = 25;

/// Writes a QPROP propeller file. Lengths are written in inches with Rfac = Cfac = 0.0254
/// when `inches`, else in metres with factors of 1. `comment` lines go first, after '#'.
std::string WriteQpropPropeller(const QpropPropeller& prop, bool inches, const std::vector<std::string>& comment);

/// Reads one polar as XFOIL's PACC command or XFLR5's export writes it: header lines with
/// "Mach = ... Re = ..." (Re possibly written "0.500 e 6"), a line of dashes, then rows
/// alpha (degrees) CL CD and further columns. Throws FileFormatError naming the line.
PolarTable ReadPolarFile(std::string_view text);

/// Polars of one section from several files: each must hold another Reynolds number, or which
/// of two at the same number counted would depend on the order of the files. Throws
/// FileFormatError naming the number.
void CheckPolarTables(const std::vector<PolarTable>& tables);

/// The parametric QPROP polar nearest Tarvex's section over its attached range: the same
/// lift line, minimum drag at CL0, and each branch's quadratic fitted by least squares to the
/// section's drag law between CL0 and the stall limit. Reynolds number and exponent are the
/// section's.
QpropPolarData FitQpropPolar(const TarvexSectionPolar& section);

/// A JSBSim propeller file: thrust and power coefficients against advance ratio,
/// C_THRUST = T/(rho n^2 D^4), C_POWER = P/(rho n^3 D^5).
struct JsbsimPropeller {
    std::string Name;
    double DiameterInches = 0;
    int BladeCount = 2;
    double IxxSlugFt2 = 0;
    double GearRatio = 1;
    std::vector<double> J, CThrust, CPower;
    std::vector<std::string> Comment;
};
std::string WriteJsbsimPropeller(const JsbsimPropeller& prop);

/// Wood density assumed for the moment of inertia: laminated birch or hard maple, the usual
/// woods of fixed-pitch propellers.
inline constexpr double WoodDensity = 650;  // kg/m^3

/// Moment of inertia of the blades about the shaft, kg m^2: each section a solid of area
/// 0.685 c t (a NACA four-digit section's area for thickness t) in wood of `density`.
double BladeInertia(const Blade& blade, double thicknessRatio, double density = WoodDensity);

}  // namespace tarvex::analysis
