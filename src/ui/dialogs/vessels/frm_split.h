#pragma once
// "Junction Input" (frmSplit): number, description, the per-case junction pressure and the
// one elevation of all eight nozzles.

#include "model/junc_rec.h"
#include "ui/dialogs/lines/record_dialog.h"

namespace nolv {

class frmSplit : public RecordDialog<JuncRec> {
    Q_OBJECT
  public:
    explicit frmSplit(int index, QWidget* parent = nullptr);

  protected:
    void LoadSequence() override;
    void BeginStore() override;
    void StoreExtra() override;

  private:
    void BuildLayout();
    void DeclareTable();

    double elev_ = 0;  // m, read by OK and written into every nozzle
};

void ShowSplitDialog(int index);

}  // namespace nolv
