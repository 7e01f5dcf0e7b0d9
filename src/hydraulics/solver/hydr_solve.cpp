#include "hydraulics/solver/hydr_solve.h"

#include <cmath>
#include <stdexcept>
#include <string>
#include <vector>

#include "hydraulics/solver/assembly.h"
#include "hydraulics/solver/matrix_setup.h"
#include "hydraulics/solver/pressure_resets.h"
#include "model/pipe_phase.h"
#include "model/project.h"
#include "platform/number_text.h"
#include "shared/run_log.h"

namespace nolv {

namespace {

const std::string kBelowZero = " below zero abs. Reset.";

// Logs the fault of one step, naming the item it took over. Out of line: the steps
// themselves stay small enough to be inlined where every line and item of every pass runs one.
[[gnu::noinline]] void ReportPassFault(const char* kind, const std::string& item, int number,
                                       const std::string& description) {
    const RunLogItem named(kind, item);
    RunLog("Error! In Hydr Solve = " + IntText(number) + " : " + description);
}

// One step of the pass for the item of that kind word and number.
template <class Step>
void PassStep(const char* kind, const std::string& item, Step&& step) {
    try {
        step();
    } catch (const RtError& e) {
        ReportPassFault(kind, item, e.number(), e.description());
    } catch (const std::out_of_range&) {
        ReportPassFault(kind, item, kErrSubscript, RtErrorDescription(kErrSubscript));
    }
}

PipeRec* Line(int32_t line) {
    return line >= 1 && line <= nPipe ? &gPipe[line] : nullptr;
}
struct Pass {
    const SparseMatrix& m;
    double& err;
    double reset;
    double damp;

    double X(int32_t col) const { return m.Rhs(col); }

    // Takes a pressure over, adding the full step to the error.
    void Take(double& p, double x, bool damped) {
        err += std::fabs(p - x);
        p = damped ? p + damp * (x - p) : x;
    }
};

// `word` names the item by its place in the reset messages, `kind` by its number at their end.
template <class Rec, class Drop>
void TakeTwoPort(Pass& s, RecordArray<Rec>& arr, int32_t count, int32_t base, bool damped,
                 const std::string& word, const char* kind, Drop&& drop) {
    for (int32_t i = 1; i <= count; ++i) {
        Rec& r = arr[i];
        PassStep(kind, r.Number, [&] {
            s.Take(r.Pin.Calc, s.X(Assembly::P1(base, i)), damped);
            s.Take(r.Pout.Calc, s.X(Assembly::P2(base, i)), damped);
            RestoreColour(r.Color);
            ResetPressure(r.Pin.Calc, s.reset, &r.Color, kind, r.Number, [&] {
                return "Error! Inlet pressure for " + word + " " + IntText(i) + kBelowZero;
            });
            ResetPressure(r.Pout.Calc, s.reset, &r.Color, kind, r.Number, [&] {
                return "Error! Outlet pressure for " + word + " " + IntText(i) + kBelowZero;
            });
            r.DP.Calc = drop(r);
            if (PipeRec* p = Line(r.NozIn.Line)) p->PresOut = r.Pin.Calc;
            if (PipeRec* p = Line(r.NozOut.Line)) p->PresIn = r.Pout.Calc;
        });
    }
}

void TakeFeeds(Pass& s, int32_t base) {
    for (int32_t i = 1; i <= nFeed; ++i) {
        FeedRec& f = gFeed[i];
        PassStep("Feed", f.Number, [&] {
            s.Take(f.Pin.Calc, s.X(Assembly::P1(base, i)), false);
            s.Take(f.Pout.Calc, s.X(Assembly::P2(base, i)), false);
            RestoreColour(f.Color);
            ResetPressure(f.Pin.Calc, s.reset, &f.Color, "Feed", f.Number,
                          [&] { return "Error! Pressure for Feed " + IntText(i) + kBelowZero; });
            ResetPressure(f.Pout.Calc, s.reset, &f.Color, "Feed", f.Number, [&] {
                return "Error! Outlet pressure for Feed " + IntText(i) + kBelowZero;
            });
            const double w = LineFlow(f.Noz.Line);
            f.Noz.DPInlet = f.Noz.RNoz * w * std::fabs(w);
            f.Noz.Pres = f.Pin.Calc - f.Noz.DPLevel;
            f.DP.Calc = f.Noz.Pres - f.Pout.Calc - f.Noz.DPInlet;
            if (PipeRec* p = Line(f.Noz.Line)) p->PresIn = f.Pout.Calc;
        });
    }
}

void TakeProducts(Pass& s, int32_t base) {
    for (int32_t i = 1; i <= nProd; ++i) {
        FeedRec& f = gProd[i];
        PassStep("Product", f.Number, [&] {
            s.Take(f.Pin.Calc, s.X(Assembly::P1(base, i)), false);
            s.Take(f.Pout.Calc, s.X(Assembly::P2(base, i)), false);
            RestoreColour(f.Color);
            ResetPressure(f.Pout.Calc, s.reset, &f.Color, "Product", f.Number,
                          [&] { return "Error! Pressure for Product " + IntText(i) + kBelowZero; });
            ResetPressure(f.Pin.Calc, s.reset, &f.Color, "Product", f.Number, [&] {
                return "Error! Inlet pressure for Product " + IntText(i) + kBelowZero;
            });
            const double w = LineFlow(f.Noz.Line);
            f.Noz.DPInlet = f.Noz.RNoz * w * std::fabs(w);
            f.Noz.Pres = f.Pout.Calc + f.Noz.DPLevel;
            f.DP.Calc = f.Pin.Calc - f.Noz.Pres - f.Noz.DPInlet;
            if (PipeRec* p = Line(f.Noz.Line)) p->PresOut = f.Pin.Calc;
        });
    }
}

void TakeTees(Pass& s, int32_t base) {
    for (int32_t i = 1; i <= nTee; ++i) {
        TeeRec& t = gTee[i];
        PassStep("Tee", t.Number, [&] { RestoreColour(t.Color); });
        for (int32_t j = 1; j <= 3; ++j) {
            PassStep("Tee", t.Number, [&] {
                double& p = t.Pres[static_cast<size_t>(j)];
                s.Take(p, s.X(base + 3 * (i - 1) + j), false);
                ResetPressure(p, s.reset, &t.Color, "Tee", t.Number, [&] {
                    return "Error! Pressure for T " + IntText(i) + " nozzle " + IntText(j) +
                           kBelowZero;
                });
                if (PipeRec* l = Line(t.NozOut[j].Line)) l->PresIn = p;
                if (PipeRec* l = Line(t.NozIn[j].Line)) l->PresOut = p;
            });
        }
    }
}

void TakeJunctions(Pass& s, int32_t base) {
    for (int32_t i = 1; i <= nJunc; ++i) {
        JuncRec& r = gJunc[i];
        PassStep("Junction", r.Number, [&] {
            s.Take(r.Pres.Calc, s.X(base + i), false);
            RestoreColour(r.Color);
            ResetPressure(r.Pres.Calc, s.reset, &r.Color, "Junction", r.Number, [&] {
                return "Error! Pressure for Junction " + IntText(i) + kBelowZero;
            });
            for (int32_t j = 1; j <= 4; ++j) {
                if (PipeRec* l = Line(r.NozOut[j].Line)) l->PresIn = r.Pres.Calc;
                if (PipeRec* l = Line(r.NozIn[j].Line)) l->PresOut = r.Pres.Calc;
            }
        });
    }
}

void TakeVessels(Pass& s, int32_t base) {
    for (int32_t i = 1; i <= nVessel; ++i) {
        VesselRec& v = gVessel[i];
        PassStep("Vessel", v.Number, [&] {
            s.Take(v.Pres.Calc, s.X(base + i), false);
            double balance = 0;
            for (int32_t j = 1; j <= 4; ++j) {
                if (v.NozIn[j].Line != 0) balance += LineFlow(v.NozIn[j].Line);
                if (v.NozOut[j].Line != 0) balance -= LineFlow(v.NozOut[j].Line);
            }
            s.err += 10 * std::fabs(balance);
            RestoreColour(v.Color);
            ResetPressure(v.Pres.Calc, s.reset, &v.Color, "Vessel", v.Number,
                          [&] { return "Error! Pressure for Vessel " + IntText(i) + kBelowZero; });
        });
        const double top = v.Pres.Calc;
        // Outlet nozzles (sign -1) feed their line's inlet end, inlet nozzles (+1) take their
        // line's outlet end: the level head and the entrance loss act with the nozzle's sign.
        auto nozzle = [&](PortRec& n, int sign, double PipeRec::*end) {
            if (n.Line == 0) {
                n.DPInlet = 0;
                n.Pres = 0;
                return;
            }
            const double w = LineFlow(n.Line);
            const double d = n.RNoz * w * std::fabs(w);
            s.err += std::fabs(n.DPInlet - d);
            n.DPInlet = d;
            n.Pres = top + sign * n.DPLevel + n.RelPres;
            if (PipeRec* l = Line(n.Line)) {
                l->*end = n.Pres + sign * n.DPInlet;
                ResetPressure(l->*end, s.reset, nullptr, "Vessel", v.Number, [&] {
                    return "Error! Vessel " + IntText(i) +
                           " outlet pressure below zero abs. Reset.";
                });
            }
        };
        for (int32_t j = 1; j <= 4; ++j) {
            PassStep("Vessel", v.Number, [&] { nozzle(v.NozOut[j], -1, &PipeRec::PresIn); });
            PassStep("Vessel", v.Number, [&] { nozzle(v.NozIn[j], +1, &PipeRec::PresOut); });
        }
    }
}

// The system of the last pass and its analysis: the passes of a case share one pattern, so
// its storage and analysis serve every pass; a system with another pattern is analysed anew.
struct PassSystem {
    SparseMatrix m;
    SolveAnalysis analysis;
};
PassSystem& LastPass() {
    static PassSystem last;
    return last;
}

}  // namespace

const SolveAnalysis& PassAnalysis() {
    return LastPass().analysis;
}

void StartCasePasses() {
    LastPass().analysis.Restart();
    for (int32_t i = 1; i <= nPipe; ++i) gPipe[i].FlowStep = 0;
}

int32_t Hydr_Solve(double& errSum, int32_t caseNo) {
    SparseMatrix& m = LastPass().m;
    Matrix_Setup(kSetupAssemble, caseNo, m);
    const int32_t code = SolveMatrix(m, LastPass().analysis);
    if (code != kSolveOk) return code;

    const UnknownBases b = CurrentBases();
    Pass s{m, errSum, PressureResetValue(), gHydrDamp};

    for (int32_t i = 1; i <= nPipe; ++i) {
        PipeRec& p = gPipe[i];
        PassStep("Line", p.Number, [&] {
            const double x = s.X(b.line + i);
            const double wf = Sgn(x) * std::sqrt(std::fabs(x));
            double& w = p.Tot.Flow.Calc;
            p.FlowStep = std::fabs(w - wf);
            s.err += 10 * p.FlowStep;
            w += s.damp * (wf - w);
            if (std::fabs(w) < 1e-6) w = 0;
            PipePhaseFlows(p);
        });
    }

    TakeFeeds(s, b.feed);
    TakeProducts(s, b.prod);
    auto drop = [](const auto& r) { return r.Pin.Calc - r.Pout.Calc; };
    auto rise = [](const auto& r) { return r.Pout.Calc - r.Pin.Calc; };
    auto dropLessHead = [](const auto& r) { return r.Pin.Calc - r.Pout.Calc - r.DPElev; };
    TakeTwoPort(s, gValve, nValve, b.valve, true, "Valve", KindTitle(Kind::Valve).data(), drop);
    TakeTwoPort(s, gCheck, nCheck, b.check, false, "Check", KindTitle(Kind::Check).data(), drop);
    TakeTwoPort(s, gPump, nPump, b.pump, true, "Pump", KindTitle(Kind::Pump).data(), rise);
    TakeTwoPort(s, gComp, nComp, b.comp, true, "Compressor", KindTitle(Kind::Comp).data(), rise);
    TakeTwoPort(s, gHX, nHX, b.hx, false, "Exchanger", KindTitle(Kind::HX).data(), dropLessHead);
    TakeTwoPort(s, gFO, nFO, b.fo, true, "Orifice", KindTitle(Kind::FO).data(), drop);
    TakeTwoPort(s, gMisc, nMisc, b.misc, false, "Misc", KindTitle(Kind::Misc).data(), dropLessHead);
    TakeTwoPort(s, gExpand, nExpand, b.expand, false, "Expander", KindTitle(Kind::Expand).data(),
                drop);
    TakeTees(s, b.tee);
    TakeJunctions(s, b.junc);
    TakeVessels(s, b.vessel);
    return kSolveOk;
}

}  // namespace nolv
