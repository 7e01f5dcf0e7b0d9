// Vessel phase splits against independent flashes: water at 1 MPa against IAPWS-IF97, a
// hydrocarbon mixture against an ideal-K Rachford-Rice flash; and the feed mixing rules.

#include <algorithm>
#include <cmath>
#include <cstring>
#include <thread>

#include "hmb_fixture.h"
#include "model/pipe_rec.h"
#include "platform/run_context.h"
#include "platform/worker_pool.h"
#include "shared/gas_density.h"
#include "thermo/if97.h"

namespace nolv::test {
namespace {

class VesselSplitTest : public HmbTest {
  protected:
    // One feed line into a drum at pAbs kPa with vapour and liquid outlet lines.
    int32_t Drum(double pAbs, double w, double h) {
        feed_ = Line(w);
        P(feed_).HOut = h;
        vap_ = Line(0);
        liq_ = Line(0);
        return Vessel({feed_}, {vap_, liq_}, pAbs - Patm);
    }
    int32_t feed_ = 0, vap_ = 0, liq_ = 0;
};

TEST_F(VesselSplitTest, WaterAtOneMegapascalAgainstIf97) {
    Load({"WATER"});
    const int32_t v = Drum(1000, 10, 1500);
    P(vap_).KEIn = 2;
    double err = 0;
    EXPECT_EQ(HWB_VesselSplits(err, 2), 0);
    // IAPWS-IF97 (python3-iapws): x = 0.366017, h' = 762.683, h'' = 2777.120 kJ/kg.
    EXPECT_NEAR(gVessel[v].VF.Calc, 0.36601654353242946, 2e-4);
    EXPECT_NEAR(gVessel[v].LLF.Calc, 1 - 0.36601654353242946, 2e-4);
    EXPECT_EQ(gVessel[v].HLF.Calc, 0);
    // The outlet's own kinetic energy is taken off the phase enthalpy.
    EXPECT_NEAR(P(vap_).HIn, 2777.1195376846617 - 2, 0.5);
    EXPECT_NEAR(P(liq_).HIn, 762.6828443354106, 0.5);
    EXPECT_EQ(P(vap_).FTIn, 3);
    EXPECT_EQ(P(liq_).FTIn, 3);
    EXPECT_EQ(P(vap_).XTot[1], 1);
    EXPECT_EQ(P(liq_).XTot[1], 1);
}

TEST_F(VesselSplitTest, HydrocarbonDrumAgainstIdealFlash) {
    Load({"PROPANE", "N-BUTANE", "N-HEXANE"});
    MethodFlashK = "ANTOINE";
    MethodFlashH = "IDEAL";
    // The feed's enthalpy is that of the mixture at 320 K and 600 kPa, so the drum's flash
    // lands there; the reference is Rachford-Rice with ideal K values (vapour pressures of the
    // component table) at 320 K, 600 kPa, solved independently.
    StreamRec s = Stream({0.4, 0.3, 0.3}, 320, 600);
    ASSERT_NE(Flash(s), 0);
    const int32_t v = Drum(600, 5, s.H);
    for (int k = 1; k <= 3; ++k) P(feed_).XTot[k] = s.XTotal[k];
    double err = 0;
    HWB_VesselSplits(err, 2);
    const double y[] = {0.7219151281199085, 0.24521037886446925, 0.03287449301562215};
    const double x[] = {0.2706120431580809, 0.32202169614168785, 0.40736626070023124};
    EXPECT_NEAR(gVessel[v].VF.Calc, 0.23018902446671297, 1e-5);
    EXPECT_NEAR(gVessel[v].LLF.Calc, 1 - 0.23018902446671297, 1e-5);
    for (int k = 1; k <= 3; ++k) {
        EXPECT_NEAR(P(vap_).XTot[k], y[k - 1], 1e-5) << k;
        EXPECT_NEAR(P(liq_).XTot[k], x[k - 1], 1e-5) << k;
    }
    EXPECT_NEAR(P(vap_).HIn, s.VapH, 1e-3);
    // Every outlet fraction moved from its start (1, 0, 0): the error sum holds 1e6 times
    // the moves.
    double moved = 0;
    for (int k = 1; k <= 3; ++k)
        moved += std::fabs(y[k - 1] - (k == 1)) + std::fabs(x[k - 1] - (k == 1));
    EXPECT_NEAR(err, 1e6 * moved, 50);
}

// A heavy liquid outlet of a drum whose flash has two phases carries nothing: the balance says
// so once, naming the drum and the outlet, in the run log and the report. With three phases
// the flash may find no heavy liquid, and nothing is said.
TEST_F(VesselSplitTest, HeavyOutletOfATwoPhaseFlashIsTold) {
    Load({"WATER"});
    for (const int16_t three : {0, -1}) {
        SCOPED_TRACE(three);
        NewProject();
        MethodFlashH = "WS97";
        Flash3Phase = three;
        const int32_t v = Drum(1000, 10, 1500);
        const int32_t heavy = Line(0);
        gVessel[v].NozOut[3].Line = heavy;
        gVessel[v].Number = "D1";
        double err = 0;
        HWB_VesselSplits(err, 2);
        HWB_VesselSplits(err, 2);
        EXPECT_EQ(gVessel[v].HLF.Calc, 0);
        const std::vector<std::string> told = {
            "Warning! Vessel D1 heavy liquid outlet (line L4) carries nothing: the flash has two "
            "phases (three-phase flash off)."};
        EXPECT_EQ(Logged(), three == 0 ? told : std::vector<std::string>{});
        EXPECT_EQ(TakeHmbNotes(), three == 0 ? told : std::vector<std::string>{});
    }
}

// Water and benzene at 40 C into a three-phase separator: the boot (outlet 3) takes the water,
// the denser liquid by the densities the flash reports, whichever component is named the heavy
// one; where the one named (benzene) is the more in the lighter liquid, the balance says so.
TEST_F(VesselSplitTest, SeparatorBootTakesTheDenserLiquid) {
    Load({"WATER", "BENZENE"});
    MethodFlashK = "SRK";
    MethodFlashH = "SRK";
    Flash3Phase = -1;
    StreamRec s = Stream({0.5, 0.5}, 313.15, 500 + Patm);
    ASSERT_EQ(Flash(s), kFlashTrue);
    for (const char* heavy : {"WATER", "BENZENE"}) {
        SCOPED_TRACE(heavy);
        NewProject();
        MethodFlashK = "SRK";
        MethodFlashH = "SRK";
        Flash3Phase = -1;
        gHeavyKomp = heavy;
        const int32_t feed = Line(10, 40, 500, {0.5, 0.5});
        P(feed).HOut = s.H;
        const int32_t vap = Line(0), oil = Line(0), wat = Line(0);
        const int32_t v = Vessel({feed}, {vap, oil, wat}, 500);
        gVessel[v].Number = "D1";
        double err = 0;
        HWB_VesselSplits(err, 2);
        EXPECT_GT(P(wat).XTot[1], 0.99);
        EXPECT_LT(P(oil).XTot[1], 0.5);
        const std::vector<std::string> notes = TakeHmbNotes();
        const bool told = std::any_of(notes.begin(), notes.end(), [](const std::string& n) {
            return n.starts_with(
                "Warning! Vessel D1 heavy component BENZENE is the more in "
                "its light liquid (line L3, ");
        });
        EXPECT_EQ(told, std::strcmp(heavy, "BENZENE") == 0) << ::testing::PrintToString(notes);
    }
}

// Water and n-hexane at 90 C with methane at 10 C into a drum at 500 kPag, by SRK: the
// two-phase flash takes water and hexane for one liquid, at 57.94 C, and its vapour, flashed on
// its own from its enthalpy, drops water and lands at 92.02 C. The outlets of one flash do not
// leave at two temperatures unsaid: the split names the drum and every outlet's temperature.
// The three-phase flash finds phases that each stand on their own, and nothing is said.
TEST_F(VesselSplitTest, OutletsThatDoNotLeaveAtTheVesselsTemperatureAreNamed) {
    Load({"WATER", "N-HEXANE", "METHANE"});
    MethodFlashK = "SRK";
    MethodFlashH = "SRK";
    const double pAbs = 500 + Patm;
    StreamRec wet = Stream({0.6, 0.4, 0}, 363.15, pAbs), gas = Stream({0, 0, 1}, 283.15, pAbs);
    ASSERT_EQ(Flash(wet), kFlashTrue);
    ASSERT_EQ(Flash(gas), kFlashTrue);
    for (const int16_t three : {0, -1}) {
        SCOPED_TRACE(three);
        NewProject();
        MethodFlashK = "SRK";
        MethodFlashH = "SRK";
        Flash3Phase = three;
        const int32_t a = Line(8, 90, 500, {0.6, 0.4, 0}), b = Line(1, 10, 500, {0, 0, 1});
        P(a).HOut = wet.H;
        P(b).HOut = gas.H;
        const int32_t vap = Line(0), oil = Line(0), wat = Line(0);
        const int32_t v = Vessel({a, b}, {vap, oil, wat}, 500);
        gVessel[v].Number = "D1";
        double err = 0;
        HWB_VesselSplits(err, 2);
        if (three != 0) {
            EXPECT_EQ(VesselOutletsApart(v), "");
            continue;
        }
        EXPECT_EQ(VesselOutletsApart(v),
                  " outlets leave at different temperatures (C): L3 92.02, L4 57.938, L5 57.938, "
                  "against the vessel's 57.938: the phases of its flash do not stand on their "
                  "own.");
        // The run's next start forgets it.
        ForgetBalancedFlows();
        EXPECT_EQ(VesselOutletsApart(v), "");
    }
}

TEST_F(VesselSplitTest, OnlyAcceptedInletsWeighTheFeedEnthalpy) {
    Load({"WATER"});
    const int32_t v = Drum(1000, 10, 1500);
    // A second inlet flowing backwards is logged and left out of the mixture: the feed stays
    // at 1500 kJ/kg instead of being pulled toward this line's 3000 kJ/kg.
    const int32_t back = Line(-5);
    P(back).HOut = 3000;
    gVessel[v].NozIn[2].Line = back;
    double err = 0;
    HWB_VesselSplits(err, 2);
    EXPECT_NEAR(gVessel[v].VF.Calc, 0.36601654353242946, 2e-4);
    EXPECT_EQ(Logged(),
              std::vector<std::string>{"Error! Vessel feed or Mw invalid for HWB. Vessel = " +
                                       gVessel[v].Number});
}

TEST_F(VesselSplitTest, FeedsMixByMolesAndEnergyByMass) {
    Load({"WATER"});
    const int32_t v = Drum(1000, 2, 1000);
    P(feed_).KEOut = 100;  // 2 t/h at 1100 kJ/kg total
    const int32_t second = Line(1);
    P(second).HOut = 2300;  // 1 t/h at 2300
    gVessel[v].NozIn[2].Line = second;
    double err = 0;
    HWB_VesselSplits(err, 2);
    // (2 x 1100 + 1 x 2300) / 3 = 1500 kJ/kg.
    EXPECT_NEAR(gVessel[v].VF.Calc, 0.36601654353242946, 2e-4);

    // Without flow the plain mean of the outlet enthalpies (kinetic energy left out).
    P(feed_).Tot.Flow.Calc = 0;
    P(second).Tot.Flow.Calc = 0;
    P(feed_).HOut = 700;
    HWB_VesselSplits(err, 2);
    EXPECT_NEAR(gVessel[v].VF.Calc, 0.36601654353242946, 2e-4);
}

TEST_F(VesselSplitTest, ErrorSumCountsCompositionChanges) {
    Load({"WATER"});
    Drum(1000, 10, 1500);
    P(vap_).XTot[1] = 1;
    P(liq_).XTot[1] = 0.999;
    double err = 0;
    HWB_VesselSplits(err, 2);
    EXPECT_NEAR(err, 1000, 1e-6);
    HWB_VesselSplits(err, 2);
    EXPECT_NEAR(err, 1000, 1e-6);
}

TEST_F(VesselSplitTest, AllLiquidGivesVapourOutletTheDrumTemperature) {
    Load({"WATER"});
    const int32_t v = Drum(1000, 10, 200);
    P(vap_).FTIn = 3;
    double err = 0;
    HWB_VesselSplits(err, 2);
    EXPECT_EQ(gVessel[v].VF.Calc, 0);
    EXPECT_EQ(P(vap_).FTIn, 1);
    EXPECT_GT(P(vap_).TempIn, 40);
    EXPECT_LT(P(vap_).TempIn, 60);
    EXPECT_EQ(P(liq_).FTIn, 3);
    EXPECT_NEAR(P(liq_).HIn, 200, 0.5);
}

TEST_F(VesselSplitTest, StreamFlashesFillBothEnds) {
    Load({"WATER"});
    const int32_t l = Line(10, 20, 500);
    P(l).Number = "PIPE-1001";
    P(l).TempOut = 180;
    P(l).PresOut = 0;
    double err = 0;
    HWB_VesselSplits(err, 1);
    EXPECT_EQ(P(l).LFIn, 1);
    EXPECT_EQ(P(l).LFOut, 0);
    EXPECT_NEAR(P(l).TempIn, 20, 1e-9);
    EXPECT_GT(P(l).HOut, 2700);
    EXPECT_NEAR(P(l).Tot.MW, 18.015, 0.01);
    EXPECT_GT(P(l).Liq.DenIn, 990);
    EXPECT_EQ(P(l).XTot[1], 1);
}

// The vapour density a line end holds is that of the state the flash wrote beside it, not of
// the one the line held before: wet steam at 1000 kPag has IF97's saturated vapour density, and
// an end without vapour none.
TEST_F(VesselSplitTest, StreamFlashesWriteTheVapourDensityOfTheirState) {
    Load({"WATER"});
    const int32_t l = Line(10, 20, 1000);
    P(l).FTIn = 3;
    P(l).HIn = 2000;
    P(l).Vap.DenIn = P(l).Vap.DenOut = 39.01;  // of an earlier state
    double err = 0;
    HWB_VesselSplits(err, 1);
    const PipeRec& p = P(l);
    ASSERT_GT(p.LFIn, 0);
    ASSERT_LT(p.LFIn, 1);
    const double pMPa = (1000 + Patm) / 1000;
    EXPECT_NEAR(p.Vap.DenIn, 1 / IF97(IF97_Tsat(pMPa), pMPa, 1, kIF97Volume), 0.01);
    EXPECT_NEAR(p.Vap.DenIn, VapDensity(p.Vap.ZIn, p.Vap.MWIn, p.PresIn, p.TempIn), 1e-9);
    EXPECT_EQ(p.LFOut, 1);
    EXPECT_EQ(p.Vap.DenOut, 0);
}

}  // namespace
}  // namespace nolv::test

namespace nolv::test {
namespace {

TEST_F(VesselSplitTest, FailedStreamFlashLeavesTheLineAndNamesIt) {
    Load({"WATER"});
    const int32_t l = Line(10, 20, 500, {0});  // no composition
    P(l).Number = "PIPE-1001";
    P(l).HIn = 123;
    const PipeRec before = P(l);
    const int64_t failedBefore = HWB_FailedFlashes();
    double err = 0;
    EXPECT_EQ(HWB_VesselSplits(err, 1), 0);
    // Both ends counted as failed flashes, which a run's driver does not converge on.
    EXPECT_EQ(HWB_FailedFlashes() - failedBefore, 2);
    EXPECT_EQ(P(l).HIn, before.HIn);
    EXPECT_EQ(P(l).TempIn, before.TempIn);
    EXPECT_EQ(P(l).Tot.MW, before.Tot.MW);
    // The last eight characters of the line number name the stream of each end, and what the
    // balance gave the flash follows.
    const auto log = Logged();
    ASSERT_EQ(log.size(), 4u);
    EXPECT_EQ(log[0].rfind("Error! Stream IPE-1001_In flash failed.", 0), 0u) << log[0];
    EXPECT_EQ(log[1],
              "Stream IPE-1001_In was flashed at 20.0 C and 601.325 kPaa, as the "
              "balance gives it with the line's flow of 10,000.0 kg/h.");
    EXPECT_EQ(log[2].rfind("Error! Stream IPE-1001_Out flash failed.", 0), 0u) << log[2];
    EXPECT_EQ(log[3].rfind("Stream IPE-1001_Out was flashed at ", 0), 0u) << log[3];
}

}  // namespace
}  // namespace nolv::test

namespace nolv::test {
namespace {

// The end states the line-stream flashes set, line by line: every value they write.
std::vector<std::vector<double>> LineEndStates() {
    std::vector<std::vector<double>> s;
    for (int32_t j = 1; j <= nPipe; ++j) {
        const PipeRec& p = gPipe[static_cast<size_t>(j)];
        const auto& l = p.Liq;
        const auto& g = p.Vap;
        std::vector<double> v = {
            p.TempIn,  p.TempOut, p.PresIn, p.PresOut, p.LFIn,   p.LFOut,  p.HIn,     p.HOut,
            p.SIn,     p.SOut,    p.Tot.MW, l.DenIn,   l.DenOut, l.ViscIn, l.ViscOut, l.SurIn,
            l.SurOut,  l.ConIn,   l.ConOut, l.CpIn,    l.CpOut,  l.MWIn,   l.MWOut,   g.ViscIn,
            g.ViscOut, g.MWIn,    g.MWOut,  g.ZIn,     g.ZOut,   g.DenIn,  g.DenOut,  g.KIn,
            g.KOut,    g.ConIn,   g.ConOut, g.CpIn,    g.CpOut};
        for (int k = 1; k <= kMaxComp; ++k)
            v.insert(v.end(), {p.YIn[k], p.YOut[k], p.XIn[k], p.XOut[k]});
        s.push_back(std::move(v));
    }
    return s;
}

// Flashes the line streams of the network together (on four threads, however many cores the
// machine has), then line after line from the same start, and expects the same records and run
// log. Leaves the line-by-line log in gRunLog.
void ExpectTogetherAsLineByLine() {
    const std::vector<PipeRec> start(gPipe.begin(), gPipe.begin() + nPipe + 1);
    double err = 0;
    int64_t failed = HWB_FailedFlashes();
    SetWorkerThreads(4);
    EXPECT_EQ(HWB_VesselSplits(err, 1), 0);
    SetWorkerThreads(0);
    const int64_t failedTogether = HWB_FailedFlashes() - failed;
    const auto together = LineEndStates();
    const std::string togetherLog = gRunLog;

    std::copy(start.begin(), start.end(), gPipe.begin());
    gRunLog.clear();
    // What a stream is told once in a run, this road, a run of its own, is told again.
    const OwnRun lineByLine;
    failed = HWB_FailedFlashes();
    for (int32_t j = 1; j <= nPipe; ++j) {
        HWB_StreamIn(j);
        HWB_StreamOut(j);
    }
    const auto oneByOne = LineEndStates();
    EXPECT_EQ(togetherLog, gRunLog);
    EXPECT_EQ(failedTogether, HWB_FailedFlashes() - failed);
    ASSERT_EQ(together.size(), oneByOne.size());
    // NaN compares unequal to itself: the results are compared as bytes.
    for (size_t j = 0; j < together.size(); ++j)
        EXPECT_EQ(0, std::memcmp(together[j].data(), oneByOne[j].data(),
                                 together[j].size() * sizeof(double)))
            << "line " << j + 1;
}

// The line-stream flashes of many lines (in blocks, on several threads where the machine has
// them) leave the records and the run log exactly as flashing line after line does: water and
// steam ends flashed by temperature or enthalpy, and every seventh line without a composition,
// whose flashes fail with a message.
TEST_F(VesselSplitTest, StreamFlashesOfManyLinesMatchLineByLine) {
    Load({"WATER"});
    for (int32_t i = 0; i < 700; ++i) {
        const int32_t l =
            Line(1 + i % 5, 20 + (i % 40) * 5, 100 + (i % 9) * 150, {i % 7 == 3 ? 0.0 : 1.0});
        P(l).TempOut = 60 + (i % 23) * 8;
        P(l).PresOut = 50 + (i % 11) * 90;
        if (i % 3 == 0) {
            P(l).FTOut = 3;
            P(l).HOut = 300 + (i % 13) * 200;
        }
    }
    const PipeRec line4 = P(4);
    const int64_t failedBefore = HWB_FailedFlashes();
    ExpectTogetherAsLineByLine();
    EXPECT_NE(gRunLog.find("Error! Stream L697_Out flash failed."), std::string::npos);
    EXPECT_NE(gRunLog.find("Stream L697_Out was flashed at "), std::string::npos);
    // Every failed end is counted in its run: both ends of the 100 lines without a composition
    // in this one (the line-by-line road, a run of its own, counted as many).
    EXPECT_EQ(HWB_FailedFlashes() - failedBefore, 200);
    // The flashes did fill the ends (liquid water at 20 C at the first line's inlet).
    EXPECT_NEAR(P(1).HIn, 84, 2);
    EXPECT_EQ(P(4).HIn, line4.HIn);  // no composition: left as it was
}

// The same with hydrocarbons and water by the SRK equation of state, three phases: two- and
// three-phase ends, enthalpy flashes, and lines whose composition does not add up.
TEST_F(VesselSplitTest, SrkThreePhaseStreamFlashesOfManyLinesMatchLineByLine) {
    Load({"WATER", "PROPANE", "N-BUTANE", "N-HEXANE"});
    MethodFlashK = "SRK";
    MethodFlashH = "SRK";
    Flash3Phase = -1;
    for (int32_t i = 0; i < 160; ++i) {
        const double w = 0.05 + (i % 6) * 0.15;  // water
        const double c3 = (1 - w) * (0.2 + (i % 5) * 0.1);
        const double c4 = (1 - w - c3) * 0.5;
        const double c6 = i % 11 == 5 ? 0.5 : 1 - w - c3 - c4;
        const int32_t l = Line(1 + i % 4, 20 + (i % 13) * 15, 200 + (i % 7) * 400, {w, c3, c4, c6});
        P(l).TempOut = 40 + (i % 17) * 10;
        P(l).PresOut = 100 + (i % 9) * 300;
        if (i % 4 == 1) {
            P(l).FTOut = 3;
            P(l).HOut = -2000 + (i % 10) * 300;
        }
    }
    ExpectTogetherAsLineByLine();
    EXPECT_NE(gRunLog.find("Error! Stream L6_In flash failed."), std::string::npos);
    // Some ends hold three phases: water apart from the hydrocarbon liquid.
    int wet = 0;
    for (int32_t j = 1; j <= nPipe; ++j)
        if (P(j).LFIn > 0 && P(j).LFIn < 1 && P(j).XIn[1] > 0.01 && P(j).XIn[4] > 0.01) ++wet;
    EXPECT_GT(wet, 0);
}

// Lines whose ends repeat the inputs of lines in earlier blocks of the pass (a pattern of 37
// lines over 1,100): hydrocarbon ends by SRK, enthalpy flashes, compositions that do not add up
// (failed flashes) and liquids below their freezing point (told for each stream).
TEST_F(VesselSplitTest, EndsLikeThoseOfEarlierBlocksMatchLineByLine) {
    Load({"PROPANE", "N-BUTANE", "N-HEXANE"});
    MethodFlashK = "SRK";
    MethodFlashH = "SRK";
    for (int32_t i = 0; i < 1100; ++i) {
        const int k = i % 37;
        const double c3 = 0.2 + (k % 5) * 0.1;
        const double c4 = (1 - c3) * 0.5;
        const double c6 = k == 11 ? 0.5 : 1 - c3 - c4;
        const double t = k == 5 ? -120 : 20 + (k % 13) * 15;
        const int32_t l = Line(1 + k % 4, t, 200 + (k % 7) * 400, {c3, c4, c6});
        P(l).TempOut = 40 + (k % 17) * 10;
        P(l).PresOut = 100 + (k % 9) * 300;
        if (k % 4 == 1) {
            P(l).FTOut = 3;
            P(l).HOut = -200 + (k % 10) * 60;
        }
    }
    ExpectTogetherAsLineByLine();
    EXPECT_NE(gRunLog.find("Error! Stream L1048_In flash failed."), std::string::npos);
    EXPECT_NE(gRunLog.find("Stream L1042_In"), std::string::npos);
}

// Ends of the same inputs are flashed once, and the others take that result under their own
// names, unless the flash told its stream something or left a tell out because the run had told
// that stream before: here the first line's ends were told they lie below the freezing point in
// an earlier pass, and every line after it, cold alike now, must still be told for itself.
TEST_F(VesselSplitTest, EndsLikeOneToldBeforeInTheRunAreEachToldForThemselves) {
    Load({"N-HEXANE"});
    MethodFlashK = "SRK";
    MethodFlashH = "SRK";
    constexpr int32_t kLines = 70;
    for (int32_t i = 0; i < kLines; ++i) Line(5, i == 0 ? -100 : 20, 500);
    auto toldCold = [this] {
        const std::string log = RawLog();
        size_t told = 0;
        for (size_t at = log.find("below the freezing point"); at != std::string::npos;
             at = log.find("below the freezing point", at + 1))
            ++told;
        return told;
    };
    for (const int threads : {4, 1}) {
        NewRun();
        SetWorkerThreads(threads);
        double err = 0;
        HWB_VesselSplits(err, 1);
        EXPECT_EQ(toldCold(), 2u) << threads;
        // Every line as the first one stands now (its state, its enthalpies), but for its name.
        for (int32_t j = 2; j <= kLines; ++j) {
            const std::string number = P(j).Number;
            P(j) = P(1);
            P(j).Number = number;
        }
        HWB_VesselSplits(err, 1);
        EXPECT_EQ(toldCold(), 2u * (kLines - 1)) << threads;
        // The same state for all: one liquid at -100 C.
        for (int32_t j = 2; j <= kLines; ++j) {
            EXPECT_EQ(P(j).HIn, P(1).HIn) << j;
            EXPECT_EQ(P(j).LFOut, 1) << j;
        }
        for (int32_t j = 2; j <= kLines; ++j) P(j).TempIn = P(j).TempOut = 20;
    }
    SetWorkerThreads(0);
}

// A scripted host that notes the thread of each message box.
class ThreadNotingHost : public ScriptedHost {
  public:
    std::vector<std::thread::id> threads;
    MsgAnswer MsgBox(const std::string& text, MsgButtons buttons, MsgIcon icon,
                     const std::string& title) override {
        threads.push_back(std::this_thread::get_id());
        return ScriptedHost::MsgBox(text, buttons, icon, title);
    }
};

// An end temperature that is no number shows its conversion message from the thread that runs
// the balance (the only one that may show one), once per end, however many threads flash.
TEST_F(VesselSplitTest, StreamConversionMessagesShowFromTheCallingThread) {
    Load({"WATER"});
    for (int32_t i = 0; i < 300; ++i) {
        const int32_t l = Line(1, 20 + i % 50, 300);
        if (i % 2 == 0) P(l).TempIn = std::nan("");
    }
    ThreadNotingHost shown;
    ScopedHost scoped(shown);
    double err = 0;
    HWB_VesselSplits(err, 1);
    ASSERT_EQ(shown.messages.size(), 150u);
    EXPECT_EQ(std::count(shown.threads.begin(), shown.threads.end(), std::this_thread::get_id()),
              150);
}

}  // namespace
}  // namespace nolv::test

namespace nolv::test {
namespace {

// A wet gas of methane, water and n-hexane cooled to 40 C at 1000 kPag, by SRK with no
// interaction coefficient: the two-phase flash takes water and hexane for one liquid (liquid
// fraction 0.162 by mass), where the three-phase flash finds them apart (0.1691, as an SRK
// three-phase flash written apart from the program finds it). Under the two-phase flash each line
// end whose liquid splits so is said once in the run, naming the stream and the setting; under the
// three-phase flash, for a liquid that does not split (no water, or water alone beside the gas) and
// for an end without liquid nothing is said.
TEST_F(VesselSplitTest, ALiquidThatSplitsInTwoIsSaidUnderTheTwoPhaseFlash) {
    Load({"WATER", "METHANE", "N-HEXANE"});
    struct Case {
        const char* name;
        std::initializer_list<double> x;
        double t;
        int16_t three;
        bool said;
    };
    const Case cases[] = {
        {"wet gas at 40 C", {0.08, 0.86, 0.06}, 40, 0, true},
        {"wet gas at 40 C, three-phase flash", {0.08, 0.86, 0.06}, 40, -1, false},
        {"no water", {0, 0.9, 0.1}, 40, 0, false},
        {"water beside methane alone", {0.1, 0.9, 0}, 40, 0, false},
        {"wet gas at 150 C, no liquid", {0.08, 0.86, 0.06}, 150, 0, false},
    };
    double lf[2] = {};  // the wet gas's liquid fraction by the two- and three-phase flash
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        NewProject();
        NewRun();
        MethodFlashK = "SRK";
        MethodFlashH = "SRK";
        Flash3Phase = c.three;
        const int32_t l = Line(10, c.t, 1000, c.x);
        P(l).Number = "G2";
        P(l).FTIn = P(l).FTOut = 1;
        ASSERT_TRUE(HWB_StreamIn(l));
        ASSERT_TRUE(HWB_StreamOut(l));
        gRunLog.clear();
        HWB_NoteTwoLiquids();
        HWB_NoteTwoLiquids();
        std::vector<std::string> want;
        for (const char* end : {"In", "Out"})
            if (c.said)
                want.push_back(std::string("Warning! Stream G2_") + end +
                               " liquid splits into two liquids, which the two-phase flash takes "
                               "as one: \"3 Phase Flash\" is off (Tools > Options, Process).");
        EXPECT_EQ(Logged(), want);
        if (&c - cases > 1) continue;
        lf[c.three != 0] = P(l).LFOut;
    }
    EXPECT_NEAR(lf[1], 0.1691, 0.001);
    EXPECT_GT(std::fabs(lf[0] - lf[1]), 0.004);
}

// Water 0.8 / methanol 0.2 at 10 C and 950 kPag, SRK with no interaction coefficient: the
// two-phase flash called a methanol-rich second liquid its vapour (liquid fraction 0.661, a
// "vapour" of 637.5 kg/m3); it is one liquid now, and the note of the three-phase flash's
// split says that the split of two polar components with no coefficient may be the method's.
// With a coefficient for the pair, or water beside n-hexane (above: the fluid's own split), it
// says no more than the split.
TEST_F(VesselSplitTest, TwoPolarLiquidsWithoutACoefficientAreTheMethodsSplit) {
    const std::string split =
        " liquid splits into two liquids, which the two-phase flash takes as one: \"3 Phase "
        "Flash\" is off (Tools > Options, Process).";
    const std::string method =
        " METHANOL and WATER are polar and have no interaction coefficient: SRK without one may "
        "split liquids that mix in every proportion, so the split may be the method's rather "
        "than the fluid's.";
    for (const double kij : {0.0, -0.08}) {
        SCOPED_TRACE(kij);
        Load({"WATER", "METHANOL"});
        gKij(1, 2) = gKij(2, 1) = kij;
        NewProject();
        NewRun();
        MethodFlashK = "SRK";
        MethodFlashH = "SRK";
        Flash3Phase = 0;
        const int32_t l = Line(10, 10, 950, {0.8, 0.2});
        P(l).Number = "M1";
        P(l).FTIn = P(l).FTOut = 1;
        ASSERT_TRUE(HWB_StreamIn(l));
        EXPECT_EQ(P(l).LFIn, 1);
        gRunLog.clear();
        HWB_NoteTwoLiquids();
        const std::vector<std::string> said = Logged();
        if (kij == 0) {
            EXPECT_EQ(said, (std::vector<std::string>{"Warning! Stream M1_In" + split + method,
                                                      "Warning! Stream M1_Out" + split + method}));
        } else {
            for (const std::string& s : said) EXPECT_EQ(s.find(method), std::string::npos) << s;
        }
    }
}

}  // namespace
}  // namespace nolv::test
