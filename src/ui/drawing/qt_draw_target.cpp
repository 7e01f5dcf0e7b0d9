#include "ui/drawing/qt_draw_target.h"

#include <QFontMetricsF>
#include <QPainterPath>
#include <QString>
#include <QStringList>
#include <algorithm>

namespace nolv {

namespace {

constexpr double kRadToDeg = 57.29577951308232;

}  // namespace

QColor DrawColour(int32_t colour) {
    const auto c = static_cast<uint32_t>(colour);
    if (c & 0x80000000u) {
        // The few system colours the drawing uses, in their usual light-theme values.
        switch (c & 0xFFu) {
            case 0x05:  // window background
                return QColor(255, 255, 255);
            case 0x0F:  // button face
                return QColor(240, 240, 240);
            case 0x10:  // button shadow: the canvas
                return QColor(160, 160, 160);
            default:  // texts and frames
                return QColor(0, 0, 0);
        }
    }
    return QColor(static_cast<int>(c & 0xFF), static_cast<int>((c >> 8) & 0xFF),
                  static_cast<int>((c >> 16) & 0xFF));
}

QtDrawTarget::QtDrawTarget(QPainter& painter, const QRectF& device, const QRectF& sheet,
                           double penWidth)
    : p_(painter),
      device_(device),
      sheet_(sheet),
      sx_(sheet.width() != 0 ? device.width() / sheet.width() : 1),
      sy_(sheet.height() != 0 ? device.height() / sheet.height() : 1),
      penWidth_(penWidth) {
    p_.save();
    p_.setRenderHint(QPainter::Antialiasing, false);
    p_.setBrush(Qt::NoBrush);
}

QtDrawTarget::~QtDrawTarget() {
    p_.restore();
}

void QtDrawTarget::UsePen(int32_t colour) {
    if (penSet_ && colour == penColour_ && DrawStyle() == penStyle_) return;
    p_.setPen(Pen(colour));
    penSet_ = true;
    penColour_ = colour;
    penStyle_ = DrawStyle();
}

void QtDrawTarget::UseBrush(const QBrush& b) {
    if (p_.brush() != b) p_.setBrush(b);
}

void QtDrawTarget::Smooth(bool on) {
    if (on == smooth_) return;
    p_.setRenderHint(QPainter::Antialiasing, on);
    smooth_ = on;
}

bool QtDrawTarget::ViewArea(float& left, float& top, float& width, float& height) const {
    left = static_cast<float>(sheet_.left());
    top = static_cast<float>(sheet_.top());
    width = static_cast<float>(sheet_.width());
    height = static_cast<float>(sheet_.height());
    return true;
}

QPointF QtDrawTarget::Map(float x, float y) const {
    return {device_.left() + (x - sheet_.left()) * sx_, device_.top() + (y - sheet_.top()) * sy_};
}

QPen QtDrawTarget::Pen(int32_t colour) const {
    QPen pen(DrawColour(colour));
    pen.setWidthF(penWidth_);
    pen.setCapStyle(Qt::FlatCap);
    switch (DrawStyle()) {
        case kStyleDash:
            pen.setStyle(Qt::DashLine);
            break;
        case kStyleDot:
            pen.setStyle(Qt::DotLine);
            break;
        case 3:
            pen.setStyle(Qt::DashDotLine);
            break;
        case 4:
            pen.setStyle(Qt::DashDotDotLine);
            break;
        case 5:
            pen.setStyle(Qt::NoPen);
            break;
        default:
            pen.setStyle(Qt::SolidLine);
            pen.setCapStyle(Qt::SquareCap);
            break;
    }
    return pen;
}

const QFont& QtDrawTarget::Font() {
    const float pt = FontSize() > 0 ? FontSize() : 1;
    if (pt != fontPt_) {
        font_ = QFont(QStringLiteral("Liberation Sans"));
        font_.setPointSizeF(pt);
        metrics_.emplace(font_, p_.device());
        fontPt_ = pt;
    }
    return font_;
}

const QFontMetricsF& QtDrawTarget::Metrics() {
    Font();
    return *metrics_;
}

float QtDrawTarget::TextWidth(const std::string& text) {
    const QFontMetricsF& fm = Metrics();
    double w = 0;
    if (text.find('\n') == std::string::npos) {
        w = fm.horizontalAdvance(QString::fromStdString(text));
    } else {
        for (const QString& line : QString::fromStdString(text).split(QLatin1Char('\n')))
            w = std::max(w, fm.horizontalAdvance(line));
    }
    return static_cast<float>(w / sx_);
}

float QtDrawTarget::TextHeight(const std::string& text) {
    const auto lines = std::count(text.begin(), text.end(), '\n') + 1;
    return static_cast<float>(Metrics().height() * static_cast<double>(lines) / sy_);
}

void QtDrawTarget::DoPoint(float x, float y, int32_t colour) {
    Smooth(false);
    UsePen(colour);
    p_.drawPoint(Map(x, y));
}

void QtDrawTarget::DoLine(float x1, float y1, float x2, float y2, int32_t colour) {
    Smooth(true);
    UsePen(colour);
    p_.drawLine(Map(x1, y1), Map(x2, y2));
}

void QtDrawTarget::DoBox(float x1, float y1, float x2, float y2, int32_t colour, bool filled) {
    Smooth(false);
    UsePen(colour);
    if (filled)
        UseBrush(DrawColour(colour));
    else if (FillStyle() == kFillSolid)
        UseBrush(DrawColour(FillColor()));
    else
        UseBrush(Qt::NoBrush);
    p_.drawRect(QRectF(Map(x1, y1), Map(x2, y2)).normalized());
    UseBrush(Qt::NoBrush);
}

void QtDrawTarget::DoArc(float cx, float cy, float rx, float ry, int32_t colour, double startRad,
                         double spanRad) {
    const QPointF c = Map(cx, cy);
    const QRectF r(c.x() - rx * sx_, c.y() - ry * sy_, 2 * rx * sx_, 2 * ry * sy_);
    QPainterPath path;
    path.arcMoveTo(r, startRad * kRadToDeg);
    path.arcTo(r, startRad * kRadToDeg, spanRad * kRadToDeg);
    Smooth(true);
    UsePen(colour);
    UseBrush(Qt::NoBrush);
    p_.drawPath(path);
}

void QtDrawTarget::DoText(float x, float y, const std::string& text) {
    const QFont& f = Font();
    const QFontMetricsF& fm = *metrics_;
    if (p_.font() != f) p_.setFont(f);
    // Text takes the text colour: the pen is set for it and set again by the next stroke.
    p_.setPen(DrawColour(ForeColor()));
    penSet_ = false;
    const QPointF at = Map(x, y);
    double line = 0;
    for (const QString& s : QString::fromStdString(text).split(QLatin1Char('\n'))) {
        p_.drawText(QPointF(at.x(), at.y() + line + fm.ascent()), s);
        line += fm.height();
    }
}

}  // namespace nolv
