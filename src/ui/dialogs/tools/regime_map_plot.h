#pragma once
// The picture of the flow-regime maps (picGraph): draws a GraphRec into its persistent image
// with its five self-sizing caption labels, and shows that image when repainted.

#include <QImage>
#include <QWidget>

#include "hydraulics/models/calc_graph.h"

class QLabel;

namespace nolv {

class RegimeMapPicture : public QWidget {
    Q_OBJECT
  public:
    explicit RegimeMapPicture(QWidget* parent = nullptr);

    const QImage& Image() const { return image_; }
    // Empties the picture.
    void Clear();
    void GraphDrawAxes(GraphRec& g);
    void GraphDrawSeries(const GraphRec& g);
    void GraphDrawNotes(const GraphRec& g);

  protected:
    void paintEvent(QPaintEvent* e) override;
    void resizeEvent(QResizeEvent* e) override;

  private:
    QLabel* Caption(const char* name, const char* text, int left, int top);
    void Print(QPainter& p, const QString& text, QPointF topLeft);

    QImage image_;
    QLabel* heading_;
    QLabel* yLabel_;
    QLabel* yUnits_;
    QLabel* xLabel_;
    QLabel* xUnits_;
};

// An RGB number (red + 256 green + 65536 blue) as a colour.
QColor GraphColor(float rgb);

}  // namespace nolv
