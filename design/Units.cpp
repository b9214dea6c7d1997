#include "Units.h"

#include <array>
#include <cctype>

namespace tarvex {

namespace {

using namespace unit_definitions;

// Every factor is the exact decimal its definitions give (products worked out by hand rather
// than left to double arithmetic, which could round a factor one unit in the last place away
// from its nearest double; the unit tests recompute each one from the definitions).
constexpr double KilometresPerHourPerMPH = 1.609344;                 // 5280 ft x 0.3048 m / 1000
constexpr double MillimetresPerInch = 25.4;                          // 0.3048 m / 12 x 1000
constexpr double KilowattsPerHorsepower = 0.74569987158227022;       // 550 x 0.3048 x 4.4482216152605 / 1000
constexpr double NewtonsPerMetrePerPoundPerFoot = KilogramsPerSlug;  // the same quotient
constexpr double KgPerCubicMetrePerSlugPerCubicFoot = KgPerM3PerSlugPerFt3;

// The same for the coherent units of the analysis core.
constexpr double MegapascalsPerPsi = 0.006894757293168362;       // 4.4482216152605 / 0.0254^2 / 10^6
constexpr double NewtonMetresPerInchPound = 0.1129848290276167;  // 0.0254 x 4.4482216152605

const std::array<UnitRow, 19> UnitTable = {{
    {Quantity::None, "", "", 1},
    {Quantity::Airspeed, "MPH", "km/h", KilometresPerHourPerMPH},
    {Quantity::Altitude, "ft", "m", MetresPerFoot},
    {Quantity::Power, "HP", "kW", KilowattsPerHorsepower},
    {Quantity::Speed, "ft/s", "m/s", MetresPerFoot},
    {Quantity::Length, "ft", "m", MetresPerFoot},
    {Quantity::ShortLength, "in", "mm", MillimetresPerInch},
    {Quantity::Force, "lbf", "N", NewtonsPerPoundForce},
    {Quantity::Torque, "ft·lbf", "N·m", NewtonMetresPerFootPound},
    {Quantity::ForcePerLength, "lbf/ft", "N/m", NewtonsPerMetrePerPoundPerFoot},
    {Quantity::TorquePerLength, "ft·lbf/ft", "N·m/m", NewtonsPerPoundForce},
    {Quantity::MechanicalPower, "ft·lbf/s", "W", NewtonMetresPerFootPound},
    {Quantity::Density, "slug/ft³", "kg/m³", KgPerCubicMetrePerSlugPerCubicFoot},
    {Quantity::Viscosity, "slug/(ft·s)", "Pa·s", PaSecondsPerSlugPerFootSecond},
    {Quantity::Stress, "psi", "MPa", MegapascalsPerPsi},
    {Quantity::Mass, "lb", "kg", KilogramsPerPound},
    {Quantity::RotaryInertia, "slug·ft²", "kg·m²", NewtonMetresPerFootPound},
    {Quantity::MaterialDensity, "lb/ft³", "kg/m³", KgPerM3PerPoundPerFt3},
    {Quantity::BendingMoment, "in·lbf", "N·m", NewtonMetresPerInchPound},
}};

struct ScalarField {
    const char* Name;
    double DesignResults::*Value;
    Quantity What;
};

struct StationField {
    const char* Name;
    StationArray DesignResults::*Values;
    Quantity What;
};

const std::array<ScalarField, 10> ScalarFields = {{
    {"AirDensity", &DesignResults::AirDensity, Quantity::Density},
    {"HubChord", &DesignResults::HubChord, Quantity::Length},
    {"StationSpacing", &DesignResults::StationSpacing, Quantity::Length},
    {"PowerAbsorbed", &DesignResults::PowerAbsorbed, Quantity::MechanicalPower},
    {"PowerAvailable", &DesignResults::PowerAvailable, Quantity::MechanicalPower},
    {"Diameter", &DesignResults::Diameter, Quantity::Length},
    {"TipRadius", &DesignResults::TipRadius, Quantity::Length},
    {"TorqueTotal", &DesignResults::TorqueTotal, Quantity::Torque},
    {"ThrustTotal", &DesignResults::ThrustTotal, Quantity::Force},
    {"Pitch", &DesignResults::Pitch, Quantity::ShortLength},
}};

const std::array<StationField, 13> StationFields = {{
    {"ThrustPerFoot", &DesignResults::ThrustPerFoot, Quantity::ForcePerLength},
    {"DragPerFoot", &DesignResults::DragPerFoot, Quantity::ForcePerLength},
    {"Chord", &DesignResults::Chord, Quantity::ShortLength},
    {"Vr", &DesignResults::Vr, Quantity::Speed},
    {"Vr0", &DesignResults::Vr0, Quantity::Speed},
    {"LiftPerFoot", &DesignResults::LiftPerFoot, Quantity::ForcePerLength},
    {"TorquePerFoot", &DesignResults::TorquePerFoot, Quantity::TorquePerLength},
    {"Radius", &DesignResults::Radius, Quantity::Length},
    {"StationTorque", &DesignResults::StationTorque, Quantity::Torque},
    {"StationLift", &DesignResults::StationLift, Quantity::Force},
    {"StationDrag", &DesignResults::StationDrag, Quantity::Force},
    {"StationThrust", &DesignResults::StationThrust, Quantity::Force},
    {"StationPitch", &DesignResults::StationPitch, Quantity::ShortLength},
}};

struct InputField {
    double DesignInputs::*Value;
    Quantity What;
};

const std::array<InputField, 4> InputFields = {{
    {&DesignInputs::CruiseAltitude, Quantity::Altitude},
    {&DesignInputs::CruiseAirspeed, Quantity::Airspeed},
    {&DesignInputs::CruisePower, Quantity::Power},
    {&DesignInputs::MaxTipSpeed, Quantity::Speed},
}};

}  // namespace

const char* UnitSystemName(UnitSystem units) { return units == UnitSystem::SI ? "si" : "us"; }

std::optional<UnitSystem> ParseUnitSystem(std::string_view text)
{
    if (text.size() != 2)
        return std::nullopt;
    const char a = static_cast<char>(std::tolower(static_cast<unsigned char>(text[0])));
    const char b = static_cast<char>(std::tolower(static_cast<unsigned char>(text[1])));
    if (a == 'u' && b == 's')
        return UnitSystem::US;
    if (a == 's' && b == 'i')
        return UnitSystem::SI;
    return std::nullopt;
}

const UnitRow& UnitOf(Quantity quantity)
{
    for (const UnitRow& row : UnitTable) {
        if (row.What == quantity)
            return row;
    }
    return UnitTable[0];
}

const char* UnitSymbol(Quantity quantity, UnitSystem units)
{
    const UnitRow& row = UnitOf(quantity);
    return units == UnitSystem::SI ? row.SISymbol : row.USSymbol;
}

double FromUS(Quantity quantity, double usValue, UnitSystem units)
{
    return units == UnitSystem::SI ? usValue * UnitOf(quantity).SIPerUS : usValue;
}

double ToUS(Quantity quantity, double value, UnitSystem units)
{
    return units == UnitSystem::SI ? value / UnitOf(quantity).SIPerUS : value;
}

double CoherentSIPerUS(Quantity quantity)
{
    switch (quantity) {
    case Quantity::Airspeed: return MetresPerSecondPerMph;
    case Quantity::Power: return WattsPerHorsepower;
    case Quantity::ShortLength: return MetresPerInch;
    case Quantity::Stress: return PascalsPerPsi;
    default: return UnitOf(quantity).SIPerUS;
    }
}

double FromCoherentSI(Quantity quantity, double siValue, UnitSystem units)
{
    return FromUS(quantity, siValue / CoherentSIPerUS(quantity), units);
}

double ToCoherentSI(Quantity quantity, double value, UnitSystem units)
{
    return ToUS(quantity, value, units) * CoherentSIPerUS(quantity);
}

Quantity InputQuantity(double DesignInputs::*field)
{
    for (const InputField& f : InputFields) {
        if (f.Value == field)
            return f.What;
    }
    return Quantity::None;
}

DesignInputs InputsToUS(const DesignInputs& inputs, UnitSystem units)
{
    DesignInputs us = inputs;
    for (const InputField& f : InputFields)
        us.*f.Value = ToUS(f.What, inputs.*f.Value, units);
    return us;
}

DesignInputs InputsFromUS(const DesignInputs& usInputs, UnitSystem units)
{
    DesignInputs shown = usInputs;
    for (const InputField& f : InputFields)
        shown.*f.Value = FromUS(f.What, usInputs.*f.Value, units);
    return shown;
}

Quantity ResultQuantity(std::string_view name)
{
    for (const ScalarField& f : ScalarFields) {
        if (name == f.Name)
            return f.What;
    }
    for (const StationField& f : StationFields) {
        if (name == f.Name)
            return f.What;
    }
    return Quantity::None;
}

DesignResults ResultsInUnits(const DesignResults& results, UnitSystem units)
{
    DesignResults shown = results;
    if (units == UnitSystem::US)
        return shown;
    for (const ScalarField& f : ScalarFields)
        shown.*f.Value = FromUS(f.What, results.*f.Value, units);
    for (const StationField& f : StationFields) {
        for (std::size_t s = 0; s < StationArray().size(); ++s)
            (shown.*f.Values)[s] = FromUS(f.What, (results.*f.Values)[s], units);
    }
    return shown;
}

}  // namespace tarvex
