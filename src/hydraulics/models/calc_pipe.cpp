// Pipe calculator: drop per 100 m of one pipe by the homogeneous model and six two-phase
// methods side by side, its velocity and its flow regimes.
#include <cmath>
#include <string>
#include <utility>

#include "hydraulics/models/calc_common.h"
#include "hydraulics/models/flow_common.h"
#include "hydraulics/models/flow_regime.h"
#include "hydraulics/models/pipe_db.h"
#include "hydraulics/models/pipe_dp.h"
#include "model/globals.h"
#include "model/pipe_rec.h"
#include "platform/number_text.h"
#include "platform/rt_error.h"
#include "shared/model_step.h"
#include "shared/units.h"

namespace nolv {
namespace {

using calc::Read;
using calc::ReadPlain;
using calc::Row;
using calc::Value;

constexpr char kPage[] = "Pipes";
constexpr double kEpsDefault = 0.0000457;

// Puts the project's pipe-flow method settings back however the calculation ends.
class MethodGuard {
  public:
    MethodGuard() : comp_(MethodCompFlow), two_(MethodTwoPhaseFlow), hold_(MethodDuklerHoldUp) {}
    ~MethodGuard() {
        MethodCompFlow = std::move(comp_);
        MethodTwoPhaseFlow = std::move(two_);
        MethodDuklerHoldUp = std::move(hold_);
    }
    MethodGuard(const MethodGuard&) = delete;
    MethodGuard& operator=(const MethodGuard&) = delete;
    const std::string& HoldUp() const { return hold_; }

  private:
    std::string comp_, two_, hold_;
};

// One model call; a run-time fault skips it and keeps the slot's value.
double Dp100(double id, double keep) {
    return ModelStepValue(kQuietStep, keep, [id] { return PipeW2(gToolPipe, id, id, "dP100"); });
}

}  // namespace

void PipeCalcShow(CalcCells& g) {
    PipeRec& p = gToolPipe;
    const double w = p.Tot.Flow.Calc, lf = p.LFAvg;
    Row(g, 1, "Number", "");
    g.SetText(1, 2, p.Number);
    Row(g, 2, "Description", "");
    g.SetText(2, 2, p.Name);
    p.Vap.Flow = (1 - lf) * w;
    Row(g, 3, "Vapor: Flow", UnitsFlow);
    Value(g, 3, p.Vap.Flow, "t/h", UnitsFlow);
    Row(g, 4, "            Density", UnitsDen);
    Value(g, 4, p.Vap.DenAvg, "kg/m3", UnitsDen);
    Row(g, 5, "            Viscosity", "cP");
    calc::Plain(g, 5, p.Vap.ViscAvg);
    p.Liq.Flow = lf * w;
    Row(g, 6, "Liquid: Flow", UnitsFlow);
    Value(g, 6, p.Liq.Flow, "t/h", UnitsFlow);
    Row(g, 7, "            Density", UnitsDen);
    Value(g, 7, p.Liq.DenAvg, "kg/m3", UnitsDen);
    Row(g, 8, "            Viscosity", "cP");
    calc::Plain(g, 8, p.Liq.ViscAvg);
    Row(g, 9, "Pipe: Size", "in");
    g.SetText(9, 2, p.Geom.Dia.Calc);
    Row(g, 10, "         Schedule", "");
    g.SetText(10, 2, p.Geom.Sch);
    Row(g, 11, "         Roughness", UnitsID);
    Value(g, 11, p.Geom.Eps.Calc, "m", UnitsID);

    Row(g, 12, "RESULTS", "");
    g.SetCellType(12, 2, 0);
    g.SetText(12, 2, "");
    auto result = [&](int row, const char* label, const std::string& units) {
        Row(g, row, label, units);
        g.SetCellType(row, 2, 0);
    };
    result(13, "Pipe: ID", UnitsID);
    Value(g, 13, p.Geom.ID.Calc, "m", UnitsID);
    result(14, "Velocity: Homogeneous", UnitsVel);
    Value(g, 14, p.VelAvg, "m/s", UnitsVel);
    const std::pair<const char*, double> drops[] = {{"dP/L: Homogeneous", p.DPL},
                                                    {"         L-Martinelli", p.SizDPL},
                                                    {"         Chisholm", p.SizVelMax},
                                                    {"         C-Martin", p.SizVelMin},
                                                    {"         Dukler (Hughmark)", p.SizVCMax},
                                                    {"         Dukler (GPSA)", p.SizVCMin},
                                                    {"         Beggs-Brill", p.DPElev}};
    int row = 15;
    for (const auto& [label, v] : drops) {
        result(row, label, UnitsdPL);
        Value(g, row, v, "kPa/100m", UnitsdPL);
        ++row;
    }
    const std::pair<const char*, const std::string*> regimes[] = {
        {"Regime: Mandane(H)", &p.RegH1},
        {"              Dukler(H)", &p.RegH2},
        {"              Fair(V)", &p.RegV1},
        {"              Dukler(V)", &p.RegV2}};
    for (const auto& [label, text] : regimes) {
        result(row, label, "");
        g.SetText(row, 2, *text);
        ++row;
    }
    g.NoteShown();
}

bool PipeCalc(const CalcCells& g) {
    if (!calc::TextsKept(g, kPage)) return false;
    if (!calc::NumbersTyped(g, {3, 4, 5, 6, 7, 8, 11}, kPage)) return false;
    PipeRec& p = gToolPipe;
    const std::string size(TrimBlanks(g.Text(9, 2)));
    const std::string sch(TrimBlanks(g.Text(10, 2)));
    const double id = PipeIDFromDia("ID", "Steel", size, sch, "m");
    if (id == 0) {
        calc::TellAt(g, 9, kPage, "Error! Invalid diameter/schedule combination.");
        return false;
    }
    p.Number = g.Text(1, 2);
    p.Name = g.Text(2, 2);
    p.Vap.Flow = std::fabs(Read(g, 3, UnitsFlow, "t/h", 0, p.Vap.Flow));
    p.Vap.DenAvg = Read(g, 4, UnitsDen, "kg/m3", 0, p.Vap.DenAvg);
    p.Vap.ViscAvg = ReadPlain(g, 5, p.Vap.ViscAvg);
    p.Liq.Flow = std::fabs(Read(g, 6, UnitsFlow, "t/h", 0, p.Liq.Flow));
    p.Liq.DenAvg = Read(g, 7, UnitsDen, "kg/m3", 0, p.Liq.DenAvg);
    p.Liq.ViscAvg = ReadPlain(g, 8, p.Liq.ViscAvg);
    const double w = p.Vap.Flow + p.Liq.Flow;
    p.Tot.Flow.Calc = w;
    p.LFAvg = w != 0 ? p.Liq.Flow / w : 1;
    const double lf = p.LFAvg;
    p.Tot.DenAvg = DensityFunc(lf, p.Vap.DenAvg, p.Liq.DenAvg);
    p.Tot.Visc = Viscosity(lf, p.Vap.ViscAvg, p.Liq.ViscAvg, p.Vap.DenAvg, p.Liq.DenAvg);
    // A flowing phase without its properties would be computed with the other phase's: the
    // no-slip mixture falls back to the liquid when the vapour density is 0.
    const bool vapBad = p.Vap.Flow > 0 && (p.Vap.DenAvg <= 0 || p.Vap.ViscAvg <= 0);
    const bool liqBad = p.Liq.Flow > 0 && (p.Liq.DenAvg <= 0 || p.Liq.ViscAvg <= 0);
    if (p.Tot.DenAvg == 0 || p.Tot.Visc == 0 || vapBad || liqBad) {
        const int row = vapBad              ? (p.Vap.DenAvg <= 0 ? 4 : 5)
                        : liqBad            ? (p.Liq.DenAvg <= 0 ? 7 : 8)
                        : p.Tot.DenAvg == 0 ? 7
                                            : 8;
        calc::TellAt(g, row, kPage, "Error! Invalid density or viscosity.");
        return true;
    }
    p.Geom.Dia.Calc = size;
    p.Geom.Sch = sch;
    p.Geom.ID.Calc = id;
    p.Geom.IDH.Calc = id;
    p.Geom.Eps.Calc = Read(g, 11, UnitsID, "m", kEpsDefault, p.Geom.Eps.Calc);
    p.VelAvg = Velocity(w, p.Tot.DenAvg, id);

    MethodGuard keep;
    MethodCompFlow = "Incompressible";
    MethodTwoPhaseFlow = "Homogeneous";
    p.DPL = Dp100(id, p.DPL);
    if (IsTwoPhase(lf)) {
        struct Call {
            const char* method;
            const char* holdUp;
            double* slot;
        };
        const Call calls[] = {{"Lockhart-Martinelli", nullptr, &p.SizDPL},
                              {"Chisholm", nullptr, &p.SizVelMax},
                              {"Chenoweth-Martin", nullptr, &p.SizVelMin},
                              {"Dukler", "Hughmark", &p.SizVCMax},
                              {"Dukler", "GPSA", &p.SizVCMin},
                              {"Beggs-Brill", "GPSA", &p.DPElev}};
        for (const Call& c : calls) {
            MethodTwoPhaseFlow = c.method;
            MethodDuklerHoldUp = c.holdUp ? c.holdUp : keep.HoldUp();
            *c.slot = Dp100(id, *c.slot);
        }
        ModelStep(kQuietStep, [&] { PipeFlowRegime(p); });
    } else {
        p.SizDPL = p.SizVelMax = p.SizVelMin = p.SizVCMax = p.SizVCMin = p.DPElev = 0;
        p.RegH1 = p.RegH2 = p.RegV1 = p.RegV2 = p.RegD = "-";
    }
    return true;
}

}  // namespace nolv
