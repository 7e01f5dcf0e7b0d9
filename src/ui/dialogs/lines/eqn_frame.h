#pragma once
// The "Equations" frame of the line, feed and product dialogs: edits the item's user equation
// (form, the pipe that gives W, the item and place that give P, three constants in t/h and
// kPa). It converts no unit; its checks refuse only what could not be stored as a number.

#include <QGroupBox>
#include <functional>
#include <vector>

#include "model/common_rec.h"
#include "ui/dialogs/lines/equip_dialog.h"

class QComboBox;
class QLineEdit;

namespace nolv {

class EqnFrame : public QGroupBox {
    Q_OBJECT
  public:
    // maxForm: 4 in the line and feed dialogs, 5 (the exit loss form) in the product dialog.
    EqnFrame(int maxForm, std::function<void(const QString&)> setHelp, QWidget* parent = nullptr);

    // The hint of an equation-number text (its leading number compared exactly).
    QString NumberHint(const QString& text) const;

    void Load(const EqnRec& eqn);
    // Checks of the frame, in the order of its boxes.
    std::vector<CheckSpec> Checks() const;
    // Stores into eqn what was changed since Load (a box as loaded keeps eqn's value); Eqn3
    // keeps its value.
    void Store(EqnRec& eqn) const;

  protected:
    bool eventFilter(QObject* obj, QEvent* ev) override;

  private:
    int maxForm_;
    std::function<void(const QString&)> setHelp_;
    QLineEdit* txtEqnNumber_;
    QLineEdit* txtEqnEquipW_;
    QLineEdit* txtEqnEquipP_;
    QComboBox* cboEqnPloc_;
    QLineEdit* txtEqnC_[3];
    LoadedState loaded_;
};

}  // namespace nolv
