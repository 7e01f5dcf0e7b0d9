// Heat loss to ambient: the U value against a hand calculation, and the Direct and NTU losses
// against the log-mean loss they are tuned toward.

#include <cmath>
#include <string>
#include <vector>

#include "hmb_fixture.h"
#include "platform/number_text.h"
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
// 0 C, where the water's equations begin, with a warning naming the stream and both
// temperatures; no outlet is a liquid below 0 C (nor one whose heat capacity is 0).
TEST_F(HeatLossTest, WaterInAirBelowFreezingStopsAtZero) {
    Load({"WATER"});
    for (const char* method : {"NTU", "Direct"}) {
        for (double amb : {-100.0, -5.0}) {
            SCOPED_TRACE(::testing::Message() << method << " " << amb);
            Fresh("ANTOINE", "WS97");
            MethodQLoss = method;
            ForgetLoggedOnce();
            // 0.5 t/h at 90 C through 2 km of bare pipe: the loss would take it past 0 C.
            PipeRec& p = FeedLineProduct(0.5, 90, 500, "20", 2000, amb);
            p.Number = "L1";
            double err = 0;
            ASSERT_EQ(MolHeatBalanceSettled(err), 0) << gRunLog;
            ASSERT_EQ(HWB_VesselSplits(err, 1), 0) << gRunLog;
            EXPECT_GE(p.TempOut, -1e-6);
            EXPECT_GT(p.Liq.CpOut, 4);
            const std::string warning = "Warning! Stream L1_Amb ambient temperature " +
                                        FormatPattern(amb, "0.0#") +
                                        " C below the water and steam equations: taken at 0.0 C.";
            EXPECT_NE(gRunLog.find(warning), std::string::npos) << gRunLog;
            EXPECT_EQ(TakeHmbNotes(), std::vector<std::string>{warning});
            Logged();
        }
    }
}

}  // namespace
}  // namespace nolv::test
