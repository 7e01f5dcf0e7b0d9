#include "hydraulics/models/calc_common.h"

#include "platform/host.h"
#include "platform/number_text.h"
#include "shared/format_num.h"
#include "shared/input_check.h"
#include "shared/unit_convert.h"
#include "shared/units.h"

namespace nolv {

std::string CalcCellsText(const CalcCells& g, int rows, int cols) {
    std::string out;
    for (int r = 0; r < rows; ++r) {
        if (r > 0) out += '\r';
        for (int c = 0; c < cols; ++c) {
            if (c > 0) out += '\t';
            out += g.Text(r, c);
        }
    }
    return out;
}

namespace calc {

void Row(CalcCells& g, int row, const std::string& label, const std::string& units) {
    g.SetText(row, 0, label);
    g.SetText(row, 1, units);
}

void Value(CalcCells& g, int row, double value, const std::string& from, const std::string& to) {
    if (auto s = ConvertShown(value, from, to)) g.SetText(row, 2, *s);
}

void Plain(CalcCells& g, int row, double value) {
    g.SetText(row, 2, BoxFigure(value, "0.0########"));
}

double Read(const CalcCells& g, int row, const std::string& from, const std::string& to, double def,
            double held) {
    if (!g.Typed(row)) return held;
    return ValueInUnits(g.Text(row, 2), from, to, def);
}

double ReadPlain(const CalcCells& g, int row, double held) {
    return g.Typed(row) ? StrVal(g.Text(row, 2)) : held;
}

std::string CellName(const CalcCells& g, int row, const std::string& page) {
    // A row's label is "Group: name", or its name alone indented under its group's row.
    auto split = [](const std::string& label, std::string& group, std::string& name) {
        const size_t colon = label.find(':');
        group = colon == std::string::npos ? "" : std::string(TrimBlanks(label.substr(0, colon)));
        name =
            std::string(TrimBlanks(colon == std::string::npos ? label : label.substr(colon + 1)));
    };
    std::string group, name;
    const std::string own = g.Text(row, 0);
    split(own, group, name);
    const bool indented = !own.empty() && own[0] == ' ';
    for (int r = row - 1; indented && group.empty() && r >= 1; --r) {
        const std::string above = g.Text(r, 0);
        if (above.empty() || above[0] == ' ') continue;
        std::string n;
        split(above, group, n);
        break;
    }
    std::string out = page;
    for (const std::string& part : {group, name})
        if (!part.empty()) out += (out.empty() ? "" : " - ") + part;
    return out;
}

void TellAt(const CalcCells& g, int row, const std::string& page, const std::string& text) {
    Tell(text + "\r\nField: " + CellName(g, row, page));
}

bool NumbersTyped(const CalcCells& g, std::initializer_list<int> rows, const std::string& page) {
    for (int row : rows) {
        const std::string text = g.Text(row, 2);
        std::string msg = CheckNumberText(text);
        if (msg.empty() && g.Typed(row)) msg = CheckGroupDot(text);
        if (msg.empty()) continue;
        TellAt(g, row, page, msg);
        return false;
    }
    return true;
}

bool TextsKept(const CalcCells& g, const std::string& page) {
    for (int row : {1, 2}) {
        const std::string msg = CheckCodePageText(g.Text(row, 2));
        if (msg.empty()) continue;
        TellAt(g, row, page, msg);
        return false;
    }
    return true;
}

bool ReadInletAndDrop(const CalcCells& g, int row, double heldIn, double heldDrop, double& pin,
                      double& dp) {
    pin = Read(g, row, UnitsPres, "kPag", 0, heldIn);
    dp = Read(g, row + 1, UnitsPres, "kPag", 0, heldDrop);
    if (pin - dp + Patm > 0) return true;
    Tell("Error! Outlet pressure less than zero absolute.");
    return false;
}

void Tell(const std::string& text) {
    host().MsgBox(text, MsgButtons::OK, MsgIcon::None, kAppTitle);
}

std::string CalcDenMethod(const std::string& method) {
    return method == "HEMOmega" ? "Homogeneous" : method;
}

}  // namespace calc
}  // namespace nolv
