// Window helpers: placement on screens, tab pages, combo search, file filters, the print
// dialog and the desktop association of project files.
#include <gtest/gtest.h>

#include <QComboBox>
#include <QDialog>
#include <QPlainTextEdit>
#include <QPrinter>
#include <QScrollBar>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTextBlock>
#include <QTextLayout>
#include <QVBoxLayout>
#include <cstdlib>
#include <fstream>
#include <sstream>

#include "platform/host.h"
#include "ui/shared/app_icons.h"
#include "ui/shared/center_form.h"
#include "ui/shared/file_associate.h"
#include "ui/shared/file_dialogs.h"
#include "ui/shared/run_log_window.h"
#include "ui/shared/tab_strip.h"
#include "ui/shared/twips.h"
#include "ui_test_support.h"

namespace nolv {
namespace {

// Two screens side by side; the right one has a 60-pixel panel on its left edge.
ScreenLayout TwoScreens() {
    ScreenLayout s;
    s.geometry = {QRect(0, 0, 1920, 1080), QRect(1920, 0, 1280, 1024)};
    s.available = {QRect(0, 0, 1920, 1040), QRect(1980, 0, 1220, 1024)};
    s.primary = 0;
    return s;
}

TEST(CenterForm, CentresOnTheScreenWithTheLargerPartOfTheOwner) {
    test::App();
    struct Case {
        QRect owner;
        QPoint at;  // expected top-left of a 400 x 300 form
    };
    const Case cases[] = {
        {QRect(100, 100, 800, 600), QPoint(760, 370)},     // on the primary: its work area
        {QRect(1500, 100, 1000, 600), QPoint(2390, 362)},  // more on the right screen
        {QRect(1300, 100, 1000, 600), QPoint(760, 370)},   // more on the left one
        {QRect(5000, 5000, 800, 600), QPoint(760, 390)},   // off every screen: the primary
        {QRect(-900, 200, 1000, 600), QPoint(760, 370)},   // half off the left edge
    };
    for (const Case& c : cases) {
        QWidget owner;
        owner.setGeometry(c.owner);
        QWidget form;
        form.resize(400, 300);
        EXPECT_TRUE(CenterForm(&form, &owner, TwoScreens()));
        EXPECT_EQ(form.pos(), c.at) << c.owner.x();
    }
    QWidget form;
    EXPECT_FALSE(CenterForm(&form, nullptr, TwoScreens()));  // nothing to centre on
}

// A dialog whose size comes from its layout: 300 x 500 of contents.
struct LaidOutForm : QDialog {
    explicit LaidOutForm(int height = 500) {
        auto* box = new QWidget;
        box->setFixedSize(300, height);
        auto* lay = new QVBoxLayout(this);
        lay->setContentsMargins(0, 0, 0, 0);
        lay->addWidget(box);
    }
};

TEST(CenterForm, CentresTheSizeAFormShowsWithAndKeepsTallFormsReachable) {
    test::App();
    QWidget owner;
    owner.setGeometry(100, 100, 800, 600);  // on the primary: work area 1920 x 1040
    struct Case {
        int height;
        QPoint at;
    };
    const Case cases[] = {
        {500, QPoint(810, 270)},  // not yet sized: the layout's 300 x 500 is centred
        {1200, QPoint(810, 0)},   // taller than the work area: at its top
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.height);
        LaidOutForm form(c.height);
        EXPECT_TRUE(CenterForm(&form, &owner, TwoScreens()));
        EXPECT_EQ(form.pos(), c.at);
        EXPECT_EQ(form.size(), QSize(300, c.height));
    }
    // Wider than the work area of the right screen: at its left edge, past the panel.
    QWidget right;
    right.setGeometry(2000, 100, 800, 600);
    QWidget wide;
    wide.resize(1500, 300);
    CenterForm(&wide, &right, TwoScreens());
    EXPECT_EQ(wide.pos(), QPoint(1980, 362));
}

// A form larger than the work area whose layout lets it shrink (a list, a grid, a body that
// scrolls; a small screen at a large scale) is made as large as the area and centred in it;
// the fixed one above keeps its size.
TEST(CenterForm, AFormLargerThanTheAreaShrinksAsFarAsItsLayoutLets) {
    test::App();
    struct Shrinkable : QWidget {
        QSize sizeHint() const override { return {2400, 1200}; }
        QSize minimumSizeHint() const override { return {200, 200}; }
    };
    QWidget owner;
    owner.setGeometry(100, 100, 800, 600);  // on the primary: work area 1920 x 1040
    QDialog form;
    auto* lay = new QVBoxLayout(&form);
    lay->setContentsMargins(0, 0, 0, 0);
    lay->addWidget(new Shrinkable);
    form.resize(2400, 1200);  // as its code sized it
    EXPECT_TRUE(CenterForm(&form, &owner, TwoScreens()));
    EXPECT_EQ(form.size(), QSize(1920, 1040));
    EXPECT_EQ(form.pos(), QPoint(0, 0));
}

TEST(CenterForm, AFormThatSettlesItsSizeAsItShowsIsCentredOnTheFinalSize) {
    test::App();
    QWidget owner;
    owner.setGeometry(100, 100, 800, 600);
    struct Growing : LaidOutForm {
        bool grown = false;
        void showEvent(QShowEvent* e) override {
            // Sizes itself only as it shows, as a message box does.
            if (!grown) resize(600, 700);
            grown = true;
            LaidOutForm::showEvent(e);
        }
    };
    Growing form;
    CenterForm(&form, &owner, TwoScreens());
    form.show();
    QApplication::processEvents();
    EXPECT_EQ(form.size(), QSize(600, 700));
    const QRect frame = form.frameGeometry();
    EXPECT_EQ(frame.topLeft(), QPoint((1920 - frame.width()) / 2, (1040 - frame.height()) / 2));
    // Moved by the user, a form stays where it was put when its size changes again.
    form.move(40, 50);
    form.resize(650, 700);
    QApplication::processEvents();
    EXPECT_EQ(form.pos(), QPoint(40, 50));
}

TEST(CenterForm, ScreenOfAFormAndASavedPlaceOffEveryScreen) {
    const ScreenLayout s = TwoScreens();
    EXPECT_EQ(ScreenIndexForRect(s, QRect(1800, 10, 400, 300)), 1);
    EXPECT_EQ(ScreenIndexForRect(s, QRect(3300, 10, 400, 300)), -1);
    EXPECT_EQ(ScreenIndexForRect(s, QRect(0, 1100, 400, 300)), -1);  // below the left screen
    // A place on a screen is kept; one off every screen goes to 250, 250 twips with the
    // primary screen's size less 1000 twips.
    const QRect kept(2000, 50, 900, 700);
    EXPECT_EQ(PlacementOnScreen(kept, s, 15, 15), kept);
    EXPECT_EQ(PlacementOnScreen(QRect(4000, 50, 900, 700), s, 15, 15),
              QRect(17, 17, 1920 - 67, 1080 - 67));
    EXPECT_EQ(PlacementOnScreen(QRect(), s, 15, 15), QRect(17, 17, 1853, 1013));
}

TEST(TabStrip, OneTabControlWithAPagePerTabAndTheChosenTabShown) {
    test::App();
    QDialog dialog;
    dialog.resize(600, 500);
    QWidget* pages[] = {new QWidget, new QWidget};
    QTabWidget* tabs = TabStrip_Create(&dialog, 150, 1110, 5415, 4305,
                                       {"Flows", "Pipe", "Misc", "Notes"}, {pages[0], pages[1]}, 1);
    ASSERT_TRUE(tabs);
    dialog.show();
    EXPECT_EQ(tabs->count(), 4);  // a caption without a page still gets its tab
    EXPECT_EQ(tabs->tabText(3).toStdString(), "Notes");
    EXPECT_EQ(tabs->currentIndex(), 1);
    EXPECT_TRUE(pages[1]->isVisible());
    EXPECT_FALSE(pages[0]->isVisible());
    EXPECT_EQ(tabs->geometry(), TwipsRect(150, 1110, 5415, 4305, &dialog));

    EXPECT_EQ(TabStrip_Create(&dialog, 0, 0, 100, 100, {"Other"}, {}, 0), tabs);
    EXPECT_EQ(dialog.findChildren<QTabWidget*>().size(), 1);
    EXPECT_EQ(tabs->count(), 4);

    TabStrip_Show(&dialog, 0);
    EXPECT_TRUE(pages[0]->isVisible());
    EXPECT_FALSE(pages[1]->isVisible());
    TabStrip_Show(&dialog, 9);  // no such tab
    EXPECT_EQ(tabs->currentIndex(), 0);
}

// A run log's long lines (a finding that names an item's pressures and where they come from)
// wrap at the window's edge, between words: nothing needs scrolling sideways.
TEST(RunLogWindow, LongLinesWrapWithinTheWindow) {
    test::App();
    const QString longLine =
        "Case 1 Error! Valve CV-101 makes energy: its pressure loss of -12.5 psi in the direction "
        "of its flow (10,466 lb/h) is negative. Its inlet pressure is 120.3 psig (nearest given: "
        "Feed F1 pressure 1,000 psig), its outlet pressure 132.8 psig (nearest given: Product "
        "P1 pressure 20 psig).";
    RunLogWindow w("Runlog - Problem solution NOT reached.",
                   "RunLog.\r\nCase 1 pass 1 average error 1.2\r\n" + longLine + "\r\n" +
                       QString(300, 'x') + "\r\n");
    w.show();
    QApplication::processEvents();
    QPlainTextEdit* t = w.txtRunLog();
    EXPECT_EQ(t->horizontalScrollBar()->maximum(), 0);
    const QTextBlock finding = t->document()->findBlockByNumber(2);
    ASSERT_TRUE(finding.text().startsWith("Case 1 Error!"));
    ASSERT_NE(finding.layout(), nullptr);
    EXPECT_GT(finding.layout()->lineCount(), 1);
    // Between words: every line of the finding but its last ends at a blank.
    for (int k = 0; k + 1 < finding.layout()->lineCount(); ++k) {
        const QTextLine line = finding.layout()->lineAt(k);
        EXPECT_EQ(finding.text().at(line.textStart() + line.textLength() - 1), ' ') << k;
        EXPECT_LE(line.naturalTextWidth(), t->viewport()->width());
    }
    // A word longer than the window breaks anywhere.
    EXPECT_GT(t->document()->findBlockByNumber(3).layout()->lineCount(), 1);
    test::Shot(&w, "run_log_long_lines.png");
}

TEST(ComboFindText, MatchesWithoutBlanksAndWithCase) {
    test::App();
    QComboBox combo;
    combo.addItems({"kPa", " bar ", "psi", "kPa"});
    struct Case {
        const char* text;
        int defaultIndex;
        int found;
    };
    const Case cases[] = {{"kPa", -1, 0},  {"  bar", -1, 1}, {"psi  ", 0, 2},
                          {"KPA", -1, -1}, {"atm", 0, 0},    {"", -1, -1}};
    for (const Case& c : cases)
        EXPECT_EQ(ComboFindText(&combo, c.text, c.defaultIndex), c.found) << c.text;
    QComboBox empty;
    EXPECT_EQ(ComboFindText(&empty, "kPa", 0), 0);
}

TEST(FileDialogs, FiltersBecomeQtNameFiltersWithStarDotStarForEveryFile) {
    struct Case {
        const char* filter;
        const char* qt;
    };
    const Case cases[] = {
        {"Nolv Data Files (*.hnx)|*.hnx|Data Files (*.dat)|*.dat|Other Files (*.*)|*.*",
         "Nolv Data Files (*.hnx);;Data Files (*.dat);;Other Files (*)"},
        {"All Files (*.*)|*.*", "All Files (*)"},
        {"Pictures|*.bmp;*.png", "Pictures (*.bmp *.png)"},
        {"", ""},
    };
    for (const Case& c : cases) EXPECT_EQ(QtFileFilter(c.filter).toStdString(), c.qt) << c.filter;
}

// A host that answers the file chooser.
struct ChooserHost : ScriptedHost {
    std::vector<std::string> filters;
    std::string answer;
    std::string ChooseFile(bool save, const std::string&, const std::string& filter,
                           const std::string&) override {
        EXPECT_FALSE(save);
        filters.push_back(filter);
        return answer;
    }
};

TEST(FileDialogs, GetFileNameAsksForAnyExistingFileAndIsSilentWhenCancelled) {
    ChooserHost h;
    ScopedHost scope(h);
    h.answer = "/tmp/sheet.pdf";
    EXPECT_EQ(GetFileName(), "/tmp/sheet.pdf");
    h.answer.clear();
    EXPECT_EQ(GetFileName(), "");
    EXPECT_EQ(h.filters, (std::vector<std::string>{"All Files (*.*)|*.*", "All Files (*.*)|*.*"}));
    EXPECT_TRUE(h.messages.empty());
}

TEST(PrinterDialog, ProposesLandscapeAndACancelLeavesThePrinterAsItWas) {
    test::App();
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setPageOrientation(QPageLayout::Portrait);
    printer.setCopyCount(2);
    QPageLayout::Orientation proposed = QPageLayout::Portrait;
    test::OnModal([&](QWidget* dlg) {
        proposed = printer.pageLayout().orientation();
        static_cast<QDialog*>(dlg)->reject();
    });
    EXPECT_FALSE(PrinterDialog(nullptr, printer));
    EXPECT_EQ(proposed, QPageLayout::Landscape);
    EXPECT_EQ(printer.pageLayout().orientation(), QPageLayout::Portrait);
    EXPECT_EQ(printer.copyCount(), 2);
}

// ---- association ----------------------------------------------------------------------------

std::string Read(const std::string& path) {
    std::ifstream f(path, std::ios::binary);
    std::stringstream s;
    s << f.rdbuf();
    return s.str();
}

struct AssociationTest : ::testing::Test {
    QTemporaryDir dir;
    std::string oldData, oldConfig;
    void SetUp() override {
        test::App();
        ASSERT_TRUE(dir.isValid());
        if (const char* v = std::getenv("XDG_DATA_HOME")) oldData = v;
        if (const char* v = std::getenv("XDG_CONFIG_HOME")) oldConfig = v;
        setenv("XDG_DATA_HOME", (dir.path() + "/data").toUtf8().constData(), 1);
        setenv("XDG_CONFIG_HOME", (dir.path() + "/config").toUtf8().constData(), 1);
    }
    void TearDown() override {
        oldData.empty() ? unsetenv("XDG_DATA_HOME") : setenv("XDG_DATA_HOME", oldData.c_str(), 1);
        oldConfig.empty() ? unsetenv("XDG_CONFIG_HOME")
                          : setenv("XDG_CONFIG_HOME", oldConfig.c_str(), 1);
    }
};

TEST(DesktopExec, QuotesThePathSoBlanksAndSpecialCharactersStayInIt) {
    struct Case {
        const char* program;
        const char* exec;
    };
    const Case cases[] = {
        {"/opt/nolv/nolv", R"("/opt/nolv/nolv" %f)"},
        {"/home/a b/Nolv 3.5/nolv", R"("/home/a b/Nolv 3.5/nolv" %f)"},
        {"/x/$HOME/`id`/\"q\"/nolv", R"("/x/\\$HOME/\\`id\\`/\\"q\\"/nolv" %f)"},
        {"/x/100%/back\\slash/nolv", R"("/x/100%%/back\\\\slash/nolv" %f)"},
    };
    for (const Case& c : cases) EXPECT_EQ(DesktopExec(c.program), c.exec) << c.program;
}

TEST_F(AssociationTest, WritesTypeEntryIconAndDefaultAndTheSameFilesAgain) {
    const AssociationFiles f = AssociationPaths("hnx", "Nolv");
    EXPECT_EQ(f.mimeType, "application/x-nolv-hnx");
    EXPECT_EQ(f.desktopEntry, dir.path().toStdString() + "/data/applications/nolv.desktop");
    // A list the user already has keeps its other entries.
    ASSERT_TRUE(QDir().mkpath(dir.path() + "/config"));
    std::ofstream(f.mimeApps) << "[Default Applications]\ntext/plain=editor.desktop;\n"
                                 "application/x-nolv-hnx=old.desktop;\n[Added Associations]\n"
                                 "image/png=viewer.desktop;\n";

    ScriptedHost h;
    ScopedHost scope(h);
    ASSERT_TRUE(FileAssociate("hnx", "/opt/Nolv 3.5\\", "nolv", "Nolv"));
    const std::string mime = Read(f.mimePackage), desktop = Read(f.desktopEntry),
                      icon = Read(f.icon), apps = Read(f.mimeApps);
    EXPECT_NE(mime.find("<mime-type type=\"application/x-nolv-hnx\">"), std::string::npos);
    EXPECT_NE(mime.find("<glob pattern=\"*.hnx\"/>"), std::string::npos);
    EXPECT_NE(desktop.find("\nExec=\"/opt/Nolv 3.5/nolv\" %f\n"), std::string::npos);
    EXPECT_NE(desktop.find("\nMimeType=application/x-nolv-hnx;\n"), std::string::npos);
    EXPECT_NE(desktop.find("\nIcon=nolv\n"), std::string::npos);
    EXPECT_NE(icon.find("<svg"), std::string::npos);
    EXPECT_EQ(apps,
              "[Default Applications]\ntext/plain=editor.desktop;\n"
              "application/x-nolv-hnx=nolv.desktop;\n[Added Associations]\n"
              "image/png=viewer.desktop;\n");
    EXPECT_TRUE(h.messages.empty());

    ASSERT_TRUE(FileAssociate("hnx", "/opt/Nolv 3.5\\", "nolv", "Nolv"));
    EXPECT_EQ(Read(f.mimePackage), mime);
    EXPECT_EQ(Read(f.desktopEntry), desktop);
    EXPECT_EQ(Read(f.icon), icon);
    EXPECT_EQ(Read(f.mimeApps), apps);
}

TEST_F(AssociationTest, AFailingStepIsReportedAndTheOthersStillRun) {
    const AssociationFiles f = AssociationPaths("hnx", "Nolv");
    // A file where the applications folder should be.
    ASSERT_TRUE(QDir().mkpath(dir.path() + "/data"));
    std::ofstream(dir.path().toStdString() + "/data/applications") << "x";
    ScriptedHost h;
    ScopedHost scope(h);
    EXPECT_FALSE(FileAssociate("hnx", "/opt/nolv/", "nolv", "Nolv"));
    ASSERT_EQ(h.messages.size(), 1u);
    EXPECT_EQ(h.messages[0].text.rfind("Error! During file association = ", 0), 0u)
        << h.messages[0].text;
    EXPECT_NE(h.messages[0].text.find(" : "), std::string::npos);
    EXPECT_FALSE(Read(f.mimePackage).empty());
    EXPECT_FALSE(Read(f.icon).empty());
    EXPECT_NE(Read(f.mimeApps).find("application/x-nolv-hnx=nolv.desktop;"), std::string::npos);
}

}  // namespace
}  // namespace nolv

namespace nolv {
namespace {

TEST(Artwork, EveryMenuImageCursorAndTheProgramIconLoad) {
    test::App();
    EXPECT_FALSE(AppIcon().pixmap(64, 64).isNull());
    const QStringList names = MenuBitmapNames();
    EXPECT_EQ(names.size(), 34);
    for (const QString& name : names) {
        QIcon icon = LoadMenuBitmap(name);
        EXPECT_FALSE(icon.pixmap(16, 16).isNull()) << name.toStdString();
        // Names match without regard to case.
        EXPECT_FALSE(LoadMenuBitmap(name.toUpper()).isNull()) << name.toStdString();
    }
    EXPECT_TRUE(LoadMenuBitmap("m_NoSuchImage").isNull());
    const CanvasCursors c = LoadCursors();
    for (const QCursor* cur :
         {&c.hCurArrow, &c.hCurArrowUp, &c.hCurArrowCross, &c.hCurCrossArrow, &c.hCurCrosshair}) {
        EXPECT_EQ(cur->shape(), Qt::BitmapCursor);
        EXPECT_FALSE(cur->pixmap().isNull());
    }
    EXPECT_EQ(c.hCurCrosshair.hotSpot(), QPoint(16, 16));
    EXPECT_EQ(c.hCurArrow.hotSpot(), QPoint(1, 1));
}

}  // namespace
}  // namespace nolv
