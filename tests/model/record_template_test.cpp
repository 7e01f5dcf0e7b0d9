// Templates of the line, feed, product, valve, check valve, pump and compressor records and
// the calculators' scratch records after a new project.
#include <gtest/gtest.h>

#include "model/check_rec.h"
#include "model/comp_rec.h"
#include "model/feed_rec.h"
#include "model/new_project.h"
#include "model/pipe_rec.h"
#include "model/pump_rec.h"
#include "model/valve_rec.h"
#include "platform/rt_error.h"

namespace nolv {
namespace {

class RecordTemplateTest : public ::testing::Test {
  protected:
    void SetUp() override { NewProject(); }
};

void ExpectTemplateIkon(const IkonRec& k) {
    EXPECT_EQ(k.Rot, 0);
    EXPECT_EQ(k.FlipX, 1);
    EXPECT_EQ(k.FlipY, 1);
    EXPECT_EQ(k.LblShow, -1);
    EXPECT_EQ(k.LblX, 0);
    EXPECT_EQ(k.LblY, 50);
}

TEST_F(RecordTemplateTest, LineTemplate) {
    const PipeRec& p = gPipe[0];
    ExpectTemplateIkon(p.Ikon);
    EXPECT_EQ(p.Bend, 0);
    for (const XYRec& pt : p.Pt) {
        EXPECT_EQ(pt.X, 0);
        EXPECT_EQ(pt.Y, 0);
        EXPECT_EQ(pt.Sel, 0);
    }
    EXPECT_EQ(p.OutIn, -1);
    EXPECT_EQ(p.RefLine, 0);
    EXPECT_EQ(p.TempIn, 25);
    EXPECT_EQ(p.TempOut, 25);
    EXPECT_EQ(p.TempAvg, 25);
    EXPECT_EQ(p.PresIn, 10000);
    EXPECT_EQ(p.PresAvg, 10000);
    EXPECT_EQ(p.LFIn, 1);
    EXPECT_EQ(p.LFAvg, 1);
    EXPECT_EQ(p.Yw, 1);
    EXPECT_EQ(p.Psat.Input, "");
    EXPECT_EQ(p.Omega.Input, "");
    EXPECT_EQ(p.Liq.DenIn, 1000);
    EXPECT_EQ(p.Liq.ViscOut, 1);
    EXPECT_EQ(p.Liq.SurAvg, 62.4);
    EXPECT_EQ(p.Liq.ConIn, 0.5);
    EXPECT_EQ(p.Liq.CpOut, 1);
    EXPECT_EQ(p.Liq.MWAvg, 18);
    // Vapour viscosity, MW, Z and Cp/Cv stay 0 until the fluid dialog stores its defaults.
    EXPECT_EQ(p.Vap.ViscIn, 0);
    EXPECT_EQ(p.Vap.MWIn, 0);
    EXPECT_EQ(p.Vap.ZIn, 0);
    EXPECT_EQ(p.Vap.KIn, 0);
    EXPECT_EQ(p.Vap.ConOut, 0.025);
    EXPECT_EQ(p.Vap.CpAvg, 1);
    EXPECT_EQ(p.Tot.Flow.Input, "");
    EXPECT_EQ(p.SizDPL, 22.6);
    EXPECT_EQ(p.SizVCMax, 120);
    EXPECT_EQ(p.SizVCMin, 10);
    EXPECT_EQ(p.SizVelMax, 100);
    EXPECT_EQ(p.SizVelMin, 0.3);
    EXPECT_EQ(p.SizOpt, "");  // acts as "Max"
    const PipeGeomRec& g = p.Geom;
    EXPECT_EQ(g.Mat, "Steel");
    EXPECT_EQ(g.Dia.Input, "4");
    EXPECT_EQ(g.Dia.Calc, "");
    EXPECT_EQ(g.Sch, "40");
    EXPECT_EQ(g.Len, 100);
    EXPECT_EQ(g.Fac, 1);
    EXPECT_EQ(g.Q.Input, "0");
    EXPECT_EQ(g.UI.Input, "15");
    EXPECT_EQ(g.UI.Calc, 15);
    EXPECT_EQ(g.DAmb, 1);
    EXPECT_EQ(g.QFac, 1);
    EXPECT_EQ(g.QNTU, 1);
    EXPECT_EQ(g.QPip1, 0.8);
    EXPECT_EQ(g.QPipK, 43);
    EXPECT_EQ(g.QInsK, 0.06);
    EXPECT_EQ(g.QInsT, 0.05);
    EXPECT_EQ(p.Eqn.Number, 1);
    EXPECT_EQ(p.Eqn.Eqn3, 0);
    for (const std::string& f : p.Files) EXPECT_EQ(f, "");

    struct Row {
        const char* name;
        int32_t count;
        double ld, k, k1, kinf, fit5;
    };
    const Row rows[11] = {
        {"Entrance", 0, 0, 0.5, 160, 0.5, 0},  {"Exit", 0, 0, 1, 0, 1, 0},
        {"Gate valve", 0, 8, 0, 300, 0.1, 1},  {"Globe valve", 0, 340, 0, 1500, 4, 1},
        {"Check", 0, 50, 0, 1500, 1.5, 1},     {"Stop-check", 0, 400, 0, 2000, 10, 1},
        {"Elbow", 0, 20, 0, 800, 0.25, 1},     {"180 Bend", 0, 50, 0, 1000, 0.35, 1},
        {"T-Straight", 0, 20, 0, 150, 0.5, 1}, {"T-Branch", 0, 60, 0, 800, 0.8, 1},
        {"Other", 1, 0, 0, 0, 0, 1},
    };
    const PipeFitRec& f = g.Fit;
    EXPECT_EQ(f.FitLD, 0);
    EXPECT_EQ(f.FitK, 0);
    for (int i = 1; i <= 11; ++i) {
        const Row& r = rows[i - 1];
        EXPECT_EQ(f.FitName[i].Trimmed(), r.name) << i;
        EXPECT_EQ(f.FitName[i].str().size(), 12u) << i;
        EXPECT_EQ(f.Count[i], r.count) << i;
        EXPECT_EQ(f.LD[i], r.ld) << i;
        EXPECT_EQ(f.K[i], r.k) << i;
        EXPECT_EQ(f.K1[i], r.k1) << i;
        EXPECT_EQ(f.Kinf[i], r.kinf) << i;
        EXPECT_EQ(f.Fit5[i], r.fit5) << i;
    }
}

TEST_F(RecordTemplateTest, PipeCalculatorIsTheTemplateWithFlowAndNoLimits) {
    const PipeRec& t = gToolPipe;
    EXPECT_EQ(t.Number, "L");
    EXPECT_EQ(t.Tot.Flow.Calc, 10);
    EXPECT_EQ(t.Geom.Dia.Calc, "4");
    EXPECT_EQ(t.Geom.Eps.Calc, 4.57e-5);
    EXPECT_EQ(t.DPL, 0);
    EXPECT_EQ(t.SizDPL, 0);
    EXPECT_EQ(t.SizVCMax, 0);
    EXPECT_EQ(t.SizVCMin, 0);
    EXPECT_EQ(t.SizVelMax, 0);
    EXPECT_EQ(t.SizVelMin, 0);
    EXPECT_EQ(t.Liq.DenAvg, 1000);
    EXPECT_EQ(t.Geom.Sch, "40");
    // The template itself keeps its limits.
    EXPECT_EQ(gPipe[0].SizDPL, 22.6);
    EXPECT_EQ(gPipe[0].Tot.Flow.Calc, 0);
}

TEST_F(RecordTemplateTest, FeedAndProductDifferOnlyInNumberNameAndPressures) {
    const FeedRec& f = gFeed[0];
    const FeedRec& p = gProd[0];
    EXPECT_EQ(f.Number, "F");
    EXPECT_EQ(f.Name, "Feed");
    EXPECT_EQ(p.Number, "TK");
    EXPECT_EQ(p.Name, "Product");
    EXPECT_EQ(f.Pin.Input, "400");
    EXPECT_EQ(f.Pout.Input, "");
    EXPECT_EQ(p.Pin.Input, "");
    EXPECT_EQ(p.Pout.Input, "50");
    for (const FeedRec* r : {&f, &p}) {
        EXPECT_EQ(r->Type, "Pipe");
        ExpectTemplateIkon(r->Ikon);
        EXPECT_EQ(r->Noz.Line, 0);
        EXPECT_EQ(r->Noz.RelElev, 0);
        EXPECT_EQ(r->DP.Input, "0");
        EXPECT_EQ(r->Level.Level.Input, "0");
        EXPECT_EQ(r->Level.Den, 0);
        EXPECT_EQ(r->Level.DenSrc, "Line");
        EXPECT_EQ(r->Eqn.Number, 2);
        EXPECT_EQ(r->Eqn.PLoc, 0);
        EXPECT_EQ(r->Elev, 0);
    }
}

TEST(FeedLevelHead, SignedByKindAndNeverNegative) {
    FeedRec r;
    r.Level.Den = 1000;
    struct Case {
        double level, relElev;
        bool product;
        double head;
    };
    const Case cases[] = {
        {3, 1, false, -2 * 1000 * 9.81 / 1000},
        {3, 1, true, 2 * 1000 * 9.81 / 1000},
        {0.5, 1, false, 0},  // fluid below the nozzle
        {0.5, 1, true, 0},
    };
    for (const Case& c : cases) {
        r.Level.Level.Calc = c.level;
        r.Noz.RelElev = c.relElev;
        EXPECT_DOUBLE_EQ(FeedLevelHead(r, c.product), c.head);
    }
}

TEST_F(RecordTemplateTest, ValveTemplateAndCalculatorValve) {
    const ValveRec& v = gValve[0];
    ExpectTemplateIkon(v.Ikon);
    // No Cv: a new valve is sized at the opening it comes with until it is given one.
    EXPECT_EQ(v.Cv.Input, "");
    EXPECT_EQ(v.Cv.Calc, 0);
    EXPECT_EQ(v.Open.Input, "100");
    EXPECT_EQ(v.Open.Calc, 0);
    EXPECT_EQ(v.OpenCv, 100);
    EXPECT_EQ(v.Type, "Linear");
    EXPECT_EQ(v.Type2, "Control");
    EXPECT_EQ(v.Dia, "Inlet line");
    EXPECT_EQ(v.K, "");
    EXPECT_EQ(v.XT, 0.72);
    EXPECT_EQ(v.FL, 0.9);
    EXPECT_FALSE(ValvePcritTyped(v));  // none typed
    EXPECT_EQ(v.Thick, 0.1);
    EXPECT_EQ(v.Y, 1);
    EXPECT_EQ(v.Pin.Input, "");
    EXPECT_EQ(v.Pout.Input, "");
    EXPECT_EQ(v.DP.Input, "");
    EXPECT_EQ(v.Psat.Input, "");
    EXPECT_EQ(v.Omega.Input, "");
    EXPECT_EQ(v.MDen, "");
    EXPECT_EQ(v.RefLine, 0);

    const ValveRec& t = gToolValve;
    EXPECT_EQ(t.Number, "CV");
    EXPECT_EQ(t.Cv.Input, "");
    EXPECT_EQ(t.Cv.Calc, 0);
    EXPECT_EQ(t.DP.Calc, 175);
    EXPECT_EQ(t.XT, 0.72);
    EXPECT_FALSE(ValvePcritTyped(t));  // none typed, as a valve of the network
    // The block as the calculator reads it by position.
    const double block[kValveModelData] = {10, 100, 100, 1000, 0, 1000, 1000, 1, 1000, 1, 0, 0, 0};
    for (int k = 0; k < kValveModelData; ++k) EXPECT_EQ(ValveModelData(t, k), block[k]) << k;
}

TEST(ValveModelData, PositionsReachTheNamedFields) {
    ValveRec v;
    for (int k = 0; k < kValveModelData; ++k) ValveModelData(v, k) = k + 1;
    EXPECT_EQ(v.W, 1);
    EXPECT_EQ(v.Size1, 2);
    EXPECT_EQ(v.Size2, 3);
    EXPECT_EQ(v.P1, 4);
    EXPECT_EQ(v.P2, 5);
    EXPECT_EQ(v.Den1, 6);
    EXPECT_EQ(v.Den2, 7);
    EXPECT_EQ(v.LF, 8);
    EXPECT_EQ(v.LiqDen, 9);
    EXPECT_EQ(v.LiqVisc, 10);
    EXPECT_EQ(v.VapDen, 11);
    EXPECT_EQ(v.VapVisc, 12);
    EXPECT_EQ(v.VapK, 13);
    EXPECT_THROW(ValveModelData(v, 13), RtError);
    EXPECT_THROW(ValveModelData(v, -1), RtError);
}

TEST_F(RecordTemplateTest, CheckValveTemplate) {
    const CheckRec& c = gCheck[0];
    ExpectTemplateIkon(c.Ikon);
    EXPECT_EQ(c.LD, 100);
    EXPECT_EQ(c.Elev, 0);
    EXPECT_EQ(c.Pin.Input, "");
    EXPECT_EQ(c.Pout.Input, "");
    EXPECT_EQ(c.DP.Input, "");
}

TEST_F(RecordTemplateTest, PumpTemplate) {
    const PumpRec& p = gPump[0];
    ExpectTemplateIkon(p.Ikon);
    EXPECT_EQ(p.Type, "Centrifugal");
    EXPECT_EQ(p.DP.Input, "100");
    EXPECT_EQ(p.Pin.Input, "");
    EXPECT_EQ(p.Pout.Input, "");
    EXPECT_EQ(p.CurNP, 0);
    for (int i = 0; i <= kCurvePts; ++i) EXPECT_EQ(p.CurQ[i].Input, "");
    EXPECT_EQ(p.Suction, 1);
    EXPECT_EQ(p.Speed, 2950);
    EXPECT_EQ(p.SSSpeed, 9000);
    EXPECT_EQ(p.Cont, 1);
    EXPECT_EQ(p.VapCredit, 0);
    EXPECT_EQ(p.DPZMethod, "dPcalc");
    EXPECT_EQ(p.DPZRatio, 1.25);
    EXPECT_EQ(p.DPZMargin, 1);
    EXPECT_EQ(p.EffP.Input, "");
    EXPECT_EQ(p.EffS.Input, "");
    EXPECT_EQ(p.NPSHA.Input, "");
    EXPECT_EQ(p.NPSHR.Input, "");
    EXPECT_EQ(p.NPSHTank, 0);
    EXPECT_EQ(p.NPSHVes, 0);
    EXPECT_EQ(p.CurC1, 0);
}

TEST_F(RecordTemplateTest, CompressorTemplate) {
    const CompRec& c = gComp[0];
    ExpectTemplateIkon(c.Ikon);
    EXPECT_EQ(c.Type, "Centrifugal");
    EXPECT_EQ(c.DP.Input, "0");
    for (const SpecPair* s : {&c.Pin, &c.Pout, &c.PRat, &c.QAct, &c.EffC, &c.EffS})
        EXPECT_EQ(s->Input, "");
    EXPECT_EQ(c.CurNP, 0);
}

}  // namespace
}  // namespace nolv
