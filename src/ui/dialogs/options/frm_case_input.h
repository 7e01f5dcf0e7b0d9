#pragma once
// "Case Input" (frmCaseInput): one per-case text (gCaseSpec) as a grid of one row per case.

#include <string>
#include <vector>

#include "ui/dialogs/options/options_kit.h"

namespace nolv {

class NGrid;

// Joins the grid's specification cells (rows 1..n) into a per-case text. Row 1 is taken as
// typed, the other rows trimmed; "N" (any case) is an empty entry. An empty cell between filled
// rows is an empty entry too, so the later entries keep their cases; trailing empty rows add
// nothing.
std::string JoinCaseCells(const std::vector<std::string>& cells);

class FrmCaseInput : public OptionsDialog {
    Q_OBJECT
  public:
    explicit FrmCaseInput(QWidget* owner = nullptr);
    NGrid* Grid() const { return NGrid1; }
    // OK: gCaseSpec becomes the joined cells; the dialog closes.
    void cmdOK_Click();

  private:
    NGrid* NGrid1;
};

// Makes CaseSpec open the case-input grid while "Show case dialog" (iCaseShow) is on.
void InstallCaseSpecDialog();

}  // namespace nolv
