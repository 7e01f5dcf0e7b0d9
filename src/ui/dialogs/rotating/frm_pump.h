#pragma once
// "Pump Input" (frmPump): pressures (up to two of rise, suction and discharge per case, or the
// curve), type, efficiencies, elevation; the curve; the inputs of the NPSH estimates and of
// the shut-off pressures beside the last run's results; notes.

#include "model/pump_rec.h"
#include "ui/dialogs/lines/record_dialog.h"

class QComboBox;
class QPlainTextEdit;

namespace nolv {

class CurvePage;

class frmPump : public RecordDialog<PumpRec> {
    Q_OBJECT
  public:
    explicit frmPump(int index, QWidget* parent = nullptr);

    CurvePage* Curves() const { return curves_; }

  protected:
    void LoadSequence() override;
    void StoreExtra() override;

  private:
    void BuildLayout();
    QWidget* BuildPumpPage();
    QWidget* BuildNpshPage();
    QWidget* BuildShutOffPage();
    void DeclareTable();
    void LoadNpsh();
    void LoadShutOff();
    void StoreNpsh();
    void StoreShutOff();

    CurvePage* curves_ = nullptr;
    QComboBox* cboTipe_ = nullptr;
    QPlainTextEdit* txtNotes_ = nullptr;
};

void ShowPumpDialog(int index);

}  // namespace nolv
