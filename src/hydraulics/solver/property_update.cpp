#include "hydraulics/solver/property_update.h"

#include <algorithm>
#include <cmath>
#include <string_view>

#include "hydraulics/models/holdup.h"
#include "hydraulics/models/restriction.h"
#include "hydraulics/models/sonic.h"
#include "hydraulics/solver/line_sizing_update.h"
#include "hydraulics/solver/sparse_solver.h"
#include "model/globals.h"
#include "model/kinds.h"
#include "model/pipe_phase.h"
#include "model/pipe_rec.h"
#include "platform/guarded_math.h"
#include "shared/case_text.h"
#include "shared/format_num.h"
#include "shared/run_log.h"

namespace nolv {

namespace {

// Where the first-pass steps that failed are noted while Hydr_UpdateProperties runs.
thread_local std::vector<std::string>* tFirstPassFailed = nullptr;

// Takes the conditions of the reference line over (the averages are recomputed after).
void CopyFromRefLine(PipeRec& p, const PipeRec& r) {
    p.OutIn = r.OutIn;
    p.TempOut = r.TempOut;
    p.TempIn = r.TempIn;
    p.LFOut = r.LFOut;
    p.LFIn = r.LFIn;
    p.Liq.DenOut = r.Liq.DenOut;
    p.Liq.DenIn = r.Liq.DenIn;
    p.Liq.ViscOut = r.Liq.ViscOut;
    p.Liq.ViscIn = r.Liq.ViscIn;
    p.Liq.SurOut = r.Liq.SurOut;
    p.Liq.SurIn = r.Liq.SurIn;
    p.Vap.ViscOut = r.Vap.ViscOut;
    p.Vap.ViscIn = r.Vap.ViscIn;
    p.Vap.MWOut = r.Vap.MWOut;
    p.Vap.MWIn = r.Vap.MWIn;
    p.Vap.ZOut = r.Vap.ZOut;
    p.Vap.ZIn = r.Vap.ZIn;
    p.Vap.KOut = r.Vap.KOut;
    p.Vap.KIn = r.Vap.KIn;
}

}  // namespace

void UpdateEndDensity(PipeRec& p, bool outletEnd) {
    if (outletEnd) {
        p.Vap.DenOut = VapDensity(p.Vap.ZOut, p.Vap.MWOut, p.PresOut, p.TempOut);
        p.Tot.DenOut = DensityFunc(p.LFOut, p.Vap.DenOut, p.Liq.DenOut);
    } else {
        p.Vap.DenIn = VapDensity(p.Vap.ZIn, p.Vap.MWIn, p.PresIn, p.TempIn);
        p.Tot.DenIn = DensityFunc(p.LFIn, p.Vap.DenIn, p.Liq.DenIn);
    }
}

void UpdateLineProperties(int32_t i, int32_t pass) {
    PipeRec* pp = nullptr;
    if (!PropStep([&] { pp = &LineToWrite(i); })) return;
    PipeRec& p = *pp;
    const RunLogItem item("Line", p.Number);
    const double w = p.Tot.Flow.Calc;

    PropStep([&] {
        if (p.RefLine > 0) CopyFromRefLine(p, LineAt(p.RefLine));
    });
    PropStep([&] { PipePhaseAverages(p); });
    PropStep([&] {
        UpdateEndDensity(p, false);
        UpdateEndDensity(p, true);
        p.Vap.DenAvg = VapDensity(p.Vap.ZAvg, p.Vap.MWAvg, p.PresAvg, p.TempAvg);
        p.Tot.DenAvg = DensityFunc(p.LFAvg, p.Vap.DenAvg, p.Liq.DenAvg);
    });
    PropStep([&] {
        p.Tot.Visc = Viscosity(p.LFAvg, p.Vap.ViscAvg, p.Liq.ViscAvg, p.Vap.DenAvg, p.Liq.DenAvg);
    });
    PropStep([&] { p.Tot.Cp = Finite(p.LFAvg * p.Liq.CpAvg + (1 - p.LFAvg) * p.Vap.CpAvg); });
    PropStep([&] {
        double sum = 0;
        if (p.Liq.ConAvg != 0) sum += Div(p.LFAvg, p.Liq.ConAvg * p.Liq.ConAvg);
        if (p.Vap.ConAvg != 0) sum += Div(1 - p.LFAvg, p.Vap.ConAvg * p.Vap.ConAvg);
        p.Tot.Con = sum == 0 ? 0.1 : Div(1, Sqrt(sum));
    });
    UpdateLineSize(p, pass);
    PropStep([&] {
        if (p.Geom.DAmb > 0) {
            // Air at the line's ambient temperature: most lines share one. A fault gives 0
            // and is reported on every call, so 0 is never kept.
            static thread_local LastValueMemo air;
            const double t = p.Geom.TAmb;
            p.Geom.DAmb = air.Get(t, Patm, [t] { return VapDensity(1, 28.964, 0, t); });
            if (p.Geom.DAmb == 0) air.Forget();
        }
    });
    PropStep([&] {
        if (p.LFAvg > kLFGas && p.LFAvg < kLFLiquid) {
            double hl =
                LiquidHoldup(MethodDenElev, p.Geom.ID.Calc, p.Geom.IDH.Calc, p.Geom.Eps.Calc, w,
                             p.LFAvg, p.Liq.DenAvg, p.Liq.ViscAvg, p.Vap.DenAvg, p.Vap.ViscAvg);
            p.Tot.DenElev = Finite(LinMix(hl, p.Vap.DenAvg, p.Liq.DenAvg));
        } else {
            p.Tot.DenElev = p.Tot.DenAvg;
        }
    });
    PropStep([&] {
        p.VelIn = Velocity(w, p.Tot.DenIn, p.Geom.ID.Calc);
        p.VelOut = Velocity(w, p.Tot.DenOut, p.Geom.ID.Calc);
    });
    PropStep([&] {
        if (gIncludeKE != 0) {
            p.KEIn = Finite(p.VelIn * p.VelIn / 2000);
            p.KEOut = Finite(p.VelOut * p.VelOut / 2000);
        } else {
            p.KEIn = p.KEOut = 0;
        }
    });
    // The vapour pressure and omega of the line's omega method: each one value for every case,
    // its text's first entry; an empty one (or "N") is none typed.
    PropStep([&] {
        static thread_local InputValueMemo psat;
        const std::string_view typed = FirstEntry(p.Psat.Input);
        p.Psat.Calc = !typed.empty() ? psat(typed) : MaxD(p.PresIn, p.PresOut);
    });
    PropStep([&] {
        static thread_local InputValueMemo omega;
        const std::string_view typed = FirstEntry(p.Omega.Input);
        p.Omega.Calc = !typed.empty() ? omega(typed)
                                      : OrificeOmega(p.PresIn, p.PresOut, p.Psat.Calc, p.Tot.DenIn,
                                                     p.Tot.DenOut);
    });
    PropStep([&] { p.Rs = OrificeRs(p.PresIn, p.PresOut, p.Psat.Calc); });
    PropStep([&] { p.VelSonic = PipeSonicVelocity(MethodVelSonic, p); });
    PropStep([&] {
        double re = 0, dInch = 0;
        if (MethodFit == "2K") {
            re = Re(w, p.Geom.ID.Calc, p.Geom.IDH.Calc, p.Tot.Visc);
            dInch = Finite(p.Geom.ID.Calc * 1000 / 25.4);
        }
        PipeFitTotals(p.Geom.Fit, MethodFit, re, dInch);
    });
}

namespace {
// Asks for the fittings rows of a line ahead of its totals: they lie apart from the rest of
// its inputs, and the totals would otherwise wait on them line after line. Without the 2-K
// method only the counts are read for rows without fittings.
void PrefetchFittings(const PipeFitRec& f, bool twoK) {
    auto rows = [](const auto& arr) {
        __builtin_prefetch(arr.data());
        __builtin_prefetch(arr.data() + arr.size() - 1);
    };
    rows(f.Count);
    if (twoK) {
        rows(f.K1);
        rows(f.Kinf);
        rows(f.Fit5);
    }
}
}  // namespace

void NoteFirstPassStepFailed(const char* sets) {
    if (!tFirstPassFailed) return;
    const RunLogItemRef& item = gRunLogItem;
    if (!item.kind || !item.number)
        tFirstPassFailed->push_back(sets);
    else
        tFirstPassFailed->push_back(std::string(item.kind) + " " + *item.number + " (" + sets +
                                    ")");
}

std::vector<std::string> Hydr_UpdateProperties(int32_t pass, int32_t caseNo) {
    std::vector<std::string> failed;
    struct Noting {
        explicit Noting(std::vector<std::string>* into) : outer(tFirstPassFailed) {
            tFirstPassFailed = into;
        }
        ~Noting() { tFirstPassFailed = outer; }
        std::vector<std::string>* outer;
    } const noting(&failed);
    const bool twoK = MethodFit == "2K";
    const int32_t lines = std::min<int64_t>(nPipe, static_cast<int64_t>(gPipe.size()) - 1);
    for (int32_t i = 1; i <= nPipe; ++i) {
        if (i + 2 <= lines) PrefetchFittings(gPipe[static_cast<size_t>(i) + 2].Geom.Fit, twoK);
        UpdateLineProperties(i, pass);
    }
    if (caseNo < 1) return failed;
    UpdateFeedProperties(pass, caseNo);
    UpdateProductProperties(pass, caseNo);
    UpdateOrificeProperties(pass, caseNo);
    UpdateValveProperties(pass, caseNo);
    UpdatePumpProperties(pass, caseNo);
    UpdateCompProperties(pass, caseNo);
    UpdateHXMiscElevation();
    UpdateVesselProperties(caseNo);
    UpdateTeeFlows();
    UpdateExpanderChokes();
    return failed;
}

}  // namespace nolv
