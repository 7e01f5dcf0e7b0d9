#pragma once
// Compressor model, the gas-side twin of the pump: the head curve scaled to the actual speed
// and impeller, the rise from the curve head by the polytropic (or isothermal) relation and
// its linearisation, the row of a specified inlet volume flow, the suction state,
// efficiencies and power (PowerSigned of the pump model).

#include <cstdint>
#include <span>

namespace nolv {

struct CompRec;

// Turns the ten point texts into numbers scaled to the actual impeller diameter and speed.
void CompCurveSetup(CompRec& c);
// Suction state by flow direction (the inlet side while the compressor stands by): W, PSuc,
// PDis, SucDen, SucK.
void CompProperties(CompRec& c);
// Pressure-rise row of the case (P_out - P_in = c0 - c1 * W * |W|): returns c0, sets c1.
double CompDP13(const CompRec& c, double& c1, int32_t caseNo);
// Row of the case's specified inlet volume flow (W * |W| - c1 * P = c0): returns c0, sets c1.
double CompVolFlow(const CompRec& c, double& c1, int32_t caseNo);
// Pressure rise, kPa, of a head (m) from the suction pressure (kPag), density and Cp/Cv;
// k of 0 or 1 takes the isothermal form. flowSign 0 counts as 1.
double CompHead(int32_t flowSign, double head, double pSuc, double den, double k);
// Head, m, between the suction and discharge pressures (kPag): the inverse of CompHead.
double CompHead2(int32_t flowSign, double pDis, double pSuc, double den, double k);
// Compressor efficiency of the case, 0.01..1.
double CompEff(const CompRec& c, int32_t caseNo);
// Shaft efficiency, 0.01..1 (one value for every case).
double CompEffShaft(const CompRec& c);
// Typical curve around the operating point into elements 1.. of the three arrays.
void CompTypicalCurve(const CompRec& c, std::span<double> q, std::span<double> h,
                      std::span<double> eff);

}  // namespace nolv
