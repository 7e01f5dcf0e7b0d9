/*
 * Runs the main window's file dialog from proposed folder to accepted path. CommonDialog::Show
 * fills in a start folder, calls the installed chooser or QtFileChooser, completes the extension
 * and then applies the must-exist and replace checks. An empty string is the one signal for no
 * file, so cancelled, refused and missing look alike to the caller. The folder of the last choice
 * is the only state kept between calls.
 */
#include "ui/mainwindow/common_dialog.h"

#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QRegularExpression>

#include "model/globals.h"
#include "platform/host.h"
#include "ui/shared/center_form.h"
#include "ui/shared/file_dialogs.h"

namespace nolv {

QString QtFileChooser(QWidget* owner, const FileDialogSettings& s) {
    QFileDialog dlg(owner, {}, {}, {});
    const QStringList filters = QtFileFilter(s.filter).split(";;", Qt::SkipEmptyParts);
    dlg.setNameFilters(filters);
    // The index is 1-based, so 2 picks filters[1]. An index outside the list leaves the dialog on
    // its own initial entry.
    if (s.filterIndex >= 1 && s.filterIndex <= filters.size())
        dlg.selectNameFilter(filters[s.filterIndex - 1]);
    dlg.setAcceptMode(s.save ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
    dlg.setFileMode(s.save || !s.fileMustExist ? QFileDialog::AnyFile : QFileDialog::ExistingFile);
    // The replace question is ours (CommonDialog::Show), asked once for every chooser.
    dlg.setOption(QFileDialog::DontConfirmOverwrite, true);
    if (!s.folder.isEmpty()) dlg.setDirectory(s.folder);
    if (!s.fileName.isEmpty()) dlg.selectFile(s.fileName);
    CenterForm(&dlg, owner);
    if (dlg.exec() != QDialog::Accepted || dlg.selectedFiles().isEmpty()) return {};
    // A name typed without extension takes that of the type chosen; an entry of no single
    // extension ("Other (*.*)") leaves it to the command's default extension.
    return WithDefaultExt(dlg.selectedFiles().first(), FilterExtension(dlg.selectedNameFilter()));
}

QString FilterExtension(const QString& entry) {
    // Only a lone "(*.ext)" at the end matches: "(*.*)" fails because "*" is not in the character
    // class, and "(*.jpg *.bmp)" because of the space.
    static const QRegularExpression one("\\(\\*\\.([A-Za-z0-9_]+)\\)\\s*$");
    const QRegularExpressionMatch m = one.match(entry);
    return m.hasMatch() ? m.captured(1) : QString();
}

QString WithDefaultExt(const QString& path, const QString& defaultExt) {
    if (path.isEmpty() || defaultExt.isEmpty()) return path;
    const QString name = QFileInfo(path).fileName();
    // Looks at the file name alone: "/a.b/run" with "png" becomes "/a.b/run.png", while "run.1"
    // counts as having an extension and stays.
    if (name.contains('.')) return path;
    return path + "." + defaultExt;
}

bool ConfirmReplace(const QString& path) {
    const std::string text =
        QFileInfo(path).fileName().toStdString() + " already exists.\r\nDo you want to replace it?";
    return host().MsgBox(text, MsgButtons::YesNo, MsgIcon::Exclamation) == MsgAnswer::Yes;
}

QString CommonDialog::StartFolder() const {
    if (!lastFolder_.isEmpty()) return lastFolder_;
    if (gDataFile.empty()) return {};
    return QFileInfo(QString::fromStdString(gDataFile)).absolutePath();
}

QString CommonDialog::Show(QWidget* owner, const FileDialogSettings& settings) {
    FileDialogSettings s = settings;
    if (s.folder.isEmpty()) s.folder = StartFolder();
    QString path = chooser_ ? chooser_(owner, s) : QtFileChooser(owner, s);
    // Completed before the checks below, so they test the name that is returned.
    path = WithDefaultExt(path, s.defaultExt);
    if (path.isEmpty()) return {};
    // The next dialog starts where this one ended, also when the file is then refused.
    lastFolder_ = QFileInfo(path).absolutePath();
    if (s.fileMustExist && !QFileInfo(path).isFile()) return {};
    if (s.save && s.overwritePrompt && QFileInfo::exists(path) && !ConfirmReplace(path)) return {};
    return path;
}

}  // namespace nolv
