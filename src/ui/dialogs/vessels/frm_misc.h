#pragma once
// "Miscellaneous Input" (frmMisc): a two-port item rated by a pressure drop at a flow and
// density, or by K and L/D; its per-case drop and pressures, elevations, balance rule, notes.

#include "model/misc_rec.h"
#include "ui/dialogs/lines/record_dialog.h"

class QCheckBox;
class QPlainTextEdit;

namespace nolv {

class frmMisc : public RecordDialog<MiscRec> {
    Q_OBJECT
  public:
    explicit frmMisc(int index, QWidget* parent = nullptr);

  protected:
    void LoadSequence() override;
    void StoreExtra() override;
    bool eventFilter(QObject* obj, QEvent* ev) override;

  private:
    void BuildLayout();
    void DeclareTable();
    // A rating dP typed beside K or L/D is pointed out at once.
    void KLDRule();

    QCheckBox* chkVolBal_ = nullptr;
    QPlainTextEdit* txtNotes_ = nullptr;
};

void ShowMiscDialog(int index);

}  // namespace nolv
