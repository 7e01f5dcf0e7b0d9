#include "ui/dialogs/databases/database_commands.h"

#include "model/globals.h"
#include "platform/host.h"
#include "platform/text_upper.h"
#include "ui/dialogs/databases/frm_kdata.h"
#include "ui/dialogs/databases/frm_komp.h"
#include "ui/dialogs/databases/frm_pdata.h"
#include "ui/dialogs/databases/frm_pseudo.h"
#include "ui/shared/center_form.h"
#include "ui/shared/command_board.h"

namespace nolv {

// The dialogs mark the project changed on their own OK; a run must not see its components or
// pipe sizes change under it, so these do nothing while one is active.
void mnuOptionsKomp() {
    if (gRunning) return;
    frmKomp dlg(MainForm());
    dlg.exec();
}

void mnuProcessPseudo() {
    if (gRunning) return;
    frmPseudo dlg(MainForm());
    dlg.exec();
}

void mnuOptionsProp() {
    const std::string m = UCase(MethodFlash);
    if (m == "PPP") {
        host().MsgBox("Error! The property library of flash method PPP is not available.");
    } else if (m == "NOLV") {
        frmKData dlg(MainForm());
        dlg.exec();
    } else {
        host().MsgBox("Error! Flash method does not support this operation.");
    }
}

void mnuOptionsPData() {
    if (gRunning) return;
    frmPData dlg(MainForm());
    dlg.exec();
}

void InstallDatabaseCommands(CommandBoard& w) {
    w.SetCommand("mnuOptionsKomp", mnuOptionsKomp);
    w.SetCommand("mnuProcessPseudo", mnuProcessPseudo);
    w.SetCommand("mnuOptionsProp", mnuOptionsProp);
    w.SetCommand("mnuOptionsPData", mnuOptionsPData);
}

}  // namespace nolv
