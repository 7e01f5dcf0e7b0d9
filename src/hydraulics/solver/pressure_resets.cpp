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

void ReportPressureReset(int32_t* colour, const char* kind, const std::string& number,
                         const std::string& message) {
    if (colour) *colour = ColourOnError;
    const RunLogItem item(kind, number);
    RunLog(message);
}

}  // namespace nolv
