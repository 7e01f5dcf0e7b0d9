// A three-phase drum fed by hot water and cold n-hexane (SRK, three-phase flash on), built as a
// user builds it: the compositions typed on the two feeds' lines, the water's temperature on
// its feed line (TP), the balance carrying the rest. In mode 3 the water's heat boils the
// n-hexane off, so the light-liquid outlet carries nothing, which must not fail the run; water
// given a temperature at which it cannot stay in one phase at its line's inlet has no steady
// state, which the case must say, naming the line and the feed.

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "e2e/e2e_support.h"
#include "model/globals.h"
#include "model/line_reads.h"
#include "model/new_project.h"
#include "model/vessel_rec.h"

namespace nolv {
namespace {

using e2e::CraftedFixture;
using e2e::ReadText;
using e2e::RunTool;

// The number that follows `lead` in the text (NaN when the text holds no such lead).
double After(const std::string& text, const std::string& lead) {
    const size_t at = text.find(lead);
    if (at == std::string::npos) return std::nan("");
    return std::stod(text.substr(at + lead.size()));
}

// 8 t/h of water (or 1 t/h) at 120 C or 112 C typed on its feed line, 1 t/h of n-hexane at 10 C,
// drum D1 at 50 or 0 kPag with outlets VAP, OIL (light liquid) and WAT (heavy liquid).
//
// Water at 112 C stays liquid at its line's inlet (about 60 kPag, where it boils near 116 C
// under SRK): the drum's physics (tests/e2e/reference/hot_water_hexane_drum.py, IAPWS-IF97 for
// the water) boils all the n-hexane off with 0.12738 of the feed by mass leaving as vapour at
// 86.9 C; the drum's temperature is held to 3.5 K of it and the vapour's share to 0.001.
//
// 1 t/h of water at 120 C is steam at its line's inlet, and stays so: steam's loss along its
// line leaves the inlet below the boiling pressure. 8 t/h are not: as liquid the line's inlet
// lies below water's boiling pressure at 120 C (97.234 kPag under SRK with water's own
// temperature function, tools/gen_propa/srk_water.py; IF97's 97.346), as steam far above it. The
// phase turns over each pass and the case says why.
TEST(ThreePhaseDrumRunTest, HexaneBoilsOffOrTheHotWaterFeedIsNamed) {
    const struct {
        const char* name;
        const char* waterT;
        const char* waterFlow;
        const char* drumP;
        bool steady;
    } cases[] = {
        {"water 112 C", "112", "8", "50", true},
        {"1 t/h of water 120 C, steam", "120", "1", "50", true},
        {"water 120 C", "120", "8", "50", false},
        {"water 120 C, drum at 0 kPag", "120", "8", "0", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string name =
            std::string("hot_water_hexane_") + c.waterT + "_" + c.waterFlow + "_" + c.drumP;
        const std::string t = c.waterT, w = c.waterFlow, p = c.drumP;
        const auto run = RunTool(
            CraftedFixture(
                "hot_water_hexane_drum",
                {{R"("\PIPE",1,"TEMP")",
                  R"("\PIPE",1,"TEMP",)" + t + "," + t + "," + t + R"(,"C")"},
                 {R"("\PIPE",1,"TFLOW")", R"("\PIPE",1,"TFLOW",")" + w + "\"," + w + R"(,"t/h")"},
                 {R"("\VESSEL",1,"PRES")",
                  R"("\VESSEL",1,"PRES",")" + p + "\"," + p + R"(,"kPag")"}},
                name),
            "--mode 3", name);
        const std::string log = ReadText(run.dir + "/runlog.txt");
        if (c.steady) {
            EXPECT_EQ(run.exitCode, 0) << run.out << log;
            EXPECT_EQ(log.find("turns over"), std::string::npos) << log;
            ASSERT_TRUE(e2e::LoadSolved(run, name));
            // The light liquid's outlet carries nothing: no n-hexane stays liquid.
            EXPECT_EQ(gVessel[1].LLF.Calc, 0);
            EXPECT_EQ(LineFlow(4), 0);
            if (w == "8") {
                EXPECT_NEAR(gVessel[1].VF.Calc, 0.12738, 0.001);
                EXPECT_NEAR(LineTempIn(3), 86.9, 3.5);
            }
            continue;
        }
        EXPECT_EQ(run.exitCode, 1) << run.out;
        const size_t at = log.find(
            "Case 1 Error! Hydraulic solution NOT reached after 50 "
            "iterations. Line F1 inlet (Feed F1) is given 120.0 C (TP), "
            "where its fluid boils at ");
        ASSERT_NE(at, std::string::npos) << log;
        const std::string why = log.substr(at, log.find('\n', at) - at);
        EXPECT_NEAR(After(why, "boils at "), 97.234, 0.01) << why;
        EXPECT_LT(After(why, "as a liquid the network gives that end "), 97.234) << why;
        EXPECT_GT(After(why, "as a vapour "), 97.234) << why;
        EXPECT_NE(why.find("the case has no steady state"), std::string::npos) << why;
    }
}

}  // namespace
}  // namespace nolv
