// Visibility, snapping, text output and the fault report of the drawing routines.
#include <cmath>
#include <limits>

#include "drawing_fixture.h"
#include "ui/drawing/dwg_draw_op.h"
#include "ui/drawing/dwg_primitives.h"

namespace nolv {
namespace {

using Op = RecordingTarget::Op;

class PrimitivesTest : public DrawingTest {};

TEST_F(PrimitivesTest, InViewWhenTheRectangleTouchesTheVisibleArea) {
    // View 1000..3000 by 500..1500.
    canvas_.viewLeft = 1000;
    canvas_.viewTop = 500;
    canvas_.viewWidth = 2000;
    canvas_.viewHeight = 1000;
    struct Case {
        float x1, y1, x2, y2;
        bool in;
        const char* what;
    } cases[] = {
        {1500, 800, 1600, 900, true, "inside"},
        {0, 0, 5000, 5000, true, "around the view"},
        {3000, 800, 3100, 900, true, "left edge on the right edge"},
        {3000.5f, 800, 3100, 900, false, "just right of the view"},
        {500, 800, 1000, 900, true, "right edge on the left edge"},
        {500, 800, 999.5f, 900, false, "just left of the view"},
        {1500, 1500, 1600, 1600, true, "top edge on the bottom edge"},
        {1500, 1501, 1600, 1600, false, "below the view"},
        {1500, 0, 1600, 499, false, "above the view"},
        {3000, 1500, 3200, 1700, true, "corner on corner"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Dwg_IsInView(kTargetCanvas, c.x1, c.y1, c.x2, c.y2), c.in) << c.what;
        // The printer and targets that draw nothing take every item.
        EXPECT_TRUE(Dwg_IsInView(kTargetPrinter, c.x1, c.y1, c.x2, c.y2)) << c.what;
        EXPECT_TRUE(Dwg_IsInView(2, c.x1, c.y1, c.x2, c.y2)) << c.what;
    }
    EXPECT_TRUE(Dwg_IsInView(kTargetPrinter, 1e8f, 1e8f, 2e8f, 2e8f));
    canvas_.viewReadable = false;
    EXPECT_FALSE(Dwg_IsInView(kTargetCanvas, 1500, 800, 1600, 900));
}

TEST_F(PrimitivesTest, SnapRoundsHalvesUpAndNeverCollapsesWithoutAGrid) {
    struct Case {
        int32_t grid;
        float v, want;
    } cases[] = {
        {100, 149.9f, 100}, {100, 150, 200}, {100, -50, 0},    {100, -51, -100},
        {100, -150, -100},  {100, 0, 0},     {50, 1024, 1000}, {50, 1025, 1050},
        {1, 12.5f, 13},     {1, 12.49f, 12}, {1, -12.5f, -12}, {0, 1234.5f, 1234.5f},
        {-100, 777, 777},
    };
    for (const Case& c : cases) {
        gGridSize = c.grid;
        EXPECT_FLOAT_EQ(Dwg_Snap(c.v), c.want) << "grid " << c.grid << " value " << c.v;
    }
}

TEST_F(PrimitivesTest, TextGoesExactlyWhereAskedAndPutsSizeAndColourBack) {
    canvas_.SetForeColor(0x0000FF);
    canvas_.SetCurrent(700, 900);
    // x = 0 and y = 0 are coordinates like any other: the page's edge.
    Dwg_TextOut(kTargetCanvas, 0, 0, 0, 0, "AB");
    Dwg_TextOut(kTargetCanvas, 300, 400, 2, 0x00FF00, "CD");
    Dwg_TextOut(kTargetCanvas, 300, 0, 0, 0, "E");
    const auto texts = canvas_.Of(Op::Text);
    ASSERT_EQ(texts.size(), 3u);
    EXPECT_FLOAT_EQ(texts[0].x1, 0);
    EXPECT_FLOAT_EQ(texts[0].y1, 0);
    EXPECT_EQ(texts[0].foreColor, 0x0000FF) << "colour 0 keeps the current colour";
    EXPECT_FLOAT_EQ(texts[0].fontSize, 9) << "size 0 keeps the current size";
    EXPECT_FLOAT_EQ(texts[1].x1, 300);
    EXPECT_FLOAT_EQ(texts[1].y1, 400);
    EXPECT_FLOAT_EQ(texts[1].fontSize, 18);
    EXPECT_EQ(texts[1].foreColor, 0x00FF00);
    EXPECT_FLOAT_EQ(texts[2].y1, 0);
    // Put back after the text; the position is one line (20 twips per point) lower.
    EXPECT_FLOAT_EQ(canvas_.FontSize(), 9);
    EXPECT_EQ(canvas_.ForeColor(), 0x0000FF);
    EXPECT_FLOAT_EQ(canvas_.CurrentX(), 300);
    EXPECT_FLOAT_EQ(canvas_.CurrentY(), 180);
}

TEST_F(PrimitivesTest, TargetsWithoutASurfaceDrawAndMeasureNothing) {
    for (int32_t target : {2, -1, 99}) {
        EXPECT_EQ(Dwg_TextWidth(target, "abc"), 0);
        EXPECT_EQ(Dwg_TextHeight(target, "abc"), 0);
        Dwg_TextOut(target, 10, 10, 1, 0, "abc");
        Dwg_DrawOp(target, kDrawLine, 0, 0, 100, 100, gPlainStyle, 0);
    }
    EXPECT_TRUE(canvas_.strokes.empty());
    EXPECT_TRUE(printer_.strokes.empty());
    EXPECT_FLOAT_EQ(Dwg_TextWidth(kTargetCanvas, "abc"), 270);
    EXPECT_FLOAT_EQ(Dwg_TextHeight(kTargetCanvas, "a\nb"), 360);
}

TEST_F(PrimitivesTest, FaultsEndTheElementOverflowSilentlyOthersWithTheMessage) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    Dwg_TextOut(kTargetCanvas, nan, 100, 2, 0x123456, "lost");
    Dwg_DrawOp(kTargetCanvas, kDrawLine, 0, 0, 1e30f, 0, gPlainStyle, 0);
    EXPECT_TRUE(host_.messages.empty());
    EXPECT_TRUE(canvas_.strokes.empty());
    EXPECT_FLOAT_EQ(canvas_.FontSize(), 9) << "size put back after the fault";
    EXPECT_EQ(canvas_.ForeColor(), 0);

    StyleRec odd;
    odd.StylL = 9;  // a line style the target refuses
    Dwg_DrawOp(kTargetCanvas, kDrawLine, 0, 0, 100, 0, odd, 0);
    ASSERT_EQ(host_.messages.size(), 1u);
    EXPECT_EQ(host_.messages[0].text,
              "Error = 380 : Invalid property value. Press OK to continue.");
    EXPECT_TRUE(canvas_.strokes.empty());
    EXPECT_EQ(canvas_.DrawStyle(), kStyleSolid);
}

}  // namespace
}  // namespace nolv
