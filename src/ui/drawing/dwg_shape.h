#pragma once
// The shape interpreter: draws an equipment symbol's placed shape (model/shapes.h places it)
// on a target.

#include <cstdint>

#include "model/shapes.h"

namespace nolv {

// Margin of the selection frame around a symbol's box, twips.
inline constexpr float kSelFrameMargin = 33;

// Draws the steps of a placed shape in the colour; a selected item (sel non-zero) gets a
// dotted frame around its box on the canvas. Faults are reported by the drawing convention
// and end the shape.
void Dwg_DrawShape(int32_t target, const ShapeRec& shape, int32_t colour, int32_t sel);

}  // namespace nolv
