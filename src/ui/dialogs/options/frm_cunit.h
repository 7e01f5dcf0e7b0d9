#pragma once
// "Units" (frmCUnit): the unit set and, for "Custom", the display unit of 19 quantities.

#include <array>

#include "shared/units.h"
#include "ui/dialogs/options/options_kit.h"

class QComboBox;

namespace nolv {

class FrmCUnit : public OptionsDialog {
    Q_OBJECT
  public:
    static constexpr int kCombos = 19;
    explicit FrmCUnit(QWidget* owner = nullptr);
    // Fills the unit combos for the set the set combo shows and greys them unless "Custom".
    // "Custom" shows the stored custom units where the project uses them; where it uses
    // Metric or British, the combos keep the units they show, for the user to change.
    void cboUnits_Click();
    // index 0 OK, 1 "Save as Default".
    void cmdOK_Click(int index);

  private:
    QComboBox* cboUnits;
    std::array<QComboBox*, kCombos> combos_{};
    std::array<UnitQty, kCombos> qty_{};
    bool customFromShown_ = false;  // the dialog opened on Metric or British
};

}  // namespace nolv
