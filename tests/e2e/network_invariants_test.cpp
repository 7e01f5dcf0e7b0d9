// Physical consistency of solved networks built in code: after a mode-1 run every junction,
// tee and vessel balances its flows, every line end sits at the pressure of the port it is
// connected to, every line drops what its pipe model and static head give at the solved
// flow, every valve, check valve, orifice and reducer drops what its resistance gives (a pump
// rises by its curve), and every specified value holds. The networks vary with a seed:
// sizes, lengths, elevations, pressures and specified flows.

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
#include "hydraulics/models/orifice.h"
#include "hydraulics/models/pipe_dp.h"
#include "hydraulics/models/tee.h"
#include "hydraulics/solver/run_driver.h"
#include "model/project.h"
#include "model/settings.h"
#include "platform/host.h"
#include "platform/number_text.h"
#include "shared/format_num.h"
#include "shared/run_log.h"
#include "shared/units.h"

namespace nolv {
namespace {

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

std::string Num(double v) { return PlainText(v); }

// The tool's load sequence without a project: program folder, folder file, pipe database and
// the shipped template, so that new items copy the template's records.
void FreshProject(const std::string& outName) {
    SetAppFolder(NOLV_APP_DIR);
    NewProject();
    ReadIni(gDirApp + "Nolv.cfg", "files");
    PipeDB_Read();
    const std::string tmpl = gDirApp + "Template.hnx";
    if (fs::is_regular_file(tmpl)) ReadDataFile(false, tmpl, -1);
    gDirData = e2e::OutDir(outName) + "/";
    gResume = 0;
    gCaseNo = "1";
}

int32_t NewLine(double id, double len) {
    const int32_t i = AddItem(Kind::Pipe);
    PipeRec& p = gPipe[i];
    p.Geom.Sch = "ID";
    p.Geom.ID.Input = Num(id);
    p.Geom.ID.Calc = id;
    p.Geom.Len = len;
    p.Geom.Eps.Input = "4.57E-05";
    p.OutIn = -1;
    p.TempIn = p.TempOut = 30;
    return i;
}

// Water-like liquid.
int32_t LiquidLine(double id, double len) {
    const int32_t i = NewLine(id, len);
    PipeRec& p = gPipe[i];
    p.LFIn = p.LFOut = 1;
    p.Liq.DenIn = p.Liq.DenOut = 995;
    p.Liq.ViscIn = p.Liq.ViscOut = 0.8;
    return i;
}

// Natural-gas-like vapour; its density follows the line pressures.
int32_t GasLine(double id, double len) {
    const int32_t i = NewLine(id, len);
    PipeRec& p = gPipe[i];
    p.LFIn = p.LFOut = 0;
    p.Vap.MWIn = p.Vap.MWOut = 18;
    p.Vap.ZIn = p.Vap.ZOut = 0.95;
    p.Vap.KIn = p.Vap.KOut = 1.3;
    p.Vap.ViscIn = p.Vap.ViscOut = 0.012;
    return i;
}

int32_t Feed(int32_t line, const std::string& pin, double elev = 0) {
    const int32_t f = AddItem(Kind::Feed);
    gFeed[f].Noz.Line = line;
    gFeed[f].Pin.Input = pin;
    gFeed[f].DP.Input = "0";
    gFeed[f].Elev = elev;
    return f;
}

int32_t Product(int32_t line, const std::string& pout, double elev = 0) {
    const int32_t p = AddItem(Kind::Prod);
    gProd[p].Noz.Line = line;
    gProd[p].Pout.Input = pout;
    gProd[p].DP.Input = "0";
    gProd[p].Elev = elev;
    return p;
}

// A two-port item of kind k between an inlet and an outlet line.
template <class Rec>
int32_t TwoPort(Kind k, std::vector<Rec>& arr, int32_t in, int32_t out, double elev) {
    const int32_t i = AddItem(k);
    arr[i].NozIn.Line = in;
    arr[i].NozOut.Line = out;
    arr[i].Elev = elev;
    return i;
}

int32_t Valve(int32_t in, int32_t out, double cv, double open, double elev = 0) {
    const int32_t v = TwoPort(Kind::Valve, gValve, in, out, elev);
    gValve[v].Cv.Input = Num(cv);
    gValve[v].Open.Input = Num(open);
    gValve[v].Psat.Input = "-99";  // no flashing of the liquid
    return v;
}

int32_t Orifice(int32_t in, int32_t out, double bore, double elev = 0) {
    const int32_t o = TwoPort(Kind::FO, gFO, in, out, elev);
    gFO[o].Holes = 1;
    gFO[o].Bore.Input = Num(bore);
    gFO[o].Psat.Input = "-99";
    gFO[o].DP.Input.clear();  // sized by its bore, not by a given drop
    return o;
}

int32_t Check(int32_t in, int32_t out, double ld, double elev = 0) {
    const int32_t c = TwoPort(Kind::Check, gCheck, in, out, elev);
    gCheck[c].LD = ld;
    return c;
}

// Pump curve: m3/h against m of head.
const double kCurveQ[] = {0, 40, 80, 120, 160, 200};
const double kCurveH[] = {90, 88, 84, 77, 67, 54};

int32_t Pump(int32_t in, int32_t out, double elev = 0) {
    const int32_t p = TwoPort(Kind::Pump, gPump, in, out, elev);
    PumpRec& r = gPump[p];
    r.DP.Input = "C";
    r.CurNP = 6;
    for (int k = 0; k < 6; ++k) {
        r.CurQ[k + 1].Input = Num(kCurveQ[k]);
        r.CurH[k + 1].Input = Num(kCurveH[k]);
    }
    return p;
}

// Head of the pump curve at q m3/h, linear between the points.
double CurveHead(double q) {
    for (int k = 1; k < 6; ++k)
        if (q <= kCurveQ[k])
            return kCurveH[k - 1] + (kCurveH[k] - kCurveH[k - 1]) * (q - kCurveQ[k - 1]) /
                                        (kCurveQ[k] - kCurveQ[k - 1]);
    return kCurveH[5];
}

// A specified value and where its solved counterpart is.
struct SpecCheck {
    std::string what;
    std::function<double()> value;
    double expected;
};

struct Network {
    std::string name;
    std::vector<SpecCheck> specs;
};

// Liquid plant. Feed F1 (pressure given) and feed F2 (flow given on its line) meet at J1,
// F1 through tee T1 whose run goes on to J1 by a line drawn from J1 back to the tee (its
// flow runs against the drawing) and whose branch runs through control valve CV1. J1 feeds
// pump PU1 (curve) up into drum D1 (elevated, with a liquid level above its inlet and outlet
// nozzles, each nozzle offset from the top pressure). The drum's bottom nozzle runs down through
// orifice FO1 to product P1 (pressure given); its second outlet through check valve CK1 to
// product P2, whose flow is given.
Network LiquidPlant(uint32_t seed) {
    Dice d(seed);
    Network n{"liquid plant " + std::to_string(seed), {}};
    const double pF1 = d(150, 300), wF2 = d(10, 30), wP2 = d(15, 35), pP1 = d(20, 80);
    const double drumElev = d(8, 15);

    const int32_t l1 = LiquidLine(0.15, d(20, 80));
    const int32_t f1 = Feed(l1, Num(pF1));
    const int32_t t1 = AddItem(Kind::Tee);
    gTee[t1].NozIn[1].Line = l1;
    gTee[t1].Elev = d(0, 2);
    const int32_t j1 = AddItem(Kind::Junc);
    const double jElev = d(0, 3);
    // Run leg: drawn from J1 to the tee's connection 3, so its flow is negative.
    const int32_t l2 = LiquidLine(0.1, d(30, 60));
    gJunc[j1].NozOut[2].Line = l2;
    gJunc[j1].NozOut[2].RelElev = jElev;
    gTee[t1].NozIn[3].Line = l2;
    // Branch leg through the control valve.
    const int32_t l3 = LiquidLine(0.08, d(10, 30)), l4 = LiquidLine(0.1, d(10, 30));
    gTee[t1].NozOut[2].Line = l3;
    Valve(l3, l4, d(60, 120), d(40, 80), d(0, 2));
    gJunc[j1].NozIn[1].Line = l4;
    gJunc[j1].NozIn[1].RelElev = jElev;
    // Second feed, flow given.
    const int32_t l11 = LiquidLine(0.1, d(20, 50));
    const int32_t f2 = Feed(l11, "", d(0, 4));
    gFeed[f2].Pin.Input.clear();
    gPipe[l11].Tot.Flow.Input = Num(wF2);
    gJunc[j1].NozIn[2].Line = l11;
    gJunc[j1].NozIn[2].RelElev = jElev;
    // Pump up to the drum.
    const int32_t l5 = LiquidLine(0.15, d(5, 15)), l6 = LiquidLine(0.1, d(30, 80));
    gJunc[j1].NozOut[1].Line = l5;
    gJunc[j1].NozOut[1].RelElev = jElev;
    Pump(l5, l6, 0);
    const int32_t dr = AddItem(Kind::Vessel);
    VesselRec& v = gVessel[dr];
    v.Elev = drumElev;
    v.Pres.Input.clear();
    v.LevH.Level.Input = Num(d(1.5, 2.5));
    v.LevH.Den = 995;
    v.LevH.DenSrc.clear();
    v.LevM.Level.Input = "0";
    v.LevL.Level.Input = "0";
    v.NozIn[1].Line = l6;
    v.NozIn[1].RelElev = d(0.5, 1.2);  // below the level
    v.NozIn[1].RelPres = d(2, 6);
    // Bottom outlet down to the orifice and P1; second outlet through the check valve to P2.
    const int32_t l7 = LiquidLine(0.1, d(20, 40)), l8 = LiquidLine(0.1, d(10, 20));
    v.NozOut[1].Line = l7;
    v.NozOut[1].RelElev = 0;
    v.NozOut[1].RelPres = d(5, 10);
    Orifice(l7, l8, d(0.055, 0.07), d(0, 1));
    const int32_t p1 = Product(l8, Num(pP1), d(0, 1));
    const int32_t l9 = LiquidLine(0.08, d(10, 20)), l10 = LiquidLine(0.08, d(10, 20));
    gVessel[dr].NozOut[2].Line = l9;
    gVessel[dr].NozOut[2].RelElev = 0.3;
    Check(l9, l10, 100, d(0, 2));
    const int32_t p2 = Product(l10, "", d(0, 3));
    gProd[p2].Pout.Input.clear();
    gPipe[l10].Tot.Flow.Input = Num(wP2);

    n.specs = {
        {"F1 Pin", [f1] { return gFeed[f1].Pin.Calc; }, pF1},
        {"P1 Pout", [p1] { return gProd[p1].Pout.Calc; }, pP1},
        {"W F2 line", [l11] { return gPipe[l11].Tot.Flow.Calc; }, wF2},
        {"W P2 line", [l10] { return gPipe[l10].Tot.Flow.Calc; }, wP2},
    };
    return n;
}

// Gas header. Feeds G1 and G2 (pressures given) meet at J1, G1 through an expander; J1 feeds
// J2 through two paths, a plain line and control valve CV1, which makes a loop; J2 feeds
// product S1 (pressure given) and, through a line that climbs, product S2 (flow given). G2
// sits below J1's pressure, so its line flows back into it.
Network GasHeader(uint32_t seed) {
    Dice d(seed);
    Network n{"gas header " + std::to_string(seed), {}};
    const double pG1 = d(750, 850), pG2 = d(650, 750), pS1 = d(450, 550), wS2 = d(2, 5);

    const int32_t l1 = GasLine(0.15, d(50, 150)), l2 = GasLine(0.2, d(20, 50));
    const int32_t g1 = Feed(l1, Num(pG1));
    TwoPort(Kind::Expand, gExpand, l1, l2, d(0, 2));
    const int32_t j1 = AddItem(Kind::Junc), j2 = AddItem(Kind::Junc);
    gJunc[j1].NozIn[1].Line = l2;
    const int32_t l3 = GasLine(0.15, d(50, 150));
    const int32_t g2 = Feed(l3, Num(pG2), d(0, 5));
    gJunc[j1].NozIn[2].Line = l3;
    // Loop: a line and a valve path from J1 to J2.
    const int32_t l4 = GasLine(0.1, d(300, 600));
    gJunc[j1].NozOut[1].Line = l4;
    gJunc[j2].NozIn[1].Line = l4;
    const int32_t l5 = GasLine(0.1, d(5, 15)), l6 = GasLine(0.1, d(5, 15));
    gJunc[j1].NozOut[2].Line = l5;
    Valve(l5, l6, d(80, 150), d(30, 70), d(0, 2));
    gJunc[j2].NozIn[2].Line = l6;
    // Products.
    const int32_t l7 = GasLine(0.2, d(50, 100));
    gJunc[j2].NozOut[1].Line = l7;
    const int32_t s1 = Product(l7, Num(pS1));
    const int32_t l8 = GasLine(0.1, d(50, 100));
    gJunc[j2].NozOut[2].Line = l8;
    const int32_t s2 = Product(l8, "", d(20, 40));
    gProd[s2].Pout.Input.clear();
    gPipe[l8].Tot.Flow.Input = Num(wS2);

    n.specs = {
        {"G1 Pin", [g1] { return gFeed[g1].Pin.Calc; }, pG1},
        {"G2 Pin", [g2] { return gFeed[g2].Pin.Calc; }, pG2},
        {"S1 Pout", [s1] { return gProd[s1].Pout.Calc; }, pS1},
        {"W S2 line", [l8] { return gPipe[l8].Tot.Flow.Calc; }, wS2},
    };
    return n;
}

// Flow against the drawing. Feed A (a tank with a level) enters J1, feed B enters J2 at a
// higher pressure. Control valve CV1 is drawn from J1 to J2, so B drives it backwards; check
// valve CK1 is drawn the same way and stays shut. Product R1 sits uphill of J1; product R2
// (a tank with a level) holds a pressure above J1's and so feeds the network backwards;
// orifice FO1 runs from J2 down to product R3. Product R4 holds the highest pressure: it
// pushes fluid backwards through drum D1, in by its outlet nozzle and out by its inlet
// nozzle, into J2.
Network Reversed(uint32_t seed) {
    Dice d(seed);
    Network n{"reversed " + std::to_string(seed), {}};
    const double pA = d(420, 480), pB = d(650, 750), pR1 = d(0, 30), pR2 = d(380, 400),
                 pR3 = d(100, 200), pR4 = d(800, 900);

    const int32_t la = LiquidLine(0.15, d(20, 40)), lb = LiquidLine(0.15, d(20, 40));
    const int32_t fa = Feed(la, Num(pA));
    gFeed[fa].Type = "Tank";
    gFeed[fa].Level.Level.Input = Num(d(2, 5));
    gFeed[fa].Level.Den = 995;
    gFeed[fa].Level.DenSrc.clear();
    const int32_t fb = Feed(lb, Num(pB));
    const int32_t j1 = AddItem(Kind::Junc), j2 = AddItem(Kind::Junc);
    gJunc[j1].NozIn[1].Line = la;
    gJunc[j2].NozIn[1].Line = lb;
    // Valve drawn J1 -> J2, flowing J2 -> J1.
    const int32_t l3 = LiquidLine(0.1, d(10, 30)), l4 = LiquidLine(0.1, d(10, 30));
    gJunc[j1].NozOut[1].Line = l3;
    Valve(l3, l4, d(40, 80), d(40, 70), d(0, 2));
    gJunc[j2].NozIn[2].Line = l4;
    // Check valve drawn J1 -> J2: closed against B.
    const int32_t l5 = LiquidLine(0.08, d(10, 20)), l6 = LiquidLine(0.08, d(10, 20));
    gJunc[j1].NozOut[2].Line = l5;
    Check(l5, l6, 150);
    gJunc[j2].NozIn[3].Line = l6;
    // Uphill product from J1.
    const int32_t l7 = LiquidLine(0.15, d(50, 100));
    gJunc[j1].NozOut[3].Line = l7;
    const int32_t r1 = Product(l7, Num(pR1), d(10, 20));
    // A tank product at a pressure above J1's: it flows into J1.
    const int32_t l8 = LiquidLine(0.08, d(30, 60));
    gJunc[j1].NozOut[4].Line = l8;
    const int32_t r2 = Product(l8, Num(pR2));
    gProd[r2].Type = "Tank";
    gProd[r2].Level.Level.Input = Num(d(2, 4));
    gProd[r2].Level.Den = 995;
    gProd[r2].Level.DenSrc.clear();
    // Orifice down to R3.
    const int32_t l9 = LiquidLine(0.1, d(10, 20)), l10 = LiquidLine(0.1, d(10, 20));
    gJunc[j2].NozOut[1].Line = l9;
    Orifice(l9, l10, d(0.045, 0.06), d(0, 1));
    const int32_t r3 = Product(l10, Num(pR3), -d(3, 8));
    // R4 -> D1 -> J2, against the drawing J2 -> D1 -> R4.
    const int32_t l11 = LiquidLine(0.1, d(20, 40)), l12 = LiquidLine(0.1, d(20, 40));
    gJunc[j2].NozOut[2].Line = l11;
    const int32_t dr = AddItem(Kind::Vessel);
    VesselRec& v = gVessel[dr];
    v.Elev = d(3, 6);
    v.Pres.Input.clear();
    v.LevH.Level.Input = Num(d(1.5, 2.5));
    v.LevH.Den = 995;
    v.LevH.DenSrc.clear();
    v.LevM.Level.Input = "0";
    v.LevL.Level.Input = "0";
    v.NozIn[1].Line = l11;
    v.NozIn[1].RelElev = d(0.3, 1);
    v.NozIn[1].RelPres = d(1, 3);
    v.NozOut[1].Line = l12;
    v.NozOut[1].RelElev = d(0.1, 0.5);
    v.NozOut[1].RelPres = d(3, 6);
    const int32_t r4 = Product(l12, Num(pR4));

    n.specs = {
        {"A Pin", [fa] { return gFeed[fa].Pin.Calc; }, pA},
        {"B Pin", [fb] { return gFeed[fb].Pin.Calc; }, pB},
        {"R1 Pout", [r1] { return gProd[r1].Pout.Calc; }, pR1},
        {"R2 Pout", [r2] { return gProd[r2].Pout.Calc; }, pR2},
        {"R3 Pout", [r3] { return gProd[r3].Pout.Calc; }, pR3},
        {"R4 Pout", [r4] { return gProd[r4].Pout.Calc; }, pR4},
    };
    return n;
}

// ---------------------------------------------------------------------------------------
// Invariants

double W(int32_t line) { return line >= 1 && line <= nPipe ? gPipe[line].Tot.Flow.Calc : 0.0; }
double WW(double w) { return w * std::fabs(w); }

constexpr double kG = 9.81 / 1000;  // kPa per m of head per kg/m3

// Static head of the heavy layer (the only one the networks fill) above a vessel nozzle at
// height e, kPa.
double VesselHead(const VesselRec& v, double e) {
    return std::max(0.0, v.LevH.Level.Calc - e) * v.LevH.Den * kG;
}

// Where the two ends of a line sit: the pressure the port imposes on the line end and the
// port's elevation, found from the connections (not from what the solver wrote into the
// line).
struct LineEnds {
    int in = 0, out = 0;  // how many ports hold each end
    double pIn = 0, pOut = 0, elevIn = 0, elevOut = 0;
};

std::vector<LineEnds> FindLineEnds() {
    std::vector<LineEnds> e(static_cast<size_t>(nPipe) + 1);
    auto atIn = [&](int32_t l, double p, double elev) {
        if (l < 1 || l > nPipe) return;
        ++e[l].in, e[l].pIn = p, e[l].elevIn = elev;
    };
    auto atOut = [&](int32_t l, double p, double elev) {
        if (l < 1 || l > nPipe) return;
        ++e[l].out, e[l].pOut = p, e[l].elevOut = elev;
    };
    for (int32_t i = 1; i <= nFeed; ++i)
        atIn(gFeed[i].Noz.Line, gFeed[i].Pout.Calc, gFeed[i].Elev + gFeed[i].Noz.RelElev);
    for (int32_t i = 1; i <= nProd; ++i)
        atOut(gProd[i].Noz.Line, gProd[i].Pin.Calc, gProd[i].Elev + gProd[i].Noz.RelElev);
    auto twoPort = [&](const auto& arr, int32_t count) {
        for (int32_t i = 1; i <= count; ++i) {
            atIn(arr[i].NozOut.Line, arr[i].Pout.Calc, arr[i].Elev);
            atOut(arr[i].NozIn.Line, arr[i].Pin.Calc, arr[i].Elev);
        }
    };
    twoPort(gValve, nValve);
    twoPort(gCheck, nCheck);
    twoPort(gPump, nPump);
    twoPort(gFO, nFO);
    twoPort(gExpand, nExpand);
    for (int32_t i = 1; i <= nTee; ++i)
        for (int k = 1; k <= 3; ++k) {
            atIn(gTee[i].NozOut[k].Line, gTee[i].Pres[k], gTee[i].Elev);
            atOut(gTee[i].NozIn[k].Line, gTee[i].Pres[k], gTee[i].Elev);
        }
    for (int32_t i = 1; i <= nJunc; ++i)
        for (int k = 1; k <= 4; ++k) {
            const JuncRec& j = gJunc[i];
            atIn(j.NozOut[k].Line, j.Pres.Calc, j.NozOut[k].RelElev);
            atOut(j.NozIn[k].Line, j.Pres.Calc, j.NozIn[k].RelElev);
        }
    // A vessel nozzle: the top pressure, the nozzle's offset and the liquid above it; where
    // fluid leaves the vessel into a line, less the entrance loss.
    for (int32_t i = 1; i <= nVessel; ++i)
        for (int k = 1; k <= 4; ++k) {
            const VesselRec& v = gVessel[i];
            const PortRec& o = v.NozOut[k];
            const PortRec& n = v.NozIn[k];
            atIn(o.Line, v.Pres.Calc + o.RelPres + VesselHead(v, o.RelElev) - o.RNoz * WW(W(o.Line)),
                 v.Elev + o.RelElev);
            atOut(n.Line, v.Pres.Calc + n.RelPres + VesselHead(v, n.RelElev) + n.RNoz * WW(W(n.Line)),
                  v.Elev + n.RelElev);
        }
    return e;
}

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
Tol Tolerances() {
    const double e = nVar * soserror;
    return {e, 100 * e};
}

void CheckMassBalance(const Tol& tol) {
    for (int32_t i = 1; i <= nJunc; ++i) {
        double b = 0;
        for (int k = 1; k <= 4; ++k) b += W(gJunc[i].NozIn[k].Line) - W(gJunc[i].NozOut[k].Line);
        EXPECT_NEAR(b, 0, tol.w) << "junction " << i;
    }
    for (int32_t i = 1; i <= nTee; ++i) {
        double b = 0;
        for (int k = 1; k <= 3; ++k) b += W(gTee[i].NozIn[k].Line) - W(gTee[i].NozOut[k].Line);
        EXPECT_NEAR(b, 0, tol.w) << "tee " << i;
    }
    for (int32_t i = 1; i <= nVessel; ++i) {
        double b = 0;
        for (int k = 1; k <= 4; ++k)
            b += W(gVessel[i].NozIn[k].Line) - W(gVessel[i].NozOut[k].Line);
        EXPECT_NEAR(b, 0, tol.w) << "vessel " << i;
    }
    auto through = [&](const auto& arr, int32_t count, const char* kind) {
        for (int32_t i = 1; i <= count; ++i)
            EXPECT_NEAR(W(arr[i].NozIn.Line), W(arr[i].NozOut.Line), tol.w) << kind << " " << i;
    };
    through(gValve, nValve, "valve");
    through(gCheck, nCheck, "check valve");
    through(gPump, nPump, "pump");
    through(gFO, nFO, "orifice");
    through(gExpand, nExpand, "reducer");
    double in = 0, out = 0;
    for (int32_t i = 1; i <= nFeed; ++i) in += W(gFeed[i].Noz.Line);
    for (int32_t i = 1; i <= nProd; ++i) out += W(gProd[i].Noz.Line);
    EXPECT_NEAR(in, out, tol.w * (nFeed + nProd)) << "feeds against products";
}

void CheckLines(const Tol& tol) {
    const std::vector<LineEnds> ends = FindLineEnds();
    for (int32_t i = 1; i <= nPipe; ++i) {
        SCOPED_TRACE("line " + std::to_string(i));
        const LineEnds& e = ends[i];
        const PipeRec& p = gPipe[i];
        ASSERT_EQ(e.in, 1);
        ASSERT_EQ(e.out, 1);
        // Continuity: each end at the pressure of its port.
        EXPECT_NEAR(p.PresIn, e.pIn, tol.p);
        EXPECT_NEAR(p.PresOut, e.pOut, tol.p);
        // Drop: friction and fittings by the pipe model at the solved flow, plus the static
        // head of the rise between the two ports (single-phase lines: the net rise).
        PipeRec copy = p;
        const double r = PipeW2(copy, p.Geom.ID.Calc, p.Geom.IDH.Calc, "W2");
        const double head = (e.elevOut - e.elevIn) * (p.Tot.DenElev - p.Geom.DAmb) * kG;
        EXPECT_NEAR(p.PresIn - p.PresOut, r * WW(p.Tot.Flow.Calc) + head, tol.p);
    }
}

// A valve or orifice: the pressure-drop row, or the choked row at its critical ratio.
template <class Rec>
void CheckRestriction(const Rec& r, double crit, double rFree, double rChoked, const Tol& tol) {
    const double w = W(r.NozIn.Line);
    if (crit < 1e-6) {
        EXPECT_NEAR(r.Pin.Calc - r.Pout.Calc, rFree * WW(w), tol.p);
    } else {
        const double pUp = w >= 0 ? r.Pin.Calc : r.Pout.Calc;
        EXPECT_NEAR(pUp + Patm, rChoked * WW(w), tol.p);
    }
}

void CheckItems(const Tol& tol) {
    for (int32_t i = 1; i <= nValve; ++i) {
        SCOPED_TRACE("valve " + std::to_string(i));
        const ValveRec& v = gValve[i];
        const double crit = ValveIsCritical(v.MDen, v.DP.Calc, v.P1, v.W, v.LF, v.VapK, v.XT,
                                            v.Omega.Calc, v.Rs, v.PvPc, v.FL);
        EXPECT_NEAR(v.DP.Calc, v.Pin.Calc - v.Pout.Calc, 1e-9);
        CheckRestriction(v, crit, ValveCvW2(v), crit < 1e-6 ? 0 : ValveW2Choked(v, crit), tol);
    }
    for (int32_t i = 1; i <= nFO; ++i) {
        SCOPED_TRACE("orifice " + std::to_string(i));
        const FORec& o = gFO[i];
        const double t = OrificeTDUnknown(o.Thick, OrificeBore(o.Holes, o.Beta.Calc, o.ID1));
        const double crit = OrificeIsCritical(o.MDen, o.Type, t, o.Beta.Calc, o.BetaO, o.DP.Calc,
                                              o.P1, o.W, o.LF, o.VapK, o.Omega.Calc, o.Rs);
        CheckRestriction(o, crit, OrificeW2(o), crit < 1e-6 ? 0 : OrificeW2Choked(o, crit), tol);
    }
    for (int32_t i = 1; i <= nCheck; ++i) {
        // The check valve's resistance sits on its outlet line.
        const CheckRec& c = gCheck[i];
        EXPECT_NEAR(c.Pin.Calc - c.Pout.Calc, CheckW2(c) * WW(W(c.NozOut.Line)), tol.p)
            << "check valve " << i;
    }
    for (int32_t i = 1; i <= nExpand; ++i) {
        ExpandRec e = gExpand[i];
        ASSERT_EQ(e.Choke, 0) << "reducer " << i;
        EXPECT_NEAR(e.Pin.Calc - e.Pout.Calc, ExpanderW2(e) * WW(W(e.NozIn.Line)), tol.p)
            << "reducer " << i;
    }
    for (int32_t i = 1; i <= nPump; ++i) {
        // The curve's head at the suction volume flow, as a pressure at the suction density.
        const PumpRec& p = gPump[i];
        const double den = gPipe[p.NozIn.Line].Tot.DenOut;
        const double q = W(p.NozIn.Line) * 1000 / den;
        EXPECT_NEAR(p.Pout.Calc - p.Pin.Calc, CurveHead(q) * den * kG, tol.p) << "pump " << i;
        EXPECT_NEAR(p.DP.Calc, p.Pout.Calc - p.Pin.Calc, 1e-9);
    }
    for (int32_t i = 1; i <= nTee; ++i) {
        // Each leg's total pressure (static plus velocity head, at the combined leg's density)
        // is the combined leg's less the tee loss on the combined leg's velocity head.
        SCOPED_TRACE("tee " + std::to_string(i));
        TeeRec t = gTee[i];
        TeeW2(t);
        ASSERT_GT(t.CDen, 0);
        auto head = [&](int32_t line) {
            if (line == 0) return 0.0;
            const double d = gPipe[line].Geom.ID.Calc;
            return 6.254e-05 * W(line) * W(line) / (t.CDen * std::pow(d, 4));
        };
        const int s = t.Type > 0 ? 1 : (t.Type < 0 ? -1 : 0);
        const double hc = head(t.CLine);
        EXPECT_NEAR(t.Pres[t.MNoz] + head(t.MLine), t.Pres[t.CNoz] + (1 + s * t.KcM.Calc) * hc,
                    tol.p);
        EXPECT_NEAR(t.Pres[t.BNoz] + head(t.BLine), t.Pres[t.CNoz] + (1 + s * t.KcB.Calc) * hc,
                    tol.p);
    }
}

// Feed and product nozzles: the given loss DP between the source (sink) and the line end,
// across the head of a tank's level and the entrance loss.
void CheckNozzles(const Tol& tol) {
    for (int32_t i = 1; i <= nFeed; ++i) {
        const FeedRec& f = gFeed[i];
        const double head = std::max(0.0, f.Level.Level.Calc - f.Noz.RelElev) * f.Level.Den * kG;
        const double entrance = f.Noz.RNoz * WW(W(f.Noz.Line));
        EXPECT_NEAR(f.Pin.Calc + head - entrance - f.Pout.Calc, StrVal(f.DP.Input), tol.p)
            << "feed " << i;
    }
    for (int32_t i = 1; i <= nProd; ++i) {
        const FeedRec& f = gProd[i];
        const double head = std::max(0.0, f.Level.Level.Calc - f.Noz.RelElev) * f.Level.Den * kG;
        const double entrance = f.Noz.RNoz * WW(W(f.Noz.Line));
        EXPECT_NEAR(f.Pin.Calc - entrance - (f.Pout.Calc + head), StrVal(f.DP.Input), tol.p)
            << "product " << i;
    }
}

// ---------------------------------------------------------------------------------------

class NetworkInvariantsTest : public ::testing::Test {
protected:
    void TearDown() override {
        gRunning = 0;
        gRunLog.clear();
        gStop.clear();
    }
    ScriptedHost host_;
    ScopedHost scope_{host_};
};

TEST_F(NetworkInvariantsTest, SolvedNetworksArePhysicallyConsistent) {
    using Builder = Network (*)(uint32_t);
    const struct {
        Builder build;
        uint32_t seed;
    } cases[] = {
        {LiquidPlant, 1}, {LiquidPlant, 2}, {LiquidPlant, 3}, {GasHeader, 1},
        {GasHeader, 2},   {GasHeader, 3},   {Reversed, 1},    {Reversed, 2},
    };
    for (const auto& c : cases) {
        FreshProject("invariants");
        const Network net = c.build(c.seed);
        SCOPED_TRACE(net.name);
        MaxIter = 300;
        soserror = 1e-9;
        gHydrDamp = 1;
        const RunSummary s = Hydr_Sim(1);
        ASSERT_EQ(s.cases.size(), 1u) << s.verdict << "\n" << host_.runLogWindows.back().second;
        ASSERT_TRUE(s.cases[0].converged) << host_.runLogWindows.back().second;
        const Tol tol = Tolerances();
        for (const SpecCheck& sc : net.specs)
            EXPECT_NEAR(sc.value(), sc.expected, 1e-9 * std::fabs(sc.expected)) << sc.what;
        CheckMassBalance(tol);
        CheckLines(tol);
        CheckNozzles(tol);
        CheckItems(tol);
    }
}

}  // namespace
}  // namespace nolv
