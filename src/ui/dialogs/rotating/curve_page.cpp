#include "ui/dialogs/rotating/curve_page.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>
#include <algorithm>
#include <cmath>

#include "platform/host.h"
#include "platform/number_text.h"
#include "platform/rt_error.h"
#include "shared/format_num.h"
#include "shared/input_check.h"
#include "shared/model_step.h"
#include "shared/unit_convert.h"
#include "shared/units.h"
#include "ui/grid/flex_grid_view.h"
#include "ui/grid/ngrid.h"
#include "ui/shared/field_name.h"
#include "ui/shared/qt_text.h"
#include "ui/shared/shown_results.h"

namespace nolv {

namespace {

constexpr int kFirstPointRow = 3;
constexpr int kActualRow = 2;

// Value in unit `to` of a value in unit `from`; throws when a unit has no factor.
double Convert(double x, const std::string& from, const std::string& to) {
    const double ff = UnitFactor(from), ft = UnitFactor(to);
    if (ff == 0 || ft == 0) Raise(kErrInvalidCall);
    return x * ft / ff;
}

// Shown text of a stored number text: blank stays blank, a number is converted and formatted.
// A stored value that the pattern would change by more than the conversion's own rounding
// (0.00002 as "0.0") shows as its plain text, so OK stores it back unchanged.
std::string ShownNumber(const std::string& stored, const std::string& from, const std::string& to,
                        const std::string& pattern) {
    if (TrimBlanks(stored).empty()) return {};
    double x = 0;
    if (!ParseNumber(stored, x)) return stored;
    const double v = Convert(x, from, to);
    const std::string shown = BoxFigure(v, pattern);
    double back = 0;
    if (ParseNumber(shown, back) && std::abs(back - v) <= 1e-12 * std::abs(v)) return shown;
    return PlainText(v);
}

// Stored text of a shown cell or box: blank stays blank, else the plain converted number.
std::string StoredNumber(const std::string& shown, const std::string& from, const std::string& to) {
    const std::string t(TrimBlanks(shown));
    if (t.empty()) return {};
    double x = 0;
    if (!ParseTypedNumber(t, x)) Raise(kErrTypeMismatch);
    return PlainText(Convert(x, from, to));
}

// A box's number, 0 when blank.
double BoxValue(const QLineEdit* e) {
    const std::string t(TrimBlanks(Std(e->text())));
    if (t.empty()) return 0;
    double x = 0;
    if (!ParseTypedNumber(t, x)) Raise(kErrTypeMismatch);
    return x;
}

}  // namespace

bool UsesCurve(const QString& text) {
    return text.trimmed().toUpper() == "C";
}

CurvePage::CurvePage(EquipDialog* dlg, bool pump, QWidget* parent)
    : QWidget(parent), dlg_(dlg), pump_(pump) {
    setObjectName("fraTab1");
    auto* v = new QVBoxLayout(this);
    auto* adj = new QGroupBox("Adjustments", this);
    adj->setObjectName("fraAdjust");
    auto* g = new QGridLayout(adj);
    g->addWidget(new QLabel("Curve ", adj), 0, 1);
    g->addWidget(new QLabel("Actual", adj), 0, 2);
    auto box = [adj](const char* name) {
        auto* e = new QLineEdit(adj);
        e->setObjectName(name);
        e->setFixedWidth(80);
        return e;
    };
    txtRPMOrg_ = box("txtRPMOrg");
    txtRPMAct_ = box("txtRPMAct");
    txtDiaOrg_ = box("txtDiaOrg");
    txtDiaAct_ = box("txtDiaAct");
    g->addWidget(new QLabel("RPM", adj), 1, 0);
    g->addWidget(txtRPMOrg_, 1, 1);
    g->addWidget(txtRPMAct_, 1, 2);
    g->addWidget(new QLabel("Impeller dia", adj), 2, 0);
    g->addWidget(txtDiaOrg_, 2, 1);
    g->addWidget(txtDiaAct_, 2, 2);
    auto* units = new QLabel(adj);
    units->setObjectName("lblUnitsDia");
    g->addWidget(units, 2, 3);
    g->setColumnStretch(3, 1);
    v->addWidget(adj);

    auto* curves = new QGroupBox("Curves", this);
    curves->setObjectName("fraCurves");
    auto* c = new QVBoxLayout(curves);
    grid_ = new NGrid(curves);
    grid_->setObjectName("NGrid1");
    // A fixed width, as Load takes the column widths from it; tall enough for all 13 rows.
    grid_->setFixedWidth(5700 * logicalDpiX() / 1440);
    grid_->setMinimumHeight(3500 * logicalDpiY() / 1440);
    // The columns leave room for a scroll bar; the last one takes it while none shows.
    grid_->Model().Flex().fillWidth = true;
    c->addWidget(grid_, 1);
    auto* row = new QHBoxLayout;
    row->addWidget(
        new QLabel(pump ? "Generate typical curve now" : "Generate typical curves ", curves));
    cmdCurve_ = new QPushButton("Curve", curves);
    cmdCurve_->setObjectName("cmdCurve");
    cmdCurve_->setAutoDefault(false);
    row->addWidget(cmdCurve_);
    row->addStretch(1);
    c->addLayout(row);
    if (pump) {
        chkCurve_ = new QCheckBox("Generate curve each time for Case 1", curves);
        chkCurve_->setObjectName("chkCurve");
        chkCurve_->setLayoutDirection(Qt::RightToLeft);
        c->addWidget(chkCurve_, 0, Qt::AlignLeft);
    }
    v->addWidget(curves, 1);

    connect(cmdCurve_, &QPushButton::clicked, this, [this] { GenerateTypical(); });
    connect(grid_, &NGrid::GotFocus, this, [this] {
        dlg_->SetHelp("Curve for dP=C or Eff=C. At least 2 (positive) points required.");
    });
    connect(grid_, &NGrid::LostFocus, this, [this] { dlg_->SetHelp({}); });
}

std::string CurvePage::Cell(int r, int c) const {
    return std::string(TrimBlanks(grid_->TextMatrix(r, c)));
}

void CurvePage::LoadGrid(const CurveInput& in, const OperatingPoint& op,
                         const std::string& flowUnit) {
    flowUnit_ = flowUnit;
    // Results withdrawn or none held are no operating point: the "Actual" row stays empty and
    // no typical curve is made from them.
    const bool shown = ResultsShown();
    op_ = shown ? op : OperatingPoint{};
    const int cols = Columns();
    grid_->SetCols(cols);
    grid_->SetRows(kFirstPointRow + kCurvePts);
    grid_->SetFixedRows(2);
    grid_->SetRowType(kActualRow, kCellLabel);
    // Typing starts at the first point, not on the run's read-only row.
    grid_->SetRow(kFirstPointRow);
    grid_->SetCol(1);
    grid_->SetColAlignment(-1, kAlignLeftCenter);
    const double w = pump_ ? grid_->WidthTwips() * 0.98 / cols : grid_->WidthTwips() / 4.0;
    grid_->SetColWidth(-1, static_cast<int>(std::lround(w)));
    grid_->SetColWidth(0, static_cast<int>(std::lround(w * (pump_ ? 0.67 : 0.6))));

    const std::string head = UnitsHead;
    grid_->SetTextMatrix(0, 1, "Flow");
    grid_->SetTextMatrix(0, 2, "Head");
    grid_->SetTextMatrix(0, 3, "Efficiency");
    grid_->SetTextMatrix(1, 1, "(" + flowUnit + ")");
    grid_->SetTextMatrix(1, 2, "(" + head + ")");
    grid_->SetTextMatrix(1, 3, "(fraction)");
    if (pump_) {
        grid_->SetTextMatrix(0, 4, "NPSHR");
        grid_->SetTextMatrix(1, 4, "(" + head + ")");
    }
    grid_->SetTextMatrix(kActualRow, 0, "Actual");
    // A step that fails is passed over; the dialog still opens.
    auto step = [](auto&& fn) { ModelStep(kQuietStep, fn); };
    for (int c = 1; c < cols; ++c) grid_->SetTextMatrix(kActualRow, c, "");
    // The operating point is the run's, with the digits a value box shows of a result.
    if (shown) {
        step([&] {
            grid_->SetTextMatrix(kActualRow, 1, BoxFigure(Convert(op.q, "m3/h", flowUnit)));
        });
        step([&] { grid_->SetTextMatrix(kActualRow, 2, BoxFigure(Convert(op.h, "m", head))); });
        step([&] { grid_->SetTextMatrix(kActualRow, 3, BoxFigure(op.eff)); });
        if (pump_)
            step([&] {
                grid_->SetTextMatrix(kActualRow, 4, BoxFigure(Convert(op.npsh, "m", head)));
            });
    }
    for (int k = 1; k <= kCurvePts; ++k) {
        const int r = k + kFirstPointRow - 1;
        const auto i = static_cast<size_t>(k);
        grid_->SetTextMatrix(r, 0, std::to_string(k));
        step([&] {
            grid_->SetTextMatrix(r, 1, ShownNumber(in.q[i], "m3/h", flowUnit, "0.0########"));
        });
        step([&] { grid_->SetTextMatrix(r, 2, ShownNumber(in.h[i], "m", head, "0.0########")); });
        grid_->SetTextMatrix(r, 3, PatternText(in.eff[i], "0.0#####"));
        if (pump_)
            step([&] {
                grid_->SetTextMatrix(r, 4, ShownNumber(in.npsh[i], "m", head, "0.0########"));
            });
        stored_[i] = {std::string(), in.q[i], in.h[i], in.eff[i], in.npsh[i]};
        for (int col = 1; col < cols; ++col)
            shown_[i][static_cast<size_t>(col)] = grid_->TextMatrix(r, col);
    }
    FitRows();
}

void CurvePage::FitRows() {
    // Every row in sight, so the grid never scrolls and editing a point never takes the
    // "Actual" row out of view.
    const FlexGridView* v = grid_->View();
    int h = 2 * v->frameWidth();
    for (int r = 0; r < grid_->Rows(); ++r) h += v->Px(grid_->Model().Flex().RowHeight(r));
    grid_->setMinimumHeight(std::max(h, grid_->minimumHeight()));
}

void CurvePage::LoadBoxes(const CurveInput& c) {
    txtRPMOrg_->setText(Q(PlainText(c.curRPM)));
    txtRPMAct_->setText(Q(PlainText(c.actRPM)));
    dlg_->NoteLoaded(txtRPMOrg_->objectName());
    dlg_->NoteLoaded(txtRPMAct_->objectName());
    if (auto* l = findChild<QLabel*>("lblUnitsDia")) l->setText(Q(UnitsID));
    ModelStep(kQuietStep, [&] {
        txtDiaOrg_->setText(Q(ShownNumber(PlainText(c.curDia), "m", UnitsID, "0.0#####")));
        txtDiaAct_->setText(Q(ShownNumber(PlainText(c.actDia), "m", UnitsID, "0.0#####")));
        dlg_->NoteLoaded(txtDiaOrg_->objectName());
        dlg_->NoteLoaded(txtDiaAct_->objectName());
    });
}

void CurvePage::LoadCheck(bool ticked) {
    if (chkCurve_) chkCurve_->setChecked(ticked);
}

bool CurvePage::CurveTicked() const {
    return chkCurve_ && chkCurve_->isChecked();
}

void CurvePage::GenerateTypical() {
    if (op_.q == 0 || op_.h == 0) {
        const std::string msg = "No operating point. Run hydraulics first.";
        dlg_->SetHelp(Q(msg));
        host().MsgBox(msg);
        return;
    }
    const std::string question =
        pump_ ? "Overwrite data with typical curve from current Q, H, Eff and NPSHR ?"
              : "Overwrite data with typical curve from current Q, H and Eff ?";
    if (host().MsgBox(question, MsgButtons::YesNo, MsgIcon::Question) != MsgAnswer::Yes) return;
    if (!typical_) return;
    const TypicalCurve t = typical_();
    auto conv = [](double x, const std::string& from, const std::string& to) {
        return ConvertUnits(x, from, to, 3).value_or(PlainText(x));
    };
    for (int k = 1; k <= kCurvePts; ++k) {
        const int r = k + kFirstPointRow - 1;
        const auto i = static_cast<size_t>(k);
        grid_->SetTextMatrix(r, 1, conv(t.q[i], "m3/h", flowUnit_));
        grid_->SetTextMatrix(r, 2, conv(t.h[i], "m", UnitsHead));
        grid_->SetTextMatrix(r, 3, BoxFigure(t.eff[i], "#0.0##"));
        if (pump_) grid_->SetTextMatrix(r, 4, conv(t.npsh[i], "m", UnitsHead));
    }
}

bool CurvePage::CellAsLoaded(int k, int col) const {
    return grid_->TextMatrix(k + kFirstPointRow - 1, col) ==
           shown_[static_cast<size_t>(k)][static_cast<size_t>(col)];
}

int CurvePage::CountPoints() const {
    int n = 0;
    for (int r = kFirstPointRow; r < kFirstPointRow + kCurvePts; ++r)
        if (!Cell(r, 1).empty()) ++n;
    return n;
}

std::vector<CheckSpec> CurvePage::Checks(std::function<bool()> headCode,
                                         std::function<bool()> effCode,
                                         std::function<bool()> npshCode,
                                         std::function<std::string()> dpText) const {
    std::vector<CheckSpec> out;
    // Numbers; their bounds are the declared fields' the dialog's table names.
    for (QLineEdit* e : {txtDiaOrg_, txtDiaAct_, txtRPMOrg_, txtRPMAct_})
        out.emplace_back([e] { return CheckNumberText(Std(e->text())); }, false, e->objectName());
    const bool pump = pump_;
    auto anyCode = [headCode, effCode, npshCode, pump] {
        return headCode() || effCode() || (pump && npshCode());
    };
    // Every cell a number in its range; the first failing cell ends the checks.
    out.emplace_back([this]() -> std::string {
        for (int r = kFirstPointRow; r < kFirstPointRow + kCurvePts; ++r) {
            for (int c = 1; c < Columns(); ++c) {
                const std::string t = grid_->TextMatrix(r, c);
                std::string msg = c <= 2   ? CheckInput("Flow", "", t)
                                  : c == 3 ? CheckInput("Ratio", "", t)
                                           : CheckInput("Length", "m", t);
                if (msg.empty() && !CellAsLoaded(r - kFirstPointRow + 1, c)) msg = CheckGroupDot(t);
                if (msg.empty()) continue;
                SetRefusedCell(grid_, grid_->TextMatrix(r, 0), grid_->TextMatrix(0, c));
                return msg;
            }
        }
        return {};
    });
    out.back().box = grid_->objectName();
    // A point's values without its flow would be stored but never used.
    out.emplace_back([this]() -> std::string {
        for (int r = kFirstPointRow; r < kFirstPointRow + kCurvePts; ++r) {
            if (!Cell(r, 1).empty()) continue;
            for (int c = 2; c < Columns(); ++c)
                if (!Cell(r, c).empty()) return "Curve point without Flow.";
        }
        return {};
    });
    // Gaps in the columns a code uses, then too few points; the last finding is reported,
    // naming the cell of a gap, the grid for too few points.
    out.emplace_back([this, headCode, effCode, npshCode, anyCode, pump]() -> std::string {
        const std::string what = pump ? "No pump curve " : "No curve ";
        std::string pending;
        int gapRow = 0, gapCol = 0;
        const auto gap = [&](int r, int c, const char* column) {
            pending = what + column + " for corresponding Flow.";
            gapRow = r;
            gapCol = c;
        };
        int n = 0;
        for (int r = kFirstPointRow; r < kFirstPointRow + kCurvePts; ++r) {
            if (Cell(r, 1).empty()) continue;
            ++n;
            if (Cell(r, 2).empty() && headCode()) gap(r, 2, "Head");
            if (Cell(r, 3).empty() && effCode()) gap(r, 3, "Efficiency");
            if (pump && Cell(r, 4).empty() && npshCode()) gap(r, 4, "NPSHR");
        }
        if (n < 2 && anyCode()) {
            pending = pump ? "Minimum 2 points required in pump curve."
                           : "Minimum 2 points required in compressor curve.";
            gapRow = 0;
        }
        if (gapRow > 0)
            SetRefusedCell(grid_, grid_->TextMatrix(gapRow, 0), grid_->TextMatrix(0, gapCol));
        else
            SetRefusedCell(grid_, {}, {});  // the grid as a whole
        return pending;
    });
    out.back().box = grid_->objectName();
    // A curve read by flow cannot have two heads at one flow: the flow cell of the lower of
    // two such rows is refused.
    out.emplace_back([this, anyCode]() -> std::string {
        if (!anyCode()) return {};
        std::vector<std::pair<double, int>> flows;  // flow, row
        for (int r = kFirstPointRow; r < kFirstPointRow + kCurvePts; ++r) {
            double x = 0;
            if (!Cell(r, 1).empty() && ParseTypedNumber(Cell(r, 1), x)) flows.emplace_back(x, r);
        }
        for (size_t j = 1; j < flows.size(); ++j)
            for (size_t i = 0; i < j; ++i)
                if (flows[i].first == flows[j].first) {
                    SetRefusedCell(grid_, grid_->TextMatrix(flows[j].second, 0),
                                   grid_->TextMatrix(0, 1));
                    return "Curve flows must differ.";
                }
        return {};
    });
    out.back().box = grid_->objectName();
    if (pump_) {
        out.emplace_back([this, dpText]() -> std::string {
            const QString t = Q(dpText()).trimmed();
            if (CurveTicked() && t.startsWith('C', Qt::CaseInsensitive))
                return "Error! Case 1 use and generate curve.";
            return {};
        });
    }
    return out;
}

std::optional<ShownValues> CurvePage::GridShows(std::string_view unit) const {
    std::optional<ShownValues> s = unit == "m3/h" ? ShownIn("m3/h", flowUnit_, "0.0########", unit)
                                   : unit == "m"  ? ShownIn("m", UnitsHead, "0.0########", unit)
                                                  : ShownIn(std::string(unit), {}, {}, unit);
    if (s)
        s->point = [this](int32_t k) {
            const bool known = k >= 1 && k <= kCurvePts && gridPoint_[static_cast<size_t>(k)] > 0;
            return known ? gridPoint_[static_cast<size_t>(k)] : k;
        };
    return s;
}

void CurvePage::Store(CurveInput& c) const {
    for (int k = 0; k <= kCurvePts; ++k) gridPoint_[static_cast<size_t>(k)] = k;
    if (dlg_->Changed(txtRPMOrg_->objectName())) c.curRPM = BoxValue(txtRPMOrg_);
    if (dlg_->Changed(txtRPMAct_->objectName())) c.actRPM = BoxValue(txtRPMAct_);
    if (dlg_->Changed(txtDiaOrg_->objectName()))
        c.curDia = Convert(BoxValue(txtDiaOrg_), UnitsID, "m");
    if (dlg_->Changed(txtDiaAct_->objectName()))
        c.actDia = Convert(BoxValue(txtDiaAct_), UnitsID, "m");
    bool asLoaded = true;
    for (int k = 1; k <= kCurvePts; ++k)
        for (int col = 1; col < Columns(); ++col) asLoaded = asLoaded && CellAsLoaded(k, col);
    if (asLoaded) return;
    c.np = CountPoints();
    // Rows taken in ascending flow; of equal flows the upper row first, as the grid has them. A
    // taken row is emptied in the working copy, so the points after the curve are the rows that had
    // no flow, in their places. A row remembers its point (0 once emptied): its cells as loaded
    // store the point's texts as they were.
    std::array<std::array<std::string, 5>, kCurvePts> rows;
    std::array<int, kCurvePts> point{};
    for (int k = 0; k < kCurvePts; ++k) {
        point[static_cast<size_t>(k)] = k + 1;
        for (int col = 1; col < Columns(); ++col)
            rows[static_cast<size_t>(k)][static_cast<size_t>(col)] = Cell(k + kFirstPointRow, col);
    }
    for (int j = 1; j <= kCurvePts; ++j) {
        int taken = -1;
        double best = 0;
        for (int k = 0; k < kCurvePts; ++k) {
            const std::string& f = rows[static_cast<size_t>(k)][1];
            if (f.empty()) continue;
            double x = 0;
            if (!ParseTypedNumber(f, x)) Raise(kErrTypeMismatch);
            if (taken < 0 || x < best) {
                taken = k;
                best = x;
            }
        }
        if (taken < 0) taken = j - 1;
        auto& row = rows[static_cast<size_t>(taken)];
        const int from = point[static_cast<size_t>(taken)];
        gridPoint_[static_cast<size_t>(j)] = taken + 1;
        auto stored = [&](int col, const std::string& unit, const std::string& internal) {
            if (from > 0 && CellAsLoaded(from, col))
                return stored_[static_cast<size_t>(from)][static_cast<size_t>(col)];
            if (internal.empty()) return row[static_cast<size_t>(col)];
            return StoredNumber(row[static_cast<size_t>(col)], unit, internal);
        };
        const auto i = static_cast<size_t>(j);
        c.q[i] = stored(1, flowUnit_, "m3/h");
        c.h[i] = stored(2, UnitsHead, "m");
        c.eff[i] = stored(3, {}, {});
        if (pump_) c.npsh[i] = stored(4, UnitsHead, "m");
        row = {};
        point[static_cast<size_t>(taken)] = 0;
    }
}

}  // namespace nolv
