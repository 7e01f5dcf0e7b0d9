#include "ui/mainwindow/project_commands.h"

#include <QAction>
#include <QApplication>
#include <QBuffer>
#include <QClipboard>
#include <QDir>
#include <QFileInfo>
#include <QFont>
#include <QFontMetricsF>
#include <QImage>
#include <QPainter>
#include <QPrinter>
#include <cerrno>
#include <filesystem>

#include "datafile/data_file.h"
#include "datafile/project_load.h"
#include "datafile/sections.h"
#include "hydraulics/models/pipe_db.h"
#include "hydraulics/solver/matrix_setup.h"
#include "hydraulics/solver/results_case.h"
#include "hydraulics/solver/run_driver.h"
#include "model/globals.h"
#include "model/new_project.h"
#include "model/pipe_rec.h"
#include "model/settings.h"
#include "platform/file_io.h"
#include "platform/host.h"
#include "platform/number_text.h"
#include "platform/rt_error.h"
#include "platform/run_context.h"
#include "shared/case_text.h"
#include "shared/files.h"
#include "shared/run_log.h"
#include "shared/units.h"
#include "thermo/komp_db.h"
#include "thermo/komp_globals.h"
#include "ui/drawing/draw_target.h"
#include "ui/drawing/dwg_paint.h"
#include "ui/drawing/dwg_redraw.h"
#include "ui/mainwindow/main_window.h"
#include "ui/mainwindow/page_setup.h"
#include "ui/shared/file_dialogs.h"
#include "ui/shared/shown_results.h"

namespace fs = std::filesystem;

namespace nolv {

namespace {

constexpr const char kCaptionNew[] = "NOLV - Hydraulics";
constexpr const char kSaveQuestion[] = "Save changes before closing ?";

std::string ErrorText(const std::string& prefix, int number, const std::string& description) {
    return prefix + IntText(number) + " : " + description + ". Press OK to resume.";
}

// Runs one step; a fault shows prefix, number and description, and the caller goes on.
template <class F>
void Guarded(const char* prefix, F&& step) {
    try {
        step();
    } catch (const RtError& e) {
        host().MsgBox(ErrorText(prefix, e.number(), e.description()));
    } catch (const std::exception& e) {
        host().MsgBox(ErrorText(prefix, kErrInvalidCall, e.what()));
    }
}

void Caption(const std::string& name) {
    host().SetCaption(name.empty() ? kCaptionNew : "NOLV - [" + name + "]");
}

std::string FileNameOf(const std::string& path) {
    return fs::path(path).filename().string();
}

// Panel 3 names the results the records hold, when they are known.
void ShowResultsLabel() {
    if (const std::string label = ShownResultsLabel(); !label.empty())
        host().StatusbarText(3, label);
}

int32_t FirstCase() {
    return CaseFieldInt(gCaseNo, 1);
}

// Copies source onto target through a temporary file, so a failed copy leaves an existing
// target as it was. A failure shows "Error = n : description. Press OK to resume.".
bool CopyResult(const std::string& source, const std::string& target) {
    // A new copy is no more open than the report it copies.
    const NewFileModes likeSource(source);
    std::string bytes;
    errno = 0;
    if (ReadFileBytes(source, bytes)) {
        errno = 0;
        if (WriteFileAtomic(target, bytes)) return true;
    }
    const int err = errno ? errno : EACCES;
    std::error_code ec;
    const int n = RtErrorFromErrno(err, !fs::is_directory(fs::path(target).parent_path(), ec));
    host().MsgBox(ErrorText("Error = ", n, RtErrorDescription(n)));
    return false;
}

}  // namespace

ScreenFile ScreenFileFor(const QString& chosen) {
    ScreenFile f;
    const int slash = std::max(chosen.lastIndexOf('/'), chosen.lastIndexOf('\\'));
    const int dot = chosen.lastIndexOf('.');
    if (dot > slash) {
        f.base = chosen.left(dot);
        f.ext = chosen.mid(dot + 1);
    } else {
        f.base = chosen;
    }
    const QString up = f.ext.toUpper();
    if (up == "PNG") {
        f.target = chosen;
        f.format = "PNG";
    } else if (up == "JPG" || up == "JPEG") {
        f.target = chosen;
        f.format = "JPG";
    } else {
        f.target = up == "BMP" ? chosen : f.base + ".bmp";
        f.format = "BMP";
    }
    return f;
}

ProjectCommands::ProjectCommands(MainWindow* w) : QObject(w), w_(w) {
    w_->SetCommand("mnuFileOpen", [this] { FileOpen(); });
    w_->SetCommand("mnuFileClose", [this] { FileClose(); });
    w_->SetCommand("mnuFileSave", [this] { FileSave(); });
    w_->SetCommand("mnuFileSaveAs", [this] { FileSaveAs(); });
    w_->SetCommand("mnuFileImport", [this] { FileImport(); });
    w_->SetCommand("mnuFileDSetup", [this] { FilePageSetup(); });
    w_->SetCommand("mnuFilePrint", [this] { FilePrint(); });
    w_->SetCommand("mnuFileSaveClip", [this] { SaveScreen(1); });
    w_->SetCommand("mnuFileSaveClient", [this] { SaveScreen(0); });
    w_->SetCommand("mnuFileExit", [this] { FileExit(); });

    w_->SetCommand("mnuRunSimRun", [this] { RunCommand(false, 1); });
    w_->SetCommand("mnuRunSimResume", [this] { RunCommand(true, 1); });
    w_->SetCommand("mnuProcessHWB", [this] { RunCommand(true, 2); });
    w_->SetCommand("mnuProcessHydrHWB", [this] { RunCommand(true, 3); });
    w_->SetCommand("mnuRunSimStop", [this] { RunStop(); });
    w_->SetCommand("mnuRunSpec", [this] { RunSpec(); });
    w_->SetCommand("mnuRunResultsView", [this] { ViewResult("resulth.rtf"); });
    w_->SetCommand("mnuProcessView", [this] { ViewResult("resultm.rtf"); });
    w_->SetCommand("mnuRunLogView", [this] { ViewResult("runlog.txt"); });
    w_->SetCommand("mnuRunResultsSave", [this] { SaveReport(false); });
    w_->SetCommand("mnuProcessSave", [this] { SaveReport(true); });
    w_->SetCommand("mnuRunLogSave", [this] { SaveRunLog(); });

    w_->SetCloseHandlers([this] { return QueryUnload(); }, [this] { Unload(); });
}

std::string ProjectCommands::DataFolder() const {
    return ExpandDirVars(gDirData);
}

// ---- start-up and shut-down ------------------------------------------------------------

void ProjectCommands::FormLoad(bool firstLoad, const std::string& commandLine,
                               const std::string& startFolder) {
    const char* prefix = "Error in form load = ";
    // The result-tag choice is not part of a project: a close or an open within the session
    // keeps it (the first load takes the settings file's).
    const std::vector<int32_t> viewFlags = ViewFlagValues();
    Guarded(prefix, [] { NewProject(); });
    gResultsWithdrawn = false;
    gResultsKept = false;
    gResultsCase = 0;
    // Nothing counted yet: a reset shows what a fresh start shows.
    Guarded(prefix, [] { host().StatusbarText(0, kSpecCountNone); });
    Guarded(prefix, [this] { w_->DwgNormal(); });
    Guarded(prefix, [] { ReadIni(gDirApp + "Nolv.cfg", "files"); });
    const std::string settings = ExpandDirVars(gDirIni) + "Nolv.ini";
    if (firstLoad) Guarded(prefix, [&] { ReadIni(settings, "once"); });
    Guarded(prefix, [&] { ReadIni(settings, "every"); });
    if (!firstLoad) SetViewFlagValues(viewFlags);
    Guarded(prefix, [] { PipeDB_Read(); });
    Guarded(prefix, [] {
        const std::string tmpl = gDirApp + "Template.hnx";
        if (fs::is_regular_file(tmpl)) ReadDataFile(false, tmpl, -1);
    });

    std::string text = commandLine;
    std::erase(text, '"');
    if (!text.empty()) {
        // A relative path names a file of the folder the program was started in.
        const std::string file = ProjectFilePath(text, startFolder);
        std::error_code ec;
        if (!fs::is_regular_file(file, ec)) {
            host().MsgBox("Error! File not found.\r\n" + text);
        } else {
            bool read = false;
            Guarded(prefix, [&] {
                Caption(text);
                read = ReadProjectFile(file);
            });
            if (!read) {
                // The reader has said why; the user gets a new project.
                gDataFile.clear();
                Caption({});
                ResetProject();
                return;
            }
            Guarded(prefix, [] { CountSpecs(FirstCase()); });
            ShowResultsLabel();
        }
    }
    NoteLoadedResults();
    Guarded(prefix, [] { PageSizeTwips(gDrawPage); });
    Guarded(prefix, [this] {
        const std::string data = DataFolder();
        MakeFolder(data);
        for (const char* name : {"resulth.rtf", "runlog.txt", "resultm.rtf"})
            FileDelete(data + name);
    });
    Guarded(prefix, [] { SetUnitSet(Units); });
    Guarded(prefix, [] { Komp_Load(gKompNo, gKomp, gKij); });
    w_->Form_Resize();
}

void ProjectCommands::ResetProject() {
    gDirty = 0;
    FormLoad(false);
    Dwg_Redraw(kTargetCanvas);
}

bool ProjectCommands::QueryUnload() {
    if (gRunning) {
        const MsgAnswer a =
            host().MsgBox("Simulation still running !\r\nExit program immediately without saving ?",
                          MsgButtons::YesNo, MsgIcon::Exclamation);
        if (a != MsgAnswer::Yes) return false;
        // The run ends at its next pass; the run command closes the window when it returns.
        gStop = "Stop";
        w_->SetExitAfterRun();
        return false;
    }
    if (w_->ExitAfterRun()) return true;
    return SaveBeforeClosing();
}

void ProjectCommands::Unload() {
    gRunning = 0;
    Guarded("Error = ", [] { WriteIni(ExpandDirVars(gDirIni), "Nolv.ini", "exit"); });
}

bool ProjectCommands::SaveBeforeClosing() {
    if (!gDirty) return true;
    switch (host().MsgBox(kSaveQuestion, MsgButtons::YesNoCancel, MsgIcon::Exclamation)) {
        case MsgAnswer::Yes:
            return FileSave();
        case MsgAnswer::No:
            return true;
        default:
            return false;
    }
}

// ---- File commands -----------------------------------------------------------------------

void ProjectCommands::FileClose() {
    if (gRunning) return;
    if (!SaveBeforeClosing()) return;
    ResetProject();
}

void ProjectCommands::FileOpen() {
    if (gRunning) return;
    if (!SaveBeforeClosing()) return;
    FileDialogSettings s;
    s.filter = "Nolv Data Files (*.hnx)|*.hnx|Data Files (*.dat)|*.dat|Other Files (*.*)|*.*";
    s.fileMustExist = true;
    const QString chosen = dialog_.Show(w_, s);
    if (chosen.isEmpty()) return;  // the project stays as it was, modified mark included
    const std::string path = chosen.toStdString();

    // What the tags show is the session's, not the project's: a project opened (or opened
    // again) shows the tags the last one showed.
    const std::string tags = gTagMode;
    ResetProject();
    Caption(FileNameOf(path));
    bool read = false;
    Guarded("Error MFO = ", [&] { read = ReadProjectFile(path); });
    if (!read) {
        gDataFile.clear();
        Caption({});
        ResetProject();
    } else {
        w_->SetTagMode(tags);
    }
    NoteLoadedResults();
    AfterRead();
    Guarded("Error MFO = ", [this] {
        FileDelete(DataFolder() + "resulth.rtf");
        FileDelete(DataFolder() + "runlog.txt");
        Komp_Load(gKompNo, gKomp, gKij);
    });
    gDirty = 0;
}

void ProjectCommands::AfterRead() {
    Guarded("Error MFO = ", [] { PageSizeTwips(gDrawPage); });
    Guarded("Error MFO = ", [] { SetUnitSet(Units); });
    w_->Form_Resize();
    Dwg_Redraw(kTargetCanvas);
    Guarded("Error MFO = ", [] { CountSpecs(FirstCase()); });
    // The results a file keeps name their case as a run's do.
    ShowResultsLabel();
}

bool ProjectCommands::FileSave() {
    if (gRunning) return false;
    if (gDataFile.empty()) return FileSaveAs();
    // The writer replaces the file only after a complete write and says why it failed.
    if (!WriteDataFile(gDataFile)) return false;
    gDirty = 0;
    return true;
}

bool ProjectCommands::FileSaveAs() {
    if (gRunning) return false;
    FileDialogSettings s;
    s.save = true;
    s.filter = "Data Files (*.hnx)|*.hnx|Other Files (*.*)|*.*";
    s.filterIndex = 1;
    s.defaultExt = "hnx";
    s.overwritePrompt = true;
    const QString chosen = dialog_.Show(w_, s);
    if (chosen.isEmpty()) return false;
    const std::string path = chosen.toStdString();
    if (!WriteDataFile(path)) return false;
    gDataFile = path;
    Caption(FileNameOf(path));
    gDirty = 0;
    Dwg_Redraw(kTargetCanvas);
    return true;
}

void ProjectCommands::FileImport() {
    if (gRunning) return;
    FileDialogSettings s;
    s.filter = "Text Files (*.txt)|*.txt|Data Files (*.dat)|*.dat|Other Files (*.*)|*.*";
    s.fileMustExist = true;
    const QString chosen = dialog_.Show(w_, s);
    if (chosen.isEmpty()) return;  // old report and run log stay
    const std::string path = chosen.toStdString();

    // The import logs as a run of its own: what it tells once, it tells once in this import.
    const OwnRun run;
    gRunning = -1;  // the reader's messages go to the run log
    gRunLog = "Import RunLog.";
    Guarded("Error MFO = ", [&] {
        FileDelete(DataFolder() + "resulth.rtf");
        FileDelete(DataFolder() + "runlog.txt");
        for (int32_t i = 0; i <= nPipe && i < int32_t(gPipe.size()); ++i) gPipe[i].Imported = 0;
        if (!ReadDataFile(true, path, -1))
            host().MsgBox("Error importing file. Review results carefully.");
    });
    AfterRead();
    Guarded("Error MFO = ", [] { Komp_Load(gKompNo, gKomp, gKij); });
    gDirty = -1;
    for (int32_t i = 1; i <= nPipe && i < int32_t(gPipe.size()); ++i)
        if (!gPipe[i].Imported) RunLog("\\PIPE " + IntText(i) + " - No data in " + path);
    gRunning = 0;
    ShowRunLog("Runlog - Import properties");
    gRunLog.clear();
}

void ProjectCommands::FilePageSetup() {
    PageSetupDialog dlg(w_);
    dlg.exec();
    w_->Form_Resize();
}

QString ProjectCommands::PrintFileProposal() const {
    if (gDataFile.empty()) return {};
    const QFileInfo project(QString::fromStdString(gDataFile));
    return project.absoluteDir().absoluteFilePath(project.completeBaseName() + ".pdf");
}

void ProjectCommands::FilePrint() {
    if (gRunning) return;
    QPrinter printer(QPrinter::HighResolution);
    // Printed to a file, the drawing goes beside its project, under the project's name.
    const QString proposal = PrintFileProposal();
    if (!gDataFile.empty()) printer.setDocName(QFileInfo(proposal).completeBaseName());
    const bool chosen = printDialog_ ? printDialog_(printer) : PrinterDialog(w_, printer, proposal);
    if (!chosen) return;
    const char* prefix = "Error printing = ";
    PrintJob job(printer);
    QPainter p;
    if (!job.Begin(p)) return;
    // The whole sheet on the printable area, scaled to fit; texts on an opaque background.
    QRectF page(QPointF(0, 0), printer.pageLayout().paintRectPixels(printer.resolution()).size());
    // Result tags say whose results they are in a header line above the sheet.
    const std::string header = ShownResultsLabel();
    if (gTagMode == "Result" && !header.empty()) {
        QFont f("Liberation Sans");
        f.setPointSizeF(9);
        p.setFont(QFont(f, &printer));
        const double line = QFontMetricsF(p.font()).height();
        p.drawText(QRectF(page.left(), page.top(), page.width(), line),
                   Qt::AlignLeft | Qt::AlignVCenter, QString::fromStdString(header));
        page.setTop(page.top() + 1.5 * line);
    }
    p.setBackground(Qt::white);
    p.setBackgroundMode(Qt::OpaqueMode);
    Guarded(prefix, [&] { Dwg_PrintPage(p, page, printer.resolution(), printer.resolution()); });
    p.setBackgroundMode(Qt::TransparentMode);
    job.End(p);
}

void ProjectCommands::SaveScreen(int source) {
    if (gRunning) return;
    FileDialogSettings s;
    s.save = true;
    s.filter =
        "Windows Bitmap (*.bmp)|*.bmp|Portable Network Graphics (*.png)|*.png|Joint Photograhic "
        "Group (*.jpg)|*.jpg|Other (*.*)|*.*";
    s.defaultExt = "bmp";
    // The question about replacing concerns the file written, which may differ from the
    // name chosen (a .gif name writes a .bmp), so it is asked below.
    const QString chosen = dialog_.Show(w_, s);
    if (chosen.isEmpty()) return;
    const ScreenFile f = ScreenFileFor(chosen);

    QImage picture;
    if (source == 1) {
        picture = QApplication::clipboard()->image();
        if (picture.isNull()) {
            host().MsgBox(
                "No picture in Clipboard.\r\nPress ALT-PRINT SCREEN before execuring this "
                "command.");
            return;
        }
    } else {
        picture = w_->Canvas()->grab().toImage();
    }
    if (QFileInfo::exists(f.target) && !ConfirmReplace(f.target)) return;
    // JPEG at its best quality; PNG and BMP are lossless, PNG at zlib's usual compression
    // (a quality of 100 would store it uncompressed).
    // Encoded in memory, then written under the rule every file the program writes keeps (a
    // link of another user, a device or a write-protected file is refused, never replaced).
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    if (!picture.save(&buffer, f.format, qstrcmp(f.format, "JPG") == 0 ? 100 : -1)) {
        host().MsgBox(
            ErrorText("Error = ", kErrPathFileAccess, RtErrorDescription(kErrPathFileAccess)));
        return;
    }
    const std::string target = f.target.toStdString();
    if (!WriteFileAtomic(target, std::string_view(bytes.constData(), bytes.size()))) {
        const std::string why = WriteRefusalText(errno);
        host().MsgBox(
            ErrorText("Error = ", kErrPathFileAccess, RtErrorDescription(kErrPathFileAccess)) +
            "\r\n" + target + ": " + why + ".");
        return;
    }
    if (source == 1) QApplication::clipboard()->clear();
}

void ProjectCommands::FileExit() {
    if (gRunning) return;
    w_->close();
}

// ---- run and result commands -------------------------------------------------------------

void ProjectCommands::RunCommand(bool resume, int mode) {
    if (!gRunning) {
        gDirty = -1;
        gResume = resume ? -1 : 0;
        const RunSummary run = Hydr_Sim(mode);
        // A run that solved nothing left the project as it was, the results it held with it
        // (withdrawn ones stay withdrawn); where it could not, the values it left in the
        // records must not pass for this input's results.
        if (run.started) {
            gResultsWithdrawn = !run.solved && (!run.asBefore || gResultsWithdrawn);
            gResultsKept = !run.solved && run.asBefore;
            if (run.solved) gResultsNone = false;
            if (run.solved && mode != 2) NoteItemsSolved();
            NoteResultsCase(run, mode);
            if (gResultsWithdrawn) gResultsCase = 0;
            // The run counted each case in turn; the panel counts the first case again.
            Guarded("Error = ", [] { CountSpecs(FirstCase()); });
            ShowResultsLabel();
        }
    }
    Dwg_Redraw(kTargetCanvas);
    // A close confirmed during the run finishes now that the run has returned.
    if (w_->ExitAfterRun() && !gRunning) w_->close();
}

void ProjectCommands::RunStop() {
    gStop = "Stop";
}

void ProjectCommands::RunSpec() {
    if (gRunning) return;
    CountSpecs(FirstCase());
    host().MsgBox("Number of Specifications = " + IntText(nSpec) +
                  "\r\nNumber of Variables = " + IntText(nVar));
}

void ProjectCommands::ViewResult(const char* fileName) {
    if (gRunning) return;
    FileOpenShell(DataFolder() + fileName);
}

void ProjectCommands::SaveReport(bool hmb) {
    if (gRunning) return;
    w_->Statusbar_Text(3, hmb ? "HMB must be run to create a result file."
                              : "Hydraulics MUST be run to create a result file.");
    const std::string source = DataFolder() + (hmb ? "resultm.rtf" : "resulth.rtf");
    const char* notFound = hmb ? "Result file not found. First run HMB."
                               : "Result file not found. First run hydraulics.";
    if (!fs::is_regular_file(source)) {
        host().MsgBox(notFound);
        return;
    }
    FileDialogSettings s;
    s.save = true;
    s.filter = "RTF Files (*.rtf)|*.rtf|Word Files (*.doc)|*.doc|Other Files (*.*)|*.*";
    s.defaultExt = "rtf";
    s.filterIndex = 3;
    s.overwritePrompt = true;
    const QString chosen = dialog_.Show(w_, s);
    if (chosen.isEmpty()) return;
    const std::string target = chosen.toStdString();
    const QString last3 = chosen.right(3).toUpper();
    if (last3 == "HNX" || last3 == "DAT") {
        host().MsgBox("Error. Cannot store report with hnx or dat extension.");
        return;
    }
    if (!fs::is_regular_file(source)) {
        host().MsgBox(notFound);
        return;
    }
    if (source.size() >= 256 || target.size() >= 256) {
        host().MsgBox("Error ! Source or destination exceed 256 characters.");
        return;
    }
    CopyResult(source, target);
}

void ProjectCommands::SaveRunLog() {
    if (gRunning) return;
    const std::string source = DataFolder() + "runlog.txt";
    if (!fs::is_regular_file(source)) {
        host().MsgBox("Run Log file not found.");
        return;
    }
    FileDialogSettings s;
    s.save = true;
    s.filter = "Text Files (*.txt)|*.txt|Other Files (*.*)|*.*";
    s.defaultExt = "txt";
    s.filterIndex = 1;
    s.overwritePrompt = true;
    const QString chosen = dialog_.Show(w_, s);
    if (chosen.isEmpty()) return;
    if (!fs::is_regular_file(source)) {
        host().MsgBox("Run Log file not found.");
        return;
    }
    CopyResult(source, chosen.toStdString());
}

}  // namespace nolv
