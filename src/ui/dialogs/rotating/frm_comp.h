#pragma once
// "Compressor Input" (frmComp): pressures (up to two of rise, suction and discharge per case,
// or the curve), pressure ratio and inlet volume flow per case, type, efficiencies, elevation;
// the curve; notes.

#include "model/comp_rec.h"
#include "ui/dialogs/lines/record_dialog.h"

class QComboBox;
class QPlainTextEdit;

namespace nolv {

class CurvePage;

class frmComp : public RecordDialog<CompRec> {
    Q_OBJECT
  public:
    explicit frmComp(int index, QWidget* parent = nullptr);

    CurvePage* Curves() const { return curves_; }

  protected:
    void LoadSequence() override;
    void StoreExtra() override;

  private:
    void BuildLayout();
    void DeclareTable();

    CurvePage* curves_ = nullptr;
    QComboBox* cboTipe_ = nullptr;
    QPlainTextEdit* txtNotes_ = nullptr;
};

void ShowCompDialog(int index);

}  // namespace nolv
