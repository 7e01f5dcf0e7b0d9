#include "hydraulics/solver/pump_vapour.h"

#include <cmath>
#include <string>
#include <vector>

#include "hydraulics/models/flow_common.h"
#include "model/item_reads.h"
#include "model/kinds.h"
#include "model/pipe_rec.h"
#include "model/pump_rec.h"
#include "platform/number_text.h"
#include "shared/run_log.h"
#include "shared/units.h"

namespace nolv {

namespace {

// A line end holds vapour where more than this share of its mass is vapour: below it the
// flashes' rounding.
constexpr double kVapourMass = 1e-6;
// A temperature that rises by more than this (K) along a line or across an item is said.
constexpr double kWarmer = 0.05;

// One end of a line: its liquid weight fraction, its phases' densities, its state.
struct End {
    const PipeRec* line;
    bool out;           // the drawn end (Out), else the drawn start (In)
    int32_t index = 0;  // the line's

    double LF() const { return out ? line->LFOut : line->LFIn; }
    double T() const { return out ? line->TempOut : line->TempIn; }
    double P() const { return out ? line->PresOut : line->PresIn; }
    bool Vapour() const { return LF() < 1 - kVapourMass; }
    double Share() const {
        return VapourVolumeShare(LF(), out ? line->Liq.DenOut : line->Liq.DenIn,
                                 out ? line->Vap.DenOut : line->Vap.DenIn);
    }
};

std::string Percent(double share) {
    return FormatPattern(100 * share, "0.0") + " %";
}

// "66.7 % vapour by volume", or by mass where the densities do not tell the volume.
std::string VapourShare(const End& e) {
    const double v = e.Share();
    return v >= 0 ? Percent(v) + " vapour by volume"
                  : FormatPattern(100 * (1 - e.LF()), "0.0###") + " % vapour by mass";
}

std::string Pres(double p) {
    return ShownFigure(p, "kPag", UnitsPres);
}
std::string Temp(double t) {
    return ShownFigure(t, "C", UnitsTemp);
}

std::string Named(Kind kind, int32_t index) {
    const std::string* n = ItemNumber(kind, index);
    return std::string(KindTitle(kind)) + " " + (n != nullptr ? *n : std::string());
}

// The end of line l the flow starts from, and the end it reaches.
End Start(const PipeRec& l) {
    return {&l, l.Tot.Flow.Calc < 0};
}
End Reached(const PipeRec& l) {
    return {&l, l.Tot.Flow.Calc >= 0};
}

// How pressure and temperature change from a to b, where the liquid flashes: "its pressure
// falls from A to B" and, where it warms, "and its temperature rises from T1 to T2".
std::string Change(const End& a, const End& b) {
    std::string t = "the pressure falls from " + Pres(a.P()) + " to " + Pres(b.P());
    if (b.T() > a.T() + kWarmer)
        t += " and the temperature rises from " + Temp(a.T()) + " to " + Temp(b.T());
    return t;
}

// An item of one inlet and one outlet, through which the walk goes on.
bool PassesThrough(Kind kind) {
    switch (kind) {
        case Kind::Valve:
        case Kind::Check:
        case Kind::Pump:
        case Kind::Comp:
        case Kind::FO:
        case Kind::HX:
        case Kind::Misc:
        case Kind::Expand:
            return true;
        default:
            return false;
    }
}

// The line whose flow enters the item, and its end at the item; none (line null) where no
// line brings flow in.
End Entering(Kind kind, int32_t index) {
    End e{nullptr, false};
    ForEachItemPort(kind, index, [&](PortSide side, int32_t, const PortRec& port) {
        if (e.line != nullptr || port.Line < 1 || port.Line > nPipe) return;
        const PipeRec& l = LineAt(port.Line);
        const double f = l.Tot.Flow.Calc;
        // A line drawn into the item meets it by its drawn end, one drawn out of it by its start.
        if (side == PortSide::In && f > kLeastFlow) e = {&l, true, port.Line};
        if (side == PortSide::Out && f < -kLeastFlow) e = {&l, false, port.Line};
    });
    return e;
}

// Where the vapour that line `line` carries comes from, walked back against the flow.
std::string Source(int32_t line) {
    const std::vector<LineEndItems> ends = EveryLineEnds();
    std::vector<std::string> through;
    // The items and lines between the source and the pump, the source's side first.
    const auto via = [&] {
        if (through.empty()) return std::string();
        return " through " +
               ListedNames(std::vector<std::string>(through.rbegin(), through.rend()));
    };
    for (int32_t steps = 0; steps <= nPipe; ++steps) {
        const PipeRec& l = LineAt(line);
        const End start = Start(l);
        if (!start.Vapour())
            return "it forms in Line " + l.Number + via() + ", all liquid where it starts, as " +
                   Change(start, Reached(l)) + " along it.";
        const auto& [kind, index] = l.Tot.Flow.Calc >= 0 ? ends[static_cast<size_t>(line)].from
                                                         : ends[static_cast<size_t>(line)].to;
        if (index == 0)
            return "Line " + l.Number + via() + " starts with it, " + VapourShare(start) + ".";
        if (kind == Kind::Feed)
            return "the vapour comes from " + Named(kind, index) + via() + ": its fluid at " +
                   Temp(start.T()) + " and " + Pres(start.P()) + ", where Line " + l.Number +
                   " starts, is " + VapourShare(start) + ".";
        if (!PassesThrough(kind))
            return "the vapour comes from " + Named(kind, index) + via() + ", which Line " +
                   l.Number + " leaves " + VapourShare(start) + ".";
        const End in = Entering(kind, index);
        if (in.line == nullptr || !in.Vapour())
            return "it forms at " + Named(kind, index) + via() +
                   (in.line ? ", where " + Change(in, start) : std::string()) + ".";
        through.push_back(Named(kind, index));
        through.push_back("Line " + in.line->Number);
        line = in.index;
    }
    return {};
}

}  // namespace

double VapourVolumeShare(double liquidFraction, double liquidDensity, double vapourDensity) {
    const double vapour = 1 - liquidFraction;
    if (!(vapour >= 0) || !(liquidFraction >= 0)) return -1;
    if (liquidFraction == 0) return 1;
    if (vapour == 0) return 0;
    if (!(liquidDensity > 0) || !(vapourDensity > 0)) return -1;
    const double v = vapour / vapourDensity, l = liquidFraction / liquidDensity;
    return v / (v + l);
}

std::string PumpSuctionVapourText(int32_t pump) {
    if (pump < 1 || pump > nPump) return {};
    const PumpRec& p = gPump[static_cast<size_t>(pump)];
    const int32_t s = p.NozIn.Line;
    if (s < 1 || s > nPipe) return {};
    const PipeRec& l = LineAt(s);
    // The suction line brings the flow in by its drawn end.
    if (!(l.Tot.Flow.Calc > kLeastFlow)) return {};
    const End at{&l, true};
    if (!at.Vapour()) return {};
    std::string t = "its suction line " + l.Number + " carries " + VapourShare(at);
    if (at.Share() >= 0) t += " (" + FormatPattern(100 * (1 - at.LF()), "0.0###") + " % by mass)";
    return t + " where it reaches the pump; " + Source(s);
}

std::string PumpsTakingVapourText() {
    std::string all;
    for (int32_t i = 1; i <= nPump; ++i) {
        const std::string t = PumpSuctionVapourText(i);
        if (t.empty()) continue;
        all += (all.empty() ? "" : " ") +
               ("Pump " + gPump[static_cast<size_t>(i)].Number + " takes vapour: " + t);
    }
    return all;
}

}  // namespace nolv
