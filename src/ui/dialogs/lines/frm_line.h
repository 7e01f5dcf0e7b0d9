#pragma once
// "Pipe Input" (frmLine): the input dialog of one line: flows, size, length, elevation,
// design factor, user equation, notes and attached files; imports another line's data and
// opens the line's tool dialogs.

#include <functional>
#include <string>

#include "ui/dialogs/lines/record_dialog.h"

class QComboBox;
class QLineEdit;
class QListWidget;
class QPlainTextEdit;
class QPushButton;

namespace nolv {

class EqnFrame;

// What the flow converter may do with the line dialog's total-flow box.
class FlowTotTarget {
  public:
    virtual ~FlowTotTarget() = default;
    virtual bool FlowTotVisible() const = 0;
    // The unit the box is shown in (the text of cboUnitsFlowTot).
    virtual std::string FlowTotUnit() const = 0;
    // The box's text as it stands (a per-case text).
    virtual std::string FlowTotText() const = 0;
    virtual void SetFlowTotText(const std::string& text) = 0;
};

// A line tool opened from one of the buttons "cmdComp", "cmdPipe", "cmdFit", "cmdFlow",
// "cmdMap", "cmdCalcs": shown modally on line `index`. A button whose tool is not registered
// is disabled.
using LineToolFn = std::function<void(int index, FlowTotTarget& line)>;
LineToolFn RegisterLineTool(const std::string& button, LineToolFn fn);

// Most attached files a line keeps.
inline constexpr int kLineFileSlots = 10;

class frmLine : public RecordDialog<PipeRec>, public FlowTotTarget {
    Q_OBJECT
  public:
    explicit frmLine(int index, QWidget* parent = nullptr);
    ~frmLine() override;

    bool FlowTotVisible() const override;
    std::string FlowTotUnit() const override;
    std::string FlowTotText() const override;
    void SetFlowTotText(const std::string& text) override;

    // Buttons of the attached-file list.
    void AddFile();
    void RemoveFile();
    void OpenFile();

  protected:
    void LoadSequence() override;
    void StoreExtra() override;
    bool BoxOnUnitFailure() const override { return true; }
    bool eventFilter(QObject* obj, QEvent* ev) override;

  private:
    void BuildLayout();
    void DeclareTable();
    void OnMaterial();
    void ScheduleRule();
    void OnImport();
    void UpdateFlowTotVisible();
    std::string IDUnit() const;

    EqnFrame* eqn_ = nullptr;
    QComboBox* cboLines_ = nullptr;
    QComboBox* cboMat_ = nullptr;
    QComboBox* cboDiaInput_ = nullptr;
    QComboBox* cboSched_ = nullptr;
    QLineEdit* txtFlowTotInput_ = nullptr;
    QLineEdit* txtIDFInput_ = nullptr;
    QLineEdit* txtIDHInput_ = nullptr;
    QListWidget* lstFiles_ = nullptr;
    QPlainTextEdit* txtNotes_ = nullptr;
};

// Shows frmLine modally on line index (centred on the main window).
void ShowLineDialog(int index);

}  // namespace nolv
