// The shape interpreter: placing every symbol variant at every rotation and flip, and drawing
// the steps of a shape.
#include <cmath>
#include <initializer_list>
#include <string>

#include "drawing_fixture.h"
#include "model/shapes.h"
#include "ui/drawing/dwg_shape.h"
#include "ui/drawing/equip_kinds.h"

namespace nolv {
namespace {

using Op = RecordingTarget::Op;
constexpr double kPi = 3.141592653589793;

class ShapeTest : public DrawingTest {};

struct Step {
    int32_t op;
    float x, y;
};

ShapeRec Make(std::initializer_list<Step> steps) {
    ShapeRec s;
    int i = 0;
    for (const Step& st : steps) {
        s.Op[i] = st.op;
        s.X[i] = st.x;
        s.Y[i] = st.y;
        ++i;
    }
    s.Last = i - 1;
    return s;
}

// Hand-computed placements: the anchor (1000, 2000), points turned clockwise as seen and
// then mirrored on the sheet about the anchor.
TEST_F(ShapeTest, PlacementByHand) {
    struct Case {
        const char* what;
        const ShapeRec* shape;
        int32_t rot, fx, fy;
        int step;
        float x, y;  // placed step
        float b1x, b1y, b2x, b2y;
    } cases[] = {
        {"valve 0 as drawn", &gShapeValve[0], 0, 1, 1, 4, 1300, 2000, 1000, 1800, 1300, 2067},
        {"valve 0 at 90", &gShapeValve[0], 90, 1, 1, 4, 1000, 2300, 933, 2000, 1200, 2300},
        {"valve 0 at 180", &gShapeValve[0], 180, 1, 1, 4, 700, 2000, 700, 1933, 1000, 2200},
        {"valve 0 at 270", &gShapeValve[0], 270, 1, 1, 4, 1000, 1700, 800, 1700, 1067, 2000},
        {"valve 0 mirrored in x", &gShapeValve[0], 0, -1, 1, 4, 700, 2000, 700, 1800, 1000, 2067},
        {"valve 0 mirrored in y", &gShapeValve[0], 0, 1, -1, 4, 1300, 2000, 1000, 1933, 1300, 2200},
        // Turned first, then mirrored on the sheet: the outlet (300, 0) goes below, then the
        // x mirror leaves it there.
        {"valve 0 at 90 mirrored in x", &gShapeValve[0], 90, -1, 1, 4, 1000, 2300, 800, 2000, 1067,
         2300},
        {"pump at 90, outlet", &gShapePump[0], 90, 1, 1, 4, 1100, 2300, 850, 2000, 1100, 2300},
        {"vessel 1 at 270, outlet 3", &gShapeVessel[1], 270, 1, 1, 12, 1400, 1400, 800, 1000, 1200,
         2000},
        {"tee mirrored both ways, inlet 2", &gShapeTee[0], 0, -1, -1, 6, 800, 1800, 600, 1800, 1000,
         2050},
    };
    for (const Case& c : cases) {
        const ShapeRec p = PlaceShape(*c.shape, 1000, 2000, c.rot, c.fx, c.fy);
        EXPECT_NEAR(p.X[c.step], c.x, 1e-3) << c.what;
        EXPECT_NEAR(p.Y[c.step], c.y, 1e-3) << c.what;
        EXPECT_NEAR(p.X[0], c.b1x, 1e-3) << c.what << " Box1";
        EXPECT_NEAR(p.Y[0], c.b1y, 1e-3) << c.what << " Box1";
        EXPECT_NEAR(p.X[1], c.b2x, 1e-3) << c.what << " Box2";
        EXPECT_NEAR(p.Y[1], c.b2y, 1e-3) << c.what << " Box2";
        EXPECT_NEAR(p.X[2], 1000, 1e-3) << c.what << " anchor stays";
        EXPECT_NEAR(p.Y[2], 2000, 1e-3) << c.what << " anchor stays";
    }
}

TEST_F(ShapeTest, MirroredArcsStartAtTheMirrorOfTheirEnd) {
    struct Case {
        double a1, a2;
        int32_t rot, fx, fy;
        double w1, w2;
    } cases[] = {
        {0, kPi, 0, 1, -1, kPi, 0},                // upper half becomes the lower half
        {0, kPi, 0, -1, 1, 0, kPi},                // stays the upper half
        {0, kPi / 2, 0, -1, 1, kPi / 2, kPi},      // upper right becomes upper left
        {0, kPi / 2, 0, 1, -1, 3 * kPi / 2, 0},    // becomes lower right
        {0, kPi / 2, 90, 1, 1, 3 * kPi / 2, 0},    // turned clockwise: lower right
        {0, kPi / 2, 180, -1, 1, 3 * kPi / 2, 0},  // = mirrored top to bottom
        {kPi / 4, kPi / 2, 0, -1, -1, 5 * kPi / 4, 3 * kPi / 2},
    };
    for (const Case& c : cases) {
        const ShapeRec s = Make(
            {{10, 0, 0}, {11, 0, 0}, {200, static_cast<float>(c.a1), static_cast<float>(c.a2)}});
        const ShapeRec p = PlaceShape(s, 0, 0, c.rot, c.fx, c.fy);
        auto same = [](double a, double b) {
            const double d = std::fmod(std::fabs(a - b), 2 * kPi);
            return std::min(d, 2 * kPi - d) < 1e-5;
        };
        EXPECT_TRUE(same(p.X[2], c.w1) && same(p.Y[2], c.w2))
            << c.a1 << ".." << c.a2 << " rot " << c.rot << " flips " << c.fx << "," << c.fy
            << " gave " << p.X[2] << ".." << p.Y[2];
    }
}

// One row per drawn variant: kind, variant, and the record text that selects it.
struct Variant {
    Kind kind;
    int variant;
    const ShapeRec* shape;
};

std::vector<Variant> AllVariants() {
    std::vector<Variant> out;
    for (const EquipKindDesc& d : EquipKinds())
        for (size_t v = 0; v < d.shapes.size(); ++v)
            out.push_back({d.kind, static_cast<int>(v), &d.shapes[v]});
    return out;
}

// A point on an arc step's circle, as seen (y downward).
std::pair<double, double> OnCircle(double cx, double cy, double r, double a) {
    return {cx + r * std::cos(a), cy - r * std::sin(a)};
}

// Every variant at every orientation: the box comes out ordered, and each arc's start, middle
// and end land where the placed points of the unplaced arc's start, middle and end land (a
// mirrored arc runs the other way, so its start is the old end).
TEST_F(ShapeTest, EveryVariantKeepsItsArcsOnTheirPoints) {
    const auto variants = AllVariants();
    ASSERT_EQ(variants.size(), 27u);
    for (const Variant& v : variants) {
        for (int32_t rot : {0, 90, 180, 270}) {
            for (auto [fx, fy] : {std::pair{1, 1}, {-1, 1}, {1, -1}, {-1, -1}}) {
                const std::string what = std::string(KindWord(v.kind)) + " " +
                                         std::to_string(v.variant) + " rot " + std::to_string(rot) +
                                         " flips " + std::to_string(fx) + "," + std::to_string(fy);
                const ShapeRec& s = *v.shape;
                const ShapeRec p = PlaceShape(s, 5000, 3000, rot, fx, fy);
                EXPECT_LE(p.X[0], p.X[1]) << what;
                EXPECT_LE(p.Y[0], p.Y[1]) << what;
                for (int i = 0; i <= s.Last; ++i) {
                    if (s.Op[i] != kOpArc) continue;
                    ASSERT_EQ(s.Op[i - 1], kOpAngles) << what;
                    ASSERT_EQ(s.Op[i - 2], kOpRadius) << what;
                    const double r = s.X[i - 2];
                    const double a1 = s.X[i - 1];
                    double span = std::fmod(s.Y[i - 1] - a1, 2 * kPi);
                    if (span <= 1e-9) span += 2 * kPi;
                    // The unplaced start, middle and end as points, placed as points.
                    ShapeRec pts = Make({{10, 0, 0}, {11, 0, 0}});
                    int k = 2;
                    for (double a : {a1, a1 + span / 2, a1 + span}) {
                        auto [px, py] = OnCircle(s.X[i], s.Y[i], r, a);
                        pts.Op[k] = kOpMove;
                        pts.X[k] = static_cast<float>(px);
                        pts.Y[k] = static_cast<float>(py);
                        ++k;
                    }
                    pts.Last = k - 1;
                    const ShapeRec want = PlaceShape(pts, 5000, 3000, rot, fx, fy);
                    const double b1 = p.X[i - 1];
                    double pspan = std::fmod(p.Y[i - 1] - b1, 2 * kPi);
                    if (pspan <= 1e-9) pspan += 2 * kPi;
                    const bool reversed = fx * fy < 0;
                    const double got[3] = {b1, b1 + pspan / 2, b1 + pspan};
                    const int order[3] = {reversed ? 4 : 2, 3, reversed ? 2 : 4};
                    for (int j = 0; j < 3; ++j) {
                        auto [gx, gy] = OnCircle(p.X[i], p.Y[i], r, got[j]);
                        EXPECT_NEAR(gx, want.X[order[j]], 0.5) << what << " step " << i;
                        EXPECT_NEAR(gy, want.Y[order[j]], 0.5) << what << " step " << i;
                    }
                }
            }
        }
    }
}

TEST_F(ShapeTest, InterpreterStepsUseTheCurrentPositionAndRegisters) {
    const ShapeRec s = Make({
        {10, 0, 0},
        {11, 400, 300},
        {1, 10, 20},     // move
        {3, 110, 20},    // line from the current position
        {7, 999, 999},   // passed over
        {55, 999, 999},  // unknown: passed over
        {4, 210, 120},   // box from the line's end
        {100, 50, 0},
        {200, 0, 0},
        {5, 300, 300},  // circle of radius 50
        {6, 300, 300},  // arc after a circle: radius 0
        {100, 40, 0},
        {200, 0, 3.1415927f},
        {6, 100, 100},  // upper half, radius 40
        {9, 50, 50},    // white box from the arc's centre
        {8, 0, 0},      // filled box from the white box's corner
        {2, 7, 8},
    });
    Dwg_DrawShape(kTargetCanvas, s, 0x0000FF, 0);
    const auto& st = canvas_.strokes;
    ASSERT_EQ(st.size(), 8u);
    EXPECT_EQ(st[0].op, Op::Line);
    EXPECT_FLOAT_EQ(st[0].x1, 10);
    EXPECT_FLOAT_EQ(st[0].y1, 20);
    EXPECT_FLOAT_EQ(st[0].x2, 110);
    EXPECT_EQ(st[1].op, Op::Box);
    EXPECT_FLOAT_EQ(st[1].x1, 110);
    EXPECT_FLOAT_EQ(st[1].y1, 20);
    EXPECT_EQ(st[1].fillStyle, kFillTransparent);
    EXPECT_EQ(st[2].op, Op::Arc);
    EXPECT_FLOAT_EQ(st[2].x2, 50);
    EXPECT_NEAR(st[2].span, 2 * kPi, 1e-9);
    EXPECT_EQ(st[3].op, Op::Arc);
    EXPECT_FLOAT_EQ(st[3].x2, 0) << "the radius is spent by the circle";
    EXPECT_FLOAT_EQ(st[4].x2, 40);
    EXPECT_NEAR(st[4].start, 0, 1e-6);
    EXPECT_NEAR(st[4].span, kPi, 1e-6);
    EXPECT_EQ(st[5].op, Op::Box);
    EXPECT_FLOAT_EQ(st[5].x1, 100) << "from the arc's centre";
    EXPECT_EQ(st[5].fillStyle, kFillSolid);
    EXPECT_EQ(st[5].fillColor, 0xFFFFFF);
    EXPECT_EQ(st[6].op, Op::FilledBox);
    EXPECT_FLOAT_EQ(st[6].x1, 50);
    EXPECT_EQ(st[7].op, Op::Point);
    for (const auto& x : st) EXPECT_EQ(x.colour, 0x0000FF);
    EXPECT_EQ(canvas_.FillStyle(), kFillTransparent) << "fill put back";
    EXPECT_FLOAT_EQ(canvas_.CurrentX(), 7);
    EXPECT_TRUE(host_.messages.empty());
}

TEST_F(ShapeTest, SelectionFrameOnTheCanvasOnly) {
    const ShapeRec p = PlaceShape(gShapeMisc[0], 1000, 1000, 0, 1, 1);
    canvas_.SetForeColor(0x202020);
    struct Case {
        int32_t target;
        int32_t sel;
        bool frame;
    } cases[] = {{kTargetCanvas, -1, true},
                 {kTargetCanvas, 0, false},
                 {kTargetPrinter, -1, false},
                 {kTargetPrinter, 0, false}};
    for (const Case& c : cases) {
        RecordingTarget& t = On(c.target);
        t.strokes.clear();
        Dwg_DrawShape(c.target, p, 0x00FF00, c.sel);
        int frames = 0;
        for (const auto& s : t.strokes) {
            if (s.drawStyle != kStyleDot) {
                EXPECT_EQ(s.colour, 0x00FF00) << "the selection leaves the colour";
                continue;
            }
            ++frames;
            EXPECT_EQ(s.op, Op::Box);
            EXPECT_FLOAT_EQ(s.x1, 967);
            EXPECT_FLOAT_EQ(s.y1, 867);
            EXPECT_FLOAT_EQ(s.x2, 1333);
            EXPECT_FLOAT_EQ(s.y2, 1133);
            EXPECT_EQ(s.colour, 0x202020) << "in the text colour";
        }
        EXPECT_EQ(frames, c.frame ? 1 : 0) << "target " << c.target << " sel " << c.sel;
        EXPECT_EQ(t.DrawStyle(), kStyleSolid);
    }
    // Box steps only: nothing but the frame.
    const ShapeRec bare = Make({{10, 0, 0}, {11, 100, 100}});
    canvas_.strokes.clear();
    Dwg_DrawShape(kTargetCanvas, bare, 0, -1);
    EXPECT_EQ(canvas_.strokes.size(), 1u);
}

TEST_F(ShapeTest, ADamagedShapeDrawsWhatFitsAndSaysSo) {
    ShapeRec s = Make({{1, 0, 0}});
    for (int i = 1; i <= kShapeMaxStep; ++i) s.Op[i] = kOpLine, s.X[i] = i, s.Y[i] = 0;
    s.Last = 55;
    Dwg_DrawShape(kTargetCanvas, s, 0, 0);
    EXPECT_EQ(canvas_.strokes.size(), 40u);
    ASSERT_EQ(host_.messages.size(), 1u);
    EXPECT_EQ(host_.messages[0].text, "Error = 9 : Subscript out of range. Press OK to continue.");

    // A step beyond any sheet ends the shape silently.
    canvas_.strokes.clear();
    host_.messages.clear();
    Dwg_DrawShape(kTargetCanvas, Make({{1, 0, 0}, {3, 1e20f, 0}, {3, 5, 5}}), 0, 0);
    EXPECT_TRUE(canvas_.strokes.empty());
    EXPECT_TRUE(host_.messages.empty());
}

}  // namespace
}  // namespace nolv
