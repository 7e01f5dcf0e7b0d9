#pragma once
// "Pipe Sizing" (frmPipe): the sizing limits of one line (dP/L, velocity, velocity
// coefficient, sized to the maximum or the minimum values) beside the line's present results
// and a what-if of a larger and a smaller size at the line's present flow.

#include <string>

#include "ui/dialogs/lines/record_dialog.h"

class QComboBox;
class QRadioButton;

namespace nolv {

class frmPipe : public RecordDialog<PipeRec> {
    Q_OBJECT
  public:
    explicit frmPipe(int index, QWidget* parent = nullptr);
    ~frmPipe() override;

    // The Print Form button: the dialog as shown on the printer chosen in the print dialog.
    void cmdPrint_Click();

  protected:
    void LoadSequence() override;
    void StoreExtra() override;

  private:
    void BuildLayout();
    void DeclareTable();
    void ShowSize(bool larger);
    void ConvertCoefficients(const std::string& to);

    QComboBox* cboUnitsVel_ = nullptr;
    QRadioButton* optMaximum_ = nullptr;
    QRadioButton* optMinimum_ = nullptr;
    std::string sCoefUnit_;  // velocity unit the coefficients are shown against
};

// Shows frmPipe modally on line index.
void ShowSizingDialog(int index);

}  // namespace nolv
