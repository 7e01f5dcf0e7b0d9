#pragma once
// How the fluid and sizing dialogs are reached: the line dialog's "Fluid" and "Sizing"
// buttons and Edit > Edit > "Pipe Fluid" / "Pipe Sizing" for every selected line.

namespace nolv {

// Registers the two dialogs as the line dialog's tools "cmdComp" and "cmdPipe".
void RegisterFluidDialogs();

// Opens the dialog (1 fluid, 2 sizing) for every selected line in index order, gSelIndex set
// to each in turn; returns the number of lines opened.
int EditSelectedLines(int mode);

class MainWindow;
// RegisterFluidDialogs and the two Edit menu commands.
void InstallFluidDialogs(MainWindow& w);

}  // namespace nolv
