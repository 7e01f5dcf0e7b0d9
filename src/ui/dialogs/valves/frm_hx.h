#pragma once
// "Heater/Exchanger Input" (frmHX): a heater, an air cooler or one side of a shell-and-tube
// exchanger. Up to two of drop, inlet and outlet pressure, or a rating point in place of the
// drop; elevations of the drawn nozzles; the duty for the heat and mole balance.

#include "model/hx_rec.h"
#include "ui/dialogs/lines/equip_dialog.h"

class QComboBox;
class QPlainTextEdit;

namespace nolv {

class frmHX : public EquipDialog {
    Q_OBJECT
  public:
    explicit frmHX(int index, QWidget* parent = nullptr);

  protected:
    void LoadSequence() override;
    void BeginStore() override;
    void StoreExtra() override;
    void Commit(bool colour) override;

  private:
    const HXRec& Rec() const;
    void BuildLayout();
    void DeclareTable();

    HXRec copy_;
    QComboBox* cboType_ = nullptr;
    QComboBox* cboSide_ = nullptr;
    QPlainTextEdit* txtNotes_ = nullptr;
};

void ShowHXDialog(int index);

}  // namespace nolv
