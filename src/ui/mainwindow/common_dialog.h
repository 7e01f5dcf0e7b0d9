#pragma once
// The main window's one file dialog (CMDialog1), shared by the file, result and save-screen
// commands. Each command passes every setting it relies on; the chooser can be replaced (tests
// script it). The overwrite question is asked here, through Host, so that an existing file is
// replaced only after the user agreed, whichever chooser picked the name.

#include <QString>
#include <functional>

class QWidget;

namespace nolv {

struct FileDialogSettings {
    bool save = false;
    QString filter;                // "Description (*.ext)|*.ext|..."
    QString fileName;              // proposed name
    QString defaultExt;            // added to a name typed without extension; "" adds nothing
    int filterIndex = 1;           // 1-based entry of the filter shown first
    bool overwritePrompt = false;  // ask before an existing file is chosen for saving
    bool fileMustExist = false;    // open: only an existing file
    QString folder;                // where the dialog starts; "" the working folder
};

// Shows the dialog; "" when cancelled. The real chooser, used unless one is installed.
using FileChooser = std::function<QString(QWidget* owner, const FileDialogSettings&)>;
QString QtFileChooser(QWidget* owner, const FileDialogSettings& s);

// The one extension a dialog's filter entry stands for: "png" for "Portable Network Graphics
// (*.png)", "" for an entry of several patterns or of all files.
QString FilterExtension(const QString& entry);

// The chosen path with the default extension added when the name has none.
QString WithDefaultExt(const QString& path, const QString& defaultExt);

// "<name> already exists." CR LF "Do you want to replace it?" answered Yes.
bool ConfirmReplace(const QString& path);

class CommonDialog {
  public:
    // Shows the dialog with the settings; "" when cancelled or the user declined to replace
    // an existing file. Without a folder of its own the dialog starts where its last use
    // chose a file, and before any use in the open project's folder.
    QString Show(QWidget* owner, const FileDialogSettings& s);
    void SetChooser(FileChooser chooser) { chooser_ = std::move(chooser); }
    // The folder the next dialog without a folder of its own starts in.
    QString StartFolder() const;

  private:
    FileChooser chooser_;
    QString lastFolder_;  // of the last file chosen
};

}  // namespace nolv
