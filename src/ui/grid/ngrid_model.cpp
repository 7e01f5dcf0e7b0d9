#include "ui/grid/ngrid_model.h"

#include <charconv>
#include <cstring>

#include "platform/rt_error.h"

namespace nolv {

namespace {

bool SameKey(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i) {
        auto lower = [](char ch) { return ch >= 'A' && ch <= 'Z' ? char(ch - 'A' + 'a') : ch; };
        if (lower(a[i]) != lower(b[i])) return false;
    }
    return true;
}

// Integer setting: decimal, "&H" hex (32-bit, so &H80000005 is a system colour) or a Boolean
// word. Nothing else is a number.
std::optional<int64_t> ParseSetting(std::string_view s) {
    while (!s.empty() && s.front() == ' ') s.remove_prefix(1);
    while (!s.empty() && s.back() == ' ') s.remove_suffix(1);
    if (SameKey(s, "True")) return -1;
    if (SameKey(s, "False")) return 0;
    int64_t v = 0;
    if (s.size() > 2 && s[0] == '&' && (s[1] == 'H' || s[1] == 'h')) {
        s.remove_prefix(2);
        if (!s.empty() && s.back() == '&') s.remove_suffix(1);
        uint32_t u = 0;
        auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), u, 16);
        if (ec != std::errc() || p != s.data() + s.size()) return std::nullopt;
        return static_cast<int64_t>(u);
    }
    auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
    if (ec != std::errc() || p != s.data() + s.size()) return std::nullopt;
    return v;
}

// Colours are stored as their signed 32-bit value, as the settings store keeps them.
std::string ColorText(ColorValue c) {
    return std::to_string(static_cast<int32_t>(c));
}

enum class Kind { Color, Int, Bool, Text };

struct Setting {
    const char* key;
    Kind kind;
    // Default; for Colsel and Rowsel the present Col and Row.
    int64_t def;
    std::string (*get)(const NGridModel&);
    void (*set)(NGridModel&, const std::string&, int64_t);
};

#define COLOR_SETTING(KEY, FIELD, DEF)                                                 \
    Setting {                                                                          \
        KEY, Kind::Color, DEF, [](const NGridModel& m) { return ColorText(m.FIELD); }, \
            [](NGridModel& m, const std::string&, int64_t v) {                         \
                m.FIELD = static_cast<ColorValue>(v);                                  \
            }                                                                          \
    }

// The flex grid's own colours and settings and the control's, in the order they are applied.
const Setting kSettings[] = {
    COLOR_SETTING("BackColor", Flex().backColor, 0x80000005),
    COLOR_SETTING("BackColorBkg", Flex().backColorBkg, 0x8000000C),
    COLOR_SETTING("BackColorFixed", Flex().backColorFixed, 0x8000000F),
    COLOR_SETTING("BackColorSel", Flex().backColorSel, 0x8000000D),
    COLOR_SETTING("ButtonForeColor", buttonForeColor, 0x80000012),
    COLOR_SETTING("ButtonBackColor", buttonBackColor, 0x8000000F),
    COLOR_SETTING("CheckForeColor", checkForeColor, 0x8000000F),
    COLOR_SETTING("CheckBackColor", checkBackColor, 0x80000005),
    {"Col", Kind::Int, 1, [](const NGridModel& m) { return std::to_string(m.Col()); },
     [](NGridModel& m, const std::string&, int64_t v) { m.SetCol(static_cast<int>(v)); }},
    {"Cols", Kind::Int, 3, [](const NGridModel& m) { return std::to_string(m.Cols()); },
     [](NGridModel& m, const std::string&, int64_t v) { m.SetCols(static_cast<int>(v)); }},
    {"Colsel", Kind::Int, -1, [](const NGridModel& m) { return std::to_string(m.Colsel()); },
     [](NGridModel& m, const std::string&, int64_t v) { m.SetColsel(static_cast<int>(v)); }},
    COLOR_SETTING("ComboForeColor", comboForeColor, 0x80000008),
    COLOR_SETTING("ComboBackColor", comboBackColor, 0x80000018),
    {"Enabled", Kind::Bool, -1,
     [](const NGridModel& m) { return std::string(m.Flex().enabled ? "-1" : "0"); },
     [](NGridModel& m, const std::string&, int64_t v) { m.Flex().enabled = v != 0; }},
    {"FixedCols", Kind::Int, 1, [](const NGridModel& m) { return std::to_string(m.FixedCols()); },
     [](NGridModel& m, const std::string&, int64_t v) { m.SetFixedCols(static_cast<int>(v)); }},
    {"FixedRows", Kind::Int, 1, [](const NGridModel& m) { return std::to_string(m.FixedRows()); },
     [](NGridModel& m, const std::string&, int64_t v) { m.SetFixedRows(static_cast<int>(v)); }},
    COLOR_SETTING("ForeColor", Flex().foreColor, 0x80000008),
    COLOR_SETTING("ForeColorFixed", Flex().foreColorFixed, 0x80000012),
    COLOR_SETTING("ForeColorSel", Flex().foreColorSel, 0x8000000E),
    {"FormatString", Kind::Text, 0, [](const NGridModel& m) { return m.Flex().FormatString(); },
     [](NGridModel& m, const std::string& s, int64_t) { m.Flex().SetFormatString(s); }},
    COLOR_SETTING("ColorValue", Flex().gridColor, 0xC0C0C0),
    COLOR_SETTING("GridColorFixed", Flex().gridColorFixed, 0),
    {"GridLines", Kind::Int, 1,
     [](const NGridModel& m) { return std::to_string(m.Flex().gridLines); },
     [](NGridModel& m, const std::string&, int64_t v) {
         if (v >= 0 && v <= 3) m.Flex().gridLines = static_cast<int>(v);
     }},
    {"GridLinesFixed", Kind::Int, 2,
     [](const NGridModel& m) { return std::to_string(m.Flex().gridLinesFixed); },
     [](NGridModel& m, const std::string&, int64_t v) {
         if (v >= 0 && v <= 3) m.Flex().gridLinesFixed = static_cast<int>(v);
     }},
    COLOR_SETTING("LabelForeColor", labelForeColor, 0x80000011),
    COLOR_SETTING("LabelBackColor", labelBackColor, 0x80000005),
    {"Redraw", Kind::Bool, -1,
     [](const NGridModel& m) { return std::string(m.Flex().redraw ? "-1" : "0"); },
     [](NGridModel& m, const std::string&, int64_t v) { m.Flex().redraw = v != 0; }},
    {"Row", Kind::Int, 1, [](const NGridModel& m) { return std::to_string(m.Row()); },
     [](NGridModel& m, const std::string&, int64_t v) { m.SetRow(static_cast<int>(v)); }},
    {"Rows", Kind::Int, 3, [](const NGridModel& m) { return std::to_string(m.Rows()); },
     [](NGridModel& m, const std::string&, int64_t v) { m.SetRows(static_cast<int>(v)); }},
    {"Rowsel", Kind::Int, -1, [](const NGridModel& m) { return std::to_string(m.Rowsel()); },
     [](NGridModel& m, const std::string&, int64_t v) { m.SetRowsel(static_cast<int>(v)); }},
    {"RowMinHeight", Kind::Int, 0,
     [](const NGridModel& m) { return std::to_string(m.Flex().RowHeightMin()); },
     [](NGridModel& m, const std::string&, int64_t v) {
         m.Flex().SetRowHeightMin(static_cast<int>(v));
     }},
    {"ScrollBars", Kind::Int, 3,
     [](const NGridModel& m) { return std::to_string(m.Flex().scrollBars); },
     [](NGridModel& m, const std::string&, int64_t v) {
         if (v >= 0 && v <= 3) m.Flex().scrollBars = static_cast<int>(v);
     }},
};
#undef COLOR_SETTING

std::string DefaultText(const Setting& s, const NGridModel& m) {
    if (std::strcmp(s.key, "Colsel") == 0) return std::to_string(m.Col());
    if (std::strcmp(s.key, "Rowsel") == 0) return std::to_string(m.Row());
    switch (s.kind) {
        case Kind::Color:
            return ColorText(static_cast<ColorValue>(s.def));
        case Kind::Text:
            return {};
        default:
            return std::to_string(s.def);
    }
}

void Apply(const Setting& s, NGridModel& m, const std::optional<std::string>& stored) {
    const std::string text = stored ? *stored : DefaultText(s, m);
    if (s.kind == Kind::Text) {
        s.set(m, text, 0);
        return;
    }
    const auto v = ParseSetting(text);
    if (!v) return;  // not a number: the step is skipped
    if (s.kind == Kind::Color && (*v < INT32_MIN || *v > UINT32_MAX)) return;
    if (s.kind != Kind::Color && (*v < INT32_MIN || *v > INT32_MAX)) return;
    s.set(m, text, s.kind == Kind::Color ? static_cast<int64_t>(static_cast<uint32_t>(*v)) : *v);
}

}  // namespace

std::optional<std::string> PropertyBag::Read(std::string_view key) const {
    for (const auto& [k, v] : entries_)
        if (SameKey(k, key)) return v;
    return std::nullopt;
}

void PropertyBag::Write(std::string_view key, std::string value) {
    for (auto& [k, v] : entries_) {
        if (SameKey(k, key)) {
            v = std::move(value);
            return;
        }
    }
    entries_.emplace_back(std::string(key), std::move(value));
}

NGridModel::NGridModel() {
    RebuildTypes();
    InitProperties();
}

void NGridModel::RebuildTypes() {
    typeRows_ = flex_.Rows();
    typeCols_ = flex_.Cols();
    types_.assign(static_cast<size_t>(typeRows_) * typeCols_, kCellText);
}

void NGridModel::SetRows(int n) {
    // The table starts over on every write, also when the grid refuses the number.
    const bool ok = flex_.SetRows(n);
    RebuildTypes();
    if (ok) Notify("Rows");
}

void NGridModel::SetCols(int n) {
    const bool ok = flex_.SetCols(n);
    RebuildTypes();
    if (ok) Notify("Cols");
}

void NGridModel::SetFixedRows(int n) {
    if (flex_.SetFixedRows(n)) Notify("FixedRows");
}

void NGridModel::SetFixedCols(int n) {
    if (flex_.SetFixedCols(n)) Notify("FixedCols");
}

void NGridModel::SetRow(int r) {
    if (flex_.SetRow(r)) Notify("Row");
}

void NGridModel::SetCol(int c) {
    if (flex_.SetCol(c)) Notify("Col");
}

int NGridModel::CellType(int r, int c) const {
    if (r < 0 || c < 0 || r >= typeRows_ || c >= typeCols_) return kCellLabel;
    const int v = types_[static_cast<size_t>(r) * typeCols_ + c];
    return (v == kCellLabel || v == kCellCombo || v == kCellButton || v == kCellCheck) ? v
                                                                                       : kCellText;
}

void NGridModel::SetCellType(int r, int c, int value) {
    if (value < INT16_MIN || value > INT16_MAX) return;
    if (!flex_.InGrid(r, c) || r >= typeRows_ || c >= typeCols_) return;
    const int oldCol = flex_.Col(), oldRow = flex_.Row();
    flex_.SetCol(c);
    flex_.SetRow(r);
    types_[static_cast<size_t>(r) * typeCols_ + c] = static_cast<int16_t>(value);
    FormatCurrentCell(value);
    flex_.SetCol(oldCol);
    flex_.SetRow(oldRow);
}

void NGridModel::FormatCurrentCell(int value) {
    FlexGrid::Cell& cell = flex_.At(flex_.Row(), flex_.Col());
    switch (value) {
        case kCellLabel:
            cell.backColor = labelBackColor;
            cell.foreColor = labelForeColor;
            cell.picture = CellPicture::None;
            break;
        case kCellCombo:
            cell.backColor = comboBackColor;
            cell.foreColor = comboForeColor;
            cell.picture = CellPicture::Combo;
            cell.pictureAlignment = kAlignRightCenter;
            break;
        case kCellButton:
            cell.backColor = buttonBackColor;
            cell.foreColor = buttonForeColor;
            cell.alignment = kAlignCenterCenter;
            cell.picture = CellPicture::None;
            break;
        case kCellCheck:
            cell.backColor = checkBackColor;
            cell.foreColor = checkForeColor;
            cell.text.clear();
            cell.picture = CellPicture::UnCheck;
            cell.pictureAlignment = kAlignCenterCenter;
            break;
        default:
            cell.backColor = 0;
            cell.foreColor = 0;
            cell.picture = CellPicture::None;
            break;
    }
    flex_.Changed();
}

void NGridModel::SetColType(int c, int value) {
    for (int r = flex_.FixedRows(); r < flex_.Rows(); ++r) SetCellType(r, c, value);
}

void NGridModel::SetRowType(int r, int value) {
    for (int c = flex_.FixedCols(); c < flex_.Cols(); ++c) SetCellType(r, c, value);
}

std::string NGridModel::TextMatrix(int r, int c) const {
    if (!flex_.InGrid(r, c)) Raise(kErrSubscript);
    return flex_.At(r, c).text;
}

void NGridModel::SetTextMatrix(int r, int c, std::string text) {
    if (!flex_.InGrid(r, c)) Raise(kErrSubscript);
    flex_.SetText(r, c, std::move(text));
}

bool NGridModel::ColHide(int c) const {
    return c >= 0 && c < flex_.Cols() && flex_.ColWidth(c) == 0;
}

void NGridModel::SetColHide(int c, bool hide) {
    if (c < 0 || c >= flex_.Cols()) return;
    if (hide) {
        flex_.SetColWidth(c, 0);
    } else if (c > 0) {
        flex_.SetColWidth(c, flex_.ColWidth(c - 1));
    }
}

bool NGridModel::RowHide(int r) const {
    return r >= 0 && r < flex_.Rows() && flex_.RowHeight(r) == 0;
}

void NGridModel::SetRowHide(int r, bool hide) {
    if (r < 0 || r >= flex_.Rows()) return;
    if (hide) {
        flex_.SetRowHeight(r, 0);
    } else if (r > 0) {
        flex_.SetRowHeight(r, flex_.RowHeight(r - 1));
    }
}

bool NGridModel::Checked() const {
    if (CellType(flex_.Row(), flex_.Col()) != kCellCheck) return false;
    return flex_.At(flex_.Row(), flex_.Col()).picture == CellPicture::Check;
}

void NGridModel::SetChecked(bool value) {
    flex_.At(flex_.Row(), flex_.Col()).picture = value ? CellPicture::Check : CellPicture::UnCheck;
    flex_.Changed();
}

int NGridModel::CellAlignment() const {
    return flex_.EffectiveAlignment(flex_.Row(), flex_.Col());
}

void NGridModel::SetCellAlignment(int value) {
    if (value < 0 || value > kAlignGeneral) return;
    flex_.At(flex_.Row(), flex_.Col()).alignment = static_cast<int8_t>(value);
    flex_.Changed();
}

int NGridModel::CellPictureAlignment() const {
    return flex_.At(flex_.Row(), flex_.Col()).pictureAlignment;
}

void NGridModel::SetCellPictureAlignment(int value) {
    if (value < 0 || value > 8) return;
    flex_.At(flex_.Row(), flex_.Col()).pictureAlignment = static_cast<int8_t>(value);
    flex_.Changed();
}

void NGridModel::SetGridLines(int v) {
    if (v < 0 || v > 3) return;
    flex_.gridLines = v;
    flex_.Changed();
    Notify("GridLines");
}

void NGridModel::SetGridLinesFixed(int v) {
    if (v < 0 || v > 3) return;
    flex_.gridLinesFixed = v;
    flex_.Changed();
    Notify("GridLinesFixed");
}

void NGridModel::SetScrollBars(int v) {
    if (v < 0 || v > 3) return;
    flex_.scrollBars = v;
    flex_.Changed();
    Notify("ScrollBars");
}

void NGridModel::SetRowMinHeight(int twips) {
    if (flex_.SetRowHeightMin(twips)) Notify("RowMinHeight");
}

void NGridModel::SetFormatString(std::string_view text) {
    flex_.SetFormatString(text);
    Notify("FormatString");
}

bool NGridModel::IsEditable(int r, int c) const {
    return flex_.InGrid(r, c) && !flex_.IsFixed(r, c) && CellType(r, c) != kCellLabel;
}

std::string NGridModel::CopyText() const {
    const std::string clip = flex_.Clip();
    std::string out;
    out.reserve(clip.size() + 16);
    for (char ch : clip) {
        out += ch;
        if (ch == '\r') out += '\n';
    }
    return out;
}

std::string NGridModel::Cut() {
    std::string text = CopyText();
    for (int r = flex_.SelTop(); r <= flex_.SelBottom(); ++r)
        for (int c = flex_.SelLeft(); c <= flex_.SelRight(); ++c)
            if (IsEditable(r, c)) flex_.At(r, c).text.clear();
    flex_.Changed();
    return text;
}

std::pair<int, int> PasteBlockSize(std::string_view text) {
    if (!text.empty() && text.back() == '\n') text.remove_suffix(1);
    if (!text.empty() && text.back() == '\r') text.remove_suffix(1);
    int rows = 1, cols = 1;
    for (size_t i = 0; i < text.size(); ++i) {
        const char ch = text[i];
        if (ch == '\r' || (ch == '\n' && (i == 0 || text[i - 1] != '\r'))) {
            ++rows;
        } else if (ch == '\t' && rows == 1) {
            ++cols;
        }
    }
    return {rows, cols};
}

std::optional<std::pair<int, int>> NGridModel::Paste(std::string_view clipboardText) {
    std::string text;
    text.reserve(clipboardText.size());
    // Lines may end in CR LF, CR or LF; the block uses CR alone.
    for (size_t i = 0; i < clipboardText.size(); ++i) {
        const char ch = clipboardText[i];
        if (ch == '\n') {
            if (i == 0 || clipboardText[i - 1] != '\r') text += '\r';
        } else {
            text += ch;
        }
    }
    if (text.empty()) return std::nullopt;  // nothing on the clipboard: nothing changes

    if (flex_.Row() == flex_.RowSel() && flex_.Col() == flex_.ColSel()) {
        auto [rows, cols] = PasteBlockSize(text);
        rows = std::min(rows, flex_.Rows() - flex_.Row());
        cols = std::min(cols, flex_.Cols() - flex_.Col());
        flex_.SetRowSel(flex_.Row() + rows - 1);
        flex_.SetColSel(flex_.Col() + cols - 1);
    }
    if (text.back() == '\r') text.pop_back();  // one line end at the end is no row
    // Fill the selection, leaving label and fixed cells as they are.
    std::optional<std::pair<int, int>> refused;
    int r = flex_.SelTop();
    size_t pos = 0;
    while (r <= flex_.SelBottom()) {
        const size_t eol = std::min(text.find('\r', pos), text.size());
        const std::string_view line = std::string_view(text).substr(pos, eol - pos);
        size_t fpos = 0;
        for (int c = flex_.SelLeft(); c <= flex_.SelRight(); ++c) {
            const size_t tab = std::min(line.find('\t', fpos), line.size());
            const std::string_view field = line.substr(fpos, tab - fpos);
            if (IsEditable(r, c))
                flex_.At(r, c).text = std::string(field);
            else if (!refused && field != flex_.At(r, c).text)
                refused.emplace(r, c);
            if (tab >= line.size()) break;
            fpos = tab + 1;
        }
        ++r;
        if (eol >= text.size()) break;
        pos = eol + 1;
    }
    flex_.Changed();
    return refused;
}

void NGridModel::InitProperties() {
    for (const Setting& s : kSettings) Apply(s, *this, std::nullopt);
    RebuildTypes();
}

void NGridModel::ReadProperties(const PropertyBag& bag) {
    for (const Setting& s : kSettings) Apply(s, *this, bag.Read(s.key));
    // The current cell and the fixed counts come before the shape in the order above, so a
    // grid larger than the defaults would refuse them; apply them again on the final shape.
    for (const char* key : {"FixedCols", "FixedRows", "Col", "Row", "Colsel", "Rowsel"}) {
        for (const Setting& s : kSettings) {
            if (std::strcmp(s.key, key) != 0) continue;
            const auto stored = bag.Read(key);
            if (stored || s.def < 0) Apply(s, *this, stored);
        }
    }
    RebuildTypes();
}

void NGridModel::WriteProperties(PropertyBag& bag) const {
    for (const Setting& s : kSettings) {
        const std::string value = s.get(*this);
        const std::string def = DefaultText(s, *this);
        bool atDefault = value == def;
        if (!atDefault && s.kind != Kind::Text) {
            const auto a = ParseSetting(value), b = ParseSetting(def);
            atDefault = a && b && *a == *b;
        }
        if (!atDefault) bag.Write(s.key, value);
    }
}

}  // namespace nolv
