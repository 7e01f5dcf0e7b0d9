#include "ui/dialogs/valves/frm_hx.h"

#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTabWidget>
#include <optional>

#include "model/globals.h"
#include "platform/number_text.h"
#include "platform/rt_error.h"
#include "shared/case_text.h"
#include "shared/format_num.h"
#include "shared/input_check.h"
#include "shared/unit_convert.h"
#include "shared/units.h"
#include "ui/shared/center_form.h"
#include "ui/shared/qt_text.h"
#include "ui/shared/tab_strip.h"

namespace nolv {

namespace {

constexpr char kFmtDuty[] = "0.0###########";

// A duty text (kJ/h, one entry per case) in the display unit, entry by entry.
std::string DutyShown(const std::string& text) {
    const double fk = UnitFactor("kJ/h"), fd = UnitFactor(UnitsHW);
    if (fk == 0 || fd == 0) return text;
    const int n = CaseFieldInt(text, 0);
    std::string out;
    for (int k = 1; k <= n; ++k) {
        if (k > 1) out += ";";
        const std::string entry(TrimBlanks(GetCaseData(text, k)));
        double x = 0;
        out += ParseNumber(entry, x) ? PatternText(x * fd / fk, kFmtDuty) : entry;
    }
    return out;
}

}  // namespace

frmHX::frmHX(int index, QWidget* parent) : RecordDialog(gHX, index, "exchanger.html", parent) {
    setObjectName("frmHX");
    setWindowTitle("Heater/Exchanger Input");
    BuildLayout();
    DeclareTable();
    WirePressureRules("txtRatingdP");
    Load();
}

void frmHX::BuildLayout() {
    QWidget* general = PressureGeneralPage(
        "fraPres", [](QGridLayout* g, QWidget* pres) { AddRatingRows(g, pres, "at  Flow"); },
        [](QGridLayout* h, QWidget* gen) {
            h->addWidget(MakeCaption("Elevation:", gen), 0, 0);
            h->addWidget(MakeCaption(" Input", gen), 0, 1);
            AddElevationInOutRows(h, gen, 1, 0);
        });
    QWidget* type = GroupsPage(
        "fraTab1", {{"Type", "fraType",
                     [this](QGridLayout* g, QWidget* t) {
                         g->addWidget(MakeCaption(" Input", t), 0, 1);
                         cboType_ = AddComboRow(g, t, 1, " Type", "cboType");
                         cboSide_ = AddComboRow(g, t, 2, " Side", "cboSide");
                     }},
                    {"Duty", "fraDuty", [](QGridLayout* h, QWidget* d) {
                         AddHeads(h, d, 0, 1, {" Input", " Calculated"});
                         AddRow(h, d, 1, "Duty", "txtQInput", "lblQCalc");
                         h->addWidget(MakeLabel("lblUnitsHW", d), 1, 3);
                         h->addWidget(MakeCaption("Duty used for HMB only.", d), 2, 0, 1, 4);
                     }}});
    QWidget* notes = NotesPage("fraTab2", &txtNotes_);
    QTabWidget* tabs = TabStrip_Create(this, 150, 750, 5445, 4050, {"General", "Type", "Notes"},
                                       {general, type, notes}, 0);
    BodyLayout()->addWidget(tabs);
}

void frmHX::DeclareTable() {
    SetGroups({
        ElevationGroup(false),
        PressureGroup(true),
        FlowGroup(),
        DensityGroup(),
    });
    auto num = [](double v) { return PlainText(v); };
    auto mine = CopyFn();
    auto rec = RecFn();
    const std::string fmt = "###,###,###,##0.0########";
    std::vector<FieldSpec> f = Fields(
        NumberField(rec, mine), NameField(rec, mine),
        SingleField(
            "txtElevIn", "cboUnitsElev", fmt, [this, num] { return num(Rec().NozIn.RelElev); },
            [mine](double v) { mine().NozIn.RelElev = v; }, 0,
            "Inlet elevation (drawing inlet, not flowing) above grade."),
        SingleField(
            "txtElevOut", "cboUnitsElev", fmt, [this, num] { return num(Rec().NozOut.RelElev); },
            [mine](double v) { mine().NozOut.RelElev = v; }, 0,
            "Outlet elevation (drawing outlet, not flowing) above grade."),
        PressureFields(
            rec, mine, "dP due to friction only (Drawing Pin - Pout). Delete for Rating dP.",
            "Specify 0-2 of pressures (Drawing Pout).", "Specify 0-2 of pressures (Drawing Pin)."),
        RatingFields(Kind::HX, rec, mine,
                     "Input dP for existing exchanger at specific flow/density."),
        ChoiceField(
            "cboType", Kind::HX, "type", [this] { return Rec().Type; },
            [mine](const std::string& s) { mine().Type = s; }),
        ChoiceField(
            "cboSide", Kind::HX, "side", [this] { return Rec().Side; },
            [mine](const std::string& s) { mine().Side = s; }),
        HintField("txtQInput",
                  "Duty (heat=+, cool=-, flowing direction) if outlet line has PH flash."));
    DeclareField(f, "txtElevIn", Kind::HX, "inlet elevation");
    DeclareField(f, "txtElevOut", Kind::HX, "outlet elevation");
    DeclareField(f, "txtPresdPInput", Kind::HX, "pressure drop");
    SetFields(std::move(f));
    WireFields();

    SetChecks({
        CheckNumberAndName("HX"),
        CheckNumber("txtElevIn"),
        CheckNumber("txtElevOut"),
        CheckCaseEntries("txtPresdPInput", false),
        CheckCaseEntries("txtPresInInput", false),
        CheckCaseEntries("txtPresOutInput", false),
        CheckPressureCases({"txtPresInInput", "txtPresOutInput", "txtPresdPInput"}, "txtRatingdP"),
        CheckRating(),
        CheckMagnitude("txtQInput", "duty", false, kFlowCheckLimit, [] { return UnitsHW; }),
    });
}

void frmHX::LoadSequence() {
    FillUnitCombos();
    SetBoxText("lblUnitsHW", Q(UnitsHW));
    const HXRec& r = Rec();
    LoadGroup("cboUnitsElev");
    LoadGroup("cboUnitsPres");
    LoadGroup("cboUnitsFlow");
    LoadGroup("cboUnitsDen");
    ShowIndexAndName({r.NozIn.Line, r.NozOut.Line});
    // Both pressures open for typing until the next change applies the rules again.
    findChild<QWidget*>("txtPresInInput")->setEnabled(true);
    findChild<QWidget*>("txtPresOutInput")->setEnabled(true);
    LoadField("cboType");
    LoadField("cboSide");
    SetBoxText("txtQInput", Q(DutyShown(r.Q.Input)));
    NoteLoaded("txtQInput");
    // A result is only shown, never stored back: it takes the pattern as it rounds.
    const double fk = UnitFactor("kJ/h"), fd = UnitFactor(UnitsHW);
    if (fk != 0 && fd != 0) ShowResult("lblQCalc", Q(BoxFigure(r.Q.Calc * fd / fk, kFmtDuty)));
    LoadNotes(r.Notes);
    SetHelp("Delete Pressure Drop to enter Rating dP.");
}

void frmHX::StoreExtra() {
    if (Changed("txtQInput")) {
        std::optional<std::string> q =
            ConvertUnitsText(Std(BoxText("txtQInput")), UnitsHW, "kJ/h", 0);
        // A duty that cannot be converted must not be stored as "no duty".
        if (!q) Raise(kErrInvalidCall);
        Copy().Q.Input = *q;
    }
    StoreNotes(Copy().Notes);
}

void ShowHXDialog(int index) {
    ShowRecordDialog<frmHX>(gHX, index);
}

}  // namespace nolv
