#pragma once
// The ideal-gas density with a compressibility factor, which the flash and the flow models
// share.

namespace nolv {

// Gas density, kg/m3, from Z, molecular weight, pressure (kPag) and temperature (degC); 0 for
// a Z or an absolute temperature that is not positive, and after a fault (logged).
double VapDensity(double z, double mw, double presG, double tempC);

}  // namespace nolv
