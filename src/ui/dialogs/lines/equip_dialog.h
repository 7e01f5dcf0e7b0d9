#pragma once
// The one mechanism behind every equipment input dialog. A dialog declares a table of its unit
// groups, a table of its value boxes and an ordered list of its OK checks; this base turns them
// into Load (internal units written, then the display unit selected, which converts), unit
// switching, hints, the per-case double-click, the greying of a pressure trio, the check chain
// and an OK that stores into a copy of the record and commits it only when every store worked.
// A box that shows its record's value as it loaded it (or as a unit switch re-expressed it)
// stores nothing: the record keeps its value as it was, not as the box shows it.
// What is particular to one dialog (a size lookup, a visibility rule) stays in that dialog.

#include <QDialog>
#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>
#include <cstdint>
#include <functional>
#include <initializer_list>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "model/input_choices.h"
#include "model/input_domain.h"
#include "platform/number_text.h"
#include "shared/input_check.h"
#include "ui/shared/loaded_state.h"

class QComboBox;
class QGridLayout;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QVBoxLayout;

namespace nolv {

// How a box holds its value.
enum class FieldKind {
    Text,      // plain text, stored trimmed (number, name)
    CaseText,  // per-case text: ";"-entries, numbers or code letters, converted entry by entry
    Single,    // one number; empty stores the field's empty value
    NumText,   // one number kept as a text input; empty stores "" (the system calculates it)
    Calc,      // a result, shown only
};

// A unit combo and how the boxes it governs are re-expressed.
struct UnitGroupSpec {
    QString combo;             // objectName of the combo, "cboUnitsPres"
    QStringList units;         // its entries, in order
    std::string internalUnit;  // unit of the stored values ("kPag", "m", "t/h")
    // The display unit Load selects (read at Load: UnitsPres, UnitsLen ...).
    std::function<std::string()> displayUnit;
    // Factor of a unit; UnitFactor unless the group needs a basis (volume flows).
    std::function<double(const std::string&)> factor;
    // Every member passes through the per-case conversion, single values too.
    bool allAsCaseText = false;
    // Runs after a switch with the chosen unit (a note in the help label, say).
    std::function<void(const std::string&)> afterSwitch;
    // Labels (by objectName) beside boxes of the group on a page without its combo: each
    // shows the unit the group's boxes are in, from Load on.
    QStringList unitLabels = {};
    // Labels beside a difference of the group's quantity (a pressure drop), naming the unit
    // a difference is in ("psi" for "psig", UnitsAbs).
    QStringList differenceLabels = {};
};

// The standard unit groups: gauge pressures ("barg" .. "psig", internal "kPag", shown in
// UnitsPres) and elevations ("ft", "m", internal "m", shown in UnitsLen).
UnitGroupSpec PressureGroup(bool allAsCaseText);
UnitGroupSpec ElevationGroup(bool allAsCaseText);
// Mass flows ("kg/h" .. "klb/d", internal "t/h", shown in UnitsFlow) and densities ("kg/m3",
// "lb/ft3", internal "kg/m3", shown in UnitsDen).
UnitGroupSpec FlowGroup();
UnitGroupSpec DensityGroup();

// The "Notes" group (named boxName) with its multi-line box txtNotes, added to a page's layout.
QPlainTextEdit* AddNotesBox(QWidget* page, QVBoxLayout* layout,
                            const QString& boxName = "fraNotes");
// A page named name holding only the notes group (its box returned through notes).
QWidget* NotesPage(const QString& name, QPlainTextEdit** notes);

// Replaces a combo's entries (signals held) and leaves it without a selection.
void FillCombo(QComboBox* combo, const QStringList& items);

// A declared field of model/input_domain.h that a box edits: the kind, the field, its slots'
// name ("" for the item's own field) and the slot (0: each slot of that name).
struct DeclaredField {
    Kind kind = Kind::Pipe;
    std::string_view field;
    std::string_view slotName;
    int32_t slot = 0;
};

// One value box of the dialog.
struct FieldSpec {
    QString name;  // objectName of the box
    FieldKind kind = FieldKind::Text;
    QString group;       // unit combo of the box; empty when it has no unit
    std::string format;  // number pattern of a Single or Calc box after a unit switch
    std::function<std::string()> load;                  // the record's value, internal units
    std::function<void(const std::string&)> storeText;  // Text, CaseText, NumText
    std::function<void(double)> storeNumber;            // Single (internal units)
    double emptyValue = 0;                              // what an empty Single stores
    QString hint;              // text for lblHelp while the box has the focus
    bool keepHint = false;     // leaving the box keeps the hint
    bool caseGrid = true;      // a CaseText box: a double-click opens the case-input grid
    bool emptiesHelp = false;  // without a hint: entering and leaving empty lblHelp
    // The declared fields the box edits. OK holds the record as stored to the run's input
    // check: a breach of one of them refuses the box in the run's words, or, where the run
    // only warns, asks whether to keep it.
    std::vector<DeclaredField> declared;

    // This row, editing a declared field too (a box that stores one value into the slots of
    // two names names both).
    FieldSpec Of(Kind itemKind, std::string_view field, std::string_view slotName = {},
                 int32_t slot = 0) const {
        FieldSpec f = *this;
        f.declared.push_back({itemKind, field, slotName, slot});
        return f;
    }
    // This row, its values shown as ShownIn (model/input_domain.h) gives them (a box loaded by
    // hand).
    FieldSpec In(const std::string& recordUnit, std::function<std::string()> shownUnit,
                 const std::string& pattern) const;
    // A combo of a declared text's choices (model/input_choices.h), a Text field.
    const InputChoices* choices = nullptr;
    // How the box shows the values of its declared fields that the record holds in `unit`,
    // where its unit group does not tell (a box loaded by hand, a grid of several
    // quantities): a refusal says the value and the bounds so. None: the group's way.
    std::function<std::optional<ShownValues>(std::string_view unit)> shownAs;
};

// The rows of a dialog's table. load gives the record's value in internal units; store
// receives the value to keep (internal units), written into the dialog's copy of the record.
FieldSpec TextField(const QString& name, std::function<std::string()> load,
                    std::function<void(const std::string&)> store, const QString& hint = {});
FieldSpec CaseField(const QString& name, const QString& group, std::function<std::string()> load,
                    std::function<void(const std::string&)> store, const QString& hint = {});
// A box of a field the run reads one value from for every case, its text's first entry: held
// as a per-case text is (a file may give several entries, which OK then says of in the run's
// words; "N" gives none), but without the case-input grid.
FieldSpec OneValueField(const QString& name, const QString& group,
                        std::function<std::string()> load,
                        std::function<void(const std::string&)> store, const QString& hint = {});
FieldSpec SingleField(const QString& name, const QString& group, const std::string& format,
                      std::function<std::string()> load, std::function<void(double)> store,
                      double emptyValue, const QString& hint = {});
FieldSpec NumTextField(const QString& name, const QString& group, const std::string& format,
                       std::function<std::string()> load,
                       std::function<void(const std::string&)> store, const QString& hint = {});
FieldSpec CalcField(const QString& name, const QString& group, const std::string& format,
                    std::function<std::string()> load);
// A control that only has a hint (a combo, say); it loads and stores by hand.
FieldSpec HintField(const QString& name, const QString& hint);
// A combo of the declared choices of the kind's text field: it lists them and shows the one
// the run reads the record's text as (none for a text the run reads as no choice); it stores
// the entry chosen.
FieldSpec ChoiceField(const QString& name, Kind kind, std::string_view field,
                      std::function<std::string()> load,
                      std::function<void(const std::string&)> store, const QString& hint = {});

// The drop, outlet and inlet pressure boxes of a record with DP, Pout and Pin (per-case inputs,
// results shown in full), in the order cboUnitsPres converts them, each box before its result.
template <class RecFn, class MineFn>
std::vector<FieldSpec> PressureFields(RecFn rec, MineFn mine, const QString& dpHint,
                                      const QString& outHint, const QString& inHint) {
    using R = std::remove_cvref_t<decltype(rec())>;
    std::vector<FieldSpec> f;
    auto add = [&](const QString& box, const QString& calc, auto m, const QString& hint) {
        f.push_back(CaseField(
            box, "cboUnitsPres", [rec, m] { return (rec().*m).Input; },
            [mine, m](const std::string& s) { (mine().*m).Input = s; }, hint));
        f.push_back(CalcField(calc, "cboUnitsPres", {}, [rec, m] {
            return PlainText(static_cast<double>((rec().*m).Calc));
        }));
    };
    add("txtPresdPInput", "lblPresdPCalc", &R::DP, dpHint);
    add("txtPresOutInput", "lblPresOutCalc", &R::Pout, outHint);
    add("txtPresInInput", "lblPresInCalc", &R::Pin, inHint);
    return f;
}

// The rating rows of a record of a kind with RatDP (text; empty: no rating), RatFlow and
// RatDen, each the kind's declared field.
template <class RecFn, class MineFn>
std::vector<FieldSpec> RatingFields(Kind kind, RecFn rec, MineFn mine, const QString& dpHint) {
    const std::string fmt = "###,###,###,##0.0########";
    return {
        NumTextField(
            "txtRatingdP", "cboUnitsPres", {}, [rec] { return rec().RatDP; },
            [mine](const std::string& s) { mine().RatDP = s; }, dpHint)
            .Of(kind, "rated dP"),
        SingleField(
            "txtRatingFlow", "cboUnitsFlow", fmt,
            [rec] { return PlainText(static_cast<double>(rec().RatFlow)); },
            [mine](double v) { mine().RatFlow = v; }, 1.0)
            .Of(kind, "rated flow"),
        SingleField(
            "txtRatingDen", "cboUnitsDen", fmt,
            [rec] { return PlainText(static_cast<double>(rec().RatDen)); },
            [mine](double v) { mine().RatDen = v; }, 1000.0)
            .Of(kind, "rated density"),
    };
}

// Marks the row of box `name` in a table (one made by a group's maker, say) as editing a
// declared field, as FieldSpec::Of does.
void DeclareField(std::vector<FieldSpec>& f, const QString& name, Kind kind, std::string_view field,
                  std::string_view slotName = {}, int32_t slot = 0);

// A table given as single rows and groups of rows (PressureFields), flattened in order.
inline void AppendFields(std::vector<FieldSpec>& f, FieldSpec row) {
    f.push_back(std::move(row));
}
inline void AppendFields(std::vector<FieldSpec>& f, std::vector<FieldSpec> rows) {
    for (FieldSpec& row : rows) f.push_back(std::move(row));
}
template <class... Parts>
std::vector<FieldSpec> Fields(Parts... parts) {
    std::vector<FieldSpec> f;
    (AppendFields(f, std::move(parts)), ...);
    return f;
}

// The number and description boxes of a record: loaded from rec(), the record edited, and
// stored into mine(), the dialog's working copy.
template <class RecFn, class MineFn>
FieldSpec NumberField(RecFn rec, MineFn mine) {
    return TextField(
        "txtNumber", [rec] { return rec().Number; },
        [mine](const std::string& s) { mine().Number = s; });
}
template <class RecFn, class MineFn>
FieldSpec NameField(RecFn rec, MineFn mine) {
    return TextField(
        "txtName", [rec] { return rec().Name; }, [mine](const std::string& s) { mine().Name = s; });
}

// The elevation box of a record with Elev (cboUnitsElev, empty stores 0); entering and leaving
// it empties lblHelp.
template <class RecFn, class MineFn>
FieldSpec ElevationField(RecFn rec, MineFn mine) {
    FieldSpec f = SingleField(
        "txtElevation", "cboUnitsElev", "###,###,###,##0.0########",
        [rec] { return PlainText(static_cast<double>(rec().Elev)); },
        [mine](double v) { mine().Elev = v; }, 0);
    f.emptiesHelp = true;
    return f;
}

// The drop, outlet and inlet results of a record whose pressures are never specified, in the
// order cboUnitsPres converts them, shown by format after a switch.
template <class RecFn>
std::vector<FieldSpec> CalcPressureFields(RecFn rec, const std::string& format) {
    using R = std::remove_cvref_t<decltype(rec())>;
    std::vector<FieldSpec> f;
    auto add = [&](const QString& calc, auto m) {
        f.push_back(CalcField(calc, "cboUnitsPres", format, [rec, m] {
            return PlainText(static_cast<double>((rec().*m).Calc));
        }));
    };
    add("lblPresdPCalc", &R::DP);
    add("lblPresOutCalc", &R::Pout);
    add("lblPresInCalc", &R::Pin);
    return f;
}

// One OK check: its message, empty when the input passes. The checks are a list of their own
// because a dialog's order interleaves box checks with rules of its own.
struct CheckSpec {
    CheckSpec(std::function<std::string()> t, bool label = false,  // NOLINT: table rows
              QString boxName = {})
        : test(std::move(t)), labelOnly(label), box(std::move(boxName)) {}
    std::function<std::string()> test;
    bool labelOnly = false;  // message in lblHelp only, no message box
    QString box;             // the box the check is about, named in its message box
};

// A stored number text shown by a number pattern, as every figure shows (BoxFigure): six
// significant digits in the pattern's form, in powers of ten where the pattern cannot hold
// them (0.00002 as "2E-05", not "0.0"). A text that is no number stays as it is. OK stores
// a box only when it was changed, so a value shown shorter stays as it was kept.
std::string PatternText(const std::string& text, const std::string& pattern);
std::string PatternText(double value, const std::string& pattern);

// A box's text for a field kept as a whole number from lo to hi: blank, or one number that
// rounds (halves to even) into lo..hi. The refusal's message, else "".
std::string WholeNumberMessage(const std::string& text, int64_t lo, int64_t hi);

class EquipDialog : public QDialog {
    Q_OBJECT
  public:
    // index: the record edited (0 the kind's template); helpPage: the page F1 opens.
    EquipDialog(int index, const char* helpPage, QWidget* parent = nullptr);

    int Index() const { return index_; }
    // The unit in which the boxes of a combo are shown now.
    std::string ShownUnit(const QString& combo) const;
    // Text of a box, label or combo by objectName; setting a combo selects the equal entry.
    QString BoxText(const QString& name) const;
    void SetBoxText(const QString& name, const QString& text);
    // Writes a calculated text into a result label: empty while the records hold no current
    // run's results (ResultsShown), as a calculated box of the table is.
    void ShowResult(const QString& name, const QString& text);
    QLabel* HelpLabel() const { return lblHelp_; }
    void SetHelp(const QString& text);
    // lblIndex: "Index N", then " - " and the connected lines joined by "/" when there are any.
    void ShowIndex(std::initializer_list<int> lines = {});
    // ShowIndex, then the number and description boxes loaded from the record.
    void ShowIndexAndName(std::initializer_list<int> lines = {});

    // Controls made by name (objectName set): a value box, a selection-only combo (typing picks
    // an entry by its start, ComboTypeAhead), a result label (grey, framed, "0.0"), a row
    // caption.
    static QLineEdit* MakeBox(const QString& name, QWidget* parent = nullptr);
    static QComboBox* MakeCombo(const QString& name, QWidget* parent = nullptr);
    static QLabel* MakeCalc(const QString& name, QWidget* parent = nullptr);
    static QLabel* MakeCaption(const QString& text, QWidget* parent = nullptr);

    // Rows a dialog adds to one group of a page (the grid, the group box).
    using GroupRows = std::function<void(QGridLayout* grid, QWidget* group)>;
    // One group of a page: its title, its objectName and what it holds.
    struct PageGroup {
        QString title;
        QString name;
        GroupRows rows;
    };
    // The groups one under the other in layout v of parent.
    static void AddGroups(QWidget* parent, QVBoxLayout* v, const std::vector<PageGroup>& groups);
    // A page named name with its groups one under the other and its free space below them;
    // given notes, the "Notes" group (fraNotes) takes the free space, its box returned there.
    static QWidget* GroupsPage(const QString& name, const std::vector<PageGroup>& groups,
                               QPlainTextEdit** notes = nullptr);
    // A row of a group's grid: the caption in column 0, then the value box named box (MakeBox)
    // in column 1 and the result named calc (MakeCalc) in column 2, each where named.
    static void AddRow(QGridLayout* grid, QWidget* parent, int row, const QString& caption,
                       const QString& box, const QString& calc = {});
    // A row of a group's grid: the caption in column 0 and the combo named name (MakeCombo) in
    // column 1, returned.
    static QComboBox* AddComboRow(QGridLayout* grid, QWidget* parent, int row,
                                  const QString& caption, const QString& name);
    // Captions over the columns of a grid's row, from column col on.
    static void AddHeads(QGridLayout* grid, QWidget* parent, int row, int col,
                         const QStringList& heads);
    // An empty label named name that the dialog writes (a unit, a note).
    static QLabel* MakeLabel(const QString& name, QWidget* parent);

    // The dialog's table of boxes, as declared.
    const std::vector<FieldSpec>& FieldTable() const { return fields_; }

    // Loads (or loads again) every box from the record.
    void Load();
    // The control shows other than the record's value as it was loaded (NoteLoaded): only
    // then does OK store it. A control never noted counts as changed.
    bool Changed(const QString& name) const;
    // Notes that the control shows its record's value now: a dialog notes a control it loads
    // by hand, or re-expresses unchanged in another unit.
    void NoteLoaded(const QString& name);
    // The notes box (txtNotes): LoadNotes shows the record's notes, noted as loaded;
    // StoreNotes writes the box's text into notes only when it was changed.
    void LoadNotes(const std::string& notes);
    void StoreNotes(std::string& notes) const;
    // The OK sequence: checks, store into a copy, commit, close. True when it closed.
    bool TryOK();

  protected:
    // Particular to each dialog.
    virtual void LoadSequence() = 0;       // the Load steps in the dialog's order
    virtual void BeginStore() = 0;         // copy the record into the working copy
    virtual void StoreExtra() {}           // stores the table does not cover, in order
    virtual void Commit(bool colour) = 0;  // write the copy back (colour: ColourOnEdit)
    virtual QString StoreErrorPrefix() const { return "Error in OK = "; }
    // After the stores passed the run's check: asks about a value the copy keeps otherwise
    // than it was typed (a count typed 1.5, kept as 2); false when the user goes back to
    // change it.
    virtual bool StoredAsTyped() { return true; }
    // Unit-switch failures also in a message box (the line dialog).
    virtual bool BoxOnUnitFailure() const { return false; }

    // Building blocks for the dialogs.
    void SetGroups(std::vector<UnitGroupSpec> groups);
    void SetFields(std::vector<FieldSpec> fields);
    void SetChecks(std::vector<CheckSpec> checks);
    // Fills every unit combo (signals held) and starts each shown unit at the internal one.
    void FillUnitCombos();
    // Writes the group's boxes from the record and selects its display unit.
    void LoadGroup(const QString& combo);
    // Selects the entry equal to unit (none when absent); a change converts the group.
    void SelectUnit(const QString& combo, const std::string& unit);
    // Writes one box from the record, noted as loaded (NoteLoaded). A result (FieldKind::Calc)
    // in a unit group or with a pattern shows as CalcShown gives it; any other result as its
    // load gives it.
    void LoadField(const QString& name);
    // A result box's text in `unit` of its group ("" the group's internal unit): the record's
    // value converted, in the box's pattern (a per-case text's where it has none) to six
    // significant digits; a text that is no number as the record gives it.
    std::string CalcShown(const FieldSpec& f, const std::string& unit) const;
    // Hints, per-case double-clicks and focus wiring of every declared box.
    void WireFields();
    // The three boxes whose third is greyed while the other two hold text.
    void SetGreyTrio(const QStringList& boxes);
    void ApplyGreying();
    // Greys a box unless it holds text: a box with text stays open to be seen and cleared.
    void GreyUnlessFilled(const QString& name, bool grey);
    // At most two of the pressures typable: a box of the trio txtPres{dP,In,Out}Input is greyed
    // (unless it holds text) while the other two hold text. A second differential (a rating
    // dP, a friction drop) excludes the drop and counts as one in the trio; a rating dP takes
    // its flow and density boxes along.
    void PressureRules(const QString& secondDrop = {});
    // PressureRules on every change of the trio or of the second differential.
    void WirePressureRules(const QString& secondDrop = {});
    // The box's trimmed text is not empty.
    bool Holds(const QString& name) const;
    // Re-express one box (used by the unit handlers); throws RtError on a bad number.
    void ConvertBox(const FieldSpec& f, const UnitGroupSpec& g, const std::string& from,
                    const std::string& to);
    const UnitGroupSpec* Group(const QString& combo) const;
    const FieldSpec* Field(const QString& name) const;
    // How box f shows the values the record holds in `unit` now: in the unit its combo
    // shows, with its digits (FieldSpec::shownAs where it has one).
    std::optional<ShownValues> BoxShows(const FieldSpec& f, std::string_view unit) const;

    // A check about one box: the message box of its refusal names the box, also where the
    // check runs inside another.
    CheckSpec Named(const QString& box, std::function<std::string()> test) const;
    // Common checks, each about its box.
    CheckSpec CheckTextBox(const QString& name) const;  // CheckInput "Text"
    CheckSpec CheckUnique(const std::string& kindWord, const std::string& message) const;
    // The number (text, unique among the records of kindWord: "Error! Equipment number not
    // unique.") and then the description (text).
    CheckSpec CheckNumberAndName(const std::string& kindWord) const;
    // CheckInput of kind on the box; unit: the shown unit of unitCombo, or fixedUnit.
    CheckSpec CheckKind(const QString& name, const std::string& kind, const QString& unitCombo,
                        const std::string& fixedUnit = {}) const;
    // A box that must hold one number: left empty it is refused as required
    // (CheckRequiredNumber), never stored as its empty value.
    CheckSpec CheckRequired(const QString& name) const;
    // A box that must be blank or one number; in a unit group, one whose combo shows a unit.
    CheckSpec CheckNumber(const QString& name) const;
    // A box of a field the record keeps as a 32-bit whole number: blank, or one number that
    // rounds (halves to even) into -2147483648 to 2147483647.
    CheckSpec CheckWholeNumber(const QString& name) const;
    // The refusals of the declared fields (FieldSpec::Of) as a check of the list, for a
    // dialog whose rules of its own would otherwise speak first, in other words, about a
    // value the run refuses: the boxes are stored into the working copy (nothing committed)
    // and held to the run's check. OK holds them to it after every check in any case.
    CheckSpec CheckDeclaredFields();
    // Every box (txt...) changed since it loaded holds nothing the project file's code page
    // lacks (CheckCodePageText), which the file would keep as "?", and a one-line box no
    // control character (a pasted line break): the first that does is refused; and a one-line
    // box of a number holds none that the user's locale would read otherwise (CheckGroupDot:
    // "1.500" where "." groups thousands). OK runs it after the dialog's own checks.
    CheckSpec CheckCodePage() const;
    // A per-case box: each entry empty, a number, or "E" when allowE.
    CheckSpec CheckCaseEntries(const QString& name, bool allowE) const;
    // A per-case box: each entry empty, one of the code letters in codes (either case), or a
    // number that entryCheck accepts (its message, empty when it does; none: any number).
    CheckSpec CheckCaseEntries(const QString& name, const std::string& codes,
                               std::function<std::string(double)> entryCheck) const;
    // A box whose number entries, typed in unit() (none: no unit), lie above -limit and below
    // limit (CheckInput's "Flow" range): each entry empty, one of the code letters in codes, or
    // a number; the first beyond is refused in the words of a declared field's refusal, naming
    // the field (a per-case field with the entry's case), the value and the bounds with the
    // unit: "Duty is invalid (1,100,000,000.0): its domain is above -1,000,000,000.0 and below
    // 1,000,000,000.0 MMBtu/h."
    CheckSpec CheckMagnitude(const QString& name, std::string_view field, bool perCase,
                             double limit, std::function<std::string()> unit,
                             const std::string& codes = {}) const;
    // Per-case pressure boxes of which no case may give all three: refused with "Specify 0 to
    // 2 of the pressures.". A non-empty alsoLast box (a rating dP) counts as the last box given
    // in every case.
    CheckSpec CheckPressureCases(const QStringList& trio, const QString& alsoLast = {}) const;
    // The rating rows: each box blank or one number and, while txtRatingdP holds text, a
    // density and a flow given (either missing leaves the resistance undefined).
    CheckSpec CheckRating() const;

    // The rows of a pressure group: " Specified" and " Calculated" over the drop, inlet and
    // outlet rows (captions[0..2]; txtPres{dP,In,Out}Input, lblPres{dP,In,Out}Calc) with
    // cboUnitsPres beside row unitRow (1 to 3), and lblUnitsPresdP beside the drop row where
    // the list stands on another, naming the unit of a difference (PressureGroup fills it).
    static void AddPressureRows(QGridLayout* grid, QWidget* parent, const QStringList& captions,
                                int unitRow);
    // The rating rows below them (rows 4 to 6): txtRatingdP, then txtRatingFlow with
    // cboUnitsFlow under flowCaption, then txtRatingDen with cboUnitsDen.
    static void AddRatingRows(QGridLayout* grid, QWidget* parent, const QString& flowCaption);
    // The rows of a two-phase omega group (rows 0 to 4): " Input" and " Calculated" over Omega
    // (txtOmegaInput, lblOmegaCalc), Psat (txtPresSatInput, lblPresSatCalc, then its unit
    // label lblUnitsPresSat), the critical ratio (critCaption, its result critLabel) and the
    // boiling delay factor (lblNds).
    static void AddOmegaRows(QGridLayout* grid, QWidget* parent, const QString& critCaption,
                             const QString& critLabel);
    // An elevation row at row of the grid: caption, txtElevation and cboUnitsElev in columns 0
    // to 2.
    static void AddElevationRow(QGridLayout* grid, QWidget* parent, int row,
                                const QString& caption);
    // The inlet and outlet elevation rows from row, starting at column col: "Inlet" with
    // txtElevIn and cboUnitsElev, then "Outlet" with txtElevOut.
    static void AddElevationInOutRows(QGridLayout* grid, QWidget* parent, int row, int col);
    // The first page (fraTab0) of the dialogs whose pressures are typed: the "Pressures" group
    // (named presName) with the pressure rows (Drop*, Inlet*, Outlet*; the unit beside the
    // inlet) and then what morePres adds (from row 4), over the "General" group (fraGeneral)
    // with what general adds; the page's free space below them.
    static QWidget* PressureGeneralPage(const QString& presName, const GroupRows& morePres,
                                        const GroupRows& general);

    // The common rows above the body (number, description, index; more rows may be added to
    // HeaderGrid) and below it (OK, Cancel, the help label). The dialog fills BodyLayout.
    QGridLayout* HeaderGrid() const { return header_; }
    QVBoxLayout* BodyLayout() const { return body_; }
    // The body scrolls sideways too where the screen is too narrow for it (a table of many
    // columns on a laptop at a large scale).
    void BodyScrollsSideways();
    QLineEdit* txtNumber_ = nullptr;
    QLineEdit* txtName_ = nullptr;
    QLabel* lblIndex_ = nullptr;
    QLabel* lblHelp_ = nullptr;
    QPushButton* cmdOK_ = nullptr;
    QPushButton* cmdCancel_ = nullptr;

    bool eventFilter(QObject* obj, QEvent* ev) override;
    void showEvent(QShowEvent* e) override;

  private:
    void OnUnitChanged(const QString& combo);
    // Writes the group's shown unit into its unit labels.
    void ShowUnitLabels(const UnitGroupSpec& g);
    void StoreTable();
    // A breach of a declared field and the box that edits it.
    struct BoxBreach {
        const FieldSpec* box = nullptr;
        std::string text;  // as the dialog says it
        bool refused = false;
    };
    // The breaches of the boxes' declared fields by the record as the run's input check reads
    // it: as it stands, or (stored) with the dialog's working copy in its place for the check.
    std::vector<BoxBreach> DeclaredBreaches(bool stored);
    // The cases a check reads: each case of the run list and each entry of the per-case boxes.
    std::vector<int32_t> CheckedCases() const;
    // After the stores: false when a declared field refuses what was stored, or it leaves one
    // outside where the run warns and the user goes back to change it.
    bool DeclaredFieldsAgree();

    int index_;
    std::vector<UnitGroupSpec> groups_;
    std::vector<FieldSpec> fields_;
    std::vector<CheckSpec> checks_;
    QHash<QString, std::string> shown_;
    QStringList greyTrio_;
    QGridLayout* header_ = nullptr;
    QVBoxLayout* body_ = nullptr;
    mutable QString refusedBox_;  // the box of the check that refused last
    LoadedState loaded_;
};

}  // namespace nolv
