#include "hydraulics/models/check_hx_misc.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

#include "model/kinds.h"
#include "model/pipe_rec.h"
#include "shared/run_log.h"

namespace nolv {
namespace {

// Two lines meeting at an item: line 1 arrives at its inlet, line 2 leaves its outlet.
class TwoPort : public ::testing::Test {
  protected:
    void SetUp() override {
        saved_ = gRunning;
        gRunning = -1;
        gRunLog.clear();
        gPipe.assign(3, PipeRec{});
        nPipe = 2;
        Line(1, 0.1, 1000, 0.015);
        Line(2, 0.1, 1000, 0.015);
        Flow(10);
    }
    void TearDown() override {
        gRunning = saved_;
        gRunLog.clear();
        gPipe.assign(1, PipeRec{});
        nPipe = 0;
    }
    static void Line(int i, double id, double den, double ft) {
        gPipe[i].Geom.ID.Calc = id;
        gPipe[i].Tot.DenIn = gPipe[i].Tot.DenOut = den;
        gPipe[i].Geom.FT = ft;
    }
    static void Flow(double w) { gPipe[1].Tot.Flow.Calc = gPipe[2].Tot.Flow.Calc = w; }
    template <class R>
    static R Item() {
        R r{};
        r.NozIn.Line = 1;
        r.NozOut.Line = 2;
        return r;
    }
    int16_t saved_ = 0;
};

TEST_F(TwoPort, CheckValve) {
    CheckRec c = Item<CheckRec>();
    c.LD = 100;
    // K = 0.015 * 100 on the inlet line: 6.254e-5 * 1.5 / 1000 / 0.1^4.
    EXPECT_NEAR(CheckW2(c), 9.381e-4, 1e-12);
    Flow(0);
    EXPECT_NEAR(CheckW2(c), 9.381e-4, 1e-12);
    // The outlet line plays no part in forward flow.
    Line(2, 0.05, 500, 0.03);
    EXPECT_NEAR(CheckW2(c), 9.381e-4, 1e-12);
    for (double w : {-10.0, -1e-9, std::numeric_limits<double>::quiet_NaN()}) {
        Flow(w);
        EXPECT_EQ(CheckW2(c, 0.3), 1e9) << w;
    }
    Flow(10);
    c.LD = 0;
    EXPECT_EQ(CheckW2(c, 0.3), 0);
    EXPECT_TRUE(gRunLog.empty());

    // No density on the inlet line: a fault, and the last resistance stays.
    c.LD = 100;
    Line(1, 0.1, 0, 0.015);
    EXPECT_EQ(CheckW2(c, 0.3), 0.3);
    EXPECT_EQ(gRunLog, "\r\nError! In Check W2 function = 11 : Division by zero");
    gRunLog.clear();
    c.NozIn.Line = 5;
    EXPECT_EQ(CheckW2(c, 0.3), 0.3);
    EXPECT_EQ(gRunLog, "\r\nError! In Check W2 function = 9 : Subscript out of range");
}

TEST_F(TwoPort, RatingPoints) {
    HXRec hx = Item<HXRec>();
    MiscRec m = Item<MiscRec>();
    struct Case {
        const char* ratDP;
        double ratFlow, ratDen, denIn, denOut, w, dpHX, dpMisc;
    };
    const Case cases[] = {
        // Rated drop scaled by (W/Wr)^1.8 (exchanger) or ^2, and by the mean density.
        {"50", 100, 800, 800, 800, 50, 50 * std::pow(0.5, 1.8), 12.5},
        {"50", 100, 800, 900, 700, -50, 50 * std::pow(0.5, 1.8), 12.5},
        {"20", 10, 1000, 1000, 1000, 20, 20 * std::pow(2.0, 1.8), 80},  // about 69.6 kPa
        {"20", 10, 1000, 500, 500, 10, 40, 40},
    };
    for (const Case& c : cases) {
        hx.RatDP = m.RatDP = c.ratDP;
        hx.RatFlow = m.RatFlow = c.ratFlow;
        hx.RatDen = m.RatDen = c.ratDen;
        gPipe[1].Tot.DenOut = c.denIn;
        gPipe[2].Tot.DenIn = c.denOut;
        Flow(c.w);
        EXPECT_NEAR(ExchangerW2(hx) * c.w * c.w, c.dpHX, 1e-9) << c.w;
        EXPECT_NEAR(MiscRatingW2(m) * c.w * c.w, c.dpMisc, 1e-9) << c.w;
    }
    // At (nearly) no flow the exchanger takes the square law, so R stays finite.
    Flow(1e-7);
    EXPECT_NEAR(ExchangerW2(hx), 20.0 / 100 * 1000 / 500, 1e-12);
    EXPECT_TRUE(gRunLog.empty());
}

// A rating without a flow or density, or lines without density, is a fault that keeps the
// last resistance instead of opening the item.
TEST_F(TwoPort, RatingFaultsKeepTheLastResistance) {
    HXRec hx = Item<HXRec>();
    MiscRec m = Item<MiscRec>();
    hx.RatDP = m.RatDP = "50";
    struct Case {
        double ratFlow, ratDen, denIn, denOut;
    };
    const Case cases[] = {
        {0, 800, 800, 800}, {100, 0, 800, 800}, {100, 800, 0, 800}, {100, 800, 800, 0}};
    for (const Case& c : cases) {
        gRunLog.clear();
        hx.RatFlow = m.RatFlow = c.ratFlow;
        hx.RatDen = m.RatDen = c.ratDen;
        gPipe[1].Tot.DenOut = c.denIn;
        gPipe[2].Tot.DenIn = c.denOut;
        EXPECT_EQ(ExchangerW2(hx, 0.25), 0.25);
        EXPECT_EQ(MiscRatingW2(m, 0.5), 0.5);
        EXPECT_EQ(gRunLog,
                  "\r\nError! In Exchanger rating W2 function = 11 : Division by zero"
                  "\r\nError! In Misc rating W2 function = 11 : Division by zero");
    }
}

TEST_F(TwoPort, MiscFromKAndLD) {
    MiscRec m = Item<MiscRec>();
    Line(2, 0.05, 500, 0.02);
    m.K = "2";
    m.LD = "";
    const double fwd = 6.254e-5 * 2 / 1000 / 1e-4;
    EXPECT_NEAR(MiscKW2(m), fwd, 1e-12);
    m.LD = "50";
    EXPECT_NEAR(MiscKW2(m), fwd * (2 + 0.015 * 50) / 2, 1e-12);
    // Reverse flow: fT, bore and density of the outlet line, which is now upstream.
    Flow(-10);
    EXPECT_NEAR(MiscKW2(m), 6.254e-5 * (2 + 0.02 * 50) / 500 / std::pow(0.05, 4), 1e-9);
    m.K = m.LD = "";
    EXPECT_EQ(MiscKW2(m, 0.7), 0);
    EXPECT_TRUE(gRunLog.empty());

    m.K = "2";
    Line(2, 0, 500, 0.02);
    EXPECT_EQ(MiscKW2(m, 0.7), 0.7);
    EXPECT_EQ(gRunLog, "\r\nError! In Misc K W2 function = 11 : Division by zero");
}

}  // namespace
}  // namespace nolv
