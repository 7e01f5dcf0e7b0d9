#pragma once
// Mouse-wheel routing of the main window and the dialogs with grids: the wheel acts on what
// has the keyboard focus, not on what lies under the pointer. In a grid it moves the current
// row; on the main window Ctrl+wheel zooms (0.5 to 5 in steps of 0.1) and the wheel scrolls the
// view through its scroll bars "VScroll1" and "HScroll1".

#include <Qt>

class QWidget;

namespace nolv {

// Routes the wheel of form's window through MouseWheelRoute from now on (one application
// event filter serves every such window; the routing ends with the window).
void SubclassForm(QWidget* form);
bool IsSubclassed(const QWidget* form);

// From now on a list (combo box) takes the wheel only while it has the keyboard focus: the
// wheel over one without it goes on to what holds it (a scrolling dialog body scrolls), so
// turning the wheel over a dialog never changes a choice under the pointer. One application
// event filter serves every window; calling again changes nothing.
void HoldListWheelToFocus();

enum class WheelAxis { Vertical, Horizontal };

// One wheel notch on the active form with its focused control; notch > 0 is the wheel turned
// away from the user (or tilted to the right). The main window is the form named "frmDraw",
// which zooms through its DwgZoom(float); a grid is a widget whose class ends in "NGrid" and
// takes the notch through its MSFlexGrid1_MouseWheel(int).
void MouseWheelRoute(QWidget* activeForm, QWidget* activeControl, WheelAxis axis, int notch,
                     Qt::KeyboardModifiers modifiers, Qt::MouseButtons buttons = Qt::NoButton);

}  // namespace nolv
