// A feed given its temperature at its line's inlet (TP) whose phase turns over from pass to
// pass: the balances note the end's state, and the words of a case that did not settle name
// the line, the feed, the fluid's boiling point and the pressures the network gave the end.

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "hmb/hmb_fixture.h"
#include "model/line_reads.h"
#include "platform/number_text.h"
#include "platform/run_context.h"
#include "support/line_setup.h"
#include "thermo/flash.h"

namespace nolv::test {
namespace {

class FeedEndPhasesTest : public HmbTest {
  protected:
    void SetUp() override {
        HmbTest::SetUp();
        ForgetFeedEnds();
        gKomp = {KompRec{}, TableComponent("WATER")};
        line_ = Line(8, 120, 60);
        Feed(line_);
        SetLineFlashIn(line_, kFlashTP);
        gFeed[1].Number = "F1";
        gFlowsCase = 1;
    }
    void TearDown() override {
        ForgetFeedEnds();
        gFlowsCase = 0;
        HmbTest::TearDown();
    }
    // One balance's flash of the feed line's inlet: its pressure (kPag) and liquid fraction.
    void Balanced(double p, double lf) {
        SetLinePres(line_, p, LinePresOut(line_));
        SetLineLiquid(line_, lf, LineLiquidOut(line_));
        NoteFeedEnds();
    }
    // The number that follows `lead` in the text (NaN when the text holds no such lead).
    static double After(const std::string& text, const std::string& lead) {
        const size_t at = text.find(lead);
        if (at == std::string::npos) return std::nan("");
        return std::stod(text.substr(at + lead.size()));
    }
    int32_t line_ = 0;
};

// Water given 120 C under IAPWS-IF97. In turn: liquid at a pressure above its boiling point,
// after which the network gives that end 60 kPag, vapour there, after which it gives 710. The
// boiling pressure at 120 C, 97.340 kPag, and the boiling temperature at 60 kPag, 113.549 C,
// are python3-iapws's (_PSat_T(393.15) - Patm, _TSat_P(0.161325)).
TEST_F(FeedEndPhasesTest, AnEndThatTurnsOverItsBoilingPointEachPassIsNamed) {
    const struct {
        const char* name;
        std::vector<std::pair<double, double>> balances;  // pressure, liquid fraction
        bool named;
    } cases[] = {
        {"four balances, each phase across the boiling point",
         {{710, 1}, {60, 0}, {710, 1}, {60, 0}},
         true},
        {"the turns of the last four count",
         {{500, 1}, {60, 0}, {710, 1}, {60, 0}, {710, 1}},
         true},
        {"a state repeated counts once", {{710, 1}, {710, 1}, {60, 0}, {710, 1}, {60, 0}}, true},
        {"three balances: one turn back is not yet a turn over",
         {{710, 1}, {60, 0}, {710, 1}},
         false},
        {"settles as vapour after one turn",
         {{500, 1}, {60, 0}, {62, 0}, {61, 0}, {61.5, 0}},
         false},
        {"liquid below the vapour's pressure: no boiling point between",
         {{60, 1}, {710, 0}, {60, 1}, {710, 0}},
         false},
        {"a state of two phases on the way", {{710, 1}, {97, 0.5}, {710, 1}, {60, 0}}, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ForgetFeedEnds();
        for (const auto& [p, lf] : c.balances) Balanced(p, lf);
        const std::string why = HWB_Unsettled();
        if (!c.named) {
            EXPECT_EQ(why, "");
            continue;
        }
        EXPECT_EQ(
            why.rfind("Line L1 inlet (Feed F1) is given 120.0 C (TP), where its fluid boils at ",
                      0),
            0u)
            << why;
        EXPECT_NEAR(After(why, "boils at "), 97.340, 0.01) << why;
        EXPECT_NE(
            why.find("as a liquid the network gives that end 60.0 kPag, as a vapour 710.0 kPag"),
            std::string::npos)
            << why;
        EXPECT_NEAR(After(why, "below "), 113.549, 0.01) << why;
        EXPECT_NEAR(After(why, "a pressure above "), 97.340, 0.01) << why;
    }
}

// The notes are the case's own: a new case, or an end given another flash type, starts afresh.
TEST_F(FeedEndPhasesTest, NotesStartAfreshForANewCaseOrAnotherFlashType) {
    Balanced(710, 1);
    Balanced(60, 0);
    gFlowsCase = 2;
    Balanced(710, 1);
    Balanced(60, 0);
    EXPECT_EQ(HWB_Unsettled(), "");
    Balanced(710, 1);
    Balanced(60, 0);
    EXPECT_NE(HWB_Unsettled(), "");
    SetLineFlashIn(line_, kFlashPH);
    NoteFeedEnds();
    EXPECT_EQ(HWB_Unsettled(), "");
}

// The notes are the run's own: a run that follows another starts from none, and a balance
// outside any run neither sees nor changes them.
TEST_F(FeedEndPhasesTest, NotesAreTheRunsOwn) {
    for (const auto& [p, lf] : {std::pair{710.0, 1.0}, {60.0, 0.0}, {710.0, 1.0}, {60.0, 0.0}})
        Balanced(p, lf);
    EXPECT_NE(HWB_Unsettled(), "");
    {
        const RunScope none(nullptr);
        EXPECT_EQ(HWB_Unsettled(), "");
        Balanced(710, 1);
    }
    EXPECT_NE(HWB_Unsettled(), "");
    NewRun();
    EXPECT_EQ(HWB_Unsettled(), "");
    Balanced(60, 0);
    Balanced(710, 1);
    Balanced(60, 0);
    EXPECT_EQ(HWB_Unsettled(), "");  // three of this run's balances
}

// The bubble point of a line's liquid, and where it has none, why: water with 0.2 % n-decane at
// 60 C under SRK has none (the search's answer would be SRK's trivial root, no state of the
// fluid), carbon dioxide at 40 C lies above its critical temperature (one phase only), a
// composition summing to 0.5 is refused by the flash, and propane with n-butane boils at
// 761.74 kPaa under Raoult's law (0.6 Psat of propane + 0.4 Psat of n-butane at 30 C, by hand).
TEST_F(FeedEndPhasesTest, BubblePointSaysWhyThereIsNone) {
    struct Case {
        const char* k;
        std::vector<const char*> comps;
        std::initializer_list<double> x;
        double tC;
        FlashFault why;
    };
    const Case cases[] = {
        {"SRK", {"WATER", "N-DECANE"}, {0.998, 0.002}, 60, FlashFault::kNoState},
        {"SRK", {"CARBON DIOXIDE"}, {1}, 40, FlashFault::kSinglePhase},
        {"SRK", {"WATER", "N-DECANE"}, {0.25, 0.25}, 60, FlashFault::kInput},
        {"ANTOINE", {"PROPANE", "N-BUTANE"}, {0.6, 0.4}, 30, FlashFault::kNone},
    };
    MethodFlashH = "SRK";
    for (const Case& c : cases) {
        SCOPED_TRACE(c.comps.front());
        MethodFlashK = c.k;
        gKomp.assign(1, KompRec{});
        for (const char* n : c.comps) gKomp.push_back(TableComponent(n));
        gKij.Resize(KompUpper());
        SetLineComposition(line_, {0, 0});
        SetLineComposition(line_, c.x);
        FlashFault why = FlashFault::kNotFound;
        const double p = BubblePoint(line_, c.tC, 0, kFlashTF, &why);
        EXPECT_EQ(why, c.why);
        EXPECT_EQ(std::isnan(p), c.why != FlashFault::kNone);
        if (c.why == FlashFault::kNone) {
            // Raoult propane 0.6 butane bubble kPaa = 761.7413841431303
            EXPECT_NEAR(p + Patm, 761.7413841431303, 1e-6);
        }
    }
}

}  // namespace
}  // namespace nolv::test
