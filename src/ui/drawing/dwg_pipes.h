#pragma once
// Drawing a pipe: its polyline through the bends, the direction arrow and the number box on
// its first segment, its selection marks and its tag; and the pipe's hit box around the
// number box, which the hit test reads.

#include <cstdint>
#include <string>

#include "model/common_rec.h"

namespace nolv {

// Margin of the hit box around the number box, twips.
inline constexpr float kPipeHitMargin = 50;

// The number box of pipe i on a target (its text extent in the target's font): corner 1
// left/top, corner 2 right/bottom.
void Dwg_PipeNumberBox(int32_t target, int32_t i, XYRec& box1, XYRec& box2);

// Draws pipe i (1..nPipe) and its tag when any of its points or its number box is in view.
// On the canvas it also stores the hit box (the number box plus kPipeHitMargin); the printer
// and other targets leave it as the canvas measured it. A pipe whose last-point index lies
// outside 1..10, or an index that names no pipe, raises run-time fault 9.
void Dwg_DrawPipes(int32_t target, int32_t i, const std::string& tagMode);

// The tag of pipe i under its hit box: in "Input" mode its flow specification, in "Result"
// mode (when its label is shown) the result lines the view flags choose; nothing otherwise.
void Dwg_PipeTag(int32_t target, int32_t i, const std::string& tagMode);
// The same under the given box.
void Dwg_PipeTagAt(int32_t target, int32_t i, const std::string& tagMode, const XYRec& box1,
                   const XYRec& box2);

}  // namespace nolv
