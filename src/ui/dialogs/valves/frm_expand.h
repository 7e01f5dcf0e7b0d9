#pragma once
// "Reducer/Expander Input" (frmExpand): the cone angle and the elevation of a change of pipe
// size, beside the last run's pressures, K and the sizes of the two lines.

#include "model/expand_rec.h"
#include "ui/dialogs/lines/equip_dialog.h"

namespace nolv {

class frmExpand : public EquipDialog {
    Q_OBJECT
  public:
    explicit frmExpand(int index, QWidget* parent = nullptr);

  protected:
    void LoadSequence() override;
    void BeginStore() override;
    void Commit(bool colour) override;

  private:
    const ExpandRec& Rec() const;
    void BuildLayout();
    void DeclareTable();

    ExpandRec copy_;
};

void ShowExpandDialog(int index);

}  // namespace nolv
