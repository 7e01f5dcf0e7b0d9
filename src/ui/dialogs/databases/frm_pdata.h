#pragma once
// "Pipe Data" (frmPData): edits the pipe database one material set at a time. The dialog works
// on a copy of the whole database, so switching materials keeps the edits; OK puts the copy in
// memory, "Save to File" also rewrites pipeid.lib, Cancel drops it.

#include <QDialog>
#include <array>
#include <vector>

#include "hydraulics/models/pipe_db.h"

class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace nolv {

class NGrid;

class frmPData : public QDialog {
    Q_OBJECT
  public:
    explicit frmPData(QWidget* owner = nullptr);

    void cboMat_Click();
    // Stores the shown set into the working copy, installs the copy (and writes pipeid.lib
    // when asked) and closes; a file that cannot be written keeps the dialog and the old data,
    // and so does a number box or cell that holds no number.
    void PDataStore(bool saveToFile);
    void cmdSave_Click();

    const std::vector<PipeDataRec>& Data() const { return data_; }

    QGroupBox* Frame2;
    QComboBox* cboMat;
    QLineEdit* txtE;
    QLabel* lblUnitsE;
    QLineEdit* txtNonStdSizes;
    std::array<QLineEdit*, 4> txtID{};   // 1..3
    std::array<QLineEdit*, 4> txtSch{};  // 1..3
    QLabel* lblUnitsID;
    QGroupBox* Frame1;
    NGrid* NGrid1;
    QPushButton* cmdOK;
    QPushButton* cmdSave;
    QPushButton* cmdCancel;
    QLabel* lblHelp;

  protected:
    bool eventFilter(QObject* obj, QEvent* e) override;

  private:
    // True when every number box and cell of the shown set holds a typed number or nothing
    // and every name (non-standard sizes, schedules, nominal sizes) holds nothing the project
    // file's code page lacks; otherwise the first refusal in a box and in the help line.
    bool ShownNumbersRead();
    void StoreShown();
    void ShowSet(int i);

    std::vector<PipeDataRec> data_;
    int shown_ = -1;
};

}  // namespace nolv
