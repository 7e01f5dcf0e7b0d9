#pragma once
// Network-shaped linear systems for the sparse solver's tests and benchmark: nodes with one
// pressure unknown each, lines with one flow unknown (x = W·|W|) each, rows in the order the
// assembly makes them: a row per line (P from − P to − R·x = head), a mass balance per inner
// node (±x/|W| of its lines), a fixed pressure per boundary node.

#include <cmath>
#include <cstdint>
#include <random>
#include <utility>
#include <vector>

#include "hydraulics/solver/sparse_solver.h"

namespace nolv::testnet {

struct Entry {
    int32_t row, col;
    double val;
};

struct System {
    int32_t n = 0;
    std::vector<Entry> entries;  // row by row
    std::vector<double> rhs;     // [0..n-1] for rows 1..n
};

// nodes 1..nodes; edges as (from, to); boundary[i] true where the pressure is fixed.
inline System FromGraph(int32_t nodes, const std::vector<std::pair<int32_t, int32_t>>& edges,
                        const std::vector<bool>& boundary, uint32_t seed) {
    std::mt19937 rng(seed);
    std::uniform_real_distribution<double> uni(0.0, 1.0);
    System s;
    const int32_t nEdge = static_cast<int32_t>(edges.size());
    s.n = nodes + nEdge;
    std::vector<double> w(static_cast<size_t>(nEdge));
    for (double& v : w) v = (uni(rng) < 0.2 ? -1 : 1) * (1.0 + 500.0 * uni(rng));
    int32_t row = 0;
    for (int32_t e = 0; e < nEdge; ++e) {
        ++row;
        s.entries.push_back({row, edges[e].first, 1.0});
        s.entries.push_back({row, edges[e].second, -1.0});
        s.entries.push_back({row, nodes + e + 1, -1e-4 * (0.1 + 10.0 * uni(rng))});
        s.rhs.push_back(20.0 * (uni(rng) - 0.5));
    }
    std::vector<std::vector<std::pair<int32_t, double>>> at(static_cast<size_t>(nodes) + 1);
    for (int32_t e = 0; e < nEdge; ++e) {
        const double c = 1.0 / std::abs(w[e]);
        at[edges[e].second].push_back({nodes + e + 1, c});  // inflow at the line's outlet end
        at[edges[e].first].push_back({nodes + e + 1, -c});  // outflow at its inlet end
    }
    for (int32_t i = 1; i <= nodes; ++i) {
        if (boundary[i]) continue;
        ++row;
        for (auto [col, c] : at[i]) s.entries.push_back({row, col, c});
        s.rhs.push_back(0.0);
    }
    for (int32_t i = 1; i <= nodes; ++i) {
        if (!boundary[i]) continue;
        ++row;
        s.entries.push_back({row, i, 1.0});
        s.rhs.push_back(100.0 + 1000.0 * uni(rng));
    }
    return s;
}

// A chain of lines; both ends fixed.
inline System Chain(int32_t nodes, uint32_t seed = 1) {
    std::vector<std::pair<int32_t, int32_t>> edges;
    for (int32_t i = 1; i < nodes; ++i) edges.push_back({i, i + 1});
    std::vector<bool> boundary(static_cast<size_t>(nodes) + 1, false);
    boundary[1] = boundary[nodes] = true;
    return FromGraph(nodes, edges, boundary, seed);
}

// A binary distribution tree from node 1; the root and every leaf fixed.
inline System Tree(int32_t nodes, uint32_t seed = 2) {
    std::vector<std::pair<int32_t, int32_t>> edges;
    std::vector<bool> boundary(static_cast<size_t>(nodes) + 1, true);
    for (int32_t i = 2; i <= nodes; ++i) {
        edges.push_back({i / 2, i});
        if (i / 2 > 1) boundary[i / 2] = false;
    }
    return FromGraph(nodes, edges, boundary, seed);
}

// A rows x cols mesh of lines; the first and last columns fixed.
inline System Grid(int32_t rows, int32_t cols, uint32_t seed = 3) {
    auto id = [cols](int32_t r, int32_t c) { return r * cols + c + 1; };
    std::vector<std::pair<int32_t, int32_t>> edges;
    for (int32_t r = 0; r < rows; ++r)
        for (int32_t c = 0; c < cols; ++c) {
            if (c + 1 < cols) edges.push_back({id(r, c), id(r, c + 1)});
            if (r + 1 < rows) edges.push_back({id(r, c), id(r + 1, c)});
        }
    const int32_t nodes = rows * cols;
    std::vector<bool> boundary(static_cast<size_t>(nodes) + 1, false);
    for (int32_t r = 0; r < rows; ++r) boundary[id(r, 0)] = boundary[id(r, cols - 1)] = true;
    return FromGraph(nodes, edges, boundary, seed);
}

inline SparseMatrix ToMatrix(const System& s) {
    SparseMatrix m(s.n, 4 * s.n);
    for (const Entry& e : s.entries) AddCoef(m, e.val, e.row, e.col);
    for (int32_t i = 1; i <= s.n; ++i) m.Rhs(i) = s.rhs[static_cast<size_t>(i) - 1];
    m.CloseRows();
    return m;
}

}  // namespace nolv::testnet
