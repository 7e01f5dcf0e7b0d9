// The line flows from pass to pass of a combined run whose vessels feed each other round a
// loop (a recycle: a drum's vapour back to the drum before it): each pass takes the flows a
// step nearer their solution, by a share that the loop keeps near the same from pass to pass.
// Where the last steps show it, the flows are carried on along the way they settle before
// the balance of the next pass, a bounded secant step on every line's flow together. The
// solution is the same: there the passes move no flow.

#include <algorithm>
#include <cmath>
#include <utility>
#include <vector>

#include "hmb/hmb.h"
#include "hmb/hmb_common.h"
#include "model/globals.h"
#include "model/pipe_phase.h"
#include "model/pipe_rec.h"
#include "platform/run_context.h"

namespace nolv {

namespace {

// The most a step carries the flows on beyond the last pass's step, as a multiple of it.
constexpr double kMostCarried = 5;
// The least cosine between the last two steps for them to go one way.
constexpr double kOneWay = 0.99;

// The flows of the last passes of a case: the pass that gave w, the flows then, the step that
// pass made (elements 1..nPipe), and how many plain passes have followed the last carried one.
// The run's own (a part of its context).
struct FlowPasses {
    int32_t pass = -1;
    std::vector<double> w, step;
    int32_t plain = 0;
};
FlowPasses gOutsideRun;

FlowPasses& Passes() {
    return RunPart(gOutsideRun);
}

}  // namespace

void CarryFlowsOn(int32_t pass, double& err) {
    FlowPasses& h = Passes();
    const size_t n = static_cast<size_t>(nPipe) + 1;
    std::vector<double> w(n, 0.0);
    for (int32_t j = 1; j <= nPipe; ++j) w[static_cast<size_t>(j)] = LineW(j);
    const bool following = h.pass >= 0 && pass == h.pass + 1 && h.w.size() == n;
    std::vector<double> step(n, 0.0);
    double dd = 0, dp = 0, pp = 0;
    if (following)
        for (size_t j = 1; j < n; ++j) {
            step[j] = w[j] - h.w[j];
            dd += step[j] * step[j];
            dp += step[j] * h.step[j];
            pp += h.step[j] * h.step[j];
        }
    const bool stepped = following && h.step.size() == n;
    // Both copied whole before either is kept: a pass that follows reads step wherever w is.
    std::vector<double> keptW = w, keptStep = step;
    h.pass = pass;
    h.w = std::move(keptW);
    h.step = std::move(keptStep);
    h.plain = following ? h.plain + 1 : 0;
    if (!stepped || !(dd > 0 && pp > 0) || h.plain < 2) return;
    const double s = dp / pp;
    const double cosine = dp / std::sqrt(dd * pp);
    if (!(s > 0 && s < 1) || !(cosine > kOneWay)) return;
    double a = std::min(s / (1 - s), kMostCarried);
    // No flow carried past half its way to 0, and a line at 0 (one the passes hold there)
    // stays there: no line turns, so the order the flow reaches the vessels stays.
    for (size_t j = 1; j < n; ++j) {
        if (w[j] == 0) step[j] = 0;
        if (w[j] * step[j] < 0) a = std::min(a, std::fabs(w[j] / step[j]) / 2);
    }
    // A pass that carries the flows on cannot meet the tolerance: a case converges on a pass
    // of its own.
    double carried = 0;
    for (size_t j = 1; j < n; ++j) carried += a * std::fabs(step[j]);
    if (!(10 * carried >= soserror * std::max(nVar, 1))) return;
    for (int32_t j = 1; j <= nPipe; ++j) {
        PipeRec& p = LineToWrite(j);
        p.Tot.Flow.Calc += a * step[static_cast<size_t>(j)];
        PipePhaseFlows(p);
    }
    err += 10 * carried;
    h.w.clear();  // the next pass steps from the flows carried on
    h.plain = 0;
}

}  // namespace nolv
