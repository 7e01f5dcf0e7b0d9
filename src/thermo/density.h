#pragma once
// Liquid density (modified Rackett equation with the Thomson-Brobst-Hankinson pressure
// correction, the SRK liquid root near the pseudo-critical temperature, IAPWS-IF97 for pure
// water), the vapour compressibility factor (SRK vapour root, IF97 for pure water) and the
// mixing of two liquid densities. Units: K, kPa absolute, kg/m3; compositions are mole
// fractions indexed like komp (1..n). Components with a mole fraction of 0 take no part.

#include <span>
#include <vector>

#include "model/komp_rec.h"
#include "thermo/komp_globals.h"

namespace nolv {

// The temperature, K, at which the density of liquid water is taken: T itself where the liquid
// has its equation; above the critical temperature a liquid is held at the density of 0.1 K
// below it, and below 273.15 K at that of 273.16 K.
double WaterLiquidDensityT(double T);
// Liquid density, kg/m3; 0 after a fault (reported in the run log).
double LiqDensity(double T, double P, std::span<const double> x, const std::vector<KompRec>& komp,
                  const KijMatrix& kij);
// Vapour compressibility factor; 1 when no positive value is found, 0 after a fault.
double VapZ(double T, double P, std::span<const double> y, const std::vector<KompRec>& komp,
            const KijMatrix& kij);
// Density of two mixed liquids, w the mass fraction of the first; volumes add by mass.
double MixLiqDensity(double w, double rho1, double rho2);

}  // namespace nolv
