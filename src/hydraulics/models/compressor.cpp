#include "hydraulics/models/compressor.h"

#include <cmath>
#include <string>
#include <string_view>

#include "hydraulics/models/flow_common.h"
#include "hydraulics/models/pump.h"
#include "model/comp_rec.h"
#include "model/globals.h"
#include "model/pipe_rec.h"
#include "platform/guarded_math.h"
#include "platform/number_text.h"
#include "platform/rt_error.h"
#include "shared/case_text.h"
#include "shared/format_num.h"
#include "shared/units.h"

namespace nolv {

namespace {

constexpr std::string_view kErrDP13 = "Error! In Comp dP13 function = ";
constexpr std::string_view kErrVolFlow = "Error! In Comp Vol Flow function = ";
constexpr std::string_view kErrHead = "Error! In comp head function= ";
constexpr std::string_view kErrHead2 = "Error! In comp head function = ";
constexpr std::string_view kErrEff = "Error! In comp efficiency function = ";
constexpr std::string_view kErrProps = "Error! In compressor properties sub= ";

// m3/h per actual ft3/min.
constexpr double kM3hPerAcfm = 1.699;
// An absolute pressure of exactly 0 is taken as this, kPa.
constexpr double kPAbsMin = 1e-7;

std::string CaseEntry(const std::string& text, int32_t caseNo) {
    return std::string(TrimBlanks(GetCaseData(text, caseNo)));
}

}  // namespace

void CompCurveSetup(CompRec& c) {
    for (int i = 1; i <= kCurvePts; ++i) {
        double q = StrVal(c.CurQ[i].Input);
        double h = StrVal(c.CurH[i].Input);
        if (c.CurDia != 0 && c.ActDia != 0) {
            const double d = Div(c.ActDia, c.CurDia);
            q *= d;
            h *= d * d;
        }
        if (c.CurRPM != 0 && c.ActRPM != 0) {
            const double s = Div(c.ActRPM, c.CurRPM);
            q *= s;
            h *= s * s;
        }
        c.CurQ[i].Calc = Finite(q);
        c.CurH[i].Calc = Finite(h);
        c.CurEff[i].Calc = StrVal(c.CurEff[i].Input);
    }
}

void CompProperties(CompRec& c) {
    ModelStep(kErrProps, [&] {
        const double w = LineAt(c.NozIn.Line).Tot.Flow.Calc;
        if (w >= 0 || c.Standby) {
            const PipeRec& suc = LineAt(c.NozIn.Line);
            c.W = suc.Tot.Flow.Calc;
            c.PSuc = c.Pin.Calc;
            c.PDis = c.Pout.Calc;
            c.SucDen = suc.Tot.DenOut;
            c.SucK = suc.Vap.KOut;
        } else {
            const PipeRec& suc = LineAt(c.NozOut.Line);
            c.W = suc.Tot.Flow.Calc;
            c.PSuc = c.Pout.Calc;
            c.PDis = c.Pin.Calc;
            c.SucDen = suc.Tot.DenIn;
            c.SucK = suc.Vap.KIn;
        }
    });
}

double CompHead(int32_t flowSign, double head, double pSuc, double den, double k) {
    double rise = 0;
    ModelStep(kErrHead, [&] {
        double p1 = Patm + pSuc;
        if (p1 == 0) p1 = kPAbsMin;
        const int s = flowSign == 0 ? 1 : Sgn(flowSign);
        const double h = s * head;
        double p2 = p1;
        if (k != 1 && k != 0) {
            double x = Div(Div(h * kGrav * den * (k - 1) / 1000, p1), k) + 1;
            if (!(x >= 0)) x = 0;
            p2 = Pow(x, Div(k, k - 1)) * p1;
        } else {
            p2 = p1 * ExpSafe(Div(h * kGrav * den / 1000, p1));
        }
        rise = Finite((p2 - p1) * s);
    });
    return rise;
}

double CompHead2(int32_t flowSign, double pDis, double pSuc, double den, double k) {
    double h = 0;
    ModelStep(kErrHead2, [&] {
        double p1 = Patm + pSuc;
        double p2 = Patm + pDis;
        if (p1 == 0) p1 = kPAbsMin;
        if (p2 == 0) p2 = kPAbsMin;
        const int s = flowSign == 0 ? 1 : Sgn(flowSign);
        if (k == 0 || den == 0) return;
        const double base = p1 * 1000 * s / kGrav / den;
        if (k != 1) {
            h = Finite(Div(k * base, k - 1) * (Pow(p2 / p1, (k - 1) / k) - 1));
        } else {
            h = Finite(base * Log(p2 / p1));
        }
    });
    return h;
}

double CompDP13(const CompRec& c, double& c1, int32_t caseNo) {
    c1 = 0;
    double c0 = 0;
    const bool ok = ModelStep(kErrDP13, [&] {
        const std::string t = CaseEntry(c.DP.Input, caseNo);
        if (IsCurveCode(t)) {
            const double w = OwnFlow(c);
            const double q = CurveFlow(VolFlow(w, c.SucDen), c.Standby, c.CurQ);
            double s = 0;
            const double h = y_lin(q, 1, c.CurNP, c.CurQ, c.CurH, s);
            const double dp0 = CompHead(Sgn(w), h, c.PSuc, c.SucDen, c.SucK);
            // The slope treats the gas as incompressible around the operating point.
            c0 = LineariseRise(dp0, s, gCompSlope, w, c1);
        } else {
            c0 = StrVal(t);
        }
    });
    if (!ok) c1 = c0 = 0;
    return c0;
}

double CompVolFlow(const CompRec& c, double& c1, int32_t caseNo) {
    c1 = 0;
    double c0 = 0;
    const bool ok = ModelStep(kErrVolFlow, [&] {
        const double q = StrVal(GetCaseData(c.QAct.Input, caseNo));
        // The suction density taken proportional to the absolute suction pressure.
        c1 = Div(std::fabs(c.W) * q * c.SucDen / 1000, Patm + c.PSuc);
        c0 = Finite(Patm * c1);
    });
    if (!ok) c1 = c0 = 0;
    return c0;
}

double CompEff(const CompRec& c, int32_t caseNo) {
    double e = 0;
    ModelStep(kErrEff, [&] {
        const double q = std::fabs(c.QAct.Calc) > 0.001 ? std::fabs(c.QAct.Calc) : 0.001;
        const double a = q / kM3hPerAcfm;
        const std::string t = CaseEntry(c.EffC.Input, caseNo);
        if (t.empty()) {
            if (c.Type == "Centrifugal") {
                e = 0.768 - Div(3.55, Pow(a, 0.5));
            } else if (c.Type == "Axial") {
                e = 0.85 - Div(1.6, Pow(a, 0.35));
            } else if (c.Type == "Reciprocating" || c.Type == "Screw") {
                e = 0.95;
            } else {
                e = 0.7;
            }
        } else if (IsCurveCode(t)) {
            double s = 0;
            e = y_lin(CurveFlow(c.QAct.Calc, c.Standby, c.CurQ), 1, c.CurNP, c.CurQ, c.CurEff, s);
        } else {
            e = StrVal(t);
        }
    });
    return LimitEff(e);
}

double CompEffShaft(const CompRec& c) {
    double es = 1;
    ModelStep(kErrEff, [&] {
        if (!TrimBlanks(c.EffS.Input).empty()) {
            es = StrVal(c.EffS.Input);
        } else if (c.Type == "Centrifugal" || c.Type == "Axial") {
            es = 0.97;
        } else if (c.Type == "Screw") {
            es = 0.7;
        } else if (c.Type == "Reciprocating") {
            double r = std::fabs(Div(Patm + c.Pout.Calc, Patm + c.Pin.Calc));
            if (r < 1) r = Div(1, r);
            es = r > 1.8 ? 0.926 - Div(0.5, Pow(r, 2.4)) : 0.13 * r + 0.57;
        } else {
            es = 1;
        }
    });
    return LimitEff(es);
}

void CompTypicalCurve(const CompRec& c, std::span<double> q, std::span<double> h,
                      std::span<double> eff) {
    for (size_t a = 1; a < q.size() && a <= static_cast<size_t>(kCurvePts); ++a) {
        q[a] = c.QAct.Calc * gCCurQ[a] / 100;
        if (a < h.size()) h[a] = c.HAct * gCCurH[a] / 100;
        if (a < eff.size()) eff[a] = c.EffC.Calc * gCCurEff[a] / 100;
    }
}

}  // namespace nolv
