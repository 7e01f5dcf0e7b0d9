#include "hydraulics/models/orifice.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string>

#include "hydraulics/models/flow_common.h"
#include "hydraulics/models/restriction.h"
#include "model/globals.h"
#include "model/pipe_rec.h"
#include "platform/guarded_math.h"
#include "platform/number_text.h"
#include "platform/run_context.h"
#include "shared/case_text.h"
#include "shared/format_num.h"
#include "shared/run_log.h"
#include "shared/units.h"

namespace nolv {

namespace {

constexpr std::string_view kW2Prefix = "Error! In Orifice W2 function= ";
constexpr std::string_view kChokedPrefix = "Error! In Orifice W2 choked function= ";
constexpr std::string_view kCriticalPrefix = "Error! In orifice IsCritical function= ";
constexpr std::string_view kBetaPrefix = "Error! In orifice beta function= ";
constexpr std::string_view kBorePrefix = "Error! In orifice bore function= ";
constexpr std::string_view kDPRatioPrefix = "Error! In orifice dPratio function= ";
constexpr std::string_view kCPrefix = "Error! In orifice C function = ";
constexpr std::string_view kRfPrefix = "Error! In orifice Rf function= ";
constexpr std::string_view kPropsPrefix = "Error! In orifice properties sub= ";

// R = kRK * K / (rho * D^4) for t/h, kPa, kg/m3 and m.
constexpr double kRK = 0.000062544;

double Pow4(double x) {
    return x * x * x * x;
}

}  // namespace

double OrificeBetaHoles(int32_t holes, double bore, double id) {
    double beta = 0;
    ModelStep(kBetaPrefix, [&] { beta = BetaFromBore(holes, bore, id); });
    return beta;
}

double TypedBoreBeta(const FORec& o, int32_t caseNo) {
    if (o.Bore.Input.empty() || !GetCaseData(o.Beta.Input, caseNo).empty() || o.Holes < 1) return 0;
    const PipeRec& in = LineAt(o.NozIn.Line);
    const PipeRec& up = in.Tot.Flow.Calc >= 0 ? in : LineAt(o.NozOut.Line);
    const double id = up.Geom.ID.Calc;
    if (!(id > 0)) return 0;
    return std::sqrt(static_cast<double>(o.Holes)) * StrVal(o.Bore.Input) / id;
}

double OrificeBore(int32_t holes, double beta, double id) {
    if (holes < 1) return 0;
    double bore = 0;
    ModelStep(kBorePrefix, [&] { bore = Div(beta * id, Sqrt(std::abs(holes))); });
    return std::clamp(bore, 0.0, std::max(id, 0.0));
}

double OrificeBetaRatio(double beta, double id1, double id2) {
    if (id2 <= 0) return 1;
    double r = 0;
    ModelStep(kBetaPrefix, [&] { r = BetaDownstream(beta, id1, id2); });
    return r;
}

double OrificeTDUnknown(double thick, double bore) {
    if (bore != 0) return thick / bore;
    RunLog("Error ! Unknown orifice bore. Assume t/d=0.");
    return 0;
}

double OrificeTD(const FORec& o, double bore) {
    if (bore != 0) return o.Thick / bore;
    // The record is known by its place: records stay in place during a run.
    RunContext* const run = ThisRun();
    if (run && !run->FirstTold("unknown bore", std::to_string(reinterpret_cast<uintptr_t>(&o))))
        return 0;
    return OrificeTDUnknown(o.Thick, bore);
}

double OrificeDPRatio(std::string_view type, double beta) {
    const double b = beta;
    double ratio = 0;
    ModelStep(kDPRatioPrefix, [&] {
        const std::string t = RestrictionType(type);
        if (t == "ORIFICE" || t == "QUADRANT")
            ratio = 1 - 0.24 * b - 0.52 * b * b - 0.16 * b * b * b;
        else if (t == "NOZZLE")
            ratio = 1 + 0.014 * b - 2.06 * b * b + 1.18 * b * b * b;
        else if (t == "VENTURI")
            ratio = 0.436 - 0.86 * b + 0.59 * b * b;
    });
    if (b > 0.99) return 1;
    return std::max(ratio, 1e-6);
}

double OrificeC(std::string_view type, double beta, double td, double re,
                const std::string& cInput) {
    const double b = beta;
    if (1 - Pow4(b) <= 0) return 1;
    if (!TrimBlanks(cInput).empty()) return std::min(StrVal(cInput), 1.0);
    double c = 0;
    ModelStep(kCPrefix, [&] {
        const std::string t = RestrictionType(type);
        const double b4 = Pow4(b);
        if (t == "ORIFICE") {
            c = (0.598 + 0.01 * b + 0.518 * Pow(b, 4.425)) * Sqrt(std::fabs(1 - b4));
            c = std::max(c, 0.44);
            // Thick plates: up to 33 % more (16.5 % at t/d 0.55).
            if (td != 0) c *= 1 + 0.33 / (1 + ExpSafe(-(td - 0.55) / 0.1));
        } else if (t == "QUADRANT") {
            c = 0.7746 - 0.1334 * Pow(b, 2.1) + 1.4098 * Pow(b, 8) + 0.0675 * Div(b4, 1 - b4) +
                0.3865 * b * b * b;
        } else if (t == "NOZZLE") {
            c = 0.9975 - Div(6.53 * Sqrt(b), Sqrt(std::max(re, 400.0)));
        } else if (t == "VENTURI") {
            c = 0.985;
        }
    });
    return std::min(c, 1.0);
}

double OrificeRf(std::string_view type, double betaOut, double dP, double pUp) {
    double eta = 0;
    ModelStep(kRfPrefix, [&] {
        const double pa = std::max(pUp + Patm, 1e-6);
        eta = 1 - Div(Div(std::fabs(dP), pa), OrificeDPRatio(type, betaOut));
    });
    return std::clamp(eta, 0.0, 1.0);
}

double OrificeIsCritical(const std::string& method, std::string_view type, double td, double beta,
                         double betaOut, double dP, double pUp, double w, double lf, double k,
                         double omega, double rs) {
    if (lf > kLFLiquid) return 0;
    if ((dP > 0 && w < 0) || (dP < 0 && w > 0)) return 0;
    if (RestrictionType(type) == "ORIFICE" && td < 0.5 && method != "HEMOmega") return 0;
    double result = 0;
    ModelStep(kCriticalPrefix, [&] {
        const double eta = OrificeRf(type, betaOut, dP, pUp);
        const double rc = OrificeRc(method, type, beta, k, omega, rs, td);
        result = eta >= rc ? -rc : rc;
    });
    return result;
}

double OrificeW2(const FORec& o) {
    const double beta = o.Beta.Calc;
    if (!(beta > 0 && beta <= 1)) return beta == 0 ? kRClosed : kRNone;
    // Without a hole the bore is 0 and the plate counts as thin; the flow area follows beta.
    const double bore = OrificeBore(o.Holes, beta, o.ID1);
    const double td = OrificeTD(o, bore);
    const double eta = OrificeRf(o.Type, o.BetaO, o.DP.Calc, o.P1);
    const double y = OrificeY1(o.MDen, o.Type, td, o.LF, beta, eta, o.VapK, o.Omega.Calc, o.Rs);
    const double mu = Viscosity(o.LF, o.VapVisc, o.LiqVisc, o.VapDen, o.LiqDen);
    const double re = Re(o.W, o.ID1, o.ID1, mu);
    const double c = OrificeC(o.Type, beta, td, re, o.CD.Input);
    const double v = EquivInvDensity(o.MDen, o.LF, o.LiqDen, o.VapDen, y, o.Den1);
    // An unknown type or a zero coefficient divides by zero: reported, and the orifice counts
    // as closed, never as wide open.
    double r = kRClosed;
    ModelStep(kW2Prefix, [&] {
        const double b4 = Pow4(beta);
        r = Div(OrificeDPRatio(o.Type, o.BetaO) * kRK * (1 - b4), b4 * c * c * Pow4(o.ID1)) * v;
        r = Finite(r);
    });
    return r;
}

double OrificeW2Choked(const FORec& o, double rc) {
    const double dpr = OrificeDPRatio(o.Type, o.BetaO);
    if (o.W == 0 || rc >= 1 || dpr <= 0) return kRClosed;
    double rch = kRClosed;
    ModelStep(kChokedPrefix, [&] {
        const double r = OrificeW2(o);
        rch = Div(Sqrt(Div(Div((Patm + o.P1) * r, 1 - rc), dpr)), o.W);
    });
    return rch;
}

void OrificeProperties(FORec& o) {
    const RestrictionState s =
        GatherRestrictionState(o.NozIn.Line, o.NozOut.Line, o.Pin.Calc, o.Pout.Calc, kPropsPrefix);
    const std::string method = OrificeMethodDen(MethodOrificeDen, s.lfUp, s.lfDn);
    const double n = OrificeN(method, o.Thick, s.lfUp);
    double denDown = s.denDn;
    ModelStep(kPropsPrefix, [&] { denDown = NonEquilibriumDensity(s, n); });
    o.W = s.w;
    o.ID1 = s.upID;
    o.ID2 = s.dnID;
    o.P1 = s.pUp;
    o.P2 = s.pDn;
    o.Den1 = s.denUp;
    o.Den2 = denDown;
    o.LF = s.lf;
    o.LiqDen = s.liqDen;
    o.LiqVisc = s.liqVisc;
    o.VapDen = s.vapDenUp;
    o.VapVisc = s.vapVisc;
    o.VapK = s.k;
    o.Nds = n;
    o.MDen = method;
}

namespace {

// One evaluation of the sizing map: the beta that passes the flow when the coefficients are
// those of beta b.
struct BetaEval {
    double bore = 0, c = 0, y = 0, dps = 0, crit = 0, next = 0;
};

BetaEval EvaluateBeta(const FORec& o, double b) {
    BetaEval e;
    e.bore = OrificeBore(o.Holes, b, o.ID1);
    const double td = OrificeTD(o, e.bore);
    const double bO = OrificeBetaRatio(b, o.ID1, o.ID2);
    const double eta = OrificeRf(o.Type, bO, o.DP.Calc, o.P1);
    e.y = OrificeY1(o.MDen, o.Type, td, o.LF, b, eta, o.VapK, o.Omega.Calc, o.Rs);
    const double mu = Viscosity(o.LF, o.VapVisc, o.LiqVisc, o.VapDen, o.LiqDen);
    const double re = Re(o.W, o.ID1, o.ID1, mu);
    e.c = OrificeC(o.Type, b, td, re, o.CD.Input);
    const double v = EquivInvDensity(o.MDen, o.LF, o.LiqDen, o.VapDen, e.y, o.Den1);
    const double dpr = OrificeDPRatio(o.Type, bO);
    e.dps = std::fabs(o.DP.Calc);
    e.crit = OrificeIsCritical(o.MDen, o.Type, td, b, bO, o.DP.Calc, o.P1, o.W, o.LF, o.VapK,
                               o.Omega.Calc, o.Rs);
    if (e.crit > 1e-6) e.dps = std::min(e.dps, std::fabs((1 - e.crit) * (Patm + o.P1) * dpr));
    const double q =
        Div(o.W * o.W * (1 - Pow4(b)) * dpr * kRK, e.dps * e.c * e.c * Pow4(o.ID1)) * v;
    e.next = std::pow(std::clamp(Finite(q), 0.0, 1.0), 0.25);
    return e;
}

}  // namespace

void OrificeBetaCalc(FORec& o, int32_t caseNo) {
    const double b0Entry = o.Beta.Calc;
    if (std::fabs(o.W) <= 1e-9 || std::fabs(o.DP.Calc) <= 1e-9) {
        o.CD.Calc = 1;
        o.Y = 1;
        o.Beta.Calc = 1;
        o.BetaO = 1;
        o.Bore.Calc = o.ID1;
        o.Choke = 0;
        o.DPF.Calc = 0;
        o.Rc = 0;
    } else {
        // Fixed-point iteration on beta with Aitken extrapolation. A fault (an unknown type,
        // a zero coefficient) ends it with one message and leaves the results as they were.
        ModelStep(kBetaPrefix, [&] {
            double b0 = 0.7, b2 = 0;
            BetaEval last;
            for (int cycle = 0; cycle < 1000; ++cycle) {
                const BetaEval e1 = EvaluateBeta(o, b0);
                last = EvaluateBeta(o, e1.next);
                b2 = last.next;
                const double den = b2 - 2 * e1.next + b0;
                if (std::fabs(den) <= 1e-6) break;
                const double d = e1.next - b0;
                b0 = std::clamp(b0 - d * d / den, 0.0, 1.0);
            }
            o.Beta.Calc = b2;
            o.BetaO = OrificeBetaRatio(b2, o.ID1, o.ID2);
            o.CD.Calc = last.c;
            o.Y = last.y;
            o.Bore.Calc = last.bore;
            o.Choke = last.crit > 1e-6 ? -1 : 0;
            o.Rc = std::fabs(last.crit);
            const double sign = o.DP.Calc < 0 ? -1 : 1;
            o.DPF.Calc =
                o.Beta.Calc != 1 ? sign * Div(last.dps, OrificeDPRatio(o.Type, o.BetaO)) : 0;
        });
    }
    ModelStep(kBetaPrefix, [&] {
        // Each warning names the orifice at its end, as the run log names items.
        const std::string named = o.Number.empty() ? "" : " (Orifice " + o.Number + ")";
        const std::string beta = GetCaseData(o.Beta.Input, caseNo);
        if (RestrictionType(beta) == "C") {
            if (std::fabs(o.Beta.Calc - b0Entry) > 0.00001) {
                RunLog("Warning! Orifice Beta calc differ from spec. Reset to orignal value." +
                       named);
                o.Beta.Calc = b0Entry;
            }
        } else if (!beta.empty() && std::fabs(o.Beta.Calc - StrVal(beta)) > 0.0001) {
            RunLog("Warning! Orifice Beta Calc differ from Input." + named);
        }
        if (!TrimBlanks(o.Bore.Input).empty() &&
            std::fabs(o.Bore.Calc - StrVal(o.Bore.Input)) > std::fabs(0.0001 * o.Bore.Calc))
            RunLog("Warning! Orifice Bore Calc differ from Input." + named);
        const std::string dpf = GetCaseData(o.DPF.Input, caseNo);
        if (!dpf.empty() && std::fabs(o.DPF.Calc - StrVal(dpf)) > std::fabs(0.001 * o.DPF.Calc))
            RunLog("Warning! Orifice flange dP Calc differ from Input." + named);
    });
}

}  // namespace nolv
