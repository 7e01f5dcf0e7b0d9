#pragma once
// "Control Valve Input" (frmValve): pressures, the valve's resistance (K, or Cv with the
// opening), its type, size, characteristic and factors, the fluid data of choked and two-phase
// flow, the reference line of the permanent drop, and the last run's results.

#include "model/valve_rec.h"
#include "ui/dialogs/lines/record_dialog.h"

class QComboBox;
class QPlainTextEdit;

namespace nolv {

class frmValve : public RecordDialog<ValveRec> {
    Q_OBJECT
  public:
    explicit frmValve(int index, QWidget* parent = nullptr);

  protected:
    void LoadSequence() override;
    void StoreExtra() override;

  private:
    void BuildLayout();
    void DeclareTable();
    // K is greyed while Cv and % Open are both given; Cv while K is given.
    void KRule();
    void CvRule();

    QComboBox* cboTipe_ = nullptr;
    QComboBox* cboTipe2_ = nullptr;
    QComboBox* cboDiaInput_ = nullptr;
    QComboBox* cboRefLine_ = nullptr;
    QPlainTextEdit* txtNotes_ = nullptr;
};

void ShowValveDialog(int index);

}  // namespace nolv
