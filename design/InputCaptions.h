#pragma once

#include "DesignInputTexts.h"
#include "InputValidation.h"
#include "Units.h"

#include <array>
#include <string_view>

namespace tarvex {

/// The main window's caption and hint of an input whose unit differs between the systems.
struct InputCaption {
    InputField Field;
    Quantity What;
    const char* Caption;
    const char* Hint;
};

/// The four inputs with a unit (tip speed, airspeed, altitude, power), in window order, with
/// their captions and hints in `units`. The US texts are the window's own; the SI hints give
/// the ranges rounded to whole units towards their inside.
const std::array<InputCaption, 4>& InputCaptions(UnitSystem units);

/// `texts` typed in `from` as they read in `to`: each number of an input with a unit converted
/// and written as ConvertedNumberText writes it, to the digits it was typed with and two more
/// ("200" MPH is "321.87" km/h). A text that is not a number stays as typed. Converting back
/// gives a value near the one typed, not its text: whoever keeps the typed texts restores them.
DesignInputTexts ConvertInputTexts(const DesignInputTexts& texts, UnitSystem from, UnitSystem to,
                                   std::string_view decimalSeparator = ".");

}  // namespace tarvex
