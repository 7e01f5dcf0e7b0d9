// Cost of SRK fugacity coefficients and K values for a 10-component natural-gas-like mixture,
// as a flash pays them once per phase and iteration.
#include <benchmark/benchmark.h>

#include <array>
#include <vector>

#include "model/komp_rec.h"
#include "shared/run_log.h"
#include "thermo/k_values.h"
#include "thermo/komp_globals.h"

namespace {

using namespace nolv;

// The rows of kMix fill these members by position, so their order here must match the columns
// there.
struct Const {
    const char* name;
    float tbp, tc, pc, acc;
};
// Constants of the shipped component table.
constexpr Const kMix[] = {
    {"METHANE", 111.667206f, 190.564f, 4599.2f, 0.01142f},
    {"ETHANE", 184.56859f, 305.322f, 4872.2f, 0.0995f},
    {"PROPANE", 231.03625f, 369.89f, 4251.2f, 0.1521f},
    {"N-BUTANE", 272.6599f, 425.125f, 3796.0f, 0.201f},
    {"ISOBUTANE", 261.401f, 407.81f, 3629.0f, 0.184f},
    {"N-PENTANE", 309.20935f, 469.7f, 3367.5f, 0.251f},
    {"N-HEXANE", 341.86563f, 507.82f, 3044.1f, 0.3f},
    {"N-HEPTANE", 371.55035f, 540.2f, 2735.73f, 0.349f},
    {"NITROGEN", 77.354996f, 126.192f, 3395.8f, 0.0372f},
    {"CARBON DIOXIDE", 194.67f, 304.1282f, 7377.3f, 0.22394f},
};
// Must equal the number of rows in kMix, which Setup reads up to kN - 1 without a check.
constexpr int kN = 10;

// Inputs built afresh for each benchmark function call, outside the timed loop. Components count
// from 1, so komp has kN + 1 records; x and y have the fixed size kMaxComp + 1 and stay 0 beyond
// kN.
struct Setup {
    std::vector<KompRec> komp;
    KijMatrix kij{kN};
    std::array<double, kMaxComp + 1> x{}, y{};
    Setup() {
        gRunning = -1;
        komp.resize(kN + 1);
        for (int i = 1; i <= kN; ++i) {
            const Const& c = kMix[i - 1];
            komp[i].Name = c.name;
            komp[i].TBP = c.tbp;
            komp[i].TC = c.tc;
            komp[i].PC = c.pc;
            komp[i].Acc = c.acc;
        }
        for (int i = 1; i <= kN; ++i) {
            // Using i + j makes the matrix symmetric, with 0 on the diagonal. Pair 1,2 gets 0,
            // pair 1,3 gets 0.01 and pair 1,4 gets 0.02.
            for (int j = 1; j <= kN; ++j) kij(i, j) = i == j ? 0 : 0.01 * ((i + j) % 3);
        }
        // Both lists follow the order of kMix and each adds up to 1; a new component needs an
        // entry in both and a rescaling.
        const double liq[kN] = {0.02, 0.03, 0.08, 0.15, 0.1, 0.2, 0.2, 0.2, 0.001, 0.019};
        const double vap[kN] = {0.7, 0.1, 0.06, 0.03, 0.02, 0.01, 0.005, 0.002, 0.05, 0.023};
        for (int i = 1; i <= kN; ++i) {
            x[i] = liq[i - 1];
            y[i] = vap[i - 1];
        }
    }
};

void BM_FugacityCoefVapour(benchmark::State& state) {
    Setup s;
    std::array<double, kMaxComp + 1> phi{};
    for (auto _ : state) {
        // Phase 1 is paired with the vapour composition here, phase 2 with the liquid one below.
        benchmark::DoNotOptimize(FugacityCoef(1, 300, 3000, s.y, "SRK", s.komp, s.kij, phi));
        benchmark::DoNotOptimize(phi.data());
    }
    // Empties the global message buffer, so messages from this benchmark do not pile up into the
    // next.
    gRunLog.clear();
}
BENCHMARK(BM_FugacityCoefVapour);

void BM_FugacityCoefLiquid(benchmark::State& state) {
    Setup s;
    std::array<double, kMaxComp + 1> phi{};
    for (auto _ : state) {
        benchmark::DoNotOptimize(FugacityCoef(2, 300, 3000, s.x, "SRK", s.komp, s.kij, phi));
        benchmark::DoNotOptimize(phi.data());
    }
    gRunLog.clear();
}
BENCHMARK(BM_FugacityCoefLiquid);

// Both phases and the ratio: one K-value evaluation of the two-phase flash.
void BM_KValuesSRK(benchmark::State& state) {
    Setup s;
    // K also counts from 1, hence the extra element; it is allocated once, outside the timing.
    std::vector<double> K(kN + 1);
    for (auto _ : state) {
        benchmark::DoNotOptimize(KValues(300, 3000, s.x, s.y, "SRK", s.komp, s.kij, K));
        benchmark::DoNotOptimize(K.data());
    }
    gRunLog.clear();
}
BENCHMARK(BM_KValuesSRK);

}  // namespace

BENCHMARK_MAIN();
