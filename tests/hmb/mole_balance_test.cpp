// Mole balance: the rows of each kind of node, the compositions a balance gives, and the
// failures that must discard the results.

#include <cmath>
#include <functional>

#include "hmb_fixture.h"
#include "support/line_setup.h"

namespace nolv::test {
namespace {

using Rows = std::vector<std::vector<std::pair<int32_t, double>>>;

class MoleBalanceTest : public HmbTest {
  protected:
    void SetUp() override {
        HmbTest::SetUp();
        Load({"METHANE", "PROPANE"});
        MethodFlashH = "SRK";  // hydrocarbons
    }
    static Rows Build() {
        SparseMatrix m(nPipe);
        Mole_MatrixSetup(0, m);
        Rows rows;
        for (int32_t r = 1; r <= nPipe; ++r) rows.push_back(RowOf(m, r));
        return rows;
    }
    // Mole fractions from weight fractions (the hand conversion).
    static std::vector<double> ToMoles(std::vector<double> w) {
        double s = 0;
        for (size_t k = 0; k < w.size(); ++k) s += w[k] / gKomp[k + 1].MW;
        for (size_t k = 0; k < w.size(); ++k) w[k] = w[k] / gKomp[k + 1].MW / s;
        return w;
    }
    static std::vector<double> ToWeights(std::vector<double> x) {
        double s = 0;
        for (size_t k = 0; k < x.size(); ++k) s += x[k] * gKomp[k + 1].MW;
        for (size_t k = 0; k < x.size(); ++k) x[k] = x[k] * gKomp[k + 1].MW / s;
        return x;
    }
};

TEST_F(MoleBalanceTest, RowsOfEachKindOfNode) {
    struct Case {
        const char* name;
        std::function<void()> build;
        Rows rows;
    };
    const Case cases[] = {
        {"feed, valve, product",
         [] {
             Feed(Line(5));
             Line(5);
             Valve(1, 2);
             Prod(2);
         },
         {{{1, 1.0}}, {{1, 1.0}, {2, -1.0}}}},
        {"split of 3 and 1 t/h",
         [] {
             Feed(Line(3));
             Feed(Line(1));
             Prod(Line(4));
             Split({1, 2}, {3});
         },
         {{{1, 1.0}}, {{2, 1.0}}, {{1, 0.75}, {2, 0.25}, {3, -1.0}}}},
        {"split without flow: every arriving line weighs 1",
         [] {
             Feed(Line(0));
             Feed(Line(0));
             Prod(Line(0));
             Split({1, 2}, {3});
         },
         {{{1, 1.0}}, {{2, 1.0}}, {{1, 1.0}, {2, 1.0}, {3, -1.0}}}},
        {"tee whose outlet-side line flows back in",
         [] {
             Feed(Line(4));   // 1: into the tee
             Prod(Line(5));   // 2: leaves by the outlet side
             Prod(Line(-1));  // 3: drawn out of the tee, flows back in from its product
             Tee({1}, {2, 3});
         },
         // Line 3 arrives with weight 1/5 and, fixed by its product, has no row of its own.
         {{{1, 1.0}}, {{1, 0.8}, {3, 0.2}, {2, -1.0}}, {}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        NewProject();
        c.build();
        EXPECT_EQ(Build(), c.rows);
    }
}

TEST_F(MoleBalanceTest, BoundaryLines) {
    const int32_t feedFwd = Line(1), feedRev = Line(-1), prodRev = Line(-1), prodFwd = Line(1);
    const int32_t vin = Line(-1), vout = Line(1), vinFwd = Line(1), plain = Line(1);
    Feed(feedFwd);
    Feed(feedRev);
    Prod(prodRev);
    Prod(prodFwd);
    Vessel({vin, vinFwd}, {vout}, 0);
    EXPECT_TRUE(HWB_IsBoundaryLine(feedFwd));
    EXPECT_FALSE(HWB_IsBoundaryLine(feedRev));
    EXPECT_TRUE(HWB_IsBoundaryLine(prodRev));
    EXPECT_FALSE(HWB_IsBoundaryLine(prodFwd));
    EXPECT_TRUE(HWB_IsBoundaryLine(vin));
    EXPECT_FALSE(HWB_IsBoundaryLine(vinFwd));
    EXPECT_TRUE(HWB_IsBoundaryLine(vout));
    EXPECT_FALSE(HWB_IsBoundaryLine(plain));

    // The sweep over all lines agrees line for line; nozzles without a line, or naming none of
    // the lines, mark nothing.
    Feed(0);
    Prod(nPipe + 1);
    const std::vector<char> all = HWB_BoundaryLines();
    ASSERT_EQ(all.size(), static_cast<size_t>(nPipe) + 1);
    EXPECT_EQ(all[0], 0);
    for (int32_t j = 1; j <= nPipe; ++j) EXPECT_EQ(all[j] != 0, HWB_IsBoundaryLine(j)) << j;
}

TEST_F(MoleBalanceTest, BalanceCarriesAndMixesCompositions) {
    // Feed 1 (mostly methane, entered summing to 0.9995, which its flash still takes) and
    // feed 2 (mostly propane) meet at a split; line 3 leaves it through a valve into line 4.
    // The balance runs again after the flows change, as in the passes of a run: each result
    // follows its own flows.
    Feed(Line(3, 20, 500, {0.6, 0.3995}));
    Feed(Line(1, 20, 500, {0.1, 0.9}));
    const int32_t mix = Line(4);
    const int32_t after = Line(4);
    Split({1, 2}, {mix});
    Valve(mix, after);
    Prod(after);
    for (const auto& [w1, w2] : {std::pair{3.0, 1.0}, std::pair{1.0, 3.0}, std::pair{3.0, 1.0}}) {
        SCOPED_TRACE(w1);
        SetLineFlow(1, w1);
        SetLineFlow(2, w2);
        double err = 0;
        ASSERT_EQ(MolHeatBalance(err), 0) << gRunLog;

        // The boundary line keeps what was entered, not renormalised.
        EXPECT_DOUBLE_EQ(LineComposition(1, 1), 0.6);
        EXPECT_DOUBLE_EQ(LineComposition(1, 2), 0.3995);
        const std::vector<double> a = ToWeights({0.6, 0.3995}), b = ToWeights({0.1, 0.9});
        const double f = w1 / (w1 + w2);
        const std::vector<double> x =
            ToMoles({f * a[0] + (1 - f) * b[0], f * a[1] + (1 - f) * b[1]});
        for (int32_t line : {mix, after}) {
            EXPECT_NEAR(LineComposition(line, 1), x[0], 1e-12);
            EXPECT_NEAR(LineComposition(line, 2), x[1], 1e-12);
            EXPECT_EQ(LineComposition(line, 3), 0);
        }
    }
}

TEST_F(MoleBalanceTest, MoreRowsThanLinesDiscardTheResults) {
    // Two valves both feed line 2: three rows for two lines.
    Feed(Line(5));
    const int32_t out = Line(5, 20, 500, {0.5, 0.5});
    Valve(1, out);
    Valve(1, out);
    Prod(out);
    double err = 0;
    EXPECT_EQ(MolHeatBalance(err), -1);
    const std::string log = gRunLog;
    EXPECT_NE(log.find("Error. Mol balance failed, discard results."), std::string::npos) << log;
    EXPECT_NE(log.find("Error! Solution search ABORTED. Return Code 2.\r\nError! Mole compositions "
                       "not independent."),
              std::string::npos)
        << log;
    EXPECT_EQ(LineComposition(out, 1), 0.5);
    EXPECT_EQ(LineComposition(out, 2), 0.5);
}

TEST_F(MoleBalanceTest, TooFewRowsFailTheSolve) {
    // A line with no node upstream of it gets no row.
    Feed(Line(5));
    Prod(Line(5));
    double err = 0;
    EXPECT_EQ(MolHeatBalance(err), -1);
    EXPECT_NE(gRunLog.find("Return Code 2."), std::string::npos) << gRunLog;
}

TEST_F(MoleBalanceTest, ComponentWithoutMoleWeight) {
    gKomp[2].MW = 0;
    Feed(Line(5, 20, 500, {1, 0}));
    Line(5, 20, 500, {0.5, 0.5});
    Line(5, 20, 500, {0.5, 0.5});
    Valve(1, 2);
    Valve(2, 3);
    Prod(3);
    double err = 0;
    EXPECT_EQ(MolHeatBalance(err), 0) << gRunLog;
    size_t count = 0;
    for (size_t at = gRunLog.find("Error! Zero mole weight for comp 2"); at != std::string::npos;
         at = gRunLog.find("Error! Zero mole weight for comp 2", at + 1))
        ++count;
    EXPECT_EQ(count, 2u);
    EXPECT_EQ(LineComposition(3, 2), 0);
    EXPECT_DOUBLE_EQ(LineComposition(3, 1), 1);
}

}  // namespace
}  // namespace nolv::test
