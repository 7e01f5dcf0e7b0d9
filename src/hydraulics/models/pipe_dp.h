#pragma once
// Pressure drop of a line: its resistance R (dP = R * W * |W|, kPa, W in t/h) for the solver,
// or the frictional drop of 100 m of the straight line at its current flow. Single-phase
// liquid and gas, isothermal gas, the omega model and the two-phase methods, chosen by the
// method settings and the line's liquid fraction.

#include <string_view>

namespace nolv {

struct PipeRec;

// id: flowing inside diameter (area and Reynolds number); idh: hydraulic diameter (friction
// and K). mode "dP100": the drop of 100 m of straight line, kPa, writing nothing; any other
// mode (the solver passes "W2"): R = Rf + Ra in kPa/(t/h)^2, and the line's friction,
// holdup and two-phase result fields are written.
double PipeW2(PipeRec& line, double id, double idh, std::string_view mode);

// Before PipeW2(lines[k], ID, IDH, "W2") for k < n <= kPipeFAheadLanes, in that order: works
// out in step the friction factors of the lines' mixture flow (PipeFAhead). Changes no line,
// reports nothing, raises nothing; the results of the PipeW2 calls are the same without it.
void PipeW2Ahead(const PipeRec* lines, int n);

}  // namespace nolv
