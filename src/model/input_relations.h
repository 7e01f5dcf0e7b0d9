#pragma once
// The declared relations between input fields a run reads: bounds that no one field holds on
// its own (a roughness against half its line's bore, a pressure against the atmosphere's, a
// vessel nozzle against the level above it, the nozzles of a junction against each other).
// Each row gathers the values it relates for an item (and a case), says whether they agree,
// and words a breach; as with the domains (model/input_domain.h) a breach refuses the run or
// is warned, naming the item. The run's input check reads every row; a dialog that edits the
// field a breach is about (RelationField) is held to the same check on what it stores.

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "model/input_domain.h"

namespace nolv {

// The values one relation reads for an item, in the order its row names them; `tag` says
// which slot a value stands for where the relation reads a varying number of them (a
// junction's connected nozzles). Filled without allocating; only the first n are set.
struct RelationValues {
    static constexpr int32_t kMax = 24;
    std::array<double, kMax> v;
    std::array<int32_t, kMax> tag;
    int32_t n = 0;
    // How the dialog that asks shows the values of the field a breach is about (none: the
    // run's own words); the check sets them before it words a breach.
    const ShownLookup* shown = nullptr;
    std::string_view field;
    std::string_view slotName;

    void Add(double x, int32_t t = 0) {
        if (n >= kMax) return;
        v[static_cast<size_t>(n)] = x;
        tag[static_cast<size_t>(n)] = t;
        ++n;
    }
    double operator[](int32_t k) const { return v[static_cast<size_t>(k)]; }
};

struct InputRelation {
    Kind kind = Kind::Pipe;
    // What the row relates, and its values in order ("roughness; inside diameter").
    std::string_view name;
    std::string_view values;
    Crossing crossing = Crossing::Refuse;
    int32_t slotCount = 1;  // read per slot (a vessel's liquid outlets)
    bool perCase = false;
    Reader reader = Reader::Every;
    // The domain row whose value the relation bounds further, where it is one field's (a
    // pressure against the atmosphere's); its getter reads the value as the run takes it.
    const InputDomain* of = nullptr;
    // The field a breach is about, as a dialog's box edits it (its slots' name, "" for the
    // item's own field): the row of `of` where none is named.
    std::string_view field;
    std::string_view slotName;
    // The values of the item at `at`; false where it has none to relate.
    bool (*gather)(const InputRelation& r, const DomainAt& at, RelationValues& v) = nullptr;
    // True when the values agree.
    bool (*holds)(const RelationValues& v) = nullptr;
    // A breach, after the item's kind and number ("roughness is invalid (0.2): half the
    // inside diameter is 0.05."), for slot s and case c.
    std::string (*breach)(const InputRelation& r, const RelationValues& v, int32_t s,
                          int32_t c) = nullptr;
    // A second field of the item's own that the row relates (the critical pressure a
    // saturation pressure lies above), and the breach said of it ("critical pressure is
    // invalid (400): it lies below the saturation pressure, 500."): a dialog refuses that
    // field's box in these words where the user changed it and not the box of `field`.
    std::string_view otherField;
    std::string (*breachOther)(const InputRelation& r, const RelationValues& v, int32_t s,
                               int32_t c) = nullptr;
};

// Every declared relation, kind by kind in the kinds' order.
const std::vector<InputRelation>& InputRelations();

// The relations of a kind, or the one of that name.
std::vector<const InputRelation*> FindRelations(Kind kind, std::string_view name = {});

// The field a relation's breach is about, and its slots' name.
std::string_view RelationField(const InputRelation& r);
std::string_view RelationSlotName(const InputRelation& r);

// A breach as the run words it: "Error! " or "Warning! ", the subject ("Line L1"), the row's
// text.
std::string RelationBreachText(const InputRelation& r, std::string_view subject,
                               const RelationValues& v, int32_t s, int32_t c);

// The least temperature a line end that carries vapour may have: no substance is a vapour
// within a kelvin of absolute zero at any pressure a plant holds (C).
inline constexpr double kLeastVapourTemperature = kAbsoluteZero + 1;

}  // namespace nolv
