/*
 * Moves settings between the program's variables and the [Defaults] section of ini files, driven
 * by tables that pair a key name with a conversion and a pointer to the variable. Reading goes
 * from ReadIni or ReadRunSettings through ReadKeys and Fetch to Store, which checks a value before
 * it replaces the variable's; what is refused goes to Faults, as a message box or an entry in the
 * caller's list. WriteIni reads the existing file, sets one group's keys in it and writes it back,
 * so the keys of other groups stay.
 */
#include "model/settings.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <optional>
#include <string_view>
#include <variant>
#include <vector>

#include "model/globals.h"
#include "model/input_choices.h"
#include "platform/file_io.h"
#include "platform/host.h"
#include "platform/ini_file.h"
#include "platform/number_text.h"
#include "platform/rt_error.h"
#include "platform/text_upper.h"
#include "shared/files.h"
#include "shared/model_step.h"
#include "shared/rtf_text.h"
#include "shared/run_log.h"
#include "shared/units.h"

namespace nolv {

namespace {

// The groups share this one section; a group is a choice of keys, not a section of its own.
constexpr std::string_view kSection = "Defaults";
constexpr const char* kReadFailed = "Error! Reading ini file failed.";
constexpr const char* kWriteFailed = "Writing ini file failed!";

// How a value text becomes its target. Every number is read by one rule (SettingsNumber): the
// whole value one number, as a number typed into a dialog is. Integer and Long targets are
// 32-bit in memory; Integer (flags included) keeps the 16-bit range of the stored setting,
// halves going to the even neighbour; Count is an Integer that must be whole (the iteration
// limit). UnitSet, Unit and Choice are texts held to their vocabulary: the name of a unit set,
// the name of a unit of the custom set, a method's choice (SettingChoiceFields).
enum class Conv { Text, Real, Single, Integer, Long, Count, UnitSet, Unit, Choice };

using Target = std::variant<std::string*, double*, float*, int32_t*>;

// The conversion and the pointer type must agree: double for Real, float for Single, int32_t for
// Integer, Long and Count, and a string for the others. A mismatch compiles, but std::get then
// throws when the key is read or written.
struct Key {
    const char* name;
    Conv conv;
    Target target;
};

// The 45 view flags in their one order (read and written alike).
const std::vector<std::pair<const char*, int32_t*>>& ViewFlags() {
    // ViewFlagValues and SetViewFlagValues pair values with flags by position, so moving an entry
    // changes the meaning of a list taken in the older order.
    static const std::vector<std::pair<const char*, int32_t*>> flags = {
        {"ViewTempIn", &ViewTempIn},
        {"ViewTempOut", &ViewTempOut},
        {"ViewPresIn", &ViewPresIn},
        {"ViewPresOut", &ViewPresOut},
        {"ViewLFIn", &ViewLFIn},
        {"ViewLFOut", &ViewLFOut},
        {"ViewTotDen", &ViewTotDen},
        {"ViewTotVisc", &ViewTotVisc},
        {"ViewLiqDen", &ViewLiqDen},
        {"ViewLiqVisc", &ViewLiqVisc},
        {"ViewVapDen", &ViewVapDen},
        {"ViewVapMw", &ViewVapMw},
        {"ViewVapVisc", &ViewVapVisc},
        {"ViewVapZ", &ViewVapZ},
        {"ViewVapK", &ViewVapK},
        {"ViewPipeDia", &ViewPipeDia},
        {"ViewPipeSch", &ViewPipeSch},
        {"ViewPipeLen", &ViewPipeLen},
        {"ViewPipeK", &ViewPipeK},
        {"ViewPipeLD", &ViewPipeLD},
        {"ViewPipeE", &ViewPipeE},
        {"ViewPipeSF", &ViewPipeSF},
        {"ViewPipeElev", &ViewPipeElev},
        {"ViewFlow", &ViewFlow},
        {"ViewLiqVolFlow", &ViewLiqVolFlow},
        {"ViewVapVolFlow", &ViewVapVolFlow},
        {"ViewVelIn", &ViewVelIn},
        {"ViewVelOut", &ViewVelOut},
        {"ViewVelAvg", &ViewVelAvg},
        {"ViewdPL", &ViewdPL},
        {"ViewPres", &ViewPres},
        {"ViewElev", &ViewElev},
        {"ViewdP", &ViewdP},
        {"ViewNPSH", &ViewNPSH},
        {"ViewCv", &ViewCv},
        {"ViewBeta", &ViewBeta},
        {"ViewRegimes", &ViewRegimes},
        {"ViewLock", &ViewLock},
        {"ViewFT", &ViewFT},
        {"ViewRefLine", &ViewRefLine},
        {"ViewRe", &ViewRe},
        {"ViewdPperm", &ViewdPperm},
        {"ViewOmega", &ViewOmega},
        {"ViewLevel", &ViewLevel},
        {"ViewDuty", &ViewDuty},
    };
    return flags;
}

// Read and written by the same group name, "files", and kept out of EveryKeys, so reading the
// other settings leaves the folders alone.
std::vector<Key> FilesKeys() {
    return {{"gDirIni", Conv::Text, &gDirIni},
            {"gDirData", Conv::Text, &gDirData},
            {"gDirLib", Conv::Text, &gDirLib}};
}

// The custom unit names from length to entropy, in the order both groups keep them.
void AddCustomUnitKeys(std::vector<Key>& k) {
    // The molar flow, HW, SW, U and Cond units are missing here because the two callers add them
    // in different orders.
    k.insert(k.end(), {
                          {"CustUnitsLen", Conv::Unit, &CustUnitsLen},
                          {"CustUnitsPres", Conv::Unit, &CustUnitsPres},
                          {"CustUnitsHead", Conv::Unit, &CustUnitsHead},
                          {"CustUnitsFlow", Conv::Unit, &CustUnitsFlow},
                          {"CustUnitsFlowVol", Conv::Unit, &CustUnitsFlowVol},
                          {"CustUnitsFlowVap", Conv::Unit, &CustUnitsFlowVap},
                          {"CustUnitsFlowVapStd", Conv::Unit, &CustUnitsFlowVapStd},
                          {"CustUnitsID", Conv::Unit, &CustUnitsID},
                          {"CustUnitsDen", Conv::Unit, &CustUnitsDen},
                          {"CustUnitsTemp", Conv::Unit, &CustUnitsTemp},
                          {"CustUnitsVel", Conv::Unit, &CustUnitsVel},
                          {"CustUnitsdPL", Conv::Unit, &CustUnitsdPL},
                          {"CustUnitsPower", Conv::Unit, &CustUnitsPower},
                          {"CustUnitsH", Conv::Unit, &CustUnitsH},
                          {"CustUnitsS", Conv::Unit, &CustUnitsS},
                      });
}

std::vector<Key> EveryKeys() {
    // ReadKeys follows this order, so faults are reported in it too. The pointers lead to the
    // variables themselves, and a value takes effect as soon as its key is read.
    std::vector<Key> k = {
        {"Units", Conv::UnitSet, &Units},
        {"MaxIter", Conv::Count, &MaxIter},
        {"soserror", Conv::Real, &soserror},
        {"Patm", Conv::Real, &Patm},
        {"DrawSize", Conv::Text, &gDrawPage.Size},
        {"DrawMargin", Conv::Single, &gDrawPage.Margin},
        {"RptPaperSize", Conv::Text, &RptPaperSize},
        {"RptPaperMargin", Conv::Integer, &RptPaperMargin},
        {"RptFontSize", Conv::Integer, &RptFontSize},
        {"PrinterDrawWidth", Conv::Integer, &PrinterDrawWidth},
        {"MethodFit", Conv::Choice, &MethodFit},
        {"MethodfT", Conv::Integer, &MethodfT},
        {"MethodCompFlow", Conv::Choice, &MethodCompFlow},
        {"MethodTwoPhaseFlow", Conv::Choice, &MethodTwoPhaseFlow},
        {"MethodDenElev", Conv::Choice, &MethodDenElev},
        {"MethodDuklerHoldUp", Conv::Choice, &MethodDuklerHoldUp},
        {"MethodDuklerF", Conv::Integer, &MethodDuklerF},
        {"MethoddPAccel", Conv::Choice, &MethoddPAccel},
        {"MethodVelSonic", Conv::Choice, &MethodVelSonic},
        {"gHydrDamp", Conv::Real, &gHydrDamp},
        {"MethodFlash", Conv::Choice, &MethodFlash},
        {"FlashResume", Conv::Integer, &FlashResume},
        {"Flash3Phase", Conv::Integer, &Flash3Phase},
        {"gXYDamp", Conv::Real, &gXYDamp},
        {"PPPMethod", Conv::Integer, &PPPMethod},
        {"HysysMethod", Conv::Choice, &HysysMethod},
        {"HysysView", Conv::Integer, &HysysView},
    };
    AddCustomUnitKeys(k);
    k.insert(k.end(), {
                          {"ColourOnStart", Conv::Long, &ColourOnStart},
                          {"ColourOnEdit", Conv::Long, &ColourOnEdit},
                          {"ColourOnError", Conv::Long, &ColourOnError},
                          {"MethodFlashK", Conv::Choice, &MethodFlashK},
                          {"MethodFlashH", Conv::Choice, &MethodFlashH},
                          {"MethodQLoss", Conv::Choice, &MethodQLoss},
                          {"MethodOrificeDen", Conv::Choice, &MethodOrificeDen},
                          {"MethodValveDen", Conv::Choice, &MethodValveDen},
                          {"MethodValveFlashLiq", Conv::Choice, &MethodValveFlashLiq},
                          {"CustUnitsHW", Conv::Unit, &CustUnitsHW},
                          {"CustUnitsSW", Conv::Unit, &CustUnitsSW},
                          {"CustUnitsFlowMol", Conv::Unit, &CustUnitsFlowMol},
                          {"CustUnitsU", Conv::Unit, &CustUnitsU},
                          {"CustUnitsCond", Conv::Unit, &CustUnitsCond},
                          {"iCaseShow", Conv::Integer, &iCaseShow},
                      });
    // The flags come from the same list that the "view" group writes, so a flag added there is
    // both read and written.
    for (const auto& [name, flag] : ViewFlags()) k.push_back({name, Conv::Integer, flag});
    k.push_back({"gIncludeKE", Conv::Integer, &gIncludeKE});
    return k;
}

// The group's keys for the writer; the conversion names the type's text form.
std::vector<Key> SaveKeys() {
    // Choices are listed as Text here because ValueText writes both alike. These keys are for
    // writing alone: read through this table, a choice would be stored without being held to its
    // vocabulary. Units, page and view settings are written by their own groups.
    return {
        {"Patm", Conv::Real, &Patm},
        {"MaxIter", Conv::Integer, &MaxIter},
        {"soserror", Conv::Real, &soserror},
        {"MethodFit", Conv::Text, &MethodFit},
        {"MethodfT", Conv::Integer, &MethodfT},
        {"MethodCompFlow", Conv::Text, &MethodCompFlow},
        {"MethodTwoPhaseFlow", Conv::Text, &MethodTwoPhaseFlow},
        {"MethodDenElev", Conv::Text, &MethodDenElev},
        {"MethodDuklerHoldUp", Conv::Text, &MethodDuklerHoldUp},
        {"MethodDuklerF", Conv::Integer, &MethodDuklerF},
        {"MethoddPAccel", Conv::Text, &MethoddPAccel},
        {"MethodVelSonic", Conv::Text, &MethodVelSonic},
        {"gHydrDamp", Conv::Real, &gHydrDamp},
        {"MethodFlash", Conv::Text, &MethodFlash},
        {"FlashResume", Conv::Integer, &FlashResume},
        {"gXYDamp", Conv::Real, &gXYDamp},
        {"Flash3Phase", Conv::Integer, &Flash3Phase},
        {"MethodFlashK", Conv::Text, &MethodFlashK},
        {"MethodFlashH", Conv::Text, &MethodFlashH},
        {"MethodQLoss", Conv::Text, &MethodQLoss},
        {"MethodOrificeDen", Conv::Text, &MethodOrificeDen},
        {"MethodValveDen", Conv::Text, &MethodValveDen},
        {"MethodValveFlashLiq", Conv::Text, &MethodValveFlashLiq},
        {"HysysMethod", Conv::Text, &HysysMethod},
        {"HysysView", Conv::Integer, &HysysView},
        {"ColourOnStart", Conv::Long, &ColourOnStart},
        {"ColourOnEdit", Conv::Long, &ColourOnEdit},
        {"ColourOnError", Conv::Long, &ColourOnError},
        {"iCaseShow", Conv::Integer, &iCaseShow},
        {"PrinterDrawWidth", Conv::Integer, &PrinterDrawWidth},
        {"gIncludeKE", Conv::Integer, &gIncludeKE},
    };
}

std::vector<Key> CustomKeys() {
    // The unit set is written along with the custom units, so the choice of "Custom" and the units
    // it refers to reach the file together.
    std::vector<Key> k = {{"Units", Conv::UnitSet, &Units}};
    AddCustomUnitKeys(k);
    k.insert(k.end(), {
                          {"CustUnitsFlowMol", Conv::Unit, &CustUnitsFlowMol},
                          {"CustUnitsHW", Conv::Unit, &CustUnitsHW},
                          {"CustUnitsSW", Conv::Unit, &CustUnitsSW},
                          {"CustUnitsU", Conv::Unit, &CustUnitsU},
                          {"CustUnitsCond", Conv::Unit, &CustUnitsCond},
                      });
    return k;
}

std::vector<Key> DrawSizeKeys() {
    // The same five keys stand in EveryKeys, which is what reads them back.
    return {
        {"DrawSize", Conv::Text, &gDrawPage.Size},
        {"DrawMargin", Conv::Single, &gDrawPage.Margin},
        {"RptPaperSize", Conv::Text, &RptPaperSize},
        {"RptPaperMargin", Conv::Integer, &RptPaperMargin},
        {"RptFontSize", Conv::Integer, &RptFontSize},
    };
}

std::vector<Key> ViewKeys() {
    std::vector<Key> k;
    // An Integer conversion for each flag, as in EveryKeys, keeps the written form readable by it.
    for (const auto& [name, flag] : ViewFlags()) k.push_back({name, Conv::Integer, flag});
    return k;
}

// ---- reading

// The one reading of a settings number, the typed numbers' (ParseTypedNumber): the whole value
// one number, blanks around it, "." the decimal point and "," only where it groups thousands.
// "" with the number in v, else why the value is none.
std::string SettingsNumber(const std::string& value, double& v) {
    if (ParseTypedNumber(value, v)) return {};
    // The number read from here on is thrown away: the value has already been refused, and these
    // calls just find the most fitting reason.
    double lead = 0;
    // Asked first, so that a word is named as such and not by whatever fault the file reading
    // gives for it.
    if (HoldsWordNotNumber(value)) return std::string(NumberFaultText(NumberFault::Word));
    if (const NumberFault f = ReadFileNumber(value, lead); f != NumberFault::None)
        return std::string(NumberFaultText(f));
    // Reached when neither test above names a cause, though the text still did not parse as one
    // number.
    return "not one number as a whole";
}

// The quantity whose custom unit the target holds.
const UnitQtyInfo& CustomQuantity(const std::string* target) {
    // The match is by address, not by content, since two quantities may hold the same unit name.
    for (const UnitQtyInfo& q : UnitQtyTable())
        if (&CustUnits(q.qty) == target) return q;
    // A Unit key whose target is none of the custom units is an error in the key tables, not in
    // the file.
    Raise(kErrInvalidCall);
}

// A unit of the quantity: its metric or British unit, or one the units dialog offers.
bool IsUnitOf(const UnitQtyInfo& q, std::string_view name) {
    // Names are compared exactly, case included. The metric and British units count even where the
    // dialog does not offer them.
    if (name == q.metric || name == q.british) return true;
    for (int i = 0; i < q.nOffered; ++i)
        if (name == q.offered[static_cast<size_t>(i)]) return true;
    return false;
}

constexpr const char kOutOfRange[] = "a number out of range";

// Converts and stores one present value. "" when stored, else why it was not (the target then
// keeps what it had).
std::string Store(const Key& k, const std::string& value) {
    // Text conversions finish inside this switch. The numeric ones leave it by default and share
    // the parsing below.
    switch (k.conv) {
        case Conv::Text:
            *std::get<std::string*>(k.target) = value;
            return {};
        case Conv::UnitSet:
            // Names compare exactly, as the unit set is chosen by them.
            if (value != "Metric" && value != "British" && value != "Custom")
                return "no unit set (Metric, British or Custom)";
            *std::get<std::string*>(k.target) = value;
            return {};
        case Conv::Choice: {
            // As the run reads it, kept in the spelling of its choice.
            const SettingChoices* c = FindSettingChoices(k.name);
            // A Choice key needs an entry of the same name among the setting choices; a missing
            // one is a programming error and raises, where a bad value merely returns a reason.
            if (c == nullptr) Raise(kErrInvalidCall);
            const int i = SettingChoiceIndex(*c, value);
            if (i < 0) return "not one of its choices, " + ChoicesText(c->choices);
            *std::get<std::string*>(k.target) = std::string(c->choices[static_cast<size_t>(i)]);
            return {};
        }
        case Conv::Unit: {
            std::string* target = std::get<std::string*>(k.target);
            // The pointer tells which quantity the key belongs to, so the table needs no separate
            // field for it.
            const UnitQtyInfo& q = CustomQuantity(target);
            // An older name of the US gallon.
            const std::string name = q.qty == UnitQty::FlowVol && value == "gpm" ? "USGPM" : value;
            // Checked before the assignment, so a refused name leaves the old unit. For volume
            // flow "gpm" has become "USGPM" by now; for another quantity it is tested as written.
            if (!IsUnitOf(q, name)) return "no unit of its quantity";
            *target = name;
            return {};
        }
        default:
            break;
    }
    double v = 0;
    // Parsing comes before the target is touched, so text that is no number leaves it as it was.
    if (std::string why = SettingsNumber(value, v); !why.empty()) return why;
    // The narrowing conversions run inside this step, with kOutOfRange handed in as the reason for
    // one that fails. A failing CInt, CLng or CSng ends the statement before its assignment, so
    // the target keeps its value.
    return ModelStepValue(kQuietStep, std::string(kOutOfRange), [&]() -> std::string {
        switch (k.conv) {
            case Conv::Real:
                *std::get<double*>(k.target) = v;
                break;
            case Conv::Single:
                *std::get<float*>(k.target) = CSng(v);
                break;
            case Conv::Count:
                // CInt would round a fraction: 2.5 would quietly become 2. An iteration limit of
                // 2.5 is refused instead, while an Integer key accepts it.
                if (v != std::floor(v)) return "not a whole number";
                *std::get<int32_t*>(k.target) = CInt(v);
                break;
            case Conv::Integer:
                *std::get<int32_t*>(k.target) = CInt(v);
                break;
            // Colours use this conversion because an Integer ends at 32767, and colour values go
            // beyond that.
            case Conv::Long:
                *std::get<int32_t*>(k.target) = CLng(v);
                break;
            default:
                break;
        }
        return {};
    });
}

// An empty value counts as a missing key.
std::optional<std::string> Fetch(const IniFile& ini, const char* key) {
    std::optional<std::string> v = ini.Get(kSection, key);
    // A line such as "Patm=" therefore leaves the variable alone, and an empty text in the file
    // does not clear a text setting.
    if (v && v->empty()) return std::nullopt;
    return v;
}

// What one reading could not take: said at once in a message box (one a value: several keys
// may fail in one reading), or gathered for the caller.
class Faults {
  public:
    // The list is borrowed from the caller and must outlive this object. A null list selects
    // message boxes.
    Faults(std::string file, std::vector<SettingsFault>* gathered)
        : file_(std::move(file)), gathered_(gathered) {}
    void Value(const char* key, const std::string& value, std::string why) {
        if (gathered_) {
            // The value is gathered in full; SettingsFaultText shortens it when it makes the text.
            gathered_->push_back({file_, key, value, std::move(why)});
            return;
        }
        host().MsgBox(std::string(kReadFailed) + "\r\n" + key + " = " +
                          std::string(Utf8Head(value, 127)) + " (" + file_ + ")",
                      MsgButtons::OK);
    }
    // A fault of the whole file is gathered with an empty key, by which SettingsFaultText tells it
    // from the fault of one value.
    void File(const std::string& why) {
        if (gathered_) {
            gathered_->push_back({file_, {}, {}, why});
            return;
        }
        host().MsgBox(std::string(kReadFailed) + "\r\n" + file_ + ": " + why, MsgButtons::OK);
    }

  private:
    std::string file_;
    std::vector<SettingsFault>* gathered_;
};

void ReadKeys(const IniFile& ini, const std::vector<Key>& keys, Faults& faults) {
    // A missing key leaves its variable as it was, and a refused value does not stop the keys
    // after it.
    for (const Key& k : keys) {
        const std::optional<std::string> v = Fetch(ini, k.name);
        if (!v) continue;
        if (std::string why = Store(k, *v); !why.empty()) faults.Value(k.name, *v, std::move(why));
    }
}

// The main window's state and placement: an absent key sets its fixed value; a value that
// does not convert, or that the window refuses, leaves what the window had.
void ReadWindow(const IniFile& ini, Faults& faults) {
    WindowPlacement p;
    // Starts from the window's present placement, so that a refused value has something to fall
    // back on. Without a window the defaults of WindowPlacement serve.
    if (std::optional<WindowPlacement> cur = host().GetWindowPlacement()) p = *cur;

    if (std::optional<std::string> v = Fetch(ini, "Window")) {
        const Key state{"Window", Conv::Integer, &p.state};
        // Store checks just that the value is a number in range, and has already written it when
        // the state is tested. For "Window=5" p.state is 5 by then and must be put back.
        const int32_t was = p.state;
        std::string why = Store(state, *v);
        if (why.empty() && (p.state < 0 || p.state > 2)) why = "no window state (0, 1 or 2)";
        if (!why.empty()) {
            p.state = was;
            faults.Value("Window", *v, std::move(why));
        }
    } else {
        p.state = 0;
    }

    // The member pointer lets one loop read the four bounds, each with its own fixed value for an
    // absent key.
    struct Bound {
        const char* key;
        float WindowPlacement::*field;
        float absent;
        bool size;  // a window refuses a negative size
    } bounds[] = {
        {"Top", &WindowPlacement::top, 250, false},
        {"Left", &WindowPlacement::left, 250, false},
        {"Width", &WindowPlacement::width, 7000, true},
        {"Height", &WindowPlacement::height, 5000, true},
    };
    p.saved = false;
    for (const Bound& b : bounds) {
        std::optional<std::string> v = Fetch(ini, b.key);
        if (!v) {
            p.*b.field = b.absent;
            continue;
        }
        // Set as soon as one of the four keys is present, even if its value is then refused.
        p.saved = true;
        // The value is converted into a copy, so a refusal needs no undoing: "Width=-100" converts
        // but is refused as a size, and p keeps its width. "Top=-100" is accepted.
        float f = p.*b.field;
        std::string why = Store({b.key, Conv::Single, &f}, *v);
        if (why.empty() && b.size && f < 0) why = "a negative size";
        if (why.empty()) {
            p.*b.field = f;
        } else {
            faults.Value(b.key, *v, std::move(why));
        }
    }
    // The window gets the result in one call, after the state and the four bounds are settled.
    host().SetWindowPlacement(p);
}

// ---- writing

// Settings are single-line texts; a line break would split the file's line.
std::string OneLine(std::string s) {
    // Each character is replaced on its own, so a carriage return with a line feed becomes two
    // spaces. The setting in memory is untouched, as s is a copy.
    for (char& c : s)
        if (c == '\r' || c == '\n') c = ' ';
    return s;
}

// The text form of a variable by its type.
std::string ValueText(const Key& k) {
    // Values are written as they stand, with no check against units or choices; that check is made
    // when they are read. The three whole-number conversions differ in reading alone, since they
    // share one type in memory.
    switch (k.conv) {
        case Conv::Text:
        case Conv::UnitSet:
        case Conv::Unit:
        case Conv::Choice:
            return OneLine(*std::get<std::string*>(k.target));
        case Conv::Real:
            return GeneralText(*std::get<double*>(k.target), 15, false);
        case Conv::Single:
            return GeneralText(*std::get<float*>(k.target), 7, false);
        case Conv::Integer:
        case Conv::Long:
        case Conv::Count:
            return IntText(*std::get<int32_t*>(k.target));
    }
    return {};
}

void WriteKeys(IniFile& ini, const std::vector<Key>& keys) {
    for (const Key& k : keys) {
        // The catch sits inside the loop, so a key that fails is reported and the rest are still
        // set. Changes stay in ini until WriteIni calls Write.
        try {
            ini.Set(kSection, k.name, ValueText(k));
        } catch (const RtError&) {
            host().MsgBox(kWriteFailed, MsgButtons::OK);
        }
    }
}

// False when there is no main window to save.
bool WriteWindow(IniFile& ini) {
    std::optional<WindowPlacement> p = host().GetWindowPlacement();
    if (!p) return false;
    // The state is set in each case, while the bounds below are set just for state 0. Closing with
    // state 2 writes "Window" and leaves the file's Top, Left, Width and Height as they were.
    ini.Set(kSection, "Window", IntText(p->state));
    if (p->state != 0) return true;  // keep the placement of the last close in the normal state
    const std::pair<const char*, float> bounds[] = {
        {"Top", p->top}, {"Left", p->left}, {"Width", p->width}, {"Height", p->height}};
    for (const auto& [key, value] : bounds) {
        try {
            ini.Set(kSection, key, GeneralText(value, 7, false));
        } catch (const RtError&) {
            host().MsgBox(kWriteFailed, MsgButtons::OK);
        }
    }
    return true;
}

}  // namespace

void ReadIni(const std::string& fileName, const std::string& group,
             std::vector<SettingsFault>* faults) {
    // An unknown group returns before the file is opened, so it reports no fault.
    if (group != "files" && group != "once" && group != "every") return;
    const IniFile ini = IniFile::Read(fileName);
    Faults said(fileName, faults);
    // Reading goes on after this fault: for "once", ReadWindow still has to give the window its
    // fixed values for the keys it does not find.
    if (!ini.ok()) said.File(ini.Why());
    if (group == "files") {
        ReadKeys(ini, FilesKeys(), said);
    } else if (group == "once") {
        ReadWindow(ini, said);
    } else {
        ReadKeys(ini, EveryKeys(), said);
    }
}

void ReadRunSettings(const std::string& fileName, std::vector<SettingsFault>* faults) {
    const IniFile ini = IniFile::Read(fileName);
    Faults said(fileName, faults);
    if (!ini.ok()) {
        said.File(ini.Why());
        // Unlike ReadIni, stops at a file that cannot be read, leaving the settings as they were.
        return;
    }
    // Without this test a file lacking the section would pass without a word, as absent keys are
    // skipped, and the run would go on with the settings already in memory.
    if (ini.Keys(kSection).empty()) {
        said.File(
            "no key of a section [Defaults] can be read in it (settings files are "
            "Windows-1252 or UTF-8 text)");
        return;
    }
    ReadKeys(ini, EveryKeys(), said);
}

std::vector<std::string> UnknownSettingsKeys(const std::string& fileName) {
    const IniFile ini = IniFile::Read(fileName);
    // The window's keys are named here because ReadWindow handles them without a key table.
    // Together with EveryKeys and FilesKeys they cover the names that WriteIni's groups write.
    std::vector<std::string> known = {"Window", "Top", "Left", "Width", "Height"};
    for (const std::vector<Key>& keys : {EveryKeys(), FilesKeys()})
        for (const Key& k : keys) known.emplace_back(k.name);
    for (std::string& k : known) k = UCase(k);
    std::vector<std::string> unknown;
    // An unreadable file gives an empty list, so an empty result does not show that the file could
    // be read.
    if (!ini.ok()) return unknown;
    // Keys compare as the file's reading compares them: without regard to case.
    for (const std::string& key : ini.Keys(kSection))
        if (std::find(known.begin(), known.end(), UCase(key)) == known.end())
            unknown.push_back(key);
    return unknown;
}

std::string SettingsFaultText(const SettingsFault& f) {
    // An empty key marks a fault of the file as a whole. Otherwise the text runs like "a.ini:
    // MaxIter = 2.5: not a whole number", with a long value cut by Utf8Head.
    if (f.key.empty()) return f.file + ": " + f.why;
    return f.file + ": " + f.key + " = " + std::string(Utf8Head(f.value, 127)) + ": " + f.why;
}

std::vector<int32_t> ViewFlagValues() {
    std::vector<int32_t> values;
    // The values follow the order of ViewFlags without their names, ready to be given back to
    // SetViewFlagValues.
    for (const auto& [name, flag] : ViewFlags()) values.push_back(*flag);
    return values;
}

void SetViewFlagValues(const std::vector<int32_t>& values) {
    const auto& flags = ViewFlags();
    // Stops at the shorter of the two lists: with 40 values the last 5 flags keep theirs, and
    // values beyond the flags are ignored. The values are stored without a check.
    for (size_t i = 0; i < flags.size() && i < values.size(); ++i) *flags[i].second = values[i];
}

bool IsEverySetting(const void* target) {
    // Built once and kept, which works because the keys hold addresses of variables that stay in
    // place. The addresses are compared, so target must point to the variable itself, not to a
    // copy.
    static const std::vector<Key> keys = EveryKeys();
    for (const Key& k : keys)
        if (std::visit([](auto* p) { return static_cast<const void*>(p); }, k.target) == target)
            return true;
    return false;
}

void WriteIni(const std::string& folder, const std::string& fileName, const std::string& group) {
    // The folder has to exist before it can be held open on the next statement.
    MakeFolder(folder);
    // The file is read and replaced in the one folder opened here, wherever its path leads
    // meanwhile.
    const HeldFolder held(folder, false);
    // Joined without a separator, so folder must end with one.
    const std::string path = folder + fileName;
    static const char* const groups[] = {"exit", "view", "save", "custom", "drawsize", "files"};
    bool known = false;
    for (const char* g : groups) known = known || group == g;
    // Past this test the group is one of the six, which lets the last else below stand for
    // "files".
    if (!known) return;

    // Starting from the file's present content is what keeps the keys this group does not set.
    IniFile ini = IniFile::Read(path);
    // A file that exists but cannot be read is not overwritten: its other keys would be lost.
    if (!ini.ok()) {
        host().MsgBox(kWriteFailed, MsgButtons::OK);
        return;
    }
    if (group == "exit") {
        // With no main window there is nothing to save, and the file is left unwritten.
        if (!WriteWindow(ini)) return;
    } else if (group == "view") {
        WriteKeys(ini, ViewKeys());
    } else if (group == "save") {
        WriteKeys(ini, SaveKeys());
    } else if (group == "custom") {
        WriteKeys(ini, CustomKeys());
    } else if (group == "drawsize") {
        WriteKeys(ini, DrawSizeKeys());
    } else {
        WriteKeys(ini, FilesKeys());
    }
    // The single point where the file changes; until here the group's keys were set in memory
    // alone.
    if (!ini.Write(path)) host().MsgBox(kWriteFailed, MsgButtons::OK);
}

}  // namespace nolv
