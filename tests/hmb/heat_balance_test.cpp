// Heat balance: the rows of lines, machines, exchangers and mixers against hand values, and a
// whole balance carried through a chain of them.

#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "hmb_fixture.h"
#include "model/comp_rec.h"
#include "model/hx_rec.h"
#include "model/pipe_rec.h"
#include "model/pump_rec.h"
#include "shared/format_num.h"
#include "shared/units.h"

namespace nolv::test {
namespace {

class HeatBalanceTest : public HmbTest {
  protected:
    void SetUp() override {
        HmbTest::SetUp();
        Load({"WATER"});
    }
    static SparseMatrix Build() {
        SparseMatrix m(2 * nPipe);
        Heat_MatrixSetup(m);
        return m;
    }
    // Feed -> L1, 10 t/h of water at 20 C and 500 kPag losing `loss` -> exchanger E1 given
    // `duty` -> L2 at tOut with the flash type outletType at its inlet end -> product, through
    // two balances (two passes of a run), the flows those of flowsCase and the records those of
    // resultsCase. The exchanger's index.
    int32_t TwoBalancesThroughExchanger(const std::string& duty, const std::string& loss,
                                        double tOut, int16_t outletType, int32_t flowsCase = 0,
                                        int32_t resultsCase = 0) {
        NewRun();
        NewProject();
        MethodFlash = "NOLV";
        MethodFlashH = "WS97";
        gFlowsCase = flowsCase;
        gResultsCase = resultsCase;
        Feed(Line(10, 20, 500));
        Line(10, tOut, 500);
        P(1).Geom.Q.Input = loss;
        P(1).FTIn = 1;
        P(2).FTIn = outletType;
        const int32_t h = TwoPort(Kind::HX, gHX, 1, 2);
        gHX[h].Q.Input = duty;
        gHX[h].Number = "E1";
        Prod(2);
        double err = 0;
        EXPECT_EQ(MolHeatBalance(err), 0) << gRunLog;
        EXPECT_EQ(MolHeatBalance(err), 0) << gRunLog;
        return h;
    }
};

TEST_F(HeatBalanceTest, RowsAgainstHandValues) {
    struct Case {
        const char* name;
        std::function<void()> build;
        int32_t row;  // the row under test
        std::vector<std::pair<int32_t, double>> coefs;
        double rhs;
    };
    const Case cases[] = {
        {"line losing 3600 kJ/h at 10 t/h",
         [] {
             Feed(Line(10));
             P(1).Geom.Q.Calc = 3600;
             Prod(1);
         },
         2,
         {{1, 1.0}, {2, -1.0}},
         0.36},
        {"line losing 3600 kJ/h against its drawn direction",
         [] {
             Prod(Line(-10));
             Feed(Line(10));
             P(1).Geom.Q.Calc = 3600;
             Valve(2, 1);
         },
         3,
         {{1, 1.0}, {2, -1.0}},
         -0.36},
        {"pump adding 10 kW at 50 % to 20 t/h",
         [] {
             Feed(Line(20));
             Prod(Line(20));
             const int32_t p = TwoPort(Kind::Pump, gPump, 1, 2);
             gPump[p].Pow = 10;
             gPump[p].EffS.Calc = 0.5;
         },
         2,
         {{2, 1.0}, {3, -1.0}},
         -0.9},
        // The work per unit of flow is the power over the flow it was found at (10 t/h), not
        // over the flow the balance carries since (20 t/h).
        {"pump whose 10 kW were found at 10 t/h, its balance on 20 t/h",
         [] {
             Feed(Line(20));
             Prod(Line(20));
             const int32_t p = TwoPort(Kind::Pump, gPump, 1, 2);
             gPump[p].Pow = 10;
             gPump[p].W = 10;
             gPump[p].EffS.Calc = 0.5;
         },
         2,
         {{2, 1.0}, {3, -1.0}},
         -1.8},
        {"compressor whose 100 kW were found at 4 t/h, its balance on 5 t/h",
         [] {
             Feed(Line(5));
             Prod(Line(5));
             const int32_t c = TwoPort(Kind::Comp, gComp, 1, 2);
             gComp[c].Pow = 100;
             gComp[c].W = 4;
             gComp[c].EffS.Calc = 0.9;
         },
         2,
         {{2, 1.0}, {3, -1.0}},
         -81},
        // Found at a flow the other way through it: the power says nothing of this direction's
        // flow, and is spread over the flow the balance carries.
        {"pump whose power was found at a flow the other way",
         [] {
             Feed(Line(20));
             Prod(Line(20));
             const int32_t p = TwoPort(Kind::Pump, gPump, 1, 2);
             gPump[p].Pow = 10;
             gPump[p].W = -10;
             gPump[p].EffS.Calc = 0.5;
         },
         2,
         {{2, 1.0}, {3, -1.0}},
         -0.9},
        {"pump without flow adds no work",
         [] {
             Feed(Line(0));
             Prod(Line(0));
             const int32_t p = TwoPort(Kind::Pump, gPump, 1, 2);
             gPump[p].Pow = 10;
             gPump[p].EffS.Calc = 0.5;
         },
         2,
         {{2, 1.0}, {3, -1.0}},
         0},
        {"exchanger adding 36000 kJ/h to 10 t/h",
         [] {
             Feed(Line(10));
             Prod(Line(10));
             const int32_t h = TwoPort(Kind::HX, gHX, 1, 2);
             gHX[h].Q.Input = "36000;50000";
         },
         2,
         {{3, -1.0}, {2, 1.0}},
         -3.6},
        {"exchanger without flow ignores its duty",
         [] {
             Feed(Line(0));
             Prod(Line(0));
             const int32_t h = TwoPort(Kind::HX, gHX, 1, 2);
             gHX[h].Q.Input = "36000";
         },
         2,
         {{3, -1.0}, {2, 1.0}},
         0},
        {"junction of 30 and 10 t/h",
         [] {
             Feed(Line(30));
             Feed(Line(10));
             Prod(Line(40));
             Split({1, 2}, {3});
         },
         3,
         {{2, 0.75}, {4, 0.25}, {5, -1.0}},
         0},
        {"junction without flow: inlet lines weigh alike",
         [] {
             Feed(Line(0));
             Feed(Line(0));
             Prod(Line(0));
             Split({1, 2}, {3});
         },
         3,
         {{2, 0.5}, {4, 0.5}, {5, -1.0}},
         0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        NewProject();
        c.build();
        SparseMatrix m = Build();
        EXPECT_EQ(RowOf(m, c.row), c.coefs);
        EXPECT_NEAR(m.Rhs(c.row), c.rhs, 1e-12);
    }
}

TEST_F(HeatBalanceTest, FlashMarksOfTheEnds) {
    Feed(Line(10));
    P(1).FTIn = 0;
    const int32_t out = Line(10);
    P(out).FTIn = 1;  // the user's TP at a valve outlet is overruled
    Valve(1, out);
    Prod(out);
    Build();
    EXPECT_EQ(P(1).FTIn, 1);
    EXPECT_EQ(P(1).FTOut, 3);
    EXPECT_EQ(P(out).FTIn, 3);
    EXPECT_EQ(P(out).FTOut, 3);
}

TEST_F(HeatBalanceTest, PortWithoutLineNeverWritesTheLineTemplate) {
    Feed(Line(10));
    Prod(1);
    AddItem(Kind::Prod);  // nothing connected
    gPipe[0].FTOut = 0;
    gPipe[0].FTIn = 0;
    Build();
    EXPECT_EQ(gPipe[0].FTOut, 0);
    EXPECT_EQ(gPipe[0].FTIn, 0);
    EXPECT_EQ(P(1).FTOut, 3);
    const auto log = Logged();
    EXPECT_EQ(log,
              std::vector<std::string>{"Error in Heat MatrixSetup = 9 : Subscript out of range"});
}

TEST_F(HeatBalanceTest, BalanceThroughLineExchangerAndPump) {
    // Feed (water at 20 C) -> line 1 losing 3600 kJ/h -> exchanger +36000 kJ/h -> line 2 ->
    // pump 10 kW at 50 % -> line 3 (isothermal) -> product, all at 10 t/h.
    Feed(Line(10, 20, 500));
    Line(10, 20, 500);
    Line(10, 20, 500);
    P(1).Geom.Q.Input = "3600";
    P(3).Geom.Q.Input = "T";
    const int32_t h = TwoPort(Kind::HX, gHX, 1, 2);
    gHX[h].Q.Input = "36000";
    const int32_t p = TwoPort(Kind::Pump, gPump, 2, 3);
    gPump[p].Pow = 10;
    gPump[p].EffS.Calc = 0.5;
    Prod(3);
    double err = 0;
    ASSERT_EQ(MolHeatBalance(err), 0) << gRunLog;

    const double h1 = P(1).HIn;
    EXPECT_NEAR(h1, 84.5, 1);  // liquid water at 20 C, 600 kPa
    EXPECT_NEAR(P(1).HOut, h1 - 0.36, 1e-9);
    EXPECT_NEAR(P(2).HIn, h1 - 0.36 + 3.6, 1e-9);
    EXPECT_NEAR(P(2).HOut, P(2).HIn, 1e-9);
    EXPECT_NEAR(P(3).HIn, P(2).HOut + 1.8, 1e-9);
    EXPECT_NEAR(gHX[h].Q.Calc, 36000, 1e-6);
    // The isothermal line's loss closes its balance; its outlet is at its inlet temperature.
    EXPECT_NEAR(P(3).Geom.Q.Calc, 1000 * 10 * (P(3).HIn - P(3).HOut), 1e-6);
    EXPECT_EQ(P(3).TempOut, P(3).TempIn);
    EXPECT_EQ(P(3).FTOut, 1);
    EXPECT_GT(err, 0);
}

TEST_F(HeatBalanceTest, GivenLossOnlyWithFlow) {
    Feed(Line(1e-7));
    Prod(1);
    P(1).Geom.Q.Input = "100;200";
    double err = 0;
    ASSERT_EQ(MolHeatBalance(err), 0) << gRunLog;
    EXPECT_EQ(P(1).Geom.Q.Calc, 0);
    P(1).Tot.Flow.Calc = 2;
    ASSERT_EQ(MolHeatBalance(err), 0) << gRunLog;
    EXPECT_EQ(P(1).Geom.Q.Calc, 100);
    EXPECT_NEAR(P(1).HIn - P(1).HOut, 0.05, 1e-12);
}

// A duty or a loss given per case is taken by the entry of the case whose flows the balance
// carries: the case the hydraulic passes solve (or solved last), else the one whose results
// the records hold. A half load carries half the duty. With no case known the first entry is
// taken, and the run log and the report say so, naming the item, the entries and the one
// used.
TEST_F(HeatBalanceTest, PerCaseDutiesAndLossesAreTheBalancedCases) {
    struct Case {
        const char* duty;
        const char* loss;
        int32_t flowsCase, resultsCase;
        double wantDuty, wantLoss;
        std::vector<std::string> notes;
    };
    const Case cases[] = {
        {"1000000;200000;500000;0;2000000",
         "0",
         0,
         0,
         1000000,
         0,
         {"Warning! HX E1 duty has one entry per case (1000000;200000;500000;0;2000000): the "
          "first, 1000000, is used in every case."}},
        {"36000",
         "100000;300000;0",
         0,
         0,
         36000,
         100000,
         {"Warning! Line L1 heat loss has one entry per case (100000;300000;0): the first, "
          "100000, is used in every case."}},
        {"36000", "3600", 0, 0, 36000, 3600, {}},
        {"1000000;200000;500000;0;2000000", "100000;300000;0", 2, 0, 200000, 300000, {}},
        {"1000000;200000;500000;0;2000000", "100000;300000;0", 0, 3, 500000, 0, {}},
        // The case the passes solve goes before the records' case of an earlier run.
        {"1000000;200000;500000;0;2000000", "100000;300000;0", 5, 1, 2000000, 0, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.duty) + " / " + c.loss + " / case " +
                     std::to_string(c.flowsCase) + ", " + std::to_string(c.resultsCase));
        // Said once in two balances.
        const int32_t h =
            TwoBalancesThroughExchanger(c.duty, c.loss, 20, 3, c.flowsCase, c.resultsCase);
        EXPECT_EQ(Logged(), c.notes);
        EXPECT_EQ(TakeHmbNotes(), c.notes);
        EXPECT_NEAR(gHX[h].Q.Calc, c.wantDuty, 1e-6);
        EXPECT_EQ(P(1).Geom.Q.Calc, c.wantLoss);
    }
}

// An exchanger whose outlet line's inlet end the user gave a flash type other than PH takes
// that end's state: a duty given to it is not used, and the run log and the report say so once,
// naming the exchanger, the duty (in the project's duty unit, with its box's digits) and the
// line. 10 t/h of water at 20 C and 500 kPag, the outlet fixed at 80 C (TP): the balance
// reports the duty that state implies, 10 t/h x (335.3895 - 84.4835) kJ/kg = 2,509,060.16 kJ/h
// by IAPWS-IF97 (python3-iapws, by hand). With the outlet left to the balance (PH), or no duty
// given for the case the balance carries, nothing is said.
TEST_F(HeatBalanceTest, DutyTheBalanceDoesNotUseIsSaid) {
    struct Case {
        const char* name;
        const char* units;
        const char* duty;
        int32_t flowsCase;
        int16_t outletType;
        double q;  // kJ/h the balance reports
        std::vector<std::string> notes;
    };
    const std::string tail =
        " is not used: the inlet end of line L2, by which the flow leaves it, has flash type TP, "
        "not PH, and that end's state sets the outlet.";
    const Case cases[] = {
        {"duty given, outlet fixed by TP",
         "Metric",
         "-10800000",
         0,
         1,
         2509060.16,
         {"Warning! HX E1 duty -10.8 GJ/h" + tail}},
        {"in British units",
         "British",
         "-10800000",
         0,
         1,
         2509060.16,
         {"Warning! HX E1 duty -10.2364 MMBtu/h" + tail}},
        {"no duty, outlet fixed by TP", "Metric", "", 0, 1, 2509060.16, {}},
        {"duty given, outlet left to the balance", "Metric", "-10800000", 0, 3, -10800000, {}},
        // A duty typed for case 2 only: said for case 2, not as 0 for case 1.
        {"case 2's duty, case 1 carried", "Metric", ";7225618.574", 1, 1, 2509060.16, {}},
        {"case 2's duty, case 2 carried",
         "Metric",
         ";7225618.574",
         2,
         1,
         2509060.16,
         {"Warning! HX E1 duty 7.22562 GJ/h" + tail}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Units = c.units;
        SetUnitSet(Units);
        // Said once in two balances.
        const int32_t h =
            TwoBalancesThroughExchanger(c.duty, "0", 80, c.outletType, c.flowsCase, c.flowsCase);
        EXPECT_EQ(Logged(), c.notes);
        EXPECT_EQ(TakeHmbNotes(), c.notes);
        EXPECT_NEAR(gHX[h].Q.Calc, c.q, 1e-6 * std::fabs(c.q));
    }
    Units = "Metric";
    SetUnitSet(Units);
}

// A balance that fails (here a feed whose flash fails) leaves the compositions of the lines
// it would have carried them to as they were.
TEST_F(HeatBalanceTest, FailedBalanceKeepsTheCompositions) {
    Load({"WATER", "METHANE"});
    Feed(Line(10, 20, 500, {1, 0}));
    Line(10, 20, 500, {0.25, 0.5});  // a sum no balance gives
    Valve(1, 2);
    Prod(2);
    P(1).TempIn = 20000;  // beyond every flash
    const auto before = P(2).XTot;
    double err = 0;
    EXPECT_NE(MolHeatBalance(err), 0);
    EXPECT_NE(gRunLog.find("Error! Feed"), std::string::npos) << gRunLog;
    EXPECT_EQ(P(2).XTot, before);
    // Once the feed flashes, the balance carries its composition on.
    P(1).TempIn = 20;
    ASSERT_EQ(MolHeatBalance(err), 0) << gRunLog;
    EXPECT_EQ(P(2).XTot[1], 1);
    EXPECT_EQ(P(2).XTot[2], 0);
}

// A water feed at 22 MPa and liquid fraction 0.9 through an adiabatic line: the line's ends
// carry the saturated mixture's enthalpy (IAPWS97: 2036.1432 kJ/kg) and the balance closes
// with no error row.
TEST_F(HeatBalanceTest, NearCriticalFeedThroughAnAdiabaticLineCloses) {
    MethodFlashK = "ANTOINE";  // water's vapour pressure by the same equations
    const double pg = 22000 - 101.325;
    Feed(Line(1, 370, pg));
    Prod(1);
    P(1).FTIn = 2;
    P(1).LFIn = 0.9;
    P(1).Tot.MW = 18.015;
    double err = 0;
    ASSERT_EQ(MolHeatBalanceSettled(err), 0) << gRunLog;
    ASSERT_EQ(HWB_VesselSplits(err, 1), 0) << gRunLog;
    EXPECT_NEAR(P(1).HIn, 2036.143162466828, 2e-3);
    EXPECT_NEAR(P(1).HOut, P(1).HIn, 1e-6);
    EXPECT_NEAR(P(1).LFOut, 0.9, 1e-5);
}

}  // namespace
}  // namespace nolv::test
