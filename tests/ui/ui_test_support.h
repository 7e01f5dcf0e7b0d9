#pragma once
// Shared pieces of the offscreen UI tests: the application object, keys, modal answers, the
// folder that receives the screenshots, and the check of what a user would see broken in them.

#include <gtest/gtest.h>

#include <QAbstractScrollArea>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QDir>
#include <QImage>
#include <QKeyEvent>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QStyle>
#include <QStyleOption>
#include <QTabWidget>
#include <QTimer>
#include <QWidget>
#include <algorithm>
#include <functional>
#include <optional>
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

// Whether a layout places the widget: its parent's layout holds it, or a layout nested there.
inline bool LaidOut(const QWidget* w) {
    std::function<bool(const QLayout*)> holds = [&](const QLayout* l) {
        for (int i = 0; l && i < l->count(); ++i) {
            QLayoutItem* item = l->itemAt(i);
            if (item->widget() == w || holds(item->layout())) return true;
        }
        return false;
    };
    return w->parentWidget() && holds(w->parentWidget()->layout());
}

// The least size at which a control its code placed (no layout) shows its text whole: the
// text (less trailing blanks) with the frame and margins the style draws around it, for a
// label, a push button, a check box, a radio button, a text box (a line's height) and a
// drop-down list (the item it shows); none for other kinds. Such a control keeps the size its
// code gives it, which may lie a pixel or ten below its size hint (a 21-pixel box, a 69-pixel
// button) with the text still whole.
inline std::optional<QSize> TextLeastSize(const QWidget* w) {
    const QFontMetrics fm = w->fontMetrics();
    const QStyle* style = w->style();
    // The control's size less the room inside it for the text, plus the text's size.
    auto around = [w](const QRect& room, const QSize& text) {
        return QSize(w->width() - room.width() + text.width(),
                     w->height() - room.height() + text.height());
    };
    auto shown = [](QString t) {  // trailing blanks show nothing
        while (!t.isEmpty() && t.back().isSpace()) t.chop(1);
        return t;
    };
    auto textSize = [&](const QAbstractButton* b) {
        QSize t = fm.size(Qt::TextShowMnemonic, shown(b->text()));
        if (!b->icon().isNull())
            t = QSize(t.width() + b->iconSize().width() + 4,
                      std::max(t.height(), b->iconSize().height()));
        return t;
    };
    if (auto* label = qobject_cast<const QLabel*>(w))
        return label->wordWrap() ? QSize(0, label->heightForWidth(label->width()))
                                 : label->minimumSizeHint();
    if (auto* push = qobject_cast<const QPushButton*>(w)) {
        QStyleOptionButton opt;
        opt.initFrom(push);
        if (push->autoDefault()) opt.features |= QStyleOptionButton::AutoDefaultButton;
        if (push->isDefault()) opt.features |= QStyleOptionButton::DefaultButton;
        if (push->isFlat()) opt.features |= QStyleOptionButton::Flat;
        return around(style->subElementRect(QStyle::SE_PushButtonContents, &opt, push),
                      textSize(push));
    }
    if (qobject_cast<const QCheckBox*>(w) || qobject_cast<const QRadioButton*>(w)) {
        auto* b = static_cast<const QAbstractButton*>(w);
        QStyleOptionButton opt;
        opt.initFrom(b);
        opt.text = b->text();
        opt.icon = b->icon();
        opt.iconSize = b->iconSize();
        const bool check = qobject_cast<const QCheckBox*>(w) != nullptr;
        return around(
            style->subElementRect(
                check ? QStyle::SE_CheckBoxContents : QStyle::SE_RadioButtonContents, &opt, b),
            textSize(b));
    }
    if (auto* edit = qobject_cast<const QLineEdit*>(w)) {
        QStyleOptionFrame opt;
        opt.initFrom(edit);
        opt.lineWidth =
            edit->hasFrame() ? style->pixelMetric(QStyle::PM_DefaultFrameWidth, &opt, edit) : 0;
        const QRect room = style->subElementRect(QStyle::SE_LineEditContents, &opt, edit)
                               .marginsRemoved(edit->textMargins());
        return QSize(edit->minimumSizeHint().width(), around(room, {0, fm.height()}).height());
    }
    if (auto* combo = qobject_cast<const QComboBox*>(w)) {
        QStyleOptionComboBox opt;
        opt.initFrom(combo);
        opt.editable = combo->isEditable();
        opt.frame = combo->hasFrame();
        const QRect room =
            style->subControlRect(QStyle::CC_ComboBox, &opt, QStyle::SC_ComboBoxEditField, combo);
        return around(room, {fm.horizontalAdvance(shown(combo->currentText())), fm.height()});
    }
    return std::nullopt;
}

// Whether upper is painted over lower: a child over its parent, else of their two ancestors
// that share a parent, the later in that parent's stacking order (raise() moves a widget last).
inline bool StacksAbove(const QWidget* upper, const QWidget* lower) {
    std::vector<const QWidget*> a, b;  // from the window down
    for (const QWidget* p = upper; p; p = p->parentWidget()) a.insert(a.begin(), p);
    for (const QWidget* p = lower; p; p = p->parentWidget()) b.insert(b.begin(), p);
    size_t i = 0;
    while (i < a.size() && i < b.size() && a[i] == b[i]) ++i;
    if (i == a.size() || i == b.size()) return i == b.size();
    const QObjectList& order = a[i]->parentWidget()->children();
    return order.indexOf(a[i]) > order.indexOf(b[i]);
}

// What a user would see broken in a window as it shows now, one line per fault: a control
// that is not visible, smaller than its least size (a text cut, a box squeezed; both sizes
// follow), not wholly inside the window and every group it stands in, or overlapping another
// control. A layout's control is judged by the least size the layout promises (LeastSize);
// one its code placed, by its text (TextLeastSize). A control laid by its code over a larger
// one it stands wholly inside, and painted over it, is no overlap: the editor over a grid's
// cell, the palette and the scroll bars over the drawing.
inline std::vector<std::string> LayoutFaults(QWidget* window) {
    std::vector<std::string> faults;
    const std::vector<QWidget*> controls = ShownControls(window);
    std::vector<QRect> at;
    auto name = [](const QWidget* w) { return w->objectName().toStdString(); };
    auto size = [](const QSize& z) {
        return std::to_string(z.width()) + "x" + std::to_string(z.height());
    };
    for (QWidget* c : controls) {
        QRect r(c->mapTo(window, QPoint(0, 0)), c->size());
        if (!c->isVisible()) faults.push_back(name(c) + " not visible");
        const std::optional<QSize> text = LaidOut(c) ? std::nullopt : TextLeastSize(c);
        const QSize least = text ? *text : LeastSize(c);
        if (r.isEmpty() || c->width() < least.width() || c->height() < least.height())
            faults.push_back(name(c) + " squeezed " + size(c->size()) + " < " + size(least));
        bool scrolled = false;
        for (QWidget* p = c->parentWidget(); p; p = p->parentWidget()) {
            const QRect in =
                p == window ? window->rect() : QRect(p->mapTo(window, QPoint(0, 0)), p->size());
            // A body that scrolls shows a control where its viewport does, and the rest when
            // scrolled to: only the part in view can lie over another control.
            const auto* area = p->parentWidget()
                                   ? qobject_cast<const QAbstractScrollArea*>(p->parentWidget())
                                   : nullptr;
            if (area && area->viewport() == p &&
                (area->verticalScrollBar()->maximum() > 0 ||
                 area->horizontalScrollBar()->maximum() > 0)) {
                r &= in;
                scrolled = true;
                continue;
            }
            if (!in.contains(r) && !(scrolled && r.isEmpty())) {
                faults.push_back(name(c) + " outside " +
                                 (p->objectName().isEmpty()
                                      ? std::string(p->metaObject()->className())
                                      : name(p)));
                break;
            }
            if (p == window) break;
        }
        at.push_back(r);
    }
    // Control u laid by code over control l.
    auto laidOver = [&](size_t u, size_t l) {
        return at[l].contains(at[u]) && !LaidOut(controls[l]) &&
               StacksAbove(controls[u], controls[l]);
    };
    for (size_t i = 0; i < controls.size(); ++i)
        for (size_t j = i + 1; j < controls.size(); ++j)
            if (at[i].intersects(at[j]) && !laidOver(i, j) && !laidOver(j, i))
                faults.push_back(name(controls[i]) + " overlaps " + name(controls[j]));
    return faults;
}

// Saves picture as fileName in the screenshots folder and expects none of the faults
// LayoutFaults finds in the window it shows. Every picture of a window goes through here.
inline void SaveShot(const QImage& picture, QWidget* window, const QString& fileName) {
    const QString file = ShotPath(fileName);
    EXPECT_TRUE(picture.save(file)) << file.toStdString();
    EXPECT_EQ(LayoutFaults(window), std::vector<std::string>{}) << fileName.toStdString();
}

// Shows the window (a dialog, a menu, the main window or a part of it), saves its picture as
// fileName in the screenshots folder and expects none of the faults LayoutFaults finds.
inline void Shot(QWidget* window, const QString& fileName) {
    window->show();
    QApplication::processEvents();
    SaveShot(window->grab().toImage(), window, fileName);
}

// Saves a picture that holds no controls (the drawing, a plot, a printed page) as fileName
// in the screenshots folder.
inline void SavePicture(const QImage& picture, const QString& fileName) {
    const QString file = ShotPath(fileName);
    EXPECT_TRUE(picture.save(file)) << file.toStdString();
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
