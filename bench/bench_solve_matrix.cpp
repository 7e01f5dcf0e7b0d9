// SolveMatrix on network-shaped systems (chain, distribution tree, meshed grid) of about 1,000
// to 8,000 unknowns. Counters: unknowns, coefficients, fill (factor entries over matrix
// entries) and memory (bytes of the coefficient and working storage).

#include <benchmark/benchmark.h>

#include <cmath>

#include "../tests/hydraulics/solver/network_systems.h"
#include "hydraulics/solver/sparse_solver.h"

namespace {

using nolv::SolveMatrix;
using nolv::SolveStats;
using nolv::SparseMatrix;
namespace testnet = nolv::testnet;

void Run(benchmark::State& state, const testnet::System& sys) {
    const SparseMatrix built = testnet::ToMatrix(sys);
    SolveStats stats;
    for (auto _ : state) {
        state.PauseTiming();
        SparseMatrix m = built;
        state.ResumeTiming();
        const int32_t code = SolveMatrix(m, &stats);
        if (code != nolv::kSolveOk) state.SkipWithError("system not solved");
        benchmark::DoNotOptimize(m.Rhs(1));
    }
    state.counters["unknowns"] = sys.n;
    state.counters["coefs"] = built.Count();
    state.counters["fill"] = static_cast<double>(stats.factorEntries) / built.Count();
    state.counters["memory"] = static_cast<double>(stats.workBytes + built.Bytes());
}

// Sizes in unknowns: a chain or tree of m nodes has 2m - 1, a g x g grid about 3 g^2.
void BM_Chain(benchmark::State& state) {
    Run(state, testnet::Chain(static_cast<int32_t>(state.range(0) + 1) / 2));
}
void BM_Tree(benchmark::State& state) {
    Run(state, testnet::Tree(static_cast<int32_t>(state.range(0) + 1) / 2));
}
void BM_Grid(benchmark::State& state) {
    const auto g = static_cast<int32_t>(std::lround(std::sqrt(state.range(0) / 3.0)));
    Run(state, testnet::Grid(g, g));
}

BENCHMARK(BM_Chain)->Arg(1000)->Arg(2000)->Arg(4000)->Arg(8000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Tree)->Arg(1000)->Arg(2000)->Arg(4000)->Arg(8000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Grid)->Arg(1000)->Arg(2000)->Arg(4000)->Arg(8000)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
