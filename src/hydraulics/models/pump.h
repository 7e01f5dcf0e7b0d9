#pragma once
// Pump model: the curve scaled to the actual speed and impeller, its interpolation, the
// linearised rise the solver places in its row P_out - P_in = c0 - c1 * W * |W|, the suction
// state, efficiencies and power, NPSH required and available, and the shut-off pressure.
//
// Units: flow m3/h on curves, t/h for mass flows; head m; pressures kPag; power kW.

#include <array>
#include <cstdint>
#include <span>
#include <string_view>

#include "model/common_rec.h"
#include "model/pump_rec.h"

namespace nolv {

// g as every machine model uses it, m/s2.
inline constexpr double kGrav = 9.81;

// One curve's point list (element 0 unused); the models read the calculated values.
using CurvePts = std::array<SpecPair, kCurvePts + 1>;

// Where x lies against a curve's points i0..n: between two of them, below the first, at or
// beyond the last, or on a curve of fewer than two points.
enum class CurveSpan { Inside, Below, Above, TooFew };

// The value of ys over xs at x among points i0..n (xs ascending), as y_lin takes it, without a
// message: linear between two points (the mean of two at one flow), the end value outside
// them, 0 with fewer than two; slope receives dy/dx (0 outside). Raises fault 9 for a point
// past the lists.
CurveSpan CurveAt(double x, int32_t i0, int32_t n, const CurvePts& xs, const CurvePts& ys,
                  double& y, double& slope);

// Linear interpolation of ys over xs at x among points i0..n (xs ascending). Outside the
// points it gives the end value with slope 0 and logs why, naming the end's flow (xs are
// volume flows, m3/h, said in the project's unit); fewer than two points give 0. slope
// receives dy/dx. Shared by the pump and the compressor.
double y_lin(double x, int32_t i0, int32_t n, const CurvePts& xs, const CurvePts& ys,
             double& slope);

// An efficiency held to 0.01..1; not a number gives 0.01.
double LimitEff(double e);
// Linearises a curve rise dp0 (kPa) with head slope s (m per m3/h) at the suction flow w for
// the row P_out - P_in = c0 - c1 * W * |W|: returns c0 and sets c1. The minimum slope setting
// is added in the direction of the flow; c1 is 0 at no flow or against the rise.
double LineariseRise(double dp0, double s, double minSlope, double w, double& c1);

// The flow a machine (pump or compressor) passes of its own, t/h: its suction flow, or none
// while it stands by (its Standby set: the flow through it is only the leak of shut items).
template <class Machine>
double OwnFlow(const Machine& m) {
    return m.Standby ? 0.0 : m.W;
}
// The volume flow, m3/h, a machine's curves are read at for a flow q: q itself, or for a
// machine standing by zero flow, the first point's flow where the curve starts above zero
// (the curve gives no head below it).
double CurveFlow(double q, bool standby, const CurvePts& xs);

// Turns the ten point texts into numbers scaled to the actual impeller diameter and speed.
void PumpCurveSetup(PumpRec& p);
// Suction state by flow direction (the inlet side while the pump stands by): W, PSuc, SucDen,
// SucVel.
void PumpProperties(PumpRec& p);
// Pressure-rise row of the case: returns c0 and sets c1.
double PumpDP13(const PumpRec& p, double& c1, int32_t caseNo);
// Pump efficiency of the case, 0.01..1.
double PumpEff(const PumpRec& p, int32_t caseNo);
// Driver efficiency, 0.01..1 (one value for every case).
double PumpEffShaft(const PumpRec& p);
// NPSH required of the case, m.
double PumpNPSHR(const PumpRec& p, int32_t caseNo);
// NPSH available, m (one value for every case); writes PTop.
double PumpNPSHA(PumpRec& p);
// Maximum suction pressure, dP at zero flow and shut-off pressure.
void PumpShutOff(PumpRec& p);
// Typical curve around the operating point into elements 1.. of the four arrays.
void PumpTypicalCurve(const PumpRec& p, std::span<double> q, std::span<double> h,
                      std::span<double> eff, std::span<double> npsh);

// Hydraulic power through both efficiencies, kW; 0 when an efficiency is 0.
double HydPower(double q, double dp, double e1, double e2);
// Head, m, of a pressure difference; 0 when the density is 0.
double HeadFromDP(double dp, double den);
// Pressure difference, kPa, of a head.
double DPFromHead(double head, double den);
// Power of a mass flow raised by a head, kW: divided by the efficiencies, or multiplied by
// them when flow and head have opposite signs (the machine driven backwards).
double PowerSigned(double w, double head, double e1, double e2);

}  // namespace nolv
