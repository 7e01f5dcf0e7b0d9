#pragma once
// NGridModel: the grid control without its widget. It owns the FlexGrid, the cell-type table
// and the colours of each cell type, formats cells by type, and keeps the stored settings and the
// clipboard rules. Plain C++, so dialogs' grid logic is tested headless; NGrid puts a widget,
// the in-cell editors and the events on top of it.

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "ui/grid/flex_grid.h"

namespace nolv {

// Cell types.
enum NGridCellType : int {
    kCellLabel = 0,
    kCellText = 1,
    kCellCombo = 2,
    kCellButton = 3,
    kCellCheck = 4,
};

// An instance's stored settings: named values, keys matched without regard to case.
class PropertyBag {
  public:
    std::optional<std::string> Read(std::string_view key) const;
    void Write(std::string_view key, std::string value);
    const std::vector<std::pair<std::string, std::string>>& Entries() const { return entries_; }

  private:
    std::vector<std::pair<std::string, std::string>> entries_;
};

class NGridModel {
  public:
    NGridModel();

    FlexGrid& Flex() { return flex_; }
    const FlexGrid& Flex() const { return flex_; }

    // Called with a property's name when writing it changes a stored or designer setting.
    std::function<void(std::string_view)> PropertyChanged;

    // Shape. Writing Rows or Cols starts the cell-type table over with every cell text.
    int Rows() const { return flex_.Rows(); }
    int Cols() const { return flex_.Cols(); }
    void SetRows(int n);
    void SetCols(int n);
    int FixedRows() const { return flex_.FixedRows(); }
    int FixedCols() const { return flex_.FixedCols(); }
    void SetFixedRows(int n);
    void SetFixedCols(int n);

    // Cell types. Reading outside the table gives 0; a stored code other than 0, 2, 3 or 4
    // reads as 1. Writing makes the cell current for the formatting and moves back.
    int CellType(int r, int c) const;
    void SetCellType(int r, int c, int value);
    void SetColType(int c, int value);  // the non-fixed rows of column c
    void SetRowType(int r, int value);  // the non-fixed columns of row r

    // Texts. Outside the grid both raise RtError (subscript out of range).
    std::string TextMatrix(int r, int c) const;
    void SetTextMatrix(int r, int c, std::string text);

    // Sizes (twips) and alignments; column -1 stands for every column.
    int ColWidth(int c) const { return flex_.ColWidth(c); }
    void SetColWidth(int c, int twips) { flex_.SetColWidth(c, twips); }
    int ColAlignment(int c) const { return flex_.ColAlignment(c); }
    void SetColAlignment(int c, int value) { flex_.SetColAlignment(c, value); }
    bool ColHide(int c) const;
    void SetColHide(int c, bool hide);
    bool RowHide(int r) const;
    void SetRowHide(int r, bool hide);

    // The current cell's tick: false unless the current cell is a check cell.
    bool Checked() const;
    void SetChecked(bool value);

    // The current cell's alignments.
    int CellAlignment() const;
    void SetCellAlignment(int value);
    int CellPictureAlignment() const;
    void SetCellPictureAlignment(int value);

    // Current cell and selection.
    int Row() const { return flex_.Row(); }
    int Col() const { return flex_.Col(); }
    void SetRow(int r);
    void SetCol(int c);
    int Rowsel() const { return flex_.RowSel(); }
    int Colsel() const { return flex_.ColSel(); }
    void SetRowsel(int r) { flex_.SetRowSel(r); }
    void SetColsel(int c) { flex_.SetColSel(c); }

    // Colours held by the control for cell types (applied when a cell is typed).
    ColorValue labelForeColor = SysColor(17), labelBackColor = SysColor(5),
               comboForeColor = SysColor(8), comboBackColor = SysColor(24),
               buttonForeColor = SysColor(18), buttonBackColor = SysColor(15),
               checkForeColor = SysColor(15), checkBackColor = SysColor(5);

    // Properties that read and write one value; writing reports the property's name.
#define NGRID_PROPERTY(Type, Name, expr) \
    Type Name() const {                  \
        return expr;                     \
    }                                    \
    void Set##Name(Type v) {             \
        expr = v;                        \
        flex_.Changed();                 \
        Notify(#Name);                   \
    }
    NGRID_PROPERTY(ColorValue, LabelForeColor, labelForeColor)
    NGRID_PROPERTY(ColorValue, LabelBackColor, labelBackColor)
    NGRID_PROPERTY(ColorValue, ComboForeColor, comboForeColor)
    NGRID_PROPERTY(ColorValue, ComboBackColor, comboBackColor)
    NGRID_PROPERTY(ColorValue, ButtonForeColor, buttonForeColor)
    NGRID_PROPERTY(ColorValue, ButtonBackColor, buttonBackColor)
    NGRID_PROPERTY(ColorValue, CheckForeColor, checkForeColor)
    NGRID_PROPERTY(ColorValue, CheckBackColor, checkBackColor)
    NGRID_PROPERTY(ColorValue, BackColor, flex_.backColor)
    NGRID_PROPERTY(ColorValue, BackColorBkg, flex_.backColorBkg)
    NGRID_PROPERTY(ColorValue, BackColorFixed, flex_.backColorFixed)
    NGRID_PROPERTY(ColorValue, BackColorSel, flex_.backColorSel)
    NGRID_PROPERTY(ColorValue, ForeColor, flex_.foreColor)
    NGRID_PROPERTY(ColorValue, ForeColorFixed, flex_.foreColorFixed)
    NGRID_PROPERTY(ColorValue, ForeColorSel, flex_.foreColorSel)
    NGRID_PROPERTY(ColorValue, GridColor, flex_.gridColor)
    NGRID_PROPERTY(ColorValue, GridColorFixed, flex_.gridColorFixed)
    NGRID_PROPERTY(bool, WordWrap, flex_.wordWrap)
    NGRID_PROPERTY(std::string, Tag, flex_.tag)
#undef NGRID_PROPERTY
    // Line kinds 0 none, 1 flat, 2 inset, 3 raised; scroll bars 0 none, 1 horizontal,
    // 2 vertical, 3 both. Other values are refused.
    int GridLines() const {
        return flex_.gridLines;
    }
    void SetGridLines(int v);
    int GridLinesFixed() const {
        return flex_.gridLinesFixed;
    }
    void SetGridLinesFixed(int v);
    int ScrollBars() const {
        return flex_.scrollBars;
    }
    void SetScrollBars(int v);
    int RowMinHeight() const {
        return flex_.RowHeightMin();
    }
    void SetRowMinHeight(int twips);
    const std::string& FormatString() const {
        return flex_.FormatString();
    }
    void SetFormatString(std::string_view text);

    // Editing rules of the keys and the clipboard.
    // Label cells and fixed cells are never changed by typing, deleting, cutting or pasting.
    bool IsEditable(int r, int c) const;
    // Text put on the clipboard by copy and cut: the selection, rows ended by CR LF between.
    std::string CopyText() const;
    // Cut: returns the copy text and empties every editable selected cell.
    std::string Cut();
    // Paste: a single selected cell grows to the block (held to the grid's edges), then the
    // block fills the selection row by row; label and fixed cells keep their texts. The first
    // such cell that a field of the block would have changed, when there is one.
    std::optional<std::pair<int, int>> Paste(std::string_view clipboardText);

    // Stored settings: defaults of a new instance, loading (missing keys take their defaults)
    // and saving (values at their defaults are left out).
    void InitProperties();
    void ReadProperties(const PropertyBag& bag);
    void WriteProperties(PropertyBag& bag) const;

    // Empties every cell's text; the cell types stay.
    void Clear() {
        flex_.Clear();
    }

  private:
    void Notify(std::string_view name) {
        if (PropertyChanged) PropertyChanged(name);
    }
    void RebuildTypes();
    void FormatCurrentCell(int value);

    FlexGrid flex_;
    std::vector<int16_t> types_;
    int typeRows_ = 0, typeCols_ = 0;
};

// Rows and columns of a pasted block: every CR counts a row and every TAB of the first row a
// column; one line end at the very end is not a row.
std::pair<int, int> PasteBlockSize(std::string_view text);

}  // namespace nolv
