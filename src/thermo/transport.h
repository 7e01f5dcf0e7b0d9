#pragma once
// Viscosity, thermal conductivity and surface tension of the phases: component equations
// with cube-root blending and Kouzel's pressure correction for liquid viscosity, Yoon-Thodos
// with Herning-Zipperer mixing and a dense-gas term for vapour viscosity, mixture
// correlations for the conductivities, Brock-Bird for the surface tension, and the IAPWS
// routines for pure water and steam. Units: K, kPa absolute, cP, W/(m K), dyn/cm;
// compositions are mole fractions indexed like komp (1..n). Components with a mole fraction
// of 0 take no part. The first five return 0 after a fault (reported in the run log).

#include <span>
#include <vector>

#include "model/komp_rec.h"

namespace nolv {

double LiqViscosity(double T, double P, std::span<const double> x,
                    const std::vector<KompRec>& komp);
// rhoV: the vapour density, kg/m3, for the dense-gas term.
double VapViscosity(double T, double P, std::span<const double> y, double rhoV,
                    const std::vector<KompRec>& komp);
double LiqConductivity(double T, double P, std::span<const double> x,
                       const std::vector<KompRec>& komp);
double VapConductivity(double T, double P, std::span<const double> y,
                       const std::vector<KompRec>& komp);
// P is not used: the surface tension depends on temperature and composition only.
double SurfaceTension(double T, double P, std::span<const double> x,
                      const std::vector<KompRec>& komp);

// Viscosity of two mixed liquids, x the mole fraction of the first (cube-root blending).
double MixLiqViscosity(double x, double mu1, double mu2);
// Conductivity of two mixed liquids, w the mass fraction of the first.
double MixLiqConductivity(double w, double lambda1, double lambda2);

}  // namespace nolv
