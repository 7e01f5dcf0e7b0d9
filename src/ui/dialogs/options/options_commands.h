#pragma once
// The main-window commands that open the title, cases, options and result-tag dialogs, the
// help and the support mail, and Tools > Component Data. Each dialog command: nothing while a
// run is active, the project marked changed before the dialog shows, then the follow-up.

#include <functional>

namespace nolv {

class CommandBoard;

using Redraw = std::function<void()>;

// Hydraulics > Title: the title dialog, then a redraw.
void OptionsTitle_Command(const Redraw& redraw);
// Hydraulics > Cases: the cases dialog, then the specifications of the first run case are
// counted (OK or Cancel) and, while tags show, the drawing redrawn.
void OptionsCases_Command(const Redraw& redraw);
// Tools > Options: the options dialog, then a redraw.
void OptionsDef_Command(const Redraw& redraw);
// View > Results toggled to on (the tags dialog shows) or off; then a redraw.
void ViewResult_Command(CommandBoard& w, bool nowChecked);
// Help > Help (F1 in the main window): the shipped help's contents.
void HelpHelp_Command();
// Help > Support: a mail to the help desk; status panel 3 names the address.
void HelpSupport_Command();
// Tools > Component Data by the flash method: "NOLV" the component data dialog, "PPP" the
// outside library's editor (not installed, which it says), other methods a message.
void ComponentData_Command(const std::function<void()>& deselectAll,
                           const std::function<void()>& showKData);

// Enables the commands above in the main window and makes per-case fields open the case-input
// grid on double-click.
void InstallOptionsCommands(CommandBoard& w);

}  // namespace nolv
