#pragma once
// The linear system of one pass: unknowns (item pressures, then one x = W·|W| per line), rows
// (line rows, balance rows, then the specification and model rows of the case), the counts
// nVar and nSpec and their status-bar report.

#include <cstdint>
#include <string>

#include "hydraulics/solver/sparse_solver.h"

namespace nolv {

// Assembly modes.
inline constexpr int32_t kSetupCount = 0;
inline constexpr int32_t kSetupAssemble = 1;

// Mode kSetupAssemble builds the case's system into m (given order nVar, right-hand sides
// set, rows closed) and evaluates the item models; any other mode only counts the rows and
// touches neither m nor a record. Both set nVar and nSpec and write status panels 0 and 2.
void Matrix_Setup(int32_t mode, int32_t caseNo, SparseMatrix& m);

// Counts the rows of a case: nVar, nSpec and the status panels.
void CountSpecs(int32_t caseNo);

// Where the specifications of a case outnumber its unknowns, fall short of them, or (counts
// cancelling) over-determine one part and under-determine another: a sentence that names every
// specification of the over-determined part (a value fixed for one unknown by its item and
// value, "Line L1 flow (36 t/h)"; an item's own row by the item), and what the items of the
// under-determined part lack (" In case 1, nothing fixes the pressure rise of Pump PA."), or
// where none lacks one of its own, the unknowns no specification fixes ("Feed F1 outlet
// pressure"). Empty when the structure names nothing. Assembles the case's system once (the
// records' derived line fields with it); what its rows would log is dropped.
std::string SpecsWhereText(int32_t caseNo);
// The words for the split of vessel `vessel` to its outlet 1, 2 or 3 (vapour, light liquid,
// heavy liquid) as the fractions stand: "Vessel D-1 split (vapour fraction 0.0 to Line L2)".
std::string VesselSplitText(int32_t vessel, int outlet);

// Forgets the resistances the equipment models gave (what a model returns when it faults):
// those of the calling thread's run, which starts with none, or outside a run those of the
// work done outside any, so no work takes a value over from another project.
void ResetEquipmentResistances();

// The unknown of an equipment number (trimmed, without case): nozzle >= 0 searches the items
// in the order of the unknown blocks and returns the item's first unknown with P its pressure
// at that nozzle; nozzle < 0 searches the lines and returns the line's unknown with W its
// flow. A number that names nothing logs "Error! Equipment number <number> not found." and
// returns 0 with W and P untouched; a nozzle the item does not have raises fault 9 (subscript
// out of range), as any index outside the item's pressures would.
int32_t EquipVarIndex(const std::string& number, double& W, double& P, int32_t nozzle);

}  // namespace nolv
