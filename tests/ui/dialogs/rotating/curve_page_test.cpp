// The curve page of the pump and compressor dialogs: grid layout and units, the points stored
// in ascending flow, the curve checks, the typical curve from the operating point.

#include "ui/dialogs/rotating/curve_page.h"

#include <QCheckBox>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QTabWidget>
#include <QTest>

#include "datafile/data_file.h"
#include "platform/number_text.h"
#include "ui/dialogs/lines/line_dialog_support.h"
#include "ui/dialogs/rotating/frm_comp.h"
#include "ui/dialogs/rotating/frm_pump.h"
#include "ui/grid/flex_grid_view.h"
#include "ui/grid/grid_test_support.h"
#include "ui/grid/ngrid.h"

namespace nolv {
namespace {

using test::Child;
using test::SetText;
using test::Text;

// A row of the grid: flow, head, efficiency, NPSHR.
using Row = std::vector<std::string>;

class CurvePageTest : public test::LineDialogTest {
  protected:
    void SetUp() override {
        LineDialogTest::SetUp();
        AddItem(Kind::Pump);
        AddItem(Kind::Comp);
    }
    template <class D>
    static NGrid* Grid(D& dlg) {
        return dlg.Curves()->Grid();
    }
    template <class D>
    static void Fill(D& dlg, int row, const Row& cells) {
        for (size_t c = 0; c < cells.size(); ++c)
            Grid(dlg)->SetTextMatrix(row, static_cast<int>(c) + 1, cells[c]);
    }
    template <class D>
    static Row RowOf(D& dlg, int row) {
        Row r;
        for (int c = 1; c < Grid(dlg)->Cols(); ++c) r.push_back(Grid(dlg)->TextMatrix(row, c));
        return r;
    }
    static Row Point(const PumpRec& p, int k) {
        const auto i = static_cast<size_t>(k);
        return {p.CurQ[i].Input, p.CurH[i].Input, p.CurEff[i].Input, p.CurNPSH[i].Input};
    }
    // OK refused: message in lblHelp and a box, nothing stored.
    void ExpectRefused(EquipDialog& dlg, const std::string& message) {
        host_.messages.clear();
        const std::string before = WriteDataText();
        EXPECT_FALSE(dlg.TryOK());
        EXPECT_EQ(Text(&dlg, "lblHelp"), message);
        ASSERT_EQ(host_.messages.size(), 1u);
        EXPECT_EQ(test::Unnamed(host_.messages[0].text), message);
        EXPECT_EQ(WriteDataText(), before);
    }
};

TEST_F(CurvePageTest, GridLayoutHeadingsAndTheOperatingPoint) {
    gPump[1].QAct = 120.5;
    gPump[1].HAct = 48;
    gPump[1].EffP.Calc = 0.72;
    gPump[1].NPSHR.Calc = 2.5;
    frmPump pump(1);
    NGrid* g = Grid(pump);
    EXPECT_EQ(g->Cols(), 5);
    EXPECT_EQ(g->Rows(), 13);
    EXPECT_EQ(g->FixedRows(), 2);
    EXPECT_EQ(g->CellType(2, 1), kCellLabel);
    EXPECT_EQ(g->CellType(3, 1), kCellText);
    EXPECT_EQ(RowOf(pump, 0), (Row{"Flow", "Head", "Efficiency", "NPSHR"}));
    EXPECT_EQ(RowOf(pump, 1), (Row{"(m3/h)", "(m)", "(fraction)", "(m)"}));
    EXPECT_EQ(g->TextMatrix(2, 0), "Actual");
    EXPECT_EQ(RowOf(pump, 2), (Row{"120.5", "48.0", "0.72", "2.5"}));
    EXPECT_EQ(g->TextMatrix(3, 0), "1");
    EXPECT_EQ(g->TextMatrix(12, 0), "10");
    EXPECT_NEAR(g->ColWidth(1), g->WidthTwips() * 0.98 / 5, 1);
    EXPECT_NEAR(g->ColWidth(0), g->ColWidth(1) * 0.67, 1);
    EXPECT_EQ(Text(&pump, "txtRPMOrg"), "0");
    EXPECT_EQ(Text(&pump, "txtDiaOrg"), "0.0");
    EXPECT_EQ(Text(&pump, "lblUnitsDia"), "mm");

    UseUnits("British");
    gComp[1].QAct.Calc = 1000;
    frmComp comp(1);
    NGrid* c = Grid(comp);
    EXPECT_EQ(c->Cols(), 4);
    EXPECT_EQ(RowOf(comp, 0), (Row{"Flow", "Head", "Efficiency"}));
    EXPECT_EQ(RowOf(comp, 1), (Row{"(ft3/min)", "(ft)", "(fraction)"}));
    EXPECT_EQ(c->TextMatrix(2, 1), "588.578");
    EXPECT_NEAR(c->ColWidth(1), c->WidthTwips() / 4.0, 1);
    EXPECT_EQ(Child<QWidget>(&comp, "fraTab1")->findChild<QCheckBox*>("chkCurve"), nullptr);
}

// The run's operating point as a result box writes it, in the project's units: a British
// pump's 7.589 m3/h and 44.4502 m are 33.4153 USGPM and 145.834 ft, not 33.415265 and
// 145.834061. The page with its grid is shot.
TEST_F(CurvePageTest, TheOperatingPointHasTheDigitsOfTheBoxes) {
    UseUnits("British");
    gPump[1].QAct = 33.415265 / 4.402868;
    gPump[1].HAct = 145.834061 * 0.3048;
    gPump[1].EffP.Calc = 0.7123456;
    gPump[1].NPSHR.Calc = 3.2;
    frmPump dlg(1);
    NGrid* g = Grid(dlg);
    EXPECT_EQ(RowOf(dlg, 1), (Row{"(USGPM)", "(ft)", "(fraction)", "(ft)"}));
    EXPECT_EQ(RowOf(dlg, 2), (Row{"33.4153", "145.834", "0.712346", "10.4987"}));
    dlg.show();
    auto* tabs = dlg.findChild<QTabWidget*>();
    ASSERT_NE(tabs, nullptr);
    for (int i = 0; i < tabs->count() && !g->isVisible(); ++i) tabs->setCurrentIndex(i);
    ASSERT_TRUE(g->isVisible());
    test::Shot(&dlg, "pump_curve_grid_operating_point_british.png");
}

TEST_F(CurvePageTest, PointsAreStoredInAscendingFlowAndReopenAtTheTop) {
    {
        frmPump dlg(1);
        Fill(dlg, 9, {"300", "40", "0.7", "4"});
        Fill(dlg, 4, {"100", "55", "0.6", "2"});
        Fill(dlg, 6, {" 200 ", "50", "0.75", "3"});
        ASSERT_TRUE(dlg.TryOK()) << Text(&dlg, "lblHelp");
    }
    const PumpRec& p = gPump[1];
    EXPECT_EQ(p.CurNP, 3);
    EXPECT_EQ(Point(p, 1), (Row{"100", "55", "0.6", "2"}));
    EXPECT_EQ(Point(p, 2), (Row{"200", "50", "0.75", "3"}));
    EXPECT_EQ(Point(p, 3), (Row{"300", "40", "0.7", "4"}));
    for (int k = 4; k <= 10; ++k) EXPECT_EQ(Point(p, k), (Row{"", "", "", ""})) << k;
    frmPump again(1);
    EXPECT_EQ(RowOf(again, 3), (Row{"100.0", "55.0", "0.6", "2.0"}));
    EXPECT_EQ(RowOf(again, 4), (Row{"200.0", "50.0", "0.75", "3.0"}));
    EXPECT_EQ(RowOf(again, 5), (Row{"300.0", "40.0", "0.7", "4.0"}));
    EXPECT_EQ(RowOf(again, 6), (Row{"", "", "", ""}));
}

TEST_F(CurvePageTest, TabMovesFromCellToCellAsTheValuesAreTyped) {
    frmPump dlg(1);
    dlg.show();
    QApplication::setActiveWindow(&dlg);
    auto* tabs = dlg.findChild<QTabWidget*>();
    ASSERT_NE(tabs, nullptr);
    NGrid* g = Grid(dlg);
    for (int i = 0; i < tabs->count() && !g->isVisible(); ++i) tabs->setCurrentIndex(i);
    ASSERT_TRUE(g->isVisible());
    g->SetRow(3);
    g->SetCol(1);
    g->View()->setFocus();
    QApplication::processEvents();
    // Two points typed as in a spreadsheet: each value, then Tab; the row wraps.
    for (const char* value : {"100", "55", "0.6", "2", "200", "50"}) {
        for (const char* c = value; *c; ++c) QTest::keyClick(QApplication::focusWidget(), *c);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        ASSERT_TRUE(g->isAncestorOf(QApplication::focusWidget())) << "Tab stayed in the grid";
    }
    EXPECT_EQ(RowOf(dlg, 3), (Row{"100", "55", "0.6", "2"}));
    EXPECT_EQ(RowOf(dlg, 4), (Row{"200", "50", "", ""}));
    EXPECT_EQ(g->Row(), 4);
    EXPECT_EQ(g->Col(), 3);
    // Shift+Tab goes back a cell; from the first cell of the grid Tab back leaves it.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab, Qt::ShiftModifier);
    EXPECT_EQ(g->Col(), 2);
    g->SetRow(g->FixedRows());
    g->SetCol(g->FixedCols());
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab, Qt::ShiftModifier);
    EXPECT_FALSE(g->isAncestorOf(QApplication::focusWidget()));
    test::Shot(&dlg, "pump_curve_grid_typed_with_tab.png");
}

// On a screen too low for the dialog (a laptop at scale 2) its body scrolls. A cell pressed stays
// under the pointer and takes what is typed: the shut-off point (0, 250) is point 1 after OK. A
// key on the run's "Actual" row is not taken, and the grid says so at the cell. Cancel and Esc
// keep the record as it was.
TEST_F(CurvePageTest, ValuesLandWhereTypedWhileTheBodyScrolls) {
    for (const char* close : {"OK", "Cancel", "Esc"}) {
        SCOPED_TRACE(close);
        const std::string before = WriteDataText();
        frmPump dlg(1);
        ASSERT_TRUE(test::ShowActive(&dlg));
        dlg.resize(dlg.width(), 360);
        auto* tabs = dlg.findChild<QTabWidget*>();
        tabs->setCurrentIndex(1);
        QApplication::processEvents();
        NGrid* g = Grid(dlg);
        auto* body = Child<QScrollArea>(&dlg, "scrBody");
        QScrollBar* bar = body->verticalScrollBar();
        ASSERT_GT(bar->maximum(), 0) << "the body does not scroll";
        // The body scrolled so that the run's row and point 1 show below its top.
        QWidget* cells = g->View()->viewport();
        const int actualTop = cells->mapTo(body->widget(), g->View()->CellRect(2, 1).topLeft()).y();
        bar->setValue(actualTop - 40);
        QApplication::processEvents();
        const int scrolled = bar->value();
        EXPECT_EQ(g->Row(), 3) << "typing starts at point 1";
        const Row actual = RowOf(dlg, 2);
        // Keys as a user's reach the grid: each to what has the focus then.
        auto type = [](const QString& text) {
            for (QChar ch : text) test::Type(QApplication::focusWidget(), ch);
        };
        auto press = [&](int r, int c) {
            test::MouseClick(cells, g->View()->CellRect(r, c).center());
            QApplication::processEvents();
            EXPECT_EQ(bar->value(), scrolled) << "the rows moved under the pointer";
            EXPECT_EQ(g->Row(), r);
            EXPECT_EQ(g->Col(), c);
        };
        press(2, 1);
        type("0");
        EXPECT_TRUE(g->Text1()->isHidden());
        EXPECT_EQ(RowOf(dlg, 2), actual);
        EXPECT_EQ(g->NotTakenText(), "Not taken: the cell Actual - Flow is read-only.");
        press(3, 1);
        type("0");
        test::Key(g->Text1(), Qt::Key_Return);
        EXPECT_EQ(bar->value(), scrolled) << "Enter moved the rows";
        press(3, 2);
        type("250");
        test::Key(g->Text1(), Qt::Key_Return);
        EXPECT_EQ(bar->value(), scrolled);
        EXPECT_EQ(RowOf(dlg, 3), (Row{"0", "250", "", ""}));
        EXPECT_EQ(RowOf(dlg, 2), actual);
        test::Shot(&dlg, QString("pump_curve_typed_in_a_scrolled_body_%1.png").arg(close));
        if (std::string(close) == "OK") {
            ASSERT_TRUE(dlg.TryOK()) << Text(&dlg, "lblHelp");
            EXPECT_EQ(Point(gPump[1], 1), (Row{"0", "250", "", ""}));
            EXPECT_EQ(gPump[1].CurQ[2].Input, "");
        } else {
            if (std::string(close) == "Esc")
                QTest::keyClick(g->View(), Qt::Key_Escape);
            else
                Child<QPushButton>(&dlg, "cmdCancel")->click();
            EXPECT_EQ(dlg.result(), QDialog::Rejected);
            EXPECT_EQ(WriteDataText(), before);
        }
    }
}

TEST_F(CurvePageTest, EqualFlowsKeepTheGridsOrderUnlessACodeUsesTheCurve) {
    // Points 2 and 4 at one flow, below point 3's: stored first, in the grid's order, on the
    // pump and on the compressor.
    {
        frmPump dlg(1);
        Fill(dlg, 4, {"100", "55"});
        Fill(dlg, 5, {"150", "50"});
        Fill(dlg, 6, {"100", "52"});
        ASSERT_TRUE(dlg.TryOK()) << Text(&dlg, "lblHelp");
        frmComp comp(1);
        Fill(comp, 4, {"100", "55"});
        Fill(comp, 5, {"150", "50"});
        Fill(comp, 6, {"100", "52"});
        ASSERT_TRUE(comp.TryOK()) << Text(&comp, "lblHelp");
    }
    EXPECT_EQ(gPump[1].CurNP, 3);
    EXPECT_EQ(Point(gPump[1], 1), (Row{"100", "55", "", ""}));
    EXPECT_EQ(Point(gPump[1], 2), (Row{"100", "52", "", ""}));
    EXPECT_EQ(Point(gPump[1], 3), (Row{"150", "50", "", ""}));
    EXPECT_EQ(gComp[1].CurNP, 3);
    EXPECT_EQ(gComp[1].CurH[1].Input, "55");
    EXPECT_EQ(gComp[1].CurH[2].Input, "52");
    // Read by a case, the curve is refused at the flow of the lower row, which the message
    // box names.
    frmPump dlg(1);
    Fill(dlg, 3, {"100", "55"});
    Fill(dlg, 4, {"120", "53"});
    Fill(dlg, 5, {"150", "50"});
    Fill(dlg, 7, {"120", "52"});
    SetText(&dlg, "txtPresdPInput", "C");
    ExpectRefused(dlg, "Curve flows must differ.");
    EXPECT_EQ(host_.messages[0].text, "Curve flows must differ.\r\nField: Curves - 5 - Flow");
}

TEST_F(CurvePageTest, FlowsAndHeadsInTheDisplayUnits) {
    UseUnits("British");
    AddItem(Kind::Pump);
    {
        frmPump dlg(2);
        EXPECT_EQ(RowOf(dlg, 1), (Row{"(USGPM)", "(ft)", "(fraction)", "(ft)"}));
        Fill(dlg, 3, {"100", "10", "0.5", "3.28084"});
        Fill(dlg, 4, {"1,200.5", "20", "", ""});
        SetText(&dlg, "txtDiaOrg", "10");
        SetText(&dlg, "txtDiaAct", "");
        SetText(&dlg, "txtRPMOrg", "2900");
        SetText(&dlg, "txtRPMAct", "1450");
        ASSERT_TRUE(dlg.TryOK()) << Text(&dlg, "lblHelp");
    }
    const PumpRec& p = gPump[2];
    EXPECT_NEAR(Val(p.CurQ[1].Input), 100 / 4.402868, 1e-9);
    EXPECT_NEAR(Val(p.CurH[1].Input), 3.048, 1e-9);
    EXPECT_NEAR(Val(p.CurNPSH[1].Input), 1, 1e-6);
    EXPECT_NEAR(Val(p.CurQ[2].Input), 1200.5 / 4.402868, 1e-9);
    EXPECT_NEAR(p.CurDia, 0.254, 1e-12);
    EXPECT_EQ(p.ActDia, 0);
    EXPECT_EQ(p.CurRPM, 2900);
    EXPECT_EQ(p.ActRPM, 1450);
    frmPump again(2);
    EXPECT_EQ(Grid(again)->TextMatrix(3, 1), "100.0");
    EXPECT_EQ(Grid(again)->TextMatrix(4, 1), "1200.5");
    EXPECT_EQ(Text(&again, "txtDiaOrg"), "10.0");
    EXPECT_EQ(Text(&again, "txtRPMAct"), "1450");
}

TEST_F(CurvePageTest, CurveChecks) {
    struct Case {
        const char* dp;
        const char* eff;
        const char* npshr;
        bool tick;
        std::vector<std::pair<int, Row>> rows;
        std::string message;  // "" when accepted
    } cases[] = {
        {"C", "", "", false, {{3, {"100", "50"}}}, "Minimum 2 points required in pump curve."},
        {"", "C", "", false, {}, "Minimum 2 points required in pump curve."},
        {"",
         "",
         "c",
         false,
         {{3, {"100", "50", "", ""}}},
         "Minimum 2 points required in pump curve."},
        {"",
         "C",
         "",
         false,
         {{3, {"0", "60", "0"}}, {4, {"100", "50", ""}}},
         "No pump curve Efficiency for corresponding Flow."},
        {"C",
         "C",
         "",
         false,
         {{3, {"0", "", "0.5"}}, {5, {"100", "50", ""}}},
         "No pump curve Efficiency for corresponding Flow."},
        {"C",
         "",
         "C",
         false,
         {{3, {"0", "60", "0", ""}}, {4, {"100", "", "", "3"}}},
         "No pump curve Head for corresponding Flow."},
        // Not the code of the whole box, but case 1 reads the curve all the same.
        {"C;120",
         "",
         "",
         false,
         {{3, {"100", "50"}}},
         "Curve point count is invalid (1): its domain is 2 to 10."},
        {"120", "", "", false, {{3, {"100", "50"}}}, ""},  // no case reads the curve
        {"C;100",
         "",
         "",
         true,
         {{3, {"0", "60"}}, {4, {"100", "50"}}},
         "Error! Case 1 use and generate curve."},
        {" c",
         "",
         "",
         true,
         {{3, {"0", "60"}}, {4, {"100", "50"}}},
         "Error! Case 1 use and generate curve."},
        {"100", "", "", true, {{3, {"0", "60"}}, {4, {"100", "50"}}}, ""},
        {"", "", "", false, {{7, {"", "50"}}}, "Curve point without Flow."},
        {"", "", "", false, {{7, {"", "", "", "2"}}}, "Curve point without Flow."},
        {"", "", "", false, {{5, {"abc"}}}, "Error during input checking. Invalid input= abc ."},
        {"", "", "", false, {{5, {"100", "50", "1.5"}}}, "Invalid ratio (0 to 1)."},
        {"",
         "",
         "",
         false,
         {{5, {"100", "50", "0.5", "-1"}}},
         "Invalid input (0 to 1000 000 000)."},
        {"", "", "", false, {{5, {"-100", "-50", "0", "0"}}}, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.dp) + "|" + c.eff + "|" + c.npshr + " -> " + c.message);
        frmPump dlg(1);
        SetText(&dlg, "txtPresdPInput", c.dp);
        SetText(&dlg, "txtPumpEff", c.eff);
        SetText(&dlg, "txtNPSHR", c.npshr);
        Child<QCheckBox>(&dlg, "chkCurve")->setChecked(c.tick);
        for (const auto& [row, cells] : c.rows) Fill(dlg, row, cells);
        if (!c.message.empty()) {
            ExpectRefused(dlg, c.message);
            continue;
        }
        ASSERT_TRUE(dlg.TryOK()) << Text(&dlg, "lblHelp");
        EXPECT_EQ(gPump[1].CurC1, c.tick ? 1 : 0);
    }
}

// A point count beyond the grid's ten rows (a file written by hand) is refused at an untouched
// OK in the run's words, naming where the points are.
TEST_F(CurvePageTest, ACountBeyondTheGridIsRefusedNamingTheCurves) {
    gPump[1].CurNP = 20;
    for (size_t k = 1; k <= kCurvePts; ++k) {
        gPump[1].CurQ[k].Input = PlainText(10.0 * static_cast<double>(k));
        gPump[1].CurH[k].Input = PlainText(100.0 - static_cast<double>(k));
    }
    frmPump dlg(1);
    host_.messages.clear();
    const std::string before = WriteDataText();
    EXPECT_FALSE(dlg.TryOK());
    EXPECT_EQ(host_.Texts(), std::vector<std::string>{
                                 "Curve point count is invalid (20): its domain is 0 to 10.\r\n"
                                 "Field: Curves"});
    EXPECT_EQ(WriteDataText(), before);
}

// A box that holds no number is refused before the grid; the bounds of the speeds and
// diameters are their declared fields', held once every box and cell reads.
TEST_F(CurvePageTest, BoxChecksComeBeforeTheGrid) {
    struct Case {
        const char* box;
        const char* text;
        bool badGrid;
        std::string message;
    } cases[] = {
        {"txtDiaAct", "big", true, "Error during input checking. Invalid input= big ."},
        {"txtRPMOrg", "1;2", true, "Error during input checking. Invalid input= 1;2 ."},
        {"txtRPMOrg", "-5", true, "Error during input checking. Invalid input= abc ."},
        {"txtRPMAct", "-5", false, "Actual speed is invalid (-5): its domain is 0 or above."},
        {"txtRPMOrg", "1e10", false, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.box) + " " + c.text);
        frmPump dlg(1);
        if (c.badGrid) Fill(dlg, 5, {"abc"});
        SetText(&dlg, c.box, c.text);
        if (c.message.empty())
            EXPECT_TRUE(dlg.TryOK()) << Text(&dlg, "lblHelp");
        else
            ExpectRefused(dlg, c.message);
    }
}

// A refused cell of the curve is named in the message box by its point and its column; a
// refusal of the whole curve names no cell.
TEST_F(CurvePageTest, ARefusedCellIsNamedByItsPointAndColumn) {
    frmPump dlg(1);
    Fill(dlg, 5, {"100", "50", "1,5"});
    host_.messages.clear();
    EXPECT_FALSE(dlg.TryOK());
    ASSERT_EQ(host_.messages.size(), 1u);
    EXPECT_EQ(
        host_.messages[0].text,
        "Error during input checking. Invalid input= 1,5 .\r\nField: Curves - 3 - Efficiency");
    Fill(dlg, 5, {"100", "50", "0.5"});
    Fill(dlg, 7, {"", "50"});
    host_.messages.clear();
    EXPECT_FALSE(dlg.TryOK());
    ASSERT_EQ(host_.messages.size(), 1u);
    EXPECT_EQ(host_.messages[0].text, "Curve point without Flow.");
}

// A curve that a code reads but that holds too few points, or a gap where the code reads it,
// is refused naming the machine's curve and where to mend it: the curves as a whole, or the
// point and the column of the gap.
TEST_F(CurvePageTest, TooFewPointsAndGapsNameTheMachinesCurveAndTheField) {
    struct Case {
        bool pump;
        const char* dp;
        std::vector<std::pair<int, Row>> rows;
        std::string said;
    } cases[] = {
        {false, "C", {}, "Minimum 2 points required in compressor curve.\r\nField: Curves"},
        {false,
         "C",
         {{3, {"100", "50"}}},
         "Minimum 2 points required in compressor curve.\r\nField: Curves"},
        {true,
         "C",
         {{3, {"100", "50"}}},
         "Minimum 2 points required in pump curve.\r\nField: Curves"},
        {false,
         "C",
         {{3, {"0", "60"}}, {4, {"100", ""}}},
         "No curve Head for corresponding Flow.\r\nField: Curves - 2 - Head"},
        {true,
         "C",
         {{3, {"0", ""}}, {4, {"100", "50"}}},
         "No pump curve Head for corresponding Flow.\r\nField: Curves - 1 - Head"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.said);
        std::unique_ptr<EquipDialog> dlg;
        if (c.pump) {
            auto pump = std::make_unique<frmPump>(1);
            for (const auto& [row, cells] : c.rows) Fill(*pump, row, cells);
            dlg = std::move(pump);
        } else {
            auto comp = std::make_unique<frmComp>(1);
            for (const auto& [row, cells] : c.rows) Fill(*comp, row, cells);
            dlg = std::move(comp);
        }
        SetText(dlg.get(), "txtPresdPInput", c.dp);
        host_.messages.clear();
        const std::string before = WriteDataText();
        EXPECT_FALSE(dlg->TryOK());
        EXPECT_EQ(host_.Texts(), std::vector<std::string>{c.said});
        EXPECT_EQ(WriteDataText(), before);
    }
}

TEST_F(CurvePageTest, TypicalCurveFromTheOperatingPoint) {
    PumpRec& p = gPump[1];
    p.QAct = 100;
    p.HAct = 50;
    p.EffP.Calc = 0.75;
    p.NPSHR.Calc = 3;
    p.CurQ[1].Input = "10";
    p.CurNP = 1;
    const std::string before = WriteDataText();
    frmPump dlg(1);
    host_.script = {MsgAnswer::No};
    Child<QPushButton>(&dlg, "cmdCurve")->click();
    ASSERT_EQ(host_.messages.size(), 1u);
    EXPECT_EQ(host_.messages[0].text,
              "Overwrite data with typical curve from current Q, H, Eff and NPSHR ?");
    EXPECT_EQ(host_.messages[0].buttons, MsgButtons::YesNo);
    EXPECT_EQ(host_.messages[0].icon, MsgIcon::Question);
    EXPECT_EQ(Grid(dlg)->TextMatrix(3, 1), "10.0");
    host_.script = {MsgAnswer::Yes};
    Child<QPushButton>(&dlg, "cmdCurve")->click();
    EXPECT_EQ(RowOf(dlg, 3), (Row{"0.0", "60.0", "0.0", "1.35"}));
    EXPECT_EQ(RowOf(dlg, 9), (Row{"100.0", "50.0", "0.75", "3.0"}));
    EXPECT_EQ(RowOf(dlg, 12), (Row{"130.0", "40.0", "0.675", "5.4"}));
    EXPECT_EQ(RowOf(dlg, 2), (Row{"100.0", "50.0", "0.75", "3.0"}));
    // Only the grid changed: Cancel leaves the project as it was.
    dlg.reject();
    EXPECT_EQ(WriteDataText(), before);

    frmPump keep(1);
    host_.script = {MsgAnswer::Yes};
    Child<QPushButton>(&keep, "cmdCurve")->click();
    ASSERT_TRUE(keep.TryOK()) << Text(&keep, "lblHelp");
    EXPECT_EQ(p.CurNP, 10);
    EXPECT_EQ(p.CurQ[10].Input, "130");
    EXPECT_EQ(p.CurEff[10].Input, "0.675");
}

TEST_F(CurvePageTest, TypicalCurveNeedsAnOperatingPoint) {
    struct Case {
        double q, h;
    } cases[] = {{0, 50}, {100, 0}, {0, 0}};
    for (const Case& c : cases) {
        gPump[1].QAct = c.q;
        gPump[1].HAct = c.h;
        gComp[1].QAct.Calc = c.q;
        gComp[1].HAct = c.h;
        frmPump pump(1);
        frmComp comp(1);
        for (EquipDialog* d :
             {static_cast<EquipDialog*>(&pump), static_cast<EquipDialog*>(&comp)}) {
            host_.messages.clear();
            host_.script = {MsgAnswer::Yes};
            Child<QPushButton>(d, "cmdCurve")->click();
            ASSERT_EQ(host_.messages.size(), 1u);
            EXPECT_EQ(host_.messages[0].text, "No operating point. Run hydraulics first.");
            EXPECT_EQ(Text(d, "lblHelp"), "No operating point. Run hydraulics first.");
        }
        EXPECT_EQ(Grid(pump)->TextMatrix(3, 1), "");
    }
}

TEST_F(CurvePageTest, CompressorCurve) {
    CompRec& c = gComp[1];
    c.QAct.Calc = 1000;
    c.HAct = 2000;
    c.EffC.Calc = 0.8;
    {
        frmComp dlg(1);
        host_.script = {MsgAnswer::Yes};
        Child<QPushButton>(&dlg, "cmdCurve")->click();
        EXPECT_EQ(host_.messages.back().text,
                  "Overwrite data with typical curve from current Q, H and Eff ?");
        EXPECT_EQ(RowOf(dlg, 3), (Row{"0.0", "2,200.0", "0.0"}));
        EXPECT_EQ(RowOf(dlg, 12), (Row{"1,300.0", "1,300.0", "0.52"}));
        Fill(dlg, 3, {"450", ""});
        SetText(&dlg, "txtPresdPInput", "C");
        ExpectRefused(dlg, "No curve Head for corresponding Flow.");
        SetText(&dlg, "txtPresdPInput", "");
        SetText(&dlg, "txtCompEff", "C");
        Fill(dlg, 4, {"", "", ""});
        Fill(dlg, 3, {"450", "1800", ""});
        ExpectRefused(dlg, "No curve Efficiency for corresponding Flow.");
        Fill(dlg, 3, {"450", "1800", "0.7"});
        ASSERT_TRUE(dlg.TryOK()) << Text(&dlg, "lblHelp");
    }
    EXPECT_EQ(c.CurNP, 9);
    EXPECT_EQ(c.CurQ[1].Input, "450");
    EXPECT_EQ(c.CurQ[9].Input, "1300");
    EXPECT_EQ(c.CurH[9].Input, "1300");
    EXPECT_EQ(c.EffC.Input, "C");
}

}  // namespace
}  // namespace nolv
