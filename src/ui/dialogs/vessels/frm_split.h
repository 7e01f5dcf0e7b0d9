#pragma once
// "Junction Input" (frmSplit): number, description, the per-case junction pressure and the
// one elevation of all eight nozzles.

#include "model/junc_rec.h"
#include "ui/dialogs/lines/equip_dialog.h"

namespace nolv {

class frmSplit : public EquipDialog {
    Q_OBJECT
  public:
    explicit frmSplit(int index, QWidget* parent = nullptr);

  protected:
    void LoadSequence() override;
    void BeginStore() override;
    void StoreExtra() override;
    void Commit(bool colour) override;

  private:
    const JuncRec& Rec() const;
    void BuildLayout();
    void DeclareTable();

    JuncRec copy_;
    double elev_ = 0;  // m, read by OK and written into every nozzle
};

void ShowSplitDialog(int index);

}  // namespace nolv
