#include "ui/dialogs/vessels/frm_vessel.h"

#include <QCheckBox>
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
#include "shared/units.h"
#include "ui/dialogs/vessels/vessel_dialog_support.h"
#include "ui/shared/center_form.h"
#include "ui/shared/qt_text.h"
#include "ui/shared/tab_strip.h"

namespace nolv {

namespace {

constexpr char kFmt[] = "###,###,###,##0.0########";
constexpr char kCaseFmt[] = "#,##0.0########";
const char* const kLayer[3] = {"L", "M", "H"};
const char* const kLayerName[3] = {"Light", "Medium", "Heavy"};
const char* const kLayerHint[3] = {"light", "medium", "heavy"};
// The layers' declared levels and densities.
const char* const kLevelField[3] = {"light level", "medium level", "heavy level"};
const char* const kDensityField[3] = {"light level density", "medium level density",
                                      "heavy level density"};

QString N(const char* base, int i) {
    return QString(base) + QString::number(i);
}

}  // namespace

frmVessel::frmVessel(int index, QWidget* parent)
    : RecordDialog(gVessel, index, "vessel.html", parent) {
    setObjectName("frmVessel");
    setWindowTitle("Vessel Input");
    BuildLayout();
    DeclareTable();
    for (int l = 0; l < 3; ++l)
        connect(cboDenNoz_[l], &QComboBox::currentIndexChanged, this,
                [this, l] { DensitySourceRule(l); });
    Load();
}

void frmVessel::BuildLayout() {
    QWidget* general =
        GroupsPage("fraTab0", {{"General", "fraGeneral", [this](QGridLayout* g, QWidget* gen) {
                                    g->addWidget(MakeCaption(" Input", gen), 0, 1);
                                    cboType_ = AddComboRow(g, gen, 1, " Type", "cboType");
                                    AddRow(g, gen, 2, " Elevation", "txtElevation");
                                    g->addWidget(MakeCombo("cboUnitsElev", gen), 2, 2);
                                    AddHeads(g, gen, 3, 1, {" Specified", " Calculated"});
                                    AddRow(g, gen, 4, " Pressure*", "txtPresInput", "lblPresCalc");
                                    g->addWidget(MakeCombo("cboUnitsPres", gen), 4, 3);
                                    chkFlowSpec_ = new QCheckBox("Flows from HMB", gen);
                                    chkFlowSpec_->setObjectName("chkFlowSpec");
                                    chkFlowSpec_->setLayoutDirection(Qt::RightToLeft);
                                    g->addWidget(chkFlowSpec_, 5, 0, 1, 2, Qt::AlignLeft);
                                    g->addWidget(MakeCalc("lblFlowSpec", gen), 5, 2, 1, 2);
                                }}});
    QWidget* levels = GroupsPage(
        "fraTab1", {{"Fluid levels", "fraLevels", [this](QGridLayout* g, QWidget* fr) {
                         AddHeads(g, fr, 0, 1, {"Level*", "From nozzle", "Density"});
                         g->addWidget(MakeCaption(" Fluid :", fr), 1, 0);
                         g->addWidget(MakeLabel("lblUnitsLevel", fr), 1, 1);
                         g->addWidget(MakeCombo("cboUnitsDen", fr), 1, 3);
                         for (int l = 0; l < 3; ++l) {
                             AddRow(g, fr, 2 + l, kLayerName[l], QString("txtLevel") + kLayer[l]);
                             cboDenNoz_[l] = MakeCombo(QString("cboDenNoz") + kLayer[l], fr);
                             g->addWidget(cboDenNoz_[l], 2 + l, 2);
                             g->addWidget(MakeBox(QString("txtDen") + kLayer[l], fr), 2 + l, 3);
                         }
                     }}});
    auto nozzlePage = [&](bool in) {
        return GroupsPage(
            in ? "fraTab2" : "fraTab3",
            {{in ? "Inlet nozzles" : "Outlet nozzles", in ? "fraInlets" : "fraOutlets",
              [in](QGridLayout* g, QWidget* fr) {
                  const char* side = in ? "In" : "Out";
                  const QString two = in ? "" : "2";
                  AddHeads(g, fr, 0, 1, {"Line", "Rel Elev", "Rel Pres", "Pres", "Density"});
                  g->addWidget(MakeLabel("lblUnitsRelElev" + two, fr), 1, 2);
                  g->addWidget(MakeLabel("lblUnitsRelPres" + two, fr), 1, 3);
                  g->addWidget(MakeLabel("lblUnitsDen" + two, fr), 1, 5);
                  auto name = [side](const char* head, const char* tail, int i) {
                      return N((std::string(head) + side + tail).c_str(), i);
                  };
                  for (int i = 1; i <= 4; ++i) {
                      g->addWidget(MakeCaption(QString::number(i), fr), 1 + i, 0);
                      auto* line = MakeLabel(N(in ? "lblLineIn" : "lblLineOut", i), fr);
                      line->setStyleSheet("color: gray;");
                      line->setMinimumWidth(60);
                      g->addWidget(line, 1 + i, 1);
                      g->addWidget(MakeBox(name("txt", "RelElev", i), fr), 1 + i, 2);
                      g->addWidget(MakeBox(name("txt", "RelPres", i), fr), 1 + i, 3);
                      g->addWidget(MakeCalc(name("lblPres", "", i), fr), 1 + i, 4);
                      g->addWidget(MakeCalc(name("lblDen", "", i), fr), 1 + i, 5);
                  }
              }}});
    };
    QWidget* inlets = nozzlePage(true);
    QWidget* outlets = nozzlePage(false);
    QWidget* notes = NotesPage("fraTab4", &txtNotes_);
    QTabWidget* tabs = TabStrip_Create(this, 150, 750, 5310, 2940,
                                       {"General", "Levels", "Inlets", "Outlets", "Notes"},
                                       {general, levels, inlets, outlets, notes}, 0);
    BodyLayout()->addWidget(tabs);
}

void frmVessel::DeclareTable() {
    // The unit labels of both nozzle pages follow their lists.
    UnitGroupSpec elev = OrInternal(ElevationGroup(false));
    elev.afterSwitch = [this](const std::string& u) {
        const QString t = "(" + Q(u) + ")";
        for (const char* n : {"lblUnitsLevel", "lblUnitsRelElev", "lblUnitsRelElev2"})
            SetBoxText(n, t);
    };
    UnitGroupSpec pres = OrInternal(PressureGroup(true));
    pres.afterSwitch = [this](const std::string& u) {
        const QString t = "(" + Q(UnitsAbs(u)) + ")";
        for (const char* n : {"lblUnitsRelPres", "lblUnitsRelPres2"}) SetBoxText(n, t);
    };
    UnitGroupSpec den = OrInternal(DensityGroup());
    den.afterSwitch = [this](const std::string& u) {
        const QString t = "(" + Q(u) + ")";
        for (const char* n : {"lblUnitsDen", "lblUnitsDen2"}) SetBoxText(n, t);
    };
    SetGroups({elev, pres, den});

    auto num = [](double v) { return PlainText(v); };
    auto mine = CopyFn();
    auto level = [](auto& r, int l) -> auto& {
        return l == 0 ? r.LevL : l == 1 ? r.LevM : r.LevH;
    };
    auto port = [](auto& r, bool in, int i) -> auto& {
        return in ? r.NozIn[static_cast<size_t>(i)] : r.NozOut[static_cast<size_t>(i)];
    };
    auto rec = RecFn();
    const QString elevHint = "Height of nozzle above(+) or below(-) vessel tangent.";
    const QString presHint = "Frictional Pnozzle - Ptop of vessel.";
    std::vector<FieldSpec> f = {
        NumberField(rec, mine),
        NameField(rec, mine),
        SingleField(
            "txtElevation", "cboUnitsElev", kFmt, [this, num] { return num(Rec().Elev); },
            [mine](double v) { mine().Elev = v; }, 0,
            "Height of vessel bottom tangent above grade.")
            .Of(Kind::Vessel, "elevation"),
        CaseField(
            "txtPresInput", "cboUnitsPres", [this] { return Rec().Pres.Input; },
            [mine](const std::string& s) { mine().Pres.Input = s; },
            "Pressure at vessel top. Enter to specify or leave empty.")
            .Of(Kind::Vessel, "pressure"),
        CalcField("lblPresCalc", "cboUnitsPres", {}, [this, num] { return num(Rec().Pres.Calc); }),
        HintField("chkFlowSpec",
                  "Specify outlet flows based on phase split from HMB (Vap/Liq/Hvy)."),
        ChoiceField(
            "cboType", Kind::Vessel, "type", [this] { return Rec().Type; },
            [mine](const std::string& s) { mine().Type = s; }),
    };
    for (int l = 0; l < 3; ++l) {
        f.push_back(
            CaseField(
                QString("txtLevel") + kLayer[l], "cboUnitsElev",
                [rec, level, l] { return level(rec(), l).Level.Input; },
                [mine, level, l](const std::string& s) { level(mine(), l).Level.Input = s; },
                QString("Height of %1 fluid level above(+) or below(-) vessel tangent.")
                    .arg(kLayerHint[l]))
                .Of(Kind::Vessel, kLevelField[l]));
        f.push_back(SingleField(
                        QString("txtDen") + kLayer[l], "cboUnitsDen", kFmt,
                        [rec, level, num, l] { return num(level(rec(), l).Den); },
                        [mine, level, l](double v) { level(mine(), l).Den = v; }, 0,
                        QString("%1 fluid density (0 to ignore).").arg(QString(kLayerName[l])))
                        .Of(Kind::Vessel, kDensityField[l]));
        f.push_back(
            HintField(QString("cboDenNoz") + kLayer[l], "Select outlet nozzle for density."));
    }
    for (int i = 1; i <= 4; ++i) {
        for (bool in : {false, true}) {
            const char* side = in ? "In" : "Out";
            f.push_back(
                SingleField(
                    N((std::string("txt") + side + "RelElev").c_str(), i), "cboUnitsElev", kFmt,
                    [rec, port, num, in, i] { return num(port(rec(), in, i).RelElev); },
                    [mine, port, in, i](double v) { port(mine(), in, i).RelElev = v; }, 0, elevHint)
                    .Of(Kind::Vessel, "elevation", in ? "inlet nozzle" : "outlet nozzle", i));
            f.push_back(SingleField(
                            N((std::string("txt") + side + "RelPres").c_str(), i), "cboUnitsPres",
                            {}, [rec, port, num, in, i] { return num(port(rec(), in, i).RelPres); },
                            [mine, port, in, i](double v) { port(mine(), in, i).RelPres = v; }, 0,
                            presHint)
                            .Of(Kind::Vessel, "relative pressure",
                                in ? "inlet nozzle" : "outlet nozzle", i));
            f.push_back(
                CalcField(N((std::string("lblPres") + side).c_str(), i), "cboUnitsPres", {},
                          [rec, port, num, in, i] { return num(port(rec(), in, i).Pres); }));
            f.push_back(CalcField(N((std::string("lblDen") + side).c_str(), i), "cboUnitsDen",
                                  kCaseFmt,
                                  [rec, port, num, in, i] { return num(port(rec(), in, i).Den); }));
        }
    }
    SetFields(std::move(f));
    WireFields();

    std::vector<CheckSpec> checks = {
        CheckNumberAndName("Vessel"),
    };
    // The bounds of the declared fields are the run's (FieldSpec::Of).
    for (int i = 1; i <= 4; ++i)
        for (const char* box : {"txtOutRelElev", "txtInRelElev", "txtOutRelPres", "txtInRelPres"})
            checks.push_back(CheckNumber(N(box, i)));
    checks.push_back(CheckNumber("txtElevation"));
    for (int l = 0; l < 3; ++l) checks.push_back(CheckNumber(QString("txtDen") + kLayer[l]));
    checks.push_back(CheckCaseEntries("txtPresInput", false));
    for (int l = 0; l < 3; ++l)
        checks.push_back(CheckCaseEntries(QString("txtLevel") + kLayer[l], false));
    checks.push_back({[this] { return CheckNozzlesOfType(); }});
    SetChecks(std::move(checks));
}

std::string frmVessel::CheckNozzlesOfType() const {
    // A line is only moved off a nozzle in the drawing; clearing the nozzle here would leave
    // the line's end drawn on the vessel, connected to nothing.
    const std::string type = cboType_->currentText().toStdString();
    const int32_t kept = VesselNozCount(type);
    const VesselRec& r = Rec();
    std::string lines, nozzles;
    for (int32_t m = kept + 1; m <= 4; ++m) {
        bool used = false;
        for (const PortRec* p : {&r.NozIn[m], &r.NozOut[m]}) {
            if (p->Line < 1 || p->Line > LinesHeld()) continue;  // no line there: nothing to lose
            const std::string number(TrimSpaces(LineNumber(p->Line)));
            lines += (lines.empty() ? "" : ", ") +
                     (number.empty() ? "index " + IntText(p->Line) : number);
            used = true;
        }
        if (used) nozzles += (nozzles.empty() ? "" : " or ") + IntText(m);
    }
    if (lines.empty()) return {};
    return "Error! A " + type + " vessel has no nozzle " + nozzles + ". Move line(s) " + lines +
           " to other nozzles first.";
}

void frmVessel::DensitySourceRule(int layer) {
    // The density box keeps its text, which OK still checks and stores.
    if (auto* w = findChild<QWidget*>(QString("txtDen") + kLayer[layer]))
        w->setEnabled(cboDenNoz_[layer]->currentText().isEmpty());
}

void frmVessel::LoadSequence() {
    FillUnitCombos();
    for (QComboBox* c : cboDenNoz_) {
        QSignalBlocker b(c);
        c->clear();
        c->addItems({"", "1", "2", "3", "4"});
        c->setCurrentIndex(-1);
    }
    const VesselRec& r = Rec();
    LoadGroup("cboUnitsElev");
    LoadGroup("cboUnitsDen");
    const LevelRec* layers[3] = {&r.LevL, &r.LevM, &r.LevH};
    for (int l = 0; l < 3; ++l) {
        // The outlet nozzle the run reads a source as (its number); a number that names no
        // outlet nozzle shows no entry.
        const std::string& s = layers[l]->DenSrc;
        const double n = s.empty() ? 0 : RoundHalfEven(StrVal(s));
        const int pick = n >= 0 && n <= 4 && (n > 0 || s.empty()) ? static_cast<int>(n) : -1;
        cboDenNoz_[l]->setCurrentIndex(pick);
        NoteLoaded(cboDenNoz_[l]->objectName());
        DensitySourceRule(l);
    }
    LoadGroup("cboUnitsPres");
    for (int i = 1; i <= 4; ++i) {
        for (bool in : {false, true}) {
            const int line = (in ? r.NozIn : r.NozOut)[static_cast<size_t>(i)].Line;
            const bool known = line >= 1 && line <= LinesHeld();
            SetBoxText(N(in ? "lblLineIn" : "lblLineOut", i),
                       known ? Q(LineNumber(line)) : QString());
        }
    }
    LoadField("cboType");
    LoadNotes(r.Notes);
    chkFlowSpec_->setChecked(r.WSpec != 0);
    NoteLoaded("chkFlowSpec");
    ShowResult("lblFlowSpec",
               Q(BoxFigure(r.VF.Calc, "0.0###") + " / " + BoxFigure(r.LLF.Calc, "0.0###") + " / " +
                 BoxFigure(r.HLF.Calc, "0.0###")));
    ShowIndexAndName();
    SetHelp({});
}

void frmVessel::StoreExtra() {
    LevelRec* layers[3] = {&Copy().LevL, &Copy().LevM, &Copy().LevH};
    for (int l = 0; l < 3; ++l)
        if (Changed(cboDenNoz_[l]->objectName()))
            layers[l]->DenSrc = cboDenNoz_[l]->currentText().toStdString();
    // Nozzles the type does not have hold no line (the check refused real ones): stale
    // references go.
    ReleaseUnusedNozzles(Copy());
    StoreNotes(Copy().Notes);
    if (Changed("chkFlowSpec")) Copy().WSpec = chkFlowSpec_->isChecked() ? kTrue : 0;
}

void ShowVesselDialog(int index) {
    ShowRecordDialog<frmVessel>(gVessel, index);
}

}  // namespace nolv
