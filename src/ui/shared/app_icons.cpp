#include "ui/shared/app_icons.h"

#include <QFile>
#include <QHash>
#include <QPixmap>
#include <QWidget>

static void InitNolvQrc() {
    Q_INIT_RESOURCE(nolv);
}

namespace nolv {

namespace {

struct MenuBitmapDef {
    const char* name;   // resource name as the menus ask for it
    const char* theme;  // freedesktop icon name of the same meaning, "" for our own only
};

// Every menu image; the fallback is ":/nolv/menu/<name in lower case>.svg".
constexpr MenuBitmapDef kMenuBitmaps[] = {
    {"m_EditAdd", "list-add"},
    {"m_EditCopy", "edit-copy"},
    {"m_EditDelete", "edit-delete"},
    {"m_EditDeSelectAll", ""},
    {"m_EditEdit", "document-properties"},
    {"m_EditFind", "edit-find"},
    {"m_EditFlipX", "object-flip-horizontal"},
    {"m_EditFlipY", "object-flip-vertical"},
    {"m_EditPaste", "edit-paste"},
    {"m_EditRotate", "object-rotate-right"},
    {"m_EditSelectAll", "edit-select-all"},
    {"m_FileOpen", "document-open"},
    {"m_FilePrint", "document-print"},
    {"m_FileSave", "document-save"},
    {"m_Help", "help-contents"},
    {"m_HelpAbout", "help-about"},
    {"m_HelpEmail", "mail-message-new"},
    {"m_HMB", ""},
    {"m_HMBComponents", ""},
    {"m_HMBHydrRun", ""},
    {"m_HMBReport", ""},
    {"m_HMBRun", ""},
    {"m_Hydr", ""},
    {"m_HydrCases", ""},
    {"m_HydrReport", ""},
    {"m_HydrResume", ""},
    {"m_HydrTitle", ""},
    {"m_Report", ""},
    {"m_Settings", "preferences-system"},
    {"m_ViewColor", ""},
    {"m_ViewNormal", "zoom-original"},
    {"m_ViewResults", ""},
    {"m_ViewSpecs", ""},
    {"m_XCursor", ""},
};

QIcon CursorIcon(const char* file) {
    return ShippedIcon(QString(":/nolv/cursors/%1.svg").arg(file));
}

QCursor MakeCursor(const char* file, int hotX, int hotY) {
    QIcon icon = CursorIcon(file);
    QPixmap pm = icon.pixmap(32, 32);
    if (pm.isNull()) return QCursor(Qt::ArrowCursor);
    return QCursor(pm, hotX, hotY);
}

}  // namespace

void InitUiResources() {
    static bool done = false;
    if (done) return;
    done = true;
    InitNolvQrc();
}

QIcon ShippedIcon(const QString& path) {
    InitUiResources();
    if (!QFile::exists(path)) return QIcon();
    return QIcon(path);
}

QIcon AppIcon() {
    return ShippedIcon(":/nolv/nolv.svg");
}

void SetFormIcon(QWidget* w) {
    if (!w) return;
    QIcon icon = AppIcon();
    QWidget* top = w->window();
    top->setWindowIcon(icon);
    // The topmost owner: follow the parents of the window up to the one without a parent.
    QWidget* owner = top;
    while (owner->parentWidget()) owner = owner->parentWidget()->window();
    if (owner != top) owner->setWindowIcon(icon);
}

QIcon LoadMenuBitmap(const QString& name) {
    for (const MenuBitmapDef& d : kMenuBitmaps) {
        if (name.compare(QLatin1String(d.name), Qt::CaseInsensitive) != 0) continue;
        QIcon shipped = ShippedIcon(QString(":/nolv/menu/%1.svg").arg(QString(d.name).toLower()));
        if (*d.theme && QIcon::hasThemeIcon(d.theme)) return QIcon::fromTheme(d.theme);
        return shipped;
    }
    return QIcon();
}

QStringList MenuBitmapNames() {
    QStringList names;
    for (const MenuBitmapDef& d : kMenuBitmaps) names << d.name;
    return names;
}

CanvasCursors LoadCursors() {
    CanvasCursors c;
    c.hCurArrow = MakeCursor("arrow", 1, 1);
    c.hCurArrowUp = MakeCursor("arrowup", 1, 1);
    c.hCurArrowCross = MakeCursor("arrowcross", 1, 1);
    c.hCurCrossArrow = MakeCursor("crossarrow", 16, 16);
    c.hCurCrosshair = MakeCursor("crosshair", 16, 16);
    return c;
}

}  // namespace nolv
