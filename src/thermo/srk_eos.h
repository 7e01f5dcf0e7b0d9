#pragma once
// The SRK equation of state (Soave's constants, one-fluid mixing with kij), the compressibility
// root of a phase, the phase test, the cubic and quartic solvers behind them and the
// per-component critical values with their estimates. Stateless; missing data is estimated
// with a run-log message at every evaluation. Arithmetic faults raise RtError for the calling
// flash; no inf or NaN is returned.
//
// Units: T K, P kPa absolute, R = 8.314 kJ/(kmol K), volumes m3/kmol. Compositions and
// component arrays run 1..n with n = komp.size() - 1; element 0 is never read.

#include <array>
#include <span>
#include <string_view>
#include <vector>

#include "model/komp_rec.h"
#include "thermo/komp_globals.h"

namespace nolv {

inline constexpr double kRGas = 8.314;

// Phase flags of the compressibility root and of the phase test.
inline constexpr int kPhaseLiquid = 0;
inline constexpr int kPhaseVapour = 1;

double ReducedTemp(double T, float TBP, float TC);
double ReducedPres(double P, float PC);
double EOS_SlopeM(const KompRec& k);
double EOS_Alpha(double T, const KompRec& k);
double EOS_CompA(double T, double P, const KompRec& k);
double EOS_CompB(double T, double P, const KompRec& k);
double EOS_MixA(double T, double P, std::span<const double> x, const std::vector<KompRec>& komp,
                const KijMatrix& kij);
double EOS_MixB(double T, double P, std::span<const double> x, const std::vector<KompRec>& komp);
// Z of the phase: 0 the smallest positive root (1e6 when none), 1 the largest (0 when none).
double EOS_ZRoot(int phase, double A, double B);
// The mixture x's A and B at (T, P) with both its roots, as SrkMix::Set and EOS_ZRoot give them
// (raising what they raise). Where a flash keeps the state's terms, the last composition asked
// there keeps them too (a feed's phase test and its density as a liquid ask the same).
struct SrkMixRoots {
    double A = 0, B = 0;
    std::array<double, 2> Z{};  // [kPhaseLiquid], [kPhaseVapour]
};
SrkMixRoots MixtureRoots(double T, double P, std::span<const double> x,
                         const std::vector<KompRec>& komp, const KijMatrix& kij);

double CubeRoot(double x);
double ArcCos(double x);
// c[k] multiplies v^k. roots[1..3]; count 3 whenever c[3] != 0 (one real root repeated when
// the other two are complex), 0 otherwise.
void Cubic_Solve(const std::array<double, 4>& c, std::array<double, 4>& roots, int& count);
// c[k] multiplies v^k. re[1..4], im[1..4]; count = number of real roots (4, 2 or 0).
void Quartic_Solve(const std::array<double, 5>& c, std::array<double, 5>& re,
                   std::array<double, 5>& im, int& count);

// 1 when the phase of composition z behaves as vapour, 0 as liquid, by the K-value method.
int PhaseTest(int phase, double T, double P, std::span<const double> z, std::string_view method,
              const std::vector<KompRec>& komp, const KijMatrix& kij);

double MolWeight_Mix(std::span<const double> x, const std::vector<KompRec>& komp);
bool IsPureWater(std::span<const double> x, const std::vector<KompRec>& komp);
// ln x / ln 10, and 1e-12 for x <= 0.
double Log10Safe(double x);

// Trimmed, upper-cased name of a component equals upper ("WATER", "HYDROGEN", ...).
bool KompNameIs(const KompRec& k, std::string_view upper);

}  // namespace nolv
