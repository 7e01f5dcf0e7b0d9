// The vapour pressure of a line's liquid by the system's own thermodynamics: what a control
// valve's liquid choked test (FL) takes where no vapour pressure is typed, with the critical
// pressure of the same source, or why there is none.

#include <array>
#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "hmb/hmb.h"
#include "hmb/hmb_common.h"
#include "model/globals.h"
#include "model/pipe_rec.h"
#include "platform/number_text.h"
#include "platform/run_context.h"
#include "platform/text_upper.h"
#include "shared/format_num.h"
#include "shared/units.h"
#include "thermo/flash.h"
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

std::string Temperature(double tC) {
    return ShownFigure(tC, "C", UnitsTemp);
}

// The components the line holds, by name: "WATER, METHANOL".
std::string HeldComponents(const PipeRec& p) {
    std::string names;
    for (size_t k = 1; k < p.XTot.size() && k < gKomp.size(); ++k) {
        if (p.XTot[k] == 0) continue;
        names += (names.empty() ? "" : ", ") + gKomp[k].Name.Trimmed();
    }
    return names;
}

FluidVapourPressure None(NoVapourPressure why, int32_t j, double tC) {
    FluidVapourPressure f;
    f.why = NoVapourPressureWhy(why, j, tC);
    return f;
}

FluidVapourPressure Work(const PipeRec& p, int32_t j, double tC) {
    // The composition the flash and the one-fluid test take: one that sums to 1 and holds no
    // negative fraction, as every flash and every feed of a balance takes it.
    if (const LineFractions f = FractionsOf(p);
        f.least < 0 || !(std::fabs(f.sum - 1) <= kFlashCompSumTol))
        return None(NoVapourPressure::kComposition, j, tC);
    const double t = UnitsTFunc(tC, "C", "K");
    if (IsPureWater(p.XTot, gKomp)) {
        // No liquid water above its critical temperature. Below 0 C IF97's saturation line
        // is followed beyond its range (the supercooled liquid's, not ice's).
        if (!(t < kIF97Tc)) return None(NoVapourPressure::kAboveCritical, j, tC);
        FluidVapourPressure f;
        f.p = 1000 * IF97_Psat(t) - Patm;
        f.from = t < kIF97TMin ? kPvWaterBelow : kPvWater;
        f.pc = 1000 * kIF97Pc - Patm;
        return f;
    }
    // WS97 holds water alone: a flash of a mixture under it finds no enthalpy.
    if (TrimmedUpperIs(MethodFlashH, "WS97")) return None(NoVapourPressure::kMethodMixture, j, tC);
    FlashFault fault = FlashFault::kNone;
    const double p0 = BubblePoint(j, tC, 0, kFlashTF, &fault);
    if (!std::isfinite(p0)) {
        if (fault == FlashFault::kNoState) return None(NoVapourPressure::kNoState, j, tC);
        if (fault == FlashFault::kSinglePhase) return None(NoVapourPressure::kNoTwoPhases, j, tC);
        return None(NoVapourPressure::kNoBubblePoint, j, tC);
    }
    FluidVapourPressure f;
    f.p = p0;
    f.from = kPvBubble;
    return f;
}

}  // namespace

std::string NoVapourPressureWhy(NoVapourPressure why, int32_t j, double tC) {
    const std::string line = "none is typed nor given by its inlet line " + LineAt(j).Number;
    switch (why) {
        case NoVapourPressure::kNoComposition:
            break;
        case NoVapourPressure::kComposition: {
            const LineFractions f = FractionsOf(LineAt(j));
            if (f.least < 0) return line + ", whose composition holds a fraction below 0";
            return line + ", whose composition " + SumOffOneText(f.sum);
        }
        case NoVapourPressure::kAboveCritical:
            return line + ", which holds water alone at " + Temperature(tC) +
                   ", at or above water's critical temperature (" +
                   Temperature(UnitsTFunc(kIF97Tc, "K", "C")) + "), where no liquid boils";
        case NoVapourPressure::kMethodMixture:
            return line + ", which holds a mixture (" + HeldComponents(LineAt(j)) +
                   ") that the enthalpy method, " + MethodFlashH +
                   ", for water alone, does not flash";
        case NoVapourPressure::kNoBubblePoint:
            return line + ": the flash finds no bubble point of its composition at " +
                   Temperature(tC);
        case NoVapourPressure::kNoTwoPhases:
            return line + ": no pressure splits its liquid in two phases at " + Temperature(tC) +
                   ", so it has no bubble point there";
        case NoVapourPressure::kNoState:
            return line + ": its composition has no bubble point at " + Temperature(tC) +
                   " (the only answer of the flash has its vapour and liquid alike, no state "
                   "of the fluid)";
    }
    return std::string(kNoVapourPressureWhy);
}

FluidVapourPressure LiquidVapourPressure(int32_t j, double tC) {
    FluidVapourPressure f;
    if (j < 1 || j > nPipe || !std::isfinite(tC)) return f;
    const PipeRec& p = LineAt(j);
    if (!HoldsComposition(p)) return None(NoVapourPressure::kNoComposition, j, tC);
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
