// Drawing a pipe (segments, arrow, number box, marks) and adding and deleting its bends.
#include <cmath>
#include <string>
#include <vector>

#include "drawing_fixture.h"
#include "model/pipe_rec.h"
#include "ui/drawing/dwg_bends.h"
#include "ui/drawing/dwg_pipes.h"
#include "ui/drawing/dwg_select.h"

namespace nolv {
namespace {

using Op = RecordingTarget::Op;

class PipesTest : public DrawingTest {
  protected:
    // Bend is the index of the last point, one less than the number of points, so two points give
    // Bend 1. The list must not be empty and must fit the record's point slots. The third value of
    // each point is its own selection flag, apart from the pipe's Sel.
    int32_t Pipe(std::vector<XYRec> pts, const std::string& number = "L-1") {
        const int32_t i = AddItem(Kind::Pipe, 0);
        PipeRec& p = gPipe[static_cast<size_t>(i)];
        p.Number = number;
        p.Color = 0x00FF00;
        p.Bend = static_cast<int32_t>(pts.size()) - 1;
        for (size_t k = 0; k < pts.size(); ++k) p.Pt[k] = pts[k];
        return i;
    }
};

TEST_F(PipesTest, StraightPipeArrowAndNumberBox) {
    const int32_t i = Pipe({{1000, 1000, 0}, {4000, 1000, 0}}, "ABCDEFGHIJKLMNOP");
    Dwg_DrawPipes(kTargetCanvas, i, "");
    const auto lines = canvas_.Of(Op::Line);
    ASSERT_EQ(lines.size(), 3u) << "one segment and two arms";
    EXPECT_FLOAT_EQ(lines[0].x2, 4000);
    // The tip five sixths along; the arms open back toward the inlet, 120 long at 30 degrees.
    for (int a = 1; a <= 2; ++a) {
        // The segment runs 3000 from x 1000, so five sixths of it puts the tip at 1000 + 2500 =
        // 3500.
        EXPECT_FLOAT_EQ(lines[a].x1, 3500);
        EXPECT_FLOAT_EQ(lines[a].y1, 1000);
        EXPECT_NEAR(lines[a].x2, 3500 - 120 * std::cos(3.14159265 / 6), 0.5);
        // 120 times the sine of 30 degrees is 60. The absolute value lets either arm come first.
        EXPECT_NEAR(std::fabs(lines[a].y2 - 1000), 60, 0.5);
        EXPECT_EQ(lines[a].colour, 0x00FF00);
    }
    // Twelve characters, 1080 x 180, centred on the middle of the segment.
    const auto boxes = canvas_.Of(Op::Box);
    ASSERT_EQ(boxes.size(), 1u);
    // The box stands 30 outside the text on the left and right and 20 above and below, giving a
    // left edge at 1930 and a top at 890.
    EXPECT_FLOAT_EQ(boxes[0].x1, 2500 - 540 - 30);
    EXPECT_FLOAT_EQ(boxes[0].y1, 1000 - 90 - 20);
    EXPECT_FLOAT_EQ(boxes[0].x2, 2500 + 540 + 30);
    EXPECT_EQ(boxes[0].fillColor, 0xFFFFFF);
    EXPECT_EQ(boxes[0].colour, 0x00FF00);
    const auto texts = canvas_.Of(Op::Text);
    ASSERT_EQ(texts.size(), 1u);
    // The number has sixteen characters; the last four are cut from the drawn text.
    EXPECT_EQ(texts[0].text, "ABCDEFGHIJKL");
    EXPECT_FLOAT_EQ(texts[0].x1, 2500 - 540);
    EXPECT_FLOAT_EQ(texts[0].y1, 1000 - 90 + 10);
    // The stored hit box reaches 50 beyond the drawn box on every side checked here: left 1930 -
    // 50 = 1880, bottom 1110 + 50 = 1160.
    EXPECT_FLOAT_EQ(gPipe[i].Box1.X, 2500 - 570 - 50);
    EXPECT_FLOAT_EQ(gPipe[i].Box2.Y, 1000 + 110 + 50);
}

TEST_F(PipesTest, APipeIsDrawnWhenOnlyItsNumberBoxReachesIntoTheView) {
    // "L-1" on the recording canvas: a box 165 to each side of the segment's middle and 110
    // above and below it.
    canvas_.viewLeft = 5000;
    canvas_.viewTop = 5000;
    canvas_.viewWidth = 3000;
    canvas_.viewHeight = 3000;
    // The view spans 5000 to 8000 both ways. At x 4836 the box ends at 4836 + 165 = 5001, just
    // inside, and at 4834 it ends at 4999, just outside. Above the view 4891 + 110 = 5001 and 4889
    // + 110 = 4999 do the same. On the right, 8170 - 165 = 8005 stays out.
    const struct {
        std::vector<XYRec> pts;
        bool drawn;
        const char* what;
    } cases[] = {
        {{{4836, 6000, 0}, {4836, 7000, 0}}, true, "left of the view, its box reaches in"},
        {{{4834, 6000, 0}, {4834, 7000, 0}}, false, "left of the view, its box stops short"},
        {{{6000, 4891, 0}, {7000, 4891, 0}}, true, "above the view, its box reaches in"},
        {{{6000, 4889, 0}, {7000, 4889, 0}}, false, "above the view, its box stops short"},
        {{{4000, 6000, 0}, {4900, 6000, 0}, {6000, 6000, 0}},
         true,
         "first segment and its box outside, the second segment in"},
        {{{8170, 6000, 0}, {8170, 7000, 0}, {8170, 9000, 0}}, false, "right of the view"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        NewProject();
        canvas_.strokes.clear();
        const int32_t i = Pipe(c.pts);
        Dwg_DrawPipes(kTargetCanvas, i, "");
        // The number box stands for the whole pipe: it is expected even where only the second
        // segment is in view and the box itself lies outside.
        EXPECT_EQ(canvas_.Of(Op::Box).size(), c.drawn ? 1u : 0u);
    }
}

TEST_F(PipesTest, ArrowPointsFromInletToOutletInEveryDirection) {
    struct Case {
        XYRec a, b;
    } cases[] = {{{1000, 3000, 0}, {1000, 1000, 0}},
                 {{1000, 1000, 0}, {1000, 3000, 0}},
                 {{4000, 1000, 0}, {1000, 1000, 0}},
                 {{1000, 1000, 0}, {3000, 2500, 0}}};
    for (const Case& c : cases) {
        // The framework runs SetUp once a test, so each further case calls it by hand to start
        // afresh.
        SetUp();
        canvas_.strokes.clear();
        // The far third point adds a second segment, so the lines are two segments at 0 and 1,
        // then the arrow's arms at 2 and 3.
        const int32_t i = Pipe({c.a, c.b, {9000, 9000, 0}});
        Dwg_DrawPipes(kTargetCanvas, i, "");
        const auto lines = canvas_.Of(Op::Line);
        ASSERT_EQ(lines.size(), 4u);
        // The arms' ends lie on the inlet's side of the tip.
        const double ux = c.b.X - c.a.X, uy = c.b.Y - c.a.Y;
        for (int a = 2; a <= 3; ++a) {
            // The dot product of an arm with the inlet-to-outlet direction is negative when the
            // arm points back. Going up from y 3000 to 1000, an arm ends about 104 below the tip:
            // 104 x -2000 is below zero.
            const double along =
                (lines[a].x2 - lines[a].x1) * ux + (lines[a].y2 - lines[a].y1) * uy;
            EXPECT_LT(along, 0) << c.a.X << "," << c.a.Y;
        }
        EXPECT_NEAR(lines[2].x1, c.b.X + (c.a.X - c.b.X) / 6, 0.01);
    }
}

TEST_F(PipesTest, SelectionMarksOnTheCanvasOnly) {
    const int32_t i = Pipe({{1000, 1000, -1}, {3000, 1000, 0}, {3000, 3000, -1}});
    // With the pipe and its points 0 and 2 selected, three dotted boxes are due in this order: the
    // frame, then a mark reaching 75 to each side of each selected point. Point 1 gets none.
    gPipe[i].Sel = kTrue;
    Dwg_DrawPipes(kTargetCanvas, i, "");
    std::vector<RecordingTarget::Stroke> dotted;
    for (const auto& b : canvas_.Of(Op::Box))
        if (b.drawStyle == kStyleDot) dotted.push_back(b);
    ASSERT_EQ(dotted.size(), 3u);
    EXPECT_FLOAT_EQ(dotted[0].x1, gPipe[i].Box1.X) << "the pipe's frame is its hit box";
    EXPECT_FLOAT_EQ(dotted[1].x1, 925);
    EXPECT_FLOAT_EQ(dotted[2].y2, 3075);
    EXPECT_EQ(dotted[2].colour, 0);
    Dwg_DrawPipes(kTargetPrinter, i, "");
    EXPECT_EQ(printer_.Of(Op::Box).size(), 1u) << "the number box only";
}

TEST_F(PipesTest, DamagedPipeRaisesSubscript) {
    // A pipe needs at least one segment and has room for eleven points, so Bend must be 1 to 10;
    // these values fall on both sides of that range.
    for (int32_t bend : {0, 11, -3}) {
        const int32_t i = Pipe({{1000, 1000, 0}, {3000, 1000, 0}});
        gPipe[i].Bend = bend;
        try {
            Dwg_DrawPipes(kTargetCanvas, i, "");
            ADD_FAILURE() << bend;
        } catch (const RtError& e) {
            EXPECT_EQ(e.number(), kErrSubscript);
        }
    }
    EXPECT_THROW(Dwg_DrawPipes(kTargetCanvas, nPipe + 1, ""), RtError);
    // The strokes are not cleared between the calls, so this shows that none of them drew anything
    // before raising its error.
    EXPECT_TRUE(canvas_.strokes.empty());
}

class BendsTest : public PipesTest {
  protected:
    void SetUp() override {
        PipesTest::SetUp();
        // New bends snap to this grid, so the positions expected in these tests depend on it.
        gGridSize = 100;
    }
    std::vector<std::string> Messages() const {
        std::vector<std::string> m;
        for (const auto& s : host_.messages) m.push_back(s.text);
        return m;
    }
};

TEST_F(BendsTest, WholePipeGetsABendInEverySegment) {
    const int32_t i = Pipe({{1000, 1000, 0}, {2000, 1030, 0}, {2000, 3000, 0}});
    int32_t on = kTrue;
    Dwg_SelectFlag("Pipe", i, -1, kSelSet, on);
    // Strokes left by the selection are dropped, so the lines found at the end come from adding
    // the bends.
    canvas_.strokes.clear();
    Dwg_AddBends();
    const PipeRec& p = gPipe[i];
    // Two segments gain a bend each, taking the last index from 2 to 4. The old points land on 0,
    // 2 and 4 and the new ones on 1 and 3; the second middle, y 2015, snaps to 2000.
    ASSERT_EQ(p.Bend, 4);
    EXPECT_FLOAT_EQ(p.Pt[1].X, 1500);
    EXPECT_FLOAT_EQ(p.Pt[1].Y, 1000) << "snapped: 1015 to the grid";
    EXPECT_FLOAT_EQ(p.Pt[3].Y, 2000);
    EXPECT_FLOAT_EQ(p.Pt[4].Y, 3000);
    for (int k = 0; k <= 4; ++k) EXPECT_EQ(p.Pt[k].Sel, kTrue) << k;
    EXPECT_TRUE(host_.messages.empty());
    EXPECT_FALSE(canvas_.Of(Op::Line).empty()) << "redrawn";
}

TEST_F(BendsTest, SelectedPointsSplitTheSegmentAfterThem) {
    const int32_t i = Pipe({{0, 0, -1}, {1000, 0, 0}, {1000, 1000, -1}, {2000, 1000, -1}});
    Dwg_AddBends();
    const PipeRec& p = gPipe[i];
    ASSERT_EQ(p.Bend, 5) << "segments 0 and 2 split; the last point splits nothing";
    // The new points are those at 500 and 1500. Each comes in selected, while the old unselected
    // point moves from slot 1 to slot 2 and takes its 0 along.
    const float xs[] = {0, 500, 1000, 1000, 1500, 2000};
    const int32_t sel[] = {-1, -1, 0, -1, -1, -1};
    for (int k = 0; k <= 5; ++k) {
        EXPECT_FLOAT_EQ(p.Pt[k].X, xs[k]) << k;
        EXPECT_EQ(p.Pt[k].Sel, sel[k]) << "points move with their flags: " << k;
    }
}

TEST_F(BendsTest, LimitOfElevenPoints) {
    std::vector<XYRec> ten, eleven;
    for (int k = 0; k < 10; ++k) ten.push_back({k * 1000.0f, 0, 0});
    for (int k = 0; k < 11; ++k) eleven.push_back({k * 1000.0f, 5000, 0});
    // Ten points, two selected segments: the later one gets the bend, then the limit.
    const int32_t a = Pipe(ten, "A");
    gPipe[a].Pt[2].Sel = kTrue;
    gPipe[a].Pt[7].Sel = kTrue;
    const int32_t b = Pipe(eleven, "B");  // full, nothing selected: no message
    Dwg_AddBends();
    EXPECT_EQ(gPipe[a].Bend, 10);
    // Segment 7 is split first, between 7000 and 8000. Had segment 2 gone first, slot 8 would hold
    // the old point at 7000.
    EXPECT_FLOAT_EQ(gPipe[a].Pt[8].X, 7500);
    EXPECT_EQ(gPipe[b].Bend, 10);
    EXPECT_EQ(Messages(),
              (std::vector<std::string>{"Maximum bends exceeded. Cannot add bend for pipe A"}));

    host_.messages.clear();
    gPipe[b].Sel = kTrue;
    gPipe[a].Pt[2].Sel = 0;
    gPipe[a].Pt[7].Sel = 0;
    // The bend added above came in selected, so its flag must be cleared too or pipe A would still
    // take part.
    gPipe[a].Pt[8].Sel = 0;
    Dwg_AddBends();
    EXPECT_EQ(Messages(),
              (std::vector<std::string>{"Maximum bends exceeded. Cannot add bend for pipe B",
                                        "No pipes or bends selected."}));
}

TEST_F(BendsTest, NothingSelectedSaysSoAndDrawsNothing) {
    Pipe({{0, 0, 0}, {1000, 0, 0}});
    canvas_.strokes.clear();
    Dwg_AddBends();
    EXPECT_EQ(Messages(), (std::vector<std::string>{"No pipes or bends selected."}));
    EXPECT_TRUE(canvas_.strokes.empty());
}

TEST_F(BendsTest, DeleteBendMovesPositionsAndClearsTheSlotsBeyond) {
    const int32_t i = Pipe({{0, 0, 0}, {100, 0, 0}, {200, 0, -1}, {300, 0, -1}, {400, 0, -1}});
    Dwg_DeleteBend(i, 2);
    const PipeRec& p = gPipe[i];
    ASSERT_EQ(p.Bend, 3);
    const float xs[] = {0, 100, 300, 400, 0};
    // Unlike adding, deleting moves positions without their flags. Slot 2 loses its flag with the
    // deleted point, so the point at 300 that moves into it is no longer selected; slot 3 keeps
    // its -1.
    const int32_t sel[] = {0, 0, 0, -1, 0};
    for (int k = 0; k <= 4; ++k) {
        EXPECT_FLOAT_EQ(p.Pt[k].X, xs[k]) << k;
        EXPECT_EQ(p.Pt[k].Sel, sel[k]) << "slots keep their flags; none past the end: " << k;
    }
    EXPECT_TRUE(host_.messages.empty());
}

TEST_F(BendsTest, EndPointsAreNotDeleted) {
    const int32_t i = Pipe({{0, 0, -1}, {100, 0, 0}, {200, 0, -1}});
    // Points 0 and 2 are the ends; 5 and -1 lie outside the pipe and get the same message instead
    // of an error. A pipe index that does not exist, tried last, does raise one.
    for (int32_t point : {0, 2, 5, -1}) {
        host_.messages.clear();
        Dwg_DeleteBend(i, point);
        EXPECT_EQ(Messages(), (std::vector<std::string>{"Error! Cannot delete end points."}));
    }
    EXPECT_EQ(gPipe[i].Bend, 2);
    EXPECT_EQ(gPipe[i].Pt[2].Sel, -1);
    EXPECT_THROW(Dwg_DeleteBend(9, 1), RtError);
}

}  // namespace
}  // namespace nolv
