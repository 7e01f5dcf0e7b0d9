#pragma once
// The open project as a whole: one array per kind, element 0 the kind's template, items 1..n,
// each with its count (model/kinds.h), and the operations that visit a kind's array or every
// kind's. They need every record: a unit that reads one kind includes that kind's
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

}  // namespace nolv
