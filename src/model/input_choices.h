#pragma once
// The declared choices of the input texts a run reads by name, per item kind: the entries the
// dialogs list for them (and new items hold), how the run reads a text (as it stands, or
// without surrounding blanks in any case), and what it takes a text for that names none of
// them: one of the choices, a kind of its own (a machine's generic type), or nothing, which
// refuses the run. The run's input check (hydraulics/solver/input_bounds.h) refuses what a
// row refuses; a dialog's list shows the entry the run reads a stored text as.

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "model/kinds.h"

namespace nolv {

// InputChoices::other: the run reads a text that names no choice as a kind of its own, or
// refuses it.
inline constexpr int kOwnChoice = -1;
inline constexpr int kRefusedChoice = -2;

struct InputChoices {
    Kind kind = Kind::Pipe;
    std::string_view field;                     // as messages name it: "type"
    std::span<const std::string_view> choices;  // in the dialogs' order
    bool anyCase = false;  // read without surrounding blanks, in any case; else as it stands
    int other = 0;  // the choice a text naming none is read as; or kOwnChoice, kRefusedChoice
    std::string& (*text)(int32_t i) = nullptr;  // the field of item i (0 the template)
};

// Every declared field, in the kinds' order.
const std::vector<InputChoices>& InputChoiceFields();

// The row of a kind's field; nullptr for a field no row declares.
const InputChoices* FindChoices(Kind kind, std::string_view field);

// The choice the run reads text as: its index in choices, or kOwnChoice or kRefusedChoice
// (the row's other) for a text that names none.
int ChoiceIndex(const InputChoices& c, std::string_view text);

// What a refused text says after its subject ("Orifice FO1 type"): "<subject> is invalid
// ("<text>"): its choices are Orifice, Quadrant, Nozzle or Venturi.". The run adds "Error! ".
std::string ChoiceBreachText(const InputChoices& c, std::string_view subject,
                             std::string_view text);

// Choices as a sentence names them: "Orifice, Quadrant, Nozzle or Venturi".
std::string ChoicesText(std::span<const std::string_view> choices);

// A method setting the run reads by name: its key, as the settings file and its messages name
// it; its choices, in the Options dialog's order; whether the run reads it without surrounding
// blanks in any case (the flash, K-value and enthalpy methods) or as it stands; and the
// setting. A text the run reads as none of the choices runs a method nobody chose.
struct SettingChoices {
    std::string_view key;
    std::span<const std::string_view> choices;
    bool anyCase = false;
    std::string* setting = nullptr;
};

// Every method setting, in the settings file's order.
const std::vector<SettingChoices>& SettingChoiceFields();

// The row of the setting of that key ("MethodValveFlashLiq"), or null.
const SettingChoices* FindSettingChoices(std::string_view key);

// The choice the run reads text as, its index; -1 for a text that names none.
int SettingChoiceIndex(const SettingChoices& c, std::string_view text);

}  // namespace nolv
