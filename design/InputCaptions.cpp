#include "InputCaptions.h"

#include "NumberFormat.h"

namespace tarvex {

namespace {

const std::array<InputCaption, 4> USCaptions = {{
    {InputField::MaxTipSpeed, Quantity::Speed, "Max Tip Speed (feet per sec.)", "200 to 1000 fps (typical 800)"},
    {InputField::CruiseAirspeed, Quantity::Airspeed, "Cruise Airspeed (MPH)",
     "25 - 400 MPH; cruise airspeed at altitude specified below"},
    {InputField::CruiseAltitude, Quantity::Altitude, "Cruise Altitude (feet)",
     "0 - 15000 feet; cruise altitude at airspeed specified above"},
    {InputField::CruisePower, Quantity::Power, "Cruise Power (HP)",
     "10 to 500 HP; use 75% of engine sea-level HP rating"},
}};

const std::array<InputCaption, 4> SICaptions = {{
    {InputField::MaxTipSpeed, Quantity::Speed, "Max Tip Speed (m/s)", "61 to 304 m/s (typical 244)"},
    {InputField::CruiseAirspeed, Quantity::Airspeed, "Cruise Airspeed (km/h)",
     "41 - 643 km/h; cruise airspeed at altitude specified below"},
    {InputField::CruiseAltitude, Quantity::Altitude, "Cruise Altitude (m)",
     "0 - 4572 m; cruise altitude at airspeed specified above"},
    {InputField::CruisePower, Quantity::Power, "Cruise Power (kW)",
     "8 to 372 kW; use 75% of engine sea-level kW rating"},
}};

std::string* TextOf(DesignInputTexts& texts, InputField field)
{
    switch (field) {
    case InputField::MaxTipSpeed: return &texts.MaxTipSpeed;
    case InputField::CruiseAirspeed: return &texts.CruiseAirspeed;
    case InputField::CruiseAltitude: return &texts.CruiseAltitude;
    case InputField::CruisePower: return &texts.CruisePower;
    default: return nullptr;
    }
}

}  // namespace

const std::array<InputCaption, 4>& InputCaptions(UnitSystem units)
{
    return units == UnitSystem::SI ? SICaptions : USCaptions;
}

DesignInputTexts ConvertInputTexts(const DesignInputTexts& texts, UnitSystem from, UnitSystem to, std::string_view sep)
{
    DesignInputTexts converted = texts;
    if (from == to)
        return converted;
    for (const InputCaption& c : USCaptions) {
        std::string& text = *TextOf(converted, c.Field);
        try {
            text = ConvertedNumberText(FromUS(c.What, ToUS(c.What, StrToFloat(text, sep), from), to), text, sep);
        } catch (const ConvertError&) {
            // Not a number: the user sees it unchanged and Calculate reports it.
        }
    }
    return converted;
}

}  // namespace tarvex
