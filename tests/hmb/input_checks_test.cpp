// The checks before a balance run and before each balance, and the run start.

#include <gmock/gmock.h>

#include <algorithm>
#include <cmath>
#include <functional>

#include "hmb_fixture.h"
#include "model/project.h"

namespace nolv::test {
namespace {

class InputChecksTest : public HmbTest {
  protected:
    void SetUp() override {
        HmbTest::SetUp();
        Load({"METHANE", "PROPANE"});
        MethodFlashH = "SRK";  // hydrocarbons
        savedColour_ = ColourOnError;
        ColourOnError = 255;
    }
    void TearDown() override {
        ColourOnError = savedColour_;
        HmbTest::TearDown();
    }
    int32_t savedColour_ = 0;
    // Feed line 1 into a drum with vapour line 2 and liquid line 3.
    static int32_t Drum() {
        Feed(Line(5, 20, 500, {0.5, 0.5}));
        Line(2, 20, 500, {1, 0});
        Line(3, 20, 500, {0, 1});
        Prod(2);
        Prod(3);
        return Vessel({1}, {2, 3}, 400);
    }
};

TEST_F(InputChecksTest, CheckInputFaults) {
    struct Case {
        const char* name;
        std::function<void()> breakIt;
        std::string message;
        bool vesselColoured;
    };
    const Case cases[] = {
        {"sound", [] {}, "", false},
        // The tolerance of the flash the feed meets: one refusal, here, with the sum.
        {"feed composition 1.009", [] { gPipe[1].XTot[2] = 0.509; },
         "Error! Feed F1 composition sums to 1.009, not 1 (within 0.001).", false},
        {"feed composition 0.995", [] { gPipe[1].XTot[2] = 0.495; },
         "Error! Feed F1 composition sums to 0.995, not 1 (within 0.001).", false},
        {"feed composition 0.985", [] { gPipe[1].XTot[2] = 0.485; },
         "Error! Feed F1 composition sums to 0.985, not 1 (within 0.001).", false},
        {"feed composition 1.0008 passes", [] { gPipe[1].XTot[2] = 0.5008; }, "", false},
        // At the tolerance the message states, both ways: within it (their binary sums lie a
        // rounding beyond), and the flash the feed meets takes them too.
        {"feed composition 0.999 passes", [] { gPipe[1].XTot[2] = 0.499; }, "", false},
        {"feed composition 1.001 passes", [] { gPipe[1].XTot[2] = 0.501; }, "", false},
        {"feed composition 0.9989", [] { gPipe[1].XTot[2] = 0.4989; },
         "Error! Feed F1 composition sums to 0.9989, not 1 (within 0.001).", false},
        {"feed composition not a number", [] { gPipe[1].XTot[2] = NAN; },
         "Error! Feed F1 composition fraction negative.", false},
        // A negative coefficient would turn a loss into a gain; a given loss needs none.
        {"negative U",
         [] {
             gPipe[2].Geom.Q.Input.clear();
             gPipe[2].Geom.UI.Input = "-5";
         },
         "Error! Line L2 heat transfer coefficient U negative (-5).", false},
        {"negative U in a later case",
         [] {
             gPipe[3].Geom.Q.Input.clear();
             gPipe[3].Geom.UI.Input = "5;-5";
         },
         "Error! Line L3 heat transfer coefficient U negative (5;-5).", false},
        {"negative U of a line with a given loss is not used",
         [] { gPipe[3].Geom.UI.Input = "-5"; }, "", false},
        {"U of 0 passes",
         [] {
             gPipe[3].Geom.Q.Input.clear();
             gPipe[3].Geom.UI.Input = "0";
         },
         "", false},
        {"feed with a negative fraction though summing to 1",
         [] {
             gPipe[1].XTot[1] = 1.2;
             gPipe[1].XTot[2] = -0.2;
         },
         "Error! Feed F1 composition fraction negative.", false},
        {"feed with one component alone passes",
         [] {
             gPipe[1].XTot[1] = 1;
             gPipe[1].XTot[2] = 0;
         },
         "", false},
        {"no components", [] { gKomp.resize(1); }, "Error! No components defined.", false},
        {"flash method", [] { MethodFlash = "PPP"; },
         "Error! Nolv/Hysys/UniSim flash method required for HWB.", false},
        {"damaged component record",
         [] {
             gKomp[2].Number = 17;
             gKomp[2].LDen = 1e30f;
         },
         "Error! Component PROPANE (record 17): liquid density 1E+30 outside 10 to 25000 "
         "kg/m3.",
         false},
        // A coefficient counts between two components one stream holds, as in the flashes;
        // one that is no number counts always.
        {"kij of a pair no stream holds",
         [] {
             gKomp.push_back(TableComponent("ETHANE"));
             gKij.Resize(3);
             gKij(1, 3) = gKij(3, 1) = 1.5;
         },
         "", false},
        {"kij of a pair a stream holds", [] { gKij(1, 2) = gKij(2, 1) = 1.5; },
         "Error! Kij of METHANE and PROPANE = 1.5, outside -1 to 1. Line L1 holds both.", false},
        {"kij of a pair no stream holds, no number",
         [] {
             gKomp.push_back(TableComponent("ETHANE"));
             gKij.Resize(3);
             gKij(1, 3) = gKij(3, 1) = NAN;
         },
         "Error! Kij of METHANE and ETHANE is not a finite number.", false},
        // The water and steam equations take water alone.
        {"water and steam enthalpies of a feed holding methane", [] { MethodFlashH = "WS97"; },
         "Error! Feed F1 line L1 holds METHANE: the enthalpy method WS97 takes water alone.",
         false},
        {"a simulator keeps its own component data",
         [] {
             MethodFlash = "HYSYS";
             gKomp[2].LDen = 1e30f;
         },
         "", false},
        {"outlet flows not from the balance", [] { gVessel[1].WSpec = 0; },
         "Error! Vessel D1 outlet flows not based on HWB (on vessel dialog).", true},
        {"no vapour outlet", [] { gVessel[1].NozOut[1].Line = 0; },
         "Error! Vessel D1 no vapour outlet connection.", true},
        {"no liquid outlet", [] { gVessel[1].NozOut[2].Line = 0; },
         "Error! Vessel D1 no liquid outlet connection.", true},
        {"fed only through inlet 4",
         [] {
             gVessel[1].NozIn[4].Line = 1;
             gVessel[1].NozIn[1].Line = 0;
         },
         "Error! Vessel D1 no inlet connection.", true},
        {"line on outlet 4", [] { gVessel[1].NozOut[4].Line = 3; },
         "Error! Vessel D1 line not allowed at Out 4 for HWB.", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        NewProject();
        Load({"METHANE", "PROPANE"});
        MethodFlash = "Nolv";
        Drum();
        gFeed[1].Number = "F1";
        gVessel[1].Number = "D1";
        c.breakIt();
        std::string msg;
        HWB_CheckInput(msg);
        EXPECT_EQ(msg, c.message);
        EXPECT_EQ(gVessel[1].Color == 255, c.vesselColoured);
        EXPECT_EQ(gFeed[1].Color == 255, c.message.find("Feed") != std::string::npos);
    }
}

// Under the water and steam equations every stream is water alone. Before the balance the
// check reads what the user gave: each feed's composition and every line filled by hand, never
// a line still empty, which the balance carries its composition to.
TEST_F(InputChecksTest, WaterAloneIsReadInWhatTheUserGave) {
    const std::string tail = ": the enthalpy method WS97 takes water alone.";
    struct Case {
        const char* name;
        std::function<void()> fill;
        std::string message;
        int32_t coloured;  // the line whose feed, product or own colour is painted; 0 none
    };
    const Case cases[] = {
        {"as a user builds it: the lines after the junction hold nothing yet", [] {}, "", 0},
        {"a line filled by hand with water alone", [] { gPipe[3].XTot[1] = 1; }, "", 0},
        {"a feed with a trace of methane, as a flash takes water alone",
         [] {
             gPipe[2].XTot[1] = 0.9995;
             gPipe[2].XTot[2] = 0.0005;
         },
         "", 0},
        {"a feed holding methane",
         [] {
             gPipe[2].XTot[1] = 0.99;
             gPipe[2].XTot[2] = 0.01;
         },
         "Error! Feed F2 line L2 holds METHANE" + tail, 2},
        {"a line filled by hand with methane", [] { gPipe[3].XTot[2] = 1; },
         "Error! Line L3 holds METHANE" + tail, 3},
        {"a product's line filled by hand with methane", [] { gPipe[4].XTot[2] = 1; },
         "Error! Product P1 line L4 holds METHANE" + tail, 4},
        {"a line filled by hand with part of its water", [] { gPipe[3].XTot[1] = 0.5; },
         "Error! Line L3 holds water at a mole fraction of 0.5" + tail, 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        NewProject();
        Load({"WATER", "METHANE"});
        MethodFlashH = "WS97";
        // F1 -> L1 (20 C) and F2 -> L2 (180 C) meet at J1; L3 -> V1 -> L4 -> P1.
        gFeed[Feed(Line(10, 20, 1500, {1}))].Number = "F1";
        gFeed[Feed(Line(5, 180, 1500, {1}))].Number = "F2";
        Line(15, 20, 1400, {});
        Line(15, 20, 1400, {});
        Split({1, 2}, {3});
        Valve(3, 4);
        gProd[Prod(4)].Number = "P1";
        c.fill();
        std::string msg;
        HWB_CheckInput(msg);
        EXPECT_EQ(msg, c.message);
        for (int32_t j = 1; j <= nPipe; ++j) {
            const int32_t colour = j <= 2   ? gFeed[j].Color
                                   : j == 4 ? gProd[1].Color
                                            : gPipe[j].Color;
            EXPECT_EQ(colour == 255, j == c.coloured) << j;
        }
        if (!msg.empty()) continue;
        // The balance carries water alone (the feeds mixed), and so passes its own reading.
        double err = 0;
        EXPECT_EQ(MolHeatBalance(err), 0) << ::testing::PrintToString(Logged());
        EXPECT_GT(gPipe[4].XTot[1], 0.999);
        EXPECT_NEAR(gPipe[4].XTot[1] + gPipe[4].XTot[2], 1, 1e-12);
    }
}

// What a balance carried is read once it is carried: a vessel's vapour that took the trace of
// methane its water feed held is no water alone, and neither is what it carries on.
TEST_F(InputChecksTest, WaterAloneIsReadInWhatTheBalanceCarried) {
    for (const bool split : {false, true}) {
        SCOPED_TRACE(split ? "vapour with methane" : "water alone");
        NewProject();
        Load({"WATER", "METHANE"});
        MethodFlashH = "WS97";
        // F1 -> L1 (150 C) -> D1 at 0 kPag; vapour L2 -> V1 -> L4 -> P1, liquid L3 -> P2.
        Feed(Line(10, 150, 1000, {0.9995, 0.0005}));
        Line(1, 100, 0, {1});
        Line(9, 100, 0, {1});
        Line(1, 100, 0, {});
        Valve(2, 4);
        gProd[Prod(4)].Number = "P1";
        Prod(3);
        Vessel({1}, {2, 3}, 0);
        std::string msg;
        HWB_CheckInput(msg);
        ASSERT_EQ(msg, "");
        if (split) {
            // As the vessel's split leaves its vapour outlet.
            gPipe[2].XTot[1] = 0.995;
            gPipe[2].XTot[2] = 0.005;
        }
        const auto kept = gPipe[4].XTot;
        double err = 0;
        EXPECT_EQ(MolHeatBalance(err), split ? -1 : 0);
        const std::string fault =
            "Error! Line L2 holds METHANE: the enthalpy method WS97 takes water alone.";
        const std::vector<std::string> log = Logged();
        EXPECT_EQ(std::find(log.begin(), log.end(), fault) != log.end(), split)
            << ::testing::PrintToString(log);
        EXPECT_EQ(gPipe[2].Color == 255, split);
        // A refused balance leaves the compositions as it found them.
        if (split) {
            EXPECT_EQ(gPipe[4].XTot, kept);
        }
    }
}

TEST_F(InputChecksTest, LineCountLimit) {
    Drum();
    while (nPipe < 4000) AddItem(Kind::Pipe);
    std::string msg;
    HWB_CheckInput(msg);
    EXPECT_EQ(msg, "");
    AddItem(Kind::Pipe);
    HWB_CheckInput(msg);
    EXPECT_EQ(msg, "Error! Too many lines (4000 max).");
}

TEST_F(InputChecksTest, SpecifiedOutletFlowOnlyWarns) {
    Drum();
    gVessel[1].Number = "D1";
    gPipe[2].Tot.Flow.Input = "2";
    std::string msg;
    HWB_CheckInput(msg);
    EXPECT_EQ(msg, "");
    EXPECT_EQ(Logged(), std::vector<std::string>{"Warning! Vessel D1 vapour flow specified."});
}

TEST_F(InputChecksTest, FlowDirections) {
    struct Case {
        const char* name;
        Kind kind;
        double wIn, wOut;
        std::string message;
        bool coloured;
    };
    std::vector<Case> cases = {
        {"valve with opposed flows: not coloured", Kind::Valve, 5, -5,
         "Error! Valve X1 inlet/outlet flow different directions.", false},
        {"no flow on one side never fails", Kind::Pump, 0, -5, "", false},
        {"both backwards", Kind::Valve, -5, -5, "", false},
    };
    // Every other two-port kind, by its own word, coloured.
    for (const auto& [kind, word] : {std::pair{Kind::Check, "Check"},
                                     {Kind::Pump, "Pump"},
                                     {Kind::Comp, "Comp"},
                                     {Kind::FO, "FO"},
                                     {Kind::HX, "HX"},
                                     {Kind::Expand, "Expand"},
                                     {Kind::Misc, "Misc"}})
        cases.push_back(
            {word, kind, -5, 5,
             std::string("Error! ") + word + " X1 inlet/outlet flow different directions.", true});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        NewProject();
        Line(c.wIn);
        Line(c.wOut);
        int32_t colour = 0;
        std::string msg;
        WithKind(c.kind, [&](Kind k, auto& items, int32_t) {
            if constexpr (requires { items[0].NozIn.Line; }) {
                const int32_t i = TwoPort(k, items, 1, 2);
                items[static_cast<size_t>(i)].Number = "X1";
                HWB_CheckFlows(msg);
                colour = items[static_cast<size_t>(i)].Color;
            }
        });
        EXPECT_EQ(msg, c.message);
        EXPECT_EQ(colour == 255, c.coloured);
    }
}

TEST_F(InputChecksTest, FlowChecksOfFeedsProductsAndVessels) {
    Drum();
    gVessel[1].Number = "D1";
    gPipe[2].XTot[1] = 0.98;
    std::string msg;
    HWB_CheckFlows(msg);
    EXPECT_EQ(msg, "");
    EXPECT_EQ(Logged(), std::vector<std::string>{"Warning! Vessel D1 outlet composition <> 1.0"});

    // A flow against the way the balance carries a boundary's composition.
    const struct {
        int32_t line;
        std::string message;
        std::function<int32_t()> colour;
    } cases[] = {
        {1, "Error! Feed F1 flow negative.", [] { return gFeed[1].Color; }},
        {3, "Error! Product P2 flow negative.", [] { return gProd[2].Color; }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.message);
        NewProject();
        Drum();
        gFeed[1].Number = "F1";
        gProd[2].Number = "P2";
        gPipe[static_cast<size_t>(c.line)].Tot.Flow.Calc = -1;
        msg.clear();
        HWB_CheckFlows(msg);
        EXPECT_EQ(msg, c.message);
        EXPECT_EQ(c.colour(), 255);
    }
    // A vessel's: an inlet, or an outlet that no product's check meets first.
    for (const bool inlet : {true, false}) {
        NewProject();
        Drum();
        gVessel[1].Number = "D1";
        const int32_t l = AddItem(Kind::Pipe);
        (inlet ? gVessel[1].NozIn[2] : gVessel[1].NozOut[3]).Line = l;
        gPipe[static_cast<size_t>(l)].Tot.Flow.Calc = -1;
        msg.clear();
        HWB_CheckFlows(msg);
        EXPECT_EQ(msg, inlet ? "Error! Vessel D1 inlet flow negative."
                             : "Error! Vessel D1 outlet flow negative.");
        EXPECT_EQ(gVessel[1].Color, 255);
    }
}

// A balance alone on flows no hydraulic solve gave takes what the lines hold. Lines of which
// none carries flow, a line that carries none though a flow is typed for it, and, on a line
// that carries none, an outlet taken from its inlet that holds another pressure (the new
// project's 10000 kPag) refuse it, each line named and painted. Flows given by hand, a line
// typed and given 0, an outlet at its inlet's pressure, and flows a solve gave pass; a solve
// that left every line without flow does not.
TEST_F(InputChecksTest, BalanceAloneOnFlowsNoSolveGave) {
    const std::string unsolved =
        ". No hydraulics run has solved a case, and a balance alone takes the flows and "
        "pressures the lines hold.";
    const std::string typed =
        " a typed flow is a specification of the hydraulics, and only a hydraulics run (Run, or "
        "Run Hydraulics and HMB) takes it into the line.";
    struct Case {
        const char* name;
        std::vector<double> w;       // the flows lines 1 (fed) and 2 (to a product) carry
        std::vector<const char*> t;  // and the flows typed for them
        int32_t solved;              // the case whose results the project holds
        std::string message;
        std::vector<int32_t> painted;
    };
    const Case cases[] = {
        {"none carries flow, 10 t/h typed",
         {0, 0},
         {"10", ""},
         0,
         "Error! No line carries flow: A1, A2" + unsolved +
             "\r\nError! A flow is typed for line A1 (10,000.0 kg/h), which carries none:" + typed +
             "\r\nError! Outlet pressure never given (\"Outlet same as Inlet\" ticked): A1 "
             "(outlet 10,000.0 kPag, inlet 1,000.0 kPag)" +
             unsolved,
         {1, 2}},
        {"a typed flow not carried",
         {5, 0},
         {"5", "2.5;3"},
         0,
         "Error! A flow is typed for line A2 (2,500.0 kg/h), which carries none:" + typed,
         {2}},
        {"flows given by hand", {5, 5}, {"5", ""}, 0, "", {}},
        {"a line typed and given no flow", {5, 0}, {"5", "0"}, 0, "", {}},
        // Flows a solve gave of which none moves: nothing to balance, whatever the mode.
        {"no flow, solved",
         {0, 0},
         {"10", ""},
         1,
         "Error! No line carries flow in case 1: A1, A2. There is no flow to balance.",
         {1, 2}},
        {"flows of a solve", {5, 5}, {"", ""}, 1, "", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        NewProject();
        ColourOnError = 255;
        gResultsCase = c.solved;
        Feed(Line(c.w[0], 20, 1000));
        Line(c.w[1], 20, 1000);
        Valve(1, 2);
        Prod(2);
        for (int32_t j : {1, 2}) {
            P(j).Number = "A" + std::to_string(j);
            P(j).Tot.Flow.Input = c.t[static_cast<size_t>(j - 1)];
            P(j).OutIn = -1;
        }
        P(1).PresOut = 10000;  // never given: the outlet is taken from the inlet
        HWB_SimStart();
        std::string msg;
        HWB_CheckFlows(msg);
        EXPECT_EQ(msg, c.message);
        std::vector<int32_t> painted;
        for (int32_t j : {1, 2})
            if (P(j).Color == 255) painted.push_back(j);
        EXPECT_EQ(painted, c.painted);
    }
    gResultsCase = 0;
}

TEST_F(InputChecksTest, SimStartClearsTheLineState) {
    Drum();
    gPipe[1].OutIn = -1;
    gPipe[1].RefLine = 2;
    gPipe[1].QIter = {1, 2, 3};
    gPipe[1].FlowStep = 0.5;  // no case solved: the flows are no solve's, nor is the step
    gPipe[1].HIn = 50;
    gPipe[1].HOut = 40;
    gPipe[1].Geom.QNTU = 1.7;
    FlashResume = 0;
    HWB_SimStart();
    EXPECT_EQ(gPipe[1].OutIn, 0);
    EXPECT_EQ(gPipe[1].RefLine, 0);
    EXPECT_EQ(gPipe[1].QIter, (std::array<double, 3>{0, 0, 0}));
    EXPECT_EQ(gPipe[1].FlowStep, 0);
    EXPECT_EQ(gPipe[1].HAmb, 40);
    EXPECT_EQ(gPipe[1].Geom.QNTU, 1);

    gPipe[1].Geom.QNTU = 1.7;
    FlashResume = -1;
    HWB_SimStart();
    EXPECT_EQ(gPipe[1].Geom.QNTU, 1.7);

    // The flows a solve gave keep the steps of its last pass, which the closures allow them,
    // up to what the convergence test admits of a step: the tolerance times the 10 unknowns
    // (feed, drum, two products, three lines) over 10. One beyond is refused, naming the line;
    // the steps of a solve of this session are its own.
    gResultsCase = 1;
    soserror = 0.05;
    for (const double step : {0.05, 0.0500001, 1e300, HUGE_VAL}) {
        SCOPED_TRACE(step);
        gRunLog.clear();
        gPipe[1].FlowStep = step;
        HWB_SimStart();
        EXPECT_EQ(gPipe[1].FlowStep, 0.05);
        if (step == 0.05)
            EXPECT_THAT(Logged(), ::testing::IsEmpty());
        else
            EXPECT_THAT(Logged(), ::testing::ElementsAre(::testing::StartsWith(
                                      "Warning! Line " + gPipe[1].Number +
                                      ": its last flow step kept with the project (")));
    }
    // A line the solved project keeps no step for (saved before steps were kept, or its step
    // 0) may have moved by as much: it takes that bound, without a word.
    gRunLog.clear();
    gPipe[1].FlowStep = 0;
    HWB_SimStart();
    EXPECT_EQ(gPipe[1].FlowStep, 0.05);
    EXPECT_THAT(Logged(), ::testing::IsEmpty());
    // The warning gives the steps in the project's flow unit.
    std::string units = "British";
    SetUnitSet(units);
    gPipe[1].FlowStep = 1e300;
    HWB_SimStart();
    EXPECT_THAT(Logged(),
                ::testing::ElementsAre(
                    "Warning! Line " + gPipe[1].Number +
                    ": its last flow step kept with the project (2.204623E+303 lb/h) is more "
                    "than the convergence test admits (110.2312 lb/h at the tolerance 0.05 with "
                    "10 unknowns): the balance takes 110.2312 lb/h."));
    units = "Metric";
    SetUnitSet(units);
    gFlowsCase = 1;
    gPipe[1].FlowStep = 0.5;
    HWB_SimStart();
    EXPECT_EQ(gPipe[1].FlowStep, 0.5);
    gFlowsCase = 0;
    gResultsCase = 0;
}

}  // namespace
}  // namespace nolv::test
