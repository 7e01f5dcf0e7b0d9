#include "hydraulics/solver/hydr_solve.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "hydraulics/models/pipe_dp.h"
#include "hydraulics/solver/matrix_setup.h"
#include "hydraulics/solver/solver_fixture.h"
#include "model/check_rec.h"
#include "model/globals.h"
#include "model/junc_rec.h"
#include "model/pipe_rec.h"
#include "model/tee_rec.h"
#include "model/vessel_rec.h"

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
        // The line keeps its own full step; a new case starts from none.
        EXPECT_NEAR(gPipe[1].FlowStep, 10, 1e-12);
        StartCasePasses();
        EXPECT_EQ(gPipe[1].FlowStep, 0);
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

// A fault in the step of one line is logged with its number and description; the line keeps
// its phase flows and the pass goes on with the items.
TEST_F(HydrSolveTest, FaultOfALineStepIsLoggedAndThePassGoesOn) {
    FeedLineProduct();
    gHydrDamp = 1;
    gPipe[1].LFAvg = 1e308;  // the liquid flow overflows
    gPipe[1].Liq.Flow = 3;
    double err = 0;
    ASSERT_EQ(Hydr_Solve(err, 1), 0);
    EXPECT_EQ(LogLines(),
              std::vector<std::string>{"Error! In Hydr Solve = 6 : Overflow (Line L1)"});
    EXPECT_NEAR(gPipe[1].Tot.Flow.Calc, 20, 1e-12);
    EXPECT_EQ(gPipe[1].Liq.Flow, 3);
    EXPECT_NEAR(gFeed[1].Pout.Calc, 500, 1e-9);
    EXPECT_NEAR(gPipe[1].PresIn, 500, 1e-9);
    gRunLog.clear();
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
    // with no flow; Patm 90 makes the reset value 11.325 kPag. Each message names its item by
    // its place in its list and, at its end, by its number.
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
    f.Number = "F-20";
    p.Number = "P-7";
    v.Number = "FV-3";
    j.Number = "J-9";
    gHydrDamp = 1;
    double err = 0;
    ASSERT_EQ(Hydr_Solve(err, 1), 0);
    EXPECT_EQ(Resets(),
              (std::vector<std::string>{
                  "Error! Pressure for Feed 1 below zero abs. Reset. (Feed F-20)",
                  "Error! Outlet pressure for Feed 1 below zero abs. Reset. (Feed F-20)",
                  "Error! Pressure for Product 1 below zero abs. Reset. (Product P-7)",
                  "Error! Inlet pressure for Product 1 below zero abs. Reset. (Product P-7)",
                  "Error! Inlet pressure for Valve 1 below zero abs. Reset. (Valve FV-3)",
                  "Error! Outlet pressure for Valve 1 below zero abs. Reset. (Valve FV-3)",
                  "Error! Pressure for Junction 1 below zero abs. Reset. (Junction J-9)",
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

// feed -> valve -> check -> pump -> compressor -> exchanger -> orifice -> misc -> expander ->
// tee connection 1; tee 2 -> junction -> vessel -> product 1; tee 3 -> product 2. Every drop
// and rise fixed at 0, no flow anywhere: every pressure is the feed pressure.
class EveryKindTest : public HydrSolveTest {
  protected:
    void SetUp() override {
        HydrSolveTest::SetUp();
        int32_t l[14];
        for (int32_t k = 1; k <= 13; ++k) l[k] = Line("L" + std::to_string(k), 0);
        gPipe[l[1]].Tot.Flow.Input = gPipe[l[13]].Tot.Flow.Input = "0";
        FeedRec& f = gFeed[Feed(l[1])];
        f.Pin.Input = "0";  // each test sets its own
        f.DP.Input = "0";
        auto two = [&](auto& arr, Kind kind, int32_t in) -> auto& {
            auto& r = arr[AddItem(kind)];
            Connect(r, l[in], l[in + 1]);
            return r;
        };
        two(gValve, Kind::Valve, 1).DP.Input = "0";
        two(gCheck, Kind::Check, 2);
        two(gPump, Kind::Pump, 3).DP.Input = "0";
        two(gComp, Kind::Comp, 4).DP.Input = "0";
        two(gHX, Kind::HX, 5).DP.Input = "0";
        two(gFO, Kind::FO, 6).DP.Input = "0";
        two(gMisc, Kind::Misc, 7).DP.Input = "0";
        two(gExpand, Kind::Expand, 8);
        TeeRec& t = gTee[AddItem(Kind::Tee)];
        t.NozIn[1].Line = l[9];
        t.NozOut[2].Line = l[10];
        t.NozOut[3].Line = l[13];
        JuncRec& j = gJunc[AddItem(Kind::Junc)];
        j.NozIn[1].Line = l[10];
        j.NozOut[1].Line = l[11];
        VesselRec& v = gVessel[AddItem(Kind::Vessel)];
        v.WSpec = 0;
        v.NozIn[1] = v.NozOut[1] = PortRec{};
        v.NozIn[1].Line = l[11];
        v.NozOut[1].Line = l[12];
        gProd[Prod(l[12])].DP.Input = "0";
        gProd[Prod(l[13])].DP.Input = "0";
        CountSpecs(1);
        ASSERT_EQ(nSpec, nVar);
    }

    // Every pressure unknown's record field, in the order of the unknowns.
    static std::vector<double*> Pressures() {
        std::vector<double*> p;
        auto two = [&](auto& arr, int32_t count) {
            for (int32_t i = 1; i <= count; ++i) {
                p.push_back(&arr[i].Pin.Calc);
                p.push_back(&arr[i].Pout.Calc);
            }
        };
        two(gFeed, nFeed);
        two(gProd, nProd);
        two(gValve, nValve);
        two(gCheck, nCheck);
        two(gPump, nPump);
        two(gComp, nComp);
        two(gHX, nHX);
        two(gFO, nFO);
        two(gMisc, nMisc);
        two(gExpand, nExpand);
        for (int32_t k = 1; k <= 3; ++k) p.push_back(&gTee[1].Pres[static_cast<size_t>(k)]);
        p.push_back(&gJunc[1].Pres.Calc);
        p.push_back(&gVessel[1].Pres.Calc);
        return p;
    }
    static std::vector<int32_t*> Colours() {
        return {&gFeed[1].Color,  &gProd[1].Color,  &gProd[2].Color,   &gValve[1].Color,
                &gCheck[1].Color, &gPump[1].Color,  &gComp[1].Color,   &gHX[1].Color,
                &gFO[1].Color,    &gMisc[1].Color,  &gExpand[1].Color, &gTee[1].Color,
                &gJunc[1].Color,  &gVessel[1].Color};
    }
};

TEST_F(EveryKindTest, EveryResetMessageInPassOrder) {
    Patm = 90;
    gFeed[1].Pin.Input = "-300";
    gHydrDamp = 1;
    double err = 0;
    ASSERT_EQ(Hydr_Solve(err, 1), 0);
    // Each names its item by its place and, at the end, by its kind and number (the template's).
    std::vector<std::string> want = {
        "Error! Pressure for Feed 1 below zero abs. Reset. (Feed F1)",
        "Error! Outlet pressure for Feed 1 below zero abs. Reset. (Feed F1)",
        "Error! Pressure for Product 1 below zero abs. Reset. (Product TK1)",
        "Error! Inlet pressure for Product 1 below zero abs. Reset. (Product TK1)",
        "Error! Pressure for Product 2 below zero abs. Reset. (Product TK2)",
        "Error! Inlet pressure for Product 2 below zero abs. Reset. (Product TK2)",
    };
    const struct {
        const char *word, *named;
    } twoPorts[] = {{"Valve", "Valve CV1"},        {"Check", "Check Z1"},
                    {"Pump", "Pump P1"},           {"Compressor", "Compressor C1"},
                    {"Exchanger", "Exchanger E1"}, {"Orifice", "Orifice O1"},
                    {"Misc", "Misc X1"},           {"Expander", "Expander/Reducer R1"}};
    for (const auto& t : twoPorts) {
        want.push_back(std::string("Error! Inlet pressure for ") + t.word +
                       " 1 below zero abs. Reset. (" + t.named + ")");
        want.push_back(std::string("Error! Outlet pressure for ") + t.word +
                       " 1 below zero abs. Reset. (" + t.named + ")");
    }
    for (int k = 1; k <= 3; ++k)
        want.push_back("Error! Pressure for T 1 nozzle " + std::to_string(k) +
                       " below zero abs. Reset. (Tee T1)");
    want.push_back("Error! Pressure for Junction 1 below zero abs. Reset. (Junction J1)");
    want.push_back("Error! Pressure for Vessel 1 below zero abs. Reset. (Vessel V1)");
    EXPECT_EQ(Resets(), want);
    for (double* p : Pressures()) EXPECT_EQ(*p, 101.325 - 90);
    for (int32_t* c : Colours()) EXPECT_EQ(*c, ColourOnError);
    // Line ends at the tee take the reset value.
    EXPECT_EQ(gPipe[9].PresOut, 101.325 - 90);
    EXPECT_EQ(gPipe[13].PresIn, 101.325 - 90);

    // Plausible again: no message, every item back to the normal colour.
    gRunLog.clear();
    gFeed[1].Pin.Input = "200";
    ASSERT_EQ(Hydr_Solve(err, 1), 0);
    EXPECT_TRUE(Resets().empty());
    for (int32_t* c : Colours()) EXPECT_EQ(*c, ColourOnStart);
}

TEST_F(EveryKindTest, OnlyValvesPumpsCompressorsAndOrificesAreDamped) {
    gFeed[1].Pin.Input = "1000";
    gHydrDamp = 1;
    double err = 0;
    ASSERT_EQ(Hydr_Solve(err, 1), 0);  // the records now hold the solver's values
    std::vector<double> solved;
    for (double* p : Pressures()) solved.push_back(*p);
    double steps = 0;
    for (double x : solved) steps += std::fabs(x);

    // The same system again from all pressures 0, damped by one half.
    for (double* p : Pressures()) *p = 0;
    gHydrDamp = 0.5;
    err = 0;
    ASSERT_EQ(Hydr_Solve(err, 1), 0);
    EXPECT_NEAR(err, steps, 1e-9 * steps);  // the full steps, not the damped ones
    const std::vector<double*> now = Pressures();
    // Unknowns 7..8 valve, 11..14 pump and compressor, 17..18 orifice (1-based).
    for (size_t k = 0; k < now.size(); ++k) {
        SCOPED_TRACE(k + 1);
        const bool damped = (k >= 6 && k <= 7) || (k >= 10 && k <= 13) || (k >= 16 && k <= 17);
        EXPECT_NEAR(*now[k], damped ? 0.5 * solved[k] : solved[k], 1e-9);
    }
    EXPECT_NEAR(gValve[1].DP.Calc, gValve[1].Pin.Calc - gValve[1].Pout.Calc, 1e-12);
    EXPECT_NEAR(gPump[1].DP.Calc, gPump[1].Pout.Calc - gPump[1].Pin.Calc, 1e-12);
    EXPECT_NEAR(gPipe[1].PresOut, gValve[1].Pin.Calc, 1e-12);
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
    v.Number = "D-4";
    v.WSpec = 0;
    gProd[Prod(l2)].DP.Input = "0";
    gHydrDamp = 1;
    double err = 0;
    ASSERT_EQ(Hydr_Solve(err, 1), 0);
    const std::vector<std::string> resets = Resets();
    ASSERT_FALSE(resets.empty());
    EXPECT_EQ(resets.back(), "Error! Vessel 1 outlet pressure below zero abs. Reset. (Vessel D-4)");
    EXPECT_NEAR(gPipe[l1].PresOut, 101.325 - Patm, 1e-12);
    EXPECT_NE(v.Color, ColourOnError);
    EXPECT_NEAR(v.NozOut[1].Pres, 100, 1e-9);
    // A nozzle without a line carries nothing.
    EXPECT_EQ(v.NozOut[2].Pres, 0);
    EXPECT_EQ(v.NozOut[2].DPInlet, 0);
}

}  // namespace
}  // namespace nolv
