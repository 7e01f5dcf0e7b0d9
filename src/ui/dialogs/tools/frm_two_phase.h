#pragma once
// "Miscellaneous Input/Results" (frm2PC): the last run's detailed results of one line on four
// tab pages (pressure drops, Dukler, Lockhart-Martinelli, omega), and the two inputs of the
// omega method, which OK (also Enter and Esc) writes into the line record.

#include <QDialog>
#include <string>

class QComboBox;
class QLabel;
class QLineEdit;

namespace nolv {

class frm2PC : public QDialog {
    Q_OBJECT
  public:
    explicit frm2PC(int index, QWidget* parent = nullptr);

    // Checks the two inputs and stores them; false when refused (message shown).
    bool TryOK();
    // The unit the three densities are shown in.
    const std::string& DensityUnit() const { return denUnit_; }

  protected:
    bool eventFilter(QObject* obj, QEvent* ev) override;

  private:
    void BuildLayout();
    void Load();
    void OnDensityUnit();
    void SetHelp(const QString& text);

    int index_;
    std::string denUnit_ = "kg/m3";
    QComboBox* cboUnitsDen_ = nullptr;
    QLineEdit* txtOmegaInput_ = nullptr;
    QLineEdit* txtPresSatInput_ = nullptr;
    QLabel* lblHelp_ = nullptr;
};

}  // namespace nolv
