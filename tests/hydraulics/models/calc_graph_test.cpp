// The plotting record: transforms, ticks and their texts, layout, reset.
#include "hydraulics/models/calc_graph.h"

#include <gtest/gtest.h>

#include <vector>

namespace nolv {
namespace {

// One scale and range serve both axes over a plot 400 pixels wide and 400 high. GraphInit has to
// come first because it overwrites fields set here, such as YMin. Pixel Y grows downwards, so
// YBottom is 400 and YTop is 0.
GraphRec Axes(const char* scale, float lo, float hi, int16_t majors, int16_t minors) {
    GraphRec g;
    GraphInit(g);
    g.XScale = g.YScale = scale;
    g.XMin = g.YMin = lo;
    g.XMax = g.YMax = hi;
    g.XMajor = g.YMajor = majors;
    g.XMinor = g.YMinor = minors;
    g.XLeft = 100, g.XRight = 500;
    g.YBottom = 400, g.YTop = 0;
    return g;
}

// Keeps the ticks in their order, which the spacing checks and front() and back() rely on.
std::vector<GraphTick> Majors(const std::vector<GraphTick>& t) {
    std::vector<GraphTick> m;
    for (const GraphTick& k : t)
        if (k.major) m.push_back(k);
    return m;
}

TEST(CalcGraph, MajorTicksAreEvenInPixelsWithTheirPrintedValues) {
    struct Case {
        const char* scale;
        float lo, hi;
        int16_t majors;
        std::vector<std::string> texts;
    };
    const Case cases[] = {
        {"Log", 0.01f, 100, 4, {" .01 ", " .1 ", " 1 ", " 10 ", " 100 "}},
        {"Linear", 0, 3, 6, {" 0 ", " .5 ", " 1 ", " 1.5 ", " 2 ", " 2.5 ", " 3 "}},
        {"Log",
         0.001f,
         10000,
         7,
         {" .001 ", " .01 ", " .1 ", " 1 ", " 10 ", " 100 ", " 1000 ", " 10000 "}},
    };
    for (const Case& c : cases) {
        const GraphRec g = Axes(c.scale, c.lo, c.hi, c.majors, 0);
        // Both axes share scale and range, so one list of texts fits both. Four decades over 400
        // pixels put the majors 100 apart; 0 to 3 in six linear steps of 0.5 puts them about 66.7
        // apart.
        for (auto ticks : {GraphXTicks(g), GraphYTicks(g)}) {
            const auto m = Majors(ticks);
            ASSERT_EQ(m.size(), c.texts.size()) << c.scale;
            for (size_t i = 0; i < m.size(); ++i) {
                EXPECT_EQ(GraphTickText(m[i].value), c.texts[i]) << c.scale << " " << i;
                if (i >= 1) {
                    EXPECT_NEAR(m[i].pixel - m[i - 1].pixel, m[1].pixel - m[0].pixel, 1e-3);
                }
            }
        }
        const auto x = Majors(GraphXTicks(g));
        EXPECT_EQ(x.front().pixel, 100);
        EXPECT_EQ(x.back().pixel, 500);
        const auto y = Majors(GraphYTicks(g));
        EXPECT_EQ(y.front().pixel, 400);  // bottom: the smallest value
        EXPECT_EQ(y.back().pixel, 0);
    }
}

TEST(CalcGraph, ValuesMapLogarithmicallyOrLinearly) {
    const GraphRec log = Axes("Log", 0.1f, 1000, 4, 9);
    // Four decades fill 400 pixels. log10(33) = 1.5185 lies 2.5185 decades above 0.1, which gives
    // 100 + 251.85.
    EXPECT_NEAR(GraphXValueToPixel(log, 33), 351.851f, 0.01f);
    EXPECT_NEAR(GraphYValueToPixel(log, 10), 200, 1e-3);  // half way, upwards
    // A value that is not positive sits where 1 would.
    EXPECT_EQ(GraphXValueToPixel(log, 0), GraphXValueToPixel(log, 1));
    const GraphRec lin = Axes("Linear", 0, 3, 6, 5);
    EXPECT_NEAR(GraphXValueToPixel(lin, 0.75f), 200, 1e-3);
    // "log" is not "Log": the scale name is exact.
    GraphRec lower = Axes("log", 0.1f, 1000, 4, 9);
    // Read linearly, 500.05 is the midpoint of 0.1 and 1000 and lands at 300; on a log scale it
    // would lie near 470.
    EXPECT_NEAR(GraphXValueToPixel(lower, 500.05f), 300, 1e-2);
}

TEST(CalcGraph, MinorTicksAreEvenInValueAndEndOnTheMajor) {
    const GraphRec g = Axes("Log", 0.01f, 100, 4, 9);
    const auto t = GraphYTicks(g);
    // Five majors bound four decades of nine minors each. The first decade's step is (0.1 - 0.01)
    // / 9 = 0.01, so its ninth minor falls on 0.1 again and is listed besides the major.
    ASSERT_EQ(t.size(), 5u + 4u * 9u);
    // Major 0.01, major 0.1, then the minors of the first decade.
    EXPECT_TRUE(t[0].major);
    EXPECT_TRUE(t[1].major);
    for (int j = 1; j <= 9; ++j) {
        EXPECT_FALSE(t[1 + j].major);
        EXPECT_NEAR(t[1 + j].value, 0.01f * (j + 1), 1e-6f) << j;
    }
    EXPECT_NEAR(t[10].pixel, t[1].pixel, 1e-3);                   // 0.1 lies on its major
    // 0.02 to 0.03 spans about 17.6 pixels, 0.08 to 0.09 about 5.1. Pixels fall as values rise,
    // hence the earlier tick minus the later one.
    EXPECT_GT(t[2].pixel - t[3].pixel, t[8].pixel - t[9].pixel);  // log spacing narrows
}

TEST(CalcGraph, LogOfNonPositiveIsZero) {
    EXPECT_EQ(GraphLog10(0), 0);
    EXPECT_EQ(GraphLog10(-5), 0);
    EXPECT_NEAR(GraphLog10(1000), 3, 1e-6);
}

TEST(CalcGraph, LayoutFollowsTheMeasuredTexts) {
    GraphRec g;
    GraphMetrics m;
    m.yLabelRight = 40, m.wideNumber = 30, m.lastXLabel = 25, m.innerWidth = 485;
    m.xLabelTop = 262, m.textHeight = 14, m.headingBottom = 18;
    GraphLayout(g, m);
    // Left is 40 + 30, right is 485 - 25, and the bottom is 262 - 21, one and a half text heights
    // above the X label.
    EXPECT_EQ(g.XLeft, 70);
    EXPECT_EQ(g.XRight, 460);
    EXPECT_EQ(g.YBottom, 241);
    EXPECT_EQ(g.YTop, 18);
    m.yLabelRight = 60;  // a longer Y caption moves the plot right
    GraphLayout(g, m);
    EXPECT_EQ(g.XLeft, 90);
}

// Slot 0 of Series and Note keeps what it held, while the higher slots checked here return to
// their defaults, so a reused record can carry old data in slot 0.
TEST(CalcGraph, InitResetsAllButElementZero) {
    GraphRec g;
    g.Series[0].Count = 3;
    g.Series[2].Count = 4;
    g.Series[2].Style = "Point";
    g.Note[0].Text = "zero";
    g.Note[3].Text = "three";
    g.SeriesCount = 2;
    g.YMin = 0.5f;
    GraphInit(g);
    EXPECT_EQ(g.Series[0].Count, 3);
    EXPECT_EQ(g.Note[0].Text, "zero");
    EXPECT_EQ(g.Series[2].Count, 0);
    EXPECT_EQ(g.Series[2].Style, "Line");
    EXPECT_EQ(g.Note[3].Text, "");
    EXPECT_EQ(g.SeriesCount, 0);
    EXPECT_EQ(g.YMin, 1);
    EXPECT_EQ(g.Title, " ");
    EXPECT_EQ(g.BackColor, 16777215);
}

}  // namespace
}  // namespace nolv
