#include "ui/drawing/dwg_select.h"

#include <algorithm>

#include "model/item_reads.h"
#include "model/kinds.h"
#include "model/symbol_rec.h"
#include "platform/host.h"

namespace nolv {

std::string gSelType;
int32_t gSelIndex = 0;
int32_t gSelPart = 0;

void SelectFlagAt(int32_t& flag, int32_t mode, int32_t& value) {
    if (mode == kSelSet)
        flag = value;
    else
        value = flag;
}

void Dwg_SelectFlag(const std::string& kindWord, int32_t index, int32_t part, int32_t mode,
                    int32_t& value) {
    Kind k{};
    if (!KindFromWord(kindWord, k)) {
        host().MsgBox("No equipment to select.");
        return;
    }
    if (mode != kSelSet && mode != kSelRead) return;
    const int32_t last = std::min<int32_t>(KindCount(k), KindRecords(k) - 1);
    if (index < 0 || index > last) return;
    if (k == Kind::Pipe) {
        Dwg_SelectPipeFlag(index, part, mode, value);
    } else if (k == Kind::Symbol) {
        SymbolRec& r = gSymbol[static_cast<size_t>(index)];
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
        SelectFlagAt(*ItemSelToWrite(k, index), mode, value);
    }
}

}  // namespace nolv
