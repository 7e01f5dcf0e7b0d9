#include "hydraulics/solver/network_check.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "hydraulics/models/pipe_db.h"
#include "model/check_rec.h"
#include "model/comp_rec.h"
#include "model/expand_rec.h"
#include "model/feed_rec.h"
#include "model/fo_rec.h"
#include "model/globals.h"
#include "model/hx_rec.h"
#include "model/junc_rec.h"
#include "model/kinds.h"
#include "model/misc_rec.h"
#include "model/new_project.h"
#include "model/pipe_rec.h"
#include "model/pump_rec.h"
#include "model/tee_rec.h"
#include "model/valve_rec.h"
#include "model/vessel_rec.h"
#include "platform/host.h"
#include "shared/run_log.h"

namespace nolv {
namespace {

std::string Loose(const std::string& line) {
    return "Error! Line " + line + " inlet or outlet is not connected to equipment.";
}

class NetworkCheckTest : public ::testing::Test {
  protected:
    void SetUp() override {
        NewProject();
        gRunning = -1;
        gRunLog.clear();
    }
    void TearDown() override {
        gRunning = 0;
        gRunLog.clear();
    }
    // A line of the template's size, with the inside diameter the run would use (no pipe
    // database is loaded here).
    int32_t AddLine() {
        const int32_t l = AddItem(Kind::Pipe);
        gPipe[l].Geom.ID.Calc = 0.1023;
        return l;
    }
    // feed -> L1 -> valve -> L2 -> product, every port connected.
    void ValveNetwork() {
        int32_t l1 = AddLine(), l2 = AddLine();
        gFeed[AddItem(Kind::Feed)].Noz.Line = l1;
        int32_t v = AddItem(Kind::Valve);
        gValve[v].Number = "V1";
        gPipe[l1].Number = "L1";
        gPipe[l2].Number = "L2";
        gValve[v].NozIn.Line = l1;
        gValve[v].NozOut.Line = l2;
        gProd[AddItem(Kind::Prod)].Noz.Line = l2;
    }
    std::string Check(int32_t mode = 1) {
        std::string msg;
        CheckNetwork(msg, mode);
        return msg;
    }
    ScriptedHost host_;
    ScopedHost scope_{host_};
};

TEST_F(NetworkCheckTest, SoundNetworkLeavesMessageAndMarksEveryLineEnd) {
    ValveNetwork();
    std::string msg = "kept";
    CheckNetwork(msg, 1);
    EXPECT_EQ(msg, "kept");
    for (int32_t i = 1; i <= nPipe; ++i) {
        EXPECT_EQ(gPipe[i].FreeIn, 0);
        EXPECT_EQ(gPipe[i].FreeOut, 0);
    }
}

TEST_F(NetworkCheckTest, FirstFaultIsReportedAndItsItemPainted) {
    struct Case {
        const char* name;
        std::function<void()> build;
        std::string message;
        std::function<int32_t()> colour;  // colour of the item that must be painted
    };
    const Case cases[] = {
        {"valve without outlet line",
         [&] {
             ValveNetwork();
             gValve[1].NozOut.Line = 0;
         },
         "Error! Valve V1 has no inlet/outlet line.\r\n" + Loose("L2"),
         [] { return gValve[1].Color; }},
        {"reducer without a port",
         [&] {
             ValveNetwork();
             int32_t e = AddItem(Kind::Expand);
             gExpand[e].Number = "R7";
             gExpand[e].NozIn.Line = AddLine();
         },
         "Error! Expander/Reducer R7 has no inlet/outlet.\r\n" + Loose("L3"),
         [] { return gExpand[1].Color; }},
        {"junction with one line",
         [&] {
             ValveNetwork();
             int32_t j = AddItem(Kind::Junc);
             gJunc[j].Number = "J1";
             gJunc[j].NozIn[1].Line = AddLine();
         },
         "Error! Junction J1 has less than 2 lines.\r\n" + Loose("L3"),
         [] { return gJunc[1].Color; }},
        {"junction with a line on inlet 1 and outlet 3",
         [&] {
             ValveNetwork();
             int32_t j = AddItem(Kind::Junc), l = AddLine();
             gJunc[j].Number = "J1";
             gJunc[j].NozIn[1].Line = l;
             gJunc[j].NozOut[3].Line = l;
         },
         "Error! Junction J1 has same inlet and outlet line.", [] { return gJunc[1].Color; }},
        {"line end touching no item",
         [&] {
             ValveNetwork();
             int32_t l = AddLine();
             gPipe[l].Number = "L9";
             gValve[1].NozOut.Line = l;  // L2's inlet end is now free
         },
         Loose("L2"), [] { return gPipe[2].Color; }},
        {"line inlet end claimed by two items",
         [&] {
             ValveNetwork();
             int32_t f = AddItem(Kind::Feed);
             gFeed[f].Noz.Line = 1;
         },
         "Error! Line L1 inlet is connected to more than one item: Feed F1 and Feed F2.",
         [] { return gPipe[1].Color; }},
        {"line outlet end claimed by two items",
         [&] {
             ValveNetwork();
             int32_t p = AddItem(Kind::Prod);
             gProd[p].Noz.Line = 2;
         },
         "Error! Line L2 outlet is connected to more than one item: Product TK1 and Product TK2.",
         [] { return gPipe[2].Color; }},
        // A valve drawn backwards: both its lines' ends are claimed twice; the valve is at
        // fault, named with what it should take, and painted.
        {"valve connected backwards between a feed and a product",
         [&] {
             ValveNetwork();
             std::swap(gValve[1].NozIn.Line, gValve[1].NozOut.Line);
         },
         "Error! Valve V1 is connected backwards: its outlet takes line L1, which starts at "
         "Feed F1, and its inlet line L2, which ends at Product TK1. Its inlet should take L1 and "
         "its outlet L2.",
         [] { return gValve[1].Color; }},
        {"exchanger connected backwards between a junction and a check valve",
         [&] {
             ValveNetwork();
             // L2 now runs to a junction, which sends L3 through an exchanger (drawn
             // backwards) and L4 through a check valve to the product.
             const int32_t j = AddItem(Kind::Junc), l3 = AddLine(), l4 = AddLine(), l5 = AddLine();
             gPipe[l3].Number = "L3", gPipe[l4].Number = "L4", gPipe[l5].Number = "L5";
             gJunc[j].Number = "J1";
             gJunc[j].NozIn[1].Line = 2;
             gJunc[j].NozOut[2].Line = l3;
             gProd[1].Noz.Line = l5;
             const int32_t h = AddItem(Kind::HX), k = AddItem(Kind::Check);
             gHX[h].Number = "E1";
             gHX[h].NozIn.Line = l4;
             gHX[h].NozOut.Line = l3;
             gCheck[k].Number = "NRV1";
             gCheck[k].NozIn.Line = l4;
             gCheck[k].NozOut.Line = l5;
         },
         "Error! Exchanger E1 is connected backwards: its outlet takes line L3, which starts at "
         "outlet 2 of Junction J1, and its inlet line L4, which ends at the inlet of Check "
         "NRV1. Its inlet should take L3 and its outlet L4.",
         [] { return gHX[1].Color; }},
        {"port naming a line that does not exist",
         [&] {
             ValveNetwork();
             gValve[1].NozIn.Line = 99;
         },
         "Error! Valve V1 has no inlet/outlet line.\r\n" + Loose("L1"),
         [] { return gValve[1].Color; }},
    };
    for (const Case& c : cases) {
        NewProject();
        c.build();
        EXPECT_EQ(Check(), c.message) << c.name;
        EXPECT_EQ(c.colour(), ColourOnError) << c.name;
    }
}

// An end dragged off an item: the item has no line there and the line an end that touches
// nothing. Both are named and painted; a line whose ends are held is neither, and an item
// whose port was never used names no line.
TEST_F(NetworkCheckTest, AnItemWithoutItsLineNamesAndPaintsTheLineLeftLoose) {
    const struct {
        const char* name;
        std::function<void()> build;
        std::string message;
        std::vector<int32_t> painted;  // the lines in the error colour
    } cases[] = {
        {"product's line end dragged off",
         [] { gProd[1].Noz.Line = 0; },
         "Error! Product TK2 has no inlet line.\r\n" + Loose("L2"),
         {2}},
        {"feed's line end dragged off",
         [] { gFeed[1].Noz.Line = 0; },
         "Error! Feed F1 has no outlet line.\r\n" + Loose("L1"),
         {1}},
        {"valve's both ends dragged off",
         [] {
             gValve[1].NozIn.Line = 0;
             gValve[1].NozOut.Line = 0;
         },
         "Error! Valve V1 has no inlet/outlet line.\r\n" + Loose("L1") + "\r\n" + Loose("L2"),
         {1, 2}},
        {"a second product never connected",
         [] { gProd[AddItem(Kind::Prod)].Number = "TK3"; },
         "Error! Product TK3 has no inlet line.",
         {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        NewProject();
        ValveNetwork();
        gFeed[1].Number = "F1";
        gProd[1].Number = "TK2";
        c.build();
        EXPECT_EQ(Check(), c.message);
        for (int32_t l = 1; l <= nPipe; ++l) {
            const bool painted =
                std::find(c.painted.begin(), c.painted.end(), l) != c.painted.end();
            EXPECT_EQ(gPipe[l].Color == ColourOnError, painted) << "line " << l;
        }
    }
}

// Every kind's lead, for a missing port and for one line on both sides. Each item is added
// to the sound valve network, so the check reaches it only after every earlier kind passed.
TEST_F(NetworkCheckTest, EveryKindNamesItselfInItsFault) {
    struct TwoPortKind {
        Kind kind;
        const char* lead;
        std::function<PortRec&(int32_t, bool)> port;  // inlet (true) or outlet port of item i
        std::function<int32_t(int32_t)> colour;
    };
    const TwoPortKind kinds[] = {
        {Kind::Check, "Error! Check ",
         [](int32_t i, bool in) -> PortRec& { return in ? gCheck[i].NozIn : gCheck[i].NozOut; },
         [](int32_t i) { return gCheck[i].Color; }},
        {Kind::Pump, "Error! Pump ",
         [](int32_t i, bool in) -> PortRec& { return in ? gPump[i].NozIn : gPump[i].NozOut; },
         [](int32_t i) { return gPump[i].Color; }},
        {Kind::Comp, "Error! Compressor ",
         [](int32_t i, bool in) -> PortRec& { return in ? gComp[i].NozIn : gComp[i].NozOut; },
         [](int32_t i) { return gComp[i].Color; }},
        {Kind::HX, "Error! Exchanger ",
         [](int32_t i, bool in) -> PortRec& { return in ? gHX[i].NozIn : gHX[i].NozOut; },
         [](int32_t i) { return gHX[i].Color; }},
        {Kind::FO, "Error! Orifice ",
         [](int32_t i, bool in) -> PortRec& { return in ? gFO[i].NozIn : gFO[i].NozOut; },
         [](int32_t i) { return gFO[i].Color; }},
        {Kind::Misc, "Error! Misc ",
         [](int32_t i, bool in) -> PortRec& { return in ? gMisc[i].NozIn : gMisc[i].NozOut; },
         [](int32_t i) { return gMisc[i].Color; }},
        {Kind::Expand, "Error! Expander/Reducer ",
         [](int32_t i, bool in) -> PortRec& { return in ? gExpand[i].NozIn : gExpand[i].NozOut; },
         [](int32_t i) { return gExpand[i].Color; }},
    };
    auto setNumber = [](Kind k, int32_t i) {
        switch (k) {
            case Kind::Check:
                gCheck[i].Number = "X9";
                break;
            case Kind::Pump:
                gPump[i].Number = "X9";
                break;
            case Kind::Comp:
                gComp[i].Number = "X9";
                break;
            case Kind::HX:
                gHX[i].Number = "X9";
                break;
            case Kind::FO:
                gFO[i].Number = "X9";
                break;
            case Kind::Misc:
                gMisc[i].Number = "X9";
                break;
            default:
                gExpand[i].Number = "X9";
                break;
        }
    };
    for (const TwoPortKind& k : kinds) {
        SCOPED_TRACE(k.lead);
        const bool reducer = k.kind == Kind::Expand;
        for (bool same : {false, true}) {
            NewProject();
            ValveNetwork();
            int32_t i = AddItem(k.kind), l = AddLine();
            setNumber(k.kind, i);
            k.port(i, true).Line = l;
            if (same) k.port(i, false).Line = l;
            // A missing port also names the new line, whose inlet end hangs loose.
            const std::string tail = same      ? " has same inlet and outlet line."
                                     : reducer ? " has no inlet/outlet.\r\n" + Loose("L3")
                                               : " has no inlet/outlet line.\r\n" + Loose("L3");
            EXPECT_EQ(Check(), k.lead + std::string("X9") + tail);
            EXPECT_EQ(k.colour(i), ColourOnError);
        }
    }

    // Tees and vessels with a single line.
    NewProject();
    ValveNetwork();
    int32_t t = AddItem(Kind::Tee);
    gTee[t].Number = "T1";
    gTee[t].NozOut[2].Line = AddLine();
    EXPECT_EQ(Check(), "Error! Tee T1 has less than 2 lines.\r\n" + Loose("L3"));
    EXPECT_EQ(gTee[t].Color, ColourOnError);
    NewProject();
    ValveNetwork();
    int32_t v = AddItem(Kind::Vessel);
    gVessel[v].Number = "D1";
    gVessel[v].NozIn[4].Line = AddLine();
    EXPECT_EQ(Check(), "Error! Vessel D1 has less than 2 lines.\r\n" + Loose("L3"));
    EXPECT_EQ(gVessel[v].Color, ColourOnError);
}

// Two items of one kind with one number cannot be told apart in the report: the run is refused
// with the kind, the number and both positions, before any fault that would name one of them,
// and both are painted. Numbers compare as the model compares them: trimmed, case kept.
TEST_F(NetworkCheckTest, TwoItemsOfAKindWithOneNumberAreBothNamed) {
    const struct {
        std::function<void()> build;
        std::string message;
        std::function<std::pair<int32_t, int32_t>()> colours;
    } cases[] = {
        {[] { gPipe[2].Number = "L1"; }, "Error! Line number L1 is used twice (items 1 and 2).",
         [] {
             return std::pair{gPipe[1].Color, gPipe[2].Color};
         }},
        {[] {
             // Unconnected junctions: their own fault would name only one of them.
             for (int k = 0; k < 3; ++k) gJunc[AddItem(Kind::Junc)].Number = k == 1 ? "J2" : "J1";
         },
         "Error! Junction number J1 is used twice (items 1 and 3).",
         [] {
             return std::pair{gJunc[1].Color, gJunc[3].Color};
         }},
        {[] { gValve[AddItem(Kind::Valve)].Number = " V1 "; },
         "Error! Valve number V1 is used twice (items 1 and 2).",
         [] {
             return std::pair{gValve[1].Color, gValve[2].Color};
         }},
    };
    for (const auto& c : cases) {
        NewProject();
        ValveNetwork();
        c.build();
        EXPECT_EQ(Check(), c.message);
        const auto [first, second] = c.colours();
        EXPECT_EQ(first, ColourOnError) << c.message;
        EXPECT_EQ(second, ColourOnError) << c.message;
    }
    // One number in two kinds, or in two cases of letters, names two items.
    NewProject();
    ValveNetwork();
    gFeed[1].Number = "L1";
    gProd[1].Number = "l1";
    EXPECT_EQ(Check(), "");
}

TEST_F(NetworkCheckTest, OrificeWithoutAHoleIsNoNetworkFault) {
    // feed -> L1 -> orifice -> L2 -> product: the models run it as a thin plate of its beta.
    for (int32_t holes : {0, -3}) {
        NewProject();
        const int32_t l1 = AddLine(), l2 = AddLine();
        gFeed[AddItem(Kind::Feed)].Noz.Line = l1;
        const int32_t o = AddItem(Kind::FO);
        gFO[o].NozIn.Line = l1;
        gFO[o].NozOut.Line = l2;
        gFO[o].Holes = holes;
        gProd[AddItem(Kind::Prod)].Noz.Line = l2;
        EXPECT_EQ(Check(), "") << holes;
        EXPECT_NE(gFO[o].Color, ColourOnError);
    }
}

TEST_F(NetworkCheckTest, TotalsFaultsPaintNothing) {
    EXPECT_EQ(Check(), "Error! No equipment.");

    // A recycle loop: pump and line, no feed or product.
    int32_t l1 = AddLine(), l2 = AddLine();
    int32_t p = AddItem(Kind::Pump), v = AddItem(Kind::Valve);
    gPump[p].NozIn.Line = l1;
    gPump[p].NozOut.Line = l2;
    gValve[v].NozIn.Line = l2;
    gValve[v].NozOut.Line = l1;
    EXPECT_EQ(Check(),
              "Error! At least one Feed/Product required.\r\n"
              "Info ! For purely recycle circuit, add Feed and do NOT specify flow as zero.");
    EXPECT_NE(gPump[p].Color, ColourOnError);
    EXPECT_NE(gPipe[1].Color, ColourOnError);
}

TEST_F(NetworkCheckTest, VesselWithSharesWarnsOnlyInHydraulicsMode) {
    int32_t l1 = AddLine(), l2 = AddLine();
    gFeed[AddItem(Kind::Feed)].Noz.Line = l1;
    int32_t v = AddItem(Kind::Vessel);
    gVessel[v].Number = "D1";
    gVessel[v].NozIn[1].Line = l1;
    gVessel[v].NozOut[1].Line = l2;
    gVessel[v].WSpec = -1;
    // A new drum's split, as the template gives it.
    gVessel[v].VF.Calc = 0;
    gVessel[v].LLF.Calc = 1;
    gVessel[v].HLF.Calc = 0;
    gProd[AddItem(Kind::Prod)].Noz.Line = l2;
    EXPECT_EQ(Check(1), "");
    EXPECT_NE(gRunLog.find("Warning! Vessel D1 flow ratios specified, but HWB is not run: the run "
                           "splits its flow by the fractions it holds, vapour 0.0, light liquid "
                           "1.0, heavy liquid 0.0."),
              std::string::npos)
        << gRunLog;
    gRunLog.clear();
    EXPECT_EQ(Check(3), "");
    EXPECT_EQ(gRunLog, "");
}

class InitLinesTest : public NetworkCheckTest {
  protected:
    void SetUp() override {
        NetworkCheckTest::SetUp();
        gPipeData.assign(2, PipeDataRec{});
        gPipeData[1].Mat = "Steel";
        gPipeData[1].E = 4.6e-5;
        Patm = 101.325;
    }
};

TEST_F(InitLinesTest, ImplausibleStatesAreResetWithWarning) {
    struct Case {
        double presIn, tempIn;
        bool presReset, tempReset;
    };
    const Case cases[] = {
        {-200, 20, true, false},    // below absolute zero
        {2e6, 20, true, false},     // beyond 1e6 kPag
        {500, -274, false, false},  // exactly -274 is kept
        {500, -274.5, false, true}, {500, 1.5e5, false, true},
    };
    gResume = -1;  // resets apply when resuming too
    for (const Case& c : cases) {
        NewProject();
        gRunLog.clear();
        int32_t l = AddLine();
        gPipe[l].PresIn = c.presIn;
        gPipe[l].PresOut = 300;
        gPipe[l].TempIn = c.tempIn;
        gPipe[l].TempOut = 20;
        gResume = -1;
        InitLines();
        EXPECT_EQ(gPipe[l].PresIn, c.presReset ? 10000 : c.presIn) << c.presIn;
        EXPECT_EQ(gPipe[l].TempIn, c.tempReset ? 25 : c.tempIn) << c.tempIn;
        EXPECT_EQ(gRunLog.find("Warning! Inlet presssure for line 1 reset.") != std::string::npos,
                  c.presReset);
        EXPECT_EQ(gRunLog.find("Warning! Inlet temperature for line 1 reset.") != std::string::npos,
                  c.tempReset);
    }
}

TEST_F(InitLinesTest, FreshRunStartsFromEstimates) {
    ValveNetwork();
    PipeRec& l = gPipe[1];
    l.Geom.ID.Calc = 0.1;
    l.Tot.DenAvg = 900;
    l.LFAvg = 0.25;
    l.OutIn = -1;
    l.TempIn = 80;
    l.LFIn = 0.4;
    l.Liq.DenIn = 777;
    l.XIn[3] = 0.5;
    l.Geom.Eps.Input = "";
    gPipe[2].Geom.Mat = "steel";  // materials are matched with case
    gPipe[2].Geom.Eps.Input = "0.001";
    gValve[1].Pin.Calc = 55;
    gResume = 0;
    InitLines();
    // rho v^2 = 100 Pa: W = 10 ID^2 sqrt(rho) / 0.3537
    EXPECT_NEAR(l.Tot.Flow.Calc, 10 * 0.01 * std::sqrt(900.0) / 0.3537, 1e-12);
    EXPECT_NEAR(l.Liq.Flow, 0.25 * l.Tot.Flow.Calc, 1e-12);
    EXPECT_EQ(gPipe[2].Tot.Flow.Calc, 10);  // no diameter yet
    EXPECT_EQ(l.PresIn, 10000);
    EXPECT_EQ(l.PresOut, 10000);
    EXPECT_EQ(l.TempOut, 80);
    EXPECT_EQ(l.LFOut, 0.4);
    EXPECT_EQ(l.Liq.DenOut, 777);
    EXPECT_EQ(l.XOut[3], 0.5);
    EXPECT_EQ(l.Geom.MatIdx, 1);
    EXPECT_EQ(l.Geom.Eps.Calc, 4.6e-5);
    EXPECT_EQ(gPipe[2].Geom.Eps.Calc, 0.001);
    EXPECT_NE(gRunLog.find("Error! Pipe database missing for line 2"), std::string::npos);
    EXPECT_EQ(gRunLog.find("Error! Pipe database missing for line 1"), std::string::npos);
    EXPECT_EQ(l.Geom.FT, 0.015);
    EXPECT_EQ(gValve[1].Pin.Calc, 0);
    EXPECT_EQ(gFeed[1].Pin.Calc, 10000);
    EXPECT_EQ(gProd[1].Pout.Calc, 10000);
}

TEST_F(InitLinesTest, ResumeKeepsTheLastResults) {
    ValveNetwork();
    for (int32_t i = 1; i <= 2; ++i) {
        gPipe[i].Tot.Flow.Calc = 42;
        gPipe[i].PresIn = 700;
        gPipe[i].Geom.FT = 0.02;
    }
    gPipe[1].Re = 5e4;
    gPipe[2].Re = 0;  // no Reynolds number yet: the friction factor restarts
    gValve[1].Pin.Calc = 55;
    gResume = -1;
    InitLines();
    EXPECT_EQ(gPipe[1].Tot.Flow.Calc, 42);
    EXPECT_EQ(gPipe[1].PresIn, 700);
    EXPECT_EQ(gPipe[1].Geom.FT, 0.02);
    EXPECT_EQ(gPipe[2].Geom.FT, 0.015);
    EXPECT_EQ(gValve[1].Pin.Calc, 55);
}

}  // namespace
}  // namespace nolv
