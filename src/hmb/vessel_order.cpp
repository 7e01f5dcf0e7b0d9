// The order in which the flow reaches the vessels: which vessel feeds which through the lines
// and the items between them, the vessels that feed each other round a loop, and the levels in
// which the balance splits them.

#include <algorithm>
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "hmb/hmb.h"
#include "hmb/hmb_common.h"
#include "hydraulics/solver/matrix_setup.h"
#include "model/common_rec.h"
#include "model/globals.h"
#include "model/item_reads.h"
#include "model/vessel_rec.h"

namespace nolv {

namespace {

// The network as nodes (every item but the lines) joined by lines, each line taken in the
// direction of its flow as the mole balance takes it: a line on an item's inlet side arrives
// there when W >= 0 and leaves when W < 0, one on its outlet side the other way round.
struct FlowNet {
    std::vector<int32_t> arrivesAt;             // per line: the node it flows into, -1 none
    std::vector<std::vector<int32_t>> leaving;  // per node: the lines that flow out of it
    std::vector<int32_t> vesselOf;              // per node: its vessel, 0 for other items
    std::vector<int32_t> nodeOfVessel;          // per vessel
    std::vector<int32_t> feedNodes;

    int32_t NewNode(int32_t vessel) {
        leaving.emplace_back();
        vesselOf.push_back(vessel);
        return static_cast<int32_t>(leaving.size()) - 1;
    }
    void Port(int32_t node, int32_t line, bool inletSide) {
        if (line < 1 || line > nPipe) return;
        if ((LineW(line) >= 0) == inletSide) {
            if (arrivesAt[static_cast<size_t>(line)] < 0)
                arrivesAt[static_cast<size_t>(line)] = node;
        } else {
            leaving[static_cast<size_t>(node)].push_back(line);
        }
    }
};

FlowNet BuildFlowNet() {
    FlowNet net;
    net.arrivesAt.assign(static_cast<size_t>(nPipe) + 1, -1);
    net.nodeOfVessel.assign(static_cast<size_t>(nVessel) + 1, -1);
    for (Kind k : kAllKinds) {
        if (k == Kind::Pipe || k == Kind::Symbol) continue;
        for (int32_t i = 1; i <= KindCount(k); ++i) {
            const int32_t node = net.NewNode(k == Kind::Vessel ? i : 0);
            if (k == Kind::Vessel) net.nodeOfVessel[static_cast<size_t>(i)] = node;
            if (k == Kind::Feed) net.feedNodes.push_back(node);
            // A side held in an array has its ports from element 1 on.
            ForEachItemPort(k, i, [&](PortSide side, int32_t slot, const PortRec& p) {
                if (slot == 0) return;
                if (side == PortSide::Only)
                    net.Port(node, p.Line, k == Kind::Prod);
                else
                    net.Port(node, p.Line, side == PortSide::In);
            });
        }
    }
    return net;
}

// The vessels the flow along the lines `todo` reaches first, through items that are not
// vessels, each once; `seen` marks the lines passed (stamped with `stamp`). VesselsReached:
// those the flow out of `node` reaches.
std::vector<int32_t> VesselsReachedBy(const FlowNet& net, std::vector<int32_t> todo,
                                      std::vector<int32_t>& seen, int32_t stamp) {
    std::vector<int32_t> reached;
    while (!todo.empty()) {
        const int32_t line = todo.back();
        todo.pop_back();
        if (seen[static_cast<size_t>(line)] == stamp) continue;
        seen[static_cast<size_t>(line)] = stamp;
        const int32_t at = net.arrivesAt[static_cast<size_t>(line)];
        if (at < 0) continue;
        if (const int32_t v = net.vesselOf[static_cast<size_t>(at)]; v != 0) {
            if (std::find(reached.begin(), reached.end(), v) == reached.end()) reached.push_back(v);
            continue;
        }
        for (int32_t next : net.leaving[static_cast<size_t>(at)])
            if (seen[static_cast<size_t>(next)] != stamp) todo.push_back(next);
    }
    std::sort(reached.begin(), reached.end());
    return reached;
}

std::vector<int32_t> VesselsReached(const FlowNet& net, int32_t node, std::vector<int32_t>& seen,
                                    int32_t stamp) {
    return VesselsReachedBy(net, net.leaving[static_cast<size_t>(node)], seen, stamp);
}

// The groups of vessels that reach each other (Tarjan's strongly connected components, without
// recursion): group[v] for every vessel, the groups numbered so that a group reached from
// another has a lower number.
std::vector<int32_t> Groups(const std::vector<std::vector<int32_t>>& feeds, int32_t& count) {
    const auto nv = static_cast<size_t>(nVessel);
    std::vector<int32_t> index(nv + 1, -1), low(nv + 1, 0), group(nv + 1, -1);
    std::vector<char> onStack(nv + 1, 0);
    std::vector<int32_t> stack;
    int32_t next = 0;
    count = 0;
    struct Frame {
        int32_t v;
        size_t edge;
    };
    for (int32_t start = 1; start <= nVessel; ++start) {
        if (index[static_cast<size_t>(start)] >= 0) continue;
        std::vector<Frame> frames = {{start, 0}};
        index[static_cast<size_t>(start)] = low[static_cast<size_t>(start)] = next++;
        stack.push_back(start);
        onStack[static_cast<size_t>(start)] = 1;
        while (!frames.empty()) {
            Frame& f = frames.back();
            const auto v = static_cast<size_t>(f.v);
            if (f.edge < feeds[v].size()) {
                const int32_t w = feeds[v][f.edge++];
                const auto wi = static_cast<size_t>(w);
                if (index[wi] < 0) {
                    index[wi] = low[wi] = next++;
                    stack.push_back(w);
                    onStack[wi] = 1;
                    frames.push_back({w, 0});
                } else if (onStack[wi]) {
                    low[v] = std::min(low[v], index[wi]);
                }
                continue;
            }
            if (low[v] == index[v]) {
                for (int32_t w = -1; w != f.v;) {
                    w = stack.back();
                    stack.pop_back();
                    onStack[static_cast<size_t>(w)] = 0;
                    group[static_cast<size_t>(w)] = count;
                }
                ++count;
            }
            const int32_t done = f.v;
            frames.pop_back();
            if (!frames.empty()) {
                const auto u = static_cast<size_t>(frames.back().v);
                low[u] = std::min(low[u], low[static_cast<size_t>(done)]);
            }
        }
    }
    return group;
}

}  // namespace

std::vector<std::vector<VesselGroup>> VesselLevels() {
    if (nVessel <= 0) return {};
    const FlowNet net = BuildFlowNet();
    const auto nv = static_cast<size_t>(nVessel);
    // feeds[v]: the vessels v feeds; fedFromOutside[v]: a feed's flow reaches v directly.
    std::vector<std::vector<int32_t>> feeds(nv + 1);
    std::vector<char> fedByFeed(nv + 1, 0);
    std::vector<int32_t> seen(static_cast<size_t>(nPipe) + 1, 0);
    int32_t stamp = 0;
    for (int32_t v = 1; v <= nVessel; ++v)
        feeds[static_cast<size_t>(v)] =
            VesselsReached(net, net.nodeOfVessel[static_cast<size_t>(v)], seen, ++stamp);
    // The vessels any feed reaches: one walk from all of them at once (a line one feed's flow
    // passed leads where it led that feed's).
    std::vector<int32_t> fromFeeds;
    for (int32_t node : net.feedNodes) {
        const std::vector<int32_t>& out = net.leaving[static_cast<size_t>(node)];
        fromFeeds.insert(fromFeeds.end(), out.begin(), out.end());
    }
    for (int32_t v : VesselsReachedBy(net, std::move(fromFeeds), seen, ++stamp))
        fedByFeed[static_cast<size_t>(v)] = 1;

    int32_t count = 0;
    const std::vector<int32_t> group = Groups(feeds, count);
    // Tarjan numbers a group after every group it reaches: the highest number comes first in
    // the flow. A group's level is one above the highest level of the groups that feed it.
    std::vector<int32_t> level(static_cast<size_t>(count), 0);
    std::vector<std::vector<int32_t>> members(static_cast<size_t>(count));
    for (int32_t v = 1; v <= nVessel; ++v)
        members[static_cast<size_t>(group[static_cast<size_t>(v)])].push_back(v);
    std::vector<char> loop(static_cast<size_t>(count), 0);
    for (int32_t g = count - 1; g >= 0; --g) {
        const auto gi = static_cast<size_t>(g);
        loop[gi] = members[gi].size() > 1;
        for (int32_t v : members[gi]) {
            for (int32_t w : feeds[static_cast<size_t>(v)]) {
                const auto wg = static_cast<size_t>(group[static_cast<size_t>(w)]);
                if (wg == gi)
                    loop[gi] = 1;
                else
                    level[wg] = std::max(level[wg], level[gi] + 1);
            }
        }
    }
    int32_t top = -1;
    for (int32_t l : level) top = std::max(top, l);
    std::vector<std::vector<VesselGroup>> levels(static_cast<size_t>(top + 1));
    // Groups in order of their first vessel (members are in vessel order).
    std::vector<int32_t> order(static_cast<size_t>(count));
    for (int32_t g = 0; g < count; ++g) order[static_cast<size_t>(g)] = g;
    std::sort(order.begin(), order.end(), [&](int32_t a, int32_t b) {
        return members[static_cast<size_t>(a)].front() < members[static_cast<size_t>(b)].front();
    });
    for (int32_t g : order) {
        const auto gi = static_cast<size_t>(g);
        VesselGroup vg;
        vg.loop = loop[gi] != 0;
        if (!vg.loop) {
            vg.vessels = members[gi];
        } else {
            // Round the loop from the vessels the flow enters it by (fed by a feed, or by a
            // vessel outside the loop), in vessel order; a loop nothing enters starts at its
            // first vessel.
            std::vector<char> entry(nv + 1, 0), taken(nv + 1, 0);
            for (int32_t v : members[gi])
                entry[static_cast<size_t>(v)] = fedByFeed[static_cast<size_t>(v)];
            for (int32_t u = 1; u <= nVessel; ++u)
                if (group[static_cast<size_t>(u)] != g)
                    for (int32_t w : feeds[static_cast<size_t>(u)])
                        if (group[static_cast<size_t>(w)] == g) entry[static_cast<size_t>(w)] = 1;
            std::vector<int32_t> queue;
            for (int32_t v : members[gi])
                if (entry[static_cast<size_t>(v)])
                    queue.push_back(v), taken[static_cast<size_t>(v)] = 1;
            for (size_t at = 0; vg.vessels.size() < members[gi].size(); ++at) {
                if (at == queue.size()) {
                    for (int32_t v : members[gi])
                        if (!taken[static_cast<size_t>(v)]) {
                            queue.push_back(v), taken[static_cast<size_t>(v)] = 1;
                            break;
                        }
                }
                const int32_t v = queue[at];
                vg.vessels.push_back(v);
                for (int32_t w : feeds[static_cast<size_t>(v)])
                    if (group[static_cast<size_t>(w)] == g && !taken[static_cast<size_t>(w)])
                        queue.push_back(w), taken[static_cast<size_t>(w)] = 1;
            }
        }
        levels[static_cast<size_t>(level[gi])].push_back(std::move(vg));
    }
    return levels;
}

namespace {

// The outlets (1 to 3) of each vessel of loop group g whose line's flow reaches a vessel of the
// group; `passed`, when given, gets per line whether a way from one of them passes it.
std::vector<std::array<char, 4>> RoundOutlets(const FlowNet& net, const VesselGroup& g,
                                              std::vector<char>* passed) {
    std::vector<int32_t> seen(static_cast<size_t>(nPipe) + 1, 0);
    int32_t stamp = 0;
    if (passed) passed->assign(static_cast<size_t>(nPipe) + 1, 0);
    std::vector<std::array<char, 4>> round(g.vessels.size(), std::array<char, 4>{});
    for (size_t k = 0; k < g.vessels.size(); ++k) {
        const int32_t v = g.vessels[k];
        const auto& out =
            net.leaving[static_cast<size_t>(net.nodeOfVessel[static_cast<size_t>(v)])];
        for (int z = 1; z <= 3; ++z) {
            const int32_t line = gVessel[static_cast<size_t>(v)].NozOut[z].Line;
            if (line == 0 || std::find(out.begin(), out.end(), line) == out.end()) continue;
            const std::vector<int32_t> reached = VesselsReachedBy(net, {line}, seen, ++stamp);
            if (std::none_of(reached.begin(), reached.end(), [&](int32_t w) {
                    return std::find(g.vessels.begin(), g.vessels.end(), w) != g.vessels.end();
                }))
                continue;
            round[k][static_cast<size_t>(z)] = 1;
            if (passed)
                for (size_t j = 1; j < seen.size(); ++j)
                    if (seen[j] == stamp) (*passed)[j] = 1;
        }
    }
    return round;
}

// True when every vessel of group g has the split option: the flows round it are then what
// their splits make of what enters it.
bool AllSplit(const VesselGroup& g) {
    return std::none_of(g.vessels.begin(), g.vessels.end(),
                        [](int32_t v) { return gVessel[static_cast<size_t>(v)].WSpec == 0; });
}

// The splits of loop group g's vessels to their outlets round it (`round`), in the order of
// its vessels; in `none` those of the vessels that send nothing on round (their fractions
// round all 0), in `all` those that send all of their feed (their fractions round summing to
// 1).
struct LoopSplits {
    std::vector<std::string> each, none, all;
};
LoopSplits SplitsRound(const VesselGroup& g, const std::vector<std::array<char, 4>>& round) {
    LoopSplits s;
    for (size_t k = 0; k < g.vessels.size(); ++k) {
        const VesselRec& v = gVessel[static_cast<size_t>(g.vessels[k])];
        std::string splits;
        for (int z = 1; z <= 3; ++z)
            if (round[k][static_cast<size_t>(z)])
                splits += (splits.empty() ? "" : " and ") + VesselSplitText(g.vessels[k], z);
        if (splits.empty()) continue;
        const double share = SplitShare(v, round[k]);
        s.each.push_back(splits);
        if (share == 0) s.none.push_back(splits);
        if (share >= 1) s.all.push_back(splits);
    }
    return s;
}

}  // namespace

double SplitShare(const VesselRec& v, const std::array<char, 4>& round) {
    double share = 0;
    for (int z = 1; z <= 3; ++z)
        if (round[static_cast<size_t>(z)])
            share += z == 1 ? v.VF.Calc : z == 2 ? v.LLF.Calc : v.HLF.Calc;
    return share;
}

LoopWays LoopRound(const VesselGroup& g) {
    LoopWays w;
    w.allSplit = AllSplit(g);
    w.outlets = RoundOutlets(BuildFlowNet(), g, &w.passed);
    return w;
}

std::string LoopSplitsPast(int32_t line) {
    const FlowNet net = BuildFlowNet();
    for (const std::vector<VesselGroup>& level : VesselLevels())
        for (const VesselGroup& g : level) {
            if (!g.loop || !AllSplit(g)) continue;
            std::vector<char> passed;
            const std::vector<std::array<char, 4>> round = RoundOutlets(net, g, &passed);
            if (line < 1 || static_cast<size_t>(line) >= passed.size() ||
                !passed[static_cast<size_t>(line)])
                continue;
            const LoopSplits s = SplitsRound(g, round);
            if (s.each.empty()) continue;
            const std::string loop = "it lies on the loop of " + VesselsNamed(g.vessels);
            if (!s.none.empty())
                return loop + ", where " + ListedNames(s.none) +
                       (s.none.size() == 1 ? " sends" : " send") +
                       " nothing on round it, so the duty falls on what enters the loop alone";
            return loop + ", whose flow round is what their splits make of what enters it: " +
                   ListedNames(s.each);
        }
    return {};
}

std::string ClosedLoopsText() {
    const FlowNet net = BuildFlowNet();
    std::vector<std::string> closed;
    for (const std::vector<VesselGroup>& level : VesselLevels())
        for (const VesselGroup& g : level) {
            if (!g.loop || !AllSplit(g)) continue;
            const LoopSplits s = SplitsRound(g, RoundOutlets(net, g, nullptr));
            if (s.all.empty() || s.all.size() != s.each.size()) continue;
            closed.push_back(VesselsNamed(g.vessels) +
                             " send all of their feed on round their loop (" + ListedNames(s.all) +
                             ")");
        }
    if (closed.empty()) return {};
    return ListedNames(closed) + ": nothing leaves " +
           (closed.size() == 1 ? "that loop" : "those loops") +
           ", so what enters has no way out and the flow round has no solution.";
}

}  // namespace nolv
