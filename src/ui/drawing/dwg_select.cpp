#include "ui/drawing/dwg_select.h"

#include <algorithm>

#include "model/kinds.h"
#include "model/pipe_rec.h"
#include "model/project.h"
#include "model/symbol_rec.h"
#include "platform/host.h"

namespace nolv {

std::string gSelType;
int32_t gSelIndex = 0;
int32_t gSelPart = 0;

namespace {

void Flag(int32_t& flag, int32_t mode, int32_t& value) {
    if (mode == kSelSet)
        flag = value;
    else
        value = flag;
}

}  // namespace

void Dwg_SelectFlag(const std::string& kindWord, int32_t index, int32_t part, int32_t mode,
                    int32_t& value) {
    Kind k{};
    if (!KindFromWord(kindWord, k)) {
        host().MsgBox("No equipment to select.");
        return;
    }
    if (mode != kSelSet && mode != kSelRead) return;
    WithKind(k, [&](Kind kind, auto& v, int32_t& n) {
        const int32_t last = std::min<int32_t>(n, static_cast<int32_t>(v.size()) - 1);
        if (index < 0 || index > last) return;
        auto& r = v[static_cast<size_t>(index)];
        using R = std::decay_t<decltype(r)>;
        if constexpr (std::is_same_v<R, PipeRec>) {
            if (part == -1) {
                Flag(r.Sel, mode, value);
                if (mode == kSelSet) {
                    const int32_t bend = std::clamp<int32_t>(r.Bend, 0, kPipeMaxPt);
                    for (int32_t p = 0; p <= bend; ++p) r.Pt[p].Sel = value;
                }
            } else if (part >= 0 && part <= kPipeMaxPt) {
                Flag(r.Pt[part].Sel, mode, value);
            }
        } else if constexpr (std::is_same_v<R, SymbolRec>) {
            if (mode == kSelSet) {
                if (part == 1) {
                    r.Pt[1].Sel = value;
                } else if (part == -1 || part == 0) {
                    r.Pt[0].Sel = value;
                    r.Pt[1].Sel = value;
                }
            } else if (part == -1 || part == 0 || part == 1) {
                value = r.Pt[part == 1 ? 1 : 0].Sel;
            }
        } else {
            (void)kind;
            Flag(r.Sel, mode, value);
        }
    });
}

}  // namespace nolv
