#include "hydraulics/solver/final_results.h"

#include <gtest/gtest.h>

#include <string>

#include "hydraulics/models/control_valve.h"
#include "hydraulics/solver/property_update.h"
#include "model/comp_rec.h"
#include "model/globals.h"
#include "model/kinds.h"
#include "model/new_project.h"
#include "model/pipe_rec.h"
#include "model/pump_rec.h"
#include "model/valve_rec.h"
#include "platform/host.h"
#include "shared/run_log.h"

namespace nolv {
namespace {

class FinalResultsTest : public ::testing::Test {
  protected:
    void SetUp() override {
        NewProject();
        Patm = 101.325;
        gRunning = -1;
        gRunLog.clear();
        for (int i = 0; i < 2; ++i) {
            int32_t l = AddItem(Kind::Pipe);
            PipeRec& p = gPipe[l];
            p.Geom.Sch = "ID";
            p.Geom.ID.Input = "0.1";
            p.Tot.Flow.Calc = 36;
            p.PresIn = 500 - 100 * i;
            p.PresOut = 450 - 100 * i;
        }
        v_ = AddItem(Kind::Valve);
        ValveRec& v = gValve[v_];
        v.Number = "V1";
        v.NozIn.Line = 1;
        v.NozOut.Line = 2;
        v.Dia = "Inlet line";
        v.Type = "Linear";
        v.Pin.Calc = 450;
        v.Pout.Calc = 400;
        v.DP.Calc = 50;
        Hydr_UpdateProperties(1, 1);
    }
    void TearDown() override {
        gRunning = 0;
        gRunLog.clear();
    }
    int32_t v_ = 0;
    ScriptedHost host_;
    ScopedHost scope_{host_};
};

TEST_F(FinalResultsTest, ValveCvAndOpeningByWhatIsGiven) {
    ValveRec& v = gValve[v_];
    const double needed = ValveCv(v, 1);
    ASSERT_GT(needed, 0);

    // Neither opening nor Cv: fully open at the Cv needed.
    v.Open.Input = "";
    v.Cv.Input = "";
    HydrResulFinalSub(1);
    EXPECT_EQ(v.OpenCv, 100);
    EXPECT_NEAR(v.Cv.Calc, needed, 1e-9 * needed);
    EXPECT_NEAR(v.Open.Calc, 100, 1e-9);

    // A Cv list gives its first entry in every case.
    v.Cv.Input = "120;150";
    HydrResulFinalSub(2);
    EXPECT_EQ(v.Cv.Calc, 120);
    EXPECT_NEAR(v.OpenCv, 100 * ValveCv(v, 2) / 120, 1e-9);

    // A Cv of 0 faults on its division: reported, the opening keeps its value.
    const double before = v.OpenCv;
    v.Cv.Input = "0";
    HydrResulFinalSub(1);
    EXPECT_EQ(v.OpenCv, before);
    EXPECT_NE(gRunLog.find("Error! In HydrResulFinalSub = 11"), std::string::npos);
}

TEST_F(FinalResultsTest, PermanentDropWarnsOnDensityDifference) {
    struct Case {
        double inletDen;
        bool warns;
    };
    for (const Case c : {Case{950, true}, Case{980, false}}) {
        gRunLog.clear();
        ValveRec& v = gValve[v_];
        v.RefLine = 2;
        gPipe[2].Tot.DenAvg = 1000;
        gPipe[1].Tot.DenAvg = c.inletDen;
        HydrResulFinalSub(1);
        EXPECT_EQ(gRunLog.find("Warning! Valve V1 permanent dP calc requires constant density.") !=
                      std::string::npos,
                  c.warns)
            << c.inletDen;
    }
    gValve[v_].RefLine = 0;
    HydrResulFinalSub(1);
    EXPECT_EQ(gValve[v_].DPPerm, 0);
}

TEST_F(FinalResultsTest, PermanentDropOfEqualLinesIsThePressureDifference) {
    // Same flow, diameter and density on both lines, no elevation: only the pressures count.
    ValveRec& v = gValve[v_];
    v.RefLine = 2;
    HydrResulFinalSub(1);
    EXPECT_NEAR(v.DPPerm, gPipe[2].PresIn - v.Pin.Calc, 1e-9);
}

TEST_F(FinalResultsTest, ErrorColourOfLinesBecomesTheNormalColour) {
    ColourOnStart = 0x123456;
    gPipe[1].Color = ColourOnError;
    gPipe[2].Color = 0x00FF00;
    HydrResulFinalSub(1);
    EXPECT_EQ(gPipe[1].Color, 0x123456);
    EXPECT_EQ(gPipe[2].Color, 0x00FF00);
    EXPECT_GT(gPipe[1].VelAvg, 0);
    EXPECT_GT(gPipe[1].DPL, 0);
}

TEST_F(FinalResultsTest, TypicalPumpCurveOnlyInCaseOne) {
    int32_t p = AddItem(Kind::Pump);
    PumpRec& r = gPump[p];
    r.Number = "P1";
    r.NozIn.Line = 1;
    r.NozOut.Line = 2;
    r.CurC1 = 1;
    r.DP.Calc = 300;
    r.CurQ[1].Input = "marker";
    Hydr_UpdateProperties(1, 2);
    HydrResulFinalSub(2);
    EXPECT_EQ(r.CurQ[1].Input, "marker");
    Hydr_UpdateProperties(1, 1);
    HydrResulFinalSub(1);
    EXPECT_NE(gRunLog.find("Case 1 Generate typical pump curve for Pump P1"), std::string::npos);
    EXPECT_EQ(r.CurNP, 10);
    EXPECT_NE(r.CurQ[1].Input, "marker");
    // Stored with at most three decimals.
    for (int j = 1; j <= 10; ++j) {
        const std::string& t = r.CurH[j].Input;
        size_t dot = t.find('.');
        EXPECT_TRUE(dot == std::string::npos || t.size() - dot - 1 <= 3) << t;
    }
}

// A pump or compressor whose curve the case takes nothing from is told so in the run log, and
// a rise not taken from the curve is held to it there as in the report. The curve, 0 m3/h at
// 50 m to 100 m3/h at 30 m, gives 40 m at 50 m3/h by hand; the machine works at 30 m there,
// 25 % below.
TEST_F(FinalResultsTest, MachineCurveNotUsedIsSaidAndItsHeadHeldToIt) {
    const int32_t pump = AddItem(Kind::Pump), comp = AddItem(Kind::Comp);
    struct Case {
        const char* name;
        Kind kind;
        const char *dp, *eff, *npshr;
        int32_t points, caseNo;
        bool unusedSaid, offSaid;
    };
    const Case cases[] = {
        {"fixed rise", Kind::Pump, "300", "", "", 2, 1, true, true},
        {"rise from the curve", Kind::Pump, "C", "", "", 2, 1, false, false},
        {"efficiency from the curve", Kind::Pump, "300", "c", "", 2, 1, false, true},
        {"NPSH required from the curve in case 1", Kind::Pump, "300", "", "C;", 2, 1, false, true},
        {"and none from it in case 2", Kind::Pump, "300", "", "C;", 2, 2, true, true},
        {"one point is no curve", Kind::Pump, "300", "", "", 1, 1, false, false},
        {"compressor, fixed rise", Kind::Comp, "300", "", "", 2, 1, true, true},
        {"compressor, rise from the curve", Kind::Comp, "C", "", "", 2, 1, false, false},
        {"compressor, efficiency from the curve in case 2", Kind::Comp, "300", ";C", "", 2, 2,
         false, true},
        {"compressor, one point is no curve", Kind::Comp, "300", "", "", 1, 1, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto setCurve = [&](auto& r) {
            r.NozIn.Line = 1;
            r.NozOut.Line = 2;
            r.DP.Input = c.dp;
            r.CurNP = c.points;
            r.CurQ[1].Input = "0", r.CurH[1].Input = "50";
            r.CurQ[2].Input = "100", r.CurH[2].Input = "30";
        };
        PumpRec& p = gPump[static_cast<size_t>(pump)];
        CompRec& k = gComp[static_cast<size_t>(comp)];
        p.Number = "P1";
        k.Number = "K1";
        setCurve(p);
        setCurve(k);
        p.EffP.Input = c.eff;
        p.NPSHR.Input = c.npshr;
        k.EffC.Input = c.eff;
        // The other machine has no curve of its own.
        (c.kind == Kind::Pump ? k.CurNP : p.CurNP) = 0;
        Hydr_UpdateProperties(1, c.caseNo);
        p.QAct = 50;
        p.HAct = 30;
        k.QAct.Calc = 50;
        k.HAct = 30;
        gRunLog.clear();
        HydrResulFinalSub(c.caseNo);
        const std::string machine = c.kind == Kind::Pump ? "Pump P1" : "Compressor K1";
        const std::string unused =
            "Info ! " + machine + " curve not used: its " +
            (c.kind == Kind::Pump ? "dP, efficiency and NPSHR" : "dP and efficiency") +
            " are not C in this case.";
        const std::string off = "Warning! " + machine +
                                " operating head lies 25.0 % below its curve at 50.0 m3/h (m) = "
                                "30.0  40.0";
        EXPECT_EQ(gRunLog.find(unused) != std::string::npos, c.unusedSaid) << gRunLog;
        EXPECT_EQ(gRunLog.find(off) != std::string::npos, c.offSaid) << gRunLog;
        EXPECT_EQ(gRunLog.find(c.kind == Kind::Pump ? "Compressor K1" : "Pump P1"),
                  std::string::npos)
            << gRunLog;
    }
}

}  // namespace
}  // namespace nolv
