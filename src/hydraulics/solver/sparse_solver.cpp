#include "hydraulics/solver/sparse_solver.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <iterator>
#include <new>
#include <queue>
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

void AddCoef(SparseMatrix& m, double value, int32_t row, int32_t column) {
    if (row < 1 || row > m.n_ || column < 1 || column > m.n_) {
        m.refused_ = true;
        Raise(kErrSubscript);
    }
    if (row < m.lastRow_) {
        // An interrupted row would silently lend its entries to the row before.
        m.refused_ = true;
        Raise(kErrInvalidCall);
    }
    m.lastRow_ = row;
    m.val_.push_back(value);
    m.col_.push_back(column);
    int32_t& start = m.start_[static_cast<size_t>(row)];
    if (start == 0) start = m.Count();
}

namespace {

// A planned pivot is kept while its magnitude is at least this fraction of the row's largest.
constexpr double kPivotThreshold = 0.01;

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

// Maximum transversal: a column for every row, each row first taking its largest free entry,
// the rest by augmenting paths. False when the system is structurally singular.
bool MatchRows(const SparseMatrix& m, const std::vector<double>& colScale,
               std::vector<int32_t>& colOfRow, std::vector<int32_t>& rowOfCol) {
    const int32_t n = m.Order();
    colOfRow.assign(static_cast<size_t>(n) + 1, 0);
    rowOfCol.assign(static_cast<size_t>(n) + 1, 0);
    for (int32_t r = 1; r <= n; ++r) {
        int32_t best = 0;
        double big = -1;
        for (int32_t e = m.RowStart(r); e < m.RowStart(r + 1); ++e) {
            const int32_t c = m.Column(e);
            const double a = std::fabs(m.Value(e)) * colScale[c];
            if (rowOfCol[c] == 0 && a > big) {
                big = a;
                best = c;
            }
        }
        if (best) {
            colOfRow[r] = best;
            rowOfCol[best] = r;
        }
    }
    // Depth-first augmenting paths, iterative; visited columns stamped per search.
    std::vector<int32_t> seen(static_cast<size_t>(n) + 1, 0);
    std::vector<int32_t> stackRow, stackEntry;
    for (int32_t r0 = 1; r0 <= n; ++r0) {
        if (colOfRow[r0]) continue;
        stackRow.assign(1, r0);
        stackEntry.assign(1, m.RowStart(r0));
        int32_t found = 0;
        while (!stackRow.empty() && !found) {
            const int32_t r = stackRow.back();
            int32_t e = stackEntry.back();
            // A free column ends the path at once.
            bool pushed = false;
            for (; e < m.RowStart(r + 1); ++e) {
                const int32_t c = m.Column(e);
                if (seen[c] == r0) continue;
                seen[c] = r0;
                if (rowOfCol[c] == 0) {
                    found = c;
                    break;
                }
                stackEntry.back() = e + 1;
                stackRow.push_back(rowOfCol[c]);
                stackEntry.push_back(m.RowStart(rowOfCol[c]));
                pushed = true;
                break;
            }
            if (!found && !pushed) {
                stackRow.pop_back();
                stackEntry.pop_back();
            }
        }
        if (!found) return false;
        // Flip the path: each row on the stack takes the column it reached.
        int32_t c = found;
        for (size_t i = stackRow.size(); i-- > 0;) {
            const int32_t r = stackRow[i];
            const int32_t prev = colOfRow[r];
            colOfRow[r] = c;
            rowOfCol[c] = r;
            c = prev;
        }
    }
    return true;
}

// Minimum-degree order of the rows on the symmetric pattern of the system with every row's
// matched column on the diagonal. An empty result means: keep the caller's order (the
// elimination graph grew beyond its budget, as for nearly dense systems).
std::vector<int32_t> MinimumDegreeOrder(const SparseMatrix& m, const std::vector<int32_t>& colOfRow,
                                        const std::vector<int32_t>& rowOfCol) {
    const int32_t n = m.Order();
    std::vector<std::vector<int32_t>> adj(static_cast<size_t>(n) + 1);
    for (int32_t r = 1; r <= n; ++r)
        for (int32_t e = m.RowStart(r); e < m.RowStart(r + 1); ++e) {
            const int32_t j = rowOfCol[m.Column(e)];
            if (j == r) continue;
            adj[r].push_back(j);
            adj[j].push_back(r);
        }
    size_t total = 0;
    for (auto& a : adj) {
        std::sort(a.begin(), a.end());
        a.erase(std::unique(a.begin(), a.end()), a.end());
        total += a.size();
    }
    const size_t budget = 40 * total + 64 * static_cast<size_t>(n);

    using Item = std::pair<int32_t, int32_t>;  // degree, row
    std::priority_queue<Item, std::vector<Item>, std::greater<Item>> queue;
    for (int32_t r = 1; r <= n; ++r) queue.push({static_cast<int32_t>(adj[r].size()), r});
    std::vector<char> done(static_cast<size_t>(n) + 1, 0);
    std::vector<int32_t> order, merged;
    order.reserve(static_cast<size_t>(n));
    while (!queue.empty()) {
        const auto [deg, v] = queue.top();
        queue.pop();
        if (done[v] || deg != static_cast<int32_t>(adj[v].size())) continue;
        done[v] = 1;
        order.push_back(v);
        const std::vector<int32_t> nb = std::move(adj[v]);
        adj[v].clear();
        for (int32_t u : nb) {
            // u joins the clique of v's neighbours; v leaves u's list.
            merged.clear();
            std::set_union(adj[u].begin(), adj[u].end(), nb.begin(), nb.end(),
                           std::back_inserter(merged));
            total -= adj[u].size();
            adj[u].clear();
            for (int32_t w : merged)
                if (w != u && w != v) adj[u].push_back(w);
            total += adj[u].size();
            queue.push({static_cast<int32_t>(adj[u].size()), u});
        }
        if (total > budget) return {};
    }
    (void)colOfRow;
    return order;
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
    std::vector<double> fVal;
    std::vector<double> y;         // transformed right-hand side, by position
    std::vector<double> colScale;  // weight of each variable in the planned-pivot test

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
        fCol.reserve(4 * static_cast<size_t>(n));
        fVal.reserve(4 * static_cast<size_t>(n));
    }

    size_t Bytes() const {
        return (rowAt.capacity() + colAt.capacity() + posOf.capacity() + next.capacity() +
                mark.capacity() + fStart.capacity() + fCol.capacity()) *
                   sizeof(int32_t) +
               (work.capacity() + y.capacity() + fVal.capacity()) * sizeof(double);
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

    int32_t Factorise(const SparseMatrix& m);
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
            const double f = -work[h];
            work[h] = 0.0;
            b += f * y[h];
            int32_t lastIns = h;
            const int32_t fe = fStart[h + 1];
            for (int32_t e = fStart[h]; e < fe; ++e) {
                const int32_t u = posOf[fCol[e]];
                if (mark[u] != k) {
                    int32_t s = u > lastIns ? lastIns : h;
                    while (next[s] < u) s = next[s];
                    next[u] = next[s];
                    next[s] = u;
                    mark[u] = k;
                    lastIns = u;
                }
                work[u] += f * fVal[e];
            }
            h = next[h];
        }
        if (h == head) return kSolveSingular;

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

        const double w = 1.0 / work[u];
        work[u] = work[k];
        std::swap(colAt[k], colAt[u]);
        posOf[colAt[k]] = k;
        posOf[colAt[u]] = u;
        work[k] = 0.0;
        y[k] = b * w;

        for (int32_t q = listStart; q != head; q = next[q]) {
            fCol.push_back(colAt[q]);
            fVal.push_back(w * work[q]);
            work[q] = 0.0;
        }
        fStart[k + 1] = fStart[k] + t;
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
    return kSolveFault;
}
int32_t SolveFault(int number) {
    return SolveFault(number, RtErrorDescription(number));
}

}  // namespace

int32_t SolveMatrix(SparseMatrix& m, SolveStats* stats) {
    const int32_t n = m.n_;
    if (n == 0) return kSolveOk;
    if (m.refused_) return kSolveEmptyRow;
    try {
        Factoriser f(n);
        int32_t code = CheckStructure(m, f.mark);
        if (code != kSolveOk) return code;
        std::fill(f.mark.begin(), f.mark.end(), 0);
        std::vector<int32_t> colOfRow, rowOfCol;
        f.colScale = ColumnScales(m);
        if (!MatchRows(m, f.colScale, colOfRow, rowOfCol)) return kSolveSingular;
        const std::vector<int32_t> order = MinimumDegreeOrder(m, colOfRow, rowOfCol);
        if (!order.empty()) f.Plan(order, colOfRow);
        code = f.Factorise(m);
        if (stats) {
            stats->factorEntries = static_cast<int64_t>(f.fCol.size());
            stats->workBytes = f.Bytes();
        }
        if (code != kSolveOk) return code;
        f.BackSubstitute();
        // A pivot too small to invert, or a coefficient that was already inf or NaN, leaves
        // no usable solution: an overflow, and the right-hand side is kept.
        for (int32_t k = 1; k <= n; ++k)
            if (!std::isfinite(f.y[static_cast<size_t>(k)])) return SolveFault(kErrOverflow);
        for (int32_t j = 1; j <= n; ++j) m.rhs_[static_cast<size_t>(j)] = f.y[f.posOf[j]];
        return kSolveOk;
    } catch (const std::bad_alloc&) {
        return SolveFault(kErrOutOfMemory);
    } catch (const RtError& e) {
        return SolveFault(e.number(), e.description());
    } catch (const std::out_of_range&) {
        return SolveFault(kErrSubscript);
    }
}

}  // namespace nolv
