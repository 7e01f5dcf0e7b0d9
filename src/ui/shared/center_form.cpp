#include "ui/shared/center_form.h"

#include <QApplication>
#include <QEvent>
#include <QGuiApplication>
#include <QLayout>
#include <QPointer>
#include <QScreen>
#include <QScrollBar>
#include <QTimer>
#include <QWidget>
#include <algorithm>

#include "platform/number_text.h"

namespace nolv {

ScreenLayout ScreenLayout::Current() {
    ScreenLayout s;
    const QList<QScreen*> screens = QGuiApplication::screens();
    for (int i = 0; i < screens.size(); ++i) {
        s.geometry.append(screens[i]->geometry());
        s.available.append(screens[i]->availableGeometry());
        if (screens[i] == QGuiApplication::primaryScreen()) s.primary = i;
    }
    return s;
}

int ScreenIndexForRect(const ScreenLayout& screens, const QRect& rect) {
    int best = -1;
    qint64 bestArea = 0;
    for (int i = 0; i < screens.geometry.size(); ++i) {
        QRect common = screens.geometry[i].intersected(rect);
        qint64 area = common.isEmpty() ? 0 : qint64(common.width()) * common.height();
        if (area > bestArea) {
            bestArea = area;
            best = i;
        }
    }
    return best;
}

QPoint CenteredIn(const QRect& area, const QSize& form) {
    return QPoint(area.left() + std::max(0, (area.width() - form.width()) / 2),
                  area.top() + std::max(0, (area.height() - form.height()) / 2));
}

QMargins FrameMargins(const QWidget* w) {
    const QRect f = w->frameGeometry(), g = w->geometry();
    return QMargins(g.left() - f.left(), g.top() - f.top(), f.right() - g.right(),
                    f.bottom() - g.bottom());
}

namespace {

// The size a form shows with. One not yet shown and not sized by its own code gets its
// layout's size now, as showing it would; show() may still size it again, so contents added
// after the placement count too (the form then centres again as it shows).
QSize ShownSize(QWidget* form) {
    if (!form->isVisible()) {
        if (QLayout* l = form->layout()) l->activate();
        if (!form->testAttribute(Qt::WA_Resized)) {
            form->adjustSize();
            form->setAttribute(Qt::WA_Resized, false);
        }
    }
    return form->size();
}

// The frame the form will have: its own once framed, else the owner's (a dialog gets the
// same title bar and borders as the main window).
QMargins ExpectedFrame(const QWidget* form, const QWidget* owner) {
    QMargins m = FrameMargins(form);
    if (m.isNull() && owner && owner != form && !(form->windowFlags() & Qt::FramelessWindowHint))
        m = FrameMargins(owner->window());
    return m;
}

void Place(QWidget* form, const QWidget* owner, const ScreenLayout& screens) {
    const int i = ScreenIndexForRect(screens, owner->frameGeometry());
    QRect area;
    if (i >= 0)
        area = i < screens.available.size() ? screens.available[i] : screens.geometry[i];
    else
        area = screens.geometry.value(screens.primary, screens.geometry.first());
    const QMargins frame = ExpectedFrame(form, owner);
    QSize outer = ShownSize(form).grownBy(frame);
    // A form larger than the area (a small screen at a large scale) is made as small as its
    // layout lets it, down to the area: its grids, lists and scrolling bodies show less.
    if (outer.width() > area.width() || outer.height() > area.height()) {
        form->resize(outer.boundedTo(area.size()).shrunkBy(frame));
        outer = form->size().grownBy(frame);
    }
    form->move(CenteredIn(area, outer));
}

// Keeps a centred form centred while it shows: at its Show and while its size settles in the
// same turn of the event loop (a message box sizes itself only then). A form that something
// else has moved meanwhile stays where it was put.
class KeepCentred : public QObject {
  public:
    static constexpr const char* kName = "nolvKeepCentred";

    explicit KeepCentred(QWidget* form) : QObject(form), form_(form) {
        setObjectName(kName);
        form->installEventFilter(this);
    }
    void Place(const QWidget* owner, const ScreenLayout& screens) {
        owner_ = const_cast<QWidget*>(owner);
        screens_ = screens;
        Again();
    }

  protected:
    bool eventFilter(QObject* watched, QEvent* e) override {
        if (watched != form_ || !owner_) return false;
        if (e->type() == QEvent::Show) {
            if (form_->pos() != placedAt_) return false;
            Again();
            settling_ = true;
            QTimer::singleShot(0, this, [this] { settling_ = false; });
        } else if (e->type() == QEvent::Resize && settling_ && form_->pos() == placedAt_) {
            Again();
        }
        return false;
    }

  private:
    void Again() {
        nolv::Place(form_, owner_, screens_);
        placedAt_ = form_->pos();
    }

    QWidget* form_;
    QPointer<QWidget> owner_;
    ScreenLayout screens_;
    QPoint placedAt_;
    bool settling_ = false;
};

}  // namespace

bool CenterForm(QWidget* form, const QWidget* owner, const ScreenLayout& screens) {
    if (!form || !owner || screens.geometry.isEmpty()) return false;
    auto* keeper = static_cast<KeepCentred*>(
        form->findChild<QObject*>(KeepCentred::kName, Qt::FindDirectChildrenOnly));
    if (!keeper) keeper = new KeepCentred(form);
    keeper->Place(owner, screens);
    return true;
}

void HoldOnScreen(QWidget* form) {
    const QScreen* s = form ? form->screen() : nullptr;
    if (!s) return;
    const QRect avail = s->availableGeometry();
    const QMargins frame = FrameMargins(form);
    const int room = avail.height() - frame.top() - frame.bottom();
    if (room < form->minimumHeight()) return;
    const int want = std::min(std::max(form->sizeHint().height(), form->minimumHeight()), room);
    if (form->height() > room || form->height() < want) form->resize(form->width(), want);
    const int lowest = avail.bottom() - frame.bottom() - form->height() + 1;
    if (form->y() > lowest) form->move(form->x(), std::max(lowest, avail.top() + frame.top()));
    // So across: a form whose body scrolls sideways may be narrower than it asks (a window
    // starts at most two thirds of the screen wide); it takes what it asks where there is room.
    const auto* body = form->findChild<QScrollArea*>("scrBody");
    if (!body || body->horizontalScrollBarPolicy() == Qt::ScrollBarAlwaysOff) return;
    const int across = avail.width() - frame.left() - frame.right();
    if (across < form->minimumWidth()) return;
    const int wide = std::min(std::max(form->sizeHint().width(), form->minimumWidth()), across);
    if (form->width() >= wide && form->width() <= across) return;
    form->resize(wide, form->height());
    // A window's position is its frame's.
    form->move(avail.left() + std::max(0, (across - form->width()) / 2), form->y());
}

BodyScrollArea::BodyScrollArea(QWidget* parent) : QScrollArea(parent) {
    setFrameShape(QFrame::NoFrame);
    setWidgetResizable(true);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // A box of the body that takes the focus by a key (Tab, Enter) scrolls into view: where
    // its focus is (a grid's current cell, a box's caret), not the whole of it. One taken by
    // a press of the mouse shows where it was pressed already: moving it would move what the
    // press and the keys after it meant to reach from under the pointer.
    connect(qApp, &QApplication::focusChanged, this, [this](QWidget*, QWidget* now) {
        if (!now || !widget() || !widget()->isAncestorOf(now)) return;
        if (QGuiApplication::mouseButtons() != Qt::NoButton) return;
        ensureWidgetVisible(now);
    });
}

void BodyScrollArea::SetBody(QWidget* body) {
    setWidget(body);
    body->installEventFilter(this);
}

void BodyScrollArea::SetSideways(bool sideways) {
    setHorizontalScrollBarPolicy(sideways ? Qt::ScrollBarAsNeeded : Qt::ScrollBarAlwaysOff);
    updateGeometry();
}

QSize BodyScrollArea::sizeHint() const {
    if (!widget()) return QScrollArea::sizeHint();
    // A body of a fixed size (a picture laid out by code) shows at that size.
    QSize hint = widget()->sizeHint().isValid() ? widget()->sizeHint() : widget()->size();
    // Where it may scroll sideways, room for the bar that scrolls up and down: at this size
    // the body never scrolls sideways for the want of it.
    // Where the screen is too narrow for the body, room for the bar that scrolls sideways too.
    if (horizontalScrollBarPolicy() != Qt::ScrollBarAlwaysOff) {
        hint.rwidth() += verticalScrollBar()->sizeHint().width();
        if (minimumSizeHint().width() < hint.width())
            hint.rheight() += horizontalScrollBar()->sizeHint().height();
    }
    return hint;
}

QSize BodyScrollArea::minimumSizeHint() const {
    if (!widget()) return QScrollArea::minimumSizeHint();
    // As narrow as the body may be (it never scrolls sideways, its lists keep their words), or
    // as a few words where it scrolls sideways; as low as a few lines and the bar that scrolls
    // the rest.
    const int bar = verticalScrollBar()->sizeHint().width();
    const int low = 6 * fontMetrics().height();
    const int whole = std::max(widget()->minimumSizeHint().width(), widget()->minimumWidth()) + bar;
    if (horizontalScrollBarPolicy() != Qt::ScrollBarAlwaysOff) {
        // Sideways only where the screen is too narrow for the whole body (its dialog's
        // margins and frame beside it): elsewhere as narrow as the body may be, as above.
        const QScreen* s = screen();
        const int room =
            s ? s->availableGeometry().width() - 8 * fontMetrics().averageCharWidth() : whole;
        return {std::min(whole, std::max(room, 20 * fontMetrics().averageCharWidth() + bar)),
                low + horizontalScrollBar()->sizeHint().height()};
    }
    return {whole, low};
}

bool BodyScrollArea::eventFilter(QObject* o, QEvent* e) {
    // The body's size changes as the dialog fills it: the dialog's layout follows.
    if (o == widget() && e->type() == QEvent::LayoutRequest) updateGeometry();
    return QScrollArea::eventFilter(o, e);
}

int ScreenOfForm(const QWidget* form, const ScreenLayout& screens) {
    return form ? ScreenIndexForRect(screens, form->frameGeometry()) : -1;
}

QRect PlacementOnScreen(const QRect& saved, const ScreenLayout& screens, double twipsPerPixelX,
                        double twipsPerPixelY) {
    if (screens.geometry.isEmpty() || ScreenIndexForRect(screens, saved) >= 0) return saved;
    const QRect primary = screens.geometry.value(screens.primary, screens.geometry.first());
    auto px = [](double twips, double tpp) { return static_cast<int>(RoundHalfEven(twips / tpp)); };
    return QRect(primary.left() + px(250, twipsPerPixelX), primary.top() + px(250, twipsPerPixelY),
                 primary.width() - px(1000, twipsPerPixelX),
                 primary.height() - px(1000, twipsPerPixelY));
}

}  // namespace nolv

#include <QApplication>

namespace nolv {

QWidget* MainForm() {
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->objectName() == "frmDraw") return w;
    return nullptr;
}

}  // namespace nolv
