#include "Atmosphere.h"

#include "StandardAtmosphere.h"
#include "Units.h"

namespace tarvex::explore {

double SpeedOfSound(double altitudeFeet)
{
    return StandardSpeedOfSound(altitudeFeet) / unit_definitions::MetresPerFoot;
}

double HelicalTipMach(const DesignInputs& inputs, const DesignResults& results)
{
    return results.Vr[StationCount - 1] / SpeedOfSound(inputs.CruiseAltitude);
}

}  // namespace tarvex::explore
