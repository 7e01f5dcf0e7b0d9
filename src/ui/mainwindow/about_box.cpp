#include "ui/mainwindow/about_box.h"

#include <QKeyEvent>
#include <QLabel>
#include <QPainter>
#include <QPushButton>

#include "datafile/data_file.h"
#include "platform/host.h"
#include "ui/shared/app_icons.h"
#include "ui/shared/center_form.h"
#include "ui/shared/twips.h"

namespace nolv {

namespace {
const QColor kAboutBack(210, 70, 37);

QLabel* WhiteLabel(QWidget* parent, const char* name, const QString& text, double points,
                   bool bold) {
    auto* l = new QLabel(text, parent);
    l->setObjectName(name);
    QFont f("Liberation Sans");
    f.setPointSizeF(points);
    f.setBold(bold);
    l->setFont(f);
    QPalette p = l->palette();
    p.setColor(QPalette::WindowText, Qt::white);
    l->setPalette(p);
    l->adjustSize();
    return l;
}
}  // namespace

QString AboutVersionText() {
    const std::string_view tag = kDataFileTag;
    return "Version = " + QString::fromUtf8(tag.substr(tag.size() - 3).data(), 3);
}

AboutBox::AboutBox(QWidget* owner)
    : QDialog(owner, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint |
                         Qt::WindowCloseButtonHint) {
    setObjectName("frmAbout");
    setWindowTitle("About ");
    setFixedSize(TwipsToPixelsX(4980, this), TwipsToPixelsY(2565, this));
    setAutoFillBackground(true);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, kAboutBack);
    setPalette(pal);

    auto* image = new QLabel(this);
    image->setObjectName("Image1");
    const QRect pic = TwipsRect(120, 120, 960, 960, this);
    image->setGeometry(pic);
    image->setPixmap(AppIcon().pixmap(pic.size()));

    WhiteLabel(this, "lblName", kAppTitle, 13.5, true)
        ->move(TwipsToPixelsX(1350, this), TwipsToPixelsY(150, this));
    lblVersion_ = WhiteLabel(this, "lblVersion", AboutVersionText(), 8.25, false);
    lblVersion_->move(TwipsToPixelsX(1350, this), TwipsToPixelsY(660, this));

    cmdOK_ = new QPushButton("OK", this);
    cmdOK_->setObjectName("cmdOK");
    QFont f("Liberation Sans");
    f.setPointSizeF(8.25);
    cmdOK_->setFont(f);
    cmdOK_->setGeometry(TwipsRect(1950, 1860, 1035, 360, this));
    cmdOK_->setDefault(true);
    connect(cmdOK_, &QPushButton::clicked, this, &QDialog::accept);
}

void AboutBox::keyPressEvent(QKeyEvent* e) {
    switch (e->key()) {
        case Qt::Key_Return:
        case Qt::Key_Enter:
        case Qt::Key_Escape:
            e->accept();
            accept();
            return;
        default:
            e->accept();  // no other key does anything
    }
}

void AboutBox::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setPen(QPen(Qt::white, 2));
    const int y = TwipsToPixelsY(1710, this);
    p.drawLine(TwipsToPixelsX(360, this), y, TwipsToPixelsX(4590, this), y);
}

void AboutBox::ShowModal(QWidget* owner) {
    AboutBox box(owner);
    CenterForm(&box, owner ? owner : MainForm());
    box.exec();
}

}  // namespace nolv
