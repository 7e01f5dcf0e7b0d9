#pragma once
// Phase enthalpy and entropy by the enthalpy method of the settings (MethodFlashH): "IDEAL"
// ideal-gas heat capacity with the heat of vaporisation taken off a liquid, "WS97" pure
// water and steam by IAPWS-IF97, "SRK" ideal gas plus the SRK departure. "IDEAL" and "SRK"
// enthalpies are zero for the ideal gas at 0 K and their entropies for the ideal gas at 1 K
// and 101.325 kPa; "WS97" is on the IF97 reference. Units: K, kPa absolute, kJ/kg,
// kJ/(kg K); compositions are mole fractions indexed like komp (1..n).
// Components with a mole fraction of 0 take no part: they neither add nor report anything.

#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

#include "model/komp_rec.h"
#include "thermo/komp_globals.h"

namespace nolv {

// Specific enthalpy of a phase (0 liquid, 1 vapour), kJ/kg; 0 for an unknown method.
double Enthalpy(int16_t phase, double T, double P, std::span<const double> x,
                const std::vector<KompRec>& komp, const KijMatrix& kij);
// Specific entropy of a phase, kJ/(kg K); 0 for an unknown method.
double Entropy(int16_t phase, double T, double P, std::span<const double> x,
               const std::vector<KompRec>& komp, const KijMatrix& kij);
// Molar heat of vaporisation of the mixture by Watson's correlation, kJ/kmol.
double HeatOfVaporization(double T, std::span<const double> x, const std::vector<KompRec>& komp);
// The temperature step, K, over which a heat capacity is taken as an enthalpy difference:
// +1, or -1 where the step up would cross into another equation of water and steam (the
// "WS97" method at 1073.15 K above 10 MPa leaves region 2 for region 5, whose pressures end
// at 10 MPa), or past the 2273.15 K where steam's equations end. A phase's Cp at T is
// (h(T + step) - h(T)) / step.
double HeatCapacityStep(int16_t phase, double T, double P);
// The lowest temperature, K, of a state the enthalpy method can place: 273.15 K for water and
// steam by "WS97" (their equations hold no colder state), else 0.
double EnthalpyMethodTMin();
// Cp/Cv of the vapour from the enthalpy change over one step of HeatCapacityStep and the
// ideal-gas Cv; 0 when that heat capacity is not above the gas constant.
double VapCpCv(double T, double P, std::span<const double> y, const std::vector<KompRec>& komp,
               const KijMatrix& kij);

}  // namespace nolv
