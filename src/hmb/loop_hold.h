#pragma once
// The hold of one vessel's share round a loop (HoldLoopShare, vessel_splits.cpp) in its steps,
// apart from the records: whether a loop runs away and the share a hold starts from (start),
// what a pass at the share held tells (judge), the share after one judged (step), and the
// shares beyond the loop's way (wall). Each works on the hold and the figures a pass measured,
// nothing else, so a residual made up for a test drives it as the passes do.
//
// A share x held for a vessel is what it sends round of its feed; the loop's circulation is
// x / (1 - x) of what does not go round. The residual r of a pass at x is the vessel's feed
// enthalpy less that of its flash at x, over the latent heat: r < 0 asks for a larger share,
// r > 0 for a smaller one.

#include <cstddef>
#include <cstdint>
#include <limits>
#include <string>
#include <vector>

namespace nolv {

// The least residual at which a held share still moves, and the most passes one held share
// waits for the flows to carry it and its residual to settle before it is judged.
inline constexpr double kShareMet = 1e-9;
inline constexpr int32_t kMostPassesAtShare = 8;
// A loop runs away from its share where the gap between what its splits ask and what its flows
// carry grows by kRunAway or more, one way, kRunAwayPasses times over in passes running, from
// above kLeastRunAway (a pass that grows it by kRunAway squared counts twice: with a machine
// whose work per unit of flow stays as the flow grows, the gap grows tenfold a pass and reached
// the flashes' limits before three passes had each doubled it).
inline constexpr double kRunAway = 2;
inline constexpr int32_t kRunAwayPasses = 3;
inline constexpr double kLeastRunAway = 1e-5;
// The largest share a hold holds: a circulation of about a million times what does not go
// round. At 1 the circulation x / (1 - x) has no value, and every share after it none.
inline constexpr double kMostHeldShare = 1 - 1e-6;
// What a hold says of that share where a step would reach it.
inline constexpr const char* kAllRoundWhy = "the vessel held would send all of its feed round";

// The share of its feed one vessel of a loop sends round, held by the passes in place of what
// its split's own flash asks: whether a hold runs, the pass that last saw it, the vessel (its
// place in the loop) and its outlet round (1 vapour, 2 liquid), the share held `x`, the passes
// it has been held, the residual the last pass measured, the latent heat that weighs it (kJ/kg),
// the bracket the residuals give (a share below the one the loop holds steady where the
// residual is negative, one above where it is positive) and the last share judged with its
// residual.
struct ShareHold {
    bool held = false;
    int32_t pass = -1;
    size_t at = 0;
    int outlet = 1;
    double x = 0;
    int32_t passesAtX = 0;
    double lastR = std::numeric_limits<double>::quiet_NaN();
    double latent = 0;
    bool haveLo = false, haveHi = false;
    double xLo = 0, xHi = 1;
    bool havePrev = false;
    double prevX = 0, prevR = 0;
    // Before a hold: the gap between the loop's share its splits ask and the one its flows
    // carry at the last pass, and how many times over it grew kRunAway times in passes running.
    double lastGap = 0;
    int32_t growing = 0;
    // The way the loop goes round where the hold first judged a share (a vessel's 0 none, 1 a
    // part, 2 all) and the failed flashes counted up to the last pass; the nearest share found
    // beyond the loop's way (`wall`) and what happened there; the shares judged on the way (how
    // many, the first, the last and the one before, with their residuals and what the residuals
    // come to in energy, kJ/h).
    std::vector<char> branch;
    std::vector<char> startBranch;  // the way it went round where the hold started
    int64_t failedAt = 0;
    bool haveWall = false;
    double xWall = 0;
    std::string wallWhy;
    int32_t judged = 0;
    double xFirst = 0, rFirst = 0, eFirst = 0;
    double xLast = 0, rLast = 0, eLast = 0, cLast = 0;  // c: the circulation x / (1 - x)
    double ePrev = 0, cPrev = 0;
};

// Start. Takes the gap of one pass before a hold (the loop's share its splits ask less the one
// its flows carry) into the count of how it grows; true where the loop runs away from its share.
bool RunsAway(ShareHold& h, double gap);
// Starts holding the vessel at `at` of the loop (its outlet round `outlet`) where the loop is
// to carry round the share `loopShare` while its other vessels send round `others` (the product
// of their shares): the vessel's share loopShare / others, at most kMostHeldShare. False,
// holding nothing, where loopShare is no number or others is not above 0.
bool StartHold(ShareHold& h, size_t at, int outlet, double loopShare, double others);

// What one pass at the share held measured: its residual, the share the flows carry round, the
// flow into the held vessel (t/h), whether it left the loop's way (a vessel's split left the
// way it went where the hold first judged a share, or a flash failed), and whether the way
// differs from the one where the hold started.
struct PassAtShare {
    double r;
    double carried;
    double flowIn;
    bool off;
    bool leftStart;
};
// What a pass at the share held comes to: wait for another pass; the loop drains before any
// share was judged (a wall at the share, WallAtStart); the share lies beyond the loop's way
// (a wall, NoteWall); or the share is judged (StepShare).
enum class HeldPass { kWait, kDrains, kBeyondWay, kJudged };
// Judge. Counts the pass at the share and tells what it comes to. A share is judged once the
// flows carry it to a twentieth of the residual and the residual moved by less than a tenth of
// itself, not before the second pass at it, and at the kMostPassesAtShare-th pass in any case;
// never at a residual of kShareMet or less, or of no number. A share judged on the loop's way is
// noted (the first, the last two, with their energies), and its residual's sign closes one side
// of the bracket.
HeldPass JudgeHeldPass(ShareHold& h, const PassAtShare& p);

// Step. The share after the one held, judged at residual r: by the secant of the last two
// judged, within the bracket the residuals' signs give (halfway across where the secant leaves
// it); until both ends are known, widened by the residual (a quarter of the circulation at
// most) and moving the circulation by a tenth at most; never at or beyond the wall (halfway to
// it instead), and below 1 (a step that would reach kMostHeldShare meets a wall there).
void StepShare(ShareHold& h, double r);

// Wall. Notes the share `at` as one beyond the loop's way, and why, where it is nearer the last
// share judged than the wall known.
void NoteWall(ShareHold& h, double at, const std::string& why);
// After a pass at the share left the loop's way: the next share halfway back to the last one
// judged.
void BackFromWall(ShareHold& h);
// Before any share is judged, the loop drained at the share held: that share is a wall, and
// the next lies a tenth of the circulation away, the way the residual r points.
void WallAtStart(ShareHold& h, double r, const std::string& why);
// True where the loop has no steady state on its way round: the last share judged has a
// residual that keeps its sign toward the wall (or asks for more at kMostHeldShare), and what
// the residuals come to in energy (which, with the machines' work, grows with the circulation
// along the way) meets zero, by the secant of the last two shares judged, only at or beyond
// the wall's circulation, or never. The hold then goes back to the last share judged. cRoot
// receives that secant's circulation (NaN where the two energies are equal).
bool NoSteadyStateOnWay(ShareHold& h, double& cRoot);

}  // namespace nolv
