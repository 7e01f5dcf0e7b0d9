// Orifice calculator: the beta, bore and coefficients of an orifice that causes a given
// permanent pressure drop at a given flow.
#include <cmath>
#include <string>
#include <vector>

#include "hydraulics/models/calc_common.h"
#include "hydraulics/models/orifice.h"
#include "model/globals.h"
#include "model/input_choices.h"
#include "model/input_domain.h"
#include "platform/number_text.h"
#include "platform/rt_error.h"
#include "shared/format_num.h"
#include "shared/input_check.h"
#include "shared/model_step.h"
#include "shared/run_log.h"
#include "shared/units.h"

namespace nolv {
namespace {

using calc::Read;
using calc::ReadPlain;
using calc::Row;
using calc::Value;

constexpr char kPage[] = "Orifices";

bool KnownType(const std::string& type) {
    return ChoiceIndex(*FindChoices(Kind::FO, "type"), type) >= 0;
}

}  // namespace

void OrificeCalcShow(CalcCells& g) {
    FORec& o = gToolFO;
    Row(g, 1, "Number", "");
    g.SetText(1, 2, o.Number);
    Row(g, 2, "Description", "");
    g.SetText(2, 2, o.Name);
    Row(g, 3, "Vapor: Flow", UnitsFlow);
    Value(g, 3, (1 - o.LF) * o.W, "t/h", UnitsFlow);
    Row(g, 4, "            Density", UnitsDen);
    Value(g, 4, o.VapDen, "kg/m3", UnitsDen);
    Row(g, 5, "            Viscosity", "cP");
    calc::Plain(g, 5, o.VapVisc);
    Row(g, 6, "            Cp/Cv", "");
    calc::Plain(g, 6, o.VapK);
    Row(g, 7, "Liquid: Flow", UnitsFlow);
    Value(g, 7, o.LF * o.W, "t/h", UnitsFlow);
    Row(g, 8, "            Density", UnitsDen);
    Value(g, 8, o.LiqDen, "kg/m3", UnitsDen);
    Row(g, 9, "            Viscosity", "cP");
    calc::Plain(g, 9, o.LiqVisc);
    Row(g, 10, "Pres: Inlet", UnitsPres);
    Value(g, 10, o.P1, "kPag", UnitsPres);
    Row(g, 11, "         Drop (permanent)", UnitsAbs(UnitsPres));  // a difference
    Value(g, 11, o.DP.Calc, "kPag", UnitsPres);
    Row(g, 12, "Pipe: ID", UnitsID);
    Value(g, 12, o.ID1, "m", UnitsID);
    Row(g, 13, "Orifice: Type", "");
    g.SetText(13, 2, o.Type);
    Row(g, 14, "             Nr Holes", "");
    g.SetText(14, 2, IntText(o.Holes));
    Row(g, 15, "             Thickness", UnitsID);
    Value(g, 15, o.Thick, "m", UnitsID);
    auto result = [&](int row, const char* label, const std::string& units) {
        Row(g, row, label, units);
        g.SetCellType(row, 2, 0);
    };
    result(16, "RESULTS", "");
    g.SetText(16, 2, "");
    result(17, "Orifice: Beta", "");
    g.SetText(17, 2, BoxFigure(o.Beta.Calc, "0.0#####"));
    result(18, "             Bore", UnitsID);
    Value(g, 18, o.Bore.Calc, "m", UnitsID);
    result(19, "             C", "");
    g.SetText(19, 2, FormatNum(o.CD.Calc, 4, 20));
    result(20, "             Yin", "");
    g.SetText(20, 2, BoxFigure(o.Y, "0.0###"));
    result(21, "             Choked", "");
    g.SetText(21, 2, o.Choke != 0 ? "Yes" : "No");
    result(22, "Pres: Drop (flange)", UnitsAbs(UnitsPres));  // a difference
    Value(g, 22, o.DPF.Calc, "kPag", UnitsPres);
    result(23, "2-Phase Density Method", "");
    g.SetText(23, 2, o.MDen);
    g.NoteShown();
}

namespace {

// The results of an orifice that makes no drop: the full bore of the pipe.
void FullBore(FORec& o) {
    o.Beta.Calc = 1;
    o.BetaO = 1;
    o.Bore.Calc = o.ID1;
    o.CD.Calc = 1;
    o.Y = 1;
    o.Choke = 0;
    o.DPF.Calc = 0;
    o.Rc = 0;
}

// Sizes the orifice (OrificeBetaCalc) and checks what it found: an orifice of that beta drops
// the given pressure at the given flow. A drop too small for any plate the model knows in the
// pipe, at that flow (a bore that would have to reach the pipe's), finds none: said, and the
// results are those of no drop, the pipe's full bore. The model's messages of the search are
// told once each.
void SizeOrifice(FORec& o) {
    std::vector<RunLogEntry> said;
    {
        RunLogCapture capture(said);
        ModelStep(kQuietStep, [&] { OrificeBetaCalc(o, 1); });
    }
    bool made = o.Beta.Calc > 0 && o.Beta.Calc < 1;
    if (made && o.Choke == 0) {
        const double drop =
            ModelStepValue(kQuietStep, 0.0, [&] { return OrificeW2(o) * o.W * o.W; });
        made = std::fabs(drop - std::fabs(o.DP.Calc)) <= 1e-3 * std::fabs(o.DP.Calc);
    }
    if (!made) {
        FullBore(o);
        calc::Tell(
            "Warning! No orifice makes so small a drop at this flow in this pipe: the bore "
            "it needs reaches the pipe's. Shown as no orifice (Beta 1.0, the pipe's bore).");
        return;
    }
    std::vector<RunLogEntry> once;
    for (const RunLogEntry& e : said) {
        bool seen = false;
        for (const RunLogEntry& f : once) seen = seen || f.text == e.text;
        if (!seen) once.push_back(e);
    }
    ReplayRunLog(once);
}

}  // namespace

bool OrificeCalc(const CalcCells& g) {
    if (!calc::TextsKept(g, kPage)) return false;
    if (!calc::NumbersTyped(g, {3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 14, 15}, kPage)) return false;
    FORec& o = gToolFO;
    // The holes are the orifice's own field: a count its row refuses is said in the item
    // dialog's words before anything is stored (a project cannot keep it).
    const double typedHoles = ReadPlain(g, 14, o.Holes);
    if (TrimBlanks(g.Text(14, 2)).empty()) {
        calc::TellAt(g, 14, kPage, kValueRequired);
        return false;
    }
    const double holes = RoundHalfEven(typedHoles);
    if (const InputDomain* row = FindDomains(Kind::FO, "holes").front();
        !InsideDomain(*row, holes)) {
        calc::TellAt(g, 14, kPage,
                     "Error! " + FieldSentence(DomainBreachText(*row, row->field, typedHoles)));
        return false;
    }
    o.MDen = calc::CalcDenMethod(MethodOrificeDen);
    double pin = 0, dp = 0;
    if (!calc::ReadInletAndDrop(g, 10, o.P1, o.DP.Calc, pin, dp)) return false;
    o.Number = g.Text(1, 2);
    o.Name = g.Text(2, 2);
    const double wv = std::fabs(Read(g, 3, UnitsFlow, "t/h", 0, (1 - o.LF) * o.W));
    o.VapDen = Read(g, 4, UnitsDen, "kg/m3", 0, o.VapDen);
    o.VapVisc = ReadPlain(g, 5, o.VapVisc);
    o.VapK = ReadPlain(g, 6, o.VapK);
    const double wl = std::fabs(Read(g, 7, UnitsFlow, "t/h", 0, o.LF * o.W));
    o.LiqDen = Read(g, 8, UnitsDen, "kg/m3", 0, o.LiqDen);
    o.LiqVisc = ReadPlain(g, 9, o.LiqVisc);
    o.W = wv + wl;
    o.LF = o.W != 0 ? wl / o.W : 1;
    o.P1 = pin;
    o.DP.Calc = dp;
    o.ID1 = Read(g, 12, UnitsID, "m", 0.1, o.ID1);
    o.ID2 = o.ID1;
    o.Type = std::string(TrimBlanks(g.Text(13, 2)));
    o.Holes = static_cast<int32_t>(holes);
    o.Thick = Read(g, 15, UnitsID, "m", 0, o.Thick);
    if (wv > 0 && (o.VapDen <= 0 || o.VapVisc <= 0 || o.VapK <= 0)) {
        calc::TellAt(g,
                     o.VapDen <= 0    ? 4
                     : o.VapVisc <= 0 ? 5
                                      : 6,
                     kPage, "Error! Invalid vapor density, viscosity or Cp/Cv.");
    } else if (wl > 0 && (o.LiqDen <= 0 || o.LiqVisc <= 0)) {
        calc::TellAt(g, o.LiqDen <= 0 ? 8 : 9, kPage,
                     "Error! Invalid liquid density or viscosity.");
    } else if (!KnownType(o.Type)) {
        calc::TellAt(g, 13, kPage, "Error! Unknown orifice type.");
    } else {
        SizeOrifice(o);
    }
    return true;
}

}  // namespace nolv
