/*
 * Shows the start-up window, runs the caller's load function while it is visible and lets the user
 * leave only afterwards. The constructor lays out fixed positions given in twips, with OK
 * disabled. Load paints the window, runs the work and then enables OK, and that enabled state is
 * what the key and close handlers test. OK and Esc go through Dismiss to closeEvent, the one place
 * that emits Dismissed.
 */
#include "ui/mainwindow/intro_splash.h"

#include <QApplication>
#include <QCloseEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QScreen>

#include "datafile/data_file.h"
#include "platform/host.h"
#include "ui/shared/app_icons.h"
#include "ui/shared/center_form.h"
#include "ui/shared/display_server.h"
#include "ui/shared/twips.h"

namespace nolv {

namespace {

const QColor kSplashBack(210, 70, 37);

// The new label belongs to parent. The family asked for is tried first and Liberation Sans stands
// in where it is not installed.
QLabel* WhiteLabel(QWidget* parent, const char* name, const QString& text, const QRect& place,
                   const QString& family, double points, bool bold, Qt::Alignment align) {
    auto* l = new QLabel(text, parent);
    l->setObjectName(name);
    QFont f;
    f.setFamilies({family, "Liberation Sans"});
    f.setPointSizeF(points);
    f.setBold(bold);
    l->setFont(f);
    QPalette p = l->palette();
    p.setColor(QPalette::WindowText, Qt::white);
    l->setPalette(p);
    l->setAlignment(align);
    l->setGeometry(place);
    return l;
}

}  // namespace

IntroSplash::IntroSplash(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint |
                          Qt::WindowCloseButtonHint) {
    setObjectName("frmIntro");
    setWindowTitle(kAppTitle);
    setFixedSize(TwipsToPixelsX(7650, this), TwipsToPixelsY(4125, this));
    setAutoFillBackground(true);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, kSplashBack);
    setPalette(pal);
    setWindowIcon(AppIcon());

    auto* image = new QLabel(this);
    image->setObjectName("Image1");
    const QRect pic = TwipsRect(3240, 450, 960, 960, this);
    image->setGeometry(pic);
    image->setPixmap(AppIcon().pixmap(pic.size()));
    // Carlito has the metrics of the layout's Calibri; a wider stand-in still fits, because
    // the title spans the form about the same centre.
    WhiteLabel(this, "Label3", kAppTitle, TwipsRect(0, 1470, 7650, 1005, this), "Carlito", 36, true,
               Qt::AlignHCenter | Qt::AlignTop);
    WhiteLabel(this, "Label1", "Version :", TwipsRect(210, 2940, 1095, 195, this),
               "Liberation Sans", 8.25, false, Qt::AlignRight | Qt::AlignVCenter);
    lblVer_ = WhiteLabel(this, "lblVer", "-", TwipsRect(1410, 2940, 1725, 195, this),
                         "Liberation Sans", 8.25, false, Qt::AlignLeft | Qt::AlignVCenter);
    cmdOK_ = new QPushButton("OK", this);
    cmdOK_->setObjectName("cmdOK");
    QFont f("Liberation Sans");
    f.setPointSizeF(8.25);
    cmdOK_->setFont(f);
    cmdOK_->setGeometry(TwipsRect(6270, 3630, 1215, 315, this));
    // Disabled also means "still loading" to keyPressEvent and closeEvent; enabling it earlier
    // would let the window close during the load.
    cmdOK_->setEnabled(false);
    connect(cmdOK_, &QPushButton::clicked, this, [this] { Dismiss(); });

    if (QScreen* s = QApplication::primaryScreen())
        move(CenteredIn(s->geometry(), frameGeometry().size()));
}

void IntroSplash::Load(const std::function<void()>& load, const std::function<void()>& shown) {
    // load runs on this thread and holds up the event loop, so the window has to be shown, painted
    // and its pending events handled beforehand or it could stay blank throughout.
    show();
    repaint();
    QApplication::processEvents();
    if (shown) shown();
    // Through the host, so a message during the load shows the arrow pointer.
    host().SetBusy(true);
    load();
    host().SetBusy(false);
    const std::string_view tag = kDataFileTag;
    // Takes the tag's last three characters, so a tag ending in "7.1" shows "7.1"; the tag must be
    // at least three characters long.
    lblVer_->setText(QString::fromUtf8(tag.substr(tag.size() - 3).data(), 3));
    cmdOK_->setEnabled(true);
    cmdOK_->setDefault(true);
    cmdOK_->setFocus();
}

void IntroSplash::keyPressEvent(QKeyEvent* e) {
    if (e->key() == Qt::Key_Escape) {
        e->accept();
        // Esc is swallowed during the load. It is kept from QDialog, whose default would reject
        // the dialog rather than close it through closeEvent.
        if (cmdOK_->isEnabled()) Dismiss();
        return;
    }
    QDialog::keyPressEvent(e);
}

void IntroSplash::initPainter(QPainter* painter) const {
    PrepareWindowStore(this);
    QDialog::initPainter(painter);
}

void IntroSplash::closeEvent(QCloseEvent* e) {
    // The close box, like OK, only after the load.
    if (!cmdOK_->isEnabled()) {
        e->ignore();
        return;
    }
    e->accept();
    // A further close event is accepted but does not emit the signal again.
    if (!dismissed_) {
        dismissed_ = true;
        emit Dismissed();
    }
}

void IntroSplash::Dismiss() {
    close();
}

}  // namespace nolv
