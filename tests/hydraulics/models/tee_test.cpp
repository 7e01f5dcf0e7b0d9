#include "hydraulics/models/tee.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "model/kinds.h"
#include "model/pipe_rec.h"
#include "shared/run_log.h"

namespace nolv {
namespace {

// Line j sits at connection j. Side 'i': the line ends at the tee (NozIn), 'o': it starts
// there (NozOut), '-': no line.
class Tee : public ::testing::Test {
  protected:
    void SetUp() override {
        saved_ = gRunning;
        gRunning = -1;
        gRunLog.clear();
        gPipe.assign(4, PipeRec{});
        nPipe = 3;
        for (int j = 1; j <= 3; ++j) {
            gPipe[j].Geom.ID.Calc = 0.1;
            gPipe[j].Tot.DenIn = 900;
            gPipe[j].Tot.DenOut = 1000;
        }
    }
    void TearDown() override {
        gRunning = saved_;
        gRunLog.clear();
        gPipe.assign(1, PipeRec{});
        nPipe = 0;
    }
    void Conn(int j, char side, double w) {
        t.NozIn[j].Line = side == 'i' ? j : 0;
        t.NozOut[j].Line = side == 'o' ? j : 0;
        gPipe[j].Tot.Flow.Calc = w;
    }
    int16_t saved_ = 0;
    TeeRec t;
};

TEST_F(Tee, EveryPatternRule) {
    struct Side {
        char side;
        double w;
    };
    struct Case {
        Side c1, c2, c3;
        int32_t type, cNoz, mNoz, bNoz;
    };
    // in: ('i', +) or ('o', -); out: ('o', +) or ('i', -). A flow of 0 enters on 'i' and
    // leaves on 'o'.
    const Case cases[] = {
        {{'i', 60}, {'i', 40}, {'o', 100}, 1, 3, 1, 2},
        {{'o', -60}, {'i', 0}, {'i', -100}, 1, 3, 1, 2},
        {{'i', 60}, {'i', 40}, {'-', 0}, 1, 1, 3, 2},
        {{'o', 100}, {'i', 40}, {'i', 60}, 1, 1, 3, 2},
        {{'-', 0}, {'o', -40}, {'i', 60}, 1, 3, 1, 2},
        {{'o', 30}, {'i', 100}, {'o', 70}, -4, 2, 1, 3},
        {{'-', 0}, {'i', 100}, {'-', 0}, -4, 2, 1, 3},
        {{'i', 100}, {'o', 40}, {'o', 60}, -3, 1, 3, 2},
        {{'-', 0}, {'o', 40}, {'i', -60}, -3, 3, 1, 2},
        {{'o', 60}, {'o', 40}, {'i', 100}, -3, 3, 1, 2},
        {{'o', 60}, {'i', -40}, {'-', 0}, -3, 1, 3, 2},
        {{'i', 50}, {'o', 100}, {'o', -50}, 2, 2, 1, 3},
        {{'i', 100}, {'o', 100}, {'-', 0}, -3, 1, 3, 2},
        {{'-', 0}, {'o', 0}, {'-', 0}, -3, 1, 3, 2},
        {{'i', 100}, {'-', 0}, {'o', 100}, -3, 1, 3, 2},
        {{'o', 100}, {'-', 0}, {'i', 100}, -3, 3, 1, 2},
        {{'o', 100}, {'-', 0}, {'o', 100}, 1, 3, 1, 2},
        {{'-', 0}, {'-', 0}, {'-', 0}, 1, 3, 1, 2},
    };
    for (const Case& c : cases) {
        Conn(1, c.c1.side, c.c1.w);
        Conn(2, c.c2.side, c.c2.w);
        Conn(3, c.c3.side, c.c3.w);
        t.Type = 99;
        TeeW2(t);
        const std::string at = std::string{c.c1.side, c.c2.side, c.c3.side} + " " +
                               std::to_string(c.c1.w) + " " + std::to_string(c.c2.w) + " " +
                               std::to_string(c.c3.w);
        EXPECT_EQ(t.Type, c.type) << at;
        EXPECT_EQ(t.CNoz, c.cNoz) << at;
        EXPECT_EQ(t.MNoz, c.mNoz) << at;
        EXPECT_EQ(t.BNoz, c.bNoz) << at;
        // Line j sits at connection j, when there is one.
        const auto lineAt = [&](int j) { return t.NozIn[j].Line + t.NozOut[j].Line; };
        EXPECT_EQ(t.CLine, lineAt(c.cNoz)) << at;
        EXPECT_EQ(t.MLine, lineAt(c.mNoz)) << at;
        EXPECT_EQ(t.BLine, lineAt(c.bNoz)) << at;
    }
}

TEST_F(Tee, CoefficientsByPattern) {
    struct Leg {
        char side;
        double w, d;
    };
    struct Case {
        Leg c1, c2, c3;
        double spac;
        int32_t type;
        double qqM, qqB, aaM, aaB, kcM, kcB;
    };
    const double kcB13 = 1.096 * (0.75 + 0.25 / 6.76);
    const Case cases[] = {
        // Dividing run: 100 in at 1, 60 on through 3, 40 into the branch.
        {{'i', 100, 0.1}, {'o', 40, 0.1}, {'o', 60, 0.1}, 0, -3, 0.6, 0.4, 1, 1, 0, kcB13},
        {{'i', 100, 0.1},
         {'o', 40, 0.1},
         {'o', 60, 0.1},
         10,
         -3,
         0.6,
         0.4,
         1,
         1,
         0.5 * 0.4 * std::exp(-1.6),
         kcB13},
        {{'i', 100, 0.1}, {'o', 40, 0.1}, {'o', 60, 0.1}, 31, -3, 0.6, 0.4, 1, 1, 0, kcB13},
        // Dividing at the branch into a full and a half bore run end.
        {{'o', 30, 0.1}, {'i', 100, 0.1}, {'o', 70, 0.05}, 0, -4, 0.3, 0.7, 1, 0.25, 1.027, 3.352},
        // Combining run and branch into 3.
        {{'i', 60, 0.1},
         {'i', 40, 0.1},
         {'o', 100, 0.1},
         0,
         1,
         0.6,
         0.4,
         1,
         1,
         0.46,
         0.44 * (0.55 + 0.45 / 17)},
        // Both run ends into the branch.
        {{'i', 50, 0.1}, {'o', 100, 0.1}, {'i', 50, 0.1}, 0, 2, 0.5, 0.5, 1, 1, 0.6875, 0.6875},
        // Run flow with no branch line: branch ratios at their defaults, Kc_B 1.
        {{'i', 100, 0.1},
         {'-', 0, 0.1},
         {'o', 100, 0.1},
         0,
         -3,
         1,
         0,
         1,
         1,
         0.65 * 0 * (0 - 0.4),
         1},
    };
    for (const Case& c : cases) {
        for (int j = 1; j <= 3; ++j) {
            const auto& s = j == 1 ? c.c1 : (j == 2 ? c.c2 : c.c3);
            Conn(j, s.side, s.w);
            gPipe[j].Geom.ID.Calc = s.d;
        }
        t.Spac = c.spac;
        TeeW2(t);
        ASSERT_EQ(t.Type, c.type);
        EXPECT_NEAR(t.QQcM, c.qqM, 1e-12) << c.type;
        EXPECT_NEAR(t.QQcB, c.qqB, 1e-12) << c.type;
        EXPECT_NEAR(t.AAcM, c.aaM, 1e-12) << c.type;
        EXPECT_NEAR(t.AAcB, c.aaB, 1e-12) << c.type;
        EXPECT_NEAR(t.KcM.Calc, c.kcM, 1e-12) << c.type << " " << c.spac;
        EXPECT_NEAR(t.KcB.Calc, c.kcB, 1e-12) << c.type;
    }
    EXPECT_TRUE(gRunLog.empty()) << gRunLog;
}

TEST_F(Tee, DropsDensityAndTypedCoefficients) {
    // Dividing run from 1: the combined line ends at the tee, so its outlet end counts.
    Conn(1, 'i', 100);
    Conn(2, 'o', 40);
    Conn(3, 'o', 60);
    TeeW2(t);
    EXPECT_EQ(t.CDen, 1000);
    const double vh = 100.0 * 100 * 6.254e-5 / 1000 / 1e-4;
    EXPECT_EQ(t.DPPerm[1], 0);
    EXPECT_NEAR(t.DPPerm[3], 0, 1e-15);
    EXPECT_NEAR(t.DPPerm[2], t.KcB.Calc * vh, 1e-12);

    // Combining into 3, which starts at the tee: its inlet end.
    Conn(1, 'i', 60);
    Conn(2, 'i', 40);
    Conn(3, 'o', 100);
    TeeW2(t);
    EXPECT_EQ(t.CDen, 900);
    // Combining into 1 while 1 ends at the tee (no line at 3): still the end at the tee.
    Conn(3, '-', 0);
    TeeW2(t);
    ASSERT_EQ(t.CNoz, 1);
    EXPECT_EQ(t.CDen, 1000);
    EXPECT_EQ(t.DPPerm[3], 0);

    // Typed coefficients hold for every pattern; the spacing term is not added to them.
    t.KcM.Input = "0.2";
    t.KcB.Input = "0.5";
    t.Spac = 10;
    const char* sides[][3] = {{"i", "i", "o"}, {"o", "i", "o"}, {"i", "o", "o"}, {"i", "o", "i"}};
    for (const auto& s : sides) {
        Conn(1, s[0][0], 50);
        Conn(2, s[1][0], 100);
        Conn(3, s[2][0], 50);
        TeeW2(t);
        EXPECT_EQ(t.KcM.Calc, 0.2) << t.Type;
        EXPECT_EQ(t.KcB.Calc, 0.5) << t.Type;
    }
    EXPECT_TRUE(gRunLog.empty()) << gRunLog;
}

TEST_F(Tee, FaultsLeaveTheDefaults) {
    Conn(1, 'i', 100);
    Conn(2, 'o', 40);
    Conn(3, 'o', 60);
    gPipe[1].Geom.ID.Calc = 0;
    t.DPPerm = {0, 7, 7, 7};
    TeeW2(t);
    EXPECT_EQ(t.Type, -3);
    EXPECT_EQ(t.AAcM, 1);
    EXPECT_EQ(t.AAcB, 1);
    EXPECT_EQ(t.QQcM, 0);
    EXPECT_EQ(t.QQcB, 0);
    EXPECT_EQ(t.DPPerm[2], 0);
    EXPECT_EQ(t.DPPerm[3], 0);
    EXPECT_NE(gRunLog.find("Error! In Tee W2 function = 11 : Division by zero"), std::string::npos);

    // No pattern: both coefficients 0, even typed ones.
    gRunLog.clear();
    t.NozOut[3].Line = 8;
    t.KcM.Calc = t.KcB.Calc = 0.7;
    t.KcB.Input = "0.5";
    TeeW2(t);
    EXPECT_EQ(t.Type, 0);
    EXPECT_EQ(t.CNoz, 0);
    EXPECT_EQ(t.CLine, 0);
    EXPECT_EQ(t.KcM.Calc, 0);
    EXPECT_EQ(t.KcB.Calc, 0);
    EXPECT_EQ(gRunLog, "\r\nError! In Tee W2 function = 9 : Subscript out of range");
}

}  // namespace
}  // namespace nolv
