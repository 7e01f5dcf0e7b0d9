// The start-up splash: version and OK only after the load, and each way of dismissing it.
#include "ui/mainwindow/intro_splash.h"

#include <gtest/gtest.h>

#include <QLabel>
#include <QPushButton>

#include "ui_test_support.h"

namespace nolv {
namespace {

TEST(IntroSplash, OkOnlyAfterTheLoadAndEachDismissalShowsTheMainWindowOnce) {
    test::App();
    enum class How { OK, Esc, CloseBox };
    for (How how : {How::OK, How::Esc, How::CloseBox}) {
        SCOPED_TRACE(int(how));
        IntroSplash splash;
        int dismissed = 0;
        QObject::connect(&splash, &IntroSplash::Dismissed, [&] { ++dismissed; });
        bool okDuringLoad = true;
        QString versionDuringLoad;
        int shown = 0;
        bool visibleWhenShown = false;
        splash.Load(
            [&] {
                EXPECT_EQ(shown, 1) << "the splash is on screen before the load";
                okDuringLoad = splash.cmdOK()->isEnabled();
                versionDuringLoad = splash.lblVer()->text();
                // Nothing dismisses it while the main window loads.
                test::Key(&splash, Qt::Key_Escape);
                splash.close();
            },
            [&] {
                ++shown;
                visibleWhenShown = splash.isVisible();
            });
        EXPECT_TRUE(visibleWhenShown);
        EXPECT_FALSE(okDuringLoad);
        EXPECT_EQ(versionDuringLoad, "-");
        EXPECT_EQ(dismissed, 0);
        EXPECT_TRUE(splash.isVisible());
        EXPECT_EQ(splash.lblVer()->text(), "3.6");
        EXPECT_TRUE(splash.cmdOK()->isEnabled());
        if (how == How::OK) test::Shot(&splash, "intro_splash.png");
        switch (how) {
            case How::OK:
                splash.cmdOK()->click();
                break;
            case How::Esc:
                test::Key(&splash, Qt::Key_Escape);
                break;
            case How::CloseBox:
                splash.close();
                break;
        }
        EXPECT_EQ(dismissed, 1);
        EXPECT_FALSE(splash.isVisible());
        splash.close();
        EXPECT_EQ(dismissed, 1);
    }
}

}  // namespace
}  // namespace nolv
