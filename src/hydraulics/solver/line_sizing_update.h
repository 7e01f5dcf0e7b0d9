#pragma once
// Sizing inside the property update: the inside, hydraulic and outside diameters and the
// nominal size a line uses in the coming pass. A line with its size given (a nominal size, or
// an inside diameter with schedule "ID") takes it on the first pass; a line to be sized starts
// from a start value on the first pass and is resized from its flow on every later pass.

#include <cstdint>

namespace nolv {

struct PipeRec;

// Runs the sizing of one line for pass `pass` (gResume decides the first pass's start value).
// Each step is guarded like the rest of the property update.
void UpdateLineSize(PipeRec& line, int32_t pass);

}  // namespace nolv
