// A sour-water job in British units as a user builds it (tests/data/e2e/sour_water_stripper_feed):
// drum D-1 at 15 psig and 120 F (a feed), pump P-1 on its curve, 400 ft of 4 in line through
// feed/bottoms exchanger E-1 to 200 F, level valve LV-1 into stripper T-1 at 25 psig; three cases
// (NORMAL, 200 GPM, E-1 OUT: its duty 0). It runs clean in every mode at a new project's
// tolerance, and the mistakes a user makes in it are named where they are made.

#include <gtest/gtest.h>

#include <regex>
#include <string>
#include <vector>

#include "e2e/e2e_support.h"

namespace nolv {
namespace {

using e2e::ReadText;
using e2e::RunTool;

constexpr char kJob[] = "sour_water_stripper_feed";

std::string Log(const e2e::ToolRun& r) {
    return ReadText(r.dir + "/runlog.txt");
}

// In mode 1 the lines keep their own temperatures in every case, so case 3 (E-1 out of service)
// is case 1 there, and the run says so; the balance's runs take the duty and say nothing of it.
// Mode 3 converges within the tolerance of a new project (1E-3) in each case, and its balance
// closes there: the pump's heat balance takes the pump's work at the pass before the last.
TEST(SourWaterJobTest, RunsCleanInEveryMode) {
    const std::string same =
        "Warning! Case 3 is the same as case 1 in a hydraulic run (mode 1): it differs from it "
        "only in Exchanger E-1 duty (0.0 MMBtu/h against ";
    for (const int mode : {1, 2, 3}) {
        SCOPED_TRACE(mode);
        const auto r = RunTool(e2e::Fixture(kJob), "--mode " + std::to_string(mode),
                               "sour_job_" + std::to_string(mode));
        const std::string log = Log(r);
        EXPECT_EQ(r.exitCode, 0) << r.out << log << ReadText(r.dir + "/resultm.rtf");
        EXPECT_EQ(log.find(same) != std::string::npos, mode == 1) << log;
        EXPECT_EQ(log.find("Case 2 is the same"), std::string::npos) << log;
        if (mode == 1) {
            EXPECT_NE(log.find(", which mode 1 does not use, as it takes each line's temperatures "
                               "and properties as given, the same in every case. A run of both "
                               "(mode 3) uses it."),
                      std::string::npos)
                << log;
        }
    }
}

// The drum's liquid typed with ten times the H2S: at 120 F and the drum's pressure it is partly
// vapour, which swells its volume at the pump past its curve and leaves the level valve making
// energy. Each case's message names the line that carries the vapour, how much, and the feed it
// comes from; the report's error at the pump says the same.
TEST(SourWaterJobTest, ADrumLiquidThatFlashesIsNamedAtThePump) {
    const std::string project = e2e::CraftedFixture(
        kJob,
        {{R"("\PIPE",1,"COMP0")", R"("\PIPE",1,"COMP0",0.9869,0.005,0.008,1E-04,0,0,0,0,0,0)"}},
        "sour_job_flashing");
    const auto r = RunTool(project, "--mode 3", "sour_job_flashing");
    const std::string log = Log(r);
    EXPECT_EQ(r.exitCode, 1) << r.out << log;
    const std::regex caseSays(
        "Case ([123]) Error! [^\r\n]*Pump P-1 takes vapour: its suction line L1 carries "
        "([0-9.]+) % vapour by volume \\(([0-9.]+) % by mass\\) where it reaches the pump; the "
        "vapour comes from Feed D-1: its fluid at 120.0 F and [0-9.]+ psig, where Line L1 starts, "
        "is ([0-9.]+) % vapour by volume.\r\n");
    std::vector<std::string> cases;
    for (auto it = std::sregex_iterator(log.begin(), log.end(), caseSays);
         it != std::sregex_iterator(); ++it) {
        const std::smatch& m = *it;
        cases.push_back(m[1]);
        // Vapour a hundred times lighter than its liquid takes far more of the volume than of the
        // mass.
        EXPECT_GT(std::stod(m[2]), 10 * std::stod(m[3])) << m[0];
        EXPECT_LT(std::stod(m[2]), 100) << m[0];
        EXPECT_GT(std::stod(m[4]), 0) << m[0];
    }
    EXPECT_EQ(cases, (std::vector<std::string>{"1", "2", "3"})) << log;
    EXPECT_NE(ReadText(r.dir + "/resulth.rtf")
                  .find("Error! Pump P-1 inlet or outlet has vapor fraction. Its suction line L1 "
                        "carries "),
              std::string::npos);
}

// Curve flows typed a hundredth of what was meant: every flow lies beyond the curve, whose last
// point's head the run takes. The passes' messages name the curve's last flow in the project's
// unit, the pump's findings its flow against it, and the verdict does not call the run a
// solution without its error lines.
TEST(SourWaterJobTest, CurveFlowsTypedFarTooSmallAreNamedWithTheirUnit) {
    const std::string project = e2e::CraftedFixture(
        kJob,
        {{R"("\PUMP",1,"CURQ")",
          R"("\PUMP",1,"CURQ","0","0.454249366549258","0.681374049823887","","","","","","","","m3/h")"}},
        "sour_job_curve_small");
    const auto r = RunTool(project, "--mode 1", "sour_job_curve_small");
    const std::string log = Log(r);
    EXPECT_EQ(r.exitCode, 1) << r.out << log;
    EXPECT_NE(log.find("Error! Curve interpolation above maximum: the flow lies at or beyond the "
                       "curve's last, 3.0 USGPM. Use maximum. (Pump P-1)"),
              std::string::npos)
        << log;
    for (const char* flow : {"150.0", "200.0"})
        EXPECT_NE(
            log.find("Warning! Pump P-1 runs beyond its curve: its flow of " + std::string(flow) +
                     " USGPM lies above the curve's last flow, 3.0 USGPM, and the run "
                     "takes that point's head, 100.0 ft, there. Check the curve's flows "
                     "and their unit."),
            std::string::npos)
            << flow << "\n"
            << log;
    std::smatch m;
    ASSERT_TRUE(std::regex_search(
        r.out, m,
        std::regex("solution reached after [0-9]+ iterations. Run log: ([0-9]+) error lines.\n"
                   "Run log: ([0-9]+) error lines \\(([0-9]+) in passes before convergence\\)")))
        << r.out;
    EXPECT_GT(std::stoi(m[1]), 0);
    EXPECT_EQ(std::stoi(m[1]), std::stoi(m[2]) - std::stoi(m[3]));
}

}  // namespace
}  // namespace nolv
