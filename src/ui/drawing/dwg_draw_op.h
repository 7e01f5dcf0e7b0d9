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

// The directions of an arrowhead's two arms, each as (sin, cos) of th + pi/6 and th - pi/6,
// where (sin th, cos th) points from (x2, y2) toward (x1, y1) (a hundredth of a twip added
// each way keeps it defined for two points that coincide). Found from the vector itself: a
// sheet draws thousands of arrowheads a paint, and the angle's own functions cost several
// times more.
struct ArrowArms {
    double sinPlus, cosPlus, sinMinus, cosMinus;
};
ArrowArms ArrowArmsOf(float x1, float y1, float x2, float y2);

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
    // ("Result", and only when the item's label is shown and it holds results: not one added
    // since the last solved run).
    static bool ShowsInput(const std::string& tagMode);
    static bool ShowsResults(const std::string& tagMode, const IkonRec& ikon);

  private:
    int32_t target_;
    float x_;
    float y_;
};

// What an item's tag held when it was last drawn: its text lines and the bytes of its longest
// line (no character is wider than a text line is high, so lines x bytes x line height bounds
// the block). It holds while no redraw outside a paint (the way every change of the records,
// the units or the tag choices reaches the screen) has come since, and for one tag mode.
struct TagExtent {
    uint64_t redraw = 0;  // the redraw count it was recorded in; 0 never recorded
    int32_t mode = -1;
    int32_t lines = 0;
    int32_t bytes = 0;
};

// The kept extent of the tag of item idx of kind k (made empty on first need).
TagExtent& TagExtentOf(int32_t kind, int32_t idx);

// Whether an item that is not in view draws its tag: the tag's block, which starts at (x, y)
// and goes right and down, may reach into the view. A tag not recorded since the last redraw
// (or in another mode) is bounded by the most lines and bytes a tag holds.
// `slack` widens the block (an item whose tag's start is known within that much).
bool TagMayShow(int32_t target, const TagExtent& e, int32_t mode, float x, float y,
                float slack = 0);

// Records the lines of the tags drawn within its lifetime into e (emptied first), stamped with
// the current redraw count and the mode.
class TagExtentRecord {
  public:
    TagExtentRecord(TagExtent& e, int32_t mode);
    ~TagExtentRecord();
    TagExtentRecord(const TagExtentRecord&) = delete;
    TagExtentRecord& operator=(const TagExtentRecord&) = delete;

  private:
    TagExtent* prev_;
};

// The tag mode's number for TagExtent: 0 none, 1 input, 2 results.
int32_t TagModeId(const std::string& tagMode);

// Counts the redraws made outside a paint (Dwg_Redraw on the canvas with no target).
void CountRedrawOutsidePaint();

}  // namespace nolv
