// Pumps and supplies standing by behind their shut check valves in runs with the heat and mole
// balance, water by IAPWS-IF97: a standby pump beside a running one changes the balance by no
// more than its leak, a network whose only pump stands by, which has no flow to balance, is said
// to stand still, and the leak a shut standby supply takes back is no flow to the balance.

#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <string>
#include <vector>

#include "e2e/e2e_support.h"
#include "model/globals.h"
#include "model/kinds.h"
#include "model/line_reads.h"
#include "model/new_project.h"
#include "support/line_setup.h"

namespace nolv {
namespace {

using e2e::CraftedFixture;
using e2e::ReadText;
using e2e::RunTool;

// A line of a solved project as the comparison reads it.
struct SolvedLine {
    double w, tIn, tOut, pIn, pOut, hIn, hOut;
};

// The lines of the solved project the run wrote, by number.
std::map<std::string, SolvedLine> SolvedLines(const e2e::ToolRun& run, const std::string& name) {
    std::map<std::string, SolvedLine> lines;
    if (!e2e::LoadSolved(run, name)) {
        ADD_FAILURE() << "no solved project " << name;
        return lines;
    }
    for (int32_t j = 1; j <= nPipe; ++j) {
        lines[LineNumber(j)] = {
            LineFlow(j),    LineTempIn(j),           LineTempOut(j),          LinePresIn(j),
            LinePresOut(j), test::LineEnthalpyIn(j), test::LineEnthalpyOut(j)};
    }
    return lines;
}

// Two pumps in parallel between a suction header (L1, from a tank at 100 kPag) and a discharge
// header (L8, to a product at 500 kPag), each with a check valve after it: in case 1 PA runs on
// its curve and PB stands still (no rise), in case 2 the other way round. The same plant drawn
// with PA alone (parallel_pumps_one, the standby pump's suction, discharge and check valve left
// out) gives the figures the running pump's side must show, in mode 3 and in mode 2 on the
// solved project, whichever case comes last: the standby side carries only its check valve's
// leak, which moves the flows by no more than itself, the pressures by well under 0.01 kPa
// (the leak is 4E-6 of the flow) and the enthalpies by what its share of the suction mixes in.
TEST(StandbyBalanceRunTest, StandbyPumpBesideARunningOneBalancesAsThePlantWithoutIt) {
    const auto one = RunTool(e2e::Fixture("parallel_pumps_one"), "--mode 3", "pumps_one");
    ASSERT_EQ(one.exitCode, 0) << one.out << ReadText(one.dir + "/runlog.txt");
    const std::map<std::string, SolvedLine> plain = SolvedLines(one, "parallel_pumps_one");

    for (const char* order : {"1;2", "2;1"}) {
        SCOPED_TRACE(std::string("cases ") + order);
        // The last case's running pump: PB in case 2, PA in case 1. Its lines against the
        // lines of PA in the plant without the standby pump; the standby pump's suction line.
        const bool bRuns = std::string(order) == "1;2";
        const std::map<std::string, std::string> twin =
            bRuns ? std::map<std::string, std::string>{{"L1", "L1"},
                                                       {"L3", "L2"},
                                                       {"L5", "L4"},
                                                       {"L7", "L6"},
                                                       {"L8", "L8"}}
                  : std::map<std::string, std::string>{
                        {"L1", "L1"}, {"L2", "L2"}, {"L4", "L4"}, {"L6", "L6"}, {"L8", "L8"}};
        const std::string standbySuction = bRuns ? "L2" : "L3";
        const std::string name = std::string("pumps_") + (bRuns ? "12" : "21");
        const auto run = RunTool(
            CraftedFixture(
                "parallel_pumps",
                {{R"("\GEN",0,"CASENO")", std::string(R"("\GEN",0,"CASENO",")") + order + "\""}},
                name),
            "--mode 3", name);
        EXPECT_EQ(run.exitCode, 0) << run.out << ReadText(run.dir + "/runlog.txt");
        const std::map<std::string, SolvedLine> solved = SolvedLines(run, name);
        const auto balanced =
            RunTool(run.dir + "/" + name + ".solved.hnx", "--mode 2", name + "_balance");
        EXPECT_EQ(balanced.exitCode, 0) << balanced.out << ReadText(balanced.dir + "/runlog.txt");
        const std::map<std::string, SolvedLine> alone = SolvedLines(balanced, name + ".solved");
        for (const auto* figures : {&solved, &alone}) {
            SCOPED_TRACE(figures == &solved ? "mode 3" : "mode 2 on the solved project");
            ASSERT_EQ(figures->count(standbySuction), 1u);
            const double leak = std::fabs(figures->at(standbySuction).w);
            EXPECT_LT(figures->at(standbySuction).w, 0);
            EXPECT_LT(leak, 0.01);
            for (const auto& [line, was] : twin) {
                SCOPED_TRACE(line);
                ASSERT_EQ(figures->count(line), 1u);
                const SolvedLine& f = figures->at(line);
                const SolvedLine& p = plain.at(was);
                EXPECT_NEAR(f.w, p.w, 2 * leak);
                EXPECT_NEAR(f.pIn, p.pIn, 0.01);
                EXPECT_NEAR(f.pOut, p.pOut, 0.01);
                EXPECT_NEAR(f.tIn, p.tIn, 1e-3);
                EXPECT_NEAR(f.tOut, p.tOut, 1e-3);
                EXPECT_NEAR(f.hIn, p.hIn, 1e-3);
                EXPECT_NEAR(f.hOut, p.hOut, 1e-3);
            }
        }
    }
}

// The standby pump of standby_pump with water typed on its feed: in case 2 the product stands
// above the pump's shut-off, its check valve NRV1 is shut and nothing flows forward; the lines
// carry only the valve's leak back into the tank. A balance has nothing to carry: the combined
// run and a balance alone on the solved project say that the network stands still, naming the
// case, the pump and the shut valve, where the flow check alone said only that the feed's flow
// is negative.
TEST(StandbyBalanceRunTest, NetworkWhoseOnlyPumpStandsByIsSaidToStandStill) {
    const std::string project =
        CraftedFixture("standby_pump",
                       {{R"("\GEN",0,"MFLASH")", R"("\GEN",0,"MFLASH","Nolv")"},
                        {R"("\GEN",0,"MFLASHK")", R"("\GEN",0,"MFLASHK","SRK")"},
                        {R"("\GEN",0,"MFLASHH")", R"("\GEN",0,"MFLASHH","WS97")"},
                        {R"("\GEN",0,"COMP0")", R"("\GEN",0,"COMP0",2,0,0,0,0,0,0,0,0,0)"},
                        {R"("\PIPE",1,"COMP0")", R"("\PIPE",1,"COMP0",1,0,0,0,0,0,0,0,0,0)"}},
                       "standby_water");
    const std::string still =
        "Error! Case 2: the network stands still: pump PA stands by behind check valve NRV1, "
        "which is shut, and no other way leads on from the feeds; the lines carry only the leak "
        "back (Feed F1 -";
    const auto run = RunTool(project, "--mode 3", "standby_water");
    EXPECT_EQ(run.exitCode, 1) << run.out;
    const std::string log = ReadText(run.dir + "/runlog.txt");
    EXPECT_NE(log.find("Case 2 Skip HWB, check failed. " + still), std::string::npos) << log;
    EXPECT_EQ(log.find("Feed F1 flow negative"), std::string::npos) << log;
    const std::string report = ReadText(run.dir + "/resultm.rtf");
    EXPECT_NE(report.find("The balance did not run on these flows: Case 2: the network stands "
                          "still: pump PA stands by behind check valve NRV1"),
              std::string::npos);
    // Case 1, where the pump runs, balances.
    EXPECT_EQ(log.find("Case 1 Skip HWB"), std::string::npos) << log;

    const auto alone = RunTool(run.dir + "/standby_water.solved.hnx", "--mode 2", "standby_alone");
    EXPECT_EQ(alone.exitCode, 1) << alone.out;
    EXPECT_NE(ReadText(alone.dir + "/runlog.txt").find(still), std::string::npos)
        << ReadText(alone.dir + "/runlog.txt");
}

// Ring R1-R2-R3-R4 of water fed by FA at R1, with a standby supply FB behind check valve NRV
// into R3, shut in case 1 (FB at 350 kPag, the ring at about 410) and supplying in case 2 (650
// kPag): the hydraulics leave the shut valve's modelled leak, 0.25 kg/h, running back through
// FB's lines, and the balance refused case 1 ("Feed FB flow negative"). That leak, below what the
// balance tells from none, is no flow to it: case 1 balances whichever case comes last, and a
// balance alone balances it on its solved project, in a ring whose far side carries real flow
// (products at 50 and 80 kPag) and in one whose far side carries only the leak (both at 50). A
// real reverse flow is still refused: product U2 at 800 kPag pushes water back into the ring.
TEST(StandbyBalanceRunTest, AShutCheckValvesLeakIsNoFlowToTheBalance) {
    const std::string u4 = R"("\PROD",2,"PRES")";
    const std::string u2 = R"("\PROD",1,"PRES")";
    const std::string cases = R"("\GEN",0,"CASENO")";
    const struct {
        const char* name;
        std::vector<std::pair<std::string, std::string>> lines;
        bool refused;
    } runs[] = {
        {"ring_12", {}, false},
        {"ring_21", {{cases, R"("\GEN",0,"CASENO","2;1")"}}, false},
        {"ring_even_21",
         {{cases, R"("\GEN",0,"CASENO","2;1")"}, {u4, R"("\PROD",2,"PRES","50",0,"kPag")"}},
         false},
        {"ring_back_12", {{u2, R"("\PROD",1,"PRES","800;50",0,"kPag")"}}, true},
    };
    for (const auto& r : runs) {
        SCOPED_TRACE(r.name);
        const auto run =
            RunTool(CraftedFixture("ring_standby_supply", r.lines, r.name), "--mode 3", r.name);
        const std::string log = ReadText(run.dir + "/runlog.txt");
        if (r.refused) {
            EXPECT_EQ(run.exitCode, 1) << run.out;
            EXPECT_NE(log.find("Case 1 Skip HWB, check failed. Error! Product U2 flow negative."),
                      std::string::npos)
                << log;
            continue;
        }
        EXPECT_EQ(run.exitCode, 0) << run.out << log;
        EXPECT_EQ(ReadText(run.dir + "/resultm.rtf").find("Error!"), std::string::npos);
        const std::map<std::string, SolvedLine> solved = SolvedLines(run, r.name);
        if (std::string(r.name).ends_with("_12")) continue;
        // Case 1 last: the leak stays in the hydraulics' figures.
        ASSERT_EQ(solved.count("SB"), 1u);
        EXPECT_LT(solved.at("SB").w, 0);
        EXPECT_LT(std::fabs(solved.at("SB").w), 1e-3);
        const auto alone =
            RunTool(run.dir + "/" + r.name + ".solved.hnx", "--mode 2", std::string(r.name) + "_2");
        EXPECT_EQ(alone.exitCode, 0) << alone.out << ReadText(alone.dir + "/runlog.txt");
        EXPECT_EQ(ReadText(alone.dir + "/resultm.rtf").find("Error!"), std::string::npos);
    }
}

}  // namespace
}  // namespace nolv
