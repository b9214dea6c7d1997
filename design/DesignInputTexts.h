#pragma once

#include "DesignModel.h"

#include <string>
#include <string_view>
#include <vector>

namespace tarvex {

/// The design inputs as the user typed or picked them: the main window's control texts, or
/// the command line's arguments. Defaults are the values the program starts with.
struct DesignInputTexts {
    std::string AircraftName = "sample data for a cruise prop";
    std::string NumberBlades = "2";
    int Airfoil = 11;
    PlanformType Planform = PlanformType::RectangularChord;
    std::string TipHubChordRatio = ".25";
    std::string Alpha = "0";
    std::string MaxTipSpeed = "800";
    bool AllowTipLoss = true;
    std::string CruiseAirspeed = "200";
    std::string CruiseAltitude = "7500";
    std::string CruisePower = "120";
    std::string CruiseRPM = "2700";

    friend bool operator==(const DesignInputTexts&, const DesignInputTexts&) = default;
};

/// The start-up texts as a window shows them in a locale whose decimal separator is
/// `decimalSeparator`: ".25" becomes ",25" where the comma is the separator, so that the
/// program reads its own defaults back; with "." the texts are exactly the member defaults.
DesignInputTexts DefaultInputTexts(std::string_view decimalSeparator);

/// A file name, without its extension, for files of the design called `aircraftName`: letters,
/// digits, '-' and '_' kept, every other run of characters one '-', at most 60 characters;
/// "design" when nothing is left. ("sample data for a cruise prop" gives
/// "sample-data-for-a-cruise-prop".)
std::string FileStemOf(std::string_view aircraftName);

/// Item texts of the blade-count and planform lists.
extern const std::vector<std::string> NumberBladesItems;
extern const std::vector<std::string> PlanformItems;

/// The ratio is an input of the tapered planform only.
inline bool RatioEnabled(PlanformType planform) { return planform == PlanformType::TaperedChord; }

/// Fills `inputs` field by field in the fixed reading order. A text that does not convert
/// throws ConvertError at that field: the fields before it hold their new values, the later
/// ones keep their old values. The airfoil and planform are taken only once every text has
/// converted.
void ReadDesignInputs(const DesignInputTexts& texts, DesignInputs& inputs, std::string_view decimalSeparator = ".");

}  // namespace tarvex
