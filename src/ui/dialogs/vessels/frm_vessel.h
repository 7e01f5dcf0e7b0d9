#pragma once
// "Vessel Input" (frmVessel): type, bottom elevation, per-case top pressure, three layers
// with their levels and densities (typed or taken from an outlet nozzle), four inlet and four
// outlet nozzles, the phase split from the heat and mole balance, notes.

#include "model/vessel_rec.h"
#include "ui/dialogs/lines/record_dialog.h"

class QCheckBox;
class QComboBox;
class QPlainTextEdit;

namespace nolv {

class frmVessel : public RecordDialog<VesselRec> {
    Q_OBJECT
  public:
    explicit frmVessel(int index, QWidget* parent = nullptr);

  protected:
    void LoadSequence() override;
    void StoreExtra() override;

  private:
    void BuildLayout();
    void DeclareTable();
    // A layer whose density comes from a nozzle has no density of its own to type.
    void DensitySourceRule(int layer);
    // The refusal of a type that lacks a nozzle a line is connected at, naming the lines.
    std::string CheckNozzlesOfType() const;

    QComboBox* cboType_ = nullptr;
    QComboBox* cboDenNoz_[3] = {};
    QCheckBox* chkFlowSpec_ = nullptr;
    QPlainTextEdit* txtNotes_ = nullptr;
};

void ShowVesselDialog(int index);

}  // namespace nolv
