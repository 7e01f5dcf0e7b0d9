// The vapour pressure of a line's liquid by the system's own thermodynamics: what a control
// valve's liquid choked test (FL) takes where no vapour pressure is typed.

#include <array>
#include <cmath>
#include <cstdint>
#include <vector>

#include "hmb/hmb.h"
#include "hmb/hmb_common.h"
#include "model/globals.h"
#include "model/pipe_rec.h"
#include "platform/run_context.h"
#include "shared/units.h"
#include "thermo/if97.h"
#include "thermo/komp_globals.h"
#include "thermo/srk_eos.h"

namespace nolv {

namespace {

constexpr StepGuard kQuiet = StepGuard::Quiet(StepCatches::kIndex);

// The last answer for each line, and what it was asked of: a pass asks again for the same
// line, temperature and composition until the balance moves them. Kept by a run alone, whose
// components and methods stay while it lasts.
struct Asked {
    double tC = 0;
    std::array<double, kMaxComp + 1> x{};
    FluidVapourPressure answer;
    bool held = false;
};
struct VapourAnswers {
    std::vector<Asked> lines;
};

FluidVapourPressure Work(const PipeRec& p, int32_t j, double tC) {
    FluidVapourPressure f;
    const double t = UnitsTFunc(tC, "C", "K");
    if (IsPureWater(p.XTot, gKomp)) {
        // No liquid water above its critical temperature.
        if (t < kIF97Tc) {
            f.p = 1000 * IF97_Psat(t) - Patm;
            f.from = kPvWater;
        }
        return f;
    }
    const double p0 = BubblePoint(j, tC, 0, kFlashTF);
    if (std::isfinite(p0)) {
        f.p = p0;
        f.from = kPvBubble;
    }
    return f;
}

}  // namespace

FluidVapourPressure LiquidVapourPressure(int32_t j, double tC) {
    FluidVapourPressure f;
    if (j < 1 || j > nPipe || !std::isfinite(tC)) return f;
    const PipeRec& p = LineRec(j);
    if (!HoldsComposition(p)) return f;
    RunContext* const run = ThisRun();
    if (!run) {
        ModelStep(kQuiet, [&] { f = Work(p, j, tC); });
        return f;
    }
    VapourAnswers& held = run->Part<VapourAnswers>();
    if (held.lines.size() != static_cast<size_t>(nPipe) + 1)
        held.lines.assign(static_cast<size_t>(nPipe) + 1, {});
    Asked& a = held.lines[static_cast<size_t>(j)];
    if (a.held && a.tC == tC && a.x == p.XTot) return a.answer;
    ModelStep(kQuiet, [&] { f = Work(p, j, tC); });
    a = {tC, p.XTot, f, true};
    return f;
}

}  // namespace nolv
