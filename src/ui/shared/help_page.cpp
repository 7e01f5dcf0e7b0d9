#include "ui/shared/help_page.h"

#include <QApplication>
#include <QEvent>
#include <QFileInfo>
#include <QKeyEvent>
#include <QWidget>

#include "model/globals.h"
#include "platform/host.h"
#include "shared/files.h"
#include "ui/shared/desktop_open.h"

namespace nolv {

namespace {

constexpr const char kPageProperty[] = "nolvHelpPage";

// F1 on its way to any widget: the page of that widget's window, if it has one.
class HelpKey : public QObject {
  public:
    using QObject::QObject;

  protected:
    bool eventFilter(QObject* watched, QEvent* e) override {
        if (e->type() != QEvent::KeyPress) return false;
        auto* k = static_cast<QKeyEvent*>(e);
        if (k->key() != Qt::Key_F1 || k->modifiers() != Qt::NoModifier) return false;
        auto* w = qobject_cast<QWidget*>(watched);
        const std::string page = w ? HelpPageOf(w) : std::string();
        if (page.empty()) return false;
        if (!gRunning) OpenHelpPage(page);
        return true;
    }
};

void InstallHelpKey() {
    static HelpKey* key = nullptr;
    if (key || !qApp) return;
    key = new HelpKey(qApp);
    qApp->installEventFilter(key);
}

}  // namespace

std::string HelpPagePath(const std::string& page) {
    return ExpandDirVars(gDirApp) + "help/" + page;
}

void OpenHelpPage(const std::string& page) {
    host().DoEvents();
    const std::string path = HelpPagePath(page);
    const QFileInfo info(QString::fromStdString(path));
    if (!info.exists() || !info.isFile()) {
        host().MsgBox("Error! Help file not found.\r\n" + path);
        return;
    }
    host().OpenUrl(FileUrl(path), [path](bool opened) {
        if (!opened) host().MsgBox("Error! No file associated.\r\n" + path);
    });
}

void SetHelpPage(QWidget* window, const char* page) {
    if (!window) return;
    window->setProperty(kPageProperty, QString::fromUtf8(page));
    InstallHelpKey();
}

std::string HelpPageOf(const QWidget* w) {
    for (; w; w = w->isWindow() ? nullptr : w->parentWidget()) {
        const QVariant page = w->property(kPageProperty);
        if (page.isValid() && !page.toString().isEmpty()) return page.toString().toStdString();
    }
    return {};
}

}  // namespace nolv
