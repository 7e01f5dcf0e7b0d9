#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <map>

#include "hydraulics/models/compressor.h"
#include "hydraulics/models/control_valve.h"
#include "hydraulics/models/pipe_dp.h"
#include "hydraulics/models/sonic.h"
#include "hydraulics/solver/matrix_setup.h"
#include "hydraulics/solver/solver_fixture.h"
#include "hydraulics/solver/spec_rows.h"
#include "model/check_rec.h"
#include "model/junc_rec.h"
#include "model/pipe_rec.h"
#include "model/tee_rec.h"
#include "model/vessel_rec.h"
#include "platform/rt_error.h"

namespace nolv {
namespace {

using Entries = std::map<int32_t, double>;

class AssemblyTest : public testnet::SolverFixture {
  protected:
    // Resistance the line model gives the line as it stands.
    static double R(int32_t line) {
        PipeRec copy = gPipe[line];
        return PipeW2(copy, copy.Geom.ID.Calc, copy.Geom.IDH.Calc, "W2");
    }
    SparseMatrix Assemble(int32_t caseNo = 1) {
        SparseMatrix m;
        Matrix_Setup(kSetupAssemble, caseNo, m);
        return m;
    }

    // feed -> L1 -> valve -> L2 -> pump -> L3 (rising 10 m) -> product.
    // Unknowns: feed 1, 2; product 3, 4; valve 5, 6; pump 7, 8; lines 9, 10, 11.
    void Chain() {
        const int32_t l1 = Line("L1"), l2 = Line("L2"), l3 = Line("L3");
        gPipe[l3].Geom.DAmb = 1;
        const int32_t f = Feed(l1);
        gFeed[f].Pin.Input = "500";
        gFeed[f].DP.Input = "0";
        gFeed[f].Noz.RNoz = 0.002;
        gFeed[f].Noz.DPLevel = -3;
        gFeed[f].Elev = 1;
        gFeed[f].Noz.RelElev = 0.5;
        const int32_t v = AddItem(Kind::Valve);
        Connect(gValve[v], l1, l2);
        gValve[v].DP.Input = "50";
        const int32_t p = AddItem(Kind::Pump);
        Connect(gPump[p], l2, l3);
        gPump[p].DP.Input = "250";
        const int32_t pr = Prod(l3);
        gProd[pr].Elev = 10;
        gProd[pr].Pout.Input = "100";
        gProd[pr].DP.Input = "0";
    }
};

TEST_F(AssemblyTest, LineAndBalanceRowsOfAChain) {
    Chain();
    const double r1 = R(1), r2 = R(2), r3 = R(3);
    SparseMatrix m = Assemble();
    ASSERT_EQ(nVar, 11);
    ASSERT_EQ(nSpec, 11);
    EXPECT_EQ(Row(m, 1), (Entries{{2, 1}, {5, -1}, {9, -r1}}));
    EXPECT_EQ(Row(m, 2), (Entries{{6, 1}, {7, -1}, {10, -r2}}));
    EXPECT_EQ(Row(m, 3), (Entries{{8, 1}, {3, -1}, {11, -r3}}));
    EXPECT_EQ(m.Rhs(2), 0);
    // Rising 10 m with 1000 kg/m3 against 1 kg/m3 of air: 10 × 999 × 9.81 / 1000.
    EXPECT_NEAR(gPipe[3].DPElev, 98.0019, 1e-9);
    EXPECT_NEAR(m.Rhs(3), 98.0019, 1e-9);
    EXPECT_EQ(gPipe[1].ElevIn, 1.5);
    EXPECT_EQ(gPipe[3].ElevOut, 10);
    // Balance rows of the valve and the pump.
    EXPECT_EQ(Row(m, 4), (Entries{{9, 1}, {10, -1}}));
    EXPECT_EQ(Row(m, 5), (Entries{{10, 1}, {11, -1}}));
    // Feed pressure, feed nozzle row with its head and entrance loss, product, valve, pump.
    EXPECT_EQ(Row(m, 6), (Entries{{1, 1}}));
    EXPECT_EQ(m.Rhs(6), 500);
    EXPECT_EQ(Row(m, 7), (Entries{{1, 1}, {2, -1}, {9, -0.002}}));
    EXPECT_EQ(m.Rhs(7), -3);
    EXPECT_EQ(Row(m, 8), (Entries{{4, 1}}));
    EXPECT_EQ(Row(m, 9), (Entries{{3, 1}, {4, -1}, {11, -0.0}}));
    EXPECT_EQ(Row(m, 10), (Entries{{5, 1}, {6, -1}}));
    EXPECT_EQ(m.Rhs(10), 50);
    // A fixed pump rise of 250: Pout − Pin = 250, no flow term.
    EXPECT_EQ(Row(m, 11), (Entries{{7, 1}, {8, -1}, {10, -0.0}}));
    EXPECT_EQ(m.Rhs(11), -250);
    EXPECT_EQ(SolveMatrix(m), kSolveOk);
    EXPECT_NEAR(m.Rhs(4), 100, 1e-9);
    EXPECT_NEAR(m.Rhs(8) - m.Rhs(7), 250, 1e-9);
}

TEST_F(AssemblyTest, VesselNozzleAndTwoPhaseStaticHead) {
    // vessel outlet nozzle 2 -> L1 -> product. Unknowns: product 1, 2; vessel 3; line 4.
    const int32_t l = Line("L1");
    const int32_t v = AddItem(Kind::Vessel);
    VesselRec& ves = gVessel[v];
    ves.Elev = 2;
    ves.NozOut[2] = PortRec{};
    ves.NozOut[2].Line = l;
    ves.NozOut[2].RelElev = 1;
    ves.NozOut[2].RelPres = 5;
    ves.NozOut[2].DPLevel = -7;
    ves.NozOut[2].RNoz = 0.003;
    Prod(l);
    const double head = -3 * 1000 * 9.81 / 1000;
    for (double w : {10.0, -10.0}) {
        SCOPED_TRACE(w);
        gPipe[l].Tot.Flow.Calc = w;
        const double r = R(l);
        SparseMatrix m = Assemble();
        // The entrance loss of the nozzle counts only where the flow leaves the vessel.
        EXPECT_EQ(Row(m, 1), (Entries{{3, 1}, {1, -1}, {4, -(r + (w > 0 ? 0.003 : 0))}}));
        EXPECT_NEAR(m.Rhs(1), -5 - 7 + head, 1e-9);
    }

    // Two-phase, outlet 5 m below the inlet, climbs of 3 m along the way.
    Fresh();
    const int32_t t = Line("T1");
    PipeRec& p = gPipe[t];
    p.LFAvg = 0.5;
    p.SElev = 3;
    p.Tot.DenElev = 500;
    gFeed[Feed(t)].Elev = 5;
    Prod(t);
    const double unit = 500 * 9.81 / 1000;
    struct Case {
        double w, dpElev;
    };
    for (const Case& c : {Case{10, 3 * unit}, Case{-10, -5 * unit - 3 * unit}}) {
        SCOPED_TRACE(c.w);
        gPipe[t].Tot.Flow.Calc = c.w;
        SparseMatrix m = Assemble();
        EXPECT_NEAR(gPipe[t].DPElev, c.dpElev, 1e-9);
        EXPECT_NEAR(m.Rhs(1), c.dpElev, 1e-9);
    }
}

TEST_F(AssemblyTest, NodeBalancesLinearisedAtThePreviousFlows) {
    // Junction: L1 (20 t/h) and L2 (-5 t/h) in, L3 (no flow) out. Misc: L3 -> L4.
    const int32_t l1 = Line("L1", 20), l2 = Line("L2", -5), l3 = Line("L3", 0), l4 = Line("L4");
    const int32_t j = AddItem(Kind::Junc);
    gJunc[j].NozIn[1].Line = l1;
    gJunc[j].NozIn[3].Line = l2;
    gJunc[j].NozOut[2].Line = l3;
    const int32_t mi = AddItem(Kind::Misc);
    Connect(gMisc[mi], l3, l4);
    gMisc[mi].MasBal = 2;
    gMisc[mi].VolBal = 0;
    // Unknowns: misc 1, 2; junction 3; lines 4..7. Rows: 4 lines, misc, junction.
    SparseMatrix m = Assemble();
    const int32_t base = 3;
    EXPECT_EQ(Row(m, 5), (Entries{{base + l3, 4}, {base + l4, -1}}));
    EXPECT_EQ(Row(m, 6), (Entries{{base + l1, 1.0 / 20}, {base + l2, 1.0 / 5}, {base + l3, -1}}));

    // With the volume option each side takes (1000 / its density)².
    gMisc[mi].VolBal = -1;
    gPipe[l3].Tot.DenOut = 800;
    gPipe[l4].Tot.DenIn = 500;
    m = Assemble();
    EXPECT_EQ(Row(m, 5), (Entries{{base + l3, 1.5625}, {base + l4, -4}}));
}

TEST_F(AssemblyTest, ValveRowNormalAndChoked) {
    // feed -> L1 -> valve -> L2 -> product; valve unknowns 5, 6; lines 7, 8.
    const int32_t l1 = Line("L1"), l2 = Line("L2");
    Feed(l1);
    Prod(l2);
    const int32_t i = AddItem(Kind::Valve);
    ValveRec& v = gValve[i];
    Connect(v, l1, l2);
    v.Cv.Input = "100";
    v.Open.Input = "50";
    v.LF = 0;
    v.VapK = 1.4;
    v.XT = 0.7;
    v.P1 = 900;
    v.W = 10;
    const int32_t row = 2 + 1 + 1;  // two lines, the valve balance, then its model row
    struct Case {
        double dp, w;
        bool choked;
    };
    for (const Case& c : {Case{100, 10, false}, Case{900, 10, true}, Case{900, -10, true}}) {
        SCOPED_TRACE(c.dp);
        v.DP.Calc = c.dp;
        v.W = c.w;
        gPipe[l1].Tot.Flow.Calc = c.w;
        const double crit = ValveIsCritical(v.MDen, v.DP.Calc, v.P1, v.W, v.LF, v.VapK, v.XT,
                                            v.Omega.Calc, v.Rs, v.PvPc, v.FL);
        ASSERT_EQ(crit >= 1e-6, c.choked && c.w > 0);
        SparseMatrix m = Assemble();
        if (crit < 1e-6) {
            EXPECT_EQ(Row(m, row), (Entries{{5, 1}, {6, -1}, {7, -ValveCvW2(v)}}));
            EXPECT_EQ(m.Rhs(row), 0);
        } else {
            EXPECT_EQ(Row(m, row), (Entries{{5, 1}, {7, -ValveW2Choked(v, crit)}}));
            EXPECT_EQ(m.Rhs(row), -Patm);
        }
    }
    // Without an opening for the case the valve has no model row.
    v.Open.Input = "";
    CountSpecs(1);
    EXPECT_EQ(nSpec, 3);
}

TEST_F(AssemblyTest, CompressorRatioAndVolumeRows) {
    // feed -> L1 -> compressor -> L2 -> product; compressor unknowns 5, 6; lines 7, 8.
    const int32_t l1 = Line("L1"), l2 = Line("L2");
    Feed(l1);
    Prod(l2);
    const int32_t i = AddItem(Kind::Comp);
    CompRec& c = gComp[i];
    Connect(c, l1, l2);
    c.PRat.Input = "3";
    c.QAct.Input = "1000";
    c.W = 10;
    c.SucDen = 5;
    c.PSuc = 200;
    double c1 = 0;
    const double c0 = CompVolFlow(c, c1, 1);
    ASSERT_GT(c1, 0);
    SparseMatrix m = Assemble();
    ASSERT_EQ(nSpec, 5);
    // (Pout + Patm) = 3 (Pin + Patm).
    EXPECT_EQ(Row(m, 4), (Entries{{5, -3}, {6, 1}}));
    EXPECT_NEAR(m.Rhs(4), 2 * Patm, 1e-12);
    // W·|W| = c1 (P(upstream) + Patm): the inlet port while the inlet line flows forward.
    EXPECT_EQ(Row(m, 5), (Entries{{7, 1}, {5, -c1}}));
    EXPECT_EQ(m.Rhs(5), c0);
    gPipe[l1].Tot.Flow.Calc = -10;
    m = Assemble();
    EXPECT_EQ(Row(m, 5).count(6), 1u);
}

TEST_F(AssemblyTest, TeeLegRowsAndVesselSplits) {
    // Tee: L1 in at connection 1, L2 out at 3, L3 out at 2. Unknowns: tee 1..3; lines 4..6.
    const int32_t l1 = Line("L1", 30), l2 = Line("L2", 20), l3 = Line("L3", 10);
    const int32_t t = AddItem(Kind::Tee);
    gTee[t].NozIn[1].Line = l1;
    gTee[t].NozOut[3].Line = l2;
    gTee[t].NozOut[2].Line = l3;
    SparseMatrix m = Assemble();
    const TeeRec& tee = gTee[t];
    ASSERT_GE(tee.CNoz, 1);
    ASSERT_GT(tee.CDen, 0);
    auto dia4 = [](int32_t line) { return std::pow(gPipe[line].Geom.ID.Calc, 4); };
    auto sgn = [](double x) { return x > 0 ? 1 : (x < 0 ? -1 : 0); };
    const int s = sgn(tee.Type);
    for (int leg = 0; leg < 2; ++leg) {
        const int32_t noz = leg == 0 ? tee.MNoz : tee.BNoz;
        const int32_t line = leg == 0 ? tee.MLine : tee.BLine;
        const double kc = leg == 0 ? tee.KcM.Calc : tee.KcB.Calc;
        Entries want{{tee.CNoz, -1}, {noz, 1}};
        want[3 + tee.CLine] += (s * kc + 1) * -sgn(gPipe[tee.CLine].Tot.Flow.Calc) * 6.254e-05 /
                               tee.CDen / dia4(tee.CLine);
        if (line != 0)
            want[3 + line] += sgn(gPipe[line].Tot.Flow.Calc) * 6.254e-05 / tee.CDen / dia4(line);
        const Entries got = Row(m, 3 + 1 + 1 + leg);  // three lines, the tee balance, the legs
        ASSERT_EQ(got.size(), want.size());
        for (auto [col, val] : want) EXPECT_NEAR(got.at(col), val, 1e-12 * std::fabs(val)) << col;
    }

    // A vessel with the split option and lines at outlets 1 and 3: two split rows, no balance.
    Fresh();
    const int32_t in1 = Line("I1", 40), in2 = Line("I2", 0), o1 = Line("O1"), o3 = Line("O3");
    const int32_t v = AddItem(Kind::Vessel);
    VesselRec& ves = gVessel[v];
    ves.NozIn[1].Line = in1;
    ves.NozIn[2].Line = in2;
    ves.NozOut[1].Line = o1;
    ves.NozOut[3].Line = o3;
    ves.WSpec = -1;
    ves.VF.Calc = 0.25;
    ves.HLF.Calc = 0.5;
    // Unknowns: vessel 1; lines 2..5. Rows: 4 lines, then the two splits.
    m = Assemble();
    ASSERT_EQ(nSpec, 6);
    EXPECT_EQ(Row(m, 5), (Entries{{1 + in1, 0.25 / 40}, {1 + in2, 1}, {1 + o1, -0.1}}));
    EXPECT_EQ(Row(m, 6), (Entries{{1 + in1, 0.5 / 40}, {1 + in2, 1}, {1 + o3, -0.1}}));
}

TEST_F(AssemblyTest, FeedAndProductNozzleRowsChokedOrNot) {
    // feed -> L1 -> product. Unknowns: feed 1, 2; product 3, 4; line 5.
    const int32_t l = Line("L1");
    const int32_t f = Feed(l), p = Prod(l);
    gFeed[f].DP.Input = "7";
    gFeed[f].Noz.RNoz = 0.01;
    gFeed[f].Noz.DPLevel = -2;
    gProd[p].DP.Input = "3";
    gProd[p].Noz.RNoz = 0.02;
    gProd[p].Noz.DPLevel = 4;
    SparseMatrix m = Assemble();
    EXPECT_EQ(Row(m, 2), (Entries{{1, 1}, {2, -1}, {5, -0.01}}));
    EXPECT_EQ(m.Rhs(2), 5);
    EXPECT_EQ(Row(m, 3), (Entries{{3, 1}, {4, -1}, {5, -0.02}}));
    EXPECT_EQ(m.Rhs(3), 7);

    // Choked: the end pressure PipeChokedPout gives at the flow W before, in proportion to the
    // flow x / |W| the pass solves: P + Patm = (Pc + Patm) x / (W |W|).
    gFeed[f].Choke = -1;
    gProd[p].Choke = -1;
    m = Assemble();
    const double pc = PipeChokedPout(gPipe[l]);
    const double w = gPipe[l].Tot.Flow.Calc;
    ASSERT_NE(w, 0);
    const double k = -(pc + Patm) / (w * std::fabs(w));
    EXPECT_EQ(Row(m, 2), (Entries{{2, 1}, {5, k}}));
    EXPECT_EQ(m.Rhs(2), -Patm);
    EXPECT_EQ(Row(m, 3), (Entries{{3, 1}, {5, k}}));
    EXPECT_EQ(m.Rhs(3), -Patm);
    // Without a flow before, the choked end pressure itself.
    gPipe[l].Tot.Flow.Calc = 0;
    m = Assemble();
    EXPECT_EQ(Row(m, 2), (Entries{{2, 1}}));
    EXPECT_EQ(m.Rhs(2), PipeChokedPout(gPipe[l]));
    EXPECT_EQ(Row(m, 3), (Entries{{3, 1}}));
    EXPECT_EQ(m.Rhs(3), PipeChokedPout(gPipe[l]));
}

TEST_F(AssemblyTest, CountAndAssembleAgreeOnTheSpecificationCount) {
    struct Fixture {
        const char* name;
        std::function<void()> build;
    };
    const std::vector<Fixture> fixtures = {
        {"chain", [this] { Chain(); }},
        {"every kind",
         [this] {
             int32_t l[20];
             for (int k = 0; k < 20; ++k) l[k] = Line("L" + std::to_string(k));
             gFeed[Feed(l[0])].Pin.Input = "E";
             gFeed[1].DP.Input = "1;;2";
             ValveRec& v = gValve[AddItem(Kind::Valve)];
             Connect(v, l[0], l[1]);
             v.Cv.Input = "10";
             v.Open.Input = ";60";
             v.Pin.Input = "5";
             Connect(gCheck[AddItem(Kind::Check)], l[1], l[2]);
             PumpRec& pu = gPump[AddItem(Kind::Pump)];
             Connect(pu, l[2], l[3]);
             pu.DP.Input = "C";
             CompRec& c = gComp[AddItem(Kind::Comp)];
             Connect(c, l[3], l[4]);
             c.DP.Input = "100";
             c.PRat.Input = ";2";
             c.QAct.Input = "50";
             HXRec& h = gHX[AddItem(Kind::HX)];
             Connect(h, l[4], l[5]);
             h.RatDP = "20";
             FORec& o = gFO[AddItem(Kind::FO)];
             Connect(o, l[5], l[6]);
             o.DPF.Input = "10";
             o.Bore.Input = "0.05";
             MiscRec& mi = gMisc[AddItem(Kind::Misc)];
             Connect(mi, l[6], l[7]);
             mi.K = "2";
             mi.DP.Input = ";4";
             Connect(gExpand[AddItem(Kind::Expand)], l[7], l[8]);
             TeeRec& t = gTee[AddItem(Kind::Tee)];
             t.NozIn[1].Line = l[8];
             t.NozOut[2].Line = l[9];
             t.NozOut[3].Line = l[10];
             JuncRec& j = gJunc[AddItem(Kind::Junc)];
             j.NozIn[1].Line = l[9];
             j.NozOut[1].Line = l[11];
             j.Pres.Input = "3";
             VesselRec& ves = gVessel[AddItem(Kind::Vessel)];
             ves.NozIn[1].Line = l[11];
             ves.NozOut[1].Line = l[12];
             ves.NozOut[3].Line = l[13];
             ves.WSpec = -1;
             ves.Pres.Input = "100";
             gProd[Prod(l[10])].Pout.Input = "E";
             gProd[1].DP.Input = "E";
             gProd[1].Pin.Input = "7";
             gPipe[l[12]].Tot.Flow.Input = "V";
             gPipe[l[13]].Tot.Flow.Input = "E;12";
             gPipe[l[14]].Tot.Flow.Input = "e";
         }},
    };
    for (const Fixture& fx : fixtures) {
        Fresh();
        fx.build();
        for (int32_t caseNo : {1, 2, 3}) {
            SCOPED_TRACE(testing::Message() << fx.name << " case " << caseNo);
            CountSpecs(caseNo);
            const int32_t counted = nSpec, vars = nVar;
            SparseMatrix m;
            Matrix_Setup(kSetupAssemble, caseNo, m);
            EXPECT_EQ(nSpec, counted);
            EXPECT_EQ(nVar, vars);
        }
    }
}

TEST_F(AssemblyTest, StatusTextsOfTheCounts) {
    gCaseNo = "NORMAL;RATED;MINIMUM";
    CountSpecs(1);
    EXPECT_EQ(host_.StatusbarGet(0), "Specified/Required = 0/0");
    EXPECT_EQ(host_.StatusbarGet(2), "Case NORMAL;RA");

    // feed -> line -> product: 5 unknowns, 1 fixed row. The panel gives the rows and the
    // unknowns the run compares, as the Specifications command does.
    const int32_t l = Line("L1");
    const int32_t f = Feed(l), p = Prod(l);
    gFeed[f].Pin.Input = "10";
    gFeed[f].DP.Input = "0";
    gProd[p].DP.Input = "0";
    CountSpecs(1);
    EXPECT_EQ(host_.StatusbarGet(0), "Specified/Required = 4/5");
    gProd[p].Pout.Input = "1";
    CountSpecs(1);
    EXPECT_EQ(host_.StatusbarGet(0), "Specified/Required = 5/5");
    EXPECT_EQ(nSpec, 5);
    EXPECT_EQ(nVar, 5);
    // A check valve and its second line bring 3 unknowns and 3 rows (line, balance, model).
    const int32_t l2 = Line("L2");
    Connect(gCheck[AddItem(Kind::Check)], l, l2);
    gProd[p].Noz.Line = l2;
    CountSpecs(1);
    EXPECT_EQ(host_.StatusbarGet(0), "Specified/Required = 8/8");
}

TEST_F(AssemblyTest, EquipVarIndexFindsByTrimmedUpperCaseNumber) {
    const int32_t l = Line("L-7");
    gFeed[Feed(l)].Number = "X1";
    const int32_t p = AddItem(Kind::Pump);
    gPump[p].Number = "X1";
    const int32_t v = AddItem(Kind::Valve);
    gValve[v].Number = " PV-101 ";
    gValve[v].Pin.Calc = 12;
    gValve[v].Pout.Calc = 8;
    const int32_t t = AddItem(Kind::Tee);
    gTee[t].Number = "T1";
    gTee[t].Pres = {0, 1, 2, 3};
    // Unknowns: feed 1, 2; valve 3, 4; pump 5, 6; tee 7..9; line 10.
    double w = -1, pr = -1;
    EXPECT_EQ(EquipVarIndex("pv-101", w, pr, 1), 3);
    EXPECT_EQ(pr, 8);
    EXPECT_EQ(EquipVarIndex("x1", w, pr, 0), 1);  // the feed comes before the pump
    EXPECT_EQ(EquipVarIndex("T1", w, pr, 2), 7);
    EXPECT_EQ(pr, 3);
    EXPECT_EQ(EquipVarIndex("l-7", w, pr, -1), 10);
    EXPECT_EQ(w, 10);
    EXPECT_TRUE(gRunLog.empty());
    // Refused: no such number, a line asked as an item.
    w = pr = -1;
    EXPECT_EQ(EquipVarIndex("nope", w, pr, 0), 0);
    EXPECT_EQ(EquipVarIndex("L-7", w, pr, 0), 0);
    EXPECT_EQ(LogLines(), (std::vector<std::string>{"Error! Equipment number nope not found.",
                                                    "Error! Equipment number L-7 not found."}));
    // A location the item does not have is an index outside its pressures: fault 9.
    gRunLog.clear();
    const struct {
        const char* number;
        int32_t nozzle;
    } outside[] = {{"PV-101", 2}, {"x1", 5}, {"T1", 3}};
    for (const auto& c : outside) {
        try {
            EquipVarIndex(c.number, w, pr, c.nozzle);
            ADD_FAILURE() << c.number << " " << c.nozzle;
        } catch (const RtError& e) {
            EXPECT_EQ(e.number(), kErrSubscript) << c.number;
        }
    }
    EXPECT_EQ(w, -1);
    EXPECT_EQ(pr, -1);
    EXPECT_TRUE(gRunLog.empty());
}

TEST_F(AssemblyTest, EquationFormsFillTheirSlots) {
    const int32_t own = Line("OWN", 50), other = Line("OTHER", 20);
    const int32_t v = AddItem(Kind::Vessel);
    gVessel[v].Number = "D1";
    gVessel[v].Pres.Calc = 300;
    const int32_t ownCol = 1 + own, otherCol = 1 + other, vesCol = 1;
    struct Case {
        const char* name;
        EqnRec eq;
        double ownW;  // the caller's flow coefficient (the line's previous flow)
        int32_t wCol;
        double wCoef;
        int32_t pCol;
        double pCoef;
        double rhs;
    };
    auto eqn = [](int32_t n, const char* w, const char* p, double c1, double c2, double c3) {
        EqnRec e;
        e.Number = n;
        e.EquipW = w;
        e.EquipP = p;
        e.C1 = c1;
        e.C2 = c2;
        e.C3 = c3;
        return e;
    };
    const double patm = Patm;
    const std::vector<Case> cases = {
        {"form 1, other line", eqn(1, "other", "", 5, 2, 0), 50, otherCol, -2.0 / 20, ownCol,
         1.0 / 50, 5},
        {"form 1, no flows: |W| taken as 1", eqn(1, "other", "", 5, 2, 0), 0, otherCol, -2, ownCol,
         1, 5},
        {"form 2 on a vessel", eqn(2, "", "d1", 7, 0.5, 0), 50, ownCol, 1, vesCol, -0.5, 7},
        // 500 / 100² / 50⁰ = 0.05: at W = 50, P + Patm = 500 − 0.05 · 2500 = 375.
        {"form 3", eqn(3, "", "", 100, 500, 2), 50, ownCol, 0.05, ownCol, 1, 500 - patm},
        {"form 3 at no flow", eqn(3, "", "", 100, 500, 2), 0, ownCol, 1, ownCol, 1, 500 - patm},
        {"form 4 on the vessel", eqn(4, "", "D1", 100, 500, 2), 50, ownCol,
         500.0 * 500 / 10000 / (300 + 500 + patm), vesCol, 1, 500 - patm},
        {"form 5", eqn(5, "", "", 4, 0.3, 0), 50, ownCol, -0.3, ownCol, 50, 4},
        {"invalid number", eqn(7, "", "", 4, 0.3, 0), 50, ownCol, 50, ownCol, 50, 0},
        {"unknown line", eqn(1, "none", "", 5, 2, 0), 50, 0, -2.0 / 50, ownCol, 1.0 / 50, 5},
        {"third pressure of a vessel", eqn(2, "", "D1", 7, 0.5, 0), 50, ownCol, 1, 0, -0.5, 7},
        {"location below a vessel's first", eqn(2, "", "D1", 7, 0.5, 0), 50, ownCol, 1, 0, -0.5, 7},
        {"location below the first of nothing", eqn(2, "", "D9", 7, 0.5, 0), 50, ownCol, 1, 0, -0.5,
         7},
    };
    for (Case c : cases) {
        SCOPED_TRACE(c.name);
        if (std::string(c.name) == "third pressure of a vessel") c.eq.PLoc = 2;
        if (std::string(c.name).starts_with("location below")) c.eq.PLoc = -1;
        gPipe[own].Tot.Flow.Calc = c.ownW;
        gPipe[other].Tot.Flow.Calc = c.ownW == 0 ? 0 : 20;
        int32_t wc = ownCol, pc = ownCol;
        double wk = c.ownW, pk = c.ownW;
        const double rhs = EquationFunc(c.eq, wc, wk, pc, pk);
        EXPECT_EQ(wc, c.wCol);
        EXPECT_NEAR(wk, c.wCoef, 1e-12);
        EXPECT_EQ(pc, c.pCol);
        EXPECT_NEAR(pk, c.pCoef, 1e-12);
        EXPECT_NEAR(rhs, c.rhs, 1e-12);
    }
    const std::vector<std::string> log = LogLines();
    const std::string outside = "Error! In equation function = 9 : Subscript out of range";
    EXPECT_EQ(log, (std::vector<std::string>{"Error! Equation number invalid.",
                                             "Error! Equipment number none not found.", outside,
                                             outside, "Error! Equipment number D9 not found."}));
}

TEST_F(AssemblyTest, EquationRowsOfFeedsProductsAndLines) {
    // feed -> L1 (50 t/h) -> product, and vessel D1 on its own. Unknowns: feed 1, 2;
    // product 3, 4; vessel 5; line 6. Rows: the line row, then the equation rows.
    const int32_t l = Line("L1", 50);
    FeedRec& f = gFeed[Feed(l)];
    FeedRec& p = gProd[Prod(l)];
    VesselRec& v = gVessel[AddItem(Kind::Vessel)];
    v.Number = "D1";
    v.WSpec = -1;  // no balance row: the rows below start at 2
    f.Pin.Input = "E";
    p.Pout.Input = "E;5";
    p.DP.Input = ";E";
    p.Noz.RNoz = 0.02;
    p.Noz.DPLevel = 6;
    gPipe[l].Tot.Flow.Input = "E";
    auto eqn = [](int32_t n, const char* equipP, double c1, double c2, double c3) {
        EqnRec e;
        e.Number = n;
        e.EquipP = equipP;
        e.C1 = c1;
        e.C2 = c2;
        e.C3 = c3;
        return e;
    };
    gPipe[l].Eqn = eqn(1, "", 7, 0, 0);  // W_own = 7

    // Case 1. Feed form 3 on its own line: the flow slot, then its own pressure.
    f.Eqn = eqn(3, "", 100, 500, 2);
    // Product form 2 naming the vessel: 1 at its Pout, −C2 at the vessel.
    p.Eqn = eqn(2, "d1", 8, 0.5, 0);
    SparseMatrix m = Assemble(1);
    ASSERT_EQ(nSpec, 4);
    EXPECT_EQ(Row(m, 2), (Entries{{6, 0.05}, {1, 1}}));
    EXPECT_EQ(m.Rhs(2), 500 - Patm);
    EXPECT_EQ(Row(m, 3), (Entries{{4, 1}, {5, -0.5}}));
    EXPECT_EQ(m.Rhs(3), 8);
    EXPECT_EQ(Row(m, 4), (Entries{{6, 1.0 / 50}}));
    EXPECT_EQ(m.Rhs(4), 7);

    // Case 2. Feed form 2 without an item: both slots name its own pressure, P = C1.
    f.Eqn = eqn(2, "", 9, 0.5, 0);
    // Product pressure drop, form 5: Pin − Pout = C1 + head + (C2 + RNoz)·W·|W|.
    p.Eqn = eqn(5, "", 4, 0.3, 0);
    m = Assemble(2);
    ASSERT_EQ(nSpec, 5);
    EXPECT_EQ(Row(m, 2), (Entries{{1, 1}}));
    EXPECT_EQ(m.Rhs(2), 9);
    EXPECT_EQ(Row(m, 3), (Entries{{4, 1}}));
    EXPECT_EQ(m.Rhs(3), 5);
    const Entries drop = Row(m, 4);
    ASSERT_EQ(drop.size(), 3u);
    EXPECT_EQ(drop.at(3), 1);
    EXPECT_EQ(drop.at(4), -1);
    EXPECT_NEAR(drop.at(6), -0.32, 1e-15);
    EXPECT_EQ(m.Rhs(4), 10);
}

TEST_F(AssemblyTest, UnresolvedReferenceRefusesTheSystem) {
    // The line's flow follows an equation naming a line that does not exist: the row never
    // reaches column 0 or a neighbour's unknown, and the system is refused.
    Chain();
    gPipe[2].Tot.Flow.Input = "E";
    gPipe[2].Eqn.Number = 1;
    gPipe[2].Eqn.EquipW = "L99";
    gProd[1].DP.Input = "";
    SparseMatrix m = Assemble();
    ASSERT_EQ(nSpec, nVar);
    EXPECT_TRUE(m.Refused());
    EXPECT_EQ(SolveMatrix(m), kSolveEmptyRow);
    for (int32_t e = 1; e <= m.Count(); ++e) EXPECT_GE(m.Column(e), 1);
    // The message names the line whose equation it is.
    EXPECT_EQ(LogLines().back(),
              "Error! Equipment number L99 not found. (Line " + gPipe[2].Number + ")");
}

}  // namespace
}  // namespace nolv
