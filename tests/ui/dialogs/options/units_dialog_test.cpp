// Units: the set combo fills and greys the unit combos; OK applies the set; custom units.
#include "datafile/data_file.h"
#include "options_test_support.h"
#include "ui/dialogs/options/frm_cunit.h"

namespace nolv {
namespace {

using test::Combo;

struct UnitsTest : test::OptionsFixture {
    void PickSet(FrmCUnit& dlg, int index) {
        Combo(&dlg, "cboUnits")->setCurrentIndex(index);
        dlg.cboUnits_Click();
    }
};

TEST_F(UnitsTest, EachSetShowsItsUnitsAndOnlyCustomMayBeEdited) {
    CustUnitsPres = "barg";
    struct Case {
        const char* set;
        const char* pres;
        const char* flow;
        bool enabled;
    } cases[] = {{"British", "psig", "lb/h", false},
                 {"Metric", "kPag", "kg/h", false},
                 {"Custom", "barg", "t/h", true}};
    for (const Case& c : cases) {
        Units = c.set;
        FrmCUnit dlg;
        EXPECT_EQ(Combo(&dlg, "cboUnits")->currentText(), c.set);
        EXPECT_EQ(Combo(&dlg, "cboUnitsPres")->currentText(), c.pres) << c.set;
        EXPECT_EQ(Combo(&dlg, "cboUnitsFlow")->currentText(), c.flow) << c.set;
        EXPECT_EQ(Combo(&dlg, "cboUnitsHead")->isEnabled(), c.enabled) << c.set;
    }
}

TEST_F(UnitsTest, OkAppliesTheSetAndKeepsTheCustomUnitsOfOtherSets) {
    FrmCUnit dlg;
    PickSet(dlg, 1);
    test::Click(&dlg, "cmdOK_0");
    EXPECT_EQ(Units, "British");
    EXPECT_EQ(UnitsPres, "psig");
    EXPECT_EQ(CustUnitsPres, "kPag");
    EXPECT_EQ(CustUnitsFlow, "t/h");
    ASSERT_FALSE(scripted.status.empty());
    EXPECT_EQ(scripted.status.back(), (std::pair<int, std::string>{1, "British"}));
}

TEST_F(UnitsTest, CustomChoicesAreStoredAndSwitchingSetsDiscardsThem) {
    Units = "Custom";
    FrmCUnit dlg;
    Combo(&dlg, "cboUnitsPres")->setCurrentText("psig");
    PickSet(dlg, 0);  // Metric, then back: the stored custom units again
    EXPECT_EQ(Combo(&dlg, "cboUnitsPres")->currentText(), "kPag");
    PickSet(dlg, 2);
    EXPECT_EQ(Combo(&dlg, "cboUnitsPres")->currentText(), "kPag");
    Combo(&dlg, "cboUnitsTemp")->setCurrentText("F");
    test::Click(&dlg, "cmdOK_0");
    EXPECT_EQ(CustUnitsTemp, "F");
    EXPECT_EQ(UnitsTemp, "F");
    EXPECT_EQ(UnitsPres, "kPag");
}

// A project on Metric or British that turns to Custom starts from the units it shows, not from
// custom units it does not use (t/h, kJ/h, m): one change makes one change.
TEST_F(UnitsTest, CustomStartsFromTheSetShown) {
    struct Case {
        const char* set;
        const char* flow;
        const char* duty;
        const char* id;
    } cases[] = {{"Metric", "kg/h", "GJ/h", "mm"}, {"British", "lb/h", "MMBtu/h", "in"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.set);
        Units = c.set;
        SetUnitSet(Units);
        CustUnitsFlow = "t/h";
        CustUnitsHW = "kJ/h";
        CustUnitsID = "m";
        FrmCUnit dlg;
        PickSet(dlg, 2);
        EXPECT_EQ(Combo(&dlg, "cboUnitsFlow")->currentText(), c.flow);
        EXPECT_EQ(Combo(&dlg, "cboUnitsHW")->currentText(), c.duty);
        EXPECT_EQ(Combo(&dlg, "cboUnitsID")->currentText(), c.id);
        EXPECT_TRUE(Combo(&dlg, "cboUnitsID")->isEnabled());
        Combo(&dlg, "cboUnitsTemp")->setCurrentText("F");
        test::Click(&dlg, "cmdOK_0");
        EXPECT_EQ(Units, "Custom");
        EXPECT_EQ(UnitsFlow, c.flow);
        EXPECT_EQ(UnitsHW, c.duty);
        EXPECT_EQ(CustUnitsID, c.id);
        EXPECT_EQ(UnitsTemp, "F");
    }
}

TEST_F(UnitsTest, AnUnofferedCustomUnitShowsEmptyAndIsKept) {
    Units = "Custom";
    CustUnitsLen = "yd";
    FrmCUnit dlg;
    EXPECT_EQ(Combo(&dlg, "cboUnitsLen")->currentIndex(), -1);
    EXPECT_TRUE(Combo(&dlg, "cboUnitsLen")->isEnabled());
    test::Click(&dlg, "cmdOK_0");
    EXPECT_EQ(CustUnitsLen, "yd");
}

TEST_F(UnitsTest, NoNamedSetLeavesTheCombosEmptyAndOkGivesMetric) {
    Units = "Imperial";
    FrmCUnit dlg;
    EXPECT_EQ(Combo(&dlg, "cboUnits")->currentIndex(), -1);
    EXPECT_EQ(Combo(&dlg, "cboUnitsPres")->currentIndex(), -1);
    EXPECT_TRUE(Combo(&dlg, "cboUnitsPres")->isEnabled());
    test::Click(&dlg, "cmdOK_0");
    EXPECT_EQ(Units, "Metric");
}

TEST_F(UnitsTest, CancelAndEscChangeNothing) {
    for (bool esc : {false, true}) {
        FrmCUnit dlg;
        dlg.show();
        PickSet(dlg, 2);
        Combo(&dlg, "cboUnitsPres")->setCurrentText("psig");
        if (esc)
            test::Key(&dlg, Qt::Key_Escape);
        else
            test::Click(&dlg, "cmdCancel");
        EXPECT_FALSE(dlg.isVisible());
    }
    EXPECT_EQ(Units, "Metric");
    EXPECT_EQ(CustUnitsPres, "kPag");
    EXPECT_FALSE(IniExists());
}

TEST_F(UnitsTest, SaveAsDefaultWritesTheSetAndTheCustomUnits) {
    Units = "Custom";
    FrmCUnit dlg;
    Combo(&dlg, "cboUnitsID")->setCurrentText("in");
    test::Click(&dlg, "cmdOK_1");
    EXPECT_EQ(IniText(), test::ReadFile(NOLV_TEST_DATA "/settings/units_custom_defaults.ini"));
}

}  // namespace
}  // namespace nolv
