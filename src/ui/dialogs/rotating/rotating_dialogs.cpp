#include "ui/dialogs/rotating/rotating_dialogs.h"

#include "ui/dialogs/lines/equip_edit.h"
#include "ui/dialogs/rotating/frm_comp.h"
#include "ui/dialogs/rotating/frm_pump.h"
#include "ui/mainwindow/main_window.h"

namespace nolv {

void RegisterRotatingDialogs() {
    RegisterEquipDialog(Kind::Pump, ShowPumpDialog);
    RegisterEquipDialog(Kind::Comp, ShowCompDialog);
}

void InstallRotatingDialogs(MainWindow& w) {
    RegisterRotatingDialogs();
    w.SetCommand("mnuOptionsPumps", [] { EditEquipmentDefaults("Pump"); });
    w.SetCommand("mnuOptionsComp", [] { EditEquipmentDefaults("Comp"); });
}

}  // namespace nolv
