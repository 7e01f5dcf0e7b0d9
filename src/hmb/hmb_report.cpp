// The HMB report (resultm.rtf): general data, the balance table of every line, four lines to
// a page (as many pages as the components need, by the paper and font), and the mole and heat
// closure of every vessel, split and tee.

#include <algorithm>
#include <cmath>
#include <cstring>
#include <ctime>

#include "hmb/hmb.h"
#include "hmb/hmb_common.h"
#include "hydraulics/report/hydr_report.h"
#include "hydraulics/report/report_sections.h"
#include "hydraulics/solver/run_hooks.h"
#include "model/check_rec.h"
#include "model/comp_rec.h"
#include "model/expand_rec.h"
#include "model/fo_rec.h"
#include "model/globals.h"
#include "model/hx_rec.h"
#include "model/junc_rec.h"
#include "model/misc_rec.h"
#include "model/pipe_rec.h"
#include "model/pump_rec.h"
#include "model/tee_rec.h"
#include "model/vessel_rec.h"
#include "platform/number_text.h"
#include "platform/text_upper.h"
#include "shared/case_text.h"
#include "shared/files.h"
#include "shared/format_num.h"
#include "shared/rtf_text.h"
#include "shared/units.h"
#include "thermo/komp_globals.h"

namespace nolv {

namespace {

constexpr const char kWriteError[] =
    "Error! Writing HMB report. Close report in Word before running simulation.";
constexpr const char kTableTitle[] = "HEAT AND MOLE BALANCE REPORT";
constexpr int32_t kLabelWidth = 29;
constexpr int32_t kColWidth = 30;

// Whose flows the balance carried: the report's case, else the case the last hydraulic
// solution of the session was for.
std::string FlowsText(int32_t caseNo, bool ownCase) {
    if (caseNo <= 0) return "as the lines hold them (no case solved since the project was opened)";
    const std::string dsc = GetCaseData(gCaseDsc, caseNo);
    return "Case " + IntText(caseNo) + (dsc.empty() ? "" : " " + dsc) +
           (ownCase ? "" : " (the last hydraulic solution)");
}

void General(HReport& r, const std::string& flows) {
    RptWriter& w = r.w;
    w.Par();
    w.Text("FILE NAME : ").Text(gDataFile).Par();
    w.Par();
    w.Text("FLOWS     : ").Text(flows).Par();
    w.Par();
    w.Text("METHODS   : Flash    = ").Text(MethodFlash).Par();
    const std::string method = UCase(MethodFlash);
    if (method == "PPP") {
        w.Text("            Thermo   = ").Int(PPPMethod).Par();
    } else if (method == "HYSYS" || method == "UNISIM") {
        w.Text("            Thermo   = ").Text(HysysMethod).Par();
    } else {
        w.Text("            K-Value  = ").Text(MethodFlashK).Par();
        w.Text("            Enthalpy = ").Text(MethodFlashH).Par();
        w.Text("            Phases   = ").Text(Flash3Phase != 0 ? "3 Phase" : "2 Phase").Par();
    }
    ReportAtmPressure(w, "            Atm pres = ");
    w.Par();
    w.Text("VIEW/PRINT SETTINGS :").Par();
    w.Text("            Font = Courier, Size 7-8").Par();
    w.Text("            Orientation = Landscape").Par();
    w.Text("            Margins = 1-2 cm.").Par();
    w.Par();
    w.Par();
    w.Text("NOTES:").Par();
    w.Text("1) Close this report before running/viewing next results.").Par();
    w.Text("2) Report is not automatically saved or printed.").Par();
    w.Text(
         "   Save the report as rtf file from the Nolv menu (Process | Results | Save Report) or "
         "Editor menu (File | Save As for MS Word).")
        .Par();
    w.Text(
         "   After the final run, print the saved report with an Editor (MS Word, etc.) for "
         "quality assurance purposes.")
        .Par();
    w.Par();
}

// One block of up to four lines, on a page of its own; a block longer than a page goes on
// under a new page header.
class Block {
  public:
    Block(HReport& r, const std::vector<int32_t>& lines, const RptPage& page)
        : r_(r), w_(r.w), lines_(lines), page_(page) {}

    void Write() {
        r_.Header(kTableTitle);
        Advance(6);  // the rules, the line numbers, names and end titles, " Compositions"
        Rule();
        Row("Line number", "", [&](const PipeRec& p) { return p.Number; });
        Row("Line name", "", [&](const PipeRec& p) { return std::string(Utf8Left(p.Name, 28)); });
        InOut(
            "", "", [](const PipeRec&) { return std::string("INLET"); },
            [](const PipeRec&) { return std::string("OUTLET"); });
        Rule();
        Row(" Compositions", "mol frac", [](const PipeRec&) { return std::string(); });
        std::vector<double> total(lines_.size(), 0.0);
        const int nK = KompUpper();
        for (int k = 1; k <= nK; ++k) {
            Advance(1);
            const std::string name(Utf8Left(gKomp[static_cast<size_t>(k)].Name.str(), 25));
            size_t c = 0;
            Row("   " + name, "", [&](const PipeRec& p) {
                total[c++] += p.XTot[k];
                return FormatNum(p.XTot[k], 4, 9);
            });
        }
        Advance(11);  // the total, the flows, the conditions and the flash types stay together
        size_t c = 0;
        Row("   Total", "", [&](const PipeRec&) { return FormatNum(total[c++], 4, 9); });
        Row(" Mass Flow", UnitsFlow,
            [](const PipeRec& p) { return RptDisp(p.Tot.Flow.Calc, "t/h", UnitsFlow, 4, 9); });
        Row(" Mole Flow", UnitsFlowMol, [](const PipeRec& p) {
            if (p.Tot.MW == 0) return std::string();
            return RptDisp(p.Tot.Flow.Calc * 1000 / p.Tot.MW, "kmol/h", UnitsFlowMol, 4, 9);
        });
        Row(" Mole Weight", "", [](const PipeRec& p) { return FormatNum(p.Tot.MW, 4, 9); });
        auto temp = [](double t) { return FormatNum(UnitsTFunc(t, "C", UnitsTemp), 3, 8); };
        InOut(
            " Temperature", UnitsTemp, [&](const PipeRec& p) { return temp(p.TempIn); },
            [&](const PipeRec& p) { return temp(p.TempOut); });
        InOut(
            " Pressure", UnitsPres,
            [](const PipeRec& p) { return RptDisp(p.PresIn, "kPag", UnitsPres, 4, 8); },
            [](const PipeRec& p) { return RptDisp(p.PresOut, "kPag", UnitsPres, 4, 8); });
        InOut(
            " Liq Fraction", "wt", [](const PipeRec& p) { return FormatNum(p.LFIn, 3, 8); },
            [](const PipeRec& p) { return FormatNum(p.LFOut, 3, 8); });
        auto heat = [](const PipeRec& p, double e) {
            return RptDisp(p.Tot.Flow.Calc * 1000 * e, "kJ/h", UnitsHW, 4, 8);
        };
        InOut(
            " Enthalpy", UnitsHW, [&](const PipeRec& p) { return heat(p, p.HIn); },
            [&](const PipeRec& p) { return heat(p, p.HOut); });
        InOut(
            " KE", UnitsHW, [&](const PipeRec& p) { return heat(p, p.KEIn); },
            [&](const PipeRec& p) { return heat(p, p.KEOut); });
        InOut(
            " Entropy", UnitsS,
            [](const PipeRec& p) { return RptDisp(p.SIn, "kJ/kg/K", UnitsS, 4, 8); },
            [](const PipeRec& p) { return RptDisp(p.SOut, "kJ/kg/K", UnitsS, 4, 8); });
        // Flash types are integer items.
        w_.Text(" Flash (1=TP,2=PF,3=PH,4=PS)");
        for (size_t j = 0; j < lines_.size(); ++j) {
            const PipeRec& p = LineAt(lines_[j]);
            w_.Tab(Col(j)).Text("| ").Int(p.FTIn).Tab(Col(j) + 15).Text("| ").Int(p.FTOut);
        }
        w_.Par();
    }

  private:
    static int32_t Col(size_t j) { return kColWidth * static_cast<int32_t>(j + 1); }

    // Before `rows` rows: a new page when they would not fit below what this page already
    // holds. They count on the new page too, and each takes the lines a row of the report's
    // width takes on the paper.
    void Advance(int32_t rows) {
        const int32_t need = rows * page_.rowLines;
        if (counter_ > 0 && counter_ + need > page_.lines) {
            r_.Header(kTableTitle);
            counter_ = 0;
        }
        counter_ += need;
    }

    void Rule() {
        w_.Text(std::string(kLabelWidth, '-'));
        for (size_t j = 0; j < lines_.size(); ++j) w_.Tab(Col(j)).Text(std::string(kColWidth, '-'));
        w_.Par();
    }

    void Label(const std::string& label, const std::string& unit) {
        w_.Text(label);
        if (!unit.empty()) w_.Tab(20).Text(unit);
    }

    template <class Cell>
    void Row(const std::string& label, const std::string& unit, Cell&& cell) {
        Label(label, unit);
        for (size_t j = 0; j < lines_.size(); ++j)
            w_.Tab(Col(j)).Text("| ").Text(cell(LineAt(lines_[j])));
        w_.Par();
    }

    template <class In, class Out>
    void InOut(const std::string& label, const std::string& unit, In&& in, Out&& out) {
        Label(label, unit);
        for (size_t j = 0; j < lines_.size(); ++j) {
            const PipeRec& p = LineAt(lines_[j]);
            w_.Tab(Col(j)).Text("| ").Text(in(p)).Tab(Col(j) + 15).Text("| ").Text(out(p));
        }
        w_.Par();
    }

    HReport& r_;
    RptWriter& w_;
    const std::vector<int32_t>& lines_;
    const RptPage& page_;
    int32_t counter_ = 0;  // text lines written below the page header
};

// Lines in one block of the table, and blocks written in one piece when they are spread over
// threads (some 40 kB of text a piece).
constexpr int32_t kLinesPerBlock = 4;
constexpr int32_t kBlocksPerPiece = 4;

// Blocks begin..end-1 of the table (block b holds lines 4b+1 to 4b+4).
void WriteBlocks(HReport& r, const RptPage& page, int32_t begin, int32_t end) {
    std::vector<int32_t> lines;
    for (int32_t b = begin; b < end; ++b) {
        lines.clear();
        const int32_t first = 1 + b * kLinesPerBlock;
        for (int32_t j = first; j <= nPipe && j < first + kLinesPerBlock; ++j) lines.push_back(j);
        Block(r, lines, page).Write();
    }
}

// The balance table of every line, its blocks spread over threads during a run.
void LineTable(HReport& r, const RptPage& page) {
    WriteSpreadInOrder(
        r, (nPipe + kLinesPerBlock - 1) / kLinesPerBlock, kBlocksPerPiece,
        [&](HReport& into, int32_t begin, int32_t end) { WriteBlocks(into, page, begin, end); });
}

// What the closure of an item may miss by without a breach, besides what its flows may still
// move: this share of what its streams carry, the tolerance of the flashes that gave them
// (their compositions to 1e-6, their temperatures to 1e-6 of themselves), summed over them.
constexpr double kClosureShare = 1e-5;
// The finest miss of an item's own flows the mole row shows: half the last digit of its
// figure (0.0001 %), of the item's throughput. A miss below it is the arithmetic's.
constexpr double kFlowFigureStep = 0.5e-6;
// The most an item's flows may miss by, of its throughput, whatever steps the passes that gave
// them kept, is kMostFlowMiss: a flow still moving by more is not settled (the hydraulics
// report says so of a line), and no balance closes on it.

// One port of an item: the line, the end of it at the item, and whether its stream comes in.
struct Port {
    int32_t line;
    bool lineOutlet;
    bool in;
};

// The mole and heat closure of an item at the flows the balance carried. moles: the difference
// of the total moles out and in, relative to the moles in (to those out where none come in),
// the figure the report prints; miss: the same difference relative to the moles that flow
// through the item, whichever way each of its lines runs (a line drawn into it and running
// backwards carries moles out); d: the sum over the components of the differences of their
// moles out and in, each relative to the component's moles through the item (absolute where
// hardly any pass), which also sees a component turned into another; q: |energy out - energy
// in - added|, kJ/h (added: the work or duty the item puts in); flow: |mass out - mass in|,
// t/h. The throughput is the mass that flows through the item: what its ports carry in, or
// out where that is more, each port by the way its line runs.
// d and q have their allowances, the same sums of what the item's ports may carry besides:
// what their flows may still move (BalancedFlowSpread, twice over) and kClosureShare of what
// they carry. The item's own flows are allowed to miss only by what they may still move: flows
// a hydraulic solve gave (of this run, or of the solved project) by the last steps of its
// passes, flows typed or given by hand by nothing, beyond what the figure can show
// (kFlowFigureStep of the throughput). Whatever the steps, what the flows may move together
// is at most kMostFlowMiss of the throughput, and so is the miss of the moles through. A
// converged case closes within them on its own rounding; a breach is a figure above its
// allowance, and a flow miss beyond its own is one of the mole balance. No allowance takes a
// setting the user may change after the solve (the passes' damping).
// worst: the component whose moles miss most, relative to its moles through (as d counts it),
// and worstMiss that miss; a breach of d alone, with the flows meeting, is one of that
// component, which the total (moles) may not show.
struct ClosureFigures {
    double moles = 0, miss = 0, d = 0, q = 0, flow = 0;
    double dAllowed = 0, qAllowed = 0, flowAllowed = 0;
    int worst = 0;
    double worstMiss = 0;
    // A line of the item that carries flow but holds no molecular weight (no flash gave it
    // one): its moles are not known, and no mole figure of the item is one.
    int32_t noWeight = 0;
    bool FlowsBreach() const { return flow > flowAllowed || miss > kMostFlowMiss; }
    bool MoleBreach() const { return d > dAllowed || FlowsBreach(); }
    bool HeatBreach() const { return q > qAllowed; }
};

ClosureFigures ClosureOf(const std::vector<Port>& ports, double added = 0) {
    const int nK = KompUpper();
    // What a port carries in (a line drawn into the item running forwards, or one drawn out
    // of it running backwards): w as the item takes it, positive coming in.
    const auto comesIn = [](const Port& port, double w) { return port.in ? w : -w; };
    double wIn = 0, wOut = 0, steps = 0;
    for (const Port& port : ports) {
        if (port.line == 0) continue;
        const double w = comesIn(port, BalancedLineW(port.line));
        (w > 0 ? wIn : wOut) += std::fabs(w);
        steps += 2 * BalancedFlowSpread(port.line);
    }
    const double throughput = std::max(wIn, wOut);
    const double mostMoved = kMostFlowMiss * throughput;
    // Each port's share of what the item's flows may move together.
    const double spread = steps > mostMoved ? 2 * mostMoved / steps : 2;
    // The moles of each component by the port's drawn side (the figure the report prints) and
    // by the way it flows (what passes through).
    std::array<double, kMaxComp + 1> molesIn{}, molesOut{}, passIn{}, passOut{}, moleRoom{};
    double eIn = 0, eOut = 0, heatRoom = kClosureShare * std::fabs(added);
    double flowRoom = 0, flowIn = 0, flowOut = 0;
    ClosureFigures c;
    for (const Port& port : ports) {
        if (port.line == 0) continue;
        const PipeRec& p = LineAt(port.line);
        const double w = BalancedLineW(port.line);
        const double moved = spread * BalancedFlowSpread(port.line);
        const double room = moved + kClosureShare * std::fabs(w);
        const double e = 1000 * (port.lineOutlet ? p.HOut + p.KEOut : p.HIn + p.KEIn);
        (port.in ? eIn : eOut) += w * e;
        (port.in ? flowIn : flowOut) += w;
        flowRoom += moved;
        heatRoom += room * std::fabs(e);
        if (!(p.Tot.MW > 0)) {
            if (w != 0 && c.noWeight == 0) c.noWeight = port.line;
            continue;
        }
        auto& moles = port.in ? molesIn : molesOut;
        auto& passes = comesIn(port, w) > 0 ? passIn : passOut;
        for (int k = 1; k <= nK; ++k) {
            const double m = p.XTot[k] * w / p.Tot.MW;
            moles[k] += m;
            passes[k] += std::fabs(m);
            moleRoom[k] += std::fabs(p.XTot[k]) * room / p.Tot.MW;
        }
    }
    double totalIn = 0, totalOut = 0, throughIn = 0, throughOut = 0;
    for (int k = 1; k <= nK; ++k) {
        const double passing = std::max(passIn[k], passOut[k]);
        const double a = passing > 1e-6 ? passing : 1;
        const double miss = std::fabs(molesOut[k] - molesIn[k]) / a;
        c.d += miss;
        if (miss > c.worstMiss) {
            c.worstMiss = miss;
            c.worst = k;
        }
        c.dAllowed += moleRoom[k] / a;
        totalIn += molesIn[k];
        totalOut += molesOut[k];
        throughIn += passIn[k];
        throughOut += passOut[k];
    }
    const double through = std::max(throughIn, throughOut);
    const double base = totalIn != 0 ? std::fabs(totalIn) : std::fabs(totalOut);
    c.moles = base > 0 ? std::fabs(totalOut - totalIn) / base : 0;
    c.miss = through > 0 ? std::fabs(totalOut - totalIn) / through : 0;
    c.q = std::fabs(eOut - eIn - added);
    c.qAllowed = heatRoom;
    c.flow = std::fabs(flowOut - flowIn);
    c.flowAllowed = std::min(flowRoom + kFlowFigureStep * throughput, mostMoved);
    return c;
}

// The ports of a vessel, split or tee: its inlet lines arrive by their outlet ends, its outlet
// lines leave by their inlet ends.
template <size_t N>
std::vector<Port> NodePorts(const std::array<PortRec, N>& in, const std::array<PortRec, N>& out,
                            int32_t nNoz) {
    std::vector<Port> ports;
    for (int32_t z = 1; z <= nNoz; ++z) {
        ports.push_back({in[z].Line, true, true});
        ports.push_back({out[z].Line, false, false});
    }
    return ports;
}

// One closure row: " \par ", "Error! " on a breach, the item and the figure.
void ClosureRow(HReport& r, bool error, const std::string& item, const std::string& what,
                const std::string& value) {
    r.w.Rtf(kRptPar).Text(error ? "Error! " : "").Text(item).Text(what).Text(value);
    r.w.EndLine();
    if (error) ++r.errorLines;
}

// The figures of the rows; the mole row's label says per cent (of the moles that come in).
std::string MoleText(const ClosureFigures& c) {
    return FormatPattern(c.moles * 100, "0.0###");
}

// The error row of a mole breach of item: the figure that fails. Where the flows meet and one
// component misses (a trace the total does not show), that component and its own miss, per
// cent of its moles through; else the total.
void MoleBreachRow(HReport& r, const std::string& item, const ClosureFigures& c) {
    if (c.noWeight != 0) {
        ClosureRow(r, true, item, " mole balance not known: ",
                   "Line " + LineAt(c.noWeight).Number +
                       " carries flow but holds no molecular weight (no flash of it gave one)");
        return;
    }
    if (!c.FlowsBreach() && c.worst > 0) {
        ClosureRow(r, true, item,
                   " mole balance of " + gKomp[static_cast<size_t>(c.worst)].Name.Trimmed() +
                       " differ by (%) = ",
                   FormatPattern(c.worstMiss * 100, "0.0###"));
        return;
    }
    ClosureRow(r, true, item, " mole balance differ by (%) = ", MoleText(c));
}
// The heat row's label and figure, in the unit of the project's duties.
std::string HeatWhat() {
    return " heat balance differ by (" + InShownUnit(0, "kJ/h", UnitsHW).unit + ") = ";
}
// Said to a tenth of a kJ/h, as the closure is weighed: what rounding leaves of the sums
// (1E-08 kJ/h) is no figure.
std::string HeatText(const ClosureFigures& c) {
    return ShownValue(std::round(c.q * 10) / 10, "kJ/h", UnitsHW);
}

// The closure rows of a vessel, split or tee: both figures, and an error row for a breach.
// Its figures.
template <size_t N>
ClosureFigures Closure(HReport& r, const char* word, const std::string& number,
                       const std::array<PortRec, N>& in, const std::array<PortRec, N>& out,
                       int32_t nNoz) {
    const ClosureFigures c = ClosureOf(NodePorts(in, out, nNoz));
    const std::string item = std::string(word) + " " + number;
    ClosureRow(r, false, item, " mole balance differ by (%) = ", MoleText(c));
    if (c.MoleBreach()) MoleBreachRow(r, item, c);
    ClosureRow(r, false, item, HeatWhat(), HeatText(c));
    if (c.HeatBreach()) ClosureRow(r, true, item, HeatWhat(), HeatText(c));
    return c;
}

// A vessel whose mole balance breaks where its outlet lines hold other flows than its split
// gives them: flows of a hydraulic solution on other figures, or fixed by hand, which a balance
// alone does not move. The words that name it; "" where its vapour outlet's share of the feed
// is the split's (to 1e-4 of the feed), there is no feed or the run split it not.
std::string SplitAgainstHeldFlows(int32_t i) {
    constexpr double kShareApart = 1e-4;
    const VesselRec& v = gVessel[static_cast<size_t>(i)];
    const double split = VesselSplitShare(i);
    double feed = 0;
    for (int z = 1; z <= 4; ++z)
        if (v.NozIn[z].Line != 0) feed += std::fabs(LineW(v.NozIn[z].Line));
    const int32_t vap = v.NozOut[1].Line;
    if (!(feed > 0) || vap == 0 || std::isnan(split)) return {};
    const double share = std::fabs(LineW(vap)) / feed;
    if (!(std::fabs(share - split) > kShareApart)) return {};
    return "Vessel " + v.Number + " outlet lines hold flows that send " +
           FormatPattern(share, "0.0000") + " of its feed to its vapour line " +
           LineAt(vap).Number + ", where its flash sends " + FormatPattern(split, "0.0000") +
           ": a balance moves no flow; a run of both (mode 3) gives the lines the split's flows.";
}

// Only the breaches of an item that the balance joins line to line.
void ClosureBreaches(HReport& r, const std::string& item, const ClosureFigures& c) {
    if (c.MoleBreach()) MoleBreachRow(r, item, c);
    if (c.HeatBreach()) ClosureRow(r, true, item, HeatWhat(), HeatText(c));
}

// An item with one inlet and one outlet line; `added(item)` the energy it puts in, kJ/h.
template <class Rec, class Added>
void TwoPortBreaches(HReport& r, const char* word, const RecordArray<Rec>& recs, int32_t n,
                     Added&& added) {
    for (int32_t i = 1; i <= n; ++i) {
        const Rec& it = recs.at(static_cast<size_t>(i));
        if (it.NozIn.Line == 0 || it.NozOut.Line == 0) continue;
        ClosureBreaches(
            r, std::string(word) + " " + it.Number,
            ClosureOf({{it.NozIn.Line, true, true}, {it.NozOut.Line, false, false}}, added(it)));
    }
}

// After the balance, every line and every item joining two lines must close: energy in =
// energy out + duty + heat loss, and moles in = moles out, at the flows the balance carried.
void BalanceChecks(HReport& r) {
    for (int32_t j = 1; j <= nPipe; ++j) {
        const PipeRec& p = LineAt(j);
        // The loss leaves the line: the energy it puts in is minus the loss.
        ClosureBreaches(r, "Line " + p.Number,
                        ClosureOf({{j, false, true}, {j, true, false}}, -p.Geom.Q.Calc));
    }
    const auto none = [](const auto&) { return 0.0; };
    // A machine's shaft work goes into a stream that flows.
    const auto work = [](const auto& m) {
        return BalancedLineW(m.NozIn.Line) != 0 ? 3600 * m.Pow * m.EffS.Calc : 0.0;
    };
    TwoPortBreaches(r, "Valve", gValve, nValve, none);
    TwoPortBreaches(r, "FO", gFO, nFO, none);
    TwoPortBreaches(r, "Check", gCheck, nCheck, none);
    TwoPortBreaches(r, "Expand", gExpand, nExpand, none);
    TwoPortBreaches(r, "Pump", gPump, nPump, work);
    TwoPortBreaches(r, "Comp", gComp, nComp, work);
    TwoPortBreaches(r, "HX", gHX, nHX, [](const HXRec& hx) { return hx.Q.Calc; });
    TwoPortBreaches(r, "Misc", gMisc, nMisc, none);
}

}  // namespace

int64_t HWB_Report(int32_t runIndex, const std::string& fileName) {
    return AppendReport(fileName, kWriteError, [runIndex](HReport& r, bool fresh) {
        // The line ends as the run leaves them, judged before the warnings are written.
        HWB_NoteTwoLiquids();
        HWB_NoteWaterMethod();
        if (runIndex != 0) {
            const int32_t k = CaseFieldInt(gCaseNo, runIndex);
            r.caseTitle = "CASE " + IntText(k) + " " + GetCaseData(gCaseDsc, k);
        }
        r.title = ProjectRptTitle();
        std::time_t t = std::time(nullptr);
        localtime_r(&t, &r.now);
        const RptPage page = ReportPage();

        if (fresh) r.w.Rtf(ReportPrologue()).EndLine();
        r.Header("HEAT AND MOLE BALANCE", fresh ? std::string_view() : kRptPage);
        General(r, runIndex != 0 ? FlowsText(CaseFieldInt(gCaseNo, runIndex), true)
                                 : FlowsText(gFlowsCase, false));
        // Where the balance did not run on these flows the lines hold another balance's
        // values: none is shown, and the report says why.
        const std::string refused = BalanceRefused();
        if (refused.empty()) LineTable(r, page);
        r.Header("HMB WARNINGS & ERRORS");
        for (const std::string& note : TakeHmbNotes()) {
            r.w.Rtf(kRptPar).Text(note);
            r.w.EndLine();
        }
        if (refused.starts_with(kStandsStillLead)) {
            ClosureRow(r, false, "", refused, " No line values are shown.");
            r.w.Par();
            return;
        }
        if (!refused.empty()) {
            const std::string why =
                refused.starts_with("Error! ") ? refused.substr(strlen("Error! ")) : refused;
            ClosureRow(r, true, "", "The balance did not run on these flows: ",
                       why + " No line values are shown.");
            r.w.Par();
            return;
        }
        for (int32_t i = 1; i <= nVessel; ++i) {
            const VesselRec& v = gVessel[static_cast<size_t>(i)];
            if (Closure(r, "Vessel", v.Number, v.NozIn, v.NozOut, 4).MoleBreach())
                if (const std::string held = SplitAgainstHeldFlows(i); !held.empty())
                    ClosureRow(r, false, held, "", "");
            if (const std::string& apart = VesselOutletsApart(i); !apart.empty())
                ClosureRow(r, true, "Vessel " + v.Number, apart, "");
        }
        for (int32_t i = 1; i <= nJunc; ++i) {
            const JuncRec& j = gJunc[static_cast<size_t>(i)];
            Closure(r, "Split", j.Number, j.NozIn, j.NozOut, 4);
        }
        for (int32_t i = 1; i <= nTee; ++i) {
            const TeeRec& te = gTee[static_cast<size_t>(i)];
            Closure(r, "Tee", te.Number, te.NozIn, te.NozOut, 3);
        }
        BalanceChecks(r);
        for (const std::string& frozen : HWB_FrozenEnds()) ClosureRow(r, true, "", frozen, "");
        r.w.Par();
    });
}

}  // namespace nolv
