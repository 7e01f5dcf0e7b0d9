#include "ui/drawing/draw_canvas.h"

#include <QPaintEvent>
#include <QPalette>
#include <QPen>

#include "model/globals.h"
#include "ui/shared/twips.h"

namespace nolv {

DrawCanvas::DrawCanvas(const DrawView& view, QWidget* parent) : QWidget(parent), view_(view) {
    setObjectName("canvas");
    setAutoFillBackground(false);
    // Its picture covers it: nothing under it is painted first.
    setAttribute(Qt::WA_OpaquePaintEvent);
    setFocusPolicy(Qt::StrongFocus);  // the canvas takes the keys and, with them, the wheel
}

QPointF DrawCanvas::ToCanvas(float x, float y) const {
    return QPointF(view_.ToClientX(x) / TwipsPerPixelX(this),
                   (view_.ToClientY(y) - TopTwips) / TwipsPerPixelY(this));
}

void DrawCanvas::Redraw(const QRegion& covered) {
    stale_ = true;
    update(QRegion(rect()) - covered);
}

void DrawCanvas::paintEvent(QPaintEvent* e) {
    const qreal dpr = devicePixelRatioF();
    const QSize pixels = (QSizeF(size()) * dpr).toSize();
    if (picture_.size() != pixels || picture_.devicePixelRatioF() != dpr) stale_ = true;
    if (stale_) Render();
    // The asked part, copied rectangle by rectangle, each cut to itself: under a clip of many
    // rectangles the painter would hand the copy to its thread pool in parts.
    QPainter p(this);
    for (const QRect& r : e->region()) {
        p.setClipRect(r);
        p.drawImage(QRectF(r), picture_,
                    QRectF(r.x() * dpr, r.y() * dpr, r.width() * dpr, r.height() * dpr));
    }
}

void DrawCanvas::Render() {
    stale_ = false;
    ++renders_;
    const qreal dpr = devicePixelRatioF();
    const QSize pixels = (QSizeF(size()) * dpr).toSize();
    if (picture_.size() != pixels) picture_ = QImage(pixels, QImage::Format_RGB32);
    picture_.setDevicePixelRatio(dpr);
    QPainter p(&picture_);
    const DrawPageRec& page = gDrawPage;
    const bool sized = page.Width > 0 && page.Height > 0;
    const QRectF sheet(ToCanvas(0, 0), ToCanvas(page.Width, page.Height));
    // The flowsheet's redraw paints every pixel itself (the window's colour around the page,
    // the white page); without it the canvas shows the bare page.
    if (!render_ || !sized) {
        // The window's own colour around the page (the system's button shadow).
        p.fillRect(rect(), palette().color(QPalette::Dark));
        if (!sized) return;
        p.fillRect(sheet, Qt::white);
        p.setPen(QPen(palette().color(QPalette::Shadow), 1));
        p.drawRect(sheet.adjusted(0, 0, -1, -1));
        return;
    }
    p.translate(sheet.topLeft());
    p.scale(view_.Zoom() / TwipsPerPixelX(this), view_.Zoom() / TwipsPerPixelY(this));
    render_(p);
}

}  // namespace nolv
