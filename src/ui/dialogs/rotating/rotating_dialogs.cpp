#include "ui/dialogs/rotating/rotating_dialogs.h"

#include "ui/dialogs/rotating/frm_comp.h"
#include "ui/dialogs/rotating/frm_pump.h"
#include "ui/drawing/dwg_open.h"
#include "ui/shared/command_board.h"

namespace nolv {

void RegisterRotatingDialogs() {
    RegisterEquipDialog(Kind::Pump, ShowPumpDialog);
    RegisterEquipDialog(Kind::Comp, ShowCompDialog);
}

void InstallRotatingDialogs(CommandBoard& w) {
    RegisterRotatingDialogs();
    w.SetCommand("mnuOptionsPumps", [] { EditEquipmentDefaults("Pump"); });
    w.SetCommand("mnuOptionsComp", [] { EditEquipmentDefaults("Comp"); });
}

}  // namespace nolv
