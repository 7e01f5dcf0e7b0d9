// Where the specifications of a case do not match its unknowns: the structure of the case's
// system (which unknowns each row names), a largest pairing of rows with unknowns, and the
// parts of the network the rows left unpaired, or the unknowns left unpaired, reach by
// alternating paths (the over- and the under-determined parts, the same for every largest
// pairing).

#include <algorithm>
#include <cmath>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

#include "hydraulics/solver/assembly.h"
#include "hydraulics/solver/matrix_setup.h"
#include "model/feed_rec.h"
#include "model/globals.h"
#include "model/item_reads.h"
#include "model/valve_rec.h"
#include "model/vessel_rec.h"
#include "platform/number_text.h"
#include "shared/format_num.h"
#include "shared/run_log.h"
#include "shared/units.h"

namespace nolv {

namespace {

// The most free unknowns a sentence lists; the rest are counted.
constexpr size_t kMostNamed = 8;

// The system's rows as lists of the unknowns they name (rows 1..n, unknowns 1..nVar).
struct Structure {
    std::vector<std::vector<int32_t>> cols;  // [row]
    std::vector<double> rhs;                 // [row]
    std::vector<double> first;               // [row]: its first coefficient
    std::vector<RunLogItemRef> owners;       // [row - 1]
    int32_t specFrom = 0;                    // the first row of the specification group
    int32_t rows = 0;
};

// numeric: an entry whose coefficient is 0 at the state the rows are taken at names no
// unknown (a vessel's split of fraction 0 fixes its outlet's flow alone).
Structure Assemble(int32_t caseNo, bool numeric) {
    Structure s;
    // The rows' messages were the passes' to give; here they are not wanted.
    std::vector<RunLogEntry> dropped;
    const RunLogCapture quiet(dropped);
    const UnknownBases b = CurrentBases();
    Assembly count(nullptr, caseNo);
    LineRows(count);
    BalanceRows(count);
    SpecificationRows(count);
    const int32_t order = std::max(b.total, count.row());
    SparseMatrix m;
    m.Reset(order, 4 * order);
    Assembly a(&m, caseNo);
    a.KeepRowOwners(&s.owners);
    LineRows(a);
    BalanceRows(a);
    s.specFrom = a.row() + 1;
    SpecificationRows(a);
    m.CloseRows();
    s.rows = a.row();
    s.cols.assign(static_cast<size_t>(s.rows) + 1, {});
    s.rhs.assign(static_cast<size_t>(s.rows) + 1, 0.0);
    s.first.assign(static_cast<size_t>(s.rows) + 1, 0.0);
    // A row's entries end where the next row with entries starts.
    int32_t end = m.Count() + 1;
    for (int32_t r = order; r >= 1; --r) {
        const int32_t start = m.RowStart(r);
        if (start == 0) continue;
        if (r <= s.rows) {
            bool first = true;
            for (int32_t e = start; e < end; ++e) {
                if (m.Column(e) < 1 || m.Column(e) > b.total || (numeric && m.Value(e) == 0))
                    continue;
                s.cols[static_cast<size_t>(r)].push_back(m.Column(e));
                // The first coefficient the row keeps.
                if (first && numeric) s.first[static_cast<size_t>(r)] = m.Value(e);
                first = false;
            }
            if (!numeric) s.first[static_cast<size_t>(r)] = m.Value(start);
            s.rhs[static_cast<size_t>(r)] = m.Rhs(r);
        }
        end = start;
    }
    return s;
}

// A largest pairing of rows with unknowns by augmenting paths: colOfRow[r], rowOfCol[c] (0
// unpaired).
void Pair(const Structure& s, int32_t nVar, std::vector<int32_t>& colOfRow,
          std::vector<int32_t>& rowOfCol) {
    colOfRow.assign(static_cast<size_t>(s.rows) + 1, 0);
    rowOfCol.assign(static_cast<size_t>(nVar) + 1, 0);
    std::vector<int32_t> seen(static_cast<size_t>(nVar) + 1, 0), stackRow, stackAt;
    for (int32_t r0 = 1; r0 <= s.rows; ++r0) {
        // Depth first from r0 to an unpaired unknown, each unknown tried once.
        stackRow.assign(1, r0);
        stackAt.assign(1, 0);
        int32_t found = 0;
        while (!stackRow.empty() && found == 0) {
            const std::vector<int32_t>& cols = s.cols[static_cast<size_t>(stackRow.back())];
            int32_t& at = stackAt.back();
            if (at >= static_cast<int32_t>(cols.size())) {
                stackRow.pop_back();
                stackAt.pop_back();
                continue;
            }
            const int32_t c = cols[static_cast<size_t>(at++)];
            if (seen[static_cast<size_t>(c)] == r0) continue;
            seen[static_cast<size_t>(c)] = r0;
            if (rowOfCol[static_cast<size_t>(c)] == 0) {
                found = c;
            } else {
                stackRow.push_back(rowOfCol[static_cast<size_t>(c)]);
                stackAt.push_back(0);
            }
        }
        if (found == 0) continue;
        // Each row on the path takes the unknown it reached.
        int32_t c = found;
        for (size_t k = stackRow.size(); k-- > 0;) {
            const int32_t r = stackRow[k];
            const int32_t prev = colOfRow[static_cast<size_t>(r)];
            colOfRow[static_cast<size_t>(r)] = c;
            rowOfCol[static_cast<size_t>(c)] = r;
            c = prev;
        }
    }
}

// What the nodes of one side (rows, or unknowns) left unpaired reach along the pairing: a
// node, the nodes of the other side it meets (`meets`, by node), the nodes paired with those
// (`pairedWith`, by node of the other side); `partner` gives each node's partner, 0 unpaired.
// The over-determined rows, or the under-determined unknowns: the same for every largest
// pairing.
std::vector<char> Reached(const std::vector<std::vector<int32_t>>& meets,
                          const std::vector<int32_t>& partner,
                          const std::vector<int32_t>& pairedWith) {
    std::vector<char> in(meets.size(), 0);
    std::vector<int32_t> todo;
    for (size_t n = 1; n < meets.size(); ++n)
        if (partner[n] == 0) in[n] = 1, todo.push_back(static_cast<int32_t>(n));
    while (!todo.empty()) {
        const int32_t n = todo.back();
        todo.pop_back();
        for (const int32_t other : meets[static_cast<size_t>(n)]) {
            const int32_t next = pairedWith[static_cast<size_t>(other)];
            if (next != 0 && !in[static_cast<size_t>(next)])
                in[static_cast<size_t>(next)] = 1, todo.push_back(next);
        }
    }
    return in;
}

// The item an unknown belongs to, and what it is of it ("pressure", "flow").
struct UnknownOf {
    Kind kind = Kind::Pipe;
    int32_t item = 0;
    std::string what;
};

UnknownOf Unknown(const UnknownBases& b, int32_t c) {
    if (c > b.line) return {Kind::Pipe, c - b.line, "flow"};
    if (c > b.vessel) return {Kind::Vessel, c - b.vessel, "pressure"};
    if (c > b.junc) return {Kind::Junc, c - b.junc, "pressure"};
    if (c > b.tee) {
        const int32_t k = c - b.tee - 1;
        return {Kind::Tee, k / 3 + 1, "pressure " + IntText(k % 3 + 1)};
    }
    const std::pair<int32_t, Kind> twoPort[] = {{b.expand, Kind::Expand}, {b.misc, Kind::Misc},
                                                {b.fo, Kind::FO},         {b.hx, Kind::HX},
                                                {b.comp, Kind::Comp},     {b.pump, Kind::Pump},
                                                {b.check, Kind::Check},   {b.valve, Kind::Valve}};
    for (const auto& [base, kind] : twoPort)
        if (c > base) {
            const int32_t k = c - base;
            return {kind, (k + 1) / 2, k % 2 == 1 ? "inlet pressure" : "outlet pressure"};
        }
    const int32_t k = c - (c > b.prod ? b.prod : b.feed);
    if (c > b.prod) return {Kind::Prod, (k + 1) / 2, k % 2 == 1 ? "inlet pressure" : "pressure"};
    return {Kind::Feed, (k + 1) / 2, k % 2 == 1 ? "pressure" : "outlet pressure"};
}

std::string ItemName(Kind kind, int32_t item) {
    if (item >= 1 && item <= KindCount(kind))
        if (const std::string* number = ItemNumber(kind, item))
            return std::string(KindTitle(kind)) + " " + *number;
    return std::string(KindTitle(kind));
}

void AddName(std::vector<std::string>& names, const std::string& name) {
    if (std::find(names.begin(), names.end(), name) == names.end()) names.push_back(name);
}

// A vessel's split row that fixes an outlet's flow alone (its fraction 0, which drops the
// inflows from the row): "Vessel D-1 split (vapour fraction 0 to Line L2)"; empty for any other
// row.
std::string SplitFixingFlow(const RunLogItemRef& owner, const UnknownOf& u) {
    if (u.kind != Kind::Pipe || owner.kind == nullptr || owner.number == nullptr ||
        std::string_view(owner.kind) != KindTitle(Kind::Vessel))
        return {};
    for (int32_t i = 1; i <= nVessel; ++i) {
        const VesselRec& v = gVessel[static_cast<size_t>(i)];
        if (v.Number != *owner.number || v.WSpec == 0) continue;
        for (int z = 1; z <= 3; ++z)
            if (v.NozOut[z].Line == u.item) return VesselSplitText(i, z);
    }
    return {};
}

// The fixed values and the items' own rows of the over-determined part (the rows left
// unpaired and what they reach): a value fixed for one unknown by its item and value, then the
// items whose own rows (a model, a drop) are among them and that no such value names. Every
// one is named, however many.
std::vector<std::string> OverDetermined(const Structure& s, const UnknownBases& b,
                                        const std::vector<int32_t>& colOfRow,
                                        const std::vector<int32_t>& rowOfCol) {
    const std::vector<char> in = Reached(s.cols, colOfRow, rowOfCol);
    std::vector<std::string> names, items;
    for (int32_t r = s.specFrom; r <= s.rows; ++r) {
        const std::vector<int32_t>& cols = s.cols[static_cast<size_t>(r)];
        if (!in[static_cast<size_t>(r)] || cols.size() != 1) continue;
        const UnknownOf u = Unknown(b, cols.front());
        if (const std::string split = SplitFixingFlow(s.owners[static_cast<size_t>(r) - 1], u);
            !split.empty()) {
            AddName(items, std::string(KindTitle(Kind::Vessel)) + " " +
                               *s.owners[static_cast<size_t>(r) - 1].number);
            AddName(names, split);
            continue;
        }
        std::string name = ItemName(u.kind, u.item);
        AddName(items, name);
        name += " " + u.what;
        if (s.first[static_cast<size_t>(r)] == 1) {
            const double v = s.rhs[static_cast<size_t>(r)];
            name +=
                u.kind == Kind::Pipe
                    ? " (" +
                          ShownFigure(std::copysign(std::sqrt(std::fabs(v)), v), "t/h", UnitsFlow) +
                          ")"
                    : " (" + ShownFigure(v, "kPag", UnitsPres) + ")";
        }
        AddName(names, name);
    }
    for (int32_t r = s.specFrom; r <= s.rows; ++r) {
        const RunLogItemRef& o = s.owners[static_cast<size_t>(r) - 1];
        if (!in[static_cast<size_t>(r)] || s.cols[static_cast<size_t>(r)].size() == 1 ||
            o.kind == nullptr || o.number == nullptr)
            continue;
        const std::string name = std::string(o.kind) + " " + *o.number;
        if (std::find(items.begin(), items.end(), name) == items.end()) AddName(names, name);
    }
    return names;
}

// The specifications an item lacks in case caseNo, in words ("the pressure rise of Pump PA"),
// when its own rows fall shortBy short of the ones it needs; empty for a kind that needs none
// and for an item none of whose entries is empty.
std::string Lacking(Kind kind, int32_t i, int32_t caseNo, int32_t shortBy) {
    const auto entry = [caseNo](const SpecPair& sp) { return CaseEntry(sp, caseNo); };
    std::vector<std::string> empty;
    std::string what;
    switch (kind) {
        case Kind::Feed: {
            const FeedRec& f = gFeed[static_cast<size_t>(i)];
            if (entry(f.Pin).empty()) empty.push_back("pressure");
            if (entry(f.DP).empty()) empty.push_back("drop");
            break;
        }
        case Kind::Prod: {
            const FeedRec& f = gProd[static_cast<size_t>(i)];
            if (entry(f.Pout).empty()) empty.push_back("pressure");
            if (entry(f.Pin).empty()) empty.push_back("inlet pressure");
            if (entry(f.DP).empty()) empty.push_back("drop");
            break;
        }
        case Kind::Valve: {
            const ValveRec& v = gValve[static_cast<size_t>(i)];
            const bool sized = !v.Cv.Input.empty() || !v.K.empty();
            what = sized                    ? "opening (or the drop)"
                   : !entry(v.Open).empty() ? "Cv (or the drop)"
                                            : "opening and Cv (or the drop)";
            break;
        }
        case Kind::Pump:
        case Kind::Comp:
            what = "pressure rise";
            break;
        case Kind::HX:
            what = "drop or rating";
            break;
        case Kind::FO:
            what = "beta or bore";
            break;
        case Kind::Misc:
            what = "drop, rating or K";
            break;
        default:
            return {};
    }
    if (what.empty()) {
        if (empty.empty()) return {};
        const size_t n = static_cast<size_t>(shortBy);
        what = n >= empty.size() ? ListedNames(empty)
               : n == 1          ? ListedNames(empty, "or")
                                 : IntText(shortBy) + " of the " + ListedNames(empty);
    }
    return "the " + what + " of " + ItemName(kind, i);
}

// The under-determined part (the unknowns left unpaired and what they reach): what its items
// lack ("nothing fixes the pressure rise of Pump PA"), or where no item lacks a specification
// of its own, the unknowns it leaves free ("no specification fixes Junction J1 pressure").
std::string UnderDetermined(const Structure& s, const UnknownBases& b, int32_t caseNo,
                            const std::vector<int32_t>& colOfRow,
                            const std::vector<int32_t>& rowOfCol) {
    std::vector<std::vector<int32_t>> rowsOf(static_cast<size_t>(b.total) + 1);
    for (int32_t r = 1; r <= s.rows; ++r)
        for (const int32_t col : s.cols[static_cast<size_t>(r)])
            rowsOf[static_cast<size_t>(col)].push_back(r);
    const std::vector<char> in = Reached(rowsOf, rowOfCol, colOfRow);
    int32_t unpaired = 0;
    for (int32_t col = 1; col <= b.total; ++col)
        unpaired += rowOfCol[static_cast<size_t>(col)] == 0;
    if (unpaired == 0) return {};
    // The case's own rows of each item: a feed and a product need two, the two-port items
    // whose rows the case gives need one (a check valve, a reducer and a tee bring theirs).
    std::unordered_map<const std::string*, int32_t> own;
    for (int32_t r = s.specFrom; r <= s.rows; ++r)
        if (const std::string* n = s.owners[static_cast<size_t>(r) - 1].number) ++own[n];
    std::vector<std::string> lacking, free;
    std::vector<std::pair<Kind, int32_t>> lackingItems;
    int32_t lacks = 0;
    for (int32_t col = 1; col <= b.total; ++col) {
        if (!in[static_cast<size_t>(col)]) continue;
        const UnknownOf u = Unknown(b, col);
        const std::pair<Kind, int32_t> item{u.kind, u.item};
        if (std::find(lackingItems.begin(), lackingItems.end(), item) != lackingItems.end())
            continue;
        const int32_t need = u.kind == Kind::Feed || u.kind == Kind::Prod ? 2 : 1;
        int32_t have = 0;
        if (const std::string* number = ItemNumber(u.kind, u.item)) {
            const auto it = own.find(number);
            if (it != own.end()) have = it->second;
        }
        const std::string words =
            have < need ? Lacking(u.kind, u.item, caseNo, need - have) : std::string();
        if (words.empty()) {
            AddName(free, ItemName(u.kind, u.item) + " " + u.what);
            continue;
        }
        lackingItems.push_back(item);
        lacking.push_back(words);
        lacks += need - have;
    }
    std::string t;
    if (!lacking.empty()) {
        t = "nothing fixes " + ListedNames(lacking, "or");
        if (lacks > unpaired)
            t += unpaired == 1 ? ": one of them is missing"
                               : ": " + IntText(unpaired) + " of them are missing";
    }
    // Unknowns beyond what the lacking items account for.
    if (lacks < unpaired && !free.empty())
        t += (t.empty() ? "no specification fixes " : ", and none fixes ") +
             ListedNames(free, "and", kMostNamed);
    return t;
}

}  // namespace

namespace {

// The sentence of SpecsWhereText from the rows' structure; empty when it names nothing.
std::string WhereText(int32_t caseNo, bool numeric) {
    const UnknownBases b = CurrentBases();
    const Structure s = Assemble(caseNo, numeric);
    std::vector<int32_t> colOfRow, rowOfCol;
    Pair(s, b.total, colOfRow, rowOfCol);
    const std::vector<std::string> over =
        std::find(colOfRow.begin() + 1, colOfRow.end(), 0) != colOfRow.end()
            ? OverDetermined(s, b, colOfRow, rowOfCol)
            : std::vector<std::string>();
    const std::string under = UnderDetermined(s, b, caseNo, colOfRow, rowOfCol);
    std::string t;
    if (!over.empty()) t = ListedNames(over) + " over-determine one part of the network";
    if (!under.empty()) t += t.empty() ? under : ", and " + under + " in another";
    return t;
}

}  // namespace

std::string SpecsWhereText(int32_t caseNo) {
    // Where the rows' structure names nothing, their values at the last state may: a
    // coefficient of 0 drops an unknown from its row as if it were not there.
    std::string t = WhereText(caseNo, false);
    if (t.empty()) t = WhereText(caseNo, true);
    if (t.empty()) return {};
    return " In case " + IntText(caseNo) + ", " + t + ".";
}

std::string VesselSplitText(int32_t vessel, int outlet) {
    const VesselRec& v = gVessel[static_cast<size_t>(vessel)];
    const std::pair<const char*, double> outlets[] = {
        {"vapour", v.VF.Calc}, {"light liquid", v.LLF.Calc}, {"heavy liquid", v.HLF.Calc}};
    const auto& o = outlets[static_cast<size_t>(outlet) - 1];
    return ItemName(Kind::Vessel, vessel) + " split (" + o.first + " fraction " +
           BoxFigure(o.second) + " to " + ItemName(Kind::Pipe, v.NozOut[outlet].Line) + ")";
}

}  // namespace nolv
