#include "model/input_domain.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <cmath>
#include <iterator>
#include <limits>
#include <type_traits>

#include "model/check_rec.h"
#include "model/comp_rec.h"
#include "model/expand_rec.h"
#include "model/feed_rec.h"
#include "model/fo_rec.h"
#include "model/globals.h"
#include "model/hx_rec.h"
#include "model/junc_rec.h"
#include "model/misc_rec.h"
#include "model/pipe_data.h"
#include "model/pipe_rec.h"
#include "model/pump_rec.h"
#include "model/read_faults.h"
#include "model/symbol_rec.h"
#include "model/tee_rec.h"
#include "model/valve_rec.h"
#include "model/vessel_rec.h"
#include "platform/number_text.h"
#include "shared/case_text.h"
#include "shared/format_num.h"
#include "shared/units.h"

namespace nolv {

namespace {

constexpr double kInf = std::numeric_limits<double>::infinity();
// A resistance coefficient beyond this shuts its line as no fitting does; a pressure rise,
// drop or rating dP beyond the plausible pressure bound of a run (kPa); a machine's pressure
// ratio beyond that bound over the atmosphere's.
constexpr double kMaxResistance = 1e9;
// A tee's junction coefficient may be negative on one path (the streams trade energy in the
// tee); what the flows lose together is checked after the solve.
constexpr double kMaxTeeK = 1e5;
constexpr double kMaxDrop = kMaxPressure;
constexpr double kMaxRatio = 1e4;
// A head (m) within the bounds of an elevation; the largest two-phase omega the orifice's
// estimate gives.
constexpr double kMaxHead = kMaxElevation;
constexpr double kMaxOmega = 100;
// The largest control valves made (a butterfly valve of some 3 m, wide open) pass a Cv of
// about 1E+06.
constexpr double kMaxValveCv = 1e6;
// A typed Cv is below 1E+09, as every box that takes one holds it: far beyond (1E+300) the
// valve's resistance and piping factor, which go with its square, leave the number range.
constexpr double kMaxTypedValveCv = 1e9;
constexpr double kMaxViscosity = 1e12;  // cP, above any pitch
// No vapour weighs more than this (a gas denser than water). A compressibility or a Cp/Cv
// above 5 is no gas's at the pressures a plant holds (the ideal monatomic gas has a Cp/Cv of
// 5/3; both grow only in the dense fluid near its critical point), and one above 100 no
// vapour's within the run's pressure bound at all.
constexpr double kMaxVapourMW = 1000;
constexpr double kUsualGasZ = 5;
// The densest gas, at its critical point, has a compressibility of about 0.2 to 0.3, and a
// vapour's stays above it: one below 0.1 is no gas's at all (a liquid's, at most).
constexpr double kLeastGasZ = 0.1;
// Helium boils at 4.22 K (C): below it every other substance is solid.
constexpr double kHeliumBoiling = -268.93;
constexpr double kUsualGasCpCv = 5;
constexpr double kMaxVapourZ = 100;
constexpr double kMaxVapourCpCv = 100;
// The least efficiency the machine models take: below it they take 0.01.
constexpr double kLeastEfficiency = 0.01;
// An orifice's least discharge coefficient, and the least its correlations estimate.
constexpr double kLeastDischargeCoefficient = 0.01;
constexpr double kLeastEstimatedCoefficient = 0.44;
using Value = std::optional<double>;

// A number as a project file carries it in a text field.
std::string FileText(double v) {
    if (std::isfinite(v)) return ShortestText(v);
    return std::isnan(v) ? "NaN" : v > 0 ? "1E+300" : "-1E+300";
}

// A text field's leading number; none when the text is blank.
Value Given(const std::string& text) {
    if (TrimBlanks(text).empty()) return std::nullopt;
    return StrVal(text);
}

// A per-case entry read as a number; none when it is blank or a curve code.
Value CaseNumber(const std::string& text, int32_t c) {
    const std::string entry = GetCaseData(text, c);
    const std::string_view t = TrimBlanks(entry);
    if (t.empty() || IsCurveCode(t)) return std::nullopt;
    return StrVal(t);
}

// True when some case of the run has an entry that passes test.
template <class Test>
bool SomeCase(const DomainAt& at, const std::string& text, Test test) {
    for (const int32_t c : at.cases)
        if (test(GetCaseData(text, c))) return true;
    return false;
}

template <class R>
R& At(RecordArray<R>& v, int32_t i) {
    return v[static_cast<size_t>(i)];
}

// The liquid fraction at the inlet of a line; 1 when the item has no inlet line.
double InletLiquidFraction(int32_t line) {
    return line >= 1 && line <= nPipe ? LineAt(line).LFIn : 1;
}

// A row under construction, said as it reads: Row(Kind::Valve, "xT").Above(0).UpTo(1)
// .Reads(get, set) is a refusing row of the valve's xT, inside when 0 < xT <= 1. Without
// bounds of its own a row has none on that side.
class Row {
  public:
    Row(Kind kind, std::string_view field) {
        d_.kind = kind;
        d_.field = field;
        d_.lo = -kInf;
        d_.hi = kInf;
    }
    Row& From(double lo) { return Lo(lo, true); }
    Row& Above(double lo) { return Lo(lo, false); }
    Row& UpTo(double hi) { return Hi(hi, true); }
    Row& Below(double hi) { return Hi(hi, false); }
    // Warned, not refused; what the run takes instead below and above ("" the value).
    Row& Warn(std::string_view below = {}, std::string_view above = {}) {
        d_.crossing = Crossing::Warn;
        d_.takenBelow = below;
        d_.takenAbove = above;
        return *this;
    }
    Row& Slots(int32_t n, std::string_view name) {
        d_.slotCount = n;
        d_.slotName = name;
        return *this;
    }
    Row& PerCase() {
        d_.perCase = true;
        return *this;
    }
    Row& ReadBy(Reader r) {
        d_.reader = r;
        return *this;
    }
    Row& Unit(std::string_view u) {
        d_.unit = u;
        return *this;
    }
    Row& Reads(Value (*get)(const DomainAt&), void (*set)(int32_t, int32_t, double)) {
        d_.get = get;
        d_.set = set;
        return *this;
    }
    // The run reads one number for every case from the text `text` gives.
    Row& OneEntry(const std::string* (*text)(int32_t)) {
        d_.text = text;
        return *this;
    }
    const InputDomain& Declared() const { return d_; }

  private:
    Row& Lo(double lo, bool in) {
        d_.lo = lo;
        d_.loIn = in;
        return *this;
    }
    Row& Hi(double hi, bool in) {
        d_.hi = hi;
        d_.hiIn = in;
        return *this;
    }
    InputDomain d_;
};

// ---- Getters and setters by field, over the kinds that hold it ----

// An item's own elevation.
template <auto& A>
Value Elev(const DomainAt& at) {
    return At(A, at.item).Elev;
}
template <auto& A>
void SetElev(int32_t i, int32_t, double v) {
    At(A, i).Elev = v;
}

// A nozzle's elevation where a line is connected to it: a two-port item's, a feed's or a
// product's, or slot s of a multi-port item's.
template <auto& A, auto Port>
Value PortElev(const DomainAt& at) {
    const PortRec& n = At(A, at.item).*Port;
    if (n.Line == 0) return std::nullopt;
    return n.RelElev;
}
template <auto& A, auto Port>
void SetPortElev(int32_t i, int32_t, double v) {
    (At(A, i).*Port).RelElev = v;
}
template <auto& A, auto Ports>
Value NozzleElev(const DomainAt& at) {
    const PortRec& n = (At(A, at.item).*Ports)[static_cast<size_t>(at.slot)];
    if (n.Line == 0) return std::nullopt;
    return n.RelElev;
}
template <auto& A, auto Ports>
void SetNozzleElev(int32_t i, int32_t s, double v) {
    (At(A, i).*Ports)[static_cast<size_t>(s)].RelElev = v;
}

// A per-case text read in each case of the run.
template <auto& A, auto Field>
Value CaseValue(const DomainAt& at) {
    return CaseNumber((At(A, at.item).*Field).Input, at.caseNo);
}
template <auto& A, auto Field>
void SetCaseValue(int32_t i, int32_t, double v) {
    (At(A, i).*Field).Input = FileText(v);
}

// A text field's leading number, where it is given.
template <auto& A, auto Field>
Value GivenText(const DomainAt& at) {
    return Given((At(A, at.item).*Field).Input);
}
template <auto& A, auto Field>
void SetGivenText(int32_t i, int32_t, double v) {
    (At(A, i).*Field).Input = FileText(v);
}
template <auto& A, auto Field>
Value TextField(const DomainAt& at) {
    return Given(At(A, at.item).*Field);
}
template <auto& A, auto Field>
void SetTextField(int32_t i, int32_t, double v) {
    At(A, i).*Field = FileText(v);
}

// The input text of a SpecPair field, and a text field, read as one number for every case.
template <auto& A, auto Field>
const std::string* InputText(int32_t i) {
    return &(At(A, i).*Field).Input;
}
template <auto& A, auto Field>
const std::string* FieldText(int32_t i) {
    return &(At(A, i).*Field);
}
// A text the reader kept beside a number (the file's own where it was not one number as a
// whole); none where it kept none.
template <auto& A, auto Field>
const std::string* KeptText(int32_t i) {
    const std::string& t = At(A, i).*Field;
    return t.empty() ? nullptr : &t;
}

// A number field, always read.
template <auto& A, auto Field>
Value Number(const DomainAt& at) {
    return static_cast<double>(At(A, at.item).*Field);
}
template <auto& A, auto Field>
void SetNumber(int32_t i, int32_t, double v) {
    using T = std::remove_reference_t<decltype(At(A, i).*Field)>;
    if constexpr (std::is_integral_v<T>) {
        At(A, i).*Field = std::isfinite(v) && std::fabs(v) < 2e9 ? static_cast<T>(v) : T{-1};
    } else {
        At(A, i).*Field = v;
    }
}

// ---- Lines ----

const PipeRec& Line(const DomainAt& at) {
    return DomainLine(at.item);
}

// A fitting row's value is read where the row counts fittings.
template <std::array<double, kFitRows + 1> PipeFitRec::*Col>
Value FitValue(const DomainAt& at) {
    const PipeFitRec& f = Line(at).Geom.Fit;
    if (f.Count[static_cast<size_t>(at.slot)] <= 0) return std::nullopt;
    return (f.*Col)[static_cast<size_t>(at.slot)];
}
template <std::array<double, kFitRows + 1> PipeFitRec::*Col>
void SetFit(int32_t i, int32_t s, double v) {
    (LineToWrite(i).Geom.Fit.*Col)[static_cast<size_t>(s)] = v;
}
Value FitCount(const DomainAt& at) {
    return static_cast<double>(Line(at).Geom.Fit.Count[static_cast<size_t>(at.slot)]);
}
void SetFitCount(int32_t i, int32_t s, double v) {
    LineToWrite(i).Geom.Fit.Count[static_cast<size_t>(s)] =
        std::isfinite(v) && std::fabs(v) < 2e9 ? static_cast<int32_t>(v) : -1;
}

// A line end's properties are the project's to give in a hydraulics run on a line that takes
// no other line's; the outlet's where the outlet is not the inlet.
bool OwnEnd(const PipeRec& p, bool outlet) {
    return p.RefLine <= 0 && (!outlet || p.OutIn == 0);
}
// The end carries liquid, or vapour.
bool Liquid(const PipeRec& p, bool outlet) {
    return (outlet ? p.LFOut : p.LFIn) > 0;
}
bool Vapour(const PipeRec& p, bool outlet) {
    return (outlet ? p.LFOut : p.LFIn) < 1;
}

// A property of a line end's liquid or vapour, read where the end carries that phase.
template <bool Out, bool Vap, auto Field>
Value EndProperty(const DomainAt& at) {
    const PipeRec& p = Line(at);
    if (!OwnEnd(p, Out) || !(Vap ? Vapour(p, Out) : Liquid(p, Out))) return std::nullopt;
    if constexpr (Vap)
        return p.Vap.*Field;
    else
        return p.Liq.*Field;
}
template <bool Vap, auto Field>
void SetEndProperty(int32_t i, int32_t, double v) {
    if constexpr (Vap)
        LineToWrite(i).Vap.*Field = v;
    else
        LineToWrite(i).Liq.*Field = v;
}

// A line temperature the line initialisation keeps (above the reset bound it puts 25 C with
// a warning): at the outlet where the outlet is not the inlet, in a hydraulics run.
template <bool Out>
Value Temperature(const DomainAt& at) {
    const PipeRec& p = Line(at);
    const double t = Out ? p.TempOut : p.TempIn;
    if (t > kLineTempResetAbove) return std::nullopt;
    return t;
}
Value OwnOutletTemperature(const DomainAt& at) {
    if (Line(at).OutIn != 0) return std::nullopt;
    return Temperature<true>(at);
}

// The inside diameter the run takes as given: a typed one, or the one the line holds where
// the pipe database lacks its material (a nominal size the database has is its own check).
// The run has read the typed ones already.
Value GivenDiameter(const DomainAt& at) {
    const PipeGeomRec& g = Line(at).Geom;
    if (g.Sch == "ID") {
        if (TrimBlanks(g.ID.Input).empty()) return std::nullopt;
        if (static_cast<size_t>(at.item) < at.lineDiameters.size()) return at.LineDiameter(at.item);
        return StrVal(g.ID.Input);
    }
    if (g.Dia.Input.empty() || PipeDataFind(g.Mat) != 0) return std::nullopt;
    return g.ID.Calc;
}
void SetTypedDiameter(int32_t i, int32_t, double v) {
    PipeGeomRec& g = LineToWrite(i).Geom;
    g.Sch = "ID";
    g.ID.Input = FileText(v);
}
Value HydraulicDiameter(const DomainAt& at) {
    const PipeGeomRec& g = Line(at).Geom;
    if (g.Sch != "ID") return std::nullopt;
    return Given(g.IDH.Input);
}
void SetHydraulicDiameter(int32_t i, int32_t, double v) {
    PipeGeomRec& g = LineToWrite(i).Geom;
    g.Sch = "ID";
    g.IDH.Input = FileText(v);
}

// The roughness the run takes: typed, or the material's (the first set's where the database
// lacks the material).
Value Roughness(const DomainAt& at) {
    if (static_cast<size_t>(at.item) < at.lineRoughness.size()) {
        const double e = at.lineRoughness[static_cast<size_t>(at.item)];
        if (std::isnan(e)) return std::nullopt;
        return e;
    }
    const PipeGeomRec& g = Line(at).Geom;
    if (!g.Eps.Input.empty()) return StrVal(g.Eps.Input);
    const size_t set = static_cast<size_t>(std::max(PipeDataFind(g.Mat), 1));
    if (set >= gPipeData.size()) return std::nullopt;
    return gPipeData[set].E;
}

// The balance works a line's heat loss out of its surroundings where no loss is given (a
// number, or "T" for none); the wall and its insulation count where no U is given either.
template <double PipeGeomRec::*F, bool Wall>
Value LossValue(const DomainAt& at) {
    const PipeGeomRec& g = Line(at).Geom;
    if (!g.Q.Input.empty() || (Wall && !g.UI.Input.empty())) return std::nullopt;
    return g.*F;
}
template <double PipeGeomRec::*F>
void SetGeom(int32_t i, int32_t, double v) {
    LineToWrite(i).Geom.*F = v;
}

// ---- Feeds, products, vessels ----

// A pump's NPSH available is estimated from its source where none is typed.
template <double PumpRec::*F>
Value NpshSource(const DomainAt& at) {
    const PumpRec& p = At(gPump, at.item);
    if (!FirstEntry(p.NPSHA.Input).empty() || (p.NPSHTank <= 0 && p.NPSHVes <= 0))
        return std::nullopt;
    return p.*F;
}
// A typed NPSH available: one value for every case, its text's first entry (none where that
// is empty).
Value TypedNpshAvailable(const DomainAt& at) {
    return OneValue(At(gPump, at.item).NPSHA.Input);
}

// A vessel nozzle's pressure over the top is read where a line is connected.
template <std::array<PortRec, 5> VesselRec::*Side>
Value NozzleRelPres(const DomainAt& at) {
    const PortRec& n = (At(gVessel, at.item).*Side)[static_cast<size_t>(at.slot)];
    if (n.Line == 0) return std::nullopt;
    return n.RelPres;
}
template <std::array<PortRec, 5> VesselRec::*Side>
void SetNozzleRelPres(int32_t i, int32_t s, double v) {
    (At(gVessel, i).*Side)[static_cast<size_t>(s)].RelPres = v;
}

// A level of a feed, a product or a vessel layer in each case; its density where the level's
// own counts (no line or nozzle gives it).
template <auto& A, auto Lev>
Value LevelOfCase(const DomainAt& at) {
    return CaseNumber((At(A, at.item).*Lev).Level.Input, at.caseNo);
}
template <auto& A, auto Lev>
void SetLevelOfCase(int32_t i, int32_t, double v) {
    (At(A, i).*Lev).Level.Input = FileText(v);
}
template <auto& A, auto Lev>
Value LevelDensity(const DomainAt& at) {
    const LevelRec& l = At(A, at.item).*Lev;
    if (!l.DenSrc.empty()) return std::nullopt;
    return l.Den;
}
template <auto& A, auto Lev>
void SetLevelDensity(int32_t i, int32_t, double v) {
    LevelRec& l = At(A, i).*Lev;
    l.DenSrc.clear();
    l.Den = v;
}

// ---- Equipment ----

// A valve's FL and critical pressure are read where a run may test its liquid for choking by
// FL (whatever its inlet holds: a balance may make it liquid).
template <double ValveRec::*F>
Value ValveLiquidFactor(const DomainAt& at) {
    if (!ValveFLMethodSet()) return std::nullopt;
    return At(gValve, at.item).*F;
}

// A valve's critical pressure where one is typed (none typed holds no number to bound) and a
// run may read it.
Value ValveTypedCritical(const DomainAt& at) {
    const ValveRec& r = At(gValve, at.item);
    if (!ValveFLMethodSet() || !ValvePcritTyped(r)) return std::nullopt;
    return r.Pcrit;
}

// A rating point's flow and density are read where its dP is given.
template <auto& A, auto F>
Value Rating(const DomainAt& at) {
    const auto& r = At(A, at.item);
    if (TrimBlanks(r.RatDP).empty()) return std::nullopt;
    return r.*F;
}

// The valve's critical-flow factor is read for a valve rated by its Cv whose inlet carries
// vapour.
template <double ValveRec::*F>
Value ValveGasFactor(const DomainAt& at) {
    const ValveRec& r = At(gValve, at.item);
    if (!TrimBlanks(r.K).empty() || !(InletLiquidFraction(r.NozIn.Line) < 1)) return std::nullopt;
    return r.*F;
}

// An orifice's beta typed for a case; its bore and holes where a case of the run takes the
// beta from them (no beta typed, a bore given).
Value OrificeBeta(const DomainAt& at) {
    return CaseNumber(At(gFO, at.item).Beta.Input, at.caseNo);
}
bool BoreRead(const DomainAt& at) {
    const FORec& o = At(gFO, at.item);
    if (o.Bore.Input.empty()) return false;
    return SomeCase(at, o.Beta.Input, [](const std::string& e) { return e.empty(); });
}
Value OrificeHoles(const DomainAt& at) {
    if (!BoreRead(at)) return std::nullopt;
    return static_cast<double>(At(gFO, at.item).Holes);
}
Value OrificeBore(const DomainAt& at) {
    if (!BoreRead(at)) return std::nullopt;
    return StrVal(At(gFO, at.item).Bore.Input);
}

// A machine's curve is read where a case takes a value from it: the pump's rise, efficiency
// or NPSH required, the compressor's rise or efficiency.
bool PumpCurveRead(const DomainAt& at) {
    const PumpRec& p = At(gPump, at.item);
    for (const int32_t c : at.cases)
        if (IsCurveCode(GetCaseData(p.DP.Input, c)) || IsCurveCode(GetCaseData(p.EffP.Input, c)) ||
            IsCurveCode(GetCaseData(p.NPSHR.Input, c)))
            return true;
    return false;
}
bool CompCurveRead(const DomainAt& at) {
    const CompRec& k = At(gComp, at.item);
    for (const int32_t c : at.cases)
        if (IsCurveCode(GetCaseData(k.DP.Input, c)) || IsCurveCode(GetCaseData(k.EffC.Input, c)))
            return true;
    return false;
}
template <auto& A, bool (*Read)(const DomainAt&)>
Value CurvePoints(const DomainAt& at) {
    if (!Read(at)) return std::nullopt;
    return static_cast<double>(At(A, at.item).CurNP);
}

// A curve point's efficiency, where a case reads the machine's efficiency (its field Eff)
// from the curve and the point is one of the curve's.
template <auto& A, auto Eff>
Value CurveEfficiency(const DomainAt& at) {
    const auto& m = At(A, at.item);
    if (at.slot > m.CurNP ||
        !SomeCase(at, (m.*Eff).Input, [](const std::string& e) { return IsCurveCode(e); }))
        return std::nullopt;
    return StrVal(m.CurEff[static_cast<size_t>(at.slot)].Input);
}
template <auto& A>
void SetCurveEfficiency(int32_t i, int32_t s, double v) {
    auto& m = At(A, i);
    m.CurEff[static_cast<size_t>(s)].Input = FileText(v);
    if (m.CurNP < s) m.CurNP = s;
}

// The pump's speed, suction specific speed and suction eyes are read where a case estimates
// the NPSH required from them (none typed).
template <int32_t PumpRec::*F>
Value NpshEstimate(const DomainAt& at) {
    const PumpRec& p = At(gPump, at.item);
    if (!SomeCase(at, p.NPSHR.Input, [](const std::string& e) { return TrimBlanks(e).empty(); }))
        return std::nullopt;
    return static_cast<double>(p.*F);
}

// A field of the flashing models (omega, saturation pressure), one value for every case: its
// text's first entry, where one is typed.
template <auto& A, auto Field>
Value FlashingValue(const DomainAt& at) {
    return OneValue((At(A, at.item).*Field).Input);
}

// The rows in declaration order: each kind's group below adds its own.
struct DomainRows {
    std::vector<InputDomain> rows;
    void operator()(const Row& r) { rows.push_back(r.Declared()); }
};

// Lines: their length, fittings, temperatures and liquid fractions.
void LineDomains(DomainRows& add) {
    // Lines. A line without length needs fittings to have a resistance (a relation).
    add(Row(Kind::Pipe, "length")
            .From(0)
            .Below(kMaxLineLength)
            .Unit("m")
            .Reads([](const DomainAt& at) -> Value { return Line(at).Geom.Len; },
                   &SetGeom<&PipeGeomRec::Len>));
    add(Row(Kind::Pipe, "length factor")
            .Above(0)
            .Below(kMaxLineLength)
            .Reads([](const DomainAt& at) -> Value { return Line(at).Geom.Fac; },
                   &SetGeom<&PipeGeomRec::Fac>));
    add(Row(Kind::Pipe, "count").From(0).Slots(kFitRows, "fitting").Reads(&FitCount, &SetFitCount));
    auto fitting = [&](std::string_view field, Value (*get)(const DomainAt&),
                       void (*set)(int32_t, int32_t, double)) {
        add(Row(Kind::Pipe, field)
                .From(0)
                .Below(kMaxResistance)
                .Slots(kFitRows, "fitting")
                .Reads(get, set));
    };
    fitting("L/D", &FitValue<&PipeFitRec::LD>, &SetFit<&PipeFitRec::LD>);
    fitting("K", &FitValue<&PipeFitRec::K>, &SetFit<&PipeFitRec::K>);
    fitting("K1", &FitValue<&PipeFitRec::K1>, &SetFit<&PipeFitRec::K1>);
    fitting("Kinf", &FitValue<&PipeFitRec::Kinf>, &SetFit<&PipeFitRec::Kinf>);
    fitting("Kd", &FitValue<&PipeFitRec::Fit5>, &SetFit<&PipeFitRec::Fit5>);
    // A temperature at or below absolute zero is none, whatever the line initialisation
    // would put in its place; one below helium's boiling point is no fluid's but helium's, and
    // the gas and liquid correlations were not made for it. A run with the balance takes every
    // line's outlet as it stands.
    using TempGet = Value (*)(const DomainAt&);
    auto temperature = [&](std::string_view field, Reader r, TempGet get) {
        for (const bool warned : {false, true}) {
            Row t = Row(Kind::Pipe, field).Above(kAbsoluteZero);
            if (warned) t.From(kHeliumBoiling).Warn();
            add(t.Unit("C").ReadBy(r).Reads(get, field.starts_with("inlet")
                                                     ? &SetNumber<gPipe, &PipeRec::TempIn>
                                                     : &SetNumber<gPipe, &PipeRec::TempOut>));
        }
    };
    temperature("inlet temperature", Reader::Every, &Temperature<false>);
    temperature("outlet temperature", Reader::HydraulicsAlone, &OwnOutletTemperature);
    temperature("outlet temperature", Reader::Balance, &Temperature<true>);
    add(Row(Kind::Pipe, "inlet liquid fraction")
            .From(0)
            .UpTo(1)
            .Reads(&Number<gPipe, &PipeRec::LFIn>, &SetNumber<gPipe, &PipeRec::LFIn>));
    add(Row(Kind::Pipe, "outlet liquid fraction")
            .From(0)
            .UpTo(1)
            .Reads(&Number<gPipe, &PipeRec::LFOut>, &SetNumber<gPipe, &PipeRec::LFOut>));
}

// The properties of the phases a line end carries, in a hydraulics run (the balance
// flashes them otherwise). Inlet rows first: the first fault met is the inlet's.
void LineEndDomains(DomainRows& add) {
    for (const bool out : {false, true}) {
        auto name = [out](std::string_view inlet, std::string_view outlet) {
            return out ? outlet : inlet;
        };
        using G = Value (*)(const DomainAt&);
        const G liqDen = out ? &EndProperty<true, false, &PipeLiqRec::DenOut>
                             : &EndProperty<false, false, &PipeLiqRec::DenIn>;
        const G liqVisc = out ? &EndProperty<true, false, &PipeLiqRec::ViscOut>
                              : &EndProperty<false, false, &PipeLiqRec::ViscIn>;
        const G vapVisc = out ? &EndProperty<true, true, &PipeVapRec::ViscOut>
                              : &EndProperty<false, true, &PipeVapRec::ViscIn>;
        const G mw = out ? &EndProperty<true, true, &PipeVapRec::MWOut>
                         : &EndProperty<false, true, &PipeVapRec::MWIn>;
        const G z = out ? &EndProperty<true, true, &PipeVapRec::ZOut>
                        : &EndProperty<false, true, &PipeVapRec::ZIn>;
        const G k = out ? &EndProperty<true, true, &PipeVapRec::KOut>
                        : &EndProperty<false, true, &PipeVapRec::KIn>;
        using S = void (*)(int32_t, int32_t, double);
        const S setLiqDen = out ? &SetEndProperty<false, &PipeLiqRec::DenOut>
                                : &SetEndProperty<false, &PipeLiqRec::DenIn>;
        const S setLiqVisc = out ? &SetEndProperty<false, &PipeLiqRec::ViscOut>
                                 : &SetEndProperty<false, &PipeLiqRec::ViscIn>;
        const S setVapVisc = out ? &SetEndProperty<true, &PipeVapRec::ViscOut>
                                 : &SetEndProperty<true, &PipeVapRec::ViscIn>;
        const S setMw = out ? &SetEndProperty<true, &PipeVapRec::MWOut>
                            : &SetEndProperty<true, &PipeVapRec::MWIn>;
        const S setZ = out ? &SetEndProperty<true, &PipeVapRec::ZOut>
                           : &SetEndProperty<true, &PipeVapRec::ZIn>;
        const S setK = out ? &SetEndProperty<true, &PipeVapRec::KOut>
                           : &SetEndProperty<true, &PipeVapRec::KIn>;
        add(Row(Kind::Pipe, name("inlet liquid density", "outlet liquid density"))
                .Above(0)
                .UpTo(kMaxLiquidDensity)
                .Unit("kg/m3")
                .ReadBy(Reader::HydraulicsAlone)
                .Reads(liqDen, setLiqDen));
        add(Row(Kind::Pipe, name("inlet liquid viscosity", "outlet liquid viscosity"))
                .Above(0)
                .Below(kMaxViscosity)
                .Unit("cP")
                .ReadBy(Reader::HydraulicsAlone)
                .Reads(liqVisc, setLiqVisc));
        add(Row(Kind::Pipe, name("inlet vapour viscosity", "outlet vapour viscosity"))
                .Above(0)
                .Below(kMaxViscosity)
                .Unit("cP")
                .ReadBy(Reader::HydraulicsAlone)
                .Reads(vapVisc, setVapVisc));
        const std::string_view mwName =
            name("inlet vapour molecular weight", "outlet vapour molecular weight");
        add(Row(Kind::Pipe, mwName).Above(0).ReadBy(Reader::HydraulicsAlone).Reads(mw, setMw));
        add(Row(Kind::Pipe, mwName)
                .Above(0)
                .UpTo(kMaxVapourMW)
                .Warn()
                .ReadBy(Reader::HydraulicsAlone)
                .Reads(mw, setMw));
        const std::string_view zName =
            name("inlet vapour compressibility", "outlet vapour compressibility");
        add(Row(Kind::Pipe, zName)
                .Above(0)
                .UpTo(kMaxVapourZ)
                .ReadBy(Reader::HydraulicsAlone)
                .Reads(z, setZ));
        add(Row(Kind::Pipe, zName)
                .From(kLeastGasZ)
                .UpTo(kUsualGasZ)
                .Warn()
                .ReadBy(Reader::HydraulicsAlone)
                .Reads(z, setZ));
        const std::string_view kName = name("inlet vapour Cp/Cv", "outlet vapour Cp/Cv");
        add(Row(Kind::Pipe, kName)
                .From(1)
                .UpTo(kMaxVapourCpCv)
                .ReadBy(Reader::HydraulicsAlone)
                .Reads(k, setK));
        add(Row(Kind::Pipe, kName)
                .From(1)
                .UpTo(kUsualGasCpCv)
                .Warn()
                .ReadBy(Reader::HydraulicsAlone)
                .Reads(k, setK));
    }
}

// A line's bore and roughness.
void LineBoreDomains(DomainRows& add) {
    add(Row(Kind::Pipe, "inside diameter")
            .From(kMinPipeDiameter)
            .UpTo(kMaxInsideDiameter)
            .Unit("m")
            .Reads(&GivenDiameter, &SetTypedDiameter)
            .OneEntry([](int32_t i) -> const std::string* {
                const PipeGeomRec& g = DomainLine(i).Geom;
                return g.Sch == "ID" ? &g.ID.Input : nullptr;
            }));
    add(Row(Kind::Pipe, "hydraulic diameter")
            .From(kMinPipeDiameter)
            .UpTo(kMaxInsideDiameter)
            .Unit("m")
            .Reads(&HydraulicDiameter, &SetHydraulicDiameter)
            .OneEntry([](int32_t i) -> const std::string* {
                const PipeGeomRec& g = DomainLine(i).Geom;
                return g.Sch == "ID" ? &g.IDH.Input : nullptr;
            }));
    add(Row(Kind::Pipe, "roughness")
            .From(0)
            .Below(kMaxRoughness)
            .Unit("m")
            .Reads(&Roughness, [](int32_t i, int32_t,
                                  double v) { LineToWrite(i).Geom.Eps.Input = FileText(v); })
            .OneEntry(
                [](int32_t i) -> const std::string* { return &DomainLine(i).Geom.Eps.Input; }));
}

// What a line's surroundings make of it: the air's weight and the heat it loses.
void LineSurroundingsDomains(DomainRows& add) {
    // The air about a line weighs against its fluid in the static head (0 leaves the air out);
    // above 0 the run takes the air's density at the ambient temperature.
    add(Row(Kind::Pipe, "ambient air density")
            .From(0)
            .Unit("kg/m3")
            .Reads([](const DomainAt& at) -> Value { return Line(at).Geom.DAmb; },
                   &SetGeom<&PipeGeomRec::DAmb>));
    add(Row(Kind::Pipe, "ambient temperature")
            .Above(kAbsoluteZero)
            .Unit("C")
            .Reads(
                [](const DomainAt& at) -> Value {
                    const PipeGeomRec& g = Line(at).Geom;
                    if (!(g.DAmb > 0)) return std::nullopt;
                    return g.TAmb;
                },
                &SetGeom<&PipeGeomRec::TAmb>));
    // The heat a line loses to its surroundings in a run with the balance: a loss factor,
    // wind speed, conductivities and an insulation thickness below 0 would turn the loss into a
    // gain; an emissivity lies between 0 and 1.
    add(Row(Kind::Pipe, "ambient temperature")
            .Above(kAbsoluteZero)
            .Unit("C")
            .ReadBy(Reader::Balance)
            .Reads(&LossValue<&PipeGeomRec::TAmb, false>, &SetGeom<&PipeGeomRec::TAmb>));
    add(Row(Kind::Pipe, "heat loss factor")
            .From(0)
            .ReadBy(Reader::Balance)
            .Reads(&LossValue<&PipeGeomRec::QFac, false>, &SetGeom<&PipeGeomRec::QFac>));
    add(Row(Kind::Pipe, "wind speed")
            .From(0)
            .Unit("m/s")
            .ReadBy(Reader::Balance)
            .Reads(&LossValue<&PipeGeomRec::QAir, true>, &SetGeom<&PipeGeomRec::QAir>));
    add(Row(Kind::Pipe, "surface emissivity")
            .From(0)
            .UpTo(1)
            .ReadBy(Reader::Balance)
            .Reads(&LossValue<&PipeGeomRec::QPip1, true>, &SetGeom<&PipeGeomRec::QPip1>));
    add(Row(Kind::Pipe, "wall conductivity")
            .From(0)
            .Unit("W/m/K")
            .ReadBy(Reader::Balance)
            .Reads(&LossValue<&PipeGeomRec::QPipK, true>, &SetGeom<&PipeGeomRec::QPipK>));
    add(Row(Kind::Pipe, "insulation conductivity")
            .From(0)
            .Unit("W/m/K")
            .ReadBy(Reader::Balance)
            .Reads(&LossValue<&PipeGeomRec::QInsK, true>, &SetGeom<&PipeGeomRec::QInsK>));
    add(Row(Kind::Pipe, "insulation thickness")
            .From(0)
            .Unit("m")
            .ReadBy(Reader::Balance)
            .Reads(&LossValue<&PipeGeomRec::QInsT, true>, &SetGeom<&PipeGeomRec::QInsT>));
}

// Elevations stand within +-100,000 m: of an item, and of a nozzle where a line meets it.
void Elevation(DomainRows& add, Kind k, Value (*get)(const DomainAt&),
               void (*set)(int32_t, int32_t, double), std::string_view field) {
    add(Row(k, field).Above(-kMaxElevation).Below(kMaxElevation).Unit("m").Reads(get, set));
}

// Feeds and products: the pressures they fix in each case stand up to the bound the line
// initialisation holds line pressures to (and above 0 kPa absolute, a relation); their
// levels within the bounds of elevations.
template <auto& A>
void EndDomains(DomainRows& add, Kind k, bool product) {
    Elevation(add, k, &Elev<A>, &SetElev<A>, "elevation");
    Elevation(add, k, &PortElev<A, &FeedRec::Noz>, &SetPortElev<A, &FeedRec::Noz>,
              "nozzle elevation");
    add(Row(k, "level density")
            .From(0)
            .UpTo(kMaxLiquidDensity)
            .Unit("kg/m3")
            .Reads([](const DomainAt& at) -> Value { return At(A, at.item).Level.Den; },
                   &SetLevelDensity<A, &FeedRec::Level>));
    add(Row(k, "level")
            .Above(-kMaxElevation)
            .Below(kMaxElevation)
            .Unit("m")
            .PerCase()
            .Reads(&LevelOfCase<A, &FeedRec::Level>, &SetLevelOfCase<A, &FeedRec::Level>));
    add(Row(k, product ? "inlet pressure" : "pressure")
            .UpTo(kMaxPressure)
            .Unit("kPag")
            .PerCase()
            .Reads(&CaseValue<A, &FeedRec::Pin>, &SetCaseValue<A, &FeedRec::Pin>));
    add(Row(k, product ? "pressure" : "outlet pressure")
            .UpTo(kMaxPressure)
            .Unit("kPag")
            .PerCase()
            .Reads(&CaseValue<A, &FeedRec::Pout>, &SetCaseValue<A, &FeedRec::Pout>));
}

void FeedDomains(DomainRows& add) {
    EndDomains<gFeed>(add, Kind::Feed, false);
    // An inlet loss below 0 raises the pressure the feed gives its line.
    add(Row(Kind::Feed, "inlet loss")
            .From(-kMaxDrop)
            .UpTo(kMaxDrop)
            .Unit("kPa")
            .PerCase()
            .Reads(&CaseValue<gFeed, &FeedRec::DP>, &SetCaseValue<gFeed, &FeedRec::DP>));
    add(Row(Kind::Feed, "inlet loss")
            .From(0)
            .UpTo(kMaxDrop)
            .Warn()
            .Unit("kPa")
            .PerCase()
            .Reads(&CaseValue<gFeed, &FeedRec::DP>, &SetCaseValue<gFeed, &FeedRec::DP>));
}

// The two-phase omega lies at or above 0, and the estimate holds it to 100. The pressure it
// flashes at stands up to the pressure bound where it is typed (none takes the inlet's). Each
// is one value for every case: where its first entry is empty (or "N") none is typed.
template <auto& A>
void FlashingDomains(DomainRows& add, Kind k, Reader reader) {
    using R = std::remove_reference_t<decltype(A[0])>;
    add(Row(k, "omega")
            .From(0)
            .ReadBy(reader)
            .Reads(&FlashingValue<A, &R::Omega>, &SetGivenText<A, &R::Omega>)
            .OneEntry(&InputText<A, &R::Omega>));
    add(Row(k, "omega")
            .From(0)
            .UpTo(kMaxOmega)
            .Warn()
            .ReadBy(reader)
            .Reads(&FlashingValue<A, &R::Omega>, &SetGivenText<A, &R::Omega>));
    add(Row(k, "saturation pressure")
            .UpTo(kMaxPressure)
            .Unit("kPag")
            .ReadBy(reader)
            .Reads(&FlashingValue<A, &R::Psat>, &SetGivenText<A, &R::Psat>)
            .OneEntry(&InputText<A, &R::Psat>));
}

// A restriction's flow-path length sets the delay of a flashing flow, and an orifice
// plate's thickness ratio (0 a thin plate).
template <auto& A>
void TwoPhaseDomains(DomainRows& add, Kind k) {
    using R = std::remove_reference_t<decltype(A[0])>;
    add(Row(k, "thickness")
            .From(0)
            .Unit("m")
            .Reads(&Number<A, &R::Thick>, &SetNumber<A, &R::Thick>));
    FlashingDomains<A>(add, k, Reader::Every);
}

void ValveDomains(DomainRows& add) {
    Elevation(add, Kind::Valve, &Elev<gValve>, &SetElev<gValve>, "elevation");
    add(Row(Kind::Valve, "K")
            .From(0)
            .Below(kMaxResistance)
            .Reads(&TextField<gValve, &ValveRec::K>, &SetTextField<gValve, &ValveRec::K>)
            .OneEntry(&FieldText<gValve, &ValveRec::K>));
    // A typed Cv of 0 leaves the valve nothing to pass its flow by: the results divide by it.
    // No valve made passes more than a Cv of kMaxValveCv; above it the opening the run works
    // out is a vanishing fraction of a valve no one builds, which says nothing.
    add(Row(Kind::Valve, "Cv")
            .Above(0)
            .Below(kMaxTypedValveCv)
            .Reads(&GivenText<gValve, &ValveRec::Cv>, &SetGivenText<gValve, &ValveRec::Cv>)
            .OneEntry(&InputText<gValve, &ValveRec::Cv>));
    add(Row(Kind::Valve, "Cv")
            .Above(0)
            .UpTo(kMaxValveCv)
            .Warn()
            .Reads(&GivenText<gValve, &ValveRec::Cv>, &SetGivenText<gValve, &ValveRec::Cv>));
    add(Row(Kind::Valve, "xT")
            .Above(0)
            .UpTo(1)
            .Reads(&ValveGasFactor<&ValveRec::XT>, &SetNumber<gValve, &ValveRec::XT>));
    add(Row(Kind::Valve, "FL")
            .Above(0)
            .UpTo(1)
            .Reads(&ValveLiquidFactor<&ValveRec::FL>, &SetNumber<gValve, &ValveRec::FL>)
            .OneEntry(&KeptText<gValve, &ValveRec::FLEntries>));
    // Above 0 kPa absolute: a relation.
    add(Row(Kind::Valve, "critical pressure")
            .UpTo(kMaxPressure)
            .Unit("kPag")
            .Reads(&ValveTypedCritical, &SetNumber<gValve, &ValveRec::Pcrit>)
            .OneEntry(&KeptText<gValve, &ValveRec::PcritEntries>));
    // The resistance goes with the square of the open Cv: a negative opening would pass flow
    // as the positive one does.
    add(Row(Kind::Valve, "opening")
            .From(0)
            .PerCase()
            .Reads(&CaseValue<gValve, &ValveRec::Open>, &SetCaseValue<gValve, &ValveRec::Open>));
    TwoPhaseDomains<gValve>(add, Kind::Valve);
}

void CheckDomains(DomainRows& add) {
    Elevation(add, Kind::Check, &Elev<gCheck>, &SetElev<gCheck>, "elevation");
    add(Row(Kind::Check, "L/D")
            .From(0)
            .Below(kMaxResistance)
            .Reads(&Number<gCheck, &CheckRec::LD>, &SetNumber<gCheck, &CheckRec::LD>));
}

// The machines: a fixed rise below 0 makes the machine a resistance that gives energy
// back; 0 for a speed or an impeller diameter takes no correction. A curve holds ten
// points, and one a case reads at least two.
template <auto& A, bool (*CurveRead)(const DomainAt&)>
void MachineDomains(DomainRows& add, Kind k) {
    using R = std::remove_reference_t<decltype(A[0])>;
    Elevation(add, k, &Elev<A>, &SetElev<A>, "elevation");
    add(Row(k, "pressure rise")
            .From(0)
            .Below(kMaxDrop)
            .Unit("kPa")
            .PerCase()
            .Reads(&CaseValue<A, &R::DP>, &SetCaseValue<A, &R::DP>));
    add(Row(k, "curve speed").From(0).Reads(&Number<A, &R::CurRPM>, &SetNumber<A, &R::CurRPM>));
    add(Row(k, "actual speed").From(0).Reads(&Number<A, &R::ActRPM>, &SetNumber<A, &R::ActRPM>));
    add(Row(k, "curve impeller diameter")
            .From(0)
            .Unit("m")
            .Reads(&Number<A, &R::CurDia>, &SetNumber<A, &R::CurDia>));
    add(Row(k, "actual impeller diameter")
            .From(0)
            .Unit("m")
            .Reads(&Number<A, &R::ActDia>, &SetNumber<A, &R::ActDia>));
    add(Row(k, "shaft efficiency")
            .From(kLeastEfficiency)
            .UpTo(1)
            .Warn("taken as 0.01", "taken as 1")
            .Reads(&GivenText<A, &R::EffS>, &SetGivenText<A, &R::EffS>)
            .OneEntry(&InputText<A, &R::EffS>));
    add(Row(k, "curve point count")
            .From(0)
            .UpTo(kCurvePts)
            .Reads(&Number<A, &R::CurNP>, &SetNumber<A, &R::CurNP>));
    add(Row(k, "curve point count")
            .From(2)
            .UpTo(kCurvePts)
            .Reads(&CurvePoints<A, CurveRead>, &SetNumber<A, &R::CurNP>));
}

// The efficiencies of a machine's curve: what the curve gives at the operating flow is taken
// within 0.01 to 1, as a typed one is, so a point outside says a curve the run cannot follow.
template <auto& A, auto Eff>
void CurveEfficiencyDomain(DomainRows& add, Kind k) {
    add(Row(k, "efficiency")
            .Slots(kCurvePts, "curve point")
            .From(kLeastEfficiency)
            .UpTo(1)
            .Warn()
            .Reads(&CurveEfficiency<A, Eff>, &SetCurveEfficiency<A>));
}

void PumpDomains(DomainRows& add) {
    MachineDomains<gPump, &PumpCurveRead>(add, Kind::Pump);
    add(Row(Kind::Pump, "efficiency")
            .From(kLeastEfficiency)
            .UpTo(1)
            .Warn("taken as 0.01", "taken as 1")
            .PerCase()
            .Reads(&CaseValue<gPump, &PumpRec::EffP>, &SetCaseValue<gPump, &PumpRec::EffP>));
    CurveEfficiencyDomain<gPump, &PumpRec::EffP>(add, Kind::Pump);
    // NPSH: a head required below 0 is none a pump has; one available below 0 is a pump that
    // cavitates. A credit on the vapour pressure or a contingency below 0 takes the margin the
    // other way, which may be meant: warned.
    add(Row(Kind::Pump, "NPSH required")
            .From(0)
            .Unit("m")
            .PerCase()
            .Reads(&CaseValue<gPump, &PumpRec::NPSHR>, &SetCaseValue<gPump, &PumpRec::NPSHR>));
    add(Row(Kind::Pump, "NPSH available")
            .Above(-kMaxHead)
            .Below(kMaxHead)
            .Unit("m")
            .Reads(&TypedNpshAvailable, &SetGivenText<gPump, &PumpRec::NPSHA>)
            .OneEntry(&InputText<gPump, &PumpRec::NPSHA>));
    for (const bool warned : {false, true}) {
        Row credit = Row(Kind::Pump, "vapour pressure credit").From(-kMaxDrop).UpTo(kMaxDrop);
        Row cont = Row(Kind::Pump, "NPSH contingency").From(-kMaxHead).UpTo(kMaxHead);
        if (warned) credit.From(0).Warn(), cont.From(0).Warn();
        add(credit.Unit("kPa").Reads(&NpshSource<&PumpRec::VapCredit>,
                                     &SetNumber<gPump, &PumpRec::VapCredit>));
        add(cont.Unit("m").Reads(&NpshSource<&PumpRec::Cont>, &SetNumber<gPump, &PumpRec::Cont>));
    }
    // The NPSH required is estimated from the speed, the suction specific speed and the
    // suction eyes where a case gives none.
    add(Row(Kind::Pump, "speed")
            .Above(0)
            .Reads(&NpshEstimate<&PumpRec::Speed>, &SetNumber<gPump, &PumpRec::Speed>));
    add(Row(Kind::Pump, "suction specific speed")
            .Above(0)
            .Reads(&NpshEstimate<&PumpRec::SSSpeed>, &SetNumber<gPump, &PumpRec::SSSpeed>));
    add(Row(Kind::Pump, "suction eyes")
            .From(1)
            .Reads(&NpshEstimate<&PumpRec::Suction>, &SetNumber<gPump, &PumpRec::Suction>));
}

void CompDomains(DomainRows& add) {
    MachineDomains<gComp, &CompCurveRead>(add, Kind::Comp);
    add(Row(Kind::Comp, "efficiency")
            .From(kLeastEfficiency)
            .UpTo(1)
            .Warn("taken as 0.01", "taken as 1")
            .PerCase()
            .Reads(&CaseValue<gComp, &CompRec::EffC>, &SetCaseValue<gComp, &CompRec::EffC>));
    CurveEfficiencyDomain<gComp, &CompRec::EffC>(add, Kind::Comp);
    add(Row(Kind::Comp, "pressure ratio")
            .Above(0)
            .Below(kMaxRatio)
            .PerCase()
            .Reads(&CaseValue<gComp, &CompRec::PRat>, &SetCaseValue<gComp, &CompRec::PRat>));
}

// An orifice leaves less than the line's area open and more than none: a typed beta lies
// above 0 and below 1 (0 shuts the line, 1 leaves no restriction), and one taken from the
// bore needs a bore and a hole. A typed coefficient is the share of the bore's ideal flow
// that passes: below 0.01 no flow through a bore loses so much (a creeping one keeps some
// tenths), and the resistance, which goes with its inverse square, shuts the line. The
// correlations give 0.44 and more; a coefficient above 1 the model takes as 1.
void OrificeDomains(DomainRows& add) {
    Elevation(add, Kind::FO, &Elev<gFO>, &SetElev<gFO>, "elevation");
    add(Row(Kind::FO, "discharge coefficient")
            .From(kLeastDischargeCoefficient)
            .Reads(&GivenText<gFO, &FORec::CD>, &SetGivenText<gFO, &FORec::CD>)
            .OneEntry(&InputText<gFO, &FORec::CD>));
    add(Row(Kind::FO, "discharge coefficient")
            .From(kLeastEstimatedCoefficient)
            .UpTo(1)
            .Warn("", "taken as 1")
            .Reads(&GivenText<gFO, &FORec::CD>, &SetGivenText<gFO, &FORec::CD>));
    add(Row(Kind::FO, "beta")
            .Above(0)
            .Below(1)
            .PerCase()
            .Reads(&OrificeBeta, &SetCaseValue<gFO, &FORec::Beta>));
    add(Row(Kind::FO, "holes")
            .From(1)
            .UpTo(kMaxHoles)
            .Reads(&OrificeHoles, &SetNumber<gFO, &FORec::Holes>));
    add(Row(Kind::FO, "bore")
            .Above(0)
            .Unit("m")
            .Reads(&OrificeBore, &SetGivenText<gFO, &FORec::Bore>)
            .OneEntry(&InputText<gFO, &FORec::Bore>));
    TwoPhaseDomains<gFO>(add, Kind::FO);
}

// A rating point: the drop at a flow of a density; the resistance goes with their ratio.
// Exchangers and miscellaneous items have an elevation at each nozzle.
template <auto& A>
void RatedDomains(DomainRows& add, Kind k) {
    using R = std::remove_reference_t<decltype(A[0])>;
    Elevation(add, k, &PortElev<A, &R::NozIn>, &SetPortElev<A, &R::NozIn>, "inlet elevation");
    Elevation(add, k, &PortElev<A, &R::NozOut>, &SetPortElev<A, &R::NozOut>, "outlet elevation");
    // A drop the run is given is a friction loss, typed in the drawing's direction: below
    // 0 the item gives the flow energy unless the flow runs against the drawing, which
    // only the solve can tell (it fails the case where the item makes energy).
    add(Row(k, "pressure drop")
            .From(-kMaxDrop)
            .UpTo(kMaxDrop)
            .Unit("kPa")
            .PerCase()
            .Reads(&CaseValue<A, &R::DP>, &SetCaseValue<A, &R::DP>));
    add(Row(k, "pressure drop")
            .From(0)
            .UpTo(kMaxDrop)
            .Warn()
            .Unit("kPa")
            .PerCase()
            .Reads(&CaseValue<A, &R::DP>, &SetCaseValue<A, &R::DP>));
    add(Row(k, "rated dP")
            .Above(0)
            .Below(kMaxDrop)
            .Unit("kPa")
            .Reads(&TextField<A, &R::RatDP>, &SetTextField<A, &R::RatDP>)
            .OneEntry(&FieldText<A, &R::RatDP>));
    add(Row(k, "rated flow")
            .Above(0)
            .Unit("t/h")
            .Reads(&Rating<A, &R::RatFlow>, &SetNumber<A, &R::RatFlow>));
    add(Row(k, "rated density")
            .Above(0)
            .UpTo(kMaxLiquidDensity)
            .Unit("kg/m3")
            .Reads(&Rating<A, &R::RatDen>, &SetNumber<A, &R::RatDen>));
}

void MiscDomains(DomainRows& add) {
    RatedDomains<gMisc>(add, Kind::Misc);
    add(Row(Kind::Misc, "K")
            .From(0)
            .Below(kMaxResistance)
            .Reads(&TextField<gMisc, &MiscRec::K>, &SetTextField<gMisc, &MiscRec::K>)
            .OneEntry(&FieldText<gMisc, &MiscRec::K>));
    add(Row(Kind::Misc, "L/D")
            .From(0)
            .Below(kMaxResistance)
            .Reads(&TextField<gMisc, &MiscRec::LD>, &SetTextField<gMisc, &MiscRec::LD>)
            .OneEntry(&FieldText<gMisc, &MiscRec::LD>));
}

// A cone angle of 0 gives a contraction no loss at all.
void ExpandDomains(DomainRows& add) {
    Elevation(add, Kind::Expand, &Elev<gExpand>, &SetElev<gExpand>, "elevation");
    add(Row(Kind::Expand, "angle")
            .From(0)
            .UpTo(180)
            .Reads(&Number<gExpand, &ExpandRec::Angle>, &SetNumber<gExpand, &ExpandRec::Angle>));
    add(Row(Kind::Expand, "angle")
            .Above(0)
            .UpTo(180)
            .Warn()
            .Reads(&Number<gExpand, &ExpandRec::Angle>, &SetNumber<gExpand, &ExpandRec::Angle>));
}

// A junction's one elevation is held in each of its nozzles; the pressure it is fixed at
// stands up to the pressure bound.
void JunctionDomains(DomainRows& add) {
    for (const bool out : {false, true})
        add(Row(Kind::Junc, "elevation")
                .Above(-kMaxElevation)
                .Below(kMaxElevation)
                .Unit("m")
                .Slots(4, out ? "outlet nozzle" : "inlet nozzle")
                .Reads(out ? &NozzleElev<gJunc, &JuncRec::NozOut>
                           : &NozzleElev<gJunc, &JuncRec::NozIn>,
                       out ? &SetNozzleElev<gJunc, &JuncRec::NozOut>
                           : &SetNozzleElev<gJunc, &JuncRec::NozIn>));

    add(Row(Kind::Junc, "pressure")
            .UpTo(kMaxPressure)
            .Unit("kPag")
            .PerCase()
            .Reads(&CaseValue<gJunc, &JuncRec::Pres>, &SetCaseValue<gJunc, &JuncRec::Pres>));
}

// A typed tee coefficient is a resistance as a fitting's K is; the spacing of two tees is
// a length in diameters (0 none given).
void TeeDomains(DomainRows& add) {
    Elevation(add, Kind::Tee, &Elev<gTee>, &SetElev<gTee>, "elevation");
    add(Row(Kind::Tee, "manifold K")
            .From(-kMaxTeeK)
            .UpTo(kMaxTeeK)
            .Reads(&GivenText<gTee, &TeeRec::KcM>, &SetGivenText<gTee, &TeeRec::KcM>)
            .OneEntry(&InputText<gTee, &TeeRec::KcM>));
    add(Row(Kind::Tee, "branch K")
            .From(-kMaxTeeK)
            .UpTo(kMaxTeeK)
            .Reads(&GivenText<gTee, &TeeRec::KcB>, &SetGivenText<gTee, &TeeRec::KcB>)
            .OneEntry(&InputText<gTee, &TeeRec::KcB>));
    add(Row(Kind::Tee, "spacing")
            .From(0)
            .Reads(&Number<gTee, &TeeRec::Spac>, &SetNumber<gTee, &TeeRec::Spac>));
}

// A vessel nozzle's elevation is its height above the vessel's bottom; its pressure over
// the top lies within the bounds of a drop. A layer's level is its top's height above the
// bottom too (0 a layer the vessel lacks), up to the bound of elevations; the pressure at
// the top stands up to the pressure bound.
void VesselDomains(DomainRows& add) {
    Elevation(add, Kind::Vessel, &Elev<gVessel>, &SetElev<gVessel>, "elevation");
    for (const bool out : {false, true})
        add(Row(Kind::Vessel, "elevation")
                .From(0)
                .Below(kMaxElevation)
                .Unit("m")
                .Slots(4, out ? "outlet nozzle" : "inlet nozzle")
                .Reads(out ? &NozzleElev<gVessel, &VesselRec::NozOut>
                           : &NozzleElev<gVessel, &VesselRec::NozIn>,
                       out ? &SetNozzleElev<gVessel, &VesselRec::NozOut>
                           : &SetNozzleElev<gVessel, &VesselRec::NozIn>));
    for (const bool out : {false, true})
        add(Row(Kind::Vessel, "relative pressure")
                .From(-kMaxDrop)
                .UpTo(kMaxDrop)
                .Unit("kPa")
                .Slots(4, out ? "outlet nozzle" : "inlet nozzle")
                .Reads(out ? &NozzleRelPres<&VesselRec::NozOut> : &NozzleRelPres<&VesselRec::NozIn>,
                       out ? &SetNozzleRelPres<&VesselRec::NozOut>
                           : &SetNozzleRelPres<&VesselRec::NozIn>));
    auto layer = [&]<auto Lev>(std::string_view level, std::string_view density) {
        add(Row(Kind::Vessel, level)
                .From(0)
                .Below(kMaxElevation)
                .Unit("m")
                .PerCase()
                .Reads(&LevelOfCase<gVessel, Lev>, &SetLevelOfCase<gVessel, Lev>));
        add(Row(Kind::Vessel, density)
                .From(0)
                .UpTo(kMaxLiquidDensity)
                .Unit("kg/m3")
                .Reads(&LevelDensity<gVessel, Lev>, &SetLevelDensity<gVessel, Lev>));
    };
    layer.operator()<&VesselRec::LevH>("heavy level", "heavy level density");
    layer.operator()<&VesselRec::LevM>("medium level", "medium level density");
    layer.operator()<&VesselRec::LevL>("light level", "light level density");
    add(Row(Kind::Vessel, "pressure")
            .UpTo(kMaxPressure)
            .Unit("kPag")
            .PerCase()
            .Reads(&CaseValue<gVessel, &VesselRec::Pres>,
                   &SetCaseValue<gVessel, &VesselRec::Pres>));
}

std::vector<InputDomain> MakeDomains() {
    DomainRows add;
    LineDomains(add);
    LineEndDomains(add);
    LineBoreDomains(add);
    LineSurroundingsDomains(add);
    // A line's own omega and vapour pressure, which its property update reads.
    FlashingDomains<gPipe>(add, Kind::Pipe, Reader::HydraulicsAlone);
    FeedDomains(add);
    EndDomains<gProd>(add, Kind::Prod, true);
    ValveDomains(add);
    CheckDomains(add);
    PumpDomains(add);
    CompDomains(add);
    OrificeDomains(add);
    RatedDomains<gHX>(add, Kind::HX);
    MiscDomains(add);
    ExpandDomains(add);
    JunctionDomains(add);
    TeeDomains(add);
    VesselDomains(add);
    return std::move(add.rows);
}

// The settings: an atmosphere from the highest summit (about 33 kPa) to the lowest shore in
// the strongest high (about 108 kPa), since one beyond is a slip of unit or digit that every
// absolute pressure and gas density of the network would follow; at least one pass of at most
// the 16-bit count a project file holds; a tolerance above 0, which a pass can meet; a
// damping that moves the flows and never beyond the solver's values; and the same of the flash
// damping for the phase compositions (at 0 they never move, beyond 1 they overshoot).
// Each reads the text the project file gave it where that was no number as a whole (its \GEN
// keyword's), for a refusal to quote.
std::vector<SettingDomain> MakeSettings() {
    std::vector<SettingDomain> s;
    auto add = [&s](const Row& r, bool passes) { s.push_back({r.Declared(), passes}); };
    add(Row(Kind::Pipe, "Atmospheric pressure")
            .From(30)
            .UpTo(110)
            .Unit("kPa")
            .Reads([](const DomainAt&) -> Value { return Patm; },
                   [](int32_t, int32_t, double v) { Patm = v; })
            .OneEntry([](int32_t) { return GenReadText("PATM"); }),
        false);
    add(Row(Kind::Pipe, "Maximum number of iterations")
            .From(1)
            .UpTo(32767)
            .Reads([](const DomainAt&) -> Value { return MaxIter; },
                   [](int32_t, int32_t, double v) {
                       MaxIter = std::isfinite(v) && std::fabs(v) < 2e9 ? int32_t(v) : -1;
                   })
            .OneEntry([](int32_t) { return GenReadText("MITER"); }),
        true);
    add(Row(Kind::Pipe, "Maximum average error size")
            .Above(0)
            .Reads([](const DomainAt&) -> Value { return soserror; },
                   [](int32_t, int32_t, double v) { soserror = v; })
            .OneEntry([](int32_t) { return GenReadText("MSOS"); }),
        true);
    add(Row(Kind::Pipe, "Dampening factor")
            .Above(0)
            .UpTo(1)
            .Reads([](const DomainAt&) -> Value { return gHydrDamp; },
                   [](int32_t, int32_t, double v) { gHydrDamp = v; })
            .OneEntry([](int32_t) { return GenReadText("MHDAMP"); }),
        true);
    add(Row(Kind::Pipe, "Flash dampening factor")
            .Above(0)
            .UpTo(1)
            .Reads([](const DomainAt&) -> Value { return gXYDamp; },
                   [](int32_t, int32_t, double v) { gXYDamp = v; })
            .OneEntry([](int32_t) { return GenReadText("MXYDAMP"); }),
        false);
    return s;
}

// A bound as the messages say it.
std::string Bound(double v) {
    return std::isfinite(v) ? ShortestText(v) : "";
}

}  // namespace

const PipeRec& DomainLine(int32_t item) {
    return item == 0 ? LineTemplate() : LineAt(item);
}

const std::vector<InputDomain>& InputDomains() {
    static const std::vector<InputDomain> domains = MakeDomains();
    return domains;
}

const std::vector<SettingDomain>& SettingDomains() {
    static const std::vector<SettingDomain> settings = MakeSettings();
    return settings;
}

const InputDomain& SymbolTextSizeDomain() {
    static const InputDomain row =
        Row(Kind::Symbol, "relative text size")
            .From(kLeastSymbolTextSize)
            .UpTo(kMostSymbolTextSize)
            .Reads(
                [](const DomainAt& at) -> Value {
                    const float size = At(gSymbol, at.item).FSiz;
                    if (size == 0) return std::nullopt;
                    return static_cast<double>(size);
                },
                [](int32_t i, int32_t, double v) { At(gSymbol, i).FSiz = static_cast<float>(v); })
            .Declared();
    return row;
}

const SettingDomain* FindSetting(std::string_view field) {
    for (const SettingDomain& s : SettingDomains())
        if (s.row.field == field) return &s;
    return nullptr;
}

std::vector<const InputDomain*> FindDomains(Kind kind, std::string_view field,
                                            std::string_view slot) {
    std::vector<const InputDomain*> rows;
    for (const InputDomain& d : InputDomains())
        if (d.kind == kind && d.field == field && d.slotName == slot) rows.push_back(&d);
    return rows;
}

std::string ShownValues::Value(double v) const {
    const double x = v * scale + offset;
    if (!std::isfinite(x) || (pattern.empty() && scale == 1 && offset == 0))
        return BreachValueText(v);
    // A value converted into the box's unit has digits no one typed: it is said to six
    // significant digits (-31.225 kPag as -4.52881 psig, not -4.52881155). One in its own unit
    // keeps the digits it was given.
    return BoxFigure(x, scale == 1 && offset == 0 ? 12 : kFigureDigits, pattern);
}

std::optional<ShownValues> ShownIn(const std::string& recordUnit, const std::string& shownUnit,
                                   const std::string& pattern, std::string_view rowUnit) {
    const std::string to = shownUnit.empty() ? recordUnit : shownUnit;
    const ShownQuantity zero = InShownUnit(0, recordUnit, to), one = InShownUnit(1, recordUnit, to);
    if (one.unit != to) return std::nullopt;  // a unit without a factor
    ShownValues s;
    s.pattern = pattern;
    s.offset = zero.value;
    s.scale = one.value - zero.value;
    s.unit = rowUnit.empty() || rowUnit == recordUnit ? to : InShownUnit(0, rowUnit, to).unit;
    return s;
}

std::optional<ShownValues> ProjectShows(std::string_view field, std::string_view unit) {
    // The lengths a line's, an orifice's or a machine's boxes show as diameters.
    static constexpr std::string_view kDiameters[] = {"inside diameter",
                                                      "hydraulic diameter",
                                                      "roughness",
                                                      "bore",
                                                      "thickness",
                                                      "insulation thickness",
                                                      "curve impeller diameter",
                                                      "actual impeller diameter"};
    const std::string* shown = nullptr;
    if (unit == "m")
        shown =
            std::find(std::begin(kDiameters), std::end(kDiameters), field) != std::end(kDiameters)
                ? &UnitsID
                : &UnitsLen;
    else if (unit == "kPag" || unit == "kPa")
        shown = &UnitsPres;
    else if (unit == "C")
        shown = &UnitsTemp;
    else if (unit == "t/h")
        shown = &UnitsFlow;
    else if (unit == "m3/h")
        shown = &UnitsFlowVol;
    else if (unit == "kg/m3")
        shown = &UnitsDen;
    else if (unit == "m/s")
        shown = &UnitsVel;
    else if (unit == "W/m/K")
        shown = &UnitsCond;
    if (!shown || shown->empty()) return std::nullopt;
    return ShownIn(std::string(unit), *shown, std::string(kBoxPattern), unit);
}

std::string ShownCaseText(std::string_view text, const ShownValues& shown) {
    const std::string_view t = TrimSpaces(text);
    const int32_t n = CaseFieldInt(t, 0);
    std::string out;
    for (int32_t k = 1; k <= n; ++k) {
        if (k > 1) out += ";";
        const std::string entry(TrimBlanks(GetCaseData(t, k)));
        double x = 0;
        out += ParseNumber(entry, x) ? shown.Value(x) : entry;
    }
    return shown.unit.empty() ? out : out + " " + shown.unit;
}

std::string ShownValues::Bound(double v) const {
    if (scale == 1 && offset == 0) return Value(v);
    const double x = v * scale + offset;
    if (!std::isfinite(x) || x == 0) return Value(v);
    const double step = std::pow(10.0, std::floor(std::log10(std::fabs(x))) - 5);
    const double r = std::round(x / step) * step;
    ShownValues rounded = *this;
    rounded.scale = 1;
    rounded.offset = 0;
    return rounded.Value(r);
}

std::pair<std::string, std::string> ShownValues::ValueAndBound(double value, double bound) const {
    std::pair<std::string, std::string> t{Value(value), Bound(bound)};
    const double x = value * scale + offset, y = bound * scale + offset;
    if (!std::isfinite(x) || !std::isfinite(y) || x == y) return t;
    const auto read = [](const std::string& text) {
        double r = 0;
        return ParseNumber(text, r) ? r : std::nan("");
    };
    const auto order = [](double a, double b) { return (a > b) - (a < b); };
    // A shown number to k significant figures, by the box's pattern where that shows them.
    ShownValues plain = *this;
    plain.scale = 1;
    plain.offset = 0;
    const auto digits = [&plain](double z, int k) {
        if (z == 0) return plain.Value(0);
        const double step = std::pow(10.0, std::floor(std::log10(std::fabs(z))) - (k - 1));
        return plain.Value(std::round(z / step) * step);
    };
    // A text that reads back as its number (as Value takes a pattern's text to) keeps its
    // digits.
    const auto exact = [&read](const std::string& text, double z) {
        return std::fabs(read(text) - z) <= 1e-9 * std::fabs(z);
    };
    for (int k = 7; k <= 12 && order(read(t.first), read(t.second)) != order(x, y); ++k) {
        if (!exact(t.first, x)) t.first = digits(x, k);
        if (!exact(t.second, y)) t.second = digits(y, k);
    }
    return t;
}

std::string DomainText(const InputDomain& d, const ShownValues* shown, const double* value) {
    // The unit follows the last bound.
    const std::string_view u = shown && !shown->unit.empty() ? shown->unit : d.unit;
    const std::string unit = u.empty() ? std::string() : " " + std::string(u);
    auto bound = [shown, value](double v) {
        if (!shown) return Bound(v);
        return value ? shown->ValueAndBound(*value, v).second : shown->Bound(v);
    };
    if (std::isinf(d.lo)) return (d.hiIn ? "up to " : "below ") + bound(d.hi) + unit;
    if (std::isinf(d.hi))
        return d.loIn ? bound(d.lo) + unit + " or above" : "above " + bound(d.lo) + unit;
    const std::string hi = (d.hiIn ? "" : "below ") + bound(d.hi) + unit;
    if (d.loIn) return bound(d.lo) + " to " + hi;
    return "above " + bound(d.lo) + (d.hiIn ? " and up to " : " and ") + hi;
}

std::string DomainFieldName(const InputDomain& d, int32_t s) {
    if (d.slotCount <= 1) return std::string(d.field);
    return std::string(d.slotName) + " " + IntText(s) + " " + std::string(d.field);
}

std::string BreachValueText(double v) {
    if (std::isfinite(v)) return ShortestText(v);
    return std::isnan(v) ? "NaN" : v > 0 ? "Inf" : "-Inf";
}

std::string DomainBreachText(const InputDomain& d, std::string_view subject, double v,
                             const ShownValues* shown, const std::string* caseText) {
    std::string s(subject);
    // The value apart from the bound it crosses.
    const double crossed = AboveDomain(d, v) ? d.hi : d.lo;
    std::string value = shown && std::isfinite(crossed) ? shown->ValueAndBound(v, crossed).first
                        : shown                         ? shown->Value(v)
                                                        : BreachValueText(v);
    if (caseText && caseText->find(';') != std::string::npos && FirstEntry(*caseText).empty()) {
        value = "the empty first entry of " + *caseText + ", read as " + value;
    } else if (caseText) {
        // What was typed where it is not the value's own number: an empty box, or a text
        // read by its leading number ("abc" as 0), quoted, so long as the value is still what
        // was read of it.
        const std::string_view typed =
            TrimBlanks(std::string_view(*caseText).substr(0, caseText->find(';')));
        double read = 0;
        if (typed.empty() && v == 0)
            value = "empty, read as " + value;
        else if (HoldsMoreThanNumber(typed) && ReadFileNumber(typed, read) == NumberFault::None &&
                 read == v)
            value = "\"" + std::string(typed) + "\", read as " + value;
    }
    const std::string bounds = DomainText(d, shown, &v);
    if (d.crossing == Crossing::Refuse)
        return s + " is invalid (" + value + "): its domain is " + bounds + ".";
    const std::string_view taken = AboveDomain(d, v) ? d.takenAbove : d.takenBelow;
    s += " is outside its domain, " + bounds + " (" + value + ")";
    return s + (taken.empty() ? "." : ": " + std::string(taken) + ".");
}

std::string FieldSentence(std::string text) {
    // A field that opens with a word ("inlet ...") is raised; a symbol ("xT") is not.
    if (text.size() > 1 && std::islower(static_cast<unsigned char>(text[0])) &&
        std::islower(static_cast<unsigned char>(text[1])))
        text[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(text[0])));
    return text;
}

}  // namespace nolv
