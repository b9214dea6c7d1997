#include "Atmosphere.h"

#include <cmath>

namespace tarvex::explore {

double SpeedOfSound(double altitudeFeet)
{
    constexpr double SeaLevelRankine = 518.67;
    constexpr double LapseRankinePerFoot = 0.00356616;
    constexpr double Gamma = 1.4;
    constexpr double GasConstant = 1716.49;  // ft lbf / (slug R)
    return std::sqrt(Gamma * GasConstant * (SeaLevelRankine - LapseRankinePerFoot * altitudeFeet));
}

double HelicalTipMach(const DesignInputs& inputs, const DesignResults& results)
{
    return results.Vr[StationCount - 1] / SpeedOfSound(inputs.CruiseAltitude);
}

}  // namespace tarvex::explore
