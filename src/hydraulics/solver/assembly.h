#pragma once
// Shared state of one assembly of the network equations: the mode, the row counter, the column
// bases of the unknown blocks and the target matrix. The row generators of the line, balance,
// equipment and specification groups append through it.

#include <cstdint>
#include <string>
#include <vector>

#include "hydraulics/solver/sparse_solver.h"
#include "model/common_rec.h"
#include "model/kinds.h"
#include "model/line_reads.h"
#include "platform/guarded_math.h"
#include "shared/case_text.h"
#include "shared/model_step.h"
#include "shared/run_log.h"

namespace nolv {

// The entry of a specification for case caseNo; an empty input has none (no text to scan).
inline std::string CaseEntry(const SpecPair& s, int32_t caseNo) {
    return s.Input.empty() ? std::string() : GetCaseData(s.Input, caseNo);
}

// Column bases of the unknown blocks, in their fixed order: feeds, products, the eight
// two-port kinds (valves, checks, pumps, compressors, exchangers, orifices, miscellaneous
// items, reducers), tees, junctions, vessels; the line base ends the list.
struct UnknownBases {
    int32_t feed = 0, prod = 0, valve = 0, check = 0, pump = 0, comp = 0, hx = 0, fo = 0, misc = 0,
            expand = 0, tee = 0, junc = 0, vessel = 0, line = 0;
    int32_t total = 0;  // nVar
};

// The bases for the current counts.
UnknownBases CurrentBases();

// The last resistance the model of each item gave in the run (by item index), which its row
// takes again when the model faults. The run's own (a part of its context), so a run starts
// from none; outside a run, those of the work done outside any.
struct LastResistances {
    std::vector<double> check, hx, miscRating, miscK, expand;
};
LastResistances& RunLastResistances();

class Assembly {
  public:
    Assembly(SparseMatrix* m, int32_t caseNo)
        : m_(m), caseNo_(caseNo), b_(CurrentBases()), last_(&RunLastResistances()) {}

    bool assemble() const { return m_ != nullptr; }
    int32_t caseNo() const { return caseNo_; }
    const UnknownBases& bases() const { return b_; }
    // The run's last resistances, found once for the assembly.
    LastResistances& last() const { return *last_; }
    int32_t row() const { return row_; }

    // Starts the next row.
    void NewRow() {
        ++row_;
        if (owners_) [[unlikely]]
            owners_->push_back(gRunLogItem);
    }
    // Keeps, row by row, the item the run log names while the row is made (none for a row
    // made outside an item's scope).
    void KeepRowOwners(std::vector<RunLogItemRef>* owners) { owners_ = owners; }
    // Appends a coefficient to the current row. Column 0 stands for a reference that resolved
    // to no unknown: it is never appended, and the system is refused.
    void Add(double value, int32_t column) {
        if (!m_) return;
        if (column <= 0) {
            m_->Refuse();
            return;
        }
        AddCoef(*m_, value, row_, column);
    }
    void SetRhs(double value);
    double Rhs() const;

    // Unknown of line `line`, or 0 when the index names no line.
    int32_t LineCol(int32_t line) const { return line >= 1 && line <= nPipe ? b_.line + line : 0; }

    // Flow of line `line` (1..nPipe) at the start of this assembly: the line rows keep the
    // flows they read for the later rows, which then need not visit the line records.
    void KeepLineFlows(const std::vector<double>* flows) { flows_ = flows; }
    double KeptLineFlow(int32_t line) const {
        return flows_ && static_cast<size_t>(line) < flows_->size()
                   ? (*flows_)[static_cast<size_t>(line)]
                   : LineFlow(line);
    }

    // First and second pressure unknowns of item i of a two-port block (and feeds, products).
    static int32_t P1(int32_t base, int32_t i) { return base + 2 * i - 1; }
    static int32_t P2(int32_t base, int32_t i) { return base + 2 * i; }

  private:
    SparseMatrix* m_;
    int32_t caseNo_;
    UnknownBases b_;
    LastResistances* last_;
    int32_t row_ = 0;
    const std::vector<double>* flows_ = nullptr;
    std::vector<RunLogItemRef>* owners_ = nullptr;
};

// A step of the assembly: a run-time fault is logged as the assembly's fault and the
// assembly goes on with the next step.
inline constexpr StepGuard kAssemblyStep("Error in Matrix_Setup = ", StepCatches::kIndex);

// Row groups, in the order Matrix_Setup generates them.
void LineRows(Assembly& a);
void BalanceRows(Assembly& a);
void SpecificationRows(Assembly& a);

// Equipment model rows (each tests its own existence; called from SpecificationRows).
void ValveModelRow(Assembly& a, int32_t i);
void CheckModelRow(Assembly& a, int32_t i);
void PumpHeadRow(Assembly& a, int32_t i);
void CompHeadRow(Assembly& a, int32_t i);
void CompVolumeRow(Assembly& a, int32_t i);
void HXModelRow(Assembly& a, int32_t i);
void MiscRatingRow(Assembly& a, int32_t i);
void MiscKRow(Assembly& a, int32_t i);
void OrificeFlangeRow(Assembly& a, int32_t i);
void OrificeBoreRow(Assembly& a, int32_t i);
void ExpanderModelRow(Assembly& a, int32_t i);
void TeeLegRows(Assembly& a, int32_t i);

}  // namespace nolv
