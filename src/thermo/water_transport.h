#pragma once
// Transport properties of pure water and steam: thermal conductivity and viscosity (the
// industrial forms of the IAPS 1985 formulations, viscosity without the critical
// enhancement) as functions of temperature and density, and the surface tension against
// the vapour as a function of temperature.

namespace nolv {

// Thermal conductivity, W/(m K), at T (K) and density rho (kg/m3). Outside 273.15 to
// 1073.15 K a warning goes to the run log and the value is computed all the same.
double tcontd97(double T, double rho);
// Dynamic viscosity, cP, at T (K) and density rho (kg/m3). Outside 273.15 to 1173.15 K a
// warning goes to the run log and the value is computed all the same.
double vistd97(double T, double rho);
// Surface tension, mN/m (dyn/cm); 0 outside 273.15 to 647.096 K.
double IF97_SurfaceTension(double T);

}  // namespace nolv
