#pragma once
// Window placement: every dialog and the run-log window centre themselves on the screen that
// shows the main window; the main window checks at start that its saved place is on a screen.

#include <QList>
#include <QPoint>
#include <QRect>

class QWidget;

namespace nolv {

// The screens as the placement sees them (pixels): full and available (less panels and docks)
// geometry of each, and which is the primary one. Tests pass a made-up layout.
struct ScreenLayout {
    QList<QRect> geometry;
    QList<QRect> available;
    int primary = 0;
    static ScreenLayout Current();
};

// Index of the screen that holds the largest part of rect; -1 when rect touches no screen.
int ScreenIndexForRect(const ScreenLayout& screens, const QRect& rect);
// Top-left corner that centres a form of the given size in area (halves go to the left/top).
QPoint CenteredIn(const QRect& area, const QSize& form);

// Centres form on the available area of the screen that holds the larger part of owner's
// frame; when the owner lies on no screen, on the whole primary screen. A null owner moves
// nothing. Returns false when there is nothing to place.
bool CenterForm(QWidget* form, const QWidget* owner,
                const ScreenLayout& screens = ScreenLayout::Current());

// The screen that holds the larger part of the form's own frame, -1 when none.
int ScreenOfForm(const QWidget* form, const ScreenLayout& screens = ScreenLayout::Current());

// A saved main-window frame (pixels) that lies on no screen moves to left 250, top 250 twips
// with the primary screen's size less 1000 twips; a frame on a screen is kept.
QRect PlacementOnScreen(const QRect& saved, const ScreenLayout& screens, double twipsPerPixelX,
                        double twipsPerPixelY);

}  // namespace nolv

namespace nolv {
// The main window ("frmDraw") when it exists: the owner every dialog centres on.
QWidget* MainForm();
}  // namespace nolv
