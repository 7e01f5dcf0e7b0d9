#pragma once
// "Check Valve Input" (frmCheck): the check valve's L/D and elevation beside the pressures
// of the last run. Its pressures are never specified.

#include "model/check_rec.h"
#include "ui/dialogs/lines/equip_dialog.h"

namespace nolv {

class frmCheck : public EquipDialog {
    Q_OBJECT
  public:
    explicit frmCheck(int index, QWidget* parent = nullptr);

  protected:
    void LoadSequence() override;
    void BeginStore() override;
    void Commit(bool colour) override;

  private:
    const CheckRec& Rec() const;
    void BuildLayout();
    void DeclareTable();

    CheckRec copy_;
};

void ShowCheckDialog(int index);

}  // namespace nolv
