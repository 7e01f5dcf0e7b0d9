#pragma once
// SRK mixture parameters of one composition with the per-component terms that the fugacity
// coefficients reuse: every component's A and B are evaluated once. Within a flash the terms
// of a state (temperature and pressure) are kept and serve every composition mixed there.

#include <array>
#include <cstdint>
#include <span>
#include <vector>

#include "model/common_rec.h"
#include "model/komp_rec.h"
#include "thermo/komp_globals.h"

namespace nolv {

// The side coefficients of water's pairs (WaterPairCoef) at one temperature: water's position w
// (0 where no pair of the matrix holds them), which components j pair with it (bit j), and each
// pair's terms at T (WaterPairTermsAt). The mixing sums take every other pair by its one kij
// and these pairs from here: a_wj = sqrt(a_w a_j) (1 - kij_np - (kij_aq - kij_np) x_w), which
// is kij_np where water is dilute and kij_aq in a water-rich liquid.
struct SrkWaterTerms {
    int w = 0;
    uint32_t paired = 0;
    uint32_t outside = 0;  // bit j: T lies outside the range the pair's data cover
    std::array<double, kMaxComp + 1> oneMinusNp{}, lam{}, tdNp{}, tdLam{};
    // The terms of kij's water pairs at T among components 1..n (w 0 where they hold none).
    void Set(const KijMatrix& kij, double T, int n);
};

// Set fills the arrays at 1..n alone (nothing else is read): a mixture made at every step of a
// flash is not cleared first.
struct SrkMix {
    int n = 0;
    double A = 0;                         // mixture A
    double B = 0;                         // mixture B
    std::array<double, kMaxComp + 1> Bi;  // B_i, 1..n
    // S_i = sum_j (1 - kij) x_j sqrt(A_i A_j), half of d(n^2 A)/dn_i / n: with water's pairs
    // (SrkWaterTerms) the same half of the mixture's A however it is mixed.
    std::array<double, kMaxComp + 1> S;
    // Raises RtError 9 when x or kij is smaller than the component array, or the array holds
    // more than kMaxComp components.
    void Set(double T, double P, std::span<const double> x, const std::vector<KompRec>& komp,
             const KijMatrix& kij);
    // The same from the terms KeptSrkTerms gave for the state (x checked by the caller).
    void Set(const struct SrkTerms& t, std::span<const double> x);
};

// The terms of every component at one state: nothing but the state and the component data
// make them, so the mixtures of any composition at that state reuse them.
struct SrkTerms {
    double T = 0, P = 0;
    int n = 0;
    std::array<double, kMaxComp + 1> A{};      // EOS_CompA
    std::array<double, kMaxComp + 1> sqrtA{};  // its square root
    std::array<double, kMaxComp + 1> B{};      // EOS_CompB
    // What A_i is made of, kept for C_i: the reduced temperature, EOS_Alpha and the slope of
    // its square root (EOS_SlopeM; water's, WaterAlphaRoot).
    std::array<double, kMaxComp + 1> tr{}, alpha{}, m{};
    // Water's pairs at T.
    SrkWaterTerms water;
    // The departure functions' (m_i / 2) sqrt(Tr_i / alpha_i), worked out for a component the
    // first time a composition holding it asks (DepartureTerm).
    mutable std::array<double, kMaxComp + 1> C{};
    mutable uint32_t cDone = 0;  // bit i: C[i] worked out
    // The logarithms of the fugacity coefficients last worked out at this state on each root
    // (0 vapour, 1 liquid), with the composition they belong to: a step of a flash that mixes
    // the same composition again (a phase that has settled) takes them as they are.
    struct Fugacities {
        bool valid = false;
        std::array<double, kMaxComp + 1> x, lnPhi;
        double Z = 0;
    };
    mutable std::array<Fugacities, 2> fugacities;
    // The mixture of the composition last asked for its departure functions at this state
    // (SrkDeparture): its B, its root on each phase asked (0 liquid, 1 vapour) and its sums, so
    // the enthalpy and the entropy of a flash's answer take what its last trial worked out.
    struct Departure {
        bool valid = false;
        std::array<double, kMaxComp + 1> x;
        double B = 0;
        std::array<double, 2> Z{};
        std::array<bool, 2> hasZ{};
        double sumH = 0, sumS = 0;
        // Enthalpy's answer on each phase (KeepEnthalpy), where it said nothing.
        std::array<double, 2> H{};
        std::array<bool, 2> hasH{};
    };
    mutable Departure departure;
    // The mixture of the composition last asked for both its roots at this state (MixtureRoots).
    struct Roots {
        bool valid = false;
        std::array<double, kMaxComp + 1> x;
        double A = 0, B = 0;
        std::array<double, 2> Z{};
    };
    mutable Roots roots;
};

// While one lives on a thread, the component data and interaction coefficients that the flashes
// there read stay as they are: the terms of the last few states (SrkTerms) are kept there and
// reused. The outermost one forgets them when it ends. Every flash routine holds one.
class SrkTermsKept {
  public:
    SrkTermsKept();
    ~SrkTermsKept();
    SrkTermsKept(const SrkTermsKept&) = delete;
    SrkTermsKept& operator=(const SrkTermsKept&) = delete;
};

// A number of the outermost SrkTermsKept living on this thread, another for each (the data it
// keeps as they are, read at the same addresses, need be checked once while it lives); 0 where
// none lives.
uint64_t KeptScope();

// The terms at (T, P) of komp, kept on this thread while an SrkTermsKept lives there; nullptr
// outside one, and when a component lacks its critical temperature, critical pressure or
// acentric factor (their estimates are told at every evaluation, as without the terms kept),
// or when komp holds more components than kij or kMaxComp.
const SrkTerms* KeptSrkTerms(double T, double P, const std::vector<KompRec>& komp,
                             const KijMatrix& kij);
// C[i] of the terms (worked out at the first call for i).
double DepartureTerm(const SrkTerms& t, int i);

// The double sums of the SRK departure functions at the terms' state:
// sumH = sum_ij x_i x_j (1 - kij) sqrt(A_i A_j) (1 + C_i + C_j), and sumS the same with
// (C_i + C_j): sumH is A - T dA/dT at fixed P times T^2 (A of the mixture), sumS the
// -T dA/dT part, so a kij that moves with T (water's pairs) adds T dkij/dT; x checked by the
// caller.
struct SrkDepartureSums {
    double sumH = 0;
    double sumS = 0;
};
SrkDepartureSums DepartureSums(const SrkTerms& t, std::span<const double> x);
// The same at (T, P): of the state's kept terms where a flash keeps them, else of terms worked
// out here (the same bits). Raises RtError 9 when kij or kMaxComp is smaller than komp.
SrkDepartureSums DepartureSums(double T, double P, std::span<const double> x,
                               const std::vector<KompRec>& komp, const KijMatrix& kij);

// B, the root Z on `phase` and the departure sums of the mixture x at (T, P), as SrkMix::Set,
// EOS_ZRoot and DepartureSums give them, raising what they raise. Where a flash keeps the
// state's terms, the last composition asked there keeps them too, and the same composition asks
// again (the same bits) take them as they are.
struct SrkDeparture {
    double B = 0, Z = 0;
    SrkDepartureSums sums;
};
SrkDeparture DepartureOf(int16_t phase, double T, double P, std::span<const double> x,
                         const std::vector<KompRec>& komp, const KijMatrix& kij);

// The enthalpy of the mixture x on `phase` (0 liquid, 1 vapour) at (T, P) as Enthalpy gave it
// last, where the state's kept terms hold the composition's departure functions (DepartureOf)
// and its answer (KeepEnthalpy): the answer of a PH flash is its last trial's state. False
// where they hold none.
bool KeptEnthalpy(int16_t phase, double T, double P, std::span<const double> x,
                  const std::vector<KompRec>& komp, const KijMatrix& kij, double& h);
// Keeps Enthalpy's answer h for the composition DepartureOf was last asked at (T, P) on `phase`.
void KeepEnthalpy(int16_t phase, double T, double P, std::span<const double> x,
                  const std::vector<KompRec>& komp, const KijMatrix& kij, double h);

// Raises RtError 9 when x does not reach the last component.
void CheckComposition(std::span<const double> x, const std::vector<KompRec>& komp);

}  // namespace nolv
