#include "ui/dialogs/rotating/frm_comp.h"

#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTabWidget>
#include <optional>

#include "hydraulics/models/compressor.h"
#include "model/globals.h"
#include "model/input_domain.h"
#include "platform/number_text.h"
#include "platform/rt_error.h"
#include "shared/format_num.h"
#include "shared/input_check.h"
#include "shared/unit_convert.h"
#include "shared/units.h"
#include "ui/dialogs/rotating/curve_page.h"
#include "ui/dialogs/rotating/rotating_common.h"
#include "ui/shared/center_form.h"
#include "ui/shared/qt_text.h"
#include "ui/shared/tab_strip.h"

namespace nolv {

namespace {

constexpr char kFmtUnit[] = "###,###,###,##0.0########";

}  // namespace

frmComp::frmComp(int index, QWidget* parent)
    : RecordDialog(gComp, index, "compressor.html", parent) {
    setObjectName("frmComp");
    setWindowTitle("Compressor Input");
    BuildLayout();
    DeclareTable();
    WirePressureRules();
    Load();
}

void frmComp::BuildLayout() {
    QWidget* page = GroupsPage(
        "fraTab0", {{"Pressures and Flows", "fraPres",
                     [](QGridLayout* g, QWidget* pres) {
                         AddPressureRows(g, pres, {"dP*", "Suction*", "Disch*"}, 2);
                         AddRow(g, pres, 4, "Pd/Ps*", "txtPresRatioInput", "lblPresRatioCalc");
                         AddRow(g, pres, 5, "Vol flow*", "txtFlowVolInput", "lblFlowVolCalc");
                         g->addWidget(MakeLabel("lblFlowVolUnits", pres), 5, 3);
                     }},
                    MachineGeneralGroup("Comp", &cboTipe_)});

    curves_ = new CurvePage(this, false);
    QWidget* notes = NotesPage("fraTab2", &txtNotes_);
    QTabWidget* tabs = TabStrip_Create(
        this, 180, 750, 4800, 5265, {"Compressor", "Curves", "Notes"}, {page, curves_, notes}, 0);
    BodyLayout()->addWidget(tabs);
}

void frmComp::DeclareTable() {
    SetGroups({ElevationGroup(false), PressureGroup(true), PowerGroup()});
    auto num = [](double v) { return PlainText(v); };
    auto mine = CopyFn();
    auto rec = RecFn();
    FieldSpec elevation = SingleField(
        "txtElevation", "cboUnitsElev", kFmtUnit, [this, num] { return num(Rec().Elev); },
        [mine](double v) { mine().Elev = v; }, 0);
    elevation.emptiesHelp = true;
    std::vector<FieldSpec> f = Fields(
        NumberField(rec, mine), NameField(rec, mine), elevation.Of(Kind::Comp, "elevation"),
        PressureFields(rec, mine, "Value or C for curve. Drawing Pout - Pin (not flowing).",
                       "Drawing outlet pressures.", "Drawing inlet pessure."),
        CaseField(
            "txtPresRatioInput", {}, [this] { return Rec().PRat.Input; },
            [mine](const std::string& s) { mine().PRat.Input = s; },
            "Pressure ratio (drawing outlet/inlet).")
            .Of(Kind::Comp, "pressure ratio"),
        CalcField("lblPresRatioCalc", {}, "#,##0.0########",
                  [this, num] { return num(Rec().PRat.Calc); }),
        // The volume flow has no combo: shown in UnitsFlowVap, loaded and stored by hand.
        CaseHintField("txtFlowVolInput",
                      "Inlet volumetric flow (Flowing inlet, not Drawing inlet)."),
        CalcField("lblPower", "cboUnitsPower", kFmtUnit, [this, num] { return num(Rec().Pow); }),
        CaseField(
            "txtCompEff", {}, [this] { return Rec().EffC.Input; },
            [mine](const std::string& s) { mine().EffC.Input = s; },
            "Adiabatic efficiency (0-1). Empty, value or C to use curve.")
            .Of(Kind::Comp, "efficiency"),
        CalcField("lblCompEff", {}, {}, [this] { return BoxFigure(Rec().EffC.Calc, "0.0###"); }),
        TextField(
            "txtShaftEff", [this] { return Rec().EffS.Input; },
            [mine](const std::string& s) { mine().EffS.Input = s; },
            "Compressor shaft efficiency (0-1). Leave empty for default.")
            .Of(Kind::Comp, "shaft efficiency"),
        CalcField("lblShaftEff", {}, {}, [this] { return BoxFigure(Rec().EffS.Calc, "0.0###"); }),
        ChoiceField(
            "cboTipe", Kind::Comp, "type", [this] { return Rec().Type; },
            [mine](const std::string& s) { mine().Type = s; }, "Compressor type."),
        CurveAdjustFields(Kind::Comp, curves_));
    DeclareField(f, "txtPresdPInput", Kind::Comp, "pressure rise");
    SetFields(std::move(f));
    WireFields();

    const QStringList trio = {"txtPresInInput", "txtPresOutInput", "txtPresdPInput"};
    std::vector<CheckSpec> checks = {
        CheckNumberAndName("Comp"),
        CheckCaseEntries("txtPresdPInput", "C", nullptr),
        CheckCaseEntries("txtPresInInput", "", nullptr),
        CheckCaseEntries("txtPresOutInput", "", nullptr),
        CheckPressureCases(trio),
        CheckCaseEntries("txtPresRatioInput", "", nullptr),
        CheckMagnitude("txtFlowVolInput", "inlet volume flow", true, kFlowCheckLimit,
                       [] { return UnitsFlowVap; }),
        CheckCaseEntries("txtCompEff", "C", nullptr),
        CheckNumber("txtElevation"),
        CheckNumber("txtShaftEff"),
    };
    auto code = [this](const char* box) { return [this, box] { return UsesCurve(BoxText(box)); }; };
    for (CheckSpec& c : curves_->Checks(
             code("txtPresdPInput"), code("txtCompEff"), [] { return false; },
             [] { return std::string(); }))
        checks.push_back(std::move(c));
    SetChecks(std::move(checks));
}

void frmComp::LoadSequence() {
    FillUnitCombos();
    const CompRec& r = Rec();
    LoadGroup("cboUnitsElev");
    LoadGroup("cboUnitsPres");
    LoadField("txtPresRatioInput");
    LoadField("lblPresRatioCalc");
    const std::string vap = UnitsFlowVap;
    SetBoxText("lblFlowVolUnits", Q(vap));
    std::optional<std::string> q = ConvertShownText(r.QAct.Input, "m3/h", vap);
    SetBoxText("txtFlowVolInput", Q(q.value_or(r.QAct.Input)));
    NoteLoaded("txtFlowVolInput");
    ShowResult("lblFlowVolCalc", Q(ShownCalc(r.QAct.Calc, "m3/h", vap, "0.0##")));
    CurveInput c = CurveOf(r);
    curves_->LoadGrid(c, {r.QAct.Calc, r.HAct, r.EffC.Calc, 0}, vap);
    curves_->SetTypical([this] {
        TypicalCurve t;
        CompTypicalCurve(Rec(), t.q, t.h, t.eff);
        return t;
    });
    LoadGroup("cboUnitsPower");
    LoadField("cboTipe");
    for (const char* n : {"txtCompEff", "lblCompEff", "txtShaftEff", "lblShaftEff"}) LoadField(n);
    curves_->LoadBoxes(c);
    LoadNotes(r.Notes);
    ShowIndexAndName({r.NozIn.Line, r.NozOut.Line});
    // Both pressures open for typing until the next change applies the rule again.
    findChild<QWidget*>("txtPresInInput")->setEnabled(true);
    findChild<QWidget*>("txtPresOutInput")->setEnabled(true);
}

void frmComp::StoreExtra() {
    if (Changed("txtFlowVolInput")) {
        std::optional<std::string> q =
            ConvertUnitsText(Std(BoxText("txtFlowVolInput")), UnitsFlowVap, "m3/h", 0);
        // A flow that cannot be converted must not be stored as "not specified".
        if (!q) Raise(kErrInvalidCall);
        Copy().QAct.Input = *q;
    }
    CurveInput c = CurveOf(Copy());
    curves_->Store(c);
    SetCurve(Copy(), c);
    StoreNotes(Copy().Notes);
}

void ShowCompDialog(int index) {
    ShowRecordDialog<frmComp>(gComp, index);
}

}  // namespace nolv
