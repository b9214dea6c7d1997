#pragma once

#include "Materials.h"

#include <string>
#include <vector>

namespace tarvex::structure {

struct CaseStrength;

/// The bands of Weick's rule of thumb for the wood of a propeller, by the product of its
/// diameter in inches and its RPM, from the lightest duty to beyond the rule.
enum class WeickBand {
    Below170000,  ///< below 170,000: spruce will do
    To210000,     ///< from 170,000 to below 210,000: walnut, mahogany or white oak
    To240000,     ///< from 210,000 to 240,000: birch or hickory
    Beyond,       ///< above 240,000: the rule names no wood
};

/// What the rule says of one material at one band.
enum class WeickVerdict {
    Named,     ///< the rule names the wood for this band or a harder one
    TooWeak,   ///< the rule names the wood only for a lighter band
    NotNamed,  ///< the rule does not name the material (hard maple, ash, a material of the user's own)
    Beyond,    ///< the product lies above every band: the rule says nothing of any wood
};

/// Weick's rule for one propeller, a second opinion on the choice of wood beside the safety
/// factors (which it does not change).
struct WeickOpinion {
    bool Found = false;   ///< false when no case has an RPM to take
    std::string RpmCase;  ///< the case whose RPM is taken
    double Rpm = 0;       ///< propeller RPM
    double Diameter = 0;  ///< m
    double DiameterInches = 0;
    double Product = 0;  ///< diameter in inches times RPM, to the nearest whole number
    WeickBand Band = WeickBand::Beyond;
    /// The table's woods (Woods() names) the rule names for this band or a harder one,
    /// the lightest duty first; empty beyond the rule.
    std::vector<std::string> Woods;
    std::string Material;  ///< the material's name
    WeickVerdict Verdict = WeickVerdict::NotNamed;
    WeickBand MaterialBand = WeickBand::Beyond;  ///< the hardest duty the rule names the material for
};

/// Where the rule comes from.
inline constexpr const char* WeickRuleSource =
    "F. E. Weick, \"Simplified Propeller Design for Low-Powered Airplanes\", NACA Technical Note 212, January "
    "1925 (reprinted by the EAA, 1960), its wood rule as a builder quotes it at "
    "https://www.homebuiltairplanes.com/forums/threads/wood-type-for-wood-prop.36881/ (the note itself was not at "
    "hand)";

/// The band of a diameter-in-inches x RPM product (whole number): 170,000 belongs to the
/// middle band ("from there"), 210,000 and 240,000 to the band of birch and hickory.
WeickBand WeickBandOf(double product);

/// The rule for a propeller of `diameter` m at `rpm` in `material`.
WeickOpinion WeickRule(double diameter, double rpm, const Material& material);

/// The rule at the highest RPM of the cases found; not Found when none was found.
WeickOpinion WeickRuleOfCases(double diameter, const std::vector<CaseStrength>& cases, const Material& material);

}  // namespace tarvex::structure
