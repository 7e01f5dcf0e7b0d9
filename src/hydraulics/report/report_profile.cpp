// PRESSURE PROFILE REPORT: the network cut into circuits, each followed from a source (feed,
// vessel outlet, untraced junction or tee outlet) along the drawn direction of its lines
// through the equipment to where it ends, one row per line and per item.

#include <algorithm>
#include <array>
#include <cmath>
#include <string>
#include <vector>

#include "hydraulics/report/report_sections.h"
#include "model/check_rec.h"
#include "model/comp_rec.h"
#include "model/expand_rec.h"
#include "model/feed_rec.h"
#include "model/fo_rec.h"
#include "model/globals.h"
#include "model/hx_rec.h"
#include "model/junc_rec.h"
#include "model/kinds.h"
#include "model/misc_rec.h"
#include "model/pipe_rec.h"
#include "model/pump_rec.h"
#include "model/tee_rec.h"
#include "model/vessel_rec.h"
#include "platform/number_text.h"
#include "shared/format_num.h"
#include "shared/units.h"

namespace nolv {

namespace {

// What takes a line in at its outlet end: the first item found in the search order of the
// walk (kinds in this order, rising index, ports in rising number).
enum class At { None, Valve, Prod, Pump, Comp, Check, FO, HX, Misc, Expand, Junc, Tee, Vessel };
// Gives, for one line, the item its outlet end runs into. A port of 0 means the kind has a single
// inlet; junctions, tees and vessels store the inlet port, counted from 1. A line nobody takes
// keeps kind None, which ends a circuit there.
struct Taker {
    At kind = At::None;
    int32_t idx = 0;
    int32_t port = 0;
};

// Holds the state of one report run. Write resets it, then each circuit goes through Circuit, a
// source row and Walk. The tables of printed lines and traced outlets last across all circuits, so
// what an earlier circuit covered shortens or removes a later one.
class Profile {
  public:
    explicit Profile(HReport& r) : r_(r), w_(r.w) {}

    void Write();

  private:
    // Column stops of the rows.
    enum : int32_t {
        cNum = 1,
        cDesc = 12,
        cFlow = 38,
        cDen = 50,
        cVisc = 58,
        cDia = 65,
        cSch = 70,
        cLen = 75,
        cDPL = 85,
        cVel = 95,
        // Five columns lie between this stop and cStatic, and L formats to width 4. Rows with two
        // elevations start left of this stop.
        cElev = 105,
        cStatic = 110,
        cDP = 120,
        cPin = 130,
        cPout = 140
    };

    // Before `rows` rows of the table's width and `lines` short lines are written.
    void Advance(int32_t rows, int32_t lines = 0);
    void Heading(const std::string& title);
    void Start(const std::string& number, const std::string& name);
    // The view points into the buffer of elevText_, so the next call of L may overwrite it. Copy
    // the text if two elevations are needed at once.
    std::string_view L(double v) { return elevText_(len_(v), 2, 4); }
    // Each pressure column passes its own formatter, so the view of one column stays valid while
    // the next column is formatted.
    std::string_view P(double v, int32_t d, RptNumText& column) { return column(pres_(v), d, 9); }
    void Pressures(double dpStatic, bool withStatic, double dp, double pin, double pout);

    void FeedRow(const FeedRec& f);
    void VesselOutRow(const VesselRec& v, int32_t p);
    void VesselInRow(const VesselRec& v, int32_t p);
    void LineRow(int32_t i);
    void JuncRow(const JuncRec& j, int32_t in, int32_t out);
    void TeeRow(const TeeRec& t, int32_t in, int32_t out);
    template <class R>
    void SimpleRow(const R& e, bool machine);
    template <class R>
    void ElevPairRow(const R& e, std::string_view label, const std::string& value);
    void ExpandRow(const ExpandRec& e);

    void Circuit(const std::string& title);
    void Walk(int32_t line);
    void BuildTakers();

    HReport& r_;
    RptWriter& w_;
    int32_t counter_ = 0;  // text lines written below the page header
    RptPage page_;
    int32_t last_ = 0;
    // Indexed by line number from 1, entry 0 unused. Besides ending loops, it tells Write at the
    // end which lines no circuit reached.
    std::vector<char> printed_;
    // Indexed by line number and filled once by BuildTakers, so Walk finds the next item without
    // searching every kind again.
    std::vector<Taker> takers_;
    // The outlets of the junctions and tees the walk has taken (by index and port): the
    // report's own, so the records stay as they are while it is written.
    std::vector<std::array<bool, 5>> juncTraced_, teeTraced_;
    // The conversions of the columns.
    RptUnits len_{"m", UnitsLen}, pres_{"kPag", UnitsPres}, flow_{"t/h", UnitsFlow},
        den_{"kg/m3", UnitsDen}, dia_{"m", "in"}, dpl_{"kPa/100m", UnitsdPL}, vel_{"m/s", UnitsVel};
    // The texts of the number columns.
    RptNumText flowText_, denText_, viscText_, diaText_, lenText_, dplText_, velText_, elevText_,
        staticText_, dpText_, pinText_, poutText_;
};

// A new page when the text would not fit below what this page already holds. It counts on
// the new page too, so a circuit heading at a page's foot does not push the rows of a full
// page onto the next one. A row of the table's width takes more than one line where the
// page is too narrow for it.
void Profile::Advance(int32_t rows, int32_t lines) {
    // With rowLines 2, Advance(2, 3) asks for 2 * 2 + 3 = 7 lines. Short lines count as one each,
    // whatever the page width.
    const int32_t need = rows * page_.rowLines + lines;
    // A counter of 0 never breaks the page. Otherwise a block larger than a whole page would put
    // out a header with nothing below it.
    if (counter_ > 0 && counter_ + need > page_.lines) {
        r_.Header("PRESSURE PROFILE REPORT");
        counter_ = 0;
    }
    counter_ += need;
}

// Writes three short lines (empty, title, dashes) and two lines of the table's width. Circuit
// reserves exactly this with Advance(2, 3), so a line added here must be added there too.
void Profile::Heading(const std::string& title) {
    w_.Par();
    w_.Text(title).Par();
    w_.Text(std::string(title.size(), '-')).Par();
    static constexpr struct {
        int32_t col;
        const char* head;
    } kHeads[] = {{cNum, "Number"},  {cDesc, "Description"}, {cFlow, "Flow"}, {cDen, "Density"},
                  {cVisc, "Visc"},   {cDia, "Dia"},          {cSch, "Sch"},   {cLen, "Length"},
                  {cDPL, "dP/L"},    {cVel, "Velocity"},     {cElev, "Elev"}, {cStatic, "dPelev"},
                  {cDP, "dPin-out"}, {cPin, "Pin"},          {cPout, "Pout"}};
    for (const auto& h : kHeads) w_.Tab(h.col).Text(h.head);
    w_.Par();
    // dPelev and dPin-out are differences, so their heading shows the absolute form of the
    // pressure unit, while Pin and Pout keep the unit as set.
    const std::string dpUnit = UnitsAbs(UnitsPres);
    // Viscosity is headed with a fixed "cP" because LineRow prints it unconverted. The diameter's
    // "in" is fixed as well, matching the target unit of dia_.
    w_.Tab(cFlow).Text(UnitsFlow).Tab(cDen).Text(UnitsDen).Tab(cVisc).Text("cP");
    w_.Tab(cDia).Text("in").Tab(cLen).Text(UnitsLen).Tab(cDPL).Text(UnitsdPL);
    w_.Tab(cVel).Text(UnitsVel).Tab(cElev).Text(UnitsLen).Tab(cStatic).Text(dpUnit);
    w_.Tab(cDP).Text(dpUnit).Tab(cPin).Text(UnitsPres).Tab(cPout).Text(UnitsPres).Par();
}

// Opens a row without ending it; the caller adds the cells and the line end. The widths fit the
// stops: 10 characters from column 1 stay ahead of 12, and 24 from column 12 stay ahead of 38.
void Profile::Start(const std::string& number, const std::string& name) {
    w_.Text(number, 10).Tab(cDesc).Text(name, 24);
}

// Finishes a row, including its line end, so it must be the last call for that row. The dp is
// printed as given: the caller forms it as inlet minus outlet. Without withStatic the dPelev cell
// stays blank rather than showing 0.
void Profile::Pressures(double dpStatic, bool withStatic, double dp, double pin, double pout) {
    if (withStatic) w_.Tab(cStatic).Plain(P(dpStatic, 3, staticText_));
    w_.Tab(cDP).Plain(P(dp, 3, dpText_));
    w_.Tab(cPin).Plain(P(pin, 4, pinText_)).Tab(cPout).Plain(P(pout, 4, poutText_)).Par();
}

// Serves products as well as feeds, since Walk passes it gProd entries. The elevation shown is the
// item's own plus that of its nozzle.
void Profile::FeedRow(const FeedRec& f) {
    Start(f.Number, f.Name);
    w_.Tab(cElev).Plain(L(f.Elev + f.Noz.RelElev));
    Pressures(f.Noz.DPLevel, true, f.Pin.Calc - f.Pout.Calc, f.Pin.Calc, f.Pout.Calc);
}

void Profile::VesselOutRow(const VesselRec& v, int32_t p) {
    const PortRec& n = v.NozOut.at(p);
    // Seen along the flow, the vessel is the inlet and the start of the line the outlet. A vessel
    // at 200 with a line starting at 195 shows a dPin-out of 5.
    const double pLine = PipeAt(n.Line).PresIn;
    Start(v.Number, v.Name);
    w_.Tab(cElev).Plain(L(v.Elev + n.RelElev));
    Pressures(n.DPLevel, true, v.Pres.Calc - pLine, v.Pres.Calc, pLine);
}

void Profile::VesselInRow(const VesselRec& v, int32_t p) {
    const PortRec& n = v.NozIn.at(p);
    // The mirror of the outlet row: the line's end pressure is Pin and the vessel's is Pout, so
    // the difference is still upstream minus downstream.
    const double pLine = PipeAt(n.Line).PresOut;
    Start(v.Number, v.Name);
    w_.Tab(cElev).Plain(L(v.Elev + n.RelElev));
    Pressures(n.DPLevel, true, pLine - v.Pres.Calc, pLine, v.Pres.Calc);
}

void Profile::LineRow(int32_t i) {
    const PipeRec& p = gPipe[i];
    Start(p.Number, p.Name);
    w_.Tab(cFlow).Plain(flowText_(flow_(p.Tot.Flow.Calc), 4, 9));
    w_.Tab(cDen).Plain(denText_(den_(p.Tot.DenAvg), 3, 6));
    w_.Tab(cVisc).Plain(viscText_(p.Tot.Visc, 3, 6));
    // With the schedule "ID" the size is an inside diameter held in metres, so it is converted to
    // inches and formatted. With any other schedule the stored diameter is written as it stands.
    if (p.Geom.Sch != "ID")
        w_.Tab(cDia).Text(p.Geom.Dia.Calc);
    else
        w_.Tab(cDia).Plain(diaText_(dia_(p.Geom.ID.Calc), 3, 4));
    w_.Tab(cSch).Text(p.Geom.Sch, 4);
    w_.Tab(cLen).Plain(lenText_(len_(p.Geom.Len), 3, 9));
    w_.Tab(cDPL).Plain(dplText_(dpl_(p.DPL), 3, 9));
    w_.Tab(cVel).Plain(velText_(vel_(p.VelAvg), 3, 9));
    // The drop is taken from the two end pressures, so the row's dPin-out agrees with its Pin and
    // Pout before rounding.
    Pressures(p.DPElev, true, p.PresIn - p.PresOut, p.PresIn, p.PresOut);
}

void Profile::JuncRow(const JuncRec& j, int32_t in, int32_t out) {
    Start(j.Number, j.Name);
    // Either port may be 0: in when the circuit starts at this junction, out when no untraced
    // outlet is left. At least one must be set, since the elevation comes from that nozzle, the
    // inlet's first.
    const double elev = in > 0 ? j.NozIn.at(in).RelElev : j.NozOut.at(out).RelElev;
    w_.Tab(cElev).Plain(L(elev));
    w_.Tab(cPin).Plain(P(j.Pres.Calc, 4, pinText_));
    // A junction has one pressure, so Pin and Pout show the same value and no difference is
    // printed.
    w_.Tab(cPout).Plain(P(j.Pres.Calc, 4, poutText_)).Par();
}

void Profile::TeeRow(const TeeRec& t, int32_t in, int32_t out) {
    Start(t.Number, t.Name);
    // The stop for dPin-out is set but its cell is left empty. Unlike a junction, a tee has a
    // pressure per leg, and the cell of a leg with port 0 stays blank.
    w_.Tab(cElev).Plain(L(t.Elev)).Tab(cDP);
    if (in > 0) w_.Tab(cPin).Plain(P(t.Pres.at(in), 4, pinText_));
    if (out > 0) w_.Tab(cPout).Plain(P(t.Pres.at(out), 4, poutText_));
    w_.Par();
}

template <class R>
void Profile::SimpleRow(const R& e, bool machine) {
    Start(e.Number, e.Name);
    w_.Tab(cElev).Plain(L(e.Elev));
    // For a pump or compressor the stored DP changes sign to fit the inlet minus outlet column: a
    // stored 300 prints as -300. Valves, check valves and orifices pass theirs unchanged.
    Pressures(0, false, machine ? -e.DP.Calc : e.DP.Calc, e.Pin.Calc, e.Pout.Calc);
}

template <class R>
void Profile::ElevPairRow(const R& e, std::string_view label, const std::string& value) {
    Start(e.Number, e.Name);
    w_.Tab(cSch).Text(label).Tab(cLen).Text(value);
    // The two elevations straddle the stop: the "-" between them falls on the column before it.
    const std::string in(L(e.NozIn.RelElev));
    // An inlet text of 4 characters starts at 105 - 1 - 4 = 100 and fills 100 to 103; the "-"
    // takes 104 and the outlet elevation starts at 105. The inlet text is a copy because the next
    // call of L reuses the same buffer.
    w_.Tab(cElev - 1 - static_cast<int32_t>(in.size())).Text(in).Text("-");
    w_.Plain(L(e.NozOut.RelElev));
    // The stored DP leaves out the elevation part, so it is added here: 50 with an elevation part
    // of -5 gives 45 as dPin-out.
    Pressures(e.DPElev, true, e.DP.Calc + e.DPElev, e.Pin.Calc, e.Pout.Calc);
}

void Profile::ExpandRow(const ExpandRec& e) {
    Start(e.Number, e.Name);
    w_.Tab(cSch).Text("K  =").Tab(cLen).Text(FormatPattern(e.K, "###,##0.0#"));
    w_.Tab(cElev).Plain(L(e.Elev));
    Pressures(0, false, e.DP.Calc, e.Pin.Calc, e.Pout.Calc);
}

void Profile::BuildTakers() {
    takers_.assign(static_cast<size_t>(nPipe) + 1, Taker{});
    auto take = [&](int32_t line, At kind, int32_t idx, int32_t port) {
        if (line > 0 && line <= nPipe && takers_[line].kind == At::None)
            takers_[line] = Taker{kind, idx, port};
    };
    for (int32_t i = 1; i <= nValve; ++i) take(gValve[i].NozIn.Line, At::Valve, i, 0);
    for (int32_t i = 1; i <= nProd; ++i) take(gProd[i].Noz.Line, At::Prod, i, 0);
    for (int32_t i = 1; i <= nPump; ++i) take(gPump[i].NozIn.Line, At::Pump, i, 0);
    for (int32_t i = 1; i <= nComp; ++i) take(gComp[i].NozIn.Line, At::Comp, i, 0);
    for (int32_t i = 1; i <= nCheck; ++i) take(gCheck[i].NozIn.Line, At::Check, i, 0);
    for (int32_t i = 1; i <= nFO; ++i) take(gFO[i].NozIn.Line, At::FO, i, 0);
    for (int32_t i = 1; i <= nHX; ++i) take(gHX[i].NozIn.Line, At::HX, i, 0);
    for (int32_t i = 1; i <= nMisc; ++i) take(gMisc[i].NozIn.Line, At::Misc, i, 0);
    for (int32_t i = 1; i <= nExpand; ++i) take(gExpand[i].NozIn.Line, At::Expand, i, 0);
    for (int32_t i = 1; i <= nJunc; ++i)
        for (int32_t p = 1; p <= 4; ++p) take(gJunc[i].NozIn[p].Line, At::Junc, i, p);
    for (int32_t i = 1; i <= nTee; ++i)
        for (int32_t p = 1; p <= 3; ++p) take(gTee[i].NozIn[p].Line, At::Tee, i, p);
    for (int32_t i = 1; i <= nVessel; ++i)
        for (int32_t p = 1; p <= 4; ++p) take(gVessel[i].NozIn[p].Line, At::Vessel, i, p);
}

// Prints a line, then the item at its end, and moves on to that item's outlet line. Items with one
// outlet set line and break, which leaves only the switch; ends of a circuit return. Every round
// marks a new line as printed, so the loop ends after at most nPipe rounds.
void Profile::Walk(int32_t line) {
    for (;;) {
        // A circuit never prints a line twice: a loop back into lines already printed, or a
        // port without a line, ends it.
        if (line <= 0 || line > nPipe || line == last_ || printed_[line]) return;
        last_ = line;
        printed_[line] = 1;
        // Recorded at the moment of printing, so the pipe line report follows the same sequence as
        // this one.
        r_.order.push_back(line);
        Advance(1);
        LineRow(line);
        // Safe to index without a further test because the check at the top of the loop has
        // already limited line to 1..nPipe.
        const Taker t = takers_[line];
        switch (t.kind) {
            case At::None:
                return;
            case At::Valve:
                Advance(1);
                SimpleRow(gValve[t.idx], false);
                line = gValve[t.idx].NozOut.Line;
                break;
            case At::Pump:
                Advance(1);
                SimpleRow(gPump[t.idx], true);
                line = gPump[t.idx].NozOut.Line;
                break;
            case At::Comp:
                Advance(1);
                SimpleRow(gComp[t.idx], true);
                line = gComp[t.idx].NozOut.Line;
                break;
            case At::Check:
                Advance(1);
                SimpleRow(gCheck[t.idx], false);
                line = gCheck[t.idx].NozOut.Line;
                break;
            case At::FO:
                Advance(1);
                SimpleRow(gFO[t.idx], false);
                line = gFO[t.idx].NozOut.Line;
                break;
            case At::HX: {
                const HXRec& h = gHX[t.idx];
                Advance(1);
                ElevPairRow(h, "Side=", h.Side);
                line = h.NozOut.Line;
                break;
            }
            case At::Misc: {
                const MiscRec& m = gMisc[t.idx];
                Advance(1);
                ElevPairRow(m, "K  =", FormatPattern(StrVal(m.K), "###,##0.0#"));
                line = m.NozOut.Line;
                break;
            }
            case At::Expand:
                Advance(1);
                ExpandRow(gExpand[t.idx]);
                line = gExpand[t.idx].NozOut.Line;
                break;
            case At::Prod:
                Advance(1);
                FeedRow(gProd[t.idx]);
                return;
            case At::Junc: {
                const JuncRec& j = gJunc[t.idx];
                int32_t q = 0;
                // Takes the lowest outlet that has a line and is not yet traced. With lines on
                // outlets 1 and 3, the first circuit to arrive leaves by 1, the second by 3, and a
                // third ends here with q at 0.
                for (int32_t k = 1; k <= 4 && q == 0; ++k)
                    if (j.NozOut[k].Line != 0 && !juncTraced_[t.idx][k]) q = k;
                Advance(1);
                JuncRow(j, t.port, q);
                if (q == 0) return;
                // The mark also keeps Write from opening a separate circuit at this outlet later.
                juncTraced_[t.idx][q] = true;
                line = j.NozOut[q].Line;
                break;
            }
            case At::Tee: {
                const TeeRec& tee = gTee[t.idx];
                // Row is the port of entry, and the entries are the exits in order of preference:
                // in by 1 tries 3 then 2, in by 2 tries 1 then 3, in by 3 tries 1 then 2. Row 0
                // only fills the table, as tee ports start at 1.
                static constexpr int32_t kExits[4][2] = {{0, 0}, {3, 2}, {1, 3}, {1, 2}};
                int32_t q = 0;
                for (int32_t k : kExits[t.port])
                    if (q == 0 && tee.NozOut[k].Line != 0 && !teeTraced_[t.idx][k]) q = k;
                Advance(1);
                TeeRow(tee, t.port, q);
                if (q == 0) return;
                teeTraced_[t.idx][q] = true;
                line = tee.NozOut[q].Line;
                break;
            }
            case At::Vessel:
                Advance(1);
                VesselInRow(gVessel[t.idx], t.port);
                return;
        }
    }
}

// Reserves the whole heading before writing it, so it is never split over two pages. The last
// Advance counts the source row, which the caller must write next.
void Profile::Circuit(const std::string& title) {
    Advance(2, 3);  // the column headings and units, under an empty line, the title and dashes
    Heading(title);
    Advance(1);
}

void Profile::Write() {
    r_.Header("PRESSURE PROFILE REPORT");
    counter_ = 0;
    page_ = ReportPage();
    r_.order.clear();
    r_.order.reserve(static_cast<size_t>(nPipe));
    // One entry more than there are lines, because line numbers start at 1 and are used as the
    // index directly.
    printed_.assign(static_cast<size_t>(nPipe) + 1, 0);
    last_ = 0;
    // The count is held at 0 or above before use: a negative one would become a huge size in the
    // cast. The empty braces set every port to untraced.
    teeTraced_.assign(static_cast<size_t>(std::max(nTee, 0)) + 1, {});
    juncTraced_.assign(static_cast<size_t>(std::max(nJunc, 0)) + 1, {});
    // Must come before the first Walk, which reads the table for each line it prints.
    BuildTakers();

    // Feeds come first and each gets a circuit. A feed without a line still shows its heading and
    // row, and Walk then returns at once.
    for (int32_t i = 1; i <= nFeed; ++i) {
        Circuit("Circuit Feed " + IntText(i));
        FeedRow(gFeed[i]);
        Walk(gFeed[i].Noz.Line);
    }
    for (int32_t v = 1; v <= nVessel; ++v)
        for (int32_t p = 1; p <= 4; ++p) {
            if (gVessel[v].NozOut[p].Line == 0) continue;
            Circuit("Circuit Vessel " + IntText(v) + " : " + IntText(p));
            VesselOutRow(gVessel[v], p);
            Walk(gVessel[v].NozOut[p].Line);
        }
    // Runs after feeds and vessels, so only outlets their walks left over start a circuit. The
    // test is made at each outlet in turn, as a walk begun in this loop can trace outlets of later
    // junctions.
    for (int32_t j = 1; j <= nJunc; ++j)
        for (int32_t q = 1; q <= 4; ++q) {
            const PortRec& n = gJunc[j].NozOut[q];
            if (n.Line == 0 || juncTraced_[j][q]) continue;
            Circuit("Circuit Junction " + IntText(j) + " : " + IntText(q));
            JuncRow(gJunc[j], 0, q);
            // Marked before the walk: a loop leading back to this junction then looks for another
            // outlet instead of choosing this one again.
            juncTraced_[j][q] = true;
            Walk(n.Line);
        }
    // Tees come last, so an outlet already passed through from a feed, vessel or junction is
    // skipped.
    for (int32_t t = 1; t <= nTee; ++t)
        for (int32_t q = 1; q <= 3; ++q) {
            const PortRec& n = gTee[t].NozOut[q];
            if (n.Line == 0 || teeTraced_[t][q]) continue;
            Circuit("Circuit T-Piece " + IntText(t) + " : " + IntText(q));
            TeeRow(gTee[t], 0, q);
            teeTraced_[t][q] = true;
            Walk(n.Line);
        }

    Advance(0, 1);
    w_.Par();
    // The notes are reserved in pairs, so a page break can fall between (2) and (3) but not inside
    // a pair.
    Advance(0, 2);
    w_.Text("NOTES - (1) dPElev and dPin-out represent DRAWING Inlet - Outlet.").Par();
    w_.Text("        (2) dPin-out = dPElev + dPfrictional + dPaccel").Par();
    Advance(0, 2);
    w_.Text("        (3) Vessel/Tank dPElev represent effect of fluid levels inside vessel.").Par();
    w_.Text("        (4) Elev represent equipment or nozzle (vessel/tank) elevation.").Par();

    // The pipe line report lists every line: those no circuit reached follow in index order.
    for (int32_t i = 1; i <= nPipe; ++i)
        if (!printed_[i]) r_.order.push_back(i);
}

}  // namespace

// The Profile lives for this one call; what remains is the text in the report's writer and the
// line order in r.order.
void ReportProfile(HReport& r) {
    Profile(r).Write();
}

}  // namespace nolv
