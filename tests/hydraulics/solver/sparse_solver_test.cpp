#include "hydraulics/solver/sparse_solver.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <numeric>
#include <random>
#include <vector>

#include "hydraulics/solver/network_systems.h"
#include "platform/rt_error.h"
#include "shared/run_log.h"

namespace nolv {
namespace {

struct Entry {
    int32_t row, col;
    double val;
};

// Builds a system from entries given row by row and closes it.
SparseMatrix Build(int32_t n, const std::vector<Entry>& entries, const std::vector<double>& rhs,
                   bool close = true) {
    SparseMatrix m(n, 4 * n);
    for (const Entry& e : entries) AddCoef(m, e.val, e.row, e.col);
    for (int32_t i = 1; i <= n; ++i) m.Rhs(i) = rhs[static_cast<size_t>(i) - 1];
    if (close) m.CloseRows();
    return m;
}

struct CodeCase {
    const char* name;
    int32_t n;
    std::vector<Entry> entries;
    std::vector<double> rhs;
    bool close;
    int32_t code;
};

TEST(SolveMatrix, ResultCodesAndRightHandSideOnFailure) {
    const std::vector<CodeCase> cases = {
        {"one by one", 1, {{1, 1, 2.0}}, {4}, true, kSolveOk},
        {"same variable twice",
         2,
         {{1, 1, 1.0}, {1, 1, 5.0}, {2, 2, 1.0}},
         {1, 2},
         true,
         kSolveDupColumn},
        {"row without entries", 3, {{1, 1, 1.0}, {3, 3, 1.0}}, {1, 2, 3}, true, kSolveEmptyRow},
        {"end marker left at 0", 2, {{1, 1, 1.0}, {2, 2, 1.0}}, {1, 2}, false, kSolveEmptyRow},
        {"two equal rows",
         2,
         {{1, 1, 2.0}, {1, 2, 1.0}, {2, 1, 2.0}, {2, 2, 1.0}},
         {1, 2},
         true,
         kSolveSingular},
        {"row of exact zeros",
         2,
         {{1, 1, 1.0}, {2, 1, 0.0}, {2, 2, 0.0}},
         {1, 2},
         true,
         kSolveSingular},
        // Row 3 = row 1 + row 2: found only after fill-in from both earlier rows.
        {"dependent after fill-in",
         3,
         {{1, 1, 1.0},
          {1, 2, 2.0},
          {2, 2, 1.0},
          {2, 3, -1.0},
          {3, 1, 1.0},
          {3, 2, 3.0},
          {3, 3, -1.0}},
         {1, 2, 3},
         true,
         kSolveSingular},
    };
    for (const CodeCase& c : cases) {
        SCOPED_TRACE(c.name);
        SparseMatrix m = Build(c.n, c.entries, c.rhs, c.close);
        const int32_t count = m.Count();
        EXPECT_EQ(SolveMatrix(m), c.code);
        EXPECT_EQ(m.Count(), count);
        if (c.code != kSolveOk) {
            for (int32_t i = 1; i <= c.n; ++i) EXPECT_EQ(m.Rhs(i), c.rhs[i - 1]);
        }
    }
    SparseMatrix one = Build(1, {{1, 1, 2.0}}, {4});
    ASSERT_EQ(SolveMatrix(one), kSolveOk);
    EXPECT_EQ(one.Rhs(1), 2.0);

    SparseMatrix empty(0);
    EXPECT_EQ(SolveMatrix(empty), kSolveOk);
}

TEST(SolveMatrix, RefusedEntriesNeverReachTheSolve) {
    // Column 0 (a reference that resolved to no unknown), a column past n and an interrupted
    // row are refused, and the system then never solves.
    struct Bad {
        const char* name;
        int32_t row, col;
        int fault;
    };
    for (const Bad& b : {Bad{"column 0", 2, 0, 9}, Bad{"column past n", 2, 3, 9},
                         Bad{"row 0", 0, 1, 9}, Bad{"earlier row again", 1, 2, 5}}) {
        SCOPED_TRACE(b.name);
        SparseMatrix m(2);
        AddCoef(m, 1.0, 1, 1);
        AddCoef(m, 1.0, 2, 2);
        try {
            AddCoef(m, 1.0, b.row, b.col);
            ADD_FAILURE() << "not refused";
        } catch (const RtError& e) {
            EXPECT_EQ(e.number(), b.fault);
        }
        m.Rhs(1) = 3;
        m.Rhs(2) = 4;
        m.CloseRows();
        EXPECT_TRUE(m.Refused());
        EXPECT_EQ(SolveMatrix(m), kSolveEmptyRow);
        EXPECT_EQ(m.Rhs(1), 3);
        EXPECT_EQ(m.Count(), 2);
    }
}

TEST(SolveMatrix, OverflowingSolutionIsAFaultNotARecord) {
    // A pivot too small to invert and a coefficient that is already NaN: no inf or NaN may
    // come back as a solution. The fault is logged and the right-hand side kept.
    struct Case {
        const char* name;
        int32_t n;
        std::vector<Entry> entries;
        std::vector<double> rhs;
    };
    const std::vector<Case> cases = {
        {"tiny pivot", 1, {{1, 1, 1e-300}}, {1e300}},
        {"NaN coefficient", 2, {{1, 1, 1.0}, {1, 2, std::nan("")}, {2, 2, 1.0}}, {1, 2}},
        {"inf right-hand side", 2, {{1, 1, 1.0}, {2, 2, 1.0}}, {HUGE_VAL, 2}},
    };
    const int16_t running = gRunning;
    gRunning = -1;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        gRunLog.clear();
        SparseMatrix m = Build(c.n, c.entries, c.rhs);
        EXPECT_EQ(SolveMatrix(m), kSolveFault);
        for (int32_t i = 1; i <= c.n; ++i) EXPECT_EQ(m.Rhs(i), c.rhs[i - 1]);
        EXPECT_EQ(gRunLog, "\r\nError! In solving matrix = 6 : Overflow");
    }
    gRunLog.clear();
    gRunning = running;
}

TEST(SolveMatrix, PermutationOfIdentityIsExact) {
    const int32_t n = 7;
    std::vector<int32_t> perm(n);
    std::iota(perm.begin(), perm.end(), 1);
    std::mt19937 rng(7);
    std::shuffle(perm.begin(), perm.end(), rng);
    SparseMatrix m(n);
    for (int32_t r = 1; r <= n; ++r) {
        AddCoef(m, 1.0, r, perm[r - 1]);
        m.Rhs(r) = 0.1 * r + 1.0 / 3.0;
    }
    m.CloseRows();
    ASSERT_EQ(SolveMatrix(m), kSolveOk);
    for (int32_t r = 1; r <= n; ++r) EXPECT_EQ(m.Rhs(perm[r - 1]), 0.1 * r + 1.0 / 3.0);
}

TEST(SolveMatrix, AddCoefMarksRowStartsByFirstEntry) {
    SparseMatrix m(3, 1);  // room for one entry: storage must grow
    AddCoef(m, 1.0, 1, 1);
    AddCoef(m, 2.0, 1, 3);
    AddCoef(m, 3.0, 3, 2);
    EXPECT_EQ(m.RowStart(1), 1);
    EXPECT_EQ(m.RowStart(2), 0);
    EXPECT_EQ(m.RowStart(3), 3);
    EXPECT_EQ(m.Count(), 3);
    EXPECT_EQ(m.Value(2), 2.0);
    EXPECT_EQ(m.Column(2), 3);
    m.Reset(3);
    EXPECT_EQ(m.Count(), 0);
    EXPECT_EQ(m.RowStart(1), 0);
    EXPECT_FALSE(m.Refused());
}

// Dense Gaussian elimination with partial pivoting, in long double: the reference.
std::vector<double> DenseSolve(int32_t n, const std::vector<Entry>& entries,
                               const std::vector<double>& rhs, bool& singular) {
    std::vector<long double> a(static_cast<size_t>(n) * n, 0.0L), b(rhs.begin(), rhs.end());
    for (const Entry& e : entries) a[(e.row - 1) * static_cast<size_t>(n) + e.col - 1] += e.val;
    singular = false;
    for (int32_t k = 0; k < n; ++k) {
        int32_t p = k;
        for (int32_t i = k + 1; i < n; ++i)
            if (std::fabs(a[i * size_t(n) + k]) > std::fabs(a[p * size_t(n) + k])) p = i;
        if (a[p * size_t(n) + k] == 0.0L) {
            singular = true;
            return {};
        }
        if (p != k) {
            for (int32_t j = 0; j < n; ++j) std::swap(a[k * size_t(n) + j], a[p * size_t(n) + j]);
            std::swap(b[k], b[p]);
        }
        for (int32_t i = k + 1; i < n; ++i) {
            const long double f = a[i * size_t(n) + k] / a[k * size_t(n) + k];
            if (f == 0.0L) continue;
            for (int32_t j = k; j < n; ++j) a[i * size_t(n) + j] -= f * a[k * size_t(n) + j];
            b[i] -= f * b[k];
        }
    }
    std::vector<double> x(static_cast<size_t>(n));
    for (int32_t k = n - 1; k >= 0; --k) {
        long double s = b[k];
        for (int32_t j = k + 1; j < n; ++j) s -= a[k * size_t(n) + j] * x[j];
        x[k] = static_cast<double>(s / a[k * size_t(n) + k]);
    }
    return x;
}

// Random sparse rows: up to seven entries at random columns, one of them (at a shuffled column)
// larger than the others together, then rows and columns scaled over six decades as pressures
// and squared flows are. The scaling moves the largest magnitude of a row away from that
// entry, so pivots are chosen all over the row and fill-in is heavy.
void RandomSystem(int32_t n, uint32_t seed, std::vector<Entry>& entries, std::vector<double>& rhs,
                  std::vector<double>& colScale) {
    std::mt19937 rng(seed);
    std::uniform_real_distribution<double> uni(-1.0, 1.0);
    std::uniform_int_distribution<int32_t> pick(1, n);
    std::uniform_int_distribution<int32_t> extra(0, 6);
    std::vector<int32_t> perm(static_cast<size_t>(n));
    std::iota(perm.begin(), perm.end(), 1);
    std::shuffle(perm.begin(), perm.end(), rng);
    colScale.assign(static_cast<size_t>(n) + 1, 1.0);
    for (double& c : colScale) c = std::pow(10.0, 3.0 * uni(rng));
    entries.clear();
    rhs.assign(static_cast<size_t>(n), 0.0);
    for (int32_t r = 1; r <= n; ++r) {
        const double rowScale = std::pow(10.0, 3.0 * uni(rng));
        std::vector<std::pair<int32_t, double>> row;
        double sum = 0;
        for (int32_t k = extra(rng); k > 0; --k) {
            const int32_t c = pick(rng);
            bool dup = c == perm[r - 1];
            for (auto& e : row) dup = dup || e.first == c;
            if (dup) continue;
            row.push_back({c, uni(rng)});
            sum += std::fabs(row.back().second);
        }
        row.push_back({perm[r - 1], (uni(rng) < 0 ? -1 : 1) * (1.0 + sum)});
        std::shuffle(row.begin(), row.end(), rng);
        for (auto [c, v] : row) entries.push_back({r, c, v * rowScale * colScale[c]});
        rhs[r - 1] = 100.0 * uni(rng) * rowScale;
    }
}

TEST(SolveMatrix, RandomSystemsAgreeWithDenseReference) {
    for (auto [n, seed] : {std::pair{1, 1u},
                           {2, 2u},
                           {3, 3u},
                           {10, 4u},
                           {40, 5u},
                           {200, 6u},
                           {700, 7u},
                           {2000, 8u}}) {
        SCOPED_TRACE(testing::Message() << "n=" << n << " seed=" << seed);
        std::vector<Entry> entries;
        std::vector<double> rhs, colScale;
        RandomSystem(n, seed, entries, rhs, colScale);
        bool singular = false;
        const std::vector<double> ref = DenseSolve(n, entries, rhs, singular);
        ASSERT_FALSE(singular);
        SparseMatrix m = Build(n, entries, rhs);
        ASSERT_EQ(SolveMatrix(m), kSolveOk);
        // Compare in the unscaled variables, where the system is well conditioned. A planned
        // pivot is kept down to a thousandth of its row's largest entry, so the heavy fill-in
        // of the largest of these systems costs it a few digits more than the small ones.
        double scale = 0;
        for (int32_t j = 1; j <= n; ++j)
            scale = std::max(scale, std::fabs(ref[j - 1] * colScale[j]));
        const double tol = n < 1000 ? 1e-9 : 1e-7;
        for (int32_t j = 1; j <= n; ++j)
            EXPECT_NEAR(m.Rhs(j) * colScale[j], ref[j - 1] * colScale[j], tol * scale) << j;
    }
}

TEST(SolveMatrix, LargeNetworkBeyondSixteenBitCounts) {
    // A 60 by 60 mesh: 10,680 unknowns and over 32,767 coefficients, more than 16-bit columns
    // and row starts could address. Checked by the residual of every row.
    const testnet::System s = testnet::Grid(60, 60);
    SparseMatrix m = testnet::ToMatrix(s);
    ASSERT_GT(m.Count(), 32767);
    ASSERT_EQ(SolveMatrix(m), kSolveOk);
    std::vector<double> ax(static_cast<size_t>(s.n) + 1, 0.0);
    for (const testnet::Entry& e : s.entries) ax[e.row] += e.val * m.Rhs(e.col);
    double worst = 0;
    for (int32_t r = 1; r <= s.n; ++r) worst = std::max(worst, std::fabs(ax[r] - s.rhs[r - 1]));
    EXPECT_LT(worst, 1e-8);
}

// A random connected network: a random spanning tree plus extra lines, some nodes fixed.
testnet::System RandomNetwork(int32_t nodes, int32_t extra, uint32_t patternSeed,
                              uint32_t valueSeed) {
    std::mt19937 rng(patternSeed);
    std::vector<std::pair<int32_t, int32_t>> edges;
    for (int32_t i = 2; i <= nodes; ++i)
        edges.push_back({std::uniform_int_distribution<int32_t>(1, i - 1)(rng), i});
    std::uniform_int_distribution<int32_t> any(1, nodes);
    for (int32_t e = 0; e < extra; ++e) {
        const int32_t a = any(rng), b = any(rng);
        if (a != b) edges.push_back({a, b});
    }
    std::vector<bool> boundary(static_cast<size_t>(nodes) + 1, false);
    boundary[1] = true;
    for (int32_t i = 2; i <= nodes; ++i) boundary[i] = rng() % 7 == 0;
    return testnet::FromGraph(nodes, edges, boundary, valueSeed);
}

// The system of pass p: every flow coefficient moved by up to p per mille, as flows move them
// between passes; the pressure coefficients (1 and -1) stay.
SparseMatrix PassMatrix(const testnet::System& s, int32_t pass, uint32_t seed) {
    testnet::System moved = s;
    std::mt19937 rng(seed + 977u * static_cast<uint32_t>(pass));
    std::uniform_real_distribution<double> uni(-1.0, 1.0);
    for (testnet::Entry& e : moved.entries)
        if (std::fabs(e.val) != 1.0) e.val *= 1.0 + 1e-3 * pass * uni(rng);
    return testnet::ToMatrix(moved);
}

TEST(SolveAnalysis, ReusedAnalysisGivesTheSolutionFromScratch) {
    struct Net {
        const char* name;
        testnet::System system;
    };
    const Net nets[] = {
        {"grid 12 x 12", testnet::Grid(12, 12)},
        {"random meshed 400", RandomNetwork(400, 120, 11, 1)},
        {"tree 300", testnet::Tree(300)},
        {"grid 12 x 12, other values", testnet::Grid(12, 12, 9)},
        {"random sparse 900", RandomNetwork(900, 30, 12, 2)},
        {"random meshed 400, other values", RandomNetwork(400, 120, 11, 3)},
    };
    // One analysis across every network: the pattern changes between them, and comes back
    // to one it still keeps.
    SolveAnalysis kept;
    for (const Net& net : nets) {
        SCOPED_TRACE(net.name);
        // The first values twice (the second solve must replay the analysis), then values
        // that move further pass by pass.
        for (int32_t step = 0; step < 7; ++step) {
            const int32_t pass = std::max(step - 1, 0);
            SCOPED_TRACE(testing::Message() << "pass " << pass);
            SparseMatrix reused = PassMatrix(net.system, pass, 5);
            SparseMatrix scratch = reused;
            SolveStats stats;
            ASSERT_EQ(SolveMatrix(reused, kept, &stats), kSolveOk);
            ASSERT_EQ(SolveMatrix(scratch), kSolveOk);
            if (step == 1) {
                EXPECT_TRUE(!stats.analysed && !stats.pivoted) << "not replayed";
            }
            double scale = 0;
            for (int32_t j = 1; j <= scratch.Order(); ++j)
                scale = std::max(scale, std::fabs(scratch.Rhs(j)));
            for (int32_t j = 1; j <= scratch.Order(); ++j)
                ASSERT_NEAR(reused.Rhs(j), scratch.Rhs(j), 1e-10 * scale) << j;
        }
    }
}

// A random system (pivots all over its rows) as a network system, for PassMatrix.
testnet::System RandomPassSystem(int32_t n, uint32_t seed) {
    std::vector<Entry> entries;
    std::vector<double> colScale;
    testnet::System s;
    s.n = n;
    RandomSystem(n, seed, entries, s.rhs, colScale);
    for (const Entry& e : entries) s.entries.push_back({e.row, e.col, e.val});
    return s;
}

// The replay runs the factorisation through dense runs of the factor (supernodes) but keeps
// every operation of the factoriser: a replayed pass equals, to the bit, the factorisation of
// its values on the same pairing and order, which an analysis that was restarted after the
// same first values makes (it keeps its order while its fresh pairing is the same).
TEST(SolveAnalysis, ReplayedPassEqualsItsFactorisationExactly) {
    int32_t compared = 0;
    for (const testnet::System& s : {testnet::Grid(20, 20), RandomNetwork(600, 200, 21, 4),
                                     testnet::Tree(400), RandomPassSystem(300, 9)}) {
        SolveAnalysis kept;
        int32_t replayed = 0;
        SCOPED_TRACE(testing::Message() << "n=" << s.n);
        // The first values twice, so that the second solve replays; then values that move
        // further and further.
        int32_t recordedAt = 0;
        for (int32_t pass : {0, 0, 1, 2, 5, 20, 80, 160, 640}) {
            SCOPED_TRACE(testing::Message() << "pass " << pass);
            SparseMatrix reused = PassMatrix(s, pass, 8);
            SolveStats stats;
            ASSERT_EQ(SolveMatrix(reused, kept, &stats), kSolveOk);
            if (stats.analysed || stats.pivoted) {
                recordedAt = pass;
                continue;
            }
            ++replayed;
            SolveAnalysis fresh;
            SparseMatrix first = PassMatrix(s, recordedAt, 8);
            ASSERT_EQ(SolveMatrix(first, fresh), kSolveOk);
            fresh.Restart();
            SparseMatrix again = PassMatrix(s, pass, 8);
            SolveStats freshStats;
            ASSERT_EQ(SolveMatrix(again, fresh, &freshStats), kSolveOk);
            if (freshStats.analysed) continue;  // paired otherwise on these values
            ++compared;
            for (int32_t j = 1; j <= s.n; ++j) ASSERT_EQ(reused.Rhs(j), again.Rhs(j)) << j;
        }
        EXPECT_GT(replayed, 0);
    }
    EXPECT_GT(compared, 2);
}

// Systems that share their coefficients and differ in their right-hand sides (a balance's
// components): each after the first, solved on the kept elimination, equals to the bit the
// whole solve of the same analysis. The first keeps nothing where it factorises afresh; a
// system of another pattern is solved whole.
TEST(SolveAnalysis, AnotherRightHandSideEqualsItsWholeSolveExactly) {
    for (const testnet::System& s : {testnet::Grid(20, 20), RandomNetwork(600, 200, 21, 4),
                                     testnet::Tree(400), RandomPassSystem(300, 9)}) {
        SCOPED_TRACE(testing::Message() << "n=" << s.n);
        std::mt19937 rng(5);
        std::uniform_real_distribution<double> uni(-10.0, 10.0);
        std::vector<SparseMatrix> systems(5, PassMatrix(s, 0, 8));
        for (size_t r = 1; r < systems.size(); ++r)
            for (int32_t j = 1; j <= s.n; ++j) systems[r].Rhs(j) = uni(rng);
        SolveAnalysis whole, kept;
        for (size_t r = 0; r < systems.size(); ++r) {
            SCOPED_TRACE(r);
            SparseMatrix a = systems[r], b = systems[r];
            ASSERT_EQ(SolveMatrix(a, whole), kSolveOk);
            ASSERT_EQ(r == 0 ? kept.SolveKeepingRhsRecord(b) : kept.SolveRhs(b), kSolveOk);
            for (int32_t j = 1; j <= s.n; ++j) ASSERT_EQ(a.Rhs(j), b.Rhs(j)) << j;
        }
        SparseMatrix other = PassMatrix(testnet::Grid(7, 9), 0, 3), scratch = other;
        ASSERT_EQ(kept.SolveRhs(other), kSolveOk);
        ASSERT_EQ(SolveMatrix(scratch), kSolveOk);
        for (int32_t j = 1; j <= scratch.Order(); ++j)
            ASSERT_NEAR(other.Rhs(j), scratch.Rhs(j), 1e-10 * (1 + std::fabs(scratch.Rhs(j))));
    }
}

// Row after row in the given order, on a dense copy: each entry takes the multipliers of the
// rows before in ascending order, a product and then a sum each, the multiplier of a row is
// final when its turn comes, and the back substitution goes along each factor row. Positions
// outside a row's pattern hold 0 and change nothing.
std::vector<double> RowByRowSolution(int32_t n, const std::vector<Entry>& entries,
                                     const std::vector<double>& rhs) {
    const size_t sz = static_cast<size_t>(n);
    std::vector<std::vector<double>> u(sz, std::vector<double>(sz, 0.0));
    std::vector<double> y(sz, 0.0);
    for (int32_t k = 0; k < n; ++k) {
        std::vector<double> w(sz, 0.0);
        for (const Entry& e : entries)
            if (e.row == k + 1) w[e.col - 1] = e.val;
        double b = rhs[k];
        for (int32_t h = 0; h < k; ++h) {
            const double f = -w[h];
            w[h] = 0;
            b += f * y[h];
            for (int32_t j = h + 1; j < n; ++j) w[j] += f * u[h][j];
        }
        const double inv = 1.0 / w[k];
        y[k] = b * inv;
        for (int32_t j = k + 1; j < n; ++j) u[k][j] = inv * w[j];
    }
    for (int32_t k = n - 1; k >= 0; --k)
        for (int32_t j = k + 1; j < n; ++j) y[k] -= u[k][j] * y[j];
    return y;
}

// Two dense blocks that meet only through a dense separator, the separator last: the order of
// least degree is the numbering, the factor rows of each block are one run of nested rows
// over the separator, and the separator's rows eliminate long runs of both. The factorisation
// of the first values and the replay of later ones both give the row-by-row working bit for
// bit: the dense runs change how many entries go at once, never the operations of an entry.
TEST(SolveAnalysis, DenseRunsKeepTheOperationsOfARowByRowElimination) {
    constexpr int32_t kBlock = 11, kSeparator = 7, n = 2 * kBlock + kSeparator;
    auto group = [](int32_t i) { return i < kBlock ? 0 : i < 2 * kBlock ? 1 : 2; };
    std::mt19937 rng(17);
    std::uniform_real_distribution<double> off(-1.0, 1.0), diag(40.0, 60.0);
    SolveAnalysis kept;
    for (int32_t pass = 0; pass < 3; ++pass) {
        SCOPED_TRACE(testing::Message() << "pass " << pass);
        std::vector<Entry> entries;
        std::vector<double> rhs;
        for (int32_t i = 0; i < n; ++i) {
            for (int32_t j = 0; j < n; ++j) {
                const bool meet = group(i) == group(j) || group(i) == 2 || group(j) == 2;
                if (meet) entries.push_back({i + 1, j + 1, i == j ? diag(rng) : off(rng)});
            }
            rhs.push_back(100 * off(rng));
        }
        SparseMatrix m = Build(n, entries, rhs);
        SolveStats stats;
        ASSERT_EQ(SolveMatrix(m, kept, &stats), kSolveOk);
        EXPECT_EQ(stats.analysed || stats.pivoted, pass == 0);
        const std::vector<double> plain = RowByRowSolution(n, entries, rhs);
        for (int32_t j = 1; j <= n; ++j) EXPECT_EQ(m.Rhs(j), plain[j - 1]) << "variable " << j;
    }
}

// Lines of a grid that stop flowing after the first pass: their friction coefficient drops
// to 0 and their share of the balances (1/|W|) grows a millionfold, as in a light fluid's
// passes. The kept analysis planned pivots on the friction coefficients; the pass that meets
// them at 0 pairs and orders afresh, and its factor keeps the size of an analysed one instead
// of filling in along pivots taken off the plan.
TEST(SolveAnalysis, LinesThatStopFlowingKeepTheFactorSmall) {
    const int32_t rows = 30, cols = 30, nodes = rows * cols;
    const testnet::System s = testnet::Grid(rows, cols, 5);
    const int32_t lines = s.n - nodes;
    // Every third line across the grid's inner columns, in the grid's order of lines: no
    // two of them close a loop or join the fixed columns, so the system stays regular.
    std::vector<char> stagnant(static_cast<size_t>(lines) + 1, 0);
    for (int32_t r = 0, line = 0; r < rows; ++r)
        for (int32_t c = 0; c < cols; ++c) {
            if (c + 1 < cols) stagnant[++line] = c >= 1 && c + 2 < cols && (r + c) % 3 == 0;
            if (r + 1 < rows) ++line;
        }
    testnet::System later = s;
    for (testnet::Entry& e : later.entries) {
        const int32_t line = e.col - nodes;
        if (line < 1 || !stagnant[line]) continue;
        e.val = e.row <= lines ? 0.0 : (e.val > 0 ? 1e6 : -1e6);
    }
    SolveAnalysis kept;
    SolveStats first, stats;
    SparseMatrix m0 = testnet::ToMatrix(s);
    ASSERT_EQ(SolveMatrix(m0, kept, &first), kSolveOk);
    for (int32_t pass = 2; pass <= 4; ++pass) {
        SCOPED_TRACE(testing::Message() << "pass " << pass);
        SparseMatrix m = testnet::ToMatrix(later);
        ASSERT_EQ(SolveMatrix(m, kept, &stats), kSolveOk);
        EXPECT_LT(stats.factorEntries, 2 * first.factorEntries);
        if (pass > 2) {
            EXPECT_FALSE(stats.pivoted || stats.analysed) << "not replayed";
        }
        std::vector<double> ax(static_cast<size_t>(s.n) + 1, 0.0);
        for (const testnet::Entry& e : later.entries) ax[e.row] += e.val * m.Rhs(e.col);
        for (int32_t r = 1; r <= s.n; ++r)
            ASSERT_NEAR(ax[r], later.rhs[r - 1], 1e-8 * (1 + std::fabs(later.rhs[r - 1]))) << r;
    }
}

TEST(SolveAnalysis, PassThatLeavesTheRecordedPivotsStillSolves) {
    // Values of one pattern, pass after pass, with d moving. 3 x 3: the second step's planned
    // pivot is d (left by cancellation) beside 0.2; below the threshold the pass leaves the
    // record, and a record that took the other pivot serves while d stays small. 2 x 2:
    // d = 0 makes the system singular.
    struct Pass {
        double d;
        int32_t code;
        bool pivoted;
    };
    struct Case {
        const char* name;
        int32_t n;
        std::vector<Entry> (*entries)(double d);
        std::vector<Pass> passes;
    };
    const Case cases[] = {
        {"cancelling pivot",
         3,
         [](double d) {
             return std::vector<Entry>{{1, 1, 2},   {1, 2, 2},   {2, 1, 1}, {2, 2, 1 + d},
                                       {2, 3, 0.2}, {3, 2, 0.5}, {3, 3, 1}};
         },
         {{0.5, kSolveOk, false},
          {0.4, kSolveOk, false},
          {1e-6, kSolveOk, true},
          {1e-7, kSolveOk, false},
          {0.5, kSolveOk, true},
          {0.0, kSolveOk, true}}},
        {"singular pass",
         2,
         [](double d) {
             return std::vector<Entry>{{1, 1, 1}, {1, 2, 1}, {2, 1, 1}, {2, 2, 1 + d}};
         },
         {{1.0, kSolveOk, false}, {0.0, kSolveSingular, false}, {0.5, kSolveOk, false}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SolveAnalysis kept;
        for (const Pass& p : c.passes) {
            SCOPED_TRACE(testing::Message() << "d = " << p.d);
            const std::vector<Entry> entries = c.entries(p.d);
            std::vector<double> rhs(static_cast<size_t>(c.n));
            for (int32_t i = 0; i < c.n; ++i) rhs[i] = 1.0 + 2.0 * i;
            SparseMatrix m = Build(c.n, entries, rhs);
            SolveStats stats;
            ASSERT_EQ(SolveMatrix(m, kept, &stats), p.code);
            EXPECT_EQ(stats.pivoted, p.pivoted);
            if (p.code != kSolveOk) {
                for (int32_t i = 1; i <= c.n; ++i) EXPECT_EQ(m.Rhs(i), rhs[i - 1]);
                continue;
            }
            bool singular = false;
            const std::vector<double> ref = DenseSolve(c.n, entries, rhs, singular);
            ASSERT_FALSE(singular);
            for (int32_t j = 1; j <= c.n; ++j)
                EXPECT_NEAR(m.Rhs(j), ref[j - 1], 1e-9 * std::fabs(ref[j - 1]) + 1e-12) << j;
        }
    }
}

TEST(NumericHelpers, ReturnSecondArgumentOnEquality) {
    EXPECT_EQ(MaxD(2.0, 1.0), 2.0);
    EXPECT_EQ(MaxD(1.0, 2.0), 2.0);
    EXPECT_EQ(MinD(2.0, 1.0), 1.0);
    EXPECT_EQ(MinI(-3, 4), -3);
    EXPECT_EQ(MaxI(-3, 4), 4);
    // +0 and -0 compare equal: the second argument comes back.
    EXPECT_TRUE(std::signbit(MaxD(0.0, -0.0)));
    EXPECT_TRUE(std::signbit(MinD(0.0, -0.0)));
    EXPECT_FALSE(std::signbit(MaxD(-0.0, 0.0)));
}

}  // namespace
}  // namespace nolv
