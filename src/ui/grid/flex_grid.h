#pragma once
// FlexGrid: the plain table under the grid control. It holds every cell's text, colours,
// picture and alignment, the column widths and row heights (twips), the fixed rows and columns,
// the current cell, the selection and the scroll position, and reports moves of the current cell
// and scrolling to one listener. No Qt: the widget paints it and the model tests drive it.
//
// Setters return false when the grid refuses the value (out of range); the caller skips the step.

#include <algorithm>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace nolv {

// A colour value: RGB with red in the low byte, or 0x80000000 plus a system colour index.
using ColorValue = uint32_t;

inline constexpr ColorValue kSysColor = 0x80000000u;
inline constexpr ColorValue SysColor(int index) {
    return kSysColor | static_cast<ColorValue>(index);
}
inline constexpr bool IsSysColor(ColorValue c) {
    return (c & kSysColor) != 0;
}

// Cell pictures: the tick box, the empty box and the list arrow.
enum class CellPicture : uint8_t { None, Check, UnCheck, Combo };

// Alignments: 0..8 left/centre/right by top/centre/bottom; 9 general (text left, numbers right).
inline constexpr int kAlignLeftCenter = 1;
inline constexpr int kAlignCenterCenter = 4;
inline constexpr int kAlignRightCenter = 7;
inline constexpr int kAlignGeneral = 9;

// Default sizes in twips.
inline constexpr int kDefaultColWidth = 960;
inline constexpr int kDefaultRowHeight = 255;

class FlexGridListener {
  public:
    virtual ~FlexGridListener() = default;
    // Raised before the current cell moves; the cell being left is still current.
    virtual void OnLeaveCell() {}
    virtual void OnEnterCell() {}
    virtual void OnRowColChange() {}
    // The top row or left column changed.
    virtual void OnScroll() {}
    // Anything shown changed (repaint).
    virtual void OnChanged() {}
};

class FlexGrid {
  public:
    struct Cell {
        std::string text;
        ColorValue backColor = 0;  // 0: the grid's standard colour
        ColorValue foreColor = 0;
        int8_t alignment = -1;  // -1: the column's
        int8_t pictureAlignment = 0;
        CellPicture picture = CellPicture::None;
    };

    FlexGrid();

    void SetListener(FlexGridListener* l) { listener_ = l; }

    // Shape.
    int Rows() const { return rows_; }
    int Cols() const { return cols_; }
    int FixedRows() const { return fixedRows_; }
    int FixedCols() const { return fixedCols_; }
    bool SetRows(int n);
    bool SetCols(int n);
    bool SetFixedRows(int n);
    bool SetFixedCols(int n);
    bool IsFixed(int r, int c) const { return r < fixedRows_ || c < fixedCols_; }
    bool InGrid(int r, int c) const { return r >= 0 && r < rows_ && c >= 0 && c < cols_; }

    // Cells.
    const Cell& At(int r, int c) const { return cells_[Index(r, c)]; }
    Cell& At(int r, int c) { return cells_[Index(r, c)]; }
    bool SetText(int r, int c, std::string text);
    // Empties every cell's text; formatting and pictures stay.
    void Clear();

    // Sizes in twips.
    int ColWidth(int c) const;
    bool SetColWidth(int c, int twips);  // c = -1: every column
    int RowHeight(int r) const;
    bool SetRowHeight(int r, int twips);  // r = -1: every row
    int ColAlignment(int c) const;
    bool SetColAlignment(int c, int value);  // c = -1: every column
    int RowHeightMin() const { return rowHeightMin_; }
    bool SetRowHeightMin(int twips);
    void SetDefaultRowHeight(int twips);
    int DefaultRowHeight() const { return defaultRowHeight_; }
    // Alignment the cell is drawn with (its own, else its column's).
    int EffectiveAlignment(int r, int c) const;

    // Current cell and selection. Moving the current cell reports LeaveCell first, then
    // EnterCell and RowColChange, and makes the selection that single cell.
    int Row() const { return row_; }
    int Col() const { return col_; }
    bool SetRow(int r);
    bool SetCol(int c);
    bool SetCurrent(int r, int c);
    int RowSel() const { return rowSel_; }
    int ColSel() const { return colSel_; }
    bool SetRowSel(int r);
    bool SetColSel(int c);
    // Selected range, ordered.
    int SelTop() const { return std::min(row_, rowSel_); }
    int SelBottom() const { return std::max(row_, rowSel_); }
    int SelLeft() const { return std::min(col_, colSel_); }
    int SelRight() const { return std::max(col_, colSel_); }
    bool IsSelected(int r, int c) const {
        return r >= SelTop() && r <= SelBottom() && c >= SelLeft() && c <= SelRight();
    }
    // Selection text: TAB between the cells of a row, CR between rows, no separator at the end.
    std::string Clip() const;
    // Fills the selection from its top-left cell with CR-separated lines of TAB-separated
    // fields; fields beyond the selection are dropped, missing fields leave cells as they are.
    void SetClip(std::string_view text);

    // Scrolling and view (viewport size in twips, set by the view).
    int TopRow() const { return topRow_; }
    int LeftCol() const { return leftCol_; }
    bool SetTopRow(int r);
    bool SetLeftCol(int c);
    void SetViewport(int widthTwips, int heightTwips);
    int ViewportWidth() const { return viewW_; }
    int ViewportHeight() const { return viewH_; }
    // True when the whole row shows in the viewport (fixed rows always show).
    bool RowIsVisible(int r) const;
    bool ColIsVisible(int c) const;
    // Top row (left column) that shows row r (column c) at the bottom (right), or the present
    // one when it shows already.
    int TopRowShowing(int r) const;
    int LeftColShowing(int c) const;
    // Largest top row that still fills the viewport.
    int MaxTopRow() const;
    int MaxLeftCol() const;

    // Grid-wide appearance.
    ColorValue backColor = SysColor(5), backColorBkg = SysColor(12), backColorFixed = SysColor(15),
               backColorSel = SysColor(13), foreColor = SysColor(8), foreColorFixed = SysColor(18),
               foreColorSel = SysColor(14), gridColor = 0xC0C0C0, gridColorFixed = 0;
    int gridLines = 1, gridLinesFixed = 2, scrollBars = 3;
    bool redraw = true, enabled = true, wordWrap = false;
    // The last column that shows widens to the view's right edge: no empty band right of the
    // columns whatever the screen's scale.
    bool fillWidth = false;
    std::string tag;

    // FormatString: "|"-separated column headings of row 0, each with an optional alignment
    // prefix ("<" left, "^" centre, ">" right); after ";" the "|"-separated row headings of
    // column 0. Sets Cols (and Rows) to fit, the headings and the column alignments.
    const std::string& FormatString() const { return formatString_; }
    void SetFormatString(std::string_view text);

    void Changed() {
        if (listener_ && redraw) listener_->OnChanged();
    }

  private:
    size_t Index(int r, int c) const { return static_cast<size_t>(r) * cols_ + c; }
    void Reshape(int rows, int cols);
    void ClampCurrent();
    bool MoveTo(int r, int c);

    FlexGridListener* listener_ = nullptr;
    int rows_ = 2, cols_ = 2, fixedRows_ = 1, fixedCols_ = 1;
    std::vector<Cell> cells_;
    std::vector<int> colWidth_;   // -1: default
    std::vector<int> rowHeight_;  // -1: default
    std::vector<int8_t> colAlign_;
    int rowHeightMin_ = 0;
    int defaultRowHeight_ = kDefaultRowHeight;
    int row_ = 1, col_ = 1, rowSel_ = 1, colSel_ = 1;
    int topRow_ = 1, leftCol_ = 1;
    int viewW_ = 0, viewH_ = 0;
    std::string formatString_;
};

}  // namespace nolv
