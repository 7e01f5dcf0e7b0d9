// Control valve calculator: the Cv and expansion factor a valve needs for a flow and drop.
#include <cmath>
#include <optional>
#include <string>

#include "hydraulics/models/calc_common.h"
#include "hydraulics/models/control_valve.h"
#include "hydraulics/models/restriction.h"
#include "model/globals.h"
#include "model/valve_rec.h"
#include "platform/number_text.h"
#include "platform/rt_error.h"
#include "shared/case_text.h"
#include "shared/format_num.h"
#include "shared/model_step.h"
#include "shared/units.h"

namespace nolv {
namespace {

using calc::Read;
using calc::ReadPlain;
using calc::Row;
using calc::Value;

constexpr char kPage[] = "Valves";

// A refused calculation leaves no results: Cv 0 with Y 0, which no calculation gives (Y lies
// in 0.001..1), so the page shows them empty, and so does a project saved so.
void EmptyResults(ValveRec& v) {
    v.Cv.Calc = 0;
    v.Y = 0;
    v.Choke = 0;
    v.MDen.clear();
}
bool HoldsResults(const ValveRec& v) {
    return !(v.Cv.Calc == 0 && v.Y == 0);
}

// Why the page's values make no calculation, and the row of the cell at fault (0 for none):
// the first refusal; an empty text when they do.
struct Refused {
    std::string why;
    int row = 0;
};
Refused Refusal(const ValveRec& v, double dp, double wv, double wl) {
    // The flows are magnitudes: a valve takes pressure from them, it never adds any.
    if (dp < 0) return {"Error! Valve pressure drop less than zero.", 9};
    if (wv > 0 && (v.VapDen <= 0 || v.VapK <= 0))
        return {"Error! Invalid vapor density or Cp/Cv.", v.VapDen <= 0 ? 4 : 5};
    if (wl > 0 && v.LiqDen <= 0) return {"Error! Invalid liquid density.", 7};
    // Without xT the gas would never choke and Y would stay 1: a Cv far too small.
    if (wv > 0 && v.XT <= 0) return {"Error! Invalid valve xT.", 10};
    // What the liquid choked method reads of a liquid, each within its bounds: no liquid
    // boils below zero absolute; one at or above its critical pressure is warned (ValveCalc).
    if (!(v.MDen == "FL" && wl > 0)) return {};
    if (!ValveFLInBounds(v.FL)) return {"Error! Invalid valve FL.", 11};
    if (!(v.Psat.Calc + Patm >= 0)) return {"Error! Invalid vapor pressure.", 12};
    // A critical pressure left empty is none typed: the pass takes the default one.
    if (!ValvePcritTyped(v)) return {};
    if (!(v.Pcrit + Patm > 0)) return {"Error! Invalid critical pressure.", 13};
    return {};
}

}  // namespace

void ValveCalcShow(CalcCells& g) {
    ValveRec& v = gToolValve;
    Row(g, 1, "Number", "");
    g.SetText(1, 2, v.Number);
    Row(g, 2, "Description", "");
    g.SetText(2, 2, v.Name);
    Row(g, 3, "Vapor: Flow", UnitsFlow);
    Value(g, 3, (1 - v.LF) * v.W, "t/h", UnitsFlow);
    Row(g, 4, "            Density", UnitsDen);
    Value(g, 4, v.VapDen, "kg/m3", UnitsDen);
    Row(g, 5, "            Cp/Cv", "");
    calc::Plain(g, 5, v.VapK);
    Row(g, 6, "Liquid: Flow", UnitsFlow);
    Value(g, 6, v.LF * v.W, "t/h", UnitsFlow);
    Row(g, 7, "            Density", UnitsDen);
    Value(g, 7, v.LiqDen, "kg/m3", UnitsDen);
    Row(g, 8, "Pressure: Inlet", UnitsPres);
    Value(g, 8, v.P1, "kPag", UnitsPres);
    Row(g, 9, "                Drop", UnitsAbs(UnitsPres));  // a difference: "bar"
    Value(g, 9, v.DP.Calc, "kPag", UnitsPres);
    Row(g, 10, "Valve: xT", "");
    g.SetText(10, 2, GeneralText(v.XT));
    // What the liquid choked method "FL" reads of a liquid: the valve's FL, the liquid's
    // vapour pressure (empty: none, so the test takes 0 absolute) and its critical pressure
    // (empty: none, so the test takes the default one, as a valve of the network without a
    // fluid that knows its own).
    Row(g, 11, "            FL", "");
    g.SetText(11, 2, GeneralText(v.FL));
    Row(g, 12, "Liquid: Vapor pres", UnitsPres);
    g.SetText(12, 2, "");
    if (const std::optional<double> psat = OneValue(v.Psat.Input))
        Value(g, 12, *psat, "kPag", UnitsPres);
    Row(g, 13, "            Critical pres", UnitsPres);
    g.SetText(13, 2, "");
    if (ValvePcritTyped(v)) Value(g, 13, v.Pcrit, "kPag", UnitsPres);
    Row(g, 14, "RESULTS", "");
    g.SetText(14, 2, "");
    for (int r = 14; r <= 18; ++r) g.SetCellType(r, 2, 0);
    const bool held = HoldsResults(v);
    Row(g, 15, "Valve: Cv", "");
    g.SetText(15, 2, held ? FormatNum(v.Cv.Calc, 6, 20) : "");
    Row(g, 16, "           Yin", "");
    g.SetText(16, 2, held ? BoxFigure(v.Y, "0.0###") : "");
    Row(g, 17, "2-Phase Density Method", "");
    g.SetText(17, 2, v.MDen);
    Row(g, 18, "           Choked", "");
    std::string choked = v.Choke != 0 ? "Yes" : "No";
    // A liquid without a vapour pressure is tested at none, the bound that passes the most.
    if (v.PsatFrom == kPvMissing && v.MDen == "FL" && v.LF * v.W > 0)
        choked += " (at no vapor pressure)";
    g.SetText(18, 2, held ? choked : "");
    g.NoteShown();
}

bool ValveCalc(const CalcCells& g) {
    if (!calc::TextsKept(g, kPage)) return false;
    if (!calc::NumbersTyped(g, {3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13}, kPage)) return false;
    ValveRec& v = gToolValve;
    v.MDen = calc::CalcDenMethod(MethodValveDen);
    double pin = 0, dp = 0;
    if (!calc::ReadInletAndDrop(g, 8, v.P1, v.DP.Calc, pin, dp)) return false;
    v.Number = g.Text(1, 2);
    v.Name = g.Text(2, 2);
    const double wv = std::fabs(Read(g, 3, UnitsFlow, "t/h", 0, (1 - v.LF) * v.W));
    v.VapDen = Read(g, 4, UnitsDen, "kg/m3", 0, v.VapDen);
    v.VapK = ReadPlain(g, 5, v.VapK);
    const double wl = std::fabs(Read(g, 6, UnitsFlow, "t/h", 0, v.LF * v.W));
    v.LiqDen = Read(g, 7, UnitsDen, "kg/m3", 0, v.LiqDen);
    v.W = wv + wl;
    v.LF = v.W != 0 ? wl / v.W : 1;
    v.P1 = pin;
    v.DP.Calc = dp;
    v.XT = ReadPlain(g, 10, v.XT);
    v.FL = ReadPlain(g, 11, v.FL);
    if (g.Typed(12)) {
        const bool psatTyped = !TrimBlanks(g.Text(12, 2)).empty();
        v.Psat.Input = psatTyped ? ShortestText(Read(g, 12, UnitsPres, "kPag", 0, 0)) : "";
    }
    if (g.Typed(13))
        v.Pcrit = TrimBlanks(g.Text(13, 2)).empty() ? kValvePcritNone
                                                    : Read(g, 13, UnitsPres, "kPag", 0, 0);
    // The liquid choked method takes a liquid's flow, as a valve of the network does, with
    // the vapour pressure typed: the page's liquid has no composition to give one.
    ValveTakeVapourPressure(v, ValveLiquidTest(v.LF), 0, 0, {});
    v.MDen = ValveLiquidMethod(v.MDen, v.LF);
    v.PvPc = ValveVapourOverCritical(v);
    v.Rs = ValveSaturationRatio(v);
    if (const Refused r = Refusal(v, dp, wv, wl); !r.why.empty()) {
        EmptyResults(v);
        calc::TellAt(g, r.row, kPage, r.why);
        return true;
    }
    const bool liquidTest = v.MDen == "FL" && wl > 0;
    if (liquidTest && v.PcritFrom != kPcDefault && ValveVapourAtCritical(v))
        calc::Tell(
            "Warning! The vapor pressure lies at or above the critical pressure, where no liquid "
            "boils: FF of IEC 60534-2-1 takes their ratio as 1.");
    if (liquidTest && v.Psat.Calc > v.P1)
        calc::Tell(
            "Warning! The liquid at the valve's inlet is below its vapor pressure: its choked "
            "drop takes the vapor pressure as the inlet pressure.");
    // FF = 0.96 - 0.28 sqrt(Pv/Pc) reads the vapour pressure over the critical pressure, held
    // to 1: at or above the critical pressure every vapour pressure gives the same Cv. Where
    // that is the default one (none typed) it is said, as the run's report says it.
    if (liquidTest && v.PcritFrom == kPcDefault && ValveVapourAtCritical(v))
        calc::TellAt(g, 13, kPage,
                     "Warning! The vapor pressure (" + ShownFigure(v.Psat.Calc, "kPag", UnitsPres) +
                         ") lies at or above the critical pressure the FL test takes, " +
                         ShownFigure(v.PcritCalc, "kPag", UnitsPres) + ", " +
                         ValveCriticalSourceText(v.PcritFrom) +
                         ": FF takes their ratio as 1, and any higher vapor pressure gives the "
                         "same Cv. Type the liquid's critical pressure.");
    ModelStep(kQuietStep, [&] { v.Cv.Calc = ValveCv(v, 1); });
    return true;
}

}  // namespace nolv
