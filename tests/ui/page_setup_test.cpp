// The page-setup dialog: millimetres shown, twips stored, the warning, the defaults written,
// the limits of the boxes; and a screenshot.
#include "ui/mainwindow/page_setup.h"

#include <gtest/gtest.h>

#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "model/globals.h"
#include "model/new_project.h"
#include "platform/host.h"
#include "ui_test_support.h"

namespace nolv {
namespace {

namespace fs = std::filesystem;

struct PageSetupTest : ::testing::Test {
    void SetUp() override {
        test::App();
        NewProject();
        gDrawPage.Size = "A4 Landscape";
        gDrawPage.Width = 16837;
        gDrawPage.Height = 11905;
        gDrawPage.Margin = 720;
        RptPaperSize = "A4";
        RptPaperMargin = 680;
        RptFontSize = 8;
        folder = fs::temp_directory_path() / ("nolv_page_setup_" + std::to_string(::getpid()));
        fs::remove_all(folder);
        gDirIni = folder.string() + "/";
    }
    ScriptedHost sh;
    ScopedHost scope{sh};
    fs::path folder;
};

TEST_F(PageSetupTest, OpensWithTheSettingsInMillimetres) {
    PageSetupDialog d;
    EXPECT_EQ(d.windowTitle(), "Page Setup");
    EXPECT_EQ(d.cboDrawSize()->currentText(), "A4 Landscape");
    EXPECT_EQ(d.txtWidth()->text(), "296.99");
    EXPECT_EQ(d.txtHeight()->text(), "209.99");
    EXPECT_EQ(d.txtMargin()->text(), "12.7");
    EXPECT_FALSE(d.txtWidth()->isEnabled());
    EXPECT_FALSE(d.txtHeight()->isEnabled());
    EXPECT_EQ(d.cboPaperSize()->currentText(), "A4");
    EXPECT_EQ(d.cboFontSize()->currentText(), "8");
    EXPECT_EQ(d.txtPaperMargin()->text(), "11.99");
    QStringList sizes;
    for (int i = 0; i < d.cboDrawSize()->count(); ++i) sizes << d.cboDrawSize()->itemText(i);
    EXPECT_EQ(sizes,
              QStringList({"A4 Landscape", "A3 Landscape", "A2 Landscape", "Letter Landscape",
                           "11x17  Landscape", "17x22  Landscape", "Custom"}));
    test::Shot(&d, "page_setup.png");
    d.cboDrawSize()->setCurrentText("Custom");
    EXPECT_TRUE(d.txtWidth()->isEnabled());

    // An unknown size or font size: no selection, boxes open, the font size kept on OK.
    gDrawPage.Size = "B5";
    RptFontSize = 12;
    PageSetupDialog odd;
    EXPECT_EQ(odd.cboDrawSize()->currentIndex(), -1);
    EXPECT_TRUE(odd.txtWidth()->isEnabled());
    EXPECT_EQ(odd.cboFontSize()->currentIndex(), -1);
    odd.cmdOK(0)->click();
    EXPECT_EQ(RptFontSize, 12);
}

TEST_F(PageSetupTest, OkStoresTwipsAndWarnsAboutMarginsThatDoNotFit) {
    struct Case {
        const char* name;
        const char* size;
        const char* width;
        const char* height;
        const char* margin;
        const char* paperMargin;
        float wantW, wantH, wantMargin;
        int32_t wantPaperMargin;
        bool warns;
    };
    const Case cases[] = {
        {"custom 500 x 300", "Custom", "500", "300", "12.7", "12", 28346.46f, 17007.87f, 720, 680,
         false},
        {"letter ignores the boxes", "Letter Landscape", "500", "300", "12.7", "12", 15840, 12240,
         720, 680, false},
        {"margin of 0.5 mm", "A4 Landscape", "", "", "0.5", "12", 16837, 11905, 28.35f, 680, true},
        {"margin of 100 mm on A4", "A4 Landscape", "", "", "100", "12", 16837, 11905, 5669.29f, 680,
         true},
        {"report margin below 1 mm", "A4 Landscape", "", "", "12.7", "0.5", 16837, 11905, 720, 28,
         true},
        {"report margin beyond the setting's range is limited", "A4 Landscape", "", "", "12.7",
         "99999", 16837, 11905, 720, 32712, false},
        {"grouped thousands", "Custom", "1,500", "300", "12.7", "12", 85039.37f, 17007.87f, 720,
         680, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SetUp();
        sh.messages.clear();
        PageSetupDialog d;
        d.cboDrawSize()->setCurrentText(c.size);
        d.txtWidth()->setText(c.width);
        d.txtHeight()->setText(c.height);
        d.txtMargin()->setText(c.margin);
        d.txtPaperMargin()->setText(c.paperMargin);
        d.cmdOK(0)->click();
        EXPECT_EQ(d.result(), QDialog::Accepted);
        EXPECT_EQ(gDrawPage.Size, c.size);
        EXPECT_NEAR(gDrawPage.Width, c.wantW, 0.01);
        EXPECT_NEAR(gDrawPage.Height, c.wantH, 0.01);
        EXPECT_NEAR(gDrawPage.Margin, c.wantMargin, 0.01);
        EXPECT_EQ(RptPaperMargin, c.wantPaperMargin);
        EXPECT_EQ(sh.messages.size(), c.warns ? 1u : 0u);
        if (c.warns) {
            EXPECT_EQ(sh.messages[0].text, "Warning! Sizes less than 1 mm or margins.");
        }
        EXPECT_FALSE(fs::exists(folder / "Nolv.ini")) << "OK writes no defaults";
    }
}

// What is typed stays as typed until OK reads it; a text that is no number (a decimal comma
// among them) or an empty size keeps the dialog open with nothing stored.
TEST_F(PageSetupTest, UnreadableOrEmptyBoxesKeepTheDialogOpenAndChangeNothing) {
    const std::string warning = "Warning! Sizes less than 1 mm or margins.";
    const std::string margins = "\r\nField: Drawing (on screen) - Margins";
    const std::string paper = "\r\nField: Report - Paper margins";
    struct Case {
        const char* box;
        const char* typed;
        std::string message;  // the message box: the message and the box it names
    } cases[] = {
        {"txtMargin", "1,5", "Error during input checking. Invalid input= 1,5 ." + margins},
        {"txtPaperMargin", "0,5", "Error during input checking. Invalid input= 0,5 ." + paper},
        {"txtWidth", "296,99",
         "Error during input checking. Invalid input= 296,99 .\r\nField: Drawing (on screen) - "
         "Width"},
        {"txtHeight", "12abc",
         "Error during input checking. Invalid input= 12abc .\r\nField: Drawing (on screen) - "
         "Height"},
        {"txtMargin", "", warning + margins},
        {"txtPaperMargin", " ", warning + paper},
        {"txtWidth", "", warning + "\r\nField: Drawing (on screen) - Width"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.box) + " [" + c.typed + "]");
        SetUp();
        sh.messages.clear();
        gDirty = 0;
        const DrawPageRec before = gDrawPage;
        PageSetupDialog d;
        d.show();
        d.cboDrawSize()->setCurrentText("Custom");
        auto* box = d.findChild<QLineEdit*>(c.box);
        box->clear();
        QTest::keyClicks(box, c.typed);
        EXPECT_EQ(box->text().toStdString(), c.typed);
        d.cmdOK(0)->click();
        EXPECT_TRUE(d.isVisible());
        ASSERT_EQ(sh.messages.size(), 1u);
        EXPECT_EQ(sh.messages[0].text, c.message);
        EXPECT_EQ(gDrawPage.Size, before.Size);
        EXPECT_EQ(gDrawPage.Width, before.Width);
        EXPECT_EQ(gDrawPage.Margin, before.Margin);
        EXPECT_EQ(RptPaperMargin, 680);
        EXPECT_EQ(gDirty, 0);
    }
}

// The settings are saved with the project: a change marks it modified, so closing asks to
// save it; a named size shows its own width and height at once.
TEST_F(PageSetupTest, AChangeMarksTheProjectModifiedAndASizeShowsItsDimensions) {
    gDirty = 0;
    {
        PageSetupDialog d;
        d.cmdOK(0)->click();
        EXPECT_EQ(gDirty, 0) << "nothing changed";
    }
    PageSetupDialog d;
    d.cboDrawSize()->setCurrentText("A3 Landscape");
    EXPECT_EQ(d.txtWidth()->text(), "420.0");
    EXPECT_EQ(d.txtHeight()->text(), "296.99");
    d.cboDrawSize()->setCurrentText("Custom");
    EXPECT_EQ(d.txtWidth()->text(), "420.0") << "Custom keeps the numbers shown";
    d.cboDrawSize()->setCurrentText("A3 Landscape");
    d.cmdOK(0)->click();
    EXPECT_EQ(gDrawPage.Size, "A3 Landscape");
    EXPECT_EQ(gDrawPage.Width, 23811);
    EXPECT_EQ(gDirty, kTrue);

    gDirty = 0;
    PageSetupDialog font;
    font.cboFontSize()->setCurrentText("10");
    font.cmdOK(0)->click();
    EXPECT_EQ(RptFontSize, 10);
    EXPECT_EQ(gDirty, kTrue);
}

TEST_F(PageSetupTest, SetAsDefaultWritesTheFiveKeysAndEscChangesNothing) {
    {
        PageSetupDialog d;
        d.cboDrawSize()->setCurrentText("Custom");
        d.txtWidth()->setText("500");
        d.txtHeight()->setText("300");
        d.cboFontSize()->setCurrentText("10");
        d.cboPaperSize()->setCurrentText("Letter");
        d.cmdOK(1)->click();
    }
    std::ifstream f(folder / "Nolv.ini");
    std::stringstream s;
    s << f.rdbuf();
    const std::string ini = s.str();
    for (const char* key : {"DrawSize=Custom", "DrawMargin=720", "RptPaperSize=Letter",
                            "RptPaperMargin=680", "RptFontSize=10"})
        EXPECT_NE(ini.find(key), std::string::npos) << key << "\n" << ini;
    EXPECT_EQ(ini.find("28346"), std::string::npos) << "a custom size is no default";

    const DrawPageRec before = gDrawPage;
    PageSetupDialog d;
    d.show();
    d.txtMargin()->setText("50");
    d.cboDrawSize()->setCurrentText("A2 Landscape");
    test::Key(&d, Qt::Key_Escape);
    EXPECT_EQ(d.result(), QDialog::Rejected);
    EXPECT_EQ(gDrawPage.Size, before.Size);
    EXPECT_EQ(gDrawPage.Margin, before.Margin);
}

}  // namespace
}  // namespace nolv
