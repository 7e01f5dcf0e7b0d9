#pragma once
// "Pump Input" (frmPump): pressures (up to two of rise, suction and discharge per case, or the
// curve), type, efficiencies, elevation; the curve; the inputs of the NPSH estimates and of
// the shut-off pressures beside the last run's results; notes.

#include "model/pump_rec.h"
#include "ui/dialogs/lines/equip_dialog.h"

class QComboBox;
class QPlainTextEdit;

namespace nolv {

class CurvePage;

class frmPump : public EquipDialog {
    Q_OBJECT
  public:
    explicit frmPump(int index, QWidget* parent = nullptr);

    CurvePage* Curves() const { return curves_; }

  protected:
    void LoadSequence() override;
    void BeginStore() override;
    void StoreExtra() override;
    void Commit(bool colour) override;

  private:
    const PumpRec& Rec() const;
    void BuildLayout();
    QWidget* BuildPumpPage();
    QWidget* BuildNpshPage();
    QWidget* BuildShutOffPage();
    void DeclareTable();
    void LoadNpsh();
    void LoadShutOff();
    void StoreNpsh();
    void StoreShutOff();

    PumpRec copy_;
    CurvePage* curves_ = nullptr;
    QComboBox* cboTipe_ = nullptr;
    QPlainTextEdit* txtNotes_ = nullptr;
};

void ShowPumpDialog(int index);

}  // namespace nolv
