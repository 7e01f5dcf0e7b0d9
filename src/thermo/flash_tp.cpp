// Two-phase isothermal flash: successive substitution on the phase compositions with the
// Rachford-Rice vapour fraction; a phase test decides what the K values cannot split.
#include <algorithm>
#include <array>
#include <bit>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <mutex>
#include <span>
#include <string>
#include <type_traits>
#include <unordered_map>
#include <vector>

#include "model/globals.h"
#include "platform/guarded_math.h"
#include "platform/number_text.h"
#include "platform/rt_error.h"
#include "platform/run_context.h"
#include "platform/text_upper.h"
#include "shared/model_step.h"
#include "shared/run_log.h"
#include "thermo/flash.h"
#include "thermo/k_values.h"
#include "thermo/srk_eos.h"
#include "thermo/srk_mix.h"

namespace nolv {

namespace {

constexpr int kMaxIter = 1000;
constexpr double kBetaTol = 1e-6;
constexpr double kXTol = 1e-6;
// The change of a trial phase's composition at which its substitution has settled
// (IncipientPhase): far below kXTol, since its sum decides which side of 1 the feed lies.
constexpr double kTrialTol = 1e-12;
// The least damping at which a liquid of one root ends its substitution on the limit of its steps
// (Substitute): below it, or above 1, its vapour's steps may not reach that limit within kMaxIter,
// or carry past it, and the substitution runs to its own end.
constexpr double kLimitDampLeast = 0.5;

// Divides x[1..n] by its sum, raising what Div raises: a sum of 0 at the first division, a
// quotient beyond the Double range (checked after the loop) as an overflow.
void Normalise(std::array<double, kMaxComp + 1>& x, int n) {
    double sum = 0;
    for (int i = 1; i <= n; ++i) sum += x[i];
    if (n >= 1 && sum == 0) Div(x[1], sum);
    bool finite = true;
    for (int i = 1; i <= n; ++i) {
        x[i] /= sum;
        finite &= std::isfinite(x[i]);
    }
    if (!finite) [[unlikely]]
        Raise(kErrOverflow);
}

}  // namespace

double RachfordRice(const double* z, const double* K, int n, double guess) {
    double lo = 0, hi = 1;
    for (int i = 1; i <= n; ++i) {
        if (K[i] > 1) {
            const double e = (z[i] * K[i] - 1) / (K[i] - 1);
            if (e > lo) lo = e;
        } else if (K[i] < 1) {
            const double e = (1 - z[i]) / (1 - K[i]);
            if (e > 0 && e < hi) hi = e;
        }
    }
    double beta = guess > lo && guess < hi ? guess : (lo + hi) / 2;
    for (int step = 0; step < kMaxIter; ++step) {
        double f = 0, df = 0;
        bool finite = true;
        for (int i = 1; i <= n; ++i) {
            const double t = (K[i] - 1) / (1 - beta + beta * K[i]);
            finite &= std::isfinite(t);
            f += z[i] * t;
            df -= z[i] * t * t;
        }
        // A quotient not finite: Div raises its fault at the first.
        if (!finite) [[unlikely]]
            for (int i = 1; i <= n; ++i) Div(K[i] - 1, 1 - beta + beta * K[i]);
        if (f > 0)
            lo = beta;
        else
            hi = beta;
        if (df == 0) df = 1e-15;
        const double d = -f / df;
        const double cand = beta + d;
        beta = cand < lo || cand > hi || !std::isfinite(cand) ? (lo + hi) / 2 : cand;
        if (std::fabs(d) < kBetaTol) break;
    }
    return beta;
}

bool OnePhaseWater(StreamRec& s, const std::vector<KompRec>& komp) {
    if (!WaterAloneAboveCritical(s.T, s.XTotal, komp)) return false;
    const size_t n = std::min(komp.size(), s.XTotal.size());
    for (size_t i = 1; i < n; ++i) s.XLLiq[i] = s.YVap[i] = s.XHLiq[i] = s.XTotal[i];
    s.VapFracMol = s.VapFracWt = 1;
    s.LiqFracMol = s.LiqFracWt = 0;
    s.LLiqFracMol = s.LLiqFracWt = 0;
    s.HLiqFracMol = s.HLiqFracWt = 0;
    s.PhaseMargin = 1;
    return true;
}

namespace {

// Where the successive substitution ended: the vapour mole fraction, whether the compositions
// settled, and the last K-value hint (1 one phase by the K values, 2 two phases possible).
struct Substitution {
    double beta = 0;
    bool converged = false;
    int r = 0;
};

// Near a critical point the substitution creeps: each step of ln K is a nearly fixed share
// (ratio) of the one before, and a step below the tolerance leaves the compositions far from
// where the steps end (a lean gas at 8300 kPaa and 225.3 K stopped 1.2e-3 short in its vapour
// fraction). Every fifth step of ln K is stretched by that ratio, at most tenfold and never half
// way towards the trivial root (K = 1); and two phases stand still only where the steps ahead,
// at that ratio, add up to no more than the tolerance.
// The ratio of successive steps above which the substitution creeps (Stretch::Creeps), its
// answer then finished by Newton's method (LnKNewton).
constexpr double kCreepRatio = 0.9;
class Stretch {
  public:
    // The K values just worked out at step `iter` of the substitution, with their logarithms
    // lnKNow as the K values gave them, stretched where due.
    void Take(std::vector<double>& K, std::array<double, kMaxComp + 1>& lnKNow,
              const std::array<double, kMaxComp + 1>& z, int n, int iter) {
        double dd = 0, dp = 0, most = 0;
        // Set at 1..n alone (a component left out holds 0), as the kept ones below.
        std::array<double, kMaxComp + 1> lnK, step;
        for (int i = 1; i <= n; ++i) {
            if (z[i] == 0 || !(K[i] > 0)) {
                lnK[i] = step[i] = 0;
                continue;
            }
            lnK[i] = lnKNow[i];
            step[i] = lnK[i] - lnK_[i];
            dd += step[i] * step[i];
            dp += step[i] * step_[i];
            most = std::max(most, std::fabs(lnK[i]));
        }
        // The two steps after a stretched one tell no ratio: the last of two plain steps holds.
        if (++plain_ >= 3) ratio_ = held_ >= 2 && dp != 0 ? dd / dp : 0;
        if (held_ >= 2 && iter % 5 == 0 && ratio_ > 0 && ratio_ < 1) {
            const double by = std::min(ratio_ / (1 - ratio_), 10.0);
            double far = 0;
            for (int i = 1; i <= n; ++i) far = std::max(far, std::fabs(lnK[i] + by * step[i]));
            if (far > 0.5 * most && std::isfinite(far)) {
                for (int i = 1; i <= n; ++i) {
                    if (z[i] == 0 || !(K[i] > 0)) continue;
                    lnK[i] += by * step[i];
                    K[i] = std::exp(lnK[i]);
                    lnKNow[i] = lnK[i];
                }
                plain_ = 0;
            }
        }
        std::copy_n(lnK.begin() + 1, n, lnK_.begin() + 1);
        std::copy_n(step.begin() + 1, n, step_.begin() + 1);
        ++held_;
    }
    // True where two phases (beta inside 0 to 1) whose compositions changed by `change` have
    // more than `tol` of change ahead at the steps' ratio.
    // True where the steps creep: each a share of the one before near enough 1 that the
    // tolerance on a step leaves the answer some way off.
    bool Creeps() const { return ratio_ > kCreepRatio && ratio_ < 1; }
    // False where Take at step `iter` leaves the K values as they are.
    bool MayStretch(int iter) const { return held_ >= 2 && iter % 5 == 0; }
    bool Ahead(double change, double beta, double tol) const {
        return beta > 0 && beta < 1 && ratio_ > 0.5 && ratio_ < 1 &&
               change * ratio_ / (1 - ratio_) > tol;
    }

  private:
    std::array<double, kMaxComp + 1> lnK_{}, step_{};
    int held_ = 0;
    double ratio_ = 0;
    int plain_ = 0;  // steps since the last stretch
};

// True where the damped step from the liquid x towards `pointed`, normalised, leaves x where it
// is, bit for bit.
bool Stands(const std::array<double, kMaxComp + 1>& x,
            const std::array<double, kMaxComp + 1>& pointed, int n) {
    std::array<double, kMaxComp + 1> next{};
    for (int i = 1; i <= n; ++i) next[i] = x[i] + gXYDamp * (pointed[i] - x[i]);
    Normalise(next, n);
    return std::memcmp(next.data() + 1, x.data() + 1, static_cast<size_t>(n) * sizeof(double)) == 0;
}

// Near a critical point the phases differ little and each step of the substitution closes only
// a small share of what is left (a lean gas at 8300 kPaa between 224.85 and 225.02 K: kMaxIter
// steps, stretched, end unsettled where the equations hold two phases). Newton's method on
// ln K finishes from where the steps stopped: the residual F(ln K) = ln K - ln K(x, y), x and y
// the phases Rachford-Rice splits the feed into at K; its Jacobian by differences, a column
// per component of the feed. Taken only where two phases stand in its every trial and ln K stays
// clear of the trivial root (K = 1, where x = y = z is a root of F too); the steps are halved
// until the residual falls. True where the residual ends below kNewtonTol, with x, y, beta and
// K of that answer; false leaves s, K and beta as they were.
constexpr double kNewtonTol = 1e-10;
constexpr int kNewtonSteps = 30;
// ln K of the feed's components no closer to 0, the trivial root, than this in their largest.
constexpr double kNewtonTrivial = 1e-5;

class LnKNewton {
  public:
    LnKNewton(const StreamRec& s, std::string_view method, const std::vector<KompRec>& komp,
              const KijMatrix& kij)
        : s_(s), method_(method), komp_(komp), kij_(kij), n_(static_cast<int>(komp.size()) - 1) {
        for (int i = 1; i <= n_; ++i)
            if (s.XTotal[i] != 0) on_.push_back(i);
    }

    // From K (the substitution's last, of the vapour fraction beta): true where it settles.
    bool Solve(std::vector<double>& K, double& beta, std::array<double, kMaxComp + 1>& x,
               std::array<double, kMaxComp + 1>& y) {
        const size_t m = on_.size();
        if (m < 2) return false;
        std::vector<double> u(m), f(m), fj(m), step(m), jac(m * m);
        for (size_t j = 0; j < m; ++j) u[j] = std::log(K[on_[j]]);
        Point at{K, beta, x, y};
        if (!Residual(u, at, f)) return false;
        double norm = Largest(f);
        for (int it = 0; it < kNewtonSteps; ++it) {
            if (norm <= kNewtonTol) {
                K = at.K;
                beta = at.beta;
                x = at.x;
                y = at.y;
                return true;
            }
            for (size_t j = 0; j < m; ++j) {
                std::vector<double> v = u;
                const double h = 1e-7 * std::max(1.0, std::fabs(u[j]));
                v[j] += h;
                Point p = at;
                if (!Residual(v, p, fj)) return false;
                for (size_t i = 0; i < m; ++i) jac[i * m + j] = (fj[i] - f[i]) / h;
            }
            for (size_t i = 0; i < m; ++i) step[i] = -f[i];
            if (!SolveSmall(jac, step, m)) return false;
            double by = 1;
            bool fell = false;
            for (int half = 0; half < 12 && !fell; ++half, by /= 2) {
                std::vector<double> v = u;
                for (size_t i = 0; i < m; ++i) v[i] += by * step[i];
                Point p = at;
                if (!Residual(v, p, fj)) continue;
                const double nn = Largest(fj);
                if (nn < norm) {
                    u = v;
                    f = fj;
                    at = p;
                    norm = nn;
                    fell = true;
                }
            }
            if (!fell) return false;
        }
        return false;
    }

  private:
    struct Point {
        std::vector<double> K;
        double beta;
        std::array<double, kMaxComp + 1> x, y;
    };
    static double Largest(const std::vector<double>& f) {
        double most = 0;
        for (const double v : f) most = std::max(most, std::fabs(v));
        return most;
    }
    // Gaussian elimination with partial pivoting of the m x m matrix a (rows in turn) on b,
    // left with the answer. False where a pivot is 0 or not finite.
    static bool SolveSmall(std::vector<double>& a, std::vector<double>& b, size_t m) {
        for (size_t c = 0; c < m; ++c) {
            size_t p = c;
            for (size_t r = c + 1; r < m; ++r)
                if (std::fabs(a[r * m + c]) > std::fabs(a[p * m + c])) p = r;
            if (!(std::fabs(a[p * m + c]) > 0) || !std::isfinite(a[p * m + c])) return false;
            if (p != c) {
                for (size_t k = 0; k < m; ++k) std::swap(a[p * m + k], a[c * m + k]);
                std::swap(b[p], b[c]);
            }
            for (size_t r = c + 1; r < m; ++r) {
                const double g = a[r * m + c] / a[c * m + c];
                for (size_t k = c; k < m; ++k) a[r * m + k] -= g * a[c * m + k];
                b[r] -= g * b[c];
            }
        }
        for (size_t c = m; c-- > 0;) {
            double v = b[c];
            for (size_t k = c + 1; k < m; ++k) v -= a[c * m + k] * b[k];
            b[c] = v / a[c * m + c];
        }
        for (const double v : b)
            if (!std::isfinite(v)) return false;
        return true;
    }
    // F at ln K = u, with the split it takes: false where it is not two phases.
    bool Residual(const std::vector<double>& u, Point& p, std::vector<double>& f) {
        const auto& z = s_.XTotal;
        double most = 0;
        for (size_t j = 0; j < on_.size(); ++j) {
            if (!(std::fabs(u[j]) < 50)) return false;
            most = std::max(most, std::fabs(u[j]));
            p.K[on_[j]] = std::exp(u[j]);
        }
        if (most < kNewtonTrivial) return false;
        double sumZK = 0, sumZoverK = 0;
        for (const int i : on_) {
            sumZK += z[i] * p.K[i];
            sumZoverK += z[i] / p.K[i];
        }
        if (!(sumZK > 1 && sumZoverK > 1)) return false;
        p.beta = RachfordRice(z.data(), p.K.data(), n_, p.beta);
        if (!(p.beta > kBetaTol && p.beta < 1 - kBetaTol)) return false;
        for (int i = 1; i <= n_; ++i) {
            p.x[i] = z[i] / (1 - p.beta + p.beta * p.K[i]);
            p.y[i] = p.K[i] * p.x[i];
        }
        Normalise(p.x, n_);
        Normalise(p.y, n_);
        std::vector<double> Kn(komp_.size(), 0.0);
        std::vector<double> lnK(komp_.size(), 0.0);
        if (KValues(s_.T, s_.P, p.x, p.y, method_, komp_, kij_, Kn, lnK.data()) < 2) return false;
        for (size_t j = 0; j < on_.size(); ++j) {
            f[j] = u[j] - lnK[on_[j]];
            if (!std::isfinite(f[j])) return false;
        }
        return true;
    }

    const StreamRec& s_;
    std::string_view method_;
    const std::vector<KompRec>& komp_;
    const KijMatrix& kij_;
    int n_;
    std::vector<int> on_;
};

// Successive substitution on the phase compositions from the K values K (r their hint), the
// Rachford-Rice vapour fraction at each step and a phase test where the K values tell no phases
// apart. Writes XLLiq, XHLiq, YVap and PhaseMargin; K holds the last K values.
// A liquid of one root has no vapour of its own: once a step's K values take one root for both
// phases (hint below 2), the phase test names the feed a liquid and the liquid stands (the next
// step would leave it where this one does: Stands), every step after takes that liquid again and
// only leads the vapour to it (K = 1). The substitution ends there, on that limit: the vapour is
// the liquid itself, and PhaseMargin -1. (Run on, the vapour's steps may pass a step or two on two
// roots and move the liquid by some 1e-13 before they settle; the stability test asks the one-root
// answer anyway.) Within kLimitDampLeast to 1 of damping alone.
Substitution Substitute(StreamRec& s, std::vector<double>& K, int r, std::string_view method,
                        const std::vector<KompRec>& komp, const KijMatrix& kij) {
    const int n = static_cast<int>(komp.size()) - 1;
    const auto& z = s.XTotal;
    Substitution out;
    out.r = r;
    double& beta = out.beta;
    // The phase test takes the stream's own state and composition: one answer for every
    // step that asks (-1 until the first does).
    int phaseTest = -1;
    std::array<double, kMaxComp + 1> x{}, y{};
    // The substitution ends where the compositions stand within kXTol / gXYDamp of where
    // it points, the bound a damped step's change of kXTol sets; below the default
    // damping, within that of the default. It is judged on the undamped change, the one
    // the step points to: the damped change of a small damping (1E-100) rounds to 0 and
    // moves no composition, which must not pass for the end of the substitution.
    const double tol = kXTol / std::max(gXYDamp, kXYDampDefault);
    Stretch stretch;
    std::array<double, kMaxComp + 1> lnK{};
    // The K values of SRK's last step, where its roots alone told one root for both phases and
    // the stretch leaves them as they are: a liquid that stands at the next step needs none of
    // them (Resolve works them out where the step needs them).
    const bool srk = TrimmedUpperIs(method, "SRK") && K.size() == komp.size();
    SrkKStep pendingStep;
    int pendingIter = 0;
    auto resolve = [&] {
        if (pendingIter == 0) return;
        pendingStep.Take(K, lnK.data());
        stretch.Take(K, lnK, z, n, pendingIter);
        pendingIter = 0;
    };
    // The undamped liquid of a step whose K values wait, before its normalisation.
    std::array<double, kMaxComp + 1> raw{};
    for (int i = 1; i <= n; ++i) s.XLLiq[i] = s.YVap[i] = s.XHLiq[i] = 0;
    for (int iter = 1; iter <= kMaxIter; ++iter) {
        s.PhaseMargin = 0;
        if (out.r < 2) {
            if (phaseTest < 0) phaseTest = PhaseTest(0, s.T, s.P, s.XTotal, method, komp, kij);
            beta = phaseTest;
            s.PhaseMargin = std::fabs(beta) >= 1e-6 ? 1 : -1;
            if (beta != 0) resolve();
        } else {
            double sumZK = 0;
            for (int i = 1; i <= n; ++i) sumZK += z[i] * K[i];
            if (sumZK - 1 >= 0) {
                double sumZoverK = 0;
                for (int i = 1; i <= n; ++i)
                    if (z[i] != 0 && K[i] != 0) sumZoverK += z[i] / K[i];
                if (1 - sumZoverK >= 0) {
                    beta = 1;
                    s.PhaseMargin = 1 - sumZoverK;
                } else {
                    beta = RachfordRice(z.data(), K.data(), n, beta);
                }
            } else {
                beta = 0;
                s.PhaseMargin = sumZK - 1;
            }
        }
        if (!(beta > kBetaTol)) beta = 0;
        if (!(1 - kBetaTol > beta)) beta = 1;
        if (beta != 0) resolve();
        // Waiting K values are finite (SRK's within exp(+-400)): at beta 0 each term's
        // 1 - beta + beta K is 1 whatever K, as with 1 in its place.
        const bool waiting = pendingIter != 0;

        bool finite = true;
        for (int i = 1; i <= n; ++i) {
            const double k = waiting ? 1.0 : K[i];
            x[i] = z[i] / (1 - beta + beta * k);
            finite &= std::isfinite(x[i]);
            y[i] = k * x[i];
        }
        if (!finite) [[unlikely]]
            for (int i = 1; i <= n; ++i) Div(z[i], 1 - beta + beta * (waiting ? 1.0 : K[i]));
        if (waiting) std::copy_n(x.begin() + 1, n, raw.begin() + 1);
        Normalise(x, n);
        // A liquid of one root ends on the limit of its steps where its liquid stands: a step
        // from the one this step leaves, to where this one points, leaves it there.
        const bool limitAhead =
            out.r < 2 && beta == 0 && iter > 1 && gXYDamp >= kLimitDampLeast && gXYDamp <= 1;
        const std::array<double, kMaxComp + 1> pointed = x;
        // The damped step of the liquid (the first step has no compositions to damp from: it
        // takes the substitution's whole; a damped step from nothing, normalised, is that step,
        // but a damping of 5E-324 leaves nothing of it to normalise).
        if (iter > 1) {
            for (int i = 1; i <= n; ++i) x[i] = s.XLLiq[i] + gXYDamp * (x[i] - s.XLLiq[i]);
            Normalise(x, n);
        }
        // Where the liquid stands its vapour is the liquid itself, and the K values that would
        // lead the vapour there are not needed.
        const bool stands = waiting && limitAhead && Stands(x, pointed, n);
        if (!stands) {
            if (waiting) {
                resolve();
                for (int i = 1; i <= n; ++i) y[i] = K[i] * raw[i];
            }
            Normalise(y, n);
            // The change of each fraction against the larger of itself in either phase and 1:
            // a trace settles to its own share of the tolerance.
            double change = 0;
            for (int i = 1; i <= n; ++i) {
                const double scale = std::min(1.0, std::max(pointed[i], y[i]));
                if (!(scale > 0)) continue;
                change = std::max({change, std::fabs(s.XLLiq[i] - pointed[i]) / scale,
                                   std::fabs(s.YVap[i] - y[i]) / scale});
            }
            out.converged = change <= tol && !stretch.Ahead(change, beta, tol);
            if (iter > 1) {
                for (int i = 1; i <= n; ++i) y[i] = s.YVap[i] + gXYDamp * (y[i] - s.YVap[i]);
                Normalise(y, n);
            }
        }
        const bool oneRootLiquid =
            out.r < 2 && beta == 0 &&
            (stands || out.converged || (!waiting && limitAhead && Stands(x, pointed, n)));
        if (oneRootLiquid) out.converged = true;
        for (int i = 1; i <= n; ++i) {
            s.XHLiq[i] = x[i];
            s.XLLiq[i] = x[i];
            s.YVap[i] = oneRootLiquid ? x[i] : y[i];
        }
        if (out.converged) break;
        if (iter == kMaxIter) break;
        if (srk && !stretch.MayStretch(iter)) {
            out.r = pendingStep.Roots(s.T, s.P, s.XLLiq, s.YVap, komp, kij);
            pendingIter = iter;
            if (out.r >= 2) resolve();
        } else {
            out.r = KValues(s.T, s.P, s.XLLiq, s.YVap, method, komp, kij, K, lnK.data());
            stretch.Take(K, lnK, z, n, iter);
        }
    }
    if ((!out.converged || stretch.Creeps()) && out.r >= 2 && beta > 0 && beta < 1) {
        // Solve leaves K and beta as they are unless it settles.
        std::array<double, kMaxComp + 1> xn{}, yn{};
        if (LnKNewton(s, method, komp, kij).Solve(K, beta, xn, yn)) {
            for (int i = 1; i <= n; ++i) {
                s.XLLiq[i] = s.XHLiq[i] = xn[i];
                s.YVap[i] = yn[i];
            }
            s.PhaseMargin = 0;
            out.converged = true;
        }
    }
    return out;
}

// The phase that the feed would form at the stream's state, found by substitution from the K
// values K (left as the last ones): a vapour (`vapour` true) of composition w = z K / sum z K, K
// from the feed's liquid root and w's vapour root, or a liquid, w = (z / K) / sum z / K, K from
// w's liquid root and the feed's vapour root. `sum` is that sum: the phase forms where it is
// above 1, the roots of the two are apart (`apart`, the K values' hint 2) and the substitution
// settled (`settled`: w moved by no more than kTrialTol within kMaxIter steps; an unsettled w's
// sum tells nothing); `vapourLike` tells w's own root (the phase test), which the liquid a
// vapour trial ends on fails.
// What the test cannot see: each phase takes the root the equation of state gives it as a
// vapour or a liquid, and no other (the roots are fixed, not chosen by the least energy); a
// trial starts from the feed's K values, and from the one component a phase of the feed could
// be made of nearly alone (StabilityTrial; no search over compositions); and no trial is a
// second liquid of a liquid feed (two liquids are the three-phase flash's to find). A feed that
// could split another way is passed as stable.
struct Incipient {
    double sum = 0;
    bool apart = false;
    bool settled = false;
    bool vapourLike = false;
    std::array<double, kMaxComp + 1> w{};
    bool Forms() const { return settled && apart && sum > 1; }
};
// A trial whose phase has come within kTrivialLnK of the feed in every ln K, on the feed's own
// root, has found the feed itself: it forms nothing there, and its steps from there on lead to
// the trivial answer (K = 1).
constexpr double kTrivialLnK = 1e-6;
bool NearTrivial(const std::vector<double>& K, const std::array<double, kMaxComp + 1>& z, int n) {
    for (int i = 1; i <= n; ++i)
        if (z[i] != 0 && !(std::fabs(std::log(K[i])) < kTrivialLnK)) return false;
    return true;
}

// endAtTrivial: the trial ends as unsettled where it comes near the trivial answer (NearTrivial),
// for a caller that asks only whether the phase forms. `start`, where given, is the trial's
// first composition instead of the one of K.
Incipient IncipientPhase(const StreamRec& s, std::vector<double>& K, bool vapour,
                         std::string_view method, const std::vector<KompRec>& komp,
                         const KijMatrix& kij, bool endAtTrivial = false,
                         const std::array<double, kMaxComp + 1>* start = nullptr) {
    const int n = static_cast<int>(komp.size()) - 1;
    const auto& z = s.XTotal;
    Incipient v;
    auto take = [&] {
        v.sum = 0;
        for (int i = 1; i <= n; ++i)
            if (z[i] != 0) v.sum += vapour ? z[i] * K[i] : z[i] / K[i];
        if (!(v.sum > 0) || !std::isfinite(v.sum)) return false;
        for (int i = 1; i <= n; ++i)
            v.w[i] = z[i] == 0 ? 0 : (vapour ? z[i] * K[i] : z[i] / K[i]) / v.sum;
        return true;
    };
    if (start) {
        v.w = *start;
    } else if (!take()) {
        return v;
    }
    int r = 0;
    for (int iter = 1; iter <= kMaxIter; ++iter) {
        const std::array<double, kMaxComp + 1> was = v.w;
        r = vapour ? KValues(s.T, s.P, z, v.w, method, komp, kij, K)
                   : KValues(s.T, s.P, v.w, z, method, komp, kij, K);
        if (endAtTrivial && r == 1 && NearTrivial(K, z, n)) return v;
        if (!take()) return v;
        double moved = 0;
        for (int i = 1; i <= n; ++i) moved = std::max(moved, std::fabs(v.w[i] - was[i]));
        if (moved <= kTrialTol) {
            v.settled = true;
            break;
        }
    }
    v.apart = r == 2;
    v.vapourLike = PhaseTest(kPhaseVapour, s.T, s.P, v.w, method, komp, kij) == 1;
    return v;
}

// The phase the feed would form at the stream's state (IncipientPhase) from two starts: the
// feed's K values K0 (left in K as that trial ends), and, where that phase does not form, the
// component of the largest K0 (a vapour) or the smallest (a liquid) nearly alone. The feed's
// K values weigh each component by its share of the feed, and a vapour made almost wholly of a
// trace (water with 1e-5 of methane at 2 MPa, whose vapour holds 0.1 % water) lies far from
// where they start: that trial ends on the feed itself. The second trial stands where it forms
// its phase, or where the first kept no phase apart from the feed. endAtTrivial as for
// IncipientPhase.
Incipient StabilityTrial(const StreamRec& s, std::vector<double>& K, const std::vector<double>& K0,
                         bool vapour, std::string_view method, const std::vector<KompRec>& komp,
                         const KijMatrix& kij, bool endAtTrivial = false) {
    const int n = static_cast<int>(komp.size()) - 1;
    K = K0;
    Incipient first = IncipientPhase(s, K, vapour, method, komp, kij, endAtTrivial);
    const bool formed = first.Forms() && (!vapour || first.vapourLike);
    if (formed) return first;
    int j = 0;
    for (int i = 1; i <= n; ++i)
        if (s.XTotal[i] > 0 && K0[i] > 0 && std::isfinite(K0[i]) &&
            (j == 0 || (vapour ? K0[i] > K0[j] : K0[i] < K0[j])))
            j = i;
    // One component, or one that already leads the first trial: nothing new to start from.
    if (j == 0 || s.XTotal[j] >= 1 || first.w[j] >= 0.5) return first;
    // Nearly alone: the others at a millionth of their share of the feed, so that each keeps a
    // fugacity of its own in the trial.
    std::array<double, kMaxComp + 1> w{};
    double sum = 0;
    for (int i = 1; i <= n; ++i) {
        w[i] = i == j ? 1 : 1e-6 * s.XTotal[i];
        sum += w[i];
    }
    for (int i = 1; i <= n; ++i) w[i] /= sum;
    std::vector<double> K2 = K0;
    Incipient second = IncipientPhase(s, K2, vapour, method, komp, kij, endAtTrivial, &w);
    const bool formedSecond = second.Forms() && (!vapour || second.vapourLike);
    if (!formedSecond && first.settled && first.apart) return first;
    if (!formedSecond && !(second.settled && second.apart)) return first;
    K = K2;
    return second;
}

// SRK's molar volume at a critical point over its co-volume b: Z_c = 1/3 with B_c = 0.08664
// P_c / (R T_c).
constexpr double kSrkCriticalVolumeOverB = 1 / (3 * 0.08664);

// True where a phase of composition w at the stream's state is denser, by its largest root,
// than a fluid at its critical point: a liquid's density, whatever the phase test says of its
// one root.
bool LiquidDense(const StreamRec& s, const std::array<double, kMaxComp + 1>& w,
                 const std::vector<KompRec>& komp, const KijMatrix& kij) {
    const SrkMixRoots mix = MixtureRoots(s.T, s.P, w, komp, kij);
    const double z = mix.Z[kPhaseVapour];
    return z > 0 && z < kSrkCriticalVolumeOverB * mix.B;
}

// Liquids the stability test found forming no vapour, kept on the thread from flash to flash. A
// liquid that forms no vapour at a state forms none at a colder state or at a higher pressure:
// the vapour's chemical potential rises faster with pressure than the liquid's (its molar volume
// is the larger) and falls faster as it cools (the vapour holds its heat of vaporisation). That
// holds away from the critical region: only a feed as dense as a liquid by its largest root,
// every component of it colder than kColdLiquidTr of its critical temperature, is kept. A feed
// is kept by its composition bit for bit, with the component data and interaction coefficients
// the test read (a change of them at the same address is seen); its states are the warmest and
// least pressed at which it was found stable, none of them colder and more pressed than another.
constexpr double kColdLiquidTr = 0.9;
// Feeds kept a thread (some 84 KB): a pass of the 42 x 42 hydrocarbon grid flashes some 900
// feeds, whose last bits the mole balance moves from pass to pass (the run keeps those found
// stable with a margin by their neighbourhood: NearStableLiquids).
constexpr int kStableFeeds = 256;
constexpr int kStableStates = 4;

// What of a component the stability test reads: its name (water's vapour pressure is IF97's),
// the constants of SRK and of the vapour pressure that gives the test its first K values.
struct KompKey {
    std::array<char, 40> name;
    std::array<float, 9> figures;
    static std::array<float, 9> FiguresOf(const KompRec& k) {
        return {k.TBP, k.TC, k.PC, k.Acc, k.AntA, k.AntB, k.AntC, k.AntD, k.AntE};
    }
    void Take(const KompRec& k) {
        name.fill(' ');
        const std::string& text = k.Name.str();
        std::memcpy(name.data(), text.data(), std::min(text.size(), name.size()));
        figures = FiguresOf(k);
    }
    bool Holds(const KompRec& k) const {
        const std::string& text = k.Name.str();
        return text.size() == name.size() &&
               std::memcmp(text.data(), name.data(), name.size()) == 0 &&
               std::memcmp(figures.data(), FiguresOf(k).data(), sizeof figures) == 0;
    }
};

struct StableFeed {
    uint64_t hash = 0;
    int count = 0;  // states held, 0 an empty slot
    std::array<double, kMaxComp + 1> z;
    std::array<double, kStableStates> T, P;
};

// The component data and interaction coefficients kept answers were found with.
struct StableData {
    int n = -1;  // components of the data held, -1 none
    std::array<KompKey, kMaxComp + 1> komp;
    std::array<double, (kMaxComp + 1) * (kMaxComp + 1)> kij;

    // kSame where the data are those held; where they are not, the data are taken (kTaken: what
    // was kept with the data before must be forgotten). kRefused for data SRK estimates (a
    // component without its critical temperature, critical pressure or acentric factor: the
    // estimates are told at every evaluation).
    enum Bound { kRefused, kSame, kTaken };
    Bound Bind(const std::vector<KompRec>& k, const KijMatrix& c) {
        const int m = static_cast<int>(k.size()) - 1;
        if (m < 1 || m > kMaxComp || c.Upper() < m) return kRefused;
        bool same = n == m;
        for (int i = 1; i <= m; ++i) {
            if (k[i].TC == 0 || k[i].PC == 0 || k[i].Acc == 0) return kRefused;
            if (same && !komp[i].Holds(k[i])) same = false;
        }
        for (int i = 1; i <= m && same; ++i)
            for (int j = 1; j <= m; ++j)
                if (std::bit_cast<uint64_t>(kij[i * (m + 1) + j]) !=
                    std::bit_cast<uint64_t>(c(i, j))) {
                    same = false;
                    break;
                }
        if (same) return kSame;
        n = m;
        for (int i = 1; i <= m; ++i) {
            komp[i].Take(k[i]);
            for (int j = 1; j <= m; ++j) kij[i * (m + 1) + j] = c(i, j);
        }
        return kTaken;
    }
};

struct StableLiquids {
    StableData data;
    // Where the data were last found the same: within the flash's SrkTermsKept (KeptScope) they
    // stay as they are at the same addresses.
    uint64_t scope = 0;
    const KompRec* kompAt = nullptr;
    size_t kompSize = 0;
    const KijMatrix* kijAt = nullptr;
    std::array<StableFeed, kStableFeeds> feeds;
};
thread_local StableLiquids tStable;
static_assert(std::is_trivially_destructible_v<StableLiquids>, "kept per thread");

// True where the data are those the thread's kept liquids were found with; where they are not,
// the kept liquids are forgotten and the data taken. False for data SRK estimates.
bool BindStable(const std::vector<KompRec>& komp, const KijMatrix& kij) {
    StableLiquids& m = tStable;
    const uint64_t scope = KeptScope();
    if (scope != 0 && m.scope == scope && m.kompAt == komp.data() && m.kompSize == komp.size() &&
        m.kijAt == &kij)
        return true;
    const StableData::Bound bound = m.data.Bind(komp, kij);
    if (bound == StableData::kTaken)
        for (StableFeed& f : m.feeds) f.count = 0;
    if (bound == StableData::kRefused) {
        m.scope = 0;
        return false;
    }
    m.scope = scope;
    m.kompAt = komp.data();
    m.kompSize = komp.size();
    m.kijAt = &kij;
    return true;
}

// The slot of the feed of composition z (1..n) and its hash.
StableFeed& StableSlot(const std::array<double, kMaxComp + 1>& z, int n, uint64_t& hash) {
    hash = 0xcbf29ce484222325u;
    for (int i = 1; i <= n; ++i) hash = (hash ^ std::bit_cast<uint64_t>(z[i])) * 0x100000001b3u;
    return tStable.feeds[(hash ^ (hash >> 32)) % kStableFeeds];
}

bool SameFeed(const StableFeed& f, uint64_t hash, const std::array<double, kMaxComp + 1>& z,
              int n) {
    return f.count > 0 && f.hash == hash &&
           std::memcmp(f.z.data() + 1, z.data() + 1, static_cast<size_t>(n) * sizeof(double)) == 0;
}

// Every component of the feed below kColdLiquidTr of its critical temperature at T.
bool ColdLiquid(double T, const std::array<double, kMaxComp + 1>& z,
                const std::vector<KompRec>& komp) {
    for (size_t i = 1; i < komp.size(); ++i)
        if (z[i] != 0 && !(T < kColdLiquidTr * komp[i].TC)) return false;
    return true;
}

// True where the stream's feed was found stable, as a liquid, at a state as warm or warmer and
// as pressed or less (StableLiquids).
bool KnownStable(const StreamRec& s, const std::vector<KompRec>& komp, const KijMatrix& kij) {
    if (!BindStable(komp, kij)) return false;
    const int n = static_cast<int>(komp.size()) - 1;
    uint64_t hash = 0;
    const StableFeed& f = StableSlot(s.XTotal, n, hash);
    if (!SameFeed(f, hash, s.XTotal, n)) return false;
    for (int k = 0; k < f.count; ++k)
        if (s.T <= f.T[k] && s.P >= f.P[k]) return true;
    return false;
}

// Adds the state (T, P) to a kept feed's (StableFeed, NearFeed): the states it covers (as warm
// or colder and as pressed or more) go; where every slot holds one it does not, the first goes.
template <class Feed>
void KeepState(Feed& f, double T, double P) {
    int kept = 0;
    for (int k = 0; k < f.count; ++k) {
        if (f.T[k] <= T && f.P[k] >= P) continue;
        f.T[kept] = f.T[k];
        f.P[kept] = f.P[k];
        ++kept;
    }
    if (kept == kStableStates) {
        std::copy(f.T.begin() + 1, f.T.end(), f.T.begin());
        std::copy(f.P.begin() + 1, f.P.end(), f.P.begin());
        --kept;
    }
    f.T[kept] = T;
    f.P[kept] = P;
    f.count = kept + 1;
}

// Keeps the state (T, P) as one at which the stream's feed, a cold liquid there, forms no vapour.
void KeepStableAt(const StreamRec& s, double T, double P, const std::vector<KompRec>& komp,
                  const KijMatrix& kij) {
    if (!ColdLiquid(T, s.XTotal, komp) || !BindStable(komp, kij)) return;
    const int n = static_cast<int>(komp.size()) - 1;
    uint64_t hash = 0;
    StableFeed& f = StableSlot(s.XTotal, n, hash);
    if (!SameFeed(f, hash, s.XTotal, n)) {
        f.hash = hash;
        f.z = s.XTotal;
        f.count = 0;
    }
    KeepState(f, T, P);
}

// How far warmer and less pressed than a one-root answer the stability test is asked first
// (StableWider): the flashes of a balance's passes move their states by far less, and a state
// kept covers only those colder and more pressed than itself.
constexpr double kStableWiderT = 0.005;
constexpr double kStableWiderP = 0.05;

// Feeds found stable kStableWiderT warmer and kStableWiderP less pressed than their flash's state
// (StableWider), kept for the run on every thread of it: the mole balance moves a feed's last bits
// from pass to pass, and the feed of the next pass misses the bit-for-bit key of StableLiquids.
// A feed within kNearShare of a kept one in every fraction (a component absent from both) is
// stable where it is at least half those margins colder and more pressed than a state the kept
// one was found stable at: such a shift of the fractions moves the sum of z K that tells whether
// a vapour forms by no more than kNearShare of itself, where half the margins move the K values
// by percents. A state found stable without the margins (the test at the flash's own state)
// covers its composition bit for bit alone (StableLiquids).
constexpr double kNearShare = 1e-9;
// The low bits of each fraction the key of the run's table leaves out: two fractions within
// kNearShare of each other share it unless a multiple of 2^-22 of the fraction lies between them
// (then the feed is tested as a new one).
constexpr int kNearKeyDrop = 30;
// Feeds the run's table holds at most (some 5 MB; the 42 x 42 hydrocarbon grid keeps 3,339 at
// most, one for each stability test it asks): it starts again when full.
constexpr size_t kNearFeeds = size_t{1} << 14;

struct NearFeed {
    int count = 0;
    std::array<double, kMaxComp + 1> z;
    std::array<double, kStableStates> T, P;
};

// A part of the run (RunContext::Part), under its own lock.
struct NearStableLiquids {
    std::mutex lock;
    StableData data;
    std::unordered_map<uint64_t, NearFeed> feeds;
};

uint64_t NearKey(const std::array<double, kMaxComp + 1>& z, int n) {
    uint64_t hash = 0xcbf29ce484222325u;
    for (int i = 1; i <= n; ++i)
        hash = (hash ^ (std::bit_cast<uint64_t>(z[i]) >> kNearKeyDrop)) * 0x100000001b3u;
    return hash;
}

// True where every fraction of z lies within kNearShare of the kept feed's.
bool NearFeedOf(const NearFeed& f, const std::array<double, kMaxComp + 1>& z, int n) {
    for (int i = 1; i <= n; ++i)
        if ((z[i] == 0) != (f.z[i] == 0) || !(std::fabs(z[i] - f.z[i]) <= kNearShare * f.z[i]))
            return false;
    return true;
}

// Calls with(table) on the run's table, locked and holding the data of komp and kij; false
// outside a run and for data SRK estimates.
template <class With>
bool WithNearTable(const std::vector<KompRec>& komp, const KijMatrix& kij, With with) {
    RunContext* const run = ThisRun();
    if (!run) return false;
    NearStableLiquids& m = run->Part<NearStableLiquids>();
    const std::lock_guard<std::mutex> guard(m.lock);
    const StableData::Bound bound = m.data.Bind(komp, kij);
    if (bound == StableData::kRefused) return false;
    if (bound == StableData::kTaken) m.feeds.clear();
    return with(m);
}

// True where the stream's feed lies within kNearShare of one the run found stable with the
// margins, at least half of them colder and more pressed than where that one was found stable:
// the state that covers the stream so is kept on the thread (StableLiquids) for its next flashes.
bool NearStable(const StreamRec& s, const std::vector<KompRec>& komp, const KijMatrix& kij) {
    const int n = static_cast<int>(komp.size()) - 1;
    double T = 0, P = 0;
    const bool found = WithNearTable(komp, kij, [&](NearStableLiquids& m) {
        const auto at = m.feeds.find(NearKey(s.XTotal, n));
        if (at == m.feeds.end() || !NearFeedOf(at->second, s.XTotal, n)) return false;
        const NearFeed& f = at->second;
        for (int k = 0; k < f.count; ++k) {
            T = f.T[k] / (1 + kStableWiderT / 2);
            P = f.P[k] / (1 - kStableWiderP / 2);
            if (s.T <= T && s.P >= P) return true;
        }
        return false;
    });
    if (found) KeepStableAt(s, T, P, komp, kij);
    return found;
}

// Keeps the state (T, P), kStableWiderT warmer and kStableWiderP less pressed than the stream's,
// as one at which its feed forms no vapour, in the run's table.
void KeepNearAt(const StreamRec& s, double T, double P, const std::vector<KompRec>& komp,
                const KijMatrix& kij) {
    const int n = static_cast<int>(komp.size()) - 1;
    WithNearTable(komp, kij, [&](NearStableLiquids& m) {
        if (m.feeds.size() >= kNearFeeds) m.feeds.clear();
        NearFeed& f = m.feeds[NearKey(s.XTotal, n)];
        if (f.count == 0 || std::memcmp(f.z.data() + 1, s.XTotal.data() + 1,
                                        static_cast<size_t>(n) * sizeof(double)) != 0) {
            f.z = s.XTotal;
            f.count = 0;
        }
        KeepState(f, T, P);
        return true;
    });
}

// True where the stream's feed, a liquid of one root as dense as a liquid by its largest root,
// is found stable kStableWiderT warmer and kStableWiderP less pressed (a cold liquid there, the
// stability test's own answer there from its own first K values, as a flash there would ask it,
// forming no vapour, and the feed as dense as a liquid there): that state is kept
// (StableLiquids), and the stream's, colder and more pressed, is stable. False where any of it
// fails, or the test there says anything.
bool StableWider(const StreamRec& s, std::string_view method, const std::vector<KompRec>& komp,
                 const KijMatrix& kij) {
    StreamRec wide = s;
    wide.T = s.T * (1 + kStableWiderT);
    wide.P = s.P * (1 - kStableWiderP);
    if (!ColdLiquid(wide.T, s.XTotal, komp)) return false;
    bool stable = false;
    std::vector<RunLogEntry> said;
    {
        const RunLogCapture capture(said);
        try {
            std::vector<double> K0(komp.size(), 0.0), K;
            const std::array<double, kMaxComp + 1> none{};
            KValues(wide.T, wide.P, none, none, "ANTOINE", komp, kij, K0);
            const Incipient v = StabilityTrial(wide, K, K0, true, method, komp, kij, true);
            stable = !(v.Forms() && v.vapourLike) && LiquidDense(wide, wide.XTotal, komp, kij);
        } catch (const RtError&) {
            stable = false;
        }
    }
    if (!stable || !said.empty()) return false;
    KeepStableAt(s, wide.T, wide.P, komp, kij);
    KeepNearAt(s, wide.T, wide.P, komp, kij);
    return true;
}

// The stream as one liquid of the feed's composition, with the incipient vapour v: the margin
// is sum z K - 1 where v is a vapour, -1 (the phase test's) where it is another liquid.
int OneLiquid(StreamRec& s, const Incipient& v, int n) {
    const bool vapour = v.apart && v.vapourLike;
    for (int i = 1; i <= n; ++i) {
        s.XLLiq[i] = s.XHLiq[i] = s.XTotal[i];
        s.YVap[i] = v.w[i];
    }
    s.PhaseMargin = vapour ? std::min(v.sum - 1, 0.0) : -1;
    return vapour ? 2 : 1;
}

// The stream as one vapour of the feed's composition (the margin that of a vapour by the phase
// test, as the substitution gives it).
int OneVapour(StreamRec& s, int n) {
    for (int i = 1; i <= n; ++i) s.XLLiq[i] = s.XHLiq[i] = s.YVap[i] = s.XTotal[i];
    s.PhaseMargin = 1;
    return 1;
}

// True when the substitution ended on two phases of which the one it takes for the vapour is a
// liquid by its own root.
bool TwoLiquids(const StreamRec& s, const Substitution& sub, std::string_view method,
                const std::vector<KompRec>& komp, const KijMatrix& kij) {
    return sub.converged && sub.beta > 0 && sub.beta < 1 &&
           PhaseTest(kPhaseVapour, s.T, s.P, s.YVap, method, komp, kij) == 0;
}

// Where the substitution from Raoult's K values leaves the answer in doubt under the equation of
// state, the phases the feed would form decide (a test of its stability):
// - it did not settle, or settled on two liquids (water and methanol with no interaction
//   coefficient split so, and the substitution takes the lighter for the vapour): where the feed
//   is a liquid by its own root and forms no vapour, it is one liquid (the two-phase flash takes
//   two liquids as one; the three-phase flash keeps them apart);
// - it ended on the trivial root of the K values (a lean gas near its cricondenbar, where
//   Raoult's K lead it there) or did not settle: where the feed forms a vapour or a liquid, the
//   substitution starts again from that phase's K values, and its answer stands where it settles
//   on a vapour and a liquid (a feed that forms no vapour and is as dense as a liquid by its
//   largest root is not asked for a liquid: that would be a second liquid);
// - it settled on one root of a cold liquid as dense as a liquid by its largest root, stable at
//   a warmer and less pressed state (StableLiquids, StableWider), or near a feed of the run
//   found stable with a margin (NearStable): it forms no vapour, unasked;
// - neither settles, and the phase the feed would form is as dense as a liquid (LiquidDense):
//   where the feed is a liquid by its own root, it is one liquid.
// Returns the substitution that stands.
Substitution SettleDoubt(StreamRec& s, Substitution sub, const std::vector<double>& K0,
                         std::string_view method, const std::vector<KompRec>& komp,
                         const KijMatrix& kij) {
    const int n = static_cast<int>(komp.size()) - 1;
    const bool twoLiquids = TwoLiquids(s, sub, method, komp, kij);
    if (sub.converged && !twoLiquids && sub.r >= 2) return sub;
    if (!TrimmedUpperIs(method, "SRK")) return sub;
    // A one-root answer (the substitution settled, not on two liquids: r < 2 here). Whether its
    // fluid is as dense as a liquid by its largest root is asked once (-1 not yet).
    const bool oneRoot = sub.converged && !twoLiquids;
    int dense = -1;
    auto denseFeed = [&] {
        if (dense < 0) dense = LiquidDense(s, s.XTotal, komp, kij) ? 1 : 0;
        return dense == 1;
    };
    // A cold liquid found stable at a state as warm or warmer and as pressed or less (kept, or
    // asked now a little warmer and less pressed) forms no vapour here.
    if (oneRoot && denseFeed() &&
        (KnownStable(s, komp, kij) || NearStable(s, komp, kij) ||
         StableWider(s, method, komp, kij)))
        return sub;
    std::vector<double> K;
    // Of a substitution that settled on one root only whether a vapour forms is asked.
    const Incipient v = StabilityTrial(s, K, K0, true, method, komp, kij, oneRoot);
    const bool vapourForms = v.Forms() && v.vapourLike;
    if ((!sub.converged || twoLiquids) && !vapourForms &&
        PhaseTest(kPhaseLiquid, s.T, s.P, s.XTotal, method, komp, kij) == 0)
        return {0, true, OneLiquid(s, v, n)};
    if (twoLiquids && !vapourForms) return sub;
    if (!vapourForms) {
        // A one-root answer whose fluid is as dense as a liquid even by its largest root forms
        // no vapour: the phase a liquid trial would find beside it is a second liquid.
        if (oneRoot && denseFeed()) {
            KeepStableAt(s, s.T, s.P, komp, kij);
            return sub;
        }
        const Incipient liquid = StabilityTrial(s, K, K0, false, method, komp, kij);
        if (!liquid.Forms()) {
            // Near a critical point the substitution may not settle where the feed is one
            // phase, and both trials creep towards the feed itself, their sums below 1: it forms
            // neither phase. A feed that is a vapour by its own root is one vapour.
            if (!sub.converged && v.sum < 1 && liquid.sum < 1 &&
                PhaseTest(kPhaseLiquid, s.T, s.P, s.XTotal, method, komp, kij) != 0)
                return {1, true, OneVapour(s, n)};
            return sub;
        }
    }
    const StreamRec before = s;
    const Substitution again = Substitute(s, K, 2, method, komp, kij);
    if (again.converged && again.beta > 0 && again.beta < 1 &&
        !TwoLiquids(s, again, method, komp, kij))
        return again;
    s = before;
    // The vapour forms, but as less than kBetaTol of the moles, which the substitution takes
    // as none, or as so little more that its steps pass from none to some and back without
    // end: the feed is a liquid at the edge of its bubble point, its vapour beside it.
    if (vapourForms && again.beta < 2 * kBetaTol) return {0, true, OneLiquid(s, v, n)};
    // The vapour forms and takes the whole feed: the trial started from the feed's liquid root,
    // a liquid heated far past its boiling (ammonia with a trace of water at 27 C and 1 atm,
    // whose three roots the phase test reads as a liquid's), and the feed is one vapour.
    if (vapourForms && again.beta > 1 - 2 * kBetaTol) return {1, true, OneVapour(s, n)};
    // Neither substitution settles, and the phase the feed would form is as dense as a liquid
    // (a methanol-rich trial of water and methanol near 10 bar, whose one root the phase test
    // passes as a vapour's): a second liquid at most, which the two-phase flash takes as one.
    if (!sub.converged && LiquidDense(s, v.w, komp, kij) &&
        PhaseTest(kPhaseLiquid, s.T, s.P, s.XTotal, method, komp, kij) == 0) {
        Incipient liquid = v;
        liquid.vapourLike = false;
        return {0, true, OneLiquid(s, liquid, n)};
    }
    return sub;
}

// The phase fractions of the stream from the vapour mole fraction beta.
void SetFractions(StreamRec& s, double beta, const std::vector<KompRec>& komp) {
    s.VapFracMol = beta;
    s.LiqFracMol = 1 - beta;
    if (s.VapFracMol < kBetaTol) {
        s.LiqFracWt = 1;
        s.VapFracWt = 0;
        s.LiqFracMol = 1;
        s.VapFracMol = 0;
    } else if (1 - s.VapFracMol < kBetaTol) {
        s.LiqFracWt = 0;
        s.VapFracWt = 1;
        s.LiqFracMol = 0;
        s.VapFracMol = 1;
    } else {
        s.LiqFracWt =
            Div(MolWeight_Mix(s.XLLiq, komp) * s.LiqFracMol, MolWeight_Mix(s.XTotal, komp));
        s.VapFracWt = 1 - s.LiqFracWt;
    }
    s.LLiqFracMol = s.LiqFracMol;
    s.HLiqFracMol = 0;
    s.LLiqFracWt = s.LiqFracWt;
    s.HLiqFracWt = 0;
}

}  // namespace

double IncipientSum(const StreamRec& s, bool vapour, std::span<const double> w0,
                    const std::vector<KompRec>& komp, const KijMatrix& kij) {
    const int n = static_cast<int>(komp.size()) - 1;
    std::vector<double> K(komp.size(), 1.0);
    for (int i = 1; i <= n; ++i) {
        const double z = s.XTotal[i];
        if (z == 0) continue;
        if (!(w0[i] > 0)) return std::numeric_limits<double>::quiet_NaN();
        K[i] = vapour ? w0[i] / z : z / w0[i];
    }
    const Incipient v =
        IncipientPhase(s, K, vapour, StreamKMethod(s.T, s.P, s.XTotal, komp), komp, kij);
    return v.apart ? v.sum : std::numeric_limits<double>::quiet_NaN();
}

double LiquidVapourSum(const StreamRec& s, const std::vector<KompRec>& komp, const KijMatrix& kij) {
    const double none = std::numeric_limits<double>::quiet_NaN();
    return ModelStepValue(StepGuard::Quiet(StepCatches::kIndex), none, [&]() -> double {
        CheckComposition(s.XTotal, komp);
        const int n = static_cast<int>(komp.size()) - 1;
        if (n > kMaxComp) Raise(kErrSubscript);
        const SrkTermsKept kept;
        const std::array<double, kMaxComp + 1> nothing{};
        std::vector<double> K0(komp.size(), 0.0);
        KValues(s.T, s.P, nothing, nothing, "ANTOINE", komp, kij, K0);
        const std::string_view method = StreamKMethod(s.T, s.P, s.XTotal, komp);
        double best = none;
        auto take = [&](const Incipient& v, const std::vector<double>& K) {
            if (v.settled && v.vapourLike && !NearTrivial(K, s.XTotal, n) && std::isfinite(v.sum) &&
                !(v.sum <= best))
                best = v.sum;
        };
        std::vector<double> K = K0;
        take(IncipientPhase(s, K, true, method, komp, kij), K);
        // The most volatile component nearly alone, the others at a millionth of their share.
        int j = 0;
        for (int i = 1; i <= n; ++i)
            if (s.XTotal[i] > 0 && K0[i] > 0 && std::isfinite(K0[i]) && (j == 0 || K0[i] > K0[j]))
                j = i;
        if (j != 0 && s.XTotal[j] < 1) {
            std::array<double, kMaxComp + 1> w{};
            double sum = 0;
            for (int i = 1; i <= n; ++i) {
                w[i] = i == j ? 1 : 1e-6 * s.XTotal[i];
                sum += w[i];
            }
            for (int i = 1; i <= n; ++i) w[i] /= sum;
            K = K0;
            take(IncipientPhase(s, K, true, method, komp, kij, false, &w), K);
        }
        return best;
    });
}

int16_t Flash_TP(StreamRec& s, const std::vector<KompRec>& komp, const KijMatrix& kij) {
    const SrkTermsKept kept;
    return ModelStepValue(StepGuard("Error! TP Flash error = "), int16_t{0}, [&]() -> int16_t {
        CheckComposition(s.XTotal, komp);
        const int n = static_cast<int>(komp.size()) - 1;
        if (n > kMaxComp) Raise(kErrSubscript);
        if (OnePhaseWater(s, komp)) return 1;
        for (int i = 1; i <= n; ++i) s.XLLiq[i] = s.YVap[i] = s.XHLiq[i] = 0;
        std::vector<double> K(komp.size(), 0.0);
        const int r0 = KValues(s.T, s.P, s.XLLiq, s.YVap, "ANTOINE", komp, kij, K);
        const std::vector<double> K0 = K;
        const std::string_view method = StreamKMethod(s.T, s.P, s.XTotal, komp);
        const Substitution sub =
            SettleDoubt(s, Substitute(s, K, r0, method, komp, kij), K0, method, komp, kij);
        SetFractions(s, sub.beta, komp);
        if (!sub.converged) {
            // The last iterate is no solution: the caller must not take it as one.
            RunLog("Error! TP flash did not converge. Stream " + s.Name.Trimmed() + ".");
            return 0;
        }
        return static_cast<int16_t>(sub.r);
    });
}

}  // namespace nolv
