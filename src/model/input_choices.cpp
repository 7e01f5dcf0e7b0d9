/*
 * Says which texts a run knows by name and how it reads a text that names none of them. The arrays
 * of names feed two tables, one for item fields and one for method settings, each built on its
 * first request and kept from then on. A caller finds a row by kind and field, or by key, and then
 * asks for the index of a text. Both paths match through IndexIn and differ in what a miss gives.
 * The rows reach records and settings through functions or pointers, so they show present values
 * without being rebuilt.
 */
#include "model/input_choices.h"

#include <array>

#include "model/comp_rec.h"
#include "model/feed_rec.h"
#include "model/fo_rec.h"
#include "model/globals.h"
#include "model/hx_rec.h"
#include "model/pump_rec.h"
#include "model/valve_rec.h"
#include "model/vessel_rec.h"
#include "platform/number_text.h"
#include "platform/text_upper.h"

namespace nolv {

namespace {

// The table rows hold spans onto these arrays, not copies, so the arrays must outlive the tables.
// Order counts as well: a row's fallback is an index, and putting another entry first changes what
// an unknown text is read as wherever that fallback is 0.
constexpr std::array<std::string_view, 4> kOrificeTypes = {"Orifice", "Quadrant", "Nozzle",
                                                           "Venturi"};
// Linear stays first because the valve row falls back to index 0.
constexpr std::array<std::string_view, 3> kValveCharacteristics = {"Linear", "Equal percentage",
                                                                   "Quick opening"};
constexpr std::array<std::string_view, 3> kValveTypes = {"Control", "Block", "Angle"};
constexpr std::array<std::string_view, 3> kPumpTypes = {"Centrifugal", "Sundyne", "Reciprocating"};
// The row falls back to index 1, so any text but exactly "Curve" is read as dPcalc.
constexpr std::array<std::string_view, 2> kShutOffBases = {"Curve", "dPcalc"};
constexpr std::array<std::string_view, 4> kCompTypes = {"Centrifugal", "Axial", "Reciprocating",
                                                        "Screw"};
constexpr std::array<std::string_view, 3> kExchangerTypes = {"S-T", "Heater", "AirCooler"};
constexpr std::array<std::string_view, 2> kExchangerSides = {"Tube", "Shell"};
constexpr std::array<std::string_view, 4> kVesselTypes = {"Vertical", "Horizontal", "Column",
                                                          "Tank"};
// Feeds and products share this list; a new entry reaches both.
constexpr std::array<std::string_view, 3> kFeedTypes = {"Pipe", "Tank", "Vessel"};
// A level density given, or the line's.
constexpr std::array<std::string_view, 2> kDensitySources = {"", "Line"};

// The index is cast to unsigned, so i must be 0 (the template) or above; a negative one would
// become a huge index.
template <class R>
R& Item(RecordArray<R>& v, int32_t i) {
    return v[static_cast<size_t>(i)];
}

// The index of the choice text names, as it stands or without surrounding blanks in any case;
// -1 for none.
int IndexIn(std::span<const std::string_view> choices, bool anyCase, std::string_view text) {
    // With anyCase, " nozzle " finds Nozzle at index 2 of the orifice types; without it, even a
    // trailing blank or a small first letter makes the text name none.
    if (anyCase) text = TrimBlanks(text);
    for (size_t k = 0; k < choices.size(); ++k)
        if (anyCase ? TrimmedUpperIs(text, UCase(choices[k])) : text == choices[k])
            return static_cast<int>(k);
    // This value equals kOwnChoice but here means only that nothing matched; ChoiceIndex replaces
    // it with the row's own fallback.
    return -1;
}

// The methods' choices, as the Options dialog lists them.
constexpr std::array<std::string_view, 3> kFittingMethods = {"EL", "Crane", "2K"};
constexpr std::array<std::string_view, 3> kGasMethods = {"Incompressible", "Isothermal",
                                                         "HEMOmega"};
constexpr std::array<std::string_view, 7> kTwoPhaseMethods = {
    "Homogeneous", "Dukler",  "Lockhart-Martinelli", "Chisholm", "Chenoweth-Martin",
    "Beggs-Brill", "HEMOmega"};
constexpr std::array<std::string_view, 5> kElevationDensities = {"Homogeneous", "Liquid",
                                                                 "Flanigan", "GPSA", "Hughmark"};
constexpr std::array<std::string_view, 2> kHoldUps = {"GPSA", "Hughmark"};
constexpr std::array<std::string_view, 5> kAccelerationMethods = {
    "None", "Log", "Homogeneous", "Hughmark", "Lockhart-Martinelli"};
constexpr std::array<std::string_view, 3> kSonicMethods = {"Adiabatic", "Isothermal", "HEMOmega"};
// OrificeMethodDen compares with "HEMOmega" and returns "Homogeneous" letter for letter, so a
// changed spelling here has to be changed there too.
constexpr std::array<std::string_view, 3> kOrificeDensities = {"SumOfArea", "Homogeneous",
                                                               "HEMOmega"};
constexpr std::array<std::string_view, 3> kValveDensities = {"SumOfCv", "Homogeneous", "HEMOmega"};
constexpr std::array<std::string_view, 2> kLiquidChokeMethods = {"2Phase", "FL"};
constexpr std::array<std::string_view, 4> kFlashMethods = {"None", "Nolv", "Hysys", "UniSim"};
constexpr std::array<std::string_view, 2> kKValueMethods = {"Antoine", "SRK"};
constexpr std::array<std::string_view, 3> kEnthalpyMethods = {"Ideal", "SRK", "WS97"};
constexpr std::array<std::string_view, 2> kHeatLossMethods = {"Direct", "NTU"};
// The outside simulator's property packages.
constexpr std::array<std::string_view, 23> kSimulatorPackages = {
    "Antoine",    "SRK",          "PengRob",    "SourSRK",  "SourPR",     "Amine",
    "AcidGasPkg", "AsmeSteamPkg", "Steam84Pkg", "LKP",      "CS",         "GSD",
    "KDSRK",      "ZJRK",         "PRSV",       "Wilson",   "Uniquac",    "CNull",
    "Nrtl",       "ExtNRTL",      "GenNRTL",    "BraunK10", "EssoTabular"};

}  // namespace

const std::vector<InputChoices>& InputChoiceFields() {
    // The rows are filled by position, in the member order of InputChoices. Each closing lambda
    // captures nothing, so it converts to a plain function pointer, and it looks the record up at
    // each call instead of keeping a reference from when the table was built.
    static const std::vector<InputChoices> rows = {
        // The models read the characteristic and the type as they stand; another text is a
        // linear control valve.
        {Kind::Valve, "characteristic", kValveCharacteristics, false, 0,
         [](int32_t i) -> std::string& { return Item(gValve, i).Type; }},
        {Kind::Valve, "type", kValveTypes, false, 0,
         [](int32_t i) -> std::string& { return Item(gValve, i).Type2; }},
        // A pump or compressor of another type gets a generic efficiency.
        {Kind::Pump, "type", kPumpTypes, false, kOwnChoice,
         [](int32_t i) -> std::string& { return Item(gPump, i).Type; }},
        {Kind::Pump, "shut-off basis", kShutOffBases, false, 1,
         [](int32_t i) -> std::string& { return Item(gPump, i).DPZMethod; }},
        {Kind::Comp, "type", kCompTypes, false, kOwnChoice,
         [](int32_t i) -> std::string& { return Item(gComp, i).Type; }},
        // The restriction models read the type in capitals; an orifice of no type has no
        // coefficient.
        {Kind::FO, "type", kOrificeTypes, true, kRefusedChoice,
         [](int32_t i) -> std::string& { return Item(gFO, i).Type; }},
        {Kind::HX, "type", kExchangerTypes, false, 0,
         [](int32_t i) -> std::string& { return Item(gHX, i).Type; }},
        {Kind::HX, "side", kExchangerSides, false, 0,
         [](int32_t i) -> std::string& { return Item(gHX, i).Side; }},
        {Kind::Vessel, "type", kVesselTypes, false, 0,
         [](int32_t i) -> std::string& { return Item(gVessel, i).Type; }},
        {Kind::Feed, "type", kFeedTypes, false, 0,
         [](int32_t i) -> std::string& { return Item(gFeed, i).Type; }},
        // Any text but the empty one takes the line's density.
        {Kind::Feed, "level density source", kDensitySources, false, 1,
         [](int32_t i) -> std::string& { return Item(gFeed, i).Level.DenSrc; }},
        {Kind::Prod, "type", kFeedTypes, false, 0,
         [](int32_t i) -> std::string& { return Item(gProd, i).Type; }},
        {Kind::Prod, "level density source", kDensitySources, false, 1,
         [](int32_t i) -> std::string& { return Item(gProd, i).Level.DenSrc; }},
    };
    return rows;
}

// The pointer leads into the static table, so it stays valid and the caller does not free it. The
// field must be spelled as in the row.
const InputChoices* FindChoices(Kind kind, std::string_view field) {
    for (const InputChoices& c : InputChoiceFields())
        if (c.kind == kind && c.field == field) return &c;
    return nullptr;
}

int ChoiceIndex(const InputChoices& c, std::string_view text) {
    const int k = IndexIn(c.choices, c.anyCase, text);
    // A miss takes the row's fallback: "Gate" as a valve type gives 0 (Control), "Screw" as a pump
    // type gives kOwnChoice, and "Plate" as an orifice type gives kRefusedChoice. Callers must
    // therefore check for a negative result before using it as an index.
    return k >= 0 ? k : c.other;
}

std::string ChoicesText(std::span<const std::string_view> choices) {
    std::string s;
    for (size_t k = 0; k < choices.size(); ++k) {
        // The separator goes before each entry but the first, and the last one gets "or": three
        // entries read "Control, Block or Angle", two read "Tube or Shell". One entry stands alone
        // and an empty list gives an empty text.
        if (k > 0) s += k + 1 == choices.size() ? " or " : ", ";
        s += choices[k];
    }
    return s;
}

std::string ChoiceBreachText(const InputChoices& c, std::string_view subject,
                             std::string_view text) {
    // The text is quoted as it was passed, blanks included, so that a stray blank which caused the
    // mismatch can be seen.
    return std::string(subject) + " is invalid (\"" + std::string(text) + "\"): its choices are " +
           ChoicesText(c.choices) + ".";
}

const std::vector<SettingChoices>& SettingChoiceFields() {
    // Each row keeps the address of its global setting, so a reader sees the value of the moment,
    // and the table may be built before the settings are filled.
    static const std::vector<SettingChoices> rows = {
        {"MethodFit", kFittingMethods, false, &MethodFit},
        {"MethodCompFlow", kGasMethods, false, &MethodCompFlow},
        {"MethodTwoPhaseFlow", kTwoPhaseMethods, false, &MethodTwoPhaseFlow},
        {"MethodDenElev", kElevationDensities, false, &MethodDenElev},
        {"MethodDuklerHoldUp", kHoldUps, false, &MethodDuklerHoldUp},
        {"MethoddPAccel", kAccelerationMethods, false, &MethoddPAccel},
        {"MethodVelSonic", kSonicMethods, false, &MethodVelSonic},
        {"MethodFlash", kFlashMethods, true, &MethodFlash},
        {"HysysMethod", kSimulatorPackages, false, &HysysMethod},
        {"MethodFlashK", kKValueMethods, true, &MethodFlashK},
        {"MethodFlashH", kEnthalpyMethods, true, &MethodFlashH},
        {"MethodQLoss", kHeatLossMethods, false, &MethodQLoss},
        {"MethodOrificeDen", kOrificeDensities, false, &MethodOrificeDen},
        {"MethodValveDen", kValveDensities, false, &MethodValveDen},
        {"MethodValveFlashLiq", kLiquidChokeMethods, false, &MethodValveFlashLiq},
    };
    return rows;
}

// Only settings chosen by name have a row: a numeric one such as "MaxIter" gives nullptr, which
// the caller has to test.
const SettingChoices* FindSettingChoices(std::string_view key) {
    for (const SettingChoices& c : SettingChoiceFields())
        if (c.key == key) return &c;
    return nullptr;
}

int SettingChoiceIndex(const SettingChoices& c, std::string_view text) {
    // Settings have no fallback, so a miss stays -1: "srk" for MethodFlashK gives 1, as that row
    // ignores case, while "crane" for MethodFit gives -1.
    return IndexIn(c.choices, c.anyCase, text);
}

}  // namespace nolv
