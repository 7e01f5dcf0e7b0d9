// What an equipment dialog says when OK meets a value the run refuses or warns of: the value
// and the bounds in the unit of the box and with its digits, the field named as the dialog
// shows it, a stored choice the run refuses held to the run's check, and a curve's points
// numbered as the grid shows them.

#include <QComboBox>
#include <QLineEdit>
#include <string>
#include <vector>

#include "datafile/data_file.h"
#include "model/globals.h"
#include "ui/dialogs/lines/every_equip_dialog.h"
#include "ui/grid/ngrid.h"
#include "ui/shared/field_name.h"

namespace nolv {
namespace {

using test::SetText;
using test::Text;

class RefusalWordsTest : public test::EveryEquipmentTest {
  protected:
    // OK on the dialog after text was typed into box: the message box's text, "" when taken.
    std::string Refusal(EquipDialog& dlg, const char* box, const std::string& text) {
        host_.messages.clear();
        SetText(&dlg, box, text);
        if (dlg.TryOK()) return {};
        EXPECT_EQ(host_.messages.size(), 1u);
        return host_.messages.empty() ? std::string() : host_.messages.back().text;
    }
};

TEST_F(RefusalWordsTest, ValueAndBoundsAreSaidInTheBoxsUnitWithItsDigits) {
    struct Case {
        const char* units;
        const char* dialog;
        const char* box;
        const char* typed;
        const char* said;  // before the line that names the box
    } cases[] = {
        {"British", "line", "txtLength", "-1",
         "Length is invalid (-1.0): its domain is 0.0 to below 3,280,840,000.0 ft."},
        {"British", "feed", "txtLevel", "400000",
         "Level of case 1 is invalid (400,000.0): its domain is above -328,084.0 and below "
         "328,084.0 ft."},
        // A relation: the bound is the atmosphere's in the box's unit.
        {"British", "feed", "txtPresInput", "-20",
         "Pressure of case 1 is invalid (-20.0): it lies at or below zero absolute, -14.696 psig."},
        // Beside a value its six figures do not set apart from it (-14.6959754 psig, 1E+09 m as
        // 3,280,839,895.0 ft), a bound shows the digits that do.
        {"British", "feed", "txtPresInput", "-14.696",
         "Pressure of case 1 is invalid (-14.696): it lies at or below zero absolute, -14.69598 "
         "psig."},
        {"British", "line", "txtLength", "3280839900",
         "Length is invalid (3,280,839,900.0): its domain is 0.0 to below 3,280,839,895.0 ft."},
        {"British", "exchanger", "txtPresdPInput", "-2e6",
         "Pressure drop of case 1 is invalid (-2,000,000): its domain is -145,038.0 to "
         "145,038.0 psi."},
        {"Metric", "orifice", "txtThick", "-0.001",
         "Thickness is invalid (-0.001): its domain is 0.0 mm or above."},
        // A box of the record's own unit keeps the run's bounds, in the box's digits.
        {"Metric", "junction", "txtElevation", "200000",
         "Elevation is invalid (200,000.0): its domain is above -100,000.0 and below "
         "100,000.0 m."},
    };
    // The junction's elevation is read where a line meets a nozzle.
    gJunc[1].NozIn[1].Line = 1;
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.dialog) + " " + c.box + " " + c.typed);
        UseUnits(c.units);
        for (const auto& [name, make] : test::EveryEquipDialog()) {
            if (name != std::string(c.dialog)) continue;
            const std::string before = WriteDataText();
            auto dlg = make();
            const std::string said = Refusal(*dlg, c.box, c.typed);
            EXPECT_EQ(test::Unnamed(said), c.said);
            EXPECT_EQ(Text(dlg.get(), "lblHelp"), c.said);
            // The line below names the box the value was typed into.
            EXPECT_EQ(said, NamedMessage(c.said, dlg->findChild<QWidget*>(c.box)));
            EXPECT_EQ(WriteDataText(), before);
        }
    }
}

// A stored type the run refuses shows as no entry of the list; OK says so until one is chosen.
TEST_F(RefusalWordsTest, AStoredChoiceTheRunRefusesIsRefusedAtOk) {
    for (const char* stored : {"PLATE", ""}) {
        SCOPED_TRACE(stored);
        gFO[1].Type = stored;
        frmFO dlg(1);
        auto* type = dlg.findChild<QComboBox*>("cboType");
        ASSERT_NE(type, nullptr);
        EXPECT_EQ(type->currentIndex(), -1);
        host_.messages.clear();
        EXPECT_FALSE(dlg.TryOK());
        const std::string said = std::string("Type is invalid (\"") + stored +
                                 "\"): its choices are Orifice, Quadrant, Nozzle or Venturi.";
        ASSERT_EQ(host_.messages.size(), 1u);
        EXPECT_EQ(host_.messages[0].text, NamedMessage(said, type));
        EXPECT_EQ(gFO[1].Type, stored);
        test::Choose(&dlg, "cboType", "Nozzle");
        EXPECT_TRUE(dlg.TryOK()) << Text(&dlg, "lblHelp");
        EXPECT_EQ(gFO[1].Type, "Nozzle");
    }
}

// Points typed out of flow order are stored in it; the warning on the heads names the points
// as the grid holds them, and the long text leaves the dialog as wide as it was.
TEST_F(RefusalWordsTest, ACurveWarningNamesThePointsAsTheGridShowsThem) {
    gPump[1].DP.Input = "C";
    frmPump dlg(1);
    dlg.show();
    QApplication::processEvents();
    const int width = dlg.width();
    NGrid* grid = dlg.findChild<NGrid*>("NGrid1");
    ASSERT_NE(grid, nullptr);
    const char* points[][2] = {{"0", "45"}, {"300", "40"}, {"50", "32"}, {"600", "25"}};
    for (int k = 0; k < 4; ++k) {
        grid->SetTextMatrix(3 + k, 1, points[k][0]);
        grid->SetTextMatrix(3 + k, 2, points[k][1]);
    }
    host_.messages.clear();
    host_.script = {MsgAnswer::Cancel};
    EXPECT_FALSE(dlg.TryOK());
    ASSERT_EQ(host_.messages.size(), 1u);
    EXPECT_EQ(
        host_.messages[0].text,
        "Warning! Curve head rises with flow: 40.0 m at point 2, above 32.0 m at point 3; "
        "the solve may settle on a reverse flow.\r\nField: Curves\r\nPress OK to keep it, Cancel "
        "to change it.");
    EXPECT_EQ(gPump[1].CurNP, 0);
    QApplication::processEvents();
    EXPECT_EQ(dlg.width(), width);
    test::Shot(&dlg, "pump_curve_warning.png");
}

}  // namespace
}  // namespace nolv
