// What the five dialogs share with the pattern: opening from the selection and from Tools >
// Equipment Defaults, Cancel and Esc, the edited colour; and a picture of every page, checked
// for a control a user would see broken.

#include "ui/dialogs/valves/valve_dialogs.h"

#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPixmap>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>
#include <QTimer>
#include <memory>

#include "model/check_rec.h"
#include "model/expand_rec.h"
#include "model/hx_rec.h"
#include "model/item_reads.h"
#include "model/tee_rec.h"
#include "model/valve_rec.h"
#include "support/line_setup.h"
#include "ui/dialogs/lines/equip_edit.h"
#include "ui/dialogs/lines/line_dialog_support.h"
#include "ui/dialogs/valves/frm_check.h"
#include "ui/dialogs/valves/frm_expand.h"
#include "ui/dialogs/valves/frm_hx.h"
#include "ui/dialogs/valves/frm_tee.h"
#include "ui/dialogs/valves/frm_valve.h"
#include "ui/mainwindow/main_window.h"

namespace nolv {
namespace {

using test::Child;
using test::SetText;
using test::Text;

constexpr Kind kKinds[] = {Kind::Valve, Kind::Check, Kind::HX, Kind::Tee, Kind::Expand};

// The name of record index of one of kKinds.
const std::string& NameOf(Kind k, int index) {
    const auto i = static_cast<size_t>(index);
    switch (k) {
        case Kind::Valve:
            return gValve.at(i).Name;
        case Kind::Check:
            return gCheck.at(i).Name;
        case Kind::HX:
            return gHX.at(i).Name;
        case Kind::Tee:
            return gTee.at(i).Name;
        default:
            return gExpand.at(i).Name;
    }
}

class ValveDialogsTest : public test::LineDialogTest {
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
            case Kind::Valve:
                return std::make_unique<frmValve>(index);
            case Kind::Check:
                return std::make_unique<frmCheck>(index);
            case Kind::HX:
                return std::make_unique<frmHX>(index);
            case Kind::Tee:
                return std::make_unique<frmTee>(index);
            default:
                return std::make_unique<frmExpand>(index);
        }
    }
    // An input box of each dialog besides number and name.
    static const char* SomeBox(Kind k) {
        switch (k) {
            case Kind::Valve:
                return "txtCvInput";
            case Kind::Check:
                return "txtLD";
            case Kind::HX:
                return "txtRatingDen";
            case Kind::Tee:
                return "txtSpacing";
            default:
                return "txtAngle";
        }
    }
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

TEST_F(ValveDialogsTest, SelectedItemsAndEquipmentDefaultsOpenTheirDialogs) {
    RegisterValveDialogs();
    gTee[2].Sel = kTrue;
    gValve[1].Sel = kTrue;
    gExpand[1].Sel = kTrue;
    {
        ModalRecorder rec;
        EXPECT_EQ(EditSelectedEquipment(), 3);
        EXPECT_EQ(rec.seen,
                  (std::vector<std::string>{"frmValve Index 1 - 0/0", "frmExpand Index 1 - 0/0",
                                            "frmTee Index 2"}));
    }
    gTee[2].Sel = gValve[1].Sel = gExpand[1].Sel = 0;
    MainWindow w;
    InstallValveDialogs(w);
    ModalRecorder rec;
    for (const char* cmd : {"mnuOptionsValves", "mnuOptionsChecks", "mnuOptionsHX", "mnuOptionsTee",
                            "mnuOptionsExpand"}) {
        QAction* a = w.Command(cmd);
        ASSERT_NE(a, nullptr) << cmd;
        EXPECT_TRUE(a->isEnabled()) << cmd;
        a->trigger();
    }
    EXPECT_EQ(rec.seen, (std::vector<std::string>{"frmValve Index 0 - 0/0",
                                                  "frmCheck Index 0 - 0/0", "frmHX Index 0 - 0/0",
                                                  "frmTee Index 0", "frmExpand Index 0 - 0/0"}));
}

TEST_F(ValveDialogsTest, CancelAndEscLeaveTheProjectAsItWas) {
    for (Kind k : kKinds) {
        for (bool esc : {false, true}) {
            SCOPED_TRACE(std::to_string(static_cast<int>(k)) + (esc ? " Esc" : " Cancel"));
            const std::string before = WriteDataText();
            auto dlg = Open(k, 1);
            dlg->show();
            SetText(dlg.get(), "txtName", "Changed");
            SetText(dlg.get(), SomeBox(k), "7");
            SetText(dlg.get(), k == Kind::HX ? "txtElevIn" : "txtElevation", "3");
            if (esc)
                QTest::keyClick(Child<QLineEdit>(dlg.get(), SomeBox(k)), Qt::Key_Escape);
            else
                Child<QPushButton>(dlg.get(), "cmdCancel")->click();
            EXPECT_FALSE(dlg->isVisible());
            EXPECT_EQ(dlg->result(), QDialog::Rejected);
            EXPECT_EQ(WriteDataText(), before);
        }
    }
}

TEST_F(ValveDialogsTest, OkColoursAnItemButNotTheTemplate) {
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

TEST_F(ValveDialogsTest, PicturesOfEveryPage) {
    gValve[1].Pin.Calc = 512.5;
    gValve[1].Pout.Calc = 300;
    gValve[1].DP.Calc = 212.5;
    gValve[1].Choke = kTrue;
    gValve[1].MDen = "HEMOmega";
    gValve[1].Notes = "Level control valve of the separator.";
    gCheck[1].Pin.Calc = 250;
    gHX[1].Q.Input = "1.5E6";
    gHX[1].Notes = "Feed preheater, tube side.";
    gTee[1].Type = -4;
    gTee[1].CNoz = 2;
    gTee[1].MNoz = 1;
    gTee[1].BNoz = 3;
    gTee[1].NozIn[1].Line = 1;
    gTee[1].QQcM = 0.6;
    gTee[1].AAcM = 0.5;
    gExpand[1].NozIn.Line = 1;
    test::SetLineSize(1, "6");
    frmValve valve(1);
    test::ShootPages(&valve, "frmValve");
    frmCheck check(1);
    test::ShootPages(&check, "frmCheck");
    frmHX hx(1);
    test::ShootPages(&hx, "frmHX");
    frmTee tee(1);
    test::ShootPages(&tee, "frmTee");
    frmExpand expand(1);
    test::ShootPages(&expand, "frmExpand");
}

}  // namespace
}  // namespace nolv
