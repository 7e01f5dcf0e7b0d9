// PIPE LINE REPORT: the lines side by side in groups of four, one 30-character column per
// line under a label column, each group on two pages: process data, pipe data, velocity,
// pressure drop and line sizing on the first; the two-phase blocks and the fittings on the
// second.

#include <array>
#include <functional>
#include <initializer_list>
#include <string>
#include <vector>

#include "hydraulics/models/flow_common.h"
#include "hydraulics/report/report_sections.h"
#include "model/globals.h"
#include "model/kinds.h"
#include "model/pipe_rec.h"
#include "platform/number_text.h"
#include "shared/format_num.h"
#include "shared/ordered_blocks.h"
#include "shared/rtf_text.h"
#include "shared/units.h"

namespace nolv {

namespace {

// Four columns are what the page width holds: the last one starts at column 120 and its 30
// characters end at 149, inside the 150 of the page rules.
constexpr int32_t kPerGroup = 4;
// Labels that carry a unit stay under 19 characters, so the unit starts clear of them at column 20
// and has ten columns before the first line column at 30.
constexpr int32_t kUnitCol = 20;

// A cell of a line column: a text, or a number shown by FormatNum and written without looking
// for characters to escape.
class Cell {
  public:
    // Left implicit so that a lambda returning text can be passed straight to Single or Pair where
    // a Cell is expected.
    template <class F>
    Cell(F text) : text_(std::move(text)) {}
    // Starts from a null text function, so a number cell has only value_ set, and a text cell only
    // text_. Of and IsNumber tell the two apart by that alone.
    static Cell Number(std::function<double(const PipeRec&)> value, int32_t digits, int32_t width) {
        Cell c(nullptr);
        c.value_ = std::move(value);
        c.digits_ = digits;
        c.width_ = width;
        return c;
    }

    // WritePage asks this to choose between Plain for numbers and Text, which escapes, for
    // everything else.
    bool IsNumber() const { return value_ != nullptr; }
    // The cell's text for the line.
    std::string_view Of(const PipeRec& l);

  private:
    std::function<std::string(const PipeRec&)> text_;
    std::function<double(const PipeRec&)> value_;
    // Used by number cells only; a text cell brings its own formatting.
    int32_t digits_ = 0, width_ = 0;
    std::string shown_;  // the text of a text cell
    RptNumText number_;
};

// Not const: it overwrites the cell's buffers. The view of a text cell points into shown_ and
// lasts only until the next call on the same cell, so the caller must write it out before moving
// to the next line. For the same reason two threads must not share a cell.
std::string_view Cell::Of(const PipeRec& l) {
    if (value_) return number_(value_(l), digits_, width_);
    shown_ = text_(l);
    return shown_;
}

using TextOf = const std::string& (*)(const PipeRec&);

// One row of a group's page. The rows are made once per report: the cells keep their units'
// factors from line to line, and every group writes the same rows for its lines.
struct Row {
    // The kind decides which of the fields below are read. Each kind writes one line of the page,
    // except FitRows, which stands for all kFitRows lines of the fittings table.
    enum class Kind { Rule, Title, Heading, Cells, FitRows };
    // A line column's cell: at an offset from the column, after a prefix.
    struct Part {
        // Counted from X(p), the start of the line's column; the prefix is written here and the
        // value follows it, so a part at 0 with "| " shows its value from offset 2.
        int32_t at;
        // A view, not a copy: it must refer to text that outlives the row, such as a literal.
        std::string_view prefix;
        Cell cell;
    };
    // A sub-heading at an offset from the column.
    struct Sub {
        // Kept equal to the offset where the values below it start, so that the words stand over
        // their figures.
        int32_t at;
        std::string_view text;
    };
    // The unit is kept as a pointer, so the string passed must live as long as the layout; a
    // temporary or a local copy would dangle.
    Row(Kind k, std::string_view l, const std::string* u = nullptr, TextOf t = nullptr)
        : kind(k), label(l), unit(u), text(t) {}

    Kind kind;
    std::string_view label;
    const std::string* unit = nullptr;  // the unit column; null: none
    TextOf text = nullptr;              // Title
    std::vector<Sub> subs;              // Heading
    std::vector<Part> parts;            // Cells
};

// Cells converted from an internal unit, FormatNum(digits, width).
Cell Conv(double PipeRec::*f, const char* from, const std::string& to, int32_t d, int32_t m) {
    // The lambda is mutable because RptUnits looks its two factors up at the first conversion and
    // keeps them. The cell holds its own copy of the converter, so the lookup is done once per
    // cell and not once per line.
    return Cell::Number([f, u = RptUnits(from, to)](const PipeRec& l) mutable { return u(l.*f); },
                        d, m);
}
// For a field one level down, in a part of the line such as Vap or Liq. Anything deeper needs a
// lambda, as the total flow and the roughness do.
template <class Part>
Cell Conv(Part PipeRec::*part, double Part::*f, const char* from, const std::string& to, int32_t d,
          int32_t m) {
    return Cell::Number(
        [part, f, u = RptUnits(from, to)](const PipeRec& l) mutable { return u(l.*part.*f); }, d,
        m);
}
// Cells of a value worked out from the line, converted as Conv does.
Cell Conv(double (*value)(const PipeRec&), const char* from, const std::string& to, int32_t d,
          int32_t m) {
    // Takes a plain function pointer, so the lambdas passed here cannot capture anything.
    return Cell::Number(
        [value, u = RptUnits(from, to)](const PipeRec& l) mutable { return u(value(l)); }, d, m);
}
// Cells as stored.
Cell Raw(double PipeRec::*f, int32_t d, int32_t m) {
    return Cell::Number([f](const PipeRec& l) { return l.*f; }, d, m);
}
template <class Part>
Cell Raw(Part PipeRec::*part, double Part::*f, int32_t d, int32_t m) {
    return Cell::Number([part, f](const PipeRec& l) { return l.*part.*f; }, d, m);
}
// Temperature scales differ by an offset as well as a factor, which the plain ratio of RptUnits
// cannot express, so these cells go through UnitsTFunc.
Cell Temp(double PipeRec::*f) {
    return Cell::Number([f](const PipeRec& l) { return UnitsTFunc(l.*f, "C", UnitsTemp); }, 3, 8);
}

// The rows of the two pages of a group, in the display units of the report.
class Layout {
  public:
    Layout();
    // Not copyable because rows hold the address of this object's dpUnit_; the rows of a copy
    // would still point into the original.
    Layout(const Layout&) = delete;
    Layout& operator=(const Layout&) = delete;

    // Both pages of the group of lines.
    void Write(HReport& r, const std::vector<const PipeRec*>& lines);

  private:
    // This and the row helpers after it append to *rows_, so they may be called only while the
    // constructor has it set to a page.
    void Rule();
    void Title(std::string_view label, TextOf text);
    void Heading(std::string_view label, std::vector<Row::Sub> subs = {});
    void Single(std::string_view label, const std::string* unit, Cell cell);
    void Triple(std::string_view label, const std::string* unit, Cell avg, Cell in, Cell out);
    void Pair(std::string_view label, const std::string& unit, Cell first, Cell second,
              int32_t at = 15, std::string_view sep = {});
    void Head();

    void ProcessData();
    void PipeData();
    void TwoPhase();
    void Fittings();

    void WritePage(HReport& r, const std::vector<const PipeRec*>& lines, std::vector<Row>& rows);
    void WriteFitRows(RptWriter& w, const std::vector<const PipeRec*>& lines);

    // The label of the pressure drop rows. Their values are still converted to UnitsPres; only the
    // unit shown beside them differs.
    const std::string dpUnit_ = UnitsAbs(UnitsPres);
    // Read once when the layout is made, so the FITTINGS heading and the figures under it agree on
    // the method.
    const bool twoK_ = MethodFit == "2K";
    std::vector<Row> first_, second_;
    std::vector<Row>* rows_ = nullptr;                             // the page being laid out
    // Indexed by fitting row from 1, so entry 0 is unused; the second index is 0 for L/D or K1 and
    // 1 for K or Kinf.
    std::array<std::array<RptNumText, 2>, kFitRows + 1> fitText_;  // the fittings' numbers
};

// Start of the column of line p, counted from 0 within the group: 30, 60, 90 and 120. Columns on
// the page count from 1, so the label column is 1 to 29.
int32_t X(size_t p) {
    return 30 * static_cast<int32_t>(p + 1);
}

void Layout::Rule() {
    rows_->emplace_back(Row::Kind::Rule, std::string_view());
}

void Layout::Title(std::string_view label, TextOf text) {
    rows_->emplace_back(Row::Kind::Title, label, nullptr, text);
}

void Layout::Heading(std::string_view label, std::vector<Row::Sub> subs) {
    rows_->emplace_back(Row::Kind::Heading, label).subs = std::move(subs);
}

// The bar takes offsets 0 and 1, so the value starts at offset 2, under the first word of a
// heading.
void Layout::Single(std::string_view label, const std::string* unit, Cell cell) {
    Row row(Row::Kind::Cells, label, unit);
    row.parts.push_back({0, "| ", std::move(cell)});
    rows_->push_back(std::move(row));
}

// Values start at offsets 2, 11 and 20. With a width of 8 they end before 10, 19 and 28, which
// leaves a gap between them and before the next bar at 30. A wider format would run into its
// neighbour.
void Layout::Triple(std::string_view label, const std::string* unit, Cell avg, Cell in, Cell out) {
    Row row(Row::Kind::Cells, label, unit);
    row.parts.push_back({0, "| ", std::move(avg)});
    row.parts.push_back({11, {}, std::move(in)});
    row.parts.push_back({20, {}, std::move(out)});
    rows_->push_back(std::move(row));
}

// The unit comes by reference but its address is stored, so it must be a global, a static or a
// member. At the default offset of 15 the second value clears a first one of width 9, which ends
// before offset 11.
void Layout::Pair(std::string_view label, const std::string& unit, Cell first, Cell second,
                  int32_t at, std::string_view sep) {
    Row row(Row::Kind::Cells, label, &unit);
    row.parts.push_back({0, "| ", std::move(first)});
    row.parts.push_back({at, sep, std::move(second)});
    rows_->push_back(std::move(row));
}

// Called for both pages, so that the second can be read without the first.
void Layout::Head() {
    Rule();
    // The return type is spelled out because a lambda would otherwise return a copy of the string
    // and no longer convert to TextOf.
    Title("Line number", [](const PipeRec& l) -> const std::string& { return l.Number; });
    Title("Line name", [](const PipeRec& l) -> const std::string& { return l.Name; });
    Rule();
}

void Layout::ProcessData() {
    // Static because the rows keep pointers to these strings after the method returns.
    static const std::string kWt = "wt", kCP = "cP";
    // A reference, so that &den is the address of the global itself; a local copy would leave the
    // rows pointing at a dead string.
    const std::string& den = UnitsDen;
    Heading("PROCESS DATA", {{2, "AVG"}, {11, "IN"}, {20, "OUT"}});
    // Arguments run average, in, out, matching AVG, IN and OUT in the heading above.
    Triple(" Temperature", &UnitsTemp, Temp(&PipeRec::TempAvg), Temp(&PipeRec::TempIn),
           Temp(&PipeRec::TempOut));
    Triple(" Pressure", &UnitsPres, Conv(&PipeRec::PresAvg, "kPag", UnitsPres, 4, 8),
           Conv(&PipeRec::PresIn, "kPag", UnitsPres, 4, 8),
           Conv(&PipeRec::PresOut, "kPag", UnitsPres, 4, 8));
    Triple(" Liq Fraction", &kWt, Raw(&PipeRec::LFAvg, 3, 8), Raw(&PipeRec::LFIn, 3, 8),
           Raw(&PipeRec::LFOut, 3, 8));
    Single(" Total-Flow", &UnitsFlow,
           Conv([](const PipeRec& l) { return l.Tot.Flow.Calc; }, "t/h", UnitsFlow, 4, 9));
    Triple("       Dens-NS", &den, Conv(&PipeRec::Tot, &PipeTotRec::DenAvg, "kg/m3", den, 3, 8),
           Conv(&PipeRec::Tot, &PipeTotRec::DenIn, "kg/m3", den, 3, 8),
           Conv(&PipeRec::Tot, &PipeTotRec::DenOut, "kg/m3", den, 3, 8));
    Single("            Elev", &den, Conv(&PipeRec::Tot, &PipeTotRec::DenElev, "kg/m3", den, 3, 9));
    Single("       Visc-NS", &kCP, Raw(&PipeRec::Tot, &PipeTotRec::Visc, 3, 9));
    Single(" Vapor-Flow", &UnitsFlow,
           Conv(&PipeRec::Vap, &PipeVapRec::Flow, "t/h", UnitsFlow, 4, 9));
    Triple("       Density", &den, Conv(&PipeRec::Vap, &PipeVapRec::DenAvg, "kg/m3", den, 3, 8),
           Conv(&PipeRec::Vap, &PipeVapRec::DenIn, "kg/m3", den, 3, 8),
           Conv(&PipeRec::Vap, &PipeVapRec::DenOut, "kg/m3", den, 3, 8));
    Triple("       Visc", &kCP, Raw(&PipeRec::Vap, &PipeVapRec::ViscAvg, 3, 8),
           Raw(&PipeRec::Vap, &PipeVapRec::ViscIn, 3, 8),
           Raw(&PipeRec::Vap, &PipeVapRec::ViscOut, 3, 8));
    Triple("       Mol wt", nullptr, Raw(&PipeRec::Vap, &PipeVapRec::MWAvg, 3, 8),
           Raw(&PipeRec::Vap, &PipeVapRec::MWIn, 3, 8),
           Raw(&PipeRec::Vap, &PipeVapRec::MWOut, 3, 8));
    Triple("       Z", nullptr, Raw(&PipeRec::Vap, &PipeVapRec::ZAvg, 3, 8),
           Raw(&PipeRec::Vap, &PipeVapRec::ZIn, 3, 8), Raw(&PipeRec::Vap, &PipeVapRec::ZOut, 3, 8));
    Triple("       Cp/Cv", nullptr, Raw(&PipeRec::Vap, &PipeVapRec::KAvg, 3, 8),
           Raw(&PipeRec::Vap, &PipeVapRec::KIn, 3, 8), Raw(&PipeRec::Vap, &PipeVapRec::KOut, 3, 8));
    Single(" Liquid-Flow (wt)", &UnitsFlow,
           Conv(&PipeRec::Liq, &PipeLiqRec::Flow, "t/h", UnitsFlow, 4, 9));
    // Worked out for each line from its mass flow and average liquid density, since no stored
    // volume flow is used here.
    Single("        Flow (vol)", &UnitsFlowVol,
           Conv([](const PipeRec& l) { return VolFlow(l.Liq.Flow, l.Liq.DenAvg); }, "m3/h",
                UnitsFlowVol, 4, 9));
    Triple("        Density", &den, Conv(&PipeRec::Liq, &PipeLiqRec::DenAvg, "kg/m3", den, 3, 8),
           Conv(&PipeRec::Liq, &PipeLiqRec::DenIn, "kg/m3", den, 3, 8),
           Conv(&PipeRec::Liq, &PipeLiqRec::DenOut, "kg/m3", den, 3, 8));
    Triple("        Visc", &kCP, Raw(&PipeRec::Liq, &PipeLiqRec::ViscAvg, 3, 8),
           Raw(&PipeRec::Liq, &PipeLiqRec::ViscIn, 3, 8),
           Raw(&PipeRec::Liq, &PipeLiqRec::ViscOut, 3, 8));
}

void Layout::PipeData() {
    static const std::string kIn = "in";
    Heading("PIPE DATA");
    Single(" Material", nullptr,
           [](const PipeRec& l) { return std::string(Utf8Left(l.Geom.Mat, 9)); });
    // With schedule "ID" the size is the inner diameter itself, turned from metres into inches:
    // 0.1 m gives about 3.937 and shows as 3.94. With other schedules the diameter text of the
    // line is shown as it stands.
    Single(" Size", &kIn, [](const PipeRec& l) {
        if (l.Geom.Sch != "ID") return l.Geom.Dia.Calc;
        // A zero factor would mean dividing by zero; the size is then shown as zero.
        const double f = UnitFactor("m");
        return FormatPattern(f == 0 ? 0 : l.Geom.ID.Calc * UnitFactor("in") / f, "#0.0#");
    });
    Single(" Length", &UnitsLen, Conv(&PipeRec::Geom, &PipeGeomRec::Len, "m", UnitsLen, 3, 9));
    Single(" Schedule", nullptr, [](const PipeRec& l) { return l.Geom.Sch; });
    // The second part starts at 13 with "/ ", so its value begins at offset 15. RptConv returns
    // finished text, which makes both of these text cells.
    Pair(
        " ID Flow/Hydr", UnitsID,
        [](const PipeRec& l) { return RptConv(l.Geom.ID.Calc, "m", UnitsID); },
        [](const PipeRec& l) { return RptConv(l.Geom.IDH.Calc, "m", UnitsID); }, 13, "/ ");
    // The thousandfold value goes with the E-3 in the label. With millimetres as the unit,
    // 0.000046 m is shown as 46, to be read as 46E-3 mm.
    Single(" Roughness (E-3)", &UnitsID,
           Conv([](const PipeRec& l) { return l.Geom.Eps.Calc * 1000; }, "m", UnitsID, 3, 9));
    Single(" Safety factor", nullptr, Raw(&PipeRec::Geom, &PipeGeomRec::Fac, 3, 9));
    Single(" Sum of elev's", &UnitsLen, Conv(&PipeRec::SElev, "m", UnitsLen, 3, 9));

    Heading("VELOCITY");
    Triple(" Velocity", &UnitsVel, Conv(&PipeRec::VelAvg, "m/s", UnitsVel, 3, 8),
           Conv(&PipeRec::VelIn, "m/s", UnitsVel, 3, 8),
           Conv(&PipeRec::VelOut, "m/s", UnitsVel, 3, 8));
    Single(" Sonic (Vap)", &UnitsVel,
           [](const PipeRec& l) { return RptConv(l.VelSonic, "m/s", UnitsVel); });

    Heading("PRESSURE DROP (In-Out)");
    // Inlet minus outlet, so a loss of pressure is positive. The conversion is a ratio without an
    // offset, which is what makes it right for a difference of two gauge pressures.
    Single(" Overall", &dpUnit_,
           Conv([](const PipeRec& l) { return l.PresIn - l.PresOut; }, "kPag", UnitsPres, 4, 9));
    Single(" Friction", &dpUnit_, Conv(&PipeRec::DPFric, "kPag", UnitsPres, 4, 9));
    Single(" Accel'n", &dpUnit_, Conv(&PipeRec::DPAccel, "kPag", UnitsPres, 4, 9));
    Single(" Static", &dpUnit_, Conv(&PipeRec::DPElev, "kPag", UnitsPres, 4, 9));
    Single(" dP/Length", &UnitsdPL, Conv(&PipeRec::DPL, "kPa/100m", UnitsdPL, 3, 9));

    // Offsets 2 and 15 are where Pair puts its two values by default.
    Heading("LINE SIZING", {{2, "MAX/LARGER"}, {15, "MIN/SMALLER"}});
    Single(" dP/Length", &UnitsdPL, Conv(&PipeRec::SizDPL, "kPa/100m", UnitsdPL, 3, 9));
    Pair(" Velocity", UnitsVel, Conv(&PipeRec::SizVelMax, "m/s", UnitsVel, 3, 9),
         Conv(&PipeRec::SizVelMin, "m/s", UnitsVel, 3, 9));
    // Both limits are worked out with the line's own average density, so equal coefficients can
    // show different velocities from line to line.
    Pair(" VelCoef", UnitsVel,
         Conv([](const PipeRec& l) { return VelCoef(l.SizVCMax, l.Tot.DenAvg); }, "m/s", UnitsVel,
              3, 9),
         Conv([](const PipeRec& l) { return VelCoef(l.SizVCMin, l.Tot.DenAvg); }, "m/s", UnitsVel,
              3, 9));
    Pair(
        " Size-Larger/Small", kIn, [](const PipeRec& l) { return l.SizeLarge; },
        [](const PipeRec& l) { return l.SizeSmall; });
    Pair("      dP/Length", UnitsdPL, Conv(&PipeRec::DPLLarge, "kPa/100m", UnitsdPL, 3, 9),
         Conv(&PipeRec::DPLSmall, "kPa/100m", UnitsdPL, 3, 9));
    Pair("      Velocity", UnitsVel, Conv(&PipeRec::VelLarge, "m/s", UnitsVel, 3, 8),
         Conv(&PipeRec::VelSmall, "m/s", UnitsVel, 3, 8));
}

void Layout::TwoPhase() {
    static const std::string kVol = "(vol)";
    Heading("LIQUID HOLDUP");
    // Worked out from the average liquid fraction, which the first page shows by weight, and the
    // two phase densities, to give it by volume.
    Single(" Liquid Fraction", &kVol,
           Cell::Number([](const PipeRec& l) { return LVF(l.LFAvg, l.Vap.DenAvg, l.Liq.DenAvg); },
                        3, 9));
    Single(" Liquid Holdup(dP)", &kVol, Raw(&PipeRec::Tot, &PipeTotRec::Hup, 3, 9));
    Title("2-PHASE METHOD", [](const PipeRec& l) -> const std::string& { return l.MTP; });
    Heading("FLOW REGIME");
    Title(" Horizontal (Mandane)", [](const PipeRec& l) -> const std::string& { return l.RegH1; });
    Title(" Horizontal (Dukler)", [](const PipeRec& l) -> const std::string& { return l.RegH2; });
    Title(" Vertical Up (Fair)", [](const PipeRec& l) -> const std::string& { return l.RegV1; });
    Title(" Vertical Up (Dukler)", [](const PipeRec& l) -> const std::string& { return l.RegV2; });
    Title(" Vertical Down (Golan)", [](const PipeRec& l) -> const std::string& { return l.RegD; });
    Heading("HOMOGENEOUS/DUKLER/BEGGS");
    Single(" Reynolds No", nullptr, Raw(&PipeRec::Re, 3, 9));
    Single(" Friction factor", nullptr, Raw(&PipeRec::Geom, &PipeGeomRec::F, 4, 9));
    Single(" Friction factor (turb)", nullptr, Raw(&PipeRec::Geom, &PipeGeomRec::FT, 4, 9));
    Single(" ftp/fns", nullptr, Raw(&PipeRec::Geom, &PipeGeomRec::DukF, 4, 9));
    Single(" Dentp/Denns", nullptr, Raw(&PipeRec::Geom, &PipeGeomRec::DukDen, 3, 9));
    Heading("LOCKHART-M/CHENOWETH-M");
    Single(" Liquid-Re", nullptr, Raw(&PipeRec::Liq, &PipeLiqRec::LMRe, 3, 9));
    Single("        f", nullptr, Raw(&PipeRec::Liq, &PipeLiqRec::LMF, 4, 9));
    Single("        Psi/Psi^2", nullptr, Raw(&PipeRec::Liq, &PipeLiqRec::LMPsi, 4, 9));
    Single(" Vapor-Re", nullptr, Raw(&PipeRec::Vap, &PipeVapRec::LMRe, 3, 9));
    Single("       f", nullptr, Raw(&PipeRec::Vap, &PipeVapRec::LMF, 4, 9));
    Single("       Psi^2", nullptr, Raw(&PipeRec::Vap, &PipeVapRec::LMPsi2, 4, 9));
    Single(" X factor", nullptr, Raw(&PipeRec::Geom, &PipeGeomRec::LMX, 3, 9));
}

// The two K headings depend on twoK_ in the same way as the figures in WriteFitRows; change both
// together.
void Layout::Fittings() {
    Heading("FITTINGS",
            {{2, "TYPE"}, {13, "No"}, {18, twoK_ ? "K1" : "L/D"}, {24, twoK_ ? "Kinf" : "K"}});
    // Only a marker for the place of the table: WriteFitRows writes its lines when the page is
    // written.
    rows_->emplace_back(Row::Kind::FitRows, std::string_view());
    // The value lies two levels down, in Geom.Fit, beyond the reach of the member-pointer form of
    // Raw.
    Single(" Fitting K", nullptr,
           Cell::Number([](const PipeRec& l) { return l.Geom.Fit.FitK; }, 4, 12));
    Single(" Fitting L/D", nullptr,
           Cell::Number([](const PipeRec& l) { return l.Geom.Fit.FitLD; }, 4, 12));
    Single(" Total Eq Length", &UnitsLen,
           Conv(&PipeRec::Geom, &PipeGeomRec::EqLen, "m", UnitsLen, 4, 12));
}

// The order of the calls is the order of the rows on paper. rows_ must be moved to second_ before
// the second Head, or that page's rows would land on the first. It goes back to null at the end
// because the rows are fixed from then on.
Layout::Layout() {
    rows_ = &first_;
    Head();
    ProcessData();
    PipeData();
    rows_ = &second_;
    Head();
    TwoPhase();
    Fittings();
    rows_ = nullptr;
}

// Writes all kFitRows lines for each group, with or without fittings in them, so the rows below
// the table keep their place on the page.
void Layout::WriteFitRows(RptWriter& w, const std::vector<const PipeRec*>& lines) {
    for (int i = 1; i <= kFitRows; ++i) {
        for (size_t p = 0; p < lines.size(); ++p) {
            const PipeFitRec& f = lines[p]->Geom.Fit;
            const int32_t x = X(p);
            // The name is cut to 10 characters, which from offset 2 ends before 12 and so clears
            // the count at 13. It goes through Text because a name may hold characters to escape.
            w.Tab(x).Plain("| ").Text(f.FitName[i].str(), 10);
            w.Tab(x + 13).Plain(IntText(f.Count[i]));
            // Five characters from offset 18 end before 23, and those of the next figure from 24
            // end before 29, just short of the next line's bar.
            w.Tab(x + 18).Plain(fitText_[i][0](twoK_ ? f.K1[i] : f.LD[i], 3, 5));
            w.Tab(x + 24).Plain(fitText_[i][1](twoK_ ? f.Kinf[i] : f.K[i], 3, 5));
        }
        w.Par();
    }
}

// Goes row by row and, within a row, line by line, since the report is plain lines of text and a
// column cannot be written on its own. A short last group simply leaves its right-hand columns
// out. The rows are not const because their cells remember units and texts.
void Layout::WritePage(HReport& r, const std::vector<const PipeRec*>& lines,
                       std::vector<Row>& rows) {
    static constexpr std::string_view kDashes = "------------------------------";
    RptWriter& w = r.w;
    r.Header("PIPE LINE REPORT");
    for (Row& row : rows) {
        switch (row.kind) {
            case Row::Kind::Rule:
                // One dash fewer than a line column: 29 dashes fill columns 1 to 29, and the first
                // line column begins at 30.
                w.Plain(kDashes.substr(1));
                for (size_t p = 0; p < lines.size(); ++p) w.Tab(X(p)).Plain(kDashes);
                break;
            case Row::Kind::Title:
                w.Plain(row.label);
                // The text is cut to 27 characters: with the two of the bar that makes 29, one
                // short of the next column.
                for (size_t p = 0; p < lines.size(); ++p)
                    w.Tab(X(p)).Plain("| ").Text(row.text(*lines[p]), 27);
                break;
            case Row::Kind::Heading:
                w.Plain(row.label);
                for (size_t p = 0; p < lines.size(); ++p) {
                    w.Tab(X(p)).Plain("| ");
                    for (const Row::Sub& s : row.subs) w.Tab(X(p) + s.at).Plain(s.text);
                }
                break;
            case Row::Kind::Cells:
                w.Plain(row.label);
                if (row.unit) w.Tab(kUnitCol).Text(*row.unit);
                for (size_t p = 0; p < lines.size(); ++p) {
                    for (Row::Part& c : row.parts) {
                        // The view is written out before the same cell is asked for the next line,
                        // which would overwrite it.
                        const std::string_view text = c.cell.Of(*lines[p]);
                        w.Tab(X(p) + c.at).Plain(c.prefix);
                        // Formatted numbers hold no characters special to RTF, so the search for
                        // them is skipped; other text, such as a material or schedule, must be
                        // escaped.
                        if (c.cell.IsNumber())
                            w.Plain(text);
                        else
                            w.Text(text);
                    }
                }
                break;
            case Row::Kind::FitRows:
                WriteFitRows(w, lines);
                continue;  // its rows end their own lines
        }
        w.Par();
    }
}

// The pages are written one after the other for the same lines, so a group's two pages stay
// together. The last row has already ended its line, so the two paragraphs here are empty lines.
void Layout::Write(HReport& r, const std::vector<const PipeRec*>& lines) {
    WritePage(r, lines, first_);
    WritePage(r, lines, second_);
    r.w.Par();
    r.w.Par();
}

}  // namespace

namespace {

// Groups of lines written in one block when the groups are spread over threads: about 17 kB of
// text a group.
constexpr int32_t kGroupsPerBlock = 4;

// Groups begin..end-1 of the lines in `order`.
void WriteGroups(HReport& r, Layout& layout, const std::vector<int32_t>& order, int32_t begin,
                 int32_t end) {
    // One vector serves all groups of the block; it holds pointers to the model's lines, not
    // copies.
    std::vector<const PipeRec*> lines;
    // Group numbers are widened to size_t before the multiplication. With 10 lines and groups 0 to
    // 3 asked for, first takes 0, 4 and 8 and stops at the end of the order.
    for (size_t first = static_cast<size_t>(begin) * kPerGroup;
         first < order.size() && first < static_cast<size_t>(end) * kPerGroup; first += kPerGroup) {
        lines.clear();
        // The last group may be short: of 10 lines it gets the two at 8 and 9.
        for (size_t k = first; k < order.size() && k < first + kPerGroup; ++k)
            lines.push_back(&LineAt(order[k]));
        layout.Write(r, lines);
    }
}

}  // namespace

// Must come after ReportProfile: ReportCase empties r.order just before it and calls this only
// when both of the low bits of the code are set. With an empty order no group is written, only the
// notes.
void ReportPipeLines(HReport& r) {
    // Taken from r and not from the report handed to the callback below: the reports made for the
    // blocks get the case, titles and clock through SameCase, but not the order.
    const std::vector<int32_t>& order = r.order;
    // Rounded up so that a part group counts: 10 lines give 13 / 4 = 3 groups, and none give 0.
    const int32_t groups = static_cast<int32_t>((order.size() + kPerGroup - 1) / kPerGroup);
    // A layout per thread at work (its cells keep their units' factors and last texts).
    BlockTools<Layout> layouts([] { return std::make_unique<Layout>(); });
    // The callback must write to `into`, which is r itself when the work is not spread and a
    // block's own report when it is. The blocks' texts are then appended to r in order, so the
    // report reads the same either way.
    WriteSpreadInOrder(r, groups, kGroupsPerBlock, [&](HReport& into, int32_t begin, int32_t end) {
        layouts.With([&](Layout& layout) { WriteGroups(into, layout, order, begin, end); });
    });
    // Written to r after all groups are in, so the notes stand once at the end of the section and
    // not once per block.
    r.w.Text("NOTES - (1) dPoverall = dPfrictional + dPaccel + dPstatic").Par();
    r.w.Text("        (2) NS = No slip or homogenous").Par();
}

}  // namespace nolv
