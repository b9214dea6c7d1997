#include "DesignInputTexts.h"

#include "NumberFormat.h"

namespace tarvex {

const std::vector<std::string> NumberBladesItems = {"2", "3", "4", "5", "6"};
const std::vector<std::string> PlanformItems = {"Rectangular Chord", "Tapered Chord", "Elliptical Chord",
                                                "Minimum Induced Loss"};

DesignInputTexts DefaultInputTexts(std::string_view decimalSeparator)
{
    DesignInputTexts texts;
    if (decimalSeparator.empty() || decimalSeparator == ".")
        return texts;
    for (std::string* number : {&texts.TipHubChordRatio, &texts.Alpha, &texts.MaxTipSpeed, &texts.CruiseAirspeed,
                                &texts.CruiseAltitude, &texts.CruisePower, &texts.CruiseRPM}) {
        if (const std::size_t point = number->find('.'); point != std::string::npos)
            number->replace(point, 1, decimalSeparator);
    }
    return texts;
}

void ReadDesignInputs(const DesignInputTexts& texts, DesignInputs& inputs, std::string_view sep)
{
    inputs.AircraftName = texts.AircraftName;
    inputs.NumberBlades = StrToInt(texts.NumberBlades);
    // A disabled ratio edit is neither converted nor checked, whatever it holds.
    inputs.TipHubChordRatio = RatioEnabled(texts.Planform) ? StrToFloat(texts.TipHubChordRatio, sep) : 0.0;
    inputs.Alpha = StrToFloat(texts.Alpha, sep);
    inputs.MaxTipSpeed = StrToFloat(texts.MaxTipSpeed, sep);
    inputs.AllowTipLoss = texts.AllowTipLoss;
    inputs.CruiseAirspeed = StrToFloat(texts.CruiseAirspeed, sep);
    inputs.CruiseAltitude = StrToFloat(texts.CruiseAltitude, sep);
    inputs.CruisePower = StrToFloat(texts.CruisePower, sep);
    inputs.CruiseRPM = StrToFloat(texts.CruiseRPM, sep);
    inputs.Airfoil = texts.Airfoil;
    inputs.Planform = texts.Planform;
}

std::string FileStemOf(std::string_view aircraftName)
{
    constexpr std::size_t MaxLength = 60;
    std::string stem;
    bool gap = false;
    for (const char c : aircraftName) {
        const bool kept =
            (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' || c == '_';
        if (!kept) {
            gap = !stem.empty();
            continue;
        }
        if (gap && stem.size() + 1 < MaxLength)
            stem += '-';
        gap = false;
        if (stem.size() < MaxLength)
            stem += c;
    }
    return stem.empty() ? "design" : stem;
}

}  // namespace tarvex
