#include "hydraulics/solver/pressure_resets.h"

#include "model/globals.h"
#include "shared/run_log.h"
#include "shared/units.h"

namespace nolv {

double PressureResetValue() {
    return 101.325 - Patm;
}

void RestoreColour(int32_t& colour) {
    if (colour == ColourOnError) colour = ColourOnStart;
}

bool ResetPressure(double& p, double reset, int32_t* colour, const std::string& lead,
                   const std::string& index, const std::string& tail) {
    if (!(p < -Patm)) return false;
    p = reset;
    if (colour) *colour = ColourOnError;
    RunLog(lead + index + tail);
    return true;
}

}  // namespace nolv
