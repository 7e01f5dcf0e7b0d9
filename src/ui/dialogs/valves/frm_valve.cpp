#include "ui/dialogs/valves/frm_valve.h"

#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTabWidget>
#include <QVBoxLayout>

#include "hydraulics/models/pipe_db.h"
#include "model/globals.h"
#include "model/input_domain.h"
#include "model/project.h"
#include "platform/number_text.h"
#include "shared/format_num.h"
#include "shared/input_check.h"
#include "ui/shared/center_form.h"
#include "ui/shared/qt_text.h"
#include "ui/shared/tab_strip.h"

namespace nolv {

namespace {

constexpr char kFmtCv[] = "###,###,###,##0.0###";
constexpr char kFmtFactor[] = "##0.0#####";

}  // namespace

frmValve::frmValve(int index, QWidget* parent)
    : RecordDialog(gValve, index, "control_valve.html", parent) {
    setObjectName("frmValve");
    setWindowTitle("Control Valve Input");
    BuildLayout();
    DeclareTable();
    SetGreyTrio({"txtPresdPInput", "txtPresInInput", "txtPresOutInput"});
    // Both rules on every change: a box that gets text is opened at once by its own rule.
    for (const char* n : {"txtCvInput", "txtOpenStroke", "txtK"})
        connect(findChild<QLineEdit*>(n), &QLineEdit::textChanged, this, [this] {
            KRule();
            CvRule();
        });
    Load();
}

void frmValve::BuildLayout() {
    QWidget* general = PressureGeneralPage(
        "fraValve",
        [](QGridLayout* g, QWidget* pres) {
            auto* choked = new QLabel(pres);
            choked->setObjectName("lblChoked");
            g->addWidget(choked, 3, 3);
        },
        [this](QGridLayout* h, QWidget* gen) {
            h->addWidget(MakeCaption("Input/Calc", gen), 0, 1);
            cboTipe2_ = MakeCombo("cboTipe2", gen);
            h->addWidget(MakeCaption("Type", gen), 1, 0);
            h->addWidget(cboTipe2_, 1, 1);
            AddElevationRow(h, gen, 2, "Elevation");
            h->addWidget(MakeCaption("Method", gen), 3, 0);
            auto* method = MakeCalc("lblMethod", gen);
            method->setText({});
            h->addWidget(method, 3, 1);
            h->addWidget(MakeCaption("dP Perm", gen), 4, 0);
            h->addWidget(MakeCalc("lbldPperm", gen), 4, 1);
            h->addWidget(MakeCaption("from inlet of", gen), 4, 2);
            cboRefLine_ = MakeCombo("cboRefLine", gen);
            h->addWidget(cboRefLine_, 4, 3);
        });
    auto* size = new QWidget;
    size->setObjectName("fraTab1");
    {
        auto* v = new QVBoxLayout(size);
        auto* sz = new QGroupBox("Size", size);
        sz->setObjectName("fraSize");
        auto* g = new QGridLayout(sz);
        g->addWidget(MakeCaption(" Specified", sz), 0, 1);
        g->addWidget(MakeCaption(" Calculated", sz), 0, 2);
        g->addWidget(MakeCaption("K", sz), 1, 0);
        g->addWidget(MakeBox("txtK", sz), 1, 1);
        g->addWidget(MakeCaption("or", sz), 1, 2);
        g->addWidget(MakeCaption("Cv", sz), 2, 0);
        g->addWidget(MakeBox("txtCvInput", sz), 2, 1);
        g->addWidget(MakeCalc("lblCvCalc", sz), 2, 2);
        g->addWidget(MakeCaption("full open", sz), 2, 3);
        g->addWidget(MakeCaption("% Open*", sz), 3, 0);
        g->addWidget(MakeBox("txtOpenStroke", sz), 3, 1);
        g->addWidget(MakeCalc("lblOpenStroke", sz), 3, 2);
        g->addWidget(MakeCaption("% of stroke", sz), 3, 3);
        g->addWidget(MakeCalc("lblOpenCv", sz), 4, 2);
        g->addWidget(MakeCaption("% of Cv", sz), 4, 3);
        g->addWidget(MakeCaption("Y factor ", sz), 5, 0);
        g->addWidget(MakeCalc("lblYIn", sz), 5, 2);
        v->addWidget(sz);

        auto* other = new QGroupBox("Other", size);
        other->setObjectName("fraOther");
        auto* h = new QGridLayout(other);
        h->addWidget(MakeCaption("Input", other), 0, 1);
        cboTipe_ = MakeCombo("cboTipe", other);
        h->addWidget(MakeCaption("Characteristics", other), 1, 0);
        h->addWidget(cboTipe_, 1, 1);
        cboDiaInput_ = MakeCombo("cboDiaInput", other);
        h->addWidget(MakeCaption("Diameter", other), 2, 0);
        h->addWidget(cboDiaInput_, 2, 1);
        h->addWidget(MakeCaption("xT", other), 3, 0);
        h->addWidget(MakeBox("txtxT", other), 3, 1);
        h->addWidget(MakeCaption("FL", other), 4, 0);
        h->addWidget(MakeBox("txtFL", other), 4, 1);
        v->addWidget(other);
        v->addStretch(1);
    }
    auto* others = new QWidget;
    others->setObjectName("fraTab2");
    {
        auto* v = new QVBoxLayout(others);
        auto* om = new QGroupBox("Omega and FL", others);
        om->setObjectName("fraOmega");
        auto* g = new QGridLayout(om);
        AddOmegaRows(g, om, "dP/Pin crit", "lblXc");
        g->addWidget(MakeCaption("Pcritical", om), 5, 0);
        g->addWidget(MakeBox("txtPresCrit", om), 5, 1);
        v->addWidget(om);
        txtNotes_ = AddNotesBox(others, v);
    }
    QTabWidget* tabs = TabStrip_Create(this, 150, 750, 4965, 5025, {"General", "Size", "Others"},
                                       {general, size, others}, 0);
    BodyLayout()->addWidget(tabs);
}

void frmValve::DeclareTable() {
    SetGroups({ElevationGroup(false), PressureGroup(true)});
    auto num = [](double v) { return PlainText(v); };
    auto mine = CopyFn();
    auto rec = RecFn();
    const QString presHint = "Specify 0 to 2 of the pressures.";
    std::vector<FieldSpec> f = Fields(
        NumberField(rec, mine), NameField(rec, mine),
        ElevationField(rec, mine).Of(Kind::Valve, "elevation"),
        PressureFields(rec, mine, presHint, presHint, presHint),
        CalcField("lbldPperm", "cboUnitsPres", {}, [this, num] { return num(Rec().DPPerm); }),
        CalcField("lblPresSatCalc", "cboUnitsPres", {},
                  [this, num] { return num(Rec().Psat.Calc); }),
        NumTextField(
            "txtPresSatInput", "cboUnitsPres", {}, [this] { return Rec().Psat.Input; },
            [mine](const std::string& s) { mine().Psat.Input = s; },
            "Fluid vapour pressure in gauge (Omega and FL).")
            .Of(Kind::Valve, "saturation pressure"),
        SingleField(
            "txtPresCrit", "cboUnitsPres", {}, [this, num] { return num(Rec().Pcrit); },
            [mine](double v) { mine().Pcrit = v; }, 5000,
            "Fluid critical pressure in gauge (for FL)."),
        // Size page.
        NumTextField(
            "txtCvInput", {}, {}, [this] { return PatternText(Rec().Cv.Input, kFmtCv); },
            [mine](const std::string& s) { mine().Cv.Input = s; },
            "Specify the K, or Cv and %Open, or none.")
            .Of(Kind::Valve, "Cv"),
        CalcField("lblCvCalc", {}, {}, [this] { return FormatPattern(Rec().Cv.Calc, kFmtCv); }),
        NumTextField(
            "txtK", {}, {}, [this] { return Rec().K; },
            [mine](const std::string& s) { mine().K = s; },
            "Specify the K or Cv and %Open, or none.")
            .Of(Kind::Valve, "K"),
        CaseField(
            "txtOpenStroke", {}, [this] { return Rec().Open.Input; },
            [mine](const std::string& s) { mine().Open.Input = s; },
            "Specify opening as % of Stroke.")
            .Of(Kind::Valve, "opening"),
        CalcField("lblOpenStroke", {}, {},
                  [this] { return FormatPattern(Rec().Open.Calc, "0.0##"); }),
        CalcField("lblOpenCv", {}, {}, [this] { return FormatPattern(Rec().OpenCv, "##0.0##"); }),
        CalcField("lblYIn", {}, {}, [this] { return FormatPattern(Rec().Y, "0.0#####"); }),
        SingleField(
            "txtxT", {}, {}, [this] { return PatternText(Rec().XT, kFmtFactor); },
            [mine](double v) { mine().XT = v; }, 0.72, "Valve critical dP/Pin.")
            .Of(Kind::Valve, "xT"),
        SingleField(
            "txtFL", {}, {}, [this] { return PatternText(Rec().FL, kFmtFactor); },
            [mine](double v) { mine().FL = v; }, 0.9,
            "Pressure recovery (P1-P2/P1-Pvc)^0.5 (for FL).")
            .Of(Kind::Valve, "FL"),
        ChoiceField(
            "cboTipe", Kind::Valve, "characteristic", [this] { return Rec().Type; },
            [mine](const std::string& s) { mine().Type = s; }),
        ChoiceField(
            "cboTipe2", Kind::Valve, "type", [this] { return Rec().Type2; },
            [mine](const std::string& s) { mine().Type2 = s; }),
        TextField("cboDiaInput", nullptr, [mine](const std::string& s) { mine().Dia = s; }),
        HintField("cboRefLine", "dP Perm assumes the same density in all pipes."),
        // Others page.
        NumTextField(
            "txtOmegaInput", {}, {}, [this] { return Rec().Omega.Input; },
            [mine](const std::string& s) { mine().Omega.Input = s; },
            "Fluid omega (leave empty to estimate).")
            .Of(Kind::Valve, "omega"),
        CalcField("lblOmegaCalc", {}, {},
                  [this] { return FormatPattern(Rec().Omega.Calc, "0.0##"); }),
        CalcField("lblXc", {}, {}, [this] { return FormatPattern(Rec().Xc, "0.0##"); }),
        CalcField("lblNds", {}, {}, [this] { return FormatPattern(Rec().Nds, "0.0##"); }));
    for (FieldSpec& e : f)
        if (e.name == "txtOpenStroke") e.keepHint = true;
    SetFields(std::move(f));
    WireFields();

    // The bounds of the declared fields are the run's (FieldSpec::Of).
    SetChecks({
        CheckNumberAndName("Valve"),
        CheckNumber("txtElevation"),
        CheckCaseEntries("txtPresdPInput", false),
        CheckCaseEntries("txtPresInInput", false),
        CheckCaseEntries("txtPresOutInput", false),
        CheckPressureCases({"txtPresInInput", "txtPresOutInput", "txtPresdPInput"}),
        CheckNumber("txtCvInput"),
        CheckNumber("txtK"),
        CheckNumber("txtxT"),
        CheckNumber("txtFL"),
        CheckCaseEntries("txtOpenStroke", false),
        CheckNumber("txtOmegaInput"),
        CheckNumber("txtPresSatInput"),
        CheckKind("txtPresCrit", "Pres", "cboUnitsPres"),
    });
}

void frmValve::KRule() {
    GreyUnlessFilled("txtK", Holds("txtCvInput") && Holds("txtOpenStroke"));
}

void frmValve::CvRule() {
    GreyUnlessFilled("txtCvInput", Holds("txtK"));
}

void frmValve::LoadSequence() {
    FillUnitCombos();
    QStringList sizes{"Inlet line"};
    if (gPipeData.size() > 1)
        for (int r = 1; r <= kPipeDataRows; ++r) sizes << Q(gPipeData[1].Nom[r]);
    FillCombo(cboDiaInput_, sizes);
    const ValveRec& r = Rec();
    LoadGroup("cboUnitsElev");
    LoadGroup("cboUnitsPres");
    ShowResult("lblChoked", r.Choke != 0 ? "Choked" : "");
    LoadField("cboTipe");
    LoadField("cboTipe2");
    QStringList lines{""};
    for (int i = 1; i <= nPipe && i < static_cast<int>(gPipe.size()); ++i)
        lines << Q(gPipe[static_cast<size_t>(i)].Number);
    FillCombo(cboRefLine_, lines);
    // A reference line that no longer exists selects nothing (stored back as none).
    cboRefLine_->setCurrentIndex(r.RefLine >= 0 && r.RefLine < cboRefLine_->count() ? r.RefLine
                                                                                    : -1);
    // A blank size is no size: it must not pick one of the list's empty rows.
    cboDiaInput_->setCurrentIndex(
        TrimBlanks(r.Dia).empty() ? 0 : ComboFindText(cboDiaInput_, Q(r.Dia), 0));
    NoteLoaded("cboDiaInput");
    for (const char* n : {"txtCvInput", "lblCvCalc", "txtK", "txtxT", "txtFL", "txtOpenStroke",
                          "lblOpenStroke", "lblOpenCv", "lblYIn"})
        LoadField(n);
    ShowIndexAndName({r.NozIn.Line, r.NozOut.Line});
    for (const char* n : {"txtOmegaInput", "lblOmegaCalc", "lblXc", "lblNds"}) LoadField(n);
    ShowResult("lblMethod", Q(r.MDen));
    KRule();
    CvRule();
    LoadNotes(r.Notes);
    SetHelp({});
}

void frmValve::StoreExtra() {
    copy_.RefLine = cboRefLine_->currentIndex();
    StoreNotes(copy_.Notes);
}

void ShowValveDialog(int index) {
    ShowRecordDialog<frmValve>(gValve, index);
}

}  // namespace nolv
