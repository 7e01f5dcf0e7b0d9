#pragma once
// "Case Management" (frmCases): the run list, the case descriptions and the report codes.

#include <string>
#include <string_view>

#include "ui/dialogs/options/options_kit.h"

class QLineEdit;
class QPushButton;

namespace nolv {

// The run list as it is stored: "1" when the list is empty; otherwise the trimmed text, whose
// entries must all be whole numbers from 1 to 32767. badEntry names the first entry that is
// not (ok false), so "0;2", "x" or "1,5" are refused rather than read as another list.
struct RunList {
    bool ok = true;
    std::string value;
    std::string badEntry;
};
RunList RunListRule(std::string_view text);

class FrmCases : public OptionsDialog {
    Q_OBJECT
  public:
    explicit FrmCases(QWidget* owner = nullptr);
    // OK: stores the three texts and closes; a refused run list or report code (one the
    // report would read as another, BadReportCodeEntry) stores nothing.
    bool cmdOK_Click();

  protected:
    bool eventFilter(QObject* watched, QEvent* e) override;

  private:
    QLineEdit* txtCases;
    QLineEdit* txtCaseDsc;
    QLineEdit* txtCaseRpt;
};

}  // namespace nolv
