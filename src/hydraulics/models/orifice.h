#pragma once
// Flow orifice model (orifice plate, quadrant-edge orifice, nozzle, venturi; one or more equal
// holes make a sparger): resistance between the pipe taps (dP = R W^2, kPa and t/h), the
// critical-flow test, the choked resistance, the geometric and coefficient functions, and the
// sizing of beta with the orifice's fluid state before each pass.
//
// The network carries the permanent (pipe-tap) pressure loss; the flange-tap differential is
// that loss over OrificeDPRatio. The record's flow-condition block (ID1, ID2, W, P1, P2, Den1,
// Den2, LF, LiqDen, LiqVisc, VapDen, VapVisc, VapK) is filled by OrificeProperties.

#include <cstdint>
#include <string>
#include <string_view>

#include "model/fo_rec.h"

namespace nolv {

// Resistance R, kPa/(t/h)^2: 1e9 when the orifice has no holes or beta is 0, 1e-9 when beta is
// above 1 or negative. An unknown type or a zero coefficient is reported and gives 1e9.
double OrificeW2(const FORec& o);
// Choked resistance for the critical ratio rc: (P_up + Patm) = R_ch W|W|, signed like W;
// 1e9 when no choked flow is possible.
double OrificeW2Choked(const FORec& o, double rc);
// rc when the throat ratio is below the critical ratio rc, -rc when not, 0 when the test does
// not apply (liquid, dP against the flow, a thin plate with a method other than "HEMOmega").
double OrificeIsCritical(const std::string& method, std::string_view type, double td, double beta,
                         double betaOut, double dP, double pUp, double w, double lf, double k,
                         double omega, double rs);
// Beta of the typed bore of case caseNo in the line the run takes upstream of the orifice (the
// inlet line, the outlet line under a reverse flow) as that line stands, sized or given, and
// without a bound: 1 or more where the bore fills the line. 0 where the case gives the beta,
// or no bore is typed, or the line has no inside diameter.
double TypedBoreBeta(const FORec& o, int32_t caseNo);
// Beta of holes of a bore in a line of inside diameter id, 0..1 (1 when id is 0).
double OrificeBetaHoles(int32_t holes, double bore, double id);
// Bore of one hole for beta, 0..id (0 with fewer than one hole).
double OrificeBore(int32_t holes, double beta, double id);
// beta * id1 / id2, 0..1 (1 when id2 <= 0).
double OrificeBetaRatio(double beta, double id1, double id2);
// Thickness over bore; a bore of 0 is logged and gives 0 (a thin plate).
double OrificeTDUnknown(double thick, double bore);
// The same for orifice o, whose bore of 0 (fewer than one hole) is logged only the first time
// in a run (ThisRun; every time outside one): the models evaluate it on every pass.
double OrificeTD(const FORec& o, double bore);
// Permanent pressure loss over the flange-tap differential, 1e-6..1.
double OrificeDPRatio(std::string_view type, double beta);
// Discharge coefficient, at most 1: the input text when given, else the type's fit.
double OrificeC(std::string_view type, double beta, double td, double re,
                const std::string& cInput);
// Throat pressure ratio, 0..1.
double OrificeRf(std::string_view type, double betaOut, double dP, double pUp);

// Fills the orifice's flow-condition block, Nds and MDen from the lines at its ports.
void OrificeProperties(FORec& o);
// Sizes the orifice for case caseNo: the beta that passes the current flow at the current
// pressure drop (limited by choking), with bore, C, Y, flange dP, choke flag and critical
// ratio; warns where given values disagree.
void OrificeBetaCalc(FORec& o, int32_t caseNo);

}  // namespace nolv
