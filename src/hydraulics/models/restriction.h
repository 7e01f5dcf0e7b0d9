#pragma once
// Factors that turn the incompressible restriction formulas of control valves and orifices
// into ones for gas and for flashing or two-phase flow: critical pressure ratios (ideal gas
// with approach velocity, or the omega method), expansibility, omega from two states,
// pressure ratios, the boiling-delay factor and the equivalent specific volume per two-phase
// method.
//
// Pressures are kPa gauge (absolute = P + Patm), densities kg/m3, lengths m; LF is the liquid
// weight fraction (1 = all liquid). Method texts are compared exactly ("HEMOmega",
// "SumOfArea", "SumOfCv", "Homogeneous", "Momentum", "FL"); type texts after trimming and
// upper-casing ("ORIFICE", "QUADRANT", "NOZZLE", "VENTURI", and "VALVE" from the valve models).

#include <cstdint>
#include <string>
#include <string_view>

namespace nolv {

// A restriction's type text as the models compare it: trimmed and in capitals.
std::string RestrictionType(std::string_view type);

// Contraction coefficient of the omega formulas: 0.6 for a thin orifice plate (t/d < 0.5),
// 0.7 for a valve, else 1.
double RestrictionCc(std::string_view type, double td);

// Critical (choking) pressure ratio, 0..1. Ideal gas with approach velocity (beta) for every
// method but "HEMOmega"; the omega method for "HEMOmega".
double OrificeRc(const std::string& method, std::string_view type, double beta, double k,
                 double omega, double etaS, double td);

// Expansibility factor Y, 0.001..1, at the pressure ratio eta (throat or outlet over inlet).
double OrificeY1(const std::string& method, std::string_view type, double td, double lf,
                 double beta, double eta, double k, double omega, double etaS);

// Omega from the densities at two states a and b (either may be upstream), 0..100.
double OrificeOmega(double pa, double pb, double psat, double da, double db);

// Saturation pressure over upstream pressure (absolute), with the saturation pressure held
// between the two end pressures; 1e-6..1.
double OrificeRs(double pa, double pb, double psat);

// (P + Patm) / (Pref + Patm), 1e-6..1.
double OrificeRsClamp(double pref, double p);

// Boiling-delay factor of a flow path of length len (m), 0..1; 1 for every method but
// "HEMOmega".
double OrificeN(const std::string& method, double len, double lfUp);

// Equivalent specific volume (m3/kg) of the flow for the two-phase method.
double EquivInvDensity(const std::string& method, double lf, double liqDen, double vapDen, double y,
                       double denUp);

// Fluid state at a two-port restriction (valve, orifice), gathered from the lines at its ports
// in the direction of flow.
struct RestrictionState {
    int32_t upLine = 0, dnLine = 0;  // the upstream and the downstream line
    double w = 0;                    // t/h, the upstream line's flow (signed)
    double pUp = 0, pDn = 0;         // kPag
    double denUp = 0, denDn = 0;     // mixture densities at the two ends, kg/m3
    double vapDenUp = 0, vapDenDn = 0;
    double lfUp = 0, lfDn = 0;                 // liquid fractions at the two ends
    double tUp = 0;                            // temperature at the upstream end, C
    double liqDen = 0, liqVisc = 0;            // averaged over the ends with liquid
    double vapVisc = 0, mw = 0, k = 0, z = 0;  // averaged over the ends with vapour
    double kUp = 0;             // Cp/Cv of the upstream end's vapour, whatever its liquid fraction
    double lf = 0;              // liquid fraction at the restriction
    std::string upNom, dnNom;   // the lines' chosen nominal sizes (inch texts)
    double upID = 0, dnID = 0;  // the lines' inside diameters, m
};

// The state at an item with ports on lines inLine and outLine and pressures pin, pout (kPag).
// With the inlet line's flow at 0 or more the inlet line is upstream and meets the item with
// its outlet end; otherwise the roles and the ends swap. A port without a line (0) reads the
// template line. A vapour density of 0 at an end is estimated from the averaged Z and mole
// weight. The liquid fraction at the restriction is taken at 70 % of the absolute inlet
// pressure when the outlet lies below it. Faults are reported with prefix.
RestrictionState GatherRestrictionState(int32_t inLine, int32_t outLine, double pin, double pout,
                                        std::string_view prefix);

// Downstream density of a non-equilibrium flash with boiling-delay factor n; the downstream
// mixture density when the liquid or the downstream vapour density is 0. A fault raises
// RtError for the caller to report.
double NonEquilibriumDensity(const RestrictionState& s, double n);

// Average of a phase property over the two ends where the phase is present (phase 1 liquid,
// 0 vapour); 0 when neither end has it.
double PhaseAvg(int32_t phase, double lf1, double lf2, double x1, double x2);

}  // namespace nolv
