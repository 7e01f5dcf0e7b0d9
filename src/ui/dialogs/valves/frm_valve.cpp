#include "ui/dialogs/valves/frm_valve.h"

#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTabWidget>

#include "hydraulics/models/pipe_db.h"
#include "model/globals.h"
#include "model/input_domain.h"
#include "model/line_reads.h"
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
        [](QGridLayout* g, QWidget* pres) { g->addWidget(MakeLabel("lblChoked", pres), 3, 3); },
        [this](QGridLayout* h, QWidget* gen) {
            h->addWidget(MakeCaption("Input/Calc", gen), 0, 1);
            cboTipe2_ = AddComboRow(h, gen, 1, "Type", "cboTipe2");
            AddElevationRow(h, gen, 2, "Elevation");
            AddRow(h, gen, 3, "Method", {});
            auto* method = MakeCalc("lblMethod", gen);
            method->setText({});
            h->addWidget(method, 3, 1);
            h->addWidget(MakeCaption("dP Perm", gen), 4, 0);
            h->addWidget(MakeCalc("lbldPperm", gen), 4, 1);
            h->addWidget(MakeCaption("from inlet of", gen), 4, 2);
            cboRefLine_ = MakeCombo("cboRefLine", gen);
            h->addWidget(cboRefLine_, 4, 3);
        });
    QWidget* size = GroupsPage(
        "fraTab1", {{"Size", "fraSize",
                     [](QGridLayout* g, QWidget* sz) {
                         AddHeads(g, sz, 0, 1, {" Specified", " Calculated"});
                         AddRow(g, sz, 1, "K", "txtK");
                         g->addWidget(MakeCaption("or", sz), 1, 2);
                         AddRow(g, sz, 2, "Cv", "txtCvInput", "lblCvCalc");
                         g->addWidget(MakeCaption("full open", sz), 2, 3);
                         AddRow(g, sz, 3, "% Open*", "txtOpenStroke", "lblOpenStroke");
                         g->addWidget(MakeCaption("% of stroke", sz), 3, 3);
                         g->addWidget(MakeCalc("lblOpenCv", sz), 4, 2);
                         g->addWidget(MakeCaption("% of Cv", sz), 4, 3);
                         AddRow(g, sz, 5, "Y factor ", {}, "lblYIn");
                     }},
                    {"Other", "fraOther", [this](QGridLayout* h, QWidget* other) {
                         h->addWidget(MakeCaption("Input", other), 0, 1);
                         cboTipe_ = AddComboRow(h, other, 1, "Characteristics", "cboTipe");
                         cboDiaInput_ = AddComboRow(h, other, 2, "Diameter", "cboDiaInput");
                         AddRow(h, other, 3, "xT", "txtxT");
                         AddRow(h, other, 4, "FL", "txtFL");
                     }}});
    QWidget* others = GroupsPage("fraTab2",
                                 {{"Omega and FL", "fraOmega",
                                   [](QGridLayout* g, QWidget* om) {
                                       AddOmegaRows(g, om, "dP/Pin crit", "lblXc");
                                       AddRow(g, om, 5, "Pcritical", "txtPresCrit");
                                       g->addWidget(MakeLabel("lblUnitsPresCrit", om), 5, 2);
                                   }}},
                                 &txtNotes_);
    QTabWidget* tabs = TabStrip_Create(this, 150, 750, 4965, 5025, {"General", "Size", "Others"},
                                       {general, size, others}, 0);
    BodyLayout()->addWidget(tabs);
}

void frmValve::DeclareTable() {
    // The page "Others" has no pressure list of its own: its boxes say their unit.
    UnitGroupSpec pres = PressureGroup(true);
    pres.unitLabels = {"lblUnitsPresSat", "lblUnitsPresCrit"};
    SetGroups({ElevationGroup(false), pres});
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
        OneValueField(
            "txtPresSatInput", "cboUnitsPres", [this] { return Rec().Psat.Input; },
            [mine](const std::string& s) { mine().Psat.Input = s; },
            "Fluid vapour pressure in gauge (Omega and FL).")
            .Of(Kind::Valve, "saturation pressure"),
        // Empty where none is typed, and an empty box types none: the run then takes the
        // fluid's own critical pressure, or the default (the valve summary says which); a
        // typed 5000 kPag is a typed value like any other.
        SingleField(
            "txtPresCrit", "cboUnitsPres", {},
            [this, num] { return ValvePcritTyped(Rec()) ? num(Rec().Pcrit) : std::string(); },
            [mine](double v) {
                mine().Pcrit = v;
                mine().PcritEntries.clear();  // one number, as typed
            },
            kValvePcritNone, "Fluid critical pressure in gauge (for FL).")
            .Of(Kind::Valve, "critical pressure"),
        // Size page.
        NumTextField(
            "txtCvInput", {}, {}, [this] { return PatternText(Rec().Cv.Input, kFmtCv); },
            [mine](const std::string& s) { mine().Cv.Input = s; },
            "Specify the K, or Cv and %Open, or none.")
            .Of(Kind::Valve, "Cv"),
        CalcField("lblCvCalc", {}, {}, [this] { return BoxFigure(Rec().Cv.Calc, kFmtCv); }),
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
        CalcField("lblOpenStroke", {}, {}, [this] { return BoxFigure(Rec().Open.Calc, "0.0##"); }),
        CalcField("lblOpenCv", {}, {}, [this] { return BoxFigure(Rec().OpenCv, "##0.0##"); }),
        CalcField("lblYIn", {}, {}, [this] { return BoxFigure(Rec().Y, "0.0#####"); }),
        SingleField(
            "txtxT", {}, {}, [this] { return PatternText(Rec().XT, kFmtFactor); },
            [mine](double v) { mine().XT = v; }, 0.72, "Valve critical dP/Pin.")
            .Of(Kind::Valve, "xT"),
        SingleField(
            "txtFL", {}, {}, [this] { return PatternText(Rec().FL, kFmtFactor); },
            [mine](double v) {
                mine().FL = v;
                mine().FLEntries.clear();  // one number, as typed
            },
            0.9, "Pressure recovery (P1-P2/P1-Pvc)^0.5 (for FL).")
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
        OneValueField(
            "txtOmegaInput", {}, [this] { return Rec().Omega.Input; },
            [mine](const std::string& s) { mine().Omega.Input = s; },
            "Fluid omega (leave empty to estimate).")
            .Of(Kind::Valve, "omega"),
        CalcField("lblOmegaCalc", {}, {}, [this] { return BoxFigure(Rec().Omega.Calc, "0.0##"); }),
        CalcField("lblXc", {}, {}, [this] { return BoxFigure(Rec().Xc, "0.0##"); }),
        CalcField("lblNds", {}, {}, [this] { return BoxFigure(Rec().Nds, "0.0##"); }));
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
        CheckCaseEntries("txtOmegaInput", false),
        CheckCaseEntries("txtPresSatInput", false),
        CheckNumber("txtPresCrit"),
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
    for (int i = 1; i <= LinesHeld(); ++i) lines << Q(LineNumber(i));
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
    Copy().RefLine = cboRefLine_->currentIndex();
    StoreNotes(Copy().Notes);
}

void ShowValveDialog(int index) {
    ShowRecordDialog<frmValve>(gValve, index);
}

}  // namespace nolv
