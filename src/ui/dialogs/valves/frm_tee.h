#pragma once
// "T-piece Input" (frmTee): the Kc of the manifold and branch legs (or empty for the tee model
// to calculate), the spacing to a neighbouring tee and the elevation, beside the last run's
// flow pattern, leg services, pressures, drops and ratios.

#include "model/tee_rec.h"
#include "ui/dialogs/lines/record_dialog.h"

class QPlainTextEdit;

namespace nolv {

// Caption of a flow-pattern code: " -4 : Split 2" for the four known codes, else "Unknown".
QString TeeTypeCaption(int32_t type);

class frmTee : public RecordDialog<TeeRec> {
    Q_OBJECT
  public:
    explicit frmTee(int index, QWidget* parent = nullptr);

  protected:
    void LoadSequence() override;
    void StoreExtra() override;

  private:
    void BuildLayout();
    void DeclareTable();

    QPlainTextEdit* txtNotes_ = nullptr;
};

void ShowTeeDialog(int index);

}  // namespace nolv
