// Orifice calculator: the beta, bore and coefficients of an orifice that causes a given
// permanent pressure drop at a given flow.
#include <cmath>
#include <string>

#include "hydraulics/models/calc_common.h"
#include "hydraulics/models/orifice.h"
#include "model/globals.h"
#include "model/input_choices.h"
#include "model/input_domain.h"
#include "platform/number_text.h"
#include "platform/rt_error.h"
#include "shared/format_num.h"
#include "shared/model_step.h"
#include "shared/units.h"

namespace nolv {
namespace {

using calc::Read;
using calc::ReadPlain;
using calc::Row;
using calc::Value;

constexpr char kFmtPlain[] = "0.0########";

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
    Value(g, 3, (1 - o.LF) * o.W, "t/h", UnitsFlow, 9);
    Row(g, 4, "            Density", UnitsDen);
    Value(g, 4, o.VapDen, "kg/m3", UnitsDen, 9);
    Row(g, 5, "            Viscosity", "cP");
    g.SetText(5, 2, FormatPattern(o.VapVisc, kFmtPlain));
    Row(g, 6, "            Cp/Cv", "");
    g.SetText(6, 2, FormatPattern(o.VapK, kFmtPlain));
    Row(g, 7, "Liquid: Flow", UnitsFlow);
    Value(g, 7, o.LF * o.W, "t/h", UnitsFlow, 9);
    Row(g, 8, "            Density", UnitsDen);
    Value(g, 8, o.LiqDen, "kg/m3", UnitsDen, 9);
    Row(g, 9, "            Viscosity", "cP");
    g.SetText(9, 2, FormatPattern(o.LiqVisc, kFmtPlain));
    Row(g, 10, "Pres: Inlet", UnitsPres);
    Value(g, 10, o.P1, "kPag", UnitsPres, 9);
    Row(g, 11, "         Drop (permanent)", UnitsAbs(UnitsPres));  // a difference
    Value(g, 11, o.DP.Calc, "kPag", UnitsPres, 9);
    Row(g, 12, "Pipe: ID", UnitsID);
    Value(g, 12, o.ID1, "m", UnitsID, 6);
    Row(g, 13, "Orifice: Type", "");
    g.SetText(13, 2, o.Type);
    Row(g, 14, "             Nr Holes", "");
    g.SetText(14, 2, IntText(o.Holes));
    Row(g, 15, "             Thickness", UnitsID);
    Value(g, 15, o.Thick, "m", UnitsID, 6);
    auto result = [&](int row, const char* label, const std::string& units) {
        Row(g, row, label, units);
        g.SetCellType(row, 2, 0);
    };
    result(16, "RESULTS", "");
    g.SetText(16, 2, "");
    result(17, "Orifice: Beta", "");
    g.SetText(17, 2, FormatPattern(o.Beta.Calc, "0.0#####"));
    result(18, "             Bore", UnitsID);
    Value(g, 18, o.Bore.Calc, "m", UnitsID, 6);
    result(19, "             C", "");
    g.SetText(19, 2, FormatNum(o.CD.Calc, 4, 20));
    result(20, "             Yin", "");
    g.SetText(20, 2, FormatPattern(o.Y, "0.0###"));
    result(21, "             Choked", "");
    g.SetText(21, 2, o.Choke != 0 ? "Yes" : "No");
    result(22, "Pres: Drop (flange)", UnitsPres);
    Value(g, 22, o.DPF.Calc, "kPag", UnitsPres, 6);
    result(23, "2-Phase Density Method", "");
    g.SetText(23, 2, o.MDen);
}

bool OrificeCalc(const CalcCells& g) {
    if (!calc::TextsKept(g)) return false;
    if (!calc::NumbersTyped(g, {3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 14, 15})) return false;
    // The holes are the orifice's own field: a count its row refuses is said in the item
    // dialog's words before anything is stored (a project cannot keep it).
    const double typedHoles = ReadPlain(g, 14);
    const double holes = RoundHalfEven(typedHoles);
    if (const InputDomain* row = FindDomains(Kind::FO, "holes").front();
        !InsideDomain(*row, holes)) {
        calc::Tell("Error! " + FieldSentence(DomainBreachText(*row, row->field, typedHoles)));
        return false;
    }
    FORec& o = gToolFO;
    o.MDen = calc::CalcDenMethod(MethodOrificeDen);
    double pin = 0, dp = 0;
    if (!calc::ReadInletAndDrop(g, 10, pin, dp)) return false;
    o.Number = g.Text(1, 2);
    o.Name = g.Text(2, 2);
    const double wv = std::fabs(Read(g, 3, UnitsFlow, "t/h", 0));
    o.VapDen = Read(g, 4, UnitsDen, "kg/m3", 0);
    o.VapVisc = ReadPlain(g, 5);
    o.VapK = ReadPlain(g, 6);
    const double wl = std::fabs(Read(g, 7, UnitsFlow, "t/h", 0));
    o.LiqDen = Read(g, 8, UnitsDen, "kg/m3", 0);
    o.LiqVisc = ReadPlain(g, 9);
    o.W = wv + wl;
    o.LF = o.W != 0 ? wl / o.W : 1;
    o.P1 = pin;
    o.DP.Calc = dp;
    o.ID1 = Read(g, 12, UnitsID, "m", 0.1);
    o.ID2 = o.ID1;
    o.Type = std::string(TrimBlanks(g.Text(13, 2)));
    o.Holes = static_cast<int32_t>(holes);
    o.Thick = Read(g, 15, UnitsID, "m", 0);
    if (wv > 0 && (o.VapDen <= 0 || o.VapVisc <= 0 || o.VapK <= 0)) {
        calc::Tell("Error! Invalid vapor density, viscosity or Cp/Cv.");
    } else if (wl > 0 && (o.LiqDen <= 0 || o.LiqVisc <= 0)) {
        calc::Tell("Error! Invalid liquid density or viscosity.");
    } else if (!KnownType(o.Type)) {
        calc::Tell("Error! Unknown orifice type.");
    } else {
        ModelStep(kQuietStep, [&] { OrificeBetaCalc(o, 1); });
    }
    return true;
}

}  // namespace nolv
