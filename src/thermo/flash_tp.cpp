// Two-phase isothermal flash: successive substitution on the phase compositions with the
// Rachford-Rice vapour fraction; a phase test decides what the K values cannot split.
#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "model/globals.h"
#include "platform/guarded_math.h"
#include "platform/number_text.h"
#include "platform/rt_error.h"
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

int16_t Flash_TP(StreamRec& s, const std::vector<KompRec>& komp, const KijMatrix& kij) {
    const SrkTermsKept kept;
    return ModelStepValue(StepGuard("Error! TP Flash error = "), int16_t{0}, [&]() -> int16_t {
        CheckComposition(s.XTotal, komp);
        const int n = static_cast<int>(komp.size()) - 1;
        if (n > kMaxComp) Raise(kErrSubscript);
        if (OnePhaseWater(s, komp)) return 1;
        const auto& z = s.XTotal;
        for (int i = 1; i <= n; ++i) s.XLLiq[i] = s.YVap[i] = s.XHLiq[i] = 0;
        std::vector<double> K(komp.size(), 0.0);
        int r = KValues(s.T, s.P, s.XLLiq, s.YVap, "ANTOINE", komp, kij, K);
        const std::string_view method = StreamKMethod(s.T, s.P, z, komp);
        double beta = 0;
        // The phase test takes the stream's own state and composition: one answer for every
        // step that asks (-1 until the first does).
        int phaseTest = -1;
        bool converged = false;
        std::array<double, kMaxComp + 1> x{}, y{};
        // The substitution ends where the compositions stand within kXTol / gXYDamp of where
        // it points, the bound a damped step's change of kXTol sets; below the default
        // damping, within that of the default. It is judged on the undamped change, the one
        // the step points to: the damped change of a small damping (1E-100) rounds to 0 and
        // moves no composition, which must not pass for the end of the substitution.
        const double tol = kXTol / std::max(gXYDamp, kXYDampDefault);
        for (int iter = 1; iter <= kMaxIter; ++iter) {
            s.PhaseMargin = 0;
            double sumZK = 0;
            for (int i = 1; i <= n; ++i) sumZK += z[i] * K[i];
            if (r < 2) {
                if (phaseTest < 0) phaseTest = PhaseTest(0, s.T, s.P, s.XTotal, method, komp, kij);
                beta = phaseTest;
                s.PhaseMargin = std::fabs(beta) >= 1e-6 ? 1 : -1;
            } else if (sumZK - 1 >= 0) {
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
            if (!(beta > kBetaTol)) beta = 0;
            if (!(1 - kBetaTol > beta)) beta = 1;

            bool finite = true;
            for (int i = 1; i <= n; ++i) {
                x[i] = z[i] / (1 - beta + beta * K[i]);
                finite &= std::isfinite(x[i]);
                y[i] = K[i] * x[i];
            }
            if (!finite) [[unlikely]]
                for (int i = 1; i <= n; ++i) Div(z[i], 1 - beta + beta * K[i]);
            Normalise(x, n);
            Normalise(y, n);
            converged = true;
            for (int i = 1; i <= n && converged; ++i)
                converged =
                    std::fabs(s.XLLiq[i] - x[i]) <= tol && std::fabs(s.YVap[i] - y[i]) <= tol;
            // The first step has no compositions to damp from: it takes the substitution's
            // whole (a damped step from nothing, normalised, is that step, but a damping of
            // 5E-324 leaves nothing of it to normalise).
            if (iter > 1) {
                for (int i = 1; i <= n; ++i) {
                    x[i] = s.XLLiq[i] + gXYDamp * (x[i] - s.XLLiq[i]);
                    y[i] = s.YVap[i] + gXYDamp * (y[i] - s.YVap[i]);
                }
                Normalise(x, n);
                Normalise(y, n);
            }
            for (int i = 1; i <= n; ++i) {
                s.XHLiq[i] = x[i];
                s.XLLiq[i] = x[i];
                s.YVap[i] = y[i];
            }
            if (converged) break;
            r = KValues(s.T, s.P, s.XLLiq, s.YVap, method, komp, kij, K);
        }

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
        if (!converged) {
            // The last iterate is no solution: the caller must not take it as one.
            RunLog("Error! TP flash did not converge. Stream " + s.Name.Trimmed() + ".");
            return 0;
        }
        return static_cast<int16_t>(r);
    });
}

}  // namespace nolv
