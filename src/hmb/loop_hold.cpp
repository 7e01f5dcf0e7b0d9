// The steps of a loop's share hold (loop_hold.h).

#include "hmb/loop_hold.h"

#include <algorithm>
#include <cmath>

namespace nolv {

namespace {

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

// The circulation of share x, and the share of circulation c.
double Circulation(double x) {
    return x / (1 - x);
}
double ShareOf(double c) {
    return c / (1 + c);
}

}  // namespace

bool RunsAway(ShareHold& h, double gap) {
    // A pass that grows the gap by kRunAway to the power k counts k times.
    const double grown = std::fabs(gap) / std::fabs(h.lastGap);
    h.growing = gap * h.lastGap > 0 && grown >= kRunAway && std::fabs(gap) > kLeastRunAway
                    ? h.growing + std::max(1, static_cast<int32_t>(
                                                  std::floor(std::log(grown) / std::log(kRunAway))))
                    : 0;
    h.lastGap = std::isfinite(gap) ? gap : 0;
    return h.growing >= kRunAwayPasses;
}

bool StartHold(ShareHold& h, size_t at, int outlet, double loopShare, double others) {
    if (!std::isfinite(loopShare) || !(others > 0)) return false;
    h.held = true;
    h.at = at;
    h.outlet = outlet;
    h.x = std::min(loopShare / others, kMostHeldShare);
    return true;
}

HeldPass JudgeHeldPass(ShareHold& h, const PassAtShare& p) {
    const double r = p.r;
    ++h.passesAtX;
    const double size = std::max(std::fabs(r), kShareMet);
    const bool ready = std::isfinite(r) && std::isfinite(p.carried) &&
                       ((h.passesAtX >= 2 && std::fabs(p.carried - h.x) <= 0.05 * size &&
                         std::fabs(r - h.lastR) <= 0.1 * size) ||
                        h.passesAtX >= kMostPassesAtShare);
    h.lastR = r;
    // A pass at the share after its first that leaves the way the loop went round where the
    // hold started, before any share was judged: the receiver vents, and the loop would drain.
    if (h.judged == 0 && h.passesAtX >= 2 && p.leftStart) return HeldPass::kDrains;
    // Where a pass at the share, after its first, leaves the way the loop went round when the
    // hold first judged a share, or fails a flash, the share lies beyond the loop's way. (Waiting
    // for more such passes let a receiver that vents drain the loop, from which the passes never
    // came back to a share they had held.)
    if (h.judged > 0 && p.off && (ready || h.passesAtX >= 2)) return HeldPass::kBeyondWay;
    if (!ready || !(std::fabs(r) > kShareMet)) return HeldPass::kWait;
    if (!p.off) {
        const double e = r * h.latent * p.flowIn * 1000;
        if (h.judged++ == 0) h.xFirst = h.x, h.rFirst = r, h.eFirst = e;
        h.ePrev = h.eLast, h.cPrev = h.cLast;
        h.xLast = h.x, h.rLast = r, h.eLast = e, h.cLast = Circulation(h.x);
    }
    if (r < 0)
        h.haveLo = true, h.xLo = h.x;
    else
        h.haveHi = true, h.xHi = h.x;
    return HeldPass::kJudged;
}

void StepShare(ShareHold& h, double r) {
    double next = kNaN;
    if (h.havePrev && r != h.prevR) next = h.x - r * (h.x - h.prevX) / (r - h.prevR);
    const double lo = h.haveLo ? h.xLo : 0, hi = h.haveHi ? h.xHi : 1;
    if (!(next > lo && next < hi)) {
        if (h.haveLo && h.haveHi) {
            next = (lo + hi) / 2;
        } else {
            // Widened by the residual, at most by a quarter of the circulation (c times 1.25
            // or over it).
            const double c = Circulation(h.x) * (r < 0 ? 1.25 : 0.8);
            next = r < 0 ? std::min(ShareOf(c), h.x - r) : std::max(ShareOf(c), h.x - r);
        }
    }
    // Without a bracket a step moves the circulation by a tenth at most: beyond the loop's way
    // (a receiver that boils) the passes may not come back.
    if (!(h.haveLo && h.haveHi)) {
        const double c = Circulation(h.x), cn = Circulation(next);
        if (cn > 1.1 * c) next = ShareOf(1.1 * c);
        if (cn < c / 1.1) next = ShareOf(c / 1.1);
    }
    if (next >= kMostHeldShare) NoteWall(h, kMostHeldShare, kAllRoundWhy);
    // Never at or beyond the wall: halfway to it instead.
    if (h.haveWall && (next - h.x) * (h.xWall - h.x) > 0 &&
        std::fabs(next - h.x) >= std::fabs(h.xWall - h.x))
        next = (h.x + h.xWall) / 2;
    h.havePrev = true, h.prevX = h.x, h.prevR = r;
    h.x = std::min(next, kMostHeldShare);
    h.passesAtX = 0;
}

void NoteWall(ShareHold& h, double at, const std::string& why) {
    if (h.haveWall && !(std::fabs(at - h.xLast) < std::fabs(h.xWall - h.xLast))) return;
    h.haveWall = true;
    h.xWall = at;
    h.wallWhy = why;
}

void BackFromWall(ShareHold& h) {
    h.x = (h.xLast + h.xWall) / 2;
    h.passesAtX = 0;
}

void WallAtStart(ShareHold& h, double r, const std::string& why) {
    h.haveWall = true;
    h.xWall = h.x;
    h.wallWhy = why;
    const double c = Circulation(h.x), cn = r < 0 ? 1.1 * c : c / 1.1;
    h.x = std::min(ShareOf(cn), kMostHeldShare);
    h.passesAtX = 0;
}

bool NoSteadyStateOnWay(ShareHold& h, double& cRoot) {
    cRoot = kNaN;
    if (!h.haveWall || h.judged < 2 || (h.haveLo && h.haveHi)) return false;
    const bool atAll = h.xWall >= kMostHeldShare && h.xLast >= kMostHeldShare && h.rLast < 0;
    if (!((h.xWall - h.xLast) * -h.rLast > 0) && !atAll) return false;
    const double cWall = Circulation(h.xWall);
    if (h.eLast != h.ePrev) cRoot = h.cLast - h.eLast * (h.cLast - h.cPrev) / (h.eLast - h.ePrev);
    if ((cRoot - h.cLast) * (cWall - h.cLast) > 0 &&
        std::fabs(cRoot - h.cLast) < std::fabs(cWall - h.cLast))
        return false;
    h.x = h.xLast;
    return true;
}

}  // namespace nolv
