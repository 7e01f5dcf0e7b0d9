#pragma once
// Window placement: every dialog and the run-log window centre themselves on the screen that
// shows the main window; the main window checks at start that its saved place is on a screen;
// a dialog taller than its screen's room is held to it, its body scrolling.

#include <QList>
#include <QMargins>
#include <QPoint>
#include <QRect>
#include <QScrollArea>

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
// Top-left corner that centres a form of the given size in area (halves go to the left/top);
// a form wider or taller than the area starts at its left or top edge, so its title bar and
// top-left part stay reachable.
QPoint CenteredIn(const QRect& area, const QSize& form);

// Title bar and borders around a window's client area; none before the window system has
// framed the window.
QMargins FrameMargins(const QWidget* w);

// Centres form, at the size it shows with (its layout's size when it has not been sized
// yet), on the available area of the screen that holds the larger part of owner's frame;
// when the owner lies on no screen, on the whole primary screen. A form larger than that area
// is made as small as its layout lets it, down to the area. The form stays centred when it is
// shown and when its size settles while it shows, until something else moves it. A null owner
// moves nothing. Returns false when there is nothing to place.
bool CenterForm(QWidget* form, const QWidget* owner,
                const ScreenLayout& screens = ScreenLayout::Current());

// A shown form as tall as it asks where its screen has room (a window starts at most two
// thirds of the screen high), and one taller than the room (a small screen at a large scale)
// held to it and moved onto the screen: a form whose body scrolls then shows its buttons and
// help line. A form whose least height exceeds the room is left as it is. Across likewise for
// a form whose body ("scrBody") scrolls sideways: narrower than it asks, it takes what it asks
// up to the room, centred across it.
void HoldOnScreen(QWidget* form);

// A dialog's body that scrolls up and down (never sideways) where the dialog is held lower than
// its contents (HoldOnScreen on a small screen at a large scale): as large as the body where
// the screen has room, as narrow as the body may be and as low as a few lines; it follows the
// body's size as the dialog fills it. A body too wide for a small screen (a table of columns,
// a picture) may scroll sideways too (SetSideways): then the area is as narrow as a few words.
class BodyScrollArea : public QScrollArea {
  public:
    explicit BodyScrollArea(QWidget* parent);
    void SetBody(QWidget* body);
    void SetSideways(bool sideways);
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

  protected:
    bool eventFilter(QObject* o, QEvent* e) override;
};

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
