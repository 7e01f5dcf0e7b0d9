/*
 * Checks the grid model through its own calls, with no widget on screen. NGridModel puts cell
 * types, stored settings and clipboard blocks on top of a FlexGrid, which it gives out through
 * Flex() and which holds texts, colours, pictures and the current cell. Order matters in the
 * setups: resizing turns cell types back to text, and moving the current cell shrinks the
 * selection to it, so tests size first, then type cells, then set Row and Col, and Rowsel and
 * Colsel last. Refused shapes and settings leave the old value, while a text outside the grid
 * raises RtError.
 */
#include "ui/grid/ngrid_model.h"

#include <gtest/gtest.h>

#include "platform/rt_error.h"

namespace nolv {
namespace {

// Records the moves of the current cell the grid reports.
struct MoveLog : FlexGridListener {
    // One entry per event: L or E, then row and column, so "L23" is leaving row 2, column 3. With
    // two-digit indexes the entries would be ambiguous.
    std::string log;
    // Has to be set before the listener is attached, as both handlers read the cell through it.
    const FlexGrid* grid = nullptr;
    void OnLeaveCell() override {
        // On leaving, the grid still reports the old cell; on entering it already reports the new
        // one.
        log += "L" + std::to_string(grid->Row()) + std::to_string(grid->Col()) + " ";
    }
    void OnEnterCell() override {
        log += "E" + std::to_string(grid->Row()) + std::to_string(grid->Col()) + " ";
    }
};

// Counts include the heading row and column: Sized(4, 5) has body rows 1 to 3 and columns 1 to 4.
NGridModel Sized(int rows, int cols) {
    NGridModel m;
    m.SetCols(cols);
    m.SetRows(rows);
    return m;
}

TEST(NGridModel, SizingStartsEveryCellOverAsText) {
    NGridModel m = Sized(4, 5);
    m.SetCellType(1, 1, kCellCombo);
    m.SetTextMatrix(1, 1, "kept");
    EXPECT_EQ(m.CellType(1, 1), kCellCombo);
    // Growing is enough to reset the types, even for cells that were there before.
    m.SetRows(6);
    EXPECT_EQ(m.CellType(1, 1), kCellText);
    // The grid keeps what it held for the cell; only the type starts over.
    EXPECT_EQ(m.TextMatrix(1, 1), "kept");
    // The combo picture stays although the type is text again, so a picture does not tell a cell's
    // type.
    EXPECT_EQ(m.Flex().At(1, 1).picture, CellPicture::Combo);

    m.SetRows(4);
    struct Case {
        // With 4 rows and 5 columns the last cell is 3,4. Asking beyond an edge raises nothing and
        // answers label, the type that cut and paste leave alone.
        int r, c, type;
    } cases[] = {{3, 4, kCellText},  {0, 0, kCellText},   {4, 0, kCellLabel},
                 {0, 5, kCellLabel}, {-1, 2, kCellLabel}, {2, -1, kCellLabel}};
    for (const Case& k : cases) EXPECT_EQ(m.CellType(k.r, k.c), k.type) << k.r << "," << k.c;
}

TEST(NGridModel, TypingACellFormatsIt) {
    NGridModel m = Sized(4, 4);
    m.SetTextMatrix(2, 2, "old");
    struct Case {
        // The two differ only for the unknown code 7, which reads back as text.
        int value, readBack;
        ColorValue back, fore;
        CellPicture picture;
        // -1 means the alignment is not compared.
        int pictureAlign;
    } cases[] = {
        {kCellLabel, kCellLabel, SysColor(5), SysColor(17), CellPicture::None, -1},
        {kCellCombo, kCellCombo, SysColor(24), SysColor(8), CellPicture::Combo, kAlignRightCenter},
        {kCellButton, kCellButton, SysColor(15), SysColor(18), CellPicture::None, -1},
        {kCellCheck, kCellCheck, SysColor(5), SysColor(15), CellPicture::UnCheck,
         kAlignCenterCenter},
        {kCellText, kCellText, 0, 0, CellPicture::None, -1},
        {kCellCombo, kCellCombo, SysColor(24), SysColor(8), CellPicture::Combo, kAlignRightCenter},
        {7, kCellText, 0, 0, CellPicture::None, -1},  // unknown codes act as text
    };
    // The same cell goes through each type in turn, so a colour or picture left over from the type
    // before would show. Combo comes twice, the second time after text has set the colours to 0.
    for (const Case& k : cases) {
        m.SetCellType(2, 2, k.value);
        const FlexGrid::Cell& cell = m.Flex().At(2, 2);
        EXPECT_EQ(m.CellType(2, 2), k.readBack) << k.value;
        EXPECT_EQ(cell.backColor, k.back) << k.value;
        EXPECT_EQ(cell.foreColor, k.fore) << k.value;
        EXPECT_EQ(cell.picture, k.picture) << k.value;
        if (k.pictureAlign >= 0) {
            EXPECT_EQ(cell.pictureAlignment, k.pictureAlign) << k.value;
        }
    }
    EXPECT_EQ(m.TextMatrix(2, 2), "");  // the check cell emptied it
    m.SetCellType(1, 1, kCellButton);
    EXPECT_EQ(m.Flex().EffectiveAlignment(1, 1), kAlignCenterCenter);

    // Colours are taken when the cell is typed; later changes leave typed cells alone.
    m.SetCellType(1, 2, kCellLabel);
    // Cell 1,2 keeps the old colour, and cell 3,3, typed after this change, gets the new one.
    m.labelBackColor = 0x00FF00;
    EXPECT_EQ(m.Flex().At(1, 2).backColor, SysColor(5));
    m.SetCellType(3, 3, kCellLabel);
    EXPECT_EQ(m.Flex().At(3, 3).backColor, 0x00FF00u);
}

TEST(NGridModel, TypingACellPutsTheCurrentCellAndSelectionBack) {
    NGridModel m = Sized(5, 5);
    m.SetRow(2);
    m.SetCol(3);
    // Makes a selection of rows 2 to 4. It does not survive the typing: Rowsel reads 2 afterwards,
    // a single cell.
    m.SetRowsel(4);
    MoveLog log;
    log.grid = &m.Flex();
    m.Flex().SetListener(&log);
    m.SetCellType(1, 1, kCellCheck);
    // The log is destroyed before the model, so the grid must not keep a pointer to it.
    m.Flex().SetListener(nullptr);
    EXPECT_EQ(m.Row(), 2);
    EXPECT_EQ(m.Col(), 3);
    EXPECT_EQ(m.Rowsel(), 2);
    EXPECT_EQ(m.Colsel(), 3);
    // The typed cell became current on the way (column first), so the dialog's handlers ran.
    EXPECT_EQ(log.log, "L23 E21 L21 E11 L11 E13 L13 E23 ");
}

TEST(NGridModel, ColumnAndRowTypesLeaveFixedCellsAlone) {
    NGridModel m = Sized(6, 4);
    // Row 0 and columns 0 and 1 are now fixed. A column type therefore starts at row 1 and a row
    // type at column 2.
    m.SetFixedCols(2);
    m.SetColType(2, kCellLabel);
    EXPECT_EQ(m.CellType(0, 2), kCellText);
    for (int r = 1; r < 6; ++r) EXPECT_EQ(m.CellType(r, 2), kCellLabel) << r;
    m.SetRowType(3, kCellCheck);
    EXPECT_EQ(m.CellType(3, 0), kCellText);
    EXPECT_EQ(m.CellType(3, 1), kCellText);
    // This cell was a label from the column call; the later row call wins.
    EXPECT_EQ(m.CellType(3, 2), kCellCheck);
    EXPECT_EQ(m.CellType(3, 3), kCellCheck);
}

TEST(NGridModel, CheckedReadsTheTickOfCheckCellsOnly) {
    NGridModel m = Sized(4, 4);
    m.SetCellType(1, 1, kCellCheck);
    // Checked and SetChecked work on the current cell, so it has to be placed first.
    m.SetRow(1);
    m.SetCol(1);
    EXPECT_FALSE(m.Checked());
    m.SetChecked(true);
    EXPECT_TRUE(m.Checked());
    m.SetChecked(false);
    EXPECT_FALSE(m.Checked());
    // A tick picture on a text cell is no tick.
    m.SetCol(2);
    // The picture is set whatever the type is, but reading a tick also asks for a check cell.
    m.SetChecked(true);
    EXPECT_EQ(m.Flex().At(1, 2).picture, CellPicture::Check);
    EXPECT_FALSE(m.Checked());
}

TEST(NGridModel, HidingTakesTheNeighboursSizeBack) {
    NGridModel m = Sized(5, 5);
    m.SetColWidth(2, 700);
    // Differs from column 2's 700 so that the result tells which width comes back: the column's
    // own 1500 is lost on hiding.
    m.SetColWidth(3, 1500);
    m.SetColHide(3, true);
    EXPECT_TRUE(m.ColHide(3));
    EXPECT_EQ(m.ColWidth(3), 0);
    m.SetColHide(3, false);
    EXPECT_FALSE(m.ColHide(3));
    EXPECT_EQ(m.ColWidth(3), 700);

    // Rows behave alike: row 2 comes back with the 400 of row 1 above it.
    m.Flex().SetRowHeight(1, 400);
    m.SetRowHide(2, true);
    EXPECT_TRUE(m.RowHide(2));
    m.SetRowHide(2, false);
    EXPECT_EQ(m.Flex().RowHeight(2), 400);
    m.SetColHide(9, true);  // outside: nothing happens
    EXPECT_FALSE(m.ColHide(9));
}

TEST(NGridModel, ColumnMinusOneStandsForEveryColumn) {
    NGridModel m = Sized(3, 4);
    // Includes the fixed column 0, which the single call after the alignment then sets apart at
    // 600.
    m.SetColWidth(-1, 1234);
    m.SetColAlignment(-1, kAlignLeftCenter);
    m.SetColWidth(0, 600);
    for (int c = 1; c < 4; ++c) EXPECT_EQ(m.ColWidth(c), 1234);
    EXPECT_EQ(m.ColWidth(0), 600);
    for (int c = 0; c < 4; ++c) EXPECT_EQ(m.ColAlignment(c), kAlignLeftCenter);
}

TEST(NGridModel, TextMatrixOutsideTheGridRaises) {
    NGridModel m = Sized(3, 4);
    m.SetTextMatrix(0, 3, "head");  // fixed cells take texts
    EXPECT_EQ(m.TextMatrix(0, 3), "head");
    // One step past each edge of a grid with rows 0 to 2 and columns 0 to 3.
    const std::pair<int, int> outside[] = {{3, 0}, {0, 4}, {-1, 0}, {0, -1}};
    for (auto [r, c] : outside) {
        EXPECT_THROW(m.TextMatrix(r, c), RtError) << r << "," << c;
        // Written out instead of using EXPECT_THROW so that the error number can be checked.
        // Without a throw the next line reports the failure.
        try {
            m.SetTextMatrix(r, c, "x");
            ADD_FAILURE() << "no fault at " << r << "," << c;
        } catch (const RtError& e) {
            EXPECT_EQ(e.number(), kErrSubscript);
        }
    }
}

TEST(NGridModel, ClearEmptiesTextsAndKeepsTypes) {
    NGridModel m = Sized(3, 3);
    m.SetCellType(1, 2, kCellCombo);
    m.SetTextMatrix(1, 2, "Nozzle");
    m.SetTextMatrix(0, 1, "Head");
    m.Clear();
    EXPECT_EQ(m.TextMatrix(1, 2), "");
    EXPECT_EQ(m.TextMatrix(0, 1), "");
    EXPECT_EQ(m.CellType(1, 2), kCellCombo);
}

// A new grid is 3 by 3 with one fixed row and column, and its current cell is the first one
// outside them.
TEST(NGridModel, NewAndStoredInstancesComeUpAsStored) {
    NGridModel fresh;
    EXPECT_EQ(fresh.Rows(), 3);
    EXPECT_EQ(fresh.Cols(), 3);
    EXPECT_EQ(fresh.FixedRows(), 1);
    EXPECT_EQ(fresh.FixedCols(), 1);
    EXPECT_EQ(fresh.Row(), 1);
    EXPECT_EQ(fresh.Col(), 1);
    PropertyBag none;
    fresh.WriteProperties(none);
    // Settings at their default are not stored, so an untouched model writes nothing.
    EXPECT_TRUE(none.Entries().empty());

    struct Case {
        // Names are matched without regard to case. Colours are stored as signed decimals:
        // -2147483640 is 0x80000008 as a signed 32-bit number, which is SysColor(8).
        std::vector<std::pair<std::string, std::string>> stored;
        int rows, cols, fixedRows, fixedCols, row, col;
        ColorValue labelFore;
    } cases[] = {
        {{{"row", "1"}}, 3, 3, 1, 1, 1, 1, SysColor(17)},
        // The equipment calculators' grids.
        {{{"col", "2"},
          {"fixedcols", "2"},
          {"labelforecolor", "-2147483640"},
          {"labelbackcolor", "-2147483633"},
          {"row", "1"},
          {"rows", "26"}},
         26,
         3,
         1,
         2,
         1,
         2,
         SysColor(8)},
        // A current cell beyond the default shape is kept.
        {{{"Rows", "26"}, {"Row", "20"}, {"Cols", "5"}, {"Col", "4"}},
         26,
         5,
         1,
         1,
         20,
         4,
         SysColor(17)},
        // Values the grid refuses are skipped; loading goes on.
        {{{"FixedCols", "9"}, {"Rows", "x"}, {"Cols", "7"}, {"ColorValue", "&HFF&"}},
         3,
         7,
         1,
         1,
         1,
         1,
         SysColor(17)},
    };
    for (const Case& k : cases) {
        PropertyBag bag;
        for (const auto& [key, v] : k.stored) bag.Write(key, v);
        NGridModel m;
        // Gives the loop at the end something to find: loading must turn this cell back to text
        // even when the bag changes no size.
        m.SetCellType(1, 1, kCellCombo);
        m.ReadProperties(bag);
        EXPECT_EQ(m.Rows(), k.rows);
        EXPECT_EQ(m.Cols(), k.cols);
        EXPECT_EQ(m.FixedRows(), k.fixedRows);
        EXPECT_EQ(m.FixedCols(), k.fixedCols);
        EXPECT_EQ(m.Row(), k.row);
        EXPECT_EQ(m.Col(), k.col);
        EXPECT_EQ(m.labelForeColor, k.labelFore);
        for (int r = 0; r < m.Rows(); ++r)
            for (int c = 0; c < m.Cols(); ++c) ASSERT_EQ(m.CellType(r, c), kCellText);
    }
}

TEST(NGridModel, SettingsRoundTrip) {
    NGridModel m;
    m.SetCols(6);
    m.SetRows(12);
    m.SetFixedCols(2);
    m.SetFixedRows(2);
    m.SetRow(5);
    m.SetCol(3);
    m.SetRowsel(7);
    // These go straight to the inner grid's fields, and the model still has to store them.
    m.Flex().backColor = 0x123456;
    m.Flex().gridColorFixed = SysColor(16);
    m.Flex().gridLines = 0;
    m.Flex().enabled = false;
    m.Flex().SetRowHeightMin(300);
    m.Flex().scrollBars = 2;
    m.comboBackColor = 0xFFFFFF;
    m.checkForeColor = 0;
    std::vector<std::string> changed;
    m.PropertyChanged = [&](std::string_view n) { changed.emplace_back(n); };
    // The first change made with the callback in place, hence the single name. It also returns the
    // setting to its default of 1.
    m.SetFixedRows(1);
    EXPECT_EQ(changed, std::vector<std::string>{"FixedRows"});

    PropertyBag bag;
    m.WriteProperties(bag);
    // Values at their default are left out; Colsel equals the present Col, so it is too.
    EXPECT_FALSE(bag.Read("Colsel"));
    EXPECT_FALSE(bag.Read("ForeColor"));
    EXPECT_EQ(bag.Read("ROWSEL").value_or(""), "7");
    // 0x123456 in decimal.
    EXPECT_EQ(bag.Read("BackColor").value_or(""), "1193046");

    NGridModel back;
    back.ReadProperties(bag);
    PropertyBag again;
    back.WriteProperties(again);
    // Compares two written bags. A setting that was written but not read back would be at its
    // default in the second model and missing here.
    EXPECT_EQ(again.Entries(), bag.Entries());
    EXPECT_EQ(back.Rows(), 12);
    EXPECT_EQ(back.Cols(), 6);
    EXPECT_EQ(back.FixedCols(), 2);
    EXPECT_EQ(back.Row(), 5);
    EXPECT_EQ(back.Col(), 3);
    EXPECT_EQ(back.Rowsel(), 7);
    EXPECT_EQ(back.Flex().backColor, 0x123456u);
    EXPECT_EQ(back.Flex().gridColorFixed, SysColor(16));
    EXPECT_FALSE(back.Flex().enabled);
    EXPECT_EQ(back.Flex().RowHeightMin(), 300);
    EXPECT_EQ(back.comboBackColor, 0xFFFFFFu);
    EXPECT_EQ(back.checkForeColor, 0u);
}

// Bars separate the entries. Before a semicolon they are column headings, after it row headings,
// and the number of entries sets the count: "|A|B|C|D" has five with the empty first one, so five
// columns. ";|One|Two|Three" gives four rows and leaves the three columns alone.
TEST(NGridModel, FormatStringSetsHeadingsAlignmentsAndColumns) {
    struct Case {
        const char* format;
        int cols, rows;
        std::vector<std::tuple<int, int, std::string>> texts;
        // From column 0 on; an empty list checks none. A leading <, ^ or > stands for left, centre
        // or right and is not part of the heading.
        std::vector<int> aligns;
    } cases[] = {
        {"<Name|^Units|>Value",
         3,
         3,
         {{0, 0, "Name"}, {0, 1, "Units"}, {0, 2, "Value"}},
         {kAlignLeftCenter, kAlignCenterCenter, kAlignRightCenter}},
        {"|A|B|C|D", 5, 3, {{0, 1, "A"}, {0, 4, "D"}}, {}},
        {";|One|Two|Three", 3, 4, {{1, 0, "One"}, {3, 0, "Three"}}, {}},
    };
    for (const Case& k : cases) {
        NGridModel m;
        std::vector<std::string> changed;
        m.PropertyChanged = [&](std::string_view n) { changed.emplace_back(n); };
        m.SetFormatString(k.format);
        EXPECT_EQ(m.Cols(), k.cols) << k.format;
        EXPECT_EQ(m.Rows(), k.rows) << k.format;
        for (const auto& [r, c, t] : k.texts) EXPECT_EQ(m.TextMatrix(r, c), t) << k.format;
        for (size_t c = 0; c < k.aligns.size(); ++c)
            EXPECT_EQ(m.ColAlignment(static_cast<int>(c)), k.aligns[c]) << k.format;
        EXPECT_EQ(m.FormatString(), k.format);
        // Columns, texts and alignments change too, but a single report goes out, under the name
        // of the setting that was written.
        EXPECT_EQ(changed, std::vector<std::string>{"FormatString"});
    }
}

TEST(NGridModel, PropertyWritesAreReportedAndRefusedValuesAreNot) {
    NGridModel m;
    std::vector<std::string> changed;
    m.PropertyChanged = [&](std::string_view n) { changed.emplace_back(n); };
    m.SetLabelForeColor(SysColor(8));
    m.SetGridColor(0xFF);
    m.SetGridLines(7);  // refused
    m.SetScrollBars(2);
    // The grid has 3 columns, and at least one must stay unfixed.
    m.SetFixedCols(3);                // refused: not below Cols
    m.SetCellType(1, 1, kCellCheck);  // not a stored setting
    m.SetTextMatrix(1, 1, "x");
    // In the order of the writes; refused values and cell contents leave no entry.
    EXPECT_EQ(changed, (std::vector<std::string>{"LabelForeColor", "GridColor", "ScrollBars"}));
    EXPECT_EQ(m.GridLines(), 1);
    EXPECT_EQ(m.FixedCols(), 1);
}

// A 3 x 4 grid under its heading row and column, with cells "r,c".
NGridModel Filled() {
    // Each text names its own cell, so a value that lands in the wrong place can be traced from
    // the failure.
    NGridModel m = Sized(4, 5);
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 5; ++c)
            m.SetTextMatrix(r, c, std::to_string(r) + "," + std::to_string(c));
    return m;
}

TEST(NGridClipboard, CopyAndCutGiveRowsEndedByCrLf) {
    NGridModel m = Filled();
    // Shows the difference between the two calls: a label is copied with the block but not emptied
    // by the cut.
    m.SetCellType(2, 2, kCellLabel);
    m.SetRow(1);
    m.SetCol(1);
    m.SetRowsel(2);
    m.SetColsel(2);
    // CR LF stands between the rows, with none after the last.
    EXPECT_EQ(m.CopyText(), "1,1\t1,2\r\n2,1\t2,2");
    EXPECT_EQ(m.Cut(), "1,1\t1,2\r\n2,1\t2,2");
    EXPECT_EQ(m.TextMatrix(1, 1), "");
    EXPECT_EQ(m.TextMatrix(1, 2), "");
    EXPECT_EQ(m.TextMatrix(2, 1), "");
    EXPECT_EQ(m.TextMatrix(2, 2), "2,2");  // label
    EXPECT_EQ(m.TextMatrix(3, 3), "3,3");

    // A selection dragged backwards copies the same block.
    m.SetRow(3);
    m.SetCol(4);
    // The current cell is 3,4 and the selection ends at 3,3, so the columns run from high to low
    // and have to be put in order before copying.
    m.SetRowsel(3);
    m.SetColsel(3);
    EXPECT_EQ(m.CopyText(), "3,3\t3,4");
}

// A TAB adds a column even with nothing after it, so "x\t" is 1 by 2. One line end at the end of
// the text is dropped, so "c\r\n\r\n" still leaves an empty last row. An empty text counts as one
// cell.
TEST(NGridClipboard, BlockSizeCountsEverySeparator) {
    struct Case {
        const char* text;
        int rows, cols;
    } cases[] = {
        {"a\tb\tc\r\nd\te\tf\r\n", 2, 3},  // spreadsheet block, CR LF after every line
        {"x\ty", 1, 2},                    // the TAB is the second-last character
        {"x\t", 1, 2},
        {"one", 1, 1},
        {"", 1, 1},
        {"a\rb\rc\r", 3, 1},
        {"a\nb\n", 2, 1},             // LF-only lines
        {"a\tb\r\nc\r\n\r\n", 3, 2},  // only one line end at the end is dropped
    };
    for (const Case& k : cases) {
        EXPECT_EQ(PasteBlockSize(k.text), std::make_pair(k.rows, k.cols)) << k.text;
    }
}

TEST(NGridClipboard, PasteGrowsASingleCellToTheBlock) {
    struct Case {
        const char* text;
        int row, col;
        // Where the selection ends after the paste. A block of 2 by 3 at cell 1,1 reaches 2,3; the
        // same block at row 3 is held to row 3, the last one.
        int rowSel, colSel;
        std::vector<std::tuple<int, int, std::string>> expect;
    } cases[] = {
        {"a\tb\tc\r\nd\te\tf\r\n",
         1,
         1,
         2,
         3,
         {{1, 1, "a"}, {1, 3, "c"}, {2, 3, "f"}, {3, 1, "3,1"}}},
        // Only the last row left: the block is held to the grid's edge.
        {"a\tb\tc\r\nd\te\tf\r\n", 3, 1, 3, 3, {{3, 1, "a"}, {3, 3, "c"}, {2, 1, "2,1"}}},
        {"x\ty", 2, 3, 2, 4, {{2, 3, "x"}, {2, 4, "y"}}},
        {"x\ty\tz", 2, 3, 2, 4, {{2, 3, "x"}, {2, 4, "y"}}},
        {"p\nq\n", 1, 2, 2, 2, {{1, 2, "p"}, {2, 2, "q"}, {3, 2, "3,2"}}},
        {"", 1, 1, 1, 1, {{1, 1, "1,1"}}},  // nothing on the clipboard
    };
    for (const Case& k : cases) {
        // A fresh grid per case, since a paste overwrites cells the next case expects to be
        // untouched.
        NGridModel m = Filled();
        m.SetRow(k.row);
        m.SetCol(k.col);
        m.Paste(k.text);
        EXPECT_EQ(m.Rowsel(), k.rowSel) << k.text;
        EXPECT_EQ(m.Colsel(), k.colSel) << k.text;
        for (const auto& [r, c, t] : k.expect) EXPECT_EQ(m.TextMatrix(r, c), t) << k.text;
    }
}

// With more than one cell selected the block does not grow: the 2 by 2 selection takes the top
// left of the 3 by 3 text, and the rest is dropped.
TEST(NGridClipboard, PasteFillsASelectionAndSkipsLabels) {
    NGridModel m = Filled();
    m.SetCellType(1, 2, kCellLabel);
    m.SetRow(1);
    m.SetCol(1);
    m.SetRowsel(2);
    m.SetColsel(2);
    m.Paste("a\tb\tc\r\nd\r\ne\tf\r\n");  // more columns and rows than selected; a short row
    EXPECT_EQ(m.TextMatrix(1, 1), "a");
    EXPECT_EQ(m.TextMatrix(1, 2), "1,2");  // label
    EXPECT_EQ(m.TextMatrix(1, 3), "1,3");
    EXPECT_EQ(m.TextMatrix(2, 1), "d");
    // The second line of the text has no second column, so this cell keeps what it had instead of
    // being emptied.
    EXPECT_EQ(m.TextMatrix(2, 2), "2,2");
    EXPECT_EQ(m.TextMatrix(3, 1), "3,1");
    EXPECT_EQ(m.Rowsel(), 2);
    EXPECT_EQ(m.Colsel(), 2);

    // A block reaching into the heading row (current cell set by code) leaves the heading.
    m.SetRow(0);
    m.SetCol(3);
    m.Paste("h\r\nv\r\n");
    EXPECT_EQ(m.TextMatrix(0, 3), "0,3");
    EXPECT_EQ(m.TextMatrix(1, 3), "v");
}

TEST(FlexGrid, RefusesShapesAndCellsItCannotHave) {
    FlexGrid g;
    EXPECT_TRUE(g.SetCols(4));
    EXPECT_TRUE(g.SetRows(5));
    // Fixed columns must stay below the column count, here 4.
    EXPECT_FALSE(g.SetFixedCols(4));
    EXPECT_FALSE(g.SetRows(1));  // not below the fixed row
    // Five rows are numbered 0 to 4, so 5 is one too far.
    EXPECT_FALSE(g.SetRow(5));
    EXPECT_FALSE(g.SetCol(-1));
    // Rows 0 to 2 become fixed, which pushes the current row and the top row from 1 to 3.
    EXPECT_TRUE(g.SetFixedRows(3));
    EXPECT_EQ(g.Row(), 3);  // current cell pushed out of the fixed rows
    EXPECT_EQ(g.TopRow(), 3);
    // Row 4 is filled, dropped by SetRows(4) and brought back by SetRows(5); its text must not
    // return with it.
    g.SetText(4, 3, "last");
    EXPECT_TRUE(g.SetRows(4));
    EXPECT_EQ(g.Rows(), 4);
    EXPECT_TRUE(g.SetRows(5));
    EXPECT_EQ(g.At(4, 3).text, "");  // a dropped row comes back empty
}

TEST(FlexGrid, VisibilityFollowsTheViewport) {
    FlexGrid g;
    g.SetCols(3);
    g.SetRows(101);
    g.SetDefaultRowHeight(300);
    // 1800 high, six rows of 300. The fixed heading takes one, so with the top row at 1 the body
    // shows rows 1 to 5.
    g.SetViewport(3000, 300 * 6);  // heading row and five body rows
    EXPECT_TRUE(g.RowIsVisible(0));
    EXPECT_TRUE(g.RowIsVisible(5));
    EXPECT_FALSE(g.RowIsVisible(6));
    // The top row that just brings row 6 into view at the bottom: rows 2 to 6.
    EXPECT_EQ(g.TopRowShowing(6), 2);
    // The last row is 100 and five fit, so 100 - 5 + 1 = 96.
    EXPECT_EQ(g.MaxTopRow(), 96);
    g.SetTopRow(10);
    EXPECT_FALSE(g.RowIsVisible(9));
    EXPECT_TRUE(g.RowIsVisible(14));
    // Row 3 lies above the present top row 10, so it becomes the top row itself rather than the
    // bottom one.
    EXPECT_EQ(g.TopRowShowing(3), 3);
}

}  // namespace
}  // namespace nolv
