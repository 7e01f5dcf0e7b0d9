// The canvas's state machine without a widget: hit tests per mode, drawing pipes, dragging
// items and pipe ends, tools and Esc.
#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "drawing_fixture.h"
#include "model/feed_rec.h"
#include "model/junc_rec.h"
#include "model/pipe_rec.h"
#include "model/tee_rec.h"
#include "model/valve_rec.h"
#include "model/vessel_rec.h"
#include "shared/run_log.h"
#include "ui/drawing/dwg_hit.h"
#include "ui/drawing/dwg_primitives.h"
#include "ui/drawing/dwg_redraw.h"
#include "ui/drawing/dwg_select.h"
#include "ui/drawing/dwg_tools.h"
#include "ui/drawing/equip_edit.h"

namespace nolv {
namespace {

class PointerTest : public DrawingTest {
  protected:
    void SetUp() override {
        DrawingTest::SetUp();
        gTool = kToolSelect;
        gHitKind = kHitNone;
        gSelType.clear();
        gSelIndex = gSelPart = 0;
        gPipeStartField = PortRef{};
        gDrawEnabled = true;
        hooks_ = SetCanvasHooks(
            CanvasHooks{[this](int32_t b, bool on) { palette_.push_back(on ? b : -b); }, {}, {}});
    }
    void TearDown() override {
        SetCanvasHooks(hooks_);
        gTool = kToolSelect;
        DrawingTest::TearDown();
    }
    // A press and release at one point after a move there, as the mouse does it.
    void Click(float x, float y, int32_t shift = 0) {
        Canvas_MouseMove(x, y);
        Canvas_MouseDown(1, shift, x, y);
        Canvas_MouseUp(1, x, y);
    }
    void Drag(float x0, float y0, float x1, float y1) {
        Canvas_MouseMove(x0, y0);
        Canvas_MouseDown(1, 0, x0, y0);
        Canvas_MouseMove((x0 + x1) / 2, (y0 + y1) / 2);
        Canvas_MouseMove(x1, y1);
        Canvas_MouseUp(1, x1, y1);
    }
    // A point 90 twips from the port away from the item's box, inside the port's square.
    static XYRec Beside(const PortRec& p, const XYRec& b1, const XYRec& b2) {
        const float cx = (b1.X + b2.X) / 2, cy = (b1.Y + b2.Y) / 2;
        XYRec r{p.X, p.Y};
        if (std::fabs(p.X - cx) >= std::fabs(p.Y - cy))
            r.X += p.X < cx ? -90.f : 90.f;
        else
            r.Y += p.Y < cy ? -90.f : 90.f;
        return r;
    }
    XYRec FeedOut(int i) { return Beside(gFeed[i].Noz, gFeed[i].Box1, gFeed[i].Box2); }
    XYRec ValveIn(int i) { return Beside(gValve[i].NozIn, gValve[i].Box1, gValve[i].Box2); }
    XYRec ValveOut(int i) { return Beside(gValve[i].NozOut, gValve[i].Box1, gValve[i].Box2); }
    static XYRec Mid(const XYRec& a, const XYRec& b) { return {(a.X + b.X) / 2, (a.Y + b.Y) / 2}; }

    // A feed at (1000, 2000) and a control valve at (5000, 2000), drawn once.
    void FeedAndValve() {
        Feed_Add(0, 1000, 2000);
        Valve_Add(0, 5000, 2000);
        Dwg_DeselectAll();
        Dwg_Redraw(kTargetCanvas);
    }
    // Draws a pipe from feed 1's outlet through (x, 4000) bends to valve v's inlet.
    void DrawFeedToValve(int v) {
        Dwg_SetTool(kToolPipe);
        const XYRec s = FeedOut(1);
        Click(s.X, s.Y);
        Click(2500, 4000);
        Click(3500, 4000);
        const XYRec e = ValveIn(v);
        Click(e.X, e.Y);
    }

    std::vector<int32_t> palette_;
    CanvasHooks hooks_;
};

TEST_F(PointerTest, HitTestAnswersPerMode) {
    FeedAndValve();
    Valve_Add(0, 5000, 6000);  // valve 2, its inlet taken by pipe 1 below
    AddItem(Kind::Pipe);
    gPipe[1].Bend = 2;
    gPipe[1].Pt[0] = {1000, 6000};
    gPipe[1].Pt[1] = {2000, 8000};
    gValve[2].NozIn.Line = 1;
    AddItem(Kind::Symbol);
    AddItem(Kind::Symbol);
    AddItem(Kind::Vessel);
    Dwg_DeselectAll();
    Dwg_Redraw(kTargetCanvas);
    // Placed after the redraw, which would size the text and give the vessel its nozzles.
    gPipe[1].Pt[0] = {1000, 6000};  // a free start on empty canvas
    gPipe[1].Pt[1] = {2000, 8000};
    gSymbol[1].Type = "Text";  // drawn from its lower right corner
    gSymbol[1].Pt[0] = {9000, 9000};
    gSymbol[1].Pt[1] = {8000, 8500};
    gSymbol[2].Type = "Line";
    gSymbol[2].Pt[0] = {8000, 10000};
    gSymbol[2].Pt[1] = {9000, 11000};
    gVessel[1].NozN = 0;  // no nozzle in use: never hit
    gVessel[1].Box1 = {11000, 1000};
    gVessel[1].Box2 = {12000, 3000};

    const XYRec body = Mid(gValve[1].Box1, gValve[1].Box2);
    const XYRec in1 = ValveIn(1), out1 = ValveOut(1), in2 = ValveIn(2);
    const PortRef vIn{Kind::Valve, 1, false, 1}, vOut{Kind::Valve, 1, true, 1};
    const PortRef v2In{Kind::Valve, 2, false, 1};
    struct Case {
        const char* what;
        int32_t tool;
        XYRec at;
        int32_t kind;
        std::string type;
        int32_t index, part;
        PortRef field;
        CanvasCursor cursor;
    } cases[] = {
        {"valve body", kToolSelect, body, kHitItem, "Valve", 1, -1, {}, CanvasCursor::Arrow},
        {"free outlet, pipe tool", kToolPipe, out1, kHitPipeStart, "Pipe", 0, 0, vOut,
         CanvasCursor::ArrowUp},
        {"free inlet, pipe tool", kToolPipe, in1, kHitNone, "", 0, 0, vIn, CanvasCursor::Crosshair},
        {"free inlet, drawing", kToolDrawing, in1, kHitFreeInlet, "", 0, 0, vIn,
         CanvasCursor::ArrowUp},
        {"free outlet, inlet end dragged", kToolInletEnd, out1, kHitFreeOutlet, "", 0, 0, vOut,
         CanvasCursor::ArrowUp},
        {"taken inlet, select", kToolSelect, in2, kHitOutletEnd, "Pipe", 1, 2, v2In,
         CanvasCursor::ArrowCross},
        {"taken inlet, drawing", kToolDrawing, in2, kHitNone, "", 0, 0, v2In, CanvasCursor::Arrow},
        {"pipe start point",
         kToolSelect,
         {1030, 6030},
         kHitInletEnd,
         "Pipe",
         1,
         0,
         {},
         CanvasCursor::ArrowCross},
        {"pipe bend",
         kToolSelect,
         {2000, 8000},
         kHitItem,
         "Pipe",
         1,
         1,
         {},
         CanvasCursor::ArrowCross},
        {"pipe bend, pipe tool",
         kToolPipe,
         {2000, 8000},
         kHitNone,
         "Pipe",
         1,
         1,
         {},
         CanvasCursor::ArrowCross},
        {"pipe bend, drawing",
         kToolDrawing,
         {2000, 8000},
         kHitBend,
         "",
         0,
         0,
         {},
         CanvasCursor::CrossArrow},
        {"empty, end dragged",
         kToolOutletEnd,
         {7000, 14000},
         kHitNone,
         "",
         0,
         0,
         {},
         CanvasCursor::ArrowCross},
        {"empty, select",
         kToolSelect,
         {7000, 14000},
         kHitNone,
         "",
         0,
         0,
         {},
         CanvasCursor::Crosshair},
        {"empty, pipe tool",
         kToolPipe,
         {7000, 14000},
         kHitPipeStart,
         "",
         0,
         0,
         {},
         CanvasCursor::CrossArrow},
        {"reversed text area",
         kToolSelect,
         {8500, 8700},
         kHitItem,
         "Symbol",
         1,
         0,
         {},
         CanvasCursor::Arrow},
        {"inside a line's rectangle",
         kToolSelect,
         {8500, 10500},
         kHitNone,
         "",
         0,
         0,
         {},
         CanvasCursor::Crosshair},
        {"line end", kToolSelect, {9050, 11050}, kHitItem, "Symbol", 2, 1, {}, CanvasCursor::Arrow},
        {"vessel without nozzles",
         kToolSelect,
         {11500, 2000},
         kHitNone,
         "",
         0,
         0,
         {},
         CanvasCursor::Crosshair},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        gTool = c.tool;
        gSelType.clear();
        gCanvasCursor = CanvasCursor::Arrow;
        Dwg_HitTest(c.at.X, c.at.Y);
        EXPECT_EQ(gHitKind, c.kind);
        EXPECT_EQ(gHitType, c.type);
        EXPECT_EQ(gHitIndex, c.index);
        EXPECT_EQ(gHitPart, c.part);
        EXPECT_TRUE(gHitField == c.field);
        EXPECT_EQ(gCanvasCursor, c.cursor);
    }
}

TEST_F(PointerTest, OnASymbolTheNearestPortAnswersWhereTheModeMayConnect) {
    Tee_Add(0, 2000, 12000);
    Vessel_Add(0, 6000, 12000);
    Dwg_DeselectAll();
    Dwg_Redraw(kTargetCanvas);
    const TeeRec& tee = gTee[1];
    const VesselRec& v = gVessel[1];
    ASSERT_EQ(v.NozN, 2);
    // The tee's connection 1 holds an arriving pipe.
    gTee[1].NozIn[1].Line = 7;
    auto inside = [](const PortRec& p, const XYRec& b1, const XYRec& b2) {
        const float cx = (b1.X + b2.X) / 2, cy = (b1.Y + b2.Y) / 2;
        const float dx = cx - p.X, dy = cy - p.Y, d = std::hypot(dx, dy);
        const XYRec r{p.X + dx / d * 40, p.Y + dy / d * 40};
        EXPECT_TRUE(b1.X < r.X && r.X < b2.X && b1.Y < r.Y && r.Y < b2.Y);
        return r;
    };
    const PortRef vesselTop{Kind::Vessel, 1, true, 1};
    struct Case {
        const char* what;
        int32_t tool;
        XYRec at;
        PortRef start;  // where the pipe being drawn starts
        int32_t kind;
        PortRef field;
        const PortRec* port;  // where the hit lies
    } cases[] = {
        {"tee connection 2, drawing",
         kToolDrawing,
         inside(tee.NozIn[2], tee.Box1, tee.Box2),
         {},
         kHitFreeInlet,
         PortRef{Kind::Tee, 1, false, 2},
         &tee.NozIn[2]},
        {"tee connection 3, pipe tool",
         kToolPipe,
         inside(tee.NozIn[3], tee.Box1, tee.Box2),
         {},
         kHitPipeStart,
         PortRef{Kind::Tee, 1, true, 3},
         &tee.NozIn[3]},
        {"tee connection 1 taken, drawing",
         kToolDrawing,
         inside(tee.NozIn[1], tee.Box1, tee.Box2),
         {},
         kHitNone,
         {},
         nullptr},
        {"vessel second inlet, outlet end dragged",
         kToolOutletEnd,
         inside(v.NozIn[2], v.Box1, v.Box2),
         {},
         kHitFreeInlet,
         PortRef{Kind::Vessel, 1, false, 2},
         &v.NozIn[2]},
        {"vessel top outlet, inlet end dragged",
         kToolInletEnd,
         inside(v.NozOut[1], v.Box1, v.Box2),
         {},
         kHitFreeOutlet,
         vesselTop,
         &v.NozOut[1]},
        {"vessel top outlet, drawing",
         kToolDrawing,
         inside(v.NozOut[1], v.Box1, v.Box2),
         {},
         kHitNone,
         {},
         nullptr},
        {"vessel inlet, drawn from the vessel",
         kToolDrawing,
         inside(v.NozIn[1], v.Box1, v.Box2),
         vesselTop,
         kHitNone,
         {},
         nullptr},
        {"vessel inlet, select",
         kToolSelect,
         inside(v.NozIn[1], v.Box1, v.Box2),
         {},
         kHitItem,
         {},
         nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        gTool = c.tool;
        gPipeStartField = c.start;
        gCanvasCursor = CanvasCursor::Crosshair;
        Dwg_HitTest(c.at.X, c.at.Y);
        EXPECT_EQ(gHitKind, c.kind);
        EXPECT_TRUE(gHitField == c.field);
        if (c.port) {
            EXPECT_EQ(gHitX, c.port->X);
            EXPECT_EQ(gHitY, c.port->Y);
            EXPECT_EQ(gCanvasCursor, CanvasCursor::ArrowUp);
        } else {
            // The body answers as it always did.
            EXPECT_EQ(gCanvasCursor, CanvasCursor::Arrow);
        }
    }
    gPipeStartField = PortRef{};
}

TEST_F(PointerTest, PipeFromFeedWithTwoBendsEndsAtValveInlet) {
    FeedAndValve();
    gFeed[1].Pin.Input = "103.4";  // 15 psig: the new line's estimate, not 10,000 kPag
    DrawFeedToValve(1);
    ASSERT_EQ(nPipe, 1);
    const PipeRec& p = gPipe[1];
    EXPECT_EQ(p.Bend, 3);
    EXPECT_EQ(gFeed[1].Noz.Line, 1);
    EXPECT_EQ(gValve[1].NozIn.Line, 1);
    EXPECT_EQ(gValve[1].NozOut.Line, 0);
    EXPECT_FLOAT_EQ(p.Pt[1].X, Dwg_Snap(2500));
    EXPECT_FLOAT_EQ(p.Pt[2].Y, Dwg_Snap(4000));
    EXPECT_FLOAT_EQ(p.Pt[3].X, gValve[1].NozIn.X);
    EXPECT_FLOAT_EQ(p.Pt[3].Y, gValve[1].NozIn.Y);
    EXPECT_EQ(gTool, kToolSelect);
    EXPECT_EQ(p.Sel, kTrue);
    EXPECT_EQ(gDirty, kTrue);
    EXPECT_EQ(palette_.back(), -15);  // palette cleared when the pipe ended
    // Redrawn: the pipe's first point sits on the feed's port.
    EXPECT_FLOAT_EQ(p.Pt[0].X, gFeed[1].Noz.X);
    EXPECT_EQ(p.PresIn, 103.4);
    EXPECT_EQ(p.PresOut, 103.4);
}

TEST_F(PointerTest, PipeEndsByItselfAtItsTenthPoint) {
    Dwg_SetTool(kToolPipe);
    Click(1000, 1000);
    EXPECT_EQ(gTool, kToolDrawing);
    EXPECT_TRUE(gPipeStartField.Empty());
    for (int i = 1; i <= 9; ++i) Click(1000 + 500 * i, 1000 + 300 * (i % 2));
    ASSERT_EQ(nPipe, 1);
    EXPECT_EQ(gPipe[1].Bend, 9);
    EXPECT_EQ(gTool, kToolSelect);
    EXPECT_FLOAT_EQ(gPipe[1].Pt[9].X, Dwg_Snap(5500));
}

TEST_F(PointerTest, PipeWithoutSegmentIsDiscardedAndFreesItsStart) {
    struct Case {
        const char* what;
        bool esc;
    } cases[] = {{"double click", false}, {"Esc", true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        FeedAndValve();
        Dwg_SetTool(kToolPipe);
        const XYRec s = FeedOut(1);
        Click(s.X, s.Y);
        ASSERT_EQ(gFeed[1].Noz.Line, nPipe);
        if (c.esc) {
            Click(3000, 5000);  // a bend fixed: Esc discards the pipe all the same
            Canvas_Escape();
        } else {
            Canvas_DblClick();
        }
        EXPECT_EQ(nPipe, 0);
        EXPECT_EQ(gFeed[1].Noz.Line, 0);
        EXPECT_EQ(gTool, kToolSelect);
        NewProject();
    }
}

TEST_F(PointerTest, DraggedItemTakesItsPipeEndsBendsStay) {
    FeedAndValve();
    DrawFeedToValve(1);
    const XYRec bend = {gPipe[1].Pt[1].X, gPipe[1].Pt[1].Y};
    const float inX = gValve[1].NozIn.X, inY = gValve[1].NozIn.Y;
    const XYRec body = Mid(gValve[1].Box1, gValve[1].Box2);
    Drag(body.X, body.Y, body.X + 600, body.Y + 900);
    EXPECT_EQ(gTool, kToolSelect);
    EXPECT_FLOAT_EQ(gValve[1].NozIn.X, Dwg_Snap(inX + 600));
    EXPECT_FLOAT_EQ(gValve[1].NozIn.Y, Dwg_Snap(inY + 900));
    EXPECT_FLOAT_EQ(gPipe[1].Pt[3].X, gValve[1].NozIn.X);
    EXPECT_FLOAT_EQ(gPipe[1].Pt[3].Y, gValve[1].NozIn.Y);
    EXPECT_FLOAT_EQ(gPipe[1].Pt[1].X, bend.X);
    EXPECT_FLOAT_EQ(gPipe[1].Pt[1].Y, bend.Y);
    EXPECT_EQ(gValve[1].NozIn.Line, 1);

    // A step past the page's left edge moves nothing; a selected slot past the last point
    // moves with the rest.
    const XYRec at = Mid(gValve[1].Box1, gValve[1].Box2);
    const float x1 = gValve[1].NozIn.X;
    gPipe[1].Pt[5] = {100, 100};
    Canvas_MouseMove(at.X, at.Y);
    Canvas_MouseDown(1, 0, at.X, at.Y);
    gPipe[1].Pt[5].Sel = kTrue;
    Canvas_MouseMove(-500, at.Y);
    EXPECT_FLOAT_EQ(gValve[1].NozIn.X, x1);
    Canvas_MouseMove(at.X + 300, at.Y);
    Canvas_MouseUp(1, at.X + 300, at.Y);
    EXPECT_FLOAT_EQ(gValve[1].NozIn.X, Dwg_Snap(x1 + 300));
    EXPECT_FLOAT_EQ(gPipe[1].Pt[5].X, Dwg_Snap(400));
}

TEST_F(PointerTest, PipeEndReconnectsOnlyToAFreePortOfItsSide) {
    FeedAndValve();
    Valve_Add(0, 5000, 7000);
    Dwg_DeselectAll();
    Dwg_Redraw(kTargetCanvas);
    DrawFeedToValve(1);
    Dwg_DeselectAll();
    // The last point dropped on valve 2's outlet: no connection, the end stays there.
    XYRec in1 = ValveIn(1), out2 = ValveOut(2);
    Drag(in1.X, in1.Y, out2.X, out2.Y);
    EXPECT_EQ(gValve[1].NozIn.Line, 0);
    EXPECT_EQ(gValve[2].NozOut.Line, 0);
    EXPECT_FLOAT_EQ(gPipe[1].Pt[3].X, Dwg_Snap(out2.X));
    // Picked up again at its own point and dropped on valve 2's inlet: connected there, and
    // the specification count is refreshed as after moving the first point.
    const XYRec in2 = ValveIn(2);
    host_.status.clear();
    Drag(gPipe[1].Pt[3].X, gPipe[1].Pt[3].Y, in2.X, in2.Y);
    EXPECT_EQ(gValve[2].NozIn.Line, 1);
    EXPECT_TRUE(std::any_of(host_.status.begin(), host_.status.end(),
                            [](const auto& s) { return s.first == 0; }));
    EXPECT_FLOAT_EQ(gPipe[1].Pt[3].X, gValve[2].NozIn.X);
    EXPECT_FLOAT_EQ(gPipe[1].Pt[3].Y, gValve[2].NozIn.Y);
    EXPECT_EQ(gPipe[1].Sel, 0);
    // The first point moved from the feed to valve 1's free outlet.
    const XYRec f = FeedOut(1), out1 = ValveOut(1);
    Drag(f.X, f.Y, out1.X, out1.Y);
    EXPECT_EQ(gFeed[1].Noz.Line, 0);
    EXPECT_EQ(gValve[1].NozOut.Line, 1);
    EXPECT_FLOAT_EQ(gPipe[1].Pt[0].X, gValve[1].NozOut.X);
}

// A pipe drawn, or a pipe end dragged, to a port that already holds a line: the status bar
// names the port and its line, and the pipe stays as it was, unconnected.
TEST_F(PointerTest, ATakenPortIsSaidAndThePipeStaysWhereItIs) {
    FeedAndValve();
    DrawFeedToValve(1);  // line 1 holds valve 1's inlet
    Feed_Add(0, 1000, 8000);
    Dwg_DeselectAll();
    Dwg_Redraw(kTargetCanvas);
    const std::string taken = "Valve CV1 inlet is taken by line L1. Pipe will not connect here.";
    const PortRec& in = gValve[1].NozIn;
    // Beside the port, and on the valve's symbol next to it.
    const XYRec beside = ValveIn(1);
    const XYRec onSymbol{in.X + 40, in.Y};
    for (const XYRec& at : {beside, onSymbol}) {
        SCOPED_TRACE(at.X);
        Dwg_SetTool(kToolPipe);
        const XYRec s = FeedOut(2);
        Click(s.X, s.Y);
        Click(2500, 9000);
        const int32_t drawn = nPipe;
        const PipeRec before = gPipe[static_cast<size_t>(drawn)];
        gCanvasHint.clear();
        Canvas_MouseDown(1, 0, at.X, at.Y);  // a press without a move before it
        EXPECT_EQ(gCanvasHint, taken);
        Canvas_MouseUp(1, at.X, at.Y);
        EXPECT_EQ(gTool, kToolDrawing);
        EXPECT_EQ(gPipe[static_cast<size_t>(drawn)].Bend, before.Bend);
        for (int32_t j = 0; j <= before.Bend; ++j) {
            EXPECT_EQ(gPipe[static_cast<size_t>(drawn)].Pt[static_cast<size_t>(j)].X,
                      before.Pt[static_cast<size_t>(j)].X);
            EXPECT_EQ(gPipe[static_cast<size_t>(drawn)].Pt[static_cast<size_t>(j)].Y,
                      before.Pt[static_cast<size_t>(j)].Y);
        }
        EXPECT_EQ(in.Line, 1);
        // Moving over it says the same.
        gCanvasHint.clear();
        Canvas_MouseMove(at.X, at.Y);
        EXPECT_EQ(gCanvasHint, taken);
        Canvas_Escape();
        EXPECT_EQ(nPipe, 1);
    }
    // A dragged pipe end dropped on it: said, and the end stays unconnected where it fell.
    Dwg_SetTool(kToolPipe);
    const XYRec s = FeedOut(2);
    Click(s.X, s.Y);
    Click(2500, 9000);
    Canvas_DblClick();
    ASSERT_EQ(nPipe, 2);
    Dwg_DeselectAll();
    const XYRec end{gPipe[2].Pt[static_cast<size_t>(gPipe[2].Bend)].X,
                    gPipe[2].Pt[static_cast<size_t>(gPipe[2].Bend)].Y};
    gCanvasHint.clear();
    Drag(end.X, end.Y, beside.X, beside.Y);
    EXPECT_EQ(gCanvasHint, taken);
    EXPECT_EQ(in.Line, 1);
    EXPECT_EQ(gTool, kToolSelect);
}

TEST_F(PointerTest, PipeCannotEndAtTheJunctionItLeaves) {
    Split_Add(0, 3000, 3000);
    Dwg_DeselectAll();
    Dwg_Redraw(kTargetCanvas);
    const float jx = gJunc[1].NozIn[1].X, jy = gJunc[1].NozIn[1].Y;
    Dwg_SetTool(kToolPipe);
    Click(jx + 20, jy + 20);
    ASSERT_EQ(gTool, kToolDrawing);
    EXPECT_EQ(gJunc[1].NozOut[1].Line, 1);
    Click(jx + 2000, jy);
    Canvas_MouseMove(jx + 20, jy + 20);
    EXPECT_EQ(gHitKind, kHitBend);
    // Another junction takes the pipe at its first free inlet.
    Canvas_Escape();
    Split_Add(0, 8000, 3000);
    Dwg_DeselectAll();
    Dwg_Redraw(kTargetCanvas);
    Dwg_SetTool(kToolPipe);
    Click(jx + 20, jy + 20);
    Click(jx + 2000, jy);
    const float kx = gJunc[2].NozIn[1].X, ky = gJunc[2].NozIn[1].Y;
    Click(kx, ky);
    EXPECT_EQ(gTool, kToolSelect);
    EXPECT_EQ(gJunc[2].NozIn[1].Line, nPipe);
    // In select mode a press there takes the junction, not the pipe's end, until the pipe is
    // selected.
    Dwg_DeselectAll();
    Canvas_MouseMove(kx, ky);
    EXPECT_EQ(gHitKind, kHitItem);
    EXPECT_EQ(gHitType, "Split");
    gPipe[nPipe].Sel = kTrue;
    Canvas_MouseMove(kx, ky);
    EXPECT_EQ(gHitKind, kHitOutletEnd);
    EXPECT_EQ(gHitIndex, nPipe);
}

TEST_F(PointerTest, ToolsAddOneItemAndEscDropsThem) {
    Dwg_SetTool(52);
    EXPECT_EQ(gTool, 52);
    EXPECT_EQ(palette_.back(), 4);
    Dwg_SetTool(52);  // the active tool again drops it
    EXPECT_EQ(gTool, kToolSelect);
    EXPECT_EQ(gCanvasCursor, CanvasCursor::Arrow);
    Dwg_SetTool(52);
    Canvas_Escape();
    EXPECT_EQ(gTool, kToolSelect);

    Feed_Add(0, 9000, 9000);
    Dwg_SetTool(52);
    gDirty = kFalse;
    Click(3000, 3000);
    EXPECT_EQ(nValve, 1);
    EXPECT_EQ(gValve[1].Sel, kTrue);
    EXPECT_EQ(gFeed[1].Sel, 0);  // the only selected item
    EXPECT_EQ(gTool, kToolSelect);
    EXPECT_EQ(gDirty, kTrue);
    Click(6000, 6000);  // one item per choice
    EXPECT_EQ(nValve, 1);

    // While a run is going on a press changes nothing.
    Dwg_SetTool(52);
    gRunning = 1;
    Click(7000, 7000);
    gRunning = 0;
    EXPECT_EQ(nValve, 1);
    EXPECT_EQ(gTool, 52);
    Canvas_Escape();

    Dwg_SetTool(kToolPipe);
    Click(1000, 1000);
    Dwg_SetTool(52);  // refused while a pipe is drawn
    EXPECT_EQ(gTool, kToolDrawing);
}

TEST_F(PointerTest, SelectionByClickShiftAndCtrl) {
    FeedAndValve();
    const XYRec f = Mid(gFeed[1].Box1, gFeed[1].Box2), v = Mid(gValve[1].Box1, gValve[1].Box2);
    gDirty = kFalse;
    Click(f.X, f.Y);
    Click(v.X, v.Y, kCtrlMask);
    EXPECT_EQ(gFeed[1].Sel, kTrue);
    EXPECT_EQ(gValve[1].Sel, kTrue);
    Click(f.X, f.Y, kShiftMask);
    EXPECT_EQ(gFeed[1].Sel, 0);
    EXPECT_EQ(gValve[1].Sel, kTrue);
    Click(f.X, f.Y);
    EXPECT_EQ(gFeed[1].Sel, kTrue);
    EXPECT_EQ(gValve[1].Sel, 0);
    Click(9000, 12000);  // empty canvas
    EXPECT_EQ(gFeed[1].Sel, 0);
    EXPECT_EQ(gDirty, kFalse);  // selecting changes no project data
    // Esc clears the copy marks too.
    gValve[1].CopyMark = kTrue;
    gValve[1].Sel = kTrue;
    Canvas_Escape();
    EXPECT_EQ(gValve[1].Sel, 0);
    EXPECT_EQ(gValve[1].CopyMark, 0);
    // Without Enable Drawing a press selects but does not drag.
    gDrawEnabled = false;
    const float x0 = gValve[1].NozIn.X;
    Drag(v.X, v.Y, v.X + 1000, v.Y);
    EXPECT_EQ(gValve[1].Sel, kTrue);
    EXPECT_FLOAT_EQ(gValve[1].NozIn.X, x0);
}

}  // namespace
}  // namespace nolv
