#include "ui/dialogs/tools/regime_map_plot.h"

#include <QLabel>
#include <QPainter>
#include <cmath>

#include "platform/number_text.h"
#include "ui/shared/twips.h"

namespace nolv {

QColor GraphColor(float rgb) {
    const auto v = static_cast<uint32_t>(std::lround(std::fabs(rgb))) & 0xFFFFFFu;
    return QColor(static_cast<int>(v & 0xFF), static_cast<int>((v >> 8) & 0xFF),
                  static_cast<int>((v >> 16) & 0xFF));
}

RegimeMapPicture::RegimeMapPicture(QWidget* parent) : QWidget(parent) {
    setObjectName("picGraph");
    QFont f("Liberation Sans");
    f.setPointSizeF(8.25);
    f.setBold(false);  // the dialog's own font is bold
    setFont(f);
    heading_ = Caption("Heading", "Heading", 3120, 30);
    yLabel_ = Caption("YAxis_Label", "Label", 60, 1170);
    yUnits_ = Caption("YAxis_Units", "(Units)", 60, 1410);
    xLabel_ = Caption("XAxis_Label", "Label", 2970, 3930);
    xUnits_ = Caption("XAxis_Units", "(Units)", 3720, 3930);
}

QLabel* RegimeMapPicture::Caption(const char* name, const char* text, int left, int top) {
    auto* l = new QLabel(text, this);
    l->setObjectName(name);
    l->move(TwipsRect(left, top, 0, 0, this).topLeft());
    l->adjustSize();
    return l;
}

void RegimeMapPicture::resizeEvent(QResizeEvent* e) {
    QWidget::resizeEvent(e);
    if (image_.size() != size()) {
        QImage next(size(), QImage::Format_RGB32);
        next.fill(palette().color(QPalette::Window));
        QPainter p(&next);
        p.drawImage(0, 0, image_);
        image_ = next;
    }
}

void RegimeMapPicture::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.drawImage(0, 0, image_);
}

void RegimeMapPicture::Clear() {
    if (image_.size() != size()) image_ = QImage(size(), QImage::Format_RGB32);
    image_.fill(palette().color(QPalette::Window));
    update();
}

void RegimeMapPicture::Print(QPainter& p, const QString& text, QPointF topLeft) {
    if (text.isEmpty()) return;
    const QFontMetricsF fm(font());
    p.drawText(QPointF(topLeft.x(), topLeft.y() + fm.ascent()), text);
}

void RegimeMapPicture::GraphDrawAxes(GraphRec& g) {
    const std::pair<QLabel*, const std::string*> captions[] = {{heading_, &g.Title},
                                                               {xLabel_, &g.XLabel},
                                                               {xUnits_, &g.XUnits},
                                                               {yLabel_, &g.YLabel},
                                                               {yUnits_, &g.YUnits}};
    for (const auto& [label, text] : captions) {
        label->setText(QString::fromStdString(*text));
        label->adjustSize();
    }
    const QFontMetricsF fm(font());
    GraphMetrics m;
    m.yLabelRight = static_cast<float>(yLabel_->x() + yLabel_->width());
    m.wideNumber = static_cast<float>(fm.horizontalAdvance("0000.0"));
    m.lastXLabel = static_cast<float>(
        fm.horizontalAdvance(QString::fromStdString(GeneralText(g.XMax, 7)) + "00"));
    m.innerWidth = static_cast<float>(width());
    m.xLabelTop = static_cast<float>(xLabel_->y());
    m.textHeight = static_cast<float>(fm.height());
    m.headingBottom = static_cast<float>(heading_->y() + heading_->height());
    GraphLayout(g, m);

    QPainter p(&image_);
    p.setFont(font());
    p.setPen(Qt::black);
    p.setBrush(GraphColor(g.BackColor));
    p.drawRect(QRectF(QPointF(g.XLeft, g.YTop), QPointF(g.XRight, g.YBottom)));
    p.setBrush(Qt::NoBrush);
    const float h = static_cast<float>(fm.height());
    for (const GraphTick& t : GraphYTicks(g)) {
        const float len = t.major ? g.YMajorLen : g.YMinorLen;
        p.drawLine(QPointF(g.XLeft - len / 2, t.pixel), QPointF(g.XLeft + len / 2, t.pixel));
        if (!t.major) continue;
        const QString text = QString::fromStdString(GraphTickText(t.value));
        const double w = fm.horizontalAdvance(text.trimmed() + " ");
        Print(p, text.trimmed(), QPointF(g.XLeft - g.YMajorLen - w, t.pixel - h / 2));
    }
    for (const GraphTick& t : GraphXTicks(g)) {
        const float len = t.major ? g.XMajorLen : g.XMinorLen;
        p.drawLine(QPointF(t.pixel, g.YBottom - len / 2), QPointF(t.pixel, g.YBottom + len / 2));
        if (!t.major) continue;
        const QString text = QString::fromStdString(GraphTickText(t.value));
        const double w = fm.horizontalAdvance(text.trimmed() + " ");
        Print(p, text.trimmed(), QPointF(t.pixel - w / 2, g.YBottom + g.XMajorLen));
    }
    update();
}

void RegimeMapPicture::GraphDrawSeries(const GraphRec& g) {
    QPainter p(&image_);
    p.setRenderHint(QPainter::Antialiasing, false);
    const int count = std::clamp<int>(g.SeriesCount, 0, kGraphMaxSeries);
    for (int k = 1; k <= count; ++k) {
        const SeriesRec& s = g.Series[static_cast<size_t>(k)];
        const bool points = s.Style == "Point" || s.Style == "Both";
        const bool lines = s.Style == "Line" || s.Style == "Both";
        QPointF prev;
        const int n = std::clamp<int>(s.Count, 0, kGraphMaxPoints);
        for (int i = 1; i <= n; ++i) {
            const QPointF at(GraphXToPixel(g, k, i), GraphYToPixel(g, k, i));
            if (points) {
                p.setPen(Qt::black);
                p.setBrush(Qt::black);
                p.drawEllipse(at, 4, 4);
                p.setBrush(Qt::NoBrush);
            }
            if (lines && i >= 2) {
                static const Qt::PenStyle kStyles[] = {Qt::SolidLine, Qt::DashLine, Qt::DotLine,
                                                       Qt::DashDotLine, Qt::DashDotDotLine};
                const int style = std::clamp<int>(s.DrawStyle, 0, 4);
                // Patterned lines are drawn one pixel wide.
                QPen pen(GraphColor(s.Color), style == 0 ? std::max<int>(1, s.Width) : 1,
                         kStyles[style]);
                p.setPen(pen);
                p.drawLine(prev, at);
            }
            prev = at;
        }
    }
    update();
}

void RegimeMapPicture::GraphDrawNotes(const GraphRec& g) {
    QPainter p(&image_);
    p.setFont(font());
    p.setPen(Qt::black);
    const int count = std::clamp<int>(g.NoteCount, 0, kGraphMaxNotes);
    for (int n = 1; n <= count; ++n) {
        const NoteRec& r = g.Note[static_cast<size_t>(n)];
        Print(p, QString::fromStdString(r.Text),
              QPointF(GraphXValueToPixel(g, r.X), GraphYValueToPixel(g, r.Y)));
    }
    update();
}

}  // namespace nolv
