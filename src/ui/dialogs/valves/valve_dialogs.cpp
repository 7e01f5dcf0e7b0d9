#include "ui/dialogs/valves/valve_dialogs.h"

#include "ui/dialogs/valves/frm_check.h"
#include "ui/dialogs/valves/frm_expand.h"
#include "ui/dialogs/valves/frm_hx.h"
#include "ui/dialogs/valves/frm_tee.h"
#include "ui/dialogs/valves/frm_valve.h"
#include "ui/drawing/dwg_open.h"
#include "ui/shared/command_board.h"

namespace nolv {

void RegisterValveDialogs() {
    RegisterEquipDialog(Kind::Valve, ShowValveDialog);
    RegisterEquipDialog(Kind::Check, ShowCheckDialog);
    RegisterEquipDialog(Kind::HX, ShowHXDialog);
    RegisterEquipDialog(Kind::Tee, ShowTeeDialog);
    RegisterEquipDialog(Kind::Expand, ShowExpandDialog);
}

void InstallValveDialogs(CommandBoard& w) {
    RegisterValveDialogs();
    w.SetCommand("mnuOptionsValves", [] { EditEquipmentDefaults("Valve"); });
    w.SetCommand("mnuOptionsChecks", [] { EditEquipmentDefaults("Check"); });
    w.SetCommand("mnuOptionsHX", [] { EditEquipmentDefaults("HX"); });
    w.SetCommand("mnuOptionsTee", [] { EditEquipmentDefaults("Tee"); });
    w.SetCommand("mnuOptionsExpand", [] { EditEquipmentDefaults("Expand"); });
}

}  // namespace nolv
