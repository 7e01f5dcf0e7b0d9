/*
 * Checks how a line's diameter is sized from its flow, how neighbouring pipe sizes are proposed
 * and how calculated sizes become inputs. IDfromFlow turns the limits set on a PipeRec into one
 * diameter in metres and leaves the record alone, while LineSizePick looks up the sizes next to
 * the current diameter in gPipeData and writes them back to the record. PipeSetDia works on the
 * global gPipe array after asking the user. The fixture supplies a small pipe table and directs
 * model messages to gRunLog.
 */
#include "hydraulics/models/line_sizing.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "hydraulics/models/flow_common.h"
#include "hydraulics/models/pipe_db.h"
#include "hydraulics/models/pipe_dp.h"
#include "model/globals.h"
#include "model/kinds.h"
#include "model/pipe_rec.h"
#include "platform/host.h"
#include "shared/run_log.h"

namespace nolv {
namespace {

class LineSizing : public ::testing::Test {
  protected:
    void SetUp() override {
        saved_ = gRunning;
        gRunning = -1;
        gRunLog.clear();
        Patm = 101.325;
        MethodCompFlow = "Isothermal";
        MethodTwoPhaseFlow = "Homogeneous";
        MethoddPAccel = "None";
        MethodFit = "Crane";
        MethodfT = -1;
        // One material, schedule 40, inside diameters in mm.
        savedDB_ = gPipeData;
        // Record 0 stays blank and the material goes in record 1; rows and schedule columns are
        // filled from index 1 as well.
        gPipeData.assign(2, PipeDataRec{});
        PipeDataRec& s = gPipeData[1];
        s.Mat = "Steel";
        s.Units = "mm";
        s.Sch[1] = "40";
        const char* nom[] = {"2", "3", "4", "6", "8"};
        const double id[] = {52.5, 77.9, 102.3, 154.1, 202.7};
        for (int r = 0; r < 5; ++r) {
            s.Nom[r + 1] = nom[r];
            s.IDTab[r + 1][1] = id[r];
            s.OD[r + 1] = id[r] + 10;
        }
    }
    void TearDown() override {
        gRunning = saved_;
        gRunLog.clear();
        gPipeData = savedDB_;
    }
    int16_t saved_ = 0;
    std::vector<PipeDataRec> savedDB_;
};

// Builds a full-bore liquid line with the flow and diameter given. No sizing limit is set, so each
// test switches on just the ones it needs, and the material and schedule match the fixture's
// table.
PipeRec WaterLine(double w, double d) {
    PipeRec line;
    line.Tot.Flow.Calc = w;
    line.LFAvg = 1;
    line.Liq.DenAvg = line.Tot.DenAvg = line.Tot.DenIn = line.Tot.DenOut = 1000;
    line.Liq.ViscAvg = line.Tot.Visc = 1;
    line.Geom.ID.Calc = line.Geom.IDH.Calc = d;
    line.Geom.Eps.Calc = 4.57e-5;
    line.Geom.Len = 100;
    line.Geom.Fac = 1;
    line.Geom.Mat = "Steel";
    line.Geom.Sch = "40";
    line.SizOpt = "Max";
    return line;
}

TEST_F(LineSizing, VelocityAndCoefficientLimits) {
    PipeRec line = WaterLine(36, 0.1);
    line.SizVelMax = 2;
    // The diameter squared is 0.3537 * flow / (density * velocity): 12.73 / 2000 gives 0.0798 m.
    EXPECT_NEAR(IDfromFlow(line), std::sqrt(0.3537 * 36 / 2000), 1e-12);
    EXPECT_NEAR(IDfromFlow(line), 0.0798, 1e-4);
    // Coefficient 120: 3.79 m/s for water, 120 m/s for a gas of 1 kg/m3.
    line.SizVelMax = 0;
    line.SizVCMax = 120;
    EXPECT_NEAR(IDfromFlow(line), std::sqrt(0.3537 * 36 / (1000 * 120 / std::sqrt(1000.0))), 1e-12);
    line.Tot.DenAvg = 1;
    EXPECT_NEAR(IDfromFlow(line), std::sqrt(0.3537 * 36 / 120), 1e-12);
    // The largest of the maximum-limit diameters.
    line.Tot.DenAvg = 1000;
    // The velocity limit needs 0.160 m and the coefficient only 0.058 m; the larger bore keeps
    // both within their maximum.
    line.SizVelMax = 0.5;
    EXPECT_NEAR(IDfromFlow(line), std::sqrt(0.3537 * 36 / 500), 1e-12);
    // Minimum limits: the smaller of the two.
    line.SizOpt = "Min";
    // The maximum limits are still set but no longer count under "Min". A velocity of 1 m/s allows
    // 0.113 m and the coefficient 0.201 m, so the smaller bore keeps both above their minimum.
    line.SizVelMin = 1;
    line.SizVCMin = 10;  // 0.316 m/s for water
    EXPECT_NEAR(IDfromFlow(line), std::sqrt(0.3537 * 36 / 1000), 1e-12);
    // A limit of zero is left out of the choice, which leaves the 0.201 m of the coefficient.
    line.SizVelMin = 0;
    EXPECT_NEAR(IDfromFlow(line), std::sqrt(0.3537 * 36 / (1000 * 10 / std::sqrt(1000.0))), 1e-12);
    EXPECT_TRUE(gRunLog.empty());
}

// Four steps of D * (dP / limit)^0.2 land on the root of dP100(D) = limit, found here by
// bisection with the line's own pressure drop.
TEST_F(LineSizing, PressureDropLimitConvergesToRoot) {
    for (double start : {0.05, 0.1, 0.3}) {
        PipeRec line = WaterLine(36, start);
        line.SizDPL = 22.6;
        const double d = IDfromFlow(line);
        double lo = 0.01, hi = 1;
        for (int i = 0; i < 100; ++i) {
            // Pressure drop falls as the bore grows, so a drop above the limit means the root lies
            // at a larger diameter and lo moves up. A hundred halvings narrow the bracket to the
            // precision of a double.
            const double mid = (lo + hi) / 2;
            (PipeW2(line, mid, mid, "dP100") > 22.6 ? lo : hi) = mid;
        }
        EXPECT_NEAR(d, lo, 1e-3 * lo) << start;
        EXPECT_EQ(line.Geom.ID.Calc, start);  // writes nothing
    }
}

TEST_F(LineSizing, OutOfRange) {
    PipeRec line = WaterLine(36, 0.1);
    // Without limits "Max" has no diameter to take the largest of and ends at the 1 mm floor;
    // "Min" below ends at the 10 m ceiling for the same reason.
    EXPECT_EQ(IDfromFlow(line), 0.001);
    EXPECT_EQ(gRunLog, "\r\nLine size below minimum. Review input. Use 1 mm min.");
    gRunLog.clear();
    line.SizOpt = "Min";
    EXPECT_EQ(IDfromFlow(line), 10);
    EXPECT_EQ(gRunLog, "\r\nLine size out of range. Review input. Use 10 m max.");
    gRunLog.clear();
    // The ceiling itself counts as out of range: the diameter is unchanged at 10 m, but the
    // message still appears.
    line.SizVelMin = 0.3537 * 36 / 1000 / 100;  // exactly 10 m
    EXPECT_EQ(IDfromFlow(line), 10);
    EXPECT_EQ(gRunLog, "\r\nLine size out of range. Review input. Use 10 m max.");
    gRunLog.clear();
    // No flow under a pressure-drop limit: the steps end at 1 mm, without a message.
    line = WaterLine(0, 0.1);
    // The fresh record is back on "Max" with no velocity limit, so only the pressure drop decides
    // here.
    line.SizDPL = 22.6;
    EXPECT_EQ(IDfromFlow(line), 0.001);
    EXPECT_TRUE(gRunLog.empty()) << gRunLog;
}

TEST_F(LineSizing, NextLargerAndSmallerSizes) {
    // 0.1023 m is the table's 102.3 mm, nominal size 4, so the neighbours are 6 and 3.
    PipeRec line = WaterLine(36, 0.1023);
    LineSizePick(line);
    EXPECT_EQ(line.SizeLarge, "6");
    EXPECT_NEAR(line.VelLarge, Velocity(36, 1000, 0.1541), 1e-12);
    EXPECT_NEAR(line.DPLLarge, PipeW2(line, 0.1541, 0.1541, "dP100"), 1e-12);
    EXPECT_EQ(line.SizeSmall, "3");
    EXPECT_NEAR(line.VelSmall, Velocity(36, 1000, 0.0779), 1e-12);
    EXPECT_GT(line.DPLSmall, line.DPLLarge);

    // At the largest size: nothing larger, without a message; at the smallest: itself.
    line.Geom.ID.Calc = 0.2027;
    LineSizePick(line);
    // The same record still held "6" from the first pick, so this also shows that an old proposal
    // is erased.
    EXPECT_EQ(line.SizeLarge, "");
    EXPECT_EQ(line.DPLLarge, 0);
    EXPECT_EQ(line.VelLarge, 0);
    EXPECT_EQ(line.SizeSmall, "6");
    line.Geom.ID.Calc = 0.0525;
    LineSizePick(line);
    EXPECT_EQ(line.SizeSmall, "2");
    EXPECT_EQ(line.SizeLarge, "3");
    EXPECT_TRUE(gRunLog.empty()) << gRunLog;

    // A line given by its inside diameter only has its proposals cleared.
    line.Geom.Sch = "ID";
    LineSizePick(line);
    EXPECT_EQ(line.SizeLarge, "");
    EXPECT_EQ(line.SizeSmall, "");
    EXPECT_EQ(line.DPLSmall, 0);
    EXPECT_EQ(line.VelSmall, 0);
}

TEST_F(LineSizing, SetAndClearDiameters) {
    // The fixture does not save the pipe array, its count or the dirty flag, so this test puts
    // them back itself at the end.
    const RecordArray<PipeRec> savedPipes = gPipe;
    const int32_t savedN = nPipe, savedDirty = gDirty;
    gPipe.assign(3, PipeRec{});
    nPipe = 2;
    // The first text is the input and the second the calculated size. Index 0 is a template, and
    // the nPipe lines start at 1.
    gPipe[0].Geom.Dia = {"", "T"};
    gPipe[1].Geom.Dia = {"", "4"};
    gPipe[2].Geom.Dia = {"3", "6"};
    gDirty = 0;

    ScriptedHost h;
    ScopedHost scope(h);
    // One answer is used for each question, in this order.
    h.script = {MsgAnswer::No, MsgAnswer::Yes, MsgAnswer::Yes};
    PipeSetDia(-1);  // No
    EXPECT_EQ(gPipe[1].Geom.Dia.Input, "");
    EXPECT_EQ(gDirty, 0);
    PipeSetDia(-1);  // Yes
    // The refused call asked its question too, so there are two messages by now.
    ASSERT_EQ(h.messages.size(), 2u);
    EXPECT_EQ(h.messages[1].text, "Set all pipe diameters to current calculated sizes ?");
    EXPECT_EQ(h.messages[1].buttons, MsgButtons::YesNo);
    EXPECT_EQ(gPipe[1].Geom.Dia.Input, "4");
    // An input already given, "3" here, is overwritten as well, not just empty ones.
    EXPECT_EQ(gPipe[2].Geom.Dia.Input, "6");
    EXPECT_EQ(gPipe[0].Geom.Dia.Input, "");  // the template stays
    EXPECT_EQ(gDirty, -1);
    gDirty = 0;
    PipeSetDia(0);  // Yes
    EXPECT_EQ(h.messages[2].text, "Clear all pipe diameters to size them in the next run ?");
    EXPECT_EQ(gPipe[1].Geom.Dia.Input, "");
    EXPECT_EQ(gPipe[2].Geom.Dia.Input, "");
    EXPECT_EQ(gDirty, -1);
    // An argument other than -1 or 0, such as this 1, asks nothing, so the count stays at three.
    PipeSetDia(1);
    EXPECT_EQ(h.messages.size(), 3u);

    gPipe = savedPipes;
    nPipe = savedN;
    gDirty = savedDirty;
}

}  // namespace
}  // namespace nolv
