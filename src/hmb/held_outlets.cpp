// The outlet lines of the vessels that receive nothing in the passes of a case of a combined
// run, which hold their state: the vessel splits mark them, the stream flashes hold them, and
// the heat balance and the stream flashes leave them as they hold.

#include <algorithm>
#include <vector>

#include "hmb/hmb.h"
#include "model/globals.h"
#include "model/pipe_rec.h"
#include "model/vessel_rec.h"
#include "platform/run_context.h"

namespace nolv {

namespace {

// The outlet lines of the vessels that received nothing at their last split in the passes of a
// case of a combined run (the run's own, a part of its context): `pass` the case's passes made
// when the balance of the pass that marked them began, `line` per line (elements 1..nPipe):
// kMarked until the stream flashes of a pass have flashed the line whole once more, then kHeld.
struct HeldOutlets {
    int32_t pass = -1;
    std::vector<char> line;
};
constexpr char kMarked = 1;
constexpr char kHeld = 2;
HeldOutlets gOutsideRun;

HeldOutlets& Held() {
    return RunPart(gOutsideRun);
}

}  // namespace

void StartHeldOutlets(int32_t passes) {
    HeldOutlets& held = Held();
    if (passes < 0 || held.pass < 0 || passes != held.pass + 1) held.line.clear();
    held.pass = passes;
}

void MarkOutletsHeld(const VesselRec& v, bool held) {
    HeldOutlets& h = Held();
    if (held && h.line.size() != static_cast<size_t>(nPipe) + 1)
        h.line.assign(static_cast<size_t>(nPipe) + 1, 0);
    for (int z = 1; z <= 4; ++z) {
        const int32_t line = v.NozOut[z].Line;
        if (line < 1 || static_cast<size_t>(line) >= h.line.size()) continue;
        char& mark = h.line[static_cast<size_t>(line)];
        mark = !held ? 0 : mark == kHeld ? kHeld : kMarked;
    }
}

void HoldMarkedOutlets() {
    for (char& mark : Held().line)
        if (mark == kMarked) mark = kHeld;
}

std::vector<char> HeldOutletLines() {
    const HeldOutlets& h = Held();
    std::vector<char> held;
    if (std::find(h.line.begin(), h.line.end(), kHeld) == h.line.end()) return held;
    held.assign(static_cast<size_t>(nPipe) + 1, 0);
    for (int32_t j = 1; j <= nPipe && static_cast<size_t>(j) < h.line.size(); ++j)
        held[static_cast<size_t>(j)] = h.line[static_cast<size_t>(j)] == kHeld &&
                                       gPipe[static_cast<size_t>(j)].Tot.Flow.Calc == 0;
    return held;
}

}  // namespace nolv
