/*
 * Lets the user pick a set of units, or a display unit per quantity, and applies it to the
 * project. One table drives the dialog: entry i decides the frame, label and quantity of
 * combos_[i] and qty_[i], and loading, set changes and storing walk the same index. Choosing a set
 * calls cboUnits_Click, which refills the combos and enables or greys them. The project's units
 * stay as they are until cmdOK_Click stores the choice and calls SetUnitSet.
 */
#include "ui/dialogs/options/frm_cunit.h"

#include <QComboBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "model/globals.h"
#include "model/settings.h"
#include "platform/number_text.h"
#include "shared/files.h"
#include "ui/shared/center_form.h"
#include "ui/shared/tab_strip.h"

namespace nolv {

namespace {

// One row of the table below; frame indexes the frames and forms arrays in the constructor, so it
// must stay within 0 to 2.
struct UnitCombo {
    int frame;  // 0 Flow, 1 Conditions, 2 Size
    const char* label;
    const char* name;
    UnitQty qty;
};

// The array size is tied to kCombos: an extra row does not compile, while a missing one would
// leave a zeroed entry with null texts. Rows of a frame appear in the order given here.
constexpr UnitCombo kUnitCombos[FrmCUnit::kCombos] = {
    {0, "Flow (Mass)", "cboUnitsFlow", UnitQty::Flow},
    {0, "Flow (Mole)", "cboUnitsFlowMol", UnitQty::FlowMol},
    {0, "Liquid Volume Flow", "cboUnitsFlowVol", UnitQty::FlowVol},
    {0, "Vapor Volume Flow", "cboUnitsFlowVap", UnitQty::FlowVap},
    {0, "Vapor Vol Flow (Std)", "cboUnitsFlowVapStd", UnitQty::FlowVapStd},
    {0, "Velocity", "cboUnitsVel", UnitQty::Vel},
    {0, "Pressure drop/length", "cboUnitsdPL", UnitQty::dPL},
    {1, "Temperature", "cboUnitsTemp", UnitQty::Temp},
    {1, "Pressure", "cboUnitsPres", UnitQty::Pres},
    {1, "Density", "cboUnitsDen", UnitQty::Den},
    {1, "Duty", "cboUnitsHW", UnitQty::HW},
    {1, "Power", "cboUnitsPower", UnitQty::Power},
    {1, "Enthalpy", "cboUnitsH", UnitQty::H},
    {1, "Entropy", "cboUnitsS", UnitQty::S},
    {1, "Transfer Coefficient", "cboUnitsU", UnitQty::U},
    {1, "Conditivity", "cboUnitsCond", UnitQty::Cond},
    {2, "Length / Elevation", "cboUnitsLen", UnitQty::Len},
    {2, "Diameter / ID", "cboUnitsID", UnitQty::ID},
    {2, "Head", "cboUnitsHead", UnitQty::Head},
};

// The enum value is the table index, so UnitQtyTable must keep its rows in the order of UnitQty.
const UnitQtyInfo& Info(UnitQty q) {
    return UnitQtyTable()[static_cast<int>(q)];
}

// The length is passed on because a string_view need not end in a null character.
QString Q(std::string_view s) {
    return QString::fromUtf8(s.data(), qsizetype(s.size()));
}

}  // namespace

FrmCUnit::FrmCUnit(QWidget* owner) : OptionsDialog(owner, "frmCUnit", "Units", "units.html") {
    QGroupBox* set = MakeGroup(this, "Units");
    auto* sf = new QFormLayout(set);
    cboUnits = MakeList(set, "cboUnits", {"Metric", "British", "Custom"});
    sf->addRow("Set of Units", cboUnits);

    QGroupBox* frames[3] = {MakeGroup(this, "Flow"), MakeGroup(this, "Conditions"),
                            MakeGroup(this, "Size")};
    QFormLayout* forms[3];
    for (int i = 0; i < 3; ++i) forms[i] = new QFormLayout(frames[i]);
    for (int i = 0; i < kCombos; ++i) {
        const UnitCombo& u = kUnitCombos[i];
        const UnitQtyInfo& info = Info(u.qty);
        QStringList offered;
        for (int k = 0; k < info.nOffered; ++k) offered << Q(info.offered[k]);
        combos_[i] = MakeList(frames[u.frame], u.name, offered);
        qty_[i] = u.qty;
        forms[u.frame]->addRow(u.label, combos_[i]);
    }

    QPushButton* ok = MakeButton(this, "cmdOK_0", "OK");
    QPushButton* save = MakeButton(this, "cmdOK_1", "Save as Default");
    QPushButton* cancel = MakeButton(this, "cmdCancel", "Cancel");
    auto* left = new QVBoxLayout;
    left->addWidget(set);
    left->addWidget(frames[0]);
    left->addStretch();
    auto* right = new QVBoxLayout;
    right->addWidget(frames[1]);
    right->addWidget(frames[2]);
    // The lists lie in a body that scrolls where the screen has no room for them all (a small
    // screen at a large scale): the buttons below them stay on the screen.
    auto* body = new QWidget;
    auto* cols = new QHBoxLayout(body);
    cols->setContentsMargins(0, 0, 0, 0);
    cols->addLayout(left);
    cols->addLayout(right);
    QWidget* scroll = ScrollingBody(body);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(ok);
    buttons->addWidget(save);
    buttons->addWidget(cancel);
    auto* main = new QVBoxLayout(this);
    main->addWidget(scroll, 1);
    main->addLayout(buttons);
    main->addWidget(lblHelp_);
    connect(ok, &QPushButton::clicked, this, [this] { cmdOK_Click(0); });
    connect(save, &QPushButton::clicked, this, [this] { cmdOK_Click(1); });
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    // activated fires on the user's choice and not on setCurrentIndex, which is why the load below
    // calls cboUnits_Click itself.
    connect(cboUnits, &QComboBox::activated, this, [this] { cboUnits_Click(); });

    // Load: a set that is none of the three leaves the unit combos empty and enabled.
    const int set0 = ComboFindText(cboUnits, Q(Units), -1);
    customFromShown_ = set0 >= 0 && cboUnits->itemText(set0) != "Custom";
    if (set0 >= 0) {
        cboUnits->setCurrentIndex(set0);
        cboUnits_Click();
    }
    Centre();
}

// When the dialog opened on Metric and the user picks British and then Custom, the combos keep the
// British units and become editable. Without customFromShown_ the stored custom units would
// replace them.
void FrmCUnit::cboUnits_Click() {
    const QString set = cboUnits->currentText().trimmed();
    for (int i = 0; i < kCombos; ++i) {
        const UnitQtyInfo& info = Info(qty_[i]);
        combos_[i]->setEnabled(set == "Custom");
        // A project on a set of its own takes up Custom from the units it shows, not from
        // custom units it does not use.
        if (set == "Custom" && customFromShown_) continue;
        const QString unit = set == "British"  ? Q(info.british)
                             : set == "Custom" ? QString::fromStdString(CustUnits(qty_[i]))
                                               : Q(info.metric);
        // A unit the list does not offer gives -1 and an empty combo, which cmdOK_Click skips, so
        // the stored custom unit survives.
        combos_[i]->setCurrentIndex(ComboFindText(combos_[i], unit, -1));
    }
}

void FrmCUnit::cmdOK_Click(int index) {
    const QString set = cboUnits->currentText().trimmed();
    // The custom units go in before SetUnitSet, so they are in place when the set is applied. With
    // Metric or British the stored ones stay untouched.
    if (set == "Custom")
        for (int i = 0; i < kCombos; ++i)
            if (combos_[i]->currentIndex() >= 0)
                CustUnits(qty_[i]) = combos_[i]->currentText().toStdString();
    Units = set.toStdString();
    SetUnitSet(Units);
    if (index == 1) WriteIni(ExpandDirVars(gDirIni), "Nolv.ini", "custom");
    accept();
}

}  // namespace nolv
