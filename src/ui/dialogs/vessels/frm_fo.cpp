#include "ui/dialogs/vessels/frm_fo.h"

#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTabWidget>
#include <QVBoxLayout>
#include <optional>

#include "model/globals.h"
#include "model/project.h"
#include "platform/number_text.h"
#include "platform/rt_error.h"
#include "shared/format_num.h"
#include "shared/input_check.h"
#include "shared/unit_convert.h"
#include "shared/units.h"
#include "ui/dialogs/vessels/vessel_dialog_support.h"
#include "ui/shared/center_form.h"
#include "ui/shared/qt_text.h"
#include "ui/shared/tab_strip.h"

namespace nolv {

namespace {

constexpr char kPresHint[] = "Specify 0 to 2 of the pressures.";

}  // namespace

frmFO::frmFO(int index, QWidget* parent) : EquipDialog(index, "orifice.html", parent) {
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

const FORec& frmFO::Rec() const {
    return gFO.at(static_cast<size_t>(Index()));
}

void frmFO::BuildLayout() {
    QWidget* general = PressureGeneralPage(
        "fraPres",
        [](QGridLayout* g, QWidget* pres) {
            g->addWidget(MakeCaption("dP taps*", pres), 4, 0);
            g->addWidget(MakeBox("txtPresdPfInput", pres), 4, 1);
            g->addWidget(MakeCalc("lblPresdPfCalc", pres), 4, 2);
            auto* choked = new QLabel(pres);
            choked->setObjectName("lblChoked");
            choked->setStyleSheet("color: gray;");
            g->addWidget(choked, 4, 3);
        },
        [](QGridLayout* h, QWidget* gen) {
            h->addWidget(MakeCaption("Input", gen), 0, 1);
            AddElevationRow(h, gen, 1, " Elevation");
            h->addWidget(MakeCaption(" Method", gen), 2, 0);
            auto* method = MakeCalc("lblMethod", gen);
            method->setText({});
            h->addWidget(method, 2, 1);
        });
    auto* size = new QWidget;
    size->setObjectName("fraTab1");
    {
        auto* v = new QVBoxLayout(size);
        auto* type = new QGroupBox("Type", size);
        type->setObjectName("fraType");
        auto* t = new QGridLayout(type);
        t->addWidget(MakeCaption(" Input", type), 0, 1);
        cboType_ = MakeCombo("cboType", type);
        t->addWidget(MakeCaption("Type ", type), 1, 0);
        t->addWidget(cboType_, 1, 1);
        t->addWidget(MakeCaption("Thickness", type), 2, 0);
        t->addWidget(MakeBox("txtThick", type), 2, 1);
        auto* ut = new QLabel(type);
        ut->setObjectName("lblUnitsThick");
        t->addWidget(ut, 2, 2);
        v->addWidget(type);

        auto* sz = new QGroupBox("Size", size);
        sz->setObjectName("fraSize");
        auto* g = new QGridLayout(sz);
        g->addWidget(MakeCaption(" Specified", sz), 0, 1);
        g->addWidget(MakeCaption(" Calculated", sz), 0, 2);
        g->addWidget(MakeCaption("Size:", sz), 1, 0);
        g->addWidget(MakeCaption("No of holes", sz), 2, 0);
        g->addWidget(MakeBox("txtNoHoles", sz), 2, 1);
        auto* ub = new QLabel(sz);
        ub->setObjectName("lblUnitsBore");
        g->addWidget(MakeCaption("Bore (d), ", sz), 3, 0);
        g->addWidget(MakeBox("txtBoreInput", sz), 3, 1);
        g->addWidget(MakeCalc("lblBoreCalc", sz), 3, 2);
        g->addWidget(ub, 3, 3);
        g->addWidget(MakeCaption("or Beta ratio*", sz), 4, 0);
        g->addWidget(MakeBox("txtBetaInput", sz), 4, 1);
        g->addWidget(MakeCalc("lblBetaCalc", sz), 4, 2);
        g->addWidget(MakeCaption("Coefficient, C", sz), 5, 0);
        g->addWidget(MakeBox("txtCInput", sz), 5, 1);
        g->addWidget(MakeCalc("lblCCalc", sz), 5, 2);
        g->addWidget(MakeCaption("Expansion factor, Y", sz), 6, 0);
        g->addWidget(MakeCalc("lblYIn", sz), 6, 2);
        v->addWidget(sz);
        v->addStretch(1);
    }
    auto* other = new QWidget;
    other->setObjectName("fraTab2");
    {
        auto* v = new QVBoxLayout(other);
        auto* om = new QGroupBox("Omega", other);
        om->setObjectName("fraOmega");
        auto* g = new QGridLayout(om);
        AddOmegaRows(g, om, "Rcrit", "lblRc");
        v->addWidget(om);
        txtNotes_ = AddNotesBox(other, v);
    }
    QTabWidget* tabs = TabStrip_Create(this, 150, 750, 4965, 4170, {"General", "Size", "Other"},
                                       {general, size, other}, 0);
    BodyLayout()->addWidget(tabs);
}

void frmFO::DeclareTable() {
    SetGroups({OrInternal(ElevationGroup(false)), OrInternal(PressureGroup(true))});
    auto num = [](double v) { return PlainText(v); };
    auto mine = [this]() -> FORec& { return copy_; };
    auto rec = [this]() -> const FORec& { return Rec(); };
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
        CaseField(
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
        CalcField("lblBetaCalc", {}, {},
                  [this] { return FormatPattern(Rec().Beta.Calc, "0.0###"); }),
        CaseField(
            "txtCInput", {}, [this] { return Rec().CD.Input; },
            [mine](const std::string& s) { mine().CD.Input = s; },
            "Enter discharge coefficient, or leave empty to estimate.")
            .Of(Kind::FO, "discharge coefficient"),
        CalcField("lblCCalc", {}, {}, [this] { return FormatPattern(Rec().CD.Calc, "0.0###"); }),
        CalcField("lblYIn", {}, {}, [this] { return FormatPattern(Rec().Y, "0.0###"); }),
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
        CaseField(
            "txtOmegaInput", {}, [this] { return Rec().Omega.Input; },
            [mine](const std::string& s) { mine().Omega.Input = s; },
            "Enter Omega factor, or leave empty to estimate.")
            .Of(Kind::FO, "omega"),
        CalcField("lblOmegaCalc", {}, {},
                  [this] { return FormatPattern(Rec().Omega.Calc, "0.0##"); }),
        CalcField("lblRc", {}, {}, [this] { return FormatPattern(Rec().Rc, "0.0##"); }),
        CalcField("lblNds", {}, {}, [this] { return FormatPattern(Rec().Nds, "0.0##"); }));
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
        // A project file keeps the holes as a 16-bit count.
        {[this] { return CheckWholeCount(Std(BoxText("txtNoHoles"))); }, false, "txtNoHoles"},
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
    const std::optional<std::string> bore = ConvertUnitsText(r.Bore.Input, "m", UnitsID, 9);
    SetBoxText("txtBoreInput", Q(bore ? *bore : r.Bore.Input));
    const std::optional<std::string> boreCalc = ConvertUnits(r.Bore.Calc, "m", UnitsID, 4);
    if (boreCalc) ShowResult("lblBoreCalc", Q(*boreCalc));
    const std::optional<std::string> thick = ConvertUnits(r.Thick, "m", UnitsID, 9);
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

void frmFO::BeginStore() {
    copy_ = Rec();
}

void frmFO::StoreExtra() {
    if (Changed("txtThick")) copy_.Thick = ValueInUnits(Std(BoxText("txtThick")), UnitsID, "m", 0);
    if (Changed("txtNoHoles"))
        copy_.Holes = static_cast<int32_t>(RoundHalfEven(StrVal(Std(BoxText("txtNoHoles")))));
    if (Changed("txtBoreInput")) {
        const std::optional<std::string> bore =
            ConvertUnitsText(Std(BoxText("txtBoreInput")), UnitsID, "m", 0);
        // A bore that cannot be converted must not be stored as "no bore".
        if (!bore) Raise(kErrInvalidCall);
        copy_.Bore.Input = *bore;
    }
    StoreNotes(copy_.Notes);
}

void frmFO::Commit(bool colour) {
    if (colour) copy_.Color = ColourOnEdit;
    gFO.at(static_cast<size_t>(Index())) = copy_;
}

void ShowFODialog(int index) {
    if (index < 0 || index >= static_cast<int>(gFO.size())) return;
    frmFO dlg(index, MainForm());
    CenterForm(&dlg, MainForm());
    dlg.exec();
}

}  // namespace nolv
