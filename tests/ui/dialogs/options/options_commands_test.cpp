// The commands that open the dialogs: guard, modified mark, follow-up; help, mail, component
// data; View > Results in the main window.
#include "ui/dialogs/options/options_commands.h"

#include <QAction>
#include <QFile>
#include <QMenuBar>
#include <QPushButton>
#include <QRegularExpression>
#include <QTabWidget>
#include <QTextDocument>

#include "options_test_support.h"
#include "shared/case_text.h"
#include "shared/files.h"
#include "ui/dialogs/options/frm_cases.h"
#include "ui/dialogs/options/frm_def.h"
#include "ui/dialogs/options/frm_prop_view.h"
#include "ui/dialogs/options/frm_title.h"
#include "ui/drawing/dwg_draw_op.h"
#include "ui/mainwindow/main_window.h"

namespace nolv {
namespace {

// Runs the menu commands that open dialogs, help and mail, and checks what they leave behind: the
// modified mark, the status panels, the number of redraws and the recorded messages. A command
// with a modal dialog does not return until the dialog closes, so a test registers its answer with
// OnModal before it starts the command. Later tests go through the main window's actions and
// menus, and the last fixture sends F1 to each dialog. The globals gDirty, gRunning and gTagMode
// steer the commands, so tests set them first and put the run flag and the tag mode back
// afterwards.
struct CommandsTest : test::OptionsFixture {
    int redraws = 0;
    // Counts calls instead of drawing. It is passed to each command as its follow-up, and loops
    // set the count to 0 before a new pass.
    Redraw redraw = [this] { ++redraws; };
};

// The host records status texts in order, so the last one for a panel is what that panel now
// shows. A panel that was never written gives an empty text.
std::string StatusOf(const ScriptedHost& h, int panel) {
    std::string last;
    for (const auto& [p, text] : h.status)
        if (p == panel) last = text;
    return last;
}

TEST_F(CommandsTest, CasesMarksModifiedRecountsAndRedrawsOnlyWithTags) {
    // The expected redraws follow the tag mode alone: "Input" with Cancel and "Result" with OK
    // both give 1, while an empty mode gives 0 with either button.
    struct Case {
        bool ok;
        const char* tagMode;
        int redraws;
    } cases[] = {{false, "", 0}, {true, "", 0}, {false, "Input", 1}, {true, "Result", 1}};
    for (const Case& c : cases) {
        gDirty = 0;
        gCaseNo = "1";
        gTagMode = c.tagMode;
        redraws = 0;
        scripted.status.clear();
        test::OnModal([&](QWidget* w) {
            test::Edit(w, "txtCases")->setText("2;1");
            test::Click(w, c.ok ? "cmdOK" : "cmdCancel");
        });
        OptionsCases_Command(redraw);
        // The project is marked as modified after Cancel as well, with -1 as the true value.
        EXPECT_EQ(gDirty, -1);
        EXPECT_EQ(gCaseNo, c.ok ? "2;1" : "1");
        EXPECT_EQ(StatusOf(scripted, 0), "Specified/Required = 0/0");
        // The panel is written again from gCaseNo, so after Cancel it shows the old list, "Case
        // 1".
        EXPECT_EQ(StatusOf(scripted, 2), c.ok ? "Case 2;1" : "Case 1");
        EXPECT_EQ(redraws, c.redraws) << c.tagMode;
    }
    gTagMode.clear();
}

TEST_F(CommandsTest, DialogCommandsDoNothingWhileARunIsActive) {
    // The guard is tested with -1 for a run in progress. The flag is global and is cleared again
    // at the end.
    gRunning = -1;
    gDirty = 0;
    for (auto command : {OptionsTitle_Command, OptionsCases_Command, OptionsDef_Command})
        command(redraw);  // a dialog would wait for an answer here
    HelpHelp_Command();
    EXPECT_EQ(gDirty, 0);
    EXPECT_EQ(redraws, 0);
    EXPECT_TRUE(scripted.opened.empty());
    gRunning = 0;
}

TEST_F(CommandsTest, TitleAndOptionsRedrawAfterCancelToo) {
    for (auto command : {OptionsTitle_Command, OptionsDef_Command}) {
        gDirty = 0;
        redraws = 0;
        // Registered anew for each command, before the call that would otherwise wait for an
        // answer. No tag mode is set in this test, yet each command redraws once, which the cases
        // command does only with tags.
        test::OnModal([](QWidget* w) { test::Click(w, "cmdCancel"); });
        command(redraw);
        EXPECT_EQ(gDirty, -1);
        EXPECT_EQ(redraws, 1);
    }
}

TEST_F(CommandsTest, HelpOpensTheShippedContentsAndEveryDialogHasItsPage) {
    // The path ends with a slash because "help/index.html" is simply put after it.
    gDirApp = NOLV_SOURCE_DIR "/data/";
    HelpHelp_Command();
    ASSERT_EQ(scripted.opened.size(), 1u);
    EXPECT_EQ(scripted.opened[0], FileUrl(NOLV_SOURCE_DIR "/data/help/index.html"));
    EXPECT_TRUE(scripted.messages.empty());
    for (const char* page : {"cases.html", "case_input.html", "options.html", "units.html",
                             "result_tags.html", "title.html"})
        EXPECT_TRUE(QFile::exists(QString::fromStdString(HelpPagePath(page)))) << page;

    // Failures name the help file.
    scripted.openResult = false;
    HelpHelp_Command();
    ASSERT_EQ(scripted.messages.size(), 1u);
    EXPECT_EQ(scripted.messages[0].text,
              "Error! No file associated.\r\n" NOLV_SOURCE_DIR "/data/help/index.html");
    // The opener is still set to fail, but the message changes to "not found", so a missing file
    // is noticed before any attempt to open it.
    gDirApp = "/nonexistent/";
    HelpHelp_Command();
    ASSERT_EQ(scripted.messages.size(), 2u);
    EXPECT_EQ(scripted.messages[1].text,
              "Error! Help file not found.\r\n/nonexistent/help/index.html");
}

TEST_F(CommandsTest, SupportStartsAMailAndNamesTheAddressEvenWhenItFails) {
    for (bool works : {true, false}) {
        std::vector<std::string> links;
        // Stands in for the desktop's mail program. It keeps the link and reports either success
        // or kLaunchNoProgram, which the message shows as 31.
        SetMailOpener([&](const std::string& link) {
            links.push_back(link);
            return DesktopLaunch{works, works ? 0 : kLaunchNoProgram};
        });
        scripted.messages.clear();
        HelpSupport_Command();
        ASSERT_EQ(links.size(), 1u);
        EXPECT_EQ(links[0],
                  std::string("mailto:") + kSupportMail + "?subject=Hydraulics%20Problem");
        // The address is written to the status panel in both passes, so the user can still read it
        // when no mail program starts.
        EXPECT_EQ(StatusOf(scripted, 3), std::string("Email ") + kSupportMail);
        EXPECT_EQ(scripted.messages.size(), works ? 0u : 1u);
        if (!works) {
            EXPECT_EQ(scripted.messages[0].text, "Error launching email program : 31");
        }
    }
}

TEST_F(CommandsTest, ComponentDataFollowsTheFlashMethod) {
    struct Case {
        const char* method;
        bool dialog;
        const char* message;
    } cases[] = {
        {"nolv", true, nullptr},
        {"Nolv", true, nullptr},
        {"HYSYS", false, "Error! Flash method does not support this operation."},
        {"", false, "Error! Flash method does not support this operation."},
        {"ppp", false, "The outside property library and its component editor are not installed."},
    };
    // The method name is compared without regard to case, so "nolv" and "Nolv" both open the
    // dialog. "HYSYS" and an empty method share one refusal, and "ppp" has its own.
    for (const Case& c : cases) {
        MethodFlash = c.method;
        int deselected = 0, shown = 0;
        scripted.messages.clear();
        ComponentData_Command([&] { ++deselected; }, [&] { ++shown; });
        // The selection is dropped for each method, the refused ones included.
        EXPECT_EQ(deselected, 1);
        EXPECT_EQ(shown, c.dialog ? 1 : 0) << c.method;
        ASSERT_EQ(scripted.messages.size(), c.message ? 1u : 0u) << c.method;
        if (c.message) {
            EXPECT_EQ(scripted.messages[0].text, c.message);
        }
    }
}

TEST_F(CommandsTest, MainWindowCommandsAreEnabledAndResultsTogglesTheTags) {
    MainWindow w;
    InstallOptionsCommands(w);
    for (const char* name : {"mnuOptionsTitle", "mnuOptionsCases", "mnuOptionsDef", "mnuViewResult",
                             "mnuHelpHelp", "mnuHelpSupport"})
        EXPECT_TRUE(w.Command(name)->isEnabled()) << name;

    QAction* results = w.Command("mnuViewResult");
    // What the tags were seen to hold, recorded before the choice of their lines changes.
    TagExtent seen;
    { TagExtentRecord record(seen, TagModeId("Result")); }
    bool shown = false;
    // Stands by for the dialog that switching the tags on opens; switching them off later has no
    // such answer ready.
    test::OnModal([&](QWidget* d) {
        shown = d->objectName() == "frmPropView";
        test::CheckBox(d, "chkDuty")->setChecked(true);
        test::Click(d, "cmdOK_0");
    });
    results->trigger();
    EXPECT_TRUE(shown);
    // One switch has to agree in three places: the menu's check mark, the tag mode and the toolbar
    // button.
    EXPECT_TRUE(results->isChecked());
    EXPECT_EQ(gTagMode, "Result");
    EXPECT_EQ(w.Toolbar_GetCheck(Bar::Toolbar, 8), 1);
    EXPECT_EQ(ViewDuty, -1);
    TagExtent now;
    { TagExtentRecord record(now, TagModeId("Result")); }
    EXPECT_NE(now.redraw, seen.redraw) << "the tags' extents outlive a change of their lines";

    results->trigger();  // off: no dialog, flags kept
    EXPECT_FALSE(results->isChecked());
    EXPECT_EQ(gTagMode, "");
    EXPECT_EQ(w.Toolbar_GetCheck(Bar::Toolbar, 8), 0);
    EXPECT_EQ(ViewDuty, -1);

    gRunning = -1;
    // Triggering a checkable action flips its check mark before the handler runs, so the refused
    // command has to take the mark off again.
    results->trigger();
    EXPECT_FALSE(results->isChecked());
    gRunning = 0;
    SetCaseSpecHook({});
}

// The Units page of the help says where the dialog is, and the way it names leads there: the
// menu, its command, the Options dialog's page and its button open the Units dialog.
TEST_F(CommandsTest, TheUnitsHelpPageNamesTheWayToTheDialog) {
    QFile file(NOLV_SOURCE_DIR "/data/help/units.html");
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    QTextDocument page;
    // Turned into plain text first, so that markup and escaped ">" signs inside the path do not
    // hide it from the pattern.
    page.setHtml(QString::fromUtf8(file.readAll()));
    const QRegularExpressionMatch way =
        QRegularExpression("(\\w+) > (\\w+) > (\\w+) > (\\w+)").match(page.toPlainText());
    ASSERT_TRUE(way.hasMatch()) << page.toPlainText().toStdString();
    EXPECT_EQ(way.captured(0), "Tools > Options > General > Units");
    // Menu and button texts carry an "&" before their shortcut letter, which the help page does
    // not have.
    const auto plain = [](QString t) { return t.remove('&'); };

    MainWindow w;
    InstallOptionsCommands(w);
    QAction* command = nullptr;
    // Follows the page's own words rather than object names: the first word picks the menu and the
    // second the command in it, so renaming either one without the page fails here.
    for (QAction* top : w.menuBar()->actions())
        if (plain(top->text()) == way.captured(1) && top->menu())
            for (QAction* a : top->menu()->actions())
                if (plain(a->text()) == way.captured(2)) command = a;
    ASSERT_NE(command, nullptr);
    QString opened;
    test::OnModal([&](QWidget* options) {
        auto* tabs = options->findChild<QTabWidget*>();
        ASSERT_NE(tabs, nullptr);
        QWidget* pageOf = nullptr;
        for (int i = 0; i < tabs->count(); ++i)
            if (tabs->tabText(i) == way.captured(3)) pageOf = tabs->widget(i);
        ASSERT_NE(pageOf, nullptr);
        QPushButton* button = nullptr;
        for (QPushButton* b : pageOf->findChildren<QPushButton*>())
            if (plain(b->text()) == way.captured(4)) button = b;
        ASSERT_NE(button, nullptr);
        // Registered inside the first answer and before the button is clicked, because the click
        // does not return until the inner dialog closes. Only then is the outer dialog cancelled.
        test::OnModal([&](QWidget* units) {
            opened = units->objectName();
            test::Click(units, "cmdCancel");
        });
        button->click();
        test::Click(options, "cmdCancel");
    });
    command->trigger();
    EXPECT_EQ(opened, "frmCUnit");
}

}  // namespace
}  // namespace nolv

namespace nolv {
namespace {

struct DialogHelpTest : test::OptionsFixture {};

TEST_F(DialogHelpTest, F1OpensTheDialogsOwnPage) {
    gDirApp = NOLV_SOURCE_DIR "/data/";
    struct Case {
        // Builds a new dialog for each row, which the loop then owns and deletes at the end of its
        // pass.
        std::function<QDialog*()> make;
        const char* page;
    } cases[] = {
        {[] { return new FrmTitle; }, "title.html"},
        {[] { return new FrmCases; }, "cases.html"},
        {[] { return new FrmDef; }, "options.html"},
        {[] { return new FrmPropView; }, "result_tags.html"},
    };
    for (const Case& c : cases) {
        std::unique_ptr<QDialog> dlg(c.make());
        dlg->show();
        scripted.opened.clear();
        test::Key(dlg.get(), Qt::Key_F1);
        ASSERT_EQ(scripted.opened.size(), 1u) << c.page;
        EXPECT_EQ(scripted.opened[0], FileUrl(HelpPagePath(c.page)));
        // Help must leave the dialog open, so that input already typed is not lost.
        EXPECT_TRUE(dlg->isVisible());
    }
}

}  // namespace
}  // namespace nolv
