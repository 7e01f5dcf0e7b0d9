#pragma once
// The line tools: the fittings, flow-conversion and two-phase results dialogs behind the line
// dialog's buttons, and the Edit > Pipe > Copy Data command.

namespace nolv {

class CommandBoard;

// Connects the line dialog's "cmdFit", "cmdFlow" and "cmdCalcs" buttons to their dialogs.
void RegisterLineToolDialogs();

// RegisterLineToolDialogs, and the menu command "mnuEditPipeCopy" on the main window.
void InstallLineTools(CommandBoard& main);

}  // namespace nolv
