#pragma once
// Water and steam by IAPWS-IF97: regions 1, 2, 3 and 5, the saturation pressure and the
// boundary between regions 2 and 3. Temperature in K, pressure in MPa absolute, density in
// kg/m3; results on the IF97 reference state. Region 5 keeps the 1997 residual equation
// (five terms, valid to 10 MPa). Stateless; messages go through RunLog.

#include <cstdint>

namespace nolv {

// The temperatures the equations hold, K: none colder; steam (region 5) to the upper one.
inline constexpr double kIF97TMin = 273.15;
inline constexpr double kIF97TMax = 2273.15;
// The critical point of water, K and MPa: no saturation above either.
inline constexpr double kIF97Tc = 647.096;
inline constexpr double kIF97Pc = 22.064;

// Property selector of every IF97 routine.
enum IF97Prop : int16_t {
    kIF97Entropy = 1,         // kJ/(kg K)
    kIF97Enthalpy = 2,        // kJ/kg
    kIF97Volume = 3,          // m3/kg
    kIF97Cp = 4,              // kJ/(kg K)
    kIF97Cv = 5,              // kJ/(kg K)
    kIF97InternalEnergy = 6,  // kJ/kg
    kIF97Gibbs = 7,           // kJ/kg
    kIF97SoundSpeed = 8,      // m/s
    kIF97Pressure = 9,        // MPa, region 3 routine only
};

// The selected property of water (phase 0) or steam (phase 1) at T and P. The phase picks
// the equation (region 1 or 3 for the liquid, 2, 3 or 5 for the vapour); the state is not
// compared with the saturation line. P above 100 MPa is held at 100 MPa, region 5 at
// 2273.15 K and 10 MPa, each with a message; T below 273.15 K is raised quietly. 0 when no
// region applies (with a message), when the region 3 search fails, or for an unknown selector.
double IF97(double T, double P, int16_t phase, int16_t selector);

// Saturation pressure, MPa; 0 above the critical temperature; extrapolated below 273.15 K.
double IF97_Psat(double T);
// Saturation temperature, K, at P (MPa) by the region 4 equation; 0 outside the triple-point
// pressure (611.213 Pa) to the critical pressure (22.064 MPa).
double IF97_Tsat(double P);
// The region whose equation IF97 takes for T, P and the phase code: 1, 2, 3 or 5, 0 for none.
int IF97_RegionOf(double T, double P, int16_t phase);
// Pressure of the boundary between regions 2 and 3, MPa.
double IF97_B23(double T);

// The region equations at T (K) and P (MPa), selectors 1 to 8 (else 0). No range checks;
// a pressure of 0 or below raises RtError 5 in regions 2 and 5.
double IF97_Region1(double T, double P, int16_t selector);
double IF97_Region2(double T, double P, int16_t selector);
double IF97_Region5(double T, double P, int16_t selector);
// Region 3 at T (K) and density rho (kg/m3): selectors 1, 2 and 4 to 9; 3 and others give 0.
double IF97_Region3(double T, double rho, int16_t selector);
// Region 3 pressure (MPa) at T (K) and rho (kg/m3), with its slope dp/drho (MPa m3/kg).
double IF97_Region3PressureSlope(double T, double rho, double& slope);

// Specific volume, m3/kg, at which region 3 gives pressure P at temperature T, searched
// between 112 and 775 kg/m3 from a start chosen by the phase and solved to about 1e-13
// relative. 0, with the message "Steam 97, region 3 volume did not converge.", when no root
// is found in that range.
double IF97_Region3Volume(double T, double P, int16_t phase);

}  // namespace nolv
