#include "ui/dialogs/tools/frm_flow_convert.h"

#include <QComboBox>
#include <QEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>
#include <algorithm>
#include <cmath>
#include <tuple>

#include "model/globals.h"
#include "model/pipe_phase.h"
#include "model/pipe_rec.h"
#include "platform/host.h"
#include "platform/number_text.h"
#include "shared/case_text.h"
#include "shared/input_check.h"
#include "shared/model_step.h"
#include "shared/units.h"
#include "ui/dialogs/lines/frm_line.h"
#include "ui/shared/center_form.h"
#include "ui/shared/field_name.h"
#include "ui/shared/help_page.h"
#include "ui/shared/qt_text.h"
#include "ui/shared/shown_results.h"
#include "ui/shared/tab_strip.h"

namespace nolv {

namespace {

const QStringList kDenUnits = {"kg/m3", "lb/ft3"};
const QStringList kMassUnits = {"kg/h", "t/h", "t/d", "lb/h", "klb/h", "klb/d"};
const QStringList kVapStdUnits = {"Nm3/h", "kNm3/d", "Sm3/h",     "kSm3/d",
                                  "SCFM",  "SCFH",   "10^3 SCFD", "MMSCFD"};
const QStringList kLiqVolUnits = {"m3/s", "m3/min", "m3/h",    "m3/d",  "USGPM",
                                  "bpd",  "ft3/s",  "ft3/min", "ft3/h", "ft3/d"};

constexpr char kFmtFlow[] = "###,###,###,##0.0########";
constexpr char kFmtTransfer[] = "###,###,###,##0.0#####";
constexpr char kFmtLF[] = "0.0#####";

const char kNeedMw[] = "Error! Vapor mole weight required for volume units.";
const char kNeedDen[] = "Error! Liquid density required for volume units.";
const char kDirection[] = "Error! Liquid and vapor flow in different direction.";

// The number the leading characters form, only ever compared with 0.
double Lead(const std::string& text) {
    // A number too large to hold is still not zero.
    return ModelStepValue(kQuietStep, 1.0, [&] { return Val(text); });
}

// A box's number: blank reads 0, anything that is not one number is no value.
bool BoxNumber(const std::string& text, double& x) {
    if (TrimBlanks(text).empty()) {
        x = 0;
        return true;
    }
    return ParseTypedNumber(text, x);
}

bool IsVolume(const std::string& unit, bool vapour) {
    return (vapour ? kVapStdUnits : kLiqVolUnits).contains(Q(unit));
}

}  // namespace

frmFlow::frmFlow(int index, FlowTotTarget& target, QWidget* parent)
    : QDialog(parent), target_(target) {
    setObjectName("frmFlow");
    setWindowTitle("Flow Conversion");
    SetHelpPage(this, "flow_conversion.html");
    BuildLayout();
    const PipeRec& line = gPipe.at(static_cast<size_t>(index));
    const LineStart start = LineStartValues(line);
    txtVapMw_->setText(Q(ShortestText(start.vapMw)));
    txtLiqDen_->setText(Q(ShortestText(start.liqDen)));
    Load();
    // The line's flow: as its dialog's box gives it now, else as its last run found it.
    double flow = 0;
    bool known = false;
    const std::string typed(TrimBlanks(GetCaseData(target_.FlowTotText(), 1)));
    const double f = FlowUnitFactor(target_.FlowTotUnit(), 0);
    if (target_.FlowTotVisible() && f != 0 && ParseTypedNumber(typed, flow)) {
        flow /= f;
        known = true;
    } else if (ResultsShown()) {
        flow = line.Tot.Flow.Calc;
        known = true;
    }
    if (known && start.lfKnown && flow != 0) StartFlows(flow, start.lf);
}

void frmFlow::StartFlows(double flow, double lf) {
    for (auto [box, combo, part] : {std::tuple{txtFlowVap_, cboUnitsFlowVap_, (1 - lf) * flow},
                                    std::tuple{txtFlowLiq_, cboUnitsFlowLiq_, lf * flow}}) {
        const double f = FlowUnitFactor(remembered_.value(combo->objectName()), 0);
        if (part == 0 || f == 0 || !std::isfinite(part * f)) continue;  // "0" as loaded
        box->setText(Q(FormatPatternDigits(part * f, kFmtFlow, 9)));
    }
}

LineStart LineStartValues(const PipeRec& line) {
    // The line's ends as a run takes them: a flash of the line in its fluid dialog is there
    // before any run has averaged it.
    PipeRec ends = line;
    if (ends.OutIn != 0) PipeOutletAsInlet(ends);
    PipePhaseAverages(ends);
    LineStart s{ends.Vap.MWAvg > 0 ? ends.Vap.MWAvg : line.Vap.MWAvg,
                ends.Liq.DenAvg > 0 ? ends.Liq.DenAvg : line.Liq.DenAvg};
    // The ends tell the phases where they give a property of one; else the last run does.
    if (ends.Vap.MWAvg > 0 || ends.Liq.DenAvg > 0) {
        s.lf = ends.LFAvg;
        s.lfKnown = true;
    } else if (ResultsShown()) {
        s.lf = line.LFAvg;
        s.lfKnown = true;
    }
    s.lf = std::clamp(s.lf, 0.0, 1.0);
    return s;
}

std::string frmFlow::Text(const QLineEdit* e) const {
    return Std(e->text());
}

void frmFlow::BuildLayout() {
    setFont(QFont("Arial", 8));
    auto box = [this](const char* name, QWidget* parent) {
        auto* e = new QLineEdit(parent);
        e->setObjectName(name);
        e->setMinimumWidth(120);
        return e;
    };
    auto combo = [](const char* name, const QStringList& units, QWidget* parent) {
        auto* c = new QComboBox(parent);
        c->setObjectName(name);
        QSignalBlocker b(c);
        c->addItems(units);
        c->setCurrentIndex(-1);
        return c;
    };
    auto* v = new QVBoxLayout(this);
    auto* props = new QGroupBox("Properties", this);
    auto* pg = new QGridLayout(props);
    pg->addWidget(new QLabel("Vapor Mole Weight", props), 0, 0);
    txtVapMw_ = box("txtVapMw", props);
    pg->addWidget(txtVapMw_, 0, 1);
    pg->addWidget(new QLabel("Liquid Density", props), 1, 0);
    txtLiqDen_ = box("txtLiqDen", props);
    pg->addWidget(txtLiqDen_, 1, 1);
    cboUnitsDen_ = combo("cboUnitsDen", kDenUnits, props);
    pg->addWidget(cboUnitsDen_, 1, 2);
    v->addWidget(props);

    auto* flows = new QGroupBox("Flow rates", this);
    auto* fg = new QGridLayout(flows);
    fg->addWidget(new QLabel("Vapor", flows), 0, 0);
    txtFlowVap_ = box("txtFlowVap", flows);
    fg->addWidget(txtFlowVap_, 0, 1);
    cboUnitsFlowVap_ = combo("cboUnitsFlowVap",
                             kMassUnits + QStringList{"Nm3/h", "kNm3/d", "Sm3/h", "kSm3/d", "SCFM",
                                                      "SCFH", "10^3 SCFD", "MMSCFD"},
                             flows);
    fg->addWidget(cboUnitsFlowVap_, 0, 2);
    fg->addWidget(new QLabel("Liquid", flows), 1, 0);
    txtFlowLiq_ = box("txtFlowLiq", flows);
    fg->addWidget(txtFlowLiq_, 1, 1);
    cboUnitsFlowLiq_ = combo("cboUnitsFlowLiq", kMassUnits + kLiqVolUnits, flows);
    fg->addWidget(cboUnitsFlowLiq_, 1, 2);
    fg->addWidget(new QLabel("(hit \"Sum\" to update Total Flow and LF)", flows), 2, 0, 1, 3);
    fg->addWidget(new QLabel("Total ", flows), 3, 0);
    txtFlow_ = box("txtFlow", flows);
    fg->addWidget(txtFlow_, 3, 1);
    cboUnitsFlow_ = combo("cboUnitsFlow", kMassUnits, flows);
    fg->addWidget(cboUnitsFlow_, 3, 2);
    fg->addWidget(new QLabel("Liquid fraction\n(wt fraction)", flows), 4, 0);
    txtLF_ = box("txtLF", flows);
    fg->addWidget(txtLF_, 4, 1);
    fg->addWidget(new QLabel("(hit \"Transfer\" to store Total Flow)", flows), 5, 0, 1, 3);
    v->addWidget(flows);

    auto* buttons = new QHBoxLayout;
    for (auto [name, caption] : {std::pair{"cmdSum", "Sum"}, std::pair{"cmdTransfer", "Transfer"},
                                 std::pair{"cmdCancel", "Cancel"}}) {
        auto* b = new QPushButton(caption, this);
        b->setObjectName(name);
        b->setAutoDefault(false);
        buttons->addWidget(b);
    }
    v->addLayout(buttons);
    lblHelp_ = new QLabel(this);
    lblHelp_->setObjectName("lblHelp");
    lblHelp_->setFrameShape(QFrame::Panel);
    lblHelp_->setFrameShadow(QFrame::Sunken);
    lblHelp_->setMinimumHeight(20);
    lblHelp_->setWordWrap(true);
    v->addWidget(lblHelp_);
    setFixedSize(sizeHint().expandedTo(QSize(360, 0)));

    for (QWidget* w : findChildren<QWidget*>()) w->installEventFilter(this);
    connect(findChild<QPushButton*>("cmdSum"), &QPushButton::clicked, this, [this] { Sum(); });
    connect(findChild<QPushButton*>("cmdTransfer"), &QPushButton::clicked, this,
            [this] { Transfer(); });
    connect(findChild<QPushButton*>("cmdCancel"), &QPushButton::clicked, this, &QDialog::reject);
}

void frmFlow::Load() {
    CenterForm(this, MainForm());
    remembered_["cboUnitsDen"] = "kg/m3";
    remembered_["cboUnitsFlowVap"] = "t/h";
    remembered_["cboUnitsFlowLiq"] = "t/h";
    remembered_["cboUnitsFlow"] = "t/h";
    connect(cboUnitsDen_, &QComboBox::currentIndexChanged, this, [this] { OnDensityUnit(); });
    connect(cboUnitsFlow_, &QComboBox::currentIndexChanged, this, [this] { OnTotalUnit(); });
    connect(cboUnitsFlowVap_, &QComboBox::currentIndexChanged, this, [this] { OnPhaseUnit(true); });
    connect(cboUnitsFlowLiq_, &QComboBox::currentIndexChanged, this,
            [this] { OnPhaseUnit(false); });
    // A display unit the list does not offer selects the unit the box is in, so a number is
    // never shown without its unit.
    auto select = [this](QComboBox* c, const std::string& unit) {
        int i = ComboFindText(c, Q(unit), -1);
        if (i < 0) i = c->findText(Q(remembered_.value(c->objectName())));
        c->setCurrentIndex(i);
    };
    select(cboUnitsDen_, UnitsDen);
    txtFlowVap_->setText("0");
    select(cboUnitsFlowVap_, UnitsFlow);
    txtFlowLiq_->setText("0");
    select(cboUnitsFlowLiq_, UnitsFlow);
    select(cboUnitsFlow_, UnitsFlow);
    lblHelp_->setText("Select units, fill in data and hit 'Sum' to update.");
}

bool frmFlow::Refused(const std::string& msg, const QWidget* box) {
    lblHelp_->setText(Q(msg));
    if (msg.empty()) return false;
    host().MsgBox(NamedMessage(msg, box));
    return true;
}

void frmFlow::Revert(QComboBox* combo) {
    QSignalBlocker b(combo);
    combo->setCurrentIndex(combo->findText(Q(remembered_.value(combo->objectName()))));
}

double frmFlow::LiqDensityKg() const {
    double x = 0;
    if (!BoxNumber(Text(txtLiqDen_), x)) return 0;
    const double f = UnitFactor(remembered_.value("cboUnitsDen"));
    return f == 0 ? 0 : x * UnitFactor("kg/m3") / f;
}

void frmFlow::OnDensityUnit() {
    const std::string to = Std(cboUnitsDen_->currentText());
    const std::string from = remembered_.value("cboUnitsDen");
    if (Lead(Text(txtLiqDen_)) == 0) {
        txtLiqDen_->setText("0");
        remembered_["cboUnitsDen"] = to;
        return;
    }
    if (Refused(CheckInput("Valve", "Cv", Text(txtLiqDen_)), txtLiqDen_))
        return Revert(cboUnitsDen_);
    double x = 0;
    const double fFrom = UnitFactor(from), fTo = UnitFactor(to);
    if (!BoxNumber(Text(txtLiqDen_), x) || fFrom == 0 || fTo == 0) return Revert(cboUnitsDen_);
    txtLiqDen_->setText(Q(FormatPattern(x * fTo / fFrom, kFmtFlow)));
    remembered_["cboUnitsDen"] = to;
}

void frmFlow::OnTotalUnit() {
    const std::string to = Std(cboUnitsFlow_->currentText());
    const std::string from = remembered_.value("cboUnitsFlow");
    if (Refused(CheckInput("Flow", to, Text(txtFlow_)), txtFlow_)) return Revert(cboUnitsFlow_);
    if (!TrimBlanks(Text(txtFlow_)).empty()) {
        double x = 0;
        const double fFrom = FlowUnitFactor(from, 0), fTo = FlowUnitFactor(to, 0);
        if (!BoxNumber(Text(txtFlow_), x) || fFrom == 0 || fTo == 0) return Revert(cboUnitsFlow_);
        txtFlow_->setText(Q(FormatPattern(x * fTo / fFrom, kFmtFlow)));
    }
    remembered_["cboUnitsFlow"] = to;
}

void frmFlow::OnPhaseUnit(bool vapour) {
    QComboBox* combo = vapour ? cboUnitsFlowVap_ : cboUnitsFlowLiq_;
    QLineEdit* flow = vapour ? txtFlowVap_ : txtFlowLiq_;
    const std::string to = Std(combo->currentText());
    const std::string from = remembered_.value(combo->objectName());
    if (Lead(Text(flow)) != 0) {
        // A mass unit to a mass unit needs no property, so a property box is only checked
        // when a volume unit uses it.
        const bool volume = IsVolume(from, vapour) || IsVolume(to, vapour);
        QLineEdit* prop = vapour ? txtVapMw_ : txtLiqDen_;
        if (volume && Refused(CheckInput("Valve", "Cv", Text(prop)), prop)) return Revert(combo);
        if (Refused(CheckInput("Flow", to, Text(flow)), flow)) return Revert(combo);
        double basis = 0;
        if (vapour)
            BoxNumber(Text(txtVapMw_), basis);
        else
            basis = LiqDensityKg();
        // Without the property a volume unit cannot be converted; relabelling the number
        // would silently change the flow.
        if (volume && !(basis > 0)) {
            Refused(vapour ? kNeedMw : kNeedDen);
            return Revert(combo);
        }
        double x = 0;
        const double fFrom = FlowUnitFactor(from, basis), fTo = FlowUnitFactor(to, basis);
        if (!BoxNumber(Text(flow), x) || fFrom == 0 || fTo == 0) return Revert(combo);
        if (!vapour) {
            double v = 0;
            if (ParseTypedNumber(Text(txtFlowVap_), v) && ((v > 0 && x < 0) || (v < 0 && x > 0)))
                Refused(kDirection);
        }
        flow->setText(Q(FormatPattern(x * fTo / fFrom, kFmtFlow)));
    }
    remembered_[combo->objectName()] = to;
    if (IsVolume(to, vapour))
        lblHelp_->setText(vapour ? "Converted using supplied vapor mole weight."
                                 : "Converted using supplied liquid density.");
    else
        lblHelp_->setText({});
}

bool frmFlow::Sum() {
    const std::string total = remembered_.value("cboUnitsFlow");
    double V = 0, L = 0, vNum = 0;
    bool vIsNum = false;
    // One phase: its checks, then its part of the total in the total's unit.
    auto part = [&](bool vapour, double& out) -> bool {
        QLineEdit* flow = vapour ? txtFlowVap_ : txtFlowLiq_;
        const std::string unit = remembered_.value(vapour ? "cboUnitsFlowVap" : "cboUnitsFlowLiq");
        if (Lead(Text(flow)) == 0) return true;
        const bool volume = IsVolume(unit, vapour);
        if (volume && Refused(CheckInput("Valve", "Cv", Text(vapour ? txtVapMw_ : txtLiqDen_)),
                              vapour ? txtVapMw_ : txtLiqDen_))
            return false;
        if (Refused(CheckInput("Flow", unit, Text(flow)), flow)) return false;
        double x = 0;
        if (!vapour) {
            if (ParseTypedNumber(Text(flow), x) && vIsNum &&
                ((vNum > 0 && x < 0) || (vNum < 0 && x > 0)))
                return !Refused(kDirection);
        }
        double basis = 0;
        if (vapour)
            BoxNumber(Text(txtVapMw_), basis);
        else
            basis = LiqDensityKg();
        if (volume && !(basis > 0)) return !Refused(vapour ? kNeedMw : kNeedDen);
        const double fFrom = FlowUnitFactor(unit, basis), fTo = FlowUnitFactor(total, basis);
        if (BoxNumber(Text(flow), x) && fFrom != 0) out = x * fTo / fFrom;
        return true;
    };
    vIsNum = ParseTypedNumber(Text(txtFlowVap_), vNum);
    if (!part(true, V) || !part(false, L)) return false;
    txtFlow_->setText(Q(FormatPattern(V + L, kFmtFlow)));
    if (V + L != 0) txtLF_->setText(Q(FormatPattern(L / (L + V), kFmtLF)));
    lblHelp_->setText("Hit 'Transfer' to copy result to previous form.");
    return true;
}

bool frmFlow::Transfer() {
    // A refused sum would leave an older total in the box: nothing is handed over then.
    if (!Sum()) return false;
    const std::string total = remembered_.value("cboUnitsFlow");
    if (Refused(CheckInput("Flow", total, Text(txtFlow_)))) return false;
    if (target_.FlowTotVisible()) {
        double x = 0;
        const double fFrom = FlowUnitFactor(total, 0),
                     fTo = FlowUnitFactor(target_.FlowTotUnit(), 0);
        if (BoxNumber(Text(txtFlow_), x) && fFrom != 0 && fTo != 0)
            target_.SetFlowTotText(FormatPattern(x * fTo / fFrom, kFmtTransfer));
    }
    accept();
    return true;
}

bool frmFlow::eventFilter(QObject* obj, QEvent* ev) {
    if (ev->type() == QEvent::KeyPress && static_cast<QKeyEvent*>(ev)->key() == Qt::Key_Escape) {
        reject();
        return true;
    }
    return QDialog::eventFilter(obj, ev);
}

}  // namespace nolv
