#include "ui/drawing/dwg_open.h"

#include <map>
#include <type_traits>

#include "model/project.h"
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

// A step of the walk: a run-time fault in it is passed over so the walk goes on.
constexpr StepGuard kQuiet = StepGuard::Quiet(StepCatches::kRunTime);

std::map<Kind, EquipDialogFn>& Registry() {
    static std::map<Kind, EquipDialogFn> r;
    return r;
}

void ClearSelections() {
    ForEachKind(
        [](Kind, auto& arr, int32_t) {
            if constexpr (requires { arr[0].Sel; })
                for (auto& r : arr) r.Sel = 0;
        },
        false);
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
        WithKind(k, [&](Kind, auto& arr, int32_t n) {
            for (int32_t i = 0; i <= n && i < static_cast<int32_t>(arr.size()); ++i) {
                if constexpr (requires { arr[0].Sel; }) {
                    if (arr[static_cast<size_t>(i)].Sel == 0) continue;
                } else {
                    continue;
                }
                ++selected;
                gSelIndex = i;  // the record the open dialog works on
                auto it = Registry().find(k);
                // The dialog may change the array's records, never its size.
                if (it != Registry().end() && it->second) it->second(i);
            }
        });
    }
    if (selected == 0) host().MsgBox("No equipment to edit.");
    return selected;
}

bool EditEquipmentDefaults(const std::string& kindWord) {
    Kind k;
    if (!KindFromWord(kindWord, k) || k == Kind::Symbol) return false;
    ClearSelections();
    WithKind(k, [](Kind, auto& arr, int32_t) {
        if constexpr (requires { arr[0].Sel; })
            if (!arr.empty()) arr[0].Sel = kTrue;
    });
    EditSelectedEquipment();
    WithKind(k, [](Kind, auto& arr, int32_t) {
        if constexpr (requires { arr[0].Sel; })
            if (!arr.empty()) arr[0].Sel = 0;
    });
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
        WithKind(k, [&](Kind, auto& v, int32_t& n) {
            if constexpr (requires { v[0].Ikon; })
                for (int32_t i = 0; i <= n && i < static_cast<int32_t>(v.size()); ++i)
                    if (v[i].Sel != 0) ++items;
        });
    int symbols = 0;
    for (int32_t i = 1; i <= nSymbol; ++i)
        if (gSymbol[i].Pt[0].Sel != 0 || gSymbol[i].Pt[1].Sel != 0) ++symbols;
    if (items + symbols == 0) {
        host().MsgBox("No equipment to edit.");
        return;
    }
    if (items > 0 && mode == kEditLabel) {
        for (Kind k : kOrder)
            WithKind(k, [&](Kind, auto& v, int32_t& n) {
                const int32_t count = n;
                if constexpr (requires { v[0].Ikon; })
                    for (int32_t i = 0; i <= count && i < static_cast<int32_t>(v.size()); ++i) {
                        if (v[i].Sel == 0) continue;
                        gSelIndex = i;
                        IkonRec label = v[i].Ikon;
                        label.Number = v[i].Number;
                        ModelStep(kQuiet, [&label] {
                            if (gShowIkon) gShowIkon(label);
                        });
                        v[i].Ikon = label;
                    }
            });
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
        ModelStep(kQuiet, [] { EditSelectedEquipment(); });
        if (swapPipe) RegisterEquipDialog(Kind::Pipe, kept);
    }
    for (int32_t i = 1; i <= nSymbol; ++i)
        if (gSymbol[i].Pt[0].Sel != 0 || gSymbol[i].Pt[1].Sel != 0) {
            gSelIndex = i;
            ModelStep(kQuiet, [i] {
                if (gShowSymbol) gShowSymbol(i);
            });
        }
    Dwg_MarkModified();
    ModelStep(kQuiet, [] { Dwg_RecountSpecs(); });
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
