// Case management: the run-list rule, the stores of OK, Cancel and Esc, double-click editing.
#include <QMouseEvent>

#include "datafile/data_file.h"
#include "options_test_support.h"
#include "shared/case_text.h"
#include "ui/dialogs/options/frm_cases.h"

namespace nolv {
namespace {

using test::Edit;
using test::HelpText;

// Drives the case dialog through its widgets and compares the project's globals before and after,
// with the run-list rule first tested alone from a table. A dialog test types into the boxes,
// presses a button or a key, then reads the dialog's result, the help line, the recorded message
// boxes and gCaseNo, gCaseDsc and gCaseRpt. Where input is refused, the whole data text is
// sometimes compared too, so that a stray store elsewhere would show. Several tests assert "1",
// "NORMAL;RATED;MINIMUM" and "0;1;1" without setting them, so they depend on the fixture starting
// from those values.
struct CasesTest : test::OptionsFixture {};

// A blank list becomes "1"; otherwise the text is split at semicolons and a single bad entry
// refuses the whole list. An accepted list loses only its outer spaces: " 1;3 " gives "1;3", while
// "1; 3" keeps the space inside. A comma never separates, so "1,5;2" is refused for the entry
// "1,5".
TEST(RunListRule, EmptyGivesOneAndEveryEntryMustBeACaseNumber) {
    struct Case {
        const char* typed;
        bool ok;
        const char* stored;  // or the refused entry
    } cases[] = {
        {"", true, "1"},
        {"   ", true, "1"},
        {"x", false, "x"},
        {";2", false, ""},
        {"0;2", false, "0"},
        {"0", false, "0"},
        {"0,5", false, "0,5"},
        {"1,5;2", false, "1,5"},
        {"2,000", false, "2,000"},
        {"2;1", true, "2;1"},
        {" 1;3 ", true, "1;3"},
        {"4", true, "4"},
        {"1; 3", true, "1; 3"},
        {"1;x", false, "x"},
        {"-1;2", false, "-1"},
        {"1;;2", false, ""},
        {"1;2.5", false, "2.5"},
        {"1;40000", false, "40000"},
        {"99999999999999999999999999999999999999999999999999999999999999999999999999999999"
         "99999999999999999999999999999999999999999999999999999999999999999999999999999999"
         "99999999999999999999999999999999999999999999999999999999999999999999999999999999"
         "99999999999999999999999999999999999999999999999999999999999999999999999999999999",
         false,
         "99999999999999999999999999999999999999999999999999999999999999999999999999999999"
         "99999999999999999999999999999999999999999999999999999999999999999999999999999999"
         "99999999999999999999999999999999999999999999999999999999999999999999999999999999"
         "99999999999999999999999999999999999999999999999999999999999999999999999999999999"},
    };
    for (const Case& c : cases) {
        const RunList r = RunListRule(c.typed);
        EXPECT_EQ(r.ok, c.ok) << c.typed;
        // The ok flag needs its own check above, because the refused entry can itself be empty:
        // ";2" and "1;;2" both give "".
        EXPECT_EQ(c.ok ? r.value : r.badEntry, c.stored) << c.typed;
    }
}

TEST_F(CasesTest, LoadShowsTheTrimmedGlobals) {
    gCaseNo = " 2;1 ";
    gCaseDsc = "NORMAL;RATED ";
    gCaseRpt = "0;1";
    // The globals must be set before this line, since the dialog fills its boxes while it is
    // built; it is never shown here.
    FrmCases dlg;
    EXPECT_EQ(Edit(&dlg, "txtCases")->text(), "2;1");
    EXPECT_EQ(Edit(&dlg, "txtCaseDsc")->text(), "NORMAL;RATED");
    EXPECT_EQ(Edit(&dlg, "txtCaseRpt")->text(), "0;1");
    EXPECT_EQ(HelpText(&dlg), "");
}

TEST_F(CasesTest, OkStoresTheThreeTextsTrimmed) {
    FrmCases dlg;
    Edit(&dlg, "txtCases")->setText(" 3;1 ");
    // A blank description is allowed and stored as empty, unlike a blank run list, which becomes
    // "1".
    Edit(&dlg, "txtCaseDsc")->setText("  ");
    Edit(&dlg, "txtCaseRpt")->setText(" -1;0;1 ");
    test::Click(&dlg, "cmdOK");
    EXPECT_EQ(dlg.result(), QDialog::Accepted);
    EXPECT_EQ(gCaseNo, "3;1");
    EXPECT_EQ(gCaseDsc, "");
    EXPECT_EQ(gCaseRpt, "-1;0;1");
}

TEST_F(CasesTest, EnterInAnyBoxIsOk) {
    for (const char* box : {"txtCases", "txtCaseDsc", "txtCaseRpt"}) {
        SCOPED_TRACE(box);
        // Put back on each pass, because the pass before stored "2;1" and the last check would
        // then hold even if Enter stored nothing.
        gCaseNo = "1";
        FrmCases dlg;
        dlg.show();
        Edit(&dlg, "txtCases")->setText("2;1");
        test::Key(Edit(&dlg, box), Qt::Key_Return);
        EXPECT_EQ(dlg.result(), QDialog::Accepted);
        EXPECT_FALSE(dlg.isVisible());
        EXPECT_EQ(gCaseNo, "2;1");
    }
}

TEST_F(CasesTest, RefusedRunListShowsTheEntryAndStoresNothing) {
    const std::string before = WriteDataText();
    const std::pair<const char*, const char*> cases[] = {
        {"1;x", "x"}, {"-1;2", "-1"}, {"0,5", "0,5"}, {"0;2", "0"}, {"abc", "abc"}};
    for (const auto& [typed, entry] : cases) {
        // The list of messages grows over the passes, so it is emptied to let each one count
        // exactly one box.
        scripted.messages.clear();
        FrmCases dlg;
        dlg.show();
        Edit(&dlg, "txtCases")->setText(typed);
        // A valid description goes along with the bad run list, to show that OK does not store the
        // good half of the input.
        Edit(&dlg, "txtCaseDsc")->setText("A;B");
        test::Click(&dlg, "cmdOK");
        const std::string msg = std::string("Error! Invalid case number: ") + entry;
        EXPECT_EQ(HelpText(&dlg).toStdString(), msg);
        ASSERT_EQ(scripted.messages.size(), 1u);
        EXPECT_EQ(scripted.messages[0].text, msg);
        EXPECT_EQ(dlg.result(), QDialog::Rejected);
        EXPECT_TRUE(dlg.isVisible());  // still open
    }
    // Checked once after the loop, because a store by any of the five refused passes would still
    // be visible here.
    EXPECT_EQ(gCaseNo, "1");
    EXPECT_EQ(gCaseDsc, "NORMAL;RATED;MINIMUM");
    EXPECT_EQ(WriteDataText(), before);
}

// A case description the project file's code page cannot hold is refused, naming the box.
TEST_F(CasesTest, ADescriptionTheProjectFileCannotHoldIsRefused) {
    const std::string before = WriteDataText();
    FrmCases dlg;
    dlg.show();
    // The run list is valid, so the refusal can come only from the description.
    Edit(&dlg, "txtCases")->setText("2");
    Edit(&dlg, "txtCaseDsc")->setText(QString::fromUtf8("NORMAL;\u6CF5 B"));
    test::Click(&dlg, "cmdOK");
    const std::string msg =
        "Invalid text entry (\u6CF5 not in the project file's character set, Windows-1252).";
    EXPECT_EQ(HelpText(&dlg).toStdString(), msg);
    ASSERT_EQ(scripted.messages.size(), 1u);
    EXPECT_EQ(test::Unnamed(scripted.messages[0].text), msg);
    EXPECT_TRUE(dlg.isVisible());
    EXPECT_EQ(WriteDataText(), before);
}

// A report code the report would read as another code is refused, naming the entry and the
// box; codes as the report reads them are stored.
TEST_F(CasesTest, ReportCodesAreTakenAsTypedOrRefused) {
    // An entry of nullptr marks a text that is accepted. The codes reach from -32768 to 32767, and
    // one step beyond at either end is refused. An empty entry between two semicolons passes here,
    // though the run list refuses one.
    const std::pair<const char*, const char*> cases[] = {
        {"abc", "abc"},        {"0;1.5", "1.5"}, {"N", "N"},     {"1;32768", "32768"},
        {"-32769", "-32769"},  {"1,0", "1,0"},   {"0;x;1", "x"}, {"-32768;;+3;32767", nullptr},
        {" -1;0;1 ", nullptr},
    };
    // The accepted rows have to stay last: they store "2" in gCaseNo, which is not put back
    // between passes, and a refused row after them would fail its check for "1".
    for (const auto& [typed, entry] : cases) {
        SCOPED_TRACE(typed);
        gCaseRpt = "0;1;1";
        scripted.messages.clear();
        FrmCases dlg;
        dlg.show();
        Edit(&dlg, "txtCases")->setText("2");
        Edit(&dlg, "txtCaseRpt")->setText(typed);
        test::Click(&dlg, "cmdOK");
        if (!entry) {
            EXPECT_EQ(dlg.result(), QDialog::Accepted);
            // Only the outer spaces go; "-32768;;+3;32767" is stored with its empty entry and its
            // plus sign.
            EXPECT_EQ(gCaseRpt, QString(typed).trimmed().toStdString());
            EXPECT_EQ(gCaseNo, "2");
            continue;
        }
        const std::string msg = std::string("Error! Invalid case report code: ") + entry;
        EXPECT_EQ(HelpText(&dlg).toStdString(), msg);
        ASSERT_EQ(scripted.messages.size(), 1u);
        EXPECT_EQ(scripted.messages[0].text, msg + "\r\nField: Case Reporting");
        EXPECT_TRUE(dlg.isVisible());
        EXPECT_EQ(gCaseRpt, "0;1;1");
        // The valid run list "2" is not stored either, so the report codes have to be checked
        // before the first store.
        EXPECT_EQ(gCaseNo, "1");
    }
}

TEST_F(CasesTest, CancelAndEscStoreNothing) {
    for (bool esc : {false, true}) {
        FrmCases dlg;
        dlg.show();
        Edit(&dlg, "txtCases")->setText("5");
        Edit(&dlg, "txtCaseRpt")->setText("1");
        if (esc)
            test::Key(Edit(&dlg, "txtCases"), Qt::Key_Escape);
        else
            test::Click(&dlg, "cmdCancel");
        EXPECT_EQ(dlg.result(), QDialog::Rejected);
        EXPECT_FALSE(dlg.isVisible());
        EXPECT_EQ(gCaseNo, "1");
        EXPECT_EQ(gCaseRpt, "0;1;1");
    }
}

TEST_F(CasesTest, FocusHintsGoIntoTheHelpLine) {
    FrmCases dlg;
    dlg.show();
    // Qt gives keyboard focus only within the active window, and the events must be processed
    // before the hint can be read.
    QApplication::setActiveWindow(&dlg);
    Edit(&dlg, "txtCaseRpt")->setFocus();
    QApplication::processEvents();
    EXPECT_EQ(HelpText(&dlg), "Case reporting -1=none,0=full,1=profile,etc. Separate with ;");
    Edit(&dlg, "txtCases")->setFocus();
    QApplication::processEvents();
    EXPECT_EQ(HelpText(&dlg), "Enter cases to run (1 st displayed). Separated with ;");
}

TEST_F(CasesTest, DoubleClickRunsTheCaseEditorOnTheBox) {
    int opened = 0;
    // Takes the place of the case editor. gCaseSpec carries the text both ways: the box's "  A;B
    // " arrives trimmed as "A;B", the hook makes it "A;B;9", and that is written back to the box.
    auto prev = SetCaseSpecHook([&] {
        ++opened;
        gCaseSpec += ";9";
    });
    FrmCases dlg;
    QLineEdit* box = Edit(&dlg, "txtCaseDsc");
    box->setText("  A;B  ");
    QMouseEvent dbl(QEvent::MouseButtonDblClick, QPointF(5, 5), QPointF(5, 5), Qt::LeftButton,
                    Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(box, &dbl);
    EXPECT_EQ(opened, 1);
    EXPECT_EQ(box->text(), "A;B;9");
    // Cancel afterwards leaves the global as it was.
    test::Click(&dlg, "cmdCancel");
    EXPECT_EQ(gCaseDsc, "NORMAL;RATED;MINIMUM");
    // The hook refers to a local counter, so it must not outlive this test.
    SetCaseSpecHook(prev);
}

}  // namespace
}  // namespace nolv
