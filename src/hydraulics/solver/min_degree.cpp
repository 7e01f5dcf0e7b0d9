#include "hydraulics/solver/min_degree.h"

#include <algorithm>
#include <bit>
#include <cstdint>
#include <functional>
#include <utility>

namespace nolv {

namespace {

// One minimum-degree elimination. The elimination graph is kept as a quotient graph: the
// vertices not yet eliminated are grouped into supervariables (vertices with one closed
// neighbourhood, hence one degree), and every elimination leaves an element, the clique of the
// eliminated vertex's neighbours, held as the list of its supervariables. A supervariable lists
// its elements and the supervariables it still meets through edges of the pattern that no
// element covers. Degrees are exact, and vertices are eliminated one at a time, so the order is
// the one of the plain elimination graph: only the work per step shrinks.
//
// Each elimination runs the steps below in turn (Eliminate); inElement is the stamp of the
// element the step forms. The steps are inlined into the loop of Run, so the arrays' data
// stays in registers across them. One object makes one order.
class MinimumDegree {
  public:
    explicit MinimumDegree(const SymmetricGraph& g);

    // The order, or empty when the budget is passed; *fill as MinimumDegreeOrder gives it.
    std::vector<int32_t> Run(int64_t* fill);

  private:
    void AddElement(int32_t t, int32_t e);
    int32_t PopLeast();
    // Files supervariable s under its degree and least member, leaving where it was filed.
    void Refile(int32_t s);
    void Unfile(int32_t s);
    void Eliminate(int32_t step);
    int32_t FormElement(int32_t s, int32_t e, int64_t inElement);
    void PruneNeighbours(int32_t s, int32_t e, int32_t eb, int64_t inElement);
    void MergeIndistinguishable();
    void MergeMembers(int32_t t, int32_t u);
    void UpdateDegrees(int32_t e, int32_t eb, int64_t inElement);

    int32_t n_;
    int64_t budget_;  // the most the factor and the graph left may hold together

    // Supervariables s (numbered by their first vertex): weight, least member, members in
    // ascending order linked through nextMember, exact degree of each member, and the
    // supervariables met through the pattern: aList[aStart[s] .. + aLen[s]).
    std::vector<int32_t> weight_, first_, nextMember_, degree_, aStart_, aLen_, aList_;
    std::vector<int32_t> slotOf_;  // supervariable of each vertex
    std::vector<char> dead_;       // eliminated, or merged into another supervariable
    // Elements of each supervariable: ePool[eOf[s] .. + eCnt[s]), room for eCap[s]; a list
    // that outgrows its room moves to the end of the pool.
    std::vector<int32_t> ePool_, eOf_, eCnt_, eCap_;
    // Elements (numbered by step): their supervariables pool[eStart[e] .. + eLen[e]).
    std::vector<int32_t> pool_, eStart_, eLen_;
    std::vector<char> absorbed_;
    std::vector<int64_t> outWeight_;  // weight an element reaches outside the new one
    // Stamps: a supervariable marked with the stamp of the step belongs to its element.
    std::vector<int64_t> sMark_, eMark_;
    int64_t clock_ = 0;

    // The live supervariables by degree and then by least member, the least first. Below
    // kBucketDegrees, per degree a set of least members as bits (a word per 64 members, and a
    // summary bit per word that holds any); from there on, a heap of keys (degree and least
    // member in one number), of which those no longer where their supervariable is filed are
    // dropped as they come up: few supervariables of a sparse system reach such degrees, and
    // their buckets would take a word per 64 vertices each. filedDegree[s] and filedFirst[s]
    // tell where s is filed (-1: nowhere).
    static constexpr int32_t kBucketDegrees = 64;
    struct Bucket {
        std::vector<uint64_t> bits, summary;
        int32_t count = 0;
    };
    std::vector<Bucket> buckets_;
    std::vector<int64_t> heap_;
    std::vector<int32_t> filedDegree_, filedFirst_;
    int32_t leastDegree_ = 0;  // no bucket below it holds a member
    int64_t remaining_ = 0;    // sum of the degrees of the vertices not yet eliminated
    int64_t factor_ = 0;       // sum of the degrees of the eliminated vertices at their elimination

    std::vector<int32_t> order_, members_, pending_;
    std::vector<std::pair<int64_t, int32_t>> hashed_;
};

MinimumDegree::MinimumDegree(const SymmetricGraph& g)
    : n_(static_cast<int32_t>(g.start.size()) - 1),
      budget_(40 * static_cast<int64_t>(g.start.back()) + 64 * static_cast<int64_t>(n_)) {
    const auto sz = static_cast<size_t>(n_);
    weight_.assign(sz, 1);
    first_.resize(sz);
    nextMember_.assign(sz, -1);
    degree_.resize(sz);
    aStart_.assign(g.start.begin(), g.start.end() - 1);
    aLen_.resize(sz);
    aList_ = g.adj;
    slotOf_.resize(sz);
    dead_.assign(sz, 0);
    eOf_.assign(sz, 0);
    eCnt_.assign(sz, 0);
    eCap_.assign(sz, 0);
    ePool_.reserve(4 * sz);
    eStart_.assign(sz, 0);
    eLen_.assign(sz, 0);
    absorbed_.assign(sz, 0);
    outWeight_.assign(sz, 0);
    pool_.reserve(4 * sz);
    sMark_.assign(sz, 0);
    eMark_.assign(sz, 0);
    filedDegree_.assign(sz, -1);
    filedFirst_.assign(sz, -1);
    leastDegree_ = n_;
    for (int32_t v = 0; v < n_; ++v) {
        first_[v] = slotOf_[v] = v;
        aLen_[v] = g.start[v + 1] - g.start[v];
        degree_[v] = aLen_[v];
        remaining_ += degree_[v];
        Refile(v);
    }
    order_.reserve(sz);
}

void MinimumDegree::AddElement(int32_t t, int32_t e) {
    if (eCnt_[t] == eCap_[t]) {
        const int32_t room = 2 * eCap_[t] + 2, at = static_cast<int32_t>(ePool_.size());
        ePool_.resize(ePool_.size() + static_cast<size_t>(room));
        std::copy(ePool_.begin() + eOf_[t], ePool_.begin() + eOf_[t] + eCnt_[t],
                  ePool_.begin() + at);
        eOf_[t] = at;
        eCap_[t] = room;
    }
    ePool_[eOf_[t] + eCnt_[t]++] = e;
}

void MinimumDegree::Unfile(int32_t s) {
    const int32_t d = filedDegree_[s];
    filedDegree_[s] = -1;
    if (d < 0 || d >= kBucketDegrees) return;
    const int32_t f = filedFirst_[s];
    Bucket& b = buckets_[static_cast<size_t>(d)];
    uint64_t& word = b.bits[static_cast<size_t>(f >> 6)];
    word &= ~(uint64_t{1} << (f & 63));
    if (word == 0) b.summary[static_cast<size_t>(f >> 12)] &= ~(uint64_t{1} << ((f >> 6) & 63));
    --b.count;
}

void MinimumDegree::Refile(int32_t s) {
    const int32_t d = degree_[s], f = first_[s];
    if (filedDegree_[s] == d && filedFirst_[s] == f) return;
    Unfile(s);
    filedDegree_[s] = d;
    filedFirst_[s] = f;
    if (d >= kBucketDegrees) {
        heap_.push_back(static_cast<int64_t>(d) << 32 | static_cast<int64_t>(f));
        std::push_heap(heap_.begin(), heap_.end(), std::greater<int64_t>());
        return;
    }
    if (static_cast<size_t>(d) >= buckets_.size()) buckets_.resize(static_cast<size_t>(d) + 1);
    Bucket& b = buckets_[static_cast<size_t>(d)];
    if (b.bits.empty()) {
        b.bits.assign(static_cast<size_t>(n_ + 63) / 64, 0);
        b.summary.assign(static_cast<size_t>(n_ + 4095) / 4096, 0);
    }
    b.bits[static_cast<size_t>(f >> 6)] |= uint64_t{1} << (f & 63);
    b.summary[static_cast<size_t>(f >> 12)] |= uint64_t{1} << ((f >> 6) & 63);
    ++b.count;
    leastDegree_ = std::min(leastDegree_, d);
}

// The supervariable of least degree, and among equals the one of least member, taken out of
// its bucket.
int32_t MinimumDegree::PopLeast() {
    const int32_t used = static_cast<int32_t>(buckets_.size());
    while (leastDegree_ < used && buckets_[static_cast<size_t>(leastDegree_)].count == 0)
        ++leastDegree_;
    if (leastDegree_ >= used) {
        for (;;) {
            std::pop_heap(heap_.begin(), heap_.end(), std::greater<int64_t>());
            const int64_t top = heap_.back();
            heap_.pop_back();
            const int32_t d = static_cast<int32_t>(top >> 32);
            const int32_t f = static_cast<int32_t>(top & 0xFFFFFFFF);
            const int32_t s = slotOf_[static_cast<size_t>(f)];
            if (dead_[s] || filedDegree_[s] != d || filedFirst_[s] != f) continue;
            filedDegree_[s] = -1;
            return s;
        }
    }
    const Bucket& b = buckets_[static_cast<size_t>(leastDegree_)];
    size_t i = 0;
    while (b.summary[i] == 0) ++i;
    const size_t w = i * 64 + static_cast<size_t>(std::countr_zero(b.summary[i]));
    const int32_t f = static_cast<int32_t>(w * 64) + std::countr_zero(b.bits[w]);
    const int32_t s = slotOf_[static_cast<size_t>(f)];
    Unfile(s);
    return s;
}

// Takes the least vertex of the supervariable of least degree; its element is numbered by the
// step.
void MinimumDegree::Eliminate(int32_t step) {
    const int32_t s = PopLeast();
    const int32_t v = first_[s];
    order_.push_back(v);
    factor_ += degree_[s];
    remaining_ -= static_cast<int64_t>(weight_[s]) * degree_[s];
    first_[s] = nextMember_[v];
    --weight_[s];

    const int64_t inElement = ++clock_;
    const int32_t e = step;
    const int32_t eb = FormElement(s, e, inElement);
    PruneNeighbours(s, e, eb, inElement);
    MergeIndistinguishable();
    UpdateDegrees(e, eb, inElement);
}

// The element e of the vertex just taken from s: every supervariable it meets, through its
// elements (absorbed into the new one) and its pattern edges, and the rest of s itself. Returns
// where its list starts in the pool.
int32_t MinimumDegree::FormElement(int32_t s, int32_t e, int64_t inElement) {
    const int32_t eb = static_cast<int32_t>(pool_.size());
    eStart_[e] = eb;
    sMark_[s] = inElement;
    for (int32_t i = eOf_[s], end = eOf_[s] + eCnt_[s]; i < end; ++i) {
        const int32_t old = ePool_[i];
        if (absorbed_[old]) continue;
        absorbed_[old] = 1;
        for (int32_t j = eStart_[old], oldEnd = j + eLen_[old]; j < oldEnd; ++j) {
            const int32_t x = pool_[j];
            if (dead_[x] || sMark_[x] == inElement) continue;
            sMark_[x] = inElement;
            pool_.push_back(x);
        }
    }
    for (int32_t i = aStart_[s], end = aStart_[s] + aLen_[s]; i < end; ++i) {
        const int32_t x = aList_[i];
        if (dead_[x] || sMark_[x] == inElement) continue;
        sMark_[x] = inElement;
        pool_.push_back(x);
    }
    aLen_[s] = 0;
    eCnt_[s] = 0;
    if (weight_[s] > 0) {
        pool_.push_back(s);
        AddElement(s, e);
    } else {
        dead_[s] = 1;
    }
    eLen_[e] = static_cast<int32_t>(pool_.size()) - eb;
    return eb;
}

// The members of element e lose from their lists what e covers, take e as an element, and
// are hashed by what is left.
void MinimumDegree::PruneNeighbours(int32_t s, int32_t e, int32_t eb, int64_t inElement) {
    hashed_.clear();
    for (int32_t i = eb; i < eb + eLen_[e]; ++i) {
        const int32_t t = pool_[i];
        if (t == s) {
            hashed_.push_back({e, t});
            continue;
        }
        remaining_ -= static_cast<int64_t>(weight_[t]) * degree_[t];
        int64_t h = e;
        int32_t kept = eOf_[t];
        for (int32_t j = eOf_[t], end = eOf_[t] + eCnt_[t]; j < end; ++j) {
            const int32_t x = ePool_[j];
            if (absorbed_[x]) continue;
            ePool_[kept++] = x;
            h += x;
        }
        eCnt_[t] = kept - eOf_[t];
        AddElement(t, e);
        int32_t a = aStart_[t];
        for (int32_t j = a, end = a + aLen_[t]; j < end; ++j) {
            const int32_t x = aList_[j];
            if (dead_[x] || sMark_[x] == inElement) continue;
            aList_[a++] = x;
            h += x;
        }
        aLen_[t] = a - aStart_[t];
        hashed_.push_back({h, t});
    }
}

// Neighbours with the same elements and the same pattern edges have one closed neighbourhood
// from now on: they become one supervariable.
void MinimumDegree::MergeIndistinguishable() {
    if (hashed_.size() > 1) std::sort(hashed_.begin(), hashed_.end());
    for (size_t i = 0; i + 1 < hashed_.size(); ++i) {
        const int32_t t = hashed_[i].second;
        if (dead_[t]) continue;
        bool marked = false;
        for (size_t j = i + 1; j < hashed_.size() && hashed_[j].first == hashed_[i].first; ++j) {
            const int32_t u = hashed_[j].second;
            if (dead_[u] || eCnt_[u] != eCnt_[t] || aLen_[u] != aLen_[t]) continue;
            if (!marked) {
                ++clock_;
                for (int32_t k = eOf_[t]; k < eOf_[t] + eCnt_[t]; ++k) eMark_[ePool_[k]] = clock_;
                for (int32_t k = aStart_[t]; k < aStart_[t] + aLen_[t]; ++k)
                    sMark_[aList_[k]] = clock_;
                marked = true;
            }
            bool same = true;
            for (int32_t k = eOf_[u]; same && k < eOf_[u] + eCnt_[u]; ++k)
                same = eMark_[ePool_[k]] == clock_;
            for (int32_t k = aStart_[u]; same && k < aStart_[u] + aLen_[u]; ++k)
                same = sMark_[aList_[k]] == clock_;
            if (same) MergeMembers(t, u);
        }
    }
}

// Supervariable u joins t: its members into t's, in ascending order, and its weight.
void MinimumDegree::MergeMembers(int32_t t, int32_t u) {
    members_.clear();
    for (int32_t a = first_[t], b = first_[u]; a >= 0 || b >= 0;) {
        if (b < 0 || (a >= 0 && a < b)) {
            members_.push_back(a);
            a = nextMember_[a];
        } else {
            slotOf_[b] = t;
            members_.push_back(b);
            b = nextMember_[b];
        }
    }
    for (size_t k = 0; k + 1 < members_.size(); ++k) nextMember_[members_[k]] = members_[k + 1];
    nextMember_[members_.back()] = -1;
    first_[t] = members_.front();
    weight_[t] += weight_[u];
    weight_[u] = 0;
    dead_[u] = 1;
    Unfile(u);
    aLen_[u] = 0;
    eCnt_[u] = 0;
}

// Exact degrees: the weight of the element, less the vertex itself, plus whatever the other
// elements and the pattern edges reach outside the element. An element found inside the new
// one adds nothing any more: it is absorbed.
void MinimumDegree::UpdateDegrees(int32_t e, int32_t eb, int64_t inElement) {
    int32_t live = eb;
    int64_t elementWeight = 0;
    for (int32_t i = eb; i < eb + eLen_[e]; ++i) {
        const int32_t t = pool_[i];
        if (dead_[t]) continue;
        pool_[live++] = t;
        elementWeight += weight_[t];
    }
    eLen_[e] = live - eb;
    // Each other element of the members is cleaned once per step, by the first member that
    // meets it: its dead supervariables leave its list, the weight it reaches outside the new
    // element is kept, and an element with none is absorbed. A member that meets no pattern
    // edge and no other element takes that weight as it is.
    const int64_t seen = ++clock_;
    for (int32_t i = eb; i < live; ++i) {
        const int32_t t = pool_[i];
        const int64_t own = ++clock_;
        int64_t outside = 0;
        int32_t others = 0;
        pending_.clear();
        for (int32_t m = eOf_[t], mEnd = eOf_[t] + eCnt_[t]; m < mEnd; ++m) {
            const int32_t old = ePool_[m];
            if (old == e || absorbed_[old]) continue;
            ++others;
            if (eMark_[old] == seen) {
                pending_.push_back(old);
                continue;
            }
            eMark_[old] = seen;
            int32_t k = eStart_[old];
            const int32_t b = k, end = b + eLen_[old];
            int64_t out = 0;
            for (int32_t j = b; j < end; ++j) {
                const int32_t x = pool_[j];
                if (dead_[x]) continue;
                pool_[k++] = x;
                if (sMark_[x] == inElement) continue;
                out += weight_[x];
                if (sMark_[x] != own) {
                    sMark_[x] = own;
                    outside += weight_[x];
                }
            }
            eLen_[old] = k - b;
            outWeight_[old] = out;
            if (out == 0) absorbed_[old] = 1;
        }
        if (others == 1 && aLen_[t] == 0 && pending_.size() == 1) {
            outside = outWeight_[pending_[0]];
        } else {
            for (const int32_t old : pending_)
                for (int32_t j = eStart_[old], end = j + eLen_[old]; j < end; ++j) {
                    const int32_t x = pool_[j];
                    if (sMark_[x] == inElement || sMark_[x] == own) continue;
                    sMark_[x] = own;
                    outside += weight_[x];
                }
            for (int32_t j = aStart_[t], end = aStart_[t] + aLen_[t]; j < end; ++j) {
                const int32_t x = aList_[j];
                if (sMark_[x] != own) {
                    sMark_[x] = own;
                    outside += weight_[x];
                }
            }
        }
        degree_[t] = static_cast<int32_t>(elementWeight - 1 + outside);
        remaining_ += static_cast<int64_t>(weight_[t]) * degree_[t];
        Refile(t);
    }
}

[[gnu::flatten]] std::vector<int32_t> MinimumDegree::Run(int64_t* fill) {
    for (int32_t step = 0; step < n_; ++step) {
        Eliminate(step);
        if (factor_ + remaining_ > budget_) return {};
    }
    if (fill) *fill = factor_;
    return std::move(order_);
}

}  // namespace

std::vector<int32_t> MinimumDegreeOrder(const SymmetricGraph& g, int64_t* fill) {
    if (g.start.size() < 2) return {};
    return MinimumDegree(g).Run(fill);
}

}  // namespace nolv
