#include "hydraulics/models/control_valve.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <optional>

#include "hydraulics/models/flow_common.h"
#include "hydraulics/models/restriction.h"
#include "model/globals.h"
#include "model/valve_rec.h"
#include "platform/guarded_math.h"
#include "platform/number_text.h"
#include "shared/case_text.h"
#include "shared/format_num.h"
#include "shared/model_step.h"
#include "shared/run_log.h"
#include "shared/units.h"

namespace nolv {

namespace {

constexpr std::string_view kCvW2Prefix = "Error! In Valve Cv W2 function = ";
constexpr std::string_view kChokedPrefix = "Error! In Valve W2 choked function= ";
constexpr std::string_view kCriticalPrefix = "Error! In valve IsCritical function= ";
constexpr std::string_view kDPPPrefix = "Error! In valve dP/P function = ";
constexpr std::string_view kY1Prefix = "Error! In valve Y1 function = ";
constexpr std::string_view kRfPrefix = "Error! In valve Rf function = ";
constexpr std::string_view kFpPrefix = "Error! In valve Fp function = ";
constexpr std::string_view kKPrefix = "Error! In Valve K function= ";
constexpr std::string_view kPropsPrefix = "Error! In valve properties sub= ";
constexpr std::string_view kCvPrefix = "Error! In valve Cv function = ";

// Cv flow constant for t/h, kPa and kg/m3: W = 0.00273 Fp Cv Y sqrt(dP rho).
constexpr double kN6 = 0.00273;
// Fp constant for Cv and diameters in m.
constexpr double kN2 = 2.14e9;
// Vena-contracta constant of the omega method.
constexpr double kVena = 0.84;
// Closed valve: finite, so the solver keeps a row.
constexpr double kRValveClosed = 1e8;

// A nominal size in inches as a text, in m.
double NominalSizeM(std::string_view text) {
    const std::string_view t = TrimBlanks(text);
    if (t == "1/8") return 0.003175;
    if (t == "1/4") return 0.00635;
    if (t == "3/8") return 0.009525;
    if (t == "1/2") return 0.0127;
    if (t == "3/4") return 0.01905;
    return StrVal(t) * 0.0254;
}

}  // namespace

double ValveSizeM(std::string_view size, double d1) {
    const std::string_view t = TrimBlanks(size);
    // An empty size is the inlet line's too: a valve without a size must not read as closed.
    if (t.empty() || t == "Inlet line") return d1;
    return NominalSizeM(t);
}

bool ValveChoked(double crit) {
    return crit > 0;
}

double ValveDPP(double dP, double pUp) {
    double x = 0;
    ModelStep(kDPPPrefix, [&] {
        double p = pUp + Patm;
        if (p == 0) p = 1e-6;
        x = Div(std::fabs(dP), p);
    });
    return x;
}

double ValveRf(double x, double xT) {
    double r = 1;
    ModelStep(kRfPrefix, [&] {
        if (xT != 0) r = 1 - Div(kVena * x, xT);
    });
    return std::clamp(r, 0.0, 1.0);
}

bool ValveLiquidTest(double lfUp) {
    return MethodValveFlashLiq == "FL" && lfUp > kLFLiquid;
}

std::string ValveLiquidMethod(const std::string& method, double lfUp) {
    return ValveLiquidTest(lfUp) ? "FL" : method;
}

namespace {

// The share of the absolute inlet pressure a liquid's choked drop takes at FL 1,
// 1 - FF rs with FF = 0.96 - 0.28 sqrt(pvpc); with rs and pvpc within 0..1 it lies at or
// above 0.04.
double LiquidChokedShare(double pvpc, double rs) {
    const double ff = 0.96 - 0.28 * Sqrt(pvpc);
    return 1 - ff * rs;
}

// Below the least flow the solver carries, the choked row holds the flow at no less than this
// share of that flow: its resistance stays within what the solve handles, and the pass takes
// the flow as 0 either way.
constexpr double kHeldShareOfLeastFlow = 1e-3;

}  // namespace

double ValveLiquidCriticalRatio(double fl, double pvpc, double rs) {
    return fl * fl * LiquidChokedShare(pvpc, rs);
}

bool ValveFLInBounds(double fl) {
    return fl > 0 && fl <= 1;
}

void ValveTakeVapourPressure(ValveRec& v, bool liquidTest, int32_t line, double tC,
                             const FluidVapourPressureFn& fluid, bool liquidBound) {
    const bool pcTyped = ValvePcritTyped(v);
    v.PcritCalc = pcTyped ? v.Pcrit : kValvePcritDefault;
    v.PcritFrom = pcTyped ? kPcTyped : kPcDefault;
    v.PsatWhy.clear();
    v.PvNote.clear();
    v.PvLiquid = std::numeric_limits<double>::quiet_NaN();
    v.PvLiquidFrom = kPvInlet;
    // One value for every case: an empty first entry (or "N") is none typed.
    const std::optional<double> typed = OneValue(v.Psat.Input);
    if (liquidTest || liquidBound) {
        // The fluid is asked for its vapour pressure where none is typed, and for its own
        // critical pressure wherever none is typed, whatever else is.
        FluidVapourPressure f;
        if (fluid && (!typed || !pcTyped)) f = fluid(line, tC);
        if (!pcTyped && std::isfinite(f.pc)) {
            v.PcritCalc = f.pc;
            v.PcritFrom = f.pcFrom;
        }
        if (typed) {
            v.PvLiquid = *typed;
            v.PvLiquidFrom = kPvTyped;
        } else if (std::isfinite(f.p) && VapourPressureKnown(f.from)) {
            v.PvLiquid = f.p;
            v.PvLiquidFrom = f.from;
            v.PvNote = f.note;
        } else if (fluid && f.from == kPvNoLiquid) {
            // No pressure splits the fluid at its temperature: no liquid to test, and no
            // vapour pressure (ValveProperties takes it as one phase).
            v.PvLiquidFrom = kPvNoLiquid;
            v.PsatWhy = f.why;
        } else {
            // Nothing gives the liquid's vapour pressure: the test takes none (0 kPa
            // absolute), the bound of IEC 60534-2-1's choked drop FL^2 (P1 - FF Pv) at which
            // the valve passes the most, so that no valve passes more than any vapour pressure
            // would let it. A liquid its own flash finds frozen is said so (kPvFrozen).
            v.PvLiquid = -Patm;
            v.PvLiquidFrom = fluid && f.from == kPvFrozen ? kPvFrozen : kPvMissing;
            v.PsatWhy = fluid ? f.why : std::string();
        }
    }
    if (typed) {
        v.Psat.Calc = *typed;
        v.PsatFrom = kPvTyped;
    } else if (liquidTest && v.PvLiquidFrom != kPvNoLiquid) {
        v.Psat.Calc = v.PvLiquid;
        v.PsatFrom = v.PvLiquidFrom;
    } else {
        v.Psat.Calc = v.P1;
        v.PsatFrom = kPvInlet;
    }
}

std::string ValveVapourSourceText(int32_t from) {
    switch (from) {
        case kPvTyped:
            return "typed";
        case kPvBubble:
            return "the bubble point of its inlet liquid";
        case kPvWater:
            return "water's saturation pressure";
        case kPvWaterBelow:
            return "IF97's saturation line of water extrapolated below its range (" +
                   ShownFigure(0, "C", UnitsTemp, "0.0") + ")";
        case kPvBubbleWater:
            return "the bubble point of its inlet liquid, water's part by IAPWS-IF97";
        case kPvInlet:
            return "its inlet pressure";
        case kPvBoilsAbove:
            return "the highest pressure at which its own flash finds its inlet liquid boiling "
                   "(no bubble point found: it boils at or above it)";
        case kPvWaterShare:
            return "water's share of water's own vapour pressure by IAPWS-IF97, the least a "
                   "liquid of water with lighter components dissolved in it boils at";
        case kPvStableSum:
            return "the sum of its components' own vapour pressures";
        case kPvMissing:
            return "none known, so 0 absolute, the most the valve can pass";
        case kPvFreeLiquids:
            return "the least a liquid holding a free second liquid boils at: the bubble "
                   "points of each free liquid's own components alone, summed";
        case kPvNoLiquid:
            return "none: no pressure splits its inlet fluid at its temperature, which lies "
                   "above its critical temperature, so no liquid for the FL test";
        case kPvFrozen:
            return "none: its inlet liquid lies below its freezing point, so 0 absolute";
        default:
            return "none";
    }
}

std::string ValveCriticalSourceText(int32_t from) {
    switch (from) {
        case kPcTyped:
            return "typed";
        case kPcWater:
            return "water's (IAPWS-IF97)";
        case kPcMixture:
            return "the pseudo-critical pressure of its inlet liquid (its components' mole "
                   "average)";
        default:
            return "the default, none typed";
    }
}

double ValveTestVapourPressure(const ValveRec& v) {
    return std::min(v.Psat.Calc, v.P1);
}

double ValveVapourOverCritical(const ValveRec& v) {
    return OrificeRsClamp(v.PcritCalc, ValveTestVapourPressure(v));
}

bool ValveVapourAtCritical(const ValveRec& v) {
    return v.Psat.Calc >= v.PcritCalc;
}

double ValveSaturationRatio(const ValveRec& v) {
    return v.MDen == "FL" ? OrificeRsClamp(v.P1, v.Psat.Calc) : OrificeRs(v.P1, v.P2, v.Psat.Calc);
}

double ValveLiquidChokedDrop(const ValveRec& v) {
    double dp = 0;
    ModelStep(kCriticalPrefix, [&] {
        const double rs = OrificeRsClamp(v.P1, v.Psat.Calc);
        dp = ValveLiquidCriticalRatio(v.FL, v.PvPc, rs) * (Patm + v.P1);
    });
    return dp;
}

double ValveIsCritical(const std::string& method, double dP, double pUp, double w, double lf,
                       double k, double xT, double omega, double rs, double pvpc, double fl) {
    if (!(lf <= kLFLiquid || method == "FL")) return 0;
    if ((dP > 0 && w < 0) || (dP < 0 && w > 0)) return 0;
    const double x = ValveDPP(dP, pUp);
    double xc = 0;
    ModelStep(kCriticalPrefix, [&] {
        if (method == "HEMOmega") {
            const double rc = OrificeRc("HEMOmega", "VALVE", 0, k, omega, rs, 0);
            xc = xT / kVena * (1 - rc);
        } else if (method == "FL") {
            xc = ValveLiquidCriticalRatio(fl, pvpc, rs);
            // Below FL 1.5E-154 the square underflows: the ratio is then held at the least
            // normal number, whose choked flow lies as far below the least the solver carries.
            if (fl > 0) xc = std::max(xc, std::numeric_limits<double>::min());
        } else {
            xc = std::fabs(k * xT / 1.4);
        }
    });
    return x >= xc ? xc : -xc;
}

namespace {

// The critical ratio of ValveCritical's liquid bound on the valve's method, or 0 where none
// applies.
double LiquidBoundRatio(const ValveRec& v) {
    if (MethodValveFlashLiq != "FL" || v.MDen == "FL" || !std::isfinite(v.PvLiquid) ||
        !(v.LF > 0) || !(v.LiqDen > 0) || !ValveFLInBounds(v.FL))
        return 0;
    double xb = 0;
    ModelStep(kCriticalPrefix, [&] {
        const double y = ValveY1(v.MDen, v.DP.Calc, v.P1, v.W, v.LF, v.VapK, v.XT, v.Omega.Calc,
                                 v.Rs, v.PvPc, v.FL);
        const double inv = EquivInvDensity(v.MDen, v.LF, v.LiqDen, v.VapDen, y, v.Den1);
        // The liquid's vapour pressure as the FL test takes it: no more than the inlet's.
        const double pv = std::min(v.PvLiquid, v.P1);
        const double ratio = ValveLiquidCriticalRatio(v.FL, OrificeRsClamp(v.PcritCalc, pv),
                                                      OrificeRsClamp(v.P1, pv));
        if (inv > 0) xb = ratio * v.LiqDen * inv;
    });
    return std::isfinite(xb) && xb > 0 ? xb : 0;
}

double OwnCritical(const ValveRec& v) {
    return ValveIsCritical(v.MDen, v.DP.Calc, v.P1, v.W, v.LF, v.VapK, v.XT, v.Omega.Calc, v.Rs,
                           v.PvPc, v.FL);
}

}  // namespace

double ValveCritical(const ValveRec& v) {
    const double own = OwnCritical(v);
    const double xb = LiquidBoundRatio(v);
    if (xb == 0) return own;
    if ((v.DP.Calc > 0 && v.W < 0) || (v.DP.Calc < 0 && v.W > 0)) return own;
    const double xc = own == 0 ? xb : std::min(std::fabs(own), xb);
    return ValveDPP(v.DP.Calc, v.P1) >= xc ? xc : -xc;
}

bool ValveHeldAtLiquidChoke(const ValveRec& v) {
    if (v.Choke != -1) return false;
    const double xb = LiquidBoundRatio(v);
    const double own = OwnCritical(v);
    return xb > 0 && (own == 0 || xb < std::fabs(own));
}

double ValveY1(const std::string& method, double dP, double pUp, double w, double lf, double k,
               double xT, double omega, double rs, double pvpc, double fl) {
    if (lf > kLFLiquid || method == "FL") return 1;
    double y = 1;
    ModelStep(kY1Prefix, [&] {
        const double x = ValveDPP(dP, pUp);
        if (method == "HEMOmega") {
            const double eta = ValveRf(x, xT);
            y = OrificeY1("HEMOmega", "VALVE", 0, lf, 0, eta, k, omega, rs);
        } else if (ValveChoked(
                       ValveIsCritical(method, dP, pUp, w, lf, k, xT, omega, rs, pvpc, fl))) {
            y = 2.0 / 3.0;
        } else if (k == 0 || xT == 0) {
            y = 1;
        } else {
            y = 1 - Div(x * 1.4, 3 * k * xT);
        }
    });
    return y;
}

double ValveFp(double cv, double d1, double d2, std::string_view size) {
    double fp2 = 0;
    ModelStep(kFpPrefix, [&] {
        const double d = ValveSizeM(size, d1);
        const double r1 = Div(d, d1), r2 = Div(d, d2);
        const double k1 = 0.5 * (1 - r1 * r1) * (1 - r1 * r1);  // inlet reducer
        const double k2 = (1 - r2 * r2) * (1 - r2 * r2);        // outlet expander
        const double kb1 = 1 - r1 * r1 * r1 * r1;
        const double kb2 = 1 - r2 * r2 * r2 * r2;
        fp2 = Div(1, 1 + Div(Div(cv * cv * (k1 + k2 + kb1 - kb2), kN2), d * d * d * d));
    });
    return fp2;
}

double ValveK(double k, std::string_view size, double d1) {
    if (k <= 0) return 1e6;
    double cv = 0;
    ModelStep(kKPrefix, [&] {
        const double d = ValveSizeM(size, d1) / 0.0254;
        cv = Div(29.9 * d * d, Sqrt(k));
    });
    return cv;
}

double ValveCharacteristic(const std::string& type, const std::string& opening) {
    const double l = StrVal(opening);
    double pct = l;
    ModelStep(kQuietStep, [&] {  // faults here are passed over silently
        if (type == "Equal percentage") {
            pct = std::min(l, 100 * ExpSafe(3.675 * (l - 100) / 100));
        } else if (type == "Quick opening") {
            double n = 0;
            const bool number = ParseNumber(TrimBlanks(opening), n);
            pct = (!number || n <= 20) ? 3 * l : 100.322 - Div(322000, l * l * l);
        }
    });
    return pct;
}

double ValveCharInverse(const std::string& type, double pctCv) {
    const double c = pctCv;
    double stroke = c;
    ModelStep(kQuietStep, [&] {  // faults here are passed over silently
        if (type == "Equal percentage") {
            double r = 0;
            ModelStep(kQuietStep, [&] {
                if (c != 0) r = 100 * (1 + Log(c / 100) / 3.675);
            });
            stroke = std::max(c, r);
        } else if (type == "Quick opening") {
            stroke = 0;
            if (c <= 60)
                stroke = c / 3;
            else if (c == 100.322)
                stroke = 100;
            else
                stroke = Pow(Div(322000, 100.322 - c), 1.0 / 3.0);
        }
    });
    return stroke;
}

double ValveCvW2(const ValveRec& v) {
    const double y =
        ValveY1(v.MDen, v.DP.Calc, v.P1, v.W, v.LF, v.VapK, v.XT, v.Omega.Calc, v.Rs, v.PvPc, v.FL);
    const double cvOpen = v.Cv.Calc * v.OpenCv / 100;
    const double fp2 = ValveFp(cvOpen, v.Size1, v.Size2, v.Dia);
    const double inv = EquivInvDensity(v.MDen, v.LF, v.LiqDen, v.VapDen, y, v.Den1);
    // A fault leaves the valve closed rather than wide open.
    double r = kRValveClosed;
    ModelStep(kCvW2Prefix, [&] {
        if (v.OpenCv != 0 && v.Cv.Calc != 0 && fp2 != 0)
            r = Div(Div(inv, (kN6 * cvOpen) * (kN6 * cvOpen)), fp2);
    });
    return r;
}

double ValveW2Choked(const ValveRec& v, double xc) {
    if (xc <= 0) return kRClosed;
    double rch = kRClosed;
    ModelStep(kChokedPrefix, [&] {
        const double r = ValveCvW2(v);
        const double pAbs = Patm + v.P1;
        if (r > 0) {
            // A choked flow below the least the solver carries: the row holds the flow there
            // whatever the pass's flow (none, once a pass takes it as 0).
            const double w2 = Div(xc * pAbs, r);
            if (w2 < kLeastFlow * kLeastFlow) {
                const double held = kHeldShareOfLeastFlow * kLeastFlow;
                rch = Div(pAbs, std::max(w2, held * held));
                if (v.W < 0) rch = -rch;
                return;
            }
        }
        if (v.W != 0) rch = Div(Sqrt(Div(pAbs * r, xc)), v.W);
    });
    return rch;
}

bool ValveChokedBelowLeastFlow(const ValveRec& v, double xc) {
    if (!ValveChoked(xc)) return false;
    bool below = false;
    ModelStep(kChokedPrefix, [&] {
        const double r = ValveCvW2(v);
        below = r > 0 && Div(xc * (Patm + v.P1), r) < kLeastFlow * kLeastFlow;
    });
    return below;
}

double ValveChokedFlow(const ValveRec& v) {
    double w = 0;
    ModelStep(kChokedPrefix, [&] {
        const double pAbs = Patm + v.P1;
        const double r = ValveCvW2(v);
        // Under "FL" the root of FL^2 taken out of it: a small FL keeps its small flow.
        w = v.MDen == "FL" ? v.FL * Sqrt(Div(LiquidChokedShare(v.PvPc, v.Rs) * pAbs, r))
                           : Sqrt(Div(v.Xc * pAbs, r));
    });
    return w;
}

void ValveProperties(ValveRec& v, const FluidVapourPressureFn& fluid, bool keepLiquid) {
    const RestrictionState s =
        GatherRestrictionState(v.NozIn.Line, v.NozOut.Line, v.Pin.Calc, v.Pout.Calc, kPropsPrefix);
    std::string method = MethodValveDen;
    const double lfProduct = s.lfUp * s.lfDn;
    if (method == "HEMOmega" && (std::fabs(lfProduct) < 1e-8 || std::fabs(lfProduct - 1) < 1e-8))
        method = "Homogeneous";
    const double n = OrificeN(method, v.Thick, s.lfUp);
    double denDown = s.denDn;
    ModelStep(kPropsPrefix, [&] { denDown = NonEquilibriumDensity(s, n); });
    double size1 = s.upID, size2 = s.dnID;
    ModelStep(kPropsPrefix, [&] {
        if (!TrimBlanks(s.upNom).empty() && !TrimBlanks(s.dnNom).empty()) {
            size1 = NominalSizeM(s.upNom);
            size2 = NominalSizeM(s.dnNom);
        }
    });
    v.W = s.w;
    v.Size1 = size1;
    v.Size2 = size2;
    v.P1 = s.pUp;
    v.P2 = s.pDn;
    v.Den1 = s.denUp;
    v.Den2 = denDown;
    v.LF = s.lf;
    v.LiqDen = s.liqDen;
    v.LiqVisc = s.liqVisc;
    v.VapDen = s.vapDenUp;
    v.VapVisc = s.vapVisc;
    v.VapK = s.k;
    v.Nds = n;
    // The liquid fraction the test takes: a liquid kept (keepLiquid) counts as all liquid down
    // to kLFLiquidKept.
    const double lfTest = keepLiquid && s.lfUp > kLFLiquidKept ? 1 : s.lfUp;
    // Under the liquid choked method FL an inlet that carries liquid and vapour is bounded by
    // its liquid's choked flow (ValveCritical), at the vapour pressure of the same liquid.
    const bool liquidTest = ValveLiquidTest(lfTest);
    const bool liquidBound = !liquidTest && MethodValveFlashLiq == "FL" && s.lfUp > 0;
    ModelStep(kPropsPrefix,
              [&] { ValveTakeVapourPressure(v, liquidTest, s.upLine, s.tUp, fluid, liquidBound); });
    v.MDen = ValveLiquidMethod(method, lfTest);
    if (v.PvLiquidFrom == kPvNoLiquid) {
        // A fluid that no pressure splits at its temperature (above its critical temperature)
        // is one phase, which the flash takes for a vapour whatever the line holds: the valve
        // passes it by its gas method at the density of its inlet end, with the Cp/Cv of that
        // end's vapour (the ends' average where they hold vapour).
        v.LF = 0;
        v.VapDen = v.Den1;
        if (!(v.VapK > 0)) v.VapK = s.kUp;
        v.MDen = method == "HEMOmega" ? "Homogeneous" : method;
    }
}

bool ValveDropAgainstFlow(const ValveRec& v) {
    return (v.W > 1e-9 && v.DP.Calc < 0) || (v.W < -1e-9 && v.DP.Calc > 0);
}

double ValveCv(ValveRec& v, int32_t caseNo) {
    double y = 1, fp2 = 1, xc = 0, cv = 0;
    // A valve only takes pressure from its flow: no Cv passes a flow up a pressure rise.
    const bool against = ValveDropAgainstFlow(v);
    if (std::fabs(v.W) > 1e-9 && !against) {
        y = ValveY1(v.MDen, v.DP.Calc, v.P1, v.W, v.LF, v.VapK, v.XT, v.Omega.Calc, v.Rs, v.PvPc,
                    v.FL);
        xc = ValveCritical(v);
        // Sizing drop: the critical drop when choked. Its root: under "FL" FL times the root of
        // the rest, so that a small FL sizes the large Cv it needs without FL^2 underflowing.
        double rootDps = 0;
        ModelStep(kCvPrefix, [&] {
            const double pAbs = Patm + v.P1;
            rootDps = !ValveChoked(xc) ? Sqrt(std::fabs(v.DP.Calc))
                      : v.MDen == "FL" ? v.FL * Sqrt(LiquidChokedShare(v.PvPc, v.Rs) * pAbs)
                                       : Sqrt(std::fabs(xc * pAbs));
        });
        const double inv = EquivInvDensity(v.MDen, v.LF, v.LiqDen, v.VapDen, y, v.Den1);
        // a = 1 / (Fp Cv)^2, the square of N6 sqrt(dps / inv) / W; b = the reducers' term per
        // Cv^2, so 1/Cv^2 = a - b. Each is its own step: sizes that leave Fp undefined still
        // rate the valve, without reducers.
        double rootA = 0, b = 0;
        ModelStep(kCvPrefix,
                  [&] { rootA = inv > 0 ? Div(kN6 * rootDps, Sqrt(inv) * std::fabs(v.W)) : 0; });
        ModelStep(kCvPrefix, [&] { b = Div(1, ValveFp(1, v.Size1, v.Size2, v.Dia)) - 1; });
        const double a = rootA * rootA;
        const double c = a - b;
        // Without reducers (b 0) the Cv is 1 / rootA, however small rootA is.
        const bool plain = b == 0 && rootA > 0;
        ModelStep(kCvPrefix, [&] { cv = plain ? Div(1, rootA) : c > 0 ? Sqrt(Div(1, c)) : 0; });
        // No Cv passes the flow when the reducers take the whole drop (c <= 0): Fp^2 goes to
        // 0 as the Cv grows without end, never below.
        ModelStep(kCvPrefix, [&] { fp2 = plain ? 1 : a != 0 && c > 0 ? Div(c, a) : 0; });
    } else if (!against) {
        // No flow, yet choked: at a flow below the least the solver carries, which it passes
        // as none.
        const double crit = ValveCritical(v);
        if (ValveChokedBelowLeastFlow(v, crit)) {
            xc = crit;
            // Its flow is its choked flow, which its open Cv passes.
            cv = v.Cv.Calc * v.OpenCv / 100;
            fp2 = ValveFp(cv, v.Size1, v.Size2, v.Dia);
        }
    }
    v.Y = y;
    v.Fp2 = fp2;
    v.Xc = std::fabs(xc);
    v.Choke = ValveChoked(xc) ? -1 : 0;
    ModelStep(kCvPrefix, [&] {
        if (!against && std::fabs(v.W) > 0.001 && !TrimBlanks(v.Cv.Input).empty() &&
            !GetCaseData(v.Open.Input, caseNo).empty() && v.OpenCv != 0) {
            const double cin = StrVal(v.Cv.Input);
            if (std::fabs(Div(cv * 100, v.OpenCv) - cin) > std::fabs(0.001 * cin))
                RunLog("Warning! Valve " + v.Number + " Cv Calculated differ from Input.");
        }
    });
    return cv;
}

bool ValveBeyondFullOpen(const ValveRec& v, int32_t caseNo) {
    const bool shut = v.OpenCv == 0 && !GetCaseData(v.Open.Input, caseNo).empty();
    return !shut && v.Fp2 == 0 && (v.W > 1e-9 || v.W < -1e-9);
}

}  // namespace nolv
