#include "ui/drawing/dwg_open.h"

#include <map>
#include <type_traits>

#include "model/common_rec.h"
#include "model/item_reads.h"
#include "model/symbol_rec.h"
#include "platform/host.h"
#include "shared/model_step.h"
#include "ui/drawing/draw_target.h"
#include "ui/drawing/dwg_edit.h"
#include "ui/drawing/dwg_redraw.h"
#include "ui/drawing/dwg_select.h"
#include "ui/drawing/dwg_tools.h"

namespace nolv {

namespace {

IkonDialogFn gShowIkon;
std::function<void(int)> gShowSymbol;
std::map<int, std::function<void(int)>> gPipeMode;

constexpr Kind kOrder[] = {Kind::Pipe,   Kind::Feed,   Kind::Prod, Kind::Valve, Kind::Check,
                           Kind::Pump,   Kind::Comp,   Kind::FO,   Kind::HX,    Kind::Misc,
                           Kind::Expand, Kind::Vessel, Kind::Junc, Kind::Tee};

std::map<Kind, EquipDialogFn>& Registry() {
    static std::map<Kind, EquipDialogFn> r;
    return r;
}

// Item i of the kind is selected; false for a kind without a selection flag.
bool Selected(Kind k, int32_t i) {
    const int32_t* sel = ItemSel(k, i);
    return sel != nullptr && *sel != 0;
}

// Sets the selection flag of record i of the kind, where the kind has one.
void SetSel(Kind k, int32_t i, int32_t value) {
    if (int32_t* sel = ItemSelToWrite(k, i)) *sel = value;
}

void ClearSelections() {
    for (Kind k : kAllKinds)
        if (k != Kind::Symbol)
            for (int32_t i = 0; i < KindRecords(k); ++i) SetSel(k, i, 0);
}

}  // namespace

EquipDialogFn RegisterEquipDialog(Kind k, EquipDialogFn fn) {
    EquipDialogFn prev = Registry()[k];
    if (fn)
        Registry()[k] = std::move(fn);
    else
        Registry().erase(k);
    return prev;
}

int EditSelectedEquipment() {
    int selected = 0;
    for (Kind k : kOrder) {
        const int32_t n = KindCount(k);
        for (int32_t i = 0; i <= n && i < KindRecords(k); ++i) {
            if (!Selected(k, i)) continue;
            ++selected;
            gSelIndex = i;  // the record the open dialog works on
            auto it = Registry().find(k);
            // The dialog may change the array's records, never its size.
            if (it != Registry().end() && it->second) it->second(i);
        }
    }
    if (selected == 0) host().MsgBox("No equipment to edit.");
    return selected;
}

bool EditEquipmentDefaults(const std::string& kindWord) {
    Kind k;
    if (!KindFromWord(kindWord, k) || k == Kind::Symbol) return false;
    ClearSelections();
    if (KindRecords(k) > 0) SetSel(k, 0, kTrue);
    EditSelectedEquipment();
    if (KindRecords(k) > 0) SetSel(k, 0, 0);
    return true;
}

IkonDialogFn SetIkonDialog(IkonDialogFn show) {
    std::swap(gShowIkon, show);
    return show;
}
std::function<void(int)> SetSymbolDialog(std::function<void(int)> show) {
    std::swap(gShowSymbol, show);
    return show;
}
std::function<void(int)> SetPipeModeDialog(int mode, std::function<void(int)> show) {
    std::swap(gPipeMode[mode], show);
    return show;
}

void Dwg_EditSelected(int mode) {
    int items = 0;
    for (Kind k : kOrder)
        for (int32_t i = 0; i <= KindCount(k) && i < KindRecords(k); ++i)
            if (ItemIkon(k, i) != nullptr && Selected(k, i)) ++items;
    int symbols = 0;
    for (int32_t i = 1; i <= nSymbol; ++i)
        if (gSymbol[i].Pt[0].Sel != 0 || gSymbol[i].Pt[1].Sel != 0) ++symbols;
    if (items + symbols == 0) {
        host().MsgBox("No equipment to edit.");
        return;
    }
    if (items > 0 && mode == kEditLabel) {
        for (Kind k : kOrder) {
            const int32_t count = KindCount(k);
            for (int32_t i = 0; i <= count && i < KindRecords(k); ++i) {
                if (ItemIkon(k, i) == nullptr || !Selected(k, i)) continue;
                gSelIndex = i;
                IkonRec label = *ItemIkon(k, i);
                if (const std::string* number = ItemNumber(k, i)) label.Number = *number;
                ModelStep(kQuietStep, [&label] {
                    if (gShowIkon) gShowIkon(label);
                });
                *ItemIkonToWrite(k, i) = label;
            }
        }
    } else if (items > 0) {
        // Pipes open their fluid or sizing dialog in modes 1 and 2, their line input otherwise.
        EquipDialogFn pipeMode;
        const bool swapPipe = mode == kEditFluid || mode == kEditSizing;
        if (swapPipe) {
            auto it = gPipeMode.find(mode);
            if (it != gPipeMode.end() && it->second)
                pipeMode = it->second;
            else
                pipeMode = [](int) {};
        }
        EquipDialogFn kept;
        if (swapPipe) kept = RegisterEquipDialog(Kind::Pipe, pipeMode);
        ModelStep(kQuietStep, [] { EditSelectedEquipment(); });
        if (swapPipe) RegisterEquipDialog(Kind::Pipe, kept);
    }
    for (int32_t i = 1; i <= nSymbol; ++i)
        if (gSymbol[i].Pt[0].Sel != 0 || gSymbol[i].Pt[1].Sel != 0) {
            gSelIndex = i;
            ModelStep(kQuietStep, [i] {
                if (gShowSymbol) gShowSymbol(i);
            });
        }
    Dwg_MarkModified();
    ModelStep(kQuietStep, [] { Dwg_RecountSpecs(); });
    Dwg_Redraw(kTargetCanvas);
}

void Dwg_EditDefaults(const std::string& kindWord) {
    Dwg_SelectByNumber(kFalse, kFalse, "");
    int32_t on = kTrue;
    Dwg_SelectFlag(kindWord, 0, -1, kSelSet, on);
    Dwg_EditSelected(kEditItem);
    if (host().MsgBox("Edit label and icon ?", MsgButtons::YesNo) == MsgAnswer::Yes)
        Dwg_EditSelected(kEditLabel);
    int32_t off = kFalse;
    Dwg_SelectFlag(kindWord, 0, -1, kSelSet, off);
}

}  // namespace nolv
