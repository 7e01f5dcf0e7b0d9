#pragma once
// The main window's project life: the load sequence (start-up and reset), the close question
// and unload, the File commands (open, close, save, save as, import, page setup, print, save
// screen, exit) and the run and result commands. A modified project is never lost: a save
// that fails or is cancelled cancels the close, open or exit that asked for it.

#include <QObject>
#include <QString>
#include <functional>
#include <string>

#include "ui/mainwindow/common_dialog.h"

class QImage;
class QPrinter;

namespace nolv {

class MainWindow;

// Save Screen's file: the chosen path split at the last dot of its name, and the file and
// format actually written (PNG, JPEG or BMP; any other extension writes base + ".bmp").
struct ScreenFile {
    QString base;        // path without the dot and extension
    QString ext;         // text after the dot, "" when none
    QString target;      // the file written
    const char* format;  // "PNG", "JPG" or "BMP"
};
ScreenFile ScreenFileFor(const QString& chosen);

class ProjectCommands : public QObject {
    Q_OBJECT
  public:
    // Connects the commands to the window's menus and its close.
    explicit ProjectCommands(MainWindow* w);

    // The main window's load sequence. firstLoad runs the once-only settings (window place);
    // commandLine (quotes removed) names a project to open, relative to startFolder.
    void FormLoad(bool firstLoad, const std::string& commandLine = {},
                  const std::string& startFolder = {});
    // Close question: true lets the window close.
    bool QueryUnload();
    void Unload();

    // File commands
    void FileOpen();
    void FileClose();
    bool FileSave();    // true when the project was written
    bool FileSaveAs();  // true when the project was written
    void FileImport();
    void FilePageSetup();
    void FilePrint();
    void SaveScreen(int source);  // 1 the clipboard's picture, otherwise the canvas
    void FileExit();

    // Run and result commands
    void RunCommand(bool resume, int mode);
    void RunStop();
    void RunSpec();
    void ViewResult(const char* fileName);
    void SaveReport(bool hmb);
    void SaveRunLog();

    // The file dialog (tests script its chooser).
    CommonDialog& Dialog() { return dialog_; }
    // The print dialog: true to print on the printer as it was set.
    void SetPrintDialog(std::function<bool(QPrinter&)> dialog) { printDialog_ = std::move(dialog); }
    // The file File > Print offers for printing to a file: the project's folder and name with
    // ".pdf"; "" for a project never saved.
    QString PrintFileProposal() const;

  private:
    // Ask "Save changes before closing ?" when modified; false when the caller must stop.
    bool SaveBeforeClosing();
    void ResetProject();
    void AfterRead();
    std::string DataFolder() const;

    MainWindow* w_;
    CommonDialog dialog_;
    std::function<bool(QPrinter&)> printDialog_;
};

}  // namespace nolv
