// Project title: fields cut or padded to their widths, trimmed on load; Cancel and Esc.
#include "datafile/data_file.h"
#include "options_test_support.h"
#include "ui/dialogs/options/frm_title.h"

namespace nolv {
namespace {

using test::Edit;

struct TitleTest : test::OptionsFixture {};

TEST_F(TitleTest, OkCutsOrPadsEachFieldToItsWidthAndReloadTrims) {
    const std::string sixty(60, 'x');
    struct Case {
        const char* box;
        std::string typed;
        const std::string* field;
        std::string stored;
    } cases[] = {
        {"txtComp_0", sixty, &gTitle.Company[0].str(), std::string(50, 'x')},
        {"txtProj_3", "  Unit 7", &gTitle.Project[3].str(), "  Unit 7" + std::string(42, ' ')},
        {"txtNum", "P-2026-000123X", &gTitle.Num.str(), "P-2026-00012"},
        {"txtDate", "", &gTitle.Date.str(), std::string(12, ' ')},
        {"txtEng", "Engineer 12345", &gTitle.Eng.str(), "Engineer 1"},
        {"txtRev", "B", &gTitle.Rev.str(), "B" + std::string(9, ' ')},
    };
    FrmTitle dlg;
    for (const Case& c : cases) Edit(&dlg, c.box)->setText(QString::fromStdString(c.typed));
    test::Click(&dlg, "cmdOK");
    for (const Case& c : cases) EXPECT_EQ(*c.field, c.stored) << c.box;

    FrmTitle again;
    EXPECT_EQ(Edit(&again, "txtComp_0")->text().size(), 50);
    EXPECT_EQ(Edit(&again, "txtProj_3")->text(), "Unit 7");
    EXPECT_EQ(Edit(&again, "txtDate")->text(), "");
}

TEST_F(TitleTest, CancelAndEscLeaveTheTitleBlock) {
    gTitle.Company[1] = "Acme";
    const std::string before = WriteDataText();
    for (bool esc : {false, true}) {
        FrmTitle dlg;
        dlg.show();
        EXPECT_EQ(Edit(&dlg, "txtComp_1")->text(), "Acme");
        Edit(&dlg, "txtComp_1")->setText("Other");
        if (esc)
            test::Key(Edit(&dlg, "txtComp_1"), Qt::Key_Escape);
        else
            test::Click(&dlg, "cmdCancel");
        EXPECT_FALSE(dlg.isVisible());
    }
    EXPECT_EQ(gTitle.Company[1].Trimmed(), "Acme");
    EXPECT_EQ(WriteDataText(), before);
}

// A title the project file's code page lacks a character of would be saved with "?": OK says
// which and names the box, and nothing of the title block is stored.
TEST_F(TitleTest, ATextTheProjectFileCannotHoldIsRefused) {
    gTitle.Eng = "JS";
    const std::string before = WriteDataText();
    FrmTitle dlg;
    dlg.show();
    Edit(&dlg, "txtComp_0")->setText("Acme");
    Edit(&dlg, "txtEng")->setText(QString::fromUtf8("\u5F20\u4F1F"));
    EXPECT_FALSE(dlg.cmdOK_Click());
    ASSERT_EQ(scripted.messages.size(), 1u);
    EXPECT_EQ(scripted.messages[0].text,
              "Invalid text entry (\u5F20\u4F1F not in the project file's character set, "
              "Windows-1252).\r\nField: Miscellaneous - Engineer");
    EXPECT_TRUE(dlg.isVisible());
    EXPECT_EQ(WriteDataText(), before);
    Edit(&dlg, "txtEng")->setText(QString::fromUtf8("J\u00F6rg"));
    EXPECT_TRUE(dlg.cmdOK_Click());
    EXPECT_EQ(gTitle.Eng.Trimmed(), "J\u00F6rg");
    EXPECT_EQ(gTitle.Company[0].Trimmed(), "Acme");
}

}  // namespace
}  // namespace nolv
