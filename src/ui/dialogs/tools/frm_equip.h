#pragma once
// "Equipment Calculations" (frmEquip): the pipe, valve and orifice calculators on three tab
// pages, one grid each with Calculate and Copy. The calculators work on the project's scratch
// records; typed text that was not calculated is dropped on closing.

#include <QDialog>
#include <array>

class QLabel;
class QPushButton;

namespace nolv {

class CommandBoard;
class NGrid;

class frmEquip : public QDialog {
    Q_OBJECT
  public:
    explicit frmEquip(QWidget* parent = nullptr);

    // Page index 1 pipe, 2 valve, 3 orifice.
    NGrid* Grid(int index) const;
    void Calculate(int index);
    void Copy(int index);

  private:
    void WatchEsc();

    std::array<NGrid*, 4> grids_{};
    QLabel* lblHelp_ = nullptr;
};

// Tools > Equipment Calcs: opens frmEquip modally (nothing while a run is active) and marks
// the project changed.
void ShowEquipCalcs();
// Makes Tools > Equipment Calcs open the calculators and the line dialog's Maps button the
// flow-regime maps.
void InstallEquipCalcs(CommandBoard& main);

}  // namespace nolv
