#pragma once
// Liquid holdup of two-phase lines (the liquid's share of the cross-section, at least the
// no-slip liquid volume fraction lambda) by five correlations, the friction and density ratios
// of the Dukler and Beggs-Brill methods, and the momentum density and acceleration resistance
// of a two-phase line.
//
// Units: t/h, m, kg/m3, cP, m/s. x is the liquid weight fraction (1 = all liquid).

#include <string_view>

namespace nolv {

struct PipeRec;

// Holdup by "GPSA" (Dukler chart), "Hughmark", "Flanigan", "Lockhart-Martinelli",
// "Beggs-Brill" or "Liquid" (1); any other method gives lambda. lambda <= H <= 1.
double LiquidHoldup(std::string_view method, double id, double idh, double eps, double w, double x,
                    double liqDen, double liqVisc, double vapDen, double vapVisc);
// Dukler's holdup chart at a Reynolds number.
double Hld(double lambda, double re);
// Hughmark's holdup from Reynolds and Froude numbers.
double Hlh(double lambda, double re, double fr);
// Flanigan's holdup from the superficial gas velocity (m/s). No handler of its own.
double Hlf(double vsg);
// Holdup from the Lockhart-Martinelli parameter X.
double HLM(double x);
// Beggs-Brill horizontal holdup.
double HBB(double lambda, double fr);
// Dukler's ratio of two-phase to no-slip friction factor.
double DuklerAlpha(double lambda);
// Dukler's ratio of the slip density to the no-slip density rhoNs (1 when rhoNs <= 0).
double DuklerBeta(double lambda, double h, double liqDen, double vapDen, double rhoNs);
// Beggs-Brill ratio of two-phase to no-slip friction factor.
double BeggsBrillAlpha(double lambda, double h);
// Momentum density of a two-phase stream, kg/m3.
double DensityMomentum(double x, double h, double vapDen, double liqDen);
// Acceleration resistance Ra of a line, kPa/(t/h)^2, by "None", "Log", "Hughmark", "GPSA",
// "Lockhart-Martinelli" or (any other text) the homogeneous end densities. Never negative.
// No handler of its own: a fault goes to the caller.
double DensityMomentumMethod(std::string_view method, const PipeRec& line, double id, double idh);

}  // namespace nolv
