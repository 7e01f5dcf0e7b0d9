// The steps of a loop's share hold, each on a residual made up for the test: where a hold
// starts and from what share (never at 1), what a pass at the share tells, the next share, and
// the walls beyond the loop's way; then the steps together, as the passes join them, on a
// residual with a root, one with none before a wall, and one that asks for all of the feed.

#include "hmb/loop_hold.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <string>
#include <vector>

namespace nolv::test {
namespace {

constexpr double kNoNumber = std::numeric_limits<double>::quiet_NaN();

// A hold running at share x, its residual weighed by a latent heat of 100 kJ/kg.
ShareHold HoldAt(double x) {
    ShareHold h;
    EXPECT_TRUE(StartHold(h, 0, 1, x, 1));
    h.latent = 100;
    return h;
}

// A pass at the share held that the flows carry, of residual r, on the loop's way or off it.
PassAtShare Carried(const ShareHold& h, double r, bool off = false, bool leftStart = false) {
    return {r, h.x, 10, off, leftStart};
}

TEST(LoopHoldStartTest, TheShareHeldIsTheLoopsOverTheOthersAndNeverOne) {
    struct Case {
        const char* name;
        double loopShare, others;
        bool starts;
        double x;
    };
    const Case cases[] = {
        {"a share the vessel can send", 0.3, 0.6, true, 0.5},
        {"the others send less than the loop carries", 0.6, 0.5, true, kMostHeldShare},
        {"the others send just the loop's share", 0.5, 0.5, true, kMostHeldShare},
        {"no share to start from", kNoNumber, 0.5, false, 0},
        {"the others send nothing round", 0.3, 0, false, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ShareHold h;
        EXPECT_EQ(StartHold(h, 2, 2, c.loopShare, c.others), c.starts);
        EXPECT_EQ(h.held, c.starts);
        if (!c.starts) continue;
        EXPECT_EQ(h.at, 2u);
        EXPECT_EQ(h.outlet, 2);
        EXPECT_DOUBLE_EQ(h.x, c.x);
        EXPECT_LT(h.x, 1);
    }
}

TEST(LoopHoldStartTest, ALoopRunsAwayWhereItsGapGrowsOneWayPassAfterPass) {
    struct Case {
        const char* name;
        std::vector<double> gaps;
        int runsAwayAt;  // the pass (from 1) at which it runs away, 0: never
    };
    const Case cases[] = {
        {"doubling three times", {1e-4, 2e-4, 4e-4, 8e-4}, 4},
        {"tenfold counts three times over", {1e-4, 1e-3}, 2},
        {"turning the other way starts again", {1e-4, 2e-4, -4e-4, -8e-4, -1.6e-3}, 0},
        {"growing by less than twice", {1e-4, 1.9e-4, 3.6e-4, 6.8e-4, 1.3e-3}, 0},
        {"too small to count", {1e-8, 2e-8, 4e-8, 8e-8, 1.6e-7}, 0},
        {"a gap of no number starts again", {1e-4, 2e-4, kNoNumber, 8e-4, 1.6e-3}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ShareHold h;
        int at = 0;
        for (size_t k = 0; k < c.gaps.size() && at == 0; ++k)
            if (RunsAway(h, c.gaps[k])) at = static_cast<int>(k) + 1;
        EXPECT_EQ(at, c.runsAwayAt);
    }
}

TEST(LoopHoldJudgeTest, AShareIsJudgedOnceTheFlowsCarryItAndItsResidualSettles) {
    // The first pass at a share never judges it.
    ShareHold h = HoldAt(0.4);
    EXPECT_EQ(JudgeHeldPass(h, Carried(h, -0.2)), HeldPass::kWait);
    // The second, the flows carrying it and the residual where it was, does.
    EXPECT_EQ(JudgeHeldPass(h, Carried(h, -0.2)), HeldPass::kJudged);
    EXPECT_EQ(h.judged, 1);
    EXPECT_DOUBLE_EQ(h.xFirst, 0.4);
    EXPECT_DOUBLE_EQ(h.xLast, 0.4);
    EXPECT_DOUBLE_EQ(h.rLast, -0.2);
    EXPECT_DOUBLE_EQ(h.eLast, -0.2 * 100 * 10 * 1000);
    EXPECT_DOUBLE_EQ(h.cLast, 0.4 / 0.6);
    EXPECT_TRUE(h.haveLo);
    EXPECT_DOUBLE_EQ(h.xLo, 0.4);
    EXPECT_FALSE(h.haveHi);

    // Flows that do not carry the share yet, or a residual still moving, wait, up to the
    // most passes a share waits.
    struct Case {
        const char* name;
        double carried, rStep, r;
        int judgedAt;  // the pass at which it is judged, 0: never
    };
    const Case cases[] = {
        {"the flows carry another share", 0.45, 0, 0.2, kMostPassesAtShare},
        {"the residual still moves", 0.4, 0.2, 0.2, kMostPassesAtShare},
        {"a residual of no number", 0.4, 0, kNoNumber, 0},
        {"a residual met", 0.4, 0, kShareMet / 2, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ShareHold w = HoldAt(0.4);
        int at = 0;
        for (int pass = 1; pass <= 2 * kMostPassesAtShare && at == 0; ++pass)
            if (JudgeHeldPass(w, {c.r + pass * c.rStep, c.carried, 10, false, false}) ==
                HeldPass::kJudged)
                at = pass;
        EXPECT_EQ(at, c.judgedAt);
        EXPECT_EQ(w.judged, at > 0 ? 1 : 0);
        if (at > 0) {
            EXPECT_TRUE(w.haveHi);
        }
    }
}

TEST(LoopHoldJudgeTest, APassOffTheLoopsWayIsAWallOnlyAfterAShareWasJudged) {
    // Before any share is judged, a pass that leaves the way the hold started on drains.
    ShareHold h = HoldAt(0.4);
    EXPECT_EQ(JudgeHeldPass(h, Carried(h, -0.2, false, true)), HeldPass::kWait);
    EXPECT_EQ(JudgeHeldPass(h, Carried(h, -0.2, false, true)), HeldPass::kDrains);

    // Off the loop's way before a share was judged: judged for its bracket, not noted.
    h = HoldAt(0.4);
    JudgeHeldPass(h, Carried(h, 0.3, true));
    EXPECT_EQ(JudgeHeldPass(h, Carried(h, 0.3, true)), HeldPass::kJudged);
    EXPECT_EQ(h.judged, 0);
    EXPECT_TRUE(h.haveHi);
    EXPECT_DOUBLE_EQ(h.xHi, 0.4);

    // After one was judged, off the way from the second pass at a share on: beyond it.
    h = HoldAt(0.4);
    JudgeHeldPass(h, Carried(h, -0.2));
    JudgeHeldPass(h, Carried(h, -0.2));
    h.x = 0.45, h.passesAtX = 0;
    EXPECT_EQ(JudgeHeldPass(h, Carried(h, -0.1, true)), HeldPass::kWait);
    EXPECT_EQ(JudgeHeldPass(h, Carried(h, -0.1, true, true)), HeldPass::kBeyondWay);
    EXPECT_EQ(h.judged, 1);
}

TEST(LoopHoldStepTest, TheNextShareFollowsTheResidualWithinItsBounds) {
    // A residual of a root at 0.6, r = x - 0.6, judged at 0.4 and at 0.5 with 0.8 above it:
    // the secant lands on the root.
    ShareHold h = HoldAt(0.5);
    h.havePrev = true, h.prevX = 0.4, h.prevR = -0.2;
    h.haveLo = true, h.xLo = 0.5;
    h.haveHi = true, h.xHi = 0.8;
    StepShare(h, -0.1);
    EXPECT_NEAR(h.x, 0.6, 1e-12);
    EXPECT_EQ(h.passesAtX, 0);

    // A secant beyond the bracket goes halfway across it instead.
    h = HoldAt(0.5);
    h.havePrev = true, h.prevX = 0.3, h.prevR = -0.11;
    h.haveLo = true, h.xLo = 0.5;
    h.haveHi = true, h.xHi = 0.7;
    StepShare(h, -0.1);
    EXPECT_NEAR(h.x, 0.6, 1e-15);

    // Without a bracket the circulation moves by a tenth at most, the way the residual points.
    for (const double r : {-0.3, 0.3}) {
        SCOPED_TRACE(r);
        h = HoldAt(0.5);
        (r < 0 ? h.haveLo : h.haveHi) = true;
        (r < 0 ? h.xLo : h.xHi) = 0.5;
        StepShare(h, r);
        EXPECT_NEAR(h.x / (1 - h.x), r < 0 ? 1.1 : 1 / 1.1, 1e-12);
    }

    // Never at or beyond the wall: halfway to it.
    h = HoldAt(0.45);
    h.haveLo = true, h.xLo = 0.45;
    h.haveWall = true, h.xWall = 0.47;
    StepShare(h, -0.3);
    EXPECT_NEAR(h.x, 0.46, 1e-15);
}

TEST(LoopHoldStepTest, AStepTowardAllOfTheFeedStaysBelowOneAtAWall) {
    for (const double from : {0.99999, kMostHeldShare}) {
        SCOPED_TRACE(from);
        ShareHold h = HoldAt(from);
        h.haveLo = true, h.xLo = h.x;
        for (int k = 0; k < 40; ++k) {
            StepShare(h, -0.5);
            ASSERT_LE(h.x, kMostHeldShare);
            ASSERT_TRUE(std::isfinite(h.x / (1 - h.x)));
        }
        EXPECT_TRUE(h.haveWall);
        EXPECT_DOUBLE_EQ(h.xWall, kMostHeldShare);
        EXPECT_EQ(h.wallWhy, kAllRoundWhy);
    }
}

TEST(LoopHoldWallTest, TheNearestWallHoldsAndTheHoldStepsBackFromIt) {
    ShareHold h = HoldAt(0.5);
    h.xLast = 0.4;
    NoteWall(h, 0.6, "far");
    NoteWall(h, 0.7, "farther");
    EXPECT_DOUBLE_EQ(h.xWall, 0.6);
    EXPECT_EQ(h.wallWhy, "far");
    NoteWall(h, 0.45, "near");
    EXPECT_DOUBLE_EQ(h.xWall, 0.45);
    EXPECT_EQ(h.wallWhy, "near");
    h.passesAtX = 3;
    BackFromWall(h);
    EXPECT_NEAR(h.x, 0.425, 1e-15);
    EXPECT_EQ(h.passesAtX, 0);

    // Drained at the start: the share is the wall, the next a tenth of the circulation away
    // the way the residual points, and below 1 from the largest share.
    for (const double r : {-0.2, 0.2}) {
        SCOPED_TRACE(r);
        h = HoldAt(0.5);
        WallAtStart(h, r, "drains");
        EXPECT_DOUBLE_EQ(h.xWall, 0.5);
        EXPECT_EQ(h.wallWhy, "drains");
        EXPECT_NEAR(h.x / (1 - h.x), r < 0 ? 1.1 : 1 / 1.1, 1e-12);
    }
    h = HoldAt(1);
    WallAtStart(h, -0.2, "drains");
    EXPECT_LE(h.x, kMostHeldShare);
}

TEST(LoopHoldWallTest, NoSteadyStateWhereTheResidualCrossesZeroOnlyBeyondTheWall) {
    // Two shares judged, 0.6 and 0.65, on r = x - k, below a wall at 0.7: their energies,
    // linear in x, meet zero by the secant in the circulation at about 3.6 for k = 0.9 (beyond
    // the wall's 2.33), at about 1.9 for k = 0.66 (before it).
    struct Case {
        const char* name;
        double root, wall;
        bool bracketed;
        bool none;
    };
    const Case cases[] = {
        {"the root lies beyond the wall", 0.9, 0.7, false, true},
        {"the root lies before the wall", 0.66, 0.7, false, false},
        {"the residual points away from the wall", 0.9, 0.3, false, false},
        {"both ends of a bracket are known", 0.9, 0.7, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ShareHold h = HoldAt(0.6);
        for (const double x : {0.6, 0.65}) {
            h.x = x, h.passesAtX = 0;
            JudgeHeldPass(h, Carried(h, x - c.root));
            JudgeHeldPass(h, Carried(h, x - c.root));
        }
        ASSERT_EQ(h.judged, 2);
        if (c.bracketed) h.haveHi = true, h.xHi = 0.95;
        double cRoot = 0;
        EXPECT_FALSE(NoSteadyStateOnWay(h, cRoot)) << "no wall yet";
        NoteWall(h, c.wall, "beyond");
        EXPECT_EQ(NoSteadyStateOnWay(h, cRoot), c.none);
        if (c.wall > 0.65 && !c.bracketed) {
            EXPECT_EQ(cRoot > 0.7 / 0.3, c.none) << cRoot;
        }
    }
}

// A loop made up for the test: its residual at the share held, and the share from which on a
// pass leaves the loop's way.
struct MadeUpLoop {
    std::function<double(double)> residual;
    double offFrom = 2;
};

// Passes of the made-up loop from the share held, the steps joined as the balance's passes join
// them, at most `passes` of them: true where the hold finds no steady state on the way. The
// share held stays a number below 1 after each pass.
bool HoldPasses(ShareHold& h, const MadeUpLoop& loop, int passes) {
    for (int k = 0; k < passes; ++k) {
        const double r = loop.residual(h.x);
        const bool off = h.x >= loop.offFrom;
        double cRoot = 0;
        switch (JudgeHeldPass(h, Carried(h, r, off))) {
            case HeldPass::kBeyondWay:
                NoteWall(h, h.x, "beyond");
                if (NoSteadyStateOnWay(h, cRoot)) return true;
                BackFromWall(h);
                break;
            case HeldPass::kJudged:
                if (!off && NoSteadyStateOnWay(h, cRoot)) return true;
                StepShare(h, r);
                break;
            case HeldPass::kDrains:
            case HeldPass::kWait:
                break;
        }
        EXPECT_TRUE(h.x >= 0 && h.x < 1) << h.x;
    }
    return false;
}

TEST(LoopHoldPassesTest, TheStepsFindARootAndSayWhereThereIsNone) {
    // A root at 0.6, from a start far below it.
    ShareHold h = HoldAt(0.2);
    EXPECT_FALSE(HoldPasses(h, {[](double x) { return x - 0.6; }}, 200));
    EXPECT_NEAR(h.x, 0.6, 1e-9);

    // The same root from a start beyond the loop's way, which ends at 0.7.
    h = HoldAt(0.75);
    EXPECT_FALSE(HoldPasses(h, {[](double x) { return x - 0.6; }, 0.7}, 200));
    EXPECT_NEAR(h.x, 0.6, 1e-9);

    // No root before the loop's way ends at 0.7: the hold stays at the last share judged.
    h = HoldAt(0.5);
    EXPECT_TRUE(HoldPasses(h, {[](double x) { return x - 0.9; }, 0.7}, 200));
    EXPECT_LT(h.x, 0.7);
    EXPECT_DOUBLE_EQ(h.x, h.xLast);
    EXPECT_GE(h.xWall, 0.7);
    EXPECT_EQ(h.wallWhy, "beyond");

    // A residual that asks for more at every share, from a start at all of the feed: a wall
    // below 1 and no steady state, every share a number.
    h = ShareHold{};
    ASSERT_TRUE(StartHold(h, 0, 1, 0.9, 0.5));
    h.latent = 100;
    EXPECT_TRUE(HoldPasses(h, {[](double) { return -0.5; }}, 50));
    EXPECT_DOUBLE_EQ(h.xWall, kMostHeldShare);
    EXPECT_EQ(h.wallWhy, kAllRoundWhy);
}

}  // namespace
}  // namespace nolv::test
