// The desktop host: message boxes, the run-log window, documents, caption, status and place.
#include "ui/mainwindow/qt_host.h"

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <fstream>

#include "model/globals.h"
#include "shared/run_log.h"
#include "ui/mainwindow/main_window.h"
#include "ui/shared/run_log_window.h"
#include "ui/shared/twips.h"
#include "ui_test_support.h"

namespace nolv {
namespace {

struct QtHostTest : ::testing::Test {
    void SetUp() override {
        test::App();
        gDrawPage.Width = 16838;
        gDrawPage.Height = 11906;
        w = std::make_unique<MainWindow>();
        w->resize(900, 650);
        w->show();
        h.SetMainWindow(w.get());
    }
    std::unique_ptr<MainWindow> w;
    QtHost h;
};

TEST_F(QtHostTest, MessageBoxShowsTextTitleButtonsAndReturnsTheChoice) {
    struct Case {
        MsgButtons buttons;
        QMessageBox::StandardButton press;  // NoButton: closed with Esc
        MsgAnswer answer;
    };
    const Case cases[] = {
        {MsgButtons::OK, QMessageBox::Ok, MsgAnswer::OK},
        {MsgButtons::YesNo, QMessageBox::No, MsgAnswer::No},
        {MsgButtons::YesNoCancel, QMessageBox::Yes, MsgAnswer::Yes},
        {MsgButtons::YesNoCancel, QMessageBox::NoButton, MsgAnswer::Cancel},
        {MsgButtons::RetryCancel, QMessageBox::Retry, MsgAnswer::Retry},
        {MsgButtons::AbortRetryIgnore, QMessageBox::Ignore, MsgAnswer::Ignore},
    };
    for (const Case& c : cases) {
        QString title, text;
        int buttons = 0;
        test::OnModal([&](QWidget* m) {
            auto* box = qobject_cast<QMessageBox*>(m);
            ASSERT_TRUE(box);
            title = box->windowTitle();
            text = box->text();
            buttons = int(box->buttons().size());
            if (c.press == QMessageBox::NoButton)
                test::Key(box, Qt::Key_Escape);
            else
                box->button(c.press)->click();
        });
        EXPECT_EQ(
            h.MsgBox("Save changes before closing ?\r\nNow", c.buttons, MsgIcon::Exclamation, {}),
            c.answer);
        EXPECT_EQ(title.toStdString(), kAppTitle);
        EXPECT_EQ(text.toStdString(), "Save changes before closing ?\nNow");
        EXPECT_GE(buttons, 1);
    }
}

TEST_F(QtHostTest, RunLogWindowShowsCaptionAndTextAndClosesWithEsc) {
    QString caption, shown, font;
    QSize size;
    bool runLogWindow = false, closed = false;
    // Whatever the window shows, Esc is pressed: a failed check never leaves it waiting.
    test::OnModal([&](QWidget* m) {
        if (auto* win = qobject_cast<RunLogWindow*>(m)) {
            runLogWindow = true;
            caption = win->windowTitle();
            shown = win->txtRunLog()->toPlainText();
            font = win->txtRunLog()->font().family();
            size = win->size();
            test::Shot(win, "run_log_window.png");
        }
        test::Key(m, Qt::Key_Escape);
        closed = !m->isVisible();
        if (auto* d = qobject_cast<QDialog*>(m); d && !closed) d->reject();
    });
    h.ShowRunLogWindow(
        "Runlog - Problem solution NOT reached.",
        "RunLog.\r\nCase 1 NORMAL\r\nError! In Hydr_Sim = 11 : Division by zero\r\n");
    ASSERT_TRUE(runLogWindow);
    EXPECT_TRUE(closed) << "Esc left the run-log window open";
    EXPECT_EQ(caption.toStdString(), "Runlog - Problem solution NOT reached.");
    EXPECT_EQ(shown.toStdString(),
              "RunLog.\nCase 1 NORMAL\nError! In Hydr_Sim = 11 : Division by zero\n");
    EXPECT_EQ(font.toStdString(), "Liberation Mono");
    EXPECT_EQ(size, QSize(TwipsToPixelsX(7095), TwipsToPixelsY(3675)));
}

TEST_F(QtHostTest, ALongRunLogShowsItsEndUnderTheCutLine) {
    std::string text = "RunLog.\r\n";
    for (int i = 0; i < 1000; ++i)
        text += "Iteration " + std::to_string(i) + " residual 1.0E-3\r\n";
    text += "Problem solution NOT reached.\r\n";
    QString shown;
    test::OnModal([&](QWidget* m) {
        auto* win = qobject_cast<RunLogWindow*>(m);
        ASSERT_TRUE(win);
        shown = win->txtRunLog()->toPlainText();
        win->cmdOK()->click();
    });
    h.ShowRunLogWindow("Runlog", text);
    EXPECT_TRUE(shown.startsWith(QString(kRunLogCutLine) + "\n"));
    EXPECT_TRUE(shown.endsWith("Problem solution NOT reached.\n"));
    EXPECT_LE(shown.size(), qsizetype(kRunLogWindowLimit));
}

TEST_F(QtHostTest, OnlyExistingLocalFilesOpenAsDocuments) {
    QTemporaryDir dir;
    const char* refused[] = {"https://example.com/report.rtf", "file:///no/such/file.rtf",
                             "not a url", "javascript:alert(1)"};
    // Refused at once: nothing starts, and the verdict comes before the call returns.
    auto opens = [&](const std::string& url) {
        int verdicts = 0;
        bool opened = true;
        h.OpenUrl(url, [&](bool o) {
            ++verdicts;
            opened = o;
        });
        EXPECT_EQ(verdicts, 1) << url;
        return opened;
    };
    for (const char* url : refused) EXPECT_FALSE(opens(url)) << url;
    // A folder is not a document.
    EXPECT_FALSE(opens(QUrl::fromLocalFile(dir.path()).toString().toStdString()));
}

TEST_F(QtHostTest, CaptionStatusAndBusyReachTheMainWindow) {
    EXPECT_TRUE(h.SetCaption("NOLV - [a b.hnx]"));
    EXPECT_EQ(w->windowTitle().toStdString(), "NOLV - [a b.hnx]");
    h.StatusbarText(0, "Specified/Required = 4/4");
    EXPECT_EQ(h.StatusbarGet(0), "Specified/Required = 4/4");
    EXPECT_EQ(w->StatusbarGet(0).toStdString(), "Specified/Required = 4/4");
    h.SetBusy(true);
    ASSERT_TRUE(QApplication::overrideCursor());
    EXPECT_EQ(QApplication::overrideCursor()->shape(), Qt::WaitCursor);
    h.SetBusy(false);
    h.SetBusy(false);  // one more off than on: nothing left to restore, no fault
    EXPECT_FALSE(QApplication::overrideCursor());
    QtHost none;
    EXPECT_FALSE(none.SetCaption("x"));
    EXPECT_FALSE(none.GetWindowPlacement());
}

TEST_F(QtHostTest, WindowPlacementRoundTripsInTwipsAndOffScreenPlacesMove) {
    WindowPlacement p;
    p.left = 1500;
    p.top = 1200;
    p.width = 12000;
    p.height = 9000;
    ASSERT_TRUE(h.SetWindowPlacement(p));
    auto back = h.GetWindowPlacement();
    ASSERT_TRUE(back);
    EXPECT_EQ(back->state, 0);
    EXPECT_NEAR(back->left, 1500, 15);
    EXPECT_NEAR(back->top, 1200, 15);
    EXPECT_NEAR(back->width, 12000, 15);
    EXPECT_NEAR(back->height, 9000, 15);

    p.left = 400000;  // a screen that is no longer there
    ASSERT_TRUE(h.SetWindowPlacement(p));
    back = h.GetWindowPlacement();
    EXPECT_NEAR(back->left, 250, 15);
    EXPECT_NEAR(back->top, 250, 15);
    const QRect screen = QGuiApplication::primaryScreen()->geometry();
    EXPECT_NEAR(back->width, PixelsToTwipsX(screen.width()) - 1000, 15);
}

}  // namespace
}  // namespace nolv
