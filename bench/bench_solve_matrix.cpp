// SolveMatrix on network-shaped systems (chain, distribution tree, meshed grid) of about 1,000
// to 8,000 unknowns, per fill-reducing order. BM_Analyse solves with a new analysis each time
// (pairing, order, structure and factors); BM_Refactor reuses one analysis, as the passes of a
// case do. Counters: unknowns, coefficients, fill (factor entries over matrix entries) and
// memory (bytes of the coefficient and working storage).
//
//   bench_solve_matrix [--benchmark_filter=Grid]

#include <benchmark/benchmark.h>

#include <cmath>

#include "../tests/hydraulics/solver/network_systems.h"
#include "hydraulics/solver/sparse_solver.h"

namespace {

using nolv::SolveAnalysis;
using nolv::SolveMatrix;
using nolv::SolveOrdering;
using nolv::SolveStats;
using nolv::SparseMatrix;
namespace testnet = nolv::testnet;

enum Shape { kChain, kTree, kGrid };

testnet::System Make(Shape shape, int64_t unknowns) {
    switch (shape) {
        case kChain:
            return testnet::Chain(static_cast<int32_t>(unknowns + 1) / 2);
        case kTree:
            return testnet::Tree(static_cast<int32_t>(unknowns + 1) / 2);
        default: {
            const auto g = static_cast<int32_t>(std::lround(std::sqrt(unknowns / 3.0)));
            return testnet::Grid(g, g);
        }
    }
}

void Run(benchmark::State& state, Shape shape, SolveOrdering ordering, bool reuse) {
    const testnet::System sys = Make(shape, state.range(0));
    const SparseMatrix built = testnet::ToMatrix(sys);
    SolveStats stats;
    SolveAnalysis kept(ordering);
    SparseMatrix first = built;
    SolveMatrix(first, kept);
    for (auto _ : state) {
        state.PauseTiming();
        SparseMatrix m = built;
        SolveAnalysis fresh(ordering);
        state.ResumeTiming();
        const int32_t code = SolveMatrix(m, reuse ? kept : fresh, &stats);
        if (code != nolv::kSolveOk) state.SkipWithError("system not solved");
        benchmark::DoNotOptimize(m.Rhs(1));
    }
    state.counters["unknowns"] = sys.n;
    state.counters["coefs"] = built.Count();
    state.counters["fill"] = static_cast<double>(stats.factorEntries) / built.Count();
    state.counters["memory"] = static_cast<double>(stats.workBytes + built.Bytes());
    state.counters["pivoted"] = stats.pivoted;
    state.counters["analysed"] = stats.analysed;
}

void Orders(benchmark::internal::Benchmark* b) {
    for (int64_t o : {0, 1, 2, 3})
        for (int64_t n : {1000, 8000}) b->Args({n, o});
    b->ArgNames({"n", "order"});
    b->Unit(benchmark::kMillisecond);
}

template <Shape S, bool Reuse>
void BM(benchmark::State& state) {
    Run(state, S, static_cast<SolveOrdering>(state.range(1)), Reuse);
}

// order: 0 minimum degree, 1 approximate minimum degree, 2 column approximate minimum degree,
// 3 nested dissection.
BENCHMARK_TEMPLATE(BM, kChain, false)->Name("Analyse/Chain")->Apply(Orders);
BENCHMARK_TEMPLATE(BM, kTree, false)->Name("Analyse/Tree")->Apply(Orders);
BENCHMARK_TEMPLATE(BM, kGrid, false)->Name("Analyse/Grid")->Apply(Orders);
BENCHMARK_TEMPLATE(BM, kChain, true)->Name("Refactor/Chain")->Apply(Orders);
BENCHMARK_TEMPLATE(BM, kTree, true)->Name("Refactor/Tree")->Apply(Orders);
BENCHMARK_TEMPLATE(BM, kGrid, true)->Name("Refactor/Grid")->Apply(Orders);

}  // namespace

BENCHMARK_MAIN();
