#pragma once
// The drawing target over a QPainter: the canvas, an image or the printer. The sheet area
// (left, top, width, height in twips) is mapped onto the painter's device rectangle; line
// widths are device pixels and the font is Liberation Sans (metric-compatible with the
// layouts' Arial) at the target's font size in points.

#include <QColor>
#include <QFont>
#include <QFontMetricsF>
#include <QPainter>
#include <QRectF>
#include <optional>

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
    // The painter gets back the state it had.
    ~QtDrawTarget() override;
    QtDrawTarget(const QtDrawTarget&) = delete;
    QtDrawTarget& operator=(const QtDrawTarget&) = delete;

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
    // The painter's pen, brush and smoothing, set only when they change: a redraw sets
    // thousands of strokes in few styles.
    void UsePen(int32_t colour);
    void UseBrush(const QBrush& b);
    void Smooth(bool on);
    // The font at the current size and its metrics on the device, made again only when the
    // size changes.
    const QFont& Font();
    const QFontMetricsF& Metrics();

    QPainter& p_;
    QRectF device_;
    QRectF sheet_;
    double sx_;
    double sy_;
    double penWidth_;
    bool penSet_ = false;
    int32_t penColour_ = 0;
    int32_t penStyle_ = 0;
    bool smooth_ = false;
    float fontPt_ = -1;
    QFont font_;
    std::optional<QFontMetricsF> metrics_;
};

}  // namespace nolv
