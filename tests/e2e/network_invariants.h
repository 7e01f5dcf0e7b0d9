#pragma once
// Networks built in code and the physical invariants of a solved one, shared by the network
// invariant tests: after a mode-1 run every node balances its flows, every line end sits at
// the pressure of its port, every line drops what its pipe model and static head give at the
// solved flow, every item drops (or rises) what its model gives, and every specification and
// user equation holds; a run of several cases is checked case by case as each is finished.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <functional>
#include <random>
#include <string>
#include <vector>

#include "e2e/e2e_support.h"
#include "hydraulics/models/check_hx_misc.h"
#include "hydraulics/models/control_valve.h"
#include "hydraulics/models/expander.h"
#include "hydraulics/models/flow_common.h"
#include "hydraulics/models/holdup.h"
#include "hydraulics/models/orifice.h"
#include "hydraulics/models/pipe_dp.h"
#include "hydraulics/models/sonic.h"
#include "hydraulics/models/tee.h"
#include "hydraulics/solver/run_driver.h"
#include "hydraulics/solver/run_hooks.h"
#include "model/comp_rec.h"
#include "model/feed_rec.h"
#include "model/junc_rec.h"
#include "model/kinds.h"
#include "model/pump_rec.h"
#include "model/settings.h"
#include "model/valve_rec.h"
#include "model/vessel_rec.h"
#include "platform/host.h"
#include "platform/number_text.h"
#include "shared/case_text.h"
#include "shared/format_num.h"
#include "shared/run_log.h"
#include "shared/units.h"

namespace nolv {
struct EqnRec;
struct PipeRec;
}  // namespace nolv

namespace nolv::netinv {

namespace fs = std::filesystem;

// ---------------------------------------------------------------------------------------
// Building networks

// Uniform numbers from a seeded generator (mt19937's output is fixed by the standard, so the
// networks are the same on every platform).
class Dice {
  public:
    explicit Dice(uint32_t seed) : g_(seed) {}
    double operator()(double lo, double hi) { return lo + (hi - lo) * (g_() / 4294967296.0); }

  private:
    std::mt19937 g_;
};

std::string Num(double v);

// The tool's load sequence without a project: program folder, folder file, pipe database and
// the shipped template, so that new items copy the template's records.
void FreshProject(const std::string& outName);

int32_t NewLine(double id, double len);

// Water-like liquid.
int32_t LiquidLine(double id, double len);

// Natural-gas-like vapour; its density follows the line pressures.
int32_t GasLine(double id, double len);

// Oil and gas in about equal weights; climbs is the sum of the line's rises.
int32_t TwoPhaseLine(double id, double len, double climbs);

int32_t Feed(int32_t line, const std::string& pin, double elev = 0);

int32_t Product(int32_t line, const std::string& pout, double elev = 0);

// A two-port item of kind k between an inlet and an outlet line.
template <class Rec>
int32_t TwoPort(Kind k, RecordArray<Rec>& arr, int32_t in, int32_t out, double elev) {
    const int32_t i = AddItem(k);
    arr[i].NozIn.Line = in;
    arr[i].NozOut.Line = out;
    if constexpr (requires { arr[i].Elev; }) arr[i].Elev = elev;
    return i;
}

int32_t Valve(int32_t in, int32_t out, double cv, double open, double elev = 0);

int32_t Orifice(int32_t in, int32_t out, double bore, double elev = 0);

int32_t Check(int32_t in, int32_t out, double ld, double elev = 0);

// Pump curve: m3/h against m of head.
inline const double kCurveQ[] = {0, 40, 80, 120, 160, 200};
inline const double kCurveH[] = {90, 88, 84, 77, 67, 54};

int32_t Pump(int32_t in, int32_t out, double elev = 0);

// Head of the pump curve at q m3/h, linear between the points and held at the end points
// beyond them (a pump running backwards sits at its shut-off head).
double CurveHead(double q);

// A specified value and where its solved counterpart is.
struct SpecCheck {
    std::string what;
    std::function<double()> value;
    double expected;
    std::vector<double> perCase = {};  // when set, the value of each run case in turn
};

struct Network {
    std::string name;
    std::vector<SpecCheck> specs;
    std::function<void()> extra = [] {};  // what else the network must show once solved
};

// ---------------------------------------------------------------------------------------
// Invariants

double W(int32_t line);
double WW(double w);

constexpr double kG = 9.81 / 1000;  // kPa per m of head per kg/m3

// Static head of the heavy layer (the only one the networks fill) above a vessel nozzle at
// height e, kPa.
double VesselHead(const VesselRec& v, double e);

// Where the two ends of a line sit: the pressure the port imposes on the line end and the
// port's elevation, found from the connections (not from what the solver wrote into the
// line).
struct LineEnds {
    int in = 0, out = 0;  // how many ports hold each end
    double pIn = 0, pOut = 0, elevIn = 0, elevOut = 0;
};

std::vector<LineEnds> FindLineEnds();

// The tolerances. A run converges when the pass error, 10·|ΔW| per line plus |ΔP| per
// pressure, averaged over the nVar unknowns, falls below soserror; so in the last pass no
// flow moved by more than nVar·soserror/10 t/h and no pressure by more than nVar·soserror
// kPa. Every row holds exactly at the solver's values, but with its coefficients (the
// resistances, which follow the flow only through the Reynolds number and the densities,
// and the 1/|W| of the balances) taken at the state before that pass; evaluated at the final
// state a row is off by the change of its coefficients over a step that small. The tests set
// soserror to 1e-9, so flows must agree within nVar·soserror (about 4e-8 t/h) and pressures
// within 100·nVar·soserror (about 4e-6 kPa); the residuals found are below 1e-9 of either,
// and a wrong sign or nozzle term shows as kPa.
struct Tol {
    double w, p;
};
Tol Tolerances();

void CheckMassBalance(const Tol& tol);

bool TwoPhase(double lf);

// Static head of a line between the ports at elevIn and elevOut, kPa. A single-phase line
// takes the net rise; a two-phase line the net rise only when it has the sign of the flow,
// plus the sum of its climbs in the direction of flow, at the density of the liquid holdup
// (taken here afresh from the solved flow).
double LineStaticHead(const PipeRec& p, double elevIn, double elevOut);

// The line's stored densities are those of its solved end pressures.
void CheckLineDensities(const PipeRec& p, const Tol& tol);

void CheckLines(const Tol& tol);

// The fluid at the end of line p where its flow leaves it (the inlet end when atInlet) moves
// at the line's sonic velocity: under choked flow the pressure there is what makes it so. The
// pressure P there and the flow come from the solution, the density from the record, which
// the run refreshed from the pressures of the pass before: the ratio v/c is then off by the
// relative change of P and W over that pass.
void ExpectSonic(const PipeRec& p, double pres, bool atInlet, const Tol& tol);

bool IsCurve(const std::string& entry);

// A curve's y at x, linear between its points and held at the end points beyond them (the
// point texts as typed: the networks scale no curve by speed or impeller).
template <class Pts>
double CurveAt(int32_t n, const Pts& xs, const Pts& ys, double x) {
    if (x < StrVal(xs[1].Input)) return StrVal(ys[1].Input);
    for (int32_t k = 2; k <= n; ++k)
        if (x < StrVal(xs[k].Input)) {
            const double x0 = StrVal(xs[k - 1].Input), x1 = StrVal(xs[k].Input);
            const double y0 = StrVal(ys[k - 1].Input), y1 = StrVal(ys[k].Input);
            return y0 + (y1 - y0) * (x - x0) / (x1 - x0);
        }
    return StrVal(ys[n].Input);
}

// Pressure rise, kPa, of a gas taken through head h (m) from the suction pressure pSuc
// (kPag) at suction density den along a polytrope of exponent k. Run backwards (s = -1) the
// gas expands from the suction (the outlet port) by that head, and the rise is still Pout - Pin.
double PolytropicRise(double h, double pSuc, double den, double k, double s = 1);

// The entry of a per-case text for the case being checked.
inline int32_t checkCase = 1;
std::string Entry(const std::string& text);

// Static head between the nozzles of an exchanger or miscellaneous item at the mean elevation
// density of its two lines; with vapour in either line only when the fluid flows upward.

// A valve or orifice: the pressure-drop row, or the choked row at its critical ratio.

void CheckItems(const Tol& tol);

// Feed and product nozzles: the given loss DP between the source (sink) and the line end,
// across the head of a tank's level and the entrance loss. A nozzle whose line chokes where
// the flow leaves it is sonic there, and takes more than its given loss.
void CheckNozzles(const Tol& tol);

// ---------------------------------------------------------------------------------------
// User equations

// The pressure an equation names: item number, and which of its pressures (0 the first,
// 1 the second, 2 the third: a valve's inlet and outlet, a tee's connections 1 to 3).
double NamedPressure(const std::string& number, int32_t ploc);

double NamedFlow(const std::string& number);

// (W/C1)^C3 with the signs the equations give it: a negative C1 turns a falling curve into a
// rising one, and so does reversed flow.
double FlowTerm(const EqnRec& e, double w);

// The stated equation, as a pressure (t/h for form 1) that must vanish: P the own pressure,
// own the own line's flow.
double EquationResidual(const EqnRec& e, double p, double own);

// Every user equation holds at the solution. Form 4 is linearised at the pressure of the
// pass before (its residual is off by the square of the last step over 2·(P + Patm), far
// below the pressure tolerance); form 3 and the flow forms at its flows.
void CheckEquations(const Tol& tol);

// ---------------------------------------------------------------------------------------
// Solving

// Every invariant of the solved case checkCase.
void CheckSolved(const Network& net, const std::function<void(const Tol&)>& more);

void PrepareRun(const std::string& outName, const std::function<void()>& settings);

// Builds a network on a fresh project, runs it to a tight tolerance and checks every invariant;
// `settings` runs before the build (methods and options), `more` after the common checks.
void SolveAndCheck(const ScriptedHost& host, const std::string& outName, Network (*build)(uint32_t),
                   uint32_t seed, const std::function<void()>& settings = {},
                   const std::function<void(const Tol&)>& more = {});

// The same for a network whose per-case texts hold several cases, run in one go as the
// run-case list `cases`: every case is checked as it is finished, when the driver hands it to
// the report, since the records then hold that case's solution.
void SolveCasesAndCheck(const ScriptedHost& host, const std::string& outName,
                        Network (*build)(uint32_t), uint32_t seed, const std::string& cases,
                        const std::function<void()>& settings = {});

}  // namespace nolv::netinv
