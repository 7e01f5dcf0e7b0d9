// Drawing symbols: adding, drawing with their boxes and marks, deleting.
#include <cmath>

#include "drawing_fixture.h"
#include "ui/drawing/dwg_symbols.h"
#include "ui/drawing/equip_edit.h"

namespace nolv {
namespace {

using Op = RecordingTarget::Op;

class SymbolsTest : public DrawingTest {};

TEST_F(SymbolsTest, TheToolAddsASelectedTextAtTheSnappedPoint) {
    gSymbol[0].Pt[1] = {5, 6, 0};
    const int32_t n = Symbol_Add(0, 1049, 2951);
    ASSERT_EQ(n, 1);
    const SymbolRec& s = gSymbol[1];
    EXPECT_EQ(s.Type, "Text");
    EXPECT_EQ(s.Text, gSymbol[0].Text);
    EXPECT_FLOAT_EQ(s.Pt[0].X, 1000);
    EXPECT_FLOAT_EQ(s.Pt[0].Y, 3000);
    EXPECT_FLOAT_EQ(s.Pt[1].X, 5) << "point 1 waits for the first draw";
    EXPECT_EQ(s.Pt[0].Sel, -1);
    EXPECT_EQ(s.Pt[1].Sel, -1);
    EXPECT_EQ(gDirty, kTrue);

    ResizeKind(Kind::Symbol, kMaxItemCount);
    EXPECT_EQ(Symbol_Add(0, 0, 0), 0);
    EXPECT_EQ(nSymbol, kMaxItemCount);
    EXPECT_EQ(host_.messages.size(), 1u);
}

TEST_F(SymbolsTest, TextExtentFollowsItsSizeOnEachTarget) {
    Symbol_Add(0, 1000, 1000);
    SymbolRec& s = gSymbol[1];
    s.Text = "ABCD";  // 360 x 180 at the recording font of 9 points
    s.Color = 0x0000FF;
    struct Case {
        float fsiz;
        float p1x, p1y;
        float fontSize;
    } cases[] = {
        {1, 1360, 1180, 9}, {2, 1720, 1360, 18}, {0, 1360, 1180, 9}};  // 0: the sheet's own
    for (const Case& c : cases) {
        s.FSiz = c.fsiz;
        canvas_.strokes.clear();
        Symbol_Draw(kTargetCanvas, 1);
        EXPECT_FLOAT_EQ(s.Pt[1].X, c.p1x) << c.fsiz;
        EXPECT_FLOAT_EQ(s.Pt[1].Y, c.p1y) << c.fsiz;
        EXPECT_FLOAT_EQ(s.Box1.X, 967) << c.fsiz;
        EXPECT_FLOAT_EQ(s.Box2.X, c.p1x + 33) << c.fsiz;
        EXPECT_FLOAT_EQ(s.Box2.Y, c.p1y + 33) << c.fsiz;
        const auto texts = canvas_.Of(Op::Text);
        ASSERT_EQ(texts.size(), 1u);
        EXPECT_EQ(texts[0].text, "ABCD");
        EXPECT_FLOAT_EQ(texts[0].fontSize, c.fontSize);
        EXPECT_EQ(texts[0].foreColor, 0x0000FF);
        EXPECT_EQ(canvas_.Of(Op::Box).size(), 2u) << "both points marked";
    }
    // The printer measures with its own font but keeps the canvas's extent in the record,
    // and draws no marks.
    printer_.SetFontSize(4.5f);
    s.FSiz = 1;
    Symbol_Draw(kTargetPrinter, 1);
    EXPECT_FLOAT_EQ(s.Pt[1].X, 1360);
    EXPECT_FLOAT_EQ(s.Box2.X, 1393);
    EXPECT_EQ(printer_.Of(Op::Box).size(), 0u);
    EXPECT_EQ(printer_.Of(Op::Text).size(), 1u);
}

TEST_F(SymbolsTest, LinesBoxesArcsAndUnknownTypes) {
    Symbol_Add(0, 0, 0);
    SymbolRec& s = gSymbol[1];
    s.Pt[0] = {1000, 1000, 0};
    s.Pt[1] = {2000, 1600, -1};
    s.StylL = kStyleDash;
    s.StylA = 3;
    s.Color = 0x00FF00;
    s.Angl = {0, 3.1415927f};
    struct Case {
        const char* type;
        Op op;
        size_t strokes;  // without the mark of point 1
    } cases[] = {{"Line", Op::Line, 5},
                 {"Box", Op::Box, 1},
                 {"Arc", Op::Arc, 1},
                 {"line", Op::Point, 0},
                 {"", Op::Point, 0}};
    for (const Case& c : cases) {
        s.Type = c.type;
        canvas_.strokes.clear();
        Symbol_Draw(kTargetCanvas, 1);
        ASSERT_EQ(canvas_.strokes.size(), c.strokes + 1) << c.type;
        if (c.strokes > 0) {
            const auto& st = canvas_.strokes[0];
            EXPECT_EQ(st.op, c.op) << c.type;
            EXPECT_EQ(st.drawStyle, kStyleDash) << c.type;
            EXPECT_EQ(st.colour, 0x00FF00) << c.type;
        }
        const auto& mark = canvas_.strokes.back();
        EXPECT_EQ(mark.op, Op::Box) << c.type;
        EXPECT_EQ(mark.drawStyle, kStyleDot) << c.type;
        EXPECT_FLOAT_EQ(mark.x1, 1925) << c.type;
        EXPECT_FLOAT_EQ(mark.y2, 1675) << c.type;
        EXPECT_FLOAT_EQ(s.Box1.X, 967) << c.type;
        EXPECT_FLOAT_EQ(s.Box2.Y, 1633) << c.type;
    }
    // The arc: the upper half of the ellipse in the rectangle.
    s.Type = "Arc";
    canvas_.strokes.clear();
    Symbol_Draw(kTargetCanvas, 1);
    const auto& arc = canvas_.strokes[0];
    EXPECT_FLOAT_EQ(arc.x1, 1500);
    EXPECT_FLOAT_EQ(arc.y1, 1300);
    EXPECT_FLOAT_EQ(arc.x2, 500);
    EXPECT_FLOAT_EQ(arc.y2, 300);
    EXPECT_NEAR(arc.span, 3.14159265, 1e-6);

    // Out of view: neither drawn nor marked, but its box is brought up to date.
    canvas_.viewLeft = 5000;
    s.Pt[1].X = 2100;
    canvas_.strokes.clear();
    Symbol_Draw(kTargetCanvas, 1);
    EXPECT_TRUE(canvas_.strokes.empty());
    EXPECT_FLOAT_EQ(s.Box2.X, 2133);
    Symbol_Draw(kTargetCanvas, 2);  // no such symbol
    EXPECT_TRUE(canvas_.strokes.empty());
}

TEST_F(SymbolsTest, DeleteMovesTheLastSymbol) {
    for (int i = 0; i < 3; ++i) Symbol_Add(0, 100.0f * (i + 1), 0);
    gDirty = kFalse;
    Symbol_Delete(2);
    EXPECT_EQ(nSymbol, 2);
    EXPECT_EQ(gSymbol.size(), 3u);
    EXPECT_FLOAT_EQ(gSymbol[2].Pt[0].X, 300);
    EXPECT_EQ(gDirty, kTrue);
    EXPECT_THROW(Symbol_Delete(3), RtError);
}

}  // namespace
}  // namespace nolv
