#include "hydraulics/solver/property_update.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>

#include "hydraulics/models/pipe_db.h"
#include "model/comp_rec.h"
#include "model/feed_rec.h"
#include "model/fo_rec.h"
#include "model/globals.h"
#include "model/hx_rec.h"
#include "model/kinds.h"
#include "model/new_project.h"
#include "model/pipe_rec.h"
#include "model/tee_rec.h"
#include "model/valve_rec.h"
#include "model/vessel_rec.h"
#include "platform/host.h"
#include "shared/format_num.h"
#include "shared/run_log.h"

namespace nolv {
namespace {

class PropertyUpdateTest : public ::testing::Test {
  protected:
    void SetUp() override {
        NewProject();
        Patm = 101.325;
        gIncludeKE = 0;
        gRunning = -1;
        gRunLog.clear();
    }
    void TearDown() override {
        gRunning = 0;
        gRunLog.clear();
    }
    // A line of 0.1 m inside diameter given by schedule "ID", liquid water at both ends.
    int32_t AddLine(double flow = 10) {
        int32_t i = AddItem(Kind::Pipe);
        PipeRec& p = gPipe[i];
        p.Geom.Sch = "ID";
        p.Geom.ID.Input = "0.1";
        p.Geom.ID.Calc = 0.1;
        p.Geom.IDH.Calc = 0.1;
        p.LFIn = p.LFOut = 1;
        p.Liq.DenIn = p.Liq.DenOut = 1000;
        p.Liq.ViscIn = p.Liq.ViscOut = 1;
        p.PresIn = 500;
        p.PresOut = 400;
        p.TempIn = p.TempOut = 20;
        p.OutIn = 0;
        p.Tot.Flow.Calc = flow;
        return i;
    }
    // Makes line i a gas line (methane-like) at both ends.
    void MakeGas(int32_t i) {
        PipeRec& p = gPipe[i];
        p.LFIn = p.LFOut = 0;
        p.Vap.MWIn = p.Vap.MWOut = 16;
        p.Vap.ZIn = p.Vap.ZOut = 1;
        p.Vap.KIn = p.Vap.KOut = 1.3;
        p.Vap.ViscIn = p.Vap.ViscOut = 0.011;
    }
    ScriptedHost host_;
    ScopedHost scope_{host_};
};

TEST_F(PropertyUpdateTest, PhaseAveragesCountOnlyTheEndsThatCarryThePhase) {
    struct Case {
        double lfIn, lfOut;
        double vapMW, liqDen;  // expected averages
    };
    // Inlet values MW 20, density 900; outlet MW 30, density 800.
    const Case cases[] = {
        {1, 1, 0, 850},   // liquid at both ends: no vapour averages
        {0, 0, 25, 0},    // vapour at both ends: no liquid averages
        {1, 0, 30, 900},  // vapour only at the outlet: its value, undivided
        {0.5, 0.5, 25, 850},
    };
    int32_t i = AddLine();
    PipeRec& p = gPipe[i];
    for (const Case& c : cases) {
        p.LFIn = c.lfIn;
        p.LFOut = c.lfOut;
        p.Vap.MWIn = 20, p.Vap.MWOut = 30;
        p.Vap.ZIn = p.Vap.ZOut = 1;
        p.Liq.DenIn = 900, p.Liq.DenOut = 800;
        p.Liq.ConIn = p.Liq.ConOut = p.Vap.ConIn = p.Vap.ConOut = 0;
        Hydr_UpdateProperties(1, 0);
        EXPECT_DOUBLE_EQ(p.Vap.MWAvg, c.vapMW) << c.lfIn << "/" << c.lfOut;
        EXPECT_DOUBLE_EQ(p.Liq.DenAvg, c.liqDen) << c.lfIn << "/" << c.lfOut;
        EXPECT_DOUBLE_EQ(p.LFAvg, (c.lfIn + c.lfOut) / 2);
    }
    // No conductivity at either end.
    EXPECT_EQ(p.Tot.Con, 0.1);
    EXPECT_EQ(gRunLog, "");
}

TEST_F(PropertyUpdateTest, LineBlockDerivedValues) {
    int32_t i = AddLine(36);
    PipeRec& p = gPipe[i];
    p.Geom.DAmb = 1;
    p.Geom.TAmb = 15;
    p.Psat.Input = "";
    p.LFIn = 1;
    p.LFOut = 0.9998;  // mean 0.9999: no holdup correlation
    p.Vap.MWOut = 16, p.Vap.ZOut = 1;
    Hydr_UpdateProperties(1, 0);
    // Air at 15 degC and atmospheric pressure: 101.325 * 28.964 / 8.314 / 288.15.
    EXPECT_NEAR(p.Geom.DAmb, 101.325 * 28.964 / 8.314 / 288.15, 1e-12);
    EXPECT_EQ(p.Psat.Calc, 500);  // the larger end pressure, not the mean
    EXPECT_EQ(p.Tot.DenElev, p.Tot.DenAvg);
    EXPECT_GT(p.VelIn, 0);
    EXPECT_EQ(p.KEIn, 0);  // kinetic energy off
    EXPECT_EQ(p.KEOut, 0);

    // 36 t/h of water in 0.1 m: 1.2732 m/s, KE = v^2 / 2000.
    p.LFOut = 1;
    gIncludeKE = -1;
    p.Geom.DAmb = 0;
    Hydr_UpdateProperties(2, 0);
    EXPECT_NEAR(p.VelIn, 1.27324, 1e-5);
    EXPECT_NEAR(p.KEIn, p.VelIn * p.VelIn / 2000, 1e-15);
    EXPECT_EQ(p.Geom.DAmb, 0);
}

// Every line's ambient air follows its own temperature and the atmospheric pressure of the
// pass, however the lines before it were.
TEST_F(PropertyUpdateTest, AmbientAirOfEachLine) {
    const int32_t a = AddLine(), b = AddLine(), c = AddLine();
    const double tAmb[] = {15, 40, 15};
    for (int32_t i : {a, b, c}) gPipe[i].Geom.TAmb = tAmb[i - a];
    const double patmWas = Patm;
    for (double patm : {101.325, 90.0}) {
        Patm = patm;
        for (int32_t i : {a, b, c}) gPipe[i].Geom.DAmb = 1;
        Hydr_UpdateProperties(1, 0);
        for (int32_t i : {a, b, c}) {
            EXPECT_DOUBLE_EQ(gPipe[i].Geom.DAmb, patm * 28.964 / 8.314 / (tAmb[i - a] + 273.15))
                << patm << " " << i;
        }
    }
    Patm = patmWas;
}

// Input texts shared by lines are read once; every line still takes its own text's value.
TEST_F(PropertyUpdateTest, EachLineTakesItsOwnInputTexts) {
    const int32_t a = AddLine(), b = AddLine(), c = AddLine();
    const char* psat[] = {"50", "70", "50"};
    const char* id[] = {"0.1", "0.25", "0.1"};
    for (int32_t i : {a, b, c}) {
        gPipe[i].Psat.Input = psat[i - a];
        gPipe[i].Omega.Input = psat[i - a];
        gPipe[i].Geom.ID.Input = id[i - a];
    }
    Hydr_UpdateProperties(1, 0);
    for (int32_t i : {a, b, c}) {
        EXPECT_EQ(gPipe[i].Psat.Calc, StrVal(psat[i - a])) << i;
        EXPECT_EQ(gPipe[i].Omega.Calc, StrVal(psat[i - a])) << i;
        EXPECT_EQ(gPipe[i].Geom.ID.Calc, StrVal(id[i - a])) << i;
        EXPECT_EQ(gPipe[i].Geom.IDH.Calc, StrVal(id[i - a])) << i;
    }
}

// A line's and an orifice's vapour pressure and omega are one value for every case: their
// text's first entry, and where that is empty (or "N") none typed, so the run takes what it
// takes for an empty box (the line's larger end pressure, the orifice's upstream pressure, an
// estimated omega), never 0.
TEST_F(PropertyUpdateTest, VapourPressureAndOmegaAreOneValueForEveryCase) {
    const int32_t a = AddLine(), b = AddLine();
    // Line a flashes towards its outlet: its omega is estimated above 0.
    gPipe[a].LFOut = 0.9;
    gPipe[a].Vap.MWOut = 16, gPipe[a].Vap.ZOut = 1;
    const int32_t o = AddItem(Kind::FO);
    gFO[o].NozIn.Line = a;
    gFO[o].NozOut.Line = b;
    gFO[o].Pin.Calc = 300;
    gFO[o].Pout.Calc = 200;
    // The omegas of empty boxes.
    Hydr_UpdateProperties(1, 1);
    const double lineOmega = gPipe[a].Omega.Calc, orificeOmega = gFO[o].Omega.Calc;
    ASSERT_GT(lineOmega, 0);
    const struct {
        const char* text;
        double value;  // NaN: the empty box's
    } cases[] = {{"60;90", 60}, {";90", NAN}, {"N;90", NAN}, {" 0.5 ; 2", 0.5}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        gPipe[a].Psat.Input = gPipe[a].Omega.Input = c.text;
        gFO[o].Psat.Input = gFO[o].Omega.Input = c.text;
        Hydr_UpdateProperties(1, 1);
        const bool none = std::isnan(c.value);
        EXPECT_EQ(gPipe[a].Psat.Calc, none ? 500 : c.value);
        EXPECT_EQ(gFO[o].Psat.Calc, none ? 300 : c.value);
        EXPECT_EQ(gPipe[a].Omega.Calc, none ? lineOmega : c.value);
        EXPECT_EQ(gFO[o].Omega.Calc, none ? orificeOmega : c.value);
    }
}

TEST_F(PropertyUpdateTest, ReferenceLineConditionsAreTaken) {
    int32_t a = AddLine(), b = AddLine();
    gPipe[a].TempIn = 150;
    gPipe[a].Liq.DenIn = gPipe[a].Liq.DenOut = 700;
    gPipe[a].OutIn = -1;
    gPipe[b].RefLine = a;
    Hydr_UpdateProperties(1, 0);
    EXPECT_EQ(gPipe[b].TempIn, 150);
    EXPECT_EQ(gPipe[b].OutIn, -1);
    EXPECT_EQ(gPipe[b].Tot.DenAvg, 700);
}

TEST_F(PropertyUpdateTest, InitialCallTouchesNoItem) {
    int32_t l = AddLine();
    int32_t f = AddItem(Kind::Feed);
    gFeed[f].Noz.Line = l;
    gFeed[f].Noz.Den = -5;
    gFeed[f].Level.Level.Input = "3";
    Hydr_UpdateProperties(1, 0);
    EXPECT_EQ(gFeed[f].Noz.Den, -5);
    EXPECT_EQ(gFeed[f].Level.Level.Calc, 0);
    Hydr_UpdateProperties(1, 1);
    EXPECT_EQ(gFeed[f].Noz.Den, 1000);
    EXPECT_EQ(gFeed[f].Level.Level.Calc, 3);
}

TEST_F(PropertyUpdateTest, SizingByInsideDiameter) {
    int32_t sized = AddLine(), typed = AddLine();
    gPipe[sized].Geom.ID.Input = "";
    gPipe[sized].Geom.Dia.Input = "4";
    gPipe[sized].Geom.Dia.Calc = "4";
    gPipe[typed].Geom.ID.Input = "0.2";
    gResume = 0;
    Hydr_UpdateProperties(1, 0);
    EXPECT_EQ(gPipe[sized].Geom.ID.Calc, 1.0);
    EXPECT_DOUBLE_EQ(gPipe[sized].Geom.ODF, 1.1);
    EXPECT_EQ(gPipe[sized].Geom.Dia.Input, "");  // schedule "ID" keeps no nominal size
    EXPECT_EQ(gPipe[sized].Geom.Dia.Calc, "");
    EXPECT_EQ(gPipe[typed].Geom.ID.Calc, 0.2);
    EXPECT_EQ(gPipe[typed].Geom.IDH.Calc, 0.2);

    // Later passes size from the flow and leave a typed diameter alone.
    gPipe[typed].Geom.ID.Input = "0.3";
    Hydr_UpdateProperties(2, 0);
    EXPECT_NE(gPipe[sized].Geom.ID.Calc, 1.0);
    EXPECT_GE(gPipe[sized].Geom.ID.Calc, 0.001);
    EXPECT_EQ(gPipe[sized].Geom.IDH.Calc, gPipe[sized].Geom.ID.Calc);
    EXPECT_EQ(gPipe[typed].Geom.ID.Calc, 0.2);

    // Resuming keeps the last size on the first pass.
    double last = gPipe[sized].Geom.ID.Calc;
    gResume = -1;
    Hydr_UpdateProperties(1, 0);
    EXPECT_NE(gPipe[sized].Geom.ID.Calc, 1.0);
    EXPECT_NEAR(gPipe[sized].Geom.ID.Calc, last, last * 0.5);
    gResume = 0;
}

TEST_F(PropertyUpdateTest, SizingByNominalSizeFollowsTheMaterialsSet) {
    const std::string savedLib = gDirLib;
    gDirLib = std::string(NOLV_SOURCE_DIR) + "/data/Lib/";
    PipeDB_Read();
    gDirLib = savedLib;
    ASSERT_GE(gPipeData.size(), 2u);
    const PipeDataRec& set1 = gPipeData[1];
    const int32_t known = AddLine(60), unknown = AddLine(60);
    for (int32_t i : {known, unknown}) {
        PipeGeomRec& g = gPipe[i].Geom;
        g.Sch = "40";
        g.ID.Input.clear();
        g.Dia.Input.clear();
        g.MatIdx = 1;  // what the line initialisation leaves for a material it cannot find
    }
    gPipe[known].Geom.Mat = set1.Mat;
    gPipe[unknown].Geom.Mat = "Unobtainium";
    gResume = 0;
    // The first pass starts both from the start size of set 1.
    Hydr_UpdateProperties(1, 0);
    for (int32_t i : {known, unknown}) {
        EXPECT_EQ(gPipe[i].Geom.Dia.Calc, set1.IDia1) << i;
        EXPECT_EQ(gPipe[i].Geom.Sch, set1.IDia2) << i;
    }
    EXPECT_GT(gPipe[known].Geom.ID.Calc, 0);
    EXPECT_EQ(gPipe[unknown].Geom.ID.Calc, 0.1);  // no size of its own: the diameter stays
    // Later passes size the known material from the flow; the unknown one gets the schedule
    // "Error.", no size and its diameters unchanged, without a message on every pass (the line
    // initialisation reports the missing material once).
    for (int32_t pass = 2; pass <= 4; ++pass) {
        Hydr_UpdateProperties(pass, 0);
        EXPECT_FALSE(gPipe[known].Geom.Dia.Calc.empty());
        EXPECT_NE(gPipe[known].Geom.Sch, "Error.");
        EXPECT_EQ(gPipe[unknown].Geom.Sch, "Error.");
        EXPECT_EQ(gPipe[unknown].Geom.Dia.Calc, "");
        EXPECT_EQ(gPipe[unknown].Geom.ID.Calc, 0.1);
        EXPECT_EQ(gPipe[unknown].Geom.IDH.Calc, 0.1);
    }
    EXPECT_EQ(gRunLog, "");
}

TEST_F(PropertyUpdateTest, FeedAndProductNozzles) {
    struct Case {
        const char* type;
        double flow;
        double level;
        double dpLevelFeed;  // the product gets the opposite sign
        bool feedEntrance;   // entrance resistance at the feed
        bool prodEntrance;
    };
    const Case cases[] = {
        {"Pipe", 10, 0, 0, false, false},
        {"Tank", 10, 5, -49.05, true, false},   // forward: fluid leaves the feed tank
        {"Tank", -10, 5, -49.05, false, true},  // reverse: fluid leaves the product tank
    };
    for (const Case& c : cases) {
        NewProject();
        Patm = 101.325;
        int32_t l = AddLine(c.flow);
        int32_t f = AddItem(Kind::Feed), p = AddItem(Kind::Prod);
        for (FeedRec* r : {&gFeed[f], &gProd[p]}) {
            r->Type = c.type;
            r->Noz.Line = l;
            r->Noz.RelElev = 0;
            r->Level.Level.Input = c.level == 0 ? "0" : "1;5";
            r->Level.DenSrc = "";
            r->Level.Den = 1000;
            r->DP.Input = "0";
        }
        gFeed[f].Pout.Calc = 500;
        gFeed[f].Noz.Pres = 500;
        gProd[p].Pin.Calc = 400;
        gProd[p].Noz.Pres = 400;
        Hydr_UpdateProperties(1, 2);
        EXPECT_NEAR(gFeed[f].Noz.DPLevel, c.dpLevelFeed, 1e-12) << c.type << c.flow;
        EXPECT_NEAR(gProd[p].Noz.DPLevel, -c.dpLevelFeed, 1e-12) << c.type << c.flow;
        EXPECT_EQ(gFeed[f].Noz.RNoz > 0, c.feedEntrance) << c.type << c.flow;
        EXPECT_EQ(gProd[p].Noz.RNoz > 0, c.prodEntrance) << c.type << c.flow;
        EXPECT_EQ(gFeed[f].Noz.Den, 1000);  // liquid end: no vapour share
        EXPECT_EQ(gFeed[f].Choke, 0);
        EXPECT_EQ(gProd[p].Choke, 0);
    }
}

TEST_F(PropertyUpdateTest, VesselLayerHeads) {
    int32_t lin = AddLine(), lout = AddLine();
    int32_t v = AddItem(Kind::Vessel);
    VesselRec& r = gVessel[v];
    r.NozIn[1].Line = lin;
    r.NozOut[2].Line = lout;
    r.LevH.Level.Input = "1";
    r.LevM.Level.Input = "3";
    r.LevL.Level.Input = "4";
    r.LevH.Den = 1000, r.LevM.Den = 800, r.LevL.Den = 600;
    r.LevH.DenSrc = r.LevM.DenSrc = r.LevL.DenSrc = "";
    r.NozOut[2].RelElev = 0;   // bottom: all three layers
    r.NozIn[1].RelElev = 3.5;  // in the light layer
    r.NozOut[1].RelElev = 10;  // above everything, no line
    Hydr_UpdateProperties(1, 1);
    const double g = 9.81 / 1000;
    EXPECT_NEAR(r.NozOut[2].DPLevel, -(1 * 1000 + 2 * 800 + 1 * 600) * g, 1e-12);
    EXPECT_NEAR(r.NozIn[1].DPLevel, 0.5 * 600 * g, 1e-12);
    EXPECT_EQ(r.NozOut[1].DPLevel, 0);
    EXPECT_EQ(r.NozOut[1].Den, 0);
    EXPECT_EQ(r.NozOut[1].RNoz, 0);
    EXPECT_GT(r.NozOut[2].RNoz, 0);  // forward flow out of the vessel
    EXPECT_EQ(r.NozIn[1].RNoz, 0);

    // A heavy layer above the medium one leaves no medium column, and the light column
    // stands on the heavy layer: the half metre above the medium level counts once.
    r.LevH.Level.Input = "3.5";
    Hydr_UpdateProperties(2, 1);
    EXPECT_NEAR(r.NozOut[2].DPLevel, -(3.5 * 1000 + 0.5 * 600) * g, 1e-12);
    EXPECT_NEAR(r.NozIn[1].DPLevel, 0.5 * 600 * g, 1e-12);

    // A layer whose density follows an outlet nozzle takes that nozzle's density.
    r.LevH.DenSrc = "2";
    Hydr_UpdateProperties(2, 1);
    EXPECT_EQ(r.LevH.Den, 1000);
    r.LevH.DenSrc = "7";  // no such nozzle: reported, density kept
    Hydr_UpdateProperties(2, 1);
    EXPECT_NE(gRunLog.find("Error! In Hydr_Update Properties = 9"), std::string::npos);
}

TEST_F(PropertyUpdateTest, ExchangerStaticHeadCountsWithVapourOnlyUpward) {
    struct Case {
        bool gas;
        double dz;  // outlet above inlet, m
        double flow;
        bool counts;
    };
    const Case cases[] = {
        {false, -5, 10, true},  // liquid: up or down
        {false, 5, 0, true},    // liquid: also at no flow
        {true, -5, 10, false},  // gas flowing down
        {true, 5, 10, true},    // gas flowing up
        {true, 5, 0, false},   {true, 5, -10, false},
    };
    for (const Case& c : cases) {
        NewProject();
        Patm = 101.325;
        int32_t a = AddLine(c.flow), b = AddLine(c.flow);
        if (c.gas) {
            MakeGas(a);
            MakeGas(b);
        }
        int32_t h = AddItem(Kind::HX);
        gHX[h].NozIn.Line = a;
        gHX[h].NozOut.Line = b;
        gHX[h].NozIn.RelElev = 2;
        gHX[h].NozOut.RelElev = 2 + c.dz;
        Hydr_UpdateProperties(1, 1);
        const double rho = (gPipe[a].Tot.DenElev + gPipe[b].Tot.DenElev) / 2;
        EXPECT_NEAR(gHX[h].DPElev, c.counts ? c.dz * rho * 9.81 / 1000 : 0, 1e-12)
            << c.gas << " " << c.dz << " " << c.flow;
    }
}

TEST_F(PropertyUpdateTest, TeeFlowsNearZeroSnapToZero) {
    int32_t a = AddLine(8e-6), b = AddLine(1e-5), c = AddLine(-8e-6);
    int32_t t = AddItem(Kind::Tee);
    gTee[t].NozIn[1].Line = a;
    gTee[t].NozOut[2].Line = b;
    gTee[t].NozOut[3].Line = c;
    Hydr_UpdateProperties(1, 1);
    EXPECT_EQ(gPipe[a].Tot.Flow.Calc, 0);
    EXPECT_EQ(gPipe[b].Tot.Flow.Calc, 1e-5);
    EXPECT_EQ(gPipe[c].Tot.Flow.Calc, 0);
}

TEST_F(PropertyUpdateTest, CompressorPressureRatio) {
    int32_t a = AddLine(), b = AddLine();
    MakeGas(a);
    MakeGas(b);
    int32_t k = AddItem(Kind::Comp);
    gComp[k].NozIn.Line = a;
    gComp[k].NozOut.Line = b;
    gComp[k].Pin.Calc = 100;
    gComp[k].Pout.Calc = 300;
    Hydr_UpdateProperties(1, 1);
    EXPECT_NEAR(gComp[k].PRat.Calc, 401.325 / 201.325, 1e-12);
    gComp[k].Pin.Calc = -150;  // below absolute zero
    Hydr_UpdateProperties(2, 1);
    EXPECT_EQ(gComp[k].PRat.Calc, 0);
}

TEST_F(PropertyUpdateTest, OrificeBetaByWhatTheInputGives) {
    struct Case {
        const char* name;
        const char* beta;  // per-case beta text
        const char* bore;
        const char* dpf;
        double inletFlow;  // sign picks the upstream line
        int32_t pass, caseNo;
        int32_t resume;
        double before, expected;
    };
    // Inlet line 0.1 m, outlet line 0.2 m.
    const Case cases[] = {
        {"code C in either case", "c", "0.05", "", 10, 1, 1, 0, 0.33, 0.33},
        {"entry taken on pass 1", "0.6", "0.05", "", 10, 1, 1, 0, 0.33, 0.6},
        {"entry left on later passes", "0.6", "", "", 10, 2, 1, 0, 0.33, 0.33},
        {"entry for case 2 only: the bore decides case 1", ";0.6", "0.05", "", 10, 1, 1, 0, 0.33,
         0.5},
        {"entry for case 2 only: taken in case 2", ";0.6", "0.05", "", 10, 1, 2, 0, 0.33, 0.6},
        {"bore over the inlet line", "", "0.05", "", 10, 2, 1, 0, 0.33, 0.5},
        {"bore over the outlet line under reverse flow", "", "0.05", "", -10, 2, 1, 0, 0.33, 0.25},
        {"flange dP sizing starts at 0.7 in a fresh run", "", "", "10", 10, 1, 1, 0, 0.4, 0.7},
        {"flange dP sizing resumed without a beta", "", "", "10", 10, 1, 1, -1, 0, 0.7},
        {"nothing given", "", "", "", 10, 1, 1, 0, 0.33, 0.33},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        NewProject();
        int32_t a = AddLine(c.inletFlow), b = AddLine(c.inletFlow);
        gPipe[b].Geom.ID.Input = "0.2";
        gPipe[b].Geom.ID.Calc = gPipe[b].Geom.IDH.Calc = 0.2;
        int32_t o = AddItem(Kind::FO);
        FORec& r = gFO[o];
        r.NozIn.Line = a;
        r.NozOut.Line = b;
        r.Holes = 1;
        r.Beta.Input = c.beta;
        r.Bore.Input = c.bore;
        r.DPF.Input = c.dpf;
        r.Beta.Calc = c.before;
        r.Pin.Calc = 300;
        r.Pout.Calc = 200;
        gResume = c.resume;
        Hydr_UpdateProperties(c.pass, c.caseNo);
        EXPECT_NEAR(r.Beta.Calc, c.expected, 1e-12);
        // Beta referred to the downstream line, limited to 1.
        const double up = c.inletFlow >= 0 ? 0.1 : 0.2, down = c.inletFlow >= 0 ? 0.2 : 0.1;
        EXPECT_NEAR(r.BetaO, std::min(1.0, c.expected * up / down), 1e-12);
        // No vapour pressure typed: the upstream pressure.
        EXPECT_EQ(r.Psat.Calc, c.inletFlow >= 0 ? 300 : 200);
    }
    gResume = 0;
}

TEST_F(PropertyUpdateTest, ValveCvFromTypedKWinsOverTypedCv) {
    int32_t a = AddLine(), b = AddLine();
    int32_t v = AddItem(Kind::Valve);
    gValve[v].NozIn.Line = a;
    gValve[v].NozOut.Line = b;
    gValve[v].Dia = "Inlet line";
    gValve[v].Cv.Input = "50";
    gValve[v].K = "";
    Hydr_UpdateProperties(1, 1);
    EXPECT_EQ(gValve[v].Cv.Calc, 50);
    gValve[v].K = "0";  // no resistance at all
    Hydr_UpdateProperties(1, 1);
    EXPECT_EQ(gValve[v].Cv.Calc, 1e6);
    gValve[v].K = "2";
    Hydr_UpdateProperties(1, 1);
    // 29.9 (d / 0.0254)^2 / sqrt(K) with d = 0.1 m
    EXPECT_NEAR(gValve[v].Cv.Calc, 29.9 * std::pow(0.1 / 0.0254, 2) / std::sqrt(2.0), 1e-6);
    gValve[v].K = "";
    gValve[v].Cv.Calc = 7;
    Hydr_UpdateProperties(2, 1);  // not on later passes
    EXPECT_EQ(gValve[v].Cv.Calc, 7);
}

}  // namespace
}  // namespace nolv
