#pragma once
// Limiting velocity of a line's fluid and what reaching it means: the sonic (or critical
// two-phase) velocity, the choke test at the end where the flow leaves, the pressure at that
// end when choked, and the mean density factor of a flashing liquid along a line.
//
// The leaving end is the outlet end when the line's flow is 0 or more, else the inlet end.

#include <string_view>

namespace nolv {

struct PipeRec;

// Sonic velocity, m/s, by "Adiabatic", "Isothermal" or "HEMOmega"; 5000 when it cannot be had.
double PipeSonicVelocity(std::string_view method, const PipeRec& line);
// True when the line is choked at its leaving end. q and r are the calculated and the
// specified pressure drop of the item the line discharges into. A line without a sonic
// velocity is never choked.
bool PipeChokeTest(const PipeRec& line, double q, double r);
// True when a choke that the passes of a case found at the line's leaving end (PipeChokeTest)
// holds in the next pass: the line has a sonic velocity, its leaving end is not all liquid and
// the item it discharges into still takes a drop q above 1.03 r, whatever its velocity now. Passes
// that let it go below 0.97 of sonic would give its end the downstream pressure, and the flow that
// pressure drives back above sonic, pass after pass; held, its end pressure (PipeChokedPout)
// settles where the velocity is sonic, which PipeChokeTest takes as choked.
bool PipeChokeHeld(const PipeRec& line, double q, double r);
// Pressure at the leaving end, kPag, under choked flow: its absolute pressure times
// (v / c)^exponent, v the velocity at that end and c the sonic velocity, a step toward the
// pressure where the end runs at sonic. The exponent 1/2 suits a flux that goes with the
// pressure; a flow that flashes on its way out, whose v / c falls as the k-th power of the
// pressure, takes 1/k (ChokedEndExponent). Without a sonic velocity or a velocity at that end
// the end pressure itself (not choked).
double PipeChokedPout(const PipeRec& line, double exponent = 0.5);
// The ratio v / c at the line's leaving end (PipeChokedPout), 0 where it has none.
double PipeChokedEndRatio(const PipeRec& line);
// The exponent of PipeChokedPout's step from two states of the same choked end: the log of its
// absolute pressure and of its ratio v / c now and in the pass before. Where v / c falls faster
// than the square of the pressure rises (k = -d ln(v/c) / d ln P above 2), the step of 1/2 would
// overshoot the sonic end and the next pass overshoot it back, pass after pass (an end that
// flashes): the step 1/k lands on it. Else 1/2. Where the two states lie too close to tell
// (their pressures within kChokedEndResolution), `kept`, the exponent found before.
inline constexpr double kChokedEndResolution = 1e-5;
double ChokedEndExponent(double lnP, double lnRatio, double lnPBefore, double lnRatioBefore,
                         double kept = 0.5);
// Largest flow, t/h, that a gas line passes from the pressure at its upstream end (its inlet
// under a flow of 0 or more): the flow at which the gas leaves at the sonic velocity of the
// method, "Adiabatic" (Fanno flow) or else isothermal, with the line's friction factor and
// fittings. 0 when the line carries liquid or lacks what the bound needs.
double PipeChokedCapacity(std::string_view method, const PipeRec& line);
// Mean of rho / rho1 along a line whose liquid flashes from the pressure ratio rs on (omega
// model); 0.001 .. 1. p1, p2 in kPag.
double PipeY1(double p1, double p2, double omega, double rs);

}  // namespace nolv
