/*
 * Triggers the database menu commands of a main window and checks by object name which dialogs
 * open, or which message comes instead. A modal dialog runs its own event loop and would block the
 * test, so a ModalCloser has to be alive before the first trigger: its timer fires inside that
 * loop, notes the dialog and rejects it, and control returns to the test. The run flag, the flash
 * method and the dirty flag are globals that the base fixture sets before each test.
 */
#include "ui/dialogs/databases/database_commands.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <QAction>
#include <QDialog>
#include <QTimer>

#include "ui/dialogs/databases/db_fixture.h"
#include "ui/mainwindow/main_window.h"

namespace nolv::test {
namespace {

using ::testing::ElementsAre;

// Closes (as Cancel) every modal dialog that opens while it lives, and records its name.
class ModalCloser {
  public:
    ModalCloser() {
        QObject::connect(&timer_, &QTimer::timeout, [this] {
            // With no modal widget, or one that is not a QDialog, the cast gives null and the tick
            // does nothing.
            if (auto* d = qobject_cast<QDialog*>(QApplication::activeModalWidget())) {
                opened.push_back(d->objectName().toStdString());
                d->reject();
            }
        });
        timer_.start(10);
    }
    std::vector<std::string> opened;

  private:
    QTimer timer_;
};

class DatabaseCommandsTest : public DbDialogTest {
  protected:
    void SetUp() override {
        DbDialogTest::SetUp();
        StandardPropa();
        // The base set-up has to run first: it empties and creates tmp_ and saves gPipeData, which
        // TearDown puts back.
        fs::copy_file(fs::path(NOLV_SOURCE_DIR) / "data/Lib/pipeid.lib", tmp_ / "pipeid.lib");
        PipeDB_Read();
    }
};

// The commands are enabled once installed; Components, Define Pseudo and Pipe Data do nothing
// during a run; closing a dialog with Cancel leaves the project unchanged and not dirty.
TEST_F(DatabaseCommandsTest, CommandsOpenTheirDialogsExceptDuringARun) {
    MainWindow w;
    const char* names[] = {"mnuOptionsKomp", "mnuProcessPseudo", "mnuOptionsPData",
                           "mnuOptionsProp"};
    for (const char* n : names) EXPECT_FALSE(w.Command(n)->isEnabled()) << n;
    InstallDatabaseCommands(w);
    for (const char* n : names) EXPECT_TRUE(w.Command(n)->isEnabled()) << n;

    ModalCloser closer;
    gRunning = -1;
    for (const char* n : names) w.Command(n)->trigger();
    EXPECT_THAT(closer.opened, ElementsAre("frmKData"));  // only showing, so allowed
    gRunning = 0;
    closer.opened.clear();
    for (const char* n : names) w.Command(n)->trigger();
    EXPECT_THAT(closer.opened, ElementsAre("frmKomp", "frmPseudo", "frmPData", "frmKData"));
    EXPECT_EQ(gDirty, 0);
}

TEST_F(DatabaseCommandsTest, ComponentDataNeedsTheOwnMethod) {
    ModalCloser closer;
    struct Case {
        const char* method;
        const char* message;  // "" when the dialog opens
    };
    // The lower-case "nolv" opens the dialog just as the fixture's "Nolv" does in the test above,
    // so these two spellings count as the same method.
    for (const Case& c :
         {Case{"nolv", ""}, Case{"Hysys", "Error! Flash method does not support this operation."},
          Case{"None", "Error! Flash method does not support this operation."},
          Case{"PPP",
               "Error! The property library of flash method PPP is not "
               "available."}}) {
        MethodFlash = c.method;
        host_.messages.clear();
        closer.opened.clear();
        mnuOptionsProp();
        if (*c.message) {
            EXPECT_THAT(host_.Texts(), ElementsAre(c.message)) << c.method;
            EXPECT_TRUE(closer.opened.empty()) << c.method;
        } else {
            EXPECT_TRUE(host_.messages.empty()) << c.method;
            EXPECT_THAT(closer.opened, ElementsAre("frmKData")) << c.method;
        }
    }
}

}  // namespace
}  // namespace nolv::test
