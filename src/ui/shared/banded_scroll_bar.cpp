#include "ui/shared/banded_scroll_bar.h"

#include <QPaintEvent>
#include <QPainter>
#include <QStyle>
#include <QStyleOptionSlider>
#include <algorithm>

namespace nolv {

void BandedScrollBar::paintEvent(QPaintEvent* e) {
    if (underMouse() || isSliderDown() || QWidget::mouseGrabber() == this) {
        QScrollBar::paintEvent(e);
        return;
    }
    // As QScrollBar paints itself with nothing hovered or pressed.
    QStyleOptionSlider opt;
    initStyleOption(&opt);
    opt.subControls = QStyle::SC_All;
    opt.activeSubControls = QStyle::SC_None;
    constexpr int kRows = 64;
    const qreal dpr = devicePixelRatioF();
    QPainter p(this);
    for (int y = 0; y < height(); y += kRows) {
        const QRect band(0, y, width(), std::min(kRows, height() - y));
        if (!e->region().intersects(band)) continue;
        const QSize pixels = (QSizeF(band.size()) * dpr).toSize();
        if (part_.size() != pixels) part_ = QImage(pixels, QImage::Format_ARGB32_Premultiplied);
        part_.setDevicePixelRatio(dpr);
        part_.fill(Qt::transparent);
        {
            QPainter q(&part_);
            q.translate(0, -y);
            style()->drawComplexControl(QStyle::CC_ScrollBar, &opt, &q, this);
        }
        p.drawImage(band.topLeft(), part_);
    }
}

}  // namespace nolv
