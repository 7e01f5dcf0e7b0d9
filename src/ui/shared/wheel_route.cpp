#include "ui/shared/wheel_route.h"

#include <QAbstractScrollArea>
#include <QApplication>
#include <QComboBox>
#include <QPointer>
#include <QScrollBar>
#include <QWheelEvent>
#include <QWidget>
#include <algorithm>

#include "model/globals.h"
#include "platform/number_text.h"

namespace nolv {

namespace {

constexpr char kSubclassed[] = "nolvWheelRouted";

// Wheel distances arrive in eighths of a degree, 120 per notch; high-resolution wheels and
// touchpads send parts of a notch, which add up here so one notch stays one step.
class WheelRouter : public QObject {
  public:
    using QObject::QObject;

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() != QEvent::Wheel || !watched->isWidgetType()) return false;
        QWidget* w = static_cast<QWidget*>(watched);
        if (!IsSubclassed(w->window())) return false;
        auto* we = static_cast<QWheelEvent*>(event);
        QPoint d = we->angleDelta();
        WheelAxis axis = d.y() != 0 ? WheelAxis::Vertical : WheelAxis::Horizontal;
        // Qt counts a tilt to the right as negative; the routing takes right as positive.
        int delta = axis == WheelAxis::Vertical ? d.y() : -d.x();
        int& acc = axis == WheelAxis::Vertical ? accY_ : accX_;
        if ((acc > 0 && delta < 0) || (acc < 0 && delta > 0)) acc = 0;
        acc += delta;
        QWidget* form = QApplication::activeWindow();
        QWidget* control = form ? form->focusWidget() : nullptr;
        while (acc >= 120 || acc <= -120) {
            int notch = acc > 0 ? 1 : -1;
            acc -= notch * 120;
            MouseWheelRoute(form, control, axis, notch, we->modifiers(), we->buttons());
        }
        return true;  // the wheel goes nowhere else on a routed window
    }

  private:
    int accX_ = 0;
    int accY_ = 0;
};

// The wheel over a list without the focus: kept from the list and handed to the scrolling
// area that holds it, if any (a list keeps the wheel from its parents itself). A list takes
// the focus by click or Tab, never by the wheel (which would give it the focus just before
// the wheel turns it).
class ListWheelGuard : public QObject {
  public:
    using QObject::QObject;

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() != QEvent::Wheel && event->type() != QEvent::Polish) return false;
        auto* list = qobject_cast<QComboBox*>(watched);
        if (!list) return false;
        if (event->type() == QEvent::Polish) {
            if (list->focusPolicy() == Qt::WheelFocus) list->setFocusPolicy(Qt::StrongFocus);
            return false;
        }
        if (list->hasFocus()) return false;
        if (QWidget* f = QApplication::focusWidget(); f && list->isAncestorOf(f)) return false;
        for (QWidget* w = list->parentWidget(); w; w = w->parentWidget()) {
            auto* area = qobject_cast<QAbstractScrollArea*>(w);
            if (!area || !area->viewport()->isAncestorOf(list)) continue;
            auto* wheel = static_cast<QWheelEvent*>(event);
            const QPointF at = list->mapTo(area->viewport(), wheel->position());
            QWheelEvent passed(at, wheel->globalPosition(), wheel->pixelDelta(),
                               wheel->angleDelta(), wheel->buttons(), wheel->modifiers(),
                               wheel->phase(), wheel->inverted(), wheel->source());
            QCoreApplication::sendEvent(area->viewport(), &passed);
            break;
        }
        return true;
    }
};

QWidget* GridOf(QWidget* control, QWidget* form) {
    for (QWidget* w = control; w; w = w->parentWidget()) {
        if (QByteArray(w->metaObject()->className()).endsWith("NGrid")) return w;
        if (w == form) break;
    }
    return nullptr;
}

void MoveBar(QScrollBar* bar, int step) {
    double v = RoundHalfEven(bar->value() + bar->pageStep() * step / 5.0);
    int value = static_cast<int>(std::clamp(v, double(bar->minimum()), double(bar->maximum())));
    bar->setValue(value);
}

}  // namespace

void SubclassForm(QWidget* form) {
    if (!form) return;
    static QPointer<WheelRouter> router;
    if (!router) {
        router = new WheelRouter(qApp);
        qApp->installEventFilter(router);
    }
    form->window()->setProperty(kSubclassed, true);
}

void HoldListWheelToFocus() {
    static QPointer<ListWheelGuard> guard;
    if (guard || !qApp) return;
    guard = new ListWheelGuard(qApp);
    qApp->installEventFilter(guard);
}

bool IsSubclassed(const QWidget* form) {
    return form && form->property(kSubclassed).toBool();
}

void MouseWheelRoute(QWidget* activeForm, QWidget* activeControl, WheelAxis axis, int notch,
                     Qt::KeyboardModifiers modifiers, Qt::MouseButtons buttons) {
    if (!activeForm || !activeControl || notch == 0) return;
    if (QWidget* grid = GridOf(activeControl, activeForm)) {
        if (axis == WheelAxis::Vertical)
            QMetaObject::invokeMethod(grid, "MSFlexGrid1_MouseWheel", Q_ARG(int, notch * 120));
        return;
    }
    const bool ctrlOnly = modifiers == Qt::ControlModifier && buttons == Qt::NoButton;
    if (activeForm->objectName() == "frmDraw" && axis == WheelAxis::Vertical && ctrlOnly) {
        float zoom = gDrawPage.Zoom + (notch > 0 ? 0.1f : -0.1f);
        zoom = std::clamp(zoom, 0.5f, 5.0f);
        QMetaObject::invokeMethod(activeForm, "DwgZoom", Q_ARG(float, zoom));
        return;
    }
    const char* name = axis == WheelAxis::Vertical ? "VScroll1" : "HScroll1";
    if (QScrollBar* bar = activeForm->findChild<QScrollBar*>(name)) {
        int step = axis == WheelAxis::Vertical ? -notch : notch;
        MoveBar(bar, step);
    }
}

}  // namespace nolv
