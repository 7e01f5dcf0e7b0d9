#pragma once
// "Orifice/Sparger Input" (frmFO): up to two of the four pressures (inlet, outlet, the drop
// and the flange-tap differential), the orifice's type, thickness, holes, bore or beta, its
// coefficient, elevation, omega and vapour pressure, with the last run's results.

#include "model/fo_rec.h"
#include "ui/dialogs/lines/record_dialog.h"

class QComboBox;
class QPlainTextEdit;

namespace nolv {

class frmFO : public RecordDialog<FORec> {
    Q_OBJECT
  public:
    explicit frmFO(int index, QWidget* parent = nullptr);

  protected:
    void LoadSequence() override;
    void StoreExtra() override;
    // A number of holes typed otherwise than whole is said as it is stored.
    bool StoredAsTyped() override;

  private:
    void BuildLayout();
    void DeclareTable();
    // A bore greys the beta ratio and a beta ratio the bore.
    void BoreBetaRules();

    QComboBox* cboType_ = nullptr;
    QPlainTextEdit* txtNotes_ = nullptr;
};

void ShowFODialog(int index);

}  // namespace nolv
