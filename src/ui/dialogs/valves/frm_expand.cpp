#include "ui/dialogs/valves/frm_expand.h"

#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>

#include "model/globals.h"
#include "model/line_reads.h"
#include "platform/number_text.h"
#include "shared/format_num.h"
#include "ui/shared/center_form.h"

namespace nolv {

namespace {

constexpr char kFmtPres[] = "###########0.0########";

// The calculated nominal size of a line; empty for a port without a (known) line.
QString ShownSize(int32_t line) {
    if (line < 1 || line > LinesHeld()) return {};
    return QString::fromStdString(LineSize(line));
}

}  // namespace

frmExpand::frmExpand(int index, QWidget* parent)
    : RecordDialog(gExpand, index, "reducer.html", parent) {
    setObjectName("frmExpand");
    setWindowTitle("Reducer/Expander Input");
    BuildLayout();
    DeclareTable();
    Load();
}

void frmExpand::BuildLayout() {
    AddGroups(this, BodyLayout(),
              {{"Pressures", "fraPres",
                [](QGridLayout* g, QWidget* pres) {
                    g->addWidget(MakeCaption(" Calculated", pres), 0, 1);
                    g->addWidget(MakeCombo("cboUnitsPres", pres), 0, 2);
                    const char* rows[4][2] = {{"Drop : Total", "lblPresdPCalc"},
                                              {"Non-recoverable", "lbldPperm"},
                                              {"Inlet", "lblPresInCalc"},
                                              {"Outlet", "lblPresOutCalc"}};
                    for (int i = 0; i < 4; ++i) {
                        g->addWidget(MakeCaption(rows[i][0], pres), i + 1, 0);
                        g->addWidget(MakeCalc(rows[i][1], pres), i + 1, 1);
                    }
                    g->addWidget(MakeLabel("lblChoked", pres), 2, 2);
                }},
               {"General", "fraGeneral", [](QGridLayout* h, QWidget* gen) {
                    h->addWidget(MakeCaption("Input", gen), 0, 1);
                    h->addWidget(MakeCaption("Size:", gen), 1, 0);
                    h->addWidget(MakeCaption("In/Out", gen), 1, 3);
                    h->addWidget(MakeCalc("lblSizeIn", gen), 1, 1);
                    h->addWidget(MakeCalc("lblSizeOut", gen), 1, 2);
                    h->addWidget(MakeCaption("K", gen), 2, 0);
                    h->addWidget(MakeCalc("lblK", gen), 2, 1);
                    h->addWidget(MakeCaption("(smaller ID)", gen), 2, 2);
                    AddRow(h, gen, 3, "Angle", "txtAngle");
                    AddElevationRow(h, gen, 4, "Elevation");
                }}});
    BodyLayout()->addStretch(1);
}

void frmExpand::DeclareTable() {
    SetGroups({ElevationGroup(false), PressureGroup(false)});
    auto num = [](double v) { return PlainText(v); };
    auto mine = CopyFn();
    auto rec = RecFn();
    std::vector<FieldSpec> f = Fields(
        NumberField(rec, mine), NameField(rec, mine),
        ElevationField(rec, mine).Of(Kind::Expand, "elevation"), CalcPressureFields(rec, kFmtPres),
        CalcField("lbldPperm", "cboUnitsPres", kFmtPres, [this, num] { return num(Rec().DPPerm); }),
        SingleField(
            "txtAngle", {}, {}, [this, num] { return num(Rec().Angle); },
            [mine](double v) { mine().Angle = v; }, 180,
            "Angle (0-180 degrees). Used only for Reducer.")
            .Of(Kind::Expand, "angle"),
        CalcField("lblK", {}, {}, [this] { return BoxFigure(Rec().K, "#0.0###"); }));
    SetFields(std::move(f));
    WireFields();
    SetChecks({
        CheckNumberAndName("Expand"),
        CheckNumber("txtElevation"),
        CheckNumber("txtAngle"),
    });
}

void frmExpand::LoadSequence() {
    FillUnitCombos();
    const ExpandRec& r = Rec();
    LoadGroup("cboUnitsElev");
    LoadGroup("cboUnitsPres");
    ShowResult("lblChoked", r.Choke != 0 ? "Choked" : "");
    LoadField("txtAngle");
    LoadField("lblK");
    ShowResult("lblSizeIn", ShownSize(r.NozIn.Line));
    ShowResult("lblSizeOut", ShownSize(r.NozOut.Line));
    ShowIndexAndName({r.NozIn.Line, r.NozOut.Line});
    SetHelp({});
}

void ShowExpandDialog(int index) {
    ShowRecordDialog<frmExpand>(gExpand, index);
}

}  // namespace nolv
