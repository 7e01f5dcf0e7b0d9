#include "ui/dialogs/fluid/frm_pipe.h"

#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <algorithm>

#include "hydraulics/models/flow_common.h"
#include "hydraulics/models/pipe_db.h"
#include "hydraulics/models/pipe_dp.h"
#include "model/globals.h"
#include "model/pipe_rec.h"
#include "platform/host.h"
#include "platform/number_text.h"
#include "platform/rt_error.h"
#include "shared/format_num.h"
#include "shared/units.h"
#include "ui/dialogs/fluid/unit_select.h"
#include "ui/dialogs/tools/print_form.h"
#include "ui/shared/center_form.h"
#include "ui/shared/qt_text.h"
#include "ui/shared/shown_results.h"
#include "ui/shared/tab_strip.h"

namespace nolv {

namespace {

constexpr char kBoxFmt[] = "###,###,##0.0########";
constexpr char kLabelFmt[] = "########0.0########";
constexpr char kRowsHelp[] = "Results based on current vapor/liquid flow and densities.";

}  // namespace

frmPipe::~frmPipe() = default;

frmPipe::frmPipe(int index, QWidget* parent) : RecordDialog(gPipe, index, "sizing.html", parent) {
    setObjectName("frmPipe");
    setWindowTitle("Pipe Sizing");
    BuildLayout();
    DeclareTable();
    Load();
}

void frmPipe::BuildLayout() {
    // The line is named by a label here; the equipment header's boxes are not used.
    for (int i = 0; i < HeaderGrid()->count(); ++i)
        if (QWidget* w = HeaderGrid()->itemAt(i)->widget()) w->hide();
    auto* top = new QHBoxLayout;
    auto* lblNumber = MakeLabel("lblNumber", this);
    lblNumber->setFrameShape(QFrame::Box);
    top->addWidget(MakeCaption(" Number ", this));
    top->addWidget(lblNumber, 1);
    BodyLayout()->addLayout(top);
    BodyScrollsSideways();

    auto* limits = new QGroupBox("Specified Limits", this);
    {
        auto* g = new QGridLayout(limits);
        g->addWidget(MakeCaption("dP / L", limits), 0, 1);
        g->addWidget(MakeCaption("Velocity", limits), 0, 2);
        g->addWidget(MakeCaption("Velocity Coeff", limits), 0, 3);
        g->addWidget(MakeCombo("cboUnitsdPL", limits), 1, 1);
        cboUnitsVel_ = MakeCombo("cboUnitsVel", limits);
        g->addWidget(cboUnitsVel_, 1, 2);
        g->addWidget(MakeCaption("(v=c/rho^0.5)", limits), 1, 3);
        g->addWidget(MakeCaption("(v from c)", limits), 1, 4);
        optMaximum_ = new QRadioButton("Maximum", limits);
        optMaximum_->setObjectName("optMaximum");
        optMinimum_ = new QRadioButton("Minimum", limits);
        optMinimum_->setObjectName("optMinimum");
        g->addWidget(optMaximum_, 2, 0);
        g->addWidget(MakeBox("txtLinedPLMax", limits), 2, 1);
        g->addWidget(MakeBox("txtLineVMax", limits), 2, 2);
        g->addWidget(MakeBox("txtLineVCMax", limits), 2, 3);
        g->addWidget(MakeCalc("lblLineVCMax", limits), 2, 4);
        g->addWidget(optMinimum_, 3, 0);
        g->addWidget(MakeBox("txtLineVMin", limits), 3, 2);
        g->addWidget(MakeBox("txtLineVCMin", limits), 3, 3);
        g->addWidget(MakeCalc("lblLineVCMin", limits), 3, 4);
    }
    BodyLayout()->addWidget(limits);

    auto* results = new QGroupBox("Calculated Results", this);
    {
        auto* g = new QGridLayout(results);
        const char* heads[] = {"Size (in)", "Sch", "dP / L", "V avg", "V in", "V out"};
        for (int c = 0; c < 6; ++c) g->addWidget(MakeCaption(heads[c], results), 0, c + 1);
        g->addWidget(MakeCaption("Selected", results), 1, 0);
        const char* sel[] = {"lblLineSize", "lblLineSch", "lblLinedPL",
                             "lblLinev",    "lblLineVin", "lblLineVout"};
        for (int c = 0; c < 6; ++c) g->addWidget(MakeCalc(sel[c], results), 1, c + 1);
        g->addWidget(MakeCaption("Larger", results), 2, 0);
        g->addWidget(MakeCombo("cboLineSizeLarger", results), 2, 1);
        g->addWidget(MakeCombo("cboLineSchLarger", results), 2, 2);
        g->addWidget(MakeCalc("lblLinedPLLarger", results), 2, 3);
        g->addWidget(MakeCalc("lblLinevLarger", results), 2, 4);
        g->addWidget(MakeCaption("V sonic", results), 2, 6);
        g->addWidget(MakeCaption("Smaller", results), 3, 0);
        g->addWidget(MakeCombo("cboLineSizeSmaller", results), 3, 1);
        g->addWidget(MakeCombo("cboLineSchSmaller", results), 3, 2);
        g->addWidget(MakeCalc("lblLinedPLSmaller", results), 3, 3);
        g->addWidget(MakeCalc("lblLinevSmaller", results), 3, 4);
        g->addWidget(MakeCalc("lblLineVSonic", results), 3, 6);
    }
    BodyLayout()->addWidget(results);

    auto* cmdPrint = new QPushButton("Print Form", this);
    cmdPrint->setObjectName("cmdPrint");
    cmdPrint->setAutoDefault(false);
    if (auto* row = qobject_cast<QHBoxLayout*>(layout()->itemAt(2)->layout()))
        row->insertWidget(row->indexOf(cmdOK_), cmdPrint);
    connect(cmdPrint, &QPushButton::clicked, this, [this] { cmdPrint_Click(); });

    for (bool larger : {true, false}) {
        const char* size = larger ? "cboLineSizeLarger" : "cboLineSizeSmaller";
        const char* sch = larger ? "cboLineSchLarger" : "cboLineSchSmaller";
        for (const char* n : {size, sch}) {
            auto* c = findChild<QComboBox*>(n);
            connect(c, &QComboBox::currentIndexChanged, this, [this, larger] {
                SetHelp(kRowsHelp);
                ShowSize(larger);
            });
        }
    }
}

void frmPipe::DeclareTable() {
    UnitGroupSpec dpl;
    dpl.combo = "cboUnitsdPL";
    dpl.units = {"kPa/100m", "bar/100m", "psi/100ft"};
    dpl.internalUnit = "kPa/100m";
    dpl.displayUnit = [] { return UnitsdPL; };
    UnitGroupSpec vel;
    vel.combo = "cboUnitsVel";
    vel.units = {"ft/s", "m/s"};
    vel.internalUnit = "m/s";
    vel.displayUnit = [] { return UnitsVel; };
    vel.afterSwitch = [this](const std::string& to) { ConvertCoefficients(to); };
    SetGroups({dpl, vel});

    PipeRec& c = Copy();
    auto rec = RecFn();
    auto plain = [](double v) { return PlainText(v); };
    std::vector<FieldSpec> f;
    f.push_back(SingleField(
        "txtLinedPLMax", "cboUnitsdPL", kBoxFmt, [=] { return plain(rec().SizDPL); },
        [&c](double x) { c.SizDPL = x; }, 22.6,
        "Enter pressure drop/length for pipe sizing. Enter 0 to ignore."));
    f.push_back(
        CalcField("lblLinedPL", "cboUnitsdPL", kLabelFmt, [=] { return plain(rec().DPL); }));
    f.push_back(CalcField("lblLinedPLLarger", "cboUnitsdPL", kLabelFmt, nullptr));
    f.push_back(CalcField("lblLinedPLSmaller", "cboUnitsdPL", kLabelFmt, nullptr));
    auto vc = [rec](double coef) -> std::string {
        const double den = rec().Tot.DenAvg;
        return den != 0 ? PlainText(VelCoef(coef, den)) : std::string();
    };
    f.push_back(
        CalcField("lblLineVCMax", "cboUnitsVel", kLabelFmt, [=] { return vc(rec().SizVCMax); }));
    f.push_back(
        CalcField("lblLineVCMin", "cboUnitsVel", kLabelFmt, [=] { return vc(rec().SizVCMin); }));
    f.push_back(
        CalcField("lblLinev", "cboUnitsVel", kLabelFmt, [=] { return plain(rec().VelAvg); }));
    f.push_back(
        CalcField("lblLineVin", "cboUnitsVel", kLabelFmt, [=] { return plain(rec().VelIn); }));
    f.push_back(
        CalcField("lblLineVout", "cboUnitsVel", kLabelFmt, [=] { return plain(rec().VelOut); }));
    f.push_back(CalcField("lblLineVSonic", "cboUnitsVel", kLabelFmt,
                          [=] { return plain(rec().VelSonic); }));
    f.push_back(CalcField("lblLinevLarger", "cboUnitsVel", kLabelFmt, nullptr));
    f.push_back(CalcField("lblLinevSmaller", "cboUnitsVel", kLabelFmt, nullptr));
    f.push_back(SingleField(
        "txtLineVMax", "cboUnitsVel", kLabelFmt, [=] { return plain(rec().SizVelMax); },
        [&c](double x) { c.SizVelMax = x; }, 100, "Maximum no-slip velocity. Enter 0 to ignore."));
    f.push_back(SingleField(
        "txtLineVMin", "cboUnitsVel", kLabelFmt, [=] { return plain(rec().SizVelMin); },
        [&c](double x) { c.SizVelMin = x; }, 0.1, "Minimum no-slip velocity. Enter 0 to ignore."));
    f.push_back(
        HintField("txtLineVCMax", "Coefficient for max no-slip velocity. Enter 0 to ignore."));
    f.push_back(
        HintField("txtLineVCMin", "Coefficient for min no-slip velocity. Enter 0 to ignore."));
    f.push_back(
        HintField("optMaximum", "Unknown line size based on dP/velocity < maximum values."));
    FieldSpec minHint =
        HintField("optMinimum", "Unknown line size based on dP/velocity > minimum values.");
    minHint.keepHint = true;
    f.push_back(minHint);
    for (const char* n :
         {"cboLineSizeLarger", "cboLineSchLarger", "cboLineSizeSmaller", "cboLineSchSmaller"}) {
        FieldSpec leave = HintField(n, {});
        leave.emptiesHelp = true;
        f.push_back(leave);
    }
    FieldSpec ok = HintField("cmdOK", {});
    ok.emptiesHelp = true;
    f.push_back(ok);
    SetFields(std::move(f));
    WireFields();

    std::vector<CheckSpec> ck;
    ck.emplace_back(
        [] { return gRunning ? std::string("Not stored while a run is in progress.") : ""; }, true);
    for (const char* n :
         {"txtLinedPLMax", "txtLineVCMax", "txtLineVCMin", "txtLineVMax", "txtLineVMin"})
        ck.push_back(CheckKind(n, "Length", {}, "m"));
    SetChecks(std::move(ck));
}

void frmPipe::LoadSequence() {
    const PipeRec& p = Rec();
    const PipeGeomRec& geo = p.Geom;
    std::string larger, smaller;
    if (geo.Sch != "ID" && geo.ID.Calc > 0) {
        larger = PipeDiaFromID(geo.Mat, 1.01 * geo.ID.Calc, geo.Sch, "m", "Larger", 0);
        smaller = PipeDiaFromID(geo.Mat, 0.99 * geo.ID.Calc, geo.Sch, "m", "Smaller", 1);
    }
    FillUnitCombos();
    const PipeDataRec* set = nullptr;
    if (int32_t s = PipeDataFind(geo.Mat); s > 0) set = &gPipeData[static_cast<size_t>(s)];
    for (const char* n : {"cboLineSizeLarger", "cboLineSizeSmaller"}) {
        auto* c = findChild<QComboBox*>(n);
        c->blockSignals(true);
        c->clear();
        c->addItem("");
        for (int r = 1; r <= kPipeDataRows; ++r)
            c->addItem(set ? Q(set->Nom[static_cast<size_t>(r)]) : QString());
        c->setCurrentIndex(-1);
        c->blockSignals(false);
    }
    for (const char* n : {"cboLineSchLarger", "cboLineSchSmaller"}) {
        auto* c = findChild<QComboBox*>(n);
        c->blockSignals(true);
        c->clear();
        c->addItem("ID");
        for (int k = 1; k <= kPipeDataCols; ++k)
            c->addItem(set ? Q(set->Sch[static_cast<size_t>(k)]) : QString());
        c->setCurrentIndex(-1);
        c->blockSignals(false);
    }
    for (const char* n : {"txtLinedPLMax", "lblLinedPL"}) LoadField(n);
    SetBoxText("lblLineSch", Q(geo.Sch));
    SelectUnitOrInternal(findChild<QComboBox*>("cboUnitsdPL"), UnitsdPL, "kPa/100m");
    SetBoxText("txtLineVCMax", Q(PlainText(p.SizVCMax)));
    SetBoxText("txtLineVCMin", Q(PlainText(p.SizVCMin)));
    for (const char* n : {"txtLineVCMax", "txtLineVCMin"}) NoteLoaded(n);
    sCoefUnit_ = "m/s";
    for (const char* n : {"lblLineVCMax", "lblLineVCMin", "txtLineVMax", "txtLineVMin", "lblLinev",
                          "lblLineVin", "lblLineVout", "lblLineVSonic"})
        LoadField(n);
    SelectUnitOrInternal(cboUnitsVel_, UnitsVel, "m/s");
    for (bool isLarger : {true, false}) {
        auto* size = findChild<QComboBox*>(isLarger ? "cboLineSizeLarger" : "cboLineSizeSmaller");
        auto* sch = findChild<QComboBox*>(isLarger ? "cboLineSchLarger" : "cboLineSchSmaller");
        size->setCurrentIndex(ComboFindText(size, Q(isLarger ? larger : smaller), -1));
        sch->setCurrentIndex(ComboFindText(sch, Q(geo.Sch), -1));
    }
    SetBoxText("lblNumber", Q(" " + p.Number));
    ShowResult("lblLineSize", Q(geo.Dia.Calc));
    (p.SizOpt == "Min" ? optMinimum_ : optMaximum_)->setChecked(true);
    for (const char* n : {"optMinimum", "optMaximum"}) NoteLoaded(n);
}

void frmPipe::ConvertCoefficients(const std::string& to) {
    const std::string a = "C" + (sCoefUnit_.empty() ? std::string("m/s") : sCoefUnit_);
    const std::string b = "C" + (to.empty() ? std::string("m/s") : to);
    const double fa = UnitFactor(a), fb = UnitFactor(b);
    for (const char* n : {"txtLineVCMax", "txtLineVCMin"}) {
        const std::string text = Std(BoxText(n));
        if (TrimBlanks(text).empty()) continue;
        double x = 0;
        if (!ParseTypedNumber(text, x) || fa == 0 || fb == 0) {
            SetHelp("Error = 13 : Type mismatch");
            continue;
        }
        const bool kept = !Changed(n);
        SetBoxText(n, Q(BoxFigure(x * fb / fa, kBoxFmt)));
        if (kept) NoteLoaded(n);
    }
    sCoefUnit_ = to;
}

void frmPipe::ShowSize(bool larger) {
    const std::string size = Std(BoxText(larger ? "cboLineSizeLarger" : "cboLineSizeSmaller"));
    const std::string sch = Std(BoxText(larger ? "cboLineSchLarger" : "cboLineSchSmaller"));
    const QString dpl = larger ? "lblLinedPLLarger" : "lblLinedPLSmaller";
    const QString vel = larger ? "lblLinevLarger" : "lblLinevSmaller";
    const PipeRec& p = Rec();
    // The what-if sizes take the line's flow and density, which no run has given yet or a
    // run that solved no case left from an older run.
    if (!ResultsShown()) {
        SetBoxText(dpl, {});
        SetBoxText(vel, {});
        return;
    }
    double d = 0;
    if (!sch.empty() && sch != "ID" && p.Geom.ID.Calc > 0)
        d = PipeIDFromDia("ID", p.Geom.Mat, size, sch, "m");
    if (d <= 0) {
        SetBoxText(dpl, "0");
        SetBoxText(vel, "0");
        SetHelp("Pipe/Schedule/Calculated ID not found.");
        return;
    }
    // The model is given a copy: a what-if must leave the line as it is.
    PipeRec what = p;
    const double dp = PipeW2(what, d, d, "dP100");
    const double v = Velocity(p.Tot.Flow.Calc, p.Tot.DenAvg, d);
    auto shown = [this](const char* combo, const std::string& internal) {
        const std::string u = ShownUnit(combo);
        const double f = UnitFactor(u.empty() ? internal : u);
        return f == 0 ? 1.0 : f / UnitFactor(internal);
    };
    SetBoxText(dpl, Q(BoxFigure(dp * shown("cboUnitsdPL", "kPa/100m"), kLabelFmt)));
    SetBoxText(vel, Q(BoxFigure(v * shown("cboUnitsVel", "m/s"), kLabelFmt)));
}

void frmPipe::StoreExtra() {
    const std::string u = sCoefUnit_.empty() ? std::string("m/s") : sCoefUnit_;
    const double fi = UnitFactor("Cm/s"), fd = UnitFactor("C" + u);
    if (fd == 0) Raise(kErrInvalidCall);
    auto coef = [&](const char* n, double empty) {
        const std::string t = Std(BoxText(n));
        return TrimBlanks(t).empty() ? empty : StrVal(t) * fi / fd;
    };
    if (Changed("txtLineVCMax")) Copy().SizVCMax = coef("txtLineVCMax", 120);
    if (Changed("txtLineVCMin")) Copy().SizVCMin = coef("txtLineVCMin", 10);
    if (Changed("optMinimum") || Changed("optMaximum"))
        Copy().SizOpt = optMinimum_->isChecked() ? "Min" : "Max";
}

void frmPipe::cmdPrint_Click() {
    PrintForm(this);
}

void ShowSizingDialog(int index) {
    ShowRecordDialog<frmPipe>(gPipe, index);
}

}  // namespace nolv
