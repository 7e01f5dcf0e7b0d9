#pragma once
// "Project Title" (frmTitle): the title block of the report headers and the drawing.

#include <array>

#include "ui/dialogs/options/options_kit.h"

class QLineEdit;

namespace nolv {

class FrmTitle : public OptionsDialog {
    Q_OBJECT
  public:
    explicit FrmTitle(QWidget* owner = nullptr);
    // Each field takes its box's text, padded or cut to the field's width; a text the project
    // file's code page cannot hold is refused and nothing is stored (false).
    bool cmdOK_Click();
};

}  // namespace nolv
