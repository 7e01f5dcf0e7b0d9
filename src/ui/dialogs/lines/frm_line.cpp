#include "ui/dialogs/lines/frm_line.h"

#include <QComboBox>
#include <QEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMap>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>
#include <algorithm>

#include "hydraulics/models/pipe_db.h"
#include "model/copy_line_props.h"
#include "model/feed_rec.h"
#include "model/globals.h"
#include "model/junc_rec.h"
#include "model/pipe_rec.h"
#include "model/tee_rec.h"
#include "model/vessel_rec.h"
#include "platform/host.h"
#include "platform/number_text.h"
#include "platform/rt_error.h"
#include "shared/case_text.h"
#include "shared/files.h"
#include "shared/format_num.h"
#include "shared/input_check.h"
#include "shared/units.h"
#include "ui/dialogs/lines/eqn_frame.h"
#include "ui/shared/center_form.h"
#include "ui/shared/field_name.h"
#include "ui/shared/file_dialogs.h"
#include "ui/shared/qt_text.h"
#include "ui/shared/tab_strip.h"

namespace nolv {

namespace {

QMap<QString, LineToolFn>& Tools() {
    static QMap<QString, LineToolFn> t;
    return t;
}

const QStringList kMassUnits = {"kg/h", "t/h", "t/d", "lb/h", "klb/h", "klb/d"};
const QStringList kVapUnits = {"kg/h",   "t/h",   "t/d",    "lb/h", "klb/h", "klb/d",     "Nm3/h",
                               "kNm3/d", "Sm3/h", "kSm3/d", "SCFM", "SCFH",  "10^3 SCFD", "MMSCFD"};
const QStringList kLiqUnits = {"kg/h",  "t/h",     "t/d",   "lb/h", "klb/h", "klb/d",
                               "m3/s",  "m3/min",  "m3/h",  "m3/d", "USGPM", "bpd",
                               "ft3/s", "ft3/min", "ft3/h", "ft3/d"};
const QStringList kVapStdUnits = {"Sm3/h", "Nm3/h", "kSm3/d",    "kNm3/d",
                                  "SCFM",  "SCFH",  "10^3 SCFD", "MMSCFD"};
const QStringList kLiqVolUnits = {"m3/s",  "m3/min", "m3/h",    "m3/d",  "bpd",
                                  "USGPM", "ft3/s",  "ft3/min", "ft3/h", "ft3/d"};

constexpr char kFmtFlow[] = "###,###,###,##0.0########";
constexpr char kFmtIDBox[] = "###,###,###,##0.0########";
constexpr char kFmtIDCalc[] = "###########0.0########";
constexpr char kFmtEps[] = "0.0###########";
constexpr char kFmtLen[] = "###,###,###,##0.0########";
constexpr char kFmtElev[] = "0.0###########";

QGridLayout* Grid(QGroupBox* box) {
    return new QGridLayout(box);
}

}  // namespace

LineToolFn RegisterLineTool(const std::string& button, LineToolFn fn) {
    LineToolFn prev = Tools().value(Q(button));
    if (fn)
        Tools()[Q(button)] = std::move(fn);
    else
        Tools().remove(Q(button));
    return prev;
}

template class RecordDialog<PipeRec>;

frmLine::~frmLine() = default;

frmLine::frmLine(int index, QWidget* parent) : RecordDialog(gPipe, index, "pipe.html", parent) {
    setObjectName("frmLine");
    setWindowTitle("Pipe Input");
    BuildLayout();
    DeclareTable();
    Load();
}

void frmLine::BuildLayout() {
    cboLines_ = MakeCombo("cboLines", this);
    HeaderGrid()->addWidget(MakeCaption(" Import from line", this), 2, 0);
    HeaderGrid()->addWidget(cboLines_, 2, 1);

    // Page "Flows".
    auto* flows = new QWidget;
    flows->setObjectName("fraTab0");
    {
        auto* v = new QVBoxLayout(flows);
        auto* rates = new QGroupBox("Rates", flows);
        auto* g = Grid(rates);
        g->addWidget(MakeCaption(" Specified", rates), 0, 1);
        g->addWidget(MakeCaption(" Calculated", rates), 0, 2);
        auto calcBox = [&](const char* name) {
            QLineEdit* e = MakeBox(name, rates);
            e->setEnabled(false);
            e->setFocusPolicy(Qt::NoFocus);
            return e;
        };
        g->addWidget(MakeCaption("Vapor", rates), 1, 0);
        g->addWidget(calcBox("lblFlowVapCalc"), 1, 2);
        g->addWidget(MakeCombo("cboUnitsFlowVap", rates), 1, 3);
        g->addWidget(MakeCaption("Liquid", rates), 2, 0);
        g->addWidget(calcBox("lblFlowLiqCalc"), 2, 2);
        g->addWidget(MakeCombo("cboUnitsFlowLiq", rates), 2, 3);
        g->addWidget(MakeCaption("Total*^ ", rates), 3, 0);
        txtFlowTotInput_ = MakeBox("txtFlowTotInput", rates);
        g->addWidget(txtFlowTotInput_, 3, 1);
        g->addWidget(calcBox("lblFlowTotCalc"), 3, 2);
        g->addWidget(MakeCombo("cboUnitsFlowTot", rates), 3, 3);
        auto* cmdFlow = new QPushButton("Units", rates);
        cmdFlow->setObjectName("cmdFlow");
        g->addWidget(cmdFlow, 4, 3);
        v->addWidget(rates);
        auto* fluid = new QGroupBox("Fluid", flows);
        auto* fg = Grid(fluid);
        fg->addWidget(MakeCaption("Composition, conditions and properties", fluid), 0, 0);
        auto* cmdComp = new QPushButton("Fluid", fluid);
        cmdComp->setObjectName("cmdComp");
        fg->addWidget(cmdComp, 0, 1);
        v->addWidget(fluid);
        v->addStretch(1);
    }

    // Page "Pipe".
    auto* pipe = new QWidget;
    pipe->setObjectName("fraTab1");
    {
        auto* v = new QVBoxLayout(pipe);
        auto* dia = new QGroupBox("Diameter", pipe);
        auto* g = Grid(dia);
        g->addWidget(MakeCaption(" Input", dia), 0, 2);
        g->addWidget(MakeCaption("Calculated", dia), 0, 3);
        cboMat_ = MakeCombo("cboMat", dia);
        g->addWidget(MakeCaption("Material", dia), 1, 0);
        g->addWidget(cboMat_, 1, 2);
        cboDiaInput_ = MakeCombo("cboDiaInput", dia);
        g->addWidget(MakeCaption("Nominal Dia", dia), 2, 0);
        g->addWidget(cboDiaInput_, 2, 2);
        auto* dc = new QLabel("0.0", dia);
        dc->setObjectName("lblDiaCalc");
        dc->setStyleSheet("color: gray;");
        g->addWidget(dc, 2, 3);
        g->addWidget(MakeCaption("inches", dia), 2, 4);
        txtIDFInput_ = MakeBox("txtIDFInput", dia);
        txtIDHInput_ = MakeBox("txtIDHInput", dia);
        g->addWidget(MakeCaption("ID :", dia), 3, 0);
        g->addWidget(MakeCaption("Flowing", dia), 3, 1);
        g->addWidget(txtIDFInput_, 3, 2);
        g->addWidget(MakeCalc("lblIDFCalc", dia), 3, 3);
        g->addWidget(MakeCombo("cboUnitsID", dia), 3, 4);
        g->addWidget(MakeCaption("Hydraulic", dia), 4, 1);
        g->addWidget(txtIDHInput_, 4, 2);
        g->addWidget(MakeCalc("lblIDHCalc", dia), 4, 3);
        cboSched_ = MakeCombo("cboSched", dia);
        g->addWidget(MakeCaption("Schedule", dia), 5, 0);
        g->addWidget(cboSched_, 5, 2);
        g->addWidget(MakeCaption("Pipe roughness", dia), 6, 0);
        g->addWidget(MakeBox("txtEInput", dia), 6, 2);
        g->addWidget(MakeCalc("lblECalc", dia), 6, 3);
        auto* cmdPipe = new QPushButton("Sizing", dia);
        cmdPipe->setObjectName("cmdPipe");
        g->addWidget(cmdPipe, 6, 4);
        v->addWidget(dia);
        auto* len = new QGroupBox("Length", pipe);
        auto* lg = Grid(len);
        AddRow(lg, len, 0, "Length", "txtLength");
        lg->addWidget(MakeCombo("cboUnitsLen", len), 0, 2);
        lg->addWidget(MakeCaption("Total Eq Length", len), 1, 0);
        lg->addWidget(MakeCalc("lblEL", len), 1, 1);
        auto* cmdFit = new QPushButton("Fittings", len);
        cmdFit->setObjectName("cmdFit");
        lg->addWidget(cmdFit, 1, 2);
        v->addWidget(len);
        v->addStretch(1);
    }

    // Page "Misc".
    auto* misc = new QWidget;
    misc->setObjectName("fraTab2");
    {
        auto* v = new QVBoxLayout(misc);
        auto* box = new QGroupBox("Miscellaneous", misc);
        auto* g = Grid(box);
        AddRow(g, box, 0, "Design factor", "txtFactor");
        AddElevationRow(g, box, 1, "Sum of Elev's");
        auto* cmdCalcs = new QPushButton("Results", box);
        cmdCalcs->setObjectName("cmdCalcs");
        g->addWidget(MakeCaption("Miscellaneous results", box), 2, 0);
        g->addWidget(cmdCalcs, 2, 1);
        auto* cmdMap = new QPushButton("Maps", box);
        cmdMap->setObjectName("cmdMap");
        g->addWidget(MakeCaption("2-Phase flow maps", box), 3, 0);
        g->addWidget(cmdMap, 3, 1);
        v->addWidget(box);
        eqn_ = new EqnFrame(
            4, [this](const QString& t) { SetHelp(t); }, misc);
        v->addWidget(eqn_);
        v->addStretch(1);
    }

    // Page "Notes".
    auto* notes = new QWidget;
    notes->setObjectName("fraTab3");
    {
        auto* v = new QVBoxLayout(notes);
        auto* files = new QGroupBox("Files", notes);
        auto* g = Grid(files);
        lstFiles_ = new QListWidget(files);
        lstFiles_->setObjectName("lstFiles");
        g->addWidget(lstFiles_, 0, 0, 3, 1);
        const char* names[3][2] = {{"cmdAdd", "Insert"}, {"cmdOpen", "Open"}, {"cmdDel", "Remove"}};
        for (int i = 0; i < 3; ++i) {
            auto* b = new QPushButton(names[i][1], files);
            b->setObjectName(names[i][0]);
            b->setAutoDefault(false);
            g->addWidget(b, i, 1);
        }
        v->addWidget(files);
        txtNotes_ = AddNotesBox(notes, v, {});
    }

    QTabWidget* tabs =
        TabStrip_Create(this, 150, 1110, 5415, 4305, {"Flows", "Pipe", "Misc", "Notes"},
                        {flows, pipe, misc, notes}, 1);
    BodyLayout()->addWidget(tabs);

    for (const char* b : {"cmdComp", "cmdPipe", "cmdFit", "cmdFlow", "cmdMap", "cmdCalcs"}) {
        auto* button = findChild<QPushButton*>(b);
        button->setAutoDefault(false);
        // Tools that are not there yet stay disabled rather than pretend.
        button->setEnabled(Tools().contains(b));
        const QString key = b;
        connect(button, &QPushButton::clicked, this, [this, key] {
            LineToolFn fn = Tools().value(key);
            if (fn) fn(Index(), *this);
        });
    }

    connect(cboMat_, &QComboBox::currentIndexChanged, this, [this] { OnMaterial(); });
    connect(cboSched_, &QComboBox::currentIndexChanged, this, [this] { ScheduleRule(); });
    connect(cboDiaInput_, &QComboBox::currentIndexChanged, this, [this] { ScheduleRule(); });
    connect(cboLines_, &QComboBox::currentIndexChanged, this, [this] { OnImport(); });
    connect(findChild<QPushButton*>("cmdAdd"), &QPushButton::clicked, this, [this] { AddFile(); });
    connect(findChild<QPushButton*>("cmdDel"), &QPushButton::clicked, this,
            [this] { RemoveFile(); });
    connect(findChild<QPushButton*>("cmdOpen"), &QPushButton::clicked, this,
            [this] { OpenFile(); });
    connect(lstFiles_, &QListWidget::itemDoubleClicked, this, [this] { OpenFile(); });
    // Leaving a phase's unit combo takes its conversion note away.
    for (const char* c : {"cboUnitsFlowVap", "cboUnitsFlowLiq"})
        findChild<QComboBox*>(c)->installEventFilter(this);
}

void frmLine::DeclareTable() {
    auto vapFactor = [this](const std::string& u) { return FlowUnitFactor(u, Rec().Vap.MWAvg); };
    auto liqFactor = [this](const std::string& u) { return FlowUnitFactor(u, Rec().Liq.DenAvg); };
    auto flowUnit = [] { return UnitsFlow; };
    auto lenUnit = [] { return UnitsLen; };
    SetGroups({
        {"cboUnitsFlowVap", kVapUnits, "t/h", flowUnit, vapFactor, false,
         [this](const std::string& u) {
             SetHelp(kVapStdUnits.contains(Q(u)) ? "Converted using current vap mol weight." : "");
         }},
        {"cboUnitsFlowLiq", kLiqUnits, "t/h", flowUnit, liqFactor, false,
         [this](const std::string& u) {
             SetHelp(kLiqVolUnits.contains(Q(u)) ? "Converted using current flowing liq density."
                                                 : "");
         }},
        {"cboUnitsFlowTot", kMassUnits, "t/h", flowUnit, nullptr, true, nullptr},
        {"cboUnitsID",
         {"in", "ft", "mm", "m"},
         "m",
         [] { return UnitsID; },
         nullptr,
         false,
         nullptr},
        {"cboUnitsLen", {"ft", "m"}, "m", lenUnit, nullptr, false, nullptr},
        {"cboUnitsElev", {"ft", "m"}, "m", lenUnit, nullptr, false, nullptr},
    });

    auto num = [](double v) { return PlainText(v); };
    // The typed diameters are kept only with the schedule "ID" (see StoreExtra).
    auto rec = RecFn();
    auto mine = CopyFn();
    SetFields({
        NumberField(rec, mine),
        NameField(rec, mine),
        CalcField("lblFlowVapCalc", "cboUnitsFlowVap", kFmtFlow,
                  [this, num] { return num(Rec().Vap.Flow); }),
        CalcField("lblFlowLiqCalc", "cboUnitsFlowLiq", kFmtFlow,
                  [this, num] { return num(Rec().Liq.Flow); }),
        CaseField(
            "txtFlowTotInput", "cboUnitsFlowTot", [this] { return Rec().Tot.Flow.Input; },
            [this](const std::string& s) { Copy().Tot.Flow.Input = s; },
            "Specify total flow or leave empty to calculate (Value or E)."),
        CalcField("lblFlowTotCalc", "cboUnitsFlowTot", {},
                  [this, num] { return num(Rec().Tot.Flow.Calc); }),
        NumTextField(
            "txtIDFInput", "cboUnitsID", kFmtIDBox, [this] { return Rec().Geom.ID.Input; },
            [this](const std::string& s) { Copy().Geom.ID.Input = s; },
            "Input flowing diameter. Leave empty for program to calc.")
            .Of(Kind::Pipe, "inside diameter"),
        CalcField("lblIDFCalc", "cboUnitsID", kFmtIDCalc,
                  [this, num] { return num(Rec().Geom.ID.Calc); }),
        NumTextField(
            "txtIDHInput", "cboUnitsID", kFmtIDBox, [this] { return Rec().Geom.IDH.Input; },
            [this](const std::string& s) { Copy().Geom.IDH.Input = s; },
            "Input hydraulic diameter (4*Rh). Leave empty for program to calc.")
            .Of(Kind::Pipe, "hydraulic diameter"),
        CalcField("lblIDHCalc", "cboUnitsID", kFmtIDCalc,
                  [this, num] { return num(Rec().Geom.IDH.Calc); }),
        NumTextField(
            "txtEInput", "cboUnitsID", kFmtEps, [this] { return Rec().Geom.Eps.Input; },
            [this](const std::string& s) { Copy().Geom.Eps.Input = s; },
            "Pipe roughness. Leave empty for pipe default.")
            .Of(Kind::Pipe, "roughness"),
        CalcField("lblECalc", "cboUnitsID", kFmtEps,
                  [this, num] { return num(Rec().Geom.Eps.Calc); }),
        SingleField(
            "txtLength", "cboUnitsLen", kFmtLen, [this, num] { return num(Rec().Geom.Len); },
            [this](double v) { Copy().Geom.Len = v; }, 0, "Required input. Default=0 or 100.")
            .Of(Kind::Pipe, "length"),
        CalcField("lblEL", "cboUnitsLen", kFmtLen, [this, num] { return num(Rec().Geom.EqLen); }),
        SingleField(
            "txtElevation", "cboUnitsElev", kFmtElev, [this, num] { return num(Rec().SElev); },
            [this](double v) { Copy().SElev = v; }, 0,
            "Sum of uphill portions. Only applicable to 2-phase flow."),
        SingleField(
            "txtFactor", {}, {}, [this, num] { return num(Rec().Geom.Fac); },
            [this](double v) { Copy().Geom.Fac = v; }, 1,
            "Design factor is multiplied with calc dP (Default=1).")
            .Of(Kind::Pipe, "length factor"),
        HintField("cboDiaInput", "Input diameter or leave empty for program to calc."),
        HintField("cboLines", "Import fluid/pipe properties. CANNOT UNDO !!"),
    });
    WireFields();

    const std::string vRefused =
        "Error! V flow spec not allowed. Spec phase split on Vessel dialog.";
    std::vector<CheckSpec> c;
    c.push_back(CheckTextBox("txtNumber"));
    c.push_back(CheckUnique("Pipe", "Error! Line number not unique."));
    c.push_back(CheckTextBox("txtName"));
    c.push_back({[this, vRefused]() -> std::string {
                     // A vessel splits the phases; no entry of a line's total may ask for it.
                     const std::string text = Std(txtFlowTotInput_->text());
                     for (int k = 1; k <= CaseFieldInt(text, 0); ++k) {
                         std::string e(TrimBlanks(GetCaseData(text, k)));
                         if (e == "V" || e == "v") return vRefused;
                     }
                     return {};
                 },
                 true});
    c.push_back(CheckCaseEntries("txtFlowTotInput", true));
    // Stored as 0, an empty length would stop the run of a line without fittings: 0 is typed.
    // The bounds of the declared fields are the run's (FieldSpec::Of).
    c.push_back(CheckRequired("txtLength"));
    c.push_back(CheckNumber("txtIDFInput"));
    c.push_back(CheckNumber("txtIDHInput"));
    c.push_back(Named(cboMat_->objectName(), [this]() -> std::string {
        return cboMat_->currentText().isEmpty() ? "Invalid pipe material." : "";
    }));
    c.push_back(Named(cboSched_->objectName(), [this]() -> std::string {
        return cboSched_->currentText().isEmpty() ? "Invalid pipe schedule." : "";
    }));
    c.push_back({[this]() -> std::string {
                     if (cboDiaInput_->currentText().isEmpty() || cboSched_->currentText() == "ID")
                         return {};
                     const double id = PipeIDFromDia("ID", Std(cboMat_->currentText()),
                                                     Std(cboDiaInput_->currentText()),
                                                     Std(cboSched_->currentText()), "m");
                     return id == 0 ? "Invalid diameter/schedule combination." : "";
                 },
                 true});
    c.push_back(CheckKind("txtElevation", "Elev", "cboUnitsElev"));
    c.push_back(CheckNumber("txtFactor"));
    c.push_back(CheckNumber("txtEInput"));
    for (CheckSpec& e : eqn_->Checks()) c.push_back(e);
    SetChecks(std::move(c));
}

std::string frmLine::IDUnit() const {
    std::string u = ShownUnit("cboUnitsID");
    return u.empty() ? "m" : u;
}

void frmLine::LoadSequence() {
    FillUnitCombos();
    {
        QSignalBlocker b(cboMat_);
        cboMat_->clear();
        cboMat_->addItem("");
        for (size_t s = 1; s < gPipeData.size(); ++s) cboMat_->addItem(Q(gPipeData[s].Mat));
        cboMat_->setCurrentIndex(-1);
    }
    {
        QSignalBlocker b(cboLines_);
        cboLines_->clear();
        cboLines_->addItem("");
        for (int i = 1; i <= nPipe && i < static_cast<int>(gPipe.size()); ++i)
            cboLines_->addItem(Q(gPipe[static_cast<size_t>(i)].Number));
        cboLines_->setCurrentIndex(-1);
    }
    lstFiles_->clear();
    const PipeRec& r = Rec();
    for (const std::string& f : r.Files)
        if (!TrimSpaces(f).empty()) lstFiles_->addItem(Q(f));

    LoadGroup("cboUnitsFlowVap");
    LoadGroup("cboUnitsFlowLiq");
    LoadGroup("cboUnitsFlowTot");
    cboMat_->setCurrentIndex(ComboFindText(cboMat_, Q(r.Geom.Mat), -1));
    LoadGroup("cboUnitsID");
    ShowResult("lblDiaCalc", Q(r.Geom.Dia.Calc));
    cboSched_->setCurrentIndex(ComboFindText(cboSched_, Q(r.Geom.Sch), -1));
    cboDiaInput_->setCurrentIndex(ComboFindText(cboDiaInput_, Q(r.Geom.Dia.Input), -1));
    for (const char* n : {"cboMat", "cboSched", "cboDiaInput"}) NoteLoaded(n);
    LoadGroup("cboUnitsLen");
    LoadGroup("cboUnitsElev");
    LoadField("txtFactor");
    eqn_->Load(r.Eqn);
    UpdateFlowTotVisible();
    NoteLoaded("lstFiles");
    LoadNotes(r.Notes);
    ShowIndexAndName();
    SetHelp("Composition and Liquid Fraction is required for every line.");
}

void frmLine::OnMaterial() {
    const int oldSched = cboSched_->currentIndex();
    const int set = cboMat_->currentIndex();
    static const PipeDataRec kNone{};
    const PipeDataRec& d = set >= 0 && set < static_cast<int>(gPipeData.size())
                               ? gPipeData[static_cast<size_t>(set)]
                               : kNone;
    {
        QSignalBlocker b1(cboDiaInput_), b2(cboSched_);
        cboDiaInput_->clear();
        cboDiaInput_->addItem("");
        for (int i = 1; i <= kPipeDataRows; ++i) cboDiaInput_->addItem(Q(d.Nom[i]));
        cboDiaInput_->setCurrentIndex(-1);
        cboSched_->clear();
        cboSched_->addItem("ID");
        for (int i = 1; i <= kPipeDataCols; ++i) cboSched_->addItem(Q(d.Sch[i]));
        cboSched_->setCurrentIndex(-1);
    }
    if (oldSched == 0) {
        cboSched_->setCurrentIndex(0);
    } else {
        txtIDFInput_->clear();
        txtIDHInput_->clear();
    }
}

void frmLine::ScheduleRule() {
    if (cboSched_->currentText() == "ID" && cboSched_->currentIndex() == 0) {
        txtIDFInput_->setEnabled(true);
        txtIDHInput_->setEnabled(true);
        QSignalBlocker b(cboDiaInput_);
        cboDiaInput_->setCurrentIndex(-1);
        cboDiaInput_->setEnabled(false);
        return;
    }
    txtIDFInput_->clear();
    txtIDHInput_->clear();
    txtIDFInput_->setEnabled(false);
    txtIDHInput_->setEnabled(false);
    cboDiaInput_->setEnabled(true);
    if (cboDiaInput_->currentText().isEmpty()) return;
    const double id =
        PipeIDFromDia("ID", Std(cboMat_->currentText()), Std(cboDiaInput_->currentText()),
                      Std(cboSched_->currentText()), IDUnit());
    if (id != 0) {
        SetHelp({});
        txtIDFInput_->setText(Q(BoxFigure(id, kFmtIDBox)));
        txtIDFInput_->setCursorPosition(0);
    } else {
        SetHelp("Invalid diameter/schedule combination.");
    }
}

void frmLine::UpdateFlowTotVisible() {
    txtFlowTotInput_->setEnabled(false);
    txtFlowTotInput_->setVisible(false);
    const int idx = Index();
    bool flag = !TrimBlanks(Std(txtFlowTotInput_->text())).empty();
    auto upTo = [](int32_t n, size_t size) { return std::min<size_t>(n < 0 ? 0 : n, size - 1); };
    for (size_t i = 1; !flag && !gFeed.empty() && i <= upTo(nFeed, gFeed.size()); ++i)
        flag = gFeed[i].Noz.Line == idx;
    for (size_t i = 1; !flag && !gProd.empty() && i <= upTo(nProd, gProd.size()); ++i)
        flag = gProd[i].Noz.Line == idx;
    for (size_t i = 1; !flag && !gJunc.empty() && i <= upTo(nJunc, gJunc.size()); ++i)
        for (int p = 1; p <= 4 && !flag; ++p)
            flag = gJunc[i].NozIn[p].Line == idx || gJunc[i].NozOut[p].Line == idx;
    for (size_t i = 1; !flag && !gTee.empty() && i <= upTo(nTee, gTee.size()); ++i)
        for (int p = 1; p <= 3 && !flag; ++p)
            flag = gTee[i].NozIn[p].Line == idx || gTee[i].NozOut[p].Line == idx;
    for (size_t i = 1; !flag && !gVessel.empty() && i <= upTo(nVessel, gVessel.size()); ++i) {
        const VesselRec& v = gVessel[i];
        for (int p = 1; p <= std::min(v.NozN, 4) && !flag; ++p)
            flag = v.NozIn[p].Line == idx || v.NozOut[p].Line == idx;
    }
    if (flag) {
        txtFlowTotInput_->setEnabled(true);
        txtFlowTotInput_->setVisible(true);
    }
}

void frmLine::OnImport() {
    if (cboLines_->currentText().isEmpty()) return;
    const int source = cboLines_->currentIndex();
    if (ImportFromLine(source, Index())) {
        gDirty = kTrue;
        // The boxes show the record as it now is; unsaved edits are replaced.
        Load();
    } else {
        QSignalBlocker b(cboLines_);
        cboLines_->setCurrentIndex(-1);
    }
}

bool frmLine::eventFilter(QObject* obj, QEvent* ev) {
    if (ev->type() == QEvent::FocusOut &&
        (obj->objectName() == "cboUnitsFlowVap" || obj->objectName() == "cboUnitsFlowLiq"))
        SetHelp({});
    return EquipDialog::eventFilter(obj, ev);
}

bool frmLine::FlowTotVisible() const {
    return !txtFlowTotInput_->isHidden();
}
std::string frmLine::FlowTotUnit() const {
    return Std(findChild<QComboBox*>("cboUnitsFlowTot")->currentText());
}
std::string frmLine::FlowTotText() const {
    return Std(txtFlowTotInput_->text());
}
void frmLine::SetFlowTotText(const std::string& text) {
    if (FlowTotVisible()) txtFlowTotInput_->setText(Q(text));
}

void frmLine::AddFile() {
    // The record has ten slots; an eleventh entry could be shown but never stored.
    if (lstFiles_->count() >= kLineFileSlots) {
        host().MsgBox("At most 10 files can be attached.");
        return;
    }
    const std::string path = GetFileName();
    if (path.empty()) return;
    // A name the project file's code page cannot hold would come back as another file's.
    if (const std::string msg = CheckCodePageText(path); !msg.empty()) {
        SetHelp(Q(msg));
        host().MsgBox(NamedMessage(msg, lstFiles_));
        return;
    }
    lstFiles_->addItem(Q(path));
}

void frmLine::RemoveFile() {
    const int row = lstFiles_->currentRow();
    if (row >= 0 && lstFiles_->currentItem() && lstFiles_->currentItem()->isSelected())
        delete lstFiles_->takeItem(row);
}

void frmLine::OpenFile() {
    QListWidgetItem* item = lstFiles_->currentItem();
    OpenDocument(item && item->isSelected() ? Std(item->text()) : std::string());
}

void frmLine::StoreExtra() {
    PipeGeomRec& g = Copy().Geom;
    if (Changed("cboMat")) g.Mat = Std(cboMat_->currentText());
    if (Changed("cboSched")) g.Sch = Std(cboSched_->currentText());
    // A looked-up diameter is shown only: a numbered schedule stores the nominal size.
    if (g.Sch != "ID") {
        g.ID.Input.clear();
        g.IDH.Input.clear();
        if (Changed("cboDiaInput")) g.Dia.Input = Std(cboDiaInput_->currentText());
    } else if (Changed("cboSched")) {
        g.Dia.Input.clear();
    }
    eqn_->Store(Copy().Eqn);
    StoreNotes(Copy().Notes);
    if (Changed("lstFiles"))
        for (int i = 0; i < kLineFileSlots; ++i)
            Copy().Files[static_cast<size_t>(i)] =
                i < lstFiles_->count() ? Std(lstFiles_->item(i)->text()) : std::string();
}

void ShowLineDialog(int index) {
    ShowRecordDialog<frmLine>(gPipe, index);
}

}  // namespace nolv
