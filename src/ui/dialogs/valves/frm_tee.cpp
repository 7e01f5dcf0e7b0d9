#include "ui/dialogs/valves/frm_tee.h"

#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTabWidget>

#include "model/globals.h"
#include "model/line_reads.h"
#include "platform/number_text.h"
#include "shared/format_num.h"
#include "ui/shared/center_form.h"
#include "ui/shared/qt_text.h"
#include "ui/shared/tab_strip.h"

namespace nolv {

namespace {

constexpr char kFmtPres[] = "###########0.0########";
constexpr char kFmtRatio[] = "0.0###";

QString Leg(const char* name, int k) {
    return QString(name) + QString::number(k);
}

}  // namespace

QString TeeTypeCaption(int32_t type) {
    if (type == -4 || type == -3 || type == 1 || type == 2)
        return " " + QString::number(type) + Q(TeeTypeText(type));
    return "Unknown";
}

frmTee::frmTee(int index, QWidget* parent) : RecordDialog(gTee, index, "tee.html", parent) {
    setObjectName("frmTee");
    setWindowTitle("T-piece Input");
    BuildLayout();
    DeclareTable();
    Load();
}

void frmTee::BuildLayout() {
    QWidget* general = GroupsPage(
        "fraTab0",
        {{"General", "fraGeneral", [](QGridLayout* g, QWidget* gen) {
              g->addWidget(MakeCaption("Kc Value", gen), 0, 1, 1, 2, Qt::AlignHCenter);
              g->addWidget(MakeCaption("Calculated Ratios", gen), 0, 3, 1, 3, Qt::AlignHCenter);
              AddHeads(g, gen, 1, 1, {"Input", " Calculated", "Q / Qc", "A / Ac", "V / Vc"});
              const char* legs[2][6] = {
                  {"Manifold", "txtKcmInput", "lblKcmCalc", "lblRatioQmc", "lblRatioAmc",
                   "lblRatioVmc"},
                  {"Branch", "txtKcbInput", "lblKcbCalc", "lblRatioQbc", "lblRatioAbc",
                   "lblRatioVbc"},
              };
              for (int row = 0; row < 2; ++row) {
                  AddRow(g, gen, row + 2, legs[row][0], legs[row][1]);
                  for (int c = 2; c < 6; ++c) g->addWidget(MakeCalc(legs[row][c], gen), row + 2, c);
              }
              AddRow(g, gen, 4, " Type", {});
              auto* type = MakeCalc("lblType", gen);
              type->setText({});
              g->addWidget(type, 4, 1, 1, 3);
              AddRow(g, gen, 5, "Spacing", "txtSpacing");
              g->addWidget(MakeCaption("(L/ID)", gen), 5, 2);
              AddElevationRow(g, gen, 6, " Elevation");
          }}});
    QWidget* pressures = GroupsPage(
        "fraTab1", {{"Pressures", "fraPres", [](QGridLayout* g, QWidget* pres) {
                         g->addWidget(MakeCombo("cboUnitsPres", pres), 0, 3);
                         AddHeads(g, pres, 1, 0,
                                  {"Nr", "Service", "Line", " Calculated", "dP non-recoverable"});
                         for (int k = 1; k <= 3; ++k) {
                             g->addWidget(MakeCaption(QString::number(k), pres), k + 1, 0);
                             auto* cmb = MakeCalc(Leg("lblCMB", k), pres);
                             cmb->setText({});
                             g->addWidget(cmb, k + 1, 1);
                             auto* line = MakeCalc(Leg("lblLine", k), pres);
                             line->setText({});
                             g->addWidget(line, k + 1, 2);
                             g->addWidget(MakeCalc(Leg("lblPres", k), pres), k + 1, 3);
                             g->addWidget(MakeCalc(Leg("lbldPperm", k), pres), k + 1, 4);
                         }
                     }}});
    QWidget* notes = NotesPage("fraTab2", &txtNotes_);
    QTabWidget* tabs =
        TabStrip_Create(this, 150, 750, 5805, 3300, {"General", "Pressures", "Notes"},
                        {general, pressures, notes}, 0);
    BodyLayout()->addWidget(tabs);
    BodyScrollsSideways();
}

void frmTee::DeclareTable() {
    SetGroups({ElevationGroup(false), PressureGroup(false)});
    auto num = [](double v) { return PlainText(v); };
    auto mine = CopyFn();
    auto rec = RecFn();
    const QString kcHint = "Input or leave empty to calc. K value based on Combined flow.";
    std::vector<FieldSpec> f = {
        NumberField(rec, mine),
        NameField(rec, mine),
        ElevationField(rec, mine).Of(Kind::Tee, "elevation"),
    };
    for (int k = 1; k <= 3; ++k) {
        f.push_back(CalcField(Leg("lblPres", k), "cboUnitsPres", kFmtPres,
                              [this, num, k] { return num(Rec().Pres[static_cast<size_t>(k)]); }));
        f.push_back(CalcField(Leg("lbldPperm", k), "cboUnitsPres", kFmtPres, [this, num, k] {
            return num(Rec().DPPerm[static_cast<size_t>(k)]);
        }));
    }
    auto ratio = [](double v) { return BoxFigure(v, kFmtRatio); };
    f.push_back(NumTextField(
                    "txtKcmInput", {}, {}, [this] { return Rec().KcM.Input; },
                    [mine](const std::string& s) { mine().KcM.Input = s; }, kcHint)
                    .Of(Kind::Tee, "manifold K"));
    f.push_back(CalcField("lblKcmCalc", {}, {}, [this, ratio] { return ratio(Rec().KcM.Calc); }));
    f.push_back(NumTextField(
                    "txtKcbInput", {}, {}, [this] { return Rec().KcB.Input; },
                    [mine](const std::string& s) { mine().KcB.Input = s; }, kcHint)
                    .Of(Kind::Tee, "branch K"));
    f.push_back(CalcField("lblKcbCalc", {}, {}, [this, ratio] { return ratio(Rec().KcB.Calc); }));
    f.push_back(CalcField("lblRatioQmc", {}, {}, [this, ratio] { return ratio(Rec().QQcM); }));
    f.push_back(CalcField("lblRatioQbc", {}, {}, [this, ratio] { return ratio(Rec().QQcB); }));
    f.push_back(CalcField("lblRatioAmc", {}, {}, [this, ratio] { return ratio(Rec().AAcM); }));
    f.push_back(CalcField("lblRatioAbc", {}, {}, [this, ratio] { return ratio(Rec().AAcB); }));
    // V / Vc = (Q / Qc) / (A / Ac); without an area ratio the label keeps "0.0".
    f.push_back(CalcField("lblRatioVmc", {}, {}, [this, ratio] {
        const TeeRec& r = Rec();
        return r.AAcM != 0 ? ratio(r.QQcM / r.AAcM) : std::string("0.0");
    }));
    f.push_back(CalcField("lblRatioVbc", {}, {}, [this, ratio] {
        const TeeRec& r = Rec();
        return r.AAcB != 0 ? ratio(r.QQcB / r.AAcB) : std::string("0.0");
    }));
    f.push_back(SingleField(
                    "txtSpacing", {}, {}, [this, num] { return num(Rec().Spac); },
                    [mine](double v) { mine().Spac = v; }, 0,
                    "Spacing between neighbouring T-pieces. Enter 0 or >30 to ignore.")
                    .Of(Kind::Tee, "spacing"));
    SetFields(std::move(f));
    WireFields();
    SetChecks({
        CheckNumberAndName("Tee"),
        CheckNumber("txtElevation"),
        CheckNumber("txtKcmInput"),
        CheckNumber("txtKcbInput"),
        CheckNumber("txtSpacing"),
    });
}

void frmTee::LoadSequence() {
    FillUnitCombos();
    const TeeRec& r = Rec();
    LoadGroup("cboUnitsElev");
    for (int k = 1; k <= 3; ++k) {
        SetBoxText(Leg("lblCMB", k), {});
        const size_t s = static_cast<size_t>(k);
        const int line = r.NozIn[s].Line != 0 ? r.NozIn[s].Line : r.NozOut[s].Line;
        // A port pointing past the lines (a stale index) shows no line.
        const bool known = line >= 1 && line <= LinesHeld();
        SetBoxText(Leg("lblLine", k), known ? " " + Q(LineNumber(line)) : QString());
    }
    LoadGroup("cboUnitsPres");
    const std::pair<int32_t, const char*> services[] = {
        {r.CNoz, "Combined"}, {r.MNoz, "Manifold"}, {r.BNoz, "Branch"}};
    for (const auto& [leg, text] : services)
        if (leg >= 1 && leg <= 3) ShowResult(Leg("lblCMB", leg), text);
    ShowResult("lblType", TeeTypeCaption(r.Type));
    for (const char* n :
         {"txtKcmInput", "lblKcmCalc", "txtKcbInput", "lblKcbCalc", "lblRatioQmc", "lblRatioQbc",
          "lblRatioAmc", "lblRatioAbc", "lblRatioVmc", "lblRatioVbc", "txtSpacing"})
        LoadField(n);
    LoadNotes(r.Notes);
    ShowIndexAndName();
    SetHelp({});
}

void frmTee::StoreExtra() {
    StoreNotes(Copy().Notes);
}

void ShowTeeDialog(int index) {
    ShowRecordDialog<frmTee>(gTee, index);
}

}  // namespace nolv
