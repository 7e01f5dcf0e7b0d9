#include "ui/dialogs/databases/frm_kdata.h"

#include <QComboBox>
#include <QEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>
#include <vector>

#include "model/globals.h"
#include "platform/number_text.h"
#include "thermo/komp_db.h"
#include "ui/shared/center_form.h"
#include "ui/shared/help_page.h"

namespace nolv {

std::string KompSheetText(int32_t index, const KompRec& k) {
    struct Line {
        const char* label;
        float value;
    };
    const Line lines[] = {
        {"MW      = ", k.MW},        {"TFP(K)  = ", k.TFP},       {"TBP(K)  = ", k.TBP},
        {"TC (K)  = ", k.TC},        {"PC(kPaa)= ", k.PC},        {"VC(m3/kmol)= ", k.VC},
        {"ZC      = ", k.ZC},        {"Acc     = ", k.Acc},       {"StdLiqDen(kg/m3)= ", k.LDenStd},
        {"LiqDen(kg/m3)= ", k.LDen}, {"LiqDen T(K)  = ", k.TDen}, {"DipoleMoment = ", k.DIPM},
        {"CpA (kJ/ = ", k.CpA},      {"CpB  kmol= ", k.CpB},      {"CpC  K)  = ", k.CpC},
        {"CpD      = ", k.CpD},      {"CpE      = ", k.CpE},      {"ViscType = ", k.ViscType},
        {"ViscA(cP)= ", k.ViscA},    {"ViscB    = ", k.ViscB},    {"ViscC    = ", k.ViscC},
        {"ViscD    = ", k.ViscD},    {"HVap(J/mol) = ", k.HVap},  {"HFor(kJ/mol)= ", k.HFor},
        {"AntA(kPaa)= ", k.AntA},    {"AntB      = ", k.AntB},    {"AntC      = ", k.AntC},
        {"AntD      = ", k.AntD},    {"AntE      = ", k.AntE},    {"AntTMin(K)= ", k.AntTMin},
        {"AntTMax(K)= ", k.AntTMax}};
    std::string s = "Index  = " + IntText(index) + "\r\nNumber  = " + IntText(k.Number) +
                    "\r\nName    = " + k.Name.Trimmed() + "\r\nFormula = " + k.Formula.Trimmed();
    for (const Line& l : lines) s += "\r\n" + std::string(l.label) + GeneralText(l.value, 7);
    return s;
}

frmKData::frmKData(QWidget* owner) : QDialog(owner) {
    setObjectName("frmKData");
    setWindowTitle("Component Properties");
    SetHelpPage(this, "component_properties.html");

    auto* frame = new QGroupBox("Component", this);
    cboCompName = new QComboBox(frame);
    cboCompName->setObjectName("cboCompName");
    cboPseudoName = new QComboBox(frame);
    cboPseudoName->setObjectName("cboPseudoName");
    txtKomp = new QPlainTextEdit(frame);
    txtKomp->setObjectName("txtKomp");
    txtKomp->setReadOnly(true);
    txtKomp->setLineWrapMode(QPlainTextEdit::NoWrap);
    txtKomp->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    txtKomp->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    txtKomp->setFont(QFont("Liberation Mono", 8));
    cmdCancel = new QPushButton("Cancel", this);
    cmdCancel->setObjectName("cmdCancel");
    cmdCancel->setAutoDefault(false);
    lblHelp = new QLabel(
        "Values as held by the component database in the library folder (propa.lib); "
        "pseudo-components show their estimated set.",
        this);
    lblHelp->setObjectName("lblHelp");
    lblHelp->setWordWrap(true);

    auto* g = new QGridLayout(frame);
    g->addWidget(new QLabel("Database", frame), 0, 0);
    g->addWidget(cboCompName, 0, 1);
    g->addWidget(new QLabel("Psuedo", frame), 1, 0);
    g->addWidget(cboPseudoName, 1, 1);
    g->addWidget(new QLabel("Propeties", frame), 2, 0, Qt::AlignTop);
    g->addWidget(txtKomp, 2, 1);
    g->setColumnStretch(1, 1);
    auto* v = new QVBoxLayout(this);
    v->addWidget(frame);
    auto* bottom = new QHBoxLayout;
    bottom->addWidget(lblHelp, 1);
    bottom->addWidget(cmdCancel);
    v->addLayout(bottom);
    resize(440, 520);

    KompRec header;
    Komp_GetRecord(-1, header);
    if (header.Number > 0) {
        std::vector<std::string> names(static_cast<size_t>(header.Number));
        Komp_GetNames(names);
        for (const std::string& n : names) cboCompName->addItem(QString::fromStdString(n));
        cboCompName->setCurrentIndex(0);
    }
    for (const PseudoRec& p : gPseudo)
        cboPseudoName->addItem(QString::fromStdString(p.Calc.Name.str()));
    cboPseudoName->setCurrentIndex(0);

    connect(cboCompName, &QComboBox::currentIndexChanged, this,
            [this](int i) { KDataShowComp(i, 0); });
    connect(cboPseudoName, &QComboBox::currentIndexChanged, this,
            [this](int i) { KDataShowComp(0, i); });
    connect(cmdCancel, &QPushButton::clicked, this, &QDialog::reject);
    cboCompName->installEventFilter(this);
    cboPseudoName->installEventFilter(this);
    CenterForm(this, MainForm());
}

bool frmKData::eventFilter(QObject* obj, QEvent* e) {
    // The sheet belongs to the list last chosen from: entering one list resets the other.
    if (e->type() == QEvent::FocusIn) {
        if (obj == cboCompName && cboPseudoName->currentIndex() != 0)
            cboPseudoName->setCurrentIndex(0);
        if (obj == cboPseudoName && cboCompName->currentIndex() != 0)
            cboCompName->setCurrentIndex(0);
    }
    return QDialog::eventFilter(obj, e);
}

void frmKData::KDataShowComp(int d, int p) {
    if (d < 1 && p < 1) {
        txtKomp->setPlainText({});
        return;
    }
    const int32_t r = d > 0 ? d + 1 : 9000 + p;
    KompRec k;
    Komp_GetRecord(r, k);
    // The text box shows CR LF as one line break.
    QString text = QString::fromStdString(KompSheetText(r, k));
    text.replace("\r\n", "\n");
    txtKomp->setPlainText(text);
    txtKomp->repaint();
}

}  // namespace nolv
