// Physical consistency of solved networks built in code: after a mode-1 run every junction,
// tee and vessel balances its flows, every line end sits at the pressure of the port it is
// connected to, every line drops what its pipe model and static head give at the solved
// flow, every valve, check valve, orifice and reducer drops what its resistance gives (a pump
// rises by its curve), and every specified value holds. The networks vary with a seed:
// sizes, lengths, elevations, pressures and specified flows.

#include "e2e/network_invariants.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <string>

#include "model/line_reads.h"
#include "support/line_setup.h"

namespace nolv {
namespace {

using namespace netinv;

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
    test::SetLineFlowInput(l11, Num(wF2));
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
    test::SetLineFlowInput(l10, Num(wP2));

    n.specs = {
        {"F1 Pin", [f1] { return gFeed[f1].Pin.Calc; }, pF1},
        {"P1 Pout", [p1] { return gProd[p1].Pout.Calc; }, pP1},
        {"W F2 line", [l11] { return LineFlow(l11); }, wF2},
        {"W P2 line", [l10] { return LineFlow(l10); }, wP2},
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
    test::SetLineFlowInput(l8, Num(wS2));

    n.specs = {
        {"G1 Pin", [g1] { return gFeed[g1].Pin.Calc; }, pG1},
        {"G2 Pin", [g2] { return gFeed[g2].Pin.Calc; }, pG2},
        {"S1 Pout", [s1] { return gProd[s1].Pout.Calc; }, pS1},
        {"W S2 line", [l8] { return LineFlow(l8); }, wS2},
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
    for (const auto& c : cases) SolveAndCheck(host_, "invariants", c.build, c.seed);
}

}  // namespace
}  // namespace nolv
