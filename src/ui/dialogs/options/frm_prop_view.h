#pragma once
// "Select Properties" (frmPropView): which quantities the result tags show.

#include <cstdint>

#include "ui/dialogs/options/options_kit.h"

namespace nolv {

struct PropViewBox {
    int page;   // 0 Flows, 1 Equipment, 2 Conditions
    int group;  // 0 the left group of the page, 1 the right one
    const char* name;
    const char* caption;
    int32_t* flag;
};
inline constexpr int kPropViewBoxes = 45;
// The boxes in the order they stand on the pages.
const PropViewBox (&PropViewBoxes())[kPropViewBoxes];

class FrmPropView : public OptionsDialog {
    Q_OBJECT
  public:
    explicit FrmPropView(QWidget* owner = nullptr);
    // index 0 OK, 1 "Save as Default": the boxes go into the flags.
    void cmdOK_Click(int index);

  protected:
    void EscPressed() override { cmdOK_Click(0); }
};

}  // namespace nolv
