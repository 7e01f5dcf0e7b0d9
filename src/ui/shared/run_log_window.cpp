#include "ui/shared/run_log_window.h"

#include <QFontMetrics>
#include <QKeyEvent>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <QTextOption>
#include <algorithm>

#include "shared/run_log.h"
#include "ui/shared/center_form.h"
#include "ui/shared/help_page.h"
#include "ui/shared/twips.h"

namespace nolv {

namespace {

// The window's width: its design width, or more where the caption (the run's verdict, which
// names every case that failed) would not fit in the title bar beside its icon and buttons,
// at most the screen's width. Title bars commonly set their text in bold.
int WidthForCaption(const QString& caption, const QWidget* w, int design) {
    QFont bold = w->font();
    bold.setBold(true);
    const QFontMetrics fm(bold);
    int wanted = fm.horizontalAdvance(caption) + 6 * fm.height();
    if (const QScreen* screen = w->screen())
        wanted = std::min(wanted, screen->availableGeometry().width());
    return std::max(design, wanted);
}

}  // namespace

RunLogWindow::RunLogWindow(const QString& caption, const QString& text, QWidget* owner)
    : QDialog(owner, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint |
                         Qt::WindowCloseButtonHint) {
    setObjectName("frmRunLog");
    setWindowTitle(caption);
    SetHelpPage(this, "run_log.html");
    setAttribute(Qt::WA_DeleteOnClose, false);
    const QSize inner(WidthForCaption(caption, this, TwipsToPixelsX(7095, this)),
                      TwipsToPixelsY(3675, this));
    setFixedSize(inner);

    txtRunLog_ = new QPlainTextEdit(this);
    txtRunLog_->setObjectName("txtRunLog");
    txtRunLog_->setReadOnly(true);
    txtRunLog_->setFrameShape(QFrame::NoFrame);
    // Long messages (an item's pressures, the settings a finding names) wrap at the window's
    // edge, between words where they can: the whole log reads without scrolling sideways.
    txtRunLog_->setLineWrapMode(QPlainTextEdit::WidgetWidth);
    txtRunLog_->setWordWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    txtRunLog_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    txtRunLog_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    QFont mono("Liberation Mono");
    mono.setStyleHint(QFont::TypeWriter);
    mono.setPointSizeF(9.75);
    txtRunLog_->setFont(mono);
    QString shown = QString::fromStdString(RunLogShownText(text.toStdString()));
    shown.replace("\r\n", "\n");
    txtRunLog_->setPlainText(shown);

    cmdOK_ = new QPushButton("OK", this);
    cmdOK_->setObjectName("cmdOK");
    QFont small("Liberation Sans");
    small.setPointSizeF(8.25);
    cmdOK_->setFont(small);
    cmdOK_->setDefault(true);
    connect(cmdOK_, &QPushButton::clicked, this, &QDialog::accept);

    // Text box from (60, 60) twips to the right edge, the button centred below it.
    const int margin = TwipsToPixelsX(60, this);
    // The button at its design size, or the least size its style draws "OK" in.
    const QSize least = cmdOK_->sizeHint();
    const int bw = std::max(TwipsToPixelsX(1035, this), least.width());
    const int bh = std::max(TwipsToPixelsY(315, this), least.height());
    const int th = inner.height() - 2 * bh;
    txtRunLog_->setGeometry(margin, TwipsToPixelsY(60, this), inner.width() - margin, th - margin);
    cmdOK_->setGeometry(inner.width() / 2 - bw / 2, th + bh / 2, bw, bh);
}

void RunLogWindow::keyPressEvent(QKeyEvent* e) {
    if (e->key() == Qt::Key_Escape) {
        e->accept();
        accept();
        return;
    }
    QDialog::keyPressEvent(e);
}

void RunLogWindow::Show(const QString& caption, const QString& text) {
    QWidget* owner = MainForm();
    RunLogWindow w(caption, text, owner);
    CenterForm(&w, owner ? owner : &w);
    w.exec();
}

}  // namespace nolv
