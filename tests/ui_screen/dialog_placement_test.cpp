// Every window of the program on an ordinary laptop screen (1366 x 768, its own test binary
// because the screen is chosen when the application starts): each dialog, opened through the
// command or function that opens it in the program, lies wholly on the screen. A picture of
// the screen with each one goes to the screenshots folder.

#include <gtest/gtest.h>

#include <QApplication>
#include <QDialog>
#include <QImage>
#include <QPainter>
#include <QPrinter>
#include <QPushButton>
#include <QScreen>
#include <QScrollBar>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>

#include "hydraulics/models/pipe_db.h"
#include "model/globals.h"
#include "model/new_project.h"
#include "model/settings.h"
#include "platform/folders.h"
#include "platform/host.h"
#include "shared/files.h"
#include "shared/units.h"
#include "ui/dialogs/databases/database_commands.h"
#include "ui/dialogs/databases/frm_import.h"
#include "ui/dialogs/fluid/frm_phase.h"
#include "ui/dialogs/fluid/frm_pipe.h"
#include "ui/dialogs/lines/frm_feed.h"
#include "ui/dialogs/lines/frm_line.h"
#include "ui/dialogs/options/frm_case_input.h"
#include "ui/dialogs/options/frm_cunit.h"
#include "ui/dialogs/options/label_dialogs.h"
#include "ui/dialogs/options/options_commands.h"
#include "ui/dialogs/options/options_kit.h"
#include "ui/dialogs/rotating/frm_comp.h"
#include "ui/dialogs/rotating/frm_pump.h"
#include "ui/dialogs/tools/frm_copy_data.h"
#include "ui/dialogs/tools/frm_equip.h"
#include "ui/dialogs/tools/frm_fit.h"
#include "ui/dialogs/tools/frm_flow_convert.h"
#include "ui/dialogs/tools/frm_two_phase.h"
#include "ui/dialogs/tools/regime_map.h"
#include "ui/dialogs/valves/frm_check.h"
#include "ui/dialogs/valves/frm_expand.h"
#include "ui/dialogs/valves/frm_hx.h"
#include "ui/dialogs/valves/frm_tee.h"
#include "ui/dialogs/valves/frm_valve.h"
#include "ui/dialogs/vessels/frm_fo.h"
#include "ui/dialogs/vessels/frm_misc.h"
#include "ui/dialogs/vessels/frm_split.h"
#include "ui/dialogs/vessels/frm_vessel.h"
#include "ui/drawing/dwg_open.h"
#include "ui/mainwindow/about_box.h"
#include "ui/mainwindow/common_dialog.h"
#include "ui/mainwindow/drawing_commands.h"
#include "ui/mainwindow/intro_splash.h"
#include "ui/mainwindow/main_window.h"
#include "ui/mainwindow/page_setup.h"
#include "ui/mainwindow/project_commands.h"
#include "ui/mainwindow/qt_host.h"
#include "ui/shared/center_form.h"
#include "ui/shared/file_dialogs.h"
#include "ui/shared/run_log_window.h"
#include "ui/shared/twips.h"
#include "ui/ui_test_support.h"

namespace nolv {
namespace {

// The laptop's screen: 1366 x 768 device pixels, in logical pixels at the scale the test runs
// at (683 x 384 at QT_SCALE_FACTOR=2).
const QSize kLaptopPixels(1366, 768);
QRect Laptop() {
    const double dpr = QApplication::primaryScreen()->devicePixelRatio();
    return {0, 0, qRound(kLaptopPixels.width() / dpr), qRound(kLaptopPixels.height() / dpr)};
}

// The application on one 1366 x 768 screen, made before the usual test application would be.
void LaptopApp() {
    static int argc = 1;
    static char name[] = "test_ui_screen";
    static char* argv[] = {name, nullptr};
    if (QCoreApplication::instance()) return;
    qputenv("QT_QPA_PLATFORM",
            QByteArray("offscreen:configfile=") + NOLV_TEST_DATA "/ui/screen_1366x768.json");
    new QApplication(argc, argv);
    QApplication::setFont(QFont("Liberation Sans", 9));
}

// The screen as a person sees it: the main window, the dialog over it with its frame drawn;
// the dialog is checked for what a user would see broken.
void SaveScreen(const char* name, QWidget* dialog) {
    QImage screen(kLaptopPixels, QImage::Format_RGB32);
    screen.setDevicePixelRatio(QApplication::primaryScreen()->devicePixelRatio());
    screen.fill(Qt::black);
    QPainter p(&screen);
    if (QWidget* main = MainForm(); main && main->isVisible())
        p.drawPixmap(main->geometry().topLeft(), main->grab());
    const QRect frame = dialog->frameGeometry();
    p.fillRect(frame, QColor(60, 90, 150));
    p.drawPixmap(dialog->geometry().topLeft(), dialog->grab());
    p.end();
    const double dpr = QApplication::primaryScreen()->devicePixelRatio();
    test::SaveShot(screen, dialog,
                   dpr == 1 ? QString("laptop_%1.png").arg(name)
                            : QString("laptop_x%1_%2.png").arg(dpr).arg(name));
}

// The buttons that close the window (OK, Close, Cancel) that a user cannot reach: cut off by
// the window's edge or a scrolling body (a button hidden on purpose is none of them).
std::vector<std::string> UnreachableButtons(QWidget* w) {
    std::vector<std::string> out;
    for (QPushButton* b : w->findChildren<QPushButton*>()) {
        const QString caption = b->text().remove('&');
        if (caption != "OK" && caption != "Close" && caption != "Cancel") continue;
        if (b->window() != w || !b->isVisibleTo(w)) continue;
        if (b->visibleRegion().boundingRect() != b->rect()) out.push_back(caption.toStdString());
    }
    return out;
}

// Runs open; the first modal window it shows is measured, pictured and closed. Returns that
// window's outer frame, or an empty rectangle when none showed; unreachable gets the closing
// buttons that are cut off.
QRect FrameOfModal(const char* name, const std::function<void()>& open,
                   std::vector<std::string>* unreachable = nullptr) {
    QRect frame;
    QTimer poll;
    poll.setInterval(10);
    QObject::connect(&poll, &QTimer::timeout, [&] {
        QWidget* w = QApplication::activeModalWidget();
        if (!w) return;
        poll.stop();
        frame = w->frameGeometry();
        if (unreachable) *unreachable = UnreachableButtons(w);
        SaveScreen(name, w);
        if (auto* d = qobject_cast<QDialog*>(w))
            d->reject();
        else
            w->close();
    });
    poll.start();
    open();
    return frame;
}

class DialogPlacementTest : public ::testing::Test {
  protected:
    void SetUp() override {
        LaptopApp();
        NewProject();
        gDirLib = std::string(NOLV_SOURCE_DIR) + "/data/Lib/";
        PipeDB_Read();
        SetUnitSet(Units);
        for (Kind k : {Kind::Pipe, Kind::Feed, Kind::Prod, Kind::Valve, Kind::Check, Kind::Pump,
                       Kind::Comp, Kind::FO, Kind::HX, Kind::Misc, Kind::Expand, Kind::Junc,
                       Kind::Tee, Kind::Vessel, Kind::Symbol})
            AddItem(k);
        MethodFlash = "NOLV";
        w = std::make_unique<MainWindow>();
        w->setGeometry(QRect(40, 40, 1200, 650).intersected(Laptop()));
        w->show();
        QApplication::processEvents();
    }

    ScriptedHost host_;
    ScopedHost scoped_{host_};
    std::unique_ptr<MainWindow> w;
};

TEST_F(DialogPlacementTest, EveryDialogLiesWhollyOnALaptopScreen) {
    const QRect kLaptop = Laptop();
    ASSERT_EQ(QApplication::primaryScreen()->availableGeometry(), kLaptop);
    MainWindow& main = *w;
    QtHost qtHost(&main);
    Host& qt = qtHost;  // the message boxes of the program, through its host
    struct Opener {
        const char* name;
        std::function<void()> open;
    };
    const Opener openers[] = {
        {"line", [] { ShowLineDialog(1); }},
        {"feed", [] { ShowFeedDialog(1); }},
        {"product", [] { ShowProductDialog(1); }},
        {"control_valve", [] { ShowValveDialog(1); }},
        {"check_valve", [] { ShowCheckDialog(1); }},
        {"pump", [] { ShowPumpDialog(1); }},
        {"compressor", [] { ShowCompDialog(1); }},
        {"orifice", [] { ShowFODialog(1); }},
        {"exchanger", [] { ShowHXDialog(1); }},
        {"miscellaneous", [] { ShowMiscDialog(1); }},
        {"reducer", [] { ShowExpandDialog(1); }},
        {"junction", [] { ShowSplitDialog(1); }},
        {"tee", [] { ShowTeeDialog(1); }},
        {"vessel", [] { ShowVesselDialog(1); }},
        {"line_fluid", [] { ShowFluidDialog(1); }},
        {"line_sizing", [] { ShowSizingDialog(1); }},
        {"fittings", [] { ShowFitDialog(1); }},
        {"flow_conversion",
         [] {
             frmLine line(1, MainForm());
             frmFlow dlg(1, line, nullptr);
             dlg.exec();
         }},
        {"two_phase_results",
         [] {
             frm2PC dlg(1, nullptr);
             dlg.exec();
         }},
        {"regime_maps", [] { ShowRegimeMaps(1); }},
        {"copy_line_data", [] { PipeCopyData(); }},
        {"equipment_calculators", [] { ShowEquipCalcs(); }},
        {"title", [] { OptionsTitle_Command({}); }},
        {"cases", [] { OptionsCases_Command({}); }},
        {"options", [] { OptionsDef_Command({}); }},
        {"custom_units",
         [] {
             FrmCUnit dlg(MainForm());
             dlg.exec();
         }},
        {"result_quantities", [&main] { ViewResult_Command(main, true); }},
        {"case_input",
         [] {
             FrmCaseInput dlg;
             dlg.exec();
         }},
        {"components", [] { mnuOptionsKomp(); }},
        {"pseudo_components", [] { mnuProcessPseudo(); }},
        {"component_properties", [] { mnuOptionsProp(); }},
        {"pipe_data", [] { mnuOptionsPData(); }},
        {"stream_import", [] { ImportStreamForLine(1, MainForm(), {}); }},
        {"label",
         [] {
             IkonRec label;
             FrmIkon dlg(nullptr, label);
             dlg.exec();
         }},
        {"symbol",
         [] {
             FrmSymbol dlg(nullptr, 1);
             dlg.exec();
         }},
        {"find",
         [&main] {
             std::unique_ptr<QDialog> dlg(NewFindDialog(&main));
             dlg->exec();
         }},
        {"page_setup",
         [&main] {
             PageSetupDialog dlg(&main);
             dlg.exec();
         }},
        {"about", [&main] { AboutBox::ShowModal(&main); }},
        {"run_log", [] { RunLogWindow::Show("runlog.txt", "Hydraulics RunLog.\n"); }},
        {"message", [&qt] { qt.MsgBox("Save changes before closing ?", MsgButtons::YesNoCancel); }},
        {"start_up_message",  // the main window is still hidden under the splash
         [&qt, &main] {
             main.hide();
             qt.MsgBox(
                 "Error! Reading pipe data = 53 : File not found\r\nQuit program. Put "
                 "the original file pipeid.lib in program directory.");
             main.show();
         }},
        {"open_file", [&main] { CommonDialog().Show(&main, FileDialogSettings{}); }},
        {"save_file",
         [&main] {
             FileDialogSettings s;
             s.save = true;
             CommonDialog().Show(&main, s);
         }},
        {"any_file", [&qtHost] { qtHost.ChooseFile(false, {}, "All Files (*.*)|*.*", {}); }},
        {"printer",
         [&main] {
             QPrinter printer;
             PrinterDialog(&main, printer);
         }},
        {"colour", [&main] { ChooseColour(&main, 0xFF); }},
    };
    for (const Opener& o : openers) {
        SCOPED_TRACE(o.name);
        std::vector<std::string> unreachable;
        const QRect frame = FrameOfModal(o.name, o.open, &unreachable);
        ASSERT_FALSE(frame.isEmpty()) << "no window showed";
        EXPECT_EQ(unreachable, std::vector<std::string>{}) << "closing buttons cut off";
        EXPECT_TRUE(kLaptop.contains(frame))
            << frame.x() << "," << frame.y() << " " << frame.width() << " x " << frame.height();
        // Within a device pixel or two: at scale 2 a logical pixel is rounded from them.
        const QPoint off = frame.center() - kLaptop.center();
        EXPECT_LE(off.manhattanLength(), 2 * QApplication::primaryScreen()->devicePixelRatio())
            << "centred on the work area";
    }

    // The splash shows modeless while the main window loads.
    IntroSplash splash;
    splash.show();
    QApplication::processEvents();
    EXPECT_TRUE(kLaptop.contains(splash.frameGeometry()));
}

// The program's first start on the laptop (no placement saved yet): the window opens centred
// on the work area, with the whole toolbar (no ">>" for hidden buttons) and the whole palette
// above the horizontal scroll bar. A placement saved by an earlier session still wins.
TEST(FirstStart, OpensCentredWithTheWholeToolbarAndPaletteAndASavedPlaceWins) {
    LaptopApp();
    namespace fs = std::filesystem;
    const fs::path root =
        fs::temp_directory_path() / ("nolv_first_start_" + std::to_string(::getpid()));
    fs::remove_all(root);
    ::setenv("XDG_DATA_HOME", (root / "xdg").c_str(), 1);
    ::setenv("XDG_CONFIG_HOME", (root / "xdgconfig").c_str(), 1);
    SetAppFolder(NOLV_APP_DIR);

    struct Case {
        const char* name;
        std::string ini;  // the settings file's text; "" none
    };
    const Case cases[] = {
        {"no settings file", ""},
        {"settings without a placement", "[Defaults]\r\nWindow=0\r\nMaxIter=20\r\n"},
        {"saved placement",
         "[Defaults]\r\nWindow=0\r\nTop=1200\r\nLeft=1500\r\n"
         "Width=9000\r\nHeight=6000\r\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        MainWindow w;
        QtHost qtHost(&w);
        ScopedHost scoped(qtHost);
        ProjectCommands commands(&w);
        ReadIni(gDirApp + "Nolv.cfg", "files");
        const fs::path ini = fs::path(ExpandDirVars(gDirIni)) / "Nolv.ini";
        fs::remove(ini);
        if (!c.ini.empty()) {
            fs::create_directories(ini.parent_path());
            std::ofstream(ini, std::ios::binary) << c.ini;
        }
        commands.FormLoad(true);
        w.show();
        QApplication::processEvents();
        const QRect frame = w.frameGeometry();
        if (c.ini.find("Top=") != std::string::npos) {
            EXPECT_EQ(frame.topLeft(), QPoint(100, 80));
            EXPECT_EQ(frame.size(), QSize(600, 400));
            continue;
        }
        const QRect kLaptop = Laptop();
        SaveScreen("first_start", &w);
        EXPECT_TRUE(kLaptop.contains(frame))
            << frame.x() << "," << frame.y() << " " << frame.width() << " x " << frame.height();
        EXPECT_LE((frame.center() - kLaptop.center()).manhattanLength(), 2)
            << "centred on the work area";
        auto* more = w.Toolbar()->findChild<QToolButton*>("qt_toolbar_ext_button");
        EXPECT_TRUE(!more || !more->isVisible()) << "toolbar buttons folded away";
        for (QAction* a : w.Toolbar()->actions()) {
            QWidget* b = w.Toolbar()->widgetForAction(a);
            if (b && !a->isSeparator()) {
                EXPECT_TRUE(b->isVisible()) << a->text().toStdString();
            }
        }
        const QRect palette = w.Palette()->geometry();
        EXPECT_TRUE(w.Palette()->isVisible());
        EXPECT_LE(palette.bottom(), w.HScroll1()->geometry().top()) << "palette cut off";
        EXPECT_LE(palette.right(), w.VScroll1()->geometry().left());
    }
    SetAppFolder("");
    fs::remove_all(root);
}

}  // namespace
}  // namespace nolv
