// Typed numbers in every equipment dialog: a comma groups thousands or the text is refused
// with the invalid-input message, in single boxes, per-case boxes and across a unit switch;
// nothing is stored.

#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <functional>
#include <map>
#include <memory>

#include "shared/input_check.h"
#include "ui/dialogs/lines/every_equip_dialog.h"

namespace nolv {
namespace {

using test::Child;
using test::Choose;
using test::SetText;
using test::Text;

class TypedNumbersTest : public test::EveryEquipmentTest {};

// Boxes that hold texts, not numbers.
bool TextBox(const QString& name) {
    return name == "txtNumber" || name == "txtName" || name.startsWith("txtEqnEquip");
}

TEST_F(TypedNumbersTest, EveryNumberBoxRefusesADecimalComma) {
    const auto dialogs = test::EveryEquipDialog();
    const std::string refused = InvalidInputMessage("1,5");
    int boxes = 0;
    std::map<std::string, std::string> captions;  // dialog and box: the name the message gives
    for (const auto& [kind, make] : dialogs) {
        QStringList names;
        {
            auto dlg = make();
            for (QLineEdit* e : dlg->findChildren<QLineEdit*>()) {
                const QString n = e->objectName();
                // Result boxes (disabled, named lbl...) are shown, never read.
                if (n.startsWith("txt") && !TextBox(n) && !e->isReadOnly()) names << n;
            }
        }
        EXPECT_FALSE(names.isEmpty()) << kind;
        for (const QString& n : names) {
            SCOPED_TRACE(std::string(kind) + " " + n.toStdString());
            host_.messages.clear();
            const std::string before = WriteDataText();
            auto dlg = make();
            SetText(dlg.get(), n.toStdString().c_str(), "1,5");
            EXPECT_FALSE(dlg->TryOK());
            EXPECT_EQ(Text(dlg.get(), "lblHelp"), refused);
            // The message box names the box, below the message.
            ASSERT_EQ(host_.messages.size(), 1u);
            const std::string& said = host_.messages[0].text;
            const std::string named = refused + "\r\nField: ";
            EXPECT_EQ(said.substr(0, named.size()), named) << said;
            EXPECT_GT(said.size(), named.size()) << said;
            if (said.size() > named.size())
                captions[kind + std::string(" ") + n.toStdString()] = said.substr(named.size());
            EXPECT_TRUE(WriteDataText() == before) << "the project changed";
            ++boxes;
        }
    }
    EXPECT_GT(boxes, 100);
    // Names as the dialogs show them: frame or page, row, and the column where a row holds
    // several boxes.
    const std::pair<const char*, const char*> expected[] = {
        {"line txtLength", "Length"},
        {"line txtFlowTotInput", "Rates - Total - Specified"},
        {"valve txtPresInInput", "Pressures - Inlet"},
        {"valve txtxT", "Other - xT"},
        {"sizing txtLineVMax", "Specified Limits - Maximum - Velocity"},
        {"sizing txtLineVCMin", "Specified Limits - Minimum - Velocity Coeff"},
        {"vessel txtInRelElev2", "Inlet nozzles - 2 - Rel Elev"},
        {"fluid txtLiqVisc2", "Properties - Liquid - Viscosity - Outlet"},
        {"fluid txtVapVisc1", "Properties - Vapor - Viscosity - Inlet"},
        {"pump txtRPMAct", "Adjustments - RPM - Actual"},
    };
    for (const auto& [box, name] : expected) EXPECT_EQ(captions[box], name) << box;
}

TEST_F(TypedNumbersTest, GroupedThousandsAreReadAndACommaEntryOfACaseTextIsRefused) {
    gFeed[1].Pin.Input = "";
    {
        frmFeed dlg(1, false);
        Choose(&dlg, "cboUnitsPres", "kPag");
        Choose(&dlg, "cboUnitsElev", "m");
        SetText(&dlg, "txtElevation", "1,500.0");
        SetText(&dlg, "txtPresInput", "400;1,234.5;300");
        ASSERT_TRUE(dlg.TryOK()) << Text(&dlg, "lblHelp");
    }
    EXPECT_EQ(gFeed[1].Elev, 1500);
    EXPECT_EQ(gFeed[1].Pin.Input, "400;1234.5;300");

    const std::string before = WriteDataText();
    for (const char* text : {"400;5,5;300", "400;0,5", ",5", "1,50;1"}) {
        SCOPED_TRACE(text);
        frmFeed dlg(1, false);
        Choose(&dlg, "cboUnitsPres", "barg");
        SetText(&dlg, "txtPresInput", text);
        // A unit switch leaves an unreadable text as typed, with a word, for OK to refuse.
        Choose(&dlg, "cboUnitsPres", "kPag");
        EXPECT_EQ(Text(&dlg, "txtPresInput"), text);
        EXPECT_EQ(Text(&dlg, "lblHelp"), "Error = 13 : Type mismatch");
        EXPECT_FALSE(dlg.TryOK());
        EXPECT_NE(Text(&dlg, "lblHelp").find("Error during input checking. Invalid input= "),
                  std::string::npos);
        EXPECT_TRUE(WriteDataText() == before) << "the project changed";
    }
}

// Where the user's locale groups thousands with "." (de_DE), a number typed with a "." followed by
// three digits ("1.500": 1.5 here, 1500 there) is refused naming its box, with both readings,
// and nothing is stored; Cancel and Esc leave the project as it was. A value the dialog shows
// itself ("101.325" stored) and a plain decimal pass. The line's length, the orifice's holes
// and a per-case pressure of a feed.
TEST_F(TypedNumbersTest, AGroupDotIsRefusedNamingTheBoxWhereTheLocaleGroupsWithDots) {
    gLocaleGroupsWithDot = true;
    gFeed[1].Pin.Input = "101.325";
    struct Case {
        const char* kind;
        test::EquipDialogMaker make;
        const char* box;
        const char* typed;
        const char* field;
    };
    const Case cases[] = {
        {"line", test::MakeDialog<frmLine>(1), "txtLength", "1.500", "Length"},
        {"orifice", test::MakeDialog<frmFO>(1), "txtNoHoles", "1.500", "Size - No of holes"},
        {"feed", test::MakeDialog<frmFeed>(1, false), "txtPresInput", "100;2.250",
         "Pressures - Feed"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.kind) + " " + c.box);
        {
            auto untouched = c.make();
            ASSERT_TRUE(untouched->TryOK()) << Text(untouched.get(), "lblHelp");
        }
        EXPECT_EQ(gFeed[1].Pin.Input, "101.325");
        const std::string before = WriteDataText();
        for (const char* close : {"OK", "Cancel", "Esc"}) {
            host_.messages.clear();
            auto dlg = c.make();
            dlg->show();
            SetText(dlg.get(), c.box, c.typed);
            if (std::string(close) == "OK") {
                EXPECT_FALSE(dlg->TryOK());
                ASSERT_EQ(host_.messages.size(), 1u);
                const std::string said = host_.messages[0].text;
                EXPECT_EQ(said.substr(0, 15), "Unclear number ") << said;
                EXPECT_NE(said.find("so it reads as "), std::string::npos) << said;
                EXPECT_EQ(said.substr(said.find("\r\nField: ") + 9), c.field) << said;
                EXPECT_EQ(Text(dlg.get(), "lblHelp"), test::Unnamed(said));
            } else if (std::string(close) == "Cancel") {
                Child<QPushButton>(dlg.get(), "cmdCancel")->click();
            } else {
                QTest::keyClick(Child<QLineEdit>(dlg.get(), c.box), Qt::Key_Escape);
            }
            EXPECT_TRUE(WriteDataText() == before) << close << ": the project changed";
        }
    }
    // Without such a locale the "." is the decimal point, as everywhere in the program.
    gLocaleGroupsWithDot = false;
    {
        frmLine dlg(1);
        SetText(&dlg, "txtLength", "1.500");
        ASSERT_TRUE(dlg.TryOK()) << Text(&dlg, "lblHelp");
    }
    EXPECT_EQ(gPipe[1].Geom.Len, 1.5);
}

// "N" stands for a case without an entry, as the case-input grid and the Help offer it: every
// per-case box takes it as it takes the empty entry and stores the project alike; a box of one
// value refuses both.
TEST_F(TypedNumbersTest, EveryPerCaseBoxTakesNAsACaseWithoutAnEntry) {
    const auto dialogs = test::EveryEquipDialog();
    // The project as the test began, again before each try.
    auto fresh = [this] {
        NewProject();
        UseUnits("Metric");
        for (Kind k :
             {Kind::Pipe, Kind::Feed, Kind::Prod, Kind::Valve, Kind::Check, Kind::Pump, Kind::Comp,
              Kind::FO, Kind::HX, Kind::Misc, Kind::Expand, Kind::Junc, Kind::Tee, Kind::Vessel})
            AddItem(k);
    };
    struct Tried {
        bool ok;
        std::string project;
    };
    int perCase = 0;
    for (const auto& [kind, make] : dialogs) {
        QStringList names;
        {
            fresh();
            auto dlg = make();
            for (QLineEdit* e : dlg->findChildren<QLineEdit*>()) {
                const QString n = e->objectName();
                if (n.startsWith("txt") && !TextBox(n) && !e->isReadOnly()) names << n;
            }
        }
        for (const QString& n : names) {
            const std::string box = n.toStdString();
            auto tryText = [&](const std::string& text) {
                fresh();
                auto dlg = make();
                SetText(dlg.get(), box.c_str(), text);
                const bool ok = dlg->TryOK();
                return Tried{ok, WriteDataText()};
            };
            SCOPED_TRACE(std::string(kind) + " " + box);
            const Tried a = tryText("12;"), b = tryText("12; n ");
            EXPECT_EQ(b.ok, a.ok);
            EXPECT_TRUE(b.project == a.project) << "stored otherwise than the empty entry";
            perCase += a.ok;
        }
    }
    EXPECT_GT(perCase, 30);

    // The product pressure of a case without an entry, typed as the Help says.
    fresh();
    frmFeed dlg(1, true);
    Choose(&dlg, "cboUnitsPres", "kPag");
    SetText(&dlg, "txtPresInput", "300;N");
    ASSERT_TRUE(dlg.TryOK()) << Text(&dlg, "lblHelp");
    EXPECT_EQ(gProd[1].Pout.Input, "300;");
}

}  // namespace
}  // namespace nolv
