#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "hydraulics/models/pipe_db.h"
#include "hydraulics/solver/input_bounds.h"
#include "hydraulics/solver/network_check.h"
#include "model/new_project.h"
#include "model/project.h"
#include "platform/host.h"
#include "shared/run_log.h"
#include "shared/units.h"

namespace nolv {
namespace {

class InputBoundsTest : public ::testing::Test {
protected:
    void SetUp() override {
        NewProject();
        gRunning = -1;
        gRunLog.clear();
        // A pipe database of one size: steel 4 inch in schedule 40.
        gPipeData.assign(2, PipeDataRec{});
        PipeDataRec& steel = gPipeData[1];
        steel.Mat = "Steel";
        steel.E = 4.57e-5;
        steel.Units = "mm";
        steel.Nom[1] = "4";
        steel.Sch[1] = "40";
        steel.OD[1] = 114.3;
        steel.IDTab[1][1] = 102.26;
        // feed -> L1 -> valve V1 -> L2 -> product, every port connected.
        int32_t l1 = AddItem(Kind::Pipe), l2 = AddItem(Kind::Pipe);
        gPipe[l1].Number = "L1";
        gPipe[l2].Number = "L2";
        int32_t f = AddItem(Kind::Feed);
        gFeed[f].Number = "F1";
        gFeed[f].Noz.Line = l1;
        int32_t v = AddItem(Kind::Valve);
        gValve[v].Number = "V1";
        gValve[v].NozIn.Line = l1;
        gValve[v].NozOut.Line = l2;
        int32_t p = AddItem(Kind::Prod);
        gProd[p].Number = "P1";
        gProd[p].Noz.Line = l2;
    }
    void TearDown() override {
        gRunning = 0;
        gRunLog.clear();
        gPipeData = savedPipeData_;
        gCaseNo = savedCaseNo_;
    }
    std::vector<PipeDataRec> savedPipeData_ = gPipeData;
    std::string savedCaseNo_ = gCaseNo;
    ScriptedHost host_;
    ScopedHost scope_{host_};
};

// Each value that no input dialog accepts refuses the run with one message naming the item,
// its number and the field, and paints the item like the other check faults.
TEST_F(InputBoundsTest, MeaninglessValueRefusesTheRun) {
    struct Case {
        std::function<void()> set;
        std::string message;
        std::function<int32_t()> colour;
    };
    auto line2 = [] { return gPipe[2].Color; };
    const Case cases[] = {
        {[] { gPipe[2].Geom.Len = -5; }, "Error! Line L2 length is invalid (-5).", line2},
        {[] { gPipe[2].Geom.Len = 0; }, "Error! Line L2 length is invalid (0).", line2},
        {[] { gPipe[2].Geom.Fac = -1; }, "Error! Line L2 length factor is invalid (-1).", line2},
        {[] { gPipe[2].Geom.Fac = 0; }, "Error! Line L2 length factor is invalid (0).", line2},
        {[] { gPipe[2].Geom.Dia.Input = "13"; },
         "Error! Line L2 size 13 schedule 40 is not in the pipe database.", line2},
        {[] { gPipe[2].Geom.Sch = "80"; },
         "Error! Line L2 size 4 schedule 80 is not in the pipe database.", line2},
        {[] {
             gPipe[2].Geom.Sch = "ID";
             gPipe[2].Geom.ID.Input = "1e300";
         },
         "Error! Line L2 inside diameter is invalid (1E+300).", line2},
        {[] {
             gPipe[2].Geom.Sch = "ID";
             gPipe[2].Geom.ID.Input = "0.1";
             gPipe[2].Geom.IDH.Input = "0";
         },
         "Error! Line L2 hydraulic diameter is invalid (0).", line2},
        // A material the database lacks keeps the diameter the line holds.
        {[] { gPipe[2].Geom.Mat = "Unobtainium"; }, "Error! Line L2 inside diameter is invalid (0).", line2},
        {[] { gPipe[2].Geom.Eps.Input = "-0.001"; }, "Error! Line L2 roughness is invalid (-0.001).", line2},
        {[] { gPipe[2].Liq.ViscIn = 0; }, "Error! Line L2 inlet liquid viscosity is invalid (0).", line2},
        {[] { gPipe[2].LFIn = 0; }, "Error! Line L2 inlet vapour viscosity is invalid (0).", line2},
        {[] {
             gPipe[2].OutIn = 0;
             gPipe[2].LFOut = 0.5;
             gPipe[2].Vap.ViscOut = 0.01;
             gPipe[2].Vap.ZOut = 1;
         },
         "Error! Line L2 outlet vapour molecular weight is invalid (0).", line2},
        {[] { gFeed[1].Pin.Input = "1e30"; }, "Error! Feed F1 pressure of case 1 is invalid (1E+30).",
         [] { return gFeed[1].Color; }},
        {[] {
             gCaseNo = "1;2";
             gFeed[1].Pin.Input = "500;-200";
         },
         "Error! Feed F1 pressure of case 2 is invalid (-200).", [] { return gFeed[1].Color; }},
        {[] { gProd[1].Pout.Input = "2e6"; }, "Error! Product P1 pressure of case 1 is invalid (2E+06).",
         [] { return gProd[1].Color; }},
        {[] { gPipe[2].Geom.Fit.Count[7] = -2; }, "Error! Line L2 fitting count 7 is invalid (-2).", line2},
        {[] { gPipe[2].LFIn = 1.5; }, "Error! Line L2 inlet liquid fraction is invalid (1.5).", line2},
        {[] { gPipe[2].LFOut = -0.1; }, "Error! Line L2 outlet liquid fraction is invalid (-0.1).", line2},
        {[] { gPipe[2].Liq.DenIn = -1000; }, "Error! Line L2 inlet liquid density is invalid (-1000).", line2},
        {[] { gPipe[2].Vap.ViscOut = -0.01; }, "Error! Line L2 outlet vapour viscosity is invalid (-0.01).", line2},
        {[] { gValve[1].Elev = 1e300; }, "Error! Valve V1 elevation is invalid (1E+300).",
         [] { return gValve[1].Color; }},
        {[] { gFeed[1].Noz.RelElev = -100000; }, "Error! Feed F1 nozzle elevation is invalid (-1E+05).",
         [] { return gFeed[1].Color; }},
        {[] { gValve[1].NozOut.RelElev = 2e5; }, "Error! Valve V1 outlet elevation is invalid (2E+05).",
         [] { return gValve[1].Color; }},
    };
    for (const Case& c : cases) {
        TearDown();
        SetUp();
        c.set();
        std::string msg;
        CheckNetwork(msg, 1);
        EXPECT_EQ(msg, c.message);
        EXPECT_EQ(c.colour(), ColourOnError) << c.message;
    }
}

// A nozzle of a multi-port item is named by its number; the first fault found is the one told.
TEST_F(InputBoundsTest, NozzleElevationOfAMultiPortItemNamesTheNozzle) {
    int32_t j = AddItem(Kind::Junc);
    gJunc[j].Number = "J1";
    gJunc[j].NozIn[3].RelElev = -2e5;
    gJunc[j].NozOut[1].RelElev = 3e5;
    std::string msg;
    EXPECT_FALSE(CheckInputBounds(msg));
    EXPECT_EQ(msg, "Error! Junction J1 inlet elevation 3 is invalid (-2E+05).");
    EXPECT_EQ(gJunc[j].Color, ColourOnError);
}

TEST_F(InputBoundsTest, AtmosphericPressureMustBePositive) {
    for (double patm : {0.0, -101.325}) {
        Patm = patm;
        std::string msg;
        CheckNetwork(msg, 1);
        EXPECT_EQ(msg, "Error! Atmospheric pressure is invalid (" + std::string(patm == 0 ? "0" : "-101.325") + ").");
    }
    Patm = 101.325;
}

// Values at the edges of what the dialogs accept still run: a line without length has the
// resistance of its fittings, a phase the line does not carry needs no properties, and in a
// run with the balance the properties come from the flashes.
TEST_F(InputBoundsTest, EdgeValuesPass) {
    gPipe[1].Geom.Len = 0;
    gPipe[1].Geom.Fit.Count[7] = 2;  // elbows
    gPipe[1].LFIn = 0;
    gPipe[1].Vap.ViscIn = 0.011;
    gPipe[1].Vap.MWIn = 16;
    gPipe[1].Vap.ZIn = 1;
    gPipe[1].LFOut = 1;
    gPipe[2].Geom.Fit.Count[3] = 0;
    gPipe[2].Geom.Sch = "ID";
    gPipe[2].Geom.ID.Input = "10";
    gPipe[2].Geom.Eps.Input = "0";
    gValve[1].Elev = 99999;
    gFeed[1].Noz.RelElev = -99999;
    gFeed[1].Pin.Input = "1000000";
    gProd[1].Pout.Input = "-101.3;E";
    std::string msg = "kept";
    CheckNetwork(msg, 1);
    EXPECT_EQ(msg, "kept");
    gPipe[2].Liq.ViscIn = 0;
    CheckNetwork(msg, 3);
    EXPECT_EQ(msg, "kept");
}

}  // namespace
}  // namespace nolv
