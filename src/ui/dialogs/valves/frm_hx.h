#pragma once
// "Heater/Exchanger Input" (frmHX): a heater, an air cooler or one side of a shell-and-tube
// exchanger. Up to two of drop, inlet and outlet pressure, or a rating point in place of the
// drop; elevations of the drawn nozzles; the duty for the heat and mole balance.

#include "model/hx_rec.h"
#include "ui/dialogs/lines/record_dialog.h"

class QComboBox;
class QPlainTextEdit;

namespace nolv {

class frmHX : public RecordDialog<HXRec> {
    Q_OBJECT
  public:
    explicit frmHX(int index, QWidget* parent = nullptr);

  protected:
    void LoadSequence() override;
    void StoreExtra() override;

  private:
    void BuildLayout();
    void DeclareTable();

    QComboBox* cboType_ = nullptr;
    QComboBox* cboSide_ = nullptr;
    QPlainTextEdit* txtNotes_ = nullptr;
};

void ShowHXDialog(int index);

}  // namespace nolv
