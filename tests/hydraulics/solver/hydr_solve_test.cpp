#include "hydraulics/solver/hydr_solve.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "hydraulics/models/pipe_dp.h"
#include "hydraulics/solver/solver_fixture.h"
#include "model/globals.h"

namespace nolv {
namespace {

class HydrSolveTest : public testnet::SolverFixture {
  protected:
    // feed (500 kPag, no nozzle drop) -> L1 (flow 20 t/h) -> product (no nozzle drop).
    void FeedLineProduct() {
        const int32_t l = Line("L1", 10);
        gPipe[l].Tot.Flow.Input = "20";
        FeedRec& f = gFeed[Feed(l)];
        f.Pin.Input = "500";
        f.DP.Input = "0";
        FeedRec& p = gProd[Prod(l)];
        p.DP.Input = "0";
        for (FeedRec* r : {&f, &p}) r->Pin.Calc = r->Pout.Calc = 0;
    }
    static std::vector<std::string> Resets() {
        std::vector<std::string> out;
        for (const std::string& s : LogLines())
            if (s.find("below zero abs. Reset.") != std::string::npos) out.push_back(s);
        return out;
    }
};

TEST_F(HydrSolveTest, DampedFlowsAndTheErrorSum) {
    struct Case {
        double damp, w;
    };
    for (const Case& c : {Case{0.5, 15}, Case{1.0, 20}}) {
        SCOPED_TRACE(c.damp);
        Fresh();
        FeedLineProduct();
        gHydrDamp = c.damp;
        gFeed[1].Color = ColourOnError;
        PipeRec copy = gPipe[1];
        const double r = PipeW2(copy, copy.Geom.ID.Calc, copy.Geom.IDH.Calc, "W2");
        const double pEnd = 500 - r * 400;
        double err = 1;  // the pass adds to what it is given
        ASSERT_EQ(Hydr_Solve(err, 1), 0);
        // 10 × |10 − 20| for the line, the full steps of the four pressures.
        EXPECT_NEAR(err, 1 + 100 + 500 + 500 + 2 * pEnd, 1e-9);
        EXPECT_NEAR(gPipe[1].Tot.Flow.Calc, c.w, 1e-12);
        EXPECT_NEAR(gPipe[1].Liq.Flow, c.w, 1e-12);
        EXPECT_EQ(gPipe[1].Vap.Flow, 0);
        EXPECT_NEAR(gFeed[1].Pout.Calc, 500, 1e-9);
        EXPECT_NEAR(gFeed[1].DP.Calc, 0, 1e-9);
        EXPECT_NEAR(gPipe[1].PresIn, 500, 1e-9);
        EXPECT_NEAR(gPipe[1].PresOut, pEnd, 1e-9);
        EXPECT_NEAR(gProd[1].Pout.Calc, pEnd, 1e-9);
        EXPECT_EQ(gFeed[1].Color, ColourOnStart);
    }
}

TEST_F(HydrSolveTest, TinyFlowsBecomeZeroAndNegativeFlowsKeepTheirSign) {
    FeedLineProduct();
    gHydrDamp = 1;
    gPipe[1].LFAvg = 0.25;
    gPipe[1].Tot.Flow.Input = "-8";
    gProd[1].Noz.RNoz = 0.5;
    double err = 0;
    ASSERT_EQ(Hydr_Solve(err, 1), 0);
    EXPECT_NEAR(gPipe[1].Tot.Flow.Calc, -8, 1e-12);
    EXPECT_NEAR(gPipe[1].Liq.Flow, -2, 1e-12);
    EXPECT_NEAR(gPipe[1].Vap.Flow, -6, 1e-12);
    EXPECT_NEAR(gProd[1].Noz.DPInlet, -32, 1e-9);

    gPipe[1].Tot.Flow.Input = "0.0000005";  // x = 2.5e-13: W = 5e-7 t/h
    ASSERT_EQ(Hydr_Solve(err, 1), 0);
    EXPECT_EQ(gPipe[1].Tot.Flow.Calc, 0);
    EXPECT_EQ(gPipe[1].Liq.Flow, 0);
}

TEST_F(HydrSolveTest, FailedSolveChangesNothing) {
    FeedLineProduct();
    gPipe[1].Tot.Flow.Input = "";  // one row short: the system cannot be solved
    gFeed[1].Pin.Calc = 7;
    gPipe[1].PresIn = 3;
    double err = 2;
    EXPECT_EQ(Hydr_Solve(err, 1), kSolveEmptyRow);
    EXPECT_EQ(err, 2);
    EXPECT_EQ(gFeed[1].Pin.Calc, 7);
    EXPECT_EQ(gPipe[1].Tot.Flow.Calc, 10);
    EXPECT_EQ(gPipe[1].PresIn, 3);
}

TEST_F(HydrSolveTest, PressuresBelowZeroAbsoluteAreResetAndReported) {
    // Every pressure of feed -> L1 -> valve -> L2 -> junction -> L3 -> product at -300 kPag,
    // with no flow; Patm 90 makes the reset value 11.325 kPag.
    Patm = 90;
    const int32_t l1 = Line("L1", 0), l2 = Line("L2", 0), l3 = Line("L3", 0);
    gPipe[l1].Tot.Flow.Input = "0";
    FeedRec& f = gFeed[Feed(l1)];
    f.Pin.Input = "-300";
    f.DP.Input = "0";
    ValveRec& v = gValve[AddItem(Kind::Valve)];
    Connect(v, l1, l2);
    v.DP.Input = "0";
    JuncRec& j = gJunc[AddItem(Kind::Junc)];
    j.NozIn[1].Line = l2;
    j.NozOut[1].Line = l3;
    FeedRec& p = gProd[Prod(l3)];
    p.DP.Input = "0";
    gHydrDamp = 1;
    double err = 0;
    ASSERT_EQ(Hydr_Solve(err, 1), 0);
    EXPECT_EQ(Resets(), (std::vector<std::string>{
                            "Error! Pressure for Feed 1 below zero abs. Reset.",
                            "Error! Outlet pressure for Feed 1 below zero abs. Reset.",
                            "Error! Pressure for Product 1 below zero abs. Reset.",
                            "Error! Inlet pressure for Product 1 below zero abs. Reset.",
                            "Error! Inlet pressure for Valve 1 below zero abs. Reset.",
                            "Error! Outlet pressure for Valve 1 below zero abs. Reset.",
                            "Error! Pressure for Junction 1 below zero abs. Reset.",
                        }));
    for (double x :
         {f.Pin.Calc, f.Pout.Calc, p.Pin.Calc, p.Pout.Calc, v.Pin.Calc, v.Pout.Calc, j.Pres.Calc})
        EXPECT_NEAR(x, 11.325, 1e-12);
    for (int32_t c : {f.Color, p.Color, v.Color, j.Color}) EXPECT_EQ(c, ColourOnError);
    // Derived values and line ends use the reset values.
    EXPECT_NEAR(f.Noz.Pres, 11.325, 1e-12);
    EXPECT_NEAR(f.DP.Calc, 0, 1e-12);
    EXPECT_NEAR(gPipe[l1].PresIn, 11.325, 1e-12);
    EXPECT_NEAR(gPipe[l3].PresIn, 11.325, 1e-12);
    EXPECT_NEAR(gPipe[l3].PresOut, 11.325, 1e-12);

    // Exactly -Patm passes.
    gRunLog.clear();
    f.Pin.Input = "-90";
    ASSERT_EQ(Hydr_Solve(err, 1), 0);
    EXPECT_TRUE(Resets().empty());
    EXPECT_EQ(f.Pin.Calc, -90);
    EXPECT_EQ(f.Color, ColourOnStart);
}

TEST_F(HydrSolveTest, VesselNozzleResetKeepsTheVesselColour) {
    // feed -> L1 -> vessel inlet nozzle 1 (500 kPa below the top) ; outlet 1 -> L2 -> product.
    const int32_t l1 = Line("L1", 0), l2 = Line("L2", 0);
    gPipe[l1].Tot.Flow.Input = "0";
    FeedRec& f = gFeed[Feed(l1)];
    f.DP.Input = "0";
    VesselRec& v = gVessel[AddItem(Kind::Vessel)];
    v.NozIn[1].Line = l1;
    v.NozIn[1].RelPres = -500;
    v.NozOut[1].Line = l2;
    v.Pres.Input = "100";
    v.WSpec = 0;
    gProd[Prod(l2)].DP.Input = "0";
    gHydrDamp = 1;
    double err = 0;
    ASSERT_EQ(Hydr_Solve(err, 1), 0);
    const std::vector<std::string> resets = Resets();
    ASSERT_FALSE(resets.empty());
    EXPECT_EQ(resets.back(), "Error! Vessel 1 outlet pressure below zero abs. Reset.");
    EXPECT_NEAR(gPipe[l1].PresOut, 101.325 - Patm, 1e-12);
    EXPECT_NE(v.Color, ColourOnError);
    EXPECT_NEAR(v.NozOut[1].Pres, 100, 1e-9);
    // A nozzle without a line carries nothing.
    EXPECT_EQ(v.NozOut[2].Pres, 0);
    EXPECT_EQ(v.NozOut[2].DPInlet, 0);
}

}  // namespace
}  // namespace nolv
