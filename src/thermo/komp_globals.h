#pragma once
// The loaded project components and their interaction coefficients. Komp_Load rebuilds both
// from the project's list gKompNo; element i belongs to gKompNo[i], element and row/column 0
// are unused. The record types KompRec and PseudoRec live in model/komp_rec.h.

#include <array>
#include <cstddef>
#include <vector>

#include "model/komp_rec.h"

namespace nolv {

// The interaction of water with one other component, which one constant cannot hold: kij in a
// water-rich liquid (aq, at water's mole fraction 1) and in every other phase (np, at 0), each a
// polynomial in t = (T - 298.15 K) / 100 K, and between the two linear in water's mole
// fraction. The data they were fitted to span tLow to tHigh (K); outside, each goes on along
// the nearer end's slope (WaterPairTermsAt).
struct WaterPairCoef {
    std::array<double, 3> aq{}, np{};
    double tLow = 298.15, tHigh = 298.15;
};

// Symmetric matrix 0..n by 0..n of Doubles, 0 where no coefficient is given, with the water
// pairs' coefficients of one component, water (WaterPairCoef).
class KijMatrix {
  public:
    KijMatrix() = default;
    explicit KijMatrix(int n) { Resize(n); }
    // Redimensions to 0..n by 0..n, every value 0 and no water pair.
    void Resize(int n) {
        n_ = n < 0 ? 0 : n;
        v_.assign(static_cast<std::size_t>(n_ + 1) * (n_ + 1), 0.0);
        water_ = 0;
        pairs_.assign(static_cast<std::size_t>(n_ + 1), WaterPairCoef{});
        paired_.assign(static_cast<std::size_t>(n_ + 1), false);
    }
    int Upper() const { return n_; }
    double& operator()(int i, int j) { return v_[static_cast<std::size_t>(i) * (n_ + 1) + j]; }
    double operator()(int i, int j) const { return v_[static_cast<std::size_t>(i) * (n_ + 1) + j]; }

    // The position of water among the components whose pairs hold side coefficients, 0 where
    // none does.
    int Water() const { return water_; }
    // The coefficients of water (at Water()) with component j, nullptr where the pair has none.
    const WaterPairCoef* WaterPair(int j) const {
        return water_ != 0 && j >= 1 && j <= n_ && paired_[static_cast<std::size_t>(j)]
                   ? &pairs_[static_cast<std::size_t>(j)]
                   : nullptr;
    }
    // Gives water at w and component j their side coefficients; false (nothing set) where w is
    // not the water an earlier pair named, or j is w or out of range. The symmetric cells keep
    // what they hold: those who read a pair's one coefficient read what its record set there.
    bool SetWaterPair(int w, int j, const WaterPairCoef& c) {
        if (w < 1 || w > n_ || j < 1 || j > n_ || j == w || (water_ != 0 && water_ != w))
            return false;
        water_ = w;
        pairs_[static_cast<std::size_t>(j)] = c;
        paired_[static_cast<std::size_t>(j)] = true;
        return true;
    }

    // Takes the side coefficients of water with j away: the pair's cells stand for it again.
    void ClearWaterPair(int j) {
        if (j >= 1 && j <= n_) paired_[static_cast<std::size_t>(j)] = false;
    }

  private:
    int n_ = 0;
    std::vector<double> v_ = std::vector<double>(1, 0.0);
    int water_ = 0;
    std::vector<WaterPairCoef> pairs_ = std::vector<WaterPairCoef>(1);
    std::vector<bool> paired_ = std::vector<bool>(1, false);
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
