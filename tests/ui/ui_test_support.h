#pragma once
// Shared pieces of the offscreen UI tests: the application object, keys, modal answers, the
// folder that receives the screenshots, and the check of what a user would see broken in them.

#include <gtest/gtest.h>

#include <QApplication>
#include <QDialog>
#include <QDir>
#include <QKeyEvent>
#include <QLabel>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QTabWidget>
#include <QTimer>
#include <QWidget>
#include <algorithm>
#include <functional>
#include <string>
#include <vector>

namespace nolv::test {

// The one application object of the UI test binary, made on first use with the program's font.
inline QApplication& App() {
    static int argc = 1;
    static char name[] = "test_ui";
    static char* argv[] = {name, nullptr};
    static QApplication* app = [] {
        if (auto* existing = qobject_cast<QApplication*>(QCoreApplication::instance()))
            return existing;
        qputenv("QT_QPA_PLATFORM", "offscreen");
        auto* a = new QApplication(argc, argv);
        QApplication::setFont(QFont("Liberation Sans", 9));
        return a;
    }();
    return *app;
}

inline void Key(QWidget* w, int key, Qt::KeyboardModifiers mods = Qt::NoModifier,
                const QString& text = {}) {
    QKeyEvent press(QEvent::KeyPress, key, mods, text);
    QApplication::sendEvent(w, &press);
    QKeyEvent release(QEvent::KeyRelease, key, mods, text);
    QApplication::sendEvent(w, &release);
}

// Runs act on the modal window that the next exec() opens (polled until it shows). A handler
// that a failed ASSERT cut short leaves its window open: it is closed then, so the test fails
// instead of waiting for ever.
inline void OnModal(std::function<void(QWidget*)> act) {
    auto* timer = new QTimer;
    timer->setInterval(10);
    QObject::connect(timer, &QTimer::timeout, [timer, act] {
        QWidget* w = QApplication::activeModalWidget();
        if (!w) w = QApplication::activePopupWidget();
        if (!w) return;
        timer->stop();
        timer->deleteLater();
        const QPointer<QWidget> shown(w);
        act(w);
        if (::testing::Test::HasFatalFailure() && shown && shown->isVisible()) {
            if (auto* dlg = qobject_cast<QDialog*>(shown.data()))
                dlg->reject();
            else
                shown->close();
        }
    });
    timer->start();
}

// Answers every modal window that shows while it lives: a message box with `answer` (its
// first button when it has none such), any other window is rejected. Keeps what showed.
class ModalWatcher {
  public:
    explicit ModalWatcher(QMessageBox::StandardButton answer = QMessageBox::Ok) {
        timer_.setInterval(10);
        QObject::connect(&timer_, &QTimer::timeout, [this, answer] {
            QWidget* w = QApplication::activeModalWidget();
            if (!w || !w->isVisible()) return;
            if (auto* box = qobject_cast<QMessageBox*>(w)) {
                boxes.push_back(box->text());
                QAbstractButton* b = box->button(answer);
                if (!b && !box->buttons().isEmpty()) b = box->buttons().first();
                if (b) b->click();
            } else if (auto* dlg = qobject_cast<QDialog*>(w)) {
                windows.push_back(dlg->objectName());
                dlg->reject();
            }
        });
        timer_.start();
    }
    std::vector<QString> boxes;    // texts of the message boxes
    std::vector<QString> windows;  // object names of the other modal windows

  private:
    QTimer timer_;
};

// A refusal as its message box gives it, less the line below the message that names the
// refused box (every box's name is checked on its own).
inline std::string Unnamed(const std::string& said) {
    const size_t at = said.find("\r\nField: ");
    return at == std::string::npos ? said : said.substr(0, at);
}
inline std::vector<std::string> Unnamed(std::vector<std::string> said) {
    for (std::string& s : said) s = Unnamed(s);
    return said;
}

// The build folder's screenshots/ (a person looks at them).
inline QString ShotPath(const QString& name) {
    QDir dir(QString(NOLV_APP_DIR) + "/../screenshots");
    dir.mkpath(".");
    return dir.absoluteFilePath(name);
}

// The controls of a window that show now: the widgets its code named (Qt's own parts, named
// "qt_...", are not), less those that hold named widgets themselves (groups, pages), labels
// without text, and whatever the window hides (its rules, the pages of a tab strip not on top).
inline std::vector<QWidget*> ShownControls(QWidget* window) {
    auto named = [](const QWidget* w) {
        return !w->objectName().isEmpty() && !w->objectName().startsWith("qt_");
    };
    std::vector<QWidget*> controls;
    for (QWidget* w : window->findChildren<QWidget*>()) {
        if (!named(w) || w->isWindow()) continue;
        const QList<QWidget*> inner = w->findChildren<QWidget*>();
        if (std::any_of(inner.begin(), inner.end(), named)) continue;
        if (auto* label = qobject_cast<QLabel*>(w); label && label->text().isEmpty()) continue;
        bool hidden = false;
        for (QWidget* p = w; p && p != window; p = p->parentWidget())
            hidden = hidden || p->isHidden();
        if (!hidden) controls.push_back(w);
    }
    return controls;
}

// The least size a layout gives a control: its size hint where its policy does not let it
// shrink, else its minimum size hint (an explicit minimum size first).
inline QSize LeastSize(const QWidget* w) {
    auto least = [](QSizePolicy::Policy p, int hint, int minHint, int explicitMin) {
        if (explicitMin > 0) return explicitMin;
        if (p == QSizePolicy::Ignored) return 0;
        return (p & QSizePolicy::ShrinkFlag) ? minHint : std::max(hint, minHint);
    };
    const QSizePolicy sp = w->sizePolicy();
    const QSize hint = w->sizeHint(), minHint = w->minimumSizeHint();
    return {least(sp.horizontalPolicy(), hint.width(), minHint.width(), w->minimumWidth()),
            least(sp.verticalPolicy(), hint.height(), minHint.height(), w->minimumHeight())};
}

// What a user would see broken in a window as it shows now, one line per fault: a control
// that is not visible, smaller than its least size (a text cut, a box squeezed), not wholly
// inside the window and every group it stands in, or overlapping another control.
inline std::vector<std::string> LayoutFaults(QWidget* window) {
    std::vector<std::string> faults;
    const std::vector<QWidget*> controls = ShownControls(window);
    std::vector<QRect> at;
    auto name = [](const QWidget* w) { return w->objectName().toStdString(); };
    for (QWidget* c : controls) {
        const QRect r(c->mapTo(window, QPoint(0, 0)), c->size());
        at.push_back(r);
        if (!c->isVisible()) faults.push_back(name(c) + " not visible");
        const QSize least = LeastSize(c);
        if (r.isEmpty() || c->width() < least.width() || c->height() < least.height())
            faults.push_back(name(c) + " squeezed");
        for (QWidget* p = c->parentWidget(); p; p = p->parentWidget()) {
            const QRect in =
                p == window ? window->rect() : QRect(p->mapTo(window, QPoint(0, 0)), p->size());
            if (!in.contains(r)) {
                faults.push_back(name(c) + " outside " +
                                 (p->objectName().isEmpty()
                                      ? std::string(p->metaObject()->className())
                                      : name(p)));
                break;
            }
            if (p == window) break;
        }
    }
    for (size_t i = 0; i < controls.size(); ++i)
        for (size_t j = i + 1; j < controls.size(); ++j)
            if (at[i].intersects(at[j]))
                faults.push_back(name(controls[i]) + " overlaps " + name(controls[j]));
    return faults;
}

// Shows the window, saves its picture as fileName in the screenshots folder and expects none
// of the faults LayoutFaults finds.
inline void Shot(QWidget* window, const QString& fileName) {
    window->show();
    QApplication::processEvents();
    const QString file = ShotPath(fileName);
    EXPECT_TRUE(window->grab().save(file)) << file.toStdString();
    EXPECT_EQ(LayoutFaults(window), std::vector<std::string>{}) << fileName.toStdString();
}

// Shot of every page of the dialog's tab strip, name_<page>_<tab caption>.png, or of the
// dialog as name.png when it has none.
inline void ShootPages(QWidget* dlg, const QString& name) {
    dlg->show();
    auto* tabs = dlg->findChild<QTabWidget*>("tabStrip");
    if (!tabs) return Shot(dlg, name + ".png");
    for (int i = 0; i < tabs->count(); ++i) {
        tabs->setCurrentIndex(i);
        Shot(dlg, name + "_" + QString::number(i) + "_" + tabs->tabText(i) + ".png");
    }
}

}  // namespace nolv::test
