#pragma once
// The kinds of item a project holds, their counts, and the operations that change the shape of
// a kind's array (add, delete, paste, resize). An item's identity is its index; connections
// are stored only as pipe indexes in the ports (PortRec.Line) plus a few index references
// (RefLine, tee legs, the pumps' NPSH sources), and these operations keep every such reference
// valid; the visitors of a record's ports and line references below find them. They need no
// record: a unit that only counts, names or reshapes kinds includes this header alone; the
// records and arrays of a kind are in its model/<kind>_rec.h.

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace nolv {

// The count of each kind: items 1..n of its array.
extern int32_t nPipe, nFeed, nProd, nValve, nCheck, nPump, nComp, nFO, nHX, nMisc, nExpand, nJunc,
    nTee, nVessel, nSymbol;

// The kinds, in the order of the kinds table.
enum class Kind {
    Pipe,
    Feed,
    Prod,
    Valve,
    Check,
    Pump,
    Comp,
    FO,
    HX,
    Misc,
    Expand,
    Junc,
    Tee,
    Vessel,
    Symbol
};
inline constexpr int kKindCount = 15;
// Every kind, in table order.
inline constexpr std::array<Kind, kKindCount> kAllKinds = {
    Kind::Pipe,   Kind::Feed, Kind::Prod, Kind::Valve,  Kind::Check,
    Kind::Pump,   Kind::Comp, Kind::FO,   Kind::HX,     Kind::Misc,
    Kind::Expand, Kind::Junc, Kind::Tee,  Kind::Vessel, Kind::Symbol};
static_assert(
    [] {
        for (int i = 0; i < kKindCount; ++i)
            if (kAllKinds[static_cast<size_t>(i)] != static_cast<Kind>(i)) return false;
        return true;
    }(),
    "kAllKinds follows the enumeration");

// The kind word by which hit-testing, selection and numbering name a kind ("Pipe", "Feed",
// "Product", "Valve", "Check", "Pump", "Comp", "FO", "HX", "Misc", "Expand", "Split", "Tee",
// "Vessel", "Symbol").
std::string_view KindWord(Kind k);
// The title by which the run's messages name an item of the kind, kind by kind (inline: the
// passes name every item they evaluate).
inline constexpr std::string_view kKindTitles[kKindCount] = {
    "Line",      "Feed", "Product",          "Valve",    "Check", "Pump",   "Compressor", "Orifice",
    "Exchanger", "Misc", "Expander/Reducer", "Junction", "Tee",   "Vessel", "Symbol"};
inline std::string_view KindTitle(Kind k) {
    return kKindTitles[static_cast<size_t>(k)];
}
// The kind of a kind word (exact); false when there is none.
bool KindFromWord(std::string_view word, Kind& k);

// Count of a kind.
int32_t KindCount(Kind k);
// The count of a kind as the variable itself, for a holder that reads it later.
int32_t& KindCountRef(Kind k);

// Sets the count of a kind and resizes its array to 0..n, keeping records 0..min(old, n).
// A negative n is taken as 0.
void ResizeKind(Kind k, int32_t n);
// As the project file's NUM: the count becomes n, the array 0..n keeping what is there, and
// record 0 is copied over records 1..n.
void LoadKindCount(Kind k, int32_t n);

// True when a record 1..n of the kind other than `except` has this number (both trimmed,
// case-sensitive).
bool NumberTaken(Kind k, std::string_view number, int32_t except = 0);
// The number a new item at index idx gets: the template's prefix followed by the first
// counter from idx on that no other item of the kind has.
std::string NewItemNumber(Kind k, int32_t idx);

// Adds an item as a copy of record src (0 for a new item) and numbers it (symbols have no
// number). Returns its index. Raises run-time fault 9 when src is not a record of the kind.
int32_t AddItem(Kind k, int32_t src = 0);

// Deletes item idx (1..n) of a kind: references to it become 0, references to the last item
// follow it to idx, the last record moves into the hole and the count drops by one.
// Raises run-time fault 9 when idx is not an item of the kind.
void DeleteItem(Kind k, int32_t idx);

// Pastes every record marked by Copy (CopyMark non-zero), kind by kind: each copy's ports
// connect to the copy of their line when that line was copied too and are cleared otherwise;
// reference lines follow a copied line and otherwise keep the source's; tee legs follow a
// copied line and are cleared otherwise. The sources stay marked (-1); the copies are not
// marked. Returns the new items (kind, index) in the order they were added; placing and
// selecting them is the drawing's part.
std::vector<std::pair<Kind, int32_t>> PasteMarked();

// Every record 1..n of the 14 equipment kinds whose Color equals color (every record when
// color is -1) takes the Color of its kind's record 0.
void ResetColor(int32_t color);

// Every connection port of a record (none for lines and symbols).
namespace detail {
template <class P, class F>
void VisitPorts(P& p, F& f) {
    if constexpr (requires { p.Line; }) {
        f(p);
    } else {
        for (auto& q : p) f(q);
    }
}
}  // namespace detail

template <class R, class F>
void ForEachPort(R& r, F&& f) {
    if constexpr (requires { r.Noz; }) detail::VisitPorts(r.Noz, f);
    if constexpr (requires { r.NozIn; }) detail::VisitPorts(r.NozIn, f);
    if constexpr (requires { r.NozOut; }) detail::VisitPorts(r.NozOut, f);
}

// The pipe references of a record that are not ports: reference lines (a copy follows its
// line only when the line was copied too) and the tee legs (found again at the next run).
template <class R, class F>
void ForEachRefLine(R& r, F&& f) {
    if constexpr (requires { r.RefLine; }) f(r.RefLine);
}
template <class R, class F>
void ForEachLegLine(R& r, F&& f) {
    if constexpr (requires {
                      r.CLine;
                      r.MLine;
                      r.BLine;
                  }) {
        f(r.CLine);
        f(r.MLine);
        f(r.BLine);
    }
}

}  // namespace nolv
