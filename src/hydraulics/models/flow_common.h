#pragma once
// Common flow functions of the models, the solver, the report and the calculators, and the
// models' way of reporting a run-time fault.
//
// Units are the internal ones: t/h, m, kg/m3, cP, kPag, degC, m/s. A resistance R gives
// dP = R * W^2 (kPa, W in t/h). The fluid functions return 0 where their inputs leave the
// quantity undefined; callers treat 0 as "not available".

#include <bit>
#include <cstdint>
#include <string>
#include <string_view>
#include <type_traits>

#include "platform/rt_error.h"
#include "shared/gas_density.h"
#include "shared/model_step.h"

namespace nolv {

// K (velocity heads) on a bore D with density rho gives R = kRFromK * K / (rho * D^4).
inline constexpr double kRFromK = 6.254e-5;
// Resistances that stand for "no flow possible" and "no resistance".
inline constexpr double kRClosed = 1e9;
inline constexpr double kRNone = 1e-9;
// The least flow the network solver carries, t/h: a pass takes a line flow below it as 0.
inline constexpr double kLeastFlow = 1e-6;

// A line is two-phase when its liquid weight fraction lies strictly between these bounds;
// below the lower it is a gas line, from the upper on a liquid line.
inline constexpr double kLFGas = 0.0001;
inline constexpr double kLFLiquid = 0.9999;
inline bool IsTwoPhase(double lf) {
    return lf > kLFGas && lf < kLFLiquid;
}

// The last value of a pure function of two arguments, kept for the next call with the same
// two arguments (bit for bit): the lines of a network share few sizes and conditions, and every
// pass works every line out again. A call that raises keeps nothing.
class LastValueMemo {
  public:
    template <class Compute>
    double Get(double a, double b, Compute&& compute) {
        const auto ka = std::bit_cast<uint64_t>(a), kb = std::bit_cast<uint64_t>(b);
        if (!kept_ || ka != a_ || kb != b_) {
            value_ = compute();
            a_ = ka, b_ = kb, kept_ = true;
        }
        return value_;
    }
    // The next call works its value out.
    void Forget() { kept_ = false; }

  private:
    bool kept_ = false;
    uint64_t a_ = 0, b_ = 0;
    double value_ = 0;
};
static_assert(std::is_trivially_destructible_v<LastValueMemo>, "kept per thread");

// Liquid volume fraction (0..1) from the liquid weight fraction lf (1 = all liquid).
double LVF(double lf, double vapDen, double liqDen);
// Homogeneous two-phase density, kg/m3.
double DensityFunc(double lf, double vapDen, double liqDen);
// Homogeneous two-phase viscosity, cP (volume-fraction weighted).
double Viscosity(double lf, double vapVisc, double liqVisc, double vapDen, double liqDen);
// Mean velocity magnitude, m/s, of a mass flow w (t/h) in a bore id (m).
double Velocity(double w, double den, double id);
// Reynolds number magnitude; id gives the flow area, idh is the hydraulic diameter.
double Re(double w, double id, double idh, double visc);
// Re's value, a fault raised to the caller instead of reported.
double ReRaising(double w, double id, double idh, double visc);
// x * b + (1 - x) * a. Unguarded: a fault goes to the caller's handler.
double LinMix(double x, double a, double b);

// Darcy friction factor (laminar, linear transition 2000..3000, Colebrook by five fixed
// substitutions).
double PipeF(double eps, double d, double re);
// Lines worked out ahead in step by PipeFAhead.
inline constexpr int kPipeFAheadLanes = 4;
// Works out the Colebrook factors that PipeF(eps[k], d[k], re[k]), k < n <= kPipeFAheadLanes,
// will take, in step, and keeps them for those calls until the next PipeFAhead. The
// arguments are a forecast: PipeF takes a kept factor only for the same arguments, bit for
// bit, and works out any other itself. Reports nothing and raises nothing: a factor whose
// working would fault is not kept, and PipeF's own call reports the fault.
void PipeFAhead(const double* eps, const double* d, const double* re, int n);
// Fully turbulent friction factor; steelBased nonzero takes the roughness of commercial steel.
double PipeFT(int32_t steelBased, double eps, double d);
// Resistance coefficient of a line of length len with its fitting totals. Under "EL" the
// fittings' L/D take f, under every other method fT.
double PipeK(std::string_view method, double d, double len, double fitLD, double fitK, double f,
             double fT);
// Resistance of a fixed-K element between two lines; dir >= 0 uses the inlet side.
double FittingW2K(int32_t dir, double d1, double d2, double den1, double den2, double k);

}  // namespace nolv
