#pragma once
// One pass of the hydraulic iteration for a case.

#include <cstdint>
#include <string>
#include <vector>

namespace nolv {

class SolveAnalysis;

// Assembles the case's system, solves it and takes the solution over into the records: line
// flows (damped by gHydrDamp), item pressures (damped for control valves, pumps, compressors
// and orifices), the pressure drops and nozzle values derived from them and the pressures at
// both ends of every line, with the plausibility resets. Adds the pass's changes to errSum and
// keeps each line's own change of flow in its FlowStep.
// Returns 0, or the solver's code when the system was not solved (then nothing is changed).
int32_t Hydr_Solve(double& errSum, int32_t caseNo);

// For a case that ends without converging: what its last passes (up to ten) moved most (the
// line whose flow, the item whose pressure changed most from one pass to the next) and where
// they reached the pressure bound (the items whose pressures fell below zero absolute and were
// reset, and then the line whose own pressure change is the largest): "Its last 10 passes:
// the flow moved most in Line L1 (by up to 12.3 t/h); ...". Empty when no pass moved anything.
std::string PassDriversText();

// For a case that ends without converging: one text for each valve or line whose method changed
// and changed back over its last passes (a valve between its liquid FL test and its two-phase
// method, a line between single-phase and two-phase flow), with the liquid fractions it took
// on either side and the bound they cross, "Valve CV1 switches between the liquid FL test and
// the two-phase method (Homogeneous) as its inlet liquid fraction, between 0.998 and 1, crosses
// 0.999 from pass to pass: no steady state holds there." Valves first, each kind by index.
std::vector<std::string> MethodSwitchTexts();

// Called before the first pass of a case: the case's passes then solve as they would in a
// run of their own, whatever was solved before; no line has moved yet (FlowStep 0).
void StartCasePasses();

// The passes the current case has made since StartCasePasses (the calling thread's run's).
int32_t CasePassesMade();

// The analysis the passes share (for benchmarks: analyses made, passes that pivoted).
const SolveAnalysis& PassAnalysis();

}  // namespace nolv
