// A liquid control valve in a network against the liquid sizing equations of IEC 60534-2-1,
// rated (Cv and opening given) and sized (flow and pressures given), under the control valve
// liquid choked method "FL" and "2Phase".
//
// Fixture liquid_valve_choke: the standard's example of choked flow. Water at 363 K, 965.4
// kg/m3, vapour pressure 70.1 kPa, critical pressure 22120 kPa (all absolute); a ball valve,
// FL 0.6, from 680 kPa to 220 kPa absolute (578.675 and 118.675 kPag), in 0.3 m lines of 1 m.
// Its choked drop FL^2 (P1 - FF Pv) is 0.36 (680 - 0.9442375 x 70.1) = 220.97 kPa, with
// FF = 0.96 - 0.28 sqrt(70.1 / 22120), so its drop of 460 kPa is choked. Figures by hand from
// the standard's equations with N6 = 2.73 (kg/h, kPa, kg/m3):
// - rated with Cv 275.2: W = N6 FL C sqrt((P1 - FF Pv) rho) = 347.0025 t/h;
// - sized for 360 m3/h (347.544 t/h): C = W / (N6 FL sqrt((P1 - FF Pv) rho)) = 275.6295 (the
//   standard, with N1 = 0.0865 on the volume flow, gives 275.09: its constants are rounded);
// - sized without choking, on the whole drop: C = W / (N6 sqrt(460 rho)) = 191.0357.
// Hot water of 150 C instead (IAPWS-IF97 by python3-iapws: 917.0 kg/m3, vapour pressure
// 476.101 kPa; critical 22064 kPa), FL 0.9, Cv 30, from 700 kPa absolute: choked drop
// 0.81 (700 - 0.9188694 x 476.101) = 212.65 kPa. To 200 kPa absolute the liquid flashes and
// chokes at W = N6 FL C sqrt((P1 - FF Pv) rho) = 36.16569 t/h; to 550 kPa absolute (150 kPa)
// it flows W = N6 C sqrt(150 rho) = 30.37485 t/h.

#include <gtest/gtest.h>

#include <cctype>
#include <cmath>
#include <string>
#include <utility>
#include <vector>

#include "e2e/e2e_support.h"
#include "model/line_reads.h"
#include "model/valve_rec.h"
#include "platform/host.h"

namespace nolv {
namespace {

using Lines = std::vector<std::pair<std::string, std::string>>;

// The fixture under the liquid choked method `method`, changed by `more`.
Lines Under(const char* method, Lines more = {}) {
    more.insert(more.begin(),
                {R"("\GEN",0,"MCVFL")", std::string(R"("\GEN",0,"MCVFL",")") + method + "\""});
    return more;
}

// Sized: the flow and both valve pressures given, no Cv or opening, the product's pressure
// free.
const Lines kSized = {{R"("\PIPE",1,"TFLOW")", R"("\PIPE",1,"TFLOW","347.544",0,"t/h")"},
                      {R"("\VALVE",1,"POUT")", R"("\VALVE",1,"POUT","118.675",0,"kPag")"},
                      {R"("\VALVE",1,"CV")", R"("\VALVE",1,"CV","",0)"},
                      {R"("\VALVE",1,"OPEN")", R"("\VALVE",1,"OPEN","",0)"},
                      {R"("\PROD",1,"PRES")", R"("\PROD",1,"PRES","",0,"kPag")"}};

// The hot water of 150 C, to the product pressure `prodP` (kPag).
Lines HotWater(const char* prodP) {
    return {
        {R"("\PIPE",0,"LIQDEN")", R"("\PIPE",0,"LIQDEN",917.0,917.0,917.0,"kg/m3")"},
        {R"("\PIPE",0,"TEMP")", R"("\PIPE",0,"TEMP",150,150,150,"C")"},
        {R"("\VALVE",1,"PSAT")", R"("\VALVE",1,"PSAT","374.776",0,"kPag")"},
        {R"("\VALVE",1,"PCRIT")", R"("\VALVE",1,"PCRIT",21962.675,"kPag")"},
        {R"("\VALVE",1,"FL")", R"("\VALVE",1,"FL",0.9)"},
        {R"("\VALVE",1,"CV")", R"("\VALVE",1,"CV","30",0)"},
        {R"("\VALVE",1,"PIN")", R"("\VALVE",1,"PIN","598.675",0,"kPag")"},
        {R"("\PROD",1,"PRES")", std::string(R"("\PROD",1,"PRES",")") + prodP + R"(",0,"kPag")"}};
}

TEST(LiquidValveChoke, NetworkValvesChokeAsIecSaysUnderTheLiquidChokedMethod) {
    ScriptedHost host;
    ScopedHost scope(host);
    struct Case {
        const char* name;
        Lines lines;
        const char* figure;  // "flow" (t/h of L1) or "Cv" (the Cv the valve needs)
        double expected;
        int choke;
        const char* word;  // what the report's warnings say of the valve
    };
    const Case cases[] = {
        {"rated, FL", Under("FL"), "flow", 347.0025, -1,
         "Warning! Valve FV-1 liquid flow is choked: its drop ("},
        {"sized, FL", Under("FL", kSized), "Cv", 275.6295, -1,
         "Warning! Valve FV-1 liquid flow is choked: its drop (460.0 kPa) reaches its choked "
         "drop by IEC 60534-2-1 (220.971 kPa) at the vapour pressure -31.225 kPag, typed."},
        {"sized, 2Phase", Under("2Phase", kSized), "Cv", 191.0357, 0,
         "Warning! Valve FV-1 liquid drop (460.0 kPa) reaches its choked drop by IEC 60534-2-1 "
         "(220.971 kPa) at the vapour pressure -31.225 kPag, and the control valve liquid "
         "choked method, 2Phase, does not limit its flow (FL does)."},
        // A vapour pressure typed above the inlet pressure: the test takes the inlet's, in FF
        // too. FF = 0.96 - 0.28 sqrt(680 / 22120) = 0.9109070, the choked drop 0.36 x 680 x
        // (1 - FF) = 21.80998 kPa, C = W / (N6 FL sqrt((P1 - FF P1) rho)) = 877.3359
        // (python3-fluids' size_control_valve_l with Psat = P1: Kv 757.745, C 876.006 with its
        // N1; FF from the typed 700 kPag gave 857.36).
        {"sized, FL, vapour pressure above the inlet",
         Under("FL",
               [] {
                   Lines l = kSized;
                   l.push_back({R"("\VALVE",1,"PSAT")", R"("\VALVE",1,"PSAT","700",0,"kPag")"});
                   return l;
               }()),
         "Cv", 877.3359, -1,
         "Warning! Valve FV-1 liquid flow is choked: its drop (460.0 kPa) reaches its choked "
         "drop by IEC 60534-2-1 (21.81 kPa) at the vapour pressure taken as its inlet pressure, "
         "578.675 kPag."},
        {"hot water flashing, FL", Under("FL", HotWater("98.675")), "flow", 36.16569, -1,
         "Warning! Valve FV-1 liquid flow is choked: its drop ("},
        {"hot water within its choked drop, FL", Under("FL", HotWater("448.675")), "flow", 30.37485,
         0, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::string name = c.name;
        for (char& ch : name)
            if (ch == ' ' || ch == ',') ch = '_';
        const auto run =
            e2e::RunTool(e2e::CraftedFixture("liquid_valve_choke", c.lines, name), "", name);
        EXPECT_EQ(run.exitCode, 0) << run.out;
        ASSERT_TRUE(e2e::LoadSolved(run, name));
        const ValveRec& v = gValve[1];
        const double got = std::string(c.figure) == "flow" ? LineFlow(1) : v.Cv.Calc;
        EXPECT_NEAR(got, c.expected, c.expected * 5e-6) << c.figure;
        EXPECT_EQ(v.Choke, c.choke);
        const std::string rtf = e2e::ReadText(run.dir + "/resulth.rtf");
        if (c.word)
            EXPECT_NE(rtf.find(c.word), std::string::npos) << rtf;
        else
            EXPECT_EQ(rtf.find("Valve FV-1 liquid"), std::string::npos) << rtf;
    }
}

// Under "2Phase" the rated ball valve keeps the model of its drop: it passes far more than the
// choked 347.0 t/h, and the report says how far its drop is past the choked one.
TEST(LiquidValveChoke, OtherMethodKeepsItsModelAndSaysSo) {
    ScriptedHost host;
    ScopedHost scope(host);
    const auto run =
        e2e::RunTool(e2e::CraftedFixture("liquid_valve_choke", Under("2Phase"), "rated_2phase"), "",
                     "rated_2phase");
    EXPECT_EQ(run.exitCode, 0) << run.out;
    ASSERT_TRUE(e2e::LoadSolved(run, "rated_2phase"));
    EXPECT_GT(LineFlow(1), 1.4 * 347.0025);
    EXPECT_EQ(gValve[1].Choke, 0);
    const std::string rtf = e2e::ReadText(run.dir + "/resulth.rtf");
    EXPECT_NE(rtf.find("reaches its choked drop by IEC 60534-2-1 (220.971 kPa) at the vapour "
                       "pressure -31.225 kPag, and the control valve liquid choked method, "
                       "2Phase, does not limit its flow (FL does)."),
              std::string::npos)
        << rtf;
}

// The FL test takes the vapour pressure the program knows where none is typed: the inlet
// line's composition. Water alone at 90 C boils at 70.1824 kPa absolute (python3-iapws,
// _PSat_T(363.15)), so the rated ball valve chokes at W = N6 FL C sqrt((P1 - FF Pv) rho),
// FF = 0.96 - 0.28 sqrt(Pv / Pc). Without a composition nothing gives one: the test takes none,
// 0 kPa absolute, the most the valve can pass (W = N6 FL C sqrt(P1 rho), below
// the unchoked flow of the liquid model, that of "2Phase"), and the run and the report say so.
TEST(LiquidValveChoke, TheTestTakesTheVapourPressureOfTheInletLiquid) {
    ScriptedHost host;
    ScopedHost scope(host);
    const Lines noPsat = {{R"("\VALVE",1,"PSAT")", R"("\VALVE",1,"PSAT","",0,"kPag")"}};
    Lines water = noPsat;
    water.push_back({R"("\GEN",0,"COMP0")", R"("\GEN",0,"COMP0",2,0,0,0,0,0,0,0,0,0)"});
    water.push_back({R"("\PIPE",1,"COMP0")", R"("\PIPE",1,"COMP0",1,0,0,0,0,0,0,0,0,0)"});
    const double pv = 70.1824, pc = 22018.675 + 101.325;
    const double ff = 0.96 - 0.28 * std::sqrt(pv / pc);
    const double choked = 0.00273 * 0.6 * 275.2 * std::sqrt((680 - ff * pv) * 965.4);

    auto run = [](const char* name, const Lines& lines) {
        const auto r =
            e2e::RunTool(e2e::CraftedFixture("liquid_valve_choke", lines, name), "", name);
        EXPECT_EQ(r.exitCode, 0) << r.out;
        EXPECT_TRUE(e2e::LoadSolved(r, name));
        return std::pair{LineFlow(1), e2e::ReadText(r.dir + "/resulth.rtf")};
    };
    const auto [wWater, rtfWater] = run("fl_test_water", Under("FL", water));
    EXPECT_NEAR(wWater, choked, choked * 5e-6);
    EXPECT_EQ(gValve[1].Choke, -1);
    EXPECT_NEAR(gValve[1].Psat.Calc, pv - 101.325, 1e-3);
    EXPECT_NE(rtfWater.find("Choked (FL): vapour pressure -31.1 kPag, water's saturation "
                            "pressure"),
              std::string::npos)
        << rtfWater;

    // A vapour pressure text whose first entry is empty types none: the test takes the
    // water's, and the run says the later entry is passed by.
    Lines firstEmpty = water;
    firstEmpty[0].second = R"("\VALVE",1,"PSAT",";50",0,"kPag")";
    const auto first = e2e::RunTool(
        e2e::CraftedFixture("liquid_valve_choke", Under("FL", firstEmpty), "fl_test_first_empty"),
        "", "fl_test_first_empty");
    EXPECT_EQ(first.exitCode, 0) << first.out;
    ASSERT_TRUE(e2e::LoadSolved(first, "fl_test_first_empty"));
    EXPECT_NEAR(LineFlow(1), choked, choked * 5e-6);
    EXPECT_NEAR(gValve[1].Psat.Calc, pv - 101.325, 1e-3);
    EXPECT_NE(e2e::ReadText(first.dir + "/runlog.txt")
                  .find("Warning! Valve FV-1 saturation pressure has one entry per case (;50.0 "
                        "kPag): the first, empty, is used in every case: none is typed."),
              std::string::npos);

    const auto [wNone, rtfNone] = run("fl_test_none", Under("FL", noPsat));
    EXPECT_EQ(gValve[1].Choke, -1);
    const auto [w2Phase, rtf2Phase] = run("fl_test_2phase", Under("2Phase", noPsat));
    const double atNone = 0.00273 * 0.6 * 275.2 * std::sqrt(680 * 965.4);
    EXPECT_NEAR(wNone, atNone, atNone * 5e-6);
    EXPECT_GT(wNone, choked);
    EXPECT_LT(wNone, w2Phase);
    for (const char* word :
         {"Warning! Valve FV-1 liquid flow is tested for choking at a vapour pressure of 0 "
          "absolute, the most the valve can pass: the FL test needs the liquid's vapour "
          "pressure, and none is typed nor given by a composition of its inlet line.",
          "Choked (FL): vapour pressure -101 kPag, none known, so 0 absolute, the most the "
          "valve can pass; critical pressure 22,019 kPag, typed"})
        EXPECT_NE(rtfNone.find(word), std::string::npos) << word;
    EXPECT_EQ(rtf2Phase.find("none known"), std::string::npos);

    // The project lists its components and the inlet line's composition is typed all zeros:
    // none the test may take, and the run fails naming the valve and the line.
    Lines zero = noPsat;
    zero.push_back({R"("\GEN",0,"COMP0")", R"("\GEN",0,"COMP0",2,0,0,0,0,0,0,0,0,0)"});
    const auto z = e2e::RunTool(
        e2e::CraftedFixture("liquid_valve_choke", Under("FL", zero), "fl_test_zero_composition"),
        "", "fl_test_zero_composition");
    EXPECT_EQ(z.exitCode, 1) << z.out;
    EXPECT_NE(e2e::ReadText(z.dir + "/resulth.rtf")
                  .find("Error! Valve FV-1 liquid flow cannot be tested for choking: the FL test "
                        "needs the liquid's vapour pressure, none is typed, and the composition "
                        "of its inlet line L1 is all zeros, though the project lists its "
                        "components. Give the line its composition, or the valve its vapour "
                        "pressure."),
              std::string::npos);
}

// The critical pressure comes from where the vapour pressure does: water's own (22064 kPa
// absolute, IF97) where the valve takes water's saturation pressure and none is typed (the
// dialog's empty box, the empty text in a file, 5000 kPag in a file older than 3.6), a typed
// one otherwise. FF = 0.96 - 0.28 sqrt(Pv / Pc) with
// Pv 70.1824 kPa (python3-iapws at 90 C): 0.9442 with water's, 0.9271 with the 5000 kPag
// that was taken before, 0.1 % less flow. Below 0 C the line of IF97 is followed beyond its
// range (0.4218 kPa at -5 C), and the run says so where it names the vapour pressure.
TEST(LiquidValveChoke, TheCriticalPressureComesWithTheVapourPressure) {
    ScriptedHost host;
    ScopedHost scope(host);
    const Lines water = {{R"("\VALVE",1,"PSAT")", R"("\VALVE",1,"PSAT","",0,"kPag")"},
                         {R"("\GEN",0,"COMP0")", R"("\GEN",0,"COMP0",2,0,0,0,0,0,0,0,0,0)"},
                         {R"("\PIPE",1,"COMP0")", R"("\PIPE",1,"COMP0",1,0,0,0,0,0,0,0,0,0)"}};
    const double pv = 70.1824;
    auto choked = [&](double pc) {
        const double ff = 0.96 - 0.28 * std::sqrt(pv / pc);
        return 0.00273 * 0.6 * 275.2 * std::sqrt((680 - ff * pv) * 965.4);
    };
    struct Case {
        const char* name;
        const char* pcrit;  // kPag
        double pc;          // the test's, kPa absolute
        bool waters;        // the report says the critical pressure is water's
    };
    // A file older than 3.6 holds 5000 where none was typed; a text of no number is none.
    for (const Case& c :
         {Case{"fl_pc_water", "5000", 22064, true}, Case{"fl_pc_empty", R"("")", 22064, true},
          Case{"fl_pc_n", R"("N")", 22064, true}, Case{"fl_pc_separator", R"(";")", 22064, true},
          Case{"fl_pc_typed", "10000", 10101.325, false}}) {
        SCOPED_TRACE(c.name);
        Lines l = water;
        l.push_back({R"("\VALVE",1,"PCRIT")",
                     std::string(R"("\VALVE",1,"PCRIT",)") + c.pcrit + R"(,"kPag")"});
        const auto r = e2e::RunTool(
            e2e::CraftedFixture("liquid_valve_choke", Under("FL", l), c.name), "", c.name);
        EXPECT_EQ(r.exitCode, 0) << r.out;
        ASSERT_TRUE(e2e::LoadSolved(r, c.name));
        EXPECT_NEAR(LineFlow(1), choked(c.pc), choked(c.pc) * 5e-6);
        const std::string rtf = e2e::ReadText(r.dir + "/resulth.rtf");
        EXPECT_EQ(rtf.find("water's saturation pressure; critical pressure 21,963 kPag, "
                           "water's") != std::string::npos,
                  c.waters)
            << rtf;
    }
    EXPECT_LT(choked(22064) / choked(5101.325), 0.9991);
    Lines cold = water;
    cold.push_back({R"("\PIPE",0,"TEMP")", R"("\PIPE",0,"TEMP",-5,-5,-5,"C")"});
    const auto r = e2e::RunTool(
        e2e::CraftedFixture("liquid_valve_choke", Under("FL", cold), "fl_cold"), "", "fl_cold");
    EXPECT_EQ(r.exitCode, 0) << r.out;
    ASSERT_TRUE(e2e::LoadSolved(r, "fl_cold"));
    EXPECT_NEAR(gValve[1].Psat.Calc + 101.325, 0.4217609, 1e-6);
    EXPECT_NE(e2e::ReadText(r.dir + "/resulth.rtf")
                  .find("at the vapour pressure -100.903 kPag, IF97's saturation line of water "
                        "extrapolated below its range (0.0 C)."),
              std::string::npos);
}

// A composition is taken as it stands in every mode, never normalised: water 95 and methanol
// 5 (per cent) is refused by a hydraulics run, where its valve's FL test would read it, as a
// balance refuses it for a feed, in the same words; not taken for water alone (IF97's 90 C
// line). Typed as 0.95 and 0.05 the test takes its bubble point, by the K-value method under
// WS97 (the enthalpy method of water alone) too.
TEST(LiquidValveChoke, ACompositionIsTakenAsItStandsInEveryMode) {
    ScriptedHost host;
    ScopedHost scope(host);
    auto mixture = [](const char* water, const char* methanol, const char* enthalpy) {
        return Under("FL", {{R"("\VALVE",1,"PSAT")", R"("\VALVE",1,"PSAT","",0,"kPag")"},
                            {R"("\GEN",0,"MFLASHH")",
                             std::string(R"("\GEN",0,"MFLASHH",")") + enthalpy + "\""},
                            {R"("\GEN",0,"COMP0")", R"("\GEN",0,"COMP0",2,44,0,0,0,0,0,0,0,0)"},
                            {R"("\PIPE",1,"COMP0")", std::string(R"("\PIPE",1,"COMP0",)") + water +
                                                         "," + methanol + ",0,0,0,0,0,0,0,0"}});
    };
    const std::string percent =
        e2e::CraftedFixture("liquid_valve_choke", mixture("95", "5", "SRK"), "fl_percent");
    for (const char* mode : {"", "--mode 3"}) {
        SCOPED_TRACE(mode);
        const auto r = e2e::RunTool(percent, mode, mode[0] == 0 ? "fl_percent_1" : "fl_percent_3");
        EXPECT_EQ(r.exitCode, 1) << r.out;
        const std::string log = e2e::ReadText(r.dir + "/runlog.txt");
        EXPECT_NE(log.find(mode[0] == 0 ? "Error! Valve FV-1 liquid composition (line L1) sums to "
                                          "100.0, not 1 (within 0.001)."
                                        : "Error! Feed F1 composition sums to 100.0, not 1 "
                                          "(within 0.001)."),
                  std::string::npos)
            << log;
    }
    const auto srk = e2e::RunTool(
        e2e::CraftedFixture("liquid_valve_choke", mixture("0.95", "0.05", "SRK"), "fl_fraction"),
        "", "fl_fraction");
    EXPECT_EQ(srk.exitCode, 0) << srk.out;
    ASSERT_TRUE(e2e::LoadSolved(srk, "fl_fraction"));
    EXPECT_GT(gValve[1].Psat.Calc + 101.325, 70.1824);  // the methanol boils first
    EXPECT_NE(e2e::ReadText(srk.dir + "/resulth.rtf").find("the bubble point of its inlet liquid"),
              std::string::npos);
    const double pvSrk = gValve[1].Psat.Calc;
    const auto ws97 = e2e::RunTool(
        e2e::CraftedFixture("liquid_valve_choke", mixture("0.95", "0.05", "WS97"), "fl_ws97"), "",
        "fl_ws97");
    EXPECT_EQ(ws97.exitCode, 0) << ws97.out;
    ASSERT_TRUE(e2e::LoadSolved(ws97, "fl_ws97"));
    EXPECT_NEAR(gValve[1].Psat.Calc, pvSrk, 1e-9 * std::fabs(pvSrk));
    EXPECT_NE(e2e::ReadText(ws97.dir + "/resulth.rtf").find("the bubble point of its inlet liquid"),
              std::string::npos);
}

// The choked flow goes with FL, however small: W = N6 FL C sqrt((P1 - FF Pv) rho) of the
// fixture's ball valve at every FL, down to the least flow the solver carries (1E-6 t/h).
// Below it (FL 1E-9: 5.78E-7 t/h; FL 1E-300, whose square no number holds) the valve passes
// none, choked, and the report gives the choked flow of the standard's equation.
TEST(LiquidValveChoke, TheChokedFlowGoesWithFLHoweverSmall) {
    ScriptedHost host;
    ScopedHost scope(host);
    const double pv = 70.1, pc = 22120;
    const double ff = 0.96 - 0.28 * std::sqrt(pv / pc);
    const struct {
        const char* fl;
        const char* below;  // the report's words where the choked flow is below the least
    } cases[] = {
        {"0.8", nullptr},
        {"0.6", nullptr},
        {"1E-3", nullptr},
        {"1E-6", nullptr},
        {"1E-9", "at FL 1E-09 is 0.000578337 kg/h, and it passes none."},
        {"1E-300", "at FL 1E-300 is 5.78337E-295 kg/h, and it passes none."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.fl);
        const std::string name = std::string("fl_small_") + c.fl;
        const auto r = e2e::RunTool(
            e2e::CraftedFixture(
                "liquid_valve_choke",
                Under("FL", {{R"("\VALVE",1,"FL")", std::string(R"("\VALVE",1,"FL",)") + c.fl}}),
                name),
            "", name);
        EXPECT_EQ(r.exitCode, 0) << r.out;
        ASSERT_TRUE(e2e::LoadSolved(r, name));
        EXPECT_EQ(gValve[1].Choke, -1);
        const double choked =
            0.00273 * std::stod(c.fl) * 275.2 * std::sqrt((680 - ff * pv) * 965.4);
        const std::string rtf = e2e::ReadText(r.dir + "/resulth.rtf");
        const std::string lead =
            "Warning! Valve FV-1 is choked at a flow below the least the network solver carries "
            "(0.001 kg/h): its choked flow by IEC 60534-2-1 ";
        if (c.below) {
            EXPECT_LT(choked, 1e-6);
            EXPECT_EQ(LineFlow(1), 0);
            EXPECT_NE(rtf.find(lead + c.below), std::string::npos) << rtf;
        } else {
            EXPECT_NEAR(LineFlow(1), choked, choked * 5e-6);
            EXPECT_EQ(rtf.find(lead), std::string::npos) << rtf;
        }
    }
}

// FL, the vapour pressure and the critical pressure the FL test reads, each at its bound and
// just beyond it: beyond refuses the run (exit 1) in words naming the field, at it runs.
TEST(LiquidValveChoke, TheTestsInputsStandWithinTheirBounds) {
    ScriptedHost host;
    ScopedHost scope(host);
    auto valve = [](const char* key, const std::string& line) {
        return Lines{{std::string(R"("\VALVE",1,")") + key + "\"", line}};
    };
    auto fl = [&](const char* v) { return valve("FL", std::string(R"("\VALVE",1,"FL",)") + v); };
    auto psat = [&](const char* v) {
        return valve("PSAT", std::string(R"("\VALVE",1,"PSAT",")") + v + R"(",0,"kPag")");
    };
    auto pcrit = [&](const char* v) {
        return valve("PCRIT", std::string(R"("\VALVE",1,"PCRIT",)") + v + R"(,"kPag")");
    };
    auto both = [&](const char* ps, const char* pc) {
        Lines l = psat(ps);
        l.push_back(
            {R"("\VALVE",1,"PCRIT")", std::string(R"("\VALVE",1,"PCRIT",)") + pc + R"(,"kPag")"});
        return l;
    };
    struct Case {
        const char* name;
        Lines lines;
        int exit;
        const char* word;  // in the run log (nullptr: no word of the valve's inputs)
    };
    const Case cases[] = {
        {"FL 1", fl("1"), 0, nullptr},
        {"FL just above 1", fl("1.0000001"), 1,
         "Error! Valve FV-1 FL is invalid (1.0000001): its domain is above 0 and up to 1."},
        {"FL 1E-300", fl("1E-300"), 0, nullptr},
        {"FL 0", fl("0"), 1, "Error! Valve FV-1 FL is invalid (0): its domain is above 0"},
        {"FL negative", fl("-0.6"), 1, "Error! Valve FV-1 FL is invalid (-0.6)"},
        {"FL per case", fl(R"("0.6;0.3")"), 0,
         "Warning! Valve FV-1 FL has one entry per case (0.6;0.3): the first, 0.6, is used in "
         "every case."},
        {"Psat 0 kPa absolute", psat("-101.325"), 0, nullptr},
        {"Psat below 0 kPa absolute", psat("-101.3251"), 1,
         "Error! Valve FV-1 saturation pressure is invalid (-101.3251): it lies below zero "
         "absolute, -101.325 kPag."},
        {"Psat above the inlet", psat("578.676"), 0,
         "Warning! Valve FV-1 saturation pressure (578.676) lies above the inlet pressure of "
         "case 1 (578.675 kPag): the liquid at the valve's inlet is below its vapour pressure."},
        {"Pcrit just above 0 kPa absolute", both("-101.325", "-101.3"), 0, nullptr},
        {"Pcrit 0 kPa absolute", both("-101.325", "-101.325"), 1,
         "Error! Valve FV-1 critical pressure is invalid (-101.325): it lies at or below zero "
         "absolute, -101.325 kPag."},
        // What a hand-edited file gave is quoted where it is refused, and said where it is
        // taken: a critical pressure held to one value as FL's is.
        {"FL a word", fl(R"("abc")"), 1,
         "Error! Valve FV-1 FL is invalid (\"abc\", read as 0): its domain is above 0 and up "
         "to 1."},
        // A critical pressure of no number is none typed, never 0: the forms of none silently,
        // a word said.
        {"Pcrit a word", pcrit(R"("abc")"), 0,
         "PCRIT holds \"abc\", which is no number: taken as none typed."},
        {"Pcrit N", pcrit(R"("N")"), 0, nullptr},
        {"Pcrit empty", pcrit(R"("")"), 0, nullptr},
        {"Pcrit one separator", pcrit(R"(";")"), 0, nullptr},
        {"Pcrit trailing letters", pcrit(R"("5000x")"), 0,
         "PCRIT holds \"5000x\", which is no number as a whole: read by its leading number, "
         "5000."},
        {"Pcrit per case", pcrit(R"("5000;6000")"), 0,
         "Warning! Valve FV-1 critical pressure has one entry per case (5"},
        {"flash damping a word",
         {{R"("\GEN",0,"MXYDAMP")", R"("\GEN",0,"MXYDAMP","abc")"}},
         1,
         "Error! Flash dampening factor is invalid (\"abc\", read as 0): its domain is above 0 "
         "and up to 1."},
        {"Cv 1E300", valve("CV", R"("\VALVE",1,"CV","1E300",0)"), 1,
         "Error! Valve FV-1 Cv is invalid (1E+300): its domain is above 0 and below 1E+09."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::string name = c.name;
        for (char& ch : name)
            if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
        const auto r = e2e::RunTool(
            e2e::CraftedFixture("liquid_valve_choke", Under("FL", c.lines), name), "", name);
        EXPECT_EQ(r.exitCode, c.exit) << r.out;
        const std::string log = e2e::ReadText(r.dir + "/runlog.txt");
        if (c.word) {
            EXPECT_NE(log.find(c.word), std::string::npos) << log;
        } else {
            EXPECT_EQ(log.find("Error!"), std::string::npos) << log;
            EXPECT_EQ(log.find("Warning! Valve FV-1"), std::string::npos) << log;
        }
        // A refusal names nothing but the field beyond its bound.
        if (c.exit != 0) {
            EXPECT_EQ(log.find("saturation pressure is invalid (-31.225)"), std::string::npos);
        }
    }
}

}  // namespace
}  // namespace nolv
