#pragma once
// Before a run: values that no input dialog accepts (a negative length, a liquid fraction
// outside 0..1, an elevation beyond +-100,000 m, a non-positive atmospheric pressure...) can
// still come from a project file, and some that a dialog takes leave a line without
// resistance or diameter (a length of 0 without fittings, a size the pipe database lacks); a
// run on them gives a meaningless result, so it is refused. Every item field is held to the
// declared domains and relations (model/input_domain.h, model/input_relations.h) and the
// declared choices of its texts (model/input_choices.h), and to nothing else; the settings
// to their declared rows (SettingDomains). After a case: a converged state whose pressures no
// plant holds is no solution either.

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "model/globals.h"
#include "model/input_domain.h"
#include "model/kinds.h"

namespace nolv {

// False when a value is out of its bounds: msg names the first such item, its number and the
// field (and the case of a per-case value), and the item is painted in ColourOnError. msg is
// left alone otherwise. A row a run does not read (a line's viscosities in a run with the
// balance, a phase the line does not carry) is not held. The declared settings the mode reads
// (SettingDomains) and, in modes 1 and 3, the run-case list are checked first.
// Values outside a declared domain or relation that warns are logged as warnings ("Warning!
// Pump P-1 efficiency of case 1 is outside ..."), and kept for the run's report in the run's
// context (InputWarnings); outside a run they are only logged.
bool CheckInputBounds(std::string& msg, int32_t mode = 1);

// The warnings of the last CheckInputBounds of the run the calling thread works for, in the
// order the run log has them; none after a refused check, none outside a run.
const std::vector<std::string>& InputWarnings();

// A breach of a declared domain or relation by one item, as the run's input check finds it.
struct ItemBreach {
    Crossing crossing = Crossing::Refuse;
    std::string_view field;     // the field it is about ("length", "relative pressure")
    std::string_view slotName;  // the name of the field's slots ("" for the item's own)
    int32_t slot = 1;
    // The run's words after the item: "length is invalid (0): ...", "efficiency of case 1
    // is outside its domain, ...".
    std::string text;
    // A relation's breach said of the other field it ties this one to
    // (InputRelation::otherField; "" none), for a dialog where only that field's box changed.
    std::string_view otherField = {};
    std::string otherText = {};
};

// Every breach of item `item` of a kind (0, the kind's template, too) in the given cases, by
// the declared choices, rows and relations of any run, as CheckInputBounds words them: each
// refused choice, then for each row or relation in table order, each slot once at the first
// case that breaches it. The records are read as they stand, the lines' inside diameters as a
// run reads them. For a dialog that holds what it stores to what a run takes; shown words the
// values and bounds as its boxes show them.
std::vector<ItemBreach> ItemInputBreaches(Kind kind, int32_t item, std::span<const int32_t> cases,
                                          const ShownLookup& shown = {});

// After a converged case: false when a pressure of an item or a line is beyond kMaxPressure
// either way (or not a number); msg names the first such item and the item is painted in
// ColourOnError. A check valve that a forced reverse flow holds shut is named before the
// pressures its drop throws out.
bool CheckSolvedPressures(std::string& msg);

// The scan of a solved state that stops at its first breach: Fail keeps the first message
// ("Error! " and its text) in msg and paints that item in ColourOnError.
struct FirstBreach {
    std::string& msg;
    bool failed = false;

    template <class R>
    void Fail(R& item, const std::string& text) {
        if (failed) return;
        msg = "Error! " + text;
        item.Color = ColourOnError;
        failed = true;
    }
};

}  // namespace nolv
