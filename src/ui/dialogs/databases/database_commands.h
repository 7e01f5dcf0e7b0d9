#pragma once
// The main window's commands of the component and pipe database dialogs: Process >
// Components, Process > Define Pseudo, Tools > Component Data and Tools > Pipe Data.

namespace nolv {

class CommandBoard;

void mnuOptionsKomp();
void mnuProcessPseudo();
void mnuOptionsProp();
void mnuOptionsPData();

// Connects and enables the four commands on the main window.
void InstallDatabaseCommands(CommandBoard& w);

}  // namespace nolv
