#include "ui/dialogs/vessels/frm_fo.h"

#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTabWidget>
#include <cstdint>
#include <limits>
#include <optional>

#include "model/globals.h"
#include "model/input_domain.h"
#include "platform/number_text.h"
#include "platform/rt_error.h"
#include "shared/format_num.h"
#include "shared/input_check.h"
#include "shared/unit_convert.h"
#include "shared/units.h"
#include "ui/dialogs/vessels/vessel_dialog_support.h"
#include "ui/shared/center_form.h"
#include "ui/shared/field_name.h"
#include "ui/shared/qt_text.h"
#include "ui/shared/tab_strip.h"

namespace nolv {

namespace {

constexpr char kPresHint[] = "Specify 0 to 2 of the pressures.";

// The refusal of a typed number of holes that is no number, or that a 16-bit count cannot
// keep once rounded (halves to even), said as the run says a count outside its row.
std::string HolesRefusal(const std::string& text) {
    if (std::string msg = CheckNumberText(text); !msg.empty()) return msg;
    double x = 0;
    if (!ParseTypedNumber(text, x)) return {};  // blank
    const double r = RoundHalfEven(x);
    if (r >= std::numeric_limits<int16_t>::min() && r <= std::numeric_limits<int16_t>::max())
        return {};
    const std::vector<const InputDomain*> rows = FindDomains(Kind::FO, "holes");
    if (rows.empty()) return CheckWholeCount(text);
    return FieldSentence(DomainBreachText(*rows.front(), rows.front()->field, x));
}

}  // namespace

frmFO::frmFO(int index, QWidget* parent) : RecordDialog(gFO, index, "orifice.html", parent) {
    setObjectName("frmFO");
    setWindowTitle("Orifice/Sparger Input");
    BuildLayout();
    DeclareTable();
    WirePressureRules("txtPresdPfInput");
    for (const char* n : {"txtBoreInput", "txtBetaInput"})
        connect(findChild<QLineEdit*>(n), &QLineEdit::textChanged, this,
                [this] { BoreBetaRules(); });
    Load();
}

void frmFO::BuildLayout() {
    QWidget* general = PressureGeneralPage(
        "fraPres",
        [](QGridLayout* g, QWidget* pres) {
            AddRow(g, pres, 4, "dP taps*", "txtPresdPfInput", "lblPresdPfCalc");
            auto* choked = MakeLabel("lblChoked", pres);
            choked->setStyleSheet("color: gray;");
            g->addWidget(choked, 4, 3);
        },
        [](QGridLayout* h, QWidget* gen) {
            h->addWidget(MakeCaption("Input", gen), 0, 1);
            AddElevationRow(h, gen, 1, " Elevation");
            AddRow(h, gen, 2, " Method", {});
            auto* method = MakeCalc("lblMethod", gen);
            method->setText({});
            h->addWidget(method, 2, 1);
        });
    QWidget* size = GroupsPage(
        "fraTab1", {{"Type", "fraType",
                     [this](QGridLayout* t, QWidget* type) {
                         t->addWidget(MakeCaption(" Input", type), 0, 1);
                         cboType_ = AddComboRow(t, type, 1, "Type ", "cboType");
                         AddRow(t, type, 2, "Thickness", "txtThick");
                         t->addWidget(MakeLabel("lblUnitsThick", type), 2, 2);
                     }},
                    {"Size", "fraSize", [](QGridLayout* g, QWidget* sz) {
                         AddHeads(g, sz, 0, 1, {" Specified", " Calculated"});
                         AddRow(g, sz, 1, "Size:", {});
                         AddRow(g, sz, 2, "No of holes", "txtNoHoles");
                         auto* ub = MakeLabel("lblUnitsBore", sz);
                         AddRow(g, sz, 3, "Bore (d), ", "txtBoreInput", "lblBoreCalc");
                         g->addWidget(ub, 3, 3);
                         AddRow(g, sz, 4, "or Beta ratio*", "txtBetaInput", "lblBetaCalc");
                         AddRow(g, sz, 5, "Coefficient, C", "txtCInput", "lblCCalc");
                         AddRow(g, sz, 6, "Expansion factor, Y", {}, "lblYIn");
                     }}});
    QWidget* other =
        GroupsPage("fraTab2",
                   {{"Omega", "fraOmega",
                     [](QGridLayout* g, QWidget* om) { AddOmegaRows(g, om, "Rcrit", "lblRc"); }}},
                   &txtNotes_);
    QTabWidget* tabs = TabStrip_Create(this, 150, 750, 4965, 4170, {"General", "Size", "Other"},
                                       {general, size, other}, 0);
    BodyLayout()->addWidget(tabs);
}

void frmFO::DeclareTable() {
    // The page "Other" has no pressure list of its own: its box says its unit.
    UnitGroupSpec pres = OrInternal(PressureGroup(true));
    pres.unitLabels = {"lblUnitsPresSat"};
    SetGroups({OrInternal(ElevationGroup(false)), pres});
    auto num = [](double v) { return PlainText(v); };
    auto mine = CopyFn();
    auto rec = RecFn();
    auto id = [] { return std::string(UnitsID); };
    std::vector<FieldSpec> f = Fields(
        NumberField(rec, mine), NameField(rec, mine),
        ElevationField(rec, mine).Of(Kind::FO, "elevation"),
        PressureFields(rec, mine, kPresHint, kPresHint, kPresHint),
        CalcField("lblPresdPfCalc", "cboUnitsPres", {},
                  [this, num] { return num(Rec().DPF.Calc); }),
        CaseField(
            "txtPresdPfInput", "cboUnitsPres", [this] { return Rec().DPF.Input; },
            [mine](const std::string& s) { mine().DPF.Input = s; }, kPresHint),
        CalcField("lblPresSatCalc", "cboUnitsPres", {},
                  [this, num] { return num(Rec().Psat.Calc); }),
        OneValueField(
            "txtPresSatInput", "cboUnitsPres", [this] { return Rec().Psat.Input; },
            [mine](const std::string& s) { mine().Psat.Input = s; },
            "Enter vapour pressure. Leave empty to use inlet pres.")
            .Of(Kind::FO, "saturation pressure"),
        // Size page: plain per-case numbers.
        CaseField(
            "txtBetaInput", {}, [this] { return Rec().Beta.Input; },
            [mine](const std::string& s) { mine().Beta.Input = s; },
            "Nothing, value or C for current. Beta=(A_holes/A_pipe)^0.5.")
            .Of(Kind::FO, "beta"),
        CalcField("lblBetaCalc", {}, {}, [this] { return BoxFigure(Rec().Beta.Calc, "0.0###"); }),
        CaseField(
            "txtCInput", {}, [this] { return Rec().CD.Input; },
            [mine](const std::string& s) { mine().CD.Input = s; },
            "Enter discharge coefficient, or leave empty to estimate.")
            .Of(Kind::FO, "discharge coefficient"),
        CalcField("lblCCalc", {}, {}, [this] { return BoxFigure(Rec().CD.Calc, "0.0###"); }),
        CalcField("lblYIn", {}, {}, [this] { return BoxFigure(Rec().Y, "0.0###"); }),
        HintField("txtBoreInput", "Specify or leave empty. ID of each hole.")
            .Of(Kind::FO, "bore")
            .In("m", id, "#,##0.0########"),
        HintField("txtThick", "Orifice/nozzle thickness (lenght).")
            .Of(Kind::FO, "thickness")
            .In("m", id, "#,##0.0########"),
        HintField("txtNoHoles", {}).Of(Kind::FO, "holes"),
        ChoiceField(
            "cboType", Kind::FO, "type", [this] { return Rec().Type; },
            [mine](const std::string& s) { mine().Type = s; }),
        // Other page.
        OneValueField(
            "txtOmegaInput", {}, [this] { return Rec().Omega.Input; },
            [mine](const std::string& s) { mine().Omega.Input = s; },
            "Enter Omega factor, or leave empty to estimate.")
            .Of(Kind::FO, "omega"),
        CalcField("lblOmegaCalc", {}, {}, [this] { return BoxFigure(Rec().Omega.Calc, "0.0##"); }),
        CalcField("lblRc", {}, {}, [this] { return BoxFigure(Rec().Rc, "0.0##"); }),
        CalcField("lblNds", {}, {}, [this] { return BoxFigure(Rec().Nds, "0.0##"); }));
    SetFields(std::move(f));
    WireFields();

    // Both differentials in one case leave the orifice over-specified too.
    CheckSpec bothDrops{[this]() -> std::string {
        const int k =
            FirstCaseGiving({Std(BoxText("txtPresdPInput")), Std(BoxText("txtPresdPfInput"))}, 2);
        return k ? "Specify 0 to 2 of the pressures." : "";
    }};
    SetChecks({
        CheckNumberAndName("FO"),
        CheckNumber("txtElevation"),
        CheckCaseKind(this, "txtPresdPInput", "dP", "cboUnitsPres"),
        CheckCaseKind(this, "txtPresInInput", "Pres", "cboUnitsPres"),
        CheckCaseKind(this, "txtPresOutInput", "Pres", "cboUnitsPres"),
        CheckCaseKind(this, "txtPresdPfInput", "dP", "cboUnitsPres"),
        CheckPressureCases({"txtPresInInput", "txtPresOutInput", "txtPresdPInput"}),
        CheckPressureCases({"txtPresInInput", "txtPresOutInput", "txtPresdPfInput"}),
        bothDrops,
        CheckNumber("txtThick"),
        CheckNumber("txtBoreInput"),
        // A project file keeps the holes as a 16-bit count, which the holes' row lies within:
        // a count beyond it is refused in the row's words.
        {[this] { return HolesRefusal(Std(BoxText("txtNoHoles"))); }, false, "txtNoHoles"},
        CheckCaseEntries("txtBetaInput", "C", nullptr),
        CheckCaseEntries("txtCInput", false),
        CheckCaseEntries("txtOmegaInput", false),
        CheckCaseEntries("txtPresSatInput", false),
    });
}

void frmFO::BoreBetaRules() {
    GreyUnlessFilled("txtBetaInput", Holds("txtBoreInput"));
    GreyUnlessFilled("txtBoreInput", Holds("txtBetaInput"));
}

void frmFO::LoadSequence() {
    FillUnitCombos();
    const FORec& r = Rec();
    LoadGroup("cboUnitsElev");
    LoadGroup("cboUnitsPres");
    ShowResult("lblChoked", r.Choke != 0 ? "Choked" : "");
    for (const char* n : {"txtBetaInput", "lblBetaCalc", "txtCInput", "lblCCalc", "lblYIn"})
        LoadField(n);
    SetBoxText("txtNoHoles", QString::number(r.Holes));
    SetBoxText("lblUnitsThick", Q(UnitsID));
    SetBoxText("lblUnitsBore", Q(UnitsID));
    // Bore and thickness follow the unit of pipe diameters; a text that cannot be shown in
    // it stays in metres rather than blank.
    const std::optional<std::string> bore = ConvertShownText(r.Bore.Input, "m", UnitsID);
    SetBoxText("txtBoreInput", Q(bore ? *bore : r.Bore.Input));
    const std::optional<std::string> boreCalc = ConvertShown(r.Bore.Calc, "m", UnitsID);
    if (boreCalc) ShowResult("lblBoreCalc", Q(*boreCalc));
    const std::optional<std::string> thick = ConvertShown(r.Thick, "m", UnitsID);
    SetBoxText("txtThick", Q(thick ? *thick : PlainText(r.Thick)));
    for (const char* n : {"txtNoHoles", "txtBoreInput", "txtThick"}) NoteLoaded(n);
    LoadField("cboType");
    for (const char* n : {"txtOmegaInput", "lblOmegaCalc", "lblRc", "lblNds"}) LoadField(n);
    ShowResult("lblMethod", Q(r.MDen));
    LoadNotes(r.Notes);
    ShowIndexAndName({r.NozIn.Line, r.NozOut.Line});
    PressureRules("txtPresdPfInput");
    BoreBetaRules();
    SetHelp({});
}

void frmFO::StoreExtra() {
    if (Changed("txtThick")) Copy().Thick = ValueInUnits(Std(BoxText("txtThick")), UnitsID, "m", 0);
    if (Changed("txtNoHoles"))
        Copy().Holes = static_cast<int32_t>(RoundHalfEven(StrVal(Std(BoxText("txtNoHoles")))));
    if (Changed("txtBoreInput")) {
        const std::optional<std::string> bore =
            ConvertUnitsText(Std(BoxText("txtBoreInput")), UnitsID, "m", 0);
        // A bore that cannot be converted must not be stored as "no bore".
        if (!bore) Raise(kErrInvalidCall);
        Copy().Bore.Input = *bore;
    }
    StoreNotes(Copy().Notes);
}

bool frmFO::StoredAsTyped() {
    if (!Changed("txtNoHoles")) return true;
    const std::string typed(TrimBlanks(Std(BoxText("txtNoHoles"))));
    double x = 0;
    if (typed.empty() || !ParseTypedNumber(typed, x) || x == Copy().Holes) return true;
    const std::string said =
        "No of holes " + typed + " is stored as " + IntText(Copy().Holes) + ".";
    if (KeepAsSaid(NamedMessage(said, findChild<QWidget*>("txtNoHoles")) + "\r\n")) return true;
    SetHelp(Q(said));
    return false;
}

void ShowFODialog(int index) {
    ShowRecordDialog<frmFO>(gFO, index);
}

}  // namespace nolv
