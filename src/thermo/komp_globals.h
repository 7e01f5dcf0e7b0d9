#pragma once
// The loaded project components and their interaction coefficients. Komp_Load rebuilds both
// from the project's list gKompNo; element i belongs to gKompNo[i], element and row/column 0
// are unused. The record types KompRec and PseudoRec live in model/komp_rec.h.

#include <cstddef>
#include <vector>

#include "model/komp_rec.h"

namespace nolv {

// Symmetric matrix 0..n by 0..n of Doubles, 0 where no coefficient is given.
class KijMatrix {
  public:
    KijMatrix() = default;
    explicit KijMatrix(int n) { Resize(n); }
    // Redimensions to 0..n by 0..n, every value 0.
    void Resize(int n) {
        n_ = n < 0 ? 0 : n;
        v_.assign(static_cast<std::size_t>(n_ + 1) * (n_ + 1), 0.0);
    }
    int Upper() const { return n_; }
    double& operator()(int i, int j) { return v_[static_cast<std::size_t>(i) * (n_ + 1) + j]; }
    double operator()(int i, int j) const { return v_[static_cast<std::size_t>(i) * (n_ + 1) + j]; }

  private:
    int n_ = 0;
    std::vector<double> v_ = std::vector<double>(1, 0.0);
};

// gKomp[0..n]: the property records of the project components; gKomp.size() - 1 is n. It
// always holds at least element 0.
extern std::vector<KompRec> gKomp;
// gKij(i, j): interaction coefficient of the i-th and j-th project components.
extern KijMatrix gKij;

// n, the number of loaded components.
inline int KompUpper() {
    return static_cast<int>(gKomp.size()) - 1;
}

}  // namespace nolv
