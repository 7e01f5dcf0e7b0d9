// The vapour pressure of a line's liquid by the system's own thermodynamics: what a control
// valve's liquid choked test (FL) takes where no vapour pressure is typed, with the critical
// pressure of the same source, or why there is none.
//
// It is continuous in the composition: water with nothing else in it takes IAPWS-IF97's
// saturation pressure; any other liquid its bubble point by the flash, and where it holds water
// the part of water's own pressure by IF97 in place of the K-value method's (x_w (IF97 - the
// method's pure water)). A trace of a gas in water then moves the answer by the trace's own
// effect, never by a step where a fraction crosses a threshold.

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <limits>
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

// The index of water among the components (0 without it).
size_t WaterIndex() {
    for (size_t k = 1; k < gKomp.size() && k <= kMaxComp; ++k)
        if (KompNameIs(gKomp[k], "WATER")) return k;
    return 0;
}

// True when the line holds water and nothing else.
bool WaterWithNothingElse(const PipeRec& p, size_t water) {
    if (water == 0 || !(p.XTot[water] > 0)) return false;
    for (size_t k = 1; k < p.XTot.size(); ++k)
        if (k != water && p.XTot[k] != 0) return false;
    return true;
}

// IF97's saturation pressure of water less the K-value method's own for water alone, kPa, at
// t (K) below water's critical temperature; 0 where the method gives none. Below the lowest
// temperature at which the flash takes liquid water (its freezing point) the method's share of
// IF97's pressure there is kept: the difference goes to 0 with the pressure, without a step.
double WaterCorrection(size_t water, double t) {
    if (!(t < kIF97Tc)) return 0;
    const double tf = std::max<double>(gKomp[water].TFP, kIF97TMin);
    const double at = std::max(t, tf);
    std::array<double, kMaxComp + 1> x{};
    x[water] = 1;
    const double own = BubblePointOf(x, "WATER", UnitsTFunc(at, "K", "C"), 0, kFlashTF) + Patm;
    if (!(own > 0)) return 0;
    const double if97 = 1000 * IF97_Psat(t);
    return if97 * (1 - own / (1000 * IF97_Psat(at)));
}

// The pseudo-critical pressure of the line's composition, kPag: the mole average of its
// components' critical pressures (water's IF97's); NaN where one it holds has none.
double PseudoCritical(const PipeRec& p, size_t water) {
    double pc = 0;
    for (size_t k = 1; k < p.XTot.size() && k < gKomp.size(); ++k) {
        if (p.XTot[k] == 0) continue;
        const double own = k == water ? 1000 * kIF97Pc : gKomp[k].PC;
        if (!(own > 0)) return std::numeric_limits<double>::quiet_NaN();
        pc += p.XTot[k] * own;
    }
    return pc - Patm;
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

FluidVapourPressure None(NoVapourPressure why, int32_t j, double tC,
                         const std::string& words = {}) {
    FluidVapourPressure f;
    f.why = NoVapourPressureWhy(why, j, tC, words);
    return f;
}

// Water alone by IF97, with IF97's critical pressure. No liquid water above its critical
// temperature; below 0 C IF97's saturation line is followed beyond its range (the supercooled
// liquid's, not ice's).
FluidVapourPressure WaterAlone(int32_t j, double tC) {
    const double t = UnitsTFunc(tC, "C", "K");
    if (!(t < kIF97Tc)) return None(NoVapourPressure::kAboveCritical, j, tC);
    FluidVapourPressure f;
    f.p = 1000 * IF97_Psat(t) - Patm;
    f.from = t < kIF97TMin ? kPvWaterBelow : kPvWater;
    f.pc = 1000 * kIF97Pc - Patm;
    f.pcFrom = kPcWater;
    return f;
}

FluidVapourPressure Work(const PipeRec& p, int32_t j, double tC) {
    // The composition the flash and the one-fluid test take: one that sums to 1 and holds no
    // negative fraction, as every flash and every feed of a balance takes it.
    if (const LineFractions f = FractionsOf(p); f.least < 0 || !CompositionSumsToOne(f.sum))
        return None(NoVapourPressure::kComposition, j, tC);
    const double t = UnitsTFunc(tC, "C", "K");
    // WS97 holds water alone, as the flash and the whole run count it (IsPureWater): a flash
    // of a mixture under it finds no enthalpy.
    if (TrimmedUpperIs(MethodFlashH, "WS97")) {
        if (IsPureWater(p.XTot, gKomp)) return WaterAlone(j, tC);
        return None(NoVapourPressure::kMethodMixture, j, tC);
    }
    const size_t water = WaterIndex();
    if (WaterWithNothingElse(p, water)) return WaterAlone(j, tC);
    std::string words;
    const double p0 = BubblePoint(j, tC, 0, kFlashTF, nullptr, &words);
    if (!std::isfinite(p0)) return None(NoVapourPressure::kNoBubblePoint, j, tC, words);
    FluidVapourPressure f;
    f.p = p0;
    f.from = kPvBubble;
    if (water != 0 && p.XTot[water] > 0) {
        f.p += p.XTot[water] * WaterCorrection(water, t);
        f.from = kPvBubbleWater;
    }
    f.pc = PseudoCritical(p, water);
    if (std::isfinite(f.pc)) f.pcFrom = kPcMixture;
    return f;
}

}  // namespace

std::string NoVapourPressureWhy(NoVapourPressure why, int32_t j, double tC,
                                const std::string& words) {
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
            // The cause as the flash gave it.
            return line + ": the flash finds no bubble point of its composition at " +
                   Temperature(tC) + (words.empty() ? "" : " (" + words + ")");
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
