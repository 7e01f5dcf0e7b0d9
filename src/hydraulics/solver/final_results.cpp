/*
 * Turns the solved flows and pressures held in the global item records into the figures reported
 * for one case, writing them back into the same records. Lines come first, then orifices, valves
 * and pumps, and an item's findings are logged once its own results are in. Kinds that get no
 * results here are only checked for findings, at the end. Work is split into small guarded steps,
 * so a step that faults leaves its remaining fields as they were and later steps work from those.
 */
#include "hydraulics/solver/final_results.h"

#include <array>
#include <cmath>
#include <string_view>

#include "hydraulics/models/control_valve.h"
#include "hydraulics/models/flow_common.h"
#include "hydraulics/models/flow_regime.h"
#include "hydraulics/models/line_sizing.h"
#include "hydraulics/models/orifice.h"
#include "hydraulics/models/pipe_dp.h"
#include "hydraulics/models/pump.h"
#include "hydraulics/solver/case_findings.h"
#include "hydraulics/solver/property_update.h"
#include "model/globals.h"
#include "model/pipe_rec.h"
#include "model/valve_rec.h"
#include "platform/guarded_math.h"
#include "platform/number_text.h"
#include "shared/case_text.h"
#include "shared/format_num.h"
#include "shared/run_log.h"

namespace nolv {

namespace {

constexpr std::string_view kFinalFault = "Error! In HydrResulFinalSub = ";

template <class Step>
void FinalStep(Step&& step) {
    ModelStep(kFinalFault, step);
}

void LineResults(PipeRec& p) {
    const RunLogItem item("Line", p.Number);
    PipeGeomRec& g = p.Geom;
    FinalStep([&] { p.DPL = PipeW2(p, g.ID.Calc, g.IDH.Calc, "dP100"); });
    FinalStep([&] { p.VelAvg = Velocity(p.Tot.Flow.Calc, p.Tot.DenAvg, g.ID.Calc); });
    // Only the error colour is cleared; a line in another colour keeps it.
    if (p.Color == ColourOnError) p.Color = ColourOnStart;
    FinalStep([&] {
        double k = PipeK(MethodFit, g.ID.Calc, g.Len, g.Fit.FitLD, g.Fit.FitK, g.F, g.FT);
        // The resistance of pipe and fittings together becomes a length by inverting K = F * L /
        // D: K 3, ID 100 and F 0.02 give 15000, in the unit of ID.
        g.EqLen = Finite(MulDiv(k, g.ID.Calc, g.F));
    });
    FinalStep([&] { LineSizePick(p); });
    FinalStep([&] { PipeFlowRegime(p); });
}

void ValveResults(ValveRec& v, int32_t caseNo) {
    const RunLogItem item("Valve", v.Number);
    FinalStep([&] {
        if (!GetCaseData(v.Open.Input, caseNo).empty()) {
            // With the opening given, the full Cv is scaled up from the required one: 40 required
            // at an OpenCv of 50 gives 80. A zero OpenCv gives 0 instead of a division.
            v.Cv.Calc = v.OpenCv != 0 ? Div(ValveCv(v, caseNo) * 100, v.OpenCv) : 0;
        } else if (!v.Cv.Input.empty()) {
            // The whole text: a per-case list gives its first entry.
            v.Cv.Calc = StrVal(v.Cv.Input);
            // With the Cv given, the share of it in use follows: 40 required of 160 gives 25
            // percent.
            v.OpenCv = Div(100 * ValveCv(v, caseNo), v.Cv.Calc);
        } else {
            // With neither given, the valve is taken as fully open, so its Cv is the required one.
            v.OpenCv = 100;
            v.Cv.Calc = ValveCv(v, caseNo) * 100 / 100;
        }
    });
    // Must follow the step above, which may have just set OpenCv.
    FinalStep([&] { v.Open.Calc = ValveCharInverse(v.Type, v.OpenCv); });

    if (v.RefLine <= 0) {
        v.DPPerm = 0;
        return;
    }
    FinalStep([&] {
        const PipeRec& r = LineAt(v.RefLine);
        const PipeRec& n = LineAt(v.NozIn.Line);
        const double rho = (r.Tot.DenAvg + n.Tot.DenAvg) / 2;
        double dp = r.PresIn - v.Pin.Calc;
        // Density times height comes out in kPa: 1000 kg/m3 over 10 m adds 98.1.
        dp += rho * 9.81 / 1000 * (r.ElevIn - v.Elev);
        const double idR = r.Geom.ID.Calc, idN = n.Geom.ID.Calc;
        // The velocity term divides by density and by the fourth power of each diameter, so it is
        // left out when one of them is practically zero.
        if (rho > 1e-6 && idR > 1e-6 && idN > 1e-6) {
            const double wR = r.Tot.Flow.Calc, wN = n.Tot.Flow.Calc;
            dp += Div(6.25439e-5, rho) *
                  (Div(wR * wR, idR * idR * idR * idR) - Div(wN * wN, idN * idN * idN * idN));
        }
        v.DPPerm = Finite(dp);
    });
}

// A curve point as stored text: three decimals, halves to the even digit.
std::string CurvePointText(double x) {
    // For example 1.0625 becomes 1062.5, rounds to 1062 and is stored as 1.062.
    return PlainText(RoundHalfEven(x * 1000) / 1000);
}

void PumpResults(PumpRec& p, int32_t caseNo) {
    const RunLogItem item("Pump", p.Number);
    FinalStep([&] { p.NPSHR.Calc = PumpNPSHR(p, caseNo); });
    FinalStep([&] { p.NPSHA.Calc = PumpNPSHA(p); });
    // The generated points overwrite the pump's own curve inputs, so this runs in case 1 only and
    // later cases start from what it stored.
    if (caseNo == 1 && p.CurC1 == 1) {
        FinalStep([&] {
            RunLog("Case 1 Generate typical pump curve for Pump " + p.Number);
            // Points count from 1, hence the extra element; slot 0 is not copied.
            std::array<double, kCurvePts + 1> q{}, h{}, eff{}, npsh{};
            PumpTypicalCurve(p, q, h, eff, npsh);
            p.CurNP = kCurvePts;
            for (size_t j = 1; j <= static_cast<size_t>(kCurvePts); ++j) {
                p.CurQ[j].Input = CurvePointText(q[j]);
                p.CurH[j].Input = CurvePointText(h[j]);
                p.CurEff[j].Input = CurvePointText(eff[j]);
                p.CurNPSH[j].Input = CurvePointText(npsh[j]);
            }
            // Comes after the loop because the setup has to find the new points and their count in
            // the record.
            PumpCurveSetup(p);
        });
    }
    FinalStep([&] { PumpShutOff(p); });
}

// The item's findings for the run log (case_findings.h), after its own results.
void LogFindings(Kind kind, int32_t i, int32_t caseNo) {
    FinalStep([&] { LogItemFindings(kind, i, caseNo); });
}

}  // namespace

void HydrResulFinalSub(int32_t caseNo) {
    for (int32_t i = 1; i <= nPipe; ++i) {
        LineResults(gPipe[static_cast<size_t>(i)]);
        LogFindings(Kind::Pipe, i, caseNo);
    }
    FinalStep([&] {
        if (const std::string still = NoFlowFinding(caseNo); !still.empty()) RunLog(still);
    });
    for (int32_t i = 1; i <= nFO; ++i) {
        {
            // The inner block ends this log item before the findings are logged, as returning does
            // in the line, valve and pump functions.
            const RunLogItem item("Orifice", gFO[static_cast<size_t>(i)].Number);
            FinalStep([&] { OrificeBetaCalc(gFO[static_cast<size_t>(i)], caseNo); });
        }
        LogFindings(Kind::FO, i, caseNo);
    }
    for (int32_t i = 1; i <= nValve; ++i) {
        ValveResults(gValve[static_cast<size_t>(i)], caseNo);
        LogFindings(Kind::Valve, i, caseNo);
    }
    for (int32_t i = 1; i <= nPump; ++i) {
        PumpResults(gPump[static_cast<size_t>(i)], caseNo);
        LogFindings(Kind::Pump, i, caseNo);
    }
    // The kinds without results of their own here, in the checks' order.
    for (Kind kind : FindingKinds()) {
        // These four had their findings logged in the loops above and would otherwise appear
        // twice.
        if (kind == Kind::Pipe || kind == Kind::FO || kind == Kind::Valve || kind == Kind::Pump)
            continue;
        for (int32_t i = 1, n = KindCount(kind); i <= n; ++i) LogFindings(kind, i, caseNo);
    }
}

}  // namespace nolv
