/*
 * Edits calculation and display options on four tabs and writes them to shared globals. The page
 * builders create the controls, and Combo and Check record the global behind a control, so that
 * the constructor can load and cmdOK_Click can store those in a loop. Text boxes and colours are
 * handled one by one. On OK the checks run first, then the globals are set, and for Save as
 * Default the ini file is written last. The Units dialog and the file association opened from here
 * act on their own and are not undone by Cancel.
 */
#include "ui/dialogs/options/frm_def.h"

#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>
#include <algorithm>
#include <cmath>

#include "model/globals.h"
#include "model/input_choices.h"
#include "model/input_domain.h"
#include "model/item_reads.h"
#include "model/kinds.h"
#include "model/settings.h"
#include "platform/host.h"
#include "platform/number_text.h"
#include "platform/text_upper.h"
#include "shared/files.h"
#include "shared/format_num.h"
#include "shared/input_check.h"
#include "shared/units.h"
#include "ui/dialogs/options/frm_cunit.h"
#include "ui/shared/file_associate.h"
#include "ui/shared/qt_text.h"
#include "ui/shared/tab_strip.h"

namespace nolv {

namespace {

// A method's choices, as the run reads them (model/input_choices.h).
QStringList Choices(std::string_view key) {
    QStringList list;
    if (const SettingChoices* c = FindSettingChoices(key))
        for (std::string_view choice : c->choices) list << Q(std::string(choice));
    return list;
}

std::string S(const QString& s) {
    return s.toStdString();
}
bool Blank(const QString& s) {
    return TrimSpaces(S(s)).empty();
}

QString NumText(double v) {
    return Q(GeneralText(v));
}

// Shows at least one decimal and at most nine: 100 becomes "100.0" and 101.325 stays "101.325".
QString PatmText(double value) {
    return Q(FormatPattern(value, "#0.0########"));
}

// The index is shared by the captions, colours_ and lblColour: 0 start, 1 edit, 2 error.
const char* const kColourNames[3] = {"On Draw", "On Edit", "On Error"};

// Record 0 of a kind is its template, so this changes the template's colour and not that of items
// drawn already.
void SetTemplateColours(int32_t colour) {
    for (const Kind k : kAllKinds)
        if (k != Kind::Symbol) SetItemColour(k, 0, colour);
}

}  // namespace

// E and U compare without regard to case, F compares the trimmed texts exactly. The rules also
// differ on a miss: with the choices 1, 50 and 100, a setting of 25 selects the first under F but
// gives -1 under E. An empty combo makes cmdOK_Click leave the setting alone, whereas the F
// fallback is stored on OK as if it had been chosen.
int SelectFor(MatchRule rule, const QStringList& choices, const std::string& setting) {
    for (int i = 0; i < choices.size(); ++i) {
        const std::string c = S(choices[i]);
        switch (rule) {
            case MatchRule::E:
            case MatchRule::U:
                if (UCase(setting) == UCase(c)) return i;
                break;
            case MatchRule::F:
                if (TrimSpaces(setting) == TrimSpaces(c)) return i;
                break;
        }
    }
    return rule == MatchRule::F && !choices.isEmpty() ? 0 : -1;
}

namespace {

// A value OK would store into a declared setting, held to the setting's row: "" when the run
// takes it, else the run's words about it, quoting what was typed where that is not the
// value's own number (an empty box).
std::string SettingBreach(std::string_view field, double v, const std::string* typed = nullptr) {
    // A name without a declared row counts as no breach, so field has to match the declaration for
    // the check to have an effect.
    const SettingDomain* s = FindSetting(field);
    if (s == nullptr || InsideDomain(s->row, v)) return {};
    return FieldSentence(DomainBreachText(s->row, s->row.field, v, nullptr, typed));
}

}  // namespace

// Blank passes because cmdOK_Click turns it into 10. A number such as 12.5 differs from its floor
// and is refused, so the later cast to int32_t drops no fraction.
std::string CheckIterations(const std::string& text) {
    std::string msg = CheckInput("Length", "m", text);
    if (!msg.empty() || TrimSpaces(text).empty()) return msg;
    const double v = StrVal(text);
    if (v != std::floor(v)) return "Invalid input (a whole number).";
    return SettingBreach("Maximum number of iterations", v);
}

// Blank passes here too, as it is stored as 0.001.
std::string CheckErrorSize(const std::string& text) {
    std::string msg = CheckInput("Length", "m", text);
    if (!msg.empty() || TrimSpaces(text).empty()) return msg;
    const double v = StrVal(text);
    return SettingBreach("Maximum average error size", v);
}

// The setting is kept in kPa, so the value is converted by the ratio of the two unit factors: with
// f = 1 and fk = 100, a typed 1.01325 is checked as 101.325. No offset is added, because the box
// holds an absolute pressure. A unit whose factor is 0 gives no message here; cmdOK_Click refuses
// a filled box in that case.
std::string CheckAtmosphere(const std::string& unit, const std::string& text) {
    std::string msg = CheckInput("Patm", unit, text);
    if (!msg.empty() || TrimSpaces(text).empty()) return msg;
    const double f = UnitFactor(unit), fk = UnitFactor("kPag");
    if (f == 0 || fk == 0) return msg;
    const double kPa = StrVal(text) * fk / f;
    return SettingBreach("Atmospheric pressure", kPa);
}

// The value is clamped before the check just as cmdOK_Click clamps it before storing, so 1.4 is
// judged as 1 and not refused for being above 1.
std::string CheckDamping(const std::string& text) {
    std::string msg = CheckNumberText(text);
    if (!msg.empty()) return msg;
    const double v = std::clamp(StrVal(text), 0.0, 1.0);
    return SettingBreach("Dampening factor", v);
}

// Unlike the factor above, this one is stored as typed, so no clamp comes before the check. The
// typed text goes along for the message to quote.
std::string CheckFlashDamping(const std::string& text) {
    std::string msg = CheckNumberText(text);
    if (!msg.empty()) return msg;
    return SettingBreach("Flash dampening factor", StrVal(text), &text);
}

// The pages have to be built first: they create the text boxes and fill combos_ and checks_, which
// the load part below reads. Loading before that would find empty lists and box pointers not yet
// set.
FrmDef::FrmDef(QWidget* owner) : OptionsDialog(owner, "frmDef", "Options", "options.html") {
    QList<QWidget*> pages = {PageGeneral(), PageHydraulics(), PageProcess(), PageInterface()};
    // Each page scrolls where the screen has no room for the dialog; the tabs stay in sight.
    QList<QWidget*> shown;
    for (int i = 0; i < pages.size(); ++i) {
        pages[i]->setObjectName(QString("fraTab_%1").arg(i));
        shown << ScrollingBody(pages[i], QString("scrTab_%1").arg(i));
    }
    QTabWidget* tabs = TabStrip_Create(this, 150, 150, 4665, 5460,
                                       {"General", "Hydraulics", "Process", "Interface"}, shown, 0);
    QPushButton* ok = MakeButton(this, "cmdOK_0", "OK");
    QPushButton* save = MakeButton(this, "cmdOK_1", "Save as Default");
    QPushButton* cancel = MakeButton(this, "cmdCancel", "Cancel");
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(ok);
    buttons->addWidget(save);
    buttons->addWidget(cancel);
    auto* main = new QVBoxLayout(this);
    main->addWidget(tabs, 1);
    main->addLayout(buttons);
    main->addWidget(lblHelp_);
    connect(ok, &QPushButton::clicked, this, [this] { cmdOK_Click(0); });
    connect(save, &QPushButton::clicked, this, [this] { cmdOK_Click(1); });
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);

    // Load
    lblPres->setText(Q(UnitsAbs(UnitsPres)) + " abs");
    // Patm is held in kPa, and the factors turn it into the shown unit: with fp = 1 and fk = 100,
    // 101.325 is shown as 1.01325. PatmUnit then records the unit of the box's text for
    // cmdCustom_Click.
    const double fp = UnitFactor(UnitsPres), fk = UnitFactor("kPag");
    if (fk != 0) txtPatm->setText(PatmText(Patm * fp / fk));
    PatmUnit = UnitsPres;
    txtIter->setText(QString::number(MaxIter));
    txterror->setText(NumText(soserror));
    txtPumpSlope->setText(NumText(gPumpSlope));
    txtCompSlope->setText(NumText(gCompSlope));
    txtHydrDamp->setText(NumText(gHydrDamp));
    txtXYDamp->setText(NumText(gXYDamp));
    txtPrintWidth->setText(QString::number(PrinterDrawWidth));
    for (const ComboSetting& c : combos_) {
        QStringList choices;
        for (int i = 0; i < c.combo->count(); ++i) choices << c.combo->itemText(i);
        c.combo->setCurrentIndex(SelectFor(c.rule, choices, *c.setting));
    }
    // gGridSize is a number and not a string, so this combo is not in combos_ and is loaded and
    // stored on its own. The list repeats the one in PageInterface and must match it in order. A
    // size outside it shows as 1.
    cboGridSize->setCurrentIndex(SelectFor(MatchRule::F, {"1", "50", "100"}, IntText(gGridSize)));
    for (const CheckSetting& c : checks_) c.box->setChecked(*c.setting != 0);
    colours_ = {ColourOnStart, ColourOnEdit, ColourOnError};
    for (int i = 0; i < 3; ++i) ShowColour(i);
    // With a component present the flash method is locked. The disabled combo keeps its selection,
    // so OK stores the same method again.
    if (gKompNo[1] != 0) {
        cboMethodFlash->setEnabled(false);
        lblHelp_->setText("Delete components before changing flash method.");
    }
    Centre();
}

// The pointer is kept until OK, so setting must outlive the dialog; the callers pass globals.
QComboBox* FrmDef::Combo(QWidget* parent, const char* name, const QStringList& choices,
                         MatchRule rule, std::string* setting) {
    QComboBox* c = MakeList(parent, name, choices);
    combos_.push_back({c, rule, setting});
    return c;
}

// Registers the box as Combo does its list; the setting is an integer flag that shows as checked
// when it is not 0.
QCheckBox* FrmDef::Check(QWidget* parent, const char* name, const QString& caption,
                         int32_t* setting) {
    QCheckBox* c = MakeCheck(parent, name, caption);
    checks_.push_back({c, setting});
    return c;
}

QWidget* FrmDef::PageGeneral() {
    auto* page = new QWidget;
    auto* v = new QVBoxLayout(page);

    QGroupBox* units = MakeGroup(page, "Units of Measure");
    auto* uf = new QHBoxLayout(units);
    uf->addWidget(new QLabel("Set units of measure", units));
    QPushButton* custom = MakeButton(units, "cmdCustom", "Units");
    connect(custom, &QPushButton::clicked, this, [this] { cmdCustom_Click(); });
    uf->addWidget(custom);
    v->addWidget(units);

    QGroupBox* misc = MakeGroup(page, "Miscellaneous");
    auto* mf = new QHBoxLayout(misc);
    mf->addWidget(new QLabel("Atmospheric pressure", misc));
    txtPatm = MakeEdit(misc, "txtPatm");
    mf->addWidget(txtPatm);
    lblPres = new QLabel(misc);
    lblPres->setObjectName("lblPres");
    mf->addWidget(lblPres);
    SetHint(txtPatm, "Atmospheric pressure.");
    v->addWidget(misc);

    QGroupBox* iter = MakeGroup(page, "Iterations");
    auto* f = new QFormLayout(iter);
    // box is the address of the member pointer, so that the loop can make the edit and set the
    // member in one place.
    struct Row {
        QLineEdit** box;
        const char* name;
        const char* label;
        const char* hint;
    };
    const Row rows[] = {
        {&txtIter, "txtIter", "Maximum number of iterations",
         "Enter maximum number of iterations (1-100)."},
        {&txterror, "txterror", "Maximum average error size ",
         "Average error size for convergence (0.001)."},
        {&txtPumpSlope, "txtPumpSlope", "Pump min curve slope ",
         "Min curve slope (def=-0.1, more neg for slower conv)."},
        {&txtCompSlope, "txtCompSlope", "Comp min curve slope ",
         "Min curve slope (def=-10, more neg for slower conv)."},
        {&txtHydrDamp, "txtHydrDamp", "Dampening factor",
         "Dampening for flow and some equipment pressures."},
    };
    for (const Row& r : rows) {
        *r.box = MakeEdit(iter, r.name);
        f->addRow(r.label, *r.box);
        SetHint(*r.box, r.hint);
    }
    v->addWidget(iter);
    v->addStretch();
    return page;
}

// The rule given to a combo decides how an unknown stored method shows: under E the list stays
// unselected, under F its first choice appears.
QWidget* FrmDef::PageHydraulics() {
    auto* page = new QWidget;
    auto* v = new QVBoxLayout(page);
    QGroupBox* pipe = MakeGroup(page, "Pipe Pressure Drop");
    auto* f = new QFormLayout(pipe);
    QComboBox* fit = Combo(pipe, "cboFit", Choices("MethodFit"), MatchRule::E, &MethodFit);
    f->addRow("Fittings: Method", fit);
    SetHint(fit, "Fitting K method.");
    QCheckBox* fitF = Check(pipe, "chkFitF", "fT based on steel", &MethodfT);
    f->addRow(fitF);
    SetHint(fitF, "Base fitting turbulent friction factor on steel pipe roughness.");
    QComboBox* comp =
        Combo(pipe, "cboComp", Choices("MethodCompFlow"), MatchRule::E, &MethodCompFlow);
    f->addRow("Compressible method", comp);
    SetHint(comp, "Piping pres drop method for gas flow.");
    QComboBox* two = Combo(pipe, "cboTwoPhase", Choices("MethodTwoPhaseFlow"), MatchRule::E,
                           &MethodTwoPhaseFlow);
    f->addRow("2-Phase:  dP method", two);
    SetHint(two, "2-phase piping pressure drop method.");
    QComboBox* den =
        Combo(pipe, "cboDenElev", Choices("MethodDenElev"), MatchRule::E, &MethodDenElev);
    f->addRow("Elev density", den);
    SetHint(den, "Method for 2-phase elevation density.");
    f->addRow("Dukler hold-up", Combo(pipe, "cboHoldUp", Choices("MethodDuklerHoldUp"),
                                      MatchRule::E, &MethodDuklerHoldUp));
    QCheckBox* dukF = Check(pipe, "chkDuklerF", "Smooth pipe f", &MethodDuklerF);
    f->addRow(dukF);
    SetHint(dukF, "Use smooth pipe friction factors for Dukler+Beggs-Brill.");
    QComboBox* accel =
        Combo(pipe, "cbodPAccel", Choices("MethoddPAccel"), MatchRule::E, &MethoddPAccel);
    f->addRow("Acceleration method", accel);
    SetHint(accel, "Method for acceleration pressure drop.");
    f->addRow("Sonic velocity method",
              Combo(pipe, "cboSonic", Choices("MethodVelSonic"), MatchRule::F, &MethodVelSonic));
    v->addWidget(pipe);

    QGroupBox* equip = MakeGroup(page, "Equipment Pressure Drop");
    auto* e = new QFormLayout(equip);
    QComboBox* ori = Combo(equip, "cboMethodOrificeDen", Choices("MethodOrificeDen"), MatchRule::F,
                           &MethodOrificeDen);
    e->addRow("Orifice 2-phase dP ", ori);
    SetHint(ori, "Select orifice 2-phase dP method.");
    QComboBox* valve =
        Combo(equip, "cboMethodValveDen", Choices("MethodValveDen"), MatchRule::F, &MethodValveDen);
    e->addRow("Control Valve 2-phase dP ", valve);
    SetHint(valve, "Select control valve 2-phase dP method.");
    e->addRow("Control Valve Liq Choked",
              Combo(equip, "cboMethodValveFlashLiq", Choices("MethodValveFlashLiq"), MatchRule::F,
                    &MethodValveFlashLiq));
    v->addWidget(equip);
    v->addStretch();
    return page;
}

// cboMethodFlash is kept as a member because the constructor disables it when components exist.
// txtXYDamp is in neither list, so its load, check and store are written out in the constructor
// and cmdOK_Click.
QWidget* FrmDef::PageProcess() {
    auto* page = new QWidget;
    auto* v = new QVBoxLayout(page);
    QGroupBox* flash = MakeGroup(page, "Flash Method");
    auto* ff = new QFormLayout(flash);
    cboMethodFlash =
        Combo(flash, "cboMethodFlash", Choices("MethodFlash"), MatchRule::E, &MethodFlash);
    ff->addRow("Flash Method", cboMethodFlash);
    SetHint(cboMethodFlash, "Select flash method.");
    auto* note = new QLabel("Note: Delete components to change flash method.", flash);
    note->setObjectName("lblFlash");
    ff->addRow(note);
    v->addWidget(flash);

    QGroupBox* thermo = MakeGroup(page, "Thermodynamics - Nolv");
    auto* tf = new QFormLayout(thermo);
    QComboBox* k =
        Combo(thermo, "cboMethodFlashK", Choices("MethodFlashK"), MatchRule::U, &MethodFlashK);
    tf->addRow("K-Value Method ", k);
    SetHint(k, "Select K-value method (Nolv flash only).");
    QComboBox* h =
        Combo(thermo, "cboMethodFlashH", Choices("MethodFlashH"), MatchRule::U, &MethodFlashH);
    tf->addRow("Enthalpy Method ", h);
    SetHint(h, "Select enthalpy method (Nolv flash only).");
    txtXYDamp = MakeEdit(thermo, "txtXYDamp");
    tf->addRow("Dampening Factor", txtXYDamp);
    QComboBox* q =
        Combo(thermo, "cboMethodQLoss", Choices("MethodQLoss"), MatchRule::F, &MethodQLoss);
    tf->addRow("Heat Loss Method ", q);
    SetHint(q, "Select pipe heat loss method.");
    tf->addRow(Check(thermo, "chkKE", "Include KE in Enthalpy", &gIncludeKE));
    tf->addRow(Check(thermo, "chk3Phase", "3 Phase Flash", &Flash3Phase));
    QCheckBox* resume = Check(thermo, "chkResume", "Resume Flash Calcs", &FlashResume);
    tf->addRow(resume);
    SetHint(resume, "Select to resume flash calculations.");
    v->addWidget(thermo);

    QGroupBox* sim = MakeGroup(page, "Thermodynamics - Hysys/Unisim");
    auto* sf = new QFormLayout(sim);
    sf->addRow("Thermo Method",
               Combo(sim, "cboHysysMethod", Choices("HysysMethod"), MatchRule::F, &HysysMethod));
    sf->addRow(Check(sim, "chkHysysView", "Application Visible", &HysysView));
    v->addWidget(sim);
    v->addStretch();
    return page;
}

QWidget* FrmDef::PageInterface() {
    auto* page = new QWidget;
    auto* v = new QVBoxLayout(page);
    QGroupBox* colours = MakeGroup(page, "Colours");
    auto* cf = new QHBoxLayout(colours);
    for (int i = 0; i < 3; ++i) {
        auto* l = new QLabel(kColourNames[i], colours);
        l->setObjectName(QString("lblColour_%1").arg(i));
        l->setAlignment(Qt::AlignCenter);
        l->setFrameStyle(QFrame::Box | QFrame::Plain);
        // The colour is set through the palette, and a plain label does not paint that background
        // unless told to fill it.
        l->setAutoFillBackground(true);
        l->setMinimumSize(80, 24);
        // Without tracking, move events would arrive only while a mouse button is held.
        l->setMouseTracking(true);
        // A QLabel has no clicked signal, so clicks are picked up in eventFilter.
        l->installEventFilter(this);
        lblColour[i] = l;
        cf->addWidget(l);
    }
    v->addWidget(colours);

    QGroupBox* grid = MakeGroup(page, "Grid");
    auto* gf = new QFormLayout(grid);
    cboGridSize = MakeList(grid, "cboGridSize", {"1", "50", "100"});
    gf->addRow("Grid size", cboGridSize);
    SetHint(cboGridSize, "Select drawing grid size.");
    QCheckBox* show = Check(grid, "chkGridShow", "Show Grid", &gGridShow);
    gf->addRow(show);
    SetHint(show, "Show grid on drawing (it slows down drawing).");
    gf->addRow(new QLabel("Note: Showing grid slows down drawing.", grid));
    v->addWidget(grid);

    QGroupBox* misc = MakeGroup(page, "Miscellaneous");
    auto* mf = new QFormLayout(misc);
    QCheckBox* cs = Check(misc, "chkCaseShow", "Show case dialog", &iCaseShow);
    mf->addRow(cs);
    SetHint(cs, "Select to show case dialog on dbl click.");
    txtPrintWidth = MakeEdit(misc, "txtPrintWidth");
    mf->addRow("Printer line width", txtPrintWidth);
    SetHint(txtPrintWidth, "Printer line width (pixels)");
    QPushButton* ext = MakeButton(misc, "cmdFileExt", "FileExt");
    connect(ext, &QPushButton::clicked, this, [this] { cmdFileExt_Click(); });
    mf->addRow("Associate with hnx", ext);
    v->addWidget(misc);
    v->addStretch();
    return page;
}

void FrmDef::ShowColour(int index) {
    QLabel* l = lblColour[index];
    QPalette p = l->palette();
    const QColor c = ColourOf(colours_[index]);
    p.setColor(QPalette::Window, c);
    // The caption stays readable on dark and saturated colours.
    const double luma = 0.299 * c.red() + 0.587 * c.green() + 0.114 * c.blue();
    // Pure red weighs about 76 and gets white text; pure green weighs about 150 and gets black.
    p.setColor(QPalette::WindowText, luma < 140 ? Qt::white : Qt::black);
    l->setPalette(p);
}

// Move and enter set the hint and still go on to the base class, while a release ends here after
// opening the colour choice.
bool FrmDef::eventFilter(QObject* watched, QEvent* e) {
    for (int i = 0; i < 3; ++i) {
        if (watched != lblColour[i]) continue;
        if (e->type() == QEvent::MouseMove || e->type() == QEvent::Enter)
            lblHelp_->setText("Click on color to edit.");
        if (e->type() == QEvent::MouseButtonRelease) {
            lblColour_Click(i);
            return true;
        }
    }
    return OptionsDialog::eventFilter(watched, e);
}

// The result goes into colours_ alone, so Cancel drops it. The range test guards the array access.
void FrmDef::lblColour_Click(int index) {
    if (index < 0 || index > 2) return;
    colours_[index] = ChooseColour(this, colours_[index]);
    ShowColour(index);
}

// The Units dialog stores its choice on its own OK, so UnitsPres may have changed when exec
// returns, and cancelling this dialog later does not bring the old unit back. If the factor goes
// from 1 to 100, a box holding 1.01325 becomes 101.325. After a cancelled Units dialog the ratio
// is 1 and the pressure stays the same.
void FrmDef::cmdCustom_Click() {
    FrmCUnit units(this);
    units.exec();
    lblPres->setText(Q(UnitsAbs(UnitsPres)) + " abs");
    // The box keeps the same pressure in the new unit, also one typed and not yet stored. A
    // blank box stays blank (the default pressure); text that is no number stays as typed, is
    // said at once, and OK refuses it.
    const double from = UnitFactor(PatmUnit);
    const std::string typed = S(txtPatm->text());
    double x = 0;
    if (from != 0 && !Blank(txtPatm->text()) && PassChecks({{txtPatm, CheckNumberText(typed)}}) &&
        ParseTypedNumber(typed, x))
        txtPatm->setText(PatmText(x * UnitFactor(UnitsPres) / from));
    // This runs also when nothing was converted, so text left in the box counts as being in the
    // new unit.
    PatmUnit = UnitsPres;
}

// Yes acts at once, independent of this dialog's OK and Cancel. No changes nothing and just shows
// where to alter the association.
void FrmDef::cmdFileExt_Click() {
    if (host().MsgBox("Associate hnx files with Nolv Hydraulics ?", MsgButtons::YesNo,
                      MsgIcon::Information) == MsgAnswer::Yes) {
        FileAssociate("hnx", ExpandDirVars(gDirApp), "nolv", "Nolv");
    } else {
        host().MsgBox(
            "To disassociate hnx from Nolv, change the default application for .hnx files in "
            "your desktop settings.");
    }
}

bool FrmDef::cmdOK_Click(int index) {
    // Every check runs before anything is stored.
    if (!PassChecks({
            {txtIter, CheckIterations(S(txtIter->text()))},
            {txterror, CheckErrorSize(S(txterror->text()))},
            {txtPatm, CheckAtmosphere(UnitsPres, S(txtPatm->text()))},
            {txtPumpSlope, CheckNumberText(S(txtPumpSlope->text()))},
            {txtCompSlope, CheckNumberText(S(txtCompSlope->text()))},
            {txtHydrDamp, CheckDamping(S(txtHydrDamp->text()))},
            {txtXYDamp, CheckFlashDamping(S(txtXYDamp->text()))},
            {txtPrintWidth, CheckNumberText(S(txtPrintWidth->text()))},
        }))
        return false;
    // fPres divides below, so a zero factor has to stop a filled box before the first setting is
    // stored. A blank box does not need it, since it takes the default of 101.325.
    const double fPres = UnitFactor(UnitsPres);
    if (!Blank(txtPatm->text()) && fPres == 0) return false;  // no pressure unit to read it in

    MaxIter = Blank(txtIter->text()) ? 10 : int32_t(StrVal(S(txtIter->text())));
    soserror = Blank(txterror->text()) ? 0.001 : StrVal(S(txterror->text()));
    // Undoes the conversion of the load: 1.01325 with fPres = 1 and a kPag factor of 100 gives
    // 101.325 again.
    Patm =
        Blank(txtPatm->text()) ? 101.325 : StrVal(S(txtPatm->text())) * UnitFactor("kPag") / fPres;
    gPumpSlope = StrVal(S(txtPumpSlope->text()));
    gCompSlope = StrVal(S(txtCompSlope->text()));
    gHydrDamp = std::clamp(StrVal(S(txtHydrDamp->text())), 0.0, 1.0);
    // A combo without a selection is passed over, so a stored text that matched no choice is kept
    // and not overwritten with an empty string.
    for (const ComboSetting& c : combos_)
        if (c.combo->currentIndex() >= 0) *c.setting = S(c.combo->currentText());
    gXYDamp = StrVal(S(txtXYDamp->text()));
    // Checked is stored as -1, while the load takes any value other than 0 as checked.
    for (const CheckSetting& c : checks_) *c.setting = c.box->isChecked() ? -1 : 0;
    ColourOnStart = colours_[0];
    ColourOnEdit = colours_[1];
    ColourOnError = colours_[2];
    SetTemplateColours(ColourOnStart);
    if (cboGridSize->currentIndex() >= 0) gGridSize = cboGridSize->currentText().toInt();
    // The inner clamp bounds the number before rounding, the outer one brings the result to 1 to
    // 100 before the cast. So 2.5 is rounded to the even 2, 0 becomes 1 and 250 becomes 100.
    PrinterDrawWidth = int32_t(std::clamp(
        RoundHalfEven(std::clamp(StrVal(S(txtPrintWidth->text())), -1e6, 1e6)), 1.0, 100.0));
    // Comes after the assignments above, as WriteIni is handed no values and has to find them in
    // the globals.
    if (index == 1) WriteIni(ExpandDirVars(gDirIni), "Nolv.ini", "save");
    accept();
    return true;
}

}  // namespace nolv
