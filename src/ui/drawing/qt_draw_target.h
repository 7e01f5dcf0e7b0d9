#pragma once
// The drawing target over a QPainter: the canvas, an image or the printer. The sheet area
// (left, top, width, height in twips) is mapped onto the painter's device rectangle; line
// widths are device pixels and the font is Liberation Sans (metric-compatible with the
// layouts' Arial) at the target's font size in points.

#include <QColor>
#include <QFont>
#include <QPainter>
#include <QRectF>

#include "ui/drawing/draw_target.h"

namespace nolv {

// A colour of the drawing (RGB with red in the low byte, or 0x80000000 + a system colour
// index) as a QColor.
QColor DrawColour(int32_t colour);

class QtDrawTarget : public DrawTarget {
  public:
    // Draws on painter's device rectangle `device`, which shows the sheet area `sheet`
    // (twips); penWidth in device pixels.
    QtDrawTarget(QPainter& painter, const QRectF& device, const QRectF& sheet, double penWidth = 1);

    bool ViewArea(float& left, float& top, float& width, float& height) const override;
    float TextWidth(const std::string& text) override;
    float TextHeight(const std::string& text) override;

  protected:
    void DoPoint(float x, float y, int32_t colour) override;
    void DoLine(float x1, float y1, float x2, float y2, int32_t colour) override;
    void DoBox(float x1, float y1, float x2, float y2, int32_t colour, bool filled) override;
    void DoArc(float cx, float cy, float rx, float ry, int32_t colour, double startRad,
               double spanRad) override;
    void DoText(float x, float y, const std::string& text) override;

  private:
    QPointF Map(float x, float y) const;
    QPen Pen(int32_t colour) const;
    QFont Font() const;

    QPainter& p_;
    QRectF device_;
    QRectF sheet_;
    double sx_;
    double sy_;
    double penWidth_;
};

}  // namespace nolv
