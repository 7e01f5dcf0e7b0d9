#pragma once
// "Check Valve Input" (frmCheck): the check valve's L/D and elevation beside the pressures
// of the last run. Its pressures are never specified.

#include "model/check_rec.h"
#include "ui/dialogs/lines/record_dialog.h"

namespace nolv {

class frmCheck : public RecordDialog<CheckRec> {
    Q_OBJECT
  public:
    explicit frmCheck(int index, QWidget* parent = nullptr);

  protected:
    void LoadSequence() override;

  private:
    void BuildLayout();
    void DeclareTable();
};

void ShowCheckDialog(int index);

}  // namespace nolv
