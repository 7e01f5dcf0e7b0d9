// The flash entry: input checks and clamps, the choice of method, the trace, and the phase
// properties of the own method.
#include "thermo/flash.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <initializer_list>
#include <limits>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>
#include <unordered_set>
#include <utility>

#include "model/globals.h"
#include "platform/number_text.h"
#include "platform/rt_error.h"
#include "platform/run_context.h"
#include "platform/short_text.h"
#include "platform/text_upper.h"
#include "shared/format_num.h"
#include "shared/gas_density.h"
#include "shared/model_step.h"
#include "shared/run_log.h"
#include "shared/units.h"
#include "thermo/density.h"
#include "thermo/enthalpy.h"
#include "thermo/fluid_thresholds.h"
#include "thermo/heat_of_fusion.h"
#include "thermo/if97.h"
#include "thermo/k_values.h"
#include "thermo/komp_check.h"
#include "thermo/property_fault.h"
#include "thermo/reguli_falsi.h"
#include "thermo/sim_link.h"
#include "thermo/srk_eos.h"
#include "thermo/srk_mix.h"
#include "thermo/transport.h"
#include "thermo/water_pairs.h"

namespace nolv {

namespace {

// Set while a flash runs on this thread: a flash started from inside another one is refused.
thread_local bool gFlashBusy = false;

class BusyGuard {
  public:
    BusyGuard() { gFlashBusy = true; }
    ~BusyGuard() { gFlashBusy = false; }
    BusyGuard(const BusyGuard&) = delete;
    BusyGuard& operator=(const BusyGuard&) = delete;
};

void Trace(const StreamRec& s, std::string_view text) {
    if ((s.Flags & kStreamTrace) != 0) RunLog(std::string(text));
}

// Every number of the stream is finite.
bool StreamFinite(const StreamRec& s) {
    // v - v is 0 for a finite v and NaN for any other: a sum of them is 0 where every one is
    // finite (four sums side by side, without a branch a number).
    std::array<double, 4> sum{};
    const std::array<double, 42> scalars = {
        s.T,           s.P,         s.VapFracMol,  s.LiqFracMol, s.LLiqFracMol, s.HLiqFracMol,
        s.PhaseMargin, s.VapFracWt, s.LiqFracWt,   s.LLiqFracWt, s.HLiqFracWt,  s.H,
        s.VapH,        s.LLiqH,     s.HLiqH,       s.S,          s.Mw,          s.LiqDen,
        s.LiqMw,       s.LiqVisc,   s.LiqSurfTen,  s.LiqCond,    s.LiqCp,       s.LLiqDen,
        s.LLiqMw,      s.LLiqVisc,  s.LLiqSurfTen, s.LLiqCond,   s.LLiqCp,      s.HLiqDen,
        s.HLiqMw,      s.HLiqVisc,  s.HLiqSurfTen, s.HLiqCond,   s.HLiqCp,      s.VapDen,
        s.VapMw,       s.VapZ,      s.VapVisc,     s.VapK,       s.VapCond,     s.VapCp};
    for (size_t i = 0; i + 4 <= scalars.size(); i += 4)
        for (size_t k = 0; k < 4; ++k) sum[k] += scalars[i + k] - scalars[i + k];
    for (size_t i = scalars.size() / 4 * 4; i < scalars.size(); ++i)
        sum[0] += scalars[i] - scalars[i];
    for (const auto* a : {&s.XTotal, &s.XLLiq, &s.YVap, &s.XHLiq, &s.XLiq}) {
        const size_t size = a->size();
        size_t i = 0;
        for (; i + 4 <= size; i += 4)
            for (size_t k = 0; k < 4; ++k) sum[k] += (*a)[i + k] - (*a)[i + k];
        for (; i < size; ++i) sum[0] += (*a)[i] - (*a)[i];
    }
    return sum[0] == 0 && sum[1] == 0 && sum[2] == 0 && sum[3] == 0;
}

bool InFlashRange(double v, double lo, double hi) {
    return v >= lo && v <= hi;
}

// The flash types that take the temperature, or the pressure, as specified (not a start value).
bool SpecifiesT(int16_t ft) {
    return ft == kFlashNone || ft == kFlashTP || ft == kFlashTF;
}
bool SpecifiesP(int16_t ft) {
    return ft == kFlashNone || ft == kFlashTP || ft == kFlashPF || ft == kFlashPH || ft == kFlashPS;
}

// The enthalpy and entropy of the ideal-gas methods integrate each component's heat capacity
// polynomial: at the state a flash ends on, the heat capacity of every component present must
// be one a molecule can have (else the failure text), and beyond the temperatures its data
// hold for the run is told once.
std::string IdealGasCpAtState(const StreamRec& s) {
    thread_local KeywordMemo<bool> integrates;
    if (!integrates.Get(MethodFlashH, [](std::string_view name) {
            const std::string h = UCase(name);
            return h == "IDEAL" || h == "SRK";
        }))
        return {};
    for (int i = 1; i <= KompUpper(); ++i) {
        if (!(s.XTotal[static_cast<size_t>(i)] > 0)) continue;
        const KompRec& k = gKomp[static_cast<size_t>(i)];
        if (std::string fault = IdealGasCpFault(s.T, k); !fault.empty()) return fault;
        if (IdealGasCpVaries(k) && !InFlashRange(s.T, kCpDataTMin, kCpDataTMax))
            RunLogOnce("Warning! Ideal gas Cp of " + std::string(TrimSpaces(k.Name.str())) +
                       " used beyond the temperatures of its data (" + PlainText(kCpDataTMin) +
                       " to " + PlainText(kCpDataTMax) + " K).");
    }
    return {};
}

// A stream's temperature (K) and pressure (kPa absolute) as its messages say them, in the
// project's units.
std::string StreamT(double T) {
    return ShownFigure(T, "K", UnitsTemp);
}
std::string StreamP(double P) {
    return ShownFigure(P, "kPaa", UnitsPres);
}
// "-263.15 to 9,726.85 C": the flash's range of a quantity, its unit said once.
std::string StreamRange(double lo, double hi, std::string_view internal, const std::string& shown) {
    return ShownValue(lo, internal, shown) + " to " + ShownFigure(hi, internal, shown);
}

// A state colder than the enthalpy method's: the water and steam equations would give it the
// values of their lowest temperature.
std::string BelowEnthalpyMethod(double T) {
    const ShownQuantity t = InShownUnit(T, "K", UnitsTemp);
    const ShownQuantity least = InShownUnit(EnthalpyMethodTMin(), "K", UnitsTemp);
    return "Temperature " + FormatPatternApart(t.value, least.value, "0.0#") + " " + t.unit +
           " below the water and steam equations (" + StreamT(EnthalpyMethodTMin()) + ").";
}

// The cause of the running (or last) flash's failure on this thread, and its words.
// The words are held in place (cut at a whole character when longer): a thread's state has no
// destructor (platform/short_text.h).
thread_local FlashFault tFault = FlashFault::kNone;
thread_local ShortText<1024> tFaultWhy;
static_assert(std::is_trivially_destructible_v<decltype(tFaultWhy)>, "kept per thread");
thread_local double tBoilsAt = std::numeric_limits<double>::quiet_NaN();

// Tells this thread's flashes left out because their run had told them before.
thread_local int64_t tTellsLeftOut = 0;

// True when the thing `kind` and `key` name is told for the first time in this run (always
// outside a run, and in an operation that keeps no run of its own).
bool FirstToldInRun(const std::string& kind, const std::string& key) {
    if (gRunning == 0) return true;
    RunContext* const run = ThisRun();
    if (run == nullptr || run->FirstTold(kind, key)) return true;
    ++tTellsLeftOut;
    return false;
}

// Liquid water above its critical temperature has no density of its own in the equations: it
// is held at the density of a lower temperature, which the stream is told, once in a run (at
// every flash outside one).
void TellLiquidWaterAboveCritical(const StreamRec& s) {
    const std::string name = s.Name.Trimmed();
    if (!FirstToldInRun("above critical", name)) return;
    RunLog("Warning! Stream " + name + " liquid at " + StreamT(s.T) +
           ", above the critical temperature of water (" + StreamT(kIF97Tc) +
           "): its density is taken at " + StreamT(WaterLiquidDensityT(s.T)) + ".");
}

// The equations hold no solid: a liquid colder than its own freezing point (FrozenBelow) would
// be a solid in a plant. The stream is told, naming the component that freezes out, once in a
// run (at every flash outside one); a line that carries nothing holds no liquid to tell of.
void TellLiquidBelowFreezing(const StreamRec& s, std::span<const double> x,
                             const std::vector<KompRec>& komp, const KijMatrix& kij) {
    if ((s.Flags & kStreamCarriesNothing) != 0) return;
    const LiquidFreezing f = FrozenBelow(x, s.T, komp, kij);
    if (f.comp == 0) return;
    const std::string name = s.Name.Trimmed(),
                      comp = komp[static_cast<size_t>(f.comp)].Name.Trimmed();
    if (!FirstToldInRun("below freezing", name + "\n" + comp)) return;
    RunLog("Warning! Stream " + name + " liquid at " + StreamT(s.T) + ", below " +
           FreezingPointWords(f, x, komp) + ": the equations hold no solid phase.");
}

// A pair of water's coefficients is fitted to data over a range of temperatures and held at its
// ends outside it (WaterPairCoef): a stream holding both beyond that range is told, once in a
// run for the stream and the pair.
void TellWaterPairOutsideRange(const StreamRec& s, const std::vector<KompRec>& komp,
                               const KijMatrix& kij) {
    const int w = kij.Water();
    if (w == 0 || w >= static_cast<int>(komp.size()) ||
        !(s.XTotal[static_cast<size_t>(w)] >= kWaterPairHeldShare))
        return;
    for (int j = 1; j < static_cast<int>(komp.size()) && j <= kij.Upper(); ++j) {
        const WaterPairCoef* c = kij.WaterPair(j);
        if (c == nullptr || !(s.XTotal[static_cast<size_t>(j)] >= kWaterPairHeldShare) ||
            (s.T >= c->tLow && s.T <= c->tHigh))
            continue;
        const std::string name = s.Name.Trimmed(),
                          other = komp[static_cast<size_t>(j)].Name.Trimmed();
        if (!FirstToldInRun("water pair range", name + "\n" + other)) continue;
        RunLog("Warning! Stream " + name + " at " + StreamT(s.T) + ": the interaction of " +
               komp[static_cast<size_t>(w)].Name.Trimmed() + " and " + other +
               " is fitted to data from " + StreamRange(c->tLow, c->tHigh, "K", UnitsTemp) +
               "; outside, it follows the nearer end's slope.");
    }
}

// Ammonia with hydrogen sulfide or carbon dioxide in water reacts to ammonium salts, which hold
// both in the liquid; the equation of state has no chemistry for the pair: a liquid holding
// them is told, once in a run for the stream.
void TellSourWater(const StreamRec& s, const std::vector<KompRec>& komp) {
    if (!(s.LiqFracWt > 0)) return;
    const std::string words = SourWaterWords(s.XLiq, komp);
    if (words.empty() || !FirstToldInRun("sour water", s.Name.Trimmed())) return;
    RunLog("Warning! Stream " + s.Name.Trimmed() + " liquid " + words);
}

// Raoult's law ("ANTOINE") takes each component's vapour pressure correlation past its
// critical point, where the component has no two phases of its own: a stream split at or
// beyond the critical pressure or temperature of its main component (kMainComponentShare; as
// one fluid, kOneFluidShare, the critical-point rule refuses the split) is a split of the
// method's making, which the stream is told, once in a run (at every flash outside one).
void TellSplitBeyondCritical(const StreamRec& s, const std::vector<KompRec>& komp) {
    if (!(s.VapFracWt > 0 && s.VapFracWt < 1)) return;
    if (!TrimmedUpperIs(StreamKMethod(s.T, s.P, s.XTotal, komp), "ANTOINE")) return;
    const size_t n = std::min(komp.size(), s.XTotal.size());
    for (size_t i = 1; i < n; ++i) {
        if (!(s.XTotal[i] > kMainComponentShare)) continue;
        const KompRec& k = komp[i];
        const bool aboveP = k.PC > 0 && s.P >= k.PC, aboveT = k.TC > 0 && s.T >= k.TC;
        if (!aboveP && !aboveT) return;
        const std::string name = s.Name.Trimmed(), comp = k.Name.Trimmed();
        if (!FirstToldInRun("split beyond critical", name)) return;
        const std::string beyond =
            aboveP ? StreamP(s.P) + ", at or above the critical pressure of " + comp + " (" +
                         StreamP(k.PC) + ")"
                   : StreamT(s.T) + ", at or above the critical temperature of " + comp + " (" +
                         StreamT(k.TC) + ")";
        RunLog("Warning! Stream " + name + " splits into vapour and liquid at " + beyond +
               ", which makes up " + FormatPattern(100 * s.XTotal[i], "0.0##") +
               " % of its moles: the K-value method ANTOINE (Raoult's law) takes its vapour "
               "pressure past its critical point, where it has no two phases; SRK decides "
               "such a fluid by its equation of state.");
        return;
    }
}

}  // namespace

int64_t TellsLeftOutOnThisThread() {
    return tTellsLeftOut;
}

FlashFault LastFlashFault() {
    return tFault;
}

std::string_view LastFlashFaultWhy() {
    return tFaultWhy.View();
}

double LastFlashBoilsAt() {
    return tBoilsAt;
}

void NoteFlashBoilsAt(double p) {
    if (std::isfinite(p) && !(p <= tBoilsAt)) tBoilsAt = p;
}

void NoteFlashFault(FlashFault fault, std::string_view why) {
    if (tFault != FlashFault::kNone) return;
    tFault = fault;
    tFaultWhy.Assign(why, true);
}

namespace {

constexpr double kActivityPressure = 101.325;  // kPa

// Where water comes out as ice from the liquid x (water the w-th component), its activity by
// the equation of state: T with g(T) = ln(x_w phi_w / phi_w pure) + (Hfus / R)(1/T - 1/Tm) = 0,
// the activity taken at 1 atm (a liquid's hardly moves with pressure), water's coefficients
// with the alcohols those of the ice line at T (IceLineKij). g < 0 at Tm (activity below 1)
// and rises as T falls: the root is bracketed from the ideal figure `t0` (downward, or up to
// Tm where `above` lets it lie above the ideal one) and closed by false position, the coefficient
// moving with T too fast for a fixed point on T. 0 where the equations give no activity below
// 1 or no root in reach.
double WaterFreezingByEos(std::span<const double> x, const std::vector<KompRec>& komp,
                          const KijMatrix& flashKij, size_t w, double hfus, double t0, bool above) {
    const double tm = komp[w].TFP;
    KijMatrix kij = flashKij;
    const int iw = static_cast<int>(w);
    std::vector<double> pure(komp.size(), 0.0), phi(komp.size()), phiPure(komp.size());
    pure[w] = 1;
    auto g = [&](double t) {
        for (int j = 1; j <= kij.Upper() && j < static_cast<int>(komp.size()); ++j)
            if (const double k = IceLineKij(komp[static_cast<size_t>(j)], t);
                j != iw && !std::isnan(k)) {
                kij(iw, j) = kij(j, iw) = k;
                kij.ClearWaterPair(j);
            }
        FugacityCoef(2, t, kActivityPressure, x, "SRK", komp, kij, phi);
        FugacityCoef(2, t, kActivityPressure, pure, "SRK", komp, kij, phiPure);
        const double lnA = std::log(x[w] * phi[w] / phiPure[w]);
        return lnA + hfus / kRGas * (1 / t - 1 / tm);
    };
    if (!(t0 > 0 && t0 < tm)) return 0;
    double hi = t0, gHi = g(hi), lo = t0, gLo = gHi;
    if (!std::isfinite(gHi)) return 0;
    if (gHi > 0) {
        // Above the ideal figure: between it and Tm, where g is the activity's log (< 0).
        if (!above) return 0;
        hi = tm, gHi = g(tm);
        if (!(gHi < 0)) return 0;
    } else {
        for (double step = 5; !(gLo > 0); step *= 2) {
            hi = lo, gHi = gLo;
            lo = hi - step;
            if (!(lo > 0.2 * tm)) return 0;
            gLo = g(lo);
            if (!std::isfinite(gLo)) return 0;
        }
    }
    const double t = FalsePosition(g, lo, gLo, hi, gHi, 1e-4, 0, 60);
    return std::isfinite(t) ? t : 0;
}

}  // namespace

LiquidFreezing LiquidFreezingPoint(std::span<const double> x, const std::vector<KompRec>& komp,
                                   const KijMatrix& kij, double at) {
    const size_t n = std::min(komp.size(), x.size());
    // Component i alone, by ideal solubility with its own heat of fusion (the least where the
    // library holds none); the highest of a set of components.
    auto highest = [&](double floor, size_t skip) {
        LiquidFreezing f;
        f.t = floor;
        for (size_t i = 1; i < n; ++i) {
            const double tm = komp[i].TFP;
            if (i == skip || !(tm > 0) || !(x[i] > 0)) continue;
            const double own = HeatOfFusion(komp[i]);
            const double heat = own > 0 ? own : kFusionEntropyLeast * tm;
            const double t = 1 / (1 / tm - kRGas * std::log(std::min(x[i], 1.0)) / heat);
            if (t > f.t) f = {t, static_cast<int>(i), tm, !(own > 0)};
        }
        return f;
    };
    LiquidFreezing f = highest(0, 0);
    // Water that comes out first may come out lower by its activity in the liquid by the
    // equation of state: the lower of the two figures stands (a liquid is held frozen only where
    // both hold it so), and the rest of the components may then come out first. Where every
    // other component has an ice line fitted to measured freezing points reaching this rich a
    // liquid, the equations' figure stands wherever it lies below water's own freezing point.
    if (f.comp == 0 || f.leastHeat || kij.Upper() < static_cast<int>(n) - 1) return f;
    const auto w = static_cast<size_t>(f.comp);
    if (!KompNameIs(komp[w], "WATER") || !(x[w] < 1) || !(at < komp[w].TFP)) return f;
    // Every other component with an ice line, and the liquid no richer in them than the
    // richest measured point of any.
    bool fitted = true;
    for (size_t i = 1; i < n && fitted; ++i)
        fitted = i == w || !(x[i] > 0) || 1 - x[w] <= IceLineRichestX(komp[i]);
    const double reach = fitted ? komp[w].TFP : f.t;  // the most the equations' figure may be
    if (!(at < reach)) return f;
    const double byEos = WaterFreezingByEos(x, komp, kij, w, HeatOfFusion(komp[w]), f.t, fitted);
    if (!(byEos > 0 && byEos < reach)) return f;
    const LiquidFreezing rest = highest(byEos, w);
    if (rest.comp != 0) return rest;
    f.t = byEos;
    return f;
}

LiquidFreezing FrozenBelow(std::span<const double> x, double t, const std::vector<KompRec>& komp,
                           const KijMatrix& kij) {
    // No liquid freezes above the freezing point of every component it holds (a component
    // comes out of a mixture colder than alone, at its own point where it is alone: the
    // figures end there, but for rounding): nothing to work out.
    double warmest = 0;
    for (size_t i = 1; i < std::min(komp.size(), x.size()); ++i)
        if (x[i] > 0 && komp[i].TFP > 0) warmest = std::max(warmest, double{komp[i].TFP});
    if (!(t <= warmest * (1 + 1e-9))) return {};
    const LiquidFreezing f = LiquidFreezingPoint(x, komp, kij, t);
    return f.comp != 0 && t < f.t ? f : LiquidFreezing{};
}

FrozenLiquid FrozenLiquidOf(const StreamRec& s, const std::vector<KompRec>& komp,
                            const KijMatrix& kij) {
    for (const auto& [frac, x] :
         {std::pair{s.LLiqFracWt, &s.XLLiq}, std::pair{s.HLiqFracWt, &s.XHLiq}})
        if (frac > 0)
            if (const LiquidFreezing f = FrozenBelow(*x, s.T, komp, kij); f.comp != 0)
                return {f, x};
    return {};
}

std::string FreezingPointWords(const LiquidFreezing& f, std::span<const double> x,
                               const std::vector<KompRec>& komp) {
    const std::string comp = komp[static_cast<size_t>(f.comp)].Name.Trimmed();
    const std::string own = StreamT(f.tm), lowered = StreamT(f.t);
    // A liquid of that component alone, or so nearly that the rest lowers nothing shown.
    if (x[static_cast<size_t>(f.comp)] >= 1 || lowered == own)
        return "the freezing point of " + comp + " (" + own + ")";
    return "its freezing point (" + lowered + ": that of " + comp + ", " + own +
           ", lowered by the rest of the liquid" +
           (f.leastHeat ? ", by the least entropy of fusion, the library holding no heat of "
                          "fusion of " +
                              comp
                        : std::string()) +
           ")";
}

namespace {

// What a Flash has found so far: its result, the failure text, and how far it got.
struct FlashRun {
    int16_t result = kFlashFalse;
    std::string why;
    StreamRec entry;            // the stream after the clamps, given back on failure
    bool flashed = false;       // the method's flash ran
    bool stateRefused = false;  // the flash found a state that it then refused
};

// The failure text of a stream that no flash takes as it stands; "" where it is good.
std::string InputFault(const StreamRec& s) {
    double sum = 0;
    for (int i = 1; i <= kMaxComp; ++i) sum += s.XTotal[i];
    if (!CompositionSumsToOne(sum)) return "Input composition <> 1 or No components defined.";
    if (KompUpper() == 0) return "No components defined.";
    if (std::any_of(s.XTotal.begin() + 1, s.XTotal.end(), [](double x) { return x < 0; }))
        return "Input composition has a negative mole fraction.";
    if ((s.FT == kFlashPF || s.FT == kFlashTF) && !(s.LiqFracWt >= 0 && s.LiqFracWt <= 1))
        return "Liquid fraction outside 0 to 1.";
    if (s.FT == kFlashPH && !std::isfinite(s.H)) return "Enthalpy is not a number.";
    if (s.FT == kFlashPS && !std::isfinite(s.S)) return "Entropy is not a number.";
    // A state clamped into the range would be another state than the one asked for.
    if (SpecifiesT(s.FT) && !InFlashRange(s.T, kFlashTMin, kFlashTMax))
        return "Temperature out of range (" + StreamRange(kFlashTMin, kFlashTMax, "K", UnitsTemp) +
               ").";
    if (SpecifiesT(s.FT) && s.T < EnthalpyMethodTMin() && UCase(TrimSpaces(MethodFlash)) == "NOLV")
        return BelowEnthalpyMethod(s.T);
    if (SpecifiesP(s.FT) && !InFlashRange(s.P, kFlashPMin, kFlashPMax))
        return "Pressure out of range (" + StreamRange(kFlashPMin, kFlashPMax, "kPaa", UnitsPres) +
               ").";
    return {};
}

// Only a start value of a search can be outside the range: it is brought inside, and told.
// "Error! Stream NAME" of the stream a flash was handed, made where a message needs it.
class StreamPrefix {
  public:
    explicit StreamPrefix(const StreamRec& s) : name_(s.Name) {}
    std::string operator+(std::string_view text) const {
        std::string out = "Error! Stream " + name_.Trimmed();
        out += text;
        return out;
    }

  private:
    FixedText<12> name_;
};

void ClampStartValues(StreamRec& s, const StreamPrefix& prefix) {
    if (!(s.T >= kFlashTMin)) {
        s.T = kFlashTMin;
        RunLog(prefix + " temperature out of range. Reset to 10 K.");
    } else if (s.T > kFlashTMax) {
        s.T = kFlashTMax;
        RunLog(prefix + " temperature out of range. Reset to 10000 K.");
    }
    if (!(s.P >= kFlashPMin)) {
        s.P = kFlashPMin;
        RunLog(prefix + " pressure out of range. Reset to 0.01 kPaa.");
    } else if (s.P > kFlashPMax) {
        s.P = kFlashPMax;
        RunLog(prefix + " pressure out of range. Reset to 100000 kPaa.");
    }
}

// The flash of the outside simulator.
void FlashBySimulator(StreamRec& s, FlashRun& run, bool trace) {
    if (trace) Trace(s, "Flash - Method = " + MethodFlash + ", Thermo = " + HysysMethod);
    Trace(s, "Flash - Call Hysys/UniSim interface.");
    run.flashed = true;
    run.result = Sim_Flash(s) != 0 ? kFlashTrue : kFlashFalse;
    if (run.result == kFlashFalse) run.why = "Hysys/UniSim flash failed.";
    if (trace) Flash_Results(s);
}

// The own method's flash, and the state it ends on refused where no method of its holds it.
void FlashByOwnMethod(StreamRec& s, FlashRun& run, bool trace) {
    if (trace)
        Trace(s, "Flash - Method = " + MethodFlash + ", K-value = " + MethodFlashK +
                     ", Enthalpy = " + MethodFlashH);
    if (Flash3Phase != 0) Trace(s, "Flash - Three phase flash.");
    // The constants of every component must be usable: the property sums run over all of
    // them, also those the stream lacks (0 times inf is no number); a coefficient out of its
    // range matters only between components present.
    run.why = KompDataFault(gKomp, gKij, s.XTotal);
    if (!run.why.empty()) return;
    run.flashed = true;
    run.result = Flash_BySpec(s) != 0 ? kFlashTrue : kFlashFalse;
    if (run.result == kFlashFalse)
        run.why = "NOLV flash failed.";
    else if (s.T < EnthalpyMethodTMin())
        run.why = BelowEnthalpyMethod(s.T);
    else
        run.why = IdealGasCpAtState(s);
    if (!run.why.empty() && run.result != kFlashFalse) run.stateRefused = true;
    if (!run.why.empty()) run.result = kFlashFalse;
    if (trace) Flash_Results(s);
}

// The checks and the flash of the method MethodFlash names, and what a good result tells.
void FlashByMethod(StreamRec& s, FlashRun& run, const StreamPrefix& prefix) {
    Trace(s, "Flash - Check input.");
    run.why = InputFault(s);
    if (!run.why.empty()) return;
    ClampStartValues(s, prefix);
    run.entry = s;
    const std::string method = UCase(TrimSpaces(MethodFlash));
    const bool trace = (s.Flags & kStreamTrace) != 0;
    if (method == "HYSYS" || method == "UNISIM")
        FlashBySimulator(s, run, trace);
    else if (method == "NOLV")
        FlashByOwnMethod(s, run, trace);
    else
        run.why = "Flash method not supported.";
    // A value that is no number must not reach the caller as a result.
    if (run.result != kFlashFalse && !StreamFinite(s)) {
        run.result = kFlashFalse;
        run.why = "Result is not a number.";
    }
    if (run.result != kFlashFalse && method == "NOLV") {
        TellSplitBeyondCritical(s, gKomp);
        TellWaterPairOutsideRange(s, gKomp, gKij);
        TellSourWater(s, gKomp);
    }
}

// The cause of the flash's end for LastFlashFault and its words: none for a result; for a
// failure, the one a search noted, or else refused before the method's flash ran, refused for
// the state it found (colder than the enthalpy method's states, a heat capacity no molecule has
// there), or given up without a cause of its own.
void SettleCause(const FlashRun& run) {
    if (run.result != kFlashFalse) {
        tFault = FlashFault::kNone;
        tFaultWhy.Clear();
        tBoilsAt = std::numeric_limits<double>::quiet_NaN();
        return;
    }
    if (tFault == FlashFault::kNone)
        tFault = !run.flashed       ? FlashFault::kInput
                 : run.stateRefused ? FlashFault::kNoState
                                    : FlashFault::kNotFound;
    if (tFaultWhy.View().empty()) tFaultWhy.Assign(run.why, true);
}

}  // namespace

int16_t Flash(StreamRec& s) {
    const StreamPrefix prefix(s);
    if (gFlashBusy) {
        RunLog(prefix + " flash failed. Another flash is in progress.");
        return kFlashFalse;
    }
    BusyGuard busy;
    tFault = FlashFault::kNone;
    tFaultWhy.Clear();
    tBoilsAt = std::numeric_limits<double>::quiet_NaN();
    FlashRun run;
    if (!ModelStep(kQuietStep, [&] { FlashByMethod(s, run, prefix); })) run.result = kFlashFalse;
    SettleCause(run);
    if (run.result == kFlashFalse) {
        // A failed flash gives the stream back as the caller handed it over (clamped).
        if (run.flashed) s = run.entry;
        RunLog(prefix + " flash failed. " + run.why);
    }
    return run.result;
}

namespace {

// The flash of the stream's type and every phase property (the whole own method).
int16_t FlashAndProperties(StreamRec& s) {
    const std::vector<KompRec>& komp = gKomp;
    const KijMatrix& kij = gKij;
    // The phase properties below take the state the flash ends on again and again.
    const SrkTermsKept kept;
    return ModelStepValue(kPropertyFault, kFlashFalse, [&]() -> int16_t {
        int16_t r = 0;
        switch (s.FT) {
            case kFlashNone:
            case kFlashTP:
                Trace(s, "Flash - Flash at temperature and pressure.");
                r = Flash3Phase != 0 ? Flash_TP3(s, komp, kij) : Flash_TP(s, komp, kij);
                break;
            case kFlashPF:
                Trace(s, "Flash - Flash at pressure and liquid fraction.");
                r = Flash_PF(s, komp, kij);
                break;
            case kFlashPH:
                Trace(s, "Flash - Flash at pressure and enthalpy.");
                r = Flash_PH(s, komp, kij);
                break;
            case kFlashPS:
                Trace(s, "Flash - Flash at pressure and entropy.");
                r = Flash_PS(s, komp, kij);
                break;
            case kFlashTF:
                Trace(s, "Flash - Flash at temperature and liquid fraction.");
                r = Flash_TF(s, komp, kij);
                break;
            default:
                return kFlashFalse;
        }
        if (r == 0) return kFlashFalse;

        const int n = KompUpper();
        double wL = 0, xL = 0;
        if (s.LiqFracWt > 0) {
            wL = s.LLiqFracWt / (s.LLiqFracWt + s.HLiqFracWt);
            xL = s.LLiqFracMol / (s.LLiqFracMol + s.HLiqFracMol);
        }
        struct LiqBlock {
            double frac;
            const std::array<double, kMaxComp + 1>& x;
            double &den, &visc, &surf, &cond, &mw;
        };
        for (const LiqBlock& b : {LiqBlock{s.LLiqFracWt, s.XLLiq, s.LLiqDen, s.LLiqVisc,
                                           s.LLiqSurfTen, s.LLiqCond, s.LLiqMw},
                                  LiqBlock{s.HLiqFracWt, s.XHLiq, s.HLiqDen, s.HLiqVisc,
                                           s.HLiqSurfTen, s.HLiqCond, s.HLiqMw}}) {
            if (b.frac > 0) {
                b.den = LiqDensity(s.T, s.P, b.x, komp, kij);
                if (s.T > kIF97Tc && IsPureWater(b.x, komp)) TellLiquidWaterAboveCritical(s);
                TellLiquidBelowFreezing(s, b.x, komp, kij);
                b.visc = LiqViscosity(s.T, s.P, b.x, komp);
                b.surf = SurfaceTension(s.T, s.P, b.x, komp);
                b.cond = LiqConductivity(s.T, s.P, b.x, komp);
                b.mw = MolWeight_Mix(b.x, komp);
            } else {
                b.den = b.visc = b.surf = b.cond = b.mw = 0;
            }
        }
        if (s.LiqFracWt > 0) {
            s.LiqDen = MixLiqDensity(wL, s.LLiqDen, s.HLiqDen);
            s.LiqVisc = MixLiqViscosity(xL, s.LLiqVisc, s.HLiqVisc);
            s.LiqSurfTen = xL * s.LLiqSurfTen + (1 - xL) * s.HLiqSurfTen;
            s.LiqCond = MixLiqConductivity(wL, s.LLiqCond, s.HLiqCond);
            s.LiqMw = xL * s.LLiqMw + (1 - xL) * s.HLiqMw;
        } else {
            s.LiqDen = s.LiqVisc = s.LiqSurfTen = s.LiqCond = s.LiqMw = 0;
        }
        for (int i = 1; i <= n; ++i) s.XLiq[i] = xL * s.XLLiq[i] + (1 - xL) * s.XHLiq[i];
        if (s.VapFracWt > 0) {
            s.VapMw = MolWeight_Mix(s.YVap, komp);
            s.VapZ = VapZ(s.T, s.P, s.YVap, komp, kij);
            s.VapDen = VapDensity(s.VapZ, s.VapMw, s.P - Patm, s.T - 273.15);
            s.VapVisc = VapViscosity(s.T, s.P, s.YVap, s.VapDen, komp);
            s.VapK = VapCpCv(s.T, s.P, s.YVap, komp, kij);
            s.VapCond = VapConductivity(s.T, s.P, s.YVap, komp);
        } else {
            s.VapMw = s.VapZ = s.VapDen = s.VapVisc = s.VapK = s.VapCond = 0;
        }

        const bool hasV = s.VapFracWt > 0, hasL = s.LLiqFracWt > 0, hasH = s.HLiqFracWt > 0;
        auto phaseSum = [&](auto prop, double T, double& v, double& l, double& h) {
            v = hasV ? prop(1, T, s.P, s.YVap, komp, kij) : 0;
            l = hasL ? prop(0, T, s.P, s.XLLiq, komp, kij) : 0;
            h = hasH ? prop(0, T, s.P, s.XHLiq, komp, kij) : 0;
        };
        phaseSum(Enthalpy, s.T, s.VapH, s.LLiqH, s.HLiqH);
        if (s.FT != kFlashPH)
            s.H = s.VapH * s.VapFracWt + s.LLiqH * s.LLiqFracWt + s.HLiqH * s.HLiqFracWt;
        // Each phase's heat capacity over a step that stays inside its equation.
        auto cp = [&](bool has, int16_t phase, const std::array<double, kMaxComp + 1>& x,
                      double h) {
            if (!has) return 0.0;
            const double dT = HeatCapacityStep(phase, s.T, s.P);
            return (Enthalpy(phase, s.T + dT, s.P, x, komp, kij) - h) / dT;
        };
        s.VapCp = cp(hasV, 1, s.YVap, s.VapH);
        s.LLiqCp = cp(hasL, 0, s.XLLiq, s.LLiqH);
        s.HLiqCp = cp(hasH, 0, s.XHLiq, s.HLiqH);
        s.LiqCp = wL * s.LLiqCp + (1 - wL) * s.HLiqCp;
        if (s.FT != kFlashPS) {
            double sV = 0, sL = 0, sH = 0;
            phaseSum(Entropy, s.T, sV, sL, sH);
            s.S = sV * s.VapFracWt + sL * s.LLiqFracWt + sH * s.HLiqFracWt;
        }
        s.Mw = MolWeight_Mix(s.XTotal, komp);
        return kFlashTrue;
    });
}

}  // namespace

int16_t Flash_BySpec(StreamRec& s) {
    // One state, one account: a message that several of its properties give alike (a range
    // of the water and steam equations, a constant estimated) is said once.
    std::vector<RunLogEntry> said;
    int16_t r = kFlashFalse;
    {
        RunLogCapture capture(said);
        r = FlashAndProperties(s);
    }
    std::unordered_set<std::string_view> seen;
    for (const RunLogEntry& e : said)
        if (seen.insert(e.text).second) (e.once ? RunLogOnce : RunLog)(e.text);
    return r;
}

}  // namespace nolv
