#include "hydraulics/solver/min_degree.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <set>
#include <utility>
#include <vector>

#include "hydraulics/solver/network_systems.h"
#include "hydraulics/solver/sparse_solver.h"

namespace nolv {
namespace {

// The order by the plain elimination graph: every step scans all vertices for the least
// (degree, vertex), joins the neighbours of the eliminated vertex into a clique, and gives up
// on the same budget. *fill: the degrees of the vertices as they go, summed.
std::vector<int32_t> PlainMinimumDegree(const SymmetricGraph& g, int64_t* fill) {
    const auto n = static_cast<int32_t>(g.start.size()) - 1;
    std::vector<std::set<int32_t>> adj(static_cast<size_t>(n));
    for (int32_t i = 0; i < n; ++i)
        adj[i].insert(g.adj.begin() + g.start[i], g.adj.begin() + g.start[i + 1]);
    const int64_t budget = 40 * static_cast<int64_t>(g.adj.size()) + 64 * static_cast<int64_t>(n);
    int64_t total = static_cast<int64_t>(g.adj.size());
    std::vector<bool> done(static_cast<size_t>(n), false);
    std::vector<int32_t> order;
    *fill = 0;
    for (int32_t step = 0; step < n; ++step) {
        int32_t v = -1;
        for (int32_t i = 0; i < n; ++i)
            if (!done[i] && (v < 0 || adj[i].size() < adj[v].size())) v = i;
        done[v] = true;
        order.push_back(v);
        *fill += static_cast<int64_t>(adj[v].size());
        const std::set<int32_t> nb = std::move(adj[v]);
        adj[v].clear();
        for (int32_t u : nb) {
            total -= static_cast<int64_t>(adj[u].size());
            adj[u].erase(v);
            for (int32_t w : nb)
                if (w != u) adj[u].insert(w);
            total += static_cast<int64_t>(adj[u].size());
        }
        if (total > budget) return {};
    }
    return order;
}

SymmetricGraph FromEdges(int32_t n, const std::vector<std::pair<int32_t, int32_t>>& edges) {
    std::vector<std::set<int32_t>> adj(static_cast<size_t>(n));
    for (auto [a, b] : edges)
        if (a != b) {
            adj[a].insert(b);
            adj[b].insert(a);
        }
    SymmetricGraph g;
    g.start.push_back(0);
    for (const auto& a : adj) {
        g.adj.insert(g.adj.end(), a.begin(), a.end());
        g.start.push_back(static_cast<int32_t>(g.adj.size()));
    }
    return g;
}

// Random patterns: sparse and meshed ones (many equal degrees, so the tie rule decides most
// steps), a few dense rows, cliques that make indistinguishable vertices, and patterns whose
// fill passes the budget. The largest, of more than 4,096 vertices, has vertices in more than
// one summary word of a degree's set; the hubs reach degrees past those the sets keep.
TEST(MinimumDegreeOrder, SameOrderAsThePlainEliminationGraph) {
    struct Case {
        int32_t n, edges, hubs, cliques;
        uint32_t seed;
    };
    int32_t gaveUp = 0, ordered = 0;
    for (const Case c :
         {Case{1, 0, 0, 0, 1}, Case{2, 1, 0, 0, 2}, Case{7, 0, 0, 0, 3}, Case{30, 40, 0, 0, 4},
          Case{120, 150, 2, 3, 5}, Case{400, 450, 0, 10, 6}, Case{400, 900, 3, 0, 7},
          Case{800, 1000, 0, 30, 8}, Case{1500, 1200, 0, 0, 9}, Case{60, 1500, 0, 0, 10},
          Case{2000, 8000, 0, 0, 11}, Case{5000, 200, 0, 0, 12}}) {
        SCOPED_TRACE(testing::Message() << "n=" << c.n << " seed=" << c.seed);
        std::mt19937 rng(c.seed);
        std::uniform_int_distribution<int32_t> any(0, c.n - 1);
        std::vector<std::pair<int32_t, int32_t>> edges;
        // A path keeps the pattern in one piece, as networks are.
        for (int32_t i = 1; i < c.n; ++i) edges.push_back({i - 1, i});
        for (int32_t e = 0; e < c.edges; ++e) edges.push_back({any(rng), any(rng)});
        for (int32_t h = 0; h < c.hubs; ++h)
            for (int32_t e = 0; e < c.n / 4; ++e) edges.push_back({any(rng) % 5, any(rng)});
        for (int32_t q = 0; q < c.cliques; ++q) {
            std::vector<int32_t> members(4);
            for (int32_t& m : members) m = any(rng);
            for (int32_t a : members)
                for (int32_t b : members) edges.push_back({a, b});
        }
        const SymmetricGraph g = FromEdges(c.n, edges);
        int64_t plainFill = 0, fill = -1;
        const std::vector<int32_t> plain = PlainMinimumDegree(g, &plainFill);
        EXPECT_EQ(MinimumDegreeOrder(g, &fill), plain);
        if (!plain.empty()) {
            EXPECT_EQ(fill, plainFill);
        }
        ++(plain.empty() ? gaveUp : ordered);
    }
    // Both outcomes were met.
    EXPECT_GT(gaveUp, 0);
    EXPECT_GT(ordered, 0);
}

// Patterns of meshed networks, rows against their variables: the benchmark's shape, a long
// narrow one and a square one, where most members of a new element meet one other element.
TEST(MinimumDegreeOrder, MeshedNetworkAsThePlainEliminationGraph) {
    struct Case {
        int32_t rows, cols;
        uint32_t seed;
    };
    for (const Case c : {Case{9, 11, 3}, Case{3, 40, 5}, Case{16, 16, 7}}) {
        SCOPED_TRACE(testing::Message() << c.rows << "x" << c.cols);
        const testnet::System s = testnet::Grid(c.rows, c.cols, c.seed);
        std::vector<std::pair<int32_t, int32_t>> edges;
        for (const testnet::Entry& e : s.entries) edges.push_back({e.row - 1, e.col - 1});
        const SymmetricGraph g = FromEdges(s.n, edges);
        int64_t plainFill = 0, fill = -1;
        const std::vector<int32_t> order = MinimumDegreeOrder(g, &fill);
        EXPECT_FALSE(order.empty());
        EXPECT_EQ(order, PlainMinimumDegree(g, &plainFill));
        EXPECT_EQ(fill, plainFill);
    }
}

// The graphs the solver orders on the benchmark's networks (bench_solve_matrix: a chain, a
// distribution tree and a meshed grid of about 1,000 unknowns, each with three value seeds):
// the symmetric pattern of the system after its rows are paired with their variables.
TEST(MinimumDegreeOrder, BenchmarkNetworksAsThePlainEliminationGraph) {
    for (uint32_t seed : {1u, 2u, 3u})
        for (const testnet::System& s :
             {testnet::Chain(500, seed), testnet::Tree(500, seed), testnet::Grid(18, 18, seed)}) {
            SCOPED_TRACE(testing::Message() << s.n << " unknowns, seed " << seed);
            SparseMatrix m = testnet::ToMatrix(s);
            SymmetricGraph g;
            // An ordering from outside receives the pairing; the identity order solves on.
            SolveAnalysis analysis(
                [&g](const SparseMatrix& paired, const std::vector<int32_t>& rowOfCol) {
                    g = PairedGraph(paired, rowOfCol);
                    std::vector<int32_t> rows(static_cast<size_t>(paired.Order()));
                    for (int32_t r = 0; r < paired.Order(); ++r) rows[r] = r;
                    return rows;
                });
            ASSERT_EQ(analysis.Solve(m, nullptr), kSolveOk);
            ASSERT_EQ(static_cast<int32_t>(g.start.size()), s.n + 1);
            int64_t plainFill = 0, fill = -1;
            const std::vector<int32_t> order = MinimumDegreeOrder(g, &fill);
            EXPECT_FALSE(order.empty());
            EXPECT_EQ(order, PlainMinimumDegree(g, &plainFill));
            EXPECT_EQ(fill, plainFill);
        }
}

}  // namespace
}  // namespace nolv
