#pragma once
// The label and symbol dialog (an item's label block: its rotation, mirror flags and label) and
// the text and line dialog (one drawing symbol). Both read and write numbers with "." as
// decimal point whatever the desktop's locale, so what is shown reads back the same.
#include <QString>
#include <cstdint>

#include "model/common_rec.h"
#include "ui/dialogs/options/options_kit.h"
#include "ui/shared/loaded_state.h"

class QCheckBox;
class QComboBox;
class QLineEdit;

namespace nolv {

// Label offsets: twips on the sheet, millimetres in the dialog.
QString LabelOffsetText(float twips);
// The typed number of the text in mm (blank 0) as twips; false when it is no number or does
// not fit a Single.
bool LabelOffsetTwips(const QString& text, float& twips);

class FrmIkon : public OptionsDialog {
  public:
    // Shows ikon; OK writes the dialog's values back into it (an offset left as loaded keeps
    // its value), Cancel leaves it untouched.
    FrmIkon(QWidget* owner, IkonRec& ikon);
    // False, with the invalid-input message and nothing stored, when an offset is no number.
    bool Ok();

    QComboBox* cboRot;
    QComboBox* cboFlipX;
    QComboBox* cboFlipY;
    QCheckBox* chkShow;
    QLineEdit* txtRelX;
    QLineEdit* txtRelY;
    QLabel* lblNumber;

  private:
    IkonRec& ikon_;
    LoadedState loaded_;
};

class FrmSymbol : public OptionsDialog {
  public:
    // Edits symbol s (1..nSymbol) of gSymbol; OK writes every field (a text, size, angle or
    // arrow left as loaded keeps its value), Cancel nothing.
    FrmSymbol(QWidget* owner, int32_t s);
    // False, with its message and nothing stored, when a size or angle is no number, the
    // size lies outside what the sheet shows (SymbolTextSizeDomain), or a typed text holds
    // what a one-line text of the project file cannot (CheckCodePageText).
    bool Ok();
    void PickColour();

    QComboBox* cboType;
    QLabel* lblColour;
    QComboBox* cboStyle;
    QCheckBox* chkIn;
    QCheckBox* chkOut;
    QLineEdit* txtAngle0;
    QLineEdit* txtAngle1;
    QLineEdit* txtText;
    QLineEdit* txtFontSize;
    QLabel* lblIndex;

  private:
    void ShowColour(int32_t rgb);
    int32_t index_;
    int32_t colour_ = 0;
    LoadedState loaded_;
};

// Makes Edit > Symbol/Label and the selection's text symbols open these dialogs.
void RegisterLabelDialogs();

}  // namespace nolv
