#pragma once
// The drawing's side of the main window: the canvas's mouse and keys go to the canvas state
// machine, the context menu and the Edit and View commands to the drawing operations.
class QDialog;
class QMenu;
class QWidget;

namespace nolv {

class MainWindow;

// Installs the canvas input, the context menu, the palette and the Edit and View commands.
void InstallDrawingCommands(MainWindow& w);

// Puts the check marks of the rotation, label and flip items of a menu (the Edit menu or the
// context menu) on the values of the single selected item; none without one.
void CheckSelectedIkon(MainWindow& w, bool contextMenu);
// Runs context-menu command id (1..18, 130..161) as the menu's choice does.
void RunContextCommand(MainWindow& w, int id);

// The Find dialog: its text selects the items numbered so.
QDialog* NewFindDialog(QWidget* owner);

}  // namespace nolv
