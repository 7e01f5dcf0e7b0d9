// The redraw: derived state of every item after it, the out-of-view rules, the drawing order,
// the printer's differences, the border and title block with fixed text metrics, and damaged
// projects.
#include <algorithm>
#include <string>
#include <vector>

#include "drawing_fixture.h"
#include "model/expand_rec.h"
#include "model/feed_rec.h"
#include "model/globals.h"
#include "model/junc_rec.h"
#include "model/pipe_rec.h"
#include "model/pump_rec.h"
#include "model/tee_rec.h"
#include "model/valve_rec.h"
#include "model/vessel_rec.h"
#include "shared/units.h"
#include "ui/drawing/dwg_pipes.h"
#include "ui/drawing/dwg_redraw.h"
#include "ui/drawing/dwg_symbols.h"
#include "ui/drawing/equip_edit.h"
#include "ui/drawing/equip_kinds.h"

namespace nolv {
namespace {

using Op = RecordingTarget::Op;
using Stroke = RecordingTarget::Stroke;

// Adds a pipe whose points are `pts` in order and returns its index, which a port's Line takes to
// be joined to it. Bend is the index of the last point, so two points give Bend 1. `pts` must hold
// at least one point and no more than a pipe has slots for, since neither is checked here.
int32_t AddPipe(const std::string& number, std::vector<XYRec> pts) {
    const int32_t i = AddItem(Kind::Pipe, 0);
    PipeRec& p = gPipe[static_cast<size_t>(i)];
    p.Number = number;
    p.Bend = static_cast<int32_t>(pts.size()) - 1;
    for (size_t k = 0; k < pts.size(); ++k) p.Pt[k] = pts[k];
    return i;
}

// Compares whole strings, so a tag line such as "dPref=..." is not found by its start, and ""
// finds a text drawn empty.
bool HasText(const RecordingTarget& t, const std::string& s) {
    for (const Stroke& st : t.Of(Op::Text))
        if (st.text == s) return true;
    return false;
}

// Ends are compared exactly and in drawing order: a line recorded from its other end is not found.
bool HasLine(const RecordingTarget& t, float x1, float y1, float x2, float y2) {
    for (const Stroke& s : t.Of(Op::Line))
        if (s.x1 == x1 && s.y1 == y1 && s.x2 == x2 && s.y2 == y2) return true;
    return false;
}

// Starts each test with the grid, border and tag lines off, so the recorded strokes come from the
// items a test adds and from what it switches on itself.
class RedrawTest : public DrawingTest {
  protected:
    void SetUp() override {
        DrawingTest::SetUp();
        // A landscape A4 sheet in twips, 1440 an inch: 16837 / 1440 is 11.69 inches.
        gDrawPage.Width = 16837;
        gDrawPage.Height = 11906;
        gDrawPage.Margin = 720;
        gGridShow = kFalse;
        gDwgBorder = kFalse;
        gTagMode = "";
    }
};

// The pipe ends start at (0, 0) and are joined to equipment through the ports' Line alone, so the
// right places afterwards can only come from the redraw.
TEST_F(RedrawTest, DerivedStateOfEveryItemAfterARedraw) {
    // feed -> pipe 1 -> valve -> pipe 2 -> column; column outlet 3 -> pipe 3 -> product
    const int32_t f = Feed_Add(0, 1000, 2000);
    const int32_t v = Valve_Add(0, 3000, 2000);
    const int32_t c = Vessel_Add(0, 6000, 2000);
    const int32_t pr = Product_Add(0, 9000, 5000);
    const int32_t j = Split_Add(0, 4000, 7000);
    gVessel[1].Type = "Column";
    const int32_t p1 = AddPipe("L-1", {{0, 0, 0}, {0, 0, 0}});
    // The middle point belongs to no port, so the redraw has to leave it where it is.
    const int32_t p2 = AddPipe("L-2", {{0, 0, 0}, {5000, 2500, 0}, {0, 0, 0}});
    const int32_t p3 = AddPipe("L-3", {{0, 0, 0}, {0, 0, 0}});
    // Each pipe is named by one outlet, which leads its first point, and by one inlet, which leads
    // its last. Pipe 1 runs from the feed's nozzle to the valve's inlet.
    gFeed[f].Noz.Line = p1;
    gValve[v].NozIn.Line = p1;
    gValve[v].NozOut.Line = p2;
    gVessel[c].NozIn[1].Line = p2;
    gVessel[c].NozOut[3].Line = p3;
    gProd[pr].Noz.Line = p3;
    const int32_t s = Symbol_Add(0, 2000, 9000);
    gSymbol[s].Type = "Text";
    gSymbol[s].Text = "NOTE";
    gSymbol[s].FSiz = 1;

    Dwg_Redraw(kTargetCanvas);

    EXPECT_EQ(gVessel[c].NozN, 4);
    // Nozzles are placed from the column's anchor at (6000, 2000): outlet 3 lies 200 right and
    // 1200 down, inlet 4 lies 800 straight down.
    EXPECT_FLOAT_EQ(gVessel[c].NozOut[3].X, 6200);
    EXPECT_FLOAT_EQ(gVessel[c].NozOut[3].Y, 3200);
    EXPECT_FLOAT_EQ(gVessel[c].NozIn[4].X, 6000);
    EXPECT_FLOAT_EQ(gVessel[c].NozIn[4].Y, 2800);
    EXPECT_FLOAT_EQ(gValve[v].NozOut.X, 3300);
    // Pipe ends sit on their ports: first point on the outlet, last point on the inlet.
    const auto at = [](const XYRec& p, float x, float y) { return p.X == x && p.Y == y; };
    EXPECT_TRUE(at(gPipe[p1].Pt[0], 1000, 2000));
    EXPECT_TRUE(at(gPipe[p1].Pt[1], 3000, 2000));
    EXPECT_TRUE(at(gPipe[p2].Pt[0], 3300, 2000));
    EXPECT_TRUE(at(gPipe[p2].Pt[1], 5000, 2500)) << "bends stay";
    EXPECT_TRUE(at(gPipe[p2].Pt[2], 6000, 2000));
    EXPECT_TRUE(at(gPipe[p3].Pt[0], 6200, 3200));
    EXPECT_TRUE(at(gPipe[p3].Pt[1], 9000, 5000));
    // The junction's box and its eight nozzles on the anchor.
    EXPECT_TRUE(at(gJunc[j].Box1, 3950, 6950));
    EXPECT_TRUE(at(gJunc[j].Box2, 4050, 7050));
    for (int k = 1; k <= 4; ++k) EXPECT_FLOAT_EQ(gJunc[j].NozOut[k].X, 4000);
    // Symbol box from the canvas's text metrics: 4 x 90 by 180, framed by 33.
    EXPECT_TRUE(at(gSymbol[s].Box2, 2000 + 360 + 33, 9000 + 180 + 33));
    // Pipe hit box: "L-1" is 270 x 180, around the middle of the first segment.
    EXPECT_TRUE(at(gPipe[p1].Box1, 2000 - 135 - 30 - 50, 2000 - 90 - 20 - 50));
    // The middle is (1000 + 3000) / 2 = 2000, so the box runs from 1785 to 2215 across and from
    // 1840 to 2160 down.
    EXPECT_TRUE(at(gPipe[p1].Box2, 2000 + 135 + 30 + 50, 2000 + 90 + 20 + 50));

    // Retyped to a vertical vessel: nozzles 3 and 4 keep their places and stop leading pipes.
    gVessel[c].Type = "Vertical";
    gVessel[c].Ikon.Rot = 90;
    // A place no nozzle has: if outlet 3 still led the pipe, this point would go back to (6200,
    // 3200).
    gPipe[p3].Pt[0] = {1, 1, 0};
    Dwg_Redraw(kTargetCanvas);
    EXPECT_EQ(gVessel[c].NozN, 2);
    EXPECT_FLOAT_EQ(gVessel[c].NozOut[3].Y, 3200);
    EXPECT_TRUE(at(gPipe[p3].Pt[0], 1, 1));
    EXPECT_TRUE(at(gPipe[p2].Pt[2], 6000, 2000)) << "the anchor stays";
    // Whichever way the vessel is turned, the box has to keep its first corner on the left.
    EXPECT_LE(gVessel[c].Box1.X, gVessel[c].Box2.X);
}

// The type word is matched exactly: "column" in lower case and an empty type both get the two
// nozzles and the box of a vertical vessel.
TEST_F(RedrawTest, VesselNozzleCountAndBoxFollowItsType) {
    struct Case {
        const char* type;
        int32_t nozzles;
        float box2x, box2y;  // anchor at (5000, 5000)
    } cases[] = {{"Vertical", 2, 5400, 5400}, {"Horizontal", 3, 6000, 5200},
                 {"Column", 4, 5400, 6200},   {"Tank", 2, 5400, 5050},
                 {"column", 2, 5400, 5400},   {"", 2, 5400, 5400}};
    const int32_t v = Vessel_Add(0, 5000, 5000);
    for (const Case& c : cases) {
        gVessel[v].Type = c.type;
        // Cleared so that the count has to be set anew: the last three cases all expect 2 and
        // would otherwise pass on the value left by the case before.
        gVessel[v].NozN = 0;
        Dwg_Redraw(kTargetCanvas);
        EXPECT_EQ(gVessel[v].NozN, c.nozzles) << c.type;
        EXPECT_FLOAT_EQ(gVessel[v].Box2.X, c.box2x) << c.type;
        EXPECT_FLOAT_EQ(gVessel[v].Box2.Y, c.box2y) << c.type;
    }
}

// One pipe stands in both ports of the pump, so the inlet and the outlet have to move different
// ends of it. If both moved the same end, the later would overwrite the earlier.
TEST_F(RedrawTest, PipeLoopingBackToItsOwnItem) {
    const int32_t v = Pump_Add(0, 3000, 2000);
    const int32_t p = AddPipe("L-1", {{0, 0, 0}, {3000, 4000, 0}, {0, 0, 0}});
    gPump[v].NozIn.Line = p;
    gPump[v].NozOut.Line = p;
    // Turned by 180 degrees, the pump has its outlet 300 left of the anchor and 100 below it, at
    // (2700, 2100).
    gPump[v].Ikon.Rot = 180;
    Dwg_Redraw(kTargetCanvas);
    // Its first point leaves the outlet, its last arrives at the inlet (the anchor).
    EXPECT_FLOAT_EQ(gPipe[p].Pt[0].X, 2700);
    EXPECT_FLOAT_EQ(gPipe[p].Pt[0].Y, 2100);
    EXPECT_FLOAT_EQ(gPipe[p].Pt[2].X, 3000);
    EXPECT_FLOAT_EQ(gPipe[p].Pt[2].Y, 2000);
}

TEST_F(RedrawTest, OutOfViewItemsUpdateButDrawNothing) {
    const int32_t v = Valve_Add(0, 3000, 2000);
    const int32_t p = AddPipe("L-1", {{3300, 2000, 0}, {8000, 2000, 0}});
    const int32_t q = AddPipe("L-2", {{1000, 500, 0}, {1000, 9000, 0}, {9000, 9000, 0}});
    gValve[v].NozOut.Line = p;
    // The inlet is the valve's anchor. The outlet lies 300 to its right, so it has to go to 3800
    // and take the start of pipe 1 with it.
    gValve[v].NozIn.X = 3500;  // moved since the last redraw
    // No drawn pipe here has a box at -1, so the value shows afterwards whether the redraw wrote a
    // new one.
    gPipe[p].Box1 = {-1, -1, 0};
    gPipe[q].Box1 = {-1, -1, 0};
    // A view through the middle of pipe 2's second segment only.
    canvas_.viewLeft = 4000;
    // The view runs from 4000 to 5000 across and from 8800 to 9200 down. The segment at 9000
    // crosses it from 1000 to 9000 with no point of the pipe inside, so a check of the points
    // alone would leave the pipe out.
    canvas_.viewTop = 8800;
    canvas_.viewWidth = 1000;
    canvas_.viewHeight = 400;
    Dwg_Redraw(kTargetCanvas);

    EXPECT_FLOAT_EQ(gValve[v].NozOut.X, 3800) << "nozzles follow out of view";
    EXPECT_FLOAT_EQ(gPipe[p].Pt[0].X, 3800) << "and so do pipe ends";
    // Unlike a pipe's, the valve's hit box is brought up to date out of view.
    EXPECT_FLOAT_EQ(gValve[v].Box1.X, 3500);
    EXPECT_FLOAT_EQ(gPipe[p].Box1.X, -1) << "a pipe out of view keeps its hit box";
    EXPECT_NE(gPipe[q].Box1.X, -1) << "a pipe crossing the view is drawn and refreshed";
    EXPECT_TRUE(HasLine(canvas_, 1000, 9000, 9000, 9000));
    EXPECT_TRUE(HasText(canvas_, "L-2"));
    EXPECT_FALSE(HasText(canvas_, "L-1"));
    EXPECT_FALSE(HasText(canvas_, gValve[v].Number)) << "no tag out of view";

    // An unreadable view draws nothing and still updates the equipment.
    canvas_.strokes.clear();
    canvas_.viewReadable = false;
    // The valve goes back so that the pipe has something to follow: 3000 + 300 = 3300.
    gValve[v].NozIn.X = 3000;
    Dwg_Redraw(kTargetCanvas);
    EXPECT_TRUE(canvas_.Of(Op::Text).empty());
    EXPECT_TRUE(canvas_.Of(Op::Line).empty());
    EXPECT_FLOAT_EQ(gPipe[p].Pt[0].X, 3300);
}

// Each item carries its own text, so the order of the recorded texts is the order of drawing. The
// two products show that items of one kind are drawn by index.
TEST_F(RedrawTest, OrderIsEquipmentByKindThenPipesThenSymbols) {
    gTagMode = "";
    // Added in an order unlike the drawing order.
    Vessel_Add(0, 9000, 1000);
    gVessel[1].Number = "V";
    Symbol_Add(0, 500, 500);
    gSymbol[1].Type = "Text";
    gSymbol[1].Text = "S";
    AddPipe("L", {{1000, 8000, 0}, {3000, 8000, 0}});
    Tee_Add(0, 7000, 1000);
    gTee[1].Number = "T";
    Split_Add(0, 6000, 1000);
    gJunc[1].Number = "J";
    Feed_Add(0, 1000, 1000);
    gFeed[1].Number = "F";
    Product_Add(0, 2000, 1000);
    gProd[1].Number = "P1";
    Product_Add(0, 3000, 1000);
    gProd[2].Number = "P2";
    Pump_Add(0, 4000, 1000);
    gPump[1].Number = "PU";
    Dwg_Redraw(kTargetCanvas);
    std::vector<std::string> texts;
    for (const Stroke& s : canvas_.Of(Op::Text)) texts.push_back(s.text);
    EXPECT_EQ(texts, (std::vector<std::string>{"F", "P1", "P2", "PU", "J", "T", "V", "L", "S"}));
}

TEST_F(RedrawTest, PrinterDrawsEverythingWithoutMarksOrCanvasState) {
    gGridShow = kTrue;
    gTagMode = "Input";
    const int32_t v = Valve_Add(0, 3000, 2000);  // selected by the add
    const int32_t p = AddPipe("L-1", {{1000, 500, 0}, {2000, 500, 0}});
    gPipe[p].Sel = kTrue;
    gPipe[p].Pt[1].Sel = kTrue;
    // The canvas goes first to give the pipe its hit box, measured at the canvas's font. The
    // printer's redraw must not replace it with its own smaller measure.
    Dwg_Redraw(kTargetCanvas);
    const XYRec hit1 = gPipe[p].Box1;
    const XYRec hit2 = gPipe[p].Box2;

    canvas_.viewLeft = 50000;  // the canvas scrolled away: the printer prints all the same
    printer_.SetFontSize(4.5f);
    Dwg_Redraw(kTargetPrinter);
    EXPECT_TRUE(HasText(printer_, "L-1"));
    EXPECT_TRUE(HasText(printer_, gValve[v].Number));
    EXPECT_TRUE(printer_.Of(Op::Point).empty()) << "no grid";
    EXPECT_TRUE(printer_.Of(Op::FilledBox).empty()) << "no background";
    // The selected valve, pipe and point would each be marked on the canvas. A dotted box stands
    // for such a mark, and a box reaching the page's full width for the page outline.
    for (const Stroke& s : printer_.Of(Op::Box)) {
        EXPECT_NE(s.drawStyle, kStyleDot) << "no selection marks";
        EXPECT_NE(s.x2, gDrawPage.Width) << "no page outline";
    }
    EXPECT_EQ(gPipe[p].Box1.X, hit1.X) << "hit boxes keep the canvas's measure";
    EXPECT_EQ(gPipe[p].Box2.Y, hit2.Y);
    // The printed number box is the printer's measure, half the canvas's at half the font.
    const auto boxes = printer_.Of(Op::Box);
    // back() needs at least one box, so the test stops here if there is none.
    ASSERT_FALSE(boxes.empty());
    // Pipes are drawn after equipment and there are no symbols, so the last box is the one around
    // "L-1". Three characters of 45 make 135, with 30 on either side; the canvas's own measure
    // would give 270 + 60.
    EXPECT_FLOAT_EQ(boxes.back().x2 - boxes.back().x1, 135 + 60);
}

TEST_F(RedrawTest, GridDotsFromThirtySixTwipsInsideThePageAndView) {
    canvas_.viewWidth = 1000;
    canvas_.viewHeight = 500;
    // Dots stand on multiples of the grid size, without those at 0 and with those on the far edge.
    // A size of 100 gives 100 to 1000 across and 100 to 500 down, 10 x 5. A size of 36 gives 27 x
    // 13, as 27 x 36 = 972 and 13 x 36 = 468. At 35 the grid is left out altogether.
    struct Case {
        int32_t size, show;
        size_t dots;
    } cases[] = {{35, kTrue, 0}, {36, kTrue, 27 * 13}, {100, kTrue, 10 * 5}, {100, kFalse, 0}};
    for (const Case& c : cases) {
        // Without this the strokes of the earlier cases would add up, and the counts of one fill
        // and one box after the loop would fail too.
        canvas_.strokes.clear();
        gGridSize = c.size;
        gGridShow = c.show;
        Dwg_Redraw(kTargetCanvas);
        const auto dots = canvas_.Of(Op::Point);
        EXPECT_EQ(dots.size(), c.dots) << c.size;
        for (const Stroke& d : dots) {
            EXPECT_GT(d.x1, 0);
            EXPECT_GT(d.y1, 0);
            EXPECT_EQ(d.colour, 0xC0C0C0);
        }
    }
    // The background covers the view; the page is white with a black outline.
    const auto fills = canvas_.Of(Op::FilledBox);
    // These are the strokes of the last case, whose grid is off.
    ASSERT_EQ(fills.size(), 1u);
    // The value is above the largest int32_t, so it is written unsigned and cast to the negative
    // number the stroke holds.
    EXPECT_EQ(fills[0].colour, static_cast<int32_t>(0x80000010u));
    EXPECT_FLOAT_EQ(fills[0].x2, 1000);
    const auto boxes = canvas_.Of(Op::Box);
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].fillColor, 0xFFFFFF);
    EXPECT_EQ(boxes[0].fillStyle, kFillSolid);
}

TEST_F(RedrawTest, TitleBlockWithFixedTextMetrics) {
    gDwgBorder = kTrue;
    std::string units = "Metric";
    SetUnitSet(units);
    // The name is 64 characters long with its ending, more than its cell takes, so it has to be
    // cut.
    gDataFile = "C:\\Projects\\" + std::string(60, 'n') + ".hnx";
    // The spaces around the initials must be gone in the drawn cell, which is looked up as "AB".
    gTitle.Eng = "  AB ";
    gTitle.Rev = "3";
    // Project[1] stays empty on purpose: the third line must still be drawn two text heights of
    // 180 below the first.
    gTitle.Project[0] = "Unit 100";
    gTitle.Project[2] = "Cooling";
    gTitle.Company[0] = "Nolv";
    gTitle.Company[1] = "Process";
    Dwg_Redraw(kTargetPrinter);

    // r = 180 + 50, c = 90 at the recording font of 9 points.
    const float xT = 16837 - 720 - 4000, yB = 11906 - 720;
    // The block is built upwards from the bottom margin in rows of r + c / 1.8, here 230: yB is
    // 11186, y1 10956, y2 10726, y3 9706 and y4 9476. The company's row is 1.25 times as high,
    // which puts y5 at 9188.5. These values are exact in a float, so the places can be compared
    // with ==.
    const float y1 = yB - 230, y2 = y1 - 230, y3 = y2 - 4 * 230 - 100, y4 = y3 - 230;
    const float y5 = y4 - 1.25f * 230;
    // The first stroke with the text decides, even if a later one with the same text is in the
    // right place.
    const auto at = [&](const std::string& text, float x, float y) {
        for (const Stroke& s : printer_.Of(Op::Text))
            if (s.text == text) return s.x1 == x && s.y1 == y;
        return false;
    };
    EXPECT_TRUE(at("Nolv File", 770, y1 + 25));
    // Nf = round(11397 / 2 / 90) - 10 = 53 characters of the name after the last folder mark.
    EXPECT_TRUE(at(std::string(53, 'n'), 720 + 810 + 100 + 50, y1 + 25));
    EXPECT_TRUE(at("Units", xT / 2 + 50, y1 + 25));
    EXPECT_TRUE(at("Metric;W=kg/h; P=kPag; L=m; dP/L=kPa/100m; V=m/s", xT / 2 + 550 + 50, y1 + 25));
    EXPECT_TRUE(at("Eng", xT + 50, y2 + 25));
    // A value stands one row below its heading, at the same distance from the cell's left side.
    EXPECT_TRUE(at("AB", xT + 50, y1 + 25));
    EXPECT_TRUE(at("Apvd", xT + 1050, y2 + 25));
    EXPECT_TRUE(at("Rev", xT + 3550, y2 + 25));
    EXPECT_TRUE(at("3", xT + 3550, y1 + 25));
    EXPECT_TRUE(at("Unit 100", xT + 500, y3 + 100));
    EXPECT_TRUE(at("Cooling", xT + 500, y3 + 100 + 2 * 180)) << "an empty line keeps its place";
    EXPECT_TRUE(at("Process", xT + 50, y4));
    EXPECT_TRUE(at("Nolv", xT + 50, y5 + 25));
    for (const Stroke& s : printer_.Of(Op::Text)) {
        if (s.text == "Nolv") {
            EXPECT_FLOAT_EQ(s.fontSize, 9 * 1.25f);
        }
    }

    const auto boxes = printer_.Of(Op::Box);
    // No items were added, so the border is the one box; the cells inside it are drawn as lines.
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_TRUE(boxes[0].x1 == 720 && boxes[0].y1 == 720 && boxes[0].x2 == 16837 - 720 &&
                boxes[0].y2 == yB);
    EXPECT_TRUE(HasLine(printer_, xT, y2, xT, yB));
    EXPECT_TRUE(HasLine(printer_, xT, y5, xT + 4000, y5));
    EXPECT_TRUE(HasLine(printer_, xT, y4, xT, y3));
    EXPECT_TRUE(HasLine(printer_, xT + 3500, y2, xT + 3500, y1));
    // xT + 4000 is 16117, the border's right side, which the box has already drawn.
    EXPECT_FALSE(HasLine(printer_, xT + 4000, y2, xT + 4000, y1))
        << "the last cell ends at the border";
    for (const Stroke& s : printer_.Of(Op::Line)) EXPECT_LE(std::max(s.x1, s.x2), 16837 - 720);

    // Without the border nothing of it is drawn; a new project's file cell is empty.
    printer_.strokes.clear();
    gDwgBorder = kFalse;
    Dwg_Redraw(kTargetPrinter);
    EXPECT_TRUE(printer_.strokes.empty());
    gDwgBorder = kTrue;
    gDataFile = "";
    Dwg_Redraw(kTargetPrinter);
    // at() looks at the first empty text, so this also needs the file cell to be drawn before the
    // empty cells of the title block.
    EXPECT_TRUE(at("", 720 + 810 + 100 + 50, y1 + 25));
}

TEST_F(RedrawTest, NarrowPageShowsEmptyNameAndUnitCells) {
    gDwgBorder = kTrue;
    gDataFile = "name.hnx";
    gTitle = TitleRec{};
    // The title block is 4000 wide, so its left side falls at 5400 - 720 - 4000 = 680, left of the
    // margin at 720. No room remains for the file name or the units.
    gDrawPage.Width = 5400;
    Dwg_Redraw(kTargetPrinter);
    std::vector<std::string> texts;
    for (const Stroke& s : printer_.Of(Op::Text)) texts.push_back(s.text);
    EXPECT_EQ(std::count(texts.begin(), texts.end(), ""), 2 + 6 + 4 + 2)
        << "file, units, six values, four project lines and two company lines are empty";
}

// Each bad index or count must cost no more than the item or tag line that uses it, with no
// message to the user.
TEST_F(RedrawTest, DamagedIndicesDrawTheRestWithoutFault) {
    gTagMode = "Result";
    // The optional tag lines are switched on, as otherwise their absence below would prove
    // nothing.
    ViewRefLine = ViewNPSH = ViewCv = ViewdPperm = kTrue;
    Valve_Add(0, 1000, 1000);
    Valve_Add(0, 2000, 1000);
    Valve_Add(0, 3000, 1000);
    Pump_Add(0, 4000, 1000);
    Expand_Add(0, 5000, 1000);
    const int32_t p = AddPipe("L-1", {{1000, 3000, 0}, {2000, 3000, 0}});
    AddPipe("L-BAD", {{1000, 4000, 0}, {2000, 4000, 0}});
    AddPipe("L-3", {{1000, 5000, 0}, {2000, 5000, 0}});
    gValve[1].NozOut.Line = 99;  // no such pipe
    gValve[2].NozIn.Line = -1;
    gValve[3].RefLine = 77;  // tag stops before "dPref="
    gPump[1].NPSHTank = 12;
    gPipe[2].Bend = 11;  // past the last slot
    gPipe[3].RefLine = 40;
    gExpand[1].Type = 7;
    gPipe[p].Ikon.LblShow = kTrue;

    Dwg_Redraw(kTargetCanvas);
    EXPECT_TRUE(host_.messages.empty());
    EXPECT_TRUE(HasText(canvas_, gValve[3].Number)) << "its number line stays";
    EXPECT_TRUE(HasText(canvas_, gPump[1].Number));
    EXPECT_TRUE(HasText(canvas_, "L-1"));
    EXPECT_TRUE(HasText(canvas_, "L-3"));
    EXPECT_FALSE(HasText(canvas_, "L-BAD"));
    EXPECT_FALSE(HasText(canvas_, gValve[1].Number)) << "a bad port ends the item";
    // The nozzles are placed before the port's pipe is looked up: 1000 + 300 = 1300.
    EXPECT_FLOAT_EQ(gValve[1].NozOut.X, 1300) << "what came before the fault is kept";
    for (const Stroke& s : canvas_.Of(Op::Text)) {
        // rfind from position 0 matches at the start of the text and nowhere else.
        EXPECT_EQ(s.text.rfind("dPref=", 0), std::string::npos);
        EXPECT_EQ(s.text.rfind("NPSH=", 0), std::string::npos);
        EXPECT_EQ(s.text.rfind("Ref=", 0), std::string::npos);
    }
    // Counts larger than the arrays draw what is there.
    nValve = 50;
    Dwg_Redraw(kTargetCanvas);
    // Put back to the number of valves added, so that nothing after this works with the false
    // count.
    nValve = 3;
    EXPECT_TRUE(host_.messages.empty());
}

TEST_F(RedrawTest, CanvasRedrawWithoutItsTargetRepaints) {
    int repaints = 0;
    // The callback refers to the local counter, so the one it replaces is kept and put back before
    // the test returns.
    auto prev = SetCanvasRepaint([&] { ++repaints; });
    Valve_Add(0, 1000, 1000);
    Dwg_Redraw(kTargetCanvas);
    EXPECT_EQ(repaints, 0) << "a canvas target is installed: it was drawn on";
    // With no target for the canvas, a redraw can update the items but has nothing to draw on, so
    // it asks for a repaint instead.
    SetDrawTarget(kTargetCanvas, nullptr);
    gValve[1].NozIn.X = 2000;
    Dwg_Redraw(kTargetCanvas);
    EXPECT_EQ(repaints, 1);
    EXPECT_FLOAT_EQ(gValve[1].NozOut.X, 2300) << "the state is brought up to date first";
    Dwg_Redraw(kTargetPrinter);
    // The printer's redraw leaves the canvas alone, so the count stays at 1.
    EXPECT_EQ(repaints, 1);
    SetDrawTarget(kTargetCanvas, &canvas_);
    SetCanvasRepaint(prev);
}

}  // namespace
}  // namespace nolv
