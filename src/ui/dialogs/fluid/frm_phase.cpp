#include "ui/dialogs/fluid/frm_phase.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QFrame>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHash>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>
#include <algorithm>
#include <cctype>
#include <cmath>
#include <optional>

#include "model/globals.h"
#include "model/input_domain.h"
#include "model/input_relations.h"
#include "model/pipe_rec.h"
#include "platform/host.h"
#include "platform/number_text.h"
#include "platform/rt_error.h"
#include "platform/run_context.h"
#include "shared/case_text.h"
#include "shared/files.h"
#include "shared/format_num.h"
#include "shared/input_check.h"
#include "shared/model_step.h"
#include "shared/run_log.h"
#include "shared/unit_convert.h"
#include "shared/units.h"
#include "thermo/flash.h"
#include "thermo/komp_globals.h"
#include "thermo/sim_link.h"
#include "ui/dialogs/databases/frm_import.h"
#include "ui/dialogs/fluid/unit_select.h"
#include "ui/drawing/dwg_select.h"
#include "ui/grid/ngrid.h"
#include "ui/shared/center_form.h"
#include "ui/shared/field_name.h"
#include "ui/shared/qt_text.h"
#include "ui/shared/tab_strip.h"
#include "ui/shared/twips.h"

namespace nolv {

namespace {

FluidImportFn& ImportHook() {
    static FluidImportFn fn = ImportStreamForLine;
    return fn;
}

constexpr int kGridTwips = 5300;
constexpr char kFracFmt[] = "0.0###########";
// How far a total's sum may lie from 1 and OK still store it without a word: the rounding of
// kFracFmt over every row, far below any figure typed.
constexpr double kSumRescaled = 1e-9;
constexpr char kLoadFmt[] = "#0.0#####";
constexpr char kPresFmt[] = "###,###,###,##0.0########";
constexpr char kTempFmt[] = "###,###,##0.0#####";
// The controls Load writes by hand (the table writes the others).
constexpr const char* kByHand[] = {
    "txtTemp1",  "txtTemp2",  "txtLF1",      "txtLF2",      "txtH1",       "txtH2",
    "txtS1",     "txtS2",     "txtLiqVisc1", "txtLiqVisc2", "txtVapVisc1", "txtVapVisc2",
    "txtVapMw1", "txtVapMw2", "txtVapZ1",    "txtVapZ2",    "txtVapK1",    "txtVapK2",
    "txtQInput", "txtUInput", "txtTAmb",     "txtQfactor",  "txtAirv",     "txtInst",
    "txtInsk",   "chkOutEQIn"};
constexpr char kLiqDenFmt[] = "###,###,###,##0.0####";
constexpr char kDenFmt[] = "########0.0##########";
constexpr char kStreamFracFmt[] = "0.0########";
constexpr char kHelpStart[] = "Composition and duty used for HMB only.";
constexpr char kPropHint[] = "Enter physical properties or import from other line.";

QString N(const char* base, int k) {
    return QString(base) + QString::number(k);
}

// A typed number in the display format; nullopt for a blank or a text that is no number.
std::optional<double> BoxNumber(const std::string& text) {
    double x = 0;
    if (TrimBlanks(text).empty() || !ParseTypedNumber(text, x)) return std::nullopt;
    return x;
}

bool Blank(const std::string& text) {
    return TrimBlanks(text).empty();
}

// A value in another unit; run-time fault 5 when a unit has no factor.
double Conv(double v, const std::string& from, const std::string& to) {
    const double a = UnitFactor(from), b = UnitFactor(to);
    if (a == 0 || b == 0) Raise(kErrInvalidCall);
    return v * b / a;
}

}  // namespace

FluidImportFn SetFluidImport(FluidImportFn fn) {
    FluidImportFn prev = ImportHook();
    ImportHook() = fn ? std::move(fn) : FluidImportFn(ImportStreamForLine);
    return prev;
}

frmPhase::~frmPhase() = default;

frmPhase::frmPhase(int index, QWidget* parent) : RecordDialog(gPipe, index, "fluid.html", parent) {
    setObjectName("frmPhase");
    setWindowTitle("Fluid Input");
    BuildLayout();
    DeclareTable();
    Load();
    cmdOK_->setFocus();
}

void frmPhase::BuildLayout() {
    // The equipment header (number and description boxes) has no place here: the line is
    // named by read-only labels.
    for (int i = 0; i < HeaderGrid()->count(); ++i)
        if (QWidget* w = HeaderGrid()->itemAt(i)->widget()) w->hide();
    auto* top = new QGridLayout;
    auto* lblNumber = MakeLabel("lblNumber", this);
    lblNumber->setFrameShape(QFrame::Box);
    auto* lblName = MakeLabel("lblName", this);
    lblName->setFrameShape(QFrame::Box);
    cboRefLine_ = MakeCombo("cboRefLine", this);
    chkOutEQIn_ = new QCheckBox("Outlet same as Inlet", this);
    chkOutEQIn_->setObjectName("chkOutEQIn");
    chkOutEQIn_->setLayoutDirection(Qt::RightToLeft);
    top->addWidget(MakeCaption(" Line Number/Name ", this), 0, 0);
    top->addWidget(lblNumber, 0, 1);
    top->addWidget(lblName, 0, 2, 1, 2);
    top->addWidget(MakeCaption(" Reference Line ", this), 1, 0);
    top->addWidget(cboRefLine_, 1, 1);
    top->addWidget(chkOutEQIn_, 1, 2, 1, 2, Qt::AlignRight);
    top->setColumnStretch(2, 1);
    BodyLayout()->addLayout(top);

    // Composition.
    auto* comp = new QWidget;
    comp->setObjectName("fraTab0");
    {
        auto* v = new QVBoxLayout(comp);
        auto* units = new QGroupBox("Units", comp);
        auto* h = new QHBoxLayout(units);
        cboUnitsKomp_ = MakeCombo("cboUnitsKomp", units);
        h->addWidget(MakeCaption("Fraction ", units));
        h->addWidget(cboUnitsKomp_);
        h->addStretch(1);
        v->addWidget(units);
        auto* box = new QGroupBox("Composition", comp);
        auto* g = new QVBoxLayout(box);
        NGrid1_ = new NGrid(box);
        NGrid1_->setObjectName("NGrid1");
        NGrid1_->setFixedSize(TwipsRect(0, 0, kGridTwips, 2900, this).size());
        NGrid1_->Model().Flex().fillWidth = true;
        g->addWidget(NGrid1_);
        v->addWidget(box, 1);
    }

    // Conditions.
    auto* cond = new QGroupBox("Conditions");
    cond->setObjectName("fraTab1");
    {
        auto* g = new QGridLayout(cond);
        g->addWidget(MakeCaption("Inlet", cond), 0, 1);
        auto* outHead = MakeCaption("Outlet", cond);
        g->addWidget(outHead, 0, 2);
        g->addWidget(MakeCaption("Average", cond), 0, 3);
        int row = 1;
        auto boxRow = [&](const QString& caption, const char* base, QWidget* avg, QWidget* unit) {
            g->addWidget(MakeCaption(caption, cond), row, 0);
            for (int k = 1; k <= 2; ++k) g->addWidget(MakeBox(N(base, k), cond), row, k);
            if (avg) g->addWidget(avg, row, 3);
            if (unit) g->addWidget(unit, row, 4);
            ++row;
        };
        cboUnitsTemp_ = MakeCombo("cboUnitsTemp", cond);
        boxRow("Temperature", "txtTemp", MakeCalc("lblTempAvg", cond), cboUnitsTemp_);
        boxRow("Pressure est.", "txtPres", MakeCalc("lblPresAvg", cond),
               MakeCombo("cboUnitsPres", cond));
        boxRow("Liquid frac", "txtLF", MakeCalc("lblLFAvg", cond), MakeCaption("wt", cond));
        auto* rule = new QFrame(cond);
        rule->setFrameShape(QFrame::HLine);
        g->addWidget(rule, row++, 0, 1, 5);
        boxRow("Enthalpy", "txtH", nullptr, MakeLabel("lblUnitsH", cond));
        boxRow("Entropy", "txtS", nullptr, MakeLabel("lblUnitsS", cond));
        g->addWidget(MakeCaption("KE", cond), row, 0);
        for (int k = 1; k <= 2; ++k) g->addWidget(MakeCalc(N("lblKE", k), cond), row, k);
        ++row;
        g->addWidget(MakeCaption("Flash type", cond), row, 0);
        for (int k = 1; k <= 2; ++k) g->addWidget(MakeCombo(N("cboFT", k), cond), row, k);
        ++row;
        for (int k = 1; k <= 2; ++k) {
            auto* b = new QPushButton("Flash", cond);
            b->setObjectName(N("cmdFlash", k));
            b->setAutoDefault(false);
            g->addWidget(b, row, k);
            connect(b, &QPushButton::clicked, this, [this, k] { Flash(k); });
        }
        g->setRowStretch(row + 1, 1);
    }

    // Properties.
    auto* props = new QWidget;
    props->setObjectName("fraTab2");
    {
        auto* g = new QGridLayout(props);
        g->addWidget(MakeCaption("Inlet", props), 0, 2);
        g->addWidget(MakeCaption("Outlet", props), 0, 3);
        g->addWidget(MakeCaption("Average", props), 0, 4);
        int row = 1;
        auto group = [&](const QString& caption) {
            if (row > 1) {
                auto* rule = new QFrame(props);
                rule->setFrameShape(QFrame::HLine);
                g->addWidget(rule, row++, 0, 1, 6);
            }
            g->addWidget(MakeCaption(caption, props), row, 0);
        };
        auto line = [&](const QString& caption, const char* base, bool boxes, const char* avg,
                        QWidget* unit) {
            g->addWidget(MakeCaption(caption, props), row, 1);
            for (int k = 1; k <= 2; ++k)
                g->addWidget(boxes ? static_cast<QWidget*>(MakeBox(N(base, k), props))
                                   : MakeCalc(N(base, k), props),
                             row, k + 1);
            g->addWidget(MakeCalc(avg, props), row, 4);
            if (unit) g->addWidget(unit, row, 5);
            ++row;
        };
        group("Vapor");
        line("Density", "lblVapDen", false, "lblVapDenAvg", MakeCombo("cboUnitsDen", props));
        line("Viscosity", "txtVapVisc", true, "lblVapViscAvg", MakeCaption("cP", props));
        line("Mol weight", "txtVapMw", true, "lblVapMWAvg", nullptr);
        line("Z", "txtVapZ", true, "lblVapZAvg", nullptr);
        line("Cp/Cv", "txtVapK", true, "lblVapkAvg", nullptr);
        group("Liquid");
        line("Density", "txtLiqDen", true, "lblLiqDenAvg", nullptr);
        line("Viscosity", "txtLiqVisc", true, "lblLiqViscAvg", nullptr);
        group("Total");
        line("Density", "lblTotalDen", false, "lblTotalDenAvg", nullptr);
        g->addWidget(MakeCaption("Viscosity", props), row, 1);
        g->addWidget(MakeCalc("lblTotalViscAvg", props), row, 4);
        g->addWidget(MakeCaption("cP", props), row, 5);
        g->setRowStretch(row + 1, 1);
    }

    // Duty.
    auto* duty = new QGroupBox("Duty");
    duty->setObjectName("fraTab3");
    {
        auto* g = new QGridLayout(duty);
        g->addWidget(MakeCaption("Input", duty), 0, 1);
        g->addWidget(MakeCaption("Calc", duty), 0, 2);
        int row = 1;
        auto line = [&](const QString& caption, const char* box, const char* calc,
                        const char* unit) {
            g->addWidget(MakeCaption(caption, duty), row, 0);
            if (box) g->addWidget(MakeBox(box, duty), row, 1);
            if (calc) g->addWidget(MakeCalc(calc, duty), row, 2);
            if (unit) {
                auto* l = MakeCaption({}, duty);
                l->setObjectName(unit);
                g->addWidget(l, row, 3);
            }
            ++row;
        };
        auto rule = [&] {
            auto* r = new QFrame(duty);
            r->setFrameShape(QFrame::HLine);
            g->addWidget(r, row++, 0, 1, 4);
        };
        line("Heat Loss", "txtQInput", "lblQCalc", "lblUnitsHW");
        rule();
        line("Overall U value (on ID)", "txtUInput", "lblUCalc", "lblUnitsU");
        line("Ambient Temperature", "txtTAmb", nullptr, "lblUnitsTAmb");
        line("Safety factor", "txtQfactor", nullptr, nullptr);
        rule();
        line("Air velocity", "txtAirv", nullptr, "lblUnitsVel");
        line("Insulation thickness", "txtInst", nullptr, "lblUnitsThick");
        line("Insulation conductivity", "txtInsk", nullptr, "lblUnitsCond");
        line("Surface temperature", nullptr, "lblTsur", "lblUnitsTsur");
        g->addWidget(MakeCaption("Duty and composition used for HMB only.", duty), row++, 0, 1, 4);
        g->setRowStretch(row, 1);
    }

    QTabWidget* tabs = TabStrip_Create(this, 120, 750, 5715, 4410,
                                       {"Composition", "Conditions", "Properties", "Duty"},
                                       {comp, cond, props, duty}, 1);
    BodyLayout()->addWidget(tabs, 1);

    // Import sits between OK and Cancel.
    cmdImport_ = new QPushButton("Import", this);
    cmdImport_->setObjectName("cmdImport");
    cmdImport_->setAutoDefault(false);
    // The button row of the base: OK, Import, Cancel.
    if (auto* row = qobject_cast<QHBoxLayout*>(layout()->itemAt(2)->layout()))
        row->insertWidget(row->indexOf(cmdCancel_), cmdImport_);
    setTabOrder(cmdOK_, cmdCancel_);
    setTabOrder(cmdCancel_, cmdImport_);
    setTabOrder(cmdImport_, cboRefLine_);
    setTabOrder(cboRefLine_, chkOutEQIn_);
    connect(cmdImport_, &QPushButton::clicked, this, [this] { Import(); });
    connect(chkOutEQIn_, &QCheckBox::toggled, this, [this] { OutEqIn(); });
    connect(cboUnitsTemp_, &QComboBox::currentIndexChanged, this, [this] { OnTempUnit(); });
    connect(cboUnitsKomp_, &QComboBox::currentIndexChanged, this, [this] { OnKompUnit(); });
    connect(NGrid1_, &NGrid::GotFocus, this,
            [this] { SetHelp("Hit ENTER in Total cells to accept data."); });
    connect(NGrid1_, &NGrid::LostFocus, this, [this] { SetHelp({}); });
}

void frmPhase::DeclareTable() {
    UnitGroupSpec den;
    den.combo = "cboUnitsDen";
    den.units = {"kg/m3", "lb/ft3"};
    den.internalUnit = "kg/m3";
    den.displayUnit = [] { return UnitsDen; };
    SetGroups({PressureGroup(false), den});

    PipeRec& c = Copy();
    auto rec = RecFn();
    auto plain = [](double v) { return PlainText(v); };
    auto shown = [](double v) { return BoxFigure(v, kLoadFmt); };

    std::vector<FieldSpec> f;
    // Pressures and densities convert through their unit lists.
    f.push_back(SingleField(
        "txtPres1", "cboUnitsPres", kPresFmt, [=] { return plain(rec().PresIn); },
        [&c](double x) { c.PresIn = x; }, 0, "Required input. Estimate only, updated when run."));
    f.push_back(SingleField(
        "txtPres2", "cboUnitsPres", kPresFmt, [=] { return plain(rec().PresOut); },
        [&c](double x) { c.PresOut = x; }, 0, "Required input. Estimate only, updated when run."));
    f.push_back(
        CalcField("lblPresAvg", "cboUnitsPres", kPresFmt, [=] { return plain(rec().PresAvg); }));
    f.push_back(SingleField(
                    "txtLiqDen1", "cboUnitsDen", kLiqDenFmt, [=] { return shown(rec().Liq.DenIn); },
                    [&c](double x) { c.Liq.DenIn = x; }, 1000, kPropHint)
                    .Of(Kind::Pipe, "inlet liquid density"));
    f.push_back(SingleField(
                    "txtLiqDen2", "cboUnitsDen", kLiqDenFmt,
                    [=] { return shown(rec().Liq.DenOut); }, [&c](double x) { c.Liq.DenOut = x; },
                    1000, kPropHint)
                    .Of(Kind::Pipe, "outlet liquid density"));
    f.push_back(CalcField("lblLiqDenAvg", "cboUnitsDen", kLiqDenFmt,
                          [=] { return shown(rec().Liq.DenAvg); }));
    f.push_back(
        CalcField("lblVapDen1", "cboUnitsDen", kDenFmt, [=] { return shown(rec().Vap.DenIn); }));
    f.push_back(
        CalcField("lblVapDen2", "cboUnitsDen", kDenFmt, [=] { return shown(rec().Vap.DenOut); }));
    f.push_back(
        CalcField("lblVapDenAvg", "cboUnitsDen", kDenFmt, [=] { return shown(rec().Vap.DenAvg); }));
    f.push_back(
        CalcField("lblTotalDen1", "cboUnitsDen", kDenFmt, [=] { return shown(rec().Tot.DenIn); }));
    f.push_back(
        CalcField("lblTotalDen2", "cboUnitsDen", kDenFmt, [=] { return shown(rec().Tot.DenOut); }));
    f.push_back(CalcField("lblTotalDenAvg", "cboUnitsDen", kDenFmt,
                          [=] { return shown(rec().Tot.DenAvg); }));
    // Hints of the controls stored by hand.
    f.push_back(
        HintField("cboRefLine", "Base conditions and properties on another independent line."));
    for (int k = 1; k <= 2; ++k) {
        // The declared field of end k: the inlet's or the outlet's.
        auto field = [k](std::string_view inlet, std::string_view outlet) {
            return k == 1 ? inlet : outlet;
        };
        f.push_back(HintField(N("txtTemp", k), "Required input. Flowing temperature.")
                        .Of(Kind::Pipe, field("inlet temperature", "outlet temperature"))
                        .In(
                            "C", [this] { return sUnitsTemp_; }, kTempFmt));
        f.push_back(HintField(N("txtLF", k), "Required input. Liquid weight fraction.")
                        .Of(Kind::Pipe, field("inlet liquid fraction", "outlet liquid fraction")));
        f.push_back(HintField(N("txtH", k), "Optional input. Flowing enthalpy for flash."));
        f.push_back(HintField(N("txtS", k), "Optional input. Flowing entropy for flash."));
        f.push_back(
            HintField(N("cboFT", k), "Optional input. Flash type - hit Flash to perform flash."));
        f.push_back(
            HintField(N("txtVapVisc", k), kPropHint)
                .Of(Kind::Pipe, field("inlet vapour viscosity", "outlet vapour viscosity")));
        f.push_back(HintField(N("txtVapMw", k), kPropHint)
                        .Of(Kind::Pipe, field("inlet vapour molecular weight",
                                              "outlet vapour molecular weight")));
        f.push_back(HintField(N("txtVapZ", k), kPropHint)
                        .Of(Kind::Pipe, field("inlet vapour compressibility",
                                              "outlet vapour compressibility")));
        f.push_back(
            HintField(N("txtLiqVisc", k), kPropHint)
                .Of(Kind::Pipe, field("inlet liquid viscosity", "outlet liquid viscosity")));
        f.push_back(HintField(N("txtVapK", k),
                              "Actual Cp/Cv for lines/valves, ideal Cp/Cv for compressor suction.")
                        .Of(Kind::Pipe, field("inlet vapour Cp/Cv", "outlet vapour Cp/Cv")));
    }
    f.push_back(HintField(
        "txtQInput", "Heat loss (Loss=+, Gain=-). Delete to use U value. Enter T for isothermal."));
    f.push_back(
        HintField("txtUInput", "Overall U value based on ID. Delete to calc U. For HMB only."));
    auto shownIn = [](const std::string& u) { return [&u] { return u; }; };
    f.push_back(HintField("txtTAmb", "Ambient temperature for heat loss and elevation density.")
                    .Of(Kind::Pipe, "ambient temperature")
                    .In("C", shownIn(UnitsTemp), "0.0########"));
    f.push_back(HintField("txtQfactor", "Factor to multiply with surface area. For HMB only.")
                    .Of(Kind::Pipe, "heat loss factor"));
    f.push_back(HintField("txtAirv", "Air velocity. For HMB only.")
                    .Of(Kind::Pipe, "wind speed")
                    .In("m/s", shownIn(UnitsVel), "0.0########"));
    f.push_back(HintField("txtInst", "Insulation thickness. For HMB only.")
                    .Of(Kind::Pipe, "insulation thickness")
                    .In("m", shownIn(UnitsID), "0.0########"));
    f.push_back(HintField("txtInsk", "Insulation thermal conductivity. For HMB only.")
                    .Of(Kind::Pipe, "insulation conductivity")
                    .In("W/m/K", shownIn(UnitsCond), "0.0########"));
    SetFields(std::move(f));
    WireFields();

    std::vector<CheckSpec> ck;
    // A run reads the line records: nothing is stored under it.
    ck.emplace_back(
        [] { return gRunning ? std::string("Not stored while a run is in progress.") : ""; }, true);
    auto both = [&](const char* base, const std::string& kind, const QString& combo,
                    const std::string& unit) {
        for (int k = 1; k <= 2; ++k) ck.push_back(CheckKind(N(base, k), kind, combo, unit));
    };
    both("txtPres", "Pres", "cboUnitsPres", {});
    // The bounds of the declared fields are the run's (FieldSpec::Of).
    for (const char* b : {"txtTemp", "txtLF", "txtLiqDen", "txtLiqVisc", "txtVapVisc", "txtVapMw",
                          "txtVapZ", "txtVapK"})
        for (int k = 1; k <= 2; ++k) ck.push_back(CheckNumber(N(b, k)));
    ck.push_back(Named("NGrid1", [this] { return CheckGridTotals(); }));
    both("txtH", "Flow", {}, "kg/h");
    both("txtS", "Flow", {}, "kg/h");
    ck.push_back(CheckNumber("txtTAmb"));
    // Per-case heat-transfer inputs, entry by entry.
    ck.push_back(Named("txtUInput", [this]() -> std::string {
        return CheckCaseText(Std(BoxText("txtUInput")), "", [](std::string_view e, double) {
            return CheckInput("Length", "m", e);
        });
    }));
    ck.push_back(
        Named("txtQInput", [this] { return CheckCaseText(Std(BoxText("txtQInput")), "T"); }));
    for (const char* b : {"txtQfactor", "txtAirv", "txtInst", "txtInsk"})
        ck.push_back(CheckNumber(b));
    // A property the run refuses is said in its words before the rule on missing ones.
    ck.push_back(CheckDeclaredFields());
    ck.emplace_back([this] { return PhaseRule(); });
    ck.push_back(Named("NGrid1", [this] { return ToMolBasis(); }));
    // A total that did not sum to 1 was rescaled just now: said on the help line, and OK stores
    // the rescaled fractions when pressed again.
    ck.emplace_back([this] { return rescaled_; }, true, "NGrid1");
    SetChecks(std::move(ck));
}

bool frmPhase::KompRow(int r) const {
    return r >= 1 && r <= kMaxComp && gKompNo[static_cast<size_t>(r)] >= 1 && r <= KompUpper();
}

void frmPhase::LoadSequence() {
    const PipeRec& p = Rec();
    auto set = [this](const QString& name, const std::string& text) { SetBoxText(name, Q(text)); };
    // The averages and the heat loss are the last run's: withdrawn results show nothing.
    auto result = [this](const QString& name, const std::string& text) {
        ShowResult(name, Q(text));
    };
    // A failing Load step is skipped; its control keeps what it showed.
    auto step = [](auto&& fn) { ModelStep(kQuietStep, fn); };

    auto* cboPres = findChild<QComboBox*>("cboUnitsPres");
    auto* cboDen = findChild<QComboBox*>("cboUnitsDen");
    FillUnitCombos();
    for (auto [combo, items] : {std::pair{cboUnitsTemp_, QStringList{"C", "F"}},
                                std::pair{cboUnitsKomp_, QStringList{"mol", "mass"}}}) {
        combo->blockSignals(true);
        combo->clear();
        combo->addItems(items);
        combo->setCurrentIndex(-1);
        combo->blockSignals(false);
    }
    for (int k = 1; k <= 2; ++k) {
        auto* ft = findChild<QComboBox*>(N("cboFT", k));
        ft->clear();
        ft->addItems({"", "TP", "PF", "PH", "PS", "TF"});
        ft->setCurrentIndex(-1);
    }
    set("lblUnitsH", UnitsH);
    set("lblUnitsS", UnitsS);
    set("lblUnitsHW", UnitsHW);
    set("lblUnitsTAmb", UnitsTemp);
    set("lblUnitsU", UnitsU);
    set("lblUnitsVel", UnitsVel);
    set("lblUnitsThick", UnitsID);
    set("lblUnitsCond", UnitsCond);
    set("lblUnitsTsur", UnitsTemp);
    sUnitsTemp_ = "C";
    sUnitsKomp_ = "mol";

    for (const char* n : {"txtPres1", "txtPres2", "lblPresAvg"}) LoadField(n);
    SelectUnitOrInternal(cboPres, UnitsPres, "kPag");
    set("txtTemp1", BoxFigure(p.TempIn, kTempFmt));
    set("txtTemp2", BoxFigure(p.TempOut, kTempFmt));
    result("lblTempAvg", BoxFigure(p.TempAvg, kTempFmt));
    SelectUnitOrInternal(cboUnitsTemp_, UnitsTemp, "C");
    set("txtLF1", BoxFigure(p.LFIn, "#0.0########"));
    set("txtLF2", BoxFigure(p.LFOut, "#0.0########"));
    result("lblLFAvg", BoxFigure(p.LFAvg, "#0.0########"));
    findChild<QComboBox*>("cboFT1")->setCurrentIndex(p.FTIn >= 0 && p.FTIn <= 5 ? p.FTIn : -1);
    findChild<QComboBox*>("cboFT2")->setCurrentIndex(p.FTOut >= 0 && p.FTOut <= 5 ? p.FTOut : -1);
    step([&] { set("txtH1", BoxFigure(Conv(p.HIn, "kJ/kg", UnitsH), "#0.0###")); });
    step([&] { set("txtH2", BoxFigure(Conv(p.HOut, "kJ/kg", UnitsH), "#0.0###")); });
    step([&] { set("txtS1", BoxFigure(Conv(p.SIn, "kJ/kg/K", UnitsS), "#0.0#####")); });
    step([&] { set("txtS2", BoxFigure(Conv(p.SOut, "kJ/kg/K", UnitsS), "#0.0#####")); });
    step([&] { result("lblKE1", BoxFigure(Conv(p.KEIn, "kJ/kg", UnitsH), "#0.0###")); });
    step([&] { result("lblKE2", BoxFigure(Conv(p.KEOut, "kJ/kg", UnitsH), "#0.0###")); });
    for (const char* n : {"txtLiqDen1", "txtLiqDen2", "lblLiqDenAvg", "lblVapDen1", "lblVapDen2",
                          "lblVapDenAvg", "lblTotalDen1", "lblTotalDen2", "lblTotalDenAvg"})
        LoadField(n);
    SelectUnitOrInternal(cboDen, UnitsDen, "kg/m3");
    const std::pair<const char*, double> asStored[] = {
        {"txtLiqVisc1", p.Liq.ViscIn},    {"txtLiqVisc2", p.Liq.ViscOut},
        {"lblLiqViscAvg", p.Liq.ViscAvg}, {"txtVapVisc1", p.Vap.ViscIn},
        {"txtVapVisc2", p.Vap.ViscOut},   {"lblVapViscAvg", p.Vap.ViscAvg},
        {"lblTotalViscAvg", p.Tot.Visc},  {"txtVapMw1", p.Vap.MWIn},
        {"txtVapMw2", p.Vap.MWOut},       {"lblVapMWAvg", p.Vap.MWAvg},
        {"txtVapZ1", p.Vap.ZIn},          {"txtVapZ2", p.Vap.ZOut},
        {"lblVapZAvg", p.Vap.ZAvg},       {"txtVapK1", p.Vap.KIn},
        {"txtVapK2", p.Vap.KOut},         {"lblVapkAvg", p.Vap.KAvg}};
    for (const auto& [name, v] : asStored) {
        if (QString(name).startsWith("lbl"))
            result(name, BoxFigure(v, kLoadFmt));
        else
            set(name, BoxFigure(v, kLoadFmt));
    }
    dSurIn_ = p.Liq.SurIn;
    dSurOut_ = p.Liq.SurOut;

    // The composition grid: a header row and one row per component slot.
    NGrid& g = *NGrid1_;
    g.SetCols(6);
    g.SetRows(kMaxComp + 1);
    g.SetFixedCols(0);
    g.SetFixedRows(1);
    // Without fixed columns the names column scrolls with the others: start at it.
    g.Model().Flex().SetLeftCol(0);
    for (int c : {0, 2, 3, 4, 5})
        for (int r = 1; r <= kMaxComp; ++r) g.SetCellType(r, c, 0);
    g.SetColAlignment(-1, 1);
    const double tenth = std::max(g.WidthTwips(), kGridTwips) / 10.0;
    g.SetColWidth(-1, static_cast<int>(std::lround(tenth)));
    g.SetColWidth(0, static_cast<int>(std::lround(tenth * 3.5)));
    g.SetColWidth(1, static_cast<int>(std::lround(tenth * 1.5)));
    const char* heads[] = {"Component", "Total", "Yin", "Xin", "Yout", "Xout"};
    for (int c = 0; c < 6; ++c) g.SetTextMatrix(0, c, heads[c]);
    for (int r = 1; r <= kMaxComp; ++r) {
        const size_t i = static_cast<size_t>(r);
        if (gKompNo[i] < 1) {
            g.SetTextMatrix(r, 0, "");
            g.SetTextMatrix(r, 1, "");
            continue;
        }
        g.SetTextMatrix(r, 0, r <= KompUpper() ? gKomp[i].Name.Trimmed() : std::string());
        const double* cols[] = {&p.XTot[i], &p.YIn[i], &p.XIn[i], &p.YOut[i], &p.XOut[i]};
        for (int c = 1; c <= 5; ++c) g.SetTextMatrix(r, c, FormatPattern(*cols[c - 1], kFracFmt));
    }
    for (int r = 1; r <= kMaxComp; ++r) xTotShown_[static_cast<size_t>(r)] = g.TextMatrix(r, 1);
    cboUnitsKomp_->setCurrentIndex(0);

    // Duty: heat-transfer inputs are per-case texts.
    const std::string q(TrimBlanks(p.Geom.Q.Input));
    if (q.empty() || q == "T" || q == "t") {
        set("txtQInput", p.Geom.Q.Input);
    } else {
        std::optional<std::string> t = ConvertShownText(p.Geom.Q.Input, "kJ/h", UnitsHW);
        if (t) set("txtQInput", *t);
    }
    step([&] { result("lblQCalc", BoxFigure(Conv(p.Geom.Q.Calc, "kJ/h", UnitsHW), "0.0#####")); });
    step(
        [&] { set("txtTAmb", BoxFigure(UnitsTFunc(p.Geom.TAmb, "C", UnitsTemp), "0.0########")); });
    if (!Blank(p.Geom.UI.Input)) {
        std::optional<std::string> t = ConvertShownText(p.Geom.UI.Input, "W/m2/K", UnitsU);
        if (t) set("txtUInput", *t);
    }
    step([&] { result("lblUCalc", BoxFigure(Conv(p.Geom.UI.Calc, "W/m2/K", UnitsU), "0.0##")); });
    set("txtQfactor", BoxFigure(p.Geom.QFac, std::string_view()));
    step([&] { set("txtAirv", BoxFigure(Conv(p.Geom.QAir, "m/s", UnitsVel), "0.0########")); });
    step([&] { set("txtInst", BoxFigure(Conv(p.Geom.QInsT, "m", UnitsID), "0.0########")); });
    step([&] { set("txtInsk", BoxFigure(Conv(p.Geom.QInsK, "W/m/K", UnitsCond), "0.0########")); });
    step([&] { result("lblTsur", BoxFigure(UnitsTFunc(p.Geom.TSur, "C", UnitsTemp), "0.0##")); });

    chkOutEQIn_->setChecked(p.OutIn == kTrue);
    OutEqIn();
    cboRefLine_->clear();
    cboRefLine_->addItem("");
    for (int32_t i = 1; i <= nPipe && i < static_cast<int32_t>(gPipe.size()); ++i)
        cboRefLine_->addItem(Q(gPipe[static_cast<size_t>(i)].Number));
    cboRefLine_->setCurrentIndex(p.RefLine >= 0 && p.RefLine < cboRefLine_->count() ? p.RefLine
                                                                                    : -1);
    set("lblNumber", " " + p.Number);
    set("lblName", " " + p.Name);
    // What the page shows by hand is the record's, as OK keeps it unless changed.
    for (const char* n : kByHand) NoteLoaded(n);
    SetHelp(kHelpStart);
}

void frmPhase::OutEqIn() {
    const bool hide = chkOutEQIn_->isChecked();
    for (const char* b : {"txtTemp2", "txtPres2", "txtLF2", "txtH2", "txtS2", "lblKE2", "cboFT2",
                          "cmdFlash2", "lblVapDen2", "txtVapVisc2", "txtVapMw2", "txtVapZ2",
                          "txtVapK2", "txtLiqDen2", "txtLiqVisc2", "lblTotalDen2"})
        if (auto* w = findChild<QWidget*>(b)) w->setVisible(!hide);
    for (int c : {4, 5}) {
        if (hide) {
            NGrid1_->SetColHide(c, true);
        } else if (NGrid1_->ColHide(c)) {
            NGrid1_->SetColHide(c, false);  // takes the width of the column to its left
        }
    }
}

void frmPhase::OnTempUnit() {
    const std::string to = Std(cboUnitsTemp_->currentText());
    for (const char* n : {"txtTemp1", "txtTemp2", "lblTempAvg"}) {
        const std::string text = Std(BoxText(n));
        if (text.empty()) continue;
        std::optional<double> x = BoxNumber(text);
        if (!x) {
            SetHelp("Error = 13 : Type mismatch");
            continue;
        }
        const bool kept = !Changed(n);
        SetBoxText(n, Q(BoxFigure(UnitsTFunc(*x, sUnitsTemp_, to), kTempFmt)));
        if (kept) NoteLoaded(n);
    }
    sUnitsTemp_ = to;
}

std::string frmPhase::ConvertBasis(const std::string& from, const std::string& to) {
    const int dir = from == "mol" && to == "mass" ? 1 : from == "mass" && to == "mol" ? -1 : 0;
    // Every fraction must read as typed before anything changes: "0,5" is no 5.
    for (int c = 1; c <= 5; ++c) {
        for (int r = 1; r <= kMaxComp; ++r) {
            if (!KompRow(r)) continue;
            std::string m = CheckNumberText(NGrid1_->TextMatrix(r, c));
            if (m.empty()) continue;
            SetRefusedCell(NGrid1_, NGrid1_->TextMatrix(r, 0), NGrid1_->TextMatrix(0, c));
            return m;
        }
    }
    if (dir == -1) {
        // Every weight is needed before anything changes: a missing one would skew the column.
        for (int r = 1; r <= kMaxComp; ++r)
            if (KompRow(r) && gKomp[static_cast<size_t>(r)].MW <= 0) {
                SetRefusedCell(NGrid1_, NGrid1_->TextMatrix(r, 0), {});
                return "Invalid molecular weight of component " +
                       gKomp[static_cast<size_t>(r)].Name.Trimmed() + ".";
            }
    }
    for (int c = 1; c <= 5; ++c) {
        double x[kMaxComp + 1] = {};
        double sum = 0;
        for (int r = 1; r <= kMaxComp; ++r) {
            if (!KompRow(r)) continue;
            x[r] = StrVal(NGrid1_->TextMatrix(r, c));
            const double mw = gKomp[static_cast<size_t>(r)].MW;
            if (dir == 1) x[r] *= mw;
            if (dir == -1) x[r] /= mw;
            sum += x[r];
        }
        for (int r = 1; r <= kMaxComp; ++r) {
            if (!KompRow(r)) continue;
            if (sum != 0) x[r] /= sum;
            NGrid1_->SetTextMatrix(r, c, FormatPattern(x[r], kFracFmt));
        }
    }
    return {};
}

void frmPhase::OnKompUnit() {
    const std::string to = Std(cboUnitsKomp_->currentText());
    const std::string msg = ConvertBasis(sUnitsKomp_, to);
    if (!msg.empty()) {
        // The grid stays on its basis, and so does the list.
        cboUnitsKomp_->blockSignals(true);
        cboUnitsKomp_->setCurrentIndex(ComboFindText(cboUnitsKomp_, Q(sUnitsKomp_), -1));
        cboUnitsKomp_->blockSignals(false);
        SetHelp(Q(msg));
        host().MsgBox(NamedMessage(msg, NGrid1_));
        return;
    }
    sUnitsKomp_ = to;
}

std::string frmPhase::ToMolBasis() {
    // The total fractions' sum on the basis shown, before the step rescales them.
    double sum = 0;
    for (int r = 1; r <= kMaxComp; ++r)
        if (KompRow(r)) sum += StrVal(NGrid1_->TextMatrix(r, 1));
    const std::string basis = sUnitsKomp_;
    const std::string msg = ConvertBasis(sUnitsKomp_, "mol");
    rescaled_.clear();
    if (!msg.empty()) return msg;
    if (sum != 0 && std::fabs(sum - 1) > kSumRescaled) {
        // Six figures tell the sum apart from 1 as far as it matters; the help line holds
        // one short sentence.
        const std::string said = GeneralText(sum, 6);
        rescaled_ = std::string(basis == "mass" ? "Mass fractions" : "Fractions") + " summed to " +
                    said + ": each divided by " + said +
                    (basis == "mass" ? ", shown as mole fractions" : " to sum to 1") +
                    ". OK stores them.";
    }
    cboUnitsKomp_->blockSignals(true);
    cboUnitsKomp_->setCurrentIndex(0);
    cboUnitsKomp_->blockSignals(false);
    sUnitsKomp_ = "mol";
    return {};
}

std::string frmPhase::CheckGridTotals() {
    for (int r = 1; r <= kMaxComp; ++r) {
        // A value typed against no component is dropped.
        if (gKompNo[static_cast<size_t>(r)] < 1) NGrid1_->SetTextMatrix(r, 1, "");
        std::string m = CheckInput("Ratio", "", NGrid1_->TextMatrix(r, 1));
        if (m.empty()) continue;
        SetRefusedCell(NGrid1_, NGrid1_->TextMatrix(r, 0), NGrid1_->TextMatrix(0, 1));
        return m;
    }
    return {};
}

std::string frmPhase::PhaseRule() const {
    auto v = [this](const char* base, int k) { return StrVal(Std(BoxText(N(base, k)))); };
    std::string msg;
    for (int k = 1; k <= 2; ++k)
        if (v("txtLF", k) > 0 && (v("txtLiqDen", k) == 0 || v("txtLiqVisc", k) == 0))
            msg = "Liquid phase present without properties.";
    for (int k = 1; k <= 2; ++k)
        if (v("txtLF", k) < 1 && (v("txtVapMw", k) == 0 || v("txtVapVisc", k) == 0 ||
                                  v("txtVapZ", k) == 0 || v("txtVapK", k) == 0))
            msg = "Vapor phase present without properties.";
    return msg;
}

void frmPhase::StoreExtra() {
    PipeRec& c = Copy();
    auto text = [this](const QString& n) { return Std(BoxText(n)); };
    // A box left as loaded keeps the record's value (the copy's).
    auto num = [&](const QString& n, double& v, double empty) {
        if (!Changed(n)) return;
        const std::string t = text(n);
        v = Blank(t) ? empty : StrVal(t);
    };
    num("txtLiqVisc1", c.Liq.ViscIn, 1);
    num("txtLiqVisc2", c.Liq.ViscOut, 1);
    c.Liq.SurIn = std::max(dSurIn_, 0.01);
    c.Liq.SurOut = std::max(dSurOut_, 0.01);
    const std::string tu = Std(cboUnitsTemp_->currentText());
    auto temp = [&](const QString& n, double& v) {
        if (!Changed(n)) return;
        const std::string t = text(n);
        v = Blank(t) ? 25.0 : UnitsTFunc(StrVal(t), tu, "C");
    };
    temp("txtTemp1", c.TempIn);
    temp("txtTemp2", c.TempOut);
    num("txtLF1", c.LFIn, 1);
    num("txtLF2", c.LFOut, 1);
    num("txtVapVisc1", c.Vap.ViscIn, 0.01);
    num("txtVapVisc2", c.Vap.ViscOut, 0.01);
    num("txtVapMw1", c.Vap.MWIn, 28);
    num("txtVapMw2", c.Vap.MWOut, 28);
    num("txtVapK1", c.Vap.KIn, 1.4);
    num("txtVapK2", c.Vap.KOut, 1.4);
    num("txtVapZ1", c.Vap.ZIn, 1);
    num("txtVapZ2", c.Vap.ZOut, 1);
    if (Changed("chkOutEQIn")) c.OutIn = chkOutEQIn_->isChecked() ? kTrue : kFalse;
    c.RefLine = cboRefLine_->currentIndex();
    for (int r = 1; r <= kMaxComp; ++r)
        if (NGrid1_->TextMatrix(r, 1) != xTotShown_[static_cast<size_t>(r)])
            c.XTot[static_cast<size_t>(r)] = StrVal(NGrid1_->TextMatrix(r, 1));
    const double fh = UnitFactor("kJ/kg"), fhs = UnitFactor(UnitsH);
    const double fs = UnitFactor("kJ/kg/K"), fss = UnitFactor(UnitsS);
    if (fhs == 0 || fss == 0) Raise(kErrInvalidCall);
    auto scaled = [&](const QString& n, double& v, double f) {
        if (!Changed(n)) return;
        num(n, v, 0);
        v *= f;
    };
    scaled("txtH1", c.HIn, fh / fhs);
    scaled("txtH2", c.HOut, fh / fhs);
    scaled("txtS1", c.SIn, fs / fss);
    scaled("txtS2", c.SOut, fs / fss);
    // A flash-type list without a choice keeps the stored code.
    for (int k = 1; k <= 2; ++k) {
        const int i = findChild<QComboBox*>(N("cboFT", k))->currentIndex();
        if (i >= 0) (k == 1 ? c.FTIn : c.FTOut) = i;
    }
    if (Changed("txtQInput")) {
        const std::string q(TrimBlanks(text("txtQInput")));
        if (q.empty()) {
            c.Geom.Q.Input.clear();
        } else {
            std::optional<std::string> t = ConvertUnitsText(q, UnitsHW, "kJ/h", 0);
            if (!t) Raise(kErrInvalidCall);
            c.Geom.Q.Input = *t;
        }
    }
    if (Changed("txtUInput")) {
        std::optional<std::string> u = ConvertUnitsText(text("txtUInput"), UnitsU, "W/m2/K", 0);
        if (!u) Raise(kErrInvalidCall);
        c.Geom.UI.Input = *u;
    }
    if (Changed("txtTAmb")) {
        const std::string ta = text("txtTAmb");
        c.Geom.TAmb = Blank(ta) ? 0 : UnitsTFunc(StrVal(ta), UnitsTemp, "C");
    }
    auto inUnits = [&](const char* n, double& v, const std::string& unit,
                       const std::string& internal, double empty) {
        if (Changed(n)) v = ValueInUnits(text(n), unit, internal, empty);
    };
    inUnits("txtQfactor", c.Geom.QFac, "", "", 1);
    inUnits("txtAirv", c.Geom.QAir, UnitsVel, "m/s", 0);
    inUnits("txtInst", c.Geom.QInsT, UnitsID, "m", 0);
    inUnits("txtInsk", c.Geom.QInsK, UnitsCond, "W/m/K", 0.06);
}

void frmPhase::SetBusyState(bool busy) {
    busy_ = busy;
    for (const char* b : {"cmdOK", "cmdCancel", "cmdImport", "cmdFlash1", "cmdFlash2"})
        if (auto* w = findChild<QPushButton*>(b)) w->setEnabled(!busy);
}

void frmPhase::reject() {
    if (busy_) return;
    EquipDialog::reject();
}

void frmPhase::closeEvent(QCloseEvent* e) {
    if (busy_) {
        e->ignore();
        return;
    }
    EquipDialog::closeEvent(e);
}

void frmPhase::Flash(int k) {
    if (busy_ || (k != 1 && k != 2)) return;
    // The flash takes over the run log and the busy flag: never under a running solver.
    if (gRunning) {
        SetHelp("Not available while a run is in progress.");
        return;
    }
    auto text = [&](const char* base) { return Std(BoxText(N(base, k))); };
    auto fail = [this](const std::string& m, const QWidget* box = nullptr) {
        SetHelp(Q(m));
        if (m.empty()) return false;
        host().MsgBox(NamedMessage(m, box));
        return true;
    };
    auto at = [&](const char* base) { return findChild<QWidget*>(N(base, k)); };
    const std::string pu = Std(BoxText("cboUnitsPres"));
    const std::string tu = Std(cboUnitsTemp_->currentText());
    if (fail(CheckInput("Pres", pu, text("txtPres")), at("txtPres"))) return;
    if (fail(CheckInput("Temp", tu, text("txtTemp")), at("txtTemp"))) return;
    // The flash takes 10 to 10000 K: a temperature beyond would come back as another state.
    if (auto t = BoxNumber(text("txtTemp"));
        t && !(UnitsTFunc(*t, tu, "K") >= kFlashTMin && UnitsTFunc(*t, tu, "K") <= kFlashTMax)) {
        auto shown = [&](double kelvin) {
            return PlainText(std::round(UnitsTFunc(kelvin, "K", tu) * 100) / 100);
        };
        fail("Invalid temperature for the flash (" + shown(kFlashTMin) + " to " +
                 shown(kFlashTMax) + " " + tu + ").",
             at("txtTemp"));
        return;
    }
    if (fail(CheckInput("Ratio", "", text("txtLF")), at("txtLF"))) return;
    if (fail(CheckGridTotals(), NGrid1_)) return;
    if (fail(CheckInput("Flow", "kg/h", text("txtH")), at("txtH"))) return;
    if (fail(CheckInput("Flow", "m", text("txtS")), at("txtS"))) return;

    // The two quantities the flash type specifies must be given.
    const int ft = std::max(0, findChild<QComboBox*>(N("cboFT", k))->currentIndex());
    static const char* const kNeeds[6][2] = {{"txtTemp", "txtPres"}, {"txtTemp", "txtPres"},
                                             {"txtPres", "txtLF"},   {"txtPres", "txtH"},
                                             {"txtPres", "txtS"},    {"txtTemp", "txtLF"}};
    static const QHash<QString, std::string> kWords = {{"txtTemp", "temperature"},
                                                       {"txtPres", "pressure"},
                                                       {"txtLF", "liquid fraction"},
                                                       {"txtH", "enthalpy"},
                                                       {"txtS", "entropy"}};
    for (const char* need : kNeeds[ft]) {
        if (!Blank(text(need))) continue;
        const std::string side = k == 1 ? "inlet" : "outlet";
        fail("Enter the " + side + " " + kWords.value(need) + " to flash.");
        return;
    }
    const std::string folder = ExpandDirVars(gDirData);
    if (folder.find('{') != std::string::npos) {
        fail("Invalid data folder " + gDirData + " .");
        return;
    }

    StreamRec s;
    s.Flags = kStreamTrace;
    s.Name = Std(BoxText("lblNumber"));
    if (auto t = BoxNumber(text("txtTemp"))) s.T = UnitsTFunc(*t, tu, "K");
    // A blank pressure is atmospheric: 0 gauge.
    const double fp = UnitFactor(pu);
    s.P = Patm;
    if (auto p = BoxNumber(text("txtPres")); p && fp != 0)
        s.P = *p * UnitFactor("kPag") / fp + Patm;
    if (auto x = BoxNumber(text("txtLF"))) s.LiqFracWt = *x;
    if (auto h = BoxNumber(text("txtH")); h && UnitFactor(UnitsH) != 0)
        s.H = *h * UnitFactor("kJ/kg") / UnitFactor(UnitsH);
    if (auto e = BoxNumber(text("txtS")); e && UnitFactor(UnitsS) != 0)
        s.S = *e * UnitFactor("kJ/kg/K") / UnitFactor(UnitsS);
    s.FT = static_cast<int16_t>(ft);
    if (fail(ToMolBasis())) return;
    SetHelp({});
    const int cy = k == 1 ? 2 : 4;
    for (int r = 1; r <= kMaxComp; ++r) {
        const size_t i = static_cast<size_t>(r);
        s.XTotal[i] = StrVal(NGrid1_->TextMatrix(r, 1));
        s.YVap[i] = StrVal(NGrid1_->TextMatrix(r, cy));
        s.XLLiq[i] = StrVal(NGrid1_->TextMatrix(r, cy + 1));
    }

    FileDelete(folder + "runlog.txt");
    // Each flash logs as a run of its own: what it tells once, it tells at every press.
    const OwnRun run;
    gRunLog = "Flash Runlog.";
    gRunning = kTrue;
    SetBusyState(true);
    host().SetBusy(true);
    std::string method = MethodFlash;
    for (char& ch : method) ch = static_cast<char>(std::toupper(static_cast<unsigned char>(ch)));
    if (method == "HYSYS" || method == "UNISIM") Sim_Start();
    if (nolv::Flash(s) != 0) ShowStream(s, k);
    host().SetBusy(false);
    gRunning = kFalse;
    SetBusyState(false);
    ShowRunLog("Thermodynamic flash results");
    gRunLog.clear();
}

void frmPhase::Import() {
    if (busy_) return;
    SetBusyState(true);
    try {
        ImportHook()(Index(), this,
                     [this](const StreamRec& s, int32_t flags) { ShowStream(s, flags); });
    } catch (const RtError& e) {
        SetHelp("Error = " + QString::number(e.number()) + " : " + Q(e.description()));
    }
    gImportStream = gStreamBlank;
    gImportFlags = 0;
    SetBusyState(false);
}

void frmPhase::ClearControls() {
    for (QLineEdit* e : findChildren<QLineEdit*>()) e->clear();
    for (QLabel* l : findChildren<QLabel*>())
        if (l->frameShape() == QFrame::Box && l->objectName().startsWith("lbl") &&
            l->objectName() != "lblNumber" && l->objectName() != "lblName")
            l->setText("0.0");
    NGrid1_->Clear();
}

void frmPhase::ShowStream(const StreamRec& s, int32_t flags) {
    double sum = 0;
    for (int r = 1; r <= kMaxComp; ++r) sum += s.XTotal[static_cast<size_t>(r)];
    // A stream without a composition (a simulator's properties only) keeps the grid.
    const bool grid = sum != 0;
    const std::string tu = Std(cboUnitsTemp_->currentText());
    const std::string pu = Std(BoxText("cboUnitsPres"));
    const std::string du = Std(BoxText("cboUnitsDen"));
    auto conv = [](double v, const std::string& from, const std::string& to) {
        const double a = UnitFactor(from), b = UnitFactor(to);
        return a == 0 || b == 0 ? v : v * b / a;
    };
    for (int k = 1; k <= 2; ++k) {
        if (!(flags & k)) continue;
        auto set = [&](const char* base, const std::string& t) { SetBoxText(N(base, k), Q(t)); };
        // What a flash or an import found is stored by OK as written: in full.
        set("txtTemp", FormatPattern(UnitsTFunc(s.T, "K", tu.empty() ? "C" : tu), "0.0#####"));
        set("txtPres", FormatPattern(conv(s.P - Patm, "kPag", pu), "#,##0.0#####"));
        set("txtLF", FormatPattern(s.LiqFracWt, "#0.0#####"));
        set("txtH", FormatPattern(conv(s.H, "kJ/kg", UnitsH), "#0.0########"));
        set("txtS", FormatPattern(conv(s.S, "kJ/kg/K", UnitsS), "#0.0########"));
        findChild<QComboBox*>(N("cboFT", k))
            ->setCurrentIndex(s.FT >= 0 && s.FT <= kFlashTypeMax ? s.FT : -1);
        set("txtLiqDen", FormatPattern(conv(s.LiqDen, "kg/m3", du), kLoadFmt));
        set("txtLiqVisc", FormatPattern(s.LiqVisc, kLoadFmt));
        set("txtVapVisc", FormatPattern(s.VapVisc, kLoadFmt));
        set("txtVapMw", FormatPattern(s.VapMw, kLoadFmt));
        set("txtVapZ", FormatPattern(s.VapZ, kLoadFmt));
        set("txtVapK", FormatPattern(s.VapK, kLoadFmt));
        (k == 1 ? dSurIn_ : dSurOut_) = s.LiqSurfTen;
        if (!grid) continue;
        const int cy = k == 1 ? 2 : 4;
        for (int r = 1; r <= kMaxComp; ++r) {
            const size_t i = static_cast<size_t>(r);
            const bool named = !NGrid1_->TextMatrix(r, 0).empty();
            NGrid1_->SetTextMatrix(r, cy, named ? FormatPattern(s.YVap[i], kStreamFracFmt) : "");
            NGrid1_->SetTextMatrix(r, cy + 1,
                                   named ? FormatPattern(s.XLLiq[i], kStreamFracFmt) : "");
        }
    }
    if (flags != 0 && grid) {
        for (int r = 1; r <= kMaxComp; ++r) {
            const bool named = !NGrid1_->TextMatrix(r, 0).empty();
            NGrid1_->SetTextMatrix(
                r, 1, named ? FormatPattern(s.XTotal[static_cast<size_t>(r)], kStreamFracFmt) : "");
        }
    }
    if (flags & 128) {
        // The import has written the line: show the record afresh, nothing of the old edits.
        ClearControls();
        Load();
        gDirty = kTrue;
    }
}

void ShowFluidDialog(int index) {
    ShowRecordDialog<frmPhase>(gPipe, index);
}

}  // namespace nolv
