// The equipment calculators window on real widgets: cells typed through the grids, the
// buttons, Copy to the clipboard, closing without storing, and the records in the data file.

#include "ui/dialogs/tools/frm_equip.h"

#include <QClipboard>
#include <QComboBox>
#include <QFile>
#include <QGuiApplication>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QTabWidget>
#include <QTest>
#include <filesystem>
#include <fstream>

#include "datafile/data_file.h"
#include "model/fo_rec.h"
#include "model/pipe_rec.h"
#include "model/valve_rec.h"
#include "shared/run_log.h"
#include "ui/dialogs/lines/frm_line.h"
#include "ui/dialogs/lines/line_dialog_support.h"
#include "ui/grid/flex_grid_view.h"
#include "ui/grid/grid_test_support.h"
#include "ui/grid/ngrid.h"
#include "ui/mainwindow/main_window.h"
#include "ui/shared/tab_strip.h"

namespace nolv {
namespace {

using test::Child;

class FrmEquipTest : public test::LineDialogTest {
  protected:
    void SetUp() override {
        LineDialogTest::SetUp();
        MethodValveDen = "Homogeneous";
        gDirty = 0;
    }
    // Types text into column 2 of a row through the grid's editor and commits it with Enter.
    static void TypeCell(NGrid* g, int row, const QString& text, bool commit = true) {
        g->setFocus();
        g->SetRow(row);
        g->SetCol(2);
        QTest::keyClick(g->View(), Qt::Key_Delete);  // starts the editor empty
        QTest::keyClicks(g->Text1(), text);
        if (commit) QTest::keyClick(g->Text1(), Qt::Key_Return);
    }
    static void Click(QWidget* dlg, const char* name) {
        QTest::mouseClick(Child<QPushButton>(dlg, name), Qt::LeftButton);
    }
    static std::string Golden(const char* name) {
        QFile f(QString(NOLV_SOURCE_DIR) + "/tests/data/calc_equip/" + name);
        EXPECT_TRUE(f.open(QIODevice::ReadOnly)) << name;
        return f.readAll().toStdString();
    }
};

TEST_F(FrmEquipTest, NewProjectShowsTheThreeGridsWithPipesSelected) {
    frmEquip dlg;
    EXPECT_EQ(dlg.windowTitle(), "Equipment Calculations");
    EXPECT_EQ(TabStrip_Of(&dlg)->currentIndex(), 0);
    EXPECT_EQ(TabStrip_Of(&dlg)->tabText(2), "Orifices");
    const int rows[] = {0, 26, 19, 24};
    for (int i = 1; i <= 3; ++i) {
        NGrid* g = dlg.Grid(i);
        EXPECT_EQ(g->Rows(), rows[i]);
        EXPECT_EQ(g->Cols(), 3);
        EXPECT_EQ(g->FixedCols(), 2);
        // 40, 20 and 30 % of the grid; the descriptions take what they need of the values'.
        EXPECT_GE(g->ColWidth(0), 1794);
        EXPECT_EQ(g->ColWidth(1), 897);
        EXPECT_EQ(g->ColWidth(0) + g->ColWidth(2), 1794 + 1345);
        const QFontMetrics fm(g->View()->font());
        for (int r = 0; r < g->Rows(); ++r) {
            const QString text = QString::fromStdString(g->TextMatrix(r, 0));
            EXPECT_LE(g->View()->Twips(fm.horizontalAdvance(text) + 5), g->ColWidth(0))
                << text.toStdString() << " is cut";
        }
        EXPECT_EQ(g->TextMatrix(0, 2), "Value");
        EXPECT_EQ(g->TextMatrix(1, 0), "Number");
    }
    EXPECT_EQ(dlg.Grid(1)->TextMatrix(9, 2), "4");
    EXPECT_EQ(dlg.Grid(1)->TextMatrix(10, 2), "40");
    EXPECT_EQ(dlg.Grid(1)->TextMatrix(7, 2), "1,000.0");
    EXPECT_EQ(dlg.Grid(2)->TextMatrix(15, 0), "Valve: Cv");
    EXPECT_EQ(dlg.Grid(2)->TextMatrix(12, 0), "Liquid: Vapor pres");
    EXPECT_EQ(dlg.Grid(2)->CellType(13, 2), kCellText);
    EXPECT_EQ(dlg.Grid(3)->CellType(13, 2), kCellCombo);
    EXPECT_EQ(dlg.Grid(3)->CellType(17, 2), kCellLabel);
    EXPECT_EQ(dlg.Grid(1)->CellType(11, 2), kCellText);
    // Results read as the window's text on the button face, never as disabled grey text.
    for (int i = 1; i <= 3; ++i) {
        NGrid* g = dlg.Grid(i);
        const int last = g->Rows() - 1;
        ASSERT_EQ(g->CellType(last, 2), kCellLabel);
        const FlexGrid::Cell& result = g->Model().Flex().At(last, 2);
        EXPECT_EQ(ResolveGridColor(result.foreColor, g->palette()),
                  g->palette().color(QPalette::Text));
        EXPECT_EQ(ResolveGridColor(result.backColor, g->palette()),
                  g->palette().color(QPalette::Button));
    }
    for (int i = 0; i < 3; ++i) {
        TabStrip_Show(&dlg, i);
        test::Shot(&dlg, QString("frm_equip_tab%1.png").arg(i));
    }
}

TEST_F(FrmEquipTest, CalculateOnTheDefaultsAndOnTypedCells) {
    frmEquip dlg;
    ASSERT_TRUE(test::ShowActive(&dlg));
    Click(&dlg, "cmdCalc_1");
    NGrid* pipe = dlg.Grid(1);
    EXPECT_EQ(pipe->TextMatrix(13, 2), "102.26");
    EXPECT_EQ(pipe->TextMatrix(14, 2), "0.338217");
    EXPECT_NEAR(gToolPipe.DPL, 1.340686, 1.340686 * 1e-3);  // Colebrook, python3-fluids
    EXPECT_EQ(pipe->TextMatrix(15, 2).substr(0, 5), "1.340");

    TabStrip_Show(&dlg, 1);
    Click(&dlg, "cmdCalc_2");
    EXPECT_EQ(dlg.Grid(2)->TextMatrix(15, 2), "8.7563");
    EXPECT_EQ(dlg.Grid(2)->TextMatrix(17, 2), "Homogeneous");
    EXPECT_EQ(dlg.Grid(2)->TextMatrix(18, 2), "No");

    TabStrip_Show(&dlg, 0);
    TypeCell(pipe, 6, "20000");
    TypeCell(pipe, 9, "6");
    Click(&dlg, "cmdCalc_1");
    EXPECT_EQ(gToolPipe.Liq.Flow, 20);
    EXPECT_EQ(gToolPipe.Geom.Dia.Calc, "6");
    EXPECT_EQ(pipe->TextMatrix(6, 2), "20,000.0");
    EXPECT_TRUE(host_.messages.empty());
    EXPECT_EQ(dlg.findChild<QLabel*>("lblHelp")->text(),
              "Enter input data. Click Calculate to store input/update results.");
}

TEST_F(FrmEquipTest, RefusedInputsLeaveTheProjectUnchangedAndTheCellsAsTyped) {
    struct Case {
        int page, row;
        const char* text;
        const char* message;
    };
    // Each refusal of a cell names it below the message, by its page, its row's group and its
    // own label.
    const Case cases[] = {
        {1, 10, "ID",
         "Error! Invalid diameter/schedule combination.\r\nField: Pipes - Pipe - Size"},
        {2, 9, "1200", "Error! Outlet pressure less than zero absolute."},
        {3, 11, "1200", "Error! Outlet pressure less than zero absolute."},
        // A decimal comma is no number, never a value ten times the one meant.
        {1, 7, "1,5",
         "Error during input checking. Invalid input= 1,5 .\r\nField: Pipes - Liquid - Density"},
        {2, 10, "0,5",
         "Error during input checking. Invalid input= 0,5 .\r\nField: Valves - Valve - xT"},
        {2, 13, "17,5",
         "Error during input checking. Invalid input= 17,5 .\r\nField: Valves - Liquid - "
         "Critical pres"},
        {3, 14, "2,0",
         "Error during input checking. Invalid input= 2,0 .\r\nField: Orifices - Orifice - Nr "
         "Holes"},
        // Holes a project cannot keep, in the orifice dialog's words; a blank cell is none.
        {3, 14, "40000",
         "Error! Holes is invalid (40000): its domain is 1 to 32767.\r\nField: Orifices - "
         "Orifice - Nr Holes"},
        {3, 14, "32768",
         "Error! Holes is invalid (32768): its domain is 1 to 32767.\r\nField: Orifices - "
         "Orifice - Nr Holes"},
        {3, 14, "", "Value required.\r\nField: Orifices - Orifice - Nr Holes"},
    };
    for (const Case& c : cases) {
        frmEquip dlg;
        ASSERT_TRUE(test::ShowActive(&dlg));
        TabStrip_Show(&dlg, c.page - 1);
        const std::string before = WriteDataText();
        host_.messages.clear();
        TypeCell(dlg.Grid(c.page), c.row, c.text);
        Click(&dlg, QString("cmdCalc_%1").arg(c.page).toLatin1().constData());
        EXPECT_EQ(host_.Texts(), std::vector<std::string>{c.message}) << c.text;
        EXPECT_EQ(WriteDataText(), before) << c.text;
        EXPECT_EQ(dlg.Grid(c.page)->TextMatrix(c.row, 2), c.text);
    }
}

// On a screen too low for the window (a laptop at scale 2) its pages scroll. A cell pressed
// stays under the pointer and takes what is typed: a critical pressure typed and committed
// with Enter is the valve's after Calculate, and a key on a result is not taken, which the grid
// says. An orifice too small for its drop is said and shown as the pipe's full bore.
TEST_F(FrmEquipTest, ACellTypedInAScrolledPageLandsWhereTyped) {
    MethodValveFlashLiq = "FL";
    frmEquip dlg;
    ASSERT_TRUE(test::ShowActive(&dlg));
    dlg.resize(dlg.width(), 330);
    TabStrip_Show(&dlg, 1);
    QApplication::processEvents();
    auto* body = Child<QScrollArea>(&dlg, "scrBody");
    QScrollBar* bar = body->verticalScrollBar();
    ASSERT_GT(bar->maximum(), 0) << "the pages do not scroll";
    NGrid* g = dlg.Grid(2);
    g->SetTopRow(6);  // the critical pressure and the results in the grid's view
    QApplication::processEvents();
    QWidget* cells = g->View()->viewport();
    bar->setValue(cells->mapTo(body->widget(), g->View()->CellRect(13, 2).topLeft()).y() - 40);
    QApplication::processEvents();
    const int scrolled = bar->value();
    test::MouseClick(cells, g->View()->CellRect(13, 2).center());
    EXPECT_EQ(bar->value(), scrolled) << "the rows moved under the pointer";
    ASSERT_EQ(g->Row(), 13);
    for (QChar ch : QString("30000")) test::Type(QApplication::focusWidget(), ch);
    test::Key(g->Text1(), Qt::Key_Return);
    EXPECT_EQ(bar->value(), scrolled) << "Enter moved the rows";
    EXPECT_EQ(g->TextMatrix(13, 2), "30000");
    EXPECT_EQ(g->Row(), 14);  // RESULTS: a result takes no typing, and says so
    test::Type(g->View(), "5");
    EXPECT_TRUE(g->Text1()->isHidden());
    EXPECT_EQ(g->NotTakenText(), "Not taken: the cell RESULTS - Value is read-only.");
    Click(&dlg, "cmdCalc_2");
    EXPECT_EQ(gToolValve.Pcrit, 30000);
    test::Shot(&dlg, "frm_equip_valve_typed_in_a_scrolled_page.png");

    TabStrip_Show(&dlg, 2);
    host_.messages.clear();
    TypeCell(dlg.Grid(3), 11, "0.001");
    Click(&dlg, "cmdCalc_3");
    EXPECT_EQ(host_.Texts(), std::vector<std::string>{
                                 "Warning! No orifice makes so small a drop at this flow in this "
                                 "pipe: the bore it needs reaches the pipe's. Shown as no orifice "
                                 "(Beta 1.0, the pipe's bore)."});
    EXPECT_EQ(gToolFO.Beta.Calc, 1);
    EXPECT_EQ(gToolFO.Bore.Calc, gToolFO.ID1);
    EXPECT_EQ(dlg.Grid(3)->TextMatrix(17, 2), "1.0");
    dlg.Grid(3)->SetTopRow(10);
    test::Shot(&dlg, "frm_equip_orifice_too_small_a_drop.png");
    MethodValveFlashLiq = "2Phase";
}

TEST_F(FrmEquipTest, CloseAndEscDropTypedText) {
    for (const char* how : {"close", "esc"}) {
        {
            frmEquip dlg;
            ASSERT_TRUE(test::ShowActive(&dlg));
            TypeCell(dlg.Grid(1), 1, "L-99", how == std::string("close"));
            if (how == std::string("close"))
                Click(&dlg, "cmdOK");
            else
                QTest::keyClick(dlg.Grid(1)->Text1(), Qt::Key_Escape);
            EXPECT_FALSE(dlg.isVisible()) << how;
        }
        EXPECT_EQ(gToolPipe.Number, "L") << how;
        frmEquip again;
        EXPECT_EQ(again.Grid(1)->TextMatrix(1, 2), "L") << how;
    }
}

TEST_F(FrmEquipTest, CopyPutsThePageOnTheClipboardAndSaysSo) {
    frmEquip dlg;
    ASSERT_TRUE(test::ShowActive(&dlg));
    Click(&dlg, "cmdCopy_1");
    const std::string text = QGuiApplication::clipboard()->text().toStdString();
    EXPECT_EQ(text, Golden("pipe_copy.txt"));
    EXPECT_EQ(std::count(text.begin(), text.end(), '\r'), 25);
    EXPECT_EQ(text.find('\n'), std::string::npos);
    ASSERT_EQ(host_.messages.size(), 1u);
    EXPECT_EQ(host_.messages[0].text,
              "Data copied to clipboard. Paste into Excel using Ctrl-V or Edit-Paste (from menu).");
    EXPECT_EQ(host_.messages[0].icon, MsgIcon::Information);

    // A refused input is copied as typed, and still announced.
    host_.messages.clear();
    TypeCell(dlg.Grid(1), 9, "4.1");
    Click(&dlg, "cmdCopy_1");
    EXPECT_EQ(host_.Texts(), (std::vector<std::string>{
                                 "Error! Invalid diameter/schedule combination.\r\nField: Pipes "
                                 "- Pipe - Size",
                                 "Data copied to clipboard. Paste into Excel using Ctrl-V or "
                                 "Edit-Paste (from menu)."}));
    EXPECT_NE(QGuiApplication::clipboard()->text().toStdString().find("Pipe: Size\tin\t4.1\r"),
              std::string::npos);
}

TEST_F(FrmEquipTest, OrificeTypeListOffersTheFourTypes) {
    frmEquip dlg;
    ASSERT_TRUE(test::ShowActive(&dlg));
    TabStrip_Show(&dlg, 2);
    NGrid* g = dlg.Grid(3);
    g->setFocus();
    test::MouseClick(g->View()->viewport(), g->View()->CellRect(13, 2).center());
    QComboBox* list = g->Combo1();
    QStringList items;
    for (int i = 0; i < list->count(); ++i) items << list->itemText(i);
    EXPECT_EQ(items, (QStringList{"Orifice", "Quadrant", "Nozzle", "Venturi"}));
    EXPECT_EQ(list->currentText(), "Orifice");
}

TEST_F(FrmEquipTest, CalculatorRecordsSurviveTheDataFile) {
    {
        frmEquip dlg;
        ASSERT_TRUE(test::ShowActive(&dlg));
        TypeCell(dlg.Grid(1), 3, "1000");
        TypeCell(dlg.Grid(1), 4, "20");
        TypeCell(dlg.Grid(1), 5, "0.015");
        Click(&dlg, "cmdCalc_1");
        Click(&dlg, "cmdCalc_2");
        Click(&dlg, "cmdCalc_3");
        dlg.Grid(1)->SetTopRow(10);  // the two-phase results
        test::Shot(&dlg, "frm_equip_pipe_two_phase.png");
    }
    const PipeRec pipe = gToolPipe;
    const double cv = gToolValve.Cv.Calc, beta = gToolFO.Beta.Calc;
    ASSERT_GT(pipe.SizVCMin, 0);
    const auto path = std::filesystem::temp_directory_path() / "frm_equip_tools.hnx";
    {
        std::ofstream out(path, std::ios::binary);
        out << WriteDataText();
    }
    NewProject();
    ASSERT_TRUE(ReadDataFile(false, path.string()));
    std::filesystem::remove(path);
    EXPECT_EQ(gToolPipe.Vap.DenAvg, 20);
    EXPECT_EQ(gToolPipe.SizVCMin, pipe.SizVCMin);
    EXPECT_EQ(gToolPipe.RegH2, pipe.RegH2);
    EXPECT_EQ(gToolValve.Cv.Calc, cv);
    EXPECT_EQ(gToolFO.Beta.Calc, beta);
}

TEST_F(FrmEquipTest, MenuCommandOpensNothingDuringARun) {
    gRunning = 1;
    ShowEquipCalcs();  // would block in exec() if it opened
    EXPECT_EQ(gDirty, 0);
    gRunning = 0;
    test::OnModal([](QWidget* w) {
        EXPECT_EQ(w->objectName(), "frmEquip");
        static_cast<QDialog*>(w)->reject();
    });
    ShowEquipCalcs();
    EXPECT_EQ(gDirty, kTrue);
}

TEST_F(FrmEquipTest, InstallConnectsTheMenuCommandAndTheLinesMapsButton) {
    MainWindow main;
    InstallEquipCalcs(main);
    ASSERT_TRUE(main.Command("mnuOptionsCalcs")->isEnabled());
    std::string opened;
    test::OnModal([&](QWidget* w) {
        opened = w->objectName().toStdString();
        static_cast<QDialog*>(w)->reject();
    });
    main.Command("mnuOptionsCalcs")->trigger();
    EXPECT_EQ(opened, "frmEquip");

    AddItem(Kind::Pipe);
    {
        frmLine line(1);
        auto* maps = Child<QPushButton>(&line, "cmdMap");
        ASSERT_TRUE(maps->isEnabled());
        opened.clear();
        test::OnModal([&](QWidget* w) {
            opened = w->objectName().toStdString();
            static_cast<QDialog*>(w)->reject();
        });
        maps->click();
        EXPECT_EQ(opened, "frmGraph");
    }
    RegisterLineTool("cmdMap", nullptr);  // the line dialog tests expect it unregistered
}

}  // namespace
}  // namespace nolv
