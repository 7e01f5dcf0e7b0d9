#include "ui/dialogs/lines/eqn_frame.h"

#include <QComboBox>
#include <QEvent>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>

#include "platform/number_text.h"
#include "shared/format_num.h"

namespace nolv {

namespace {
constexpr char kNumberPrompt[] = "Enter equation number (1, 2, etc).";
constexpr char kConstHint[] = "Constant value. MUST match internal units (t/h, kPa).";

QLineEdit* Box(const char* name, QWidget* parent) {
    auto* e = new QLineEdit(parent);
    e->setObjectName(name);
    return e;
}
}  // namespace

EqnFrame::EqnFrame(int maxForm, std::function<void(const QString&)> setHelp, QWidget* parent)
    : QGroupBox("Equations", parent), maxForm_(maxForm), setHelp_(std::move(setHelp)) {
    setObjectName("Frame2");
    txtEqnNumber_ = Box("txtEqnNumber", this);
    txtEqnEquipW_ = Box("txtEqnEquipW", this);
    txtEqnEquipP_ = Box("txtEqnEquipP", this);
    cboEqnPloc_ = new QComboBox(this);
    cboEqnPloc_->setObjectName("cboEqnPloc");
    const char* cnames[3] = {"txtEqnC1", "txtEqnC2", "txtEqnC3"};
    for (int i = 0; i < 3; ++i) txtEqnC_[i] = Box(cnames[i], this);

    auto* g = new QGridLayout(this);
    g->addWidget(new QLabel("Eqn Number", this), 0, 0);
    g->addWidget(txtEqnNumber_, 0, 1);
    g->addWidget(new QLabel("Pipe for W", this), 1, 0);
    g->addWidget(txtEqnEquipW_, 1, 1);
    g->addWidget(new QLabel("Equip for P", this), 2, 0);
    g->addWidget(txtEqnEquipP_, 2, 1);
    g->addWidget(cboEqnPloc_, 2, 2);
    g->addWidget(new QLabel("Constants:", this), 0, 3);
    const char* ccaps[3] = {"C1", "C2", "C3"};
    for (int i = 0; i < 3; ++i) {
        g->addWidget(new QLabel(ccaps[i], this), i, 4);
        g->addWidget(txtEqnC_[i], i, 5);
    }

    for (QLineEdit* e :
         {txtEqnNumber_, txtEqnEquipW_, txtEqnEquipP_, txtEqnC_[0], txtEqnC_[1], txtEqnC_[2]})
        e->installEventFilter(this);
    connect(txtEqnNumber_, &QLineEdit::textChanged, this,
            [this](const QString& t) { setHelp_(NumberHint(t)); });
}

QString EqnFrame::NumberHint(const QString& text) const {
    double v = 0;
    try {
        v = Val(text.toStdString());
    } catch (...) {
        v = 0;
    }
    if (v == 1) return "Eqn 1: W = C1 + C2*W, with W=t/h, pipes only";
    if (v == 2) return "Eqn 2: P = C1 + C2*P, with P=kPag, equip only";
    if (v == 3) return "Eqn 3: P = C2*(1 - (W/C1)^C3), with W=t/h, P=kPaa";
    if (v == 4) return "Eqn 4: P = C2*(1 - (W/C1)^C3)^0.5, with W=t/h, P=kPaa";
    if (v == 5 && maxForm_ >= 5) return "Eqn 5: dP = C1 + C2*W^2, with P=kPa, W=t/h. Prod dP only";
    return kNumberPrompt;
}

bool EqnFrame::eventFilter(QObject* obj, QEvent* ev) {
    if (ev->type() == QEvent::FocusIn) {
        if (obj == txtEqnNumber_)
            setHelp_(NumberHint(txtEqnNumber_->text()));
        else if (obj == txtEqnEquipW_)
            setHelp_("Enter pipe number for flow (W).");
        else if (obj == txtEqnEquipP_)
            setHelp_("Enter equip number for pres (P).");
        else
            setHelp_(kConstHint);
    } else if (ev->type() == QEvent::FocusOut) {
        setHelp_({});
    }
    return QGroupBox::eventFilter(obj, ev);
}

void EqnFrame::Load(const EqnRec& eqn) {
    cboEqnPloc_->clear();
    cboEqnPloc_->addItems({"In/Top", "Out", "Tee"});
    txtEqnNumber_->setText(QString::number(eqn.Number));
    txtEqnEquipW_->setText(QString::fromStdString(eqn.EquipW));
    txtEqnEquipP_->setText(QString::fromStdString(eqn.EquipP));
    const double c[3] = {eqn.C1, eqn.C2, eqn.C3};
    for (int i = 0; i < 3; ++i) txtEqnC_[i]->setText(QString::fromStdString(PlainText(c[i])));
    cboEqnPloc_->setCurrentIndex(eqn.PLoc >= 0 && eqn.PLoc <= 2 ? eqn.PLoc : -1);
    loaded_.NoteAll(this);
}

std::vector<CheckSpec> EqnFrame::Checks() const {
    std::vector<CheckSpec> checks;
    checks.push_back({[this]() -> std::string {
        const std::string text = txtEqnNumber_->text().toStdString();
        if (TrimBlanks(text).empty()) return {};
        double x = 0;
        if (!ParseTypedNumber(text, x)) return InvalidInputMessage(text);
        const double n = RoundHalfEven(x);
        if (n < 0 || n > maxForm_) return kNumberPrompt;
        return {};
    }});
    checks.back().box = txtEqnNumber_->objectName();
    for (QLineEdit* e : txtEqnC_) {
        checks.push_back({[e] { return CheckNumberText(e->text().toStdString()); }});
        checks.back().box = e->objectName();
    }
    return checks;
}

void EqnFrame::Store(EqnRec& eqn) const {
    if (loaded_.Changed(txtEqnNumber_))
        eqn.Number = CInt(StrVal(txtEqnNumber_->text().toStdString()));
    if (loaded_.Changed(txtEqnEquipW_))
        eqn.EquipW = std::string(TrimSpaces(txtEqnEquipW_->text().toStdString()));
    if (loaded_.Changed(txtEqnEquipP_))
        eqn.EquipP = std::string(TrimSpaces(txtEqnEquipP_->text().toStdString()));
    double* c[3] = {&eqn.C1, &eqn.C2, &eqn.C3};
    for (int i = 0; i < 3; ++i)
        if (loaded_.Changed(txtEqnC_[i])) *c[i] = StrVal(txtEqnC_[i]->text().toStdString());
    if (loaded_.Changed(cboEqnPloc_)) eqn.PLoc = cboEqnPloc_->currentIndex();
}

}  // namespace nolv
