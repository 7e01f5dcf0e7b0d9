#pragma once
// Support of the grid tests: the QApplication (made on first use unless another part of the
// binary made one) and input sent straight to widgets, as a user's would arrive.

#include <QApplication>
#include <QElapsedTimer>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QWidget>

#include "ui/ui_test_support.h"

namespace nolv::test {

inline QApplication* GridTestApp() {
    return &App();
}

// Shows and activates a window; false when it did not become active within a second.
inline bool ShowActive(QWidget* w) {
    w->show();
    w->activateWindow();
    QElapsedTimer t;
    t.start();
    while (QApplication::activeWindow() != w && t.elapsed() < 1000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    return QApplication::activeWindow() == w;
}

inline void Mouse(QWidget* w, QEvent::Type type, QPoint p, Qt::MouseButton button,
                  Qt::MouseButtons buttons, Qt::KeyboardModifiers mods = Qt::NoModifier) {
    QMouseEvent e(type, p, w->mapToGlobal(p), button, buttons, mods);
    QApplication::sendEvent(w, &e);
}

inline void MousePress(QWidget* w, QPoint p, Qt::KeyboardModifiers mods = Qt::NoModifier) {
    Mouse(w, QEvent::MouseButtonPress, p, Qt::LeftButton, Qt::LeftButton, mods);
}

inline void MouseRelease(QWidget* w, QPoint p) {
    Mouse(w, QEvent::MouseButtonRelease, p, Qt::LeftButton, Qt::NoButton);
}

inline void MouseClick(QWidget* w, QPoint p) {
    MousePress(w, p);
    MouseRelease(w, p);
}

inline void MouseClick(QWidget* w) {
    MouseClick(w, w->rect().center());
}

inline void MouseDClick(QWidget* w, QPoint p) {
    MouseClick(w, p);
    Mouse(w, QEvent::MouseButtonDblClick, p, Qt::LeftButton, Qt::LeftButton);
    MouseRelease(w, p);
}

inline void MouseMove(QWidget* w, QPoint p) {
    Mouse(w, QEvent::MouseMove, p, Qt::NoButton, Qt::NoButton);
}

// Types the characters of a text, one key each.
inline void Type(QWidget* w, const QString& text) {
    for (QChar ch : text) {
        const int key = ch.isLetter() ? Qt::Key_A + (ch.toUpper().unicode() - 'A') : ch.unicode();
        Key(w, key, Qt::NoModifier, QString(ch));
    }
}

}  // namespace nolv::test
