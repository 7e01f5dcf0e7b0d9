// Three-phase isothermal flash: the phase amounts minimise the Gibbs energy for fixed fugacity
// coefficients (Newton with line search, phases dropped at the boundary and added where they
// lower the energy), nested in a damped successive substitution of the phase compositions.
// Trial phase 1 sits on the vapour root, 2 and 3 on the liquid root; a heavy key seeds phase 3
// so that a second liquid can form. A liquid held on the vapour root moves to a liquid's slot,
// and the answer is tested for a phase it misses (the tangent plane), which is added and the
// passes run again: each phase of the answer, flashed alone, stands on its own.
#include <algorithm>
#include <array>
#include <cmath>
#include <string>
#include <vector>

#include "model/globals.h"
#include "platform/guarded_math.h"
#include "platform/number_text.h"
#include "platform/rt_error.h"
#include "platform/text_upper.h"
#include "shared/model_step.h"
#include "shared/run_log.h"
#include "thermo/density.h"
#include "thermo/flash.h"
#include "thermo/fluid_thresholds.h"
#include "thermo/k_values.h"
#include "thermo/srk_eos.h"
#include "thermo/srk_mix.h"

namespace nolv {

namespace {

constexpr double kQTol = 1e-6;
constexpr double kXTol = 1e-6;
constexpr double kFracTol = 1e-6;
constexpr double kEFloor = 1e-24;
constexpr double kDetMin = 1e-24;
constexpr double kDiagShift = 1e-10;
constexpr int kPasses = 1000, kCycles = 100, kNewton = 1000, kTrials = 100;
// Passes in a row of the phases present standing still after which an absent phase that swings
// ends the passes (SolvePasses): a swing between two states repeats within two passes.
constexpr int kSettledPasses = 20;
// A vapour trial's root within this factor of a liquid's is put to the phase test (a vapour's
// lies several times a liquid's but near the critical point, where the test tells them apart).
constexpr double kLiquidLikeZ = 1.5;
// A change of the compositions that turns back on the last one (their cosine below
// -kSwingCosine) is a swing between two states: the substitution takes half steps from there.
constexpr double kSwingCosine = 0.9;

using Comp = std::array<double, kMaxComp + 1>;

struct Work {
    int n = 0;
    const Comp* z = nullptr;
    std::array<double, 4> beta{0, 0.34, 0.33, 0.33};
    std::array<double, 4> betaOld{0, 0.34, 0.33, 0.33};
    std::array<bool, 4> active{false, true, true, true};
    std::array<double, 4> dBeta{};
    std::array<Comp, 4> x{}, xOld{}, phi{};
    std::array<double, 4> Z{};
    Comp E{};
    Comp idealK{};  // the feed's, by Raoult's law: the trial phases' starts

    // E_i with its floor, and Q, from the current amounts.
    double Objective() {
        double q = 0;
        for (int k = 1; k <= 3; ++k) q += beta[k];
        for (int i = 1; i <= n; ++i) {
            double e = 0;
            for (int k = 1; k <= 3; ++k) e += Div(beta[k], phi[k][i]);
            E[i] = std::max(e, kEFloor);
            if ((*z)[i] != 0) q -= (*z)[i] * Log(E[i]);
        }
        return Finite(q);
    }
    // 1 - sum z_i / (E_i phi_ki): the gradient of Q in the amount of phase k.
    double Gradient(int k) const {
        double s = 0;
        for (int i = 1; i <= n; ++i) s += Div((*z)[i], E[i] * phi[k][i]);
        return 1 - s;
    }
};

double Det3(const std::array<std::array<double, 4>, 4>& a) {
    return a[1][1] * (a[2][2] * a[3][3] - a[2][3] * a[3][2]) -
           a[1][2] * (a[2][1] * a[3][3] - a[2][3] * a[3][1]) +
           a[1][3] * (a[2][1] * a[3][2] - a[2][2] * a[3][1]);
}

void NormaliseComp(Comp& x, int n) {
    double s = 0;
    for (int i = 1; i <= n; ++i) s += x[i];
    for (int i = 1; i <= n; ++i) x[i] = Div(x[i], s);
}

// Trial compositions from ideal K values: phase 1 the vapour, 2 and 3 the liquid; a heavy
// key makes phase 3 of it alone and leaves a trace of it in phase 2.
void StartCompositions(Work& w, const StreamRec& s, const std::vector<KompRec>& komp,
                       const KijMatrix& kij, int heavy) {
    const Comp& z = *w.z;
    const int n = w.n;
    Comp& K = w.idealK;
    FugacityCoef(2, s.T, s.P, z, "ANTOINE", komp, kij, K);
    for (int i = 1; i <= n; ++i) {
        w.x[1][i] = z[i] * K[i];
        w.x[2][i] = Div(z[i], K[i]);
        w.x[3][i] = Div(z[i], K[i]);
    }
    if (heavy != 0) {
        w.x[2][heavy] = 1e-6;
        for (int i = 1; i <= n; ++i) w.x[3][i] = i == heavy ? 1 : 0;
    }
    for (int k = 1; k <= 3; ++k) {
        NormaliseComp(w.x[k], n);
        w.xOld[k] = w.x[k];
    }
}

// Identical trial phases are one: the later is folded into the earlier.
void FoldTwinPhases(Work& w) {
    for (int k = 1; k <= 2; ++k) {
        for (int m = k + 1; m <= 3; ++m) {
            if (w.active[k] && w.active[m] && std::fabs(w.Z[k] - w.Z[m]) < kRootsAlikeZ) {
                w.active[m] = false;
                w.beta[k] += w.beta[m];
                w.beta[m] = 0;
                w.betaOld[k] += w.betaOld[m];
                w.betaOld[m] = 0;
                break;
            }
        }
    }
}

// The Newton step of the active amounts (w.dBeta) from the gradient and Hessian of Q; the
// step stays as it was where the Hessian is singular.
void NewtonDirection(Work& w) {
    const Comp& z = *w.z;
    std::array<double, 4> g{};
    for (int k = 1; k <= 3; ++k) g[k] = w.active[k] ? w.Gradient(k) : 0;
    std::array<std::array<double, 4>, 4> H{};
    for (int k = 1; k <= 3; ++k) {
        for (int m = 1; m <= 3; ++m) {
            if (!w.active[k] || !w.active[m]) continue;
            double sum = 0;
            for (int i = 1; i <= w.n; ++i)
                sum += Div(z[i], w.E[i] * w.E[i] * w.phi[k][i] * w.phi[m][i]);
            H[k][m] = sum;
        }
    }
    for (int k = 1; k <= 3; ++k) {
        H[k][k] += kDiagShift;
        if (!w.active[k]) H[k][k] = 1;
    }
    const double det = Det3(H);
    if (std::fabs(det) > kDetMin) {
        for (int c = 1; c <= 3; ++c) {
            auto Hc = H;
            for (int r = 1; r <= 3; ++r) Hc[r][c] = -g[r];
            w.dBeta[c] = Finite(Det3(Hc) / det);
        }
    }
}

// The step is cut where the first active phase reaches 0 along it, and that phase taken out:
// the phase the whole step would drive furthest below 0 need not be the first there, and a cut
// at its 0 left the first below 0, an amount of less than nothing that no later step brings
// back (water, methane and n-hexane at 1/1/98 %, 30 C and 6 bar ended so). Returns that phase
// (0 for none) and the step length; a tie goes to the lower phase.
int DropAtBoundary(Work& w, double& alpha) {
    alpha = 1;
    int dropped = 0;
    for (int k = 1; k <= 3; ++k) {
        if (!w.active[k] || !(w.betaOld[k] + w.dBeta[k] < 0)) continue;
        const double reach = Div(-w.betaOld[k], w.dBeta[k]);
        if (reach < alpha) {
            alpha = reach;
            dropped = k;
        }
    }
    if (dropped != 0) w.active[dropped] = false;
    return dropped;
}

// Halves the step until Q does not rise (a dropped phase comes back at the first halving);
// the amounts are normalised to sum 1. Returns Q at the amounts taken.
double LineSearch(Work& w, double alpha, int& dropped, double qOld) {
    double q = qOld;
    for (int trial = 1; trial <= kTrials; ++trial) {
        double sum = 0;
        for (int k = 1; k <= 3; ++k) {
            w.beta[k] = w.active[k] ? w.betaOld[k] + alpha * w.dBeta[k] : 0;
            sum += w.beta[k];
        }
        if (sum != 0)
            for (int k = 1; k <= 3; ++k) w.beta[k] /= sum;
        q = w.Objective();
        if (std::fabs(q - qOld) >= kQTol && q >= qOld) {
            alpha /= 2;
            if (dropped != 0) {
                w.active[dropped] = true;
                dropped = 0;
            }
        } else {
            break;
        }
    }
    return q;
}

// Newton with line search on the phase amounts until Q settles. Returns false when the
// iterations ran out; `dropped` is the phase the last step took out (0 for none).
bool MinimiseAmounts(Work& w, double& qOld, int& dropped) {
    for (int iter = 1; iter <= kNewton; ++iter) {
        NewtonDirection(w);
        double alpha = 1;
        dropped = DropAtBoundary(w, alpha);
        const double q = LineSearch(w, alpha, dropped, qOld);
        const double dQ = std::fabs(q - qOld);
        qOld = q;
        w.betaOld = w.beta;
        if (dQ < kQTol) return true;
    }
    return false;
}

// Makes active one absent phase (not the one just dropped, not the twin of an active one, not
// a vapour trial that is none) whose gradient says it lowers the energy. False when there is
// none.
bool AddLoweringPhase(Work& w, int dropped, bool noVapour) {
    for (int k = 1; k <= 3; ++k) {
        if (w.active[k] || k == dropped || (k == 1 && noVapour)) continue;
        if (!(w.Gradient(k) < 0)) continue;
        bool twin = false;
        for (int m = 1; m <= 3; ++m)
            if (m != k && w.active[m] && std::fabs(w.Z[m] - w.Z[k]) < kRootsAlikeZ) twin = true;
        if (!twin) {
            w.active[k] = true;
            return true;
        }
    }
    return false;
}

// The damped substitution of the phase compositions from the amounts; S[k] the sum before
// normalising. Returns the summed change of the compositions; `dxActive` that of the phases
// present.
double UpdateCompositions(Work& w, double damp, std::array<double, 4>& S, double& dxActive) {
    const Comp& z = *w.z;
    const int n = w.n;
    for (int k = 1; k <= 3; ++k) {
        Comp xn{};
        double sum = 0;
        for (int i = 1; i <= n; ++i) {
            xn[i] = Div(z[i], w.E[i] * w.phi[k][i]);
            sum += xn[i];
        }
        S[k] = sum;
        for (int i = 1; i <= n; ++i) {
            xn[i] = Div(xn[i], sum);
            xn[i] = w.xOld[k][i] + damp * (xn[i] - w.xOld[k][i]);
        }
        NormaliseComp(xn, n);
        w.x[k] = xn;
    }
    double dx = 0;
    dxActive = 0;
    for (int k = 1; k <= 3; ++k)
        for (int i = 1; i <= n; ++i) {
            const double d = std::fabs(w.xOld[k][i] - w.x[k][i]);
            dx += d;
            if (w.active[k]) dxActive += d;
        }
    for (int k = 1; k <= 3; ++k) w.xOld[k] = w.x[k];
    return dx;
}

// The outcome of the passes: converged (the compositions settled) and whether a Newton
// minimisation ran out of iterations in the last pass.
struct PassesEnd {
    bool converged = false;
    bool newtonOut = false;
};

// A liquid held on the vapour's slot: the slot keeps the vapour root, and a phase whose
// composition has a liquid root of less Gibbs energy besides is a liquid there (a hexane-rich
// liquid beside water, its own slot taken by a twin of the water's). On the vapour root its
// coefficients are those of no phase of the fluid, and from pass to pass its composition may
// swing across the edge where that root exists. It moves, amount and composition, to an absent
// liquid slot, and the vapour's slot keeps its composition as a trial. Nothing moves where no
// liquid slot is free, or where the composition has one root (a dense gas beside water keeps
// its slot, as the two-phase flash keeps it the vapour).
void MoveLiquidOffVapourSlot(Work& w, const StreamRec& s, std::string_view method,
                             const std::vector<KompRec>& komp, const KijMatrix& kij) {
    if (!w.active[1] || !(w.beta[1] > 0)) return;
    const int m = !w.active[2] ? 2 : !w.active[3] ? 3 : 0;
    if (m == 0) return;
    Comp phiL{};
    const double zL = FugacityCoef(2, s.T, s.P, w.x[1], method, komp, kij, phiL);
    if (!(std::fabs(zL - w.Z[1]) >= kRootsAlikeZ)) return;
    double gV = 0, gL = 0;
    for (int i = 1; i <= w.n; ++i)
        if (w.x[1][i] > 0) {
            gV += w.x[1][i] * Log(w.phi[1][i]);
            gL += w.x[1][i] * Log(phiL[i]);
        }
    if (!(gL < gV)) return;
    w.x[m] = w.xOld[m] = w.x[1];
    w.phi[m] = phiL;
    w.Z[m] = zL;
    w.beta[m] = w.betaOld[m] = w.beta[1];
    w.active[m] = true;
    w.beta[1] = w.betaOld[1] = 0;
    w.active[1] = false;
}

// The vapour trial (phase 1) on a composition whose equation holds no vapour root takes its
// liquid root: within the pass it is no vapour trial. Where it holds an amount, that goes to the
// liquid whose root lies nearest. A trial that swung between its two roots from pass to pass,
// taking the feed on its liquid root, kept the passes from ever settling (water with 2 to 13 %
// methanol at 50-60 C and 20 bar). Only a root near the liquids' is put to the phase test.
bool NoVapourTrial(Work& w, const StreamRec& s, std::string_view method,
                   const std::vector<KompRec>& komp, const KijMatrix& kij) {
    if (!(w.Z[1] < kLiquidLikeZ * std::max(w.Z[2], w.Z[3]))) return false;
    if (PhaseTest(1, s.T, s.P, w.x[1], method, komp, kij) != 0) return false;
    if (w.active[1]) {
        const int to = std::fabs(w.Z[1] - w.Z[2]) <= std::fabs(w.Z[1] - w.Z[3]) ? 2 : 3;
        w.active[to] = true;
        w.beta[to] += w.beta[1];
        w.betaOld[to] += w.betaOld[1];
        w.beta[1] = w.betaOld[1] = 0;
        w.active[1] = false;
    }
    return true;
}

// Successive substitution of the compositions around the minimisation of the amounts, the
// fugacity coefficients fixed within each pass.
PassesEnd SolvePasses(Work& w, const StreamRec& s, const std::vector<KompRec>& komp,
                      const KijMatrix& kij, std::array<double, 4>& S) {
    PassesEnd end;
    double damp = 1, swing = 1;
    std::array<Comp, 4> step{};  // the last change of each trial's composition
    double dxPrev = -1;
    // Passes in a row in which the phases present stood still with the same phases present.
    int settled = 0;
    std::array<bool, 4> activeBefore = w.active;
    const std::string_view method = StreamKMethod(s.T, s.P, s.XTotal, komp);
    for (int pass = 1; pass <= kPasses; ++pass) {
        for (int k = 1; k <= 3; ++k)
            w.Z[k] = FugacityCoef(k, s.T, s.P, w.x[k], method, komp, kij, w.phi[k]);
        MoveLiquidOffVapourSlot(w, s, method, komp, kij);
        FoldTwinPhases(w);
        const bool noVapour = NoVapourTrial(w, s, method, komp, kij);
        double qOld = w.Objective();
        for (int cycle = 1; cycle <= kCycles; ++cycle) {
            int dropped = 0;
            end.newtonOut = !MinimiseAmounts(w, qOld, dropped);
            if (!AddLoweringPhase(w, dropped, noVapour)) break;
        }
        const std::array<Comp, 4> before = w.xOld;
        double dxActive = 0;
        double dx = UpdateCompositions(w, damp * swing, S, dxActive);
        // A swing of the substitution itself (aqua ammonia within 1 % of its bubble pressure
        // went from one state to another and back for good): half steps, and the compositions
        // judged by the whole step they stand for.
        double dot = 0, last = 0, now = 0;
        for (int k = 1; k <= 3; ++k)
            for (int i = 1; i <= w.n; ++i) {
                const double d = w.x[k][i] - before[k][i];
                dot += d * step[k][i];
                last += step[k][i] * step[k][i];
                now += d * d;
                step[k][i] = d;
            }
        if (swing == 1 && dot < -kSwingCosine * std::sqrt(last * now)) swing = 0.5;
        dx /= swing;
        dxActive /= swing;
        settled = dxActive <= kXTol && w.active == activeBefore ? settled + 1 : 0;
        activeBefore = w.active;
        // An absent trial phase may swing from pass to pass without end where its composition
        // has a vapour root at one pass and none at the next (a methanol-rich trial vapour of
        // water and methanol near 10 bar at 10 C), two changes that alternate and so never
        // stall. It lowers no energy at either: once the phases present have stood still for
        // kSettledPasses passes in a row it holds the passes no longer.
        if (dx <= kXTol || settled >= kSettledPasses) {
            // The compositions stand still, but that alone is no split: a stall halves the
            // damping until they do, wherever they are. Amounts of which one is less than
            // nothing do not make up the feed.
            end.converged = std::all_of(w.beta.begin() + 1, w.beta.end(),
                                        [](double b) { return b >= -kFracTol; });
            break;
        }
        // A stalled change: damp harder.
        if (std::fabs(dx - dxPrev) < kXTol) damp /= 2;
        dxPrev = dx;
    }
    return end;
}

// A phase the passes may miss: each slot keeps the root it starts on (1 the vapour's, 2 and 3
// the liquid's), and a slot whose composition drifts to that of another phase is folded into it
// (FoldTwinPhases) and stays there. A water, glycol and hexane feed at 40 C and 6 bar so ended
// with its hydrocarbon liquid held as a vapour on the vapour root, the liquid slot lying on the
// water's; a gas over water at -30 C and 6 MPa without the condensate it forms. Such an answer
// is no equilibrium: each of its phases, flashed alone at the same state, splits, and its
// enthalpy is none of the fluid's. The answer's chemical potentials, d_i = ln x_i + ln phi_i of
// a phase present, are those of every phase present; a phase of composition w on a root forms
// where the substitution ln W_i = d_i - ln phi_i(w) settles on a sum of W above 1 (the tangent
// plane lies above the energy there: Michelsen's test). Its steps and tolerance:
constexpr int kTrialSteps = 300;
constexpr double kTrialTol = 1e-9;
// The sum of W beyond 1 from which the phase forms: well above what the passes' tolerance on the
// compositions (kXTol) leaves between the chemical potentials of the phases present.
constexpr double kFormsBeyond = 1e-5;
// The rounds of a missed phase added and the passes run again.
constexpr int kMissedRounds = 2;

// The Gibbs energy of the answer over RT per mole of feed: sum_k beta_k sum_i x_ki ln(x_ki
// phi_ki), the fugacity coefficients at the compositions as they stand.
double AnswerEnergy(const Work& w, const StreamRec& s, std::string_view method,
                    const std::vector<KompRec>& komp, const KijMatrix& kij) {
    double g = 0;
    Comp phi{};
    for (int k = 1; k <= 3; ++k) {
        if (!w.active[k] || !(w.beta[k] > 0)) continue;
        FugacityCoef(k, s.T, s.P, w.x[k], method, komp, kij, phi);
        for (int i = 1; i <= w.n; ++i)
            if (w.x[k][i] > 0) g += w.beta[k] * w.x[k][i] * Log(w.x[k][i] * phi[i]);
    }
    return g;
}

// How far a trial's composition may lie from a phase present (the sum of the differences of the
// mole fractions) for it to have found that phase, on a root alike to its own.
constexpr double kTrialOnPhase = 1e-4;

// The trial phase on the root of `slot` that forms from the answer w (the tangent-plane test
// above), or false. Each trial starts from a phase present moved by the feed's ideal K (a vapour
// richer in the light components, a liquid in the heavy); one that comes to a phase present
// (its root and composition alike) forms nothing new. The phases present take the fugacity
// coefficients and roots of the last pass, at compositions that have since moved by no more
// than the passes' tolerance.
bool FormingPhase(const Work& w, int slot, const StreamRec& s, std::string_view method,
                  const std::vector<KompRec>& komp, const KijMatrix& kij, Comp& formed) {
    const int n = w.n;
    const Comp& z = *w.z;
    std::array<bool, 4> held{};
    int ref = 0;
    for (int k = 1; k <= 3; ++k) {
        held[k] = w.active[k] && w.beta[k] > kFracTol;
        if (held[k] && (ref == 0 || w.beta[k] > w.beta[ref])) ref = k;
    }
    if (ref == 0) return false;
    Comp d{};
    for (int i = 1; i <= n; ++i)
        if (z[i] > 0) d[i] = Log(w.x[ref][i]) + Log(w.phi[ref][i]);
    auto onPhasePresent = [&](const Comp& x, double zx) {
        for (int m = 1; m <= 3; ++m) {
            if (!held[m] || std::fabs(w.Z[m] - zx) >= kRootsAlikeZ) continue;
            double apart = 0;
            for (int i = 1; i <= n; ++i) apart += std::fabs(x[i] - w.x[m][i]);
            if (apart <= kTrialOnPhase) return true;
        }
        return false;
    };
    for (int k = 1; k <= 3; ++k) {
        if (!held[k]) continue;
        Comp x{}, phi{};
        for (int i = 1; i <= n; ++i)
            if (z[i] > 0) x[i] = slot == 1 ? w.x[k][i] * w.idealK[i] : Div(w.x[k][i], w.idealK[i]);
        NormaliseComp(x, n);
        double sum = 0;
        bool settled = false, trivial = false;
        for (int step = 1; step <= kTrialSteps && !settled && !trivial; ++step) {
            const double zx = FugacityCoef(slot, s.T, s.P, x, method, komp, kij, phi);
            trivial = onPhasePresent(x, zx);
            Comp W{};
            sum = 0;
            for (int i = 1; i <= n; ++i)
                if (z[i] > 0) sum += W[i] = std::exp(std::min(d[i] - Log(phi[i]), 700.0));
            if (!(sum > 0) || !std::isfinite(sum)) break;
            double change = 0;
            for (int i = 1; i <= n; ++i) {
                const double xi = W[i] / sum;
                change += std::fabs(xi - x[i]);
                x[i] = xi;
            }
            settled = change <= kTrialTol;
        }
        if (trivial || !settled || !(sum > 1 + kFormsBeyond)) continue;
        formed = x;
        return true;
    }
    return false;
}

// The answer of the passes made an equilibrium: a phase it misses (FormingPhase) is put in an
// absent slot of its root, the vapour's or a liquid's, and the passes run again from there; the
// new answer stands where it converged and lowered the Gibbs energy, else the one before. At most
// kMissedRounds rounds; an answer with all three slots held is left as it is.
PassesEnd AddMissedPhases(Work& w, const StreamRec& s, const std::vector<KompRec>& komp,
                          const KijMatrix& kij, std::array<double, 4>& S, PassesEnd end) {
    const std::string_view method = StreamKMethod(s.T, s.P, s.XTotal, komp);
    for (int round = 1; round <= kMissedRounds; ++round) {
        if (!end.converged || end.newtonOut) return end;
        auto held = [&](int k) { return w.active[k] && w.beta[k] > kFracTol; };
        int slot = 0;
        Comp x{};
        if (!held(1) && FormingPhase(w, 1, s, method, komp, kij, x)) slot = 1;
        const int liquidSlot = !held(2) ? 2 : !held(3) ? 3 : 0;
        if (slot == 0 && liquidSlot != 0 && FormingPhase(w, liquidSlot, s, method, komp, kij, x))
            slot = liquidSlot;
        if (slot == 0) return end;
        const Work before = w;
        const std::array<double, 4> sBefore = S;
        const double energyBefore = AnswerEnergy(w, s, method, komp, kij);
        w.x[slot] = w.xOld[slot] = x;
        w.beta[slot] = w.betaOld[slot] = 0;
        w.active[slot] = true;
        const PassesEnd again = SolvePasses(w, s, komp, kij, S);
        const double energy = AnswerEnergy(w, s, method, komp, kij);
        if (!again.converged || again.newtonOut || !(energy < energyBefore)) {
            w = before;
            S = sBefore;
            return end;
        }
        end = again;
    }
    return end;
}

// The trial phases into the stream by density (vapour, light liquid, heavy liquid); phases
// whose Z are alike are merged by the phase test, and their margins S become 0.01. Returns
// the result code: 1 when the phases cannot be told apart by Z.
int16_t TakePhases(StreamRec& s, const Work& w, std::array<double, 4> S,
                   const std::vector<KompRec>& komp, const KijMatrix& kij) {
    const int n = w.n;
    std::array<int, 4> ord{0, 1, 2, 3};
    std::array<double, 4> key{};
    for (int k = 1; k <= 3; ++k) key[k] = Div(Div(MolWeight_Mix(w.x[k], komp), w.Z[k]), 100);
    for (int p = 1; p <= 2; ++p)
        for (int q = p + 1; q <= 3; ++q)
            if (key[ord[p]] - key[ord[q]] > 1e-6) std::swap(ord[p], ord[q]);
    // The least dense phase is the vapour only where it is one: a phase on the liquid root of a
    // composition that has a vapour root besides is a liquid wherever its density puts it (water
    // at -30 C and 10 bar beside a benzene liquid: by molecular weight over Z the water is the
    // lighter). Where its root is alike to neither other's (the phase test below decides those)
    // it takes the place of an absent liquid, and the vapour's is left empty.
    bool vapourEmptied = false;
    if (const int v = ord[1]; w.beta[v] > kFracTol &&
                              std::fabs(w.Z[v] - w.Z[ord[2]]) >= kRootsAlikeZ &&
                              std::fabs(w.Z[v] - w.Z[ord[3]]) >= kRootsAlikeZ) {
        const std::string_view method = StreamKMethod(s.T, s.P, s.XTotal, komp);
        Comp phi{};
        const double zVapour = FugacityCoef(1, s.T, s.P, w.x[v], method, komp, kij, phi);
        const double zLiquid = FugacityCoef(2, s.T, s.P, w.x[v], method, komp, kij, phi);
        if (std::fabs(zVapour - zLiquid) >= kRootsAlikeZ &&
            std::fabs(w.Z[v] - zLiquid) < std::fabs(w.Z[v] - zVapour))
            for (const int m : {2, 3})
                if (!(w.beta[ord[m]] > kFracTol)) {
                    std::swap(ord[1], ord[m]);
                    vapourEmptied = true;
                    break;
                }
    }
    // Two liquids present leave by their densities as the program reports them (LiqDensity):
    // SRK's roots misjudge a polar liquid's volume (water's by nearly half), so that by them
    // water would float on benzene.
    if (w.beta[ord[2]] > kFracTol && w.beta[ord[3]] > kFracTol) {
        const double rhoL = LiqDensity(s.T, s.P, w.x[ord[2]], komp, kij);
        const double rhoH = LiqDensity(s.T, s.P, w.x[ord[3]], komp, kij);
        if (rhoL > 0 && rhoH > 0 && rhoL > rhoH) std::swap(ord[2], ord[3]);
    }
    const int V = ord[1], L = ord[2], Hv = ord[3];
    s.VapFracMol = w.beta[V];
    s.LLiqFracMol = w.beta[L];
    s.HLiqFracMol = w.beta[Hv];
    for (int i = 1; i <= n; ++i) {
        s.YVap[i] = w.x[V][i];
        s.XLLiq[i] = w.x[L][i];
        s.XHLiq[i] = w.x[Hv][i];
    }
    double sV = S[V], sL = S[L], sH = S[Hv];
    const double zV = w.Z[V], zL = w.Z[L], zH = w.Z[Hv];
    int test = -1;
    auto vapourLike = [&] {
        if (test < 0)
            test =
                PhaseTest(1, s.T, s.P, s.YVap, StreamKMethod(s.T, s.P, s.XTotal, komp), komp, kij);
        return test != 0;
    };
    // Phases of one root alike are one phase, which the phase test names; a vapour's place
    // emptied above leaves two liquids apart, or one.
    if (!vapourEmptied && std::fabs(zL - zH) < kRootsAlikeZ && !vapourLike()) {
        s.HLiqFracMol += s.LLiqFracMol;
        s.LLiqFracMol = s.VapFracMol;
        s.VapFracMol = 0;
        sV = 0.01;
        for (int i = 1; i <= n; ++i) s.XLLiq[i] = s.YVap[i];
        // The trial on the vapour's root is a liquid (a dense gas such as carbon dioxide
        // under pressure beside water): it too leaves by its density.
        if (s.LLiqFracMol > kFracTol && s.HLiqFracMol > kFracTol) {
            const double rhoL = LiqDensity(s.T, s.P, s.XLLiq, komp, kij);
            const double rhoH = LiqDensity(s.T, s.P, s.XHLiq, komp, kij);
            if (rhoL > 0 && rhoH > 0 && rhoL > rhoH) {
                std::swap(s.LLiqFracMol, s.HLiqFracMol);
                std::swap(s.XLLiq, s.XHLiq);
            }
        }
    }
    if (std::fabs(zV - zL) < kRootsAlikeZ && !vapourEmptied) {
        if (!vapourLike()) {
            s.LLiqFracMol += s.VapFracMol;
            s.VapFracMol = 0;
            sV = 0.01;
        } else {
            s.VapFracMol += s.LLiqFracMol;
            s.LLiqFracMol = 0;
            sL = 0.01;
        }
    }
    if (std::fabs(zV - zH) < kRootsAlikeZ && !vapourEmptied && vapourLike()) {
        s.VapFracMol += s.HLiqFracMol;
        s.HLiqFracMol = 0;
        sH = 0.01;
    }
    s.LiqFracMol = s.LLiqFracMol + s.HLiqFracMol;
    s.PhaseMargin = Log(std::fabs(sV)) - Log(std::fabs(sL)) - Log(std::fabs(sH));
    return std::fabs(zV - zL) < kRootsAlikeZ && std::fabs(zV - zH) < kRootsAlikeZ ? 1 : 2;
}

// The mass fractions of the stream's phases from their mole fractions; a phase within
// kFracTol of 0 or 1 becomes exactly that, and a stream of two phases has no margin.
void MassFractions(StreamRec& s, const std::vector<KompRec>& komp) {
    const double M = MolWeight_Mix(s.XTotal, komp);
    auto massFrac = [&](double& mol, double& wt, const Comp& x) {
        if (mol >= kFracTol && 1 - mol >= kFracTol) {
            wt = Div(MolWeight_Mix(x, komp) * mol, M);
        } else if (mol >= kFracTol) {
            wt = 1;
            mol = 1;
        } else {
            wt = 0;
            mol = 0;
        }
    };
    massFrac(s.LLiqFracMol, s.LLiqFracWt, s.XLLiq);
    massFrac(s.HLiqFracMol, s.HLiqFracWt, s.XHLiq);
    s.LiqFracWt = s.LLiqFracWt + s.HLiqFracWt;
    s.LiqFracMol = s.LLiqFracMol + s.HLiqFracMol;
    if (s.VapFracMol >= kFracTol && 1 - s.VapFracMol >= kFracTol) {
        s.VapFracWt = 1 - s.LiqFracWt;
        s.VapFracMol = 1 - s.LiqFracMol;
        s.PhaseMargin = 0;
    } else if (s.VapFracMol >= kFracTol) {
        s.VapFracWt = 1;
        s.VapFracMol = 1;
    } else {
        s.VapFracWt = 0;
        s.VapFracMol = 0;
        // Two liquids and nothing else: their fractions sum to 1, not to a rounding beside it.
        if (s.LLiqFracMol > 0 && s.HLiqFracMol > 0) {
            s.HLiqFracWt = 1 - s.LLiqFracWt;
            s.HLiqFracMol = 1 - s.LLiqFracMol;
            s.LiqFracWt = s.LiqFracMol = 1;
        }
    }
}

}  // namespace

int HeavyKey(const std::array<double, kMaxComp + 1>& z, const std::vector<KompRec>& komp) {
    const std::string heavy = UCase(TrimSpaces(gHeavyKomp));
    const int n = std::min(static_cast<int>(komp.size()) - 1, kMaxComp);
    int h = 0;
    for (int i = 1; i <= n; ++i)
        if (!heavy.empty() && KompNameIs(komp[i], heavy) && z[i] > 1e-6) h = i;
    return h;
}

int16_t Flash_TP3(StreamRec& s, const std::vector<KompRec>& komp, const KijMatrix& kij) {
    const SrkTermsKept kept;
    return ModelStepValue(StepGuard("Error! TP3 Flash error = "), int16_t{0}, [&]() -> int16_t {
        CheckComposition(s.XTotal, komp);
        const int n = static_cast<int>(komp.size()) - 1;
        if (n > kMaxComp) Raise(kErrSubscript);
        if (OnePhaseWater(s, komp)) return 1;
        Work w;
        w.n = n;
        w.z = &s.XTotal;
        StartCompositions(w, s, komp, kij, HeavyKey(s.XTotal, komp));
        std::array<double, 4> S{0, 1, 1, 1};
        const PassesEnd end = AddMissedPhases(w, s, komp, kij, S, SolvePasses(w, s, komp, kij, S));
        const int16_t result = TakePhases(s, w, S, komp, kij);
        MassFractions(s, komp);
        if (!end.converged || end.newtonOut) {
            // The last iterate is no solution: the caller must not take it as one.
            RunLog("Error! TP3 flash did not converge. Stream " + s.Name.Trimmed() + ".");
            return 0;
        }
        return result;
    });
}

}  // namespace nolv
