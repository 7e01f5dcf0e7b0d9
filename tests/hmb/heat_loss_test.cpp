// Heat loss to ambient: the U value against a hand calculation, and the Direct and NTU losses
// against the log-mean loss they are tuned toward.

#include <cmath>
#include <string>
#include <vector>

#include "hmb_fixture.h"
#include "model/pipe_rec.h"
#include "platform/number_text.h"
#include "thermo/flash.h"
#include "thermo/if97.h"

namespace nolv::test {
namespace {

class HeatLossTest : public HmbTest {
  protected:
    // 100 m of 0.1 m bore at 10 t/h, U 10 W/m2/K: 3.6 U A = 1130.97 kJ/h/K. The fluid holds
    // 336 kJ/kg above its enthalpy at ambient (3.36e6 kJ/h at 10 t/h).
    static PipeRec Pipe(double tUp, double tDn, double w = 10) {
        PipeRec p;
        p.Tot.Flow.Calc = w;
        p.TempIn = w >= 0 ? tUp : tDn;
        p.TempOut = w >= 0 ? tDn : tUp;
        p.HIn = p.HOut = 420;
        p.HAmb = 84;
        p.Geom.ID.Calc = p.Geom.IDH.Calc = 0.1;
        p.Geom.ODF = 0.1143;
        p.Geom.Len = 100;
        p.Geom.QFac = 1;
        p.Geom.QNTU = 1;
        p.Geom.TAmb = 20;
        p.Geom.UI.Calc = 10;
        return p;
    }
    // A fresh project of the own method with the K-value and enthalpy methods given.
    static void Fresh(const char* k, const char* h) {
        NewProject();
        MethodFlash = "NOLV";
        MethodFlashK = k;
        MethodFlashH = h;
        Patm = 101.325;
    }
    // The heat loss of line i calculated from U (text u), over len m in tAmb C surroundings.
    static PipeRec& LossFromU(int32_t i, const char* u, double len, double tAmb) {
        PipeRec& p = P(i);
        p.Geom.Q.Input.clear();
        p.Geom.UI.Input = u;
        p.Geom.Len = len;
        p.Geom.QFac = 1;
        p.Geom.TAmb = tAmb;
        return p;
    }
    // A feed, a line of w t/h from tIn C at pIn kPag and a product; the line's heat loss
    // calculated as LossFromU says.
    static PipeRec& FeedLineProduct(double w, double tIn, double pIn, const char* u, double len,
                                    double tAmb) {
        const int32_t l = Line(w, tIn, pIn);
        Feed(l);
        Prod(l);
        return LossFromU(l, u, len, tAmb);
    }
    // The balance of a run without hydraulic passes (mode 2): the balance alone, then every
    // line stream flashed.
    static void BalanceAlone() {
        double err = 0;
        ASSERT_EQ(MolHeatBalanceSettled(err), 0) << gRunLog;
        ASSERT_EQ(HWB_VesselSplits(err, 1), 0) << gRunLog;
    }
    // The balance's steps in the passes of a combined run (mode 3), the pressures held: from
    // the second pass the balance and the vessels, from the third the line streams flashed
    // after them.
    static void CombinedPasses(int passes = 30) {
        for (int pass = 2; pass <= passes; ++pass) {
            double err = 0;
            ASSERT_EQ(MolHeatBalance(err), 0) << gRunLog;
            ASSERT_EQ(HWB_VesselSplits(err, 2), 0) << gRunLog;
            if (pass >= 3) {
                ASSERT_EQ(HWB_VesselSplits(err, 1), 0) << gRunLog;
            }
        }
    }
    // Runs the balance of mode 2 (alone) or of mode 3's passes.
    static void Balance(bool alone) {
        if (alone)
            BalanceAlone();
        else
            CombinedPasses();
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

// Direct at many transfer units, passes as a combined run makes them: the first two with the
// outlet not yet flashed, then the outlet taking the loss at a heat capacity of 4.2 kJ/kg/K.
// No pass loses more than the stream holds above ambient (or gains more than it lacks below
// it), and the loss settles on the exponential profile, C dT (1 - exp(-U A / C)).
TEST_F(HeatLossTest, DirectHeldWithinTheStreamAtAnyTransferUnits) {
    struct Case {
        const char* name;
        double w, u, tUp, tAmb;
    };
    const Case cases[] = {
        {"NTU 0.27", 1, 10, 80, 20},
        {"NTU 2.7", 0.1, 10, 80, 20},
        {"NTU 27", 0.01, 10, 80, 20},
        {"NTU 2.7e5, U 1e6", 1, 1e6, 80, 20},
        {"ambient above the fluid, NTU 2.7", 0.1, 10, 20, 80},
        {"ambient above the fluid, U 1e6", 1, 1e6, 20, 80},
    };
    const double cp = 4.2;
    auto settle = [&](const Case& c) {
        PipeRec p = Pipe(c.tUp, c.tUp, c.w);
        p.Geom.UI.Calc = c.u;
        p.Geom.TAmb = c.tAmb;
        p.HAmb = 84;
        p.HIn = 84 + cp * (c.tUp - c.tAmb);
        const double cap = 1000 * c.w * cp;
        const double g = cap * (c.tUp - c.tAmb);
        const double ua = kUA * c.u / 10;
        double q = 0;
        for (int pass = 2; pass <= 40; ++pass) {
            p.Geom.Q.Calc = q;
            q = Pipe_QLossDirect(p);
            ASSERT_LE(std::fabs(q), std::fabs(g) * (1 + 1e-12)) << "pass " << pass;
            ASSERT_GE(q * g, 0) << "pass " << pass;
            if (pass >= 3) p.TempOut = c.tUp - q / cap;
        }
        EXPECT_NEAR(q, g * (1 - std::exp(-ua / cap)), 1e-4 * std::fabs(g));
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        settle(c);
    }
    // A stream at its ambient enthalpy, or without flow, has nothing to give.
    PipeRec flat = Pipe(100, 60);
    flat.HIn = flat.HAmb;
    flat.Geom.Q.Calc = 5000;
    EXPECT_EQ(Pipe_QLossDirect(flat), 0);
    PipeRec still = Pipe(100, 60, 0);
    EXPECT_EQ(Pipe_QLossDirect(still), 0);
}

// A secant with nothing to go on, the last pass having kept its loss (but for rounding),
// would stand on any residual: the profile's own step moves the loss instead. Ends at 100 and
// 60 C carrying 20,000 kJ/h give a capacity rate of 500 kJ/h/K, whose profile loses
// 80 x 500 x (1 - exp(-1130.97 / 500)) kJ/h.
TEST_F(HeatLossTest, DirectSecantWithoutAChangeOfLossTakesTheProfileStep) {
    PipeRec p = Pipe(100, 60);
    const double q = 20000;
    p.Geom.Q.Calc = q;
    p.QIter = {q * (1 + 1e-12), -5, 6};
    const double step = 80 * 500 * (1 - std::exp(-kUA / 500));
    EXPECT_NEAR(Pipe_QLossDirect(p), step, 1e-6 * step);
    EXPECT_EQ(p.QIter[0], q);
    EXPECT_EQ(p.QIter[2], 7);
}

// Steam condensing along a line keeps its outlet at the saturation temperature whatever the
// loss: the passes find the loss whose profile ends there, and once found it stands (the
// profile's own step, with a capacity rate from the ends, would move it off again and again,
// and a tight tolerance would never be met).
TEST_F(HeatLossTest, DirectLossOfACondensingLineStands) {
    PipeRec p = Pipe(200, 182.072243127);
    p.Geom.TAmb = 10;
    p.HIn = 2815;
    p.HAmb = 42;
    double q = 0;
    std::vector<double> losses;
    for (int pass = 0; pass < 40; ++pass) {
        p.Geom.Q.Calc = q;
        q = Pipe_QLossDirect(p);
        losses.push_back(q);
    }
    for (size_t k = losses.size() - 10; k < losses.size(); ++k)
        EXPECT_EQ(losses[k], losses.back()) << "pass " << k;
    // The profile of that loss, with the capacity rate it implies, ends at the outlet (within
    // the 0.001 K to which the method places the profile's end).
    const double t = 182.072243127, c = q / (200 - t);
    EXPECT_NEAR(q, c * (200 - 10) * (1 - std::exp(-kUA / c)), 0.002 * c);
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

// The loss a balance standing alone settles at: the exponential profile toward ambient, as a
// share of the stream's enthalpy excess over ambient (g = 3.36e6 kJ/h here).
TEST_F(HeatLossTest, SettledLossFollowsTheProfile) {
    struct Case {
        const char* name;
        double up, dn, w, hUp, q;
        double loss;  // kJ/h
    };
    const double lm = LogMean(100, 60, 20);
    const Case cases[] = {
        // No loss yet: the capacity rate between the upstream state and ambient.
        {"first estimate", 100, 100, 10, 420, 0, 89270.5},
        // Ends that carry the log-mean loss of their temperatures are settled.
        {"ends agree with their loss", 100, 60, 10, 420, lm, lm},
        {"the same against the drawn direction", 100, 60, -10, 420, lm, lm},
        // A fluid that keeps its temperature loses at the upstream difference all along.
        {"temperature held", 100, 100, 10, 420, 5000, kUA * 80},
        // Colder than ambient: the line gains heat.
        {"cold fluid", 5, 5, 10, 21, 0, -630000 * (1 - std::exp(-kUA * 15 / 630000))},
        {"no flow", 100, 60, 0, 420, lm, 0},
        {"fluid at ambient enthalpy", 100, 60, 10, 84, lm, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PipeRec p = Pipe(c.up, c.dn, c.w);
        (c.w >= 0 ? p.HIn : p.HOut) = c.hUp;
        p.HAmb = 84;
        const SettledLoss s = Pipe_QLossSettled(p, c.q);
        EXPECT_NEAR(s.loss, c.loss, 1e-9 * std::fabs(c.loss) + 0.5);
        const double g = std::fabs(c.w) * 1000 * (c.hUp - 84);
        EXPECT_NEAR(s.share * g, s.loss, 1e-6);
        EXPECT_GE(s.share, 0);
        EXPECT_LT(s.share, 1);
    }
    // Without a heat-transfer area nothing is lost.
    PipeRec bare = Pipe(100, 60);
    bare.Geom.Len = 0;
    bare.HIn = 420;
    bare.HAmb = 84;
    EXPECT_EQ(Pipe_QLossSettled(bare, lm).share, 0);
}

// A balance alone over lines never flashed (stored enthalpies 0): every calculated loss is
// formed from its line's flashed ends and settled on the log-mean loss of them, the same
// for both methods, and every line closes its energy balance.
TEST_F(HeatLossTest, StandaloneBalanceSettlesEveryLoss) {
    Load({"WATER"});
    std::vector<double> first;
    for (const char* method : {"NTU", "Direct"}) {
        SCOPED_TRACE(method);
        Fresh("ANTOINE", "WS97");
        MethodQLoss = method;
        // Feed 10 t/h at 100 C -> L1 -> valve -> L2 -> split with 5 t/h at 60 C on L3 -> L4.
        const int32_t l1 = Line(10, 100), l2 = Line(10), l3 = Line(5, 60), l4 = Line(15);
        Feed(l1);
        Valve(l1, l2);
        Feed(l3);
        Split({l2, l3}, {l4});
        Prod(l4);
        for (int32_t j = 1; j <= nPipe; ++j) {
            PipeRec& p = LossFromU(j, "10", 100, 20);
            p.HIn = p.HOut = 0;
        }
        double err = 0;
        ASSERT_EQ(MolHeatBalanceSettled(err), 0) << gRunLog;
        std::vector<double> losses;
        for (int32_t j = 1; j <= nPipe; ++j) {
            SCOPED_TRACE(j);
            const PipeRec& p = P(j);
            const double q = p.Geom.Q.Calc;
            EXPECT_GT(q, 1e4);
            EXPECT_NEAR(1000 * p.Tot.Flow.Calc * ((p.HIn + p.KEIn) - (p.HOut + p.KEOut)), q,
                        1e-6 * q);
            EXPECT_NEAR(q, LogMean(p.TempIn, p.TempOut, 20), 1e-4 * q);
            losses.push_back(q);
        }
        // The valve passes its inlet state on; the split mixes 10 t/h with 5 t/h.
        EXPECT_NEAR(P(l2).TempIn, P(l1).TempOut, 1e-3);
        EXPECT_GT(P(l4).TempIn, P(l3).TempOut);
        EXPECT_LT(P(l4).TempIn, P(l2).TempOut);
        for (const std::string& line : Logged())
            EXPECT_EQ(line.find("Error"), std::string::npos) << line;
        if (first.empty())
            first = losses;
        else
            for (size_t i = 0; i < losses.size(); ++i)
                EXPECT_NEAR(losses[i], first[i], 1e-4 * first[i]);
    }
}

// The downstream enthalpy of a line by classic RK4 over its inside area (`steps` steps, the
// pressure linear between the ends): dh/dx = 3.6 U A (TAmb - T(h, P)) / (1000 |W|), with T (C)
// from t(h, P kPa absolute). Heat loss to ambient done by hand, for the references below.
template <class T>
double Rk4Outlet(const PipeRec& p, double hUp, T&& t, int steps) {
    const double ua = 3.6 * p.Geom.UI.Calc * 3.141592654 * p.Geom.ID.Calc * p.Geom.Len;
    const double k = ua / (1000 * std::fabs(p.Tot.Flow.Calc));
    const double pIn = p.PresIn + Patm, pOut = p.PresOut + Patm;
    auto f = [&](double x, double h) { return k * (p.Geom.TAmb - t(h, pIn + (pOut - pIn) * x)); };
    double h = hUp;
    const double d = 1.0 / steps;
    for (int i = 0; i < steps; ++i) {
        const double x = i * d;
        const double k1 = f(x, h), k2 = f(x + d / 2, h + d / 2 * k1);
        const double k3 = f(x + d / 2, h + d / 2 * k2), k4 = f(x + d, h + d * k3);
        h += d / 6 * (k1 + 2 * k2 + 2 * k3 + k4);
    }
    return h;
}

// Water's temperature (C) at h (kJ/kg) and P (kPa absolute) from IAPWS-IF97 directly: the
// saturation temperature between the saturated enthalpies, else the liquid's or the steam's
// equation solved by bisection.
double WaterT(double h, double pAbs) {
    const double mpa = pAbs / 1000, ts = IF97_Tsat(mpa);
    const double hf = IF97(ts, mpa, 0, kIF97Enthalpy), hg = IF97(ts, mpa, 1, kIF97Enthalpy);
    if (h >= hf && h <= hg) return ts - 273.15;
    const bool steam = h > hg;
    double lo = steam ? ts : 273.15, hi = steam ? 1500 : ts;
    for (int i = 0; i < 100; ++i) {
        const double mid = (lo + hi) / 2;
        (IF97(mid, mpa, steam ? 1 : 0, kIF97Enthalpy) < h ? lo : hi) = mid;
    }
    return (lo + hi) / 2 - 273.15;
}

// Fluids that boil off on the way take up heat at their boiling temperature and then warm as
// vapour: no one capacity rate joins the ends. A balance alone marches such a line and lands
// where an RK4 integration over the inside area does. Wet steam (90 % vapour at 200 kPag) in
// 200 C surroundings: 0.3 t/h dries and nears 191.3 C; 0.5 t/h with 50 kPa lost along the line
// ends near 163.7 C (the ends' log-mean difference gave 200 C and 127.6 C).
TEST_F(HeatLossTest, WetSteamTakingUpHeatEndsWhereItsProfileDoes) {
    Load({"WATER"});
    struct Case {
        double w, pOut;
    };
    for (const Case c : {Case{0.3, 200}, Case{0.5, 150}}) {
        SCOPED_TRACE(c.w);
        Fresh("ANTOINE", "WS97");
        PipeRec& p = FeedLineProduct(c.w, 130, 200, "10", 200, 200);
        p.PresOut = c.pOut;
        const double mpa = (200 + Patm) / 1000, ts = IF97_Tsat(mpa);
        p.FTIn = 3;
        p.HIn = p.HOut =
            0.1 * IF97(ts, mpa, 0, kIF97Enthalpy) + 0.9 * IF97(ts, mpa, 1, kIF97Enthalpy);
        double err = 0;
        ASSERT_EQ(MolHeatBalanceSettled(err), 0) << gRunLog;
        ASSERT_EQ(HWB_VesselSplits(err, 1), 0);
        const double h = Rk4Outlet(p, p.HIn, WaterT, 2000);
        EXPECT_NEAR(p.TempOut, WaterT(h, c.pOut + Patm), 0.1);
        EXPECT_NEAR(p.HOut, h, 0.2);
        EXPECT_EQ(p.LFOut, 0);
        EXPECT_EQ(gRunLog.find("not settled"), std::string::npos) << gRunLog;
        Logged();
    }
}

// Liquid propane warming in 40 C surroundings at 1200 kPag, where it boils at 36.6 C, leaves
// as vapour at ambient: the loss settles (the log-mean difference of the ends went round
// between two losses, pass after pass, and said it had not settled) and lands where an RK4
// integration over the inside area does, with U given; with U calculated (from the ends,
// within its own 0.01 K) it settles too.
TEST_F(HeatLossTest, BoilingPropaneWarmingToAmbientSettles) {
    Load({"PROPANE"});
    for (const char* u : {"50", ""}) {
        SCOPED_TRACE(u);
        Fresh("SRK", "SRK");
        PipeRec& p = FeedLineProduct(u[0] ? 0.1 : 1, 35, 1200, u, u[0] ? 1000 : 100000, 40);
        p.PresOut = 1190;
        p.FTIn = 1;
        p.HIn = p.HOut = 0;
        p.Tot.Cp = 2.6;
        p.Tot.Con = 0.09;
        p.Tot.Visc = 0.1;
        double err = 0;
        ASSERT_EQ(MolHeatBalanceSettled(err), 0) << gRunLog;
        ASSERT_EQ(HWB_VesselSplits(err, 1), 0);
        EXPECT_EQ(gRunLog.find("not settled"), std::string::npos) << gRunLog;
        EXPECT_NEAR(p.TempOut, 40, 0.01);
        EXPECT_EQ(p.LFOut, 0);
        if (u[0]) {
            auto t = [&](double h, double pAbs) {
                StreamRec s;
                s.T = 300;
                s.P = pAbs;
                s.H = h;
                s.FT = kFlashPH;
                s.XTotal[1] = 1;
                EXPECT_EQ(Flash(s), kFlashTrue);
                return s.T - 273.15;
            };
            EXPECT_NEAR(p.HOut, Rk4Outlet(p, p.HIn, t, 200), 0.05);
        }
        Logged();
    }
}

// Water in air colder than 0 C: the enthalpy at ambient that bounds the loss is taken at
// 0 C, where the water's equations begin, with a warning naming the line and both
// temperatures; no outlet is a liquid below 0 C (nor one whose heat capacity is 0). In either
// mode the line's march (where it is marched) ends there, and nothing it probed on the way is
// told: a probe past 0 C once failed the balance alone with "Error! PH flash temperature
// outside max/min range. Stream L1_Mid", a stream the user never made. No message names a
// stream of the line's own making ("L1_Amb" and "L1_Mid" alike).
TEST_F(HeatLossTest, WaterInAirBelowFreezingStopsAtZero) {
    Load({"WATER"});
    // Through 2 km of bare pipe (U 20) the loss would take either past 0 C.
    struct Water {
        double w, t;  // t/h, C
    };
    for (const Water water : {Water{0.5, 90}, Water{1, 80}}) {
        for (const char* method : {"NTU", "Direct"}) {
            for (double amb : {-100.0, -20.0, -5.0}) {
                for (const bool alone : {true, false}) {
                    SCOPED_TRACE(::testing::Message()
                                 << water.w << " t/h at " << water.t << " C, " << method << ", "
                                 << amb << " C, " << (alone ? "alone" : "passes"));
                    Fresh("ANTOINE", "WS97");
                    MethodQLoss = method;
                    NewRun();
                    PipeRec& p = FeedLineProduct(water.w, water.t, 500, "20", 2000, amb);
                    p.Number = "L1";
                    Balance(alone);
                    EXPECT_GE(p.TempOut, -1e-6);
                    EXPECT_LT(p.TempOut, 0.1);
                    EXPECT_GT(p.Liq.CpOut, 4);
                    const std::string warning =
                        "Warning! Line L1 ambient temperature " + FormatPattern(amb, "0.0#") +
                        " C below the water and steam equations: taken at 0.0 C.";
                    EXPECT_NE(gRunLog.find(warning), std::string::npos) << gRunLog;
                    EXPECT_EQ(gRunLog.find("Error!"), std::string::npos) << gRunLog;
                    EXPECT_EQ(gRunLog.find("L1_"), std::string::npos) << gRunLog;
                    EXPECT_EQ(HWB_FailedFlashes(), 0);
                    EXPECT_EQ(TakeHmbNotes(), std::vector<std::string>{warning});
                    Logged();
                }
            }
        }
    }
    // A line that nears 0 C without reaching it ends where RK4 over IF97 on its inside area
    // does: water at 80 C and 500 kPag, 1 t/h through 250 m of 0.1 m bore (U 20) in -20 C air
    // ends at 5.8862 C (tests/hmb/reference/heat_loss_reference.py, case cold_water).
    for (const char* method : {"NTU", "Direct"}) {
        for (const bool alone : {true, false}) {
            SCOPED_TRACE(::testing::Message() << method << " " << (alone ? "alone" : "passes"));
            Fresh("ANTOINE", "WS97");
            MethodQLoss = method;
            PipeRec& p = FeedLineProduct(1, 80, 500, "20", 250, -20);
            Balance(alone);
            EXPECT_NEAR(p.TempOut, 5.8862, 0.08);
            EXPECT_EQ(gRunLog.find("Error!"), std::string::npos) << gRunLog;
            Logged();
        }
    }
}

// Lines whose fluid changes phase on the way, against RK4 over the inside area in 8,000 steps
// (tests/hmb/reference/heat_loss_reference.py: water by IAPWS-IF97 of python3-iapws, propane
// and n-butane by a textbook SRK), by either method, in the balance alone and in the passes of
// a combined run. Each line is as a user leaves it: its inlet state typed, nothing flashed.
// The passes settled such a line on the log-mean difference of its ends: the C3/C4 vapour
// ended near 16 C, the steam took 4 % too much heat and the wet steam ended 7.4 K low (0.1 K
// in the balance alone, whose march took the pressure's fall only at each step's start). Each
// lands within 0.08 K of the reference, its enthalpy within 0.1 kJ/kg (the outlet of steam that
// condenses part way holds two phases at its boiling point).
TEST_F(HeatLossTest, PhaseChangingLinesEndWhereTheirProfileDoesInEveryMode) {
    struct Case {
        const char* name;
        bool water;        // water under IF97, else propane and n-butane (1:1 by moles), SRK
        double tIn, lfIn;  // inlet temperature (C); a wet inlet: its liquid weight fraction
        double pIn, pOut, w, id, len;  // kPag, kPag, t/h, m, m
        const char* u;                 // W/m2/K
        double tAmb;
        double tOut, hOut;  // the reference's outlet, C and kJ/kg
    };
    const Case cases[] = {
        // Through its dew and bubble points to a liquid near ambient (case c3c4).
        {"C3/C4 vapour in 0 C air", false, 90, 0, 1000, 1000, 1, 0.1023, 2000, "5", 0, 7.8145,
         -77.4671},
        // The same losing 50 kPa on its way (case c3c4_fall).
        {"C3/C4 vapour losing 50 kPa", false, 90, 0, 1000, 950, 1, 0.1023, 2000, "5", 0, 8.0286,
         -76.9657},
        // Steam at 200 C condensing part way in 10 C air (case steam).
        {"steam condensing", true, 200, 0, 1000, 1000, 1, 0.1, 200, "10", 10, 184.1231, 2426.5692},
        // Wet steam (10 % liquid) drying in 200 C surroundings and superheating while it
        // loses 50 kPa (case wet_steam).
        {"wet steam drying", true, 130, 0.1, 200, 150, 0.6, 0.1, 200, "10", 200, 148.6120,
         2762.1495},
    };
    for (const Case& c : cases) {
        if (c.water)
            Load({"WATER"});
        else
            Load({"PROPANE", "N-BUTANE"});
        for (const char* method : {"NTU", "Direct"}) {
            for (const bool alone : {true, false}) {
                SCOPED_TRACE(::testing::Message()
                             << c.name << ", " << method << ", " << (alone ? "alone" : "passes"));
                Fresh(c.water ? "ANTOINE" : "SRK", c.water ? "WS97" : "SRK");
                MethodQLoss = method;
                PipeRec& p = FeedLineProduct(c.w, c.tIn, c.pIn, c.u, c.len, c.tAmb);
                p.PresOut = c.pOut;
                p.Geom.ID.Calc = p.Geom.IDH.Calc = c.id;
                if (!c.water) p.XTot[1] = p.XTot[2] = 0.5;
                p.LFIn = p.LFOut = c.lfIn;
                p.FTIn = c.lfIn > 0 ? kFlashPF : kFlashTP;
                p.HIn = p.HOut = 0;
                Balance(alone);
                EXPECT_NEAR(p.TempOut, c.tOut, 0.08);
                EXPECT_NEAR(p.HOut, c.hOut, 0.1);
                EXPECT_EQ(gRunLog.find("Error!"), std::string::npos) << gRunLog;
                EXPECT_EQ(gRunLog.find("not settled"), std::string::npos) << gRunLog;
                Logged();
            }
        }
    }
}

// Steam at its dew point at 250 kPag, 0.3 t/h through 500 m of 0.0525 m bore (U 25 W/m2/K) in
// 20 C air, condensing to a liquid near 55 C: alone, and with 0.1 % nitrogen, which never
// condenses, so the fluid holds two phases to the line's end and its temperature falls ever
// faster as the vapour left thins to the nitrogen. The march split only the steps whose ends lie
// in different phases, which it never met, and the balance alone ended 0.256 K above RK4 over
// the inside area in 16,000 steps with the same flashes (55.4532 C against 55.1971 C), where
// the steam alone ends within 6 mK of its own. It now splits the steps over which the driving
// difference bends, and the nitrogen's line ends within 30 mK as well (at 45.5 C, water's own
// temperature function in SRK).
TEST_F(HeatLossTest, SteamWithATraceOfNitrogenEndsWhereItsProfileDoes) {
    Load({"WATER", "NITROGEN"});
    for (const double xw : {1.0, 0.999}) {
        SCOPED_TRACE(xw);
        Fresh("SRK", "SRK");
        PipeRec& p = FeedLineProduct(0.3, 140, 250, "25", 500, 20);
        p.Geom.ID.Calc = p.Geom.IDH.Calc = 0.0525;
        p.XTot[1] = xw;
        p.XTot[2] = 1 - xw;
        p.LFIn = p.LFOut = 0;
        p.FTIn = kFlashPF;
        p.HIn = p.HOut = 0;
        BalanceAlone();
        EXPECT_EQ(gRunLog.find("Error!"), std::string::npos) << gRunLog;
        auto t = [&](double h, double pAbs) {
            StreamRec s;
            s.T = 330;
            s.P = pAbs;
            s.H = h;
            s.FT = kFlashPH;
            s.XTotal[1] = xw;
            s.XTotal[2] = 1 - xw;
            EXPECT_EQ(Flash(s), kFlashTrue);
            return s.T - 273.15;
        };
        const double h = Rk4Outlet(p, p.HIn, t, 4000);
        EXPECT_NEAR(p.TempOut, t(h, p.PresOut + Patm), 0.03);
        EXPECT_NEAR(p.HOut, h, 0.15);
        Logged();
    }
}

// A probe of a line's fluid is no stream of the line: it tells nothing, also where its flash
// fails (an enthalpy below water's at 0 C), and counts no failed flash; it gives the state it
// finds, as water boiling at 200 kPag (133.6757 C, hf 562.0986 and hg 2725.0943 kJ/kg by
// IAPWS-IF97, python3-iapws) three quarters vapour.
TEST_F(HeatLossTest, LineProbeTellsNothing) {
    Load({"WATER"});
    Fresh("ANTOINE", "WS97");
    const int32_t l = Line(1, 120, 200);
    P(l).PresOut = 100;
    const LinePoint wet = HWB_LineAt(l, 0.25 * 562.0986 + 0.75 * 2725.0943, 0, 120);
    EXPECT_NEAR(wet.t, 133.6757, 1e-3);
    EXPECT_NEAR(wet.lf, 0.25, 1e-4);
    EXPECT_TRUE(std::isnan(HWB_LineAt(l, -100, 0.5, 20).t));
    EXPECT_TRUE(Logged().empty());
    EXPECT_EQ(HWB_FailedFlashes(), 0);
}

}  // namespace
}  // namespace nolv::test
