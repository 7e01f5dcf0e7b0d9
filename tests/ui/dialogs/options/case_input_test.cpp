// Case input grid: rows from the per-case text and the descriptions, the join on OK, the hook.
#include "options_test_support.h"
#include "shared/case_text.h"
#include "ui/dialogs/options/frm_case_input.h"
#include "ui/grid/ngrid.h"
#include "ui/shared/twips.h"

namespace nolv {
namespace {

struct CaseInputTest : test::OptionsFixture {};

TEST(JoinCaseCells, NAndInteriorEmptyCellsKeepTheCasesOfLaterEntries) {
    struct Case {
        std::vector<std::string> cells;
        const char* joined;
    } cases[] = {
        {{"100", "N", "120", "", ""}, "100;;120"},
        {{"100", "N", "120", "", "130"}, "100;;120;;130"},
        {{"100", "n", "120", "130", ""}, "100;;120;130"},
        {{"N", "5", ""}, ";5"},
        {{"", "5", ""}, ";5"},
        {{"N", "", ""}, ""},
        {{" 5 ", " 7 ", ""}, " 5 ;7"},  // row 1 as typed, the others trimmed
        {{"5", "N", ""}, "5;"},
        {{"C", "E3", "T"}, "C;E3;T"},
    };
    for (const Case& c : cases) EXPECT_EQ(JoinCaseCells(c.cells), c.joined) << c.joined;
}

TEST_F(CaseInputTest, RowsShowEachCaseAndOkWithoutChangesReturnsTheText) {
    gCaseSpec = "100;;120";
    gCaseDsc = "NORMAL;RATED;MINIMUM";
    FrmCaseInput dlg;
    NGrid* g = dlg.Grid();
    ASSERT_EQ(g->Rows(), 6);
    EXPECT_EQ(g->TextMatrix(0, 0), "Nr");
    EXPECT_EQ(g->TextMatrix(0, 1), "Description");
    EXPECT_EQ(g->TextMatrix(0, 2), "Specification");
    const char* rows[5][3] = {{"1", "NORMAL", "100"},
                              {"2", "RATED", "N"},
                              {"3", "MINIMUM", "120"},
                              {"4", "", ""},
                              {"5", "", ""}};
    for (int r = 0; r < 5; ++r)
        for (int c = 0; c < 3; ++c) EXPECT_EQ(g->TextMatrix(r + 1, c), rows[r][c]) << r << c;
    EXPECT_EQ(test::HelpText(&dlg), "Enter value for spec. Enter N for no spec.");
    dlg.cmdOK_Click();
    EXPECT_EQ(gCaseSpec, "100;;120");

    FrmCaseInput again;
    again.Grid()->SetTextMatrix(5, 2, "130");
    again.cmdOK_Click();
    EXPECT_EQ(gCaseSpec, "100;;120;;130");
}

TEST_F(CaseInputTest, OneEntryFillsRowOneOnlyAndEmptyTextShowsN) {
    gCaseDsc = "";
    gCaseSpec = "5";
    FrmCaseInput one;
    EXPECT_EQ(one.Grid()->Rows(), 4);
    EXPECT_EQ(one.Grid()->TextMatrix(1, 2), "5");
    EXPECT_EQ(one.Grid()->TextMatrix(2, 2), "");
    one.Grid()->SetTextMatrix(2, 2, "7");
    one.cmdOK_Click();
    EXPECT_EQ(gCaseSpec, "5;7");

    gCaseSpec = "";
    FrmCaseInput empty;
    EXPECT_EQ(empty.Grid()->TextMatrix(1, 2), "N");
    empty.cmdOK_Click();
    EXPECT_EQ(gCaseSpec, "");
}

// The grid ends at its last row: no empty block under the rows, however few; many cases keep
// the grid at its full height, where it scrolls.
TEST_F(CaseInputTest, TheGridIsAsTallAsItsRows) {
    gCaseDsc = "NORMAL;RATED;MINIMUM";
    for (const char* spec : {"5", "100;;120", "1;2;3;4;5;6"}) {
        SCOPED_TRACE(spec);
        gCaseSpec = spec;
        FrmCaseInput dlg;
        dlg.show();
        QApplication::processEvents();
        const NGrid* g = dlg.Grid();
        const QRect last = g->View()->CellRect(g->Rows() - 1, 2);
        ASSERT_FALSE(last.isEmpty());
        const int below = g->View()->viewport()->height() - 1 - last.bottom();
        EXPECT_GE(below, 0);
        EXPECT_LT(below, last.height() / 2);
        // Nor beside the specification column, which shows whole.
        const int right = g->View()->viewport()->width() - 1 - last.right();
        EXPECT_GE(right, 0);
        EXPECT_LE(right, 2);
        if (std::string(spec) == "100;;120") test::Shot(&dlg, "frmCaseInput.png");
    }
    std::string many = "1";
    for (int k = 2; k <= 40; ++k) many += ";" + std::to_string(k);
    gCaseSpec = many;
    FrmCaseInput dlg;
    dlg.show();
    QApplication::processEvents();
    EXPECT_EQ(dlg.Grid()->height(), TwipsToPixelsY(3300, &dlg));
    EXPECT_TRUE(dlg.Grid()->View()->CellRect(dlg.Grid()->Rows() - 1, 2).isEmpty());
    const QRect first = dlg.Grid()->View()->CellRect(1, 2);
    EXPECT_LE(first.right(), dlg.Grid()->View()->viewport()->width() - 1);
    EXPECT_GE(first.right(), dlg.Grid()->View()->viewport()->width() - 3);
    test::Shot(&dlg, "frmCaseInput_many.png");
}

TEST_F(CaseInputTest, CancelAndEscLeaveTheText) {
    for (bool esc : {false, true}) {
        gCaseSpec = "1;2";
        FrmCaseInput dlg;
        dlg.show();
        dlg.Grid()->SetTextMatrix(1, 2, "9");
        if (esc)
            test::Key(&dlg, Qt::Key_Escape);
        else
            test::Click(&dlg, "cmdCancel");
        EXPECT_FALSE(dlg.isVisible());
        EXPECT_EQ(gCaseSpec, "1;2");
    }
}

TEST_F(CaseInputTest, CaseSpecOpensTheGridOnlyWithShowCaseDialogOn) {
    InstallCaseSpecDialog();
    gCaseDsc = "A;B";
    iCaseShow = 0;
    EXPECT_EQ(CaseSpec("  1;2 "), "1;2");  // only trimmed, no dialog

    iCaseShow = -1;
    bool shown = false;
    test::OnModal([&](QWidget* w) {
        shown = w->objectName() == "frmCaseInput";
        auto* dlg = static_cast<FrmCaseInput*>(w);
        dlg->Grid()->SetTextMatrix(3, 2, "3");
        dlg->cmdOK_Click();
    });
    EXPECT_EQ(CaseSpec("1;2"), "1;2;3");
    EXPECT_TRUE(shown);

    test::OnModal([](QWidget* w) { test::Click(w, "cmdCancel"); });
    EXPECT_EQ(CaseSpec(" 4 "), "4");
    SetCaseSpecHook({});
}

}  // namespace
}  // namespace nolv
