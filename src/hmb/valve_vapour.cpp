// The vapour pressure of a line's liquid by the system's own thermodynamics: what a control
// valve's liquid choked test (FL) takes where no vapour pressure is typed, with the critical
// pressure of the same source, or why there is none.
//
// It is continuous in the composition: water with nothing else in it takes IAPWS-IF97's
// saturation pressure, whatever the enthalpy method; any other liquid its bubble point by the
// flash, and where it holds water the part of water's own pressure by IF97 in place of the
// K-value method's (x_w (IF97 - the method's pure water)). A trace of a gas in water then moves
// the answer by the trace's own effect, never by a step where a fraction crosses a threshold.
//
// A bubble point is the equations' own, taken from the liquid's side: where the liquid still
// forms a vapour just above the flash's answer (or the flash gave up), the pressure is raised
// until it forms none and the point bisected between (LiquidVapourSum). A fluid no pressure
// splits at its temperature (above its critical temperature) is no liquid for the FL test.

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
#include "thermo/fluid_thresholds.h"
#include "thermo/if97.h"
#include "thermo/komp_globals.h"
#include "thermo/srk_eos.h"
#include "thermo/water_pairs.h"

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
    if (!(t < kIF97Tc)) {
        FluidVapourPressure f = None(NoVapourPressure::kAboveCritical, j, tC);
        f.from = kPvNoLiquid;
        return f;
    }
    FluidVapourPressure f;
    f.p = 1000 * IF97_Psat(t) - Patm;
    f.from = t < kIF97TMin ? kPvWaterBelow : kPvWater;
    f.pc = 1000 * kIF97Pc - Patm;
    f.pcFrom = kPcWater;
    return f;
}

// The K-value method alone decides where a liquid boils. Under WS97, which holds water alone,
// a mixture's bubble point is asked with the equation of state's enthalpy, which the answer
// does not take; the method is given back however the flash ends.
class BubblePointMethod {
  public:
    BubblePointMethod() : kept_(MethodFlashH) {
        if (TrimmedUpperIs(MethodFlashH, "WS97")) MethodFlashH = "SRK";
    }
    ~BubblePointMethod() { MethodFlashH = kept_; }
    BubblePointMethod(const BubblePointMethod&) = delete;
    BubblePointMethod& operator=(const BubblePointMethod&) = delete;

  private:
    std::string kept_;
};

// A liquid of water with lighter components dissolved in it (water the main component, each
// other component's critical temperature below water's): its water keeps nearly all of its own
// activity, and the liquid boils no lower than water's share of water's own vapour pressure,
// x_w Psat by IF97, kPa absolute. NaN for any other liquid, or at or above water's critical
// temperature.
double WaterShareFloor(const PipeRec& p, size_t water, double t) {
    if (water == 0 || !(p.XTot[water] >= kMainComponentShare) || !(t < kIF97Tc))
        return std::numeric_limits<double>::quiet_NaN();
    for (size_t k = 1; k < p.XTot.size() && k < gKomp.size(); ++k)
        if (k != water && p.XTot[k] != 0 && !(gKomp[k].TC < kIF97Tc))
            return std::numeric_limits<double>::quiet_NaN();
    return p.XTot[water] * 1000 * IF97_Psat(t);
}

// The most a stable liquid of the line's components boils at, kPa absolute: the sum of their
// own vapour pressures by the same method (water's by IF97, as the bubble point takes water's
// part), each component's activity in a liquid that does not split being at most 1. NaN where
// one is at or above its critical temperature, or the method gives one none.
double StableLiquidMost(const PipeRec& p, size_t water, double t, double tC) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    for (size_t k = 1; k < p.XTot.size() && k < gKomp.size(); ++k) {
        if (p.XTot[k] == 0) continue;
        const double tc = k == water ? kIF97Tc : gKomp[k].TC;
        if (!(t < tc)) return nan;
    }
    double sum = 0;
    for (size_t k = 1; k < p.XTot.size() && k < gKomp.size(); ++k) {
        if (p.XTot[k] == 0) continue;
        if (k == water) {
            sum += 1000 * IF97_Psat(t);
            continue;
        }
        std::array<double, kMaxComp + 1> x{};
        x[k] = 1;
        const double own = BubblePointOf(x, gKomp[k].Name.Trimmed(), tC, 0, kFlashTF) + Patm;
        if (!(own > 0)) return nan;
        sum += own;
    }
    return sum;
}

// The two components of the line with the most moles: "WATER and ETHANOL".
std::string MainPair(const PipeRec& p) {
    size_t a = 0, b = 0;
    for (size_t k = 1; k < p.XTot.size() && k < gKomp.size(); ++k) {
        if (!(p.XTot[k] > 0)) continue;
        if (a == 0 || p.XTot[k] > p.XTot[a]) {
            b = a;
            a = k;
        } else if (b == 0 || p.XTot[k] > p.XTot[b]) {
            b = k;
        }
    }
    if (a == 0 || b == 0) return {};
    return gKomp[a].Name.Trimmed() + " and " + gKomp[b].Name.Trimmed();
}

std::string AbsPressure(double pAbs) {
    return ShownFigure(pAbs - Patm, "kPag", UnitsPres);
}

// The bubble point of a liquid of composition x (1..n, summing to 1) at t (K), kPa absolute, by
// the K-value method with water's part by IF97 (water alone: IF97's saturation pressure); NaN
// where the flash finds none.
double OwnBubblePoint(const std::array<double, kMaxComp + 1>& x, size_t water, double t,
                      double tC) {
    if (water != 0 && x[water] >= 1)
        return t < kIF97Tc ? 1000 * IF97_Psat(t) : std::numeric_limits<double>::quiet_NaN();
    const double p = BubblePointOf(x, "  OWN", tC, 0, kFlashTF) + Patm;
    if (!(p > 0)) return std::numeric_limits<double>::quiet_NaN();
    return water != 0 && x[water] > 0 ? p + x[water] * WaterCorrection(water, t) : p;
}

// A liquid that holds a free second liquid (the three-phase flash splits the line's fluid at
// pAbs, a pressure above its boiling, into two liquids of at least kLeastPhaseShare of the mass
// each): each liquid keeps its own components (those it holds a larger fraction of than the
// other) at their own activity, and the vapour over both carries the pressure of each, so the
// fluid boils at no less than the sum of the bubble points of each liquid's own components
// alone (propane over water: propane's own vapour pressure and water's), kPa absolute, whatever
// the flash makes of the two liquids as one or of the one's hold of the other. NaN where it does
// not split so, or a liquid of its own components has no bubble point.
double FreeLiquidsFloor(const PipeRec& p, size_t water, double t, double tC, double pAbs) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    StreamRec s;
    s.Name = "  FREE";
    s.T = t;
    s.P = std::min(pAbs, kTFPressureMost);
    s.XTotal = p.XTot;
    if (!SplitsIntoTwoLiquids(s)) return nan;
    // Two polar components that SRK splits for want of their coefficient mix in every
    // proportion: no free liquid.
    auto main = [](const std::array<double, kMaxComp + 1>& x) {
        return static_cast<int>(std::max_element(x.begin() + 1, x.end()) - x.begin());
    };
    if (LiquidsSplitByTheMethod(s, main(s.XLLiq), main(s.XHLiq))) return nan;
    std::array<double, kMaxComp + 1> light{}, dense{};
    double sumLight = 0, sumDense = 0;
    for (size_t k = 1; k < p.XTot.size() && k < gKomp.size(); ++k) {
        if (!(p.XTot[k] > 0)) continue;
        if (s.XLLiq[k] > s.XHLiq[k]) {
            light[k] = s.XLLiq[k];
            sumLight += light[k];
        } else {
            dense[k] = s.XHLiq[k];
            sumDense += dense[k];
        }
    }
    if (!(sumLight > 0) || !(sumDense > 0)) return nan;
    for (auto& x : light) x /= sumLight;
    for (auto& x : dense) x /= sumDense;
    return OwnBubblePoint(light, water, t, tC) + OwnBubblePoint(dense, water, t, tC);
}

// True where the line's liquid forms a vapour at (t K, pAbs kPa absolute): LiquidVapourSum
// above 1.
bool FormsVapour(const PipeRec& p, double t, double pAbs) {
    StreamRec s;
    s.Name = "  BUBBLE";
    s.T = t;
    s.P = pAbs;
    s.XTotal = p.XTot;
    std::vector<RunLogEntry> quiet;
    const RunLogCapture capture(quiet);
    return LiquidVapourSum(s, gKomp, gKij) > 1;
}

// A pressure found from the liquid's side: the least at which the liquid forms no vapour.
struct LiquidSide {
    double pAbs = 0;
    bool stands = false;  // the candidate itself (a bubble point of the flash's) stands
    bool top = false;     // still boiling at the top of the searched pressures
};

// The bubble point from the liquid's side, above `candidate` (kPa absolute), a pressure at which
// the liquid boils: its bubble point by the flash (`bubble`), which stands where the liquid forms
// no vapour just above it, or the highest pressure at which the flash found it boiling. Where it
// still forms one there, the pressure is raised by a quarter at a time up to the top of the
// searched pressures (kTFPressureMost) until it forms none, and the point is bisected on the
// logarithm of the pressure between the last that formed one and the first that did not, to
// 1e-9 of it. Past the flash's trivial root of the K values (a vapour of light molecules less
// compressible than its liquid of heavy ones) the equations still hold the point.
LiquidSide FromTheLiquidSide(const PipeRec& p, double t, double candidate, bool bubble) {
    constexpr double kJustAbove = 1 + 1e-4;
    constexpr double kRise = 1.25;
    constexpr double kClosed = 1e-9;
    double lo = candidate, hi = std::min(candidate * kJustAbove, kTFPressureMost);
    if (!FormsVapour(p, t, hi)) {
        if (bubble) return {candidate, true, false};
    } else {
        for (;;) {
            if (!(hi < kTFPressureMost)) return {kTFPressureMost, false, true};
            lo = hi;
            hi = std::min(hi * kRise, kTFPressureMost);
            if (!FormsVapour(p, t, hi)) break;
        }
    }
    while (hi > lo * (1 + kClosed)) {
        const double m = std::sqrt(lo * hi);
        (FormsVapour(p, t, m) ? lo : hi) = m;
    }
    return {hi, false, false};
}

// The bubble point the flash gives (kPa absolute) or, where its search found none, the highest
// pressure at which it found the liquid boiling, bounded above by what a stable liquid of its
// components boils at and below by water's share and by the free liquids' own: the vapour
// pressure the FL test takes.
FluidVapourPressure Bounded(const PipeRec& p, double tC, size_t water, double pAbs, int32_t from) {
    const double t = UnitsTFunc(tC, "C", "K");
    FluidVapourPressure f;
    f.p = pAbs - Patm;
    f.from = from;
    const double most = StableLiquidMost(p, water, t, tC);
    if (most < pAbs) {
        const std::string pair = MainPair(p);
        f.note = std::string(from == kPvBoilsAbove
                                 ? "the highest pressure at which the method finds it boiling, "
                                 : "its bubble point by the method, ") +
                 AbsPressure(pAbs) +
                 ", lies above that sum, the most any liquid of them boils at (no component's "
                 "activity above 1): the method's split" +
                 (pair.empty() ? std::string() : " of " + pair) + " there is its own making";
        f.p = most - Patm;
        f.from = kPvStableSum;
    }
    if (const double floor = WaterShareFloor(p, water, t); floor > f.p + Patm) {
        f.p = floor - Patm;
        f.from = kPvWaterShare;
        f.note.clear();
    }
    // The free liquids are split at a pressure above where the fluid boils: above the most a
    // stable liquid of its components boils at, where that is known, and the answer so far;
    // their floor lies within that most. Where it reaches the answer (the method's bubble point,
    // of the liquid taken as one, held to that most), the free liquids are why it boils there.
    const double liquid = 2 * std::max(f.p + Patm, std::isfinite(most) ? most : 0.0);
    if (const double floor = std::min(FreeLiquidsFloor(p, water, t, tC, liquid),
                                      std::isfinite(most) ? most : HUGE_VAL);
        floor > f.p + Patm || (f.from == kPvStableSum && floor >= f.p + Patm)) {
        f.p = floor - Patm;
        f.from = kPvFreeLiquids;
        f.note.clear();
    }
    return f;
}

FluidVapourPressure Work(const PipeRec& p, int32_t j, double tC) {
    // The composition the flash and the one-fluid test take: one that sums to 1 and holds no
    // negative fraction, as every flash and every feed of a balance takes it.
    if (const LineFractions f = FractionsOf(p); f.least < 0 || !CompositionSumsToOne(f.sum))
        return None(NoVapourPressure::kComposition, j, tC);
    const double t = UnitsTFunc(tC, "C", "K");
    const size_t water = WaterIndex();
    // Water with nothing else in it, under every enthalpy method: a dissolved gas, however
    // little, takes its own share (WS97's water alone, above 0.999 of the moles, would drop it).
    if (WaterWithNothingElse(p, water)) return WaterAlone(j, tC);
    const BubblePointMethod method;
    FluidVapourPressure f;
    std::string words;
    FlashFault fault = FlashFault::kNone;
    const double p0 = BubblePoint(j, tC, 0, kFlashTF, &fault, &words);
    const double boils = LastFlashBoilsAt();
    // The flash's bubble point, or the highest pressure at which its search found the liquid
    // boiling, taken on from the liquid's side.
    double pAbs = std::isfinite(p0) ? p0 + Patm : boils;
    int32_t from = std::isfinite(p0) ? kPvBubble : kPvBoilsAbove;
    if (fault != FlashFault::kFrozen && std::isfinite(pAbs)) {
        if (const LiquidSide side = FromTheLiquidSide(p, t, pAbs, std::isfinite(p0));
            !side.stands) {
            pAbs = side.pAbs;
            from = side.top ? kPvBoilsAbove : kPvBubble;
        }
        if (from == kPvBubble && water != 0 && p.XTot[water] > 0) {
            pAbs += p.XTot[water] * WaterCorrection(water, t);
            from = kPvBubbleWater;
        }
        f = Bounded(p, tC, water, pAbs, from);
    } else if (const double floor = WaterShareFloor(p, water, t);
               fault != FlashFault::kFrozen && std::isfinite(floor)) {
        f.p = floor - Patm;
        f.from = kPvWaterShare;
    } else if (fault == FlashFault::kSinglePhase) {
        // No pressure splits it at this temperature: above its critical temperature it is no
        // liquid for the FL test, and the valve takes it as the flash does, one phase.
        f = None(NoVapourPressure::kNoLiquid, j, tC, words);
        f.from = kPvNoLiquid;
    } else {
        f = None(NoVapourPressure::kNoBubblePoint, j, tC, words);
        if (fault == FlashFault::kFrozen) f.from = kPvFrozen;
    }
    f.pc = PseudoCritical(p, water);
    if (std::isfinite(f.pc)) f.pcFrom = kPcMixture;
    // Sour water: the method's bubble point is none of the fluid's, and the valve says so.
    if (VapourPressureKnown(f.from))
        if (std::string sour = SourWaterWords(p.XTot, gKomp); !sour.empty()) {
            if (sour.back() == '.') sour.pop_back();
            f.note = (f.note.empty() ? "" : f.note + "; ") + "its inlet line " + p.Number +
                     " liquid " + sour + "; type a sour water method's figure on the valve";
        }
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
        case NoVapourPressure::kNoBubblePoint:
            // The cause as the flash gave it.
            return line + ": the flash finds no bubble point of its composition at " +
                   Temperature(tC) + (words.empty() ? "" : " (" + words + ")");
        case NoVapourPressure::kNoLiquid:
            return line + ": no pressure splits its fluid at " + Temperature(tC) +
                   (words.empty() ? "" : " (" + words + ")") +
                   ", which lies above its critical temperature, where no liquid boils";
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
