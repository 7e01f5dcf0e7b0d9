#pragma once
// The declared domain of the numeric inputs a run reads, per item kind: the bounds of each and
// what crossing them means. A value no plant can hold (a negative resistance, a Cp/Cv below 1,
// a rating point without flow) refuses the run; one a plant can hold but the correlations were
// not made for (an efficiency the pump model clamps, a reducer without a cone) is run with a
// warning naming the item, the field and the value. The run's input check and the dialogs
// that edit these fields read the same rows, so the two cannot disagree.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "model/project.h"

namespace nolv {

enum class Crossing { Refuse, Warn };

struct InputDomain {
    Kind kind;
    std::string_view field;  // as the messages name it
    double lo;
    bool loIn;  // lo itself is inside
    double hi;
    bool hiIn;
    Crossing crossing;
    // For a warning: what the run takes instead of a value below, and above, the bounds
    // ("" the value as it stands).
    std::string_view takenBelow;
    std::string_view takenAbove;
    // One value per fitting row (named "fitting <row> <field>"), or per case of the run.
    int32_t rowCount = 1;
    bool perCase = false;
    // The value the run reads of item i (slot s) in case c; none where it reads none (an
    // empty entry, a curve code, a rating field without a rating point).
    std::optional<double> (*get)(int32_t i, int32_t s, int32_t c) = nullptr;
    // Puts v in place as a project file would carry it (every case); a value a text field
    // cannot carry (NaN, Inf) is written as the file would spell it.
    void (*set)(int32_t i, int32_t s, double v) = nullptr;
    // Read from the project in a hydraulics run only; the balance works it out otherwise.
    bool hydraulicsOnly = false;
    // Read in a run with the balance only (the heat a line loses).
    bool balanceOnly = false;
    // What a slot of a row-wise field is called in messages ("fitting 3 K").
    std::string_view slotName = "fitting";
};

// The densest liquid a plant holds is mercury's, about 13,600 kg/m3 (liquid metals at their
// melting points stay below 21,000): a liquid density above this is no liquid's.
inline constexpr double kMaxLiquidDensity = 25000;
inline constexpr double kAbsoluteZero = -273.15;  // C

// Every declared domain, kind by kind in the kinds' order. A field may have two rows: the
// bound that refuses first, then the narrower one that warns; or one for each run that reads
// it (a line's ambient temperature), or for each side (a vessel's nozzles).
const std::vector<InputDomain>& InputDomains();

// True when v lies inside the row's bounds.
bool InsideDomain(const InputDomain& d, double v);

// The bounds as the messages say them: "0 or above", "above 0 and up to 1", "0 to 180".
std::string DomainText(const InputDomain& d);

// The field as a message names it for slot s: "K", or "fitting 3 K" for a fitting row.
std::string DomainFieldName(const InputDomain& d, int32_t s);

// For a dialog: "" when the typed text is blank, not one number (the dialog's own number
// check answers that), or inside every refusing row of the kind's field; otherwise the
// message that refuses it. The rows a dialog checks have bounds of 0, 1 and angles, the same
// in every unit.
std::string DomainInputMessage(Kind kind, std::string_view field, std::string_view text);
// The same for a value read already: "" when it lies inside every refusing row.
std::string DomainValueMessage(Kind kind, std::string_view field, double v);

}  // namespace nolv
