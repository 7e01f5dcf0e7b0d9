#pragma once
// "Import simulation properties" (frmImport): brings one stream's fluid properties into the
// line the fluid dialog edits, from an outside simulator, a simulation file or a project data
// file. Opened by the fluid dialog's Import button (ImportStreamForLine).

#include <QDialog>
#include <cstdint>
#include <functional>

#include "thermo/stream_rec.h"

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace nolv {

// The stream an import fills for the fluid dialog, and what to do with it: 0 nothing, bit 1
// the line's inlet, bit 2 its outlet, 128 the line record was written by a file import.
extern StreamRec gImportStream;
extern int32_t gImportFlags;
// An all-zero stream, never written.
extern const StreamRec gStreamBlank;

class frmImport : public QDialog {
    Q_OBJECT
  public:
    // line: the index in gPipe of the line whose fluid is being edited.
    explicit frmImport(int32_t line, QWidget* owner = nullptr);

    // index 0 "OK" stores the choices; 1 "Import" stores them and imports.
    void cmdOK_Click(int index);
    void cmdBrowse_Click();

    QComboBox* cboSim;
    QLineEdit* txtSteam;
    QCheckBox* chkLock;
    QLineEdit* txtFile;
    QPushButton* cmdBrowse;
    QCheckBox* chkInlet;
    QCheckBox* chkOutlet;
    QPushButton* cmdOK0;  // "OK"
    QPushButton* cmdOK1;  // "Import"
    QPushButton* cmdCancel;
    QLabel* lblHelp;

  protected:
    bool eventFilter(QObject* obj, QEvent* e) override;

  private:
    void ImportFile();

    int32_t line_;
};

// The fluid dialog's Import: blanks gImportStream and gImportFlags, shows frmImport modal for
// the line, hands the result to showStream (the fluid dialog's ShowStream), and blanks both
// again.
void ImportStreamForLine(int32_t line, QWidget* owner,
                         const std::function<void(const StreamRec&, int32_t)>& showStream);

}  // namespace nolv
