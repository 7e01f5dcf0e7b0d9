// Heat balance: the rows of lines, machines, exchangers and mixers against hand values, and a
// whole balance carried through a chain of them.

#include <cmath>
#include <functional>

#include "hmb_fixture.h"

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

}  // namespace
}  // namespace nolv::test
