#include "WeickRule.h"

#include "Strength.h"
#include "Units.h"

#include <array>
#include <cmath>

namespace tarvex::structure {

namespace {

// Weick, F. E., "Simplified Propeller Design for Low-Powered Airplanes", NACA Technical Note 212
// (1925; reprinted by the EAA in 1960). The note was not at hand; its rule is taken as a builder
// quotes it at https://www.homebuiltairplanes.com/forums/threads/wood-type-for-wood-prop.36881/:
// "selection of wood type should be based on prop dia x rpm: below 170,000 spruce is acceptable,
// from there to 210,000 walnut, mahogany, or white oak, 210,000-240,000 birch or hickory", the
// diameter in inches. The product is a tip speed, pi D N / 720 ft/s (742, 916 and 1047 ft/s at
// the band edges), and the centrifugal stress grows with its square: a harder duty asks a
// stronger wood, and a wood the rule names for a harder duty is taken as fit for a lighter one
// too (the quote names each wood once).
// The table's "oak" is white oak, the one the rule names; hard maple and ash it does not name.
struct NamedWood {
    const char* Name;  // as Woods() names it
    WeickBand Band;    // the hardest duty the rule names it for
};

constexpr std::array<NamedWood, 6> Named = {{
    {"spruce", WeickBand::Below170000},
    {"walnut", WeickBand::To210000},
    {"mahogany", WeickBand::To210000},
    {"oak", WeickBand::To210000},
    {"birch", WeickBand::To240000},
    {"hickory", WeickBand::To240000},
}};

}  // namespace

WeickBand WeickBandOf(double product)
{
    if (product < 170000)
        return WeickBand::Below170000;
    if (product < 210000)
        return WeickBand::To210000;
    if (product <= 240000)
        return WeickBand::To240000;
    return WeickBand::Beyond;
}

WeickOpinion WeickRule(double diameter, double rpm, const Material& material)
{
    WeickOpinion w;
    w.Material = material.Name;
    if (!(diameter > 0) || !(rpm > 0) || !std::isfinite(diameter) || !std::isfinite(rpm))
        return w;
    w.Found = true;
    w.Rpm = rpm;
    w.Diameter = diameter;
    w.DiameterInches = diameter / unit_definitions::MetresPerInch;
    // The rule is stated in whole numbers, and a builder holds the shown whole number against
    // its edges: the band is that of the rounded product.
    w.Product = std::round(w.DiameterInches * rpm);
    w.Band = WeickBandOf(w.Product);
    const NamedWood* mine = nullptr;
    for (const NamedWood& n : Named) {
        if (w.Band != WeickBand::Beyond && n.Band >= w.Band)
            w.Woods.push_back(n.Name);
        // A material of the user's own is never a named wood, whatever its values.
        if (material.Name == n.Name)
            mine = &n;
    }
    if (mine)
        w.MaterialBand = mine->Band;
    if (!mine)
        w.Verdict = WeickVerdict::NotNamed;
    else if (w.Band == WeickBand::Beyond)
        w.Verdict = WeickVerdict::Beyond;
    else
        w.Verdict = mine->Band >= w.Band ? WeickVerdict::Named : WeickVerdict::TooWeak;
    return w;
}

WeickOpinion WeickRuleOfCases(double diameter, const std::vector<CaseStrength>& cases, const Material& material)
{
    // The highest RPM the blade meets is the hardest duty; normally the study's point of the
    // highest RPM (top speed or over-speed), else the highest of the cases found.
    const CaseStrength* highest = nullptr;
    for (const CaseStrength& c : cases)
        if (c.Case.Found && (!highest || c.Case.Rpm > highest->Case.Rpm))
            highest = &c;
    if (!highest) {
        WeickOpinion none;
        none.Material = material.Name;
        return none;
    }
    WeickOpinion w = WeickRule(diameter, highest->Case.Rpm, material);
    w.RpmCase = highest->Case.Name;
    return w;
}

}  // namespace tarvex::structure
