// Symbol shape tables and their placement at an item's anchor, rotation and flips.

#include "model/shapes.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "model/expand_rec.h"
#include "model/feed_rec.h"
#include "model/hx_rec.h"
#include "model/junc_rec.h"
#include "model/tee_rec.h"
#include "model/valve_rec.h"
#include "model/vessel_rec.h"

namespace nolv {
namespace {

constexpr double kTol = 1e-3;  // placement runs on the shapes' own pi; twips to 1/1000

class ShapesTest : public ::testing::Test {
  protected:
    void SetUp() override { FillShapeTables(); }
};

void ExpectXY(float x, float y, double ex, double ey, const char* what) {
    EXPECT_NEAR(x, ex, kTol) << what;
    EXPECT_NEAR(y, ey, kTol) << what;
}

// Every variant opens with its box corners, stays within 41 steps, and carries op 1 moves at
// its nozzle steps; a transcription slip in the tables shows here.
TEST_F(ShapesTest, TablesHaveBoxAndNozzleSteps) {
    struct Table {
        const char* name;
        const ShapeRec* first;
        int count;
        int ports;  // 0 anchor only, 1 two-port (step 4), k multi-port
    } tables[] = {
        {"Feed", gShapeFeed.data(), 3, 0},   {"Prod", gShapeProd.data(), 3, 0},
        {"Valve", gShapeValve.data(), 3, 1}, {"Check", gShapeCheck.data(), 1, 1},
        {"Pump", gShapePump.data(), 1, 1},   {"Comp", gShapeComp.data(), 1, 1},
        {"FO", gShapeFO.data(), 1, 1},       {"HX", gShapeHX.data(), 4, 1},
        {"Misc", gShapeMisc.data(), 1, 1},   {"Expand", gShapeExpand.data(), 3, 1},
        {"Junc", gShapeJunc.data(), 1, 4},   {"Tee", gShapeTee.data(), 1, 3},
    };
    for (const Table& t : tables) {
        for (int v = 0; v < t.count; ++v) {
            const ShapeRec& s = t.first[v];
            SCOPED_TRACE(std::string(t.name) + " " + std::to_string(v));
            ASSERT_LE(s.Last, kShapeMaxStep);
            EXPECT_EQ(s.Op[0], kOpBox1);
            EXPECT_EQ(s.Op[1], kOpBox2);
            EXPECT_EQ(s.Op[2], kOpMove);
            if (t.ports == 1) {
                EXPECT_EQ(s.Op[4], kOpMove);
            }
            for (int m = 1; m <= t.ports && t.ports > 1; ++m) {
                EXPECT_EQ(s.Op[NozzleStepIn(m)], kOpMove);
                EXPECT_EQ(s.Op[NozzleStepOut(m)], kOpMove);
            }
            for (int i = s.Last + 1; i <= kShapeMaxStep; ++i) EXPECT_EQ(s.Op[i], 0);
        }
    }
    for (int v = 0; v < 4; ++v) {
        const ShapeRec& s = gShapeVessel[v];
        for (int m = 1; m <= VesselShapeNozzles(v); ++m) {
            EXPECT_EQ(s.Op[NozzleStepIn(m)], kOpMove) << v << " " << m;
            EXPECT_EQ(s.Op[NozzleStepOut(m)], kOpMove) << v << " " << m;
        }
    }
    // Spot checks of lengths and of values written as multiples of pi.
    EXPECT_EQ(gShapeJunc[0].Last, 19);
    EXPECT_EQ(gShapeVessel[1].Last, 37);
    EXPECT_EQ(gShapeValve[0].Y[16], 3.14159274f);
    EXPECT_EQ(gShapeHX[3].X[15], static_cast<float>(3 * 3.141592654 / 2));
    EXPECT_EQ(gShapeFeed[2].Y[10], 6.2831855f);
}

TEST_F(ShapesTest, NormAngle) {
    EXPECT_DOUBLE_EQ(NormAngle(6.283185308), 6.283185308);  // exactly 2 pi stays
    EXPECT_NEAR(NormAngle(-0.5), 6.283185308 - 0.5, 1e-12);
    EXPECT_NEAR(NormAngle(7), 7 - 6.283185308, 1e-12);
    EXPECT_NEAR(NormAngle(20), 20 - 3 * 6.283185308, 1e-12);
    EXPECT_DOUBLE_EQ(NormAngle(0), 0.0);
}

TEST_F(ShapesTest, VerticalVesselNozzles) {
    VesselRec v;
    v.Type = "Vertical";
    v.NozIn[1].X = 1000;
    v.NozIn[1].Y = 1000;
    PlaceItemShape(v);
    ExpectXY(v.Box1.X, v.Box1.Y, 1000, 600, "Box1");
    ExpectXY(v.Box2.X, v.Box2.Y, 1400, 1400, "Box2");
    ExpectXY(v.NozIn[1].X, v.NozIn[1].Y, 1000, 1000, "inlet 1");
    ExpectXY(v.NozOut[1].X, v.NozOut[1].Y, 1200, 600, "outlet 1");
    ExpectXY(v.NozIn[2].X, v.NozIn[2].Y, 1400, 1000, "inlet 2");
    ExpectXY(v.NozOut[2].X, v.NozOut[2].Y, 1200, 1400, "outlet 2");
    EXPECT_EQ(v.NozN, 2);
}

TEST_F(ShapesTest, VesselTypeSelectsVariantAndNozzleCount) {
    struct Case {
        const char* type;
        int variant, nozN;
    } cases[] = {{"Vertical", 0, 2}, {"Horizontal", 1, 3}, {"Column", 2, 4},
                 {"Tank", 3, 2},     {"Sphere", 0, 2},     {"column", 0, 2}};
    for (const Case& c : cases) {
        VesselRec v;
        v.Type = c.type;
        v.NozIn[4].X = -7;  // beyond the nozzles in use: untouched
        PlaceItemShape(v);
        EXPECT_EQ(ShapeVariantVessel(c.type), c.variant) << c.type;
        EXPECT_EQ(v.NozN, c.nozN) << c.type;
        if (c.nozN < 4) {
            EXPECT_EQ(v.NozIn[4].X, -7.0f) << c.type;
        }
    }
    // The column's fourth outlet sits at the left of its lower body.
    VesselRec col;
    col.Type = "Column";
    PlaceItemShape(col);
    ExpectXY(col.NozOut[4].X, col.NozOut[4].Y, 0, 400, "column outlet 4");
}

TEST_F(ShapesTest, RotatedAndFlippedValve) {
    ValveRec v;
    v.Ikon.Rot = 90;
    ShapeRec p = PlaceItemShape(v);
    ExpectXY(v.NozOut.X, v.NozOut.Y, 0, 300, "outlet at 90");
    ExpectXY(v.Box1.X, v.Box1.Y, -67, 0, "Box1 at 90");
    ExpectXY(v.Box2.X, v.Box2.Y, 200, 300, "Box2 at 90");
    // Turning clockwise by 90 degrees moves the actuator arc from the upper to the left half.
    EXPECT_NEAR(p.X[16], 6.283185308 - 1.5707963 + 0.001, 1e-5);
    EXPECT_NEAR(p.Y[16], 1.5707963, 1e-5);

    ValveRec f;
    f.Ikon.FlipX = -1;
    p = PlaceItemShape(f);
    ExpectXY(f.NozOut.X, f.NozOut.Y, -300, 0, "outlet flipped");
    ExpectXY(f.Box1.X, f.Box1.Y, -300, -200, "Box1 flipped");
    ExpectXY(f.Box2.X, f.Box2.Y, 0, 67, "Box2 flipped");
    ASSERT_EQ(p.Op[16], kOpAngles);
    // Still the upper half: it now starts at the mirror of its old end (pi, 0 as an angle
    // just below 2 pi) and ends at the mirror of its old start.
    EXPECT_NEAR(std::min<double>(p.X[16], 6.283185308 - p.X[16]), 0, 1e-5);
    EXPECT_NEAR(p.Y[16], 3.141592654 - 0.001, 1e-6);
    EXPECT_EQ(p.X[15], 100.0f);  // the radius is not moved

    ValveRec angle;
    angle.Type2 = "Angle";
    angle.NozIn.X = 500;
    angle.NozIn.Y = 500;
    PlaceItemShape(angle);
    ExpectXY(angle.NozOut.X, angle.NozOut.Y, 700, 300, "angle valve outlet");
}

TEST_F(ShapesTest, FlippedVesselFeedDrawsUpperHeadAsLower) {
    FeedRec feed;
    feed.Type = "Vessel";
    feed.Ikon.FlipY = -1;
    ShapeRec p = PlaceItemShape(feed, false);
    ASSERT_EQ(p.Op[7], kOpAngles);
    // 0..pi becomes pi..2pi; 2pi as a Single lies just above the shapes' 2pi and so comes
    // out as the same angle near 0.
    auto turn = [](double a) { return a > 6 ? a - 6.283185308 : a; };
    EXPECT_NEAR(p.X[7], 3.141592654, 1e-5);
    EXPECT_NEAR(turn(p.Y[7]), 0, 1e-5);
    ExpectXY(p.X[8], p.Y[8], -150, 250, "upper head centre mirrored");
    ExpectXY(feed.Box1.X, feed.Box1.Y, -250, -150, "Box1");
    ExpectXY(feed.Box2.X, feed.Box2.Y, 0, 350, "Box2");
    // The lower head pi..2pi becomes the upper half 0..pi (2pi and 0 are the same angle).
    EXPECT_NEAR(turn(p.X[10]), 0, 1e-5);
    EXPECT_NEAR(p.Y[10], 3.141592654, 1e-5);

    FeedRec prod;
    prod.Type = "Tank";
    prod.Noz.X = 100;
    PlaceItemShape(prod, true);
    ExpectXY(prod.Box1.X, prod.Box1.Y, 100, -250, "product tank Box1");
    ExpectXY(prod.Box2.X, prod.Box2.Y, 450, 50, "product tank Box2");
}

TEST_F(ShapesTest, JunctionAndTeeNozzles) {
    JuncRec j;
    j.NozIn[1].X = 300;
    j.NozIn[1].Y = 200;
    j.Ikon.Rot = 270;
    PlaceItemShape(j);
    for (int m = 1; m <= 4; ++m) {
        ExpectXY(j.NozIn[m].X, j.NozIn[m].Y, 300, 200, "junction inlet");
        ExpectXY(j.NozOut[m].X, j.NozOut[m].Y, 300, 200, "junction outlet");
    }
    ExpectXY(j.Box1.X, j.Box1.Y, 250, 150, "junction Box1");
    ExpectXY(j.Box2.X, j.Box2.Y, 350, 250, "junction Box2");

    TeeRec t;
    t.Ikon.Rot = 180;
    PlaceItemShape(t);
    ExpectXY(t.NozIn[1].X, t.NozIn[1].Y, 0, 0, "tee 1");
    ExpectXY(t.NozIn[2].X, t.NozIn[2].Y, -200, -200, "tee 2");
    ExpectXY(t.NozOut[2].X, t.NozOut[2].Y, -200, -200, "tee 2 out");
    ExpectXY(t.NozIn[3].X, t.NozIn[3].Y, -400, 0, "tee 3");
    ExpectXY(t.Box1.X, t.Box1.Y, -400, -200, "tee Box1");
    ExpectXY(t.Box2.X, t.Box2.Y, 0, 50, "tee Box2");
}

TEST_F(ShapesTest, VariantSelection) {
    EXPECT_EQ(ShapeVariantHX("Heater", "Shell"), 2);
    EXPECT_EQ(ShapeVariantHX("AirCooler", "Tube"), 3);
    EXPECT_EQ(ShapeVariantHX("S-T", "Shell"), 1);
    EXPECT_EQ(ShapeVariantHX("S-T", "shell"), 0);
    EXPECT_EQ(ShapeVariantFeed("Pipe"), 0);
    EXPECT_EQ(ShapeVariantFeed("Tank"), 1);
    EXPECT_EQ(ShapeVariantFeed("vessel"), 0);
    EXPECT_EQ(ShapeVariantValve("Block"), 1);
    EXPECT_EQ(ShapeVariantValve("Control"), 0);
    EXPECT_EQ(ShapeVariantExpand(-1), 2);
    EXPECT_EQ(ShapeVariantExpand(-2), 1);
    EXPECT_EQ(ShapeVariantExpand(7), 0);  // a code from a damaged file draws straight
    EXPECT_EQ(ShapeVariantExpand(-9), 0);

    // The heater's outlet at step 4, the air cooler's wider body.
    HXRec hx;
    hx.Type = "AirCooler";
    PlaceItemShape(hx);
    ExpectXY(hx.NozOut.X, hx.NozOut.Y, 400, 0, "air cooler outlet");
    ExpandRec r;
    r.Type = -1;
    r.Ikon.FlipY = -1;
    ShapeRec p = PlaceItemShape(r);
    ExpectXY(p.X[6], p.Y[6], 150, -100, "narrow end mirrored");
}

TEST_F(ShapesTest, TablesAreNotTransformedByPlacement) {
    const ShapeRec before = gShapeValve[0];
    ValveRec v;
    v.Ikon.Rot = 90;
    v.Ikon.FlipX = -1;
    PlaceItemShape(v);
    EXPECT_EQ(gShapeValve[0].X, before.X);
    EXPECT_EQ(gShapeValve[0].Y, before.Y);
}

}  // namespace
}  // namespace nolv
