#include "ui/dialogs/options/label_dialogs.h"

#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>
#include <QVBoxLayout>
#include <cmath>
#include <functional>
#include <limits>

#include "model/input_domain.h"
#include "model/symbol_rec.h"
#include "platform/number_text.h"
#include "shared/input_check.h"
#include "ui/drawing/dwg_open.h"
#include "ui/shared/tab_strip.h"

namespace nolv {

namespace {

constexpr double kMmPerInch = 25.4;
constexpr double kTwipsPerInch = 1440;

// A typed number checked by CheckNumberText; blank is 0.
double Typed(const QString& text) {
    double v = 0;
    return ParseTypedNumber(text.toStdString(), v) ? v : 0;
}

// The check of a typed box: "" when blank or one number, else the invalid-input message.
std::string Check(const QLineEdit* box) {
    return CheckNumberText(box->text().toStdString());
}

// The refusal of a typed relative text size: one that is no number, or a size other than 0
// (the sheet's own) outside what the sheet shows, said in the words of its declared row.
std::string TextSizeRefusal(const std::string& text) {
    if (std::string msg = CheckNumberText(text); !msg.empty()) return msg;
    const double size = Typed(QString::fromStdString(text));
    const InputDomain& row = SymbolTextSizeDomain();
    if (size == 0 || InsideDomain(row, size)) return {};
    return FieldSentence(DomainBreachText(row, row.field, size));
}

// "." decimal, up to 7 significant digits (1 shows as 1).
QString Plain(double v) {
    return QString::number(v, 'g', 7);
}

QLabel* Caption(QWidget* parent, const char* name, const QString& text) {
    auto* l = new QLabel(text, parent);
    l->setObjectName(name);
    return l;
}

// Clicks on a label run f.
class ClickFilter : public QObject {
  public:
    ClickFilter(QObject* parent, std::function<void()> f) : QObject(parent), f_(std::move(f)) {}

  protected:
    bool eventFilter(QObject* o, QEvent* e) override {
        if (e->type() == QEvent::MouseButtonRelease) {
            f_();
            return true;
        }
        return QObject::eventFilter(o, e);
    }

  private:
    std::function<void()> f_;
};

// The OK (default) and Cancel row with the help label below it; OK runs ok.
void AddOkCancel(QDialog* dlg, QVBoxLayout* lay, QLabel* help, const std::function<void()>& ok) {
    auto* buttons = new QHBoxLayout;
    QPushButton* cmdOK = MakeButton(dlg, "cmdOK", "OK");
    QPushButton* cancel = MakeButton(dlg, "cmdCancel", "Cancel");
    cmdOK->setDefault(true);
    buttons->addStretch();
    buttons->addWidget(cmdOK);
    buttons->addWidget(cancel);
    lay->addLayout(buttons);
    lay->addWidget(help);
    QObject::connect(cmdOK, &QPushButton::clicked, dlg, ok);
    QObject::connect(cancel, &QPushButton::clicked, dlg, &QDialog::reject);
}

}  // namespace

QString LabelOffsetText(float twips) {
    const double mm = static_cast<double>(twips) * kMmPerInch / kTwipsPerInch;
    QString s = QString::number(mm, 'f', 3);
    // "0.0##": at least one decimal, at most three.
    while (s.endsWith('0') && s.indexOf('.') < s.size() - 2) s.chop(1);
    if (s == "-0.0") s = "0.0";
    return s;
}

bool LabelOffsetTwips(const QString& text, float& twips) {
    double mm = 0;
    if (!TrimBlanks(text.toStdString()).empty() && !ParseTypedNumber(text.toStdString(), mm))
        return false;
    const double t = mm / kMmPerInch * kTwipsPerInch;
    if (!(std::fabs(t) <= std::numeric_limits<float>::max())) return false;
    twips = static_cast<float>(t);
    return true;
}

FrmIkon::FrmIkon(QWidget* owner, IkonRec& ikon)
    : OptionsDialog(owner, "frmIkon", "Label/Symbol", "label.html"), ikon_(ikon) {
    auto* lay = new QVBoxLayout(this);
    auto* top = new QHBoxLayout;
    top->addWidget(Caption(this, "Label1", "Number"));
    lblNumber = Caption(this, "lblNumber", QString::fromStdString(ikon.Number));
    top->addWidget(lblNumber, 1);
    lay->addLayout(top);

    QGroupBox* sym = MakeGroup(this, "Symbol");
    auto* sg = new QGridLayout(sym);
    cboRot = MakeList(sym, "cboRot", {"0", "90", "180", "270"});
    cboFlipX = MakeList(sym, "cboFlipX", {"No", "Yes"});
    cboFlipY = MakeList(sym, "cboFlipY", {"No", "Yes"});
    sg->addWidget(Caption(sym, "Label2", "Rotate"), 0, 0);
    sg->addWidget(cboRot, 0, 1);
    sg->addWidget(Caption(sym, "Label8", "Flip X"), 1, 0);
    sg->addWidget(cboFlipX, 1, 1);
    sg->addWidget(Caption(sym, "Label9", "Flip Y"), 2, 0);
    sg->addWidget(cboFlipY, 2, 1);
    lay->addWidget(sym);

    QGroupBox* lbl = MakeGroup(this, "Label");
    auto* lg = new QGridLayout(lbl);
    chkShow = MakeCheck(lbl, "chkShow", "Show label");
    txtRelX = MakeEdit(lbl, "txtRelX");
    txtRelY = MakeEdit(lbl, "txtRelY");
    lg->addWidget(chkShow, 0, 0, 1, 2);
    lg->addWidget(Caption(lbl, "Label4", "Relative X"), 1, 0);
    lg->addWidget(txtRelX, 1, 1);
    lg->addWidget(Caption(lbl, "Label3", "Relative Y"), 2, 0);
    lg->addWidget(txtRelY, 2, 1);
    lg->addWidget(Caption(lbl, "Label5", "mm"), 2, 2);
    lay->addWidget(lbl);

    AddOkCancel(this, lay, lblHelp_, [this] { Ok(); });

    cboRot->setCurrentIndex(ComboFindText(cboRot, QString::number(ikon.Rot), 0));
    auto flip = [](QComboBox* c, int32_t v) { c->setCurrentIndex(v == -1 ? 1 : v == 1 ? 0 : -1); };
    flip(cboFlipX, ikon.FlipX);
    flip(cboFlipY, ikon.FlipY);
    chkShow->setChecked(ikon.LblShow == -1);
    txtRelX->setText(LabelOffsetText(ikon.LblX));
    txtRelY->setText(LabelOffsetText(ikon.LblY));

    SetHint(cboRot, "Rotation clockwise from horizontal.");
    SetHint(cboFlipX, "Flip X values from + to -.");
    SetHint(cboFlipY, "Flip Y values from + to -.");
    SetHint(txtRelX, "Distance from left edge.");
    SetHint(txtRelY, "Distance from bottom edge.");
    loaded_.NoteAll(this);
    Centre();
}

bool FrmIkon::Ok() {
    if (!PassChecks({{txtRelX, Check(txtRelX)}, {txtRelY, Check(txtRelY)}})) return false;
    ikon_.Rot = static_cast<int32_t>(std::lround(Typed(cboRot->currentText())));
    ikon_.FlipX = cboFlipX->currentIndex() == 1 ? -1 : 1;
    ikon_.FlipY = cboFlipY->currentIndex() == 1 ? -1 : 1;
    ikon_.LblShow = chkShow->isChecked() ? -1 : 0;
    // An offset too large for the sheet keeps the one the item had, and so does one left as
    // loaded (millimetres shown rounded).
    if (loaded_.Changed(txtRelX)) LabelOffsetTwips(txtRelX->text(), ikon_.LblX);
    if (loaded_.Changed(txtRelY)) LabelOffsetTwips(txtRelY->text(), ikon_.LblY);
    accept();
    return true;
}

FrmSymbol::FrmSymbol(QWidget* owner, int32_t s)
    : OptionsDialog(owner, "frmSymbol", "Symbol", "symbol.html"), index_(s) {
    const SymbolRec& r = gSymbol.at(static_cast<size_t>(s));
    // The groups scroll where the screen has no room for the dialog (a small screen at a large
    // scale); the buttons and help line stay in sight.
    auto* body = new QWidget;
    auto* lay = new QVBoxLayout(body);
    lay->setContentsMargins(0, 0, 0, 0);
    auto* head = new QHBoxLayout;
    head->addStretch();
    lblIndex = Caption(body, "lblIndex", QString("Index %1").arg(s));
    lblIndex->setStyleSheet("color: grey");
    head->addWidget(lblIndex);
    lay->addLayout(head);

    QGroupBox* gen = MakeGroup(body, "General");
    auto* gg = new QGridLayout(gen);
    cboType = MakeList(gen, "cboType", {"Text", "Line", "Box", "Arc"});
    lblColour = Caption(gen, "lblColour", "0");
    lblColour->setFrameShape(QFrame::Box);
    lblColour->setMinimumWidth(90);
    lblColour->setAutoFillBackground(true);
    lblColour->installEventFilter(new ClickFilter(lblColour, [this] { PickColour(); }));
    gg->addWidget(Caption(gen, "Label1", "Type"), 0, 0);
    gg->addWidget(cboType, 0, 1);
    gg->addWidget(Caption(gen, "Label2", "Color"), 1, 0);
    gg->addWidget(lblColour, 1, 1);
    lay->addWidget(gen);

    QGroupBox* line = MakeGroup(body, "Line");
    auto* lg = new QGridLayout(line);
    cboStyle = MakeList(line, "cboStyle", {"Solid", "Dashed", "Dotted"});
    chkIn = MakeCheck(line, "chkIn", "In");
    chkOut = MakeCheck(line, "chkOut", "Out");
    lg->addWidget(Caption(line, "Label3", "Style"), 0, 0);
    lg->addWidget(cboStyle, 0, 1, 1, 2);
    lg->addWidget(Caption(line, "Label4", "Arrows:"), 1, 0);
    lg->addWidget(chkIn, 1, 1);
    lg->addWidget(chkOut, 1, 2);
    lay->addWidget(line);

    QGroupBox* arc = MakeGroup(body, "Arc");
    auto* ag = new QGridLayout(arc);
    txtAngle0 = MakeEdit(arc, "txtAngle0");
    txtAngle1 = MakeEdit(arc, "txtAngle1");
    ag->addWidget(Caption(arc, "Label5", "Start angle"), 0, 0);
    ag->addWidget(txtAngle0, 0, 1);
    ag->addWidget(Caption(arc, "Label6", "End angle"), 1, 0);
    ag->addWidget(txtAngle1, 1, 1);
    lay->addWidget(arc);

    QGroupBox* text = MakeGroup(body, "Text");
    auto* tg = new QGridLayout(text);
    txtText = MakeEdit(text, "txtText");
    txtFontSize = MakeEdit(text, "txtFontSize");
    tg->addWidget(Caption(text, "Label7", "Text"), 0, 0);
    tg->addWidget(txtText, 0, 1);
    tg->addWidget(Caption(text, "Label8", "Rel Size"), 1, 0);
    tg->addWidget(txtFontSize, 1, 1);
    lay->addWidget(text);
    auto* main = new QVBoxLayout(this);
    main->addWidget(ScrollingBody(body), 1);
    AddOkCancel(this, main, lblHelp_, [this] { Ok(); });

    auto trimmed = [](const std::string& t) { return QString::fromStdString(t).trimmed(); };
    cboType->setCurrentIndex(ComboFindText(cboType, trimmed(r.Type), 0));
    txtText->setText(QString::fromStdString(r.Text));
    txtFontSize->setText(Plain(r.FSiz));
    ShowColour(r.Color);
    cboStyle->setCurrentIndex(r.StylL >= 0 && r.StylL <= 2 ? r.StylL : -1);
    chkIn->setChecked((r.StylA & 1) != 0);
    chkOut->setChecked((r.StylA & 2) != 0);
    txtAngle0->setText(Plain(r.Angl[0]));
    txtAngle1->setText(Plain(r.Angl[1]));

    SetHint(cboType, "Select symbol type");
    SetHint(cboStyle, "Select line style");
    SetHint(chkIn, "Select to show arrow at inlet");
    SetHint(chkOut, "Select to show arrow at outlet");
    SetHint(txtText, "Enter text to display");
    SetHint(txtFontSize, "Relative font size (def size=1)");
    loaded_.NoteAll(this);
    Centre();
}

void FrmSymbol::ShowColour(int32_t rgb) {
    colour_ = rgb;
    lblColour->setText(QString::number(rgb));
    QPalette p = lblColour->palette();
    p.setColor(QPalette::Window, ColourOf(rgb));
    p.setColor(QPalette::WindowText, Qt::white);
    lblColour->setPalette(p);
}

void FrmSymbol::PickColour() {
    lblHelp_->setText("Select colour for line/text");
    ShowColour(ChooseColour(this, colour_));
}

bool FrmSymbol::Ok() {
    if (index_ < 1 || index_ > nSymbol) {
        reject();
        return false;
    }
    // A character the project file's code page lacks would be saved as "?", and one that
    // breaks the line does not belong in a one-line box: both are said of a text typed here
    // (a file's text is kept as it is). A size typed is held to what the sheet shows; one
    // left as a file gave it is kept (the sheet draws it at the nearest bound).
    const std::string text = txtText->text().toStdString();
    if (!PassChecks({{txtText, loaded_.Changed(txtText) ? CheckCodePageText(text) : ""},
                     {txtFontSize, loaded_.Changed(txtFontSize)
                                       ? TextSizeRefusal(txtFontSize->text().toStdString())
                                       : ""},
                     {txtAngle0, Check(txtAngle0)},
                     {txtAngle1, Check(txtAngle1)}}))
        return false;
    // A box left as loaded keeps the symbol's value (a size or angle shown rounded).
    SymbolRec& r = gSymbol[static_cast<size_t>(index_)];
    r.Type = cboType->currentText().toStdString();
    if (loaded_.Changed(txtText)) r.Text = txtText->text().toStdString();
    if (loaded_.Changed(txtFontSize)) r.FSiz = static_cast<float>(Typed(txtFontSize->text()));
    r.Color = colour_;
    r.StylL = cboStyle->currentIndex();
    if (loaded_.Changed(chkIn) || loaded_.Changed(chkOut))
        r.StylA = SymbolArrows(chkIn->isChecked(), chkOut->isChecked());
    if (loaded_.Changed(txtAngle0)) r.Angl[0] = ClampArcAngle(Typed(txtAngle0->text()));
    if (loaded_.Changed(txtAngle1)) r.Angl[1] = ClampArcAngle(Typed(txtAngle1->text()));
    accept();
    return true;
}

void RegisterLabelDialogs() {
    SetIkonDialog([](IkonRec& label) {
        FrmIkon dlg(nullptr, label);
        dlg.exec();
    });
    SetSymbolDialog([](int s) {
        if (s < 1 || s > nSymbol) return;
        FrmSymbol dlg(nullptr, s);
        dlg.exec();
    });
}

}  // namespace nolv
