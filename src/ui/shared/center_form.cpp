#include "ui/shared/center_form.h"

#include <QGuiApplication>
#include <QScreen>
#include <QWidget>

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
    return QPoint(area.left() + (area.width() - form.width()) / 2,
                  area.top() + (area.height() - form.height()) / 2);
}

bool CenterForm(QWidget* form, const QWidget* owner, const ScreenLayout& screens) {
    if (!form || !owner || screens.geometry.isEmpty()) return false;
    int i = ScreenIndexForRect(screens, owner->frameGeometry());
    QRect area;
    if (i >= 0)
        area = i < screens.available.size() ? screens.available[i] : screens.geometry[i];
    else
        area = screens.geometry.value(screens.primary, screens.geometry.first());
    form->move(CenteredIn(area, form->frameGeometry().size()));
    return true;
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
