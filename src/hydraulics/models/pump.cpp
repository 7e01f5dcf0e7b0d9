#include "hydraulics/models/pump.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <string>
#include <string_view>

#include "hydraulics/models/flow_common.h"
#include "model/feed_rec.h"
#include "model/globals.h"
#include "model/kinds.h"
#include "model/pipe_rec.h"
#include "model/vessel_rec.h"
#include "platform/guarded_math.h"
#include "platform/number_text.h"
#include "platform/rt_error.h"
#include "shared/case_text.h"
#include "shared/format_num.h"
#include "shared/model_step.h"
#include "shared/run_log.h"
#include "shared/units.h"

namespace nolv {

namespace {

constexpr std::string_view kErrDP13 = "Error! In Pump dP13 function = ";
constexpr std::string_view kErrEff = "Error! In pump efficiency function = ";
constexpr std::string_view kErrNPSHA = "Error! In pump NPSHA function = ";
constexpr std::string_view kErrNPSHR = "Error! In pump NPSHR function = ";
constexpr std::string_view kErrProps = "Error! In pump properties sub= ";
constexpr std::string_view kErrShutOff = "Error! In pump shut off function = ";
constexpr std::string_view kErrYLin = "Error! In y_lin = ";

// m3/h to US gpm, and ft per m, as the NPSH estimate writes them.
constexpr double kGpmPerM3h = 4.4029;
constexpr double kFtPerM = 3.2808;

// The case's entry of a per-case text, without surrounding blanks.
std::string CaseEntry(const std::string& text, int32_t caseNo) {
    return std::string(TrimBlanks(GetCaseData(text, caseNo)));
}

}  // namespace

double CurveFlow(double q, bool standby, const CurvePts& xs) {
    return standby ? std::max(0.0, xs[1].Calc) : q;
}

double LimitEff(double e) {
    if (e > 1) return 1;
    if (!(e >= 0.01)) return 0.01;
    return e;
}

double LineariseRise(double dp0, double s, double minSlope, double w, double& c1) {
    c1 = 0;
    if (std::fabs(w) >= 1e-6 && Sgn(w) * Sgn(dp0) >= 0) {
        const double s2 = s + Sgn(w) * minSlope;
        c1 = Div(-kGrav * s2, 2 * w);
    }
    // W * |W| rather than W^2, so the row gives dp0 at the current flow in either direction.
    return Finite(dp0 + c1 * w * std::fabs(w));
}

CurveSpan CurveAt(double x, int32_t i0, int32_t n, const CurvePts& xs, const CurvePts& ys,
                  double& y, double& slope) {
    slope = 0;
    y = 0;
    const auto at = [](const CurvePts& a, int32_t i) -> double {
        if (i < 0 || i >= static_cast<int32_t>(a.size())) Raise(kErrSubscript);
        return a[static_cast<size_t>(i)].Calc;
    };
    // A point list past the curve's points is a fault even where x needs no read there.
    if (n >= static_cast<int32_t>(xs.size())) Raise(kErrSubscript);
    int32_t lo = i0, hi = n + 1;
    for (int32_t i = i0; i <= n; ++i) {
        if (x < at(xs, i)) {
            lo = i - 1;
            hi = i;
            break;
        }
    }
    if (n < i0 + 1) return CurveSpan::TooFew;
    if (lo < i0) {
        y = at(ys, i0);
        return CurveSpan::Below;
    }
    if (hi > n) {
        y = at(ys, n);
        return CurveSpan::Above;
    }
    const double dx = at(xs, hi) - at(xs, lo);
    if (dx == 0) {
        y = (at(ys, hi) + at(ys, lo)) / 2;
        return CurveSpan::Inside;
    }
    const double s = Div(at(ys, hi) - at(ys, lo), dx);
    y = Finite(s * x + (at(ys, lo) - s * at(xs, lo)));
    slope = s;
    return CurveSpan::Inside;
}

double y_lin(double x, int32_t i0, int32_t n, const CurvePts& xs, const CurvePts& ys,
             double& slope) {
    double y = 0;
    const bool done = ModelStep(kErrYLin, [&] {
        switch (CurveAt(x, i0, n, xs, ys, y, slope)) {
            case CurveSpan::TooFew:
                RunLog("Error! At least 2 point required for pump curve.");
                break;
            // The curve's end flow, in the project's unit, is the same in every pass, so the
            // passes' messages gather into one.
            case CurveSpan::Below:
                RunLog(
                    "Error! Curve interpolation below minimum: the flow lies below the "
                    "curve's first, " +
                    ShownFigure(xs[static_cast<size_t>(i0)].Calc, "m3/h", UnitsFlowVol) +
                    ". Use minimum.");
                break;
            case CurveSpan::Above:
                RunLog(
                    "Error! Curve interpolation above maximum: the flow lies at or beyond the "
                    "curve's last, " +
                    ShownFigure(xs[static_cast<size_t>(n)].Calc, "m3/h", UnitsFlowVol) +
                    ". Use maximum.");
                break;
            case CurveSpan::Inside:
                break;
        }
    });
    if (!done) {
        slope = 0;
        return 0;
    }
    return y;
}

void PumpCurveSetup(PumpRec& p) {
    for (int i = 1; i <= kCurvePts; ++i) {
        const double q0 = StrVal(p.CurQ[i].Input);
        double q = q0;
        double h = StrVal(p.CurH[i].Input);
        double npsh = StrVal(p.CurNPSH[i].Input);
        if (p.CurDia != 0 && p.ActDia != 0) {
            const double d = Div(p.ActDia, p.CurDia);
            q *= d;
            h *= d * d;
        }
        if (p.CurRPM != 0 && p.ActRPM != 0) {
            const double s = Div(p.ActRPM, p.CurRPM);
            q *= s;
            h *= s * s;
            npsh *= Pow(s, 4.0 / 3.0);
        }
        // The impeller's share of the NPSH change follows the flow ratio to the 2/3 power.
        if (q != 0 && q0 != 0) npsh *= Pow(Div(q, q0), 2.0 / 3.0);
        p.CurQ[i].Calc = Finite(q);
        p.CurH[i].Calc = Finite(h);
        p.CurEff[i].Calc = StrVal(p.CurEff[i].Input);
        p.CurNPSH[i].Calc = Finite(npsh);
    }
}

void PumpProperties(PumpRec& p) {
    ModelStep(kErrProps, [&] {
        const double w = LineAt(p.NozIn.Line).Tot.Flow.Calc;
        if (w >= 0 || p.Standby) {
            const PipeRec& suc = LineAt(p.NozIn.Line);
            p.W = suc.Tot.Flow.Calc;
            p.PSuc = p.Pin.Calc;
            p.SucDen = suc.Tot.DenOut;
            p.SucVel = suc.VelOut;
        } else {
            const PipeRec& suc = LineAt(p.NozOut.Line);
            p.W = suc.Tot.Flow.Calc;
            p.PSuc = p.Pout.Calc;
            p.SucDen = suc.Tot.DenIn;
            p.SucVel = suc.VelIn;
        }
    });
}

double PumpDP13(const PumpRec& p, double& c1, int32_t caseNo) {
    c1 = 0;
    double c0 = 0;
    const bool ok = ModelStep(kErrDP13, [&] {
        const std::string t = CaseEntry(p.DP.Input, caseNo);
        if (IsCurveCode(t)) {
            const double w = OwnFlow(p);
            const double q = CurveFlow(VolFlow(w, p.SucDen), p.Standby, p.CurQ);
            double s = 0;
            const double h = y_lin(q, 1, p.CurNP, p.CurQ, p.CurH, s);
            const double dp0 = DPFromHead(h, p.SucDen);
            c0 = LineariseRise(dp0, s, gPumpSlope, w, c1);
        } else {
            c0 = StrVal(t);
        }
    });
    if (!ok) c1 = c0 = 0;
    return c0;
}

double PumpEff(const PumpRec& p, int32_t caseNo) {
    double e = 0;
    ModelStep(kErrEff, [&] {
        const std::string t = CaseEntry(p.EffP.Input, caseNo);
        if (t.empty()) {
            const double q = std::fabs(p.QAct);
            if (p.Type == "Centrifugal") {
                e = 0.8 * (1 - Div(1, 0.05 * q + 1));
            } else if (p.Type == "Sundyne") {
                e = 0.55 * (1 - Div(1, 0.5 * q + 1));
            } else if (p.Type == "Reciprocating") {
                e = 0.95;
            } else {
                e = 0.6;
            }
        } else if (IsCurveCode(t)) {
            double s = 0;
            e = y_lin(CurveFlow(p.QAct, p.Standby, p.CurQ), 1, p.CurNP, p.CurQ, p.CurEff, s);
        } else {
            e = StrVal(t);
        }
    });
    return LimitEff(e);
}

double PumpEffShaft(const PumpRec& p) {
    double es = 1;
    ModelStep(kErrEff, [&] {
        const double e = (p.EffP.Calc > 0 && p.EffP.Calc <= 1) ? p.EffP.Calc : 1;
        if (!TrimBlanks(p.EffS.Input).empty()) {
            es = StrVal(p.EffS.Input);
        } else if (p.Type == "Reciprocating") {
            // Driver efficiency grows with its size: five substitutions from a first guess
            // of 0.6, the power in hp.
            const double dpq = (p.Pout.Calc - p.Pin.Calc) * p.QAct;
            double pw = std::fabs(Div(Div(Div(dpq, e), 0.6), 3600)) * 1.341;
            for (int i = 0; i < 5; ++i) {
                pw = std::max(pw, 0.42);
                es = 0.99 - Div(0.66, Pow(pw, 0.45));
                pw = std::fabs(Div(Div(Div(dpq, e), es), 3600)) * 1.341;
            }
        } else {
            es = 1;
        }
    });
    return LimitEff(es);
}

double PumpNPSHR(const PumpRec& p, int32_t caseNo) {
    double r = 0;
    ModelStep(kErrNPSHR, [&] {
        const std::string t = CaseEntry(p.NPSHR.Input, caseNo);
        if (t.empty()) {
            // Suction specific speed in US units, flow per suction eye.
            const double qEye = Div(std::fabs(p.QAct) * kGpmPerM3h, p.Suction);
            const double base = Div(p.Speed * Sqrt(qEye), p.SSSpeed);
            r = Div(Pow(base, 4.0 / 3.0), kFtPerM);
        } else if (IsCurveCode(t)) {
            double s = 0;
            r = y_lin(CurveFlow(p.QAct, p.Standby, p.CurQ), 1, p.CurNP, p.CurQ, p.CurNPSH, s);
        } else {
            r = StrVal(t);
        }
    });
    return r;
}

namespace {
// The vessel outlet nozzle of an NPSH source; outside the nozzle array a subscript fault.
const PortRec& SourceNozzle(const VesselRec& v, int32_t n) {
    if (n < 0 || n >= static_cast<int32_t>(v.NozOut.size())) Raise(kErrSubscript);
    return v.NozOut[static_cast<size_t>(n)];
}
const FeedRec& SourceFeed(int32_t i) {
    if (i < 1 || i > nFeed || i >= static_cast<int32_t>(gFeed.size())) Raise(kErrSubscript);
    return gFeed[static_cast<size_t>(i)];
}
const VesselRec& SourceVessel(int32_t i) {
    if (i < 1 || i > nVessel || i >= static_cast<int32_t>(gVessel.size())) Raise(kErrSubscript);
    return gVessel[static_cast<size_t>(i)];
}
}  // namespace

double PumpNPSHA(PumpRec& p) {
    p.PTop = 0;
    // One number for every case: only the text's first entry counts, and an empty one is
    // none typed.
    if (const std::optional<double> typed = OneValue(p.NPSHA.Input)) return *typed;
    double r = 0;
    ModelStep(kErrNPSHA, [&] {
        if (p.W < 0 || p.SucDen <= 0) return;
        double psrc = 0, ptop = 0;
        if (p.NPSHTank > 0) {
            psrc = SourceFeed(p.NPSHTank).Pin.Calc;
            ptop = psrc;
        } else if (p.NPSHVes > 0) {
            const VesselRec& v = SourceVessel(p.NPSHVes);
            psrc = v.Pres.Calc + SourceNozzle(v, p.NPSHNoz).RelPres;
            ptop = v.Pres.Calc;
        } else {
            return;
        }
        // Source liquid saturated at the source pressure less the vapour-pressure credit.
        const double rg = p.SucDen * kGrav;
        const double vEye = Div(p.SucVel, p.Suction);
        r = Finite(p.PSuc * 1000 / rg + vEye * vEye / (2 * kGrav) -
                   (psrc - p.VapCredit) * 1000 / rg - p.Cont);
        p.PTop = ptop;
    });
    return r;
}

void PumpShutOff(PumpRec& p) {
    double psucMax = 0, dpZero = 0;
    const double rho = p.SucDen;
    ModelStep(kErrShutOff, [&] {
        if (p.NPSHTank > 0) {
            const FeedRec& f = SourceFeed(p.NPSHTank);
            psucMax = Finite(p.PTopMax + kGrav * rho * (f.Elev + p.LevelMax - p.Elev) / 1000);
        } else if (p.NPSHVes > 0) {
            const VesselRec& v = SourceVessel(p.NPSHVes);
            psucMax = Finite(p.PTopMax + SourceNozzle(v, p.NPSHNoz).RelPres +
                             kGrav * rho * (v.Elev + p.LevelMax - p.Elev) / 1000);
        }
    });
    ModelStep(kErrShutOff, [&] {
        if (p.DPZMethod == "Curve") {
            const double h1 = p.CurH[1].Calc;
            if (!(std::fabs(h1) >= 0.001 && std::fabs(p.CurQ[1].Calc) <= 0.001))
                RunLog(
                    "Warning! In pump shut off. Pump curve missing or lowest point not zero flow.");
            dpZero = Finite(p.DPZMargin * kGrav * rho * h1 / 1000);
        } else {
            dpZero = Finite(p.DPZMargin * p.DPZRatio * p.DP.Calc);
        }
    });
    p.DPZero = dpZero;
    p.PSucMax = psucMax;
    p.PShutOff = psucMax + dpZero;
}

void PumpTypicalCurve(const PumpRec& p, std::span<double> q, std::span<double> h,
                      std::span<double> eff, std::span<double> npsh) {
    // Elements past the typical tables or past an array are skipped.
    for (size_t a = 1; a < q.size() && a <= static_cast<size_t>(kCurvePts); ++a) {
        q[a] = p.QAct * gPCurQ[a] / 100;
        if (a < h.size()) h[a] = p.HAct * gPCurH[a] / 100;
        if (a < eff.size()) eff[a] = p.EffP.Calc * gPCurEff[a] / 100;
        if (a < npsh.size()) npsh[a] = p.NPSHR.Calc * gPCurNPSH[a] / 100;
    }
}

double HydPower(double q, double dp, double e1, double e2) {
    if (e1 == 0 || e2 == 0) return 0;
    return Finite(q * dp / e1 / e2 / 3600);
}

double HeadFromDP(double dp, double den) {
    if (den == 0) return 0;
    return Finite(dp * 1000 / kGrav / den);
}

double DPFromHead(double head, double den) {
    return Finite(head * kGrav * den / 1000);
}

double PowerSigned(double w, double head, double e1, double e2) {
    const double p = head * kGrav * w / 3600;
    if (Sgn(w) * Sgn(head) < 0) return Finite(p * e1 * e2);
    return Div(Div(p, e1), e2);
}

}  // namespace nolv
