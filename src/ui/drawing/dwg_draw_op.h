#pragma once
// Dwg_DrawOp: the one routine through which the border, pipes, drawing symbols and tags draw
// their lines, boxes and arcs; and the tag text block every tag routine lays out with it.

#include <cstdint>
#include <string>

#include "model/common_rec.h"
#include "ui/drawing/dwg_primitives.h"

namespace nolv {

// Operation codes of Dwg_DrawOp (not those of the symbol shapes).
enum DrawOpCode : int32_t {
    kDrawMove = 1,
    kDrawPoint = 2,
    kDrawLine = 3,        // with the arrowheads of StyleRec.StylA
    kDrawBox = 4,         // outline
    kDrawArc = 6,         // arc of the ellipse inscribed in the rectangle
    kDrawWhiteBox = 9,    // outline in the colour, filled white
    kDrawFilledBox = 10,  // canvas only
    kDrawDottedBox = 11,  // canvas only: selection marks
};

// Arrowhead arms: length in twips, half-angle pi/6.
inline constexpr float kArrowLength = 120;

// Draws one operation on the target; faults are reported by the drawing convention and end
// the operation. Codes outside the table and targets that draw nothing do nothing.
void Dwg_DrawOp(int32_t target, int32_t op, float x1, float y1, float x2, float y2,
                const StyleRec& style, int32_t colour);

// Lines of an item's tag: left-aligned at the left edge of the item's box plus LblX, from
// its bottom edge plus LblY downward, one text height apart, horizontal whatever the item's
// rotation.
class TagTextBlock {
  public:
    TagTextBlock(int32_t target, const XYRec& box1, const XYRec& box2, const IkonRec& ikon);

    // The item's number: its first 10 characters.
    void NumberLine(const std::string& number);
    void Line(const std::string& text);

    float X() const { return x_; }
    float Y() const { return y_; }

    // Whether a tag in this mode shows the input lines ("Input") or the result lines
    // ("Result", and only when the item's label is shown).
    static bool ShowsInput(const std::string& tagMode);
    static bool ShowsResults(const std::string& tagMode, const IkonRec& ikon);

  private:
    int32_t target_;
    float x_;
    float y_;
};

}  // namespace nolv
