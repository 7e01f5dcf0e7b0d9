#include "ui/dialogs/options/options_commands.h"

#include <QAction>

#include "hydraulics/solver/matrix_setup.h"
#include "model/globals.h"
#include "platform/host.h"
#include "platform/number_text.h"
#include "platform/text_upper.h"
#include "shared/case_text.h"
#include "ui/dialogs/options/frm_case_input.h"
#include "ui/dialogs/options/frm_cases.h"
#include "ui/dialogs/options/frm_def.h"
#include "ui/dialogs/options/frm_prop_view.h"
#include "ui/dialogs/options/frm_title.h"
#include "ui/dialogs/options/options_kit.h"
#include "ui/drawing/draw_target.h"
#include "ui/drawing/dwg_redraw.h"
#include "ui/shared/command_board.h"

namespace nolv {

void OptionsTitle_Command(const Redraw& redraw) {
    if (gRunning) return;
    gDirty = -1;
    FrmTitle dlg;
    dlg.exec();
    if (redraw) redraw();
}

void OptionsCases_Command(const Redraw& redraw) {
    if (gRunning) return;
    gDirty = -1;
    FrmCases dlg;
    dlg.exec();
    CountSpecs(CaseFieldInt(gCaseNo, 1));
    if (!gTagMode.empty() && redraw) redraw();
}

void OptionsDef_Command(const Redraw& redraw) {
    if (gRunning) return;
    gDirty = -1;
    FrmDef dlg;
    dlg.exec();
    if (redraw) redraw();
}

void ViewResult_Command(CommandBoard& w, bool nowChecked) {
    if (nowChecked) {
        w.Toolbar_SetCheck(Bar::Toolbar, 7, false);
        w.Toolbar_SetCheck(Bar::Toolbar, 8, true);
        gTagMode = "Result";
        if (QAction* spec = w.Command("mnuViewSpec")) spec->setChecked(false);
        FrmPropView dlg(w.Owner());
        dlg.exec();
    } else {
        w.Toolbar_SetCheck(Bar::Toolbar, 8, false);
        gTagMode.clear();
    }
    // The tags' lines change: what they were seen to hold is taken afresh.
    Dwg_Redraw(kTargetCanvas);
}

void HelpHelp_Command() {
    if (gRunning) return;
    OpenHelpPage("index.html");
}

void HelpSupport_Command() {
    // The address shows whatever the outcome; a failure is said when the desktop tells it.
    host().StatusbarText(3, std::string("Email ") + kSupportMail);
    OpenMailLink(SupportMailLink(), [](DesktopLaunch launch) {
        if (!launch.opened)
            host().MsgBox("Error launching email program : " + IntText(launch.code));
    });
}

void ComponentData_Command(const std::function<void()>& deselectAll,
                           const std::function<void()>& showKData) {
    if (deselectAll) deselectAll();
    const std::string method = UCase(MethodFlash);
    if (method == "PPP") {
        host().MsgBox("The outside property library and its component editor are not installed.");
    } else if (method == "NOLV") {
        if (showKData) showKData();
    } else {
        host().MsgBox("Error! Flash method does not support this operation.");
    }
}

void InstallOptionsCommands(CommandBoard& w) {
    InstallCaseSpecDialog();
    // Cases, defaults and the title change what the sheet and its tags show.
    const Redraw redraw = [] { Dwg_Redraw(kTargetCanvas); };
    w.SetCommand("mnuOptionsTitle", [redraw] { OptionsTitle_Command(redraw); });
    w.SetCommand("mnuOptionsCases", [redraw] { OptionsCases_Command(redraw); });
    w.SetCommand("mnuOptionsDef", [redraw] { OptionsDef_Command(redraw); });
    w.SetCommand("mnuHelpHelp", [] { HelpHelp_Command(); });
    w.SetCommand("mnuHelpSupport", [] { HelpSupport_Command(); });
    if (QAction* results = w.Command("mnuViewResult")) {
        // The click has toggled the check mark already; a run keeps it as it was.
        w.SetCommand("mnuViewResult", [&w, results] {
            if (gRunning) {
                const QSignalBlocker block(results);
                results->setChecked(!results->isChecked());
                return;
            }
            ViewResult_Command(w, results->isChecked());
        });
    }
}

}  // namespace nolv
