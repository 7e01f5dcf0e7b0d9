#pragma once
// The page-setup dialog frmDSetup: the drawing sheet's size and margin and the reports' paper,
// margin and font size. Millimetres on screen, twips in the settings. OK stores the values;
// "Set as Default" also writes them to the settings file.

#include <QDialog>

class QComboBox;
class QLineEdit;
class QPushButton;

namespace nolv {

// Largest values the boxes accept, in millimetres: a drawing side or margin of 10 m, and a
// report margin that fits the 16-bit twips setting.
inline constexpr double kMaxDrawMm = 10000;
inline constexpr double kMaxPaperMarginMm = 577;

class PageSetupDialog : public QDialog {
    Q_OBJECT
  public:
    explicit PageSetupDialog(QWidget* owner = nullptr);

    QComboBox* cboDrawSize() const { return cboDrawSize_; }
    QComboBox* cboPaperSize() const { return cboPaperSize_; }
    QComboBox* cboFontSize() const { return cboFontSize_; }
    QLineEdit* txtWidth() const { return txtWidth_; }
    QLineEdit* txtHeight() const { return txtHeight_; }
    QLineEdit* txtMargin() const { return txtMargin_; }
    QLineEdit* txtPaperMargin() const { return txtPaperMargin_; }
    QPushButton* cmdOK(int index) const { return index == 0 ? cmdOK_ : cmdDefault_; }
    QPushButton* cmdCancel() const { return cmdCancel_; }

    // OK (0) and Set as Default (1).
    void cmdOK_Click(int index);

  private:
    void DrawSizeChosen();

    QComboBox* cboDrawSize_;
    QComboBox* cboPaperSize_;
    QComboBox* cboFontSize_;
    QLineEdit* txtWidth_;
    QLineEdit* txtHeight_;
    QLineEdit* txtMargin_;
    QLineEdit* txtPaperMargin_;
    QPushButton* cmdOK_;
    QPushButton* cmdDefault_;
    QPushButton* cmdCancel_;
};

}  // namespace nolv
