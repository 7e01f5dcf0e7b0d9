#pragma once
// Keyword tables of the data file sections. A keyword is a list of items, each bound to a field
// of the record (or of a global) with its item type; one table serves reading and writing, so
// the two can never drift apart. Keywords whose rules do not fit a plain list carry their own
// read and write functions.

#include <array>
#include <cstdint>
#include <functional>
#include <mutex>
#include <string>
#include <string_view>
#include <type_traits>
#include <unordered_map>
#include <vector>

#include "datafile/data_sections.h"
#include "model/common_rec.h"
#include "platform/item_text.h"
#include "platform/rt_error.h"

namespace nolv {

enum class ItemKind {
    Int16,       // int32_t field, 16-bit item
    Int32,       // int32_t field
    Float32,     // float field
    Float64,     // double field
    Text,        // std::string field
    Fixed,       // FixedText<N> field, through the setter/getter below
    CaseText,    // per-case std::string field: "." in the file, in every version
    LocaleText,  // per-case coefficient text that older files wrote with the user's decimal
                 // comma: read with the file's locale code
    Label,       // literal written; read and discarded (a unit label may be no number)
    ZeroF32,     // float field written as the integer 0 and read as a number (box corners)
};

// One record kept for the life of the program per record type: the place of a field in it is
// the place of that field in every record.
template <class Rec>
Rec& FieldProbe() {
    static Rec probe{};
    return probe;
}

template <class Rec>
struct KwItem {
    KwItem(ItemKind k, std::function<void*(Rec&)> f, std::string lit = {},
           std::function<void(Rec&, const std::string&)> set = {},
           std::function<std::string(const Rec&)> get = {})
        : kind(k),
          field(std::move(f)),
          literal(std::move(lit)),
          setFixed(std::move(set)),
          getFixed(std::move(get)) {
        if (field) {
            // A field inside the record itself is reached by its offset, without a call.
            Rec& probe = FieldProbe<Rec>();
            const auto at = reinterpret_cast<std::uintptr_t>(field(probe));
            const auto from = reinterpret_cast<std::uintptr_t>(&probe);
            if (at >= from && at < from + sizeof(Rec))
                offset = static_cast<std::ptrdiff_t>(at - from);
        }
        if (kind == ItemKind::Label) labelItem = DataLineWriter::KeywordItem(literal);
    }
    ItemKind kind;
    std::function<void*(Rec&)> field;  // null for Label
    std::string literal;               // Label text
    std::string labelItem;             // Label text as a written item (DataLineWriter::MadeItem)
    // Fixed-width texts: how the item is stored and written.
    std::function<void(Rec&, const std::string&)> setFixed;
    std::function<std::string(const Rec&)> getFixed;
    std::ptrdiff_t offset = -1;  // of the field in the record; -1: through `field` only

    template <class T>
    T& Field(Rec& r) const {
        return *static_cast<T*>(
            offset >= 0 ? static_cast<void*>(reinterpret_cast<char*>(&r) + offset) : field(r));
    }
};

template <class Rec>
struct Keyword {
    Keyword(std::string n = {}, std::vector<KwItem<Rec>> it = {})
        : name(std::move(n)), items(std::move(it)) {}
    std::string name;
    std::vector<KwItem<Rec>> items;
    bool readOnly = false;  // older keyword, accepted on reading only
    // Optional: written only when this holds.
    std::function<bool(const Rec&)> writeIf;
    // Optional custom forms (when set, the item list is not used for that direction).
    std::function<void(DataItemReader&, Rec&, DataReadContext&)> read;
    std::function<void(DataLineWriter&, const Rec&)> write;
};

// The record line a writer is at: a per-case text it cannot write as a number is named by it
// ("\PIPE 3 (L3) TFLOW") in the conversion's message. Set for the span of one record's lines,
// each line giving its keyword.
class WritingAt {
  public:
    WritingAt(std::string_view section, int32_t index, const std::string* number) noexcept;
    ~WritingAt();
    WritingAt(const WritingAt&) = delete;
    WritingAt& operator=(const WritingAt&) = delete;
    // The keyword of the line now written.
    void AtKeyword(std::string_view keyword) { keyword_ = keyword; }
    // " at \PIPE 3 (L3) TFLOW" for the line being written; "" outside a record's line.
    static std::string Text();
    // A fault met while the line's items are written, raised again naming the line: "Overflow
    // at \SYMBOL 3 FSIZ" (a fault that names its line already goes on as it is).
    [[noreturn, gnu::cold, gnu::noinline]] static void RaiseNamed(const RtError& e);

  private:
    std::string_view section_, keyword_;
    int32_t index_;
    const std::string* number_;
    const WritingAt* outer_;
};

// Per-case texts: in the file with "." and no grouping, in memory in the user's format. A text
// that cannot be converted is written as it stands (with a word in the run log). The writer
// keeps the texts converted (DataLineWriter::Converted).
std::string CaseTextToFile(DataLineWriter& w, const std::string& text);
// Reads a per-case text item into field, converted from the file's form (code -2, or the
// read's locale code -3 for a text written with a decimal comma; CaseTextFromFileForm). A
// text with an entry that holds no number a case may take goes to the read's `refused`
// handler: a normal read keeps it as written (and holds it as a fault), an import leaves the
// field as it was.
void ReadCaseText(DataItemReader& in, std::string& field, int32_t code, const DataReadContext& ctx);

// What a line lacks that ends before the last `lacking` items of its keyword: "its unit label
// \"m\"" (or labels) when only labels are left, else "its last 2 items". `labels` holds the
// labels left, empty when any other item is.
std::string LackedItemsText(std::size_t lacking, const std::vector<std::string>& labels);

// Says what a line that ended before item k of `items` lacks, in the fault (DataShortLine).
template <class Rec>
[[gnu::cold, gnu::noinline]] void NoteLackedItems(DataShortLine& e,
                                                  const std::vector<KwItem<Rec>>& items,
                                                  std::size_t k) {
    if (!e.lacks.empty()) return;  // said by a reader of fewer items
    std::vector<std::string> labels;
    for (std::size_t i = k; i < items.size(); ++i) {
        if (items[i].kind != ItemKind::Label || items[i].literal.empty()) {
            labels.clear();
            break;
        }
        labels.push_back(items[i].literal);
    }
    e.lacks = LackedItemsText(items.size() - k, labels);
}

// One item of a keyword into its field of r.
template <class Rec>
[[gnu::always_inline]] inline void ReadItem(DataItemReader& in, const KwItem<Rec>& it, Rec& r,
                                            const DataReadContext& ctx) {
    switch (it.kind) {
        case ItemKind::Int16:
            it.template Field<int32_t>(r) = in.Int16();
            break;
        case ItemKind::Int32:
            it.template Field<int32_t>(r) = in.Int32();
            break;
        case ItemKind::Float32:
        case ItemKind::ZeroF32:
            it.template Field<float>(r) = in.Float32();
            break;
        case ItemKind::Float64:
            it.template Field<double>(r) = in.Float64();
            break;
        case ItemKind::Text:
            in.Text(it.template Field<std::string>(r));
            break;
        case ItemKind::Fixed:
            it.setFixed(r, in.Text());
            break;
        case ItemKind::CaseText:
            ReadCaseText(in, it.template Field<std::string>(r), -2, ctx);
            break;
        case ItemKind::LocaleText:
            ReadCaseText(in, it.template Field<std::string>(r), ctx.localeCode, ctx);
            break;
        case ItemKind::Label:
            // A label written as a unit names one; an empty one stands for an item passed
            // over, which may be a number.
            if (it.literal.empty())
                in.Skip();
            else
                in.UnitLabel();
            break;
    }
}

// The items of a keyword in order into r. A line that ends before them (a reader held to its
// line) raises DataShortLine saying what the line lacks.
template <class Rec>
void ReadItems(DataItemReader& in, const std::vector<KwItem<Rec>>& items, Rec& r,
               const DataReadContext& ctx) {
    const KwItem<Rec>* it = items.data();
    const KwItem<Rec>* const end = it + items.size();
    try {
        for (; it != end; ++it) ReadItem(in, *it, r, ctx);
    } catch (DataShortLine& e) {
        NoteLackedItems(e, items, static_cast<std::size_t>(it - items.data()));
        throw;
    }
}

template <class Rec>
void WriteItems(DataLineWriter& w, const std::vector<KwItem<Rec>>& items, const Rec& r) {
    Rec& m = const_cast<Rec&>(r);  // fields are only read here
    for (const KwItem<Rec>& it : items) {
        switch (it.kind) {
            case ItemKind::Int16:
            case ItemKind::Int32:
                w.Int(it.template Field<int32_t>(m));
                break;
            case ItemKind::Float32:
                w.Float32(it.template Field<float>(m));
                break;
            case ItemKind::ZeroF32:
                w.Int(0);
                break;
            case ItemKind::Float64:
                w.Float64(it.template Field<double>(m));
                break;
            case ItemKind::Text:
                w.Text(it.template Field<std::string>(m));
                break;
            case ItemKind::Fixed:
                w.Text(it.getFixed(r));
                break;
            case ItemKind::CaseText:
            case ItemKind::LocaleText:
                w.Text(CaseTextToFile(w, it.template Field<std::string>(m)));
                break;
            case ItemKind::Label:
                w.MadeItem(it.labelItem);
                break;
        }
    }
}

// The first keyword of each name in a table. Tables are built once and live as long as the
// program (every caller keeps its table in a function's static), so the index of a table is
// made on its first use and kept by its address. Files list a record's keywords in table
// order: the keyword after the last one found is tried first.
template <class Rec>
struct KeywordIndex {
    using Table = std::vector<Keyword<Rec>>;
    std::unordered_map<std::string, std::size_t> first;
    std::vector<char> isFirst;  // the keyword is the first of its name
    // The index of a table, made on the first call from any thread. Its names are only read
    // once made, so lines may be read on several threads at once. An index is made whole before
    // it is kept: one that finds no room (std::bad_alloc, thrown on) is not kept, and the next
    // call makes it afresh.
    [[gnu::noinline]] static const KeywordIndex& Made(const Table& table) {
        static std::mutex guard;
        static std::unordered_map<const Table*, KeywordIndex> indexes;
        std::lock_guard<std::mutex> lock(guard);
        if (const auto at = indexes.find(&table); at != indexes.end()) return at->second;
        KeywordIndex ix;
        for (std::size_t i = table.size(); i-- > 0;) ix.first[table[i].name] = i;
        ix.isFirst.assign(table.size(), 0);
        for (const auto& [name, i] : ix.first) ix.isFirst[i] = 1;
        return indexes.emplace(&table, std::move(ix)).first->second;
    }
    // The first keyword named key, or the table's size when there is none.
    [[gnu::noinline]] std::size_t FirstOf(const std::string& key) const {
        const auto hit = first.find(key);
        return hit == first.end() ? isFirst.size() : hit->second;
    }
};

// Each thread keeps the table it read from last and the keyword after the last one found.
template <class Rec>
struct KeywordPlace {
    static inline thread_local const std::vector<Keyword<Rec>>* table = nullptr;
    static inline thread_local const KeywordIndex<Rec>* index = nullptr;
    static inline thread_local std::size_t next = 0;

    // FindKeyword() when the keyword is not the one after the last found, or the table is
    // another.
    [[gnu::noinline]] static const Keyword<Rec>* Search(const std::vector<Keyword<Rec>>& t,
                                                        const std::string& key) {
        if (table != &t) {
            index = &KeywordIndex<Rec>::Made(t);
            table = &t;
        }
        const std::size_t i = index->FirstOf(key);
        if (i >= t.size()) return nullptr;
        next = i + 1;
        return &t[i];
    }
};

template <class Rec>
inline const Keyword<Rec>* FindKeyword(const std::vector<Keyword<Rec>>& table,
                                       const std::string& key) {
    using Place = KeywordPlace<Rec>;
    const std::size_t i = Place::next;
    if (Place::table == &table && i < table.size() && Place::index->isFirst[i] &&
        SameText(table[i].name, key)) {
        Place::next = i + 1;
        return &table[i];
    }
    return Place::Search(table, key);
}

// True when assigning `text` to t would leave it as it is: a text of at most N characters
// that t holds padded with blanks (t's N bytes are then ASCII, and so is the text).
template <std::size_t N>
bool FixedHolds(const FixedText<N>& t, std::string_view text) {
    const std::string& s = t.str();
    return text.size() <= N && s.size() == N &&
           SameText(std::string_view(s).substr(0, text.size()), text) &&
           s.find_first_not_of(' ', text.size()) == std::string::npos;
}

// Reads one keyword of a table into r; false when the table has no such keyword.
template <class Rec>
[[gnu::always_inline]] inline bool ReadKeyword(const std::vector<Keyword<Rec>>& table,
                                               DataItemReader& in, const std::string& key, Rec& r,
                                               DataReadContext& ctx) {
    const Keyword<Rec>* k = FindKeyword(table, key);
    if (!k) return false;
    if (k->read)
        k->read(in, r, ctx);
    else
        ReadItems(in, k->items, r, ctx);
    return true;
}

// The keywords of a table as items of a written line (DataLineWriter::KeywordItem), made on
// the table's first write, whole before they are kept (a list that finds no room is not kept).
// Records are written on several threads at once: each thread keeps the table it wrote last,
// the others are found under a lock.
template <class Rec>
const std::vector<std::string>& KeywordItems(const std::vector<Keyword<Rec>>& table) {
    using Table = std::vector<Keyword<Rec>>;
    thread_local const Table* lastTable = nullptr;
    thread_local const std::vector<std::string>* last = nullptr;
    if (&table == lastTable) return *last;
    static std::mutex lock;
    static std::unordered_map<const Table*, std::vector<std::string>> made;
    std::lock_guard<std::mutex> hold(lock);
    auto at = made.find(&table);
    if (at == made.end()) {
        std::vector<std::string> items;
        items.reserve(table.size());
        for (const Keyword<Rec>& k : table) items.push_back(DataLineWriter::KeywordItem(k.name));
        at = made.emplace(&table, std::move(items)).first;
    }
    lastTable = &table;
    last = &at->second;
    return at->second;
}

// Writes every keyword of a table (but the older ones, and those `keep` turns down) for
// record `index`.
template <class Rec>
void WriteKeywords(const std::vector<Keyword<Rec>>& table, DataLineWriter& w,
                   std::string_view section, int32_t index, const Rec& r,
                   const std::function<bool(const Keyword<Rec>&)>& keep = {}) {
    const std::string* item = KeywordItems(table).data();
    w.RecordHead(section, index);
    const std::string* number = nullptr;
    if constexpr (requires { r.Number; }) number = &r.Number;
    WritingAt at(section, index, number);
    for (const Keyword<Rec>& k : table) {
        const std::string& keyword = *item++;
        if (k.readOnly || (k.writeIf && !k.writeIf(r)) || (keep && !keep(k))) continue;
        w.KeyedLine(keyword);
        at.AtKeyword(k.name);
        try {
            if (k.write)
                k.write(w, r);
            else
                WriteItems(w, k.items, r);
        } catch (const RtError& e) {
            WritingAt::RaiseNamed(e);
        }
        w.End();
    }
}

// The field type each item kind reads and writes through its untyped pointer.
template <ItemKind K>
struct ItemFieldOf;
template <>
struct ItemFieldOf<ItemKind::Int16> {
    using type = int32_t;
};
template <>
struct ItemFieldOf<ItemKind::Int32> {
    using type = int32_t;
};
template <>
struct ItemFieldOf<ItemKind::Float32> {
    using type = float;
};
template <>
struct ItemFieldOf<ItemKind::ZeroF32> {
    using type = float;
};
template <>
struct ItemFieldOf<ItemKind::Float64> {
    using type = double;
};
template <>
struct ItemFieldOf<ItemKind::Text> {
    using type = std::string;
};
template <>
struct ItemFieldOf<ItemKind::CaseText> {
    using type = std::string;
};
template <>
struct ItemFieldOf<ItemKind::LocaleText> {
    using type = std::string;
};
// True when an item of kind K may be bound to a field declared as T.
template <ItemKind K, class T>
inline constexpr bool kItemFits =
    std::is_same_v<std::remove_cvref_t<T>, typename ItemFieldOf<K>::type>;

// The address of a field for an item of kind KIND, refused at compile time when the field's
// type is not the one the item reads and writes.
#define NV_FIELD_PTR(KIND, EXPR)                                         \
    [&]() -> void* {                                                     \
        static_assert(::nolv::kItemFits<ItemKind::KIND, decltype(EXPR)>, \
                      "item type does not match its field");             \
        return &(EXPR);                                                  \
    }()

// Item makers. FIELD is a member path of the record type R in scope ("Geom.Fit.FitK").
#define NV_ITEM(KIND, FIELD)                                                                  \
    KwItem<R> {                                                                               \
        ItemKind::KIND, [](R& r) -> void* { return NV_FIELD_PTR(KIND, r.FIELD); }, {}, {}, {} \
    }
#define NV_I16(FIELD) NV_ITEM(Int16, FIELD)
#define NV_I32(FIELD) NV_ITEM(Int32, FIELD)
#define NV_F32(FIELD) NV_ITEM(Float32, FIELD)
#define NV_F64(FIELD) NV_ITEM(Float64, FIELD)
#define NV_TXT(FIELD) NV_ITEM(Text, FIELD)
#define NV_CASE(FIELD) NV_ITEM(CaseText, FIELD)
#define NV_LOCALE(FIELD) NV_ITEM(LocaleText, FIELD)
#define NV_ZERO(FIELD) NV_ITEM(ZeroF32, FIELD)
#define NV_FIXED(FIELD)                                                                \
    KwItem<R> {                                                                        \
        ItemKind::Fixed, nullptr, {}, [](R& r, const std::string& v) { r.FIELD = v; }, \
            [](const R& r) {                                                           \
                return std::string(                                                    \
                    r.FIELD.str().substr(0, r.FIELD.str().find_last_not_of(' ') + 1)); \
            }                                                                          \
    }
#define NV_LBL(TEXT)                           \
    KwItem<R> {                                \
        ItemKind::Label, nullptr, TEXT, {}, {} \
    }

// Keywords every drawn item's record begins with: NAME, the position line XY, ROT, FLIP, LBL
// and COLOR. `xy` lists the position items (two or four floats).
template <class R>
std::vector<Keyword<R>> DrawnItemHead(std::vector<KwItem<R>> xy) {
    return {
        {"NAME", {NV_TXT(Number), NV_TXT(Name)}},
        {"XY", std::move(xy)},
        {"ROT", {NV_I16(Ikon.Rot)}},
        {"FLIP", {NV_I16(Ikon.FlipX), NV_I16(Ikon.FlipY)}},
        {"LBL", {NV_I16(Ikon.LblShow), NV_F32(Ikon.LblX), NV_F32(Ikon.LblY)}},
        {"COLOR", {NV_I32(Color)}},
    };
}

// Appends keywords to a table.
template <class R>
void Append(std::vector<Keyword<R>>& t, std::vector<Keyword<R>> more) {
    for (auto& k : more) t.push_back(std::move(k));
}

// The head of the two-port items that carry the three pressures (valves, check valves, pumps,
// compressors): the drawn-item head with both port positions, CON, ELEV, DP, PIN and POUT.
template <class R>
std::vector<Keyword<R>> TwoPortHead() {
    std::vector<Keyword<R>> t =
        DrawnItemHead<R>({NV_F32(NozIn.X), NV_F32(NozIn.Y), NV_F32(NozOut.X), NV_F32(NozOut.Y)});
    Append(t, {
                  {"CON", {NV_I16(NozIn.Line), NV_I16(NozOut.Line)}},
                  {"ELEV", {NV_F64(Elev), NV_LBL("m")}},
                  {"DP", {NV_CASE(DP.Input), NV_F64(DP.Calc), NV_LBL("kPag")}},
                  {"PIN", {NV_CASE(Pin.Input), NV_F64(Pin.Calc), NV_LBL("kPag")}},
                  {"POUT", {NV_CASE(Pout.Input), NV_F64(Pout.Calc), NV_LBL("kPag")}},
              });
    return t;
}

// A keyword accepted on reading only.
template <class R>
Keyword<R> ReadOnly(std::string name, std::vector<KwItem<R>> items) {
    Keyword<R> k(std::move(name), std::move(items));
    k.readOnly = true;
    return k;
}

// The positions X, Y of ports first..last of a port array, in that order.
template <class R, std::size_t N>
std::vector<KwItem<R>> PortXY(std::array<PortRec, N> R::*ports, std::size_t first,
                              std::size_t last) {
    std::vector<KwItem<R>> v;
    for (std::size_t k = first; k <= last; ++k) {
        v.push_back({ItemKind::Float32,
                     [ports, k](R& r) -> void* { return &(r.*ports)[k].X; },
                     {},
                     {},
                     {}});
        v.push_back({ItemKind::Float32,
                     [ports, k](R& r) -> void* { return &(r.*ports)[k].Y; },
                     {},
                     {},
                     {}});
    }
    return v;
}

// The index that a sub-line of a record gives as its first item (a nozzle, a row of a
// table): true with the index when it lies within 0..last (slot 0, which is never written, may
// be filled too). Otherwise the line alone is passed over and named by its number, by `what`
// ("Nozzle number for \VESSEL D-1 NOZLI", made only then) and by the range 1..last; nothing is
// stored outside the array and the rest of the file is read.
template <class What>
bool ReadSubLineIndex(DataItemReader& in, DataReadContext& ctx, int32_t last, const What& what,
                      std::size_t& index) {
    const int32_t k = in.Int16();
    if (k >= 0 && k <= last) {
        index = static_cast<std::size_t>(k);
        return true;
    }
    in.RestOfLine();
    ReportReadFault(ctx, "Line = " + std::to_string(ctx.lineNo) + " ignored : " + what() +
                             " exceeds maximum/minimum (1 to " + std::to_string(last) + ").");
    return false;
}

// Nozzle lines of a record of `section` with nozzles 1..Last in a port array: one line per
// nozzle, the nozzle number first, then the nozzle's items. Reading takes the number from the
// line, so the lines may come in any order; a line naming a nozzle the item has none of is
// passed over alone (ReadSubLineIndex).
template <int32_t Last, class R, std::size_t N>
std::vector<Keyword<R>> NozzleLines(const std::string& section, const std::string& name,
                                    std::array<PortRec, N> R::*ports,
                                    std::vector<KwItem<PortRec>> items, bool readOnly = false) {
    static_assert(Last > 0 && static_cast<std::size_t>(Last) < N, "nozzles 1..Last in the array");
    auto read = [section, name, ports, items](DataItemReader& in, R& r, DataReadContext& ctx) {
        std::size_t k = 0;
        const auto what = [&] {
            return "Nozzle number for " + section + " " + r.Number + " " + name;
        };
        if (ReadSubLineIndex(in, ctx, Last, what, k)) ReadItems(in, items, (r.*ports)[k], ctx);
    };
    std::vector<Keyword<R>> v;
    for (int32_t k = 1; k <= Last; ++k) {
        Keyword<R> kw(name, {});
        kw.readOnly = readOnly;
        kw.read = read;
        kw.write = [ports, items, k](DataLineWriter& w, const R& r) {
            w.Int(k);
            WriteItems(w, items, (r.*ports)[static_cast<std::size_t>(k)]);
        };
        v.push_back(std::move(kw));
        if (readOnly) break;  // read through the first entry; never written
    }
    return v;
}

// The usual record section over a keyword table built once.
template <class R>
DataSection TableSection(std::string word, Kind kind, RecordArray<R>& arr,
                         const std::vector<Keyword<R>>& (*table)()) {
    return RecordSection<R>(
        std::move(word), kind, arr,
        [&t = table()](DataItemReader& in, const std::string& key, R& r, DataReadContext& ctx) {
            return ReadKeyword(t, in, key, r, ctx);
        },
        [table](DataLineWriter& w, const std::string& section, int32_t i, const R& r) {
            WriteKeywords(table(), w, section, i, r);
        });
}

}  // namespace nolv
