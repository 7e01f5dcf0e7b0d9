#include "ui/dialogs/tools/print_form.h"

#include <QPainter>
#include <QPrinter>
#include <QWidget>
#include <algorithm>

#include "ui/shared/file_dialogs.h"

namespace nolv {

namespace {

PrinterChoice& Choice() {
    static PrinterChoice c;
    return c;
}

}  // namespace

PrinterChoice SetPrinterChoice(PrinterChoice choice) {
    PrinterChoice prev = std::move(Choice());
    Choice() = std::move(choice);
    return prev;
}

bool PrintForm(QWidget* form) {
    if (!form) return false;
    QPrinter printer(QPrinter::HighResolution);
    const bool chosen = Choice() ? Choice()(form, printer) : PrinterDialog(form, printer);
    if (!chosen) return false;
    PrintJob job(printer);
    QPainter p;
    if (!job.Begin(p)) return false;
    const QRectF page = printer.pageRect(QPrinter::DevicePixel);
    const QSize size = form->size();
    // Screen pixels to printer dots at the same physical size, then shrunk to fit the page.
    const double dots = static_cast<double>(printer.resolution()) / form->logicalDpiX();
    const double scale =
        std::min({dots, (page.width() - 1) / size.width(), (page.height() - 1) / size.height()});
    p.translate((page.width() - size.width() * scale) / 2, 0);
    p.scale(scale, scale);
    form->render(&p, QPoint(), QRegion(), QWidget::DrawChildren);
    return job.End(p);
}

}  // namespace nolv
