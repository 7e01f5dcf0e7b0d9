// Heat loss to ambient: the U value against a hand calculation, and the Direct and NTU losses
// against the log-mean loss they are tuned toward.

#include <cmath>

#include "hmb_fixture.h"

namespace nolv::test {
namespace {

class HeatLossTest : public HmbTest {
  protected:
    // 100 m of 0.1 m bore at 10 t/h, U 10 W/m2/K: 3.6 U A = 1130.97 kJ/h/K.
    static PipeRec Pipe(double tUp, double tDn, double w = 10) {
        PipeRec p;
        p.Tot.Flow.Calc = w;
        p.TempIn = w >= 0 ? tUp : tDn;
        p.TempOut = w >= 0 ? tDn : tUp;
        p.Geom.ID.Calc = p.Geom.IDH.Calc = 0.1;
        p.Geom.ODF = 0.1143;
        p.Geom.Len = 100;
        p.Geom.QFac = 1;
        p.Geom.QNTU = 1;
        p.Geom.TAmb = 20;
        p.Geom.UI.Calc = 10;
        return p;
    }
    static constexpr double kUA = 3.6 * 10 * 3.141592654 * 0.1 * 100;
    static double LogMean(double up, double dn, double amb) {
        return kUA * (up - dn) / std::log((up - amb) / (dn - amb));
    }
};

TEST_F(HeatLossTest, UValueAgainstHandCalculation) {
    PipeRec p = Pipe(150, 120);
    p.Tot.Cp = 2.0;
    p.Tot.Con = 0.1;
    p.Tot.Visc = 0.5;
    p.Geom.UI.Input = "";
    p.Geom.QPipK = 43;
    p.Geom.QInsK = 0.06;
    p.Geom.QInsT = 0.05;
    p.Geom.QPip1 = 0.8;
    p.Geom.QAir = 2;
    double ts = -1;
    // Inside film, wall, insulation, radiation and convection outside, surface temperature from
    // the log-mean difference (worked by hand to 0.01 K).
    EXPECT_NEAR(Pipe_UValue(p, ts), 1.7821457436272932, 1e-9);
    EXPECT_NEAR(ts, 27.029070570110946, 1e-9);

    // Reversed flow takes the ends the other way round and gives the same.
    PipeRec r = Pipe(150, 120, -10);
    r.Tot = p.Tot;
    r.Tot.Flow.Calc = -10;
    r.Geom = p.Geom;
    double tsr = -1;
    EXPECT_NEAR(Pipe_UValue(r, tsr), 1.7821457436272932, 1e-9);

    // A given U wins, whatever the fluid; a per-case text gives its first entry.
    p.Geom.UI.Input = "20;30";
    EXPECT_EQ(Pipe_UValue(p, ts), 20);
    EXPECT_EQ(ts, 0);
}

TEST_F(HeatLossTest, UValueWithOutletAtAmbientWarnsAndStaysFinite) {
    PipeRec p = Pipe(80, 20);
    p.Geom.UI.Input = "";
    double ts = -1;
    const double u = Pipe_UValue(p, ts);
    EXPECT_TRUE(std::isfinite(u));
    EXPECT_GT(u, 0);
    EXPECT_EQ(ts, (80 + 20 + 2 * 20) / 4.0);
    EXPECT_EQ(Logged(), std::vector<std::string>{
                            "Warning! Outlet equals ambient temp in pipe U value calc."});
}

TEST_F(HeatLossTest, DirectFirstPassAndSettledLoss) {
    PipeRec p = Pipe(100, 60);
    // No previous loss: a tenth of the loss at the upstream temperature.
    EXPECT_NEAR(Pipe_QLossDirect(p), 9047.8, 0.05);
    EXPECT_EQ(p.QIter[2], 0);

    // Passes with the end temperatures held settle on the log-mean loss, and no pass exceeds
    // the loss with the whole line at the upstream temperature.
    double q = 9047.8;
    for (int pass = 0; pass < 40; ++pass) {
        p.Geom.Q.Calc = q;
        q = Pipe_QLossDirect(p);
        EXPECT_LE(std::fabs(q), kUA * 80 + 1e-6);
    }
    EXPECT_NEAR(q, LogMean(100, 60, 20), 1e-3 * LogMean(100, 60, 20));
    EXPECT_GT(p.QIter[2], 4);

    // Reversed flow: the same loss.
    PipeRec r = Pipe(100, 60, -10);
    r.Geom.Q.Calc = q;
    EXPECT_NEAR(Pipe_QLossDirect(r), q, 1e-3 * q);
}

TEST_F(HeatLossTest, DirectEqualEndsAndMissingArea) {
    PipeRec p = Pipe(100, 100);
    p.Geom.Q.Calc = 5000;
    EXPECT_NEAR(Pipe_QLossDirect(p), kUA * 80, 1e-6);
    EXPECT_EQ(p.QIter[2], 0);

    // Both ends at ambient, and no heat-transfer area: nothing is lost, nothing divides by 0.
    PipeRec amb = Pipe(20, 20);
    amb.Geom.Q.Calc = 5000;
    EXPECT_EQ(Pipe_QLossDirect(amb), 0);
    PipeRec bare = Pipe(100, 60);
    bare.Geom.Len = 0;
    bare.Geom.Q.Calc = 5000;
    EXPECT_EQ(Pipe_QLossDirect(bare), 0);
}

TEST_F(HeatLossTest, NtuLossAndFactorTuning) {
    PipeRec p = Pipe(100, 60);
    p.HIn = 336 + 84;
    p.HAmb = 84;
    // The previous loss is the log-mean loss: nothing to adjust.
    p.Geom.Q.Calc = LogMean(100, 60, 20);
    double f = 0;
    // g = 3.36e6 kJ/h; 1130.97 x 80 kJ/h through one transfer unit.
    EXPECT_NEAR(Pipe_QLossNTU(p, f), 89270.5, 0.5);
    EXPECT_EQ(f, 1);

    // The factor moves by 1.05 for three adjusting calls, then by at most 1.2, and the loss
    // settles on the log-mean loss of the held end temperatures.
    double q = 89270.5;
    std::vector<double> factors;
    for (int pass = 0; pass < 60; ++pass) {
        p.Geom.Q.Calc = q;
        const double before = p.Geom.QNTU;
        q = Pipe_QLossNTU(p, f);
        EXPECT_LT(q, 3.36e6);
        EXPECT_GE(f, 0.5);
        EXPECT_LE(f, 2);
        if (pass < 3) {
            EXPECT_NEAR(f, before / 1.05, 1e-12);
        } else {
            EXPECT_LE(f, before * 1.2 + 1e-12);
            EXPECT_GE(f, before / 1.2 - 1e-12);
        }
        p.Geom.QNTU = f;
    }
    EXPECT_NEAR(q, LogMean(100, 60, 20), 0.011 * LogMean(100, 60, 20));
}

TEST_F(HeatLossTest, NtuSkipsAdjustmentWithoutLogMean) {
    struct Case {
        const char* name;
        double up, dn;
    };
    for (const Case c :
         {Case{"outlet at ambient", 100, 20}, Case{"equal ends", 100, 100},
          Case{"ends symmetric about ambient", 30, 10}, Case{"both at ambient", 20, 20}}) {
        SCOPED_TRACE(c.name);
        PipeRec p = Pipe(c.up, c.dn);
        p.HIn = 200;
        p.HAmb = 84;
        p.Geom.Q.Calc = 1000;
        p.Geom.QNTU = 1.3;
        double f = 0;
        const double q = Pipe_QLossNTU(p, f);
        EXPECT_TRUE(std::isfinite(q));
        EXPECT_EQ(f, 1.3);
        EXPECT_EQ(p.QIter[2], 0);
    }
}

}  // namespace
}  // namespace nolv::test
