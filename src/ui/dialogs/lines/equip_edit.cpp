#include "ui/dialogs/lines/equip_edit.h"

#include "ui/dialogs/lines/frm_feed.h"
#include "ui/dialogs/lines/frm_line.h"
#include "ui/shared/command_board.h"

namespace nolv {

void RegisterLineDialogs() {
    RegisterEquipDialog(Kind::Pipe, ShowLineDialog);
    RegisterEquipDialog(Kind::Feed, ShowFeedDialog);
    RegisterEquipDialog(Kind::Prod, ShowProductDialog);
}

void InstallLineDialogs(CommandBoard& w) {
    RegisterLineDialogs();
    w.SetCommand("mnuOptionsLines", [] { EditEquipmentDefaults("Pipe"); });
    w.SetCommand("mnuOptionsFeeds", [] { EditEquipmentDefaults("Feed"); });
    w.SetCommand("mnuOptionsProducts", [] { EditEquipmentDefaults("Product"); });
}

}  // namespace nolv
