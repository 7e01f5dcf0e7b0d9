#pragma once
// "Pseudo Components" (frmPseudo): defines the project's pseudo-components by their typed
// properties in a grid (one row each). OK converts every row, estimates the missing properties,
// writes back the renumbered component list and reloads the component data.

#include <QDialog>
#include <array>
#include <cstdint>

#include "model/globals.h"

class QComboBox;
class QGroupBox;
class QLabel;
class QPushButton;

namespace nolv {

class NGrid;

// Grid headings, column 0 (Number) to 33.
inline constexpr int kPseudoCols = 34;
extern const char* const kPseudoHeadings[kPseudoCols];

class frmPseudo : public QDialog {
    Q_OBJECT
  public:
    explicit frmPseudo(QWidget* owner = nullptr);

    void cmdAdd_Click();
    void cmdDel_Click();
    void cmdOK_Click();

    int nPseudo() const { return nPseudo_; }
    const std::array<int32_t, kMaxComp + 1>& KompNo() const { return KompNo_; }

    QGroupBox* Frame2;
    QPushButton* cmdAdd;
    QLabel* Label19;
    QComboBox* cboComp;
    QPushButton* cmdDel;
    QGroupBox* Frame1;
    NGrid* NGrid1;
    QPushButton* cmdOK;
    QPushButton* cmdCancel;
    QLabel* lblHelp;

  private:
    void FillRow(int row, const KompRec& k);
    // Every column as wide as its heading and its longest text.
    void FitColumns();

    int nPseudo_ = 0;
    std::array<int32_t, kMaxComp + 1> KompNo_{};
};

}  // namespace nolv
