#include "ui/dialogs/vessels/vessel_dialogs.h"

#include "ui/dialogs/lines/equip_edit.h"
#include "ui/dialogs/vessels/frm_fo.h"
#include "ui/dialogs/vessels/frm_misc.h"
#include "ui/dialogs/vessels/frm_split.h"
#include "ui/dialogs/vessels/frm_vessel.h"
#include "ui/mainwindow/main_window.h"

namespace nolv {

void RegisterVesselDialogs() {
    RegisterEquipDialog(Kind::FO, ShowFODialog);
    RegisterEquipDialog(Kind::Misc, ShowMiscDialog);
    RegisterEquipDialog(Kind::Junc, ShowSplitDialog);
    RegisterEquipDialog(Kind::Vessel, ShowVesselDialog);
}

void InstallVesselDialogs(MainWindow& w) {
    RegisterVesselDialogs();
    w.SetCommand("mnuOptionsFO", [] { EditEquipmentDefaults("FO"); });
    w.SetCommand("mnuOptionsMisc", [] { EditEquipmentDefaults("Misc"); });
    w.SetCommand("mnuOptionsSplit", [] { EditEquipmentDefaults("Split"); });
    w.SetCommand("mnuOptionsVessels", [] { EditEquipmentDefaults("Vessel"); });
}

}  // namespace nolv
