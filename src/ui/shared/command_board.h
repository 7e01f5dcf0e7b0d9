#pragma once
// The main window's commands as the dialogs' installers reach them: a menu command by its
// name, the function it runs, the check marks of the toolbar and the palette, and the window
// their dialogs belong to. The main window fills it (ui/mainwindow/main_window.h); an installer
// knows no more of the window than this.

#include <QString>
#include <functional>

class QAction;
class QWidget;

namespace nolv {

enum class Bar { Toolbar, Palette };

class CommandBoard {
  public:
    // The menu command of that object name, or null.
    virtual QAction* Command(const QString& name) const = 0;
    // Makes a menu command run `run` and enables it (and the toolbar button that runs it).
    virtual void SetCommand(const QString& name, std::function<void()> run) = 0;
    virtual void Toolbar_SetCheck(Bar bar, int id, bool state) = 0;
    // The window the commands' dialogs belong to.
    virtual QWidget* Owner() = 0;

  protected:
    ~CommandBoard() = default;
};

}  // namespace nolv
