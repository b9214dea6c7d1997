#include "StrengthTable.h"

#include <cmath>
#include <cstdio>
#include <limits>

namespace tarvex::structure {

const std::vector<StrengthColumn>& StrengthColumns()
{
    static const std::vector<StrengthColumn> columns = {
        {"Radius", "Radius", Quantity::ShortLength},
        {"Chord", "Chord", Quantity::ShortLength},
        {"CentrifugalForce", "Pull", Quantity::Force},
        {"ThrustMoment", "Thrust moment", Quantity::BendingMoment},
        {"TorqueMoment", "Torque moment", Quantity::BendingMoment},
        {"Tension", "Centrifugal", Quantity::Stress},
        {"MaxTension", "Tension", Quantity::Stress},
        {"MaxCompression", "Compression", Quantity::Stress},
        {"SafetyFactor", "Safety factor", Quantity::None},
    };
    return columns;
}

std::vector<double> StrengthRow(const BeamStation& station, const StationStress& stress, UnitSystem units)
{
    const double si[] = {station.Radius,
                         station.Chord,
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

std::vector<StrengthLine> StrengthSummary(const StrengthReport& report, UnitSystem units)
{
    const auto with = [&](Quantity q, double si) {
        return StrengthNumber(FromCoherentSI(q, si, units)) + " " + UnitSymbol(q, units);
    };
    const Material& m = report.Wood;
    std::vector<StrengthLine> lines = {
        {"Material", m.Name},
        {"Values", m.Source, true},
        {"Density", with(Quantity::MaterialDensity, m.Density)},
        {"Tension along the grain", with(Quantity::Stress, m.TensionParallel)},
        {"Compression along the grain", with(Quantity::Stress, m.CompressionParallel)},
        {"Blade mass", with(Quantity::Mass, report.Blade.BladeMass)},
        {"Propeller mass", with(Quantity::Mass, report.Blade.PropellerMass)},
        {"Moment of inertia", with(Quantity::RotaryInertia, report.Blade.PropellerInertia)},
    };
    for (const CaseStrength& c : report.Cases) {
        std::string value;
        if (!c.Case.Found) {
            value = "no operating point found";
        } else {
            value = StrengthNumber(c.Case.Rpm) + " RPM at " + with(Quantity::Airspeed, c.Case.Airspeed) + ", thrust " +
                    with(Quantity::Force, c.Case.Thrust) + ", ";
            if (c.Weakest >= 0) {
                value += "smallest safety factor " + StrengthNumber(c.MinSafetyFactor) + " at " +
                         with(Quantity::ShortLength, c.Stations[static_cast<std::size_t>(c.Weakest)].Radius);
            } else {
                value += "no stress";
            }
        }
        lines.push_back({c.Case.Name, value});
    }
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
