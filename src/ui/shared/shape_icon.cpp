#include "ui/shared/shape_icon.h"

#include <QPainter>
#include <QPixmap>
#include <QRectF>
#include <algorithm>
#include <cmath>

#include "model/shapes.h"
#include "platform/guarded_math.h"

namespace nolv {

namespace {

// Extent of the steps in shape units: the bounding-box steps and every drawn point and circle.
QRectF Extent(const ShapeRec& s) {
    QRectF r;
    auto add = [&r](const QRectF& q) { r = r.isNull() ? q : r.united(q); };
    float radius = 0;
    const int last = std::min<int>(s.Last, kShapeMaxStep);
    for (int i = 0; i <= last; ++i) {
        const float x = s.X[i], y = s.Y[i];
        switch (s.Op[i]) {
            case kOpRadius:
                radius = x;
                break;
            case kOpCircle:
            case kOpArc:
                add(QRectF(x - radius, y - radius, 2 * radius, 2 * radius));
                radius = 0;
                break;
            case kOpMove:
            case kOpPoint:
            case kOpLine:
            case kOpBox:
            case kOpFilledBox:
            case kOpOpaqueBox:
            case kOpBox1:
            case kOpBox2:
                add(QRectF(x, y, 0.01, 0.01));
                break;
            default:
                break;
        }
    }
    return r;
}

}  // namespace

void PaintShapeFitted(QPainter& p, const ShapeRec& s, const QRectF& target, const QColor& colour) {
    const QRectF ext = Extent(s);
    if (ext.isNull() || ext.width() <= 0 || ext.height() <= 0) return;
    // Small symbols stay small (a junction is a dot, not a block): at most the scale that fits
    // 350 twips, the size of the common symbols.
    const double side = std::min(target.width(), target.height());
    const double k =
        std::min({target.width() / ext.width(), target.height() / ext.height(), side / 350.0});
    const QPointF off(target.center().x() - ext.center().x() * k,
                      target.center().y() - ext.center().y() * k);
    auto at = [&](float x, float y) { return QPointF(x * k, y * k) + off; };

    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    QPen pen(colour, 1.4);
    pen.setCosmetic(true);
    p.setPen(pen);
    p.setBrush(Qt::NoBrush);
    QPointF cur = at(0, 0);
    float radius = 0, a0 = 0, a1 = 0;
    const int last = std::min<int>(s.Last, kShapeMaxStep);
    for (int i = 0; i <= last; ++i) {
        const QPointF pt = at(s.X[i], s.Y[i]);
        switch (s.Op[i]) {
            case kOpMove:
                cur = pt;
                break;
            case kOpPoint:
                p.drawPoint(pt);
                cur = pt;
                break;
            case kOpLine:
                p.drawLine(cur, pt);
                cur = pt;
                break;
            case kOpBox:
                p.drawRect(QRectF(cur, pt).normalized());
                cur = pt;
                break;
            case kOpFilledBox:
                p.fillRect(QRectF(cur, pt).normalized(), colour);
                cur = pt;
                break;
            case kOpOpaqueBox:
                p.fillRect(QRectF(cur, pt).normalized(), Qt::white);
                p.drawRect(QRectF(cur, pt).normalized());
                cur = pt;
                break;
            case kOpCircle:
                p.drawEllipse(pt, radius * k, radius * k);
                radius = 0;
                cur = pt;
                break;
            case kOpArc: {
                // Counter-clockwise from the start to the end angle, as seen on the sheet.
                double span = a1 - a0;
                while (span < 0) span += 2 * kPi;
                const double r = radius * k;
                p.drawArc(QRectF(pt.x() - r, pt.y() - r, 2 * r, 2 * r),
                          int(std::lround(a0 * 180 / kPi * 16)),
                          int(std::lround(span * 180 / kPi * 16)));
                radius = a0 = a1 = 0;
                cur = pt;
                break;
            }
            case kOpRadius:
                radius = s.X[i];
                break;
            case kOpAngles:
                a0 = s.X[i];
                a1 = s.Y[i];
                break;
            default:
                break;
        }
    }
    p.restore();
}

QIcon ShapeIcon(const ShapeRec& shape, int size, const QColor& colour) {
    QIcon icon;
    for (int scale : {1, 2}) {
        QPixmap pm(size * scale, size * scale);
        pm.fill(Qt::transparent);
        QPainter p(&pm);
        const double m = 1.5 * scale;
        PaintShapeFitted(p, shape, QRectF(m, m, pm.width() - 2 * m, pm.height() - 2 * m), colour);
        p.end();
        icon.addPixmap(pm);
    }
    return icon;
}

}  // namespace nolv
