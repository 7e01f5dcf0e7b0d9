#pragma once
// Sparse linear systems of the network solver and of the mole and heat balances: coefficients
// are appended row by row in compressed-row form with AddCoef and the system is solved in place
// with SolveMatrix (row-wise elimination with column pivoting on the largest magnitude).
// Rows, variables and entries are numbered from 1.
//
// A SolveAnalysis kept across solves of systems with one pattern (the passes of a case) holds
// the row-to-variable pairing, the fill-reducing order and the trace of one factorisation, so
// a pass only writes values into a fixed structure.

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "hydraulics/solver/min_degree.h"

namespace nolv {

// Results of SolveMatrix.
enum SolveCode : int32_t {
    kSolveOk = 0,
    kSolveEmptyRow = 2,   // a row has no entry, or the system holds a refused entry
    kSolveDupColumn = 3,  // a row names the same variable twice
    kSolveSingular = 4,   // a row has nothing left among the variables not yet pivoted
    kSolveFault = 5,      // unexpected fault (logged)
    kSolveNoRoom = 6,     // the solve found no room for its work (out of memory; logged)
};

// Sizes of one factorisation, for benchmarks.
struct SolveStats {
    int64_t factorEntries = 0;  // entries of the upper factor (unit diagonal not stored)
    size_t workBytes = 0;       // peak bytes of the working storage
    bool analysed = false;      // the rows were ordered anew (new pattern or new pairing)
    bool pivoted = false;       // a pivot left the recorded trace: paired and factorised anew
};

class SparseMatrix;

// A fill-reducing order of the rows from outside the solver (the balance's kept order;
// bench_solve_matrix's other orders, to compare with its own): given the system and the row
// paired with each variable (rowOfCol[column], 1-based), the rows in elimination order,
// 0-based; empty when it gave none.
// The solver's own order, exact minimum degree on the symmetric pattern of the system with
// every row's paired variable on the diagonal, gives the least fill on the meshed benchmark
// networks (bench_solve_matrix, bench_run_networks) and keeps every result as it was.
using RowOrdering = std::function<std::vector<int32_t>(const SparseMatrix& m,
                                                       const std::vector<int32_t>& rowOfCol)>;

// The refusal of AddCoef: marks the system refused and raises the fault.
[[noreturn]] void RefuseCoef(SparseMatrix& m, int32_t row, int32_t column);

class SparseMatrix {
  public:
    SparseMatrix() = default;
    // An empty system of order n with room for `room` coefficients before storage grows.
    explicit SparseMatrix(int32_t n, int32_t room = 0) { Reset(n, room); }

    // Empties the system and gives it order n: every row start and right-hand side 0.
    void Reset(int32_t n, int32_t room = 0);

    int32_t Order() const { return n_; }
    int32_t Count() const { return static_cast<int32_t>(val_.size()); }

    // Right-hand side of row i on entry; value of variable i after a successful solve.
    double& Rhs(int32_t i) { return rhs_.at(static_cast<size_t>(i)); }
    double Rhs(int32_t i) const { return rhs_.at(static_cast<size_t>(i)); }

    // Stored entry e (1..Count()) and row start of row r (1..n + 1; 0 while the row is empty).
    double Value(int32_t e) const { return val_.at(static_cast<size_t>(e) - 1); }
    int32_t Column(int32_t e) const { return col_.at(static_cast<size_t>(e) - 1); }
    int32_t RowStart(int32_t r) const { return start_.at(static_cast<size_t>(r)); }

    // Ends the last row: the row start of n + 1 is set one past the last entry.
    void CloseRows();

    // Marks the system unusable (an entry that refers to no unknown was refused); a refused
    // system is never solved.
    void Refuse() { refused_ = true; }
    bool Refused() const { return refused_; }

    // Bytes held by the coefficient storage.
    size_t Bytes() const;

  private:
    friend void AddCoef(SparseMatrix& m, double value, int32_t row, int32_t column);
    friend void RefuseCoef(SparseMatrix& m, int32_t row, int32_t column);
    friend class SolveAnalysis;

    int32_t n_ = 0;
    int32_t lastRow_ = 0;
    bool refused_ = false;
    std::vector<double> val_;     // entries, row after row
    std::vector<int32_t> col_;    // variable number of each entry
    std::vector<int32_t> start_;  // [1..n + 1]
    std::vector<double> rhs_;     // [1..n]
};

// Appends one coefficient to a row. Rows come in ascending order, the entries of a row
// together. A row or column outside 1..n, or a row before the last one, refuses the system and
// raises run-time fault 9 or 5 for the caller's handler. Inline: every pass appends every
// coefficient through it.
inline void AddCoef(SparseMatrix& m, double value, int32_t row, int32_t column) {
    if (row < 1 || row > m.n_ || column < 1 || column > m.n_ || row < m.lastRow_)
        RefuseCoef(m, row, column);
    m.lastRow_ = row;
    m.val_.push_back(value);
    m.col_.push_back(column);
    int32_t& start = m.start_[static_cast<size_t>(row)];
    if (start == 0) start = m.Count();
}

// Symmetric pattern of the paired system (row r against the row paired with each of its
// variables, rowOfCol[column] 1-based), without the diagonal, in 0-based compressed form with
// each vertex's neighbours sorted and without repeats: the graph the orders work on.
SymmetricGraph PairedGraph(const SparseMatrix& m, const std::vector<int32_t>& rowOfCol);

// Analysis of a few patterns, reused by every solve of a system with such a pattern. The first
// solve of a pattern pairs rows and variables on its values (large entries paired first), orders
// the rows for little fill and records one factorisation; later solves replay that record on a
// static structure, taking every pivot decision again, and give the very result of that
// factorisation on their values. A pivot that differs from the record (values that moved far
// since) makes that solve pair, order and factorise afresh on its own values, and its record
// replaces the old one. The cost of a solve thus follows the pattern's analysed fill, whatever
// the magnitudes in the system.
class SolveAnalysis {
  public:
    // Rows ordered by `ordering`, or by the solver's own order when it is empty.
    explicit SolveAnalysis(RowOrdering ordering = {});
    ~SolveAnalysis();
    SolveAnalysis(const SolveAnalysis&) = delete;
    SolveAnalysis& operator=(const SolveAnalysis&) = delete;

    // Forgets the pattern: the next solve analyses.
    void Clear();
    // Forgets the recorded factorisations but keeps the orders made: the next solve pairs
    // and factorises on its own values, so what it gives depends on nothing solved before.
    void Restart();

    // Orders made and solves that left the recorded trace, since construction.
    int32_t Analyses() const;
    int32_t PivotedPasses() const;

    int32_t Solve(SparseMatrix& m, SolveStats* stats);
    // Solve, keeping what a solve of the same coefficients for another right-hand side takes
    // where the solve replayed its record.
    int32_t SolveKeepingRhsRecord(SparseMatrix& m);
    // Solves m, whose coefficients are those of the last SolveKeepingRhsRecord or SolveRhs of
    // this analysis (only its right-hand side changed since), giving the very result Solve
    // gives: the kept elimination on the right-hand side alone. Where that solve kept nothing
    // (it paired and factorised afresh) this one solves as SolveKeepingRhsRecord does.
    int32_t SolveRhs(SparseMatrix& m);

  private:
    int32_t SolveKeeping(SparseMatrix& m, SolveStats* stats, bool keep);
    // Writes the solution y (by position, posOf of each variable) into m's right-hand side.
    static int32_t TakeSolution(SparseMatrix& m, const std::vector<double>& y,
                                const std::vector<int32_t>& posOf);
    struct Impl;    // the analysis of one pattern
    struct Values;  // the values of a replay, shared by the patterns
    // The patterns met last, most recent first: rows that change with the flow directions
    // make a case's passes alternate between a few patterns.
    std::vector<std::unique_ptr<Impl>> slots_;
    std::unique_ptr<Values> values_;
    RowOrdering ordering_;
    int32_t analyses_ = 0, pivoted_ = 0;
    // The pattern whose replay values_ keeps for SolveRhs (one of slots_, the first; null after
    // any other solve, Clear or Restart).
    const Impl* kept_ = nullptr;
};

// Solves the system in place: on kSolveOk Rhs(j) holds variable j. On any other result the
// right-hand side is left as it was; the coefficients are never changed. Order 0 solves at once.
// Without an analysis the system is analysed for this solve only.
int32_t SolveMatrix(SparseMatrix& m, SolveStats* stats = nullptr);
int32_t SolveMatrix(SparseMatrix& m, SolveAnalysis& analysis, SolveStats* stats = nullptr);

// Small helpers used across the system; on equality each returns its second argument.
inline double MaxD(double a, double b) {
    return a > b ? a : b;
}
inline int32_t MaxI(int32_t a, int32_t b) {
    return a > b ? a : b;
}
inline double MinD(double a, double b) {
    return a < b ? a : b;
}
inline int32_t MinI(int32_t a, int32_t b) {
    return a < b ? a : b;
}

}  // namespace nolv
