#include "model/input_relations.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <type_traits>

#include "model/comp_rec.h"
#include "model/feed_rec.h"
#include "model/fo_rec.h"
#include "model/globals.h"
#include "model/junc_rec.h"
#include "model/misc_rec.h"
#include "model/pipe_rec.h"
#include "model/pump_rec.h"
#include "model/valve_rec.h"
#include "model/vessel_rec.h"
#include "platform/number_text.h"
#include "shared/case_text.h"
#include "shared/format_num.h"
#include "shared/units.h"

namespace nolv {

namespace {

using Gather = bool (*)(const InputRelation&, const DomainAt&, RelationValues&);
using Holds = bool (*)(const RelationValues&);
using Breach = std::string (*)(const InputRelation&, const RelationValues&, int32_t, int32_t);

template <class R>
const R& At(const RecordArray<R>& v, int32_t i) {
    return v[static_cast<size_t>(i)];
}

std::string Val(double v) {
    return BreachValueText(v);
}

// How a breach says the values of one unit ("m", "kPag"): as the asking dialog's box shows
// them, or as the run does.
struct Words {
    std::optional<ShownValues> shown;

    std::string Value(double x) const { return shown ? shown->Value(x) : Val(x); }
    std::string Bound(double x) const { return shown ? shown->Bound(x) : Val(x); }
    // A value and the bound it is said against, apart (ShownValues::ValueAndBound).
    std::pair<std::string, std::string> Apart(double x, double bound) const {
        return shown ? shown->ValueAndBound(x, bound) : std::pair{Val(x), Val(bound)};
    }
    // The unit after a number: the box's, or runUnit where the run says one ("" none).
    std::string Unit(std::string_view runUnit) const {
        const std::string_view u = shown ? std::string_view(shown->unit) : runUnit;
        return u.empty() ? std::string() : " " + std::string(u);
    }
    int32_t Point(int32_t k) const { return shown ? shown->Point(k) : k; }
};

// The record's unit of a kind's declared field ("" none or no row).
std::string_view UnitOf(Kind kind, std::string_view field) {
    const std::vector<const InputDomain*> rows = FindDomains(kind, field);
    return rows.empty() ? std::string_view() : rows.front()->unit;
}

Words WordsOf(const RelationValues& v, std::string_view unit) {
    if (!v.shown || !*v.shown) return {};
    return {(*v.shown)(v.field, v.slotName, unit)};
}

// The one domain row of a kind's field that every run reads (the first declared).
const InputDomain* DomainOf(Kind kind, std::string_view field) {
    const std::vector<const InputDomain*> rows = FindDomains(kind, field);
    return rows.empty() ? nullptr : rows.front();
}

// The field of the row a relation bounds, as a message names it for case c.
std::string FieldOfCase(const InputRelation& r, int32_t c) {
    std::string f(r.of->field);
    if (r.of->perCase) f += " of case " + IntText(c);
    return f;
}

// ---- Lines ----

// A line without length has the resistance of its fittings only: it needs some.
bool LengthAndFittings(const InputRelation&, const DomainAt& at, RelationValues& v) {
    const PipeRec& p = DomainLine(at.item);
    const PipeFitRec& f = p.Geom.Fit;
    bool fittings = false;
    for (size_t k = 1; k <= static_cast<size_t>(kFitRows); ++k)
        fittings = fittings || (f.Count[k] > 0 &&
                                (f.LD[k] != 0 || f.K[k] != 0 || f.K1[k] != 0 || f.Kinf[k] != 0));
    v.Add(p.Geom.Len);
    v.Add(fittings ? 1 : 0);
    return true;
}

// The composition of the liquid at a control valve's port (slot 1 its inlet line, 2 its outlet
// line) where a run of the hydraulics reads it: the valve's FL test (MethodValveFlashLiq)
// takes its vapour pressure from the line at the valve's upstream port when none is typed,
// and the flow may take either. Its sum, its least fraction and the line; none where the line
// holds no composition (the test then has none, and says so). A balance carries its own
// compositions and checks its feeds'.
bool LiquidComposition(const InputRelation&, const DomainAt& at, RelationValues& v) {
    if (MethodValveFlashLiq != "FL") return false;
    const ValveRec& valve = At(gValve, at.item);
    const int32_t line = at.slot == 1 ? valve.NozIn.Line : valve.NozOut.Line;
    if (line < 1 || line > nPipe || OneValue(valve.Psat.Input)) return false;
    const LineFractions f = FractionsOf(LineAt(line));
    if (!f.held) return false;
    v.Add(f.sum);
    v.Add(f.least);
    v.Add(line);
    return true;
}

// Roughness of half the bore or more leaves no bore for the flow; a line the run sizes has
// no bore yet.
bool RoughnessAndBore(const InputRelation& r, const DomainAt& at, RelationValues& v) {
    const std::optional<double> eps = r.of->get(at);
    const double id = at.LineDiameter(at.item);
    if (!eps || !(id > 0)) return false;
    v.Add(*eps);
    v.Add(id);
    return true;
}

// A line end that carries vapour in a hydraulics run: its temperature as the run takes it
// (the domain row's) and its liquid fraction.
template <bool Out>
bool VapourTemperature(const InputRelation& r, const DomainAt& at, RelationValues& v) {
    const PipeRec& p = DomainLine(at.item);
    const double lf = Out ? p.LFOut : p.LFIn;
    if (p.RefLine > 0 || !(lf < 1)) return false;
    const std::optional<double> t = r.of->get(at);
    if (!t) return false;
    v.Add(*t);
    v.Add(lf);
    return true;
}

// A line the run sizes (it has no bore yet) whose minimum sizing limit of a kind (a velocity,
// a velocity coefficient) and maximum are both given (0 none): the minimum, the maximum and 1
// where the line is sized by its minimum limits.
template <double PipeRec::*Min, double PipeRec::*Max>
bool SizingLimits(const InputRelation&, const DomainAt& at, RelationValues& v) {
    const PipeRec& p = DomainLine(at.item);
    if (at.LineDiameter(at.item) > 0 || !(p.*Min > 0) || !(p.*Max > 0)) return false;
    v.Add(p.*Min);
    v.Add(p.*Max);
    v.Add(p.SizOpt == "Min" ? 1 : 0);
    return true;
}

// ---- Pressures against the atmosphere ----

bool PressureAndPatm(const InputRelation& r, const DomainAt& at, RelationValues& v) {
    const std::optional<double> p = r.of->get(at);
    if (!p) return false;
    v.Add(*p);
    v.Add(Patm);
    return true;
}

// ---- Feeds and vessels: nozzles against levels ----

// A tank (or vessel) feed draws from its nozzle: a nozzle above the level of the case draws no
// liquid.
bool FeedNozzleAndLevel(const InputRelation& r, const DomainAt& at, RelationValues& v) {
    const FeedRec& f = At(gFeed, at.item);
    if (f.Noz.Line == 0 || (f.Type != "Tank" && f.Type != "Vessel")) return false;
    const std::optional<double> level = r.of->get(at);
    if (!level) return false;
    v.Add(f.Noz.RelElev);
    v.Add(*level);
    return true;
}

// A vessel's vapour outlet (outlet nozzle 1, at the top of the drawn vessel, the split's
// vapour) or its liquid outlets (outlet nozzles 2 and 3) with a line, and the highest level
// the case gives.
template <bool Vapour>
bool OutletAndLevel(const InputRelation&, const DomainAt& at, RelationValues& v) {
    const VesselRec& ves = At(gVessel, at.item);
    if (Vapour ? at.slot != 1 : at.slot < 2 || at.slot > 3) return false;
    const PortRec& noz = ves.NozOut[static_cast<size_t>(at.slot)];
    if (noz.Line == 0) return false;
    double level = -HUGE_VAL;
    for (const LevelRec* l : {&ves.LevL, &ves.LevM, &ves.LevH}) {
        const std::string e = GetCaseData(l->Level.Input, at.caseNo);
        if (!TrimBlanks(e).empty()) level = std::max(level, StrVal(e));
    }
    if (level == -HUGE_VAL) return false;
    v.Add(noz.RelElev);
    v.Add(level);
    return true;
}

bool NozzleNotAbove(const RelationValues& v) {
    return !(v[0] > v[1]);
}
bool NozzleNotBelow(const RelationValues& v) {
    return !(v[0] < v[1]);
}

// The tops of a vessel's layers, heavy under medium under light, where the case gives a layer
// (a level above 0; 0 or none is a layer the vessel lacks).
bool LayerTops(const InputRelation&, const DomainAt& at, RelationValues& v) {
    const VesselRec& ves = At(gVessel, at.item);
    int32_t given = 0;
    int32_t tag = 0;
    for (const LevelRec* l : {&ves.LevH, &ves.LevM, &ves.LevL}) {
        ++tag;
        const std::string e = GetCaseData(l->Level.Input, at.caseNo);
        if (TrimBlanks(e).empty()) continue;
        const double top = StrVal(e);
        if (!(top > 0)) continue;
        v.Add(top, tag);
        ++given;
    }
    return given >= 2;
}

bool Ascending(const RelationValues& v) {
    for (int32_t k = 1; k < v.n; ++k)
        if (!(v[k] >= v[k - 1])) return false;
    return true;
}
bool StrictlyAscending(const RelationValues& v) {
    for (int32_t k = 1; k < v.n; ++k)
        if (!(v[k] > v[k - 1])) return false;
    return true;
}
// The first curve flow that does not rise above the one before.
std::string CurveFlowBreach(const InputRelation&, const RelationValues& v, int32_t, int32_t) {
    int32_t k = 1;
    while (k < v.n && v[k] > v[k - 1]) ++k;
    const Words w = WordsOf(v, "m3/h");
    return "curve flow " + IntText(w.Point(v.tag[static_cast<size_t>(k)])) + " is invalid (" +
           w.Value(v[k]) + w.Unit("m3/h") + "): the curve flows must ascend.";
}

std::string_view LayerName(int32_t tag) {
    return tag == 1 ? "heavy" : tag == 2 ? "medium" : "light";
}

// ---- Junctions ----

// The elevations of the nozzles a line meets: inlet nozzles tagged 1..4, outlet 5..8.
bool JunctionNozzles(const InputRelation&, const DomainAt& at, RelationValues& v) {
    const JuncRec& j = At(gJunc, at.item);
    for (size_t k = 1; k <= 4; ++k)
        if (j.NozIn[k].Line != 0) v.Add(j.NozIn[k].RelElev, static_cast<int32_t>(k));
    for (size_t k = 1; k <= 4; ++k)
        if (j.NozOut[k].Line != 0) v.Add(j.NozOut[k].RelElev, static_cast<int32_t>(4 + k));
    return v.n >= 2;
}

bool AllEqual(const RelationValues& v) {
    for (int32_t k = 1; k < v.n; ++k)
        if (!(v[k] == v[0])) return false;
    return true;
}

std::string JunctionNozzleName(int32_t tag) {
    return (tag <= 4 ? "inlet nozzle " : "outlet nozzle ") + IntText(tag <= 4 ? tag : tag - 4);
}

// ---- Equipment ----

// What a vapour pressure at or above the critical pressure makes of the FL test.
constexpr std::string_view kAtCriticalTail =
    ": no liquid boils there, and the FL test takes FF of IEC 60534-2-1 at their ratio of 1.";

// A valve's typed saturation pressure and its critical pressure, where a pass may take the
// flashing-liquid method, the one that reads their ratio (a critical pressure at or below
// zero absolute is refused on its own row). Where no critical pressure is typed there is
// nothing to hold the typed vapour pressure against: the run takes the fluid's own.
bool SaturationAndCritical(const InputRelation& r, const DomainAt& at, RelationValues& v) {
    if (!ValveFLMethodSet()) return false;
    const std::optional<double> psat = r.of->get(at);
    // Only against a critical pressure the user typed: where none is, the run takes the
    // fluid's own.
    const ValveRec& valve = At(gValve, at.item);
    if (!ValvePcritTyped(valve)) return false;
    const double pc = valve.Pcrit;
    if (!psat || !(pc + Patm > 0)) return false;
    v.Add(*psat);
    v.Add(pc);
    return true;
}

// A valve's typed saturation pressure and the inlet pressure a case types, where a pass may
// take the flashing-liquid method.
bool SaturationAndInlet(const InputRelation& r, const DomainAt& at, RelationValues& v) {
    if (!ValveFLMethodSet()) return false;
    const std::optional<double> psat = r.of->get(at);
    const std::string pin = GetCaseData(At(gValve, at.item).Pin.Input, at.caseNo);
    if (!psat || TrimBlanks(pin).empty()) return false;
    v.Add(*psat);
    v.Add(StrVal(pin));
    return true;
}

// The affinity laws scale a machine's curve by the ratio of its actual speed (impeller) to
// the curve's: its flows by the ratio, its heads by its square. Where a case reads the curve
// (the domain row of its point count reads it only then) and both are given: the actual and
// the curve's value.
template <auto& A, auto Act, auto Cur>
bool ScaledCurve(const InputRelation& r, const DomainAt& at, RelationValues& v) {
    const auto& m = At(A, at.item);
    if (!r.of->get(at) || m.*Act == 0 || m.*Cur == 0) return false;
    v.Add(m.*Act);
    v.Add(m.*Cur);
    return true;
}

// A miscellaneous item's resistance is a rating point, or a K and an L/D.
bool RatingAndK(const InputRelation&, const DomainAt& at, RelationValues& v) {
    const MiscRec& m = At(gMisc, at.item);
    if (TrimBlanks(m.RatDP).empty()) return false;
    v.Add(StrVal(m.RatDP));
    v.Add(TrimBlanks(m.K).empty() ? 0 : 1);
    v.Add(TrimBlanks(m.LD).empty() ? 0 : 1);
    return true;
}

// The beta an orifice's holes and bore give in its inlet line (as drawn), where a case takes
// it from them and the line has a bore; a count of holes below 1 is its own row's to say.
bool BoreAndLine(const InputRelation& r, const DomainAt& at, RelationValues& v) {
    const FORec& o = At(gFO, at.item);
    const std::optional<double> bore = r.of->get(at);
    const int32_t in = o.NozIn.Line;
    const double id = at.LineDiameter(in);
    if (!bore || !(id > 0) || o.Holes < 1) return false;
    v.Add(*bore);
    v.Add(o.Holes);
    v.Add(id);
    return true;
}

double BoreBeta(const RelationValues& v) {
    return std::sqrt(v[1]) * v[0] / v[2];
}

// The ratio of an actual value to its curve's within 1/Most to Most.
constexpr int kMostSpeedRatio = 3;
constexpr int kMostImpellerRatio = 2;
template <int Most>
bool RatioWithin(const RelationValues& v) {
    const double ratio = v[0] / v[1];
    return ratio >= 1.0 / Most && ratio <= Most;
}
template <int Most>
std::string ScaledBreach(const InputRelation& r, const RelationValues& v, int32_t, int32_t) {
    const double ratio = v[0] / v[1];
    const std::string field(r.field);
    const Words w = WordsOf(v, UnitOf(r.kind, r.field));
    const std::string unit = w.Unit(UnitOf(r.kind, r.field));
    return field + " (" + w.Value(v[0]) + unit + ") is " + GeneralText(ratio, 3) +
           " times its curve's (" + w.Value(v[1]) + unit + "): the curve's heads scale by " +
           GeneralText(ratio * ratio, 3) + ", beyond what the affinity laws hold (a ratio of 1/" +
           IntText(Most) + " to " + IntText(Most) + ").";
}

// A machine curve a case reads (the domain row of its point count reads it only then): its
// flows, and for the pump's rise its heads.
template <auto& A>
bool CurveFlows(const InputRelation& r, const DomainAt& at, RelationValues& v) {
    const std::optional<double> n = r.of->get(at);
    if (!n) return false;
    const auto& m = At(A, at.item);
    for (int32_t k = 1; k <= m.CurNP && k <= kCurvePts; ++k)
        v.Add(StrVal(m.CurQ[static_cast<size_t>(k)].Input), k);
    return true;
}

bool PumpCurveHeads(const InputRelation&, const DomainAt& at, RelationValues& v) {
    const PumpRec& p = At(gPump, at.item);
    bool read = false;
    for (const int32_t c : at.cases) read = read || IsCurveCode(GetCaseData(p.DP.Input, c));
    if (!read) return false;
    for (int32_t k = 1; k <= p.CurNP && k <= kCurvePts; ++k)
        v.Add(StrVal(p.CurH[static_cast<size_t>(k)].Input), k);
    return v.n >= 2;
}

bool NotRising(const RelationValues& v) {
    for (int32_t k = 1; k < v.n; ++k)
        if (v[k] > v[k - 1]) return false;
    return true;
}

// The relations in declaration order: each kind's group below adds its own.
struct RelationRows {
    std::vector<InputRelation> rows;
    InputRelation& operator()(Kind kind, std::string_view name, std::string_view values,
                              Crossing crossing, Gather gather, Holds holds, Breach breach) {
        InputRelation r;
        r.kind = kind;
        r.name = name;
        r.values = values;
        r.crossing = crossing;
        r.gather = gather;
        r.holds = holds;
        r.breach = breach;
        rows.push_back(r);
        return rows.back();
    }
};

void LineRelations(RelationRows& add) {
    add(
        Kind::Pipe, "length against fittings", "length; 1 where a fitting row adds resistance",
        Crossing::Refuse, &LengthAndFittings,
        [](const RelationValues& v) { return v[0] > 0 || v[1] > 0; },
        [](const InputRelation&, const RelationValues& v, int32_t, int32_t) {
            return "length is invalid (" + WordsOf(v, "m").Value(v[0]) +
                   "): a line without fittings needs a length for its resistance.";
        })
        .field = "length";
    add(
        Kind::Pipe, "roughness against the inside diameter", "roughness; inside diameter",
        Crossing::Refuse, &RoughnessAndBore,
        [](const RelationValues& v) { return v[0] < v[1] / 2; },
        [](const InputRelation&, const RelationValues& v, int32_t, int32_t) {
            const auto [value, half] = WordsOf(v, "m").Apart(v[0], v[1] / 2);
            return "roughness is invalid (" + value + "): half the inside diameter is " + half +
                   WordsOf(v, "m").Unit("m") + ".";
        })
        .of = DomainOf(Kind::Pipe, "roughness");
    for (const bool out : {false, true}) {
        InputRelation& r = add(
            Kind::Pipe,
            out ? "outlet temperature against absolute zero"
                : "inlet temperature against absolute zero",
            "temperature; liquid fraction", Crossing::Refuse,
            out ? &VapourTemperature<true> : &VapourTemperature<false>,
            [](const RelationValues& v) { return v[0] > kLeastVapourTemperature; },
            [](const InputRelation& self, const RelationValues& v, int32_t, int32_t) {
                const Words w = WordsOf(v, "C");
                const auto [value, least] = w.Apart(v[0], kLeastVapourTemperature);
                return std::string(self.of->field) + " is invalid (" + value +
                       "): the line carries vapour, and nothing is a vapour within 1 K of "
                       "absolute zero (" +
                       least + w.Unit("C") + ").";
            });
        r.reader = Reader::HydraulicsAlone;
        // Read as the hydraulics run reads it: the outlet where it is not the inlet.
        for (const InputDomain* d :
             FindDomains(Kind::Pipe, out ? "outlet temperature" : "inlet temperature"))
            if (d->reader != Reader::Balance) {
                r.of = d;
                break;
            }
    }

    // Sizing limits that contradict each other: the run sizes by one side and says nothing of
    // the other.
    auto sizing = [&](std::string_view name, std::string_view field, Gather gather) {
        InputRelation& r = add(
            Kind::Pipe, name, "minimum; maximum; 1 where the line is sized by its minimum",
            Crossing::Warn, gather, [](const RelationValues& v) { return !(v[0] > v[1]); },
            [](const InputRelation& self, const RelationValues& v, int32_t, int32_t) {
                const std::string_view unit = UnitOf(self.kind, self.field);
                const Words w = WordsOf(v, unit);
                return std::string(self.field) + " (" + w.Value(v[0]) + w.Unit(unit) +
                       ") is above its maximum (" + w.Value(v[1]) + w.Unit(unit) +
                       "): the line is sized by its " + (v[2] != 0 ? "minimum." : "maximum.");
            });
        r.field = field;
    };
    sizing("sizing velocities in order", "sizing minimum velocity",
           &SizingLimits<&PipeRec::SizVelMin, &PipeRec::SizVelMax>);
    sizing("sizing velocity coefficients in order", "sizing minimum velocity coefficient",
           &SizingLimits<&PipeRec::SizVCMin, &PipeRec::SizVCMax>);
}

// The pressures a run fixes or flashes at stand above 0 kPa absolute; with ZeroIn, at or
// above it (a vapour pressure: a liquid's may be 0 kPa absolute).
template <bool ZeroIn>
bool NotBelowZeroAbsolute(const RelationValues& v) {
    return ZeroIn ? v[0] + v[1] >= 0 : v[0] + v[1] > 0;
}
template <bool ZeroIn>
std::string BelowZeroAbsolute(const InputRelation& self, const RelationValues& v, int32_t,
                              int32_t c) {
    const Words w = WordsOf(v, "kPag");
    const auto [value, zero] = w.Apart(v[0], -v[1]);
    return FieldOfCase(self, c) + " is invalid (" + value + "): it lies " +
           (ZeroIn ? "below" : "at or below") + " zero absolute, " + zero + w.Unit("kPag") + ".";
}
void AbsolutePressure(RelationRows& add, Kind kind, std::string_view field, std::string_view name,
                      bool zeroIn = false) {
    InputRelation& r =
        add(kind, name, "pressure; atmospheric pressure", Crossing::Refuse, &PressureAndPatm,
            zeroIn ? &NotBelowZeroAbsolute<true> : &NotBelowZeroAbsolute<false>,
            zeroIn ? &BelowZeroAbsolute<true> : &BelowZeroAbsolute<false>);
    r.of = DomainOf(kind, field);
    r.perCase = r.of->perCase;
}

// A line's own vapour pressure, as a valve's: 0 kPa absolute is one.
void LineFlashingRelations(RelationRows& add) {
    AbsolutePressure(add, Kind::Pipe, "saturation pressure",
                     "saturation pressure against the atmosphere", true);
}

void FeedRelations(RelationRows& add) {
    AbsolutePressure(add, Kind::Feed, "pressure", "pressure against the atmosphere");
    AbsolutePressure(add, Kind::Feed, "outlet pressure", "outlet pressure against the atmosphere");
    InputRelation& feedLevel =
        add(Kind::Feed, "nozzle against the level", "nozzle elevation; level of the case",
            Crossing::Warn, &FeedNozzleAndLevel, &NozzleNotAbove,
            [](const InputRelation&, const RelationValues& v, int32_t, int32_t c) {
                const Words w = WordsOf(v, "m");
                return "nozzle elevation (" + w.Value(v[0]) + w.Unit("m") +
                       ") is above its level of case " + IntText(c) + " (" + w.Value(v[1]) +
                       w.Unit("m") + "): the nozzle draws no liquid.";
            });
    feedLevel.of = DomainOf(Kind::Feed, "level");
    feedLevel.field = "nozzle elevation";
    feedLevel.perCase = true;
}

void ProductRelations(RelationRows& add) {
    AbsolutePressure(add, Kind::Prod, "inlet pressure", "inlet pressure against the atmosphere");
    AbsolutePressure(add, Kind::Prod, "pressure", "pressure against the atmosphere");
}

void ValveRelations(RelationRows& add) {
    // A composition is taken as it stands, never normalised: one that does not sum to 1 is
    // refused, in the words a balance refuses a feed's.
    InputRelation& comp = add(
        Kind::Valve, "liquid composition sum", "sum of the fractions; least fraction; line",
        Crossing::Refuse, &LiquidComposition,
        [](const RelationValues& v) { return !(v[1] < 0) && CompositionSumsToOne(v[0]); },
        [](const InputRelation&, const RelationValues& v, int32_t, int32_t) -> std::string {
            const std::string what =
                "liquid composition (line " + LineAt(static_cast<int32_t>(v[2])).Number + ") ";
            if (v[1] < 0) return what + "holds a fraction below 0.";
            return what + SumOffOneText(v[0]) + ".";
        });
    comp.reader = Reader::HydraulicsAlone;
    comp.field = "liquid composition";
    comp.slotCount = 2;
    AbsolutePressure(add, Kind::Valve, "saturation pressure",
                     "saturation pressure against the atmosphere", true);
    AbsolutePressure(add, Kind::Valve, "critical pressure",
                     "critical pressure against the atmosphere");
    // No liquid boils at or above its critical pressure: the FL test takes their ratio as 1,
    // whether the vapour pressure is typed or the fluid's own (which the run says as it takes
    // it), and warns.
    InputRelation& critical = add(
        Kind::Valve, "saturation pressure against the critical pressure",
        "saturation pressure; critical pressure", Crossing::Warn, &SaturationAndCritical,
        [](const RelationValues& v) { return v[0] < v[1]; },
        [](const InputRelation&, const RelationValues& v, int32_t, int32_t) {
            const Words w = WordsOf(v, "kPag");
            const auto [psat, pc] = w.Apart(v[0], v[1]);
            return "saturation pressure (" + psat + ") lies at or above the critical pressure, " +
                   pc + w.Unit("kPag") + std::string(kAtCriticalTail);
        });
    critical.of = DomainOf(Kind::Valve, "saturation pressure");
    critical.otherField = "critical pressure";
    critical.breachOther = [](const InputRelation&, const RelationValues& v, int32_t, int32_t) {
        const Words w = WordsOf(v, "kPag");
        const auto [pc, psat] = w.Apart(v[1], v[0]);
        return "critical pressure (" + pc + ") lies at or below the saturation pressure, " + psat +
               w.Unit("kPag") + std::string(kAtCriticalTail);
    };
    // A liquid below its vapour pressure at the valve's inlet has flashed before it.
    InputRelation& inlet = add(
        Kind::Valve, "saturation pressure against the inlet pressure",
        "saturation pressure; inlet pressure of the case", Crossing::Warn, &SaturationAndInlet,
        [](const RelationValues& v) { return !(v[0] > v[1]); },
        [](const InputRelation&, const RelationValues& v, int32_t, int32_t c) {
            const Words w = WordsOf(v, "kPag");
            return "saturation pressure (" + w.Value(v[0]) +
                   ") lies above the inlet pressure of case " + IntText(c) + " (" + w.Value(v[1]) +
                   w.Unit("kPag") +
                   "): the liquid at the valve's inlet is below its vapour pressure.";
        });
    inlet.of = DomainOf(Kind::Valve, "saturation pressure");
    inlet.perCase = true;
}

// A machine's speed within the span of the motors one frame takes (a curve of a two-pole
// machine for a six-pole one, a third of its speed), its impeller within half to twice
// the curve's (a trim, not another machine): beyond, the scaled curve describes no machine.
template <auto& A>
void ScaledCurveRelations(RelationRows& add, Kind k) {
    using R = std::remove_reference_t<decltype(A[0])>;
    const InputDomain* curve = FindDomains(k, "curve point count").back();
    add(k, "speed against the curve's", "actual speed; curve speed", Crossing::Warn,
        &ScaledCurve<A, &R::ActRPM, &R::CurRPM>, &RatioWithin<kMostSpeedRatio>,
        &ScaledBreach<kMostSpeedRatio>)
        .of = curve;
    add.rows.back().field = "actual speed";
    add(k, "impeller against the curve's", "actual impeller diameter; curve impeller diameter",
        Crossing::Warn, &ScaledCurve<A, &R::ActDia, &R::CurDia>, &RatioWithin<kMostImpellerRatio>,
        &ScaledBreach<kMostImpellerRatio>)
        .of = curve;
    add.rows.back().field = "actual impeller diameter";
}

void MachineRelations(RelationRows& add) {
    add(Kind::Pump, "curve flows ascending", "the curve's flows", Crossing::Refuse,
        &CurveFlows<gPump>, &StrictlyAscending, &CurveFlowBreach)
        .of = FindDomains(Kind::Pump, "curve point count").back();
    // A curve whose head rises with flow may meet the system twice: the solve can settle on a
    // reverse flow although a forward point exists.
    add(Kind::Pump, "curve head against flow", "the curve's heads", Crossing::Warn, &PumpCurveHeads,
        &NotRising,
        [](const InputRelation&, const RelationValues& v, int32_t, int32_t) {
            const Words w = WordsOf(v, "m");
            auto at = [&](int32_t k) {
                return w.Value(v[k]) + w.Unit("m") + " at point " +
                       IntText(w.Point(v.tag[static_cast<size_t>(k)]));
            };
            for (int32_t k = 1; k < v.n; ++k)
                if (v[k] > v[k - 1])
                    return "curve head rises with flow: " + at(k) + ", above " + at(k - 1) +
                           "; the solve may settle on a reverse flow.";
            return std::string();
        })
        .field = "curve point count";
    add(Kind::Comp, "curve flows ascending", "the curve's flows", Crossing::Refuse,
        &CurveFlows<gComp>, &StrictlyAscending, &CurveFlowBreach)
        .of = FindDomains(Kind::Comp, "curve point count").back();
    ScaledCurveRelations<gPump>(add, Kind::Pump);
    ScaledCurveRelations<gComp>(add, Kind::Comp);
}

void OrificeRelations(RelationRows& add) {
    add(
        Kind::FO, "bore against the inlet line", "bore; holes; inside diameter of the inlet line",
        Crossing::Refuse, &BoreAndLine, [](const RelationValues& v) { return BoreBeta(v) < 1; },
        [](const InputRelation&, const RelationValues& v, int32_t, int32_t) {
            const Words w = WordsOf(v, "m");
            return "bore is invalid (" + w.Value(v[0]) + w.Unit("m") + "): beta " +
                   Val(BoreBeta(v)) + " in its inlet line.";
        })
        .of = DomainOf(Kind::FO, "bore");
    AbsolutePressure(add, Kind::FO, "saturation pressure",
                     "saturation pressure against the atmosphere");
}

void MiscRelations(RelationRows& add) {
    add(
        Kind::Misc, "rating point against K and L/D",
        "rated dP; 1 where a K is given; 1 where an "
        "L/D is given",
        Crossing::Refuse, &RatingAndK,
        [](const RelationValues& v) { return v[1] == 0 && v[2] == 0; },
        [](const InputRelation&, const RelationValues& v, int32_t, int32_t) {
            const Words w = WordsOf(v, "kPa");
            return "rated dP is invalid (" + w.Value(v[0]) + w.Unit("kPa") +
                   "): a K or L/D is given too.";
        })
        .field = "rated dP";
}

void JunctionRelations(RelationRows& add) {
    add(Kind::Junc, "one elevation", "the elevations of the nozzles a line meets", Crossing::Refuse,
        &JunctionNozzles, &AllEqual,
        [](const InputRelation&, const RelationValues& v, int32_t, int32_t) {
            int32_t k = 1;
            while (k < v.n && v[k] == v[0]) ++k;
            const Words w = WordsOf(v, "m");
            return "nozzle elevations disagree (" + JunctionNozzleName(v.tag[0]) + " " +
                   w.Value(v[0]) + w.Unit("m") + ", " +
                   JunctionNozzleName(v.tag[static_cast<size_t>(k)]) + " " + w.Value(v[k]) +
                   w.Unit("m") + "): a junction has one elevation.";
        });
    add.rows.back().field = "elevation";
    add.rows.back().slotName = "inlet nozzle";
    AbsolutePressure(add, Kind::Junc, "pressure", "pressure against the atmosphere");
}

void VesselRelations(RelationRows& add) {
    // An outlet on the wrong side of the liquid level: a liquid outlet above it draws vapour, a
    // vapour outlet below it takes the liquid's head into its line.
    const auto outlet = [&add](std::string_view name, Gather gather, Holds holds) {
        InputRelation& r = add(
            Kind::Vessel, name, "outlet nozzle elevation; highest level", Crossing::Warn, gather,
            holds, [](const InputRelation& self, const RelationValues& v, int32_t s, int32_t c) {
                const Words w = WordsOf(v, "m");
                const bool vapour = self.holds == &NozzleNotBelow;
                return std::string(vapour ? "vapour" : "liquid") + " outlet " + IntText(s) +
                       " elevation (" + w.Value(v[0]) + w.Unit("m") + ") is " +
                       (vapour ? "below" : "above") + " its liquid level of case " + IntText(c) +
                       " (" + w.Value(v[1]) + w.Unit("m") + ").";
            });
        r.slotCount = 4;
        r.perCase = true;
        r.field = "elevation";
        r.slotName = "outlet nozzle";
    };
    outlet("liquid outlet against the level", &OutletAndLevel<false>, &NozzleNotAbove);
    outlet("vapour outlet against the level", &OutletAndLevel<true>, &NozzleNotBelow);
    InputRelation& layers =
        add(Kind::Vessel, "layer tops in order", "heavy, medium and light level tops",
            Crossing::Warn, &LayerTops, &Ascending,
            [](const InputRelation&, const RelationValues& v, int32_t, int32_t c) {
                int32_t k = 1;
                while (k < v.n && v[k] >= v[k - 1]) ++k;
                const size_t hi = static_cast<size_t>(k - 1), lo = static_cast<size_t>(k);
                const Words w = WordsOf(v, "m");
                return std::string(LayerName(v.tag[hi])) + " level of case " + IntText(c) + " (" +
                       w.Value(v.v[hi]) + w.Unit("m") + ") is above its " +
                       std::string(LayerName(v.tag[lo])) + " level (" + w.Value(v.v[lo]) +
                       w.Unit("m") + "): the layers' tops are out of order.";
            });
    layers.perCase = true;
    layers.field = "heavy level";
    AbsolutePressure(add, Kind::Vessel, "pressure", "pressure against the atmosphere");
}

std::vector<InputRelation> MakeRelations() {
    RelationRows add;
    LineRelations(add);
    LineFlashingRelations(add);
    FeedRelations(add);
    ProductRelations(add);
    ValveRelations(add);
    MachineRelations(add);
    OrificeRelations(add);
    MiscRelations(add);
    JunctionRelations(add);
    VesselRelations(add);
    return std::move(add.rows);
}

}  // namespace

const std::vector<InputRelation>& InputRelations() {
    static const std::vector<InputRelation> relations = MakeRelations();
    return relations;
}

std::vector<const InputRelation*> FindRelations(Kind kind, std::string_view name) {
    std::vector<const InputRelation*> rows;
    for (const InputRelation& r : InputRelations())
        if (r.kind == kind && (name.empty() || r.name == name)) rows.push_back(&r);
    return rows;
}

std::string_view RelationField(const InputRelation& r) {
    return !r.field.empty() || !r.of ? r.field : r.of->field;
}

std::string_view RelationSlotName(const InputRelation& r) {
    return !r.field.empty() || !r.of ? r.slotName : r.of->slotName;
}

std::string RelationBreachText(const InputRelation& r, std::string_view subject,
                               const RelationValues& v, int32_t s, int32_t c) {
    return (r.crossing == Crossing::Refuse ? "Error! " : "Warning! ") + std::string(subject) + " " +
           r.breach(r, v, s, c);
}

}  // namespace nolv
