#pragma once
// Control valve model: resistance (dP = R W^2, kPa and t/h), critical-flow test, choked
// resistance, rating (required Cv, opening) and the valve's fluid state before each pass.
//
// The gas and liquid pieces follow the form of the IEC 60534-2-1 sizing equations in t/h, kPa,
// kg/m3 and m, with xT and FL where the standard uses their piping-corrected forms and without
// a Reynolds number factor; flashing and two-phase flow use the omega method. Cv in US gpm at
// 1 psi. The valve record's flow-condition block (W, Size1, Size2, P1, P2, Den1, Den2, LF,
// LiqDen, LiqVisc, VapDen, VapVisc, VapK) is filled by ValveProperties.

#include <cstdint>
#include <functional>
#include <limits>
#include <string>
#include <string_view>

#include "model/valve_rec.h"

namespace nolv {

// The vapour pressure of a line's liquid as the thermodynamics give it, kPag, and where it
// came from (kPvBubble, kPvBubbleWater, kPvWater, kPvWaterBelow); p NaN where they give none,
// and why in the words that follow "the FL test needs the liquid's vapour pressure, and " (""
// for kNoVapourPressureWhy). pc the fluid's own critical pressure, kPag, and where from
// (kPcWater, kPcMixture), where the source knows it, else NaN.
struct FluidVapourPressure {
    double p = std::numeric_limits<double>::quiet_NaN();
    int32_t from = kPvMissing;
    double pc = std::numeric_limits<double>::quiet_NaN();
    int32_t pcFrom = kPcDefault;
    std::string why;
    // What bounds p where the source bounds it (kPvStableSum), in the words that follow its
    // source's; else "".
    std::string note;
};
// Why a liquid's FL test has no vapour pressure where nothing tells more.
inline constexpr std::string_view kNoVapourPressureWhy =
    "none is typed nor given by a composition of its inlet line";
// The vapour pressure of the liquid of line `line` at temperature tC (C, the temperature of
// the line's end at the valve).
using FluidVapourPressureFn = std::function<FluidVapourPressure(int32_t line, double tC)>;

// Valve size in m: "Inlet line" (or an empty text) the inlet line's size d1; "1/8", "1/4",
// "3/8", "1/2", "3/4" those fractions of an inch; any other text its number of inches.
double ValveSizeM(std::string_view size, double d1);

// Resistance R, kPa/(t/h)^2; 1e8 when the valve is closed or has no flow area.
double ValveCvW2(const ValveRec& v);
// Choked resistance for the critical ratio xc: (P_up + Patm) = R_ch W|W|; signed like W;
// 1e9 when there is no flow or xc <= 0. Where the choked flow sqrt(xc (P_up + Patm) / R)
// lies below the least flow the solver carries (kLeastFlow), whatever the flow: the
// resistance that holds the flow at that choked flow (at no less than a thousandth of the
// least flow), so that a pass takes it as none.
double ValveW2Choked(const ValveRec& v, double xc);
// The critical ratio xc (ValveIsCritical) chokes the valve at a flow below the least the
// solver carries: it passes none.
bool ValveChokedBelowLeastFlow(const ValveRec& v, double xc);
// The flow the valve passes choked, t/h, at its pass's pressures and ratio (Xc): under "FL"
// FL sqrt((1 - FF Rs)(P1 + Patm) / R) of IEC 60534-2-1, which a small FL leaves above 0.
double ValveChokedFlow(const ValveRec& v);
// True when the liquid choked method MethodValveFlashLiq is "FL" and a liquid reaches the
// valve (inlet liquid fraction lfUp above kLFLiquid): its flow is then to be tested for choking
// by FL, which needs the liquid's vapour pressure.
bool ValveLiquidTest(double lfUp);
// The inlet liquid fraction above which a valve that its pass before tested as a liquid by FL
// stays tested so: a liquid at its bubble point that boils off a trace on its way to the valve
// (kLFLiquid and less) would otherwise turn the test off, and the drop that the two-phase method
// then gives moves it back to a liquid, pass after pass.
inline constexpr double kLFLiquidKept = 0.999;
// The method a valve takes for its flow: "FL" where ValveLiquidTest holds, whatever its outlet
// holds (at a vapour pressure typed, given by its fluid, or else at none, the bound at which it
// passes the most); else method, the two-phase density method of the pass.
std::string ValveLiquidMethod(const std::string& method, double lfUp);
// A liquid's critical pressure-drop ratio by IEC 60534-2-1, FL^2 (1 - FF rs) with
// FF = 0.96 - 0.28 sqrt(pvpc): rs the vapour pressure over the inlet pressure and pvpc the
// vapour pressure over the critical pressure, both absolute. Times the absolute inlet pressure
// it is the choked drop FL^2 (P1 - FF Pv).
double ValveLiquidCriticalRatio(double fl, double pvpc, double rs);
// FL within its bounds: above 0 (no valve recovers all of its drop) and up to 1 (the drop at
// the vena contracta is at least the valve's).
bool ValveFLInBounds(double fl);
// Takes the vapour pressure of the valve's pass into Psat.Calc (kPag) and its source into
// PsatFrom: the number of Psat.Input where it is typed; else, where the liquid is to be tested
// (liquidTest, ValveLiquidTest), that of its fluid, fluid(line, tC), where it gives one, and
// otherwise 0 kPa absolute (kPvMissing, and PsatWhy says why there is none): the bound at
// which the FL test passes the most, never no test; else the upstream pressure P1, the fluid
// taken as saturated at the inlet (the omega method's). P1 must be the pass's.
// PvLiquid and PvLiquidFrom: the liquid's vapour pressure as the FL test takes it (typed, the
// fluid's, or 0 kPa absolute) where the liquid is tested or its two-phase flow bounded by it
// (liquidTest or liquidBound), else NaN.
// The critical pressure of the pass, PcritCalc, and where from, PcritFrom: Pcrit where one is
// typed (ValvePcritTyped); else the fluid's own wherever it knows one, whatever else is typed;
// else kValvePcritDefault. PvNote: what bounds the fluid's vapour pressure (its note).
void ValveTakeVapourPressure(ValveRec& v, bool liquidTest, int32_t line, double tC,
                             const FluidVapourPressureFn& fluid, bool liquidBound = false);
// Where a vapour pressure came from (ValveVapourSource), as a finding or the report says it:
// "typed", "the bubble point of its inlet liquid", ...
std::string ValveVapourSourceText(int32_t from);
// Where a critical pressure came from (ValveCriticalSource), as the report says it: "typed",
// "water's", ...
std::string ValveCriticalSourceText(int32_t from);
// The vapour pressure a liquid's choked drop takes, kPag: the pass's Psat.Calc, but no more
// than the inlet pressure P1 (a liquid above its vapour pressure there has flashed before the
// valve, and the test takes it saturated at the inlet).
double ValveTestVapourPressure(const ValveRec& v);
// PvPc of the pass: that vapour pressure over the pass's critical pressure PcritCalc, both
// absolute, within 1e-6 .. 1 (OrificeRsClamp). FF = 0.96 - 0.28 sqrt(PvPc) takes it.
double ValveVapourOverCritical(const ValveRec& v);
// The vapour pressure of the pass lies at or above its critical pressure: no liquid boils
// there, and FF takes the ratio as 1.
bool ValveVapourAtCritical(const ValveRec& v);
// Rs of the valve's method MDen: for "FL" the vapour pressure Psat.Calc over the upstream
// pressure, absolute (1e-6 .. 1); for any other the saturation ratio over its two pressures
// (OrificeRs).
double ValveSaturationRatio(const ValveRec& v);
// The liquid choked drop of the valve, kPa, at its upstream pressure P1 and its vapour and
// critical pressures as the pass took them (Psat.Calc, PvPc).
double ValveLiquidChokedDrop(const ValveRec& v);
// xc when the pressure-drop ratio reaches the critical ratio xc, -xc when not, 0 when the test
// does not apply (liquid but "FL", or dP against the flow).
double ValveIsCritical(const std::string& method, double dP, double pUp, double w, double lf,
                       double k, double xT, double omega, double rs, double pvpc, double fl);
// ValveIsCritical of the valve's fields, with the last bound of a flow that carries liquid:
// under the liquid choked method "FL", a valve whose pass takes another method (its inlet
// carries vapour, or its restriction does) is choked no later than where its flow reaches the
// choked flow of its liquid alone, FL sqrt((1 - FF rs)(P1 + Patm) / R_L) of IEC 60534-2-1 with
// R_L its resistance to the liquid (LiqDen) and rs, FF of its vapour pressure: a trace of vapour
// never lets a valve pass more than the same liquid choked. The ratio of that bound on the
// method's resistance is FL^2 (1 - FF rs) LiqDen v, v the method's specific volume.
double ValveCritical(const ValveRec& v);
// The liquid bound of ValveCritical holds the valve's flow (it chokes there, and its method
// alone would not choke it as low).
bool ValveHeldAtLiquidChoke(const ValveRec& v);
// A result of ValveIsCritical that says the flow is choked: any positive ratio, however small
// (a small FL chokes the flow at a small drop).
bool ValveChoked(double crit);
// |dP| / (P_up + Patm).
double ValveDPP(double dP, double pUp);
// Expansion factor Y; same arguments as ValveIsCritical.
double ValveY1(const std::string& method, double dP, double pUp, double w, double lf, double k,
               double xT, double omega, double rs, double pvpc, double fl);
// Vena-contracta pressure ratio 1 - 0.84 x / xT, 0..1.
double ValveRf(double x, double xT);
// Piping geometry factor Fp^2 of a valve of flow coefficient cv between lines d1 and d2 (m).
double ValveFp(double cv, double d1, double d2, std::string_view size);
// Cv of a resistance coefficient K; 1e6 when K <= 0.
double ValveK(double k, std::string_view size, double d1);
// Opening in % of Cv for an opening text in % of stroke, and back.
double ValveCharacteristic(const std::string& type, const std::string& opening);
double ValveCharInverse(const std::string& type, double pctCv);

// Fills the valve's flow-condition block, Nds, MDen and its vapour pressure (Psat.Calc,
// PsatFrom) from the lines at its ports; fluid gives the inlet liquid's vapour pressure where
// none is typed (empty: none). keepLiquid: the pass before of the same case tested the valve as
// a liquid by FL (MDen "FL"); it is tested so again while its inlet liquid fraction stays above
// kLFLiquidKept, not only above kLFLiquid (ValveLiquidTest).
void ValveProperties(ValveRec& v, const FluidVapourPressureFn& fluid = {}, bool keepLiquid = false);
// The valve's drop (DP.Calc) runs against its flow (W): the pressure rises along the flow.
bool ValveDropAgainstFlow(const ValveRec& v);
// Rates the valve for case caseNo: returns the Cv the current flow needs at the current
// opening (0 without flow) and stores Y, Fp2, Xc and Choke; warns when a given Cv and opening
// disagree with the solution. A flow that no Cv passes (the reducers around the valve take
// its whole pressure drop) gives Cv 0 and Fp2 0, the limit of an ever larger Cv. A drop
// against the flow is no rating at all: Cv 0, Y and Fp2 1.
double ValveCv(ValveRec& v, int32_t caseNo);
// A control valve that passes its flow at no opening: the reducers around it take more than
// its whole pressure drop, so its rating found no Cv and left Fp^2 at 0 with a flow through
// it. The report shows it as a valve that would have to be more than fully open.
// A valve that the case shuts (opening 0) only leaks through the closed-valve resistance: its
// rating is not worked out, and it is no valve beyond full opening.
bool ValveBeyondFullOpen(const ValveRec& v, int32_t caseNo);

}  // namespace nolv
