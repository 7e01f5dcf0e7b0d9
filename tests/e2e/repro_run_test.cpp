// The reproduction projects (tests/data/repro, its README): each shows a fault as a user met it,
// and once the fault is mended it runs through nolv-run in its mode with its own settings (its
// own iteration limit) to the end its row names: a clean run (exit 0), or exit 1 with a text
// that its messages (stdout, stderr, the run log, the reports) must hold, where the fault was a
// run that should have been refused or named its cause. The files are the very files filed,
// byte for byte, never edited to make a row pass.

#include <gtest/gtest.h>

#include <cctype>
#include <cmath>
#include <filesystem>
#include <ostream>
#include <string>
#include <vector>

#include "e2e/e2e_support.h"
#include "e2e/line_end_flashes.h"
#include "model/kinds.h"
#include "model/line_reads.h"
#include "model/pipe_rec.h"
#include "shared/units.h"

namespace nolv {
namespace {

namespace fs = std::filesystem;
using e2e::ReadText;
using e2e::RunTool;

std::string ReproFolder() {
    return std::string(NOLV_TEST_DATA) + "/repro/";
}

// One project's run: the file, the mode, the exit status it must end with, and the texts its
// messages must hold (for exit 1 the cause named).
struct ReproRun {
    const char* file;
    int mode;
    int exitCode;
    std::vector<std::string> holds;
    std::vector<std::string> lacks = {};  // texts its messages must not hold
};

void PrintTo(const ReproRun& row, std::ostream* os) {
    *os << row.file << " mode " << row.mode;
}

// A row goes in as the fault its project shows is mended (on the branch that mends it), with the
// end the issue asks for; the README says in which mode each file runs. A file without a row
// still shows its fault.
const std::vector<ReproRun> kRows = {
    // A drum that receives nothing holds what last left it.
    {"idle_drum_c3c4_one_case.hnx", 3, 0, {}},
    {"idle_drum_c3c4_two_cases.hnx", 3, 0, {}},
    // The pump's suction line has no static head: a true finding of the network, which ends the
    // run with exit 1; the first pass, which runs before the balance, logs no error of its own.
    {"steam_condensate_british.hnx",
     3,
     1,
     {"Error! Pump PU1 inlet or outlet has vapor fraction.", "Run log: 0 error lines"}},
    // Loops that settle within their own limits, and a shut check's leak that is no flow.
    {"hot_oil_loop_dodecane.hnx", 3, 0, {}},
    {"hot_oil_loop_net_heat.hnx", 3, 0, {}},
    {"ring_check_shut_in_case1.hnx", 3, 0, {}},
    // The pump's heads typed as metre figures in the ft box: the pump is named, beside what the
    // network asks.
    {"steam_condensate_pump_curve_too_low.hnx",
     3,
     1,
     {"Warning! Pump PU1 runs on its curve below what the network asks: at its flow of "}},
    // An lb/h figure typed where klb/h was meant: the line it was typed on, in psig and lb/h.
    {"steam_condensate_flow_typed_1000x.hnx",
     3,
     1,
     {"Line L3 is choked: its flow of 5,000,000 lb/h, as typed, is beyond its capacity"}},
    // A trap valve drawn backwards: the valve and what it should take.
    {"steam_condensate_trap_valve_reversed.hnx",
     3,
     1,
     {"Error! Valve T2 is connected backwards: its outlet takes line L7, which starts at the "
      "outlet of Exchanger E2, and its inlet line L10, which ends at inlet 2 of Junction J2. Its "
      "inlet should take L7 and its outlet L10."}},
    // Plant liquids the flash holds: brines of water with methanol or glycol (one liquid, their
    // bubble points from any start), an aromatic above its own freezing point, a lean gas near
    // its cricondenbar, propane with a trace below the search's resolution.
    {"water_methanol_0.2_valve_10C.hnx", 1, 0, {}},
    // With the shipped coefficient of water and methanol SRK no longer splits the brine into two
    // liquids, so no word of a split the method made.
    {"water_methanol_0.2_line_10C_900kPag.hnx", 2, 0, {}},
    {"water_methanol_0.2_line_10C_950kPag.hnx", 2, 0, {}},
    {"methanol_brine_chiller_loop.hnx", 3, 0, {}},
    {"benzene_propane_bubble_pressure_0C.hnx", 2, 0, {}},
    // Near its critical point at 8,301 kPaa: liquid fraction 0.9 at -48.21 C with the shipped
    // coefficients, where the substitution alone creeps and does not settle.
    {"natural_gas_lf0.9_8200kPag.hnx", 2, 0, {}},
    {"propane_butane_1e-9_lf0.3.hnx", 2, 0, {}},
    // Loops and switches that settle within their own limits: a choked valve into a line that
    // flashes, a liquid at its bubble point through an FL valve into a drum (C3/C4, and C5/C6,
    // whose two-phase line ends' PH searches met their enthalpy only to their last step).
    {"choked_hot_water_into_flashing_line.hnx", 3, 0, {}},
    {"c3c4_bubble_liquid_fl_valve_drum.hnx", 3, 0, {}},
    {"c5c6_bubble_liquid_fl_valve_drum.hnx", 3, 0, {}},
    // A trace of methane in water moves the FL test's vapour pressure by its own effect, not by
    // a step at a threshold (both above the inlet pressure, so both flows alike).
    {"water_methane_0.00099_valve_120C.hnx",
     1,
     0,
     {"the bubble point of its inlet liquid, water's part by IAPWS-IF97"}},
    {"water_methane_0.001_valve_120C.hnx",
     1,
     0,
     {"the bubble point of its inlet liquid, water's part by IAPWS-IF97"}},
    // A liquid that gives no vapour pressure is still tested (at none, the bound that passes the
    // most, where the flash finds no bubble point), and the summary says what it took.
    {"water_glycol_0.1_valve_20C.hnx", 1, 0, {"Choked (FL): vapour pressure"}},
    {"cyclohexane_hexane_valve_0C.hnx", 3, 0, {"(FL): vapour pressure"}},
    // Separators and loops: water leaves a three-phase separator by its boot. A subcooled
    // brine in the band where neither substitution settled is one liquid; a loop that settles
    // below its brine's freezing point is refused in the balance report, line by line.
    {"water_benzene_three_phase_separator_40C.hnx", 3, 0, {}},
    // Both sides of water's pairs: separators and joined liquids of water with a hydrocarbon,
    // gases in hot water, liquids that mix with water in every proportion (one liquid, said of
    // none), aqua ammonia, and sour water, which the valve says is beyond the method.
    {"water_decane_three_phase_separator_40C.hnx", 3, 0, {}},
    {"water_decane_joined_40C_three_phase.hnx", 3, 0, {}},
    {"water_propane_joined_40C_three_phase.hnx", 3, 0, {}},
    {"lpg_water_0.02_separator_40C.hnx", 3, 0, {}},
    {"water_acetone_0.1_20C_one_liquid.hnx", 3, 0, {}, {"splits into two liquids"}},
    {"water_1-propanol_0.12_2C_one_liquid.hnx", 3, 0, {}, {"splits into two liquids"}},
    {"water_methane_0.002_bubble_100C.hnx", 2, 0, {}},
    {"water_co2_0.005_bubble_150C.hnx", 2, 0, {}},
    {"water_methane_0.001_valve_200C.hnx", 1, 0, {"the bubble point of its inlet liquid"}},
    {"water_acetone_0.01_valve_20C.hnx", 1, 0, {"the bubble point of its inlet liquid"}},
    {"aqua_ammonia_25wt_valve_37.7C.hnx", 1, 0, {"the bubble point of its inlet liquid"}},
    {"sour_water_h2s_nh3_valve_80C.hnx",
     1,
     0,
     {"Warning! Valve LV-1 vapour pressure is taken as ",
      "its inlet line L3 liquid holds AMMONIA with HYDROGEN SULFIDE in water, which react to "
      "ammonium salts"}},
    // A loop whose make-up carries 1 % nitrogen: its drum vents the gas's vapour, of less than
    // 1e-4 of the mass, and the balance closes with the vent flowing.
    {"hot_oil_loop_nitrogen_makeup.hnx", 3, 0, {}},
    {"water_methanol_0.2_line_15C_920kPag.hnx", 2, 0, {}},
    // Water with 1e-5 of methane at its bubble point, whose vapour is nearly all methane.
    {"water_methane_1e-5_bubble_20C.hnx", 2, 0, {}},
    {"methanol_brine_loop_below_freezing.hnx",
     3,
     1,
     {"Error! Line C1 inlet liquid at ",
      "the equations hold no solid phase, so the state is no state of the fluid."}},
    // One freezing point per liquid, the flash's, in the run log and the report alike: brines
    // 2 K above their measured points run clean; a loop refused where it lies below its own; a
    // vent that carries nothing is judged nowhere.
    {"glycol_40wt_line_2K_above_freezing.hnx", 2, 0, {}},
    {"ethanol_39wt_line_2K_above_freezing.hnx", 2, 0, {}},
    {"methanol_injection_chiller_-20C.hnx", 3, 0, {}},
    {"glycol_chiller_idle_vent_-10C.hnx", 3, 0, {}, {"VT_In liquid", "Line VT inlet liquid"}},
    // The chiller takes 50 wt % glycol (-36.8 C, CRC) to -38 C: its outlet lines are refused,
    // the loop's return at -32.9 C is not.
    {"glycol_50wt_chiller_loop_-25C.hnx",
     3,
     1,
     {"Error! Line C1 inlet liquid at ", "Error! Line V1 inlet liquid at "},
     {"Line S1 inlet liquid at", "Line U1 inlet liquid at"}},
    // Three-phase separators whose phases stand on their own: each outlet leaves at the
    // vessel's temperature.
    {"water_glycol_condensate_separator_40C.hnx", 3, 0, {}},
    {"methanol_injection_separator_-30C.hnx", 3, 0, {}},
    // A critical pressure written "" is none typed: water's own, not 0 kPag.
    {"water_valve_pcrit_empty_text.hnx",
     1,
     0,
     {"critical pressure 21,963 kPag, water's (IAPWS-IF97)"}},
    // A liquid its own flash finds boiling at its inlet is tested there, never at 0: water with
    // a gas that still boils at the search's top, or whose phases jump above the inlet.
    {"water_methane_0.001_valve_80C_20MPa.hnx",
     1,
     0,
     {"Choked (FL): vapour pressure", "the bubble point of its inlet liquid"}},
    {"water_co2_0.01_valve_20C.hnx", 1, 0, {"Choked (FL): vapour pressure"}},
    // Bubble points below 0.5 kPa, water's part without a step, WS97 across 0.999.
    {"water_glycol_5wt_valve_1C.hnx", 1, 0, {"the bubble point of its inlet liquid"}},
    {"water_methanol_20wt_valve_3C.hnx", 1, 0, {"Choked (FL): vapour pressure"}},
    {"water_methanol_0.001_ws97_valve_150C.hnx",
     1,
     0,
     {"Choked (FL): vapour pressure", "the bubble point of its inlet liquid"}},
    // The fluid's own critical pressure wherever none is typed; nothing refused against a
    // value nobody typed.
    {"water_250C_psat_typed_no_pc.hnx", 1, 0, {"critical pressure 21,963 kPag, water's"}},
    {"co2_liquid_20C_psat_typed_no_pc.hnx", 1, 0, {"the pseudo-critical pressure"}},
    // One case's FL decision stays in its case, and each case settles to its 1e-8.
    {"lpg_bubble_fl_valve_three_cases.hnx", 3, 0, {}},
    // Solved in mode 3 and run again from its solved file: the passes settle again.
    {"lpg_bubble_fl_valve_solved_rerun.hnx", 3, 0, {}},
    // An inlet the program finds frozen is said at the valve and counted in the verdict.
    {"benzene_valve_5C_below_freezing.hnx", 1, 1, {"inlet liquid is frozen", "INLET FROZEN"}},
    // A new drum's split (vapour 0, liquid 1) against the users' fixed flows: the failed solve
    // names both, and the run leaves the project as it was. The balance of mode 3 gives the
    // drum its split and solves it; the project saved after the failed run in an older
    // version holds that run's first pass, whose flows are no solve's: from them the split of
    // pass 1 fails the same way, and the pass starts again from no flow, as the new drum's.
    {"fuel_gas_new_drum_flows_from_balance.hnx",
     1,
     1,
     {"Case 1 Error! Specifications not independent. Search ABORTED. In case 1, Vessel D-1 "
      "split (vapour fraction 0.0 to Line L2), Line L5 flow (2,500.0 kg/h), Line L6 flow "
      "(2,500.0 kg/h), Line L7 flow (6,000.0 kg/h) and Line L8 flow (20.0 kg/h) over-determine "
      "one part of the network",
      "The run solved no case: the project is as it was before the run"}},
    {"fuel_gas_new_drum_flows_from_balance.hnx", 3, 0, {}},
    {"fuel_gas_saved_after_failed_run.hnx",
     3,
     0,
     {"Case 1: the first pass finds the specifications not independent at the flows the lines "
      "held, which no solve gave (the project holds no solved case): it starts again from no "
      "flow."}},
    // A refrigeration loop whose new suction drum sends none of the evaporator's vapour on to
    // the compressor: the passes hold the share the drum sends round until its split asks for
    // it, and the loop settles.
    {"ammonia_refrigeration_loop.hnx",
     3,
     0,
     {"Vessels REC and SUC carry nothing round their loop while their duties fall on what "
      "enters it: the passes hold the share Vessel SUC sends round"}},
    // One answer per liquid at the FL test: the equations' bubble point from the liquid's side
    // (methane over n-decane, whose search stopped short), a fluid above its critical
    // temperature passed as a gas, a dissolved gas kept under WS97, LPG over free water at no
    // less than its two liquids' own pressures.
    {"methane_0.6_decane_valve_20C_30MPa.hnx",
     1,
     0,
     {"Choked (FL): vapour pressure 20,106 kPag, the bubble point of its inlet liquid"}},
    {"propane_butane_valve_130C_above_critical.hnx",
     1,
     0,
     {"Warning! Valve CV1 inlet fluid is no liquid for the FL test: ",
      "no pressure splits its fluid at 130.0 C"}},
    {"water_methane_ws97_valve_200C.hnx",
     1,
     0,
     {"the bubble point of its inlet liquid, water's part by IAPWS-IF97"}},
    {"propane_0.7_free_water_valve_20C.hnx",
     1,
     0,
     {"the least a liquid holding a free second liquid boils at"}},
    // Sour water under SRK: the run says how far the method's heat capacity of its liquid lies
    // from water's.
    {"sour_water_heated_line_200F.hnx",
     2,
     0,
     {"Warning! Stream L1_In is mostly water (99.14 % of its moles) and the enthalpy method is "
      "SRK: its liquid's heat capacity, "}},
    // A pump whose shut-off head lies below the tank it feeds: named, its flow running back.
    {"pump_cannot_reach_tank.hnx",
     1,
     1,
     {"Warning! Pump PU1 cannot reach the network's heads: its curve gives 50.0 m at its first "
      "flow of 0.0 m3/h, less than the network asks at no flow, which drives 39,980.4 kg/h back "
      "through it."}},
};

// What a run says: stdout, stderr, the run log and the reports.
std::string Messages(const e2e::ToolRun& r) {
    std::string all = r.out + r.err;
    std::error_code ec;
    for (const auto& e : fs::directory_iterator(r.dir, ec)) {
        const std::string name = e.path().filename().string();
        if (name == "runlog.txt" || e.path().extension() == ".rtf")
            all += "\n" + ReadText(e.path().string());
    }
    return all;
}

std::string RowName(const ReproRun& row) {
    std::string name = std::string(row.file) + "_mode" + std::to_string(row.mode);
    for (char& c : name)
        if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
    return name;
}

class ReproRunTest : public ::testing::TestWithParam<ReproRun> {};

TEST_P(ReproRunTest, EndsAsItsRowSays) {
    const ReproRun& row = GetParam();
    const e2e::ToolRun r = RunTool(ReproFolder() + row.file, "--mode " + std::to_string(row.mode),
                                   "repro_" + RowName(row));
    // What a failure shows: the run's output and its log.
    const std::string shown = r.out + r.err + "\nRun log:\n" + ReadText(r.dir + "/runlog.txt");
    ASSERT_EQ(r.exitCode, row.exitCode) << row.file << " mode " << row.mode << "\n" << shown;
    const std::string said = Messages(r);
    for (const std::string& text : row.holds)
        EXPECT_NE(said.find(text), std::string::npos)
            << "no \"" << text << "\" in what the run said:\n"
            << shown;
    for (const std::string& text : row.lacks)
        EXPECT_EQ(said.find(text), std::string::npos)
            << "\"" << text << "\" in what the run said:\n"
            << shown;
    // What the balance's flashes gave each line end, they give again.
    const std::string file(row.file);
    const std::string solved = r.dir + "/" + file.substr(0, file.size() - 4) + ".solved.hnx";
    if (row.mode != 1 && fs::exists(solved))
        for (const std::string& off : e2e::LineEndsAgainstTheirFlashes(solved))
            ADD_FAILURE() << row.file << ": " << off;
}

INSTANTIATE_TEST_SUITE_P(Repro, ReproRunTest, ::testing::ValuesIn(kRows),
                         [](const ::testing::TestParamInfo<ReproRun>& p) {
                             return RowName(p.param);
                         });

// Every case of a run gives what the same case gives run alone: propane 0.6 / n-butane 0.4 fed
// at 848.0, 848.1 and 848.0 kPag (its bubble point lies near 848.05) through an FL valve. The
// last case, after one whose inlet was all liquid, passes what a single case at 848.0 passes,
// with the balance in each pass, and so does the run again from its solved project (--resume:
// each flash starts from the state the file holds).
TEST(ReproCasesTest, EachCaseGivesWhatItGivesRunAlone) {
    const std::string three = "../repro/lpg_bubble_fl_valve_three_cases";
    auto flows = [](const e2e::ToolRun& r, const std::string& name) {
        std::vector<double> w;
        EXPECT_EQ(r.exitCode, 0) << r.out << r.err;
        if (!e2e::LoadSolved(r, name)) return w;
        for (int32_t i = 1; i <= nPipe; ++i) w.push_back(LineFlow(i));
        return w;
    };
    const auto multi = e2e::RunTool(e2e::Fixture(three), "--mode 3", "lpg_three");
    const std::vector<double> last = flows(multi, "lpg_bubble_fl_valve_three_cases");
    const auto again = e2e::RunTool(multi.dir + "/lpg_bubble_fl_valve_three_cases.solved.hnx",
                                    "--mode 3 --resume", "lpg_three_again");
    const std::vector<double> resumed = flows(again, "lpg_bubble_fl_valve_three_cases.solved");
    const std::string alone =
        e2e::CraftedFixture(three,
                            {{R"("\GEN",0,"CASENO")", R"("\GEN",0,"CASENO","1")"},
                             {R"("\FEED",1,"PRES")", R"("\FEED",1,"PRES","848.0",0,"kPag")"}},
                            "lpg_alone");
    const auto single = e2e::RunTool(alone, "--mode 3", "lpg_alone");
    const std::vector<double> one = flows(single, "lpg_alone");
    ASSERT_FALSE(one.empty());
    for (const auto* run : {&last, &resumed}) {
        ASSERT_EQ(run->size(), one.size());
        for (size_t i = 0; i < one.size(); ++i)
            EXPECT_NEAR((*run)[i], one[i], 1e-6 * std::fabs(one[i]))
                << (run == &last ? "" : "resumed, ") << "line " << i + 1;
    }
}

// The fuel-gas project saved after a failed run by an older release, and the same project as
// drawn: a combined run of either gives the same flows, whatever the older release left in the
// records.
TEST(ReproSavedAfterFailureTest, ACombinedRunGivesWhatTheProjectAsDrawnGives) {
    std::vector<std::vector<double>> flows;
    for (const char* file :
         {"fuel_gas_new_drum_flows_from_balance", "fuel_gas_saved_after_failed_run"}) {
        const auto r = RunTool(ReproFolder() + file + ".hnx", "--mode 3",
                               std::string("saved_after_failure_") + file);
        ASSERT_EQ(r.exitCode, 0) << file << "\n" << r.out << ReadText(r.dir + "/runlog.txt");
        ASSERT_TRUE(e2e::LoadSolved(r, file));
        flows.emplace_back();
        for (int32_t i = 1; i <= nPipe; ++i) flows.back().push_back(LineFlow(i));
    }
    ASSERT_EQ(flows[0].size(), flows[1].size());
    for (size_t i = 0; i < flows[0].size(); ++i)
        EXPECT_NEAR(flows[1][i], flows[0][i], 1e-6 * (1 + std::fabs(flows[0][i])))
            << "line " << i + 1;
}

// A drum at 300 kPag fed C12 with 0.8 % nitrogen, whose bubble point lies at 308.33 kPag by
// SRK, vents what a flash of its feed at the drum's state gives, 0.858 kg/h: a vapour of 3e-5
// of the mass. The drum's state is its feed line's outlet, a little cooler than the feed: 1 %.
TEST(ReproVentTest, DrumVentsItsDissolvedGas) {
    const std::string file = "dodecane_nitrogen_0.008_drum_vent";
    const auto r = RunTool(ReproFolder() + file + ".hnx", "--mode 3", "repro_vent");
    ASSERT_EQ(r.exitCode, 0) << r.out << r.err << ReadText(r.dir + "/runlog.txt");
    ASSERT_TRUE(e2e::LoadSolved(r, file));
    ASSERT_EQ(LineAt(2).Number, "V");
    EXPECT_NEAR(LineFlow(2) * 1000, 0.858, 0.01 * 0.858);
}

// Neighbours of the C5/C6 bubble-point drum (tests/data/repro/NEIGHBOURS.md: the filed file with
// other compositions, product pressures and flows). A C5 0.5 liquid at 15 t/h into a drum at 20
// kPag settles. At 60 kPag and 10 t/h it settles with the valve on its two-phase method (its inlet
// 0.998 liquid, below 0.999; held to the FL test the passes settle at 0.9972, where the test does
// not hold) and its outlet above 70 % of its inlet pressure: the liquid fraction the valve takes
// there is that of line X's end at the valve, as the straight line between its ends gives at 70 %;
// taken from X's far end (0.03 less after 100 m of flashing) it jumped where the outlet crossed
// 70 %, and the passes went round that jump. At 150 kPag and 5 t/h no steady state holds: the
// drum's dew-point vapour, 0.033 t/h down the 3 m of line V, as gas regains about 0.17 kPa of that
// fall, which condenses a trace of it; as two-phase it regains none, and carries none. The run
// names the line and the head it gains as gas.
TEST(ReproNeighboursTest, C5C6DrumNeighboursSettleOrNameWhatKeepsThemFromIt) {
    struct Row {
        const char* file;
        int exitCode;
        std::vector<std::string> holds, lacks;  // in the run log
    };
    const std::string verdict = "Case 1 Error! Hydraulic solution NOT reached after 50 iterations.";
    const std::vector<Row> rows = {
        {"c5c6_drum_c5_0.5_product_20kPag_15th.hnx", 0, {"solution reached"}, {" switches "}},
        {"c5c6_drum_product_60kPag_10th.hnx", 0, {"solution reached"}, {" switches "}},
        {"c5c6_drum_product_150kPag_5th.hnx",
         1,
         {verdict,
          "Case 1: Line V switches between single-phase and two-phase flow from pass to pass as "
          "its liquid fraction moves between 0 and ",
          ", across 0 (as two-phase it regains no head where it falls, as gas 0.17",
          " kPa): no steady state holds there.\r\n"},
         {"Valve CV1 switches"}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.file);
        const auto r = RunTool(ReproFolder() + row.file, "--mode 3",
                               "neighbour_" + RowName({row.file, 3, 0, {}}));
        const std::string log = ReadText(r.dir + "/runlog.txt");
        EXPECT_EQ(r.exitCode, row.exitCode) << r.out << r.err << log;
        size_t at = 0;
        for (const std::string& text : row.holds) {
            const size_t found = log.find(text, at);
            ASSERT_NE(found, std::string::npos) << "no \"" << text << "\" in:\n" << log.substr(at);
            at = found + text.size();
        }
        for (const std::string& text : row.lacks)
            EXPECT_EQ(log.find(text), std::string::npos) << text << "\n" << log;
    }
}

// The refrigeration loop with other splits and make-ups: a split that sends some of the
// evaporator's vapour round names the splits its flow comes of; one whose balance sends all of
// both vessels' feeds round (the suction drum's vapour fraction 1 as given, or a make-up of
// 1 t/h that the receiver takes in as a liquid) leaves the make-up no way out, which the failed
// solve names.
TEST(ReproLoopSplitsTest, TheSplitsThatKeepTheLoopFromItsFlowAreNamed) {
    const std::string loop = "../repro/ammonia_refrigeration_loop";
    const std::string closed =
        "Vessels REC and SUC send all of their feed on round their loop (Vessel REC split (light "
        "liquid fraction 1.0 to Line RL) and Vessel SUC split (vapour fraction 1.0 to Line SV)): "
        "nothing leaves that loop";
    struct Variant {
        const char* name;
        std::vector<std::pair<std::string, std::string>> lines;
        std::string said;
    };
    const std::vector<Variant> variants = {
        {"loop_suction_half",
         {{R"("\VESSEL",2,"VF")", R"("\VESSEL",2,"VF","",0.5)"},
          {R"("\VESSEL",2,"LLF")", R"("\VESSEL",2,"LLF","",0.5)"}},
         "it lies on the loop of Vessels REC and SUC, whose flow round is what their splits make "
         "of what enters it: Vessel REC split (light liquid fraction 1.0 to Line RL) and Vessel "
         "SUC split (vapour fraction 0.5 to Line SV)"},
        {"loop_suction_vapour",
         {{R"("\VESSEL",2,"VF")", R"("\VESSEL",2,"VF","",1)"},
          {R"("\VESSEL",2,"LLF")", R"("\VESSEL",2,"LLF","",0)"}},
         "Specifications not independent. Search ABORTED. " + closed},
        {"loop_makeup_1th",
         {{R"("\PIPE",1,"TFLOW")", R"("\PIPE",1,"TFLOW","1",1,"t/h")"}},
         "Specifications not independent. Search ABORTED. " + closed},
    };
    for (const Variant& v : variants) {
        const auto r = RunTool(e2e::CraftedFixture(loop, v.lines, v.name), "--mode 3", v.name);
        EXPECT_EQ(r.exitCode, 1) << v.name << "\n" << r.out << r.err;
        const std::string log = ReadText(r.dir + "/runlog.txt");
        EXPECT_NE(log.find(v.said), std::string::npos)
            << v.name << ": no \"" << v.said << "\" in the run log:\n"
            << log;
    }
}

// The refrigeration loop, as filed and at other evaporator pressures and make-ups, settles
// where its suction drum splits as the flows carry: a balance alone of the solved project,
// which flashes each vessel's feed afresh against the flows it holds, finds every vessel's
// split and balance as solved (a circulation 2 % off gives exit 1, its balances apart). Run
// again from its solution, where the passes run away from the share it circulates, it settles
// again.
TEST(ReproLoopSplitsTest, TheLoopSettlesWhereItsSuctionDrumSplitsAsTheFlowsCarry) {
    const std::string loop = "../repro/ammonia_refrigeration_loop";
    struct Variant {
        const char* name;
        std::vector<std::pair<std::string, std::string>> lines;
    };
    const std::vector<Variant> variants = {
        {"loop_as_filed", {}},
        // The suction at -30 C with half the make-up; at -40 C with twice it.
        {"loop_minus30_makeup_50",
         {{R"("\PROD",1,"PRES")", R"("\PROD",1,"PRES","16",0,"kPag")"},
          {R"("\PIPE",1,"TFLOW")", R"("\PIPE",1,"TFLOW","0.05",0.05,"t/h")"}}},
        {"loop_minus40_makeup_200",
         {{R"("\PROD",1,"PRES")", R"("\PROD",1,"PRES","-31",0,"kPag")"},
          {R"("\PIPE",1,"TFLOW")", R"("\PIPE",1,"TFLOW","0.2",0.2,"t/h")"}}},
    };
    for (const Variant& v : variants) {
        const auto r = RunTool(e2e::CraftedFixture(loop, v.lines, v.name), "--mode 3", v.name);
        ASSERT_EQ(r.exitCode, 0) << v.name << "\n"
                                 << r.out << r.err << ReadText(r.dir + "/runlog.txt");
        const auto again = RunTool(r.dir + "/" + v.name + ".solved.hnx", "--mode 2",
                                   std::string(v.name) + "_balance");
        EXPECT_EQ(again.exitCode, 0) << v.name << "\n" << again.out << again.err;
        EXPECT_NE(again.out.find("Reports: 0 error lines"), std::string::npos)
            << v.name << "\n"
            << again.out << ReadText(again.dir + "/resultm.rtf");
        const auto rerun = RunTool(r.dir + "/" + v.name + ".solved.hnx", "--mode 3",
                                   std::string(v.name) + "_rerun");
        EXPECT_EQ(rerun.exitCode, 0)
            << v.name << "\n"
            << rerun.out << rerun.err << ReadText(rerun.dir + "/runlog.txt");
    }
}

// The refrigeration loop's neighbours: with fixed evaporator and condenser duties and a
// compressor whose work grows with the flow round, the loop's energy closes at one circulation
// only, and that one must leave the receiver subcooled. Where it does the run settles; where
// the condenser takes too much (-5.52 GJ/h, or the suction at -25 C) the loop's feed to its
// suction drum falls short at every share held up to where the receiver's feed boils, and
// where it takes too little (-3.68 GJ/h) it exceeds it down to where the condenser's outlet has
// no state: the run says the loop has no steady state, which way its energy misses and where
// the loop left its way, and ends there rather than at its iteration limit. (Checked apart
// from the run, by the loop's energy balance on the program's own SRK enthalpies at the
// pressures the runs solved: -5.52 GJ/h at -35 C lacks 646 MJ/h with the receiver at its
// bubble point, -3.68 GJ/h exceeds by 575 MJ/h with the receiver's liquid at -77.7 C.)
TEST(ReproLoopSplitsTest, ANeighbourWithoutASteadyStateSaysSo) {
    const std::string loop = "../repro/ammonia_refrigeration_loop";
    struct Neighbour {
        const char* name;
        const char* suction;    // the pressure of Product P1, kPag
        const char* makeUp;     // t/h
        const char* condenser;  // kJ/h
        const char* said;       // "" where it settles
    };
    const std::string lacks =
        "take more energy from the loop than they give it: change a duty, or let the loop's flow "
        "leave or enter it in another way";
    const std::string exceeds = "give the loop more energy than they take from it";
    const std::vector<Neighbour> rows = {
        {"loop_minus40_makeup_100", "-31", "0.1", "-4600000", ""},
        {"loop_minus35_condenser_5520", "-10", "0.1", "-5520000", "less than its split"},
        {"loop_minus25_makeup_50", "48", "0.05", "-4600000", "less than its split"},
        {"loop_minus35_condenser_3680", "-10", "0.2", "-3680000", "more than its split"},
        // Its receiver vents before the hold judges a share (a flash on the loop then fails
        // every pass): the share is a wall, the receiver sends all round again, and the shares
        // below it are judged.
        {"loop_minus40_makeup_50_condenser_3680", "-31", "0.05", "-3680000", "more than its split"},
    };
    for (const Neighbour& n : rows) {
        const auto r =
            RunTool(e2e::CraftedFixture(
                        loop,
                        {{R"("\PROD",1,"PRES")",
                          std::string(R"("\PROD",1,"PRES",")") + n.suction + R"(",0,"kPag")"},
                         {R"("\PIPE",1,"TFLOW")", std::string(R"("\PIPE",1,"TFLOW",")") + n.makeUp +
                                                      "\"," + n.makeUp + R"(,"t/h")"},
                         {R"("\HX",2,"Q")",
                          std::string(R"("\HX",2,"Q",")") + n.condenser + R"(",0,"kJ/h")"}},
                        n.name),
                    "--mode 3", n.name);
        const std::string log = ReadText(r.dir + "/runlog.txt");
        const std::string said(n.said);
        if (said.empty()) {
            EXPECT_EQ(r.exitCode, 0) << n.name << "\n" << r.out << log;
            continue;
        }
        EXPECT_EQ(r.exitCode, 1) << n.name << "\n" << r.out << log;
        const std::string lead = "Error! Hydraulic solution NOT reached after ";
        const size_t at = log.find(lead);
        ASSERT_NE(at, std::string::npos) << n.name << "\n" << log;
        const std::string message = log.substr(at, log.find('\n', at) - at);
        EXPECT_NE(message.find("iterations: Vessels REC and SUC have no steady state the passes "
                               "reach"),
                  std::string::npos)
            << n.name << "\n"
            << message;
        EXPECT_NE(message.find("Vessel SUC was held to send round"), std::string::npos)
            << n.name << "\n"
            << message;
        EXPECT_NE(message.find(said), std::string::npos) << n.name << "\n" << message;
        EXPECT_NE(message.find(said.starts_with("less") ? lacks : exceeds), std::string::npos)
            << n.name << "\n"
            << message;
        // Where the loop left its way: the receiver's feed boils, or the condenser's outlet
        // has no state.
        EXPECT_NE(message.find(said.starts_with("less") ? " of its feed round, not all"
                                                        : "flashes on the loop fail"),
                  std::string::npos)
            << n.name << "\n"
            << message;
        EXPECT_NE(message.find("Exchanger COND"), std::string::npos) << n.name << "\n" << message;
        EXPECT_EQ(log.find("NOT reached after 50 iterations"), std::string::npos) << n.name;
        // The messages its passes gathered follow from the loop, not from a duty on a flow.
        EXPECT_EQ(log.find("they follow from the duty of"), std::string::npos) << n.name << "\n"
                                                                               << log;
    }
}

// Water's pairs on both sides, in figures: two liquids that do not mix, joined at 40 C, leave
// at 40 C (no heat of mixing); water with a dissolved gas boils at its bubble pressure by the
// IAPWS correlation of measured Henry's constants (G7-04: about 16,900 kPa absolute for 0.2 %
// methane at 100 C, 3,900 for 0.5 % carbon dioxide at 150 C), within 10 %.
TEST(ReproFiguresTest, WaterPairsHoldTheirMeasuredFigures) {
    for (const char* file :
         {"water_decane_joined_40C_three_phase", "water_propane_joined_40C_three_phase"}) {
        const auto r =
            RunTool(ReproFolder() + file + ".hnx", "--mode 3", std::string("fig_") + file);
        ASSERT_EQ(r.exitCode, 0) << r.out;
        ASSERT_TRUE(e2e::LoadSolved(r, file));
        EXPECT_NEAR(LineTempIn(3), 40, 0.2) << file;
    }
    for (const auto& [file, pAbs] : {std::pair{"water_methane_0.002_bubble_100C", 16900.0},
                                     std::pair{"water_co2_0.005_bubble_150C", 3900.0}}) {
        const auto r =
            RunTool(ReproFolder() + file + ".hnx", "--mode 2", std::string("fig_") + file);
        ASSERT_EQ(r.exitCode, 0) << r.out;
        ASSERT_TRUE(e2e::LoadSolved(r, file));
        EXPECT_NEAR(LinePresIn(1) + Patm, pAbs, 0.1 * pAbs) << file;
    }
}

// The copies are the files as filed: where the filed folder lies beside this checkout (or beside
// the folder of its worktrees), every file of it is here, byte for byte.
TEST(ReproFilesTest, CopiesAreTheFiledFiles) {
    const fs::path source = NOLV_SOURCE_DIR;
    fs::path filed;
    for (const fs::path& up : {source.parent_path(), source.parent_path().parent_path()})
        if (fs::is_directory(up / "shared/data/repro")) {
            filed = up / "shared/data/repro";
            break;
        }
    if (filed.empty()) GTEST_SKIP() << "no filed folder beside " << source;
    for (const auto& e : fs::directory_iterator(filed)) {
        const fs::path copy = fs::path(ReproFolder()) / e.path().filename();
        ASSERT_TRUE(fs::exists(copy)) << e.path() << " has no copy in " << ReproFolder();
        EXPECT_TRUE(ReadText(copy.string()) == ReadText(e.path().string()))
            << copy << " differs from " << e.path();
    }
}

}  // namespace
}  // namespace nolv
