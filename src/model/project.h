#pragma once
// The open project as a whole: one array per kind, element 0 the kind's template, items 1..n,
// each with its count (model/kinds.h), and the operations that visit every kind or every port
// of a record. They need every record: a unit that reads one kind includes that kind's
// model/<kind>_rec.h instead.

#include "model/check_rec.h"
#include "model/comp_rec.h"
#include "model/expand_rec.h"
#include "model/feed_rec.h"
#include "model/fo_rec.h"
#include "model/hx_rec.h"
#include "model/junc_rec.h"
#include "model/kinds.h"
#include "model/misc_rec.h"
#include "model/pipe_rec.h"
#include "model/pump_rec.h"
#include "model/symbol_rec.h"
#include "model/tee_rec.h"
#include "model/valve_rec.h"
#include "model/vessel_rec.h"

namespace nolv {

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

}  // namespace nolv
