// SolveMatrix on network-shaped systems (chain, distribution tree, meshed grid) of about 1,000
// to 8,000 unknowns, per fill-reducing order: the solver's own and, for comparison, the orders
// of AMD, COLAMD (SuiteSparse) and METIS, which only this program links. BM_Analyse solves with a
// new analysis each time (pairing, order, structure and factors); BM_Refactor reuses one analysis,
// as the passes of a case do. Counters: unknowns, coefficients, fill (factor entries over matrix
// entries) and memory (bytes of the coefficient and working storage).
//
//   bench_solve_matrix [--benchmark_filter=Grid]

#include <amd.h>
#include <benchmark/benchmark.h>
#include <colamd.h>
#include <metis.h>

#include <cmath>
#include <vector>

#include "../tests/hydraulics/solver/network_systems.h"
#include "hydraulics/solver/sparse_solver.h"

namespace {

using nolv::RowOrdering;
using nolv::SolveAnalysis;
using nolv::SolveMatrix;
using nolv::SolveStats;
using nolv::SparseMatrix;
using nolv::SymmetricGraph;
namespace testnet = nolv::testnet;

// Approximate minimum degree on the paired system's symmetric pattern.
std::vector<int32_t> AmdOrder(const SparseMatrix& m, const std::vector<int32_t>& rowOfCol) {
    const int32_t n = m.Order();
    SymmetricGraph g = nolv::PairedGraph(m, rowOfCol);
    std::vector<int32_t> perm(static_cast<size_t>(n), 0);
    if (amd_order(n, g.start.data(), g.adj.data(), perm.data(), nullptr, nullptr) < 0) return {};
    return perm;
}

// Column approximate minimum degree of the paired system.
std::vector<int32_t> ColamdOrder(const SparseMatrix& m, const std::vector<int32_t>& rowOfCol) {
    const int32_t n = m.Order();
    // Columns of the paired system are rows of the original; each lists its rows.
    std::vector<int32_t> cstart(static_cast<size_t>(n) + 1, 0);
    for (int32_t e = 1; e <= m.Count(); ++e) ++cstart[rowOfCol[m.Column(e)]];
    for (int32_t i = 0; i < n; ++i) cstart[i + 1] += cstart[i];
    const int32_t nnz = cstart[n];
    const size_t alen = colamd_recommended(nnz, n, n);
    if (alen == 0) return {};
    std::vector<int32_t> a(alen, 0), fill(cstart.begin(), cstart.end() - 1);
    for (int32_t r = 1; r <= n; ++r)
        for (int32_t e = m.RowStart(r); e < m.RowStart(r + 1); ++e)
            a[fill[rowOfCol[m.Column(e)] - 1]++] = r - 1;
    std::vector<int32_t> p(cstart);
    int stats[COLAMD_STATS];
    if (!colamd(n, n, static_cast<int>(alen), a.data(), p.data(), nullptr, stats)) return {};
    return std::vector<int32_t>(p.begin(), p.end() - 1);
}

// Nested dissection (graph partitioning) of the paired system's symmetric pattern.
std::vector<int32_t> NestedDissectionOrder(const SparseMatrix& m,
                                           const std::vector<int32_t>& rowOfCol) {
    const int32_t n = m.Order();
    SymmetricGraph g = nolv::PairedGraph(m, rowOfCol);
    std::vector<int32_t> perm(static_cast<size_t>(n), 0);
    if (g.adj.empty()) {
        for (int32_t i = 0; i < n; ++i) perm[i] = i;
        return perm;
    }
    idx_t nv = n;
    std::vector<idx_t> iperm(static_cast<size_t>(n));
    if (METIS_NodeND(&nv, g.start.data(), g.adj.data(), nullptr, nullptr, perm.data(),
                     iperm.data()) != METIS_OK)
        return {};
    return perm;
}

// By the benchmark's order argument: 0 the solver's own (minimum degree), 1 approximate minimum
// degree, 2 column approximate minimum degree, 3 nested dissection.
RowOrdering Ordering(int64_t order) {
    switch (order) {
        case 1:
            return AmdOrder;
        case 2:
            return ColamdOrder;
        case 3:
            return NestedDissectionOrder;
        default:
            return {};
    }
}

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

void Run(benchmark::State& state, Shape shape, const RowOrdering& ordering, bool reuse) {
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
    Run(state, S, Ordering(state.range(1)), Reuse);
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
