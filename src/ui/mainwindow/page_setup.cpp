#include "ui/mainwindow/page_setup.h"

#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <algorithm>
#include <cmath>
#include <optional>

#include "datafile/sections.h"
#include "model/globals.h"
#include "model/settings.h"
#include "platform/host.h"
#include "platform/number_text.h"
#include "shared/files.h"
#include "shared/format_num.h"
#include "shared/input_check.h"
#include "ui/shared/center_form.h"
#include "ui/shared/field_name.h"
#include "ui/shared/help_page.h"
#include "ui/shared/twips.h"

namespace nolv {

namespace {

constexpr char kSizeWarning[] = "Warning! Sizes less than 1 mm or margins.";

const char* const kDrawSizes[] = {
    "A4 Landscape",     "A3 Landscape",     "A2 Landscape", "Letter Landscape",
    "11x17  Landscape", "17x22  Landscape", "Custom"};

QString MmText(double twips) {
    return QString::fromStdString(FormatPattern(twips * 25.4 / 1440, "0.0#"));
}

// The box's number in mm, kept within 0..limit; nothing, after saying why, when the box is
// empty (no size) or holds no number as typed numbers are read ("1,5" is none).
std::optional<double> BoxMm(QLineEdit* box, double limit) {
    const std::string text = box->text().toStdString();
    std::string msg = CheckNumberText(text);
    if (msg.empty() && TrimBlanks(text).empty()) msg = kSizeWarning;
    if (!msg.empty()) {
        host().MsgBox(NamedMessage(msg, box));
        box->setFocus();
        return std::nullopt;
    }
    return std::clamp(StrVal(text), 0.0, limit);
}

double MmToTwips(double mm) {
    return mm / 25.4 * 1440;
}

QLabel* Label(QWidget* parent, const QString& text, double left, double top) {
    auto* l = new QLabel(text, parent);
    l->move(TwipsToPixelsX(left, parent), TwipsToPixelsY(top, parent));
    l->adjustSize();
    return l;
}

QLineEdit* Box(QWidget* parent, const char* name, double left, double top, double width) {
    // No validator: one would rewrite what was typed ("1,5" to "15") before OK reads it.
    auto* e = new QLineEdit(parent);
    e->setObjectName(name);
    e->setGeometry(TwipsRect(left, top, width, 315, parent));
    e->setMaxLength(8);
    return e;
}

QComboBox* List(QWidget* parent, const char* name, QRect place) {
    auto* c = new QComboBox(parent);
    c->setObjectName(name);
    c->setEditable(false);
    c->setGeometry(place);
    QFont f("Liberation Sans");
    f.setPointSizeF(7.5);
    f.setBold(false);
    c->setFont(f);
    return c;
}

}  // namespace

PageSetupDialog::PageSetupDialog(QWidget* owner)
    : QDialog(owner, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint |
                         Qt::WindowCloseButtonHint) {
    setObjectName("frmDSetup");
    setWindowTitle("Page Setup");
    SetHelpPage(this, "page_setup.html");
    setAttribute(Qt::WA_DeleteOnClose, false);
    QFont f("Liberation Sans");
    f.setPointSizeF(8.25);
    setFont(f);
    setFixedSize(TwipsToPixelsX(3900, this), TwipsToPixelsY(4470, this));

    // Group titles in the dialog's own font, as every other dialog has them.
    auto* draw = new QGroupBox("Drawing (on screen)", this);
    draw->setGeometry(TwipsRect(150, 135, 3555, 2025, this));
    Label(draw, "Size ", 240, 405)->setFont(f);
    cboDrawSize_ = List(draw, "cboDrawSize", TwipsRect(1395, 330, 1905, 315, this));
    Label(draw, "Width", 240, 720)->setFont(f);
    txtWidth_ = Box(draw, "txtWidth", 1395, 675, 915);
    Label(draw, "mm", 2475, 720)->setFont(f);
    Label(draw, "Height", 240, 1035)->setFont(f);
    txtHeight_ = Box(draw, "txtHeight", 1395, 990, 915);
    Label(draw, "mm", 2475, 1035)->setFont(f);
    Label(draw, "Margins", 240, 1350)->setFont(f);
    txtMargin_ = Box(draw, "txtMargin", 1395, 1305, 915);
    Label(draw, "mm", 2475, 1350)->setFont(f);
    Label(draw, "Printed size set under Print Drawing.", 240, 1710)->setFont(f);

    auto* report = new QGroupBox("Report", this);
    report->setGeometry(TwipsRect(150, 2205, 3555, 1515, this));
    Label(report, "Font size ", 210, 360)->setFont(f);
    cboFontSize_ = List(report, "cboFontSize", TwipsRect(1410, 300, 1065, 315, this));
    Label(report, "Paper size ", 210, 720)->setFont(f);
    cboPaperSize_ = List(report, "cboPaperSize", TwipsRect(1410, 660, 1065, 315, this));
    Label(report, "Paper margins", 210, 1110)->setFont(f);
    txtPaperMargin_ = Box(report, "txtPaperMargin", 1410, 990, 1050);
    Label(report, "mm", 2610, 1080)->setFont(f);

    cmdOK_ = new QPushButton("OK", this);
    cmdOK_->setObjectName("cmdOK0");
    cmdOK_->setGeometry(TwipsRect(180, 3840, 900, 315, this));
    cmdOK_->setDefault(true);
    cmdDefault_ = new QPushButton("Set as Default", this);
    cmdDefault_->setObjectName("cmdOK1");
    cmdDefault_->setGeometry(TwipsRect(1260, 3840, 1395, 315, this));
    cmdCancel_ = new QPushButton("Cancel", this);
    cmdCancel_->setObjectName("cmdCancel");
    cmdCancel_->setGeometry(TwipsRect(2820, 3840, 900, 315, this));
    for (QPushButton* b : {cmdOK_, cmdDefault_, cmdCancel_}) b->setFont(f);
    for (QLineEdit* e : {txtWidth_, txtHeight_, txtMargin_, txtPaperMargin_}) e->setFont(f);

    connect(cmdOK_, &QPushButton::clicked, this, [this] { cmdOK_Click(0); });
    connect(cmdDefault_, &QPushButton::clicked, this, [this] { cmdOK_Click(1); });
    connect(cmdCancel_, &QPushButton::clicked, this, &QDialog::reject);

    // Load: lists, then the settings in millimetres.
    for (const char* s : kDrawSizes) cboDrawSize_->addItem(s);
    cboPaperSize_->addItems({"A4", "Letter"});
    cboFontSize_->addItems({"6", "7", "8", "9", "10"});
    connect(cboDrawSize_, &QComboBox::currentIndexChanged, this, [this] { DrawSizeChosen(); });
    cboDrawSize_->setCurrentIndex(cboDrawSize_->findText(
        QString::fromStdString(gDrawPage.Size), Qt::MatchExactly | Qt::MatchCaseSensitive));
    DrawSizeChosen();
    txtWidth_->setText(MmText(gDrawPage.Width));
    txtHeight_->setText(MmText(gDrawPage.Height));
    txtMargin_->setText(MmText(gDrawPage.Margin));
    cboPaperSize_->setCurrentIndex(RptPaperSize == "A4" ? 0 : RptPaperSize == "Letter" ? 1 : -1);
    cboFontSize_->setCurrentIndex(RptFontSize >= 6 && RptFontSize <= 10 ? RptFontSize - 6 : -1);
    txtPaperMargin_->setText(MmText(RptPaperMargin));
    if (owner) CenterForm(this, owner);
}

void PageSetupDialog::DrawSizeChosen() {
    // A size that matches no entry leaves both boxes open.
    const bool custom = cboDrawSize_->currentIndex() < 0 || cboDrawSize_->currentText() == "Custom";
    txtWidth_->setEnabled(custom);
    txtHeight_->setEnabled(custom);
    if (custom) return;
    // A named size shows its own width and height.
    DrawPageRec page;
    page.Size = cboDrawSize_->currentText().toStdString();
    PageSizeTwips(page);
    txtWidth_->setText(MmText(page.Width));
    txtHeight_->setText(MmText(page.Height));
}

void PageSetupDialog::cmdOK_Click(int index) {
    // Every box is read before anything is stored.
    DrawPageRec page = gDrawPage;
    if (cboDrawSize_->currentIndex() >= 0) page.Size = cboDrawSize_->currentText().toStdString();
    if (page.Size != "Custom") {
        PageSizeTwips(page);
    } else {
        const std::optional<double> w = BoxMm(txtWidth_, kMaxDrawMm);
        if (!w) return;
        const std::optional<double> h = BoxMm(txtHeight_, kMaxDrawMm);
        if (!h) return;
        page.Width = float(MmToTwips(*w));
        page.Height = float(MmToTwips(*h));
    }
    const std::optional<double> margin = BoxMm(txtMargin_, kMaxDrawMm);
    if (!margin) return;
    const std::optional<double> paperMargin = BoxMm(txtPaperMargin_, kMaxPaperMarginMm);
    if (!paperMargin) return;
    page.Margin = float(MmToTwips(*margin));
    std::string paperSize = RptPaperSize;
    if (cboPaperSize_->currentIndex() >= 0) paperSize = cboPaperSize_->currentText().toStdString();
    // A font size the list does not hold keeps the stored one.
    int32_t fontSize = RptFontSize;
    if (cboFontSize_->currentIndex() >= 0) fontSize = cboFontSize_->currentText().toInt();
    const int32_t paperTwips = int32_t(RoundHalfEven(MmToTwips(*paperMargin)));

    // The settings are saved with the project: a change is one to save.
    if (page.Size != gDrawPage.Size || page.Width != gDrawPage.Width ||
        page.Height != gDrawPage.Height || page.Margin != gDrawPage.Margin ||
        paperSize != RptPaperSize || fontSize != RptFontSize || paperTwips != RptPaperMargin)
        gDirty = kTrue;
    gDrawPage.Size = page.Size;
    gDrawPage.Width = page.Width;
    gDrawPage.Height = page.Height;
    gDrawPage.Margin = page.Margin;
    RptPaperSize = paperSize;
    RptFontSize = fontSize;
    RptPaperMargin = paperTwips;

    const bool fits = gDrawPage.Margin >= 50 && RptPaperMargin >= 50 &&
                      3 * gDrawPage.Margin <= gDrawPage.Width &&
                      3 * gDrawPage.Margin <= gDrawPage.Height;
    if (!fits) host().MsgBox(kSizeWarning);
    if (index == 1) WriteIni(ExpandDirVars(gDirIni), "Nolv.ini", "drawsize");
    accept();
}

}  // namespace nolv
