#pragma once
// Adding and deleting the bends of pipes, by the selection flags of pipes and their points.

#include <cstdint>

namespace nolv {

// Puts a snapped, selected bend at the middle of every selected segment of every pipe: every
// segment of a selected pipe, and the segment after each selected point but the last. A pipe
// already at 11 points is told about once and keeps the bends added so far. Redraws the canvas
// when a bend was added; otherwise says that nothing was selected.
void Dwg_AddBends();

// Deletes bend `point` of pipe `pipe`: the later points move down one slot, each slot keeping
// its flag, and the slots past the new last point are cleared (position and flag). End points
// are refused with a message; a pipe index that names no pipe raises run-time fault 9.
void Dwg_DeleteBend(int32_t pipe, int32_t point);

}  // namespace nolv
