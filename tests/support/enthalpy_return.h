#pragma once
// A stream flashed at its pressure and an enthalpy, for tests that ask whether a state's
// enthalpy gives its temperature back.

#include <array>
#include <cmath>

#include "thermo/flash.h"

namespace nolv::test {

// The temperature (K) at which the fluid of composition x (1..n, normalised here) at pressure p
// (kPa absolute) holds the enthalpy h (kJ/kg), by the PH flash started at t0 (K); NaN where the
// flash fails.
inline double TemperatureOfEnthalpy(const std::array<double, kMaxComp + 1>& x, double p, double h,
                                    double t0) {
    StreamRec s;
    s.Name = "  BACK";
    s.T = t0;
    s.P = p;
    s.H = h;
    s.FT = kFlashPH;
    double sum = 0;
    for (int k = 1; k <= kMaxComp; ++k) sum += x[k];
    for (int k = 1; k <= kMaxComp; ++k) s.XTotal[k] = x[k] / sum;
    return Flash(s) != 0 ? s.T : std::nan("");
}

}  // namespace nolv::test
