

/*
 * Holds the project's item arrays and the operations that add, delete, copy, renumber and look up
 * their records. Array size is meant to be the count plus one, and AddItem, DeleteItem and
 * PasteMarked restore that through Sync before they work. Items refer to each other by plain index
 * (ports and reference lines to pipes, pumps to a feed or vessel), so moving or copying a record
 * means rewriting those indexes. Code common to the kinds reaches the array through WithKind and
 * tests at compile time for fields that some record types lack.
 */
#include "model/project.h"

#include <algorithm>
#include <array>

#include "model/check_rec.h"
#include "model/comp_rec.h"
#include "model/expand_rec.h"
#include "model/feed_rec.h"
#include "model/fo_rec.h"
#include "model/hx_rec.h"
#include "model/item_reads.h"
#include "model/junc_rec.h"
#include "model/kinds.h"
#include "model/misc_rec.h"
#include "model/pipe_rec.h"
#include "model/pump_rec.h"
#include "model/symbol_rec.h"
#include "model/tee_rec.h"
#include "model/valve_rec.h"
#include "model/vessel_rec.h"
#include "platform/number_text.h"
#include "platform/page_advice.h"
#include "platform/rt_error.h"

namespace nolv {

// Built with one default record, so the template v[0] exists before a project is loaded.
RecordArray<PipeRec> gPipe(1);
RecordArray<FeedRec> gFeed(1);
// Products share FeedRec with feeds, so the Kind alone tells them apart; EveryLineEnds needs it to
// decide which end of a line the port is.
RecordArray<FeedRec> gProd(1);
RecordArray<ValveRec> gValve(1);
RecordArray<CheckRec> gCheck(1);
RecordArray<PumpRec> gPump(1);
RecordArray<CompRec> gComp(1);
RecordArray<FORec> gFO(1);
RecordArray<HXRec> gHX(1);
RecordArray<MiscRec> gMisc(1);
RecordArray<ExpandRec> gExpand(1);
RecordArray<JuncRec> gJunc(1);
RecordArray<TeeRec> gTee(1);
RecordArray<VesselRec> gVessel(1);
RecordArray<SymbolRec> gSymbol(1);

int32_t nPipe = 0, nFeed = 0, nProd = 0, nValve = 0, nCheck = 0, nPump = 0, nComp = 0, nFO = 0,
        nHX = 0, nMisc = 0, nExpand = 0, nJunc = 0, nTee = 0, nVessel = 0, nSymbol = 0;

namespace {

// Position links word and kind: KindWord indexes by the Kind's value and KindFromWord casts the
// position back, so the words must keep the enum's order.
constexpr std::array<std::string_view, kKindCount> kKindWords = {
    "Pipe", "Feed", "Product", "Valve", "Check", "Pump",   "Comp",  "FO",
    "HX",   "Misc", "Expand",  "Split", "Tee",   "Vessel", "Symbol"};

// Tested in if constexpr, so one generic lambda compiles for record types with and without a
// Number.
template <class R>
constexpr bool kNumbered = requires(R r) {
    r.Number;
};

// The array's size follows the count; a count that has drifted from the array (a caller that
// set it directly) is brought back before any shape change. The count is set once the array
// holds its records: an array that cannot grow (no room) leaves the count at what the array
// holds, so nothing reads records it never got.
template <class V>
void Sync(V& v, int32_t& n) {
    // A negative count is taken as 0: n = -3 gives an array of size 1, the template alone, and n =
    // 0. Records the resize adds are default ones, not copies of the template.
    const int32_t want = std::max(n, 0);
    try {
        v.resize(static_cast<size_t>(want) + 1);
    } catch (...) {
        n = static_cast<int32_t>(v.size()) - 1;
        throw;
    }
    n = want;
}

}  // namespace

std::string_view KindWord(Kind k) {
    return kKindWords[static_cast<size_t>(k)];
}

// The match is exact, case included, and k keeps its value when no word fits.
bool KindFromWord(std::string_view word, Kind& k) {
    for (size_t i = 0; i < kKindWords.size(); ++i) {
        if (kKindWords[i] == word) {
            k = static_cast<Kind>(i);
            return true;
        }
    }
    return false;
}

int32_t& KindCountRef(Kind k) {
    // The explicit return type hands out the count itself, not a copy. Assigning through it leaves
    // the array unchanged until the next Sync.
    return WithKind(k, [](Kind, auto&, int32_t& n) -> int32_t& { return n; });
}

int32_t KindCount(Kind k) {
    return KindCountRef(k);
}

void ResizeKind(Kind k, int32_t count) {
    WithKind(k, [&](Kind, auto& v, int32_t& n) {
        // Sync takes the wanted count from n, and corrects n if it is negative or the array cannot
        // grow.
        n = count;
        Sync(v, n);
    });
}

void LoadKindCount(Kind k, int32_t count) {
    WithKind(k, [&](Kind, auto& v, int32_t& n) {
        const size_t want = static_cast<size_t>(std::max(count, 0));
        // Every record starts as a copy of the template, constructed once in place: no default
        // records first that the copies then overwrite.
        if (v.empty()) v.resize(1);
        // The template must survive the erase, since the new records are copied from it.
        v.erase(v.begin() + 1, v.end());
        n = 0;
        // The count follows the records the array holds: a count that finds no room (a limit
        // on the address space) leaves the records made so far, counted.
        try {
            // With room for template and items taken at once, the insert does not reallocate while
            // it copies from v[0]. A count of 3 reserves 4.
            v.reserve(want + 1);
            // A large project's records are all written right away: their pages are mapped at
            // once, not one fault per 4 KB page.
            using R = typename std::decay_t<decltype(v)>::value_type;
            PrepareWrittenBlock(v.data(), v.capacity() * sizeof(R));
            v.insert(v.end(), want, v[0]);
        } catch (...) {
            n = static_cast<int32_t>(v.size()) - 1;
            throw;
        }
        n = static_cast<int32_t>(want);
    });
}

bool NumberTaken(Kind k, std::string_view number, int32_t except) {
    return WithKind(k, [&](Kind, auto& v, int32_t& n) {
        using R = typename std::decay_t<decltype(v)>::value_type;
        if constexpr (kNumbered<R>) {
            // Both sides are trimmed, so " P3" and "P3" clash, while a difference in case does
            // not.
            const std::string_view want = TrimSpaces(number);
            // There is no Sync here, so the smaller of count and array size bounds the search.
            const int32_t last = std::min<int32_t>(n, static_cast<int32_t>(v.size()) - 1);
            for (int32_t i = 1; i <= last; ++i)
                if (i != except && TrimSpaces(v[i].Number) == want) return true;
        }
        return false;
    });
}

std::string NewItemNumber(Kind k, int32_t idx) {
    return WithKind(k, [&](Kind, auto& v, int32_t&) -> std::string {
        using R = typename std::decay_t<decltype(v)>::value_type;
        if constexpr (kNumbered<R>) {
            const std::string prefix = v.empty() ? std::string() : v[0].Number;
            // Tries the template's Number followed by the item's index, then counts up: prefix "P"
            // and idx 3 give "P3", or "P4" if another item has "P3". Passing idx as the exception
            // keeps the item's present number from blocking itself. The loop ends because finitely
            // many items can block finitely many candidates.
            for (int64_t c = std::max(idx, 0);; ++c) {
                std::string num = prefix + std::to_string(c);
                if (!NumberTaken(k, num, idx)) return num;
            }
        }
        return {};
    });
}

int32_t AddItem(Kind k, int32_t src) {
    int32_t idx = WithKind(k, [&](Kind, auto& v, int32_t& n) {
        Sync(v, n);
        // After Sync the array ends at n, so this test covers the whole array. A src of 0 is
        // allowed and makes a new item from the template.
        if (src < 0 || src > n) Raise(kErrSubscript);
        auto copy = v[src];  // taken before the array grows
        v.push_back(std::move(copy));
        ++n;
        return n;
    });
    // Until this step the copy still carries its source's number. The new number is chosen once
    // the copy is in the array and counted.
    WithKind(k, [&](Kind, auto& v, int32_t&) {
        using R = typename std::decay_t<decltype(v)>::value_type;
        if constexpr (kNumbered<R>) v[idx].Number = NewItemNumber(k, idx);
    });
    return idx;
}

void DeleteItem(Kind k, int32_t idx) {
    const int32_t last = KindCount(k);
    // Index 0 is refused, so the template cannot be deleted.
    if (idx < 1 || idx > last) Raise(kErrSubscript);
    // References to the deleted item become 0, references to the last one follow it.
    auto remap = [&](int32_t& ref) {
        // The last item is moved into the gap, so just two index values change: with 5 pipes,
        // deleting 2 turns references to 2 into 0 and references to 5 into 2. Testing idx first
        // makes references 0 when the deleted item is itself the last.
        if (ref == idx)
            ref = 0;
        else if (ref == last)
            ref = idx;
    };
    if (k == Kind::Pipe) {
        ForEachKind(
            [&](Kind, auto& v, int32_t& n) {
                Sync(v, n);
                for (int32_t i = 1; i <= n; ++i) {
                    ForEachPort(v[i], [&](PortRec& p) { remap(p.Line); });
                    ForEachLegLine(v[i], remap);
                }
                for (auto& r : v) ForEachRefLine(r, remap);  // the templates too
            },
            false);
    } else if (k == Kind::Feed) {
        // The loop runs over the whole array, so the template pump's reference is corrected as
        // well.
        for (auto& p : gPump) remap(p.NPSHTank);
    } else if (k == Kind::Vessel) {
        for (auto& p : gPump) remap(p.NPSHVes);
    }
    WithKind(k, [&](Kind, auto& v, int32_t& n) {
        Sync(v, n);
        // Skipped for the last item, which would otherwise be moved onto itself. The moved item
        // has a new index afterwards, so an index a caller kept for it is stale.
        if (idx != n) v[idx] = std::move(v[n]);
        --n;
        v.resize(static_cast<size_t>(n) + 1);
    });
}

std::vector<std::pair<Kind, int32_t>> PasteMarked() {
    struct Source {
        Kind kind;
        int32_t index;
        int32_t mark;
    };
    std::vector<Source> sources;
    std::vector<std::pair<Kind, int32_t>> added;

    // Copies, kind by kind; while the paste runs each source's mark holds its copy's index.
    for (int ki = 0; ki < kKindCount; ++ki) {
        const Kind k = static_cast<Kind>(ki);
        // The count is taken before copying starts, so the loop below does not meet its own
        // copies.
        const int32_t n0 = WithKind(k, [](Kind, auto& v, int32_t& n) {
            Sync(v, n);
            return n;
        });
        for (int32_t i = 1; i <= n0; ++i) {
            const int32_t mark =
                WithKind(k, [&](Kind, auto& v, int32_t&) { return v[i].CopyMark; });
            if (mark == 0) continue;
            const int32_t j = AddItem(k, i);
            // Records are reached by index again after AddItem, because growing the array may have
            // moved them.
            WithKind(k, [&](Kind, auto& v, int32_t&) {
                v[i].CopyMark = j;
                v[j].CopyMark = 0;
            });
            sources.push_back({k, i, mark});
            added.emplace_back(k, j);
        }
    }

    // Copies are appended, so the original pipes are 1..pipesBefore: 6 pipes with 2 of them copied
    // give nPipe 8 and pipesBefore 6.
    const int32_t pipesBefore =
        nPipe - static_cast<int32_t>(std::count_if(added.begin(), added.end(), [](const auto& a) {
            return a.first == Kind::Pipe;
        }));
    auto copyOf = [&](int32_t line) -> int32_t {
        if (line < 1 || line > pipesBefore) return 0;
        return std::max(LineAt(line).CopyMark, 0);
    };

    for (const auto& a : added) {
        const int32_t j = a.second;  // a plain variable: lambdas may capture it
        WithKind(a.first, [&](Kind, auto& v, int32_t&) {
            auto& r = v[j];
            ForEachPort(r, [&](PortRec& p) { p.Line = copyOf(p.Line); });
            ForEachLegLine(r, [&](int32_t& ref) { ref = copyOf(ref); });
            ForEachRefLine(r, [&](int32_t& ref) {
                if (int32_t c = copyOf(ref); c != 0) ref = c;
            });
        });
    }

    // The marks go back last, because copyOf reads the copies' indexes from them.
    for (const Source& s : sources)
        WithKind(s.kind, [&](Kind, auto& v, int32_t&) { v[s.index].CopyMark = s.mark; });
    return added;
}

void ResetColor(int32_t color) {
    ForEachKind(
        [&](Kind, auto& v, int32_t& n) {
            Sync(v, n);
            // A color of -1 selects the items whatever their colour; another value selects those
            // that have it now. The template's own colour stays.
            for (int32_t i = 1; i <= n; ++i)
                if (color == -1 || v[i].Color == color) v[i].Color = v[0].Color;
        },
        false);
}

namespace {

// Calls f with record idx of the kind; run-time fault 9 when idx is outside the kind's array.
template <class F>
decltype(auto) WithItem(Kind k, int32_t idx, F&& f) {
    return WithKind(k, [&](Kind, auto& v, int32_t&) -> decltype(auto) {
        // Index 0 passes, so templates can be read and set this way. The bound is the array's
        // size, not the count.
        if (idx < 0 || static_cast<size_t>(idx) >= v.size()) Raise(kErrSubscript);
        return f(v[static_cast<size_t>(idx)]);
    });
}

}  // namespace

int32_t KindRecords(Kind k) {
    // The template is included: 4 items in step with their array give 5.
    return WithKind(k, [](Kind, auto& v, int32_t&) { return static_cast<int32_t>(v.size()); });
}

const std::string* ItemNumber(Kind k, int32_t idx) {
    return WithItem(k, idx, [](auto& r) -> const std::string* {
        // The pointer leads into the array, so it goes stale once the array grows or shrinks past
        // the record.
        if constexpr (requires { r.Number; })
            return &r.Number;
        else
            return nullptr;
    });
}

int32_t ItemColour(Kind k, int32_t idx) {
    return WithItem(k, idx, [](auto& r) { return r.Color; });
}

void SetItemColour(Kind k, int32_t idx, int32_t colour) {
    WithItem(k, idx, [colour](auto& r) { r.Color = colour; });
}

const int32_t* ItemSel(Kind k, int32_t idx) {
    return ItemSelToWrite(k, idx);
}

int32_t* ItemSelToWrite(Kind k, int32_t idx) {
    return WithItem(k, idx, [](auto& r) -> int32_t* {
        if constexpr (requires { r.Sel; })
            return &r.Sel;
        else
            return nullptr;
    });
}

const IkonRec* ItemIkon(Kind k, int32_t idx) {
    return ItemIkonToWrite(k, idx);
}

IkonRec* ItemIkonToWrite(Kind k, int32_t idx) {
    return WithItem(k, idx, [](auto& r) -> IkonRec* {
        if constexpr (requires { r.Ikon; })
            return &r.Ikon;
        else
            return nullptr;
    });
}

void ForEachItemPort(Kind k, int32_t idx,
                     const std::function<void(PortSide, int32_t slot, const PortRec&)>& f) {
    ForEachItemPortToWrite(k, idx,
                           [&f](PortSide side, int32_t slot, PortRec& p) { f(side, slot, p); });
}

void ForEachItemPortToWrite(Kind k, int32_t idx,
                            const std::function<void(PortSide, int32_t slot, PortRec&)>& f) {
    const auto side = [&f](PortSide at, auto& ports) {
        // A Line member marks a single port, reported as slot -1; otherwise the field is an array
        // whose slots count from 0.
        if constexpr (requires { ports.Line; }) {
            f(at, -1, ports);
        } else {
            for (size_t z = 0; z < ports.size(); ++z) f(at, static_cast<int32_t>(z), ports[z]);
        }
    };
    WithItem(k, idx, [&](auto& r) {
        if constexpr (requires { r.Noz; }) side(PortSide::Only, r.Noz);
        if constexpr (requires { r.NozIn; }) side(PortSide::In, r.NozIn);
        if constexpr (requires { r.NozOut; }) side(PortSide::Out, r.NozOut);
    });
}

std::vector<LineEndItems> EveryLineEnds() {
    // Indexed by line number, so element 0 belongs to no line.
    std::vector<LineEndItems> ends(static_cast<size_t>(std::max(nPipe, 0)) + 1);
    for (const Kind k : kAllKinds) {
        if (k == Kind::Pipe || k == Kind::Symbol) continue;
        for (int32_t i = 1, n = KindCount(k); i <= n; ++i)
            ForEachItemPort(k, i, [&](PortSide side, int32_t, const PortRec& port) {
                // Skips ports without a line (0) and indexes past the pipes, which would fall
                // outside ends.
                if (port.Line < 1 || port.Line > nPipe) return;
                LineEndItems& e = ends[static_cast<size_t>(port.Line)];
                const bool starts =
                    side == PortSide::Out || (side == PortSide::Only && k == Kind::Feed);
                (starts ? e.from : e.to) = {k, i};
            });
    }
    return ends;
}

}  // namespace nolv
