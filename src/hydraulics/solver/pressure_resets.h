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

// Marks the item of a reset pressure (when colour is given) and logs the message, which names
// the item (its kind word and number) as every error line of a pass does.
void ReportPressureReset(int32_t* colour, const char* kind, const std::string& number,
                         const std::string& message);

// When p < −Patm (strictly): p := reset, colour := ColourOnError (when given), and the text
// message() goes to the run log naming the item; the text is made only for a reset. True
// when reset.
template <class Message>
bool ResetPressure(double& p, double reset, int32_t* colour, const char* kind,
                   const std::string& number, Message&& message) {
    if (!(p < -Patm)) return false;
    p = reset;
    ReportPressureReset(colour, kind, number, message());
    return true;
}

}  // namespace nolv
