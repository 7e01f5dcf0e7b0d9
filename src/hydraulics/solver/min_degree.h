#pragma once
// Exact minimum-degree elimination order of a symmetric sparse pattern.

#include <cstdint>
#include <vector>

namespace nolv {

// A symmetric pattern on vertices 0..n-1 in compressed form: the neighbours of vertex i are
// adj[start[i]] .. adj[start[i + 1] - 1], sorted, without repeats and without i itself.
struct SymmetricGraph {
    std::vector<int32_t> start, adj;
};

// Vertices (0-based) in elimination order: each step eliminates the vertex of least degree in
// the elimination graph, the lowest vertex among equals. Empty when the graph has no vertex or
// when the factor and the graph left to eliminate together pass 40 times the entries of the
// pattern plus 64 per vertex (nearly dense systems: the caller keeps its own order). With an
// order, *fill (when given) receives the entries of one triangle of its factor: the sum of the
// degrees of the vertices as they are eliminated.
std::vector<int32_t> MinimumDegreeOrder(const SymmetricGraph& g, int64_t* fill = nullptr);

}  // namespace nolv
