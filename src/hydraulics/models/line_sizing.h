#pragma once
// Sizing of lines whose size the user leaves open: the inside diameter that meets a line's
// sizing limits, the next larger and smaller standard sizes after a case, and the commands that
// fix or clear all nominal sizes.

#include <cstdint>

namespace nolv {

struct PipeRec;

// Inside diameter, m, within 0.001 .. 10. SizOpt "Min": the largest line that keeps the minimum
// velocity and velocity-coefficient limits; otherwise the smallest that keeps the maximum
// dP per 100 m, velocity and velocity coefficient. Writes nothing to the line.
double IDfromFlow(PipeRec& line);
// Writes SizeLarge, DPLLarge, VelLarge, SizeSmall, DPLSmall and VelSmall.
void LineSizePick(PipeRec& line);
// Mode -1 sets every line's nominal size input to its calculated size, mode 0 clears the
// inputs so that the next run sizes every line; each asks first. Any other mode does nothing.
void PipeSetDia(int32_t mode);

}  // namespace nolv
