#include "ui/grid/flex_grid.h"

namespace nolv {

FlexGrid::FlexGrid() {
    Reshape(rows_, cols_);
}

void FlexGrid::Reshape(int rows, int cols) {
    std::vector<Cell> cells(static_cast<size_t>(rows) * cols);
    const int keepR = std::min(rows, rows_), keepC = std::min(cols, cols_);
    if (!cells_.empty()) {
        for (int r = 0; r < keepR; ++r)
            for (int c = 0; c < keepC; ++c)
                cells[static_cast<size_t>(r) * cols + c] = std::move(cells_[Index(r, c)]);
    }
    cells_ = std::move(cells);
    rows_ = rows;
    cols_ = cols;
    colWidth_.resize(cols, -1);
    colAlign_.resize(cols, kAlignGeneral);
    rowHeight_.resize(rows, -1);
    ClampCurrent();
    Changed();
}

void FlexGrid::ClampCurrent() {
    auto clamp = [](int v, int lo, int hi) { return v < lo ? lo : (v > hi ? hi : v); };
    const int loR = fixedRows_ < rows_ ? fixedRows_ : rows_ - 1;
    const int loC = fixedCols_ < cols_ ? fixedCols_ : cols_ - 1;
    const int r = clamp(row_, loR, rows_ - 1), c = clamp(col_, loC, cols_ - 1);
    if (r != row_ || c != col_ || rowSel_ >= rows_ || colSel_ >= cols_) {
        row_ = rowSel_ = r;
        col_ = colSel_ = c;
    }
    topRow_ = clamp(topRow_, loR, rows_ - 1);
    leftCol_ = clamp(leftCol_, loC, cols_ - 1);
}

bool FlexGrid::SetRows(int n) {
    if (n <= fixedRows_ || n < 1) return false;
    if (n != rows_) Reshape(n, cols_);
    return true;
}

bool FlexGrid::SetCols(int n) {
    if (n <= fixedCols_ || n < 1) return false;
    if (n != cols_) Reshape(rows_, n);
    return true;
}

bool FlexGrid::SetFixedRows(int n) {
    if (n < 0 || n >= rows_) return false;
    fixedRows_ = n;
    ClampCurrent();
    if (topRow_ < fixedRows_) topRow_ = fixedRows_;
    Changed();
    return true;
}

bool FlexGrid::SetFixedCols(int n) {
    if (n < 0 || n >= cols_) return false;
    fixedCols_ = n;
    ClampCurrent();
    if (leftCol_ < fixedCols_) leftCol_ = fixedCols_;
    Changed();
    return true;
}

bool FlexGrid::SetText(int r, int c, std::string text) {
    if (!InGrid(r, c)) return false;
    At(r, c).text = std::move(text);
    Changed();
    return true;
}

void FlexGrid::Clear() {
    for (Cell& cell : cells_) cell.text.clear();
    Changed();
}

int FlexGrid::ColWidth(int c) const {
    if (c < 0 || c >= cols_) return 0;
    return colWidth_[c] < 0 ? kDefaultColWidth : colWidth_[c];
}

bool FlexGrid::SetColWidth(int c, int twips) {
    if (twips < -1) return false;
    if (c == -1) {
        std::fill(colWidth_.begin(), colWidth_.end(), twips);
    } else {
        if (c < 0 || c >= cols_) return false;
        colWidth_[c] = twips;
    }
    Changed();
    return true;
}

int FlexGrid::RowHeight(int r) const {
    if (r < 0 || r >= rows_) return 0;
    if (rowHeight_[r] >= 0) return rowHeight_[r];  // 0: hidden
    return std::max(defaultRowHeight_, rowHeightMin_);
}

bool FlexGrid::SetRowHeight(int r, int twips) {
    if (twips < -1) return false;
    if (r == -1) {
        std::fill(rowHeight_.begin(), rowHeight_.end(), twips);
    } else {
        if (r < 0 || r >= rows_) return false;
        rowHeight_[r] = twips;
    }
    Changed();
    return true;
}

int FlexGrid::ColAlignment(int c) const {
    if (c < 0 || c >= cols_) return 0;
    return colAlign_[c];
}

bool FlexGrid::SetColAlignment(int c, int value) {
    if (value < 0 || value > kAlignGeneral) return false;
    if (c == -1) {
        std::fill(colAlign_.begin(), colAlign_.end(), static_cast<int8_t>(value));
    } else {
        if (c < 0 || c >= cols_) return false;
        colAlign_[c] = static_cast<int8_t>(value);
    }
    Changed();
    return true;
}

bool FlexGrid::SetRowHeightMin(int twips) {
    if (twips < 0) return false;
    rowHeightMin_ = twips;
    Changed();
    return true;
}

void FlexGrid::SetDefaultRowHeight(int twips) {
    defaultRowHeight_ = std::max(1, twips);
    Changed();
}

int FlexGrid::EffectiveAlignment(int r, int c) const {
    const int own = At(r, c).alignment;
    return own >= 0 ? own : colAlign_[c];
}

bool FlexGrid::MoveTo(int r, int c) {
    if (!InGrid(r, c)) return false;
    if (r == row_ && c == col_) {
        rowSel_ = r;
        colSel_ = c;
        Changed();
        return true;
    }
    if (listener_) listener_->OnLeaveCell();
    row_ = rowSel_ = r;
    col_ = colSel_ = c;
    if (listener_) {
        listener_->OnEnterCell();
        listener_->OnRowColChange();
    }
    Changed();
    return true;
}

bool FlexGrid::SetRow(int r) {
    return MoveTo(r, col_);
}
bool FlexGrid::SetCol(int c) {
    return MoveTo(row_, c);
}
bool FlexGrid::SetCurrent(int r, int c) {
    return MoveTo(r, c);
}

bool FlexGrid::SetRowSel(int r) {
    if (r < 0 || r >= rows_) return false;
    rowSel_ = r;
    Changed();
    return true;
}

bool FlexGrid::SetColSel(int c) {
    if (c < 0 || c >= cols_) return false;
    colSel_ = c;
    Changed();
    return true;
}

std::string FlexGrid::Clip() const {
    std::string out;
    for (int r = SelTop(); r <= SelBottom(); ++r) {
        if (r > SelTop()) out += '\r';
        for (int c = SelLeft(); c <= SelRight(); ++c) {
            if (c > SelLeft()) out += '\t';
            out += At(r, c).text;
        }
    }
    return out;
}

void FlexGrid::SetClip(std::string_view text) {
    int r = SelTop();
    size_t pos = 0;
    while (r <= SelBottom()) {
        const size_t eol = std::min(text.find('\r', pos), text.size());
        std::string_view line = text.substr(pos, eol - pos);
        int c = SelLeft();
        size_t fpos = 0;
        while (c <= SelRight()) {
            const size_t tab = std::min(line.find('\t', fpos), line.size());
            At(r, c).text = std::string(line.substr(fpos, tab - fpos));
            ++c;
            if (tab >= line.size()) break;
            fpos = tab + 1;
        }
        ++r;
        if (eol >= text.size()) break;
        pos = eol + 1;
    }
    Changed();
}

bool FlexGrid::SetTopRow(int r) {
    if (r < fixedRows_ || r >= rows_) return false;
    if (r == topRow_) return true;
    topRow_ = r;
    if (listener_) listener_->OnScroll();
    Changed();
    return true;
}

bool FlexGrid::SetLeftCol(int c) {
    if (c < fixedCols_ || c >= cols_) return false;
    if (c == leftCol_) return true;
    leftCol_ = c;
    if (listener_) listener_->OnScroll();
    Changed();
    return true;
}

void FlexGrid::SetViewport(int widthTwips, int heightTwips) {
    viewW_ = std::max(0, widthTwips);
    viewH_ = std::max(0, heightTwips);
}

bool FlexGrid::RowIsVisible(int r) const {
    if (r < 0 || r >= rows_) return false;
    if (r < fixedRows_) return true;
    if (r < topRow_) return false;
    if (viewH_ == 0) return true;  // no view: nothing is cut off
    long y = 0;
    for (int i = 0; i < fixedRows_; ++i) y += RowHeight(i);
    for (int i = topRow_; i <= r && y <= viewH_; ++i) y += RowHeight(i);
    return y <= viewH_;
}

bool FlexGrid::ColIsVisible(int c) const {
    if (c < 0 || c >= cols_) return false;
    if (c < fixedCols_) return true;
    if (c < leftCol_) return false;
    if (viewW_ == 0) return true;
    long x = 0;
    for (int i = 0; i < fixedCols_; ++i) x += ColWidth(i);
    for (int i = leftCol_; i <= c && x <= viewW_; ++i) x += ColWidth(i);
    return x <= viewW_;
}

int FlexGrid::TopRowShowing(int r) const {
    if (r < fixedRows_ || r >= rows_) return topRow_;
    if (r < topRow_) return r;
    if (RowIsVisible(r)) return topRow_;
    long avail = viewH_;
    for (int i = 0; i < fixedRows_; ++i) avail -= RowHeight(i);
    int t = r;
    long h = RowHeight(r);
    while (t - 1 >= fixedRows_ && h + RowHeight(t - 1) <= avail) h += RowHeight(--t);
    return t;
}

int FlexGrid::LeftColShowing(int c) const {
    if (c < fixedCols_ || c >= cols_) return leftCol_;
    if (c < leftCol_) return c;
    if (ColIsVisible(c)) return leftCol_;
    long avail = viewW_;
    for (int i = 0; i < fixedCols_; ++i) avail -= ColWidth(i);
    int t = c;
    long w = ColWidth(c);
    while (t - 1 >= fixedCols_ && w + ColWidth(t - 1) <= avail) w += ColWidth(--t);
    return t;
}

int FlexGrid::MaxTopRow() const {
    if (rows_ <= fixedRows_) return fixedRows_;
    if (viewH_ == 0) return rows_ - 1;
    long avail = viewH_;
    for (int i = 0; i < fixedRows_; ++i) avail -= RowHeight(i);
    int t = rows_ - 1;
    long h = RowHeight(t);
    while (t - 1 >= fixedRows_ && h + RowHeight(t - 1) <= avail) h += RowHeight(--t);
    return t;
}

int FlexGrid::MaxLeftCol() const {
    if (cols_ <= fixedCols_) return fixedCols_;
    if (viewW_ == 0) return cols_ - 1;
    long avail = viewW_;
    for (int i = 0; i < fixedCols_; ++i) avail -= ColWidth(i);
    int t = cols_ - 1;
    long w = ColWidth(t);
    while (t - 1 >= fixedCols_ && w + ColWidth(t - 1) <= avail) w += ColWidth(--t);
    return t;
}

void FlexGrid::SetFormatString(std::string_view text) {
    formatString_ = std::string(text);
    auto split = [](std::string_view s) {
        std::vector<std::string_view> out;
        size_t pos = 0;
        for (;;) {
            const size_t bar = s.find('|', pos);
            out.push_back(s.substr(pos, bar == std::string_view::npos ? bar : bar - pos));
            if (bar == std::string_view::npos) break;
            pos = bar + 1;
        }
        return out;
    };
    const size_t semi = text.find(';');
    const std::string_view colPart = text.substr(0, semi);
    if (semi != std::string_view::npos) {
        const auto rowFields = split(text.substr(semi + 1));
        const int n = static_cast<int>(rowFields.size());
        if (n > rows_) Reshape(n, cols_);
        for (int i = 0; i < n; ++i) At(i, 0).text = std::string(rowFields[i]);
    }
    if (!colPart.empty()) {
        const auto fields = split(colPart);
        const int n = static_cast<int>(fields.size());
        if (n > fixedCols_ && n != cols_) Reshape(rows_, n);
        for (int i = 0; i < n && i < cols_; ++i) {
            std::string_view f = fields[i];
            int align = kAlignLeftCenter;
            if (!f.empty() && (f[0] == '<' || f[0] == '^' || f[0] == '>')) {
                align = f[0] == '<' ? kAlignLeftCenter
                                    : (f[0] == '^' ? kAlignCenterCenter : kAlignRightCenter);
                f.remove_prefix(1);
            }
            colAlign_[i] = static_cast<int8_t>(align);
            if (!f.empty() || semi == std::string_view::npos) At(0, i).text = std::string(f);
            // Wide enough for the heading at the grid's usual font, as the heading sets it.
            colWidth_[i] = static_cast<int>(f.size()) * 105 + 120;
        }
    }
    Changed();
}

}  // namespace nolv
