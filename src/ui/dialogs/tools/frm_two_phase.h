#pragma once
// "Miscellaneous Input/Results" (frm2PC): the last run's detailed results of one line on four
// tab pages (pressure drops, Dukler, Lockhart-Martinelli, omega), and the two inputs of the
// omega method, one value each for every case, which OK (also Enter and Esc) writes into the
// line record.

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
    // The two texts OK would store, held to what the run takes of them (one value for every
    // case, within their bounds) in its words: a refusal names its box, and a warning that
    // the line's own texts did not draw already is asked about. False when OK is to stop.
    bool InputsAsTheRunTakesThem(const std::string& omega, const std::string& psat);

    int index_;
    std::string denUnit_ = "kg/m3";
    QComboBox* cboUnitsDen_ = nullptr;
    QLineEdit* txtOmegaInput_ = nullptr;
    QLineEdit* txtPresSatInput_ = nullptr;
    QLabel* lblHelp_ = nullptr;
};

}  // namespace nolv
