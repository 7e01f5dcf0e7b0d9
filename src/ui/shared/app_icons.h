#pragma once
// The program's artwork: its icon, the canvas cursors and the small menu images. All are SVG
// drawn for this program and shipped in the Qt resources; standard commands take the desktop
// theme's icon of the same meaning when the theme has one.

#include <QCursor>
#include <QIcon>
#include <QString>

class QWidget;

namespace nolv {

// Registers the shipped resources (the UI library is static; call before any artwork is used).
void InitUiResources();

// The program icon.
QIcon AppIcon();
// Gives w's window and its topmost owner the program icon.
void SetFormIcon(QWidget* w);

// A menu image by its resource name ("m_FileOpen", any case); a null icon when unknown.
QIcon LoadMenuBitmap(const QString& name);
// Names of every menu image, as the menus ask for them.
QStringList MenuBitmapNames();

// The five canvas cursors; one that cannot be made is the arrow.
struct CanvasCursors {
    QCursor hCurArrow;
    QCursor hCurArrowUp;
    QCursor hCurArrowCross;
    QCursor hCurCrossArrow;
    QCursor hCurCrosshair;
};
CanvasCursors LoadCursors();

// A shipped SVG image by its resource path (":/nolv/...").
QIcon ShippedIcon(const QString& path);

}  // namespace nolv
