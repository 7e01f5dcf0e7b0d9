#pragma once
// Plausibility of the pressures a solver pass takes over: a pressure below zero absolute is
// replaced by one standard atmosphere absolute, reported, and its item marked.

#include <cstdint>
#include <string>

#include "shared/units.h"

namespace nolv {

// 101.325 − Patm, kPag: one standard atmosphere absolute whatever the local Patm.
double PressureResetValue();

// An item still marked with the error colour gets the normal colour back.
void RestoreColour(int32_t& colour);

// Marks the item of a reset pressure (when colour is given) and logs the message.
void ReportPressureReset(int32_t* colour, const std::string& message);

// When p < −Patm (strictly): p := reset, colour := ColourOnError (when given), and the text
// message() goes to the run log; the text is made only for a reset. True when reset.
template <class Message>
bool ResetPressure(double& p, double reset, int32_t* colour, Message&& message) {
    if (!(p < -Patm)) return false;
    p = reset;
    ReportPressureReset(colour, message());
    return true;
}

}  // namespace nolv
