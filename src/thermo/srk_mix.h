#pragma once
// SRK mixture parameters of one composition with the per-component terms that the fugacity
// coefficients reuse: every component's A and B are evaluated once.

#include <array>
#include <span>
#include <vector>

#include "model/common_rec.h"
#include "model/komp_rec.h"
#include "thermo/komp_globals.h"

namespace nolv {

struct SrkMix {
    int n = 0;
    double A = 0;                              // mixture A
    double B = 0;                              // mixture B
    std::array<double, kMaxComp + 1> sqrtA{};  // sqrt(A_i), 1..n
    std::array<double, kMaxComp + 1> Bi{};     // B_i, 1..n
    std::array<double, kMaxComp + 1> S{};      // S_i = sum_j (1 - kij) x_j sqrt(A_i A_j)
    // Raises RtError 9 when x or kij is smaller than the component array, or the array holds
    // more than kMaxComp components.
    void Set(double T, double P, std::span<const double> x, const std::vector<KompRec>& komp,
             const KijMatrix& kij);
};

// Raises RtError 9 when x does not reach the last component.
void CheckComposition(std::span<const double> x, const std::vector<KompRec>& komp);

}  // namespace nolv
