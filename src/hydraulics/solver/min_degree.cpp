#include "hydraulics/solver/min_degree.h"

#include <algorithm>
#include <functional>
#include <utility>

namespace nolv {

// The elimination graph is kept as a quotient graph: the vertices not yet eliminated are
// grouped into supervariables (vertices with one closed neighbourhood, hence one degree), and
// every elimination leaves an element, the clique of the eliminated vertex's neighbours, held
// as the list of its supervariables. A supervariable lists its elements and the supervariables
// it still meets through edges of the pattern that no element covers. Degrees are exact, and
// vertices are eliminated one at a time, so the order is the one of the plain elimination
// graph: only the work per step shrinks.
//
// Each elimination runs in named steps over the local arrays below. The function is flattened so
// that the steps inline into the loop and keep the arrays' data in registers across them.
[[gnu::flatten]] std::vector<int32_t> MinimumDegreeOrder(const SymmetricGraph& g, int64_t* fill) {
    const int32_t n = g.start.empty() ? 0 : static_cast<int32_t>(g.start.size()) - 1;
    if (n <= 0) return {};
    const auto sz = static_cast<size_t>(n);
    const int64_t budget = 40 * static_cast<int64_t>(g.start[sz]) + 64 * static_cast<int64_t>(n);

    // Supervariables s (numbered by their first vertex): weight, least member, members in
    // ascending order linked through nextMember, exact degree of each member, and the
    // supervariables met through the pattern: aList[aStart[s] .. + aLen[s]).
    std::vector<int32_t> weight(sz, 1), first(sz), nextMember(sz, -1), degree(sz);
    std::vector<int32_t> aStart(g.start.begin(), g.start.end() - 1), aLen(sz);
    std::vector<int32_t> aList(g.adj);
    std::vector<int32_t> slotOf(sz);  // supervariable of each vertex
    std::vector<char> dead(sz, 0);    // eliminated, or merged into another supervariable
    // Elements of each supervariable: ePool[eOf[s] .. + eCnt[s]), room for eCap[s]; a list
    // that outgrows its room moves to the end of the pool.
    std::vector<int32_t> ePool, eOf(sz, 0), eCnt(sz, 0), eCap(sz, 0);
    ePool.reserve(4 * sz);
    auto addElement = [&](int32_t t, int32_t e) {
        if (eCnt[t] == eCap[t]) {
            const int32_t room = 2 * eCap[t] + 2, at = static_cast<int32_t>(ePool.size());
            ePool.resize(ePool.size() + static_cast<size_t>(room));
            std::copy(ePool.begin() + eOf[t], ePool.begin() + eOf[t] + eCnt[t], ePool.begin() + at);
            eOf[t] = at;
            eCap[t] = room;
        }
        ePool[eOf[t] + eCnt[t]++] = e;
    };
    // Elements (numbered by step): their supervariables pool[eStart[e] .. + eLen[e]).
    std::vector<int32_t> pool, eStart(sz, 0), eLen(sz, 0);
    std::vector<char> absorbed(sz, 0);
    std::vector<int64_t> outWeight(sz, 0);  // weight an element reaches outside the new one
    pool.reserve(4 * sz);
    // Stamps: a supervariable marked with the stamp of the step belongs to its element.
    std::vector<int64_t> sMark(sz, 0), eMark(sz, 0);
    int64_t clock = 0;

    // Degree and least member in one key: the least degree and then the least vertex come first
    // with one comparison. An entry is current while it equals the supervariable's key. The heap
    // holds for every supervariable an entry no greater than its key, low[s], so a key that
    // grows needs no entry of its own until an older, smaller one comes to the top.
    std::vector<int64_t> key(sz), low(sz), heap;
    auto keyOf = [&](int32_t s) {
        return static_cast<int64_t>(degree[s]) << 32 | static_cast<int64_t>(first[s]);
    };
    heap.reserve(2 * sz);
    int64_t remaining = 0;  // sum of the degrees of the vertices not yet eliminated
    for (int32_t i = 0; i < n; ++i) {
        first[i] = slotOf[i] = i;
        aLen[i] = g.start[i + 1] - g.start[i];
        degree[i] = aLen[i];
        remaining += degree[i];
        key[i] = low[i] = keyOf(i);
        heap.push_back(key[i]);
    }
    std::make_heap(heap.begin(), heap.end(), std::greater<int64_t>());

    std::vector<int32_t> order, members, pending;
    std::vector<std::pair<int64_t, int32_t>> hashed;
    order.reserve(sz);
    int64_t factor = 0;  // sum of the degrees of the eliminated vertices at their elimination

    // The supervariable of least key; stale entries are dropped, and an entry below a grown key
    // is put back with that key.
    auto popLeast = [&]() {
        for (;;) {
            std::pop_heap(heap.begin(), heap.end(), std::greater<int64_t>());
            const int64_t top = heap.back();
            heap.pop_back();
            const int32_t s = slotOf[static_cast<size_t>(top & 0xFFFFFFFF)];
            if (dead[s]) continue;
            if (key[s] == top) return s;
            low[s] = key[s];
            heap.push_back(key[s]);
            std::push_heap(heap.begin(), heap.end(), std::greater<int64_t>());
        }
    };

    // The element e of the vertex just taken from s: every supervariable it meets, through its
    // elements (absorbed into the new one) and its pattern edges, and the rest of s itself. Returns
    // where its list starts in the pool.
    auto formElement = [&](int32_t s, int32_t e, int64_t inElement) {
        const int32_t eb = static_cast<int32_t>(pool.size());
        eStart[e] = eb;
        sMark[s] = inElement;
        for (int32_t i = eOf[s], end = eOf[s] + eCnt[s]; i < end; ++i) {
            const int32_t old = ePool[i];
            if (absorbed[old]) continue;
            absorbed[old] = 1;
            const int32_t b = eStart[old], l = eLen[old];
            for (int32_t i = b; i < b + l; ++i) {
                const int32_t x = pool[i];
                if (dead[x] || sMark[x] == inElement) continue;
                sMark[x] = inElement;
                pool.push_back(x);
            }
        }
        for (int32_t i = aStart[s], end = aStart[s] + aLen[s]; i < end; ++i) {
            const int32_t x = aList[i];
            if (dead[x] || sMark[x] == inElement) continue;
            sMark[x] = inElement;
            pool.push_back(x);
        }
        aLen[s] = 0;
        if (weight[s] > 0) {
            pool.push_back(s);
            eCnt[s] = 0;
            addElement(s, e);
        } else {
            dead[s] = 1;
            eCnt[s] = 0;
        }
        eLen[e] = static_cast<int32_t>(pool.size()) - eb;
        return eb;
    };

    // The members of element e lose from their lists what e covers, take e as an element, and
    // are hashed by what is left.
    auto pruneNeighbours = [&](int32_t s, int32_t e, int32_t eb, int64_t inElement) {
        hashed.clear();
        for (int32_t i = eb; i < eb + eLen[e]; ++i) {
            const int32_t t = pool[i];
            if (t == s) {
                hashed.push_back({e, t});
                continue;
            }
            remaining -= static_cast<int64_t>(weight[t]) * degree[t];
            int64_t h = e;
            int32_t kept = eOf[t];
            for (int32_t j = eOf[t], end = eOf[t] + eCnt[t]; j < end; ++j) {
                const int32_t x = ePool[j];
                if (absorbed[x]) continue;
                ePool[kept++] = x;
                h += x;
            }
            eCnt[t] = kept - eOf[t];
            addElement(t, e);
            int32_t a = aStart[t];
            const int32_t end = a + aLen[t];
            for (int32_t j = a; j < end; ++j) {
                const int32_t x = aList[j];
                if (dead[x] || sMark[x] == inElement) continue;
                aList[a++] = x;
                h += x;
            }
            aLen[t] = a - aStart[t];
            hashed.push_back({h, t});
        }
    };

    // Neighbours with the same elements and the same pattern edges have one closed neighbourhood
    // from now on: they become one supervariable.
    auto mergeIndistinguishable = [&]() {
        if (hashed.size() > 1) std::sort(hashed.begin(), hashed.end());
        for (size_t i = 0; i + 1 < hashed.size(); ++i) {
            const int32_t t = hashed[i].second;
            if (dead[t]) continue;
            bool marked = false;
            for (size_t j = i + 1; j < hashed.size() && hashed[j].first == hashed[i].first; ++j) {
                const int32_t u = hashed[j].second;
                if (dead[u] || eCnt[u] != eCnt[t] || aLen[u] != aLen[t]) continue;
                if (!marked) {
                    ++clock;
                    for (int32_t k = eOf[t]; k < eOf[t] + eCnt[t]; ++k) eMark[ePool[k]] = clock;
                    for (int32_t k = aStart[t]; k < aStart[t] + aLen[t]; ++k)
                        sMark[aList[k]] = clock;
                    marked = true;
                }
                bool same = true;
                for (int32_t k = eOf[u]; same && k < eOf[u] + eCnt[u]; ++k)
                    same = eMark[ePool[k]] == clock;
                for (int32_t k = aStart[u]; same && k < aStart[u] + aLen[u]; ++k)
                    same = sMark[aList[k]] == clock;
                if (!same) continue;
                // Merge the members of u into t, in ascending order.
                members.clear();
                for (int32_t a = first[t], b = first[u]; a >= 0 || b >= 0;) {
                    if (b < 0 || (a >= 0 && a < b)) {
                        members.push_back(a);
                        a = nextMember[a];
                    } else {
                        slotOf[b] = t;
                        members.push_back(b);
                        b = nextMember[b];
                    }
                }
                for (size_t k = 0; k + 1 < members.size(); ++k)
                    nextMember[members[k]] = members[k + 1];
                nextMember[members.back()] = -1;
                first[t] = members.front();
                weight[t] += weight[u];
                weight[u] = 0;
                dead[u] = 1;
                aLen[u] = 0;
                eCnt[u] = 0;
            }
        }
    };

    // Exact degrees: the weight of the element, less the vertex itself, plus whatever the other
    // elements and the pattern edges reach outside the element. An element found inside the new
    // one adds nothing any more: it is absorbed.
    auto updateDegrees = [&](int32_t e, int32_t eb, int64_t inElement) {
        int32_t live = eb;
        int64_t elementWeight = 0;
        for (int32_t i = eb; i < eb + eLen[e]; ++i) {
            const int32_t t = pool[i];
            if (dead[t]) continue;
            pool[live++] = t;
            elementWeight += weight[t];
        }
        eLen[e] = live - eb;
        // Each other element of the members is cleaned once per step, by the first member that
        // meets it: its dead supervariables leave its list, the weight it reaches outside the new
        // element is kept, and an element with none is absorbed. A member that meets no pattern
        // edge and no other element takes that weight as it is.
        const int64_t seen = ++clock;
        for (int32_t i = eb; i < live; ++i) {
            const int32_t t = pool[i];
            const int64_t own = ++clock;
            int64_t outside = 0;
            int32_t others = 0;
            pending.clear();
            for (int32_t m = eOf[t], mEnd = eOf[t] + eCnt[t]; m < mEnd; ++m) {
                const int32_t old = ePool[m];
                if (old == e || absorbed[old]) continue;
                ++others;
                if (eMark[old] == seen) {
                    pending.push_back(old);
                    continue;
                }
                eMark[old] = seen;
                int32_t k = eStart[old];
                const int32_t b = k, end = b + eLen[old];
                int64_t out = 0;
                for (int32_t j = b; j < end; ++j) {
                    const int32_t x = pool[j];
                    if (dead[x]) continue;
                    pool[k++] = x;
                    if (sMark[x] == inElement) continue;
                    out += weight[x];
                    if (sMark[x] != own) {
                        sMark[x] = own;
                        outside += weight[x];
                    }
                }
                eLen[old] = k - b;
                outWeight[old] = out;
                if (out == 0) absorbed[old] = 1;
            }
            if (others == 1 && aLen[t] == 0 && pending.size() == 1) {
                outside = outWeight[pending[0]];
            } else {
                for (const int32_t old : pending)
                    for (int32_t j = eStart[old], end = j + eLen[old]; j < end; ++j) {
                        const int32_t x = pool[j];
                        if (sMark[x] == inElement || sMark[x] == own) continue;
                        sMark[x] = own;
                        outside += weight[x];
                    }
                for (int32_t j = aStart[t], end = aStart[t] + aLen[t]; j < end; ++j) {
                    const int32_t x = aList[j];
                    if (sMark[x] != own) {
                        sMark[x] = own;
                        outside += weight[x];
                    }
                }
            }
            degree[t] = static_cast<int32_t>(elementWeight - 1 + outside);
            remaining += static_cast<int64_t>(weight[t]) * degree[t];
            const int64_t k = keyOf(t);
            key[t] = k;
            if (k < low[t]) {
                low[t] = k;
                heap.push_back(k);
                std::push_heap(heap.begin(), heap.end(), std::greater<int64_t>());
            }
        }
    };

    for (int32_t step = 0; step < n; ++step) {
        const int32_t s = popLeast();
        low[s] = INT64_MAX;
        const int32_t v = first[s];
        order.push_back(v);
        factor += degree[s];
        remaining -= static_cast<int64_t>(weight[s]) * degree[s];
        first[s] = nextMember[v];
        --weight[s];

        const int64_t inElement = ++clock;
        const int32_t e = step;  // elements are numbered by step
        const int32_t eb = formElement(s, e, inElement);
        pruneNeighbours(s, e, eb, inElement);
        mergeIndistinguishable();
        updateDegrees(e, eb, inElement);
        if (factor + remaining > budget) return {};
    }
    if (fill) *fill = factor;
    return order;
}

}  // namespace nolv
