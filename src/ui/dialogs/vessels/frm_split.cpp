#include "ui/dialogs/vessels/frm_split.h"

#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>

#include "model/globals.h"
#include "platform/number_text.h"
#include "ui/dialogs/vessels/vessel_dialog_support.h"
#include "ui/shared/center_form.h"

namespace nolv {

frmSplit::frmSplit(int index, QWidget* parent)
    : RecordDialog(gJunc, index, "junction.html", parent) {
    setObjectName("frmSplit");
    setWindowTitle("Junction Input");
    BuildLayout();
    DeclareTable();
    Load();
}

void frmSplit::BuildLayout() {
    AddGroups(this, BodyLayout(),
              {{"Pressures", "fraMix",
                [](QGridLayout* g, QWidget* mix) {
                    AddHeads(g, mix, 0, 1, {" Specified", " Calculated"});
                    AddRow(g, mix, 1, " Pressure*", "txtPresInput", "lblPresCalc");
                    g->addWidget(MakeCombo("cboUnitsPres", mix), 1, 3);
                }},
               {"General", "fraSpec", [](QGridLayout* h, QWidget* spec) {
                    h->addWidget(MakeCaption("Input", spec), 0, 1);
                    AddRow(h, spec, 1, " Elevation", "txtElevation");
                    h->addWidget(MakeCombo("cboUnitsElev", spec), 1, 2);
                }}});
    BodyLayout()->addStretch(1);
}

void frmSplit::DeclareTable() {
    SetGroups({OrInternal(ElevationGroup(false)), OrInternal(PressureGroup(true))});
    auto mine = CopyFn();
    auto rec = RecFn();
    std::vector<FieldSpec> f = {
        NumberField(rec, mine),
        NameField(rec, mine),
        SingleField(
            "txtElevation", "cboUnitsElev", "###,###,###,##0.0########",
            [this] { return PlainText(JuncElev(Rec())); }, [this](double v) { elev_ = v; }, 0)
            .Of(Kind::Junc, "elevation", "inlet nozzle")
            .Of(Kind::Junc, "elevation", "outlet nozzle"),
        CaseField(
            "txtPresInput", "cboUnitsPres", [this] { return Rec().Pres.Input; },
            [mine](const std::string& s) { mine().Pres.Input = s; },
            "Specify or leave empty for program to calculate.")
            .Of(Kind::Junc, "pressure"),
        CalcField("lblPresCalc", "cboUnitsPres", {}, [this] { return PlainText(Rec().Pres.Calc); }),
    };
    f[2].emptiesHelp = true;
    SetFields(std::move(f));
    WireFields();
    SetChecks({
        CheckNumberAndName("Split"),
        CheckNumber("txtElevation"),
        CheckCaseEntries("txtPresInput", false),
    });
}

void frmSplit::LoadSequence() {
    FillUnitCombos();
    LoadGroup("cboUnitsElev");
    LoadGroup("cboUnitsPres");
    ShowIndexAndName();
    SetHelp({});
}

void frmSplit::BeginStore() {
    RecordDialog::BeginStore();
    elev_ = JuncElev(Rec());
}

void frmSplit::StoreExtra() {
    SetJuncElev(Copy(), elev_);
}

void ShowSplitDialog(int index) {
    ShowRecordDialog<frmSplit>(gJunc, index);
}

}  // namespace nolv
