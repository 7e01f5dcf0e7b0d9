// Pictures of every dialog and every tab page for a person to look at, each checked for a
// control a user would see broken.
#include <QTabWidget>

#include "options_test_support.h"
#include "shared/case_text.h"
#include "ui/dialogs/options/frm_case_input.h"
#include "ui/dialogs/options/frm_cases.h"
#include "ui/dialogs/options/frm_cunit.h"
#include "ui/dialogs/options/frm_def.h"
#include "ui/dialogs/options/frm_prop_view.h"
#include "ui/dialogs/options/frm_title.h"
#include "ui/shared/tab_strip.h"

namespace nolv {
namespace {

struct ShotsTest : test::OptionsFixture {};

void ShotTabs(QWidget* dlg, const QString& prefix) {
    QTabWidget* tabs = TabStrip_Of(dlg);
    ASSERT_NE(tabs, nullptr);
    for (int i = 0; i < tabs->count(); ++i) {
        tabs->setCurrentIndex(i);
        test::Shot(dlg, QString("%1_%2.png").arg(prefix).arg(i));
    }
}

TEST_F(ShotsTest, EveryDialogAndTab) {
    ShotTabs(std::make_unique<FrmDef>().get(), "options_frmDef");
    ShotTabs(std::make_unique<FrmPropView>().get(), "options_frmPropView");
    Units = "Custom";
    FrmCUnit units;
    test::Shot(&units, "options_frmCUnit.png");
    FrmCases cases;
    test::Shot(&cases, "options_frmCases.png");
    gCaseSpec = "100;;120";
    FrmCaseInput input;
    test::Shot(&input, "options_frmCaseInput.png");
    gTitle.Company[0] = "Nolv Process Engineering";
    gTitle.Project[0] = "Cooling water network";
    FrmTitle title;
    test::Shot(&title, "options_frmTitle.png");
}

}  // namespace
}  // namespace nolv
