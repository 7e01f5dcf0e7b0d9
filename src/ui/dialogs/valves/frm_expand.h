#pragma once
// "Reducer/Expander Input" (frmExpand): the cone angle and the elevation of a change of pipe
// size, beside the last run's pressures, K and the sizes of the two lines.

#include "model/expand_rec.h"
#include "ui/dialogs/lines/record_dialog.h"

namespace nolv {

class frmExpand : public RecordDialog<ExpandRec> {
    Q_OBJECT
  public:
    explicit frmExpand(int index, QWidget* parent = nullptr);

  protected:
    void LoadSequence() override;

  private:
    void BuildLayout();
    void DeclareTable();
};

void ShowExpandDialog(int index);

}  // namespace nolv
