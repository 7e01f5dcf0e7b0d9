#pragma once
// The open project: one array per kind, element 0 the kind's template, items 1..n, each with
// its count. An item's identity is its index; connections are stored only as pipe indexes in
// the ports (PortRec.Line) plus a few index references (RefLine, tee legs, the pumps' NPSH
// sources). The operations below are the only ones that change an array's shape, and they
// keep every such reference valid.

#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "model/check_rec.h"
#include "model/comp_rec.h"
#include "model/expand_rec.h"
#include "model/feed_rec.h"
#include "model/fo_rec.h"
#include "model/globals.h"
#include "model/hx_rec.h"
#include "model/junc_rec.h"
#include "model/misc_rec.h"
#include "model/pipe_rec.h"
#include "model/pump_rec.h"
#include "model/symbol_rec.h"
#include "model/tee_rec.h"
#include "model/valve_rec.h"
#include "model/vessel_rec.h"
#include "platform/page_advice.h"

namespace nolv {

// The array of one kind's records. A large project's arrays are written through as the file
// is read, so they are placed where whole large pages fit.
template <class R>
using RecordArray = std::vector<R, LargeBlockAllocator<R>>;

extern RecordArray<PipeRec> gPipe;
extern RecordArray<FeedRec> gFeed;
extern RecordArray<FeedRec> gProd;
extern RecordArray<ValveRec> gValve;
extern RecordArray<CheckRec> gCheck;
extern RecordArray<PumpRec> gPump;
extern RecordArray<CompRec> gComp;
extern RecordArray<FORec> gFO;
extern RecordArray<HXRec> gHX;
extern RecordArray<MiscRec> gMisc;
extern RecordArray<ExpandRec> gExpand;
extern RecordArray<JuncRec> gJunc;
extern RecordArray<TeeRec> gTee;
extern RecordArray<VesselRec> gVessel;
extern RecordArray<SymbolRec> gSymbol;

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

// Calls f(kind, array, count) with the array and count of the kind.
template <class F>
decltype(auto) WithKind(Kind k, F&& f) {
    switch (k) {
        case Kind::Pipe:
            return f(k, gPipe, nPipe);
        case Kind::Feed:
            return f(k, gFeed, nFeed);
        case Kind::Prod:
            return f(k, gProd, nProd);
        case Kind::Valve:
            return f(k, gValve, nValve);
        case Kind::Check:
            return f(k, gCheck, nCheck);
        case Kind::Pump:
            return f(k, gPump, nPump);
        case Kind::Comp:
            return f(k, gComp, nComp);
        case Kind::FO:
            return f(k, gFO, nFO);
        case Kind::HX:
            return f(k, gHX, nHX);
        case Kind::Misc:
            return f(k, gMisc, nMisc);
        case Kind::Expand:
            return f(k, gExpand, nExpand);
        case Kind::Junc:
            return f(k, gJunc, nJunc);
        case Kind::Tee:
            return f(k, gTee, nTee);
        case Kind::Vessel:
            return f(k, gVessel, nVessel);
        case Kind::Symbol:
            break;
    }
    return f(Kind::Symbol, gSymbol, nSymbol);
}

// Calls f(kind, array, count) for every kind in table order; the symbols only when
// withSymbols is set.
template <class F>
void ForEachKind(F&& f, bool withSymbols = true) {
    for (int i = 0; i < kKindCount; ++i) {
        Kind k = static_cast<Kind>(i);
        if (k == Kind::Symbol && !withSymbols) break;
        WithKind(k, f);
    }
}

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

// Count of a kind.
int32_t KindCount(Kind k);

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

// The line at index idx of gPipe (0 is the template, read where a port has no line); an index
// outside the array raises run-time fault 9.
PipeRec& PipeAt(int32_t idx);

// Every record 1..n of the 14 equipment kinds whose Color equals color (every record when
// color is -1) takes the Color of its kind's record 0.
void ResetColor(int32_t color);

}  // namespace nolv
