#include "ui/dialogs/tools/frm_two_phase.h"

#include <QComboBox>
#include <QEvent>
#include <QFocusEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>
#include <algorithm>
#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "hydraulics/models/flow_common.h"
#include "hydraulics/solver/input_bounds.h"
#include "model/globals.h"
#include "model/input_domain.h"
#include "model/pipe_rec.h"
#include "platform/host.h"
#include "platform/kept_value.h"
#include "platform/number_text.h"
#include "platform/rt_error.h"
#include "shared/case_text.h"
#include "shared/format_num.h"
#include "shared/model_step.h"
#include "shared/unit_convert.h"
#include "shared/units.h"
#include "ui/dialogs/lines/equip_dialog.h"
#include "ui/dialogs/tools/print_form.h"
#include "ui/shared/center_form.h"
#include "ui/shared/field_name.h"
#include "ui/shared/help_page.h"
#include "ui/shared/qt_text.h"
#include "ui/shared/shown_results.h"
#include "ui/shared/tab_strip.h"

namespace nolv {

namespace {

constexpr char kFmtDrop[] = "#0.0#######";
constexpr char kFmtDenLoad[] = "#0.0#######";
constexpr char kFmtDen[] = "########0.0##########";
constexpr char kFmtRe[] = "#,##0";
constexpr char kFmtFactor[] = "#,##0.0#######";
constexpr char kFmtFraction[] = "0.0#########";

const char* const kDensityLabels[] = {"lblDenElev", "lblTotalDen", "lblDenAmb"};

// A value label: framed, like a read-only box.
QLabel* Value(const char* name, QWidget* parent) {
    auto* l = new QLabel(parent);
    l->setObjectName(name);
    l->setFrameShape(QFrame::Panel);
    l->setFrameShadow(QFrame::Sunken);
    l->setMinimumWidth(110);
    l->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    return l;
}

// Each ";" entry empty, "N" or a number, as the run reads one value for every case of omega
// and the vapour pressure (no code letter, which it would read as 0); the message of the first
// that is not.
std::string CheckOneValueText(const std::string& text) {
    return CheckCaseText(text, "");
}

}  // namespace

frm2PC::frm2PC(int index, QWidget* parent) : QDialog(parent), index_(index) {
    setObjectName("frm2PC");
    setWindowTitle("Miscellaneous Input/Results");
    SetHelpPage(this, "line_results.html");
    BuildLayout();
    Load();
}

void frm2PC::BuildLayout() {
    setFont(QFont("Arial", 8));
    auto* v = new QVBoxLayout(this);
    auto* top = new QHBoxLayout;
    top->addWidget(new QLabel(" Number ", this));
    auto* number = new QLabel(this);
    number->setObjectName("lblNumber");
    top->addWidget(number, 1);
    v->addLayout(top);

    auto row = [](QGridLayout* g, int r, const QString& caption, QWidget* value,
                  QWidget* unit = nullptr) {
        QWidget* parent = value->parentWidget();
        g->addWidget(new QLabel(caption, parent), r, 0);
        g->addWidget(value, r, 1);
        if (unit) g->addWidget(unit, r, 2);
    };

    // General.
    auto* general = new QWidget;
    general->setObjectName("fraTab0");
    {
        auto* gv = new QVBoxLayout(general);
        auto* dp = new QGroupBox("Pressure drop", general);
        auto* g = new QGridLayout(dp);
        row(g, 0, "Method used", Value("lblMethoddPUsed", dp));
        g->addWidget(new QLabel("Default:", dp), 1, 0);
        row(g, 2, "2 Phase", Value("lblMethoddP2P", dp));
        row(g, 3, "Gas", Value("lblMethoddPGas", dp));
        auto* units = new QLabel(dp);
        units->setObjectName("lbldPUnits");
        g->addWidget(units, 4, 2);
        row(g, 5, "dP : Elevation", Value("lbldPElev", dp));
        row(g, 6, "Friction  ", Value("lbldPFric", dp));
        row(g, 7, "Acceleration  ", Value("lbldPAccel", dp));
        row(g, 8, "Overall", Value("lbldPTotal", dp));
        gv->addWidget(dp);
        auto* elev = new QGroupBox("Elevation", general);
        auto* eg = new QGridLayout(elev);
        row(eg, 0, "Method", Value("lblMethodDenElev", elev));
        auto* denUnits = new QLabel(elev);
        denUnits->setObjectName("lblDenUnits");
        row(eg, 1, "Density", Value("lblDenElev", elev), denUnits);
        gv->addWidget(elev);
        gv->addStretch(1);
    }
    // Dukler.
    auto* dukler = new QWidget;
    dukler->setObjectName("fraTab1");
    {
        auto* dv = new QVBoxLayout(dukler);
        auto* box = new QGroupBox("Homogeneous/Dukler/Beggs Results", dukler);
        auto* g = new QGridLayout(box);
        cboUnitsDen_ = new QComboBox(box);
        cboUnitsDen_->setObjectName("cboUnitsDen");
        {
            QSignalBlocker b(cboUnitsDen_);
            cboUnitsDen_->addItems({"kg/m3", "lb/ft3"});
            cboUnitsDen_->setCurrentIndex(-1);
        }
        g->addWidget(cboUnitsDen_, 0, 2);
        row(g, 1, "Density no slip", Value("lblTotalDen", box));
        row(g, 2, "Viscosity no slip", Value("lblTotalVisc", box), new QLabel("cP", box));
        row(g, 3, "Liq vol frac", Value("lblTotalLVF", box));
        row(g, 4, "Liq hold up", Value("lblDuklerHLD", box));
        row(g, 5, "Re", Value("lblTotalRe", box));
        row(g, 6, "f no slip", Value("lblTotalF", box));
        row(g, 7, "f ns turbulent", Value("lblTotalFT", box));
        row(g, 8, "ftp / fns", Value("lblDuklerA", box));
        row(g, 9, "Dentp/Denns", Value("lblDuklerB", box));
        row(g, 10, "Atm density", Value("lblDenAmb", box));
        dv->addWidget(box);
        dv->addStretch(1);
    }
    // Lockhart.
    auto* lockhart = new QWidget;
    lockhart->setObjectName("fraTab2");
    {
        auto* lv = new QVBoxLayout(lockhart);
        auto* box = new QGroupBox("Lockhart-M/Chenoweth-M Results", lockhart);
        auto* g = new QGridLayout(box);
        g->addWidget(new QLabel("Liquid :", box), 0, 0);
        row(g, 1, "Re  ", Value("lblLiqRe", box));
        row(g, 2, "f   ", Value("lblLiqF", box));
        row(g, 3, "Psi or Psi^2", Value("lblLiqPsi", box));
        g->addWidget(new QLabel("Vapor :", box), 4, 0);
        row(g, 5, "Re  ", Value("lblVapRe", box));
        row(g, 6, "f   ", Value("lblVapF", box));
        row(g, 7, "Psi^2", Value("lblVapPsi", box));
        row(g, 8, "X factor", Value("lblX", box));
        row(g, 9, "Liq hold up", Value("lblLiqHLD", box));
        lv->addWidget(box);
        lv->addStretch(1);
    }
    // Omega.
    auto* omega = new QWidget;
    omega->setObjectName("fraTab3");
    {
        auto* ov = new QVBoxLayout(omega);
        auto* box = new QGroupBox("HEM Omega", omega);
        auto* g = new QGridLayout(box);
        g->addWidget(new QLabel(" Input", box), 0, 1);
        g->addWidget(new QLabel(" Calculated", box), 0, 2);
        txtOmegaInput_ = new QLineEdit(box);
        txtOmegaInput_->setObjectName("txtOmegaInput");
        txtPresSatInput_ = new QLineEdit(box);
        txtPresSatInput_->setObjectName("txtPresSatInput");
        g->addWidget(new QLabel("Omega", box), 1, 0);
        g->addWidget(txtOmegaInput_, 1, 1);
        g->addWidget(Value("lblOmegaCalc", box), 1, 2);
        g->addWidget(new QLabel("Vapour pres", box), 2, 0);
        g->addWidget(txtPresSatInput_, 2, 1);
        g->addWidget(Value("lblPresSatCalc", box), 2, 2);
        auto* pu = new QLabel(box);
        pu->setObjectName("lblPUnits");
        g->addWidget(pu, 2, 3);
        g->addWidget(new QLabel("Rs", box), 3, 0);
        g->addWidget(Value("lblRs", box), 3, 2);
        g->addWidget(new QLabel("Yw", box), 4, 0);
        g->addWidget(Value("lblYw", box), 4, 2);
        ov->addWidget(box);
        ov->addStretch(1);
    }
    // The pages scroll where the screen is too low for them (a laptop at a large scale).
    auto* body = new BodyScrollArea(this);
    body->setObjectName("scrBody");
    body->SetBody(TabStrip_Create(this, 150, 420, 3990, 4275,
                                  {"General", "Dukler", "Lockhart", "Omega"},
                                  {general, dukler, lockhart, omega}, 0));
    v->addWidget(body, 1);

    auto* buttons = new QHBoxLayout;
    auto* ok = new QPushButton("OK", this);
    ok->setObjectName("cmdOK");
    auto* cancel = new QPushButton("Cancel", this);
    cancel->setObjectName("cmdCancel");
    for (QPushButton* b : {ok, cancel}) b->setAutoDefault(false);
    buttons->addStretch(1);
    buttons->addWidget(ok);
    buttons->addWidget(cancel);
    buttons->addStretch(1);
    v->addLayout(buttons);
    lblHelp_ = new QLabel(this);
    lblHelp_->setObjectName("lblHelp");
    lblHelp_->setFrameShape(QFrame::Panel);
    lblHelp_->setFrameShadow(QFrame::Sunken);
    lblHelp_->setMinimumHeight(20);
    lblHelp_->setWordWrap(true);
    v->addWidget(lblHelp_);

    // The form sees every key before its controls.
    for (QWidget* w : findChildren<QWidget*>()) w->installEventFilter(this);
    connect(ok, &QPushButton::clicked, this, [this] { TryOK(); });
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(cboUnitsDen_, &QComboBox::currentIndexChanged, this, [this] { OnDensityUnit(); });
}

void frm2PC::SetHelp(const QString& text) {
    lblHelp_->setText(text);
}

void frm2PC::Load() {
    CenterForm(this, MainForm());
    const PipeRec& r = gPipe.at(static_cast<size_t>(index_));
    auto set = [this](const char* name, const std::string& text) {
        if (auto* l = findChild<QLabel*>(name)) l->setText(Q(text));
    };
    // What the last run calculated: nothing while its results are withdrawn.
    auto result = [&set](const char* name, const std::string& text) {
        set(name, ResultText(text));
    };
    // Each step on its own: one that fails leaves its label and the rest still load.
    auto step = [](auto&& fn) { ModelStep(kQuietStep, fn); };
    const double w = r.Tot.Flow.Calc;
    const double s = w > 0 ? 1.0 : (w < 0 ? -1.0 : 0.0);
    set("lbldPUnits", UnitsPres);
    auto drop = [&](const char* name, double kpa) {
        step([&] {
            const double f = UnitFactor("kPag");
            result(name, BoxFigure(f == 0 ? 0 : s * kpa * UnitFactor(UnitsPres) / f, kFmtDrop));
        });
    };
    drop("lbldPElev", r.DPElev);
    drop("lbldPFric", r.DPFric);
    drop("lbldPAccel", r.DPAccel);
    drop("lbldPTotal", r.PresIn - r.PresOut);
    step([&] { result("lblTotalDen", BoxFigure(r.Tot.DenAvg, kFmtDenLoad)); });
    step([&] { result("lblDenElev", BoxFigure(r.Tot.DenElev, kFmtDenLoad)); });
    step([&] { result("lblDenAmb", BoxFigure(r.Geom.DAmb, kFmtDenLoad)); });
    set("lblDenUnits", denUnit_);
    if (UnitsDen == "kg/m3") cboUnitsDen_->setCurrentIndex(0);
    if (UnitsDen == "lb/ft3") cboUnitsDen_->setCurrentIndex(1);

    step([&] { result("lblTotalVisc", BoxFigure(r.Tot.Visc, "#,##0.0#####")); });
    step([&] {
        result("lblTotalLVF", BoxFigure(LVF(r.LFAvg, r.Vap.DenAvg, r.Liq.DenAvg), kFmtFraction));
    });
    step([&] { result("lblDuklerHLD", BoxFigure(r.Tot.Hup, kFmtFraction)); });
    step([&] { result("lblTotalRe", BoxFigure(r.Re, kFmtRe)); });
    step([&] { result("lblTotalF", BoxFigure(r.Geom.F, kFmtFactor)); });
    step([&] { result("lblTotalFT", BoxFigure(r.Geom.FT, kFmtFactor)); });
    step([&] { result("lblDuklerA", BoxFigure(r.Geom.DukF, kFmtFactor)); });
    step([&] { result("lblDuklerB", BoxFigure(r.Geom.DukDen, kFmtFactor)); });
    step([&] { result("lblLiqRe", BoxFigure(r.Liq.LMRe, kFmtRe)); });
    step([&] { result("lblLiqF", BoxFigure(r.Liq.LMF, kFmtFactor)); });
    step([&] { result("lblLiqPsi", BoxFigure(r.Liq.LMPsi, kFmtFactor)); });
    step([&] { result("lblVapRe", BoxFigure(r.Vap.LMRe, kFmtRe)); });
    step([&] { result("lblVapF", BoxFigure(r.Vap.LMF, kFmtFactor)); });
    step([&] { result("lblVapPsi", BoxFigure(r.Vap.LMPsi2, kFmtFactor)); });
    step([&] { result("lblX", BoxFigure(r.Geom.LMX, kFmtFactor)); });
    step([&] { result("lblLiqHLD", BoxFigure(r.Tot.Hup, kFmtFactor)); });

    set("lblPUnits", UnitsPres);
    // A text that cannot be shown in the display unit stays as stored rather than be lost.
    txtPresSatInput_->setText(
        Q(ConvertUnitsText(r.Psat.Input, "kPag", UnitsPres, 6).value_or(r.Psat.Input)));
    step([&] {
        result("lblPresSatCalc", ConvertShown(r.Psat.Calc, "kPag", UnitsPres).value_or(""));
    });
    // A single number is shown by the pattern unless that would change the value OK stores.
    txtOmegaInput_->setText(Q(PatternText(r.Omega.Input, "0.0##")));
    step([&] { result("lblOmegaCalc", BoxFigure(r.Omega.Calc, "0.0##")); });
    step([&] { result("lblRs", BoxFigure(r.Rs, "0.0##")); });
    step([&] { result("lblYw", BoxFigure(r.Yw, "0.0###")); });

    set("lblNumber", " " + r.Number);
    result("lblMethoddPUsed", r.MTP);
    set("lblMethoddP2P", MethodTwoPhaseFlow);
    set("lblMethoddPGas", MethodCompFlow);
    set("lblMethodDenElev", MethodDenElev);
    if (!cboUnitsDen_->currentText().isEmpty()) denUnit_ = Std(cboUnitsDen_->currentText());
}

void frm2PC::OnDensityUnit() {
    const std::string to = Std(cboUnitsDen_->currentText());
    try {
        const double fOld = UnitFactor(denUnit_), fNew = UnitFactor(to);
        if (fOld == 0 || fNew == 0) Raise(kErrInvalidCall);
        for (const char* name : kDensityLabels) {
            auto* l = findChild<QLabel*>(name);
            const std::string text = Std(l->text());
            if (TrimBlanks(text).empty()) continue;
            double x = 0;
            if (!ParseNumber(text, x)) Raise(kErrTypeMismatch);
            l->setText(Q(BoxFigure(x * fNew / fOld, kFmtDen)));
        }
    } catch (const RtError& e) {
        SetHelp(Q("Error = " + IntText(e.number()) + " : " + e.description()));
    }
    denUnit_ = to;
    findChild<QLabel*>("lblDenUnits")->setText(Q(to));
}

bool frm2PC::TryOK() {
    const std::string omega = Std(txtOmegaInput_->text());
    const std::string psat = Std(txtPresSatInput_->text());
    for (QLineEdit* box : {txtOmegaInput_, txtPresSatInput_}) {
        const std::string msg = CheckOneValueText(Std(box->text()));
        if (msg.empty()) continue;
        SetHelp(Q(msg));
        host().MsgBox(NamedMessage(msg, box));
        return false;
    }
    const std::optional<std::string> o = ConvertNumText(omega, 0);
    const std::optional<std::string> p = ConvertUnitsText(psat, UnitsPres, "kPag", 0);
    // A failed conversion stores nothing: an empty text would erase the user's value.
    if (!o || !p) {
        SetHelp("Error in OK = conversion of the inputs failed.");
        return false;
    }
    if (!InputsAsTheRunTakesThem(*o, *p)) return false;
    if (!TrimBlanks(psat).empty()) host().MsgBox("Subcooled choked flow will not converge.");
    PipeRec& r = gPipe.at(static_cast<size_t>(index_));
    if (r.Omega.Input != *o || r.Psat.Input != *p) {
        r.Omega.Input = *o;
        r.Psat.Input = *p;
        gDirty = kTrue;
    }
    accept();
    return true;
}

bool frm2PC::InputsAsTheRunTakesThem(const std::string& omega, const std::string& psat) {
    PipeRec& r = gPipe.at(static_cast<size_t>(index_));
    // The vapour pressure as its box shows it; omega has no unit.
    const ShownLookup shown = [](std::string_view field, std::string_view,
                                 std::string_view unit) -> std::optional<ShownValues> {
        if (field != "saturation pressure") return std::nullopt;
        return ShownIn(std::string(unit), UnitsPres, "#,##0.0########", unit);
    };
    auto breaches = [&] {
        std::vector<ItemBreach> found;
        for (ItemBreach& b : ItemInputBreaches(Kind::Pipe, index_, std::array{1}, shown))
            if (b.field == "omega" || b.field == "saturation pressure") found.push_back(b);
        return found;
    };
    const std::vector<ItemBreach> before = breaches();
    std::vector<ItemBreach> after;
    {
        // The texts OK would store stand in for the line's while the check reads them; the
        // line's own come back when it ends, by a fault too.
        const KeptValue keptOmega(r.Omega.Input), keptPsat(r.Psat.Input);
        r.Omega.Input = omega;
        r.Psat.Input = psat;
        after = breaches();
    }
    auto boxOf = [this](const ItemBreach& b) {
        return b.field == "omega" ? txtOmegaInput_ : txtPresSatInput_;
    };
    for (const ItemBreach& b : after) {
        if (b.crossing != Crossing::Refuse) continue;
        const std::string text = FieldSentence(b.text);
        SetHelp(Q(text));
        host().MsgBox(NamedMessage(text, boxOf(b)));
        return false;
    }
    // Warned about once: what the line held already was taken before.
    std::string said, first;
    for (const ItemBreach& b : after) {
        const bool held = std::any_of(before.begin(), before.end(), [&](const ItemBreach& o) {
            return o.field == b.field && o.text == b.text;
        });
        if (held) continue;
        const std::string text = FieldSentence(b.text);
        if (first.empty()) first = text;
        said += NamedMessage("Warning! " + text, boxOf(b)) + "\r\n";
    }
    if (KeepAsSaid(said)) return true;
    SetHelp(Q(first));
    return false;
}

bool frm2PC::eventFilter(QObject* obj, QEvent* ev) {
    switch (ev->type()) {
        case QEvent::KeyPress: {
            auto* k = static_cast<QKeyEvent*>(ev);
            if (k->key() == Qt::Key_Escape || k->key() == Qt::Key_Return ||
                k->key() == Qt::Key_Enter) {
                TryOK();
                return true;
            }
            if (k->key() == Qt::Key_P && (k->modifiers() & Qt::ControlModifier)) {
                PrintForm(this);
                return true;
            }
            break;
        }
        case QEvent::MouseButtonPress: {
            const QString n = obj->objectName();
            if (n == "lbldPElev") SetHelp("Elevation pressure drop in FLOWING direction.");
            if (n == "lbldPFric") SetHelp("Frictional pressure drop in FLOWING direction.");
            if (n == "lbldPTotal") SetHelp("Total pressure drop in FLOWING direction.");
            break;
        }
        case QEvent::FocusIn:
        case QEvent::FocusOut: {
            // A message box or another window taking the focus for a while is not the user
            // moving between boxes: the check message in the help label must stay.
            const Qt::FocusReason why = static_cast<QFocusEvent*>(ev)->reason();
            if (why == Qt::ActiveWindowFocusReason || why == Qt::PopupFocusReason) break;
            if (ev->type() == QEvent::FocusOut) {
                if (obj == txtOmegaInput_ || obj == txtPresSatInput_) SetHelp({});
                break;
            }
            if (obj == txtOmegaInput_) SetHelp("Enter Omega factor, or leave empty to estimate.");
            if (obj == txtPresSatInput_)
                SetHelp("Enter vapour pressure. Leave empty to use inlet pres.");
            break;
        }
        default:
            break;
    }
    return QDialog::eventFilter(obj, ev);
}

}  // namespace nolv
