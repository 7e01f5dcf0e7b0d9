#include "ui/dialogs/lines/equip_edit.h"

#include <array>
#include <map>

#include "platform/host.h"
#include "ui/dialogs/lines/frm_feed.h"
#include "ui/dialogs/lines/frm_line.h"
#include "ui/drawing/dwg_select.h"
#include "ui/mainwindow/main_window.h"

namespace nolv {

namespace {

std::map<Kind, EquipDialogFn>& Registry() {
    static std::map<Kind, EquipDialogFn> r;
    return r;
}

constexpr std::array<Kind, 14> kEditOrder = {
    Kind::Pipe, Kind::Feed, Kind::Prod, Kind::Valve,  Kind::Check,  Kind::Pump, Kind::Comp,
    Kind::FO,   Kind::HX,   Kind::Misc, Kind::Expand, Kind::Vessel, Kind::Junc, Kind::Tee,
};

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
    for (Kind k : kEditOrder) {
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

void RegisterLineDialogs() {
    RegisterEquipDialog(Kind::Pipe, ShowLineDialog);
    RegisterEquipDialog(Kind::Feed, ShowFeedDialog);
    RegisterEquipDialog(Kind::Prod, ShowProductDialog);
}

void InstallLineDialogs(MainWindow& w) {
    RegisterLineDialogs();
    w.SetCommand("mnuOptionsLines", [] { EditEquipmentDefaults("Pipe"); });
    w.SetCommand("mnuOptionsFeeds", [] { EditEquipmentDefaults("Feed"); });
    w.SetCommand("mnuOptionsProducts", [] { EditEquipmentDefaults("Product"); });
}

}  // namespace nolv
