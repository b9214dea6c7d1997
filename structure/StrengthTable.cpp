#include "StrengthTable.h"

#include "OperatingCases.h"

#include <cmath>
#include <cstdio>
#include <limits>

namespace tarvex::structure {

const std::vector<StrengthColumn>& StrengthColumns()
{
    static const std::vector<StrengthColumn> columns = {
        {"Radius", "Radius", Quantity::ShortLength},
        {"Chord", "Chord", Quantity::ShortLength},
        {"ThicknessRatio", "Thickness ratio", Quantity::None},
        {"CentrifugalForce", "Centrifugal force", Quantity::Force},
        {"ThrustMoment", "Thrust moment", Quantity::BendingMoment},
        {"TorqueMoment", "Torque moment", Quantity::BendingMoment},
        // Stresses, not the wood's strengths: the largest of the section, and the part of them
        // that is the centrifugal force alone.
        {"Tension", "Centrifugal stress", Quantity::Stress},
        {"MaxTension", "Tensile stress", Quantity::Stress},
        {"MaxCompression", "Compressive stress", Quantity::Stress},
        {"SafetyFactor", "Safety factor", Quantity::None},
    };
    return columns;
}

std::vector<std::vector<std::string>> StrengthHeadingRows(UnitSystem units)
{
    std::vector<std::vector<std::string>> rows(3);
    for (const StrengthColumn& column : StrengthColumns()) {
        const std::string heading = column.Heading;
        const std::size_t space = heading.rfind(' ');
        rows[0].push_back(space == std::string::npos ? "" : heading.substr(0, space));
        rows[1].push_back(space == std::string::npos ? heading : heading.substr(space + 1));
        rows[2].push_back(UnitSymbol(column.What, units));
    }
    return rows;
}

std::vector<double> StrengthRow(const BeamStation& station, const StationStress& stress, UnitSystem units)
{
    const double si[] = {station.Radius,
                         station.Chord,
                         station.ThicknessRatio,
                         stress.CentrifugalForce,
                         stress.ThrustMoment,
                         stress.TorqueMoment,
                         stress.Tension,
                         stress.MaxTension,
                         stress.MaxCompression,
                         stress.Loaded ? stress.SafetyFactor : std::numeric_limits<double>::quiet_NaN()};
    std::vector<double> row;
    const std::vector<StrengthColumn>& columns = StrengthColumns();
    for (std::size_t i = 0; i < columns.size(); ++i)
        row.push_back(columns[i].What == Quantity::None ? si[i] : FromCoherentSI(columns[i].What, si[i], units));
    return row;
}

std::string StrengthNumber(double value)
{
    if (!std::isfinite(value))
        return "-";
    char text[64];
    if (std::fabs(value) < 1e-9)  // rounding left over where loads cancel, at the tip
        return "0";
    if (std::fabs(value) >= 1000)
        std::snprintf(text, sizeof text, "%.0f", value);
    else
        std::snprintf(text, sizeof text, "%.4g", value);
    return text;
}

std::vector<std::string> StrengthRowTexts(const BeamStation& station, const StationStress& stress, UnitSystem units)
{
    std::vector<std::string> texts;
    for (const double v : StrengthRow(station, stress, units))
        texts.push_back(StrengthNumber(v));
    return texts;
}

bool SafetyFactorBreaks(double factor) { return factor < 1; }

bool SafetyFactorBelowRequired(double factor) { return factor < RequiredSafetyFactor; }

std::string SafetyFactorWarning(double factor)
{
    if (SafetyFactorBreaks(factor))
        return "below 1: the blade would break in this case by this check";
    if (SafetyFactorBelowRequired(factor))
        return "below the factor of " + StrengthNumber(RequiredSafetyFactor) + " the explorer requires";
    return {};
}

std::vector<StrengthLine> StrengthSummary(const StrengthReport& report, UnitSystem units)
{
    const auto with = [&](Quantity q, double si) {
        return StrengthNumber(FromCoherentSI(q, si, units)) + " " + UnitSymbol(q, units);
    };
    const Material& m = report.Wood;
    const BladeStructure& blade = report.Blade;
    // The mass a builder weighs includes the hub, whose size is ours, not theirs: say it.
    const std::string hub = blade.Hub.Radius > 0 && blade.Hub.Height > 0
                                ? " and a hub cylinder " + with(Quantity::ShortLength, 2 * blade.Hub.Radius) +
                                      " across, " + with(Quantity::ShortLength, blade.Hub.Height) + " long"
                                : " and no hub";
    std::vector<StrengthLine> lines = {
        {"Material", m.Name},
        {"Values", m.Source, true},
        {"Density", with(Quantity::MaterialDensity, m.Density)},
        {"Tensile strength along the grain", with(Quantity::Stress, m.TensionParallel)},
        {"Compressive strength along the grain", with(Quantity::Stress, m.CompressionParallel)},
        {"Blade mass", with(Quantity::Mass, blade.BladeMass)},
        {"Propeller mass",
         with(Quantity::Mass, blade.PropellerMass) + " (" + std::to_string(blade.BladeCount) + " blades" + hub + ")"},
        {"Moment of inertia", with(Quantity::RotaryInertia, blade.PropellerInertia)},
    };
    for (const CaseStrength& c : report.Cases) {
        std::string value;
        if (!c.Case.Found) {
            value = "no operating point found";
        } else {
            value = StrengthNumber(c.Case.Rpm) + " RPM at " + with(Quantity::Airspeed, c.Case.Airspeed);
            // The end of the full-throttle sweep, read easily as the airplane's top speed: it is
            // most often an over-speed the engine would not be run at.
            if (c.Case.Name == HighestRpmCase && report.RatedRpm > 0) {
                const double over = std::round(c.Case.Rpm) - std::round(report.RatedRpm);
                value += over > 0
                             ? ", the highest RPM of the full-throttle sweep (over-speed, " + StrengthNumber(over) +
                                   " RPM above the rated " + StrengthNumber(report.RatedRpm) + ")"
                             : ", the highest RPM of the full-throttle sweep (not above the rated " +
                                   StrengthNumber(report.RatedRpm) + ")";
            }
            value += ", thrust " + with(Quantity::Force, c.Case.Thrust) + ", ";
            if (c.Weakest >= 0) {
                value += "smallest safety factor " + StrengthNumber(c.MinSafetyFactor) + " at " +
                         with(Quantity::ShortLength, c.Stations[static_cast<std::size_t>(c.Weakest)].Radius);
                if (const std::string warning = SafetyFactorWarning(c.MinSafetyFactor); !warning.empty())
                    value += " (" + warning + ")";
            } else {
                value += "no stress";
            }
        }
        lines.push_back({c.Case.Name, value});
    }
    lines.push_back({"Safety factor",
                     "the wood's strength over the largest stress along the grain, against " +
                         std::string(m.Name == UserMaterialName ? "the strengths given for the material"
                                                                : "the handbook's average clear-wood strengths") +
                         ", with no allowance for knots, glue lines, moisture or fatigue. Torsion, shear and the hub "
                         "are not checked"});
    lines.push_back({"Tip", "nothing outboard loads it, so its stresses are 0 and it has no safety factor (\"-\"). A "
                            "compressive stress of 0 elsewhere means the centrifugal pull keeps the whole section in "
                            "tension"});
    lines.push_back({"Weick's rule", WeickText(report.Weick, units)});
    lines.push_back({"Weick's rule from", WeickRuleSource, true});
    return lines;
}

std::string WeickBandText(WeickBand band)
{
    switch (band) {
    case WeickBand::Below170000: return "below 170000";
    case WeickBand::To210000: return "170000 to 210000";
    case WeickBand::To240000: return "210000 to 240000";
    case WeickBand::Beyond: break;
    }
    return "above 240000";
}

const char* WeickVerdictName(WeickVerdict verdict)
{
    switch (verdict) {
    case WeickVerdict::Named: return "named";
    case WeickVerdict::TooWeak: return "too weak";
    case WeickVerdict::NotNamed: return "not named";
    case WeickVerdict::Beyond: break;
    }
    return "beyond the rule's range";
}

std::string WeickText(const WeickOpinion& weick, UnitSystem units)
{
    if (!weick.Found)
        return "no operating point found";
    std::string text = StrengthNumber(weick.DiameterInches) + " in";
    if (units == UnitSystem::SI)
        text = StrengthNumber(FromCoherentSI(Quantity::ShortLength, weick.Diameter, units)) + " " +
               UnitSymbol(Quantity::ShortLength, units) + " (" + text + ")";
    text += " x " + StrengthNumber(weick.Rpm) + " RPM (" + weick.RpmCase + ") = " + StrengthNumber(weick.Product) +
            " in x RPM, ";
    if (weick.Band == WeickBand::Beyond) {
        text += "above 240000, beyond the rule's range: it names no wood";
    } else {
        text += "band " + WeickBandText(weick.Band) + ": ";
        for (std::size_t i = 0; i < weick.Woods.size(); ++i)
            text += (i == 0 ? "" : i + 1 == weick.Woods.size() ? " or " : ", ") + weick.Woods[i];
    }
    text += "; " + (weick.Material == UserMaterialName ? std::string("a material of your own") : weick.Material);
    switch (weick.Verdict) {
    case WeickVerdict::Named: return text + " is named for it";
    case WeickVerdict::TooWeak:
        return text + " is too weak for it (named only " +
               (weick.MaterialBand == WeickBand::Below170000 ? std::string("below 170000")
                                                             : std::string("below 210000")) +
               ")";
    case WeickVerdict::NotNamed: return text + " is not named by Weick's rule";
    case WeickVerdict::Beyond: break;
    }
    return text + " is beyond the rule's range";
}

}  // namespace tarvex::structure
