#include "ui/dialogs/databases/frm_import.h"

#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "datafile/data_file.h"
#include "model/globals.h"
#include "model/kinds.h"
#include "model/pipe_rec.h"
#include "platform/host.h"
#include "platform/number_text.h"
#include "platform/run_context.h"
#include "shared/files.h"
#include "shared/input_check.h"
#include "shared/run_log.h"
#include "ui/dialogs/databases/stream_source.h"
#include "ui/shared/center_form.h"
#include "ui/shared/field_name.h"
#include "ui/shared/help_page.h"
#include "ui/shared/qt_text.h"

namespace nolv {

StreamRec gImportStream;
int32_t gImportFlags = 0;
const StreamRec gStreamBlank{};

namespace {

constexpr char kFilter[] =
    "Aspen Files (*.apw)|*.apw|Hysys Files (*.hsc)|*.hsc|UniSim Files (*.usc)|*.usc|"
    "Project Files (*.hnx)|*.hnx|Data Files (*.dat)|*.dat|Text Files (*.txt)|*.txt|"
    "Other Files (*.*)|*.*";

}  // namespace

frmImport::frmImport(int32_t line, QWidget* owner) : QDialog(owner), line_(line) {
    setObjectName("frmImport");
    setWindowTitle("Import simulation properties");
    SetHelpPage(this, "import.html");

    auto* source = new QGroupBox("Source", this);
    cboSim = new QComboBox(source);
    cboSim->setObjectName("cboSim");
    cboSim->addItems({"Hysys", "Aspen", "UniSim", "File"});
    txtSteam = new QLineEdit(source);
    txtSteam->setObjectName("txtSteam");
    chkLock = new QCheckBox("Lock stream", source);
    chkLock->setObjectName("chkLock");
    txtFile = new QLineEdit(source);
    txtFile->setObjectName("txtFile");
    cmdBrowse = new QPushButton("Browse", source);
    cmdBrowse->setObjectName("cmdBrowse");
    auto* sg = new QGridLayout(source);
    sg->addWidget(new QLabel("Simulator", source), 0, 0);
    sg->addWidget(cboSim, 0, 1);
    sg->addWidget(new QLabel("Stream", source), 1, 0);
    sg->addWidget(txtSteam, 1, 1);
    sg->addWidget(chkLock, 1, 2);
    sg->addWidget(new QLabel("Data file (~/sim1.apw):", source), 2, 0, 1, 3);
    sg->addWidget(txtFile, 3, 0, 1, 2);
    sg->addWidget(cmdBrowse, 3, 2);
    sg->setColumnStretch(1, 1);

    auto* dest = new QGroupBox("Destination", this);
    chkInlet = new QCheckBox("Import stream to:      Inlet", dest);
    chkInlet->setObjectName("chkInlet");
    chkOutlet = new QCheckBox("Outlet", dest);
    chkOutlet->setObjectName("chkOutlet");
    auto* dl = new QHBoxLayout(dest);
    dl->addWidget(chkInlet);
    dl->addWidget(chkOutlet);
    dl->addStretch();

    cmdOK0 = new QPushButton("OK", this);
    cmdOK0->setObjectName("cmdOK_0");
    cmdOK1 = new QPushButton("Import", this);
    cmdOK1->setObjectName("cmdOK_1");
    cmdCancel = new QPushButton("Cancel", this);
    cmdCancel->setObjectName("cmdCancel");
    for (QPushButton* b : {cmdBrowse, cmdOK0, cmdOK1, cmdCancel}) b->setAutoDefault(false);
    lblHelp = new QLabel("Import stream from file/simulator.", this);
    lblHelp->setObjectName("lblHelp");

    auto* v = new QVBoxLayout(this);
    v->addWidget(source);
    v->addWidget(dest);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(cmdOK0);
    buttons->addWidget(cmdOK1);
    buttons->addWidget(cmdCancel);
    v->addLayout(buttons);
    v->addWidget(lblHelp);
    resize(400, 300);

    connect(cboSim, &QComboBox::currentTextChanged, this, [this](const QString& t) {
        chkInlet->setEnabled(t != "File");
        chkOutlet->setEnabled(t != "File");
    });
    connect(cmdBrowse, &QPushButton::clicked, this, &frmImport::cmdBrowse_Click);
    connect(cmdOK0, &QPushButton::clicked, this, [this] { cmdOK_Click(0); });
    connect(cmdOK1, &QPushButton::clicked, this, [this] { cmdOK_Click(1); });
    connect(cmdCancel, &QPushButton::clicked, this, &QDialog::reject);
    for (QWidget* w :
         std::initializer_list<QWidget*>{chkInlet, chkOutlet, chkLock, txtFile, txtSteam})
        w->installEventFilter(this);

    const int sel = cboSim->findText(Q(gImportSim), Qt::MatchExactly | Qt::MatchCaseSensitive);
    cboSim->setCurrentIndex(-1);
    cboSim->setCurrentIndex(sel);
    txtFile->setText(Q(gImportFile));
    const bool valid = line_ >= 0 && line_ < static_cast<int32_t>(gPipe.size());
    if (valid) {
        const PipeRec& p = gPipe[static_cast<size_t>(line_)];
        txtSteam->setText(Q(p.Strm));
        chkLock->setChecked(p.Lock == -1);
    }
    chkInlet->setChecked(true);
    chkOutlet->setChecked(true);
    CenterForm(this, MainForm());
}

bool frmImport::eventFilter(QObject* obj, QEvent* e) {
    if (e->type() == QEvent::FocusIn) {
        if (obj == chkInlet) lblHelp->setText("Import stream to pipe inlet conditions.");
        if (obj == chkOutlet) lblHelp->setText("Import stream to pipe outlet conditions.");
        if (obj == chkLock) lblHelp->setText("Lock stream name to prevent import from file.");
        if (obj == txtFile) lblHelp->setText("Required. Optional for Hysys/UniSim.");
        if (obj == txtSteam) lblHelp->setText("Stream name in simulator (case sensitive).");
    } else if (e->type() == QEvent::FocusOut && obj != chkLock) {
        lblHelp->setText({});
    }
    return QDialog::eventFilter(obj, e);
}

void frmImport::cmdBrowse_Click() {
    const std::string f = host().ChooseFile(false, "Open", kFilter, txtFile->text().toStdString());
    if (!f.empty()) txtFile->setText(Q(f));
}

void frmImport::cmdOK_Click(int index) {
    const bool valid = line_ >= 0 && line_ <= nPipe && line_ < static_cast<int32_t>(gPipe.size());
    // The stream name is a text of the project file, on one line.
    if (const std::string msg = CheckCodePageText(txtSteam->text().toStdString());
        valid && !msg.empty()) {
        lblHelp->setText(Q(msg));
        txtSteam->setFocus();
        host().MsgBox(NamedMessage(msg, txtSteam));
        return;
    }
    gImportSim = cboSim->currentIndex() < 0 ? std::string() : cboSim->currentText().toStdString();
    gImportFile = txtFile->text().trimmed().toStdString();
    if (valid) {
        PipeRec& p = gPipe[static_cast<size_t>(line_)];
        p.Strm = txtSteam->text().trimmed().toStdString();
        p.Lock = chkLock->isChecked() ? -1 : 0;
    }
    gImportFlags = 0;
    gDirty = -1;
    if (index == 1 && valid) {
        const PipeRec& p = gPipe[static_cast<size_t>(line_)];
        if (gImportSim == "File") {
            ImportFile();
        } else {
            const std::string name =
                TrimSpaces(p.Strm).empty() ? p.Number : p.Strm;  // passed as it stands
            int flags = 0;
            ImportFromSimulator(gImportSim, gImportFile, name, chkInlet->isChecked() ? 1 : 0,
                                chkOutlet->isChecked() ? 1 : 0, gImportStream, flags);
            gImportFlags = flags;
        }
    }
    accept();
}

void frmImport::ImportFile() {
    if (host().MsgBox("File import is irreversible and replaces current entries.\r\nContinue ?",
                      MsgButtons::YesNo, MsgIcon::Question) != MsgAnswer::Yes)
        return;
    // The import logs as a run of its own: what it tells once, it tells once in this import.
    const OwnRun run;
    try {
        FileDelete(ExpandDirVars(gDirData) + "runlog.txt");
        gRunning = -1;
        gRunLog = "Import RunLog";
        PipeRec& p = gPipe[static_cast<size_t>(line_)];
        p.Imported = 0;
        if (!ReadDataFile(true, gImportFile, line_))
            RunLog("Error importing file. Review results carefully.");
        const PipeRec& q = gPipe[static_cast<size_t>(line_)];
        if (q.Imported == 0) RunLog("\\PIPE " + q.Number + " - No data in " + gImportFile);
        gRunning = 0;
        ShowRunLog("Runlog - Import properties");
        gRunLog.clear();
        gImportFlags = 128;
    } catch (...) {
        const bool logging = gRunning != 0;
        gRunning = 0;
        gImportFlags = 0;
        host().MsgBox("Error! ", MsgButtons::OK);
        // What the import logged before the fault is written and shown, and leaves nothing
        // behind for the next operation's log.
        if (logging) {
            try {
                ShowRunLog("Runlog - Import properties");
            } catch (...) {
            }
        }
        gRunLog.clear();
    }
}

void ImportStreamForLine(int32_t line, QWidget* owner,
                         const std::function<void(const StreamRec&, int32_t)>& showStream) {
    gImportStream = gStreamBlank;
    gImportFlags = 0;
    {
        frmImport dlg(line, owner);
        dlg.exec();
    }
    if (showStream) showStream(gImportStream, gImportFlags);
    gImportStream = gStreamBlank;
    gImportFlags = 0;
}

}  // namespace nolv
