#include "ui/dialogs/vessels/frm_misc.h"

#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTabWidget>
#include <optional>

#include "model/globals.h"
#include "platform/number_text.h"
#include "platform/rt_error.h"
#include "shared/format_num.h"
#include "shared/input_check.h"
#include "shared/unit_convert.h"
#include "ui/dialogs/vessels/vessel_dialog_support.h"
#include "ui/shared/center_form.h"
#include "ui/shared/qt_text.h"
#include "ui/shared/tab_strip.h"

namespace nolv {

namespace {

constexpr char kFmt[] = "###,###,###,##0.0########";
constexpr char kOpening[] = "Delete Pressure Drop to enter Rating dP.";

}  // namespace

frmMisc::frmMisc(int index, QWidget* parent) : RecordDialog(gMisc, index, "misc.html", parent) {
    setObjectName("frmMisc");
    setWindowTitle("Miscellaneous Input");
    BuildLayout();
    DeclareTable();
    WirePressureRules("txtRatingdP");
    for (const char* n : {"txtRatingdP", "txtK", "txtLD"})
        connect(findChild<QLineEdit*>(n), &QLineEdit::textChanged, this, [this] { KLDRule(); });
    Load();
}

void frmMisc::BuildLayout() {
    QWidget* general = PressureGeneralPage(
        "fraPres", [](QGridLayout* g, QWidget* pres) { AddRatingRows(g, pres, "at Flow"); },
        [](QGridLayout* h, QWidget* gen) {
            h->addWidget(MakeCaption(" Input", gen), 0, 1);
            h->addWidget(MakeCaption("Elevation:", gen), 1, 0);
            AddElevationInOutRows(h, gen, 1, 1);
        });
    QWidget* size =
        GroupsPage("fraTab1", {{"Size", "fraSize",
                                [](QGridLayout* g, QWidget* sz) {
                                    g->addWidget(MakeCaption(" Specified", sz), 0, 1);
                                    AddRow(g, sz, 1, "K", "txtK");
                                    g->addWidget(MakeCaption("(flowing inlet)", sz), 1, 2);
                                    AddRow(g, sz, 2, "L/D", "txtLD");
                                }},
                               {"Balance", "fraBalance", [this](QGridLayout* b, QWidget* bal) {
                                    chkVolBal_ = new QCheckBox("Volume Balance", bal);
                                    chkVolBal_->setObjectName("chkVolBal");
                                    chkVolBal_->setLayoutDirection(Qt::RightToLeft);
                                    b->addWidget(chkVolBal_, 0, 0, 1, 2, Qt::AlignLeft);
                                    AddRow(b, bal, 1, "Out/In Mass Ratio", "txtMassBal");
                                }}});
    QWidget* notes = NotesPage("fraTab2", &txtNotes_);
    QTabWidget* tabs = TabStrip_Create(this, 150, 750, 5385, 4080, {"General", "Size", "Notes"},
                                       {general, size, notes}, 0);
    BodyLayout()->addWidget(tabs);
}

void frmMisc::DeclareTable() {
    SetGroups({OrInternal(ElevationGroup(false)), OrInternal(PressureGroup(true)),
               OrInternal(FlowGroup()), OrInternal(DensityGroup())});
    auto num = [](double v) { return PlainText(v); };
    auto mine = CopyFn();
    auto rec = RecFn();
    std::vector<FieldSpec> f = Fields(
        NumberField(rec, mine), NameField(rec, mine),
        SingleField(
            "txtElevIn", "cboUnitsElev", kFmt, [this, num] { return num(Rec().NozIn.RelElev); },
            [mine](double v) { mine().NozIn.RelElev = v; }, 0,
            "Inlet elevation (Drawing inlet, not flowing) above grade."),
        SingleField(
            "txtElevOut", "cboUnitsElev", kFmt, [this, num] { return num(Rec().NozOut.RelElev); },
            [mine](double v) { mine().NozOut.RelElev = v; }, 0,
            "Outlet elevation (Drawing outlet, not flowing) above grade."),
        PressureFields(
            rec, mine, "dP due to friction only (Drawing Pin - Pout). Delete for Rating dP.",
            "Specify 0-2 of pressures (Drawing Pout).", "Specify 0-2 of pressures (Drawing Pin)."),
        RatingFields(Kind::Misc, rec, mine, "Enter rating dP OR equipment K & L/D."),
        HintField("txtK", "Enter rating dP OR equipment K + L/D.").Of(Kind::Misc, "K"),
        HintField("txtLD", "Enter rating dP OR equipment K + L/D.").Of(Kind::Misc, "L/D"),
        HintField("chkVolBal", "Check to perform volume balance (not mass balance)."),
        // The template's ratio: outlet flow equals inlet flow.
        SingleField(
            "txtMassBal", {}, {}, [this, num] { return num(Rec().MasBal); },
            [mine](double v) { mine().MasBal = v; }, 1.0));
    DeclareField(f, "txtElevIn", Kind::Misc, "inlet elevation");
    DeclareField(f, "txtElevOut", Kind::Misc, "outlet elevation");
    DeclareField(f, "txtPresdPInput", Kind::Misc, "pressure drop");
    SetFields(std::move(f));
    WireFields();

    SetChecks({
        CheckNumberAndName("Misc"),
        CheckNumber("txtElevIn"),
        CheckNumber("txtElevOut"),
        CheckCaseEntries("txtPresdPInput", false),
        CheckCaseKind(this, "txtPresInInput", "Pres", "cboUnitsPres"),
        CheckCaseKind(this, "txtPresOutInput", "Pres", "cboUnitsPres"),
        CheckPressureCases({"txtPresInInput", "txtPresOutInput", "txtPresdPInput"}, "txtRatingdP"),
        CheckRating(),
        CheckNumber("txtLD"),
        CheckNumber("txtK"),
        // A ratio of 0 would make the outlet flow vanish.
        CheckKind("txtMassBal", "Valve", {}, "Cv"),
    });
}

void frmMisc::KLDRule() {
    if (!BoxText("txtRatingdP").isEmpty() &&
        (!BoxText("txtK").isEmpty() || !BoxText("txtLD").isEmpty()))
        SetHelp("Error. Enter rating dP OR equipment K + L/D.");
}

bool frmMisc::eventFilter(QObject* obj, QEvent* ev) {
    const bool handled = EquipDialog::eventFilter(obj, ev);
    const QString n = obj->objectName();
    if (ev->type() == QEvent::FocusIn && (n == "txtK" || n == "txtLD")) KLDRule();
    return handled;
}

void frmMisc::LoadSequence() {
    FillUnitCombos();
    const MiscRec& r = Rec();
    LoadGroup("cboUnitsElev");
    LoadGroup("cboUnitsPres");
    LoadGroup("cboUnitsFlow");
    LoadGroup("cboUnitsDen");
    SetBoxText("txtK", Q(r.K));
    SetBoxText("txtLD", Q(r.LD));
    chkVolBal_->setChecked(r.VolBal != 0);
    LoadField("txtMassBal");
    ShowIndexAndName({r.NozIn.Line, r.NozOut.Line});
    for (const char* n : {"txtK", "txtLD", "chkVolBal"}) NoteLoaded(n);
    LoadNotes(r.Notes);
    PressureRules("txtRatingdP");
    SetHelp(kOpening);
    KLDRule();
}

void frmMisc::StoreExtra() {
    // K and L/D are kept as plain numbers; one given alone makes the other "0" (when either
    // box was changed: untouched, both stay as they were).
    auto plain = [](const QString& text) -> std::string {
        std::optional<std::string> s = ConvertNumText(Std(text), -1);
        if (!s) Raise(kErrTypeMismatch);
        return *s;
    };
    if (Changed("txtK") || Changed("txtLD")) {
        const bool k = Holds("txtK"), ld = Holds("txtLD");
        Copy().LD = ld ? plain(BoxText("txtLD")) : k ? "0" : "";
        Copy().K = k ? plain(BoxText("txtK")) : ld ? "0" : "";
    }
    if (Changed("chkVolBal")) Copy().VolBal = chkVolBal_->isChecked() ? kTrue : 0;
    StoreNotes(Copy().Notes);
}

void ShowMiscDialog(int index) {
    ShowRecordDialog<frmMisc>(gMisc, index);
}

}  // namespace nolv
