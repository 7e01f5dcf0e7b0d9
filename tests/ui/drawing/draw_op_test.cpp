// The drawing operations (styles, arrowheads, arcs, boxes, canvas-only marks) and the tag
// text block.
#include <cmath>

#include "drawing_fixture.h"
#include "ui/drawing/dwg_draw_op.h"

namespace nolv {
namespace {

using Op = RecordingTarget::Op;
constexpr double kPi = 3.141592653589793;

// The class adds nothing to its base. The tests draw to canvas_ or printer_ through their target
// codes and read the recorded strokes back in drawing order, so an index into strokes stands for
// one step of the drawing.
class DrawOpTest : public DrawingTest {};

// Runs one table against both targets and expects one stroke or none. Filled and dotted boxes
// reach the canvas but not the printer. The move and the codes that match no operation, a negative
// one included, record nothing on either.
TEST_F(DrawOpTest, EachOperationOnCanvasAndPrinter) {
    struct Case {
        int32_t op;
        Op canvasStroke;  // the stroke on the canvas; Op::Point with none = nothing
        bool onCanvas;
        bool onPrinter;
    } cases[] = {
        {kDrawPoint, Op::Point, true, true},    {kDrawLine, Op::Line, true, true},
        {kDrawBox, Op::Box, true, true},        {kDrawArc, Op::Arc, true, true},
        {kDrawWhiteBox, Op::Box, true, true},   {kDrawFilledBox, Op::FilledBox, true, false},
        {kDrawDottedBox, Op::Box, true, false}, {kDrawMove, Op::Point, false, false},
        {0, Op::Point, false, false},           {5, Op::Point, false, false},
        {7, Op::Point, false, false},           {8, Op::Point, false, false},
        {12, Op::Point, false, false},          {-3, Op::Point, false, false},
    };
    for (const Case& c : cases) {
        for (int32_t target : {kTargetCanvas, kTargetPrinter}) {
            RecordingTarget& t = On(target);
            // Both recorders live through the whole table, so without this the count below would
            // include strokes of earlier cases.
            t.strokes.clear();
            // The plain style asks for no arrowheads, so a line counts as one stroke here; with
            // heads at both ends it would be five.
            Dwg_DrawOp(target, c.op, 100, 200, 500, 600, gPlainStyle, 0x0000FF);
            const bool drawn = target == kTargetCanvas ? c.onCanvas : c.onPrinter;
            // This has to stop the test on a mismatch, because strokes[0] is read next and would
            // not exist if a drawn case recorded nothing.
            ASSERT_EQ(t.strokes.size(), drawn ? 1u : 0u) << "op " << c.op << " target " << target;
            if (!drawn) continue;
            const auto& s = t.strokes[0];
            EXPECT_EQ(s.op, c.canvasStroke) << "op " << c.op;
            EXPECT_EQ(s.colour, 0x0000FF) << "op " << c.op;
        }
    }
    // Move sets the current point only.
    Dwg_DrawOp(kTargetCanvas, kDrawMove, 123, 456, 0, 0, gPlainStyle, 0);
    // No case above used 123 and 456, so finding them here shows that this call set the point.
    EXPECT_FLOAT_EQ(canvas_.CurrentX(), 123);
    EXPECT_FLOAT_EQ(canvas_.CurrentY(), 456);
}

// Draws four elements in a row on one canvas, so a style or fill that leaked out of one element
// would show in the strokes of the next.
TEST_F(DrawOpTest, StylesAndFillsHoldForOneElementOnly) {
    // A colour that none of the calls below sets: the last box must report it again after the
    // white box has filled with 0xFFFFFF.
    canvas_.SetFillColor(0x00AA00);
    StyleRec dashed;
    dashed.StylL = kStyleDash;
    dashed.StylA = 3;
    Dwg_DrawOp(kTargetCanvas, kDrawLine, 0, 0, 1000, 0, dashed, 0);
    Dwg_DrawOp(kTargetCanvas, kDrawWhiteBox, 0, 0, 100, 100, dashed, 0);
    Dwg_DrawOp(kTargetCanvas, kDrawDottedBox, 0, 0, 100, 100, gPlainStyle, 0);
    Dwg_DrawOp(kTargetCanvas, kDrawBox, 0, 0, 100, 100, gPlainStyle, 0);
    const auto& s = canvas_.strokes;
    // The line is stroke 0, its two heads of two arms are 1 to 4, the white box is 5, the dotted
    // box 6 and the plain box 7. The indexes below rely on this order.
    ASSERT_EQ(s.size(), 8u);
    EXPECT_EQ(s[0].drawStyle, kStyleDash) << "the line in its style";
    for (int i = 1; i <= 4; ++i) EXPECT_EQ(s[i].drawStyle, kStyleSolid) << "heads are solid";
    EXPECT_EQ(s[5].fillStyle, kFillSolid);
    EXPECT_EQ(s[5].fillColor, 0xFFFFFF);
    EXPECT_EQ(s[5].drawStyle, kStyleSolid) << "a white box takes no line style";
    EXPECT_EQ(s[6].drawStyle, kStyleDot);
    EXPECT_EQ(s[7].drawStyle, kStyleSolid);
    EXPECT_EQ(s[7].fillStyle, kFillTransparent);
    EXPECT_EQ(s[7].fillColor, 0x00AA00);

    // A style of 0 leaves the target's own style, whatever it is.
    canvas_.SetDrawStyle(kStyleDot);
    canvas_.strokes.clear();
    // The target is now dotted. A draw with the plain style must neither switch it to solid for
    // the stroke nor leave it solid afterwards, hence the two checks.
    Dwg_DrawOp(kTargetCanvas, kDrawLine, 0, 0, 10, 0, gPlainStyle, 0);
    EXPECT_EQ(canvas_.strokes[0].drawStyle, kStyleDot);
    EXPECT_EQ(canvas_.DrawStyle(), kStyleDot);
}

// Arm ends of a head: length 120 at 30 degrees to the line, on the side away from the other
// point.
TEST_F(DrawOpTest, ArrowheadsPointAwayFromTheOtherEnd) {
    // The reach of an arm along the line. Across the line it is 120 * sin(30°) = 60, which gives
    // the 940 and 1060 beside a line at y 1000.
    const double ax = 120 * std::cos(kPi / 6);  // 103.92
    // In bits, 1 puts a head on the first point, 2 on the second and 3 on both. The third case is
    // a vertical line, where the reach runs along y and the 60 along x: 500 + 60 and 500 - 60.
    struct Case {
        float x1, y1, x2, y2;
        int32_t bits;
        // Expected arm ends, in drawing order.
        std::vector<std::array<double, 4>> arms;  // from x, y to x, y
    } cases[] = {
        {1000,
         1000,
         2000,
         1000,
         3,
         {{1000, 1000, 1000 + ax, 940},
          {1000, 1000, 1000 + ax, 1060},
          {2000, 1000, 2000 - ax, 1060},
          {2000, 1000, 2000 - ax, 940}}},
        {1000, 1000, 2000, 1000, 2, {{2000, 1000, 2000 - ax, 1060}, {2000, 1000, 2000 - ax, 940}}},
        {500, 0, 500, 800, 1, {{500, 0, 560, ax}, {500, 0, 440, ax}}},
        {1000, 1000, 2000, 1000, 0, {}},
        {1000, 1000, 2000, 1000, 4, {}},  // other bits are ignored
    };
    for (const Case& c : cases) {
        StyleRec st;
        st.StylA = c.bits;
        canvas_.strokes.clear();
        Dwg_DrawOp(kTargetCanvas, kDrawLine, c.x1, c.y1, c.x2, c.y2, st, 7);
        // One stroke for the line itself plus one for each expected arm; the line is stroke 0, so
        // arm i is stroke i + 1.
        ASSERT_EQ(canvas_.strokes.size(), 1 + c.arms.size()) << "bits " << c.bits;
        for (size_t i = 0; i < c.arms.size(); ++i) {
            const auto& s = canvas_.strokes[i + 1];
            // The sorting of the two arms of one head is not a property: compare as a set.
            const auto& a = c.arms[i];
            // Flipping the lowest bit gives the other arm of the same head: 0 and 1 belong
            // together, as do 2 and 3. Expected arms must therefore be listed in pairs, head by
            // head.
            const auto& b = c.arms[i ^ 1];
            const bool matchA = std::fabs(s.x2 - a[2]) < 0.1 && std::fabs(s.y2 - a[3]) < 0.1;
            const bool matchB = std::fabs(s.x2 - b[2]) < 0.1 && std::fabs(s.y2 - b[3]) < 0.1;
            EXPECT_TRUE(matchA || matchB)
                << "bits " << c.bits << " arm " << i << " ends at " << s.x2 << ", " << s.y2;
            // Both arms of a head start at its tip, so the start can be compared by index even if
            // the two arms come in the other order.
            EXPECT_FLOAT_EQ(s.x1, static_cast<float>(a[0]));
            EXPECT_FLOAT_EQ(s.y1, static_cast<float>(a[1]));
            EXPECT_EQ(s.colour, 7);
        }
    }
    // A line of no length still gets its heads, along the 45-degree diagonal.
    StyleRec both;
    both.StylA = 3;
    canvas_.strokes.clear();
    Dwg_DrawOp(kTargetCanvas, kDrawLine, 300, 300, 300, 300, both, 0);
    ASSERT_EQ(canvas_.strokes.size(), 5u);
    for (int i = 1; i <= 4; ++i) {
        const auto& s = canvas_.strokes[i];
        // The line has no direction to measure an angle from, so the check is the distance of each
        // arm end from the point, which must still be 120.
        EXPECT_NEAR(std::hypot(s.x2 - 300, s.y2 - 300), 120, 0.01);
    }
}

// For an arc the recorder holds the centre in x1, y1 and the radii in x2, y2. Corners 0, 0 and
// 400, 200 give centre 200, 100 and radii 200 and 100, and swapping the corners changes neither.
// From pi to 0 the arc passes through 2 pi, so its span is pi and not -pi.
TEST_F(DrawOpTest, ArcsFitTheRectangleAndRunCounterClockwise) {
    struct Case {
        float x1, y1, x2, y2, a1, a2;
        double cx, cy, rx, ry, start, span;
    } cases[] = {
        {0, 0, 400, 200, 0, 3.1415927f, 200, 100, 200, 100, 0, kPi},      // upper half
        {400, 200, 0, 0, 3.1415927f, 0, 200, 100, 200, 100, kPi, kPi},    // lower half
        {0, 0, 200, 600, 0, 0, 100, 300, 100, 300, 0, 2 * kPi},           // equal: whole
        {0, 0, 400, 400, 6.2831855f, 0, 200, 200, 200, 200, 0, 2 * kPi},  // template's
        {100, 0, 100, 300, 0, 1, 100, 150, 0, 0, 0, 1},  // no width: aspect 1, radius 0
    };
    for (const Case& c : cases) {
        StyleRec st;
        st.Angl = {c.a1, c.a2};
        canvas_.strokes.clear();
        Dwg_DrawOp(kTargetCanvas, kDrawArc, c.x1, c.y1, c.x2, c.y2, st, 0);
        ASSERT_EQ(canvas_.strokes.size(), 1u);
        const auto& s = canvas_.strokes[0];
        EXPECT_NEAR(s.x1, c.cx, 1e-3);
        EXPECT_NEAR(s.y1, c.cy, 1e-3);
        EXPECT_NEAR(s.x2, c.rx, 1e-3);
        EXPECT_NEAR(s.y2, c.ry, 1e-3);
        // Starts are compared modulo a full turn, since a start of 2 pi and one of 0 are the same
        // direction. The span is compared as it is, because there 0 and 2 pi differ: equal angles
        // must give the whole ellipse.
        EXPECT_NEAR(std::fmod(s.start + 2 * kPi, 2 * kPi), std::fmod(c.start, 2 * kPi), 1e-5);
        EXPECT_NEAR(s.span, c.span, 1e-5) << c.a1 << " to " << c.a2;
    }
}

// The anchor takes x from the first corner and y from the second, each plus the label offset: 1000
// - 150 = 850 and 2200 + 50 = 2250.
TEST_F(DrawOpTest, TagBlockStacksLinesBelowTheBox) {
    XYRec b1{1000, 2000, 0};
    XYRec b2{1300, 2200, 0};
    IkonRec ik;
    ik.LblX = -150;
    ik.LblY = 50;
    TagTextBlock tag(kTargetCanvas, b1, b2, ik);
    EXPECT_FLOAT_EQ(canvas_.CurrentX(), 850) << "moved to the anchor";
    EXPECT_FLOAT_EQ(canvas_.CurrentY(), 2250);
    // Twelve characters, the first of which takes more than one byte in UTF-8, so the cut to ten
    // must count characters and not bytes.
    tag.NumberLine("ÄBCDEFGHIJKL");
    tag.Line("P=100");
    tag.Line("T=20");
    const auto texts = canvas_.Of(Op::Text);
    ASSERT_EQ(texts.size(), 3u);
    EXPECT_EQ(texts[0].text, "ÄBCDEFGHIJ") << "first 10 characters";
    for (int i = 0; i < 3; ++i) {
        EXPECT_FLOAT_EQ(texts[i].x1, 850);
        // Lines are 180 apart: 2250, 2430 and 2610.
        EXPECT_FLOAT_EQ(texts[i].y1, 2250 + 180 * i);
    }

    // The tag of an item at the sheet's corner starts there, not where the last text ended.
    XYRec zero{0, 0, 0};
    // An anchor of 0, 0 is a real position and must not be taken as "stay at the current point".
    TagTextBlock corner(kTargetCanvas, zero, zero, IkonRec{});
    corner.Line("X");
    EXPECT_FLOAT_EQ(canvas_.Of(Op::Text).back().x1, 0);
    EXPECT_FLOAT_EQ(canvas_.Of(Op::Text).back().y1, 0);
}

// The input lines depend on the mode alone; the result lines need the mode "Result" and a label
// that is shown. The match is exact, so "result" and an empty mode show neither.
TEST_F(DrawOpTest, TagModeChoosesInputAndResultLines) {
    IkonRec shown;
    IkonRec hidden;
    hidden.LblShow = 0;
    struct Case {
        const char* mode;
        bool input, resultsShown, resultsHidden;
    } cases[] = {
        {"Input", true, false, false},
        {"Result", false, true, false},
        {"", false, false, false},
        {"result", false, false, false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(TagTextBlock::ShowsInput(c.mode), c.input) << c.mode;
        EXPECT_EQ(TagTextBlock::ShowsResults(c.mode, shown), c.resultsShown) << c.mode;
        EXPECT_EQ(TagTextBlock::ShowsResults(c.mode, hidden), c.resultsHidden) << c.mode;
    }
}

}  // namespace
}  // namespace nolv
