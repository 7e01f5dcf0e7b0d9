#pragma once
// Shared pieces of the offscreen UI tests: the application object, keys, modal answers and
// the folder that receives the screenshots.

#include <QApplication>
#include <QDialog>
#include <QDir>
#include <QKeyEvent>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>
#include <QWidget>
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

// Runs act on the modal window that the next exec() opens (polled until it shows).
inline void OnModal(std::function<void(QWidget*)> act) {
    auto* timer = new QTimer;
    timer->setInterval(10);
    QObject::connect(timer, &QTimer::timeout, [timer, act] {
        QWidget* w = QApplication::activeModalWidget();
        if (!w) w = QApplication::activePopupWidget();
        if (!w) return;
        timer->stop();
        timer->deleteLater();
        act(w);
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

}  // namespace nolv::test
