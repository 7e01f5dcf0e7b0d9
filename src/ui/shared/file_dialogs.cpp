#include "ui/shared/file_dialogs.h"

#include <QFile>
#include <QFileDialog>
#include <QLineEdit>
#include <QPageLayout>
#include <QPainter>
#include <QPdfWriter>
#include <QPrintDialog>
#include <QPrinter>
#include <QRegularExpression>
#include <QScreen>
#include <QTimer>
#include <algorithm>
#include <cerrno>
#include <filesystem>
#include <string>

#include "platform/file_io.h"
#include "platform/host.h"
#include "platform/number_text.h"
#include "platform/rt_error.h"
#include "ui/shared/center_form.h"

namespace nolv {

QString QtFileFilter(const QString& filter) {
    const QStringList parts = filter.split('|');
    QStringList out;
    for (qsizetype i = 0; i + 1 < parts.size(); i += 2) {
        QString desc = parts[i];
        desc.remove(QRegularExpression("\\s*\\([^()]*\\)\\s*$"));
        QStringList patterns;
        for (QString p : parts[i + 1].split(';', Qt::SkipEmptyParts)) {
            p = p.trimmed();
            patterns << (p == "*.*" ? QString("*") : p);
        }
        out << QString("%1 (%2)").arg(desc.trimmed(), patterns.join(' '));
    }
    return out.join(";;");
}

QString ChooseFileDialog(QWidget* parent, bool save, const QString& title, const QString& filter,
                         const QString& initial) {
    QFileDialog dlg(parent, title, initial, QtFileFilter(filter));
    dlg.setAcceptMode(save ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
    dlg.setFileMode(save ? QFileDialog::AnyFile : QFileDialog::ExistingFile);
    CenterForm(&dlg, parent ? parent : MainForm());
    if (dlg.exec() != QDialog::Accepted || dlg.selectedFiles().isEmpty()) return {};
    return dlg.selectedFiles().first();
}

std::string GetFileName() {
    return host().ChooseFile(false, {}, "All Files (*.*)|*.*", {});
}

bool PrinterDialog(QWidget* owner, QPrinter& printer, const QString& proposedFile) {
    const QString name = printer.printerName();
    const QPageLayout layout = printer.pageLayout();
    const int copies = printer.copyCount();
    const QPrinter::DuplexMode duplex = printer.duplex();
    const QString outputFile = printer.outputFileName();

    printer.setPageOrientation(QPageLayout::Landscape);
    QPrintDialog dlg(&printer, owner);
    // The file box of printing to a file proposes the given file instead of a name in the home
    // folder; the printer the dialog chose stays chosen. The dialog then takes the size its
    // filled lists ask for, and the file box the width of its file, as far as the screen
    // allows: as first laid out it cuts the printer's name and the path.
    // (Once the dialog shows: showing fills the lists and the box from the printer's settings.)
    QTimer::singleShot(0, &dlg, [&dlg, proposedFile] {
        auto* box = dlg.findChild<QLineEdit*>("filename");
        if (box && !proposedFile.isEmpty()) box->setText(proposedFile);
        QSize want = dlg.size().expandedTo(dlg.sizeHint());
        if (box && box->isVisible()) {
            const QMargins m = box->textMargins();
            const int text = box->fontMetrics().horizontalAdvance(box->text() + "  ") + m.left() +
                             m.right() + box->width() - box->contentsRect().width();
            want.rwidth() += std::max(0, text - box->width());
        }
        // The frame the window system puts round the dialog stands on the screen too.
        if (const QScreen* screen = dlg.screen())
            want = want.boundedTo(screen->availableGeometry().size() -
                                  (dlg.frameGeometry().size() - dlg.size()));
        dlg.resize(want);
    });
    CenterForm(&dlg, owner ? owner : MainForm());
    if (dlg.exec() == QDialog::Accepted) return true;

    // Cancelled: the proposal and whatever the dialog touched go back.
    printer.setPrinterName(name);
    printer.setPageLayout(layout);
    printer.setCopyCount(copies);
    printer.setDuplex(duplex);
    printer.setOutputFileName(outputFile);
    return false;
}

namespace {

void DeviceError() {
    host().MsgBox("Error printing = " + IntText(kErrDeviceIO) + " : " +
                  RtErrorDescription(kErrDeviceIO) + ". Press OK to resume.");
}

void FileRefused(const std::string& file, const std::string& why) {
    host().MsgBox("Error printing = " + IntText(kErrPathFileAccess) + " : " +
                  RtErrorDescription(kErrPathFileAccess) + "\r\n" + file + ": " + why +
                  ". Press OK to resume.");
}

}  // namespace

PrintJob::PrintJob(QPrinter& printer) : printer_(printer) {}

PrintJob::~PrintJob() = default;

bool PrintJob::Begin(QPainter& painter) {
    const std::string file = printer_.outputFileName().toStdString();
    if (file.empty()) {
        if (painter.begin(&printer_)) return true;
        DeviceError();
        return false;
    }
    // Into a folder that is not there nothing can be written: that fails as any printer does.
    const std::filesystem::path folder = std::filesystem::path(file).parent_path();
    std::error_code ec;
    if (!std::filesystem::is_directory(folder.empty() ? "." : folder, ec)) {
        DeviceError();
        return false;
    }
    file_ = std::make_unique<PendingFile>(file);
    const int fd = file_->Fd();
    if (fd < 0) {
        FileRefused(file, WriteRefusalText(errno));
        file_.reset();
        return false;
    }
    // The printer's page, resolution and names on a PDF writer over the file held open.
    out_ = std::make_unique<QFile>();
    if (out_->open(fd, QIODevice::WriteOnly, QFileDevice::DontCloseHandle)) {
        pdf_ = std::make_unique<QPdfWriter>(out_.get());
        pdf_->setPageLayout(printer_.pageLayout());
        pdf_->setResolution(printer_.resolution());
        pdf_->setTitle(printer_.docName());
        pdf_->setCreator(printer_.creator());
        if (painter.begin(pdf_.get())) return true;
    }
    pdf_.reset();
    out_.reset();
    file_.reset();
    DeviceError();
    return false;
}

bool PrintJob::End(QPainter& painter) {
    const bool ended = painter.end();
    if (!file_) return true;
    pdf_.reset();
    const bool written = ended && out_->flush() && out_->error() == QFileDevice::NoError;
    out_.reset();
    const std::string file = file_->Path();
    bool ok = true;
    if (!written) {
        DeviceError();
        ok = false;
    } else if (!file_->Commit()) {
        FileRefused(file, WriteRefusalText(errno));
        ok = false;
    }
    file_.reset();
    return ok;
}

}  // namespace nolv
