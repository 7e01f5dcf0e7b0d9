#include "ui/dialogs/valves/frm_check.h"

#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>

#include "model/globals.h"
#include "platform/number_text.h"
#include "ui/shared/center_form.h"

namespace nolv {

namespace {
constexpr char kFmtPres[] = "###########0.0########";
}  // namespace

frmCheck::frmCheck(int index, QWidget* parent)
    : RecordDialog(gCheck, index, "check_valve.html", parent) {
    setObjectName("frmCheck");
    setWindowTitle("Check Valve Input");
    BuildLayout();
    DeclareTable();
    Load();
}

void frmCheck::BuildLayout() {
    AddGroups(this, BodyLayout(),
              {{"Pressures", "fraValve",
                [](QGridLayout* g, QWidget* pres) {
                    g->addWidget(MakeCaption(" Calculated", pres), 0, 1);
                    const char* rows[3][2] = {{"Drop", "lblPresdPCalc"},
                                              {"Inlet", "lblPresInCalc"},
                                              {"Outlet", "lblPresOutCalc"}};
                    for (int i = 0; i < 3; ++i) {
                        g->addWidget(MakeCaption(rows[i][0], pres), i + 1, 0);
                        g->addWidget(MakeCalc(rows[i][1], pres), i + 1, 1);
                    }
                    g->addWidget(MakeCombo("cboUnitsPres", pres), 2, 2);
                }},
               {"General", "fraGeneral", [](QGridLayout* h, QWidget* gen) {
                    h->addWidget(MakeCaption("Input", gen), 0, 1);
                    AddRow(h, gen, 1, "Size: L/D", "txtLD");
                    h->addWidget(MakeCaption("(drawing inlet)", gen), 1, 2);
                    AddElevationRow(h, gen, 2, " Elevation");
                }}});
    BodyLayout()->addStretch(1);
}

void frmCheck::DeclareTable() {
    SetGroups({ElevationGroup(false), PressureGroup(false)});
    auto mine = CopyFn();
    auto rec = RecFn();
    std::vector<FieldSpec> f = Fields(
        NumberField(rec, mine), NameField(rec, mine),
        ElevationField(rec, mine).Of(Kind::Check, "elevation"), CalcPressureFields(rec, kFmtPres),
        SingleField(
            "txtLD", {}, {}, [this] { return PatternText(Rec().LD, "#,##0.0##"); },
            [mine](double v) { mine().LD = v; }, 0, "Specification but required input. Default=0.")
            .Of(Kind::Check, "L/D"));
    SetFields(std::move(f));
    WireFields();
    SetChecks({
        CheckNumberAndName("Check"),
        CheckNumber("txtElevation"),
        CheckNumber("txtLD"),
    });
}

void frmCheck::LoadSequence() {
    FillUnitCombos();
    LoadGroup("cboUnitsElev");
    LoadGroup("cboUnitsPres");
    LoadField("txtLD");
    const CheckRec& r = Rec();
    ShowIndexAndName({r.NozIn.Line, r.NozOut.Line});
    SetHelp({});
}

void ShowCheckDialog(int index) {
    ShowRecordDialog<frmCheck>(gCheck, index);
}

}  // namespace nolv
