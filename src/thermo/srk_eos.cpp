#include "thermo/srk_eos.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>
#include <type_traits>

#include "platform/guarded_math.h"
#include "platform/rt_error.h"
#include "platform/text_upper.h"
#include "shared/run_log.h"
#include "thermo/fluid_thresholds.h"
#include "thermo/srk_mix.h"
#include "thermo/water_pairs.h"

namespace nolv {

namespace {

// Steps shared by the Z root and the general cubic: the three roots of
// z^3 + a2 z^2 + a1 z + a0 = 0 in roots[1..3] (repeated when only one is real).
// Inline: the Z root's monic cubic (a2 = -1) folds its constants.
[[gnu::always_inline]] inline void CubicRoots(double a2, double a1, double a0,
                                              std::array<double, 4>& roots) {
    const double p = (3 * a1 - a2 * a2) / 3;
    const double q = (2 * a2 * a2 * a2 - 9 * a2 * a1 + 27 * a0) / 27;
    const double D = Finite((q / 2) * (q / 2) + (p / 3) * (p / 3) * (p / 3));
    if (D >= 0) {
        const double sd = std::sqrt(D);
        // One cube root, of the larger argument (no cancellation in it); the other is
        // -(p / 3) / u, their product being -p / 3.
        const double u = CubeRoot(q > 0 ? -q / 2 - sd : -q / 2 + sd);
        const double v = u != 0 ? -(p / 3) / u : 0;
        roots[1] = u + v - a2 / 3;
        if (D != 0) {
            roots[2] = roots[3] = roots[1];
        } else {
            roots[2] = roots[3] = -(u + v) / 2 - a2 / 3;
        }
    } else {
        const double phi = ArcCos((q / 2) / std::sqrt(-(p / 3) * (p / 3) * (p / 3)));
        const double s = q > 0 ? -1.0 : 1.0;
        const double amp = s * 2 * std::sqrt(-p / 3);
        for (int k = 0; k < 3; ++k)
            roots[k + 1] = amp * std::cos(phi / 3 + 2 * k * kPi / 3) - a2 / 3;
    }
    for (int k = 1; k <= 3; ++k) Finite(roots[k]);
}

}  // namespace

void CheckComposition(std::span<const double> x, const std::vector<KompRec>& komp) {
    if (komp.empty() || x.size() < komp.size()) Raise(kErrSubscript);
}

bool KompNameIs(const KompRec& k, std::string_view upper) {
    return TrimmedUpperIs(k.Name.str(), upper);
}

double Log10Safe(double x) {
    if (!(x > 0)) return 1e-12;
    return std::log(x) / std::log(10.0);
}

double ReducedTemp(double T, float TBP, float TC) {
    if (TC != 0) return Div(T, TC);
    double tc = 500;
    if (TBP != 0) {
        tc = 2.7 * Pow(TBP, 0.9);
        RunLog("Warning! Critical temperature estimated.");
    } else {
        RunLog("Error! Critical temperature missing. Assume 500 K.");
    }
    return Div(T, tc);
}

double ReducedPres(double P, float PC) {
    if (PC != 0) return Div(P, PC);
    RunLog("Error! Unknown critical pressure. Assume 50 bara.");
    return P / 100 / 50;
}

double EOS_SlopeM(const KompRec& k) {
    double w = k.Acc;
    if (k.Acc == 0) {
        if (k.TBP != 0 && k.PC != 0 && k.TC != 0) {
            // Edmister, critical pressure in bar.
            const float pcBar = static_cast<float>(k.PC / 100.0);
            w = Div(3.0 / 7.0 * Log10Safe(pcBar) * k.TBP, static_cast<double>(k.TC) - k.TBP) - 1;
            RunLog("Warning! Accentric factor estimated.");
        } else {
            w = 0.3;
            RunLog("Error! Accentric factor missing. Assume 0.3");
        }
    }
    return 0.48 + 1.574 * w - 0.176 * w * w;
}

double EOS_Alpha(double T, const KompRec& k) {
    const double tr = ReducedTemp(T, k.TBP, k.TC);
    if (IsWaterRecord(k)) {
        const double c = WaterAlphaRoot(tr).root;
        return c * c;
    }
    double c = 1 + EOS_SlopeM(k) * (1 - Sqrt(tr));
    if (c < 1e-9) c = 1e-9;
    return c * c;
}

namespace {

// The slope of sqrt(alpha) in 1 - sqrt(Tr) at T: EOS_SlopeM, water's by WaterAlphaRoot.
double AlphaSlope(double T, const KompRec& k) {
    if (IsWaterRecord(k)) return WaterAlphaRoot(ReducedTemp(T, k.TBP, k.TC)).slope;
    return EOS_SlopeM(k);
}

}  // namespace

void SrkWaterTerms::Set(const KijMatrix& kij, double T, int n) {
    w = kij.Water();
    paired = outside = 0;
    n = std::min({n, kij.Upper(), kMaxComp});
    if (w == 0 || w > n) {
        w = 0;
        return;
    }
    for (int j = 1; j <= n; ++j) {
        const WaterPairCoef* c = kij.WaterPair(j);
        if (c == nullptr) continue;
        const WaterPairAt at = WaterPairTermsAt(*c, T);
        paired |= uint32_t{1} << j;
        if (at.outside) outside |= uint32_t{1} << j;
        oneMinusNp[j] = at.oneMinusNp;
        lam[j] = at.lam;
        tdNp[j] = at.tdNp;
        tdLam[j] = at.tdLam;
    }
    if (paired == 0) w = 0;
}

double EOS_CompA(double T, double P, const KompRec& k) {
    const double tr = ReducedTemp(T, k.TBP, k.TC);
    const double pr = ReducedPres(P, k.PC);
    return Finite(Div(0.42747 * EOS_Alpha(T, k) * pr, tr * tr));
}

double EOS_CompB(double T, double P, const KompRec& k) {
    const double tr = ReducedTemp(T, k.TBP, k.TC);
    const double pr = ReducedPres(P, k.PC);
    return Div(0.08664 * pr, tr);
}

namespace {

// What SrkTermsKept keeps on a thread: the data it was last asked about (whether they allow
// terms to be kept, and 1 - kij of them) and the terms of the last kKeptStates states.
constexpr int kKeptStates = 4;
struct KeptTerms {
    int depth = 0;
    const KompRec* komp = nullptr;
    size_t kompSize = 0;
    const KijMatrix* kij = nullptr;
    bool complete = false;  // every component has TC, PC and Acc
    std::array<std::array<double, kMaxComp + 1>, kMaxComp + 1> oneMinusKij{};
    // Every 1 - kij of the row is 1: the row's sum is that of the composition alone.
    std::array<bool, kMaxComp + 1> plainRow{};
    bool anyPlainRow = false;
    // EOS_SlopeM of each component (it reads the acentric factor alone when that is known).
    std::array<double, kMaxComp + 1> slopeM{};
    // Bit i: component i is water, whose alpha is its own (WaterAlphaRoot).
    uint32_t water = 0;
    std::array<SrkTerms, kKeptStates> states{};
    int count = 0, next = 0;
    const SrkTerms* last = nullptr;  // the state the last look-up gave
    uint64_t scope = 0;   // the outermost SrkTermsKept's number (KeptScope), 0 where none lives
    uint64_t scopes = 0;  // numbers given on the thread
};
thread_local KeptTerms tKept;
static_assert(std::is_trivially_destructible_v<KeptTerms>, "kept per thread");

void BindKept(const std::vector<KompRec>& komp, const KijMatrix& kij) {
    KeptTerms& k = tKept;
    k.komp = komp.data();
    k.kompSize = komp.size();
    k.kij = &kij;
    k.count = k.next = 0;
    k.last = nullptr;
    const int n = static_cast<int>(komp.size()) - 1;
    k.complete = n <= kMaxComp && kij.Upper() >= n;
    for (int i = 1; i <= n; ++i)
        if (komp[i].TC == 0 || komp[i].PC == 0 || komp[i].Acc == 0) k.complete = false;
    if (k.complete)
        for (int i = 1; i <= n; ++i) k.slopeM[i] = EOS_SlopeM(komp[i]);
    k.water = 0;
    for (int i = 1; i <= n && i <= kMaxComp; ++i)
        if (IsWaterRecord(komp[i])) k.water |= uint32_t{1} << i;
    k.anyPlainRow = false;
    const int w = kij.Water();
    for (int i = 1; i <= n; ++i) {
        k.plainRow[i] = true;
        for (int j = 1; j <= n; ++j) {
            // A water pair's cells hold 0: the state's SrkWaterTerms add the pair.
            const bool side =
                w != 0 && ((i == w && kij.WaterPair(j)) || (j == w && kij.WaterPair(i)));
            k.oneMinusKij[i][j] = side ? 0 : 1 - kij(i, j);
            if (k.oneMinusKij[i][j] != 1) k.plainRow[i] = false;
        }
        k.anyPlainRow = k.anyPlainRow || k.plainRow[i];
    }
}

}  // namespace

SrkTermsKept::SrkTermsKept() {
    if (tKept.depth++ == 0) tKept.scope = ++tKept.scopes;
}

uint64_t KeptScope() {
    return tKept.scope;
}

SrkTermsKept::~SrkTermsKept() {
    if (--tKept.depth == 0) {
        tKept.komp = nullptr;
        tKept.kij = nullptr;
        tKept.count = tKept.next = 0;
        tKept.last = nullptr;
        tKept.scope = 0;
    }
}

const SrkTerms* KeptSrkTerms(double T, double P, const std::vector<KompRec>& komp,
                             const KijMatrix& kij) {
    KeptTerms& k = tKept;
    if (k.depth == 0) return nullptr;
    // The state of the last look-up for the same data (a flash's steps stay at one state).
    const bool same = k.komp == komp.data() && k.kompSize == komp.size() && k.kij == &kij;
    if (same && k.last != nullptr && k.last->T == T && k.last->P == P) return k.last;
    const int n = static_cast<int>(komp.size()) - 1;
    if (n > kMaxComp || kij.Upper() < n) return nullptr;
    if (!same) BindKept(komp, kij);
    if (!k.complete) return nullptr;
    for (int s = 0; s < k.count; ++s)
        if (k.states[s].T == T && k.states[s].P == P) return k.last = &k.states[s];
    SrkTerms& t = k.states[k.next];
    k.last = nullptr;
    // Not a state any look-up matches until every term is in.
    t.T = t.P = std::numeric_limits<double>::quiet_NaN();
    t.n = n;
    // EOS_CompA and EOS_CompB of a component that has TC, PC and Acc, with the reduced
    // temperature and pressure, the slope and alpha worked out once for both.
    for (int i = 1; i <= t.n; ++i) {
        const KompRec& c = komp[i];
        const double tr = Div(T, c.TC);
        const double pr = Div(P, c.PC);
        double m = k.slopeM[i];
        double a;
        if ((k.water >> i) & 1) {
            const AlphaRoot r = WaterAlphaRoot(tr);
            a = r.root;
            m = r.slope;
        } else {
            a = 1 + m * (1 - Sqrt(tr));
            if (a < 1e-9) a = 1e-9;
        }
        const double alpha = a * a;
        t.A[i] = Finite(Div(0.42747 * alpha * pr, tr * tr));
        t.sqrtA[i] = Sqrt(t.A[i]);
        t.B[i] = Div(0.08664 * pr, tr);
        t.tr[i] = tr;
        t.alpha[i] = alpha;
        t.m[i] = m;
    }
    t.water.Set(kij, T, n);
    t.cDone = 0;
    t.fugacities[0].valid = t.fugacities[1].valid = false;
    t.departure.valid = false;
    t.roots.valid = false;
    t.T = T;
    t.P = P;
    k.next = (k.next + 1) % kKeptStates;
    k.count = std::min(k.count + 1, kKeptStates);
    return k.last = &t;
}

double DepartureTerm(const SrkTerms& t, int i) {
    const uint32_t bit = uint32_t{1} << i;
    if ((t.cDone & bit) == 0) {
        t.C[i] = t.m[i] / 2 * Sqrt(t.tr[i] / t.alpha[i]);
        t.cDone |= bit;
    }
    return t.C[i];
}

namespace {

// The water cell of row i (water at w): 0 where the pair's side coefficients stand for it.
double OneMinusKijOf(const KijMatrix& kij, int i, int j) {
    const int w = kij.Water();
    if (w != 0 && ((i == w && kij.WaterPair(j)) || (j == w && kij.WaterPair(i)))) return 0;
    return 1 - kij(i, j);
}

// Adds water's pairs (wt at the mixture's temperature) to the mixture m, whose S_i were summed
// without them. The pair's a_wj = sqrt(a_w a_j) (1 - kij_np - lam x_w) makes the mixture's
// A = A' + 2 x_w sum_j x_j sqrt(A_w A_j) (1 - kij_np) - 2 x_w^2 Q, Q = sum_j x_j sqrt(A_w A_j)
// lam_j, and half its partial derivatives S_k = S'_k + (those of the pairs) + x_w^2 Q - 2 x_w Q [k
// = w]
// - x_w^2 sqrt(A_w A_k) lam_k.
void AddWaterMixing(const SrkWaterTerms& wt, std::span<const double> x, const double* sqrtA,
                    SrkMix& m) {
    const int w = wt.w;
    const double xw = x[w], sw = sqrtA[w];
    double gw = 0, q = 0;
    for (int j = 1; j <= m.n; ++j) {
        if (((wt.paired >> j) & 1) == 0) continue;
        const double v = x[j] * sqrtA[j];
        gw += wt.oneMinusNp[j] * v;
        q += wt.lam[j] * v;
        m.S[j] += sqrtA[j] * wt.oneMinusNp[j] * xw * sw;
    }
    m.S[w] += sw * gw;
    q *= sw;
    const double xw2 = xw * xw;
    if (xw2 != 0) {
        for (int k = 1; k <= m.n; ++k) {
            m.S[k] += xw2 * q;
            if ((wt.paired >> k) & 1) m.S[k] -= xw2 * sw * sqrtA[k] * wt.lam[k];
        }
        m.S[w] -= 2 * xw * q;
    }
    double a = 0;
    for (int i = 1; i <= m.n; ++i) a += x[i] * m.S[i];
    m.A = Finite(a);
}

// Adds water's pairs to the departure sums of x, summed without them; c the C_i where x_i is not
// 0. With T dkij/dT (td) the pair's -T d a_wj / dT is sqrt(A_w A_j) ((1 - kij_np)(C_w + C_j)
// + td_np - x_w (lam (C_w + C_j) - td_lam)).
void AddWaterDeparture(const SrkWaterTerms& wt, std::span<const double> x, const double* sqrtA,
                       const double* c, int n, SrkDepartureSums& sums) {
    const int w = wt.w;
    const double xw = x[w];
    if (xw == 0) return;
    const double sw = sqrtA[w], cw = c[w];
    double pairA = 0, pairS = 0, eA = 0, eS = 0;
    for (int j = 1; j <= n; ++j) {
        if (((wt.paired >> j) & 1) == 0 || x[j] == 0) continue;
        const double v = x[j] * sqrtA[j] * sw;
        const double cc = cw + c[j];
        pairA += v * wt.oneMinusNp[j];
        pairS += v * (wt.oneMinusNp[j] * cc + wt.tdNp[j]);
        eA += v * wt.lam[j];
        eS += v * (wt.lam[j] * cc - wt.tdLam[j]);
    }
    const double s = 2 * xw * pairS - 2 * xw * xw * eS;
    sums.sumS += s;
    sums.sumH += s + 2 * xw * pairA - 2 * xw * xw * eA;
}

// sum_ij x_i x_j (1 - kij) sqrt(A_i A_j) (c + C_i + C_j) as sum_i w_i (s_i (c + C_i) + sc_i),
// w_i = x_i sqrt(A_i), s_i = sum_j (1 - kij) w_j, sc_i = sum_j (1 - kij) w_j C_j. oneMinusKij(i)
// is row i's 1 - kij at 1..n, or nullptr where every one is 1: that row's two sums are those of
// the composition alone (the same bits as the row's own, each term taken times 1).
template <class Row>
SrkDepartureSums SumsOf(int n, std::span<const double> x, const std::array<double, kMaxComp + 1>& w,
                        const std::array<double, kMaxComp + 1>& c, Row oneMinusKij) {
    double plainS = 0, plainSC = 0;
    for (int i = 1; i <= n; ++i) {
        if (x[i] == 0) continue;
        plainS += w[i];
        plainSC += w[i] * c[i];
    }
    SrkDepartureSums sums;
    for (int i = 1; i <= n; ++i) {
        if (x[i] == 0) continue;
        double si = plainS, sci = plainSC;
        if (const auto* row = oneMinusKij(i)) {
            si = sci = 0;
            for (int j = 1; j <= n; ++j) {
                if (x[j] == 0) continue;
                const double wj = row[j] * w[j];
                si += wj;
                sci += wj * c[j];
            }
        }
        sums.sumS += w[i] * (si * c[i] + sci);
        sums.sumH += w[i] * (si * (1 + c[i]) + sci);
    }
    return sums;
}

}  // namespace

SrkDepartureSums DepartureSums(const SrkTerms& t, std::span<const double> x) {
    const KeptTerms& k = tKept;
    // Set where x is not 0, the only places SumsOf reads.
    std::array<double, kMaxComp + 1> w, c;
    for (int i = 1; i <= t.n; ++i) {
        if (x[i] == 0) continue;
        w[i] = x[i] * t.sqrtA[i];
        c[i] = DepartureTerm(t, i);
    }
    SrkDepartureSums sums = SumsOf(
        t.n, x, w, c, [&](int i) { return k.plainRow[i] ? nullptr : k.oneMinusKij[i].data(); });
    if (t.water.w != 0) AddWaterDeparture(t.water, x, t.sqrtA.data(), c.data(), t.n, sums);
    return sums;
}

SrkDepartureSums DepartureSums(double T, double P, std::span<const double> x,
                               const std::vector<KompRec>& komp, const KijMatrix& kij) {
    const int n = static_cast<int>(komp.size()) - 1;
    if (n > kMaxComp || kij.Upper() < n) Raise(kErrSubscript);
    if (const SrkTerms* kept = KeptSrkTerms(T, P, komp, kij)) return DepartureSums(*kept, x);
    std::array<double, kMaxComp + 1> w{}, c{}, sqrtA{};
    for (int i = 1; i <= n; ++i) {
        if (x[i] == 0) continue;
        const KompRec& k = komp[i];
        sqrtA[i] = Sqrt(EOS_CompA(T, P, k));
        w[i] = x[i] * sqrtA[i];
        const double tr = ReducedTemp(T, k.TBP, k.TC);
        c[i] = AlphaSlope(T, k) / 2 * Sqrt(tr / EOS_Alpha(T, k));
    }
    // Every row taken whole: the same bits as the kept terms' sums.
    std::array<double, kMaxComp + 1> row{};
    SrkDepartureSums sums = SumsOf(n, x, w, c, [&](int i) {
        for (int j = 1; j <= n; ++j) row[j] = OneMinusKijOf(kij, i, j);
        return row.data();
    });
    SrkWaterTerms wt;
    wt.Set(kij, T, n);
    if (wt.w != 0) AddWaterDeparture(wt, x, sqrtA.data(), c.data(), n, sums);
    return sums;
}

void SrkMix::Set(const SrkTerms& t, std::span<const double> x) {
    // The same sums as below on the kept terms; a plain row's (1 - kij) x_j is x_j.
    const KeptTerms& k = tKept;
    n = t.n;
    A = 0;
    B = 0;
    double plain = 0;
    if (k.anyPlainRow)
        for (int j = 1; j <= n; ++j) plain += x[j] * t.sqrtA[j];
    for (int i = 1; i <= n; ++i) {
        double si = plain;
        if (!k.plainRow[i]) {
            const auto& row = k.oneMinusKij[i];
            si = 0;
            for (int j = 1; j <= n; ++j) si += row[j] * x[j] * t.sqrtA[j];
        }
        Bi[i] = t.B[i];
        S[i] = si * t.sqrtA[i];
        A += x[i] * S[i];
        B += x[i] * Bi[i];
    }
    if (t.water.w != 0) AddWaterMixing(t.water, x, t.sqrtA.data(), *this);
    Finite(A);
    Finite(B);
}

void SrkMix::Set(double T, double P, std::span<const double> x, const std::vector<KompRec>& komp,
                 const KijMatrix& kij) {
    CheckComposition(x, komp);
    n = static_cast<int>(komp.size()) - 1;
    if (kij.Upper() < n || n > kMaxComp) Raise(kErrSubscript);
    if (const SrkTerms* t = KeptSrkTerms(T, P, komp, kij)) {
        Set(*t, x);
        return;
    }
    // Each component's parameters once; the double sums below reuse them.
    A = 0;
    B = 0;
    std::array<double, kMaxComp + 1> sqrtA;
    for (int i = 1; i <= n; ++i) {
        sqrtA[i] = Sqrt(EOS_CompA(T, P, komp[i]));
        Bi[i] = EOS_CompB(T, P, komp[i]);
    }
    for (int i = 1; i <= n; ++i) {
        double si = 0;
        for (int j = 1; j <= n; ++j) si += OneMinusKijOf(kij, i, j) * x[j] * sqrtA[j];
        S[i] = si * sqrtA[i];
        A += x[i] * S[i];
        B += x[i] * Bi[i];
    }
    if (kij.Water() != 0) {
        SrkWaterTerms wt;
        wt.Set(kij, T, n);
        if (wt.w != 0) AddWaterMixing(wt, x, sqrtA.data(), *this);
    }
    Finite(A);
    Finite(B);
}

SrkDeparture DepartureOf(int16_t phase, double T, double P, std::span<const double> x,
                         const std::vector<KompRec>& komp, const KijMatrix& kij) {
    const int n = static_cast<int>(komp.size()) - 1;
    const SrkTerms* kept = phase == 0 || phase == 1 ? KeptSrkTerms(T, P, komp, kij) : nullptr;
    SrkTerms::Departure* last = kept ? &kept->departure : nullptr;
    const size_t bytes = static_cast<size_t>(std::max(n, 0)) * sizeof(double);
    const bool sameX = last && last->valid && x.size() > static_cast<size_t>(n) &&
                       std::memcmp(last->x.data() + 1, x.data() + 1, bytes) == 0;
    if (sameX && last->hasZ[static_cast<size_t>(phase)])
        return {last->B, last->Z[static_cast<size_t>(phase)], {last->sumH, last->sumS}};
    SrkMix m;
    SrkDeparture d;
    if (kept) {
        // What Set and DepartureSums at (T, P) would take from the same kept terms; the
        // mixture and root of a composition whose roots the state keeps (a one-root liquid is
        // its feed, whose phase test asked for them) are those.
        CheckComposition(x, komp);
        const SrkTerms::Roots& roots = kept->roots;
        if (roots.valid && x.size() > static_cast<size_t>(n) &&
            std::memcmp(roots.x.data() + 1, x.data() + 1, bytes) == 0) {
            m.B = roots.B;
            d.Z = roots.Z[static_cast<size_t>(phase)];
        } else {
            m.Set(*kept, x);
            d.Z = EOS_ZRoot(phase, m.A, m.B);
        }
        d.sums = DepartureSums(*kept, x);
    } else {
        m.Set(T, P, x, komp, kij);
        d.Z = EOS_ZRoot(phase, m.A, m.B);
        d.sums = DepartureSums(T, P, x, komp, kij);
    }
    d.B = m.B;
    if (last) {
        if (!sameX) {
            std::memcpy(last->x.data() + 1, x.data() + 1, bytes);
            last->hasZ = {false, false};
            last->hasH = {false, false};
            last->valid = true;
        }
        last->B = d.B;
        last->Z[static_cast<size_t>(phase)] = d.Z;
        last->hasZ[static_cast<size_t>(phase)] = true;
        last->sumH = d.sums.sumH;
        last->sumS = d.sums.sumS;
    }
    return d;
}

namespace {

// The departure record at (T, P) that holds x, where the state's terms are kept.
SrkTerms::Departure* KeptDeparture(int16_t phase, double T, double P, std::span<const double> x,
                                   const std::vector<KompRec>& komp, const KijMatrix& kij) {
    if (phase != 0 && phase != 1) return nullptr;
    const SrkTerms* kept = KeptSrkTerms(T, P, komp, kij);
    if (!kept || !kept->departure.valid) return nullptr;
    const int n = static_cast<int>(komp.size()) - 1;
    const size_t bytes = static_cast<size_t>(std::max(n, 0)) * sizeof(double);
    SrkTerms::Departure& d = kept->departure;
    if (x.size() <= static_cast<size_t>(n) || std::memcmp(d.x.data() + 1, x.data() + 1, bytes) != 0)
        return nullptr;
    return &d;
}

}  // namespace

bool KeptEnthalpy(int16_t phase, double T, double P, std::span<const double> x,
                  const std::vector<KompRec>& komp, const KijMatrix& kij, double& h) {
    const SrkTerms::Departure* d = KeptDeparture(phase, T, P, x, komp, kij);
    if (!d || !d->hasH[static_cast<size_t>(phase)]) return false;
    h = d->H[static_cast<size_t>(phase)];
    return true;
}

void KeepEnthalpy(int16_t phase, double T, double P, std::span<const double> x,
                  const std::vector<KompRec>& komp, const KijMatrix& kij, double h) {
    if (SrkTerms::Departure* d = KeptDeparture(phase, T, P, x, komp, kij)) {
        d->H[static_cast<size_t>(phase)] = h;
        d->hasH[static_cast<size_t>(phase)] = true;
    }
}

double EOS_MixA(double T, double P, std::span<const double> x, const std::vector<KompRec>& komp,
                const KijMatrix& kij) {
    SrkMix m;
    m.Set(T, P, x, komp, kij);
    return m.A;
}

double EOS_MixB(double T, double P, std::span<const double> x, const std::vector<KompRec>& komp) {
    CheckComposition(x, komp);
    double b = 0;
    for (size_t i = 1; i < komp.size(); ++i) b += x[i] * EOS_CompB(T, P, komp[i]);
    return Finite(b);
}

namespace {

// A root of Z^3 - Z^2 + a1 Z + a0 polished by Newton's steps. The closed forms leave it some
// 1e-13 off the cubic where the slope there is small (a liquid's, 1e-3 for water with 10 %
// methanol at 10 C), an error of 4e-6 of its Z that ln(Z - B) carries into the fugacities (and
// 1e-5 into the bubble pressure). A step is taken only where it is small beside the root (at
// most 1e-3 of it) and brings the cubic closer to 0: near a double root, where the slope
// vanishes, the closed form stands.
double Polished(double z, double a1, double a0) {
    auto cubic = [&](double v) { return ((v - 1) * v + a1) * v + a0; };
    double f = cubic(z);
    for (int k = 0; k < 3 && f != 0; ++k) {
        const double d = (3 * z - 2) * z + a1;
        if (!(d != 0)) break;
        const double next = z - f / d;
        const double fn = cubic(next);
        if (!(std::fabs(next - z) <= 1e-3 * std::fabs(z)) || !(std::fabs(fn) < std::fabs(f))) break;
        z = next;
        f = fn;
    }
    return z;
}

}  // namespace

namespace {

// The smallest positive and the largest of the cubic's roots (1e6 and 0 where none).
struct RootSpan {
    double a1, a0, zmin, zmax;
};
RootSpan CubicSpan(double A, double B) {
    std::array<double, 4> roots{};
    RootSpan r{A - B - B * B, -A * B, 1e6, 0};
    CubicRoots(-1.0, r.a1, r.a0, roots);
    for (int k = 1; k <= 3; ++k) {
        if (roots[k] < r.zmin && roots[k] > 0) r.zmin = roots[k];
        if (roots[k] > r.zmax) r.zmax = roots[k];
    }
    return r;
}

double LiquidRoot(const RootSpan& r) {
    double zmin = r.zmin;
    const double zmax = r.zmax, a1 = r.a1, a0 = r.a0;
    if (!(zmin < 1e6)) return zmin;
    // Of three roots, the trigonometric form loses the digits of the two small ones where
    // they lie close together near 0 (a liquid at a few pascals: water with methanol at
    // 0.013 kPaa and -54 C came out 1.2e-3 of its Z off, beyond what a step polishes, and its
    // bubble point by as much as 1.5 %). Divided out of the cubic, the largest root leaves
    // Z^2 - (1 - Zmax) Z - a0 / Zmax, whose smaller root is taken without cancellation.
    if (zmax > zmin) {
        const double big = Polished(zmax, a1, a0);
        const double sum = 1 - big, product = -a0 / big;
        const double disc = sum * sum - 4 * product;
        if (sum > 0 && product > 0 && disc >= 0) {
            const double small = product / ((sum + std::sqrt(disc)) / 2);
            if (small > 0 && std::isfinite(small)) zmin = small;
        }
    }
    return Polished(zmin, a1, a0);
}

double VapourRoot(const RootSpan& r) {
    return r.zmax > 0 ? Polished(r.zmax, r.a1, r.a0) : r.zmax;
}

}  // namespace

double EOS_ZRoot(int phase, double A, double B) {
    const RootSpan r = CubicSpan(A, B);
    if (phase == kPhaseLiquid) return LiquidRoot(r);
    if (phase == kPhaseVapour) return VapourRoot(r);
    RunLog("Error! Unknown phase for Z. Return 0.");
    return 0;
}

SrkMixRoots MixtureRoots(double T, double P, std::span<const double> x,
                         const std::vector<KompRec>& komp, const KijMatrix& kij) {
    // What SrkMix::Set checks first.
    CheckComposition(x, komp);
    const int n = static_cast<int>(komp.size()) - 1;
    if (kij.Upper() < n || n > kMaxComp) Raise(kErrSubscript);
    const SrkTerms* kept = KeptSrkTerms(T, P, komp, kij);
    SrkTerms::Roots* last = kept ? &kept->roots : nullptr;
    const size_t bytes = static_cast<size_t>(std::max(n, 0)) * sizeof(double);
    if (last && last->valid && std::memcmp(last->x.data() + 1, x.data() + 1, bytes) == 0)
        return {last->A, last->B, last->Z};
    SrkMix mix;
    mix.Set(T, P, x, komp, kij);
    const RootSpan r = CubicSpan(mix.A, mix.B);
    SrkMixRoots out{mix.A, mix.B, {LiquidRoot(r), VapourRoot(r)}};
    if (last) {
        std::memcpy(last->x.data() + 1, x.data() + 1, bytes);
        last->A = out.A;
        last->B = out.B;
        last->Z = out.Z;
        last->valid = true;
    }
    return out;
}

double CubeRoot(double x) {
    return std::cbrt(x);
}

double ArcCos(double x) {
    // The angle's limit at 0 is pi/2; rounding may take |x| a little beyond 1.
    if (x == 0) return kPi / 2;
    const double s = 1 - x * x;
    return std::atan(std::sqrt(s > 0 ? s : 0) / x);
}

void Cubic_Solve(const std::array<double, 4>& c, std::array<double, 4>& roots, int& count) {
    roots.fill(0);
    count = 0;
    if (c[3] == 0) return;
    CubicRoots(Div(c[2], c[3]), Div(c[1], c[3]), Div(c[0], c[3]), roots);
    count = 3;
}

void Quartic_Solve(const std::array<double, 5>& c, std::array<double, 5>& re,
                   std::array<double, 5>& im, int& count) {
    re.fill(0);
    im.fill(0);
    count = 0;
    const double a = c[4], b = c[3], c2 = c[2], d = c[1], e = c[0];
    if (a == 0) {
        RunLog("Error! Not quartic equation.");
        return;
    }
    const double p = Finite((8 * a * c2 - 3 * b * b) / (8 * a * a));
    const double q = Finite((b * b * b - 4 * a * b * c2 + 8 * a * a * d) / (8 * a * a * a));
    const double r = Finite(
        (-3 * b * b * b * b + 16 * a * b * b * c2 - 64 * a * a * b * d + 256 * a * a * a * e) /
        (256 * a * a * a * a));
    std::array<double, 4> cr{};
    int nc = 0;
    Cubic_Solve({4 * p * r - q * q, -8 * r, -4 * p, 8}, cr, nc);
    double m = -1e99;
    for (int k = 1; k <= nc; ++k) m = std::max(m, cr[k]);
    // W = 0 for a biquadratic (q = 0), but the resolvent root carries rounding errors; noise of
    // that size is taken as 0, since t = q / (2 s) would then give 0 instead of the root of
    // m^2 - r (t = q / (2 s) and t^2 = m^2 - r agree for an exact resolvent root).
    double W = 2 * m - p;
    const bool noise = std::fabs(W) <= 1e-8 * (std::fabs(m) + std::fabs(p));
    if (noise) W = 0;
    if (W >= 0) {
        const double s = std::sqrt(W);
        double t = 0;
        if (!noise) {
            t = q / (2 * s);
        } else if (m * m - r >= 0) {
            t = (q < 0 ? -1 : 1) * std::sqrt(m * m - r);
        } else {
            RunLog("Error! No solution for quartic.");
            return;
        }
        const double D1 = W - 4 * (m + t);
        const double D2 = W - 4 * (m - t);
        if (D1 >= 0 && D2 >= 0) {
            re[1] = (s + std::sqrt(D1)) / 2;
            re[2] = (s - std::sqrt(D1)) / 2;
            re[3] = (std::sqrt(D2) - s) / 2;
            re[4] = (-s - std::sqrt(D2)) / 2;
            count = 4;
        } else if (D1 >= 0) {
            re[1] = (s + std::sqrt(D1)) / 2;
            re[2] = (s - std::sqrt(D1)) / 2;
            re[3] = re[4] = -s / 2;
            im[3] = std::sqrt(-D2 / 4);
            im[4] = -im[3];
            count = 2;
        } else if (D2 >= 0) {
            re[1] = (std::sqrt(D2) - s) / 2;
            re[2] = (-s - std::sqrt(D2)) / 2;
            re[3] = re[4] = s / 2;
            im[3] = std::sqrt(-D1 / 4);
            im[4] = -im[3];
            count = 2;
        } else {
            re[1] = re[2] = -s / 2;
            im[1] = std::sqrt(-D2 / 4);
            im[2] = -im[1];
            re[3] = re[4] = s / 2;
            im[3] = std::sqrt(-D1 / 4);
            im[4] = -im[3];
            count = 0;
        }
    }
    const double shift = b / (4 * a);
    for (int k = 1; k <= 4; ++k) re[k] = Finite(re[k] - shift);
    for (int k = 1; k <= 4; ++k) Finite(im[k]);
}

int PhaseTest(int phase, double T, double P, std::span<const double> z, std::string_view method,
              const std::vector<KompRec>& komp, const KijMatrix& kij) {
    const bool antoine = TrimmedUpperIs(method, "ANTOINE");
    const bool srk = TrimmedUpperIs(method, "SRK");
    if (!antoine && !srk) return 0;
    SrkMix mix;
    double Z = 0;
    if (phase == kPhaseLiquid || phase == kPhaseVapour) {
        const SrkMixRoots roots = MixtureRoots(T, P, z, komp, kij);
        mix.A = roots.A;
        mix.B = roots.B;
        Z = roots.Z[static_cast<size_t>(phase)];
    } else {
        mix.Set(T, P, z, komp, kij);
        Z = EOS_ZRoot(phase, mix.A, mix.B);
    }
    if (antoine) return Z > 0.3 ? 1 : 0;
    const double rt = kRGas * T;
    const double a = Div(mix.A * rt * rt, P);
    const double b = Div(mix.B * rt, P);
    std::array<double, 5> re{}, im{};
    int count = 0;
    Quartic_Solve({-a * b * b * b, 0, rt * b * b + 3 * a * b, 2 * rt * b - 2 * a, rt}, re, im,
                  count);
    if (count != 4) return 1;
    double vmax = re[1];
    for (int k = 2; k <= 4; ++k) vmax = std::max(vmax, re[k]);
    return Div(Z * rt, P) > vmax ? 1 : 0;
}

double MolWeight_Mix(std::span<const double> x, const std::vector<KompRec>& komp) {
    CheckComposition(x, komp);
    double mw = 0;
    for (size_t i = 1; i < komp.size(); ++i) mw += x[i] * komp[i].MW;
    return Finite(mw);
}

bool IsPureWater(std::span<const double> x, const std::vector<KompRec>& komp) {
    CheckComposition(x, komp);
    for (size_t i = 1; i < komp.size(); ++i)
        if (x[i] > kOneFluidShare && KompNameIs(komp[i], "WATER")) return true;
    return false;
}

}  // namespace nolv
