#include "ui/dialogs/rotating/frm_pump.h"

#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTabWidget>
#include <optional>

#include "hydraulics/models/pump.h"
#include "model/feed_rec.h"
#include "model/globals.h"
#include "model/input_domain.h"
#include "model/vessel_rec.h"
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

frmPump::frmPump(int index, QWidget* parent) : RecordDialog(gPump, index, "pump.html", parent) {
    setObjectName("frmPump");
    setWindowTitle("Pump Input");
    BuildLayout();
    DeclareTable();
    WirePressureRules();
    Load();
}

QWidget* frmPump::BuildPumpPage() {
    return GroupsPage("fraTab0", {{"Pressures", "fraPres",
                                   [](QGridLayout* g, QWidget* pres) {
                                       AddPressureRows(g, pres, {"dP*", "Suction*", "Disch*"}, 2);
                                   }},
                                  MachineGeneralGroup("Pump", &cboTipe_)});
}

QWidget* frmPump::BuildNpshPage() {
    return GroupsPage("fraTab2", {{"NPSH Available", "fraNPSHA",
                                   [](QGridLayout* g, QWidget* avail) {
                                       g->addWidget(MakeCaption("Source : Vessel ", avail), 0, 0);
                                       g->addWidget(MakeCombo("cboVessel", avail), 0, 1);
                                       g->addWidget(MakeCaption("or Tank ", avail), 0, 2);
                                       g->addWidget(MakeCombo("cboTank", avail), 0, 3);
                                       AddComboRow(g, avail, 1, "at Nozzle", "cboNozzle");
                                       AddRow(g, avail, 2, "Vapor pres credit ", "txtVapPres");
                                       g->addWidget(MakeLabel("lblUnitsPres", avail), 2, 2);
                                       AddRow(g, avail, 3, "Contingency", "txtCont");
                                       g->addWidget(MakeLabel("lblUnitsLen", avail), 3, 2);
                                       AddRow(g, avail, 4, "NPSH available", "txtNPSHA");
                                       g->addWidget(MakeLabel("lblUnitsNPSHA", avail), 4, 2);
                                       g->addWidget(MakeCalc("lblNPSHA", avail), 4, 3);
                                   }},
                                  {"NPSH Required", "fraNPSHR", [](QGridLayout* h, QWidget* req) {
                                       AddComboRow(h, req, 0, "Pump suction ", "cboSuction");
                                       AddRow(h, req, 1, "Pump speed", "txtSpeed");
                                       h->addWidget(MakeCaption("rpm", req), 1, 2);
                                       AddRow(h, req, 2, "Suct spec speed", "txtSSSpeed");
                                       h->addWidget(MakeCaption("gpm, ft basis", req), 2, 2);
                                       AddRow(h, req, 3, "NPSH required*", "txtNPSHR");
                                       h->addWidget(MakeLabel("lblUnitsNPSHR", req), 3, 2);
                                       h->addWidget(MakeCalc("lblNPSHR", req), 3, 3);
                                   }}});
}

QWidget* frmPump::BuildShutOffPage() {
    return GroupsPage("fraTab3",
                      {{"Shut Off Pressures", "fraShutOff", [](QGridLayout* g, QWidget* f) {
                            int r = 0;
                            g->addWidget(MakeCaption("Vessel:", f), r, 0);
                            g->addWidget(MakeCaption("Number", f), r, 1);
                            g->addWidget(MakeCalc("lblVesNr", f), r++, 2);
                            g->addWidget(MakeCaption("Max pres (top)", f), r, 1);
                            g->addWidget(MakeBox("txtPresTopMax", f), r, 2);
                            g->addWidget(MakeLabel("lblUnitsPresZ", f), r++, 3);
                            g->addWidget(MakeCaption("Max fluid level", f), r, 1);
                            g->addWidget(MakeBox("txtLevelMax", f), r, 2);
                            g->addWidget(MakeLabel("lblUnitsElev", f), r++, 3);
                            g->addWidget(MakeCaption("Elevation", f), r, 1);
                            g->addWidget(MakeCalc("lblVesElev", f), r++, 2);
                            g->addWidget(MakeCaption("dP (fluid-top)", f), r, 1);
                            g->addWidget(MakeCalc("lbldPNoz", f), r++, 2);
                            g->addWidget(MakeCaption("dP:", f), r, 0);
                            g->addWidget(MakeCaption("Method", f), r, 1);
                            g->addWidget(MakeCombo("cbodPzMethod", f), r++, 2);
                            g->addWidget(MakeCaption("dPshut off / dPcalc", f), r, 1);
                            g->addWidget(MakeBox("txtdPzdPc", f), r++, 2);
                            g->addWidget(MakeCaption("dP Margin", f), r, 1);
                            g->addWidget(MakeBox("txtdPzMargin", f), r++, 2);
                            g->addWidget(MakeCaption("dP Shut off", f), r, 1);
                            g->addWidget(MakeCalc("lbldPzero", f), r++, 2);
                            g->addWidget(MakeCaption("Max suction pressure", f), r, 1);
                            g->addWidget(MakeCalc("lblPresSucMax", f), r++, 2);
                            g->addWidget(MakeCaption("Shut off discharge pres", f), r, 1);
                            g->addWidget(MakeCalc("lblPresShutOff", f), r++, 2);
                        }}});
}

void frmPump::BuildLayout() {
    QWidget* pump = BuildPumpPage();
    curves_ = new CurvePage(this, true);
    QWidget* npsh = BuildNpshPage();
    QWidget* shut = BuildShutOffPage();
    QWidget* notes = NotesPage("fraTab4", &txtNotes_);
    QTabWidget* tabs =
        TabStrip_Create(this, 180, 750, 4800, 5310, {"Pump", "Curves", "NPSH", "ShutOff", "Notes"},
                        {pump, curves_, npsh, shut, notes}, 0);
    BodyLayout()->addWidget(tabs);
}

void frmPump::DeclareTable() {
    SetGroups({ElevationGroup(false), PressureGroup(true), PowerGroup()});
    auto num = [](double v) { return PlainText(v); };
    auto mine = CopyFn();
    auto rec = RecFn();
    auto pres = [] { return std::string(UnitsPres); };
    auto len = [] { return std::string(UnitsLen); };
    std::vector<FieldSpec> f = Fields(
        NumberField(rec, mine), NameField(rec, mine),
        SingleField(
            "txtElevation", "cboUnitsElev", kFmtUnit, [this, num] { return num(Rec().Elev); },
            [mine](double v) { mine().Elev = v; }, 0, "Elevation of impeller centerline.")
            .Of(Kind::Pump, "elevation"),
        PressureFields(rec, mine, "Empty, value or C to use curve. Drawing Pout - Pin.",
                       "Specify 0 to 2 of the pressures.", "Specify 0 to 2 of the pressures."),
        CalcField("lblPower", "cboUnitsPower", kFmtUnit, [this, num] { return num(Rec().Pow); }),
        CaseField(
            "txtPumpEff", {}, [this] { return Rec().EffP.Input; },
            [mine](const std::string& s) { mine().EffP.Input = s; },
            "Pump efficiency (0-1). Empty, value or C to use curve.")
            .Of(Kind::Pump, "efficiency"),
        CalcField("lblPumpEff", {}, {}, [this] { return BoxFigure(Rec().EffP.Calc, "0.0###"); }),
        TextField(
            "txtShaftEff", [this] { return Rec().EffS.Input; },
            [mine](const std::string& s) { mine().EffS.Input = s; },
            "Pump shaft efficiency (0-1). Leave empty for default.")
            .Of(Kind::Pump, "shaft efficiency"),
        CalcField("lblShaftEff", {}, {}, [this] { return BoxFigure(Rec().EffS.Calc, "0.0###"); }),
        ChoiceField(
            "cboTipe", Kind::Pump, "type", [this] { return Rec().Type; },
            [mine](const std::string& s) { mine().Type = s; }, "Pump type."),
        // The NPSH page: loaded and stored by hand, in its own units.
        HintField("txtVapPres", "Subcooled dP. Bubble point drum = 0.")
            .Of(Kind::Pump, "vapour pressure credit")
            .In("kPag", pres, "0.0###"),
        HintField("txtCont", "Typical: H2O=1.5m, HC=0.5-1m, Min=15-25%.")
            .Of(Kind::Pump, "NPSH contingency")
            .In("m", len, "0.0###"),
        HintField("txtNPSHA", "Enter number or leave empty for estimate.")
            .Of(Kind::Pump, "NPSH available")
            .In("m", len, "0.0#####"),
        HintField("cboSuction", "Typically Single if below 1500 gpm."),
        HintField("txtSpeed", "Full speed about 60*Hz-50.").Of(Kind::Pump, "speed"),
        HintField("txtSSSpeed", "3000 to 20000. Typically 8000 to 11000.")
            .Of(Kind::Pump, "suction specific speed"),
        CaseHintField("txtNPSHR", "Enter number or C for curve or leave empty for estimate.")
            .Of(Kind::Pump, "NPSH required")
            .In("m", len, "#,##0.0#####"),
        // The shut-off page.
        HintField("txtPresTopMax", "Max pres at top of upstream vessel."),
        HintField("txtLevelMax", "Max fluid level in upstream vessel (above TAN line)."),
        ChoiceField(
            "cbodPzMethod", Kind::Pump, "shut-off basis", [this] { return Rec().DPZMethod; },
            [mine](const std::string& s) { mine().DPZMethod = s; },
            "Select basis for zero flow dP."),
        HintField("txtdPzdPc", "Ratio of shut of pump dP / current calc dP."),
        HintField("txtdPzMargin", "Margin for speed/impeller variations."),
        // The curve page.
        CurveAdjustFields(Kind::Pump, curves_),
        HintField("chkCurve", "Select to generate curve when Case 1 is run."));
    DeclareField(f, "txtPresdPInput", Kind::Pump, "pressure rise");
    SetFields(std::move(f));
    WireFields();

    const QStringList trio = {"txtPresInInput", "txtPresOutInput", "txtPresdPInput"};
    std::vector<CheckSpec> checks = {
        CheckNumberAndName("Pump"),
        CheckCaseEntries("txtPresdPInput", "C", nullptr),
        CheckCaseEntries("txtPresInInput", "", nullptr),
        CheckCaseEntries("txtPresOutInput", "", nullptr),
        CheckPressureCases(trio),
        CheckCaseEntries("txtPumpEff", "C", nullptr),
        CheckNumber("txtElevation"),
        CheckNumber("txtShaftEff"),
    };
    auto code = [this](const char* box) { return [this, box] { return UsesCurve(BoxText(box)); }; };
    for (CheckSpec& c :
         curves_->Checks(code("txtPresdPInput"), code("txtPumpEff"), code("txtNPSHR"),
                         [this] { return Std(BoxText("txtPresdPInput")); }))
        checks.push_back(std::move(c));
    // The NPSH page.
    checks.push_back(CheckNumber("txtCont"));
    checks.push_back(CheckNumber("txtVapPres"));
    checks.push_back({[this]() -> std::string {
        if (!Holds("cboVessel") || !Holds("cboTank")) return {};
        return "Source must be Vessel OR Tank.";
    }});
    checks.push_back({[this]() -> std::string {
        if (!Holds("cboVessel") || Holds("cboNozzle")) return {};
        return "Vessel nozzle must be 1-4.";
    }});
    // The record keeps the speeds as 32-bit whole numbers.
    checks.push_back(CheckWholeNumber("txtSpeed"));
    checks.push_back(CheckWholeNumber("txtSSSpeed"));
    checks.push_back(CheckNumber("txtNPSHA"));
    checks.push_back(CheckCaseEntries("txtNPSHR", "C", nullptr));
    // The shut-off page: no silent 0 from a text that is no number.
    checks.push_back(Named("txtPresTopMax", [this] {
        return CheckInput("Pres", UnitsPres, Std(BoxText("txtPresTopMax")));
    }));
    checks.push_back(Named("txtLevelMax", [this] {
        return CheckInput("Elev", UnitsLen, Std(BoxText("txtLevelMax")));
    }));
    checks.push_back(CheckKind("txtdPzdPc", "Valve", {}, "Cv"));
    checks.push_back(CheckKind("txtdPzMargin", "Valve", {}, "Cv"));
    SetChecks(std::move(checks));
}

void frmPump::LoadSequence() {
    FillUnitCombos();
    const PumpRec& r = Rec();
    LoadGroup("cboUnitsElev");
    LoadGroup("cboUnitsPres");
    CurveInput c = CurveOf(r);
    curves_->LoadGrid(c, {r.QAct, r.HAct, r.EffP.Calc, r.NPSHR.Calc}, UnitsFlowVol);
    curves_->LoadBoxes(c);
    curves_->SetTypical([this] {
        TypicalCurve t;
        PumpTypicalCurve(Rec(), t.q, t.h, t.eff, t.npsh);
        return t;
    });
    LoadGroup("cboUnitsPower");
    LoadField("cboTipe");
    for (const char* n : {"txtPumpEff", "lblPumpEff", "txtShaftEff", "lblShaftEff"}) LoadField(n);
    curves_->LoadCheck(r.CurC1 == 1);
    NoteLoaded("chkCurve");
    LoadNpsh();
    LoadShutOff();
    LoadNotes(r.Notes);
    ShowIndexAndName({r.NozIn.Line, r.NozOut.Line});
    // Both pressures open for typing until the next change applies the rule again.
    findChild<QWidget*>("txtPresInInput")->setEnabled(true);
    findChild<QWidget*>("txtPresOutInput")->setEnabled(true);
    SetHelp("Run hydraulics to update NPSH and Shut Off Pres.");
}

void frmPump::LoadNpsh() {
    const PumpRec& r = Rec();
    QStringList vessels{""}, tanks{""};
    for (int i = 1; i <= nVessel && i < static_cast<int>(gVessel.size()); ++i)
        vessels << Q(gVessel[static_cast<size_t>(i)].Number);
    for (int i = 1; i <= nFeed && i < static_cast<int>(gFeed.size()); ++i)
        tanks << Q(gFeed[static_cast<size_t>(i)].Number);
    auto* ves = findChild<QComboBox*>("cboVessel");
    auto* tank = findChild<QComboBox*>("cboTank");
    auto* noz = findChild<QComboBox*>("cboNozzle");
    auto* suc = findChild<QComboBox*>("cboSuction");
    FillCombo(ves, vessels);
    FillCombo(tank, tanks);
    FillCombo(noz, {"", "1", "2", "3", "4"});
    FillCombo(suc, {"Single", "Double"});
    // A position the list does not have leaves the combo without a selection.
    auto select = [](QComboBox* c, int pos) {
        c->setCurrentIndex(pos >= 0 && pos < c->count() ? pos : -1);
    };
    select(ves, r.NPSHVes);
    select(noz, r.NPSHNoz);
    select(tank, r.NPSHTank);
    const std::string len = UnitsLen;
    SetBoxText("lblUnitsPres", Q(UnitsAbs(UnitsPres)));
    SetBoxText("txtVapPres", Q(Shown(r.VapCredit, "kPag", UnitsPres, "0.0###")));
    SetBoxText("lblUnitsLen", Q(len));
    SetBoxText("txtCont", Q(Shown(r.Cont, "m", len, "0.0###")));
    SetBoxText("lblUnitsNPSHA", Q(len));
    ShowResult("lblNPSHA", Q(ShownCalc(r.NPSHA.Calc, "m", len, "0.0#####")));
    double a = 0;
    SetBoxText("txtNPSHA", TrimBlanks(r.NPSHA.Input).empty() || !ParseNumber(r.NPSHA.Input, a)
                               ? Q(r.NPSHA.Input)
                               : Q(Shown(a, "m", len, "0.0#####")));
    SetBoxText("txtSpeed", QString::number(r.Speed));
    SetBoxText("txtSSSpeed", QString::number(r.SSSpeed));
    suc->setCurrentIndex(r.Suction == 2 ? 1 : 0);
    SetBoxText("lblUnitsNPSHR", Q(len));
    ShowResult("lblNPSHR", Q(ShownCalc(r.NPSHR.Calc, "m", len, "0.0#####")));
    std::optional<std::string> req = ConvertShownText(r.NPSHR.Input, "m", len);
    SetBoxText("txtNPSHR", Q(req.value_or(r.NPSHR.Input)));
    for (const char* n :
         {"cboSuction", "txtVapPres", "txtCont", "txtNPSHA", "txtSpeed", "txtSSSpeed", "txtNPSHR"})
        NoteLoaded(n);
}

void frmPump::LoadShutOff() {
    const PumpRec& r = Rec();
    const std::string len = UnitsLen, pres = UnitsPres;
    SetBoxText("lblUnitsElev", Q(len));
    SetBoxText("lblUnitsPresZ", Q(pres));
    // The source as stored: a tank first, else the vessel and its outlet nozzle. An index
    // that names no record is no source.
    const FeedRec* feed = nullptr;
    const VesselRec* vessel = nullptr;
    if (r.NPSHTank >= 1 && r.NPSHTank <= nFeed && r.NPSHTank < static_cast<int>(gFeed.size()))
        feed = &gFeed[static_cast<size_t>(r.NPSHTank)];
    else if (r.NPSHVes >= 1 && r.NPSHVes <= nVessel && r.NPSHVes < static_cast<int>(gVessel.size()))
        vessel = &gVessel[static_cast<size_t>(r.NPSHVes)];
    if (feed) {
        SetBoxText("lblVesNr", Q(feed->Number));
        SetBoxText("lblVesElev", Q(ShownCalc(feed->Elev, "m", len, "0.0##")));
        SetBoxText("lbldPNoz", Q(ShownCalc(feed->Noz.RelPres, "kPag", pres, "0.0###")));
    } else if (vessel) {
        SetBoxText("lblVesNr", Q(vessel->Number));
        SetBoxText("lblVesElev", Q(ShownCalc(vessel->Elev, "m", len, "0.0##")));
        const double rel = r.NPSHNoz >= 1 && r.NPSHNoz <= 4
                               ? vessel->NozOut[static_cast<size_t>(r.NPSHNoz)].RelPres
                               : 0;
        SetBoxText("lbldPNoz", Q(ShownCalc(rel, "kPag", pres, "0.0###")));
    }
    SetBoxText("txtPresTopMax", Q(Shown(r.PTopMax, "kPag", pres, "0.0########")));
    SetBoxText("txtLevelMax", Q(Shown(r.LevelMax, "m", len, "0.0########")));
    SetBoxText("txtdPzdPc", Q(PatternText(r.DPZRatio, "0.0#####")));
    SetBoxText("txtdPzMargin", Q(PatternText(r.DPZMargin, "0.0#####")));
    for (const char* n : {"txtPresTopMax", "txtLevelMax", "txtdPzdPc", "txtdPzMargin"})
        NoteLoaded(n);
    ShowResult("lbldPzero", Q(ShownCalc(r.DPZero, "kPag", pres, "0.0#####")));
    ShowResult("lblPresSucMax", Q(ShownCalc(r.PSucMax, "kPag", pres, "0.0#####")));
    ShowResult("lblPresShutOff", Q(ShownCalc(r.PShutOff, "kPag", pres, "0.0#####")));
    LoadField("cbodPzMethod");
}

void frmPump::StoreExtra() {
    CurveInput c = CurveOf(Copy());
    curves_->Store(c);
    SetCurve(Copy(), c);
    if (Changed("chkCurve")) Copy().CurC1 = curves_->CurveTicked() ? 1 : 0;
    StoreNpsh();
    StoreShutOff();
    StoreNotes(Copy().Notes);
}

void frmPump::StoreNpsh() {
    const std::string len = UnitsLen;
    PumpRec& r = Copy();
    if (Changed("txtCont")) r.Cont = BoxNumber(this, "txtCont", len, "m", 1);
    if (Changed("txtVapPres")) r.VapCredit = BoxNumber(this, "txtVapPres", UnitsPres, "kPag", 0);
    // The source lists store their position: the stored one, or none for an index that names
    // no record.
    r.NPSHVes = findChild<QComboBox*>("cboVessel")->currentIndex();
    r.NPSHNoz = static_cast<int32_t>(Val(Std(BoxText("cboNozzle"))));
    r.NPSHTank = findChild<QComboBox*>("cboTank")->currentIndex();
    if (Changed("txtSpeed")) r.Speed = CLng(BoxNumber(this, "txtSpeed", {}, {}, 2950));
    if (Changed("txtSSSpeed")) r.SSSpeed = CLng(BoxNumber(this, "txtSSSpeed", {}, {}, 9000));
    if (Changed("cboSuction")) r.Suction = findChild<QComboBox*>("cboSuction")->currentIndex() + 1;
    if (Changed("txtNPSHA"))
        r.NPSHA.Input =
            Holds("txtNPSHA") ? PlainText(BoxNumber(this, "txtNPSHA", len, "m", 0)) : std::string();
    if (Changed("txtNPSHR")) {
        std::optional<std::string> req = ConvertUnitsText(Std(BoxText("txtNPSHR")), len, "m", 0);
        // A required NPSH that cannot be converted must not be stored as "estimate".
        if (!req) Raise(kErrInvalidCall);
        r.NPSHR.Input = *req;
    }
}

void frmPump::StoreShutOff() {
    PumpRec& r = Copy();
    if (Changed("txtPresTopMax"))
        r.PTopMax = BoxNumber(this, "txtPresTopMax", UnitsPres, "kPag", 0);
    if (Changed("txtLevelMax")) r.LevelMax = BoxNumber(this, "txtLevelMax", UnitsLen, "m", 0);
    // Blank ratio and margin: the template's values, not 0 (a shut-off dP of nothing).
    if (Changed("txtdPzdPc")) r.DPZRatio = BoxNumber(this, "txtdPzdPc", {}, {}, 1.25);
    if (Changed("txtdPzMargin")) r.DPZMargin = BoxNumber(this, "txtdPzMargin", {}, {}, 1.0);
}

void ShowPumpDialog(int index) {
    ShowRecordDialog<frmPump>(gPump, index);
}

}  // namespace nolv
