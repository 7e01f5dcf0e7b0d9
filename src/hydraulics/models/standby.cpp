#include "hydraulics/models/standby.h"

#include <array>
#include <vector>

#include "model/check_rec.h"
#include "model/pipe_rec.h"
#include "model/project.h"
#include "model/valve_rec.h"
#include "shared/case_text.h"
#include "shared/format_num.h"
#include "shared/run_log.h"

namespace nolv {

namespace {

// A valve the case shuts: it has a model row (a Cv or K, and an opening entry for the case)
// at an opening of 0 % of its Cv, so it only leaks through the closed-valve resistance.
bool ValveShutByCase(const ValveRec& v, int32_t caseNo) {
    if (v.Cv.Input.empty() && v.K.empty()) return false;
    return v.OpenCv == 0 && !v.Open.Input.empty() && !GetCaseData(v.Open.Input, caseNo).empty();
}

// A check valve shut against a reverse flow in its inlet line.
bool CheckShut(const CheckRec& c) {
    const int32_t in = c.NozIn.Line;
    return in >= 1 && in <= nPipe && LineAt(in).Tot.Flow.Calc < 0;
}

// A shut check valve or a valve the case shuts: what a walk may find. Without one no machine
// stands by, and none need be walked from.
bool AnyShut(int32_t caseNo) {
    for (int32_t i = 1; i <= nCheck; ++i)
        if (CheckShut(gCheck[static_cast<size_t>(i)])) return true;
    for (int32_t i = 1; i <= nValve; ++i)
        if (ValveShutByCase(gValve[static_cast<size_t>(i)], caseNo)) return true;
    return false;
}

// The network as the walk sees it: the items at each line's two ends, and what each item is
// to the walk.
class Walk {
  public:
    explicit Walk(int32_t caseNo) : caseNo_(caseNo), ends_(static_cast<size_t>(nPipe) + 1) {
        ForEachKind(
            [&](Kind k, auto& v, int32_t n) {
                if (k == Kind::Pipe) return;
                for (int32_t i = 1; i <= n; ++i)
                    ForEachPort(v[static_cast<size_t>(i)], [&](const PortRec& p) {
                        if (p.Line < 1 || p.Line > nPipe) return;
                        auto& e = ends_[static_cast<size_t>(p.Line)];
                        (e[0].index == 0 ? e[0] : e[1]) = {k, i};
                    });
            },
            false);
    }

    // The shut items met from `line` on, the machine `self` not crossed (and from the line
    // only through its end `firstEnd`, 0 or 1, where given); empty when the walk reaches a
    // feed, a product or a vessel.
    std::vector<ItemRef> ShutAround(int32_t line, ItemRef self, int firstEnd = -1) {
        std::vector<ItemRef> shut;
        std::array<std::vector<char>, kKindCount> seen;
        const auto firstVisit = [&](const ItemRef& it) {
            std::vector<char>& s = seen[static_cast<size_t>(it.kind)];
            if (s.empty()) s.assign(static_cast<size_t>(KindCount(it.kind)) + 1, 0);
            if (s[static_cast<size_t>(it.index)]) return false;
            s[static_cast<size_t>(it.index)] = 1;
            return true;
        };
        firstVisit(self);
        std::vector<char> lineSeen(ends_.size(), 0);
        // Breadth first: the shut items nearest the machine come first.
        std::vector<int32_t> todo{line};
        lineSeen[static_cast<size_t>(line)] = 1;
        for (size_t next = 0; next < todo.size(); ++next) {
            const int32_t l = todo[next];
            for (int e = 0; e < 2; ++e) {
                const ItemRef& it = ends_[static_cast<size_t>(l)][static_cast<size_t>(e)];
                if (next == 0 && firstEnd >= 0 && e != firstEnd) continue;
                if (it.index == 0 || !firstVisit(it)) continue;
                switch (RoleOf(it)) {
                    case Role::End:
                        return {};
                    case Role::Shut:
                        shut.push_back(it);
                        break;
                    case Role::Through:
                        WithKind(it.kind, [&](Kind, auto& v, int32_t) {
                            ForEachPort(v[static_cast<size_t>(it.index)], [&](const PortRec& p) {
                                if (p.Line < 1 || p.Line > nPipe) return;
                                if (lineSeen[static_cast<size_t>(p.Line)]) return;
                                lineSeen[static_cast<size_t>(p.Line)] = 1;
                                if (!HeldAtNoFlow(p.Line, caseNo_)) todo.push_back(p.Line);
                            });
                        });
                        break;
                }
            }
        }
        return shut;
    }

  private:
    enum class Role { End, Shut, Through };

    Role RoleOf(const ItemRef& it) const {
        switch (it.kind) {
            case Kind::Feed:
            case Kind::Prod:
            case Kind::Vessel:
                return Role::End;
            case Kind::Check:
                return CheckShut(gCheck[static_cast<size_t>(it.index)]) ? Role::Shut
                                                                        : Role::Through;
            case Kind::Valve:
                return ValveShutByCase(gValve[static_cast<size_t>(it.index)], caseNo_)
                           ? Role::Shut
                           : Role::Through;
            default:
                return Role::Through;
        }
    }

    int32_t caseNo_;
    std::vector<std::array<ItemRef, 2>> ends_;
};

}  // namespace

// A line the case holds at no flow carries nothing, so no way on lies through it, to a feed or
// product at its end or to anything else.
bool HeldAtNoFlow(int32_t line, int32_t caseNo) {
    if (line < 1 || line > nPipe) return false;
    const std::string& text = LineAt(line).Tot.Flow.Input;
    if (text.empty()) return false;
    const std::string e = GetCaseData(text, caseNo);
    return !e.empty() && e != "V" && e != "E" && StrVal(e) == 0;
}

std::vector<ItemRef> StandbyCutOff(Kind kind, int32_t index, int32_t caseNo) {
    const auto ports = WithKind(kind, [&](Kind, auto& v, int32_t n) -> std::array<int32_t, 2> {
        if constexpr (requires { v[0].NozIn.Line; }) {
            if (index >= 1 && index <= n) {
                const auto& r = v[static_cast<size_t>(index)];
                return {r.NozOut.Line, r.NozIn.Line};
            }
        }
        return {0, 0};
    });
    if (!AnyShut(caseNo)) return {};
    Walk walk(caseNo);
    for (const int32_t line : ports) {
        if (line < 1 || line > nPipe) continue;
        std::vector<ItemRef> shut = walk.ShutAround(line, {kind, index});
        if (!shut.empty()) return shut;
    }
    return {};
}

std::vector<ItemRef> LineCutOff(int32_t line, int32_t caseNo) {
    if (line < 1 || line > nPipe || !AnyShut(caseNo)) return {};
    Walk walk(caseNo);
    // No item is crossed but through the walk: the line itself stands for "self".
    for (int end = 0; end < 2; ++end) {
        std::vector<ItemRef> shut = walk.ShutAround(line, {Kind::Pipe, line}, end);
        if (!shut.empty()) return shut;
    }
    return {};
}

std::vector<char> LinesCutOff(const std::vector<int32_t>& lines, int32_t caseNo) {
    std::vector<char> cut(lines.size(), 0);
    if (!AnyShut(caseNo)) return cut;
    Walk walk(caseNo);
    for (size_t k = 0; k < lines.size(); ++k) {
        const int32_t line = lines[k];
        if (line < 1 || line > nPipe) continue;
        for (int end = 0; end < 2 && !cut[k]; ++end)
            cut[k] = !walk.ShutAround(line, {Kind::Pipe, line}, end).empty();
    }
    return cut;
}

std::string ShutItemsText(const std::vector<ItemRef>& shut) {
    std::vector<std::string> names;
    for (const ItemRef& it : shut)
        names.push_back(it.kind == Kind::Check
                            ? "check valve " + gCheck.at(static_cast<size_t>(it.index)).Number
                            : "valve " + gValve.at(static_cast<size_t>(it.index)).Number);
    return ListedNames(names);
}

}  // namespace nolv
