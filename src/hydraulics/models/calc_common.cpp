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

void Value(CalcCells& g, int row, double value, const std::string& from, const std::string& to,
           int n) {
    if (auto s = ConvertUnits(value, from, to, n)) g.SetText(row, 2, *s);
}

double Read(const CalcCells& g, int row, const std::string& from, const std::string& to,
            double def) {
    return ValueInUnits(g.Text(row, 2), from, to, def);
}

double ReadPlain(const CalcCells& g, int row) {
    return StrVal(g.Text(row, 2));
}

bool NumbersTyped(const CalcCells& g, std::initializer_list<int> rows) {
    for (int row : rows) {
        const std::string msg = CheckNumberText(g.Text(row, 2));
        if (msg.empty()) continue;
        Tell(msg);
        return false;
    }
    return true;
}

bool TextsKept(const CalcCells& g) {
    for (int row : {1, 2}) {
        const std::string msg = CheckCodePageText(g.Text(row, 2));
        if (msg.empty()) continue;
        Tell(msg);
        return false;
    }
    return true;
}

bool ReadInletAndDrop(const CalcCells& g, int row, double& pin, double& dp) {
    pin = Read(g, row, UnitsPres, "kPag", 0);
    dp = Read(g, row + 1, UnitsPres, "kPag", 0);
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
