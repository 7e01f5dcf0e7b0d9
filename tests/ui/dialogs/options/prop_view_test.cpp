// Result tags: the boxes show the flags; OK and Esc store, closing the window does not.
#include "options_test_support.h"
#include "ui/dialogs/options/frm_prop_view.h"

namespace nolv {
namespace {

struct PropViewTest : test::OptionsFixture {};

TEST_F(PropViewTest, NewProjectChecksFlowDiameterAndPressureOnly) {
    FrmPropView dlg;
    for (const PropViewBox& b : PropViewBoxes()) {
        const std::string name = b.name;
        const bool on = name == "chkFlow" || name == "chkPipeDia" || name == "chkPres";
        EXPECT_EQ(test::CheckBox(&dlg, b.name)->isChecked(), on) << name;
    }
    EXPECT_EQ(test::HelpText(&dlg), "Note * - Run hydraulics to calc property.");
}

TEST_F(PropViewTest, OkAndEscStoreTheBoxesClosingDoesNot) {
    enum Way { Ok, Esc, Close };
    for (Way way : {Ok, Esc, Close}) {
        NewProject();
        FrmPropView dlg;
        dlg.show();
        test::CheckBox(&dlg, "chkVapK")->setChecked(true);
        test::CheckBox(&dlg, "chkFlow")->setChecked(false);
        if (way == Ok) test::Click(&dlg, "cmdOK_0");
        if (way == Esc) test::Key(test::CheckBox(&dlg, "chkVapK"), Qt::Key_Escape);
        if (way == Close) dlg.close();
        EXPECT_FALSE(dlg.isVisible());
        EXPECT_EQ(ViewVapK, way == Close ? 0 : -1) << way;
        EXPECT_EQ(ViewFlow, way == Close ? -1 : 0) << way;
        EXPECT_EQ(ViewPres, -1);
    }
    EXPECT_FALSE(IniExists());
}

TEST_F(PropViewTest, SaveAsDefaultWritesAllFortyFiveFlags) {
    FrmPropView dlg;
    test::CheckBox(&dlg, "chkDuty")->setChecked(true);
    test::CheckBox(&dlg, "chkTempIn")->setChecked(true);
    test::Click(&dlg, "cmdOK_1");
    EXPECT_EQ(IniText(), test::ReadFile(NOLV_TEST_DATA "/settings/result_tags_view_defaults.ini"));
}

}  // namespace
}  // namespace nolv
