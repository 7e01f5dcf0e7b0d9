#include "ui/dialogs/vessels/vessel_dialogs.h"

#include "ui/dialogs/vessels/frm_fo.h"
#include "ui/dialogs/vessels/frm_misc.h"
#include "ui/dialogs/vessels/frm_split.h"
#include "ui/dialogs/vessels/frm_vessel.h"
#include "ui/drawing/dwg_open.h"
#include "ui/shared/command_board.h"

namespace nolv {

void RegisterVesselDialogs() {
    RegisterEquipDialog(Kind::FO, ShowFODialog);
    RegisterEquipDialog(Kind::Misc, ShowMiscDialog);
    RegisterEquipDialog(Kind::Junc, ShowSplitDialog);
    RegisterEquipDialog(Kind::Vessel, ShowVesselDialog);
}

void InstallVesselDialogs(CommandBoard& w) {
    RegisterVesselDialogs();
    w.SetCommand("mnuOptionsFO", [] { EditEquipmentDefaults("FO"); });
    w.SetCommand("mnuOptionsMisc", [] { EditEquipmentDefaults("Misc"); });
    w.SetCommand("mnuOptionsSplit", [] { EditEquipmentDefaults("Split"); });
    w.SetCommand("mnuOptionsVessels", [] { EditEquipmentDefaults("Vessel"); });
}

}  // namespace nolv
