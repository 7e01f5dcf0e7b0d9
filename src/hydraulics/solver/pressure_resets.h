#pragma once
// Plausibility of the pressures a solver pass takes over: a pressure below zero absolute is
// replaced by one standard atmosphere absolute, reported, and its item marked.

#include <cstdint>
#include <string>

namespace nolv {

// 101.325 − Patm, kPag: one standard atmosphere absolute whatever the local Patm.
double PressureResetValue();

// An item still marked with the error colour gets the normal colour back.
void RestoreColour(int32_t& colour);

// When p < −Patm (strictly): p := reset, colour := ColourOnError (when given), and the message
// lead + index + tail goes to the run log. True when reset.
bool ResetPressure(double& p, double reset, int32_t* colour, const std::string& lead,
                   const std::string& index, const std::string& tail);

}  // namespace nolv
