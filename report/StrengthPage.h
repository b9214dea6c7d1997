#pragma once

// The blade's strength as a page of the printed report, after the build stations.

#include "DesignInputTexts.h"
#include "DesignModel.h"
#include "Materials.h"
#include "Units.h"

#include <string>
#include <string_view>
#include <vector>

namespace tarvex::report {

/// The strength of a successful design's blade in `material`, cut as the default build sheet
/// cuts it, one printed line a text: the wood and its values, the masses, each case with its RPM
/// and smallest safety factor, then each case's table every tenth of the blade from the hub end
/// with its weakest station. `texts` are in `units`. Empty when the design has no build sheet.
std::vector<std::string> StrengthPageLines(const DesignInputTexts& texts, const DesignResults& results,
                                           UnitSystem units, const structure::Material& material,
                                           std::string_view decimalSeparator = ".");

}  // namespace tarvex::report
