#pragma once
// "Project Components" (frmKomp): picks and orders the project's component list gKompNo from
// the component database and the pseudo-components. OK installs the list, moves every line's
// compositions with their components and reloads the component data.

#include <QDialog>
#include <array>
#include <cstdint>

#include "model/globals.h"

class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;

namespace nolv {

class frmKomp : public QDialog {
    Q_OBJECT
  public:
    explicit frmKomp(QWidget* owner = nullptr);

    // Fills the source lists and the working list (once, when the dialog first shows).
    void Activate();
    // Rebuilds lstKomp from the working list.
    void UpdateList();

    void cmdAddComp_Click();
    void cmdAddPseudo_Click();
    void cmdRemove_Click();
    void cmdUp_Click();
    void cmdDown_Click();
    void cmdFind_Click();
    void cmdOK_Click();

    const std::array<int32_t, kMaxComp + 1>& KompNo() const { return KompNo_; }

    QListWidget* cboKomp;
    QListWidget* cboPseudo;
    QListWidget* lstKomp;
    QLineEdit* txtFind;
    QPushButton* cmdFind;
    QPushButton* cmdAddComp;
    QPushButton* cmdAddPseudo;
    QPushButton* cmdRemove;
    QPushButton* cmdUp;
    QPushButton* cmdDown;
    QLabel* lblMethodFlash;
    QPushButton* cmdOK;
    QPushButton* cmdCancel;

  protected:
    void showEvent(QShowEvent* e) override;
    bool eventFilter(QObject* obj, QEvent* e) override;

  private:
    void AddNumber(int32_t number);

    std::array<int32_t, kMaxComp + 1> KompNo_{};
    bool activated_ = false;
};

// Moves the compositions of every line (template included) from the old component list to the
// new one: a component keeps its fraction wherever it moves, a new one starts at 0, a removed
// one's fraction is dropped; nothing is renormalised.
void RemapCompositions(const std::array<int32_t, kMaxComp + 1>& oldList,
                       const std::array<int32_t, kMaxComp + 1>& newList);

}  // namespace nolv
