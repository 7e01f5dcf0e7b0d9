#pragma once
// "Graph" (frmGraph): the five two-phase flow-regime maps with a line's operating point, and
// the line's liquid surface tension, the one value the dialog edits.

#include <QDialog>

#include "hydraulics/models/calc_graph.h"

class QComboBox;
class QLabel;
class QLineEdit;

namespace nolv {

class RegimeMapPicture;

class frmGraph : public QDialog {
    Q_OBJECT
  public:
    // line: the record of gPipe whose maps are drawn.
    explicit frmGraph(int line, QWidget* parent = nullptr);

    RegimeMapPicture* Picture() const { return picGraph_; }
    const GraphRec& Graph() const { return graph_; }
    // Draws the map of list entry `index` (choosing an entry in cboGraph does).
    void DrawMap(int index);
    // OK: stores the surface tension and closes.
    void Accept();

  protected:
    void showEvent(QShowEvent* e) override;
    bool eventFilter(QObject* obj, QEvent* ev) override;

  private:
    int line_;
    GraphRec graph_;
    bool activated_ = false;
    QComboBox* cboGraph_ = nullptr;
    QLineEdit* txtSurTen_ = nullptr;
    QLabel* lblHelp_ = nullptr;
    RegimeMapPicture* picGraph_ = nullptr;
};

// The line dialog's Maps button: the maps of line `index`, modal over the main window.
void ShowRegimeMaps(int index);

}  // namespace nolv
