#include "hydraulics/solver/sparse_solver.h"

#ifdef __SSE2__
#include <emmintrin.h>
#endif
#if defined(__x86_64__) && (defined(__GNUC__) || defined(__clang__))
#include <immintrin.h>
#endif

#include <algorithm>
#include <cmath>
#include <new>
#include <stdexcept>
#include <string>

#include "platform/number_text.h"
#include "platform/rt_error.h"
#include "shared/run_log.h"

namespace nolv {

void SparseMatrix::Reset(int32_t n, int32_t room) {
    n_ = n < 0 ? 0 : n;
    lastRow_ = 0;
    refused_ = false;
    val_.clear();
    col_.clear();
    if (room > 0) {
        val_.reserve(static_cast<size_t>(room));
        col_.reserve(static_cast<size_t>(room));
    }
    start_.assign(static_cast<size_t>(n_) + 2, 0);
    rhs_.assign(static_cast<size_t>(n_) + 1, 0.0);
}

void SparseMatrix::CloseRows() {
    // Row 1 starts at entry 1 when it has entries; the marker is one past the last entry.
    start_[static_cast<size_t>(n_) + 1] = start_[1] + Count();
}

size_t SparseMatrix::Bytes() const {
    return val_.capacity() * sizeof(double) + col_.capacity() * sizeof(int32_t) +
           start_.capacity() * sizeof(int32_t) + rhs_.capacity() * sizeof(double);
}

void RefuseCoef(SparseMatrix& m, int32_t row, int32_t column) {
    m.refused_ = true;
    if (row < 1 || row > m.n_ || column < 1 || column > m.n_) Raise(kErrSubscript);
    // An interrupted row would silently lend its entries to the row before.
    Raise(kErrInvalidCall);
}

namespace {

// A planned pivot is kept while its magnitude is at least this fraction of the row's largest,
// each weighted by its column. Larger fractions send passes of light fluids (lines with next to
// no flow) off the plan at hundreds of steps, and the fill-in of those pivots grows the factor
// twentyfold; this one keeps every pass of the benchmark grids on the planned pivots.
constexpr double kPivotThreshold = 0.001;

// Structural test in the caller's row order: 2 for a row without entries, 3 for a row that
// names a variable twice, else 0.
int32_t CheckStructure(const SparseMatrix& m, std::vector<int32_t>& mark) {
    const int32_t n = m.Order(), count = m.Count();
    for (int32_t k = 1; k <= n; ++k) {
        const int32_t first = m.RowStart(k);
        const int32_t last = m.RowStart(k + 1) - 1;
        if (first < 1 || last < first || last > count) return kSolveEmptyRow;
        for (int32_t e = first; e <= last; ++e) {
            const int32_t c = m.Column(e);
            if (c < 1 || c > n) return kSolveEmptyRow;
            if (mark[c] == k) return kSolveDupColumn;
            mark[c] = k;
        }
    }
    return kSolveOk;
}

// Column weights that bring every column's largest magnitude to 1, so that pressures and
// squared flows compare on equal terms when a planned pivot is tested.
std::vector<double> ColumnScales(const SparseMatrix& m) {
    std::vector<double> scale(static_cast<size_t>(m.Order()) + 2, 0.0);
    for (int32_t e = 1; e <= m.Count(); ++e) {
        double& s = scale[m.Column(e)];
        s = std::max(s, std::fabs(m.Value(e)));
    }
    for (double& s : scale) s = s > 0 ? 1.0 / s : 1.0;
    return scale;
}

// Pairing of rows and variables (a variable for every row) whose paired entries are large
// where the pattern allows: a maximum pairing among the entries that are their column's
// largest magnitude first, then among those of at least a tenth and a hundredth of it, then
// among all non-zero entries, then among all (an exact 0 only where the pattern leaves no
// other way). Each stage starts with every unpaired row taking its largest free entry and
// goes on by augmenting paths, which never leave a paired row unpaired. A pairing on the
// pattern alone may plan a pivot on a coefficient far below the others of its column, or 0
// at this pass (a line without flow); the factoriser then leaves its plan and fills in.
// False when the system is structurally singular.
class StagedPairing {
  public:
    bool Pair(const SparseMatrix& m, const std::vector<double>& colScale,
              std::vector<int32_t>& colOfRow) {
        const int32_t n = m.Order(), count = m.Count();
        const size_t sz = static_cast<size_t>(n) + 1;
        scaled_.resize(static_cast<size_t>(count) + 1);
        stage_.resize(static_cast<size_t>(count) + 1);
        for (int32_t e = 1; e <= count; ++e) {
            const double a = std::fabs(m.Value(e)) * colScale[m.Column(e)];
            scaled_[e] = std::isfinite(a) ? a : 0.0;
            int8_t st = 0;
            while (st < kStages - 1 && !(scaled_[e] >= kStageFrom[st])) ++st;
            stage_[e] = st;
        }
        colOfRow.assign(sz, 0);
        rowOfCol_.assign(sz, 0);
        seen_.assign(sz, 0);
        int32_t unpaired = n;
        for (int8_t stage = 0; stage < kStages && unpaired > 0; ++stage) {
            for (int32_t r = 1; r <= n; ++r) {
                if (colOfRow[r]) continue;
                int32_t best = 0;
                double big = -1;
                for (int32_t e = m.RowStart(r); e < m.RowStart(r + 1); ++e) {
                    const int32_t c = m.Column(e);
                    if (stage_[e] <= stage && rowOfCol_[c] == 0 && scaled_[e] > big) {
                        big = scaled_[e];
                        best = c;
                    }
                }
                if (best) {
                    colOfRow[r] = best;
                    rowOfCol_[best] = r;
                    --unpaired;
                }
            }
            // A search that finds no free variable leaves every variable it visited without
            // a path to one for the rest of the stage: later searches skip them.
            std::fill(seen_.begin(), seen_.end(), 0);
            int32_t stamp = 0;
            for (int32_t r = 1; r <= n; ++r)
                if (colOfRow[r] == 0 && Augment(m, r, stage, ++stamp, colOfRow)) --unpaired;
        }
        return unpaired == 0;
    }

  private:
    static constexpr int8_t kStages = 5;
    static constexpr double kStageFrom[kStages] = {1.0, 0.1, 0.01, 1e-300, 0.0};
    static constexpr int32_t kDead = -1;

    // Depth first, iterative: a free variable ends the path at once.
    bool Augment(const SparseMatrix& m, int32_t r0, int8_t stage, int32_t stamp,
                 std::vector<int32_t>& colOfRow) {
        stackRow_.assign(1, r0);
        stackEntry_.assign(1, m.RowStart(r0));
        visited_.clear();
        int32_t found = 0;
        while (!stackRow_.empty() && !found) {
            const int32_t r = stackRow_.back();
            bool pushed = false;
            for (int32_t e = stackEntry_.back(); e < m.RowStart(r + 1); ++e) {
                const int32_t c = m.Column(e);
                if (stage_[e] > stage || seen_[c] == stamp || seen_[c] == kDead) continue;
                seen_[c] = stamp;
                visited_.push_back(c);
                if (rowOfCol_[c] == 0) {
                    found = c;
                    break;
                }
                stackEntry_.back() = e + 1;
                stackRow_.push_back(rowOfCol_[c]);
                stackEntry_.push_back(m.RowStart(rowOfCol_[c]));
                pushed = true;
                break;
            }
            if (!found && !pushed) {
                stackRow_.pop_back();
                stackEntry_.pop_back();
            }
        }
        if (!found) {
            for (int32_t c : visited_) seen_[c] = kDead;
            return false;
        }
        // Flip the path: each row on the stack takes the variable it reached.
        int32_t c = found;
        for (size_t i = stackRow_.size(); i-- > 0;) {
            const int32_t r = stackRow_[i];
            const int32_t prev = colOfRow[r];
            colOfRow[r] = c;
            rowOfCol_[c] = r;
            c = prev;
        }
        return true;
    }

    std::vector<double> scaled_;
    std::vector<int8_t> stage_;
    std::vector<int32_t> rowOfCol_, seen_, stackRow_, stackEntry_, visited_;
};

// Dense updates of the supernodal replay, several entries an instruction where the machine
// has them: t[i] += f * u[i], and t[i] = (t[i] + f * u[i]) + g * v[i]. Each entry takes the
// very operations of the scalar loop, in the same order (a product, then a sum; never fused).
#if defined(__x86_64__) && (defined(__GNUC__) || defined(__clang__))
#define NOLV_AVX_UPDATES 1
// Four entries an instruction on processors with AVX, for the long rows of the dense end.
__attribute__((target("avx"))) void AddScaledWide(double* __restrict t, const double* __restrict u,
                                                  double f, int32_t len) {
    const __m256d ff = _mm256_set1_pd(f);
    int32_t i = 0;
    for (; i + 4 <= len; i += 4)
        _mm256_storeu_pd(t + i, _mm256_add_pd(_mm256_loadu_pd(t + i),
                                              _mm256_mul_pd(ff, _mm256_loadu_pd(u + i))));
    for (; i < len; ++i) t[i] += f * u[i];
}
__attribute__((target("avx"))) void AddScaledTwiceWide(double* __restrict t,
                                                       const double* __restrict u, double f,
                                                       const double* __restrict v, double g,
                                                       int32_t len) {
    const __m256d ff = _mm256_set1_pd(f), gg = _mm256_set1_pd(g);
    int32_t i = 0;
    for (; i + 4 <= len; i += 4) {
        const __m256d a =
            _mm256_add_pd(_mm256_loadu_pd(t + i), _mm256_mul_pd(ff, _mm256_loadu_pd(u + i)));
        _mm256_storeu_pd(t + i, _mm256_add_pd(a, _mm256_mul_pd(gg, _mm256_loadu_pd(v + i))));
    }
    for (; i < len; ++i) t[i] = (t[i] + f * u[i]) + g * v[i];
}
__attribute__((target("avx"))) void AddScaledFourWide(double* __restrict t,
                                                      const double* const* __restrict r,
                                                      const double* m, int32_t len) {
    const __m256d m0 = _mm256_set1_pd(m[0]), m1 = _mm256_set1_pd(m[1]), m2 = _mm256_set1_pd(m[2]),
                  m3 = _mm256_set1_pd(m[3]);
    const double* __restrict r0 = r[0], * __restrict r1 = r[1], * __restrict r2 = r[2], * __restrict r3 = r[3];
    int32_t i = 0;
    for (; i + 4 <= len; i += 4) {
        __m256d a =
            _mm256_add_pd(_mm256_loadu_pd(t + i), _mm256_mul_pd(m0, _mm256_loadu_pd(r0 + i)));
        a = _mm256_add_pd(a, _mm256_mul_pd(m1, _mm256_loadu_pd(r1 + i)));
        a = _mm256_add_pd(a, _mm256_mul_pd(m2, _mm256_loadu_pd(r2 + i)));
        _mm256_storeu_pd(t + i, _mm256_add_pd(a, _mm256_mul_pd(m3, _mm256_loadu_pd(r3 + i))));
    }
    for (; i < len; ++i)
        t[i] = (((t[i] + m[0] * r0[i]) + m[1] * r1[i]) + m[2] * r2[i]) + m[3] * r3[i];
}
bool HasAvx() {
    __builtin_cpu_init();
    return __builtin_cpu_supports("avx");
}
const bool kWideUpdates = HasAvx();
// Rows at least this long take the wide updates.
constexpr int32_t kWideFrom = 16;
#endif

inline void AddScaled(double* __restrict t, const double* __restrict u, double f, int32_t len) {
#ifdef NOLV_AVX_UPDATES
    if (len >= kWideFrom && kWideUpdates) return AddScaledWide(t, u, f, len);
#endif
    int32_t i = 0;
#ifdef __SSE2__
    const __m128d ff = _mm_set1_pd(f);
    for (; i + 2 <= len; i += 2)
        _mm_storeu_pd(t + i, _mm_add_pd(_mm_loadu_pd(t + i), _mm_mul_pd(ff, _mm_loadu_pd(u + i))));
#endif
    for (; i < len; ++i) t[i] += f * u[i];
}
inline void AddScaledTwice(double* __restrict t, const double* __restrict u, double f,
                           const double* __restrict v, double g, int32_t len) {
#ifdef NOLV_AVX_UPDATES
    if (len >= kWideFrom && kWideUpdates) return AddScaledTwiceWide(t, u, f, v, g, len);
#endif
    int32_t i = 0;
#ifdef __SSE2__
    const __m128d ff = _mm_set1_pd(f), gg = _mm_set1_pd(g);
    for (; i + 2 <= len; i += 2) {
        const __m128d a = _mm_add_pd(_mm_loadu_pd(t + i), _mm_mul_pd(ff, _mm_loadu_pd(u + i)));
        _mm_storeu_pd(t + i, _mm_add_pd(a, _mm_mul_pd(gg, _mm_loadu_pd(v + i))));
    }
#endif
    for (; i < len; ++i) t[i] = (t[i] + f * u[i]) + g * v[i];
}

// t[i] = (((t[i] + m[0] * r[0][i]) + m[1] * r[1][i]) + m[2] * r[2][i]) + m[3] * r[3][i]: four
// rows' updates in their order, each entry loaded and stored once.
inline void AddScaledFour(double* __restrict t, const double* const* r, const double* m,
                          int32_t len) {
#ifdef NOLV_AVX_UPDATES
    if (len >= kWideFrom && kWideUpdates) return AddScaledFourWide(t, r, m, len);
#endif
    const double* __restrict r0 = r[0], * __restrict r1 = r[1], * __restrict r2 = r[2], * __restrict r3 = r[3];
    int32_t i = 0;
#ifdef __SSE2__
    const __m128d m0 = _mm_set1_pd(m[0]), m1 = _mm_set1_pd(m[1]), m2 = _mm_set1_pd(m[2]),
                  m3 = _mm_set1_pd(m[3]);
    for (; i + 2 <= len; i += 2) {
        __m128d a = _mm_add_pd(_mm_loadu_pd(t + i), _mm_mul_pd(m0, _mm_loadu_pd(r0 + i)));
        a = _mm_add_pd(a, _mm_mul_pd(m1, _mm_loadu_pd(r1 + i)));
        a = _mm_add_pd(a, _mm_mul_pd(m2, _mm_loadu_pd(r2 + i)));
        _mm_storeu_pd(t + i, _mm_add_pd(a, _mm_mul_pd(m3, _mm_loadu_pd(r3 + i))));
    }
#endif
    for (; i < len; ++i)
        t[i] = (((t[i] + m[0] * r0[i]) + m[1] * r1[i]) + m[2] * r2[i]) + m[3] * r3[i];
}

// t[i] = w[at[i]] and back, four entries a round.
inline void Gather(double* __restrict t, const double* __restrict w, const int32_t* __restrict at,
                   int32_t n) {
    int32_t i = 0;
    for (; i + 4 <= n; i += 4) {
        const double a = w[at[i]], b = w[at[i + 1]], c = w[at[i + 2]], d = w[at[i + 3]];
        t[i] = a, t[i + 1] = b, t[i + 2] = c, t[i + 3] = d;
    }
    for (; i < n; ++i) t[i] = w[at[i]];
}
inline void Scatter(double* __restrict w, const double* __restrict t, const int32_t* __restrict at,
                    int32_t n) {
    int32_t i = 0;
    for (; i + 4 <= n; i += 4) {
        w[at[i]] = t[i], w[at[i + 1]] = t[i + 1], w[at[i + 2]] = t[i + 2], w[at[i + 3]] = t[i + 3];
    }
    for (; i < n; ++i) w[at[i]] = t[i];
}

// The multiplier of position j of the work row w, which it takes out of the row, adding its
// share to the right-hand side b.
inline double TakeMultiplier(double* w, const double* y, int32_t j, double& b) {
    const double f = -w[j];
    w[j] = 0.0;
    b += f * y[j];
    return f;
}

// TakeMultiplier that also appends the multiplier to `kept` when kKeep: the record another
// right-hand side is eliminated with (SolveAnalysis::SolveRhs).
template <bool kKeep>
inline double TakeMultiplierKept(double* w, const double* y, int32_t j, double& b, double*& kept) {
    const double f = TakeMultiplier(w, y, j, b);
    if constexpr (kKeep) *kept++ = f;
    return f;
}

// Eliminates positions lo..hi (hi <= h1) of the work row w, whose positions of row h1 are
// gathered in t (nt of them). Row j's factor values start at val + start[j]: the positions
// j + 1 .. h1, then those of row h1. Two rows a sweep: the second multiplier is final once
// the first row has updated its position. Every entry takes the multipliers of its column
// in ascending order, as a row-by-row elimination does. Returns the right-hand side b
// after the run.
template <bool kKeep>
inline double EliminateRun(double* __restrict w, double* __restrict t, const double* yv, double b,
                           const double* val, const int32_t* start, int32_t lo, int32_t hi,
                           int32_t h1, int32_t nt, double*& kept) {
    int32_t j = lo;
    // Four rows a sweep while four remain: the multipliers of the later rows are final once
    // the earlier ones have updated their positions, taken in order.
    for (; j + 3 <= hi; j += 4) {
        const double* r[4] = {val + start[j], val + start[j + 1], val + start[j + 2],
                              val + start[j + 3]};
        double m[4];
        m[0] = TakeMultiplierKept<kKeep>(w, yv, j, b, kept);
        w[j + 1] += m[0] * r[0][0];
        m[1] = TakeMultiplierKept<kKeep>(w, yv, j + 1, b, kept);
        w[j + 2] = (w[j + 2] + m[0] * r[0][1]) + m[1] * r[1][0];
        m[2] = TakeMultiplierKept<kKeep>(w, yv, j + 2, b, kept);
        w[j + 3] = ((w[j + 3] + m[0] * r[0][2]) + m[1] * r[1][1]) + m[2] * r[2][0];
        m[3] = TakeMultiplierKept<kKeep>(w, yv, j + 3, b, kept);
        const int32_t tri = h1 - j;
        const double* tri4[4] = {r[0] + 3, r[1] + 2, r[2] + 1, r[3]};
        AddScaledFour(w + j + 4, tri4, m, tri - 3);
        const double* tail4[4] = {r[0] + tri, r[1] + tri - 1, r[2] + tri - 2, r[3] + tri - 3};
        AddScaledFour(t, tail4, m, nt);
    }
    for (; j < hi; j += 2) {
        const double f = TakeMultiplierKept<kKeep>(w, yv, j, b, kept);
        const double* u = val + start[j];
        const int32_t tri = h1 - j;
        w[j + 1] += f * u[0];
        const double g = TakeMultiplierKept<kKeep>(w, yv, j + 1, b, kept);
        const double* v = val + start[j + 1];
        AddScaledTwice(w + j + 2, u + 1, f, v, g, tri - 1);
        AddScaledTwice(t, u + tri, f, v + tri - 1, g, nt);
    }
    if (j == hi) {
        const double f = TakeMultiplierKept<kKeep>(w, yv, j, b, kept);
        const double* u = val + start[j];
        const int32_t tri = h1 - j;
        AddScaled(w + j + 1, u, f, tri);
        AddScaled(t, u + tri, f, nt);
    }
    return b;
}

// Working storage of one factorisation. Positions and variables run 1..n; position k is the
// pivot of step k. The list of positions holding entries of the work row is singly linked in
// ascending order with n + 1 as both head and end marker.
struct Factoriser {
    int32_t n;
    int32_t head;
    std::vector<int32_t> rowAt;   // row eliminated at step k
    std::vector<int32_t> colAt;   // variable at position
    std::vector<int32_t> posOf;   // position of variable
    std::vector<double> work;     // row being eliminated, by position; zero between rows
    std::vector<int32_t> next;    // list links
    std::vector<int32_t> mark;    // step whose list holds the position
    std::vector<int32_t> fStart;  // factor row starts, 0-based into fCol/fVal
    std::vector<int32_t> fCol;    // variable of each factor entry
    // Position of each factor entry as of swap count rowSwaps[k] of its row: pivots that
    // leave the plan swap two positions, and a row is brought up to date when next used.
    std::vector<int32_t> fPos, rowSwaps;
    int32_t swaps = 0;
    std::vector<double> fVal;
    std::vector<double> y;         // transformed right-hand side, by position
    std::vector<double> colScale;  // weight of each variable in the planned-pivot test
    // Step k's factor row names only variables of step k - 1's: once k - 1 has been
    // eliminated from a row, k finds all its positions listed already.
    std::vector<char> within;
    // Step k's factor row is position k + 1 followed by step k + 1's row: steps k .. j of
    // such a run eliminate from a row as one dense triangle over step j's positions, gathered
    // in tail.
    std::vector<char> runNext;
    std::vector<double> tail;
    std::vector<int32_t> rowOfVar;  // latest step whose factor row names the variable
    // When recording: the listed variables of every step before its pivot is chosen, in list
    // order, and whether the list began with the planned position.
    bool record = false;
    std::vector<int32_t> candStart, candCol, lStart, lPos;
    std::vector<char> planned;

    explicit Factoriser(int32_t order) : n(order), head(order + 1) {
        const size_t sz = static_cast<size_t>(n) + 2;
        rowAt.resize(sz);
        colAt.resize(sz);
        posOf.resize(sz);
        for (int32_t i = 0; i <= n + 1; ++i) rowAt[i] = colAt[i] = posOf[i] = i;
        work.assign(sz, 0.0);
        next.assign(sz, head);
        mark.assign(sz, 0);
        fStart.assign(sz, 0);
        y.assign(sz, 0.0);
        within.assign(sz, 0);
        runNext.assign(sz, 0);
        tail.assign(sz, 0.0);
        rowOfVar.assign(sz, 0);
        rowSwaps.assign(sz, 0);
        fCol.reserve(4 * static_cast<size_t>(n));
        fPos.reserve(4 * static_cast<size_t>(n));
        fVal.reserve(4 * static_cast<size_t>(n));
    }

    size_t Bytes() const {
        return (rowAt.capacity() + colAt.capacity() + posOf.capacity() + next.capacity() +
                mark.capacity() + fStart.capacity() + fCol.capacity() + rowOfVar.capacity() +
                fPos.capacity() + rowSwaps.capacity()) *
                   sizeof(int32_t) +
               (work.capacity() + y.capacity() + fVal.capacity() + tail.capacity()) *
                   sizeof(double) +
               within.capacity() + runNext.capacity();
    }

    // Makes room for a factor of `entries` entries (and the lists a recording keeps of it).
    void Expect(int64_t entries) {
        const size_t e = static_cast<size_t>(std::max<int64_t>(entries, 0));
        fCol.reserve(e);
        fPos.reserve(e);
        fVal.reserve(e);
        candCol.reserve(e + static_cast<size_t>(n));
        lPos.reserve(e);
    }

    // Plans step k to take row order[k - 1] with its matched column as pivot.
    void Plan(const std::vector<int32_t>& order, const std::vector<int32_t>& colOfRow) {
        for (int32_t k = 1; k <= n; ++k) {
            rowAt[k] = order[static_cast<size_t>(k) - 1];
            colAt[k] = colOfRow[rowAt[k]];
            posOf[colAt[k]] = k;
        }
    }

    // Largest weighted magnitude of the listed positions from h on.
    double ScaledMax(int32_t h) const {
        double big = 0;
        for (int32_t q = h; q != head; q = next[q])
            big = std::max(big, std::fabs(work[q]) * colScale[colAt[q]]);
        return big;
    }

    // Lists position u in step k's list, which is ascending: the search starts at the last
    // position listed from the same factor row when u lies beyond it, else at h.
    void List(int32_t u, int32_t k, int32_t h, int32_t& lastIns) {
        int32_t s = u > lastIns ? lastIns : h;
        while (next[s] < u) s = next[s];
        next[u] = next[s];
        next[s] = u;
        mark[u] = k;
        lastIns = u;
    }

    // Brings the positions of step h's factor row up to date.
    void Current(int32_t h) {
        if (rowSwaps[h] == swaps) return;
        for (int32_t e = fStart[h]; e < fStart[h + 1]; ++e) fPos[e] = posOf[fCol[e]];
        rowSwaps[h] = swaps;
    }

    int32_t Factorise(const SparseMatrix& m);
    // Releases what only the elimination itself uses.
    void ReleaseWork() {
        for (std::vector<int32_t>* v : {&next, &mark, &fPos, &rowSwaps, &rowOfVar})
            std::vector<int32_t>().swap(*v);
        for (std::vector<double>* v : {&work, &tail}) std::vector<double>().swap(*v);
        for (std::vector<char>* v : {&within, &runNext}) std::vector<char>().swap(*v);
    }
    void BackSubstitute();
};

int32_t Factoriser::Factorise(const SparseMatrix& m) {
    for (int32_t k = 1; k <= n; ++k) {
        const int32_t row = rowAt[k];
        next[head] = head;

        // Load the row (its structure was checked before).
        for (int32_t e = m.RowStart(row + 1) - 1; e >= m.RowStart(row); --e) {
            const int32_t p = posOf[m.Column(e)];
            int32_t prev = head;
            while (next[prev] < p) prev = next[prev];
            next[p] = next[prev];
            next[prev] = p;
            mark[p] = k;
            work[p] = m.Value(e);
        }

        // Eliminate the positions already pivoted, fill-in included, in ascending order.
        double b = m.Rhs(row);
        int32_t h = next[head];
        while (h < k) {
            Current(h);
            const int32_t* __restrict fp = fPos.data();
            const double* __restrict fv = fVal.data();
            const bool listed = within[h] && mark[h - 1] == k;
            int32_t hEnd = h;
            while (hEnd + 1 < k && runNext[hEnd]) ++hEnd;
            if (hEnd > h) {
                // Row h lists every position of the run.
                for (int32_t e = fStart[h], lastIns = h; !listed && e < fStart[h + 1]; ++e) {
                    if (mark[fp[e]] != k) List(fp[e], k, h, lastIns);
                }
                if (record)
                    for (int32_t j = h; j <= hEnd; ++j) lPos.push_back(j);
                Current(hEnd);
                const int32_t* tp = fPos.data() + fStart[hEnd];
                const int32_t nt = fStart[hEnd + 1] - fStart[hEnd];
                double* t = tail.data();
                Gather(t, work.data(), tp, nt);
                double* noRecord = nullptr;
                b = EliminateRun<false>(work.data(), t, y.data(), b, fVal.data(), fStart.data(), h,
                                        hEnd, hEnd, nt, noRecord);
                Scatter(work.data(), t, tp, nt);
                h = next[hEnd];
                continue;
            }
            if (record) lPos.push_back(h);
            const double f = TakeMultiplier(work.data(), y.data(), h, b);
            int32_t lastIns = h;
            const int32_t fe = fStart[h + 1];
            if (listed) {
                double* __restrict wk = work.data();
                int32_t e = fStart[h];
                for (; e + 2 <= fe; e += 2) {
                    wk[fp[e]] += f * fv[e];
                    wk[fp[e + 1]] += f * fv[e + 1];
                }
                if (e < fe) wk[fp[e]] += f * fv[e];
                h = next[h];
                continue;
            }
            for (int32_t e = fStart[h]; e < fe; ++e) {
                const int32_t u = fp[e];
                if (mark[u] != k) List(u, k, h, lastIns);
                work[u] += f * fv[e];
            }
            h = next[h];
        }
        if (record) lStart[k + 1] = static_cast<int32_t>(lPos.size());
        if (h == head) return kSolveSingular;
        if (record) {
            for (int32_t q = h; q != head; q = next[q]) candCol.push_back(colAt[q]);
            candStart[k + 1] = static_cast<int32_t>(candCol.size());
            planned[k] = h == k;
        }

        // Pivot: the planned position k while it is large enough, else the largest magnitude
        // of the row (among equals the lowest position).
        int32_t u = h, prevU = 0, t = 0;
        double best = std::fabs(work[h]);
        for (int32_t prev = h, q = next[h]; q != head; prev = q, q = next[q]) {
            ++t;
            const double a = std::fabs(work[q]);
            if (a > best) {
                best = a;
                u = q;
                prevU = prev;
            }
        }
        if (best == 0.0) return kSolveSingular;
        if (h == k && u != k &&
            std::fabs(work[k]) * colScale[colAt[k]] >= kPivotThreshold * ScaledMax(h)) {
            u = k;
        }

        int32_t listStart;
        if (h == k || h == u) {
            listStart = next[h];
        } else {
            next[prevU] = next[u];
            listStart = h;
        }

        if (u != k) ++swaps;
        const double w = 1.0 / work[u];
        work[u] = work[k];
        std::swap(colAt[k], colAt[u]);
        posOf[colAt[k]] = k;
        posOf[colAt[u]] = u;
        work[k] = 0.0;
        y[k] = b * w;

        bool inPrevious = k > 1;
        for (int32_t q = listStart; q != head; q = next[q]) {
            const int32_t v = colAt[q];
            inPrevious = inPrevious && rowOfVar[v] == k - 1;
            rowOfVar[v] = k;
            fCol.push_back(v);
            fPos.push_back(q);
            fVal.push_back(w * work[q]);
            work[q] = 0.0;
        }
        within[k] = inPrevious;
        rowSwaps[k] = swaps;
        fStart[k + 1] = fStart[k] + t;
        if (k > 1 && fStart[k] - fStart[k - 1] == t + 1 && fCol[fStart[k - 1]] == colAt[k]) {
            bool same = true;
            for (int32_t i = 0; same && i < t; ++i)
                same = fCol[fStart[k - 1] + 1 + i] == fCol[fStart[k] + i];
            runNext[k - 1] = same;
        }
    }
    return kSolveOk;
}

void Factoriser::BackSubstitute() {
    for (int32_t k = n; k >= 1; --k) {
        double x = y[k];
        const int32_t fe = fStart[k + 1];
        for (int32_t e = fStart[k]; e < fe; ++e) x -= fVal[e] * y[posOf[fCol[e]]];
        y[k] = x;
    }
}

int32_t SolveFault(int number, const std::string& description) {
    RunLog("Error! In solving matrix = " + IntText(number) + " : " + description);
    return number == kErrOutOfMemory ? kSolveNoRoom : kSolveFault;
}
int32_t SolveFault(int number) {
    return SolveFault(number, RtErrorDescription(number));
}

}  // namespace

SymmetricGraph PairedGraph(const SparseMatrix& m, const std::vector<int32_t>& rowOfCol) {
    const int32_t n = m.Order();
    std::vector<int32_t> degree(static_cast<size_t>(n) + 1, 0);
    for (int32_t r = 1; r <= n; ++r)
        for (int32_t e = m.RowStart(r); e < m.RowStart(r + 1); ++e) {
            const int32_t j = rowOfCol[m.Column(e)];
            if (j == r) continue;
            ++degree[r - 1];
            ++degree[j - 1];
        }
    SymmetricGraph g;
    g.start.assign(static_cast<size_t>(n) + 1, 0);
    for (int32_t i = 0; i < n; ++i) g.start[i + 1] = g.start[i] + degree[i];
    g.adj.resize(static_cast<size_t>(g.start[n]));
    std::vector<int32_t> fill(g.start.begin(), g.start.end() - 1);
    for (int32_t r = 1; r <= n; ++r)
        for (int32_t e = m.RowStart(r); e < m.RowStart(r + 1); ++e) {
            const int32_t j = rowOfCol[m.Column(e)];
            if (j == r) continue;
            g.adj[fill[r - 1]++] = j - 1;
            g.adj[fill[j - 1]++] = r - 1;
        }
    // Sorted and without repeats, as the ordering libraries prefer.
    int32_t out = 0;
    for (int32_t i = 0; i < n; ++i) {
        const int32_t from = g.start[i], to = g.start[i + 1];
        std::sort(g.adj.begin() + from, g.adj.begin() + to);
        g.start[i] = out;
        for (int32_t e = from; e < to; ++e)
            if (e == from || g.adj[e] != g.adj[e - 1]) g.adj[out++] = g.adj[e];
    }
    g.start[n] = out;
    g.adj.resize(static_cast<size_t>(out));
    return g;
}

namespace {

// Rows in elimination order (1-based), or empty when the ordering gave none. *fill receives
// the factor entries the order plans where the ordering tells them, else 0.
std::vector<int32_t> OrderRows(const SparseMatrix& m, const std::vector<int32_t>& rowOfCol,
                               const RowOrdering& ordering, int64_t* fill) {
    *fill = 0;
    // The paired system has every row's matched column on the diagonal.
    std::vector<int32_t> perm =
        ordering ? ordering(m, rowOfCol) : MinimumDegreeOrder(PairedGraph(m, rowOfCol), fill);
    if (perm.size() != static_cast<size_t>(m.Order())) return {};
    for (int32_t& r : perm) ++r;
    return perm;
}

// Marks a pass whose pivots differ from the recorded ones.
constexpr int32_t kNeedPivoting = -1;

}  // namespace

// The analysis of one pattern: the pattern, the pairing and order it was made for, and the
// trace of one factorisation with pivoting (row, pivot and candidates of every step, the
// structure of the factors by final position). A pass with the same pattern and pairing
// replays the trace on its own values, taking every pivot decision again; while they agree
// the result is the one the pivoting factoriser gives, operation for operation.
struct SolveAnalysis::Impl {
    bool valid = false;
    int32_t n = 0;
    std::vector<int32_t> start, col;       // the pattern analysed
    std::vector<int32_t> colOfRow, order;  // pairing and order of the trace
    // Factor entries to make room for in the next factorisation: those of the last trace, or
    // those the order plans (0: not known).
    int64_t expectedFill = 0;
    std::vector<int32_t> rowAt, colAt, posOf;  // [1..n], pivots as factorised
    std::vector<int32_t> entPos;               // final position of the variable of entry e
    // Listed positions of each step in list order. A step that pivoted on its planned
    // position k lists k and then its factor row: only the lists of other steps are kept,
    // candPos[candStart[k]] .. candPos[candStart[k + 1] - 1].
    std::vector<int32_t> candStart, candPos;
    std::vector<char> planned;          // kPlanned: the list began at the plan; kOwnList: kept list
    std::vector<int32_t> uStart, uPos;  // factor row of each step, factoriser's order
    // Supernodes: runs of positions k..last[k] whose factor rows are the next position and
    // the row of the next, so every row of a run is a dense triangle over the last row. A
    // row's values are kept in run order (the positions after k in the run, then the last row
    // in factoriser's order); slot[e] is where entry e of the factoriser's row is kept.
    std::vector<int32_t> last, slot;
    // Eliminated positions of each step as ascending runs lo..hi within one supernode.
    std::vector<int32_t> segStart, segs;
    size_t widest = 0;      // longest factor row
    size_t eliminated = 0;  // eliminated positions of all steps (the segments' lengths)

    static constexpr char kPlanned = 1, kOwnList = 2;

    void Record(const SparseMatrix& m, Factoriser& f);
    void FindSupernodes(const std::vector<int32_t>& lStart, const std::vector<int32_t>& lPos);
    // With kKeep the multipliers and the pivots' reciprocals are kept in v for RhsReplay.
    template <bool kKeep>
    int32_t Replay(const SparseMatrix& m, const std::vector<double>& colScale, Values& v);
    // The elimination the last kept replay made, on m's right-hand side alone.
    void RhsReplay(const SparseMatrix& m, Values& v) const;
    void BackSubstitute(Values& v) const;
    // Forgets the trace, keeping the pattern, pairing and order it was made for.
    void DropTrace();
    size_t Bytes() const {
        return (start.capacity() + col.capacity() + colOfRow.capacity() + order.capacity() +
                rowAt.capacity() + colAt.capacity() + posOf.capacity() + entPos.capacity() +
                candStart.capacity() + candPos.capacity() + uStart.capacity() + uPos.capacity() +
                last.capacity() + slot.capacity() + segStart.capacity() + segs.capacity()) *
                   sizeof(int32_t) +
               planned.capacity();
    }
};

// Values of one replay: factor entries, work row, transformed right-hand side and the dense
// copy of a supernode's last row. One set serves every kept pattern; it is released while
// the factoriser runs.
struct SolveAnalysis::Values {
    std::vector<double> uVal, work, y, tail;
    // Of a kept replay: its multipliers in the order it took them, its pivots' reciprocals.
    std::vector<double> mult, inv;

    void Fit(const Impl& a, bool keep) {
        const size_t sz = static_cast<size_t>(a.n) + 2;
        if (uVal.size() < a.uPos.size()) uVal.resize(a.uPos.size());
        if (keep && mult.size() < a.eliminated) mult.resize(a.eliminated);
        if (keep && inv.size() < sz) inv.resize(sz);
        // The work row is zero between rows and after every replay.
        if (work.size() < sz) work.resize(sz, 0.0);
        if (y.size() < sz) y.resize(sz);
        if (tail.size() < a.widest + 1) tail.resize(a.widest + 1);
    }
    void Release() { *this = Values(); }
    size_t Bytes() const {
        return (uVal.capacity() + work.capacity() + y.capacity() + tail.capacity() +
                mult.capacity() + inv.capacity()) *
               sizeof(double);
    }
};

void SolveAnalysis::Impl::DropTrace() {
    valid = false;
    for (std::vector<int32_t>* v : {&rowAt, &colAt, &posOf, &entPos, &candStart, &candPos, &uStart,
                                    &uPos, &last, &slot, &segStart, &segs})
        std::vector<int32_t>().swap(*v);
    std::vector<char>().swap(planned);
    widest = 0;
    eliminated = 0;
}

// Takes the trace of a solved factorisation over, by final position, releasing the
// factoriser's storage as it goes (it keeps only its solution and positions).
void SolveAnalysis::Impl::Record(const SparseMatrix& m, Factoriser& f) {
    n = f.n;
    const size_t sz = static_cast<size_t>(n) + 2;
    rowAt = std::move(f.rowAt);
    colAt = std::move(f.colAt);
    posOf = f.posOf;
    planned = std::move(f.planned);
    std::vector<double>().swap(f.fVal);
    uStart.assign(sz, 0);
    for (int32_t k = 1; k <= n + 1; ++k) uStart[k] = f.fStart[k];
    uPos.resize(f.fCol.size());
    for (size_t i = 0; i < uPos.size(); ++i) uPos[i] = posOf[f.fCol[i]];
    std::vector<int32_t>().swap(f.fCol);
    // Lists that are not the pivot followed by the factor row are kept as they were.
    candStart.assign(sz, 0);
    int32_t kept = 0;
    for (int32_t k = 1; k <= n; ++k) {
        const int32_t c0 = f.candStart[k], c1 = f.candStart[k + 1];
        bool own = c1 - c0 != 1 + uStart[k + 1] - uStart[k] || posOf[f.candCol[c0]] != k;
        for (int32_t i = c0 + 1; !own && i < c1; ++i)
            own = posOf[f.candCol[i]] != uPos[uStart[k] + (i - c0 - 1)];
        candStart[k] = kept;
        if (own) {
            planned[k] |= kOwnList;
            for (int32_t i = c0; i < c1; ++i) f.candCol[kept++] = posOf[f.candCol[i]];
        }
    }
    candStart[n + 1] = kept;
    candPos.assign(f.candCol.begin(), f.candCol.begin() + kept);
    std::vector<int32_t>().swap(f.candCol);
    std::vector<int32_t>().swap(f.candStart);
    entPos.resize(static_cast<size_t>(m.Count()));
    for (int32_t e = 1; e <= m.Count(); ++e) entPos[e - 1] = posOf[m.Column(e)];

    // Positions below k are pivots already: the factoriser's positions are final there.
    FindSupernodes(f.lStart, f.lPos);
    std::vector<int32_t>().swap(f.lPos);
    valid = true;
}

void SolveAnalysis::Impl::FindSupernodes(const std::vector<int32_t>& lStart,
                                         const std::vector<int32_t>& lPos) {
    const size_t sz = static_cast<size_t>(n) + 2;
    std::vector<int32_t> mark(sz, 0), index(sz, 0);
    last.assign(sz, 0);
    widest = 0;
    for (int32_t k = n; k >= 1; --k) {
        last[k] = k;
        const int32_t u0 = uStart[k], u1 = uStart[k + 1];
        widest = std::max(widest, static_cast<size_t>(u1 - u0));
        if (k == n || u1 - u0 != uStart[k + 2] - u1 + 1) continue;
        bool same = false;
        for (int32_t e = u0; e < u1; ++e) {
            mark[uPos[e]] = k;
            same = same || uPos[e] == k + 1;
        }
        for (int32_t e = u1; same && e < uStart[k + 2]; ++e) same = mark[uPos[e]] == k;
        if (same) last[k] = last[k + 1];
    }
    slot.resize(uPos.size());
    for (int32_t k = 1; k <= n; ++k) {
        const int32_t h1 = last[k], tri = h1 - k;
        for (int32_t e = uStart[h1]; e < uStart[h1 + 1]; ++e) index[uPos[e]] = e - uStart[h1];
        for (int32_t e = uStart[k]; e < uStart[k + 1]; ++e) {
            const int32_t p = uPos[e];
            slot[e] = uStart[k] + (p <= h1 ? p - k - 1 : tri + index[p]);
        }
    }
    segStart.assign(sz, 0);
    segs.clear();
    eliminated = 0;
    for (int32_t k = 1; k <= n; ++k) {
        segStart[k] = static_cast<int32_t>(segs.size() / 2);
        const int32_t l1 = lStart[k + 1];
        for (int32_t l = lStart[k]; l < l1;) {
            const int32_t h = lPos[l];
            int32_t hi = std::min(last[h], k - 1);
            if (hi <= h || l + (hi - h) >= l1 || lPos[l + (hi - h)] != hi) hi = h;
            segs.push_back(h);
            segs.push_back(hi);
            eliminated += static_cast<size_t>(hi - h + 1);
            l += hi - h + 1;
        }
    }
    segStart[n + 1] = static_cast<int32_t>(segs.size() / 2);
}

// The recorded elimination on this system's values. Every pivot is chosen again by the
// factoriser's rule; kNeedPivoting as soon as one differs from the trace.
template <bool kKeep>
int32_t SolveAnalysis::Impl::Replay(const SparseMatrix& m, const std::vector<double>& colScale,
                                    Values& v) {
    v.Fit(*this, kKeep);
    double* kept = kKeep ? v.mult.data() : nullptr;
    double* __restrict w = v.work.data();
    double* __restrict t = v.tail.data();
    double* __restrict val = v.uVal.data();
    double* __restrict yv = v.y.data();
    const int32_t* __restrict pos = uPos.data();
    for (int32_t k = 1; k <= n; ++k) {
        const int32_t row = rowAt[k];
        const int32_t e1 = m.start_[static_cast<size_t>(row) + 1];
        for (int32_t e = m.start_[static_cast<size_t>(row)]; e < e1; ++e)
            w[entPos[e - 1]] = m.val_[e - 1];

        // Each eliminated position adds its factor row times its multiplier; a run of a
        // supernode updates the triangle in place and the common last row in a dense copy.
        // Every entry still takes the multipliers of its column in ascending order.
        double b = m.rhs_[static_cast<size_t>(row)];
        for (int32_t s = segStart[k]; s < segStart[k + 1]; ++s) {
            const int32_t lo = segs[2 * s], hi = segs[2 * s + 1];
            const int32_t h1 = last[lo];
            const int32_t* tailPos = pos + uStart[h1];
            const int32_t nt = uStart[h1 + 1] - uStart[h1];
            if (lo == hi) {
                const double f = TakeMultiplierKept<kKeep>(w, yv, lo, b, kept);
                const double* u = val + uStart[lo];
                const int32_t tri = h1 - lo;
                AddScaled(w + lo + 1, u, f, tri);
                u += tri;
                int32_t i = 0;
                for (; i + 4 <= nt; i += 4) {
                    w[tailPos[i]] += f * u[i];
                    w[tailPos[i + 1]] += f * u[i + 1];
                    w[tailPos[i + 2]] += f * u[i + 2];
                    w[tailPos[i + 3]] += f * u[i + 3];
                }
                for (; i < nt; ++i) w[tailPos[i]] += f * u[i];
                continue;
            }
            Gather(t, w, tailPos, nt);
            b = EliminateRun<kKeep>(w, t, yv, b, val, uStart.data(), lo, hi, h1, nt, kept);
            Scatter(w, t, tailPos, nt);
        }

        // The largest magnitude in list order (among equals the first); the planned
        // position while it passes the threshold test.
        // The list: its first position p0, then cand[0 .. nc - 1].
        int32_t p0 = k, nc = uStart[k + 1] - uStart[k];
        const int32_t* cand = pos + uStart[k];
        if (planned[k] & kOwnList) {
            const int32_t c0 = candStart[k];
            p0 = candPos[c0];
            cand = candPos.data() + c0 + 1;
            nc = candStart[k + 1] - c0 - 1;
        }
        int32_t at = -1;
        double best = std::fabs(w[p0]);
        for (int32_t i = 0; i < nc; ++i) {
            const double a = std::fabs(w[cand[i]]);
            if (a > best) {
                best = a;
                at = i;
            }
        }
        int32_t pivot = at < 0 ? p0 : cand[at];
        if (best != 0.0 && (planned[k] & kPlanned) && at >= 0) {
            double big = std::max(0.0, std::fabs(w[p0]) * colScale[colAt[p0]]);
            for (int32_t i = 0; i < nc; ++i)
                big = std::max(big, std::fabs(w[cand[i]]) * colScale[colAt[cand[i]]]);
            if (std::fabs(w[p0]) * colScale[colAt[p0]] >= kPivotThreshold * big) pivot = p0;
        }
        if (best == 0.0 || pivot != k) {
            w[p0] = 0.0;
            for (int32_t i = 0; i < nc; ++i) w[cand[i]] = 0.0;
            // Up to here the factoriser made the same steps: it finds the row empty too.
            return best == 0.0 ? kSolveSingular : kNeedPivoting;
        }

        const double inv = 1.0 / w[k];
        yv[k] = b * inv;
        if constexpr (kKeep) v.inv[k] = inv;
        const int32_t h1 = last[k], tri = h1 - k;
        double* out = val + uStart[k];
        const int32_t* tailPos = pos + uStart[h1];
        const int32_t nt = uStart[h1 + 1] - uStart[h1];
        if (planned[k] & kOwnList) {
            for (int32_t q = 0; q < tri; ++q) out[q] = inv * w[k + 1 + q];
            out += tri;
            for (int32_t i = 0; i < nt; ++i) out[i] = inv * w[tailPos[i]];
            w[p0] = 0.0;
            for (int32_t i = 0; i < nc; ++i) w[cand[i]] = 0.0;
            continue;
        }
        // The list is the pivot and the factor row, the positions just taken out: emptied
        // as they go.
        w[k] = 0.0;
        for (int32_t q = 0; q < tri; ++q) {
            out[q] = inv * w[k + 1 + q];
            w[k + 1 + q] = 0.0;
        }
        out += tri;
        for (int32_t i = 0; i < nt; ++i) {
            out[i] = inv * w[tailPos[i]];
            w[tailPos[i]] = 0.0;
        }
    }
    return kSolveOk;
}

void SolveAnalysis::Impl::RhsReplay(const SparseMatrix& m, Values& v) const {
    // Each step's right-hand side takes the multipliers of its eliminated positions in the
    // order the replay took them: the operations of the replay on it, one for one.
    const double* f = v.mult.data();
    double* yv = v.y.data();
    for (int32_t k = 1; k <= n; ++k) {
        double b = m.rhs_[static_cast<size_t>(rowAt[k])];
        for (int32_t s = segStart[k]; s < segStart[k + 1]; ++s)
            for (int32_t j = segs[2 * s], hi = segs[2 * s + 1]; j <= hi; ++j) b += *f++ * yv[j];
        yv[k] = b * v.inv[k];
    }
}

void SolveAnalysis::Impl::BackSubstitute(Values& v) const {
    std::vector<double>& y = v.y;
    for (int32_t k = n; k >= 1; --k) {
        double x = y[k];
        const int32_t ue = uStart[k + 1];
        for (int32_t e = uStart[k]; e < ue; ++e) x -= v.uVal[slot[e]] * y[uPos[e]];
        y[k] = x;
    }
}

SolveAnalysis::SolveAnalysis(RowOrdering ordering)
    : values_(std::make_unique<Values>()), ordering_(std::move(ordering)) {}
SolveAnalysis::~SolveAnalysis() = default;

void SolveAnalysis::Clear() {
    kept_ = nullptr;
    slots_.clear();
    values_->Release();
}
void SolveAnalysis::Restart() {
    kept_ = nullptr;
    for (std::unique_ptr<Impl>& a : slots_) a->DropTrace();
    values_->Release();
}
int32_t SolveAnalysis::Analyses() const {
    return analyses_;
}
int32_t SolveAnalysis::PivotedPasses() const {
    return pivoted_;
}

namespace {
constexpr size_t kPatternSlots = 3;
}

int32_t SolveAnalysis::Solve(SparseMatrix& m, SolveStats* stats) {
    return SolveKeeping(m, stats, false);
}

int32_t SolveAnalysis::SolveKeepingRhsRecord(SparseMatrix& m) {
    return SolveKeeping(m, nullptr, true);
}

int32_t SolveAnalysis::SolveRhs(SparseMatrix& m) {
    if (kept_ == nullptr || slots_.front().get() != kept_ || m.refused_ ||
        kept_->start != m.start_ || kept_->col != m.col_)
        return SolveKeeping(m, nullptr, true);
    kept_->RhsReplay(m, *values_);
    kept_->BackSubstitute(*values_);
    return TakeSolution(m, values_->y, kept_->posOf);
}

int32_t SolveAnalysis::TakeSolution(SparseMatrix& m, const std::vector<double>& y,
                                    const std::vector<int32_t>& posOf) {
    // A pivot too small to invert, or a coefficient that was already inf or NaN, leaves no
    // usable solution: an overflow, and the right-hand side is kept.
    for (int32_t k = 1; k <= m.n_; ++k)
        if (!std::isfinite(y[static_cast<size_t>(k)])) return SolveFault(kErrOverflow);
    for (int32_t j = 1; j <= m.n_; ++j) m.rhs_[static_cast<size_t>(j)] = y[posOf[j]];
    return kSolveOk;
}

int32_t SolveAnalysis::SolveKeeping(SparseMatrix& m, SolveStats* stats, bool keep) {
    kept_ = nullptr;
    const int32_t n = m.n_;
    if (n == 0) return kSolveOk;
    if (m.refused_) return kSolveEmptyRow;
    try {
        // The slot of this pattern, moved to the front; a new pattern takes the oldest slot.
        size_t at = 0;
        while (at < slots_.size() &&
               !(slots_[at]->n == n && slots_[at]->start == m.start_ && slots_[at]->col == m.col_))
            ++at;
        if (at == slots_.size()) {
            std::vector<int32_t> mark(static_cast<size_t>(n) + 2, 0);
            const int32_t code = CheckStructure(m, mark);
            if (code != kSolveOk) return code;
            if (slots_.size() < kPatternSlots) {
                slots_.push_back(std::make_unique<Impl>());
            } else {
                at = slots_.size() - 1;
                *slots_[at] = Impl();
            }
            Impl& fresh = *slots_[at];
            fresh.start = m.start_;
            fresh.col = m.col_;
            fresh.n = n;
        }
        std::rotate(slots_.begin(), slots_.begin() + static_cast<std::ptrdiff_t>(at),
                    slots_.begin() + static_cast<std::ptrdiff_t>(at) + 1);
        Impl& a = *slots_.front();

        const std::vector<double> colScale = ColumnScales(m);
        // The kept trace while every pivot of this pass agrees with it; else a fresh pairing
        // and order on this pass's values, factorised with the threshold rule.
        int32_t code = kNeedPivoting;
        if (a.valid)
            code = keep ? a.Replay<true>(m, colScale, *values_)
                        : a.Replay<false>(m, colScale, *values_);
        const bool pivoted = a.valid && code == kNeedPivoting;
        if (stats) {
            stats->analysed = false;
            stats->pivoted = pivoted;
        }
        const std::vector<double>* y = &values_->y;
        const std::vector<int32_t>* posOf = &a.posOf;
        Factoriser f(code == kNeedPivoting ? n : 0);
        if (code == kNeedPivoting) {
            std::vector<int32_t> colOfRow;
            if (!StagedPairing().Pair(m, colScale, colOfRow)) return kSolveSingular;
            if (!a.uPos.empty()) a.expectedFill = static_cast<int64_t>(a.uPos.size());
            if (pivoted) ++pivoted_;
            // Neither the old trace nor the replay's values outlive this factorisation.
            a.DropTrace();
            values_->Release();
            // The order follows from the pattern and the pairing alone.
            if (colOfRow != a.colOfRow || a.order.empty()) {
                std::vector<int32_t> rowOfCol(static_cast<size_t>(n) + 1, 0);
                for (int32_t r = 1; r <= n; ++r) rowOfCol[colOfRow[r]] = r;
                a.colOfRow = std::move(colOfRow);
                int64_t planned = 0;
                a.order = OrderRows(m, rowOfCol, ordering_, &planned);
                if (planned > 0) a.expectedFill = planned;
                ++analyses_;
                if (stats) stats->analysed = true;
            }
            // Room for the likely factor at once spares its rows and lists their growth: every
            // doubling copies what is there into fresh pages.
            f.Expect(a.expectedFill);
            f.colScale = colScale;
            if (!a.order.empty()) f.Plan(a.order, a.colOfRow);
            f.record = true;
            f.candStart.assign(static_cast<size_t>(n) + 2, 0);
            f.lStart.assign(static_cast<size_t>(n) + 2, 0);
            f.planned.assign(static_cast<size_t>(n) + 2, 0);
            code = f.Factorise(m);
            if (stats) {
                stats->factorEntries = static_cast<int64_t>(f.fCol.size());
                stats->workBytes = f.Bytes() + a.Bytes() + values_->Bytes();
            }
            if (code != kSolveOk) return code;
            f.ReleaseWork();
            f.BackSubstitute();
            a.Record(m, f);
            y = &f.y;
            posOf = &f.posOf;
        } else {
            if (stats) {
                stats->factorEntries = static_cast<int64_t>(a.uPos.size());
                stats->workBytes = a.Bytes() + values_->Bytes();
            }
            if (code != kSolveOk) return code;
            a.BackSubstitute(*values_);
            if (keep) kept_ = &a;
        }
        return TakeSolution(m, *y, *posOf);
    } catch (const std::bad_alloc&) {
        slots_.clear();
        values_->Release();
        return SolveFault(kErrOutOfMemory);
    } catch (const RtError& e) {
        slots_.clear();
        values_->Release();
        return SolveFault(e.number(), e.description());
    } catch (const std::out_of_range&) {
        slots_.clear();
        values_->Release();
        return SolveFault(kErrSubscript);
    }
}

int32_t SolveMatrix(SparseMatrix& m, SolveAnalysis& analysis, SolveStats* stats) {
    return analysis.Solve(m, stats);
}

int32_t SolveMatrix(SparseMatrix& m, SolveStats* stats) {
    SolveAnalysis once;
    return once.Solve(m, stats);
}

}  // namespace nolv
