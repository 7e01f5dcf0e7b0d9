// The five regime maps of one line against python3-fluids (tests/data/calc_equip/
// fluids_reference.py): the operating point, the curve it is read against, the lines that
// depend on the fluid, and the messages of lines that cannot be placed.
#include "hydraulics/models/calc_regime_maps.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "model/pipe_rec.h"
#include "platform/host.h"

namespace nolv {
namespace {

// GoogleTest builds a new fixture for each test, so changes to the line do not leak from one test
// to the next. Within a test they last until SetUp runs again.
class CalcRegimeMaps : public ::testing::Test {
  protected:
    // Assigns the fields that the tests below alter, among them bore, gas flow and gas density, so
    // calling it again in mid-test restores them.
    void SetUp() override {
        // 1 t/h gas + 9 t/h liquid in 4 in schedule 40.
        line.Vap.Flow = 1;
        line.Vap.DenAvg = 20;
        line.Vap.ViscAvg = 0.015;
        line.Liq.Flow = 9;
        line.Liq.DenAvg = 800;
        line.Liq.ViscAvg = 0.5;
        line.Liq.SurAvg = 20;
        line.Tot.Flow.Calc = 10;
        line.Geom.ID.Calc = line.Geom.IDH.Calc = 0.10226;
        line.Geom.Eps.Calc = 4.57e-5;
    }
    // Starts from a reset record and an empty message list, so Messages() afterwards tells only of
    // the latest drawing.
    GraphRec Draw(void (*map)(GraphRec&, const PipeRec&)) {
        GraphRec g;
        GraphInit(g);
        host_.messages.clear();
        map(g, line);
        return g;
    }
    std::vector<std::string> Messages() const {
        std::vector<std::string> m;
        for (const auto& s : host_.messages) m.push_back(s.text);
        return m;
    }

    PipeRec line;
    ScriptedHost host_;
    // Built from host_, so it must be declared after it: members are constructed in this order and
    // destroyed in reverse, which lets host_ outlive it.
    ScopedHost scoped_{host_};
};

TEST_F(CalcRegimeMaps, MandhanePointIsTheSuperficialVelocitiesInFeetPerSecond) {
    const GraphRec g = Draw(MapHorizontalMandane);
    EXPECT_TRUE(Messages().empty());
    ASSERT_EQ(g.Series[1].Count, 1);
    EXPECT_EQ(g.Series[1].Style, "Point");
    // Gas is on X and liquid on Y. 1 t/h at 20 kg/m3 is 50 m3/h, which through a bore of 0.10226 m
    // gives 1.691 m/s or 5.548 ft/s; the liquid's 11.25 m3/h gives 0.3805 m/s or 1.248 ft/s.
    EXPECT_NEAR(g.Series[1].X[1], 5.5482, 5e-4);
    EXPECT_NEAR(g.Series[1].Y[1], 1.2483, 5e-4);
    EXPECT_EQ(g.SeriesCount, 6);
    EXPECT_EQ(g.NoteCount, 7);
    EXPECT_EQ(g.Series[5].Count, 8);
    EXPECT_EQ(g.Series[5].Color, kGraphGrey);
}

TEST_F(CalcRegimeMaps, TaitelDuklerGroupsMatchAndThePointIsReadAgainstTheRightCurve) {
    const TaitelDuklerGroups t = TaitelDuklerPoint(line);
    // The tolerances are one thousandth of each reference value.
    EXPECT_NEAR(t.X, 1.54557, 1.54557e-3);
    EXPECT_NEAR(t.F, 0.270409, 0.270409e-3);
    EXPECT_NEAR(t.T, 0.0399763, 0.0399763e-3);
    EXPECT_FALSE(t.byT);  // left of X = 1.6
    const GraphRec g = Draw(MapHorizontalDukler);
    EXPECT_TRUE(Messages().empty());
    // With byT false the plotted ordinate is F; the wetter line below has to plot T instead.
    EXPECT_NEAR(g.Series[1].Y[1], t.F, 1e-6);
    EXPECT_EQ(g.Note[5].Text, "AD-S");
    // The regime text stands a factor 1.25 to the right of the point and 1.25 below it, here near
    // X = 1.93 and Y = 0.216. Factors rather than differences keep the offset constant on log
    // axes.
    EXPECT_NEAR(g.Note[5].X, 1.25 * t.X, 1e-5);
    EXPECT_NEAR(g.Note[5].Y, t.F / 1.25, 1e-6);

    // Much more liquid: right of 1.6 and above the curve, read against T.
    line.Liq.Flow = 90;
    const TaitelDuklerGroups wet = TaitelDuklerPoint(line);
    // Stops the test if the extra liquid no longer carries X past 1.6, since the checks after it
    // would then look at the wrong branch.
    ASSERT_GT(wet.X, 1.6);
    EXPECT_TRUE(wet.byT);
    const GraphRec w = Draw(MapHorizontalDukler);
    EXPECT_NEAR(w.Series[1].Y[1], wet.T, 1e-6);
    EXPECT_EQ(w.Note[5].Text, "DB-I");
}

TEST_F(CalcRegimeMaps, VerticalDuklerDrawsTheChurnLinesThatLieBelowTheAnnularTransition) {
    struct Case {
        double vapDen;
        int lines;
    };
    // Denser gas lowers the annular transition: by the formula at the end of this test it is about
    // 2.44 m/s at 20 kg/m3, 1.98 at 30 and 0.72 at 200. Fewer churn lines then lie below it.
    for (const Case& c : {Case{20, 3}, Case{30, 2}, Case{200, 1}}) {
        line.Vap.DenAvg = c.vapDen;
        const VerticalDuklerLines v = VerticalDuklerTransitions(line);
        const GraphRec g = Draw(MapVerticalUpDukler);
        int drawn = 0;
        // Series 6 to 8 are the churn lines. One that is drawn has five points, so each comparison
        // adds 1 or 0.
        for (int k = 6; k <= 8; ++k) drawn += g.Series[k].Count == 5;
        EXPECT_EQ(drawn, c.lines) << c.vapDen;
        EXPECT_EQ(g.Series[7].Count, v.U50 <= v.Uann ? 5 : 0) << c.vapDen;
        // Each churn point lies on Vliq + Vgas = U25.
        for (int i = 1; i <= 5; ++i)
            EXPECT_NEAR(g.Series[6].X[i] + g.Series[6].Y[i], v.U25, 1e-5) << c.vapDen;
        // The graph stores floats, so the double is rounded the same way before an exact
        // comparison.
        EXPECT_EQ(g.Series[2].X[1], static_cast<float>(v.Uann));
        EXPECT_EQ(g.NoteCount, 6);
    }
    // Surface tension 20 dyne/cm: the annular transition of the first case.
    line.Vap.DenAvg = 20;
    // 780 is the density difference 800 - 20, 400 is the gas density squared, and 20 dyne/cm is
    // 0.02 N/m.
    EXPECT_NEAR(VerticalDuklerTransitions(line).Uann, 3.1 * std::pow(780 * 9.81 * 0.02 / 400, 0.25),
                1e-9);
}

TEST_F(CalcRegimeMaps, LinesThatCannotBePlacedGetTheMapsMessage) {
    struct Case {
        const char* name;
        void (*map)(GraphRec&, const PipeRec&);
        bool unrun;  // else liquid only
        std::vector<std::string> messages;
        int points;
    };
    // A zero bore stands for a line that was not run. With liquid only, Mandhane and Golan still
    // place a point, Mandhane with a range message, while the other three maps refuse it with the
    // message they give for an unrun line.
    const Case cases[] = {
        {"Mandhane unrun", MapHorizontalMandane, true, {"Error ! Hydraulics not run."}, 0},
        {"Golan unrun", MapVerticalDownGolan, true, {"Error ! Hydraulics not run."}, 0},
        {"Fair unrun",
         MapVerticalUpFair,
         true,
         {"Error ! Single phase flow or hydraulics not run."},
         0},
        {"Dukler H unrun",
         MapHorizontalDukler,
         true,
         {"Error ! Single phase or hydraulics not run."},
         0},
        {"Dukler V unrun",
         MapVerticalUpDukler,
         true,
         {"Error ! Single phase or hydraulics not run."},
         0},
        {"Mandhane liquid",
         MapHorizontalMandane,
         false,
         {"Error ! Data out of range, show at min/max."},
         1},
        {"Golan liquid", MapVerticalDownGolan, false, {}, 1},
        {"Fair liquid",
         MapVerticalUpFair,
         false,
         {"Error ! Single phase flow or hydraulics not run."},
         0},
        {"Dukler H liquid",
         MapHorizontalDukler,
         false,
         {"Error ! Single phase or hydraulics not run."},
         0},
        {"Dukler V liquid",
         MapVerticalUpDukler,
         false,
         {"Error ! Single phase or hydraulics not run."},
         0},
    };
    for (const Case& c : cases) {
        // Undoes the previous case; without it a zero bore would carry over into the liquid-only
        // cases.
        SetUp();
        if (c.unrun) {
            line.Geom.ID.Calc = 0;
        } else {
            line.Vap.Flow = 0;
            line.Vap.DenAvg = 0;
        }
        const GraphRec g = Draw(c.map);
        EXPECT_EQ(Messages(), c.messages) << c.name;
        EXPECT_EQ(g.Series[1].Count, c.points) << c.name;
        // This map's transitions are computed from the line's own fluid, so without usable data
        // there is nothing to draw beyond the axes. The other maps still show their boundaries.
        if (c.map == MapVerticalUpDukler) {
            EXPECT_LE(g.SeriesCount, 1) << c.name;  // the axes only
            EXPECT_EQ(g.NoteCount, 0) << c.name;
        } else {
            EXPECT_GE(g.SeriesCount, 5) << c.name;  // boundaries either way
        }
        // The fifth note is the regime at the operating point. It is counted even when there is no
        // point, but its text stays blank.
        if (c.map == MapHorizontalDukler) {
            EXPECT_EQ(g.NoteCount, 5) << c.name;
            EXPECT_EQ(g.Note[5].Text, "") << c.name;
        }
    }
    // The liquid-only point sits on the left edge at its liquid velocity.
    line.Vap.Flow = 0;
    // The line is still as the last case left it: SetUp has restored the bore and the liquid, and
    // the gas density is zero as well as the gas flow. The liquid velocity therefore equals that
    // of the first test.
    const GraphRec g = Draw(MapHorizontalMandane);
    EXPECT_EQ(g.Series[1].X[1], 0.1f);
    EXPECT_NEAR(g.Series[1].Y[1], 1.2483, 5e-4);
}

TEST_F(CalcRegimeMaps, FairPointIsMassVelocityAgainstInverseMartinelli) {
    const GraphRec g = Draw(MapVerticalUpFair);
    EXPECT_TRUE(Messages().empty());
    // Uses the total flow of 10 t/h, not that of one phase; the result is about 69.3.
    EXPECT_NEAR(g.Series[1].Y[1], 10 / 13.805 / (0.10226 * 0.10226), 1e-3);
    // Gas over liquid in the flow ratio, so the abscissa grows with the gas share; here it is
    // about 0.616.
    EXPECT_NEAR(g.Series[1].X[1],
                std::pow(1.0 / 9, 0.9) * std::sqrt(800.0 / 20) * std::pow(0.015 / 0.5, 0.1), 1e-5);
}

// The annular transition takes the fourth root of a product that contains the surface tension.
// Zero would bring it down to 0 and a negative value would leave no real root, so such entries,
// like text without a number, become 62.4. A leading number is accepted with text after it.
TEST_F(CalcRegimeMaps, DialogNeverStoresAZeroOrNegativeSurfaceTension) {
    for (const char* t : {"", "0", "-5", "abc"}) EXPECT_EQ(MapSurfaceTension(t), 62.4) << t;
    EXPECT_EQ(MapSurfaceTension("25.5"), 25.5);
    EXPECT_EQ(MapSurfaceTension("30 dyne"), 30);
}

}  // namespace
}  // namespace nolv
