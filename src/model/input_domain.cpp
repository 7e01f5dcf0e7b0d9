#include "model/input_domain.h"

#include <array>
#include <cmath>
#include <limits>
#include <type_traits>

#include "platform/number_text.h"
#include "shared/case_text.h"
#include "shared/format_num.h"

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
constexpr double kMaxDrop = 1e6;
constexpr double kMaxRatio = 1e4;
// A head (m) within the bounds of an elevation; the largest two-phase omega the orifice's
// estimate gives.
constexpr double kMaxHead = 1e5;
constexpr double kMaxOmega = 100;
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
    if (t.empty() || t == "C" || t == "c") return std::nullopt;
    return StrVal(t);
}

template <class R>
R& At(RecordArray<R>& v, int32_t i) {
    return v[static_cast<size_t>(i)];
}

// The liquid fraction at the inlet of a line; 1 when the item has no inlet line.
double InletLiquidFraction(int32_t line) {
    return line >= 1 && line <= nPipe ? At(gPipe, line).LFIn : 1;
}

// A fitting row's value is read where the row counts fittings.
template <std::array<double, kFitRows + 1> PipeFitRec::*Col>
Value FitValue(int32_t i, int32_t s, int32_t) {
    const PipeFitRec& f = At(gPipe, i).Geom.Fit;
    if (f.Count[static_cast<size_t>(s)] <= 0) return std::nullopt;
    return (f.*Col)[static_cast<size_t>(s)];
}
template <std::array<double, kFitRows + 1> PipeFitRec::*Col>
void SetFit(int32_t i, int32_t s, double v) {
    (At(gPipe, i).Geom.Fit.*Col)[static_cast<size_t>(s)] = v;
}

// The vapour's Cp/Cv and molecular weight are the project's to give in a hydraulics run on a
// line that carries vapour and takes no other line's properties.
Value VapourIn(int32_t i, double v) {
    const PipeRec& p = At(gPipe, i);
    if (p.RefLine > 0 || !(p.LFIn < 1)) return std::nullopt;
    return v;
}
Value VapourOut(int32_t i, double v) {
    const PipeRec& p = At(gPipe, i);
    if (p.RefLine > 0 || p.OutIn != 0 || !(p.LFOut < 1)) return std::nullopt;
    return v;
}

// A line end's liquid density is the project's to give in a hydraulics run where the end
// carries liquid and the line takes no other line's properties.
Value LiquidIn(int32_t i, double v) {
    const PipeRec& p = At(gPipe, i);
    if (p.RefLine > 0 || !(p.LFIn > 0)) return std::nullopt;
    return v;
}
Value LiquidOut(int32_t i, double v) {
    const PipeRec& p = At(gPipe, i);
    if (p.RefLine > 0 || p.OutIn != 0 || !(p.LFOut > 0)) return std::nullopt;
    return v;
}

// The balance works a line's heat loss out of its surroundings where no loss is given (a
// number, or "T" for none); the wall and its insulation count where no U is given either.
Value LossFromU(int32_t i, double v) {
    if (!At(gPipe, i).Geom.Q.Input.empty()) return std::nullopt;
    return v;
}
Value LossFromWall(int32_t i, double v) {
    if (!At(gPipe, i).Geom.UI.Input.empty()) return std::nullopt;
    return LossFromU(i, v);
}

template <double PipeGeomRec::*F, bool Wall>
Value LossValue(int32_t i, int32_t, int32_t) {
    const double v = At(gPipe, i).Geom.*F;
    return Wall ? LossFromWall(i, v) : LossFromU(i, v);
}
template <double PipeGeomRec::*F>
void SetGeom(int32_t i, int32_t, double v) {
    At(gPipe, i).Geom.*F = v;
}

// A pump's NPSH available is estimated from its source where none is typed.
Value NpshSource(int32_t i, double v) {
    const PumpRec& p = At(gPump, i);
    if (!TrimBlanks(p.NPSHA.Input).empty() || (p.NPSHTank <= 0 && p.NPSHVes <= 0))
        return std::nullopt;
    return v;
}

// A vessel nozzle's pressure over the top is read where a line is connected.
template <std::array<PortRec, 5> VesselRec::*Side>
Value NozzleRelPres(int32_t i, int32_t s, int32_t) {
    const PortRec& n = (At(gVessel, i).*Side)[static_cast<size_t>(s)];
    if (n.Line == 0) return std::nullopt;
    return n.RelPres;
}
template <std::array<PortRec, 5> VesselRec::*Side>
void SetNozzleRelPres(int32_t i, int32_t s, double v) {
    (At(gVessel, i).*Side)[static_cast<size_t>(s)].RelPres = v;
}

// A rating point's flow and density are read where its dP is given.
template <class R>
Value Rating(const R& r, double v) {
    if (TrimBlanks(r.RatDP).empty()) return std::nullopt;
    return v;
}

// The valve's pressure-recovery and critical-flow factors are read for a valve rated by its
// Cv whose inlet carries vapour.
Value ValveGasFactor(int32_t i, double v) {
    const ValveRec& r = At(gValve, i);
    if (!TrimBlanks(r.K).empty() || !(InletLiquidFraction(r.NozIn.Line) < 1)) return std::nullopt;
    return v;
}

std::vector<InputDomain> MakeDomains() {
    const Crossing refuse = Crossing::Refuse, warn = Crossing::Warn;
    std::vector<InputDomain> d;
    auto fitting = [&](std::string_view field, auto get, auto set) {
        d.push_back({Kind::Pipe, field, 0, true, kMaxResistance, false, refuse, "", "", kFitRows,
                     false, get, set});
    };
    fitting("L/D", &FitValue<&PipeFitRec::LD>, &SetFit<&PipeFitRec::LD>);
    fitting("K", &FitValue<&PipeFitRec::K>, &SetFit<&PipeFitRec::K>);
    fitting("K1", &FitValue<&PipeFitRec::K1>, &SetFit<&PipeFitRec::K1>);
    fitting("Kinf", &FitValue<&PipeFitRec::Kinf>, &SetFit<&PipeFitRec::Kinf>);
    fitting("Kd", &FitValue<&PipeFitRec::Fit5>, &SetFit<&PipeFitRec::Fit5>);
    d.push_back({Kind::Pipe, "inlet vapour Cp/Cv", 1, true, kInf, false, refuse, "", "", 1, false,
                 [](int32_t i, int32_t, int32_t) { return VapourIn(i, At(gPipe, i).Vap.KIn); },
                 [](int32_t i, int32_t, double v) { At(gPipe, i).Vap.KIn = v; }, true});
    d.push_back({Kind::Pipe, "outlet vapour Cp/Cv", 1, true, kInf, false, refuse, "", "", 1, false,
                 [](int32_t i, int32_t, int32_t) { return VapourOut(i, At(gPipe, i).Vap.KOut); },
                 [](int32_t i, int32_t, double v) { At(gPipe, i).Vap.KOut = v; }, true});
    // Heavier than any vapour a line carries: a gas denser than water.
    d.push_back({Kind::Pipe, "inlet vapour molecular weight", 0, false, 1000, true, warn, "", "", 1,
                 false,
                 [](int32_t i, int32_t, int32_t) { return VapourIn(i, At(gPipe, i).Vap.MWIn); },
                 [](int32_t i, int32_t, double v) { At(gPipe, i).Vap.MWIn = v; }, true});
    d.push_back({Kind::Pipe, "outlet vapour molecular weight", 0, false, 1000, true, warn, "", "",
                 1, false,
                 [](int32_t i, int32_t, int32_t) { return VapourOut(i, At(gPipe, i).Vap.MWOut); },
                 [](int32_t i, int32_t, double v) { At(gPipe, i).Vap.MWOut = v; }, true});
    d.push_back({Kind::Pipe, "inlet liquid density", 0, false, kMaxLiquidDensity, true, refuse, "",
                 "", 1, false,
                 [](int32_t i, int32_t, int32_t) { return LiquidIn(i, At(gPipe, i).Liq.DenIn); },
                 [](int32_t i, int32_t, double v) { At(gPipe, i).Liq.DenIn = v; }, true});
    d.push_back({Kind::Pipe, "outlet liquid density", 0, false, kMaxLiquidDensity, true, refuse, "",
                 "", 1, false,
                 [](int32_t i, int32_t, int32_t) { return LiquidOut(i, At(gPipe, i).Liq.DenOut); },
                 [](int32_t i, int32_t, double v) { At(gPipe, i).Liq.DenOut = v; }, true});
    // The air about a line weighs against its fluid in the static head (0 leaves the air out);
    // above 0 the run takes the air's density at the ambient temperature.
    d.push_back({Kind::Pipe, "ambient air density", 0, true, kInf, false, refuse, "", "", 1, false,
                 [](int32_t i, int32_t, int32_t) -> Value { return At(gPipe, i).Geom.DAmb; },
                 [](int32_t i, int32_t, double v) { At(gPipe, i).Geom.DAmb = v; }});
    const auto setTAmb = [](int32_t i, int32_t, double v) { At(gPipe, i).Geom.TAmb = v; };
    d.push_back({Kind::Pipe, "ambient temperature", kAbsoluteZero, false, kInf, false, refuse, "",
                 "", 1, false,
                 [](int32_t i, int32_t, int32_t) -> Value {
                     const PipeGeomRec& g = At(gPipe, i).Geom;
                     if (!(g.DAmb > 0)) return std::nullopt;
                     return g.TAmb;
                 },
                 setTAmb});
    // The heat a line loses to its surroundings in a run with the balance: a loss factor,
    // wind speed, conductivities and an insulation thickness below 0 would turn the loss into a
    // gain; an emissivity lies between 0 and 1.
    auto loss = [&](std::string_view field, double lo, bool loIn, double hi, auto get, auto set) {
        d.push_back({Kind::Pipe, field, lo, loIn, hi, std::isfinite(hi), refuse, "", "", 1, false,
                     get, set, false, true});
    };
    loss("ambient temperature", kAbsoluteZero, false, kInf, &LossValue<&PipeGeomRec::TAmb, false>,
         setTAmb);
    loss("heat loss factor", 0, true, kInf, &LossValue<&PipeGeomRec::QFac, false>,
         &SetGeom<&PipeGeomRec::QFac>);
    loss("wind speed", 0, true, kInf, &LossValue<&PipeGeomRec::QAir, true>,
         &SetGeom<&PipeGeomRec::QAir>);
    loss("surface emissivity", 0, true, 1, &LossValue<&PipeGeomRec::QPip1, true>,
         &SetGeom<&PipeGeomRec::QPip1>);
    loss("wall conductivity", 0, true, kInf, &LossValue<&PipeGeomRec::QPipK, true>,
         &SetGeom<&PipeGeomRec::QPipK>);
    loss("insulation conductivity", 0, true, kInf, &LossValue<&PipeGeomRec::QInsK, true>,
         &SetGeom<&PipeGeomRec::QInsK>);
    loss("insulation thickness", 0, true, kInf, &LossValue<&PipeGeomRec::QInsT, true>,
         &SetGeom<&PipeGeomRec::QInsT>);

    // An inlet loss below 0 raises the pressure the feed gives its line.
    for (const bool warned : {false, true})
        d.push_back(
            {Kind::Feed, "inlet loss", warned ? 0 : -kMaxDrop, true, kMaxDrop, true,
             warned ? warn : refuse, "", "", 1, true,
             [](int32_t i, int32_t, int32_t c) { return CaseNumber(At(gFeed, i).DP.Input, c); },
             [](int32_t i, int32_t, double v) { At(gFeed, i).DP.Input = FileText(v); }});

    // A restriction's flow-path length sets the delay of a flashing flow, and an orifice
    // plate's thickness ratio (0 a thin plate); the two-phase omega lies at or above 0, and
    // the estimate holds it to 100.
    auto twoPhase = [&](Kind k, auto& arr) {
        using Arr = std::remove_reference_t<decltype(arr)>;
        static Arr* a = &arr;
        d.push_back({k, "thickness", 0, true, kInf, false, refuse, "", "", 1, false,
                     [](int32_t i, int32_t, int32_t) -> Value { return At(*a, i).Thick; },
                     [](int32_t i, int32_t, double v) { At(*a, i).Thick = v; }});
        for (const bool warned : {false, true})
            d.push_back(
                {k, "omega", 0, true, warned ? kMaxOmega : kInf, warned, warned ? warn : refuse, "",
                 "", 1, false,
                 [](int32_t i, int32_t, int32_t) { return Given(At(*a, i).Omega.Input); },
                 [](int32_t i, int32_t, double v) { At(*a, i).Omega.Input = FileText(v); }});
    };
    d.push_back({Kind::Valve, "K", 0, true, kMaxResistance, false, refuse, "", "", 1, false,
                 [](int32_t i, int32_t, int32_t) { return Given(At(gValve, i).K); },
                 [](int32_t i, int32_t, double v) { At(gValve, i).K = FileText(v); }});
    // A typed Cv of 0 leaves the valve nothing to pass its flow by: the results divide by it.
    d.push_back({Kind::Valve, "Cv", 0, false, kInf, false, refuse, "", "", 1, false,
                 [](int32_t i, int32_t, int32_t) { return Given(At(gValve, i).Cv.Input); },
                 [](int32_t i, int32_t, double v) { At(gValve, i).Cv.Input = FileText(v); }});
    d.push_back({Kind::Valve, "xT", 0, false, 1, true, refuse, "", "", 1, false,
                 [](int32_t i, int32_t, int32_t) { return ValveGasFactor(i, At(gValve, i).XT); },
                 [](int32_t i, int32_t, double v) { At(gValve, i).XT = v; }});
    d.push_back({Kind::Valve, "FL", 0, false, 1, true, refuse, "", "", 1, false,
                 [](int32_t i, int32_t, int32_t) { return ValveGasFactor(i, At(gValve, i).FL); },
                 [](int32_t i, int32_t, double v) { At(gValve, i).FL = v; }});
    twoPhase(Kind::Valve, gValve);

    d.push_back({Kind::Check, "L/D", 0, true, kMaxResistance, false, refuse, "", "", 1, false,
                 [](int32_t i, int32_t, int32_t) -> Value { return At(gCheck, i).LD; },
                 [](int32_t i, int32_t, double v) { At(gCheck, i).LD = v; }});

    // The machines: a fixed rise below 0 makes the machine a resistance that gives energy
    // back; 0 for a speed or an impeller diameter takes no correction.
    auto machine = [&](Kind k, auto& arr) {
        using Arr = std::remove_reference_t<decltype(arr)>;
        static Arr* a = &arr;
        d.push_back(
            {k, "pressure rise", 0, true, kMaxDrop, false, refuse, "", "", 1, true,
             [](int32_t i, int32_t, int32_t c) { return CaseNumber(At(*a, i).DP.Input, c); },
             [](int32_t i, int32_t, double v) { At(*a, i).DP.Input = FileText(v); }});
        d.push_back({k, "curve speed", 0, true, kInf, false, refuse, "", "", 1, false,
                     [](int32_t i, int32_t, int32_t) -> Value { return At(*a, i).CurRPM; },
                     [](int32_t i, int32_t, double v) { At(*a, i).CurRPM = v; }});
        d.push_back({k, "actual speed", 0, true, kInf, false, refuse, "", "", 1, false,
                     [](int32_t i, int32_t, int32_t) -> Value { return At(*a, i).ActRPM; },
                     [](int32_t i, int32_t, double v) { At(*a, i).ActRPM = v; }});
        d.push_back({k, "curve impeller diameter", 0, true, kInf, false, refuse, "", "", 1, false,
                     [](int32_t i, int32_t, int32_t) -> Value { return At(*a, i).CurDia; },
                     [](int32_t i, int32_t, double v) { At(*a, i).CurDia = v; }});
        d.push_back({k, "actual impeller diameter", 0, true, kInf, false, refuse, "", "", 1, false,
                     [](int32_t i, int32_t, int32_t) -> Value { return At(*a, i).ActDia; },
                     [](int32_t i, int32_t, double v) { At(*a, i).ActDia = v; }});
        d.push_back({k, "shaft efficiency", 0, false, 1, true, warn, "taken as 0.01", "taken as 1",
                     1, false,
                     [](int32_t i, int32_t, int32_t) { return Given(At(*a, i).EffS.Input); },
                     [](int32_t i, int32_t, double v) { At(*a, i).EffS.Input = FileText(v); }});
    };
    machine(Kind::Pump, gPump);
    d.push_back(
        {Kind::Pump, "efficiency", 0, false, 1, true, warn, "taken as 0.01", "taken as 1", 1, true,
         [](int32_t i, int32_t, int32_t c) { return CaseNumber(At(gPump, i).EffP.Input, c); },
         [](int32_t i, int32_t, double v) { At(gPump, i).EffP.Input = FileText(v); }});
    // NPSH: a head required below 0 is none a pump has; one available below 0 is a pump that
    // cavitates. A credit on the vapour pressure or a contingency below 0 takes the margin the
    // other way, which may be meant: warned.
    d.push_back(
        {Kind::Pump, "NPSH required", 0, true, kInf, false, refuse, "", "", 1, true,
         [](int32_t i, int32_t, int32_t c) { return CaseNumber(At(gPump, i).NPSHR.Input, c); },
         [](int32_t i, int32_t, double v) { At(gPump, i).NPSHR.Input = FileText(v); }});
    d.push_back({Kind::Pump, "NPSH available", -kMaxHead, false, kMaxHead, false, refuse, "", "", 1,
                 false, [](int32_t i, int32_t, int32_t) { return Given(At(gPump, i).NPSHA.Input); },
                 [](int32_t i, int32_t, double v) { At(gPump, i).NPSHA.Input = FileText(v); }});
    for (const bool warned : {false, true}) {
        d.push_back(
            {Kind::Pump, "vapour pressure credit", warned ? 0 : -kMaxDrop, true, kMaxDrop, true,
             warned ? warn : refuse, "", "", 1, false,
             [](int32_t i, int32_t, int32_t) { return NpshSource(i, At(gPump, i).VapCredit); },
             [](int32_t i, int32_t, double v) { At(gPump, i).VapCredit = v; }});
        d.push_back({Kind::Pump, "NPSH contingency", warned ? 0 : -kMaxHead, true, kMaxHead, true,
                     warned ? warn : refuse, "", "", 1, false,
                     [](int32_t i, int32_t, int32_t) { return NpshSource(i, At(gPump, i).Cont); },
                     [](int32_t i, int32_t, double v) { At(gPump, i).Cont = v; }});
    }
    machine(Kind::Comp, gComp);
    d.push_back(
        {Kind::Comp, "efficiency", 0, false, 1, true, warn, "taken as 0.01", "taken as 1", 1, true,
         [](int32_t i, int32_t, int32_t c) { return CaseNumber(At(gComp, i).EffC.Input, c); },
         [](int32_t i, int32_t, double v) { At(gComp, i).EffC.Input = FileText(v); }});
    d.push_back(
        {Kind::Comp, "pressure ratio", 0, false, kMaxRatio, false, refuse, "", "", 1, true,
         [](int32_t i, int32_t, int32_t c) { return CaseNumber(At(gComp, i).PRat.Input, c); },
         [](int32_t i, int32_t, double v) { At(gComp, i).PRat.Input = FileText(v); }});

    d.push_back({Kind::FO, "discharge coefficient", 0, false, kInf, false, refuse, "", "", 1, false,
                 [](int32_t i, int32_t, int32_t) { return Given(At(gFO, i).CD.Input); },
                 [](int32_t i, int32_t, double v) { At(gFO, i).CD.Input = FileText(v); }});
    twoPhase(Kind::FO, gFO);

    // A rating point: the drop at a flow of a density; the resistance goes with their ratio.
    auto rating = [&](Kind k, auto& arr) {
        using Arr = std::remove_reference_t<decltype(arr)>;
        static Arr* a = &arr;
        d.push_back({k, "rated dP", 0, false, kMaxDrop, false, refuse, "", "", 1, false,
                     [](int32_t i, int32_t, int32_t) { return Given(At(*a, i).RatDP); },
                     [](int32_t i, int32_t, double v) { At(*a, i).RatDP = FileText(v); }});
        d.push_back(
            {k, "rated flow", 0, false, kInf, false, refuse, "", "", 1, false,
             [](int32_t i, int32_t, int32_t) { return Rating(At(*a, i), At(*a, i).RatFlow); },
             [](int32_t i, int32_t, double v) { At(*a, i).RatFlow = v; }});
        d.push_back(
            {k, "rated density", 0, false, kMaxLiquidDensity, true, refuse, "", "", 1, false,
             [](int32_t i, int32_t, int32_t) { return Rating(At(*a, i), At(*a, i).RatDen); },
             [](int32_t i, int32_t, double v) { At(*a, i).RatDen = v; }});
    };
    rating(Kind::HX, gHX);
    rating(Kind::Misc, gMisc);
    d.push_back({Kind::Misc, "K", 0, true, kMaxResistance, false, refuse, "", "", 1, false,
                 [](int32_t i, int32_t, int32_t) { return Given(At(gMisc, i).K); },
                 [](int32_t i, int32_t, double v) { At(gMisc, i).K = FileText(v); }});
    d.push_back({Kind::Misc, "L/D", 0, true, kMaxResistance, false, refuse, "", "", 1, false,
                 [](int32_t i, int32_t, int32_t) { return Given(At(gMisc, i).LD); },
                 [](int32_t i, int32_t, double v) { At(gMisc, i).LD = FileText(v); }});

    // A typed tee coefficient is a resistance as a fitting's K is; the spacing of two tees is
    // a length in diameters (0 none given).
    d.push_back({Kind::Tee, "manifold K", -kMaxTeeK, true, kMaxTeeK, true, refuse, "", "", 1, false,
                 [](int32_t i, int32_t, int32_t) { return Given(At(gTee, i).KcM.Input); },
                 [](int32_t i, int32_t, double v) { At(gTee, i).KcM.Input = FileText(v); }});
    d.push_back({Kind::Tee, "branch K", -kMaxTeeK, true, kMaxTeeK, true, refuse, "", "", 1, false,
                 [](int32_t i, int32_t, int32_t) { return Given(At(gTee, i).KcB.Input); },
                 [](int32_t i, int32_t, double v) { At(gTee, i).KcB.Input = FileText(v); }});
    d.push_back({Kind::Tee, "spacing", 0, true, kInf, false, refuse, "", "", 1, false,
                 [](int32_t i, int32_t, int32_t) -> Value { return At(gTee, i).Spac; },
                 [](int32_t i, int32_t, double v) { At(gTee, i).Spac = v; }});

    // A nozzle's pressure over the vessel's top, within the bounds of a drop.
    d.push_back({Kind::Vessel, "relative pressure", -kMaxDrop, true, kMaxDrop, true, refuse, "", "",
                 4, false, &NozzleRelPres<&VesselRec::NozIn>, &SetNozzleRelPres<&VesselRec::NozIn>,
                 false, false, "inlet nozzle"});
    d.push_back({Kind::Vessel, "relative pressure", -kMaxDrop, true, kMaxDrop, true, refuse, "", "",
                 4, false, &NozzleRelPres<&VesselRec::NozOut>,
                 &SetNozzleRelPres<&VesselRec::NozOut>, false, false, "outlet nozzle"});

    // A cone angle of 0 gives a contraction no loss at all.
    d.push_back({Kind::Expand, "angle", 0, true, 180, true, refuse, "", "", 1, false,
                 [](int32_t i, int32_t, int32_t) -> Value { return At(gExpand, i).Angle; },
                 [](int32_t i, int32_t, double v) { At(gExpand, i).Angle = v; }});
    d.push_back({Kind::Expand, "angle", 0, false, 180, true, warn, "", "", 1, false,
                 [](int32_t i, int32_t, int32_t) -> Value { return At(gExpand, i).Angle; },
                 [](int32_t i, int32_t, double v) { At(gExpand, i).Angle = v; }});
    return d;
}

std::string Bound(double v) {
    return std::isfinite(v) ? ShortestText(v) : "";
}

}  // namespace

const std::vector<InputDomain>& InputDomains() {
    static const std::vector<InputDomain> domains = MakeDomains();
    return domains;
}

bool InsideDomain(const InputDomain& d, double v) {
    const bool aboveLo = d.loIn ? v >= d.lo : v > d.lo;
    const bool belowHi = d.hiIn ? v <= d.hi : v < d.hi;
    return aboveLo && belowHi;
}

std::string DomainText(const InputDomain& d) {
    if (std::isinf(d.hi)) return d.loIn ? Bound(d.lo) + " or above" : "above " + Bound(d.lo);
    const std::string hi = (d.hiIn ? "" : "below ") + Bound(d.hi);
    if (d.loIn) return Bound(d.lo) + " to " + hi;
    return "above " + Bound(d.lo) + (d.hiIn ? " and up to " : " and ") + hi;
}

std::string DomainFieldName(const InputDomain& d, int32_t s) {
    if (d.rowCount <= 1) return std::string(d.field);
    return std::string(d.slotName) + " " + IntText(s) + " " + std::string(d.field);
}

std::string DomainValueMessage(Kind kind, std::string_view field, double v) {
    for (const InputDomain& d : InputDomains())
        if (d.kind == kind && d.field == field && d.crossing == Crossing::Refuse &&
            !InsideDomain(d, v))
            return "Invalid input (" + DomainText(d) + ").";
    return {};
}

std::string DomainInputMessage(Kind kind, std::string_view field, std::string_view text) {
    double v = 0;
    if (TrimBlanks(text).empty() || !ParseTypedNumber(text, v)) return {};
    return DomainValueMessage(kind, field, v);
}

}  // namespace nolv
