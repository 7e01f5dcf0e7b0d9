#include "hydraulics/solver/input_bounds.h"

#include <cmath>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "hydraulics/models/pipe_db.h"
#include "hydraulics/solver/assembly.h"
#include "model/check_rec.h"
#include "model/feed_rec.h"
#include "model/input_choices.h"
#include "model/input_domain.h"
#include "model/input_relations.h"
#include "model/junc_rec.h"
#include "model/project.h"
#include "model/tee_rec.h"
#include "model/vessel_rec.h"
#include "platform/check_reach.h"
#include "platform/number_text.h"
#include "platform/run_context.h"
#include "shared/case_text.h"
#include "shared/format_num.h"
#include "shared/run_log.h"
#include "shared/units.h"

namespace nolv {

namespace {

// The settings a run of this mode reads, held to their declared rows, and the list of the
// cases it runs (modes 1 and 3): outside these a run makes no pass, can never converge, never
// moves or overshoots the flows, or runs a case that is not one.
bool SettingsInDomain(std::string& msg, int32_t mode) {
    for (const SettingDomain& s : SettingDomains()) {
        if (s.passes && mode == 2) continue;
        const double v = s.row.get({}).value_or(0);
        if (NoteCheckRead(CheckStage::Input, "Settings", s.row.field, !InsideDomain(s.row, v))) {
            // A setting the project file gave as no number ("abc") quotes it.
            msg = "Error! " + DomainBreachText(s.row, s.row.field, v, nullptr,
                                               s.row.text ? s.row.text(0) : nullptr);
            return false;
        }
    }
    if (mode == 2) return true;
    const auto bad = BadRunCaseEntry(gCaseNo);
    if (NoteCheckRead(CheckStage::Input, "Settings", "run case number", bad.has_value())) {
        msg = "Error! Run case number is invalid (" + std::string(*bad) + ").";
        return false;
    }
    return true;
}

// The inside diameter a run takes for a line from the project as it stands: a typed one, a
// nominal size's from the pipe database (0 when the database lacks the size), or the
// diameter the line holds when the database lacks its material; 0 for a line the run sizes.
double GivenInsideDiameter(const PipeRec& p) {
    const PipeGeomRec& g = p.Geom;
    if (g.Sch == "ID") return g.ID.Input.empty() ? 0 : StrVal(g.ID.Input);
    if (g.Dia.Input.empty()) return 0;
    if (PipeDataFind(g.Mat) == 0) return g.ID.Calc;
    return PipeIDFromDia("ID", g.Mat, g.Dia.Input, g.Sch, "m");
}

// The count of a kind's items.
int32_t ItemCount(Kind k) {
    return WithKind(k, [](Kind, auto&, int32_t n) { return n; });
}

// The scan of the project against the declared domains and relations: the first breach of
// a refusing row fails the run, naming the item (painted in ColourOnError), the field and
// the case; a warning row's breach is logged and kept, once per item and slot. Nothing is
// allocated unless a breach is worded.
struct Check {
    std::string& msg;
    int32_t mode = 1;
    std::vector<int32_t> cases;  // the cases of the run
    bool failed = false;
    // One item's breaches, of every run, gathered rather than failed on (ItemInputBreaches):
    // the item's kind and index, and where they go.
    Kind onlyKind = Kind::Pipe;
    int32_t onlyItem = -1;
    std::vector<ItemBreach>* gathered = nullptr;
    // How the gathering dialog shows the fields' values (none: the run's words).
    const ShownLookup* shown = nullptr;
    // The inside diameter and the roughness of each line, read once for the rows that need
    // them (a roughness none is read for is NaN).
    std::vector<double> diameters{}, roughness{};
    void ReadLines() {
        diameters.assign(static_cast<size_t>(nPipe) + 1, 0.0);
        roughness.assign(static_cast<size_t>(nPipe) + 1, 0.0);
        const std::vector<const InputDomain*> eps = FindDomains(Kind::Pipe, "roughness");
        DomainAt at{1, 1, 1, cases, diameters, {}};
        // From the template on: a dialog may hold it to the rows too.
        for (int32_t i = 0; i <= nPipe; ++i) {
            diameters[static_cast<size_t>(i)] = GivenInsideDiameter(gPipe[static_cast<size_t>(i)]);
            at.item = i;
            const std::optional<double> e = eps.empty() ? std::nullopt : eps.front()->get(at);
            roughness[static_cast<size_t>(i)] = e ? *e : std::nan("");
        }
    }

    bool Reads(Reader r) const {
        return gathered || r == Reader::Every || (r == Reader::HydraulicsAlone) == (mode == 1);
    }
    // The items of a kind the scan reads: all, or the one gathered for (none of another kind).
    std::pair<int32_t, int32_t> Items(Kind k) const {
        if (gathered) return k == onlyKind ? std::pair{onlyItem, onlyItem} : std::pair{1, 0};
        return {1, ItemCount(k)};
    }
    template <class R>
    void Refuse(R& item, const std::string& text) {
        msg = text;
        item.Color = ColourOnError;
        failed = true;
    }
    static void Warn(std::string text) {
        RunLog(text);
        if (RunContext* const run = ThisRun()) run->inputWarnings.push_back(std::move(text));
    }
    // The cases a row is read in: each of the run's, or once.
    std::span<const int32_t> CasesOf(bool perCase) const {
        static constexpr int32_t kOnce[] = {1};
        return perCase ? std::span<const int32_t>(cases) : std::span<const int32_t>(kOnce);
    }
    template <class R>
    static std::string Subject(Kind k, const R& item, std::string_view field, bool perCase,
                               int32_t c) {
        std::string s = std::string(KindTitle(k)) + " " + item.Number + " " + std::string(field);
        if (perCase) s += " of case " + IntText(c);
        return s;
    }

    // A nominal size is looked up in the pipe database, whose material the line names: its
    // inside diameter as ReadLines took it.
    void SizesInDatabase() {
        for (int32_t i = 1; i <= nPipe && !failed; ++i) {
            PipeRec& p = gPipe[static_cast<size_t>(i)];
            const PipeGeomRec& g = p.Geom;
            if (g.Sch == "ID" || g.Dia.Input.empty() || PipeDataFind(g.Mat) == 0) continue;
            if (NoteCheckRead(CheckStage::Input, "Line", "size in the pipe database",
                              !(diameters[static_cast<size_t>(i)] > 0)))
                Refuse(p, "Error! Line " + p.Number + " size " + g.Dia.Input + " schedule " +
                              g.Sch + " is not in the pipe database.");
        }
    }

    // The rows are read item by item without a word; a breach is worded out of line.
    void Domains() {
        DomainAt at{1, 1, 1, cases, diameters, roughness};
        const std::vector<InputDomain>& rows = InputDomains();
        for (size_t k = 0; k < rows.size(); ++k) {
            const InputDomain& d = rows[k];
            if (failed) return;
            if (!Reads(d.reader)) continue;
            if (d.perCase)
                PerCaseRow(d, at, static_cast<int32_t>(k));
            else
                Row(d, at, static_cast<int32_t>(k));
        }
    }
    // A row read once per item and slot. What the loop needs of the row is held apart: the
    // row's reader is a call the compiler cannot see into.
    void Row(const InputDomain& d, DomainAt& at, int32_t row) {
        const auto [first, last] = Items(d.kind);
        const int32_t slots = d.slotCount;
        const auto get = d.get;
        const InputDomain bounds = d;
        const CheckCounter counter = gCheckCounter;
        at.caseNo = 1;
        for (int32_t i = first; i <= last; ++i) {
            at.item = i;
            for (int32_t s = 1; s <= slots; ++s) {
                at.slot = s;
                const std::optional<double> v = get(at);
                if (!v) continue;
                const bool inside = InsideDomain(bounds, *v);
                if (counter) [[unlikely]]
                    counter({CheckStage::Domain, row, {}, {}, !inside});
                if (inside) [[likely]]
                    continue;
                DomainBreach(d, at, *v);
                if (failed) return;
            }
        }
    }
    // A per-case row: each case of the run, warned once per item and slot.
    void PerCaseRow(const InputDomain& d, DomainAt& at, int32_t row) {
        const auto [first, last] = Items(d.kind);
        for (int32_t i = first; i <= last; ++i) {
            at.item = i;
            for (int32_t s = 1; s <= d.slotCount; ++s) {
                at.slot = s;
                for (const int32_t c : cases) {
                    at.caseNo = c;
                    const std::optional<double> v = d.get(at);
                    if (!v) continue;
                    const bool inside = InsideDomain(d, *v);
                    NoteRowRead(CheckStage::Domain, row, !inside);
                    if (inside) [[likely]]
                        continue;
                    DomainBreach(d, at, *v);
                    if (failed) return;
                    break;  // warned once per item and slot
                }
            }
        }
    }
    [[gnu::noinline]] void DomainBreach(const InputDomain& d, const DomainAt& at, double v) {
        // The text a one-value row reads, whose empty first entry the value is read from.
        const std::string* caseText = d.text ? d.text(at.item) : nullptr;
        if (gathered) {
            const std::optional<ShownValues> box =
                shown && *shown ? (*shown)(d.field, d.slotName, d.unit) : std::nullopt;
            std::string field = box && !box->name.empty() ? box->name : DomainFieldName(d, at.slot);
            if (d.perCase) field += " of case " + IntText(at.caseNo);
            gathered->push_back({d.crossing, d.field, d.slotName, at.slot,
                                 DomainBreachText(d, field, v, box ? &*box : nullptr, caseText)});
            return;
        }
        // In the project's units, as its boxes show the field.
        const std::optional<ShownValues> project = ProjectShows(d.field, d.unit);
        WithKind(d.kind, [&](Kind k, auto& items, int32_t) {
            if constexpr (requires { items[0].Number; }) {
                auto& item = items[static_cast<size_t>(at.item)];
                const std::string text = DomainBreachText(
                    d, Subject(k, item, DomainFieldName(d, at.slot), d.perCase, at.caseNo), v,
                    project ? &*project : nullptr, caseText);
                if (d.crossing == Crossing::Refuse)
                    Refuse(item, "Error! " + text);
                else
                    Warn("Warning! " + text);
            }
        });
    }

    // The texts the run reads one number from for every case (their first entry): an entry
    // for a later case that differs is one the run passes by, and is said with the entry used.
    void OneEntryTexts() {
        DomainAt at{1, 1, 1, cases, diameters, roughness};
        for (const InputDomain& d : InputDomains()) {
            if (d.text == nullptr || !Reads(d.reader)) continue;
            const auto [first, last] = Items(d.kind);
            for (int32_t i = first; i <= last; ++i) {
                at.item = i;
                const std::string* t = d.text(i);
                if (t == nullptr || t->find(';') == std::string::npos) [[likely]]
                    continue;
                // A row that reads nothing of an empty first entry (none typed) still passes
                // the later entries by.
                const std::optional<double> used = d.get(at);
                if ((used || FirstEntry(*t).empty()) && LaterEntryDiffers(*t))
                    EntryBreach(d, i, *t, used);
            }
        }
    }
    [[gnu::noinline]] void EntryBreach(const InputDomain& d, int32_t i, const std::string& t,
                                       std::optional<double> used) {
        // The entries as the box that edits the field shows them (in a run, as the project's
        // boxes do), with their unit.
        const std::optional<ShownValues> box =
            gathered ? (shown && *shown ? (*shown)(d.field, d.slotName, d.unit) : std::nullopt)
                     : ProjectShows(d.field, d.unit);
        const std::string said = box              ? ShownCaseText(t, *box)
                                 : d.unit.empty() ? t
                                                  : t + " " + std::string(d.unit);
        if (box && used) used = *used * box->scale + box->offset;
        if (gathered) {
            gathered->push_back(
                {Crossing::Warn, d.field, d.slotName, 1, FirstEntryUsedText(d.field, said, used)});
            return;
        }
        WithKind(d.kind, [&](Kind k, auto& items, int32_t) {
            if constexpr (requires { items[0].Number; })
                Warn("Warning! " +
                     FirstEntryUsedText(
                         Subject(k, items[static_cast<size_t>(i)], d.field, false, 1), said, used));
        });
    }

    // The texts read by name, by the hydraulic passes (modes 1 and 3): a text a row refuses
    // would leave its item without a model.
    void Choices() {
        if (mode == 2) return;
        const std::vector<InputChoices>& rows = InputChoiceFields();
        for (size_t k = 0; k < rows.size(); ++k) {
            const InputChoices& c = rows[k];
            const auto [first, last] = Items(c.kind);
            for (int32_t i = first; i <= last && !failed; ++i) {
                const bool refused = ChoiceIndex(c, c.text(i)) == kRefusedChoice;
                NoteRowRead(CheckStage::Choice, static_cast<int32_t>(k), refused);
                if (refused) [[unlikely]]
                    ChoiceBreach(c, i);
            }
        }
    }
    [[gnu::noinline]] void ChoiceBreach(const InputChoices& c, int32_t i) {
        if (gathered) {
            gathered->push_back(
                {Crossing::Refuse, c.field, {}, 1, ChoiceBreachText(c, c.field, c.text(i))});
            return;
        }
        WithKind(c.kind, [&](Kind k, auto& items, int32_t) {
            if constexpr (requires { items[0].Number; }) {
                auto& item = items[static_cast<size_t>(i)];
                Refuse(item, "Error! " + ChoiceBreachText(c, Subject(k, item, c.field, false, 1),
                                                          c.text(i)));
            }
        });
    }

    void Relations() {
        DomainAt at{1, 1, 1, cases, diameters, roughness};
        const std::vector<InputRelation>& rows = InputRelations();
        for (size_t k = 0; k < rows.size(); ++k) {
            const InputRelation& r = rows[k];
            if (failed) return;
            if (!Reads(r.reader)) continue;
            const auto [first, last] = Items(r.kind);
            const std::span<const int32_t> each = CasesOf(r.perCase);
            for (int32_t i = first; i <= last; ++i) {
                at.item = i;
                for (int32_t s = 1; s <= r.slotCount; ++s) {
                    at.slot = s;
                    for (const int32_t c : each) {
                        at.caseNo = c;
                        RelationValues v;
                        if (!r.gather(r, at, v)) continue;
                        const bool holds = r.holds(v);
                        NoteRowRead(CheckStage::Relation, static_cast<int32_t>(k), !holds);
                        if (holds) continue;
                        RelationBreach(r, at, v);
                        if (failed) return;
                        break;  // warned once per item and slot
                    }
                }
            }
        }
    }
    [[gnu::noinline]] void RelationBreach(const InputRelation& r, const DomainAt& at,
                                          const RelationValues& v) {
        if (gathered) {
            RelationValues said = v;
            said.shown = shown;
            said.field = RelationField(r);
            said.slotName = RelationSlotName(r);
            ItemBreach b{r.crossing, said.field, said.slotName, at.slot,
                         r.breach(r, said, at.slot, at.caseNo)};
            if (r.breachOther) {
                said.field = r.otherField;
                said.slotName = {};
                b.otherField = r.otherField;
                b.otherText = r.breachOther(r, said, at.slot, at.caseNo);
            }
            gathered->push_back(std::move(b));
            return;
        }
        // In the project's units, as its boxes show the fields.
        static const ShownLookup kProject = [](std::string_view field, std::string_view,
                                               std::string_view unit) {
            return ProjectShows(field, unit);
        };
        RelationValues said = v;
        said.shown = &kProject;
        said.field = RelationField(r);
        said.slotName = RelationSlotName(r);
        WithKind(r.kind, [&](Kind k, auto& items, int32_t) {
            if constexpr (requires { items[0].Number; }) {
                auto& item = items[static_cast<size_t>(at.item)];
                std::string text = RelationBreachText(
                    r, std::string(KindTitle(k)) + " " + item.Number, said, at.slot, at.caseNo);
                if (r.crossing == Crossing::Refuse)
                    Refuse(item, text);
                else
                    Warn(std::move(text));
            }
        });
    }
};

}  // namespace

bool CheckInputBounds(std::string& msg, int32_t mode) {
    RunContext* const run = ThisRun();
    if (run) run->inputWarnings.clear();
    if (!SettingsInDomain(msg, mode)) return false;
    Check check{.msg = msg, .mode = mode, .cases = CaseFieldInts(gCaseNo)};
    check.ReadLines();
    check.SizesInDatabase();
    if (!check.failed) check.Choices();
    if (!check.failed) check.Domains();
    if (!check.failed) check.OneEntryTexts();
    if (!check.failed) check.Relations();
    if (check.failed && run) run->inputWarnings.clear();
    return !check.failed;
}

const std::vector<std::string>& InputWarnings() {
    static const std::vector<std::string> kNone;
    const RunContext* const run = ThisRun();
    return run ? run->inputWarnings : kNone;
}

std::vector<ItemBreach> ItemInputBreaches(Kind kind, int32_t item, std::span<const int32_t> cases,
                                          const ShownLookup& shown) {
    std::vector<ItemBreach> found;
    std::string unused;
    Check check{.msg = unused,
                .cases = std::vector<int32_t>(cases.begin(), cases.end()),
                .onlyKind = kind,
                .onlyItem = item,
                .gathered = &found,
                .shown = &shown};
    check.ReadLines();
    check.Choices();
    check.Domains();
    check.OneEntryTexts();
    check.Relations();
    return found;
}

namespace {

// The scan of a solved state: the first pressure beyond the bound either way names its item.
struct Solved : FirstBreach {
    template <class R>
    void Pressure(R& item, std::string_view what, std::string_view field, double v) {
        if (!failed &&
            NoteCheckRead(CheckStage::Solved, what, field, !(std::fabs(v) <= kMaxPressure)))
            Fail(item, std::string(what) + " " + item.Number + " " + std::string(field) +
                           " is implausible (" + ShownFigure(v, "kPag", UnitsPres) + ").");
    }
    template <class Vec>
    void TwoPort(Vec& v, int32_t n, std::string_view what) {
        for (int32_t i = 1; i <= n && !failed; ++i) {
            auto& r = v[static_cast<size_t>(i)];
            Pressure(r, what, "inlet pressure", r.Pin.Calc);
            Pressure(r, what, "outlet pressure", r.Pout.Calc);
        }
    }
};

}  // namespace

bool CheckSolvedPressures(std::string& msg) {
    Solved s{{msg}};
    // The valve shuts against a reverse flow with a resistance so large that a flow forced
    // through it throws its drop, and the pressures around it, out of all bounds.
    for (int32_t i = 1; i <= nCheck && !s.failed; ++i) {
        CheckRec& k = gCheck[static_cast<size_t>(i)];
        if (PortFlow(k.NozIn.Line) < 0 &&
            NoteCheckRead(CheckStage::Solved, "Check", "pressure drop of a forced reverse flow",
                          !(std::fabs(k.DP.Calc) <= kMaxPressure)))
            s.Fail(k, "Check " + k.Number + " pressure drop is implausible (" +
                          ShownFigure(k.DP.Calc, "kPa", UnitsPres) +
                          "): a reverse flow is forced through it.");
    }
    for (int32_t i = 1; i <= nFeed && !s.failed; ++i) {
        FeedRec& r = gFeed[static_cast<size_t>(i)];
        s.Pressure(r, "Feed", "pressure", r.Pin.Calc);
        s.Pressure(r, "Feed", "outlet pressure", r.Pout.Calc);
    }
    for (int32_t i = 1; i <= nProd && !s.failed; ++i) {
        FeedRec& r = gProd[static_cast<size_t>(i)];
        s.Pressure(r, "Product", "inlet pressure", r.Pin.Calc);
        s.Pressure(r, "Product", "pressure", r.Pout.Calc);
    }
    ForEachKind(
        [&](Kind k, auto& v, int32_t n) {
            if constexpr (requires { v[0].NozIn.Line; }) s.TwoPort(v, n, KindTitle(k));
        },
        false);
    for (int32_t i = 1; i <= nTee && !s.failed; ++i) {
        TeeRec& t = gTee[static_cast<size_t>(i)];
        for (size_t k = 1; k <= 3; ++k) s.Pressure(t, "Tee", "pressure " + IntText(k), t.Pres[k]);
    }
    for (int32_t i = 1; i <= nJunc && !s.failed; ++i)
        s.Pressure(gJunc[static_cast<size_t>(i)], "Junction", "pressure",
                   gJunc[static_cast<size_t>(i)].Pres.Calc);
    for (int32_t i = 1; i <= nVessel && !s.failed; ++i)
        s.Pressure(gVessel[static_cast<size_t>(i)], "Vessel", "pressure",
                   gVessel[static_cast<size_t>(i)].Pres.Calc);
    for (int32_t i = 1; i <= nPipe && !s.failed; ++i) {
        PipeRec& p = gPipe[static_cast<size_t>(i)];
        s.Pressure(p, "Line", "inlet pressure", p.PresIn);
        s.Pressure(p, "Line", "outlet pressure", p.PresOut);
    }
    return !s.failed;
}

}  // namespace nolv
