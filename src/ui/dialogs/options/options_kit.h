#pragma once
// Pieces the option, units, tags, title and case dialogs share: a modal dialog base that
// consumes Esc (Cancel or OK per dialog), names the dialog's help page for F1 and shows focus
// hints in its help label; makers of named controls; the colour chooser; help and mail links.

#include <QDialog>
#include <QLabel>
#include <QString>
#include <QStringList>
#include <cstdint>
#include <functional>
#include <initializer_list>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "ui/shared/desktop_open.h"
#include "ui/shared/help_page.h"

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLineEdit;
class QPushButton;
class QShowEvent;

namespace nolv {

class OptionsDialog : public QDialog {
    Q_OBJECT
  public:
    // name is the form's objectName; helpPage the page of the shipped help F1 opens.
    OptionsDialog(QWidget* owner, const char* name, const QString& caption, const char* helpPage);

    QLabel* HelpLabel() const { return lblHelp_; }
    // On focus the hint goes into lblHelp; leaving the control empties it. The window losing
    // or regaining activation changes neither (a refusal outlasts its message box).
    void SetHint(QWidget* control, const QString& hint);
    // Centres the dialog on the main window (CenterForm) once it has its size.
    void Centre();
    const char* HelpPage() const { return helpPage_; }
    // The checks of typed boxes in order, each a box and its message ("" when it passes):
    // lblHelp shows each message in turn, so passing checks clear it; the first refusal is
    // also shown in a message box and its box gets the focus. True when every check passes.
    bool PassChecks(std::initializer_list<std::pair<QLineEdit*, std::string>> checks);
    bool PassChecks(const std::vector<std::pair<QLineEdit*, std::string>>& checks);

  protected:
    // Puts body in a scroll area ("scrBody" unless named otherwise), returned for the dialog's
    // layout:
    // where the screen has no room for the dialog (a small screen at a large scale), the dialog
    // is held to the screen when it shows and the body scrolls, its buttons and help line on
    // the screen.
    QWidget* ScrollingBody(QWidget* body, const QString& name = "scrBody");
    void showEvent(QShowEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;
    bool eventFilter(QObject* watched, QEvent* e) override;
    // A help line wrapped onto more lines than the dialog has room for makes it taller.
    bool event(QEvent* e) override;
    // Esc anywhere in the dialog: Cancel unless the dialog says otherwise.
    virtual void EscPressed() { reject(); }
    QLabel* lblHelp_;

  private:
    const char* helpPage_;
    bool heldOnScreen_ = false;  // a body scrolls: the dialog is held to its screen
};

QPushButton* MakeButton(QWidget* parent, const char* name, const QString& caption);
QLineEdit* MakeEdit(QWidget* parent, const char* name);
// A drop-down list (no typing) with its choices in order.
QComboBox* MakeList(QWidget* parent, const char* name, const QStringList& items);
// A check box with its square at the right of the caption.
QCheckBox* MakeCheck(QWidget* parent, const char* name, const QString& caption);
QGroupBox* MakeGroup(QWidget* parent, const QString& caption);

// Colours are 0x00BBGGRR.
QColor ColourOf(int32_t rgb);
int32_t RgbOf(const QColor& c);

// The colour chooser: starts on start and returns the chosen colour, or start when the user
// cancels. Tests install a scripted chooser (an empty function restores the dialog); the
// chooser returns nullopt for a cancel.
int32_t ChooseColour(QWidget* owner, int32_t start);
using ColourChooser = std::function<std::optional<int32_t>(int32_t start)>;
ColourChooser SetColourChooser(ColourChooser chooser);

// The help desk's address and the support mail link.
inline constexpr const char kSupportMail[] = "support@nolv-hydraulics.org";
std::string SupportMailLink();
// Opens a mailto link in the user's mail program; `verdict` hears whether one took it (at
// once, or when the desktop's opener ends). Tests install a scripted opener (an empty
// function restores the desktop's).
void OpenMailLink(const std::string& link, std::function<void(DesktopLaunch)> verdict);
using LinkOpener = std::function<DesktopLaunch(const std::string&)>;
LinkOpener SetMailOpener(LinkOpener opener);

}  // namespace nolv
