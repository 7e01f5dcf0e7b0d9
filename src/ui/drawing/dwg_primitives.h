#pragma once
// Primitives every flowsheet drawing routine shares: the style block, the fault report of
// the drawing routines, the visibility test, grid snapping and text output and metrics.
// Routines take the target code first (1 canvas, 0 printer, anything else draws nothing).

#include <array>
#include <cstdint>
#include <string>

#include "model/symbol_rec.h"

namespace nolv {

class RtError;

// The style block of the line-drawing operations: the layout of SymbolRec.Color..Angl.
struct StyleRec {
    int32_t Color = 0;  // not read by the drawing operations
    int32_t StylL = 0;  // 0 the target's own style, 1 dashed, 2 dotted
    int32_t StylA = 0;  // arrowheads: 1 at the first point, 2 at the second
    float FSiz = 0;
    std::array<float, 2> Angl{};  // arc start and end, radians
};

// All zero: solid, no arrowheads, angles 0.
extern const StyleRec gPlainStyle;

// A symbol's own style block.
StyleRec StyleOf(const SymbolRec& s);

// The fault report of the drawing routines: an overflow ends the drawing silently, any other
// fault shows "Error = n : description. Press OK to continue.".
void Dwg_ReportFault(const RtError& e);

// True when the rectangle (x1, y1)-(x2, y2) touches the visible area of the canvas; always
// true for any other target; false when the canvas's area cannot be read.
bool Dwg_IsInView(int32_t target, float x1, float y1, float x2, float y2);

// v to the nearest multiple of gGridSize, halves upward; a grid of 0 or less snaps nothing.
float Dwg_Snap(float v);

// Text extent in the target's current font, twips; 0 for a target that draws nothing.
float Dwg_TextWidth(int32_t target, const std::string& text);
float Dwg_TextHeight(int32_t target, const std::string& text);
// The same as the sheet keeps them, whatever the screen (DrawTarget::SheetTextWidth).
float Dwg_SheetTextWidth(int32_t target, const std::string& text);
float Dwg_SheetTextHeight(int32_t target, const std::string& text);

// Prints text with its top-left corner at (x, y); afterwards the current position is one
// line lower. size (a factor on the current font size) and colour apply to this text only
// and only when non-zero.
void Dwg_TextOut(int32_t target, float x, float y, float size, int32_t colour,
                 const std::string& text);

}  // namespace nolv
