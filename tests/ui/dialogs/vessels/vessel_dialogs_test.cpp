// What the orifice, miscellaneous, junction and vessel dialogs share with the pattern:
// opening from the selection and from Tools > Equipment Defaults, Cancel, Esc and the close
// box after edits and unit changes, the edited colour; and a picture of every page, checked for
// a control a user would see broken.

#include "ui/dialogs/vessels/vessel_dialogs.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QComboBox>
#include <QFocusEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>
#include <QTimer>
#include <memory>

#include "model/fo_rec.h"
#include "model/item_reads.h"
#include "model/junc_rec.h"
#include "model/misc_rec.h"
#include "model/vessel_rec.h"
#include "ui/dialogs/lines/equip_edit.h"
#include "ui/dialogs/lines/line_dialog_support.h"
#include "ui/dialogs/vessels/frm_fo.h"
#include "ui/dialogs/vessels/frm_misc.h"
#include "ui/dialogs/vessels/frm_split.h"
#include "ui/dialogs/vessels/frm_vessel.h"
#include "ui/mainwindow/main_window.h"

namespace nolv {
namespace {

using test::Child;
using test::Choose;
using test::SetText;
using test::Text;

constexpr Kind kKinds[] = {Kind::FO, Kind::Misc, Kind::Junc, Kind::Vessel};

// The name of record index of one of kKinds.
const std::string& NameOf(Kind k, int index) {
    const auto i = static_cast<size_t>(index);
    switch (k) {
        case Kind::FO:
            return gFO.at(i).Name;
        case Kind::Misc:
            return gMisc.at(i).Name;
        case Kind::Junc:
            return gJunc.at(i).Name;
        default:
            return gVessel.at(i).Name;
    }
}

class VesselDialogsTest : public test::LineDialogTest {
  protected:
    void SetUp() override {
        LineDialogTest::SetUp();
        AddItem(Kind::Pipe);
        for (Kind k : kKinds) {
            AddItem(k);
            AddItem(k);
        }
    }
    void TearDown() override {
        for (Kind k : kKinds) RegisterEquipDialog(k, {});
    }
    static std::unique_ptr<EquipDialog> Open(Kind k, int index) {
        switch (k) {
            case Kind::FO:
                return std::make_unique<frmFO>(index);
            case Kind::Misc:
                return std::make_unique<frmMisc>(index);
            case Kind::Junc:
                return std::make_unique<frmSplit>(index);
            default:
                return std::make_unique<frmVessel>(index);
        }
    }
    // A value box of each dialog besides number, name and elevation.
    static const char* SomeBox(Kind k) {
        switch (k) {
            case Kind::FO:
                return "txtNoHoles";
            case Kind::Misc:
                return "txtK";
            case Kind::Junc:
                return "txtPresInput";
            default:
                return "txtInRelPres2";
        }
    }
    static const char* ElevBox(Kind k) { return k == Kind::Misc ? "txtElevIn" : "txtElevation"; }
};

// Closes every modal dialog that opens, noting its name and index caption.
struct ModalRecorder {
    std::vector<std::string> seen;
    QTimer timer;
    ModalRecorder() {
        timer.setInterval(5);
        QObject::connect(&timer, &QTimer::timeout, [this] {
            auto* d = qobject_cast<QDialog*>(QApplication::activeModalWidget());
            if (!d || !d->isVisible()) return;
            seen.push_back(d->objectName().toStdString() + " " +
                           d->findChild<QLabel*>("lblIndex")->text().toStdString());
            d->reject();
        });
        timer.start();
    }
};

TEST_F(VesselDialogsTest, SelectedItemsAndEquipmentDefaultsOpenTheirDialogs) {
    RegisterVesselDialogs();
    gJunc[2].Sel = kTrue;
    gFO[1].Sel = kTrue;
    gVessel[1].Sel = kTrue;
    gMisc[2].Sel = kTrue;
    gMisc[2].NozIn.Line = 1;
    {
        ModalRecorder rec;
        EXPECT_EQ(EditSelectedEquipment(), 4);
        EXPECT_EQ(rec.seen,
                  (std::vector<std::string>{"frmFO Index 1 - 0/0", "frmMisc Index 2 - 1/0",
                                            "frmVessel Index 1", "frmSplit Index 2"}));
    }
    gJunc[2].Sel = gFO[1].Sel = gMisc[2].Sel = gVessel[1].Sel = 0;
    MainWindow w;
    InstallVesselDialogs(w);
    ModalRecorder rec;
    for (const char* cmd :
         {"mnuOptionsFO", "mnuOptionsMisc", "mnuOptionsSplit", "mnuOptionsVessels"}) {
        QAction* a = w.Command(cmd);
        ASSERT_NE(a, nullptr) << cmd;
        EXPECT_TRUE(a->isEnabled()) << cmd;
        a->trigger();
    }
    EXPECT_EQ(rec.seen, (std::vector<std::string>{"frmFO Index 0 - 0/0", "frmMisc Index 0 - 0/0",
                                                  "frmSplit Index 0", "frmVessel Index 0"}));
}

TEST_F(VesselDialogsTest, CancelEscAndCloseLeaveTheProjectAsItWas) {
    for (Kind k : kKinds) {
        for (int how : {0, 1, 2}) {
            SCOPED_TRACE(std::to_string(static_cast<int>(k)) + " " + std::to_string(how));
            gDirty = 0;
            const std::string before = WriteDataText();
            auto dlg = Open(k, 1);
            dlg->show();
            SetText(dlg.get(), "txtName", "Changed");
            SetText(dlg.get(), SomeBox(k), "7");
            SetText(dlg.get(), ElevBox(k), "3");
            Choose(dlg.get(), "cboUnitsPres", "psig");
            Choose(dlg.get(), "cboUnitsElev", "ft");
            if (how == 0)
                Child<QPushButton>(dlg.get(), "cmdCancel")->click();
            else if (how == 1)
                QTest::keyClick(Child<QLineEdit>(dlg.get(), SomeBox(k)), Qt::Key_Escape);
            else
                dlg->close();
            EXPECT_FALSE(dlg->isVisible());
            EXPECT_EQ(dlg->result(), QDialog::Rejected);
            EXPECT_EQ(WriteDataText(), before);
            EXPECT_EQ(gDirty, 0);
        }
    }
}

TEST_F(VesselDialogsTest, OkColoursAnItemButNotTheTemplate) {
    ColourOnEdit = 0x00FF00;
    for (Kind k : kKinds) {
        for (int index : {0, 1}) {
            SCOPED_TRACE(std::to_string(static_cast<int>(k)) + " " + std::to_string(index));
            const int32_t colourBefore = ItemColour(k, index);
            auto dlg = Open(k, index);
            SetText(dlg.get(), "txtName", " Renamed ");
            ASSERT_TRUE(dlg->TryOK()) << Text(dlg.get(), "lblHelp");
            EXPECT_EQ(NameOf(k, index), "Renamed");
            EXPECT_EQ(ItemColour(k, index), index == 0 ? colourBefore : 0x00FF00);
        }
    }
}

TEST_F(VesselDialogsTest, FocusShowsEachBoxHintAndLeavingClearsIt) {
    struct Case {
        Kind kind;
        const char* box;
        const char* hint;
    } cases[] = {
        {Kind::FO, "txtPresdPfInput", "Specify 0 to 2 of the pressures."},
        {Kind::FO, "txtBetaInput", "Nothing, value or C for current. Beta=(A_holes/A_pipe)^0.5."},
        {Kind::FO, "txtBoreInput", "Specify or leave empty. ID of each hole."},
        {Kind::FO, "txtThick", "Orifice/nozzle thickness (lenght)."},
        {Kind::FO, "txtPresSatInput", "Enter vapour pressure. Leave empty to use inlet pres."},
        {Kind::Misc, "txtPresInInput", "Specify 0-2 of pressures (Drawing Pin)."},
        {Kind::Misc, "txtRatingdP", "Enter rating dP OR equipment K & L/D."},
        {Kind::Misc, "chkVolBal", "Check to perform volume balance (not mass balance)."},
        {Kind::Junc, "txtPresInput", "Specify or leave empty for program to calculate."},
        {Kind::Vessel, "txtLevelM",
         "Height of medium fluid level above(+) or below(-) vessel tangent."},
        {Kind::Vessel, "txtDenH", "Heavy fluid density (0 to ignore)."},
        {Kind::Vessel, "cboDenNozL", "Select outlet nozzle for density."},
        {Kind::Vessel, "txtOutRelElev4", "Height of nozzle above(+) or below(-) vessel tangent."},
        {Kind::Vessel, "txtInRelPres1", "Frictional Pnozzle - Ptop of vessel."},
    };
    auto focus = [](QWidget* w, QEvent::Type t) {
        QFocusEvent e(t, Qt::TabFocusReason);
        QApplication::sendEvent(w, &e);
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.box);
        auto dlg = Open(c.kind, 1);
        QWidget* w = Child<QWidget>(dlg.get(), c.box);
        focus(w, QEvent::FocusIn);
        EXPECT_EQ(Text(dlg.get(), "lblHelp"), c.hint);
        focus(w, QEvent::FocusOut);
        EXPECT_EQ(Text(dlg.get(), "lblHelp"), "");
    }
}

TEST_F(VesselDialogsTest, PicturesOfEveryPage) {
    gFO[1].Pin.Calc = 512.5;
    gFO[1].Pout.Calc = 300;
    gFO[1].DP.Calc = 212.5;
    gFO[1].Choke = kTrue;
    gFO[1].MDen = "HEMOmega";
    gFO[1].Bore.Input = "0.025";
    gFO[1].Notes = "Restriction orifice downstream of the pump.";
    gMisc[1].RatDP = "";
    gMisc[1].K = "2.5";
    gMisc[1].Notes = "Basket strainer.";
    gJunc[1].Pres.Input = "350;;400";
    frmFO fo(1);
    test::ShootPages(&fo, "frmFO");
    frmMisc misc(1);
    test::ShootPages(&misc, "frmMisc");
    frmSplit split(1);
    test::ShootPages(&split, "frmSplit");
    gVessel[1].Type = "Horizontal";
    gVessel[1].Pres.Input = "150";
    gVessel[1].Pres.Calc = 150;
    gVessel[1].LevL.Level.Input = "1.2";
    gVessel[1].LevH.Level.Input = "0.4";
    gVessel[1].NozIn[1].Line = 1;
    gVessel[1].NozIn[1].RelElev = 1.8;
    gVessel[1].NozIn[1].Pres = 151.2;
    gVessel[1].NozIn[1].Den = 2.5;
    gVessel[1].NozOut[2].RelElev = 0.1;
    gVessel[1].Notes = "Three-phase separator.";
    frmVessel vessel(1);
    test::ShootPages(&vessel, "frmVessel");
}

}  // namespace
}  // namespace nolv
