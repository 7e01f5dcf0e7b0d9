#include "model/settings.h"

#include <cstdint>
#include <cstring>
#include <optional>
#include <string_view>
#include <variant>
#include <vector>

#include "model/globals.h"
#include "platform/file_io.h"
#include "platform/host.h"
#include "platform/ini_file.h"
#include "platform/number_text.h"
#include "platform/rt_error.h"
#include "shared/files.h"
#include "shared/rtf_text.h"
#include "shared/run_log.h"
#include "shared/units.h"

namespace nolv {

namespace {

constexpr std::string_view kSection = "Defaults";
constexpr const char* kReadFailed = "Error! Reading ini file failed.";
constexpr const char* kWriteFailed = "Writing ini file failed!";

// How a value text becomes its target. Integer, Long and Flag targets are 32-bit in memory;
// Integer and Flag keep the 16-bit range of the stored setting. UnitSet and Unit are texts
// held to their vocabulary: the name of a unit set, the name of a unit of the custom set.
// Strict and StrictReal take a value only when the whole of it is a number: the settings of
// the iteration, where a value read as its leading number ("abc" as 0) would change the run
// without a word.
enum class Conv { Text, Real, Single, Integer, Long, Strict, StrictReal, UnitSet, Unit };

using Target = std::variant<std::string*, double*, float*, int32_t*>;

struct Key {
    const char* name;
    Conv conv;
    Target target;
};

// The 45 view flags in their one order (read and written alike).
const std::vector<std::pair<const char*, int32_t*>>& ViewFlags() {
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

std::vector<Key> FilesKeys() {
    return {{"gDirIni", Conv::Text, &gDirIni},
            {"gDirData", Conv::Text, &gDirData},
            {"gDirLib", Conv::Text, &gDirLib}};
}

// The custom unit names from length to entropy, in the order both groups keep them.
void AddCustomUnitKeys(std::vector<Key>& k) {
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
    std::vector<Key> k = {
        {"Units", Conv::UnitSet, &Units},
        {"MaxIter", Conv::Strict, &MaxIter},
        {"soserror", Conv::StrictReal, &soserror},
        {"Patm", Conv::Real, &Patm},
        {"DrawSize", Conv::Text, &gDrawPage.Size},
        {"DrawMargin", Conv::Single, &gDrawPage.Margin},
        {"RptPaperSize", Conv::Text, &RptPaperSize},
        {"RptPaperMargin", Conv::Integer, &RptPaperMargin},
        {"RptFontSize", Conv::Integer, &RptFontSize},
        {"PrinterDrawWidth", Conv::Integer, &PrinterDrawWidth},
        {"MethodFit", Conv::Text, &MethodFit},
        {"MethodfT", Conv::Strict, &MethodfT},
        {"MethodCompFlow", Conv::Text, &MethodCompFlow},
        {"MethodTwoPhaseFlow", Conv::Text, &MethodTwoPhaseFlow},
        {"MethodDenElev", Conv::Text, &MethodDenElev},
        {"MethodDuklerHoldUp", Conv::Text, &MethodDuklerHoldUp},
        {"MethodDuklerF", Conv::Strict, &MethodDuklerF},
        {"MethoddPAccel", Conv::Text, &MethoddPAccel},
        {"MethodVelSonic", Conv::Text, &MethodVelSonic},
        {"gHydrDamp", Conv::StrictReal, &gHydrDamp},
        {"MethodFlash", Conv::Text, &MethodFlash},
        {"FlashResume", Conv::Strict, &FlashResume},
        {"Flash3Phase", Conv::Strict, &Flash3Phase},
        {"gXYDamp", Conv::Real, &gXYDamp},
        {"PPPMethod", Conv::Strict, &PPPMethod},
        {"HysysMethod", Conv::Text, &HysysMethod},
        {"HysysView", Conv::Strict, &HysysView},
    };
    AddCustomUnitKeys(k);
    k.insert(k.end(), {
                          {"ColourOnStart", Conv::Long, &ColourOnStart},
                          {"ColourOnEdit", Conv::Long, &ColourOnEdit},
                          {"ColourOnError", Conv::Long, &ColourOnError},
                          {"MethodFlashK", Conv::Text, &MethodFlashK},
                          {"MethodFlashH", Conv::Text, &MethodFlashH},
                          {"MethodQLoss", Conv::Text, &MethodQLoss},
                          {"MethodOrificeDen", Conv::Text, &MethodOrificeDen},
                          {"MethodValveDen", Conv::Text, &MethodValveDen},
                          {"MethodValveFlashLiq", Conv::Text, &MethodValveFlashLiq},
                          {"CustUnitsHW", Conv::Unit, &CustUnitsHW},
                          {"CustUnitsSW", Conv::Unit, &CustUnitsSW},
                          {"CustUnitsFlowMol", Conv::Unit, &CustUnitsFlowMol},
                          {"CustUnitsU", Conv::Unit, &CustUnitsU},
                          {"CustUnitsCond", Conv::Unit, &CustUnitsCond},
                          {"iCaseShow", Conv::Strict, &iCaseShow},
                      });
    for (const auto& [name, flag] : ViewFlags()) k.push_back({name, Conv::Integer, flag});
    k.push_back({"gIncludeKE", Conv::Integer, &gIncludeKE});
    return k;
}

// The group's keys for the writer; the conversion names the type's text form.
std::vector<Key> SaveKeys() {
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
    for (const auto& [name, flag] : ViewFlags()) k.push_back({name, Conv::Integer, flag});
    return k;
}

// ---- reading

// The number the whole value holds (blanks around it allowed); RtError 13 when it holds
// anything else, 6 when it does not fit a 16-bit Integer.
int32_t StrictInteger(const std::string& value) {
    double v = 0;
    if (!ParseNumber(value, v)) Raise(kErrTypeMismatch);
    return CInt(v);
}

// Texts that other programs write for a number that is none: "nan", "nan(0x1)", "inf",
// "Infinity" (any case, signed) and "1.#IND", "-1.#INF", "1.#QNAN". The leading-number reader
// would take them for 0 or 1.
bool NonNumberText(std::string_view v) {
    const size_t i = v.find_first_not_of(" \t+-");
    if (i == std::string_view::npos) return false;
    const std::string_view word = v.substr(i, 3);
    auto is = [&word](std::string_view w) {
        if (word.size() != w.size()) return false;
        for (size_t k = 0; k < w.size(); ++k)
            if ((word[k] | 0x20) != w[k]) return false;
        return true;
    };
    if (is("nan") || is("inf")) return true;
    const size_t j = v.find_first_not_of(" \t+-0123456789.", i);
    return j != std::string_view::npos && v[j] == '#';
}

// The quantity whose custom unit the target holds.
const UnitQtyInfo& CustomQuantity(const std::string* target) {
    for (const UnitQtyInfo& q : UnitQtyTable())
        if (&CustUnits(q.qty) == target) return q;
    Raise(kErrInvalidCall);
}

// A unit of the quantity: its metric or British unit, or one the units dialog offers.
bool IsUnitOf(const UnitQtyInfo& q, std::string_view name) {
    if (name == q.metric || name == q.british) return true;
    for (int i = 0; i < q.nOffered; ++i)
        if (name == q.offered[static_cast<size_t>(i)]) return true;
    return false;
}

// Converts and stores one present value; RtError on a value that does not convert (the
// target then keeps what it had).
void Store(const Key& k, const std::string& value) {
    if (k.conv != Conv::Text && k.conv != Conv::UnitSet && k.conv != Conv::Unit &&
        NonNumberText(value))
        Raise(kErrTypeMismatch);
    switch (k.conv) {
        case Conv::Text:
            *std::get<std::string*>(k.target) = value;
            break;
        case Conv::UnitSet:
            // Names compare exactly, as the unit set is chosen by them.
            if (value != "Metric" && value != "British" && value != "Custom")
                Raise(kErrInvalidCall);
            *std::get<std::string*>(k.target) = value;
            break;
        case Conv::Unit: {
            std::string* target = std::get<std::string*>(k.target);
            const UnitQtyInfo& q = CustomQuantity(target);
            // An older name of the US gallon.
            const std::string name = q.qty == UnitQty::FlowVol && value == "gpm" ? "USGPM" : value;
            if (!IsUnitOf(q, name)) Raise(kErrInvalidCall);
            *target = name;
            break;
        }
        case Conv::Real:
            *std::get<double*>(k.target) = Val(value);
            break;
        case Conv::Single:
            *std::get<float*>(k.target) = CSng(Val(value));
            break;
        case Conv::Integer:
            *std::get<int32_t*>(k.target) = CInt(Val(value));
            break;
        case Conv::Long:
            *std::get<int32_t*>(k.target) = CLng(Val(value));
            break;
        case Conv::Strict:
            *std::get<int32_t*>(k.target) = StrictInteger(value);
            break;
        case Conv::StrictReal: {
            double v = 0;
            if (!ParseNumber(value, v)) Raise(kErrTypeMismatch);
            *std::get<double*>(k.target) = v;
            break;
        }
    }
}

// An empty value counts as a missing key.
std::optional<std::string> Fetch(const IniFile& ini, const char* key) {
    std::optional<std::string> v = ini.Get(kSection, key);
    if (v && v->empty()) return std::nullopt;
    return v;
}

// A value that does not convert, named with its key and file (several keys may fail in one
// reading).
void ReadFailed(const std::string& file, const char* key, const std::string& value) {
    // As much as a value holds.
    host().MsgBox(std::string(kReadFailed) + "\r\n" + key + " = " +
                      std::string(Utf8Head(value, 127)) + " (" + file + ")",
                  MsgButtons::OK);
}

void ReadKeys(const std::string& file, const IniFile& ini, const std::vector<Key>& keys) {
    for (const Key& k : keys) {
        const std::optional<std::string> v = Fetch(ini, k.name);
        if (!v) continue;
        try {
            Store(k, *v);
        } catch (const RtError&) {
            ReadFailed(file, k.name, *v);
        }
    }
}

// The main window's state and placement: an absent key sets its fixed value; a value that
// does not convert, or that the window refuses, leaves what the window had.
void ReadWindow(const std::string& file, const IniFile& ini) {
    WindowPlacement p;
    if (std::optional<WindowPlacement> cur = host().GetWindowPlacement()) p = *cur;

    if (std::optional<std::string> v = Fetch(ini, "Window")) {
        try {
            const int32_t state = CInt(Val(*v));
            if (state < 0 || state > 2) Raise(kErrInvalidCall);
            p.state = state;
        } catch (const RtError&) {
            ReadFailed(file, "Window", *v);
        }
    } else {
        p.state = 0;
    }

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
        p.saved = true;
        try {
            const float f = CSng(Val(*v));
            if (b.size && f < 0) Raise(kErrInvalidCall);
            p.*b.field = f;
        } catch (const RtError&) {
            ReadFailed(file, b.key, *v);
        }
    }
    host().SetWindowPlacement(p);
}

// ---- writing

// Settings are single-line texts; a line break would split the file's line.
std::string OneLine(std::string s) {
    for (char& c : s)
        if (c == '\r' || c == '\n') c = ' ';
    return s;
}

// The text form of a variable by its type.
std::string ValueText(const Key& k) {
    switch (k.conv) {
        case Conv::Text:
        case Conv::UnitSet:
        case Conv::Unit:
            return OneLine(*std::get<std::string*>(k.target));
        case Conv::Real:
        case Conv::StrictReal:
            return GeneralText(*std::get<double*>(k.target), 15, false);
        case Conv::Single:
            return GeneralText(*std::get<float*>(k.target), 7, false);
        case Conv::Integer:
        case Conv::Long:
        case Conv::Strict:
            return IntText(*std::get<int32_t*>(k.target));
    }
    return {};
}

void WriteKeys(IniFile& ini, const std::vector<Key>& keys) {
    for (const Key& k : keys) {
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

void ReadIni(const std::string& fileName, const std::string& group) {
    if (group != "files" && group != "once" && group != "every") return;
    const IniFile ini = IniFile::Read(fileName);
    if (!ini.ok())
        host().MsgBox(
            std::string(kReadFailed) + "\r\n" + fileName + ": " + std::strerror(ini.error()),
            MsgButtons::OK);
    if (group == "files") {
        ReadKeys(fileName, ini, FilesKeys());
    } else if (group == "once") {
        ReadWindow(fileName, ini);
    } else {
        ReadKeys(fileName, ini, EveryKeys());
    }
}

std::vector<int32_t> ViewFlagValues() {
    std::vector<int32_t> values;
    for (const auto& [name, flag] : ViewFlags()) values.push_back(*flag);
    return values;
}

void SetViewFlagValues(const std::vector<int32_t>& values) {
    const auto& flags = ViewFlags();
    for (size_t i = 0; i < flags.size() && i < values.size(); ++i) *flags[i].second = values[i];
}

bool IsEverySetting(const void* target) {
    static const std::vector<Key> keys = EveryKeys();
    for (const Key& k : keys)
        if (std::visit([](auto* p) { return static_cast<const void*>(p); }, k.target) == target)
            return true;
    return false;
}

void WriteIni(const std::string& folder, const std::string& fileName, const std::string& group) {
    MakeFolder(folder);
    // The file is read and replaced in the one folder opened here, wherever its path leads
    // meanwhile.
    const HeldFolder held(folder, false);
    const std::string path = folder + fileName;
    static const char* const groups[] = {"exit", "view", "save", "custom", "drawsize", "files"};
    bool known = false;
    for (const char* g : groups) known = known || group == g;
    if (!known) return;

    IniFile ini = IniFile::Read(path);
    // A file that exists but cannot be read is not overwritten: its other keys would be lost.
    if (!ini.ok()) {
        host().MsgBox(kWriteFailed, MsgButtons::OK);
        return;
    }
    if (group == "exit") {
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
    if (!ini.Write(path)) host().MsgBox(kWriteFailed, MsgButtons::OK);
}

}  // namespace nolv
