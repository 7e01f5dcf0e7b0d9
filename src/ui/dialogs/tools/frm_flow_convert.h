#pragma once
// "Flow Conversion" (frmFlow): a vapour flow and a liquid flow, each in any offered mass,
// liquid-volume or standard-gas unit, summed into one total mass flow and the liquid weight
// fraction; "Transfer" hands the total to the line dialog's total-flow box. Never writes a
// record.

#include <QDialog>
#include <QHash>
#include <string>

class QComboBox;
class QLabel;
class QLineEdit;

namespace nolv {

class FlowTotTarget;
struct PipeRec;

// The vapour molecular weight, liquid density and liquid fraction the converter starts from:
// what the line's own ends give (its outlet as its inlet where it says so), averaged over the
// ends that carry each phase as a run takes them; where they give none, the averages of its
// last run. `lfKnown` is false where neither tells the fluid's phases.
struct LineStart {
    double vapMw = 0;
    double liqDen = 0;
    double lf = 0;
    bool lfKnown = false;
};
LineStart LineStartValues(const PipeRec& line);

class frmFlow : public QDialog {
    Q_OBJECT
  public:
    // index: the line whose molecular weight and liquid density start the boxes
    // (LineStartValues); its flow, split by its liquid fraction, starts the vapour and liquid
    // boxes: the flow the line dialog's box gives (its first entry), else the last run's.
    frmFlow(int index, FlowTotTarget& target, QWidget* parent = nullptr);

    // The buttons. Sum and Transfer return false when a check refused (message shown).
    bool Sum();
    bool Transfer();
    // The unit in which the box beside a list is expressed now.
    std::string Remembered(const QString& combo) const { return remembered_.value(combo); }

  protected:
    bool eventFilter(QObject* obj, QEvent* ev) override;

  private:
    void BuildLayout();
    void Load();
    // The vapour and liquid boxes from the line's flow, in t/h, split by liquid fraction lf.
    void StartFlows(double flow, double lf);
    void OnDensityUnit();
    void OnTotalUnit();
    void OnPhaseUnit(bool vapour);
    // Shows a check's result; true when it refused (also in a message box).
    bool Refused(const std::string& msg, const QWidget* box = nullptr);
    // Puts a list back on its remembered unit without converting.
    void Revert(QComboBox* combo);
    double LiqDensityKg() const;
    std::string Text(const QLineEdit* e) const;

    FlowTotTarget& target_;
    QLineEdit* txtVapMw_ = nullptr;
    QLineEdit* txtLiqDen_ = nullptr;
    QLineEdit* txtFlowVap_ = nullptr;
    QLineEdit* txtFlowLiq_ = nullptr;
    QLineEdit* txtFlow_ = nullptr;
    QLineEdit* txtLF_ = nullptr;
    QComboBox* cboUnitsDen_ = nullptr;
    QComboBox* cboUnitsFlowVap_ = nullptr;
    QComboBox* cboUnitsFlowLiq_ = nullptr;
    QComboBox* cboUnitsFlow_ = nullptr;
    QLabel* lblHelp_ = nullptr;
    QHash<QString, std::string> remembered_;
};

}  // namespace nolv
