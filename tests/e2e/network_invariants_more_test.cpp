// More solved networks checked for physical consistency: two-phase lines over hills and
// against their drawing under every two-phase method, compressors on their curves with a
// pressure ratio and an inlet volume flow, exchangers and miscellaneous items by rating, K
// and given drop with their volume and mass balances, a drum whose outlets follow split
// fractions, user equations of every form and equations naming a tee's or a valve's pressure
// by its location, gas lines choked at a product, at a reducer and at a feed they flow back
// into, a pump and a compressor run backwards, and several operating cases in one run.

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <string>

#include "e2e/network_invariants.h"
#include "model/pipe_rec.h"

namespace nolv {
namespace {

using namespace netinv;

// Two-phase gathering. Feed F1 pushes up a hilly line (its climbs exceed its net rise) to
// junction J1; feed F2 sits uphill of J1, so its line runs down. J1 sends everything down to
// product P1. Products P2 and P3 hold pressures above J1's and feed it backwards: P2 sits
// below J1 (the line drawn down to it, so the reversed flow climbs and the net rise counts),
// P3 above it (the net rise has the wrong sign for the flow and drops out).
Network TwoPhaseHills(uint32_t seed) {
    Dice d(seed);
    Network n{"two-phase hills " + std::to_string(seed), {}};
    const double jElev = d(15, 25);
    const double pF1 = d(1750, 1850), pF2 = d(1700, 1800), pP1 = d(1150, 1250), pP2 = d(1900, 2000),
                 pP3 = d(1800, 1850);

    const int32_t j1 = AddItem(Kind::Junc);
    auto into = [&](int k, int32_t line) {
        gJunc[j1].NozIn[k].Line = line;
        gJunc[j1].NozIn[k].RelElev = jElev;
    };
    auto outOf = [&](int k, int32_t line) {
        gJunc[j1].NozOut[k].Line = line;
        gJunc[j1].NozOut[k].RelElev = jElev;
    };
    const int32_t l1 = TwoPhaseLine(0.15, d(250, 350), jElev + d(5, 20));
    const int32_t f1 = Feed(l1, Num(pF1));
    gPipe[l1].LFIn = 0.7;  // flashing on its way up: the averages take both ends
    into(1, l1);
    const int32_t l2 = TwoPhaseLine(0.1, d(150, 250), d(3, 10));
    const int32_t f2 = Feed(l2, Num(pF2), jElev + d(8, 15));
    into(2, l2);
    const int32_t l3 = TwoPhaseLine(0.2, d(150, 250), d(2, 8));
    outOf(1, l3);
    const int32_t p1 = Product(l3, Num(pP1), 0);
    const int32_t l4 = TwoPhaseLine(0.1, d(100, 200), d(4, 10));
    outOf(2, l4);
    const int32_t p2 = Product(l4, Num(pP2), jElev - d(8, 12));
    const int32_t l5 = TwoPhaseLine(0.1, d(100, 200), d(12, 20));
    outOf(3, l5);
    const int32_t p3 = Product(l5, Num(pP3), jElev + d(5, 10));

    n.specs = {
        {"F1 Pin", [f1] { return gFeed[f1].Pin.Calc; }, pF1},
        {"F2 Pin", [f2] { return gFeed[f2].Pin.Calc; }, pF2},
        {"P1 Pout", [p1] { return gProd[p1].Pout.Calc; }, pP1},
        {"P2 Pout", [p2] { return gProd[p2].Pout.Calc; }, pP2},
        {"P3 Pout", [p3] { return gProd[p3].Pout.Calc; }, pP3},
    };
    n.extra = [=] {
        for (int32_t l : {l1, l2, l3, l4, l5}) ASSERT_TRUE(TwoPhase(gPipe[l].LFAvg));
        EXPECT_GT(W(l1), 0);
        EXPECT_GT(W(l2), 0);
        EXPECT_LT(W(l4), 0) << "P2 feeds J1 backwards";
        EXPECT_LT(W(l5), 0) << "P3 feeds J1 backwards";
        EXPECT_EQ(gPipe[l1].MTP, MethodTwoPhaseFlow);
    };
    return n;
}

// A compressor curve: inlet m3/h against m of head.
const double kCompQ[] = {0, 2000, 4000, 6000, 8000, 10000};
const double kCompH[] = {12000, 11800, 11200, 10200, 8800, 7000};

int32_t Compressor(int32_t in, int32_t out) {
    const int32_t c = TwoPort(Kind::Comp, gComp, in, out, 0);
    CompRec& r = gComp[c];
    r.Type = "Centrifugal";
    r.DP.Input.clear();
    r.CurNP = 6;
    for (int k = 0; k < 6; ++k) {
        r.CurQ[k + 1].Input = Num(kCompQ[k]);
        r.CurH[k + 1].Input = Num(kCompH[k]);
    }
    return c;
}

template <class Rec>
Rec& Nozzles(Rec& r, double elevIn, double elevOut) {
    r.NozIn.RelElev = elevIn;
    r.NozOut.RelElev = elevOut;
    r.DP.Input.clear();
    return r;
}

// Gas compression. G1 is compressed on its curve by K1 and cooled up through exchanger HX1
// (rating) into J1; G2 is compressed by K2 at a given pressure ratio into J1. J1 feeds S1
// (pressure given) through M1 (K and L/D), and through K3 (on its curve at a given inlet
// volume flow) and M2 (rating, nozzles falling, so no static head for the gas) product S2.
Network GasMachines(uint32_t seed) {
    Dice d(seed);
    Network n{"gas machines " + std::to_string(seed), {}};
    const double pG1 = d(140, 160), pG2 = d(90, 110), pS1 = d(220, 260), ratio = d(2.5, 2.8),
                 qK3 = d(1200, 1800);

    const int32_t l1 = GasLine(0.3, d(30, 60)), l2 = GasLine(0.2, d(20, 40)),
                  l3 = GasLine(0.2, d(20, 40));
    const int32_t g1 = Feed(l1, Num(pG1));
    const int32_t k1 = Compressor(l1, l2);
    gComp[k1].DP.Input = "C";
    const int32_t hx = TwoPort(Kind::HX, gHX, l2, l3, 0);
    HXRec& h = Nozzles(gHX[hx], 0, d(2, 5));
    h.RatDP = Num(d(20, 40));
    h.RatFlow = d(8, 12);
    h.RatDen = d(4, 6);
    const int32_t j1 = AddItem(Kind::Junc);
    gJunc[j1].NozIn[1].Line = l3;

    const int32_t l4 = GasLine(0.25, d(30, 60)), l5 = GasLine(0.15, d(50, 100));
    const int32_t g2 = Feed(l4, Num(pG2));
    const int32_t k2 = Compressor(l4, l5);
    gComp[k2].PRat.Input = Num(ratio);
    gJunc[j1].NozIn[2].Line = l5;

    const int32_t l6 = GasLine(0.2, d(50, 100)), l7 = GasLine(0.2, d(20, 40));
    gJunc[j1].NozOut[1].Line = l6;
    const int32_t m1 = TwoPort(Kind::Misc, gMisc, l6, l7, 0);
    MiscRec& mk = Nozzles(gMisc[m1], 0, 0);
    mk.K = Num(d(2, 5));
    mk.LD = Num(d(20, 60));
    const int32_t s1 = Product(l7, Num(pS1));

    const int32_t l8 = GasLine(0.15, d(20, 40)), l9 = GasLine(0.1, d(20, 40)),
                  l10 = GasLine(0.1, d(20, 40));
    gJunc[j1].NozOut[2].Line = l8;
    const int32_t k3 = Compressor(l8, l9);
    gComp[k3].DP.Input = "C";
    gComp[k3].QAct.Input = Num(qK3);
    const int32_t m2 = TwoPort(Kind::Misc, gMisc, l9, l10, 0);
    MiscRec& mr = Nozzles(gMisc[m2], d(2, 4), 0);
    mr.RatDP = Num(d(10, 20));
    mr.RatFlow = d(5, 10);
    mr.RatDen = d(10, 20);
    const int32_t s2 = Product(l10, "");
    gProd[s2].Pout.Input.clear();

    n.specs = {
        {"G1 Pin", [g1] { return gFeed[g1].Pin.Calc; }, pG1},
        {"G2 Pin", [g2] { return gFeed[g2].Pin.Calc; }, pG2},
        {"S1 Pout", [s1] { return gProd[s1].Pout.Calc; }, pS1},
    };
    n.extra = [=] {
        for (int32_t l : {l1, l4, l8}) EXPECT_GT(W(l), 0);
        EXPECT_GT(gHX[hx].DPElev, 0) << "gas flowing up through the exchanger";
        EXPECT_EQ(gMisc[m2].DPElev, 0) << "gas flowing down through the item";
    };
    return n;
}

// Liquid with items. F1 feeds M3 (K and L/D, volumes balanced: the oil leaves lighter) into
// J1. J1 feeds P1 down through exchanger HX2 (rating), P2 through M4 (given drop and K, its
// outlet carrying MasBal times its inlet mass) and P3 up through exchanger HX3 (given drop,
// its rating ignored).
Network LiquidItems(uint32_t seed) {
    Dice d(seed);
    Network n{"liquid items " + std::to_string(seed), {}};
    const double pF1 = d(450, 550), pP1 = d(80, 120), pP3 = d(60, 100), dpM4 = d(30, 40),
                 dpHX3 = d(20, 30);

    auto oil = [&](double id, double len) {
        const int32_t l = LiquidLine(id, len);
        gPipe[l].Liq.DenIn = gPipe[l].Liq.DenOut = 850;
        return l;
    };
    const int32_t l1 = LiquidLine(0.15, d(20, 50)), l2 = oil(0.15, d(20, 50));
    const int32_t f1 = Feed(l1, Num(pF1));
    const int32_t m3 = TwoPort(Kind::Misc, gMisc, l1, l2, 0);
    MiscRec& mv = Nozzles(gMisc[m3], 0, 0);
    mv.K = Num(d(3, 6));
    mv.LD = Num(d(20, 60));
    mv.VolBal = -1;
    const int32_t j1 = AddItem(Kind::Junc);
    gJunc[j1].NozIn[1].Line = l2;

    const int32_t l3 = oil(0.1, d(10, 30)), l4 = oil(0.1, d(10, 30));
    gJunc[j1].NozOut[1].Line = l3;
    const int32_t hx2 = TwoPort(Kind::HX, gHX, l3, l4, 0);
    HXRec& h2 = Nozzles(gHX[hx2], d(4, 8), d(0, 2));
    h2.RatDP = Num(d(40, 60));
    h2.RatFlow = d(30, 50);
    h2.RatDen = 850;
    const int32_t p1 = Product(l4, Num(pP1));

    const int32_t l5 = oil(0.1, d(10, 30)), l6 = oil(0.1, d(10, 30));
    gJunc[j1].NozOut[2].Line = l5;
    const int32_t m4 = TwoPort(Kind::Misc, gMisc, l5, l6, 0);
    MiscRec& mm = Nozzles(gMisc[m4], 0, d(0, 2));
    mm.DP.Input = Num(dpM4);
    mm.K = Num(d(5, 10));
    mm.MasBal = d(1.1, 1.3);
    const int32_t p2 = Product(l6, "");
    gProd[p2].Pout.Input.clear();

    const int32_t l7 = oil(0.1, d(10, 30)), l8 = oil(0.1, d(10, 30));
    gJunc[j1].NozOut[3].Line = l7;
    const int32_t hx3 = TwoPort(Kind::HX, gHX, l7, l8, 0);
    HXRec& h3 = Nozzles(gHX[hx3], 0, d(3, 5));
    h3.DP.Input = Num(dpHX3);
    h3.RatDP = "500";  // a given drop wins over the rating
    h3.RatFlow = 10;
    h3.RatDen = 850;
    const int32_t p3 = Product(l8, Num(pP3));

    n.specs = {
        {"F1 Pin", [f1] { return gFeed[f1].Pin.Calc; }, pF1},
        {"P1 Pout", [p1] { return gProd[p1].Pout.Calc; }, pP1},
        {"P3 Pout", [p3] { return gProd[p3].Pout.Calc; }, pP3},
        {"HX3 dP", [hx3] { return gHX[hx3].Pin.Calc - gHX[hx3].Pout.Calc - gHX[hx3].DPElev; },
         dpHX3},
    };
    n.extra = [=] {
        for (int32_t l : {l1, l3, l5, l7}) EXPECT_GT(W(l), 0);
        EXPECT_LT(gHX[hx2].DPElev, 0) << "liquid falling through the exchanger";
        EXPECT_GT(gHX[hx3].DPElev, 0) << "liquid rising through the exchanger";
        EXPECT_GT(W(l6), W(l5)) << "M4 adds mass";
        EXPECT_LT(W(l2), W(l1)) << "M3 keeps the volume of an oil that leaves lighter";
    };
    return n;
}

// Drum D1 whose three outlets take given shares of its inflow (as a heat and mole balance
// would have set them): F1 feeds it; P1, P2 (pressure given, on the largest share) and P3
// take the shares.
Network SplitDrum(uint32_t seed) {
    Dice d(seed);
    Network n{"split drum " + std::to_string(seed), {}};
    const double pF1 = d(350, 450), pP2 = d(80, 120);
    const double vf = d(0.1, 0.3), hlf = d(0.2, 0.3);

    const int32_t l1 = LiquidLine(0.15, d(20, 50));
    const int32_t f1 = Feed(l1, Num(pF1));
    const int32_t dr = AddItem(Kind::Vessel);
    VesselRec& v = gVessel[dr];
    v.Elev = d(3, 6);
    v.Pres.Input.clear();
    v.LevH.Level.Input = Num(d(1, 2));
    v.LevH.Den = 995;
    v.LevH.DenSrc.clear();
    v.LevM.Level.Input = "0";
    v.LevL.Level.Input = "0";
    v.WSpec = -1;
    v.VF.Calc = vf;
    v.LLF.Calc = 1 - vf - hlf;
    v.HLF.Calc = hlf;
    v.NozIn[1].Line = l1;
    v.NozIn[1].RelElev = 2.5;
    int32_t prods[3];
    for (int k = 1; k <= 3; ++k) {
        const int32_t l = LiquidLine(0.1, d(10, 30));
        v.NozOut[k].Line = l;
        v.NozOut[k].RelElev = k == 1 ? 3 : 0;
        prods[k - 1] = Product(l, k == 2 ? Num(pP2) : "");
        if (k != 2) gProd[prods[k - 1]].Pout.Input.clear();
    }
    const int32_t p2 = prods[1];
    n.specs = {
        {"F1 Pin", [f1] { return gFeed[f1].Pin.Calc; }, pF1},
        {"P2 Pout", [p2] { return gProd[p2].Pout.Calc; }, pP2},
    };
    n.extra = [=] { EXPECT_GT(W(l1), 0); };
    return n;
}

// User equations. F1 and F3 deliver by source curves of their own flows (forms 3 and 4); F2
// sits a fixed step above J1 (form 2 naming the junction); F4's line carries a flow fixed by
// a form-1 equation without another line. J1 feeds drum D1, whose product P1 sits a fixed
// step below the drum (form 2 naming the vessel); P2 holds a back pressure rising with its
// flow (form 3 with a negative C1); P3's nozzle drop follows form 5; the line to P4 carries a
// flow tied to P2's line (form 1 naming that line).
Network Equations(uint32_t seed) {
    Dice d(seed);
    Network n{"equations " + std::to_string(seed), {}};
    const double pP3 = d(80, 120);
    auto eqn = [](EqnRec& e, int32_t form, double c1, double c2, double c3) {
        e.Number = form;
        e.C1 = c1;
        e.C2 = c2;
        e.C3 = c3;
    };
    const int32_t j1 = AddItem(Kind::Junc);
    int32_t nIn = 0, nOut = 0;
    auto into = [&](int32_t line) { gJunc[j1].NozIn[++nIn].Line = line; };
    auto outOf = [&](int32_t line) { gJunc[j1].NozOut[++nOut].Line = line; };

    const int32_t l1 = LiquidLine(0.15, d(20, 50));
    const int32_t f1 = Feed(l1, "E");
    eqn(gFeed[f1].Eqn, 3, d(140, 160), d(580, 620), 2);
    into(l1);
    const int32_t l2 = LiquidLine(0.1, d(20, 50));
    const int32_t f2 = Feed(l2, "E");
    eqn(gFeed[f2].Eqn, 2, d(10, 20), 1, 0);
    gFeed[f2].Eqn.EquipP = gJunc[j1].Number;
    into(l2);
    const int32_t l3 = LiquidLine(0.15, d(20, 50));
    const int32_t f3 = Feed(l3, "E");
    eqn(gFeed[f3].Eqn, 4, d(110, 130), d(530, 570), 1.5);
    into(l3);
    const int32_t l9 = LiquidLine(0.1, d(20, 50));
    const int32_t f4 = Feed(l9, "");
    gFeed[f4].Pin.Input.clear();
    gPipe[l9].Tot.Flow.Input = "E";
    eqn(gPipe[l9].Eqn, 1, d(10, 15), 0, 0);
    into(l9);

    const int32_t l4 = LiquidLine(0.15, d(20, 50)), l5 = LiquidLine(0.08, d(20, 50));
    outOf(l4);
    const int32_t dr = AddItem(Kind::Vessel);
    VesselRec& v = gVessel[dr];
    v.Elev = d(2, 4);
    v.Pres.Input.clear();
    v.LevH.Level.Input = Num(d(1, 2));
    v.LevH.Den = 995;
    v.LevH.DenSrc.clear();
    v.LevM.Level.Input = "0";
    v.LevL.Level.Input = "0";
    v.NozIn[1].Line = l4;
    v.NozIn[1].RelElev = 2.5;
    v.NozOut[1].Line = l5;
    const int32_t p1 = Product(l5, "E");
    eqn(gProd[p1].Eqn, 2, -d(5, 10), 1, 0);
    gProd[p1].Eqn.EquipP = v.Number;

    const int32_t l6 = LiquidLine(0.1, d(20, 50));
    outOf(l6);
    const int32_t p2 = Product(l6, "E");
    eqn(gProd[p2].Eqn, 3, -d(70, 90), d(240, 260), 2);

    const int32_t l7 = LiquidLine(0.05, d(20, 50));
    outOf(l7);
    const int32_t p3 = Product(l7, Num(pP3));
    gProd[p3].DP.Input = "E";
    eqn(gProd[p3].Eqn, 5, d(15, 25), d(0.005, 0.02), 0);

    const int32_t l8 = LiquidLine(0.1, d(20, 50));
    outOf(l8);
    const int32_t p4 = Product(l8, "");
    gProd[p4].Pout.Input.clear();
    gPipe[l8].Tot.Flow.Input = "E";
    eqn(gPipe[l8].Eqn, 1, d(3, 6), 0.5, 0);
    gPipe[l8].Eqn.EquipW = gPipe[l6].Number;

    n.specs = {{"P3 Pout", [p3] { return gProd[p3].Pout.Calc; }, pP3}};
    n.extra = [=] {
        for (int32_t l : {l1, l2, l3, l9, l4, l6, l7, l8}) EXPECT_GT(W(l), 0);
    };
    return n;
}

// Gas let down to the atmosphere. Feed C1 blows through a short narrow line into product X1,
// which takes more than the line's end can pass: the line chokes at its end. Feed C2 blows
// through a narrow line and reducer E1 into a wide line to X2: the narrow line chokes at the
// reducer.
Network GasChoke(uint32_t seed) {
    Dice d(seed);
    Network n{"gas choke " + std::to_string(seed), {}};
    const double pC1 = d(400, 600), pC2 = d(400, 600);

    const int32_t l1 = GasLine(0.05, d(15, 30));
    const int32_t c1 = Feed(l1, Num(pC1));
    const int32_t x1 = Product(l1, "0");
    const int32_t l2 = GasLine(0.04, d(10, 20)), l3 = GasLine(0.1, d(5, 15));
    const int32_t c2 = Feed(l2, Num(pC2));
    const int32_t e1 = TwoPort(Kind::Expand, gExpand, l2, l3, 0);
    const int32_t x2 = Product(l3, "0");

    n.specs = {
        {"C1 Pin", [c1] { return gFeed[c1].Pin.Calc; }, pC1},
        {"C2 Pin", [c2] { return gFeed[c2].Pin.Calc; }, pC2},
    };
    n.extra = [=] {
        EXPECT_NE(gProd[x1].Choke, 0) << "X1 choked";
        EXPECT_NE(gExpand[e1].Choke, 0) << "E1 choked";
        EXPECT_EQ(gProd[x2].Choke, 0) << "X2 below sonic";
        EXPECT_GT(gProd[x1].Pin.Calc, 0) << "the choked end holds a pressure above the sink's";
    };
    return n;
}

// Machines run backwards. Product PH holds a pressure above what pump PU1 can raise from
// feed FL, so liquid runs back through the pump, from its outlet to its inlet, into FL; in
// the same way product GH drives gas back through compressor K1 into feed GL. Both machines
// sit at their shut-off heads, whatever their curves say for a forward flow.
Network ReversedMachines(uint32_t seed) {
    Dice d(seed);
    Network n{"reversed machines " + std::to_string(seed), {}};
    const double pFL = d(50, 150), pPH = d(1150, 1300), pGL = d(50, 150), pGH = d(800, 1000);

    const int32_t l1 = LiquidLine(0.1, d(20, 50)), l2 = LiquidLine(0.1, d(20, 50));
    const int32_t fl = Feed(l1, Num(pFL));
    const int32_t pu = Pump(l1, l2);
    const int32_t ph = Product(l2, Num(pPH), d(0, 5));
    const int32_t l3 = GasLine(0.15, d(20, 50)), l4 = GasLine(0.15, d(20, 50));
    const int32_t gl = Feed(l3, Num(pGL));
    const int32_t k1 = Compressor(l3, l4);
    gComp[k1].DP.Input = "C";
    const int32_t gh = Product(l4, Num(pGH));

    n.specs = {
        {"FL Pin", [fl] { return gFeed[fl].Pin.Calc; }, pFL},
        {"PH Pout", [ph] { return gProd[ph].Pout.Calc; }, pPH},
        {"GL Pin", [gl] { return gFeed[gl].Pin.Calc; }, pGL},
        {"GH Pout", [gh] { return gProd[gh].Pout.Calc; }, pGH},
    };
    n.extra = [=] {
        for (int32_t l : {l1, l2, l3, l4}) EXPECT_LT(W(l), 0);
        const PumpRec& p = gPump[pu];
        EXPECT_LT(p.QAct, 0) << "suction volume flow runs backwards";
        EXPECT_NEAR(p.HAct, kCurveH[0], 1e-6) << "shut-off head";
        EXPECT_LT(p.Pow, 0) << "the flow drives the pump";
        const CompRec& c = gComp[k1];
        EXPECT_LT(c.QAct.Calc, 0);
        EXPECT_NEAR(c.HAct, kCompH[0], 1e-6 * kCompH[0]) << "shut-off head";
        EXPECT_LT(c.Pow, 0) << "the flow drives the compressor";
    };
    return n;
}

// Equations naming pressures by location. F1 feeds tee T1 at connection 1; connection 2
// runs through control valve CV1 into J1, connection 3 to product P2, which sits a fixed step
// below the tee's connection 3 (location 2). F2 sits a fixed step below the tee's connection
// 1 (location 0) and F3 below CV1's inlet (location 0), both feeding J1; J1 feeds P1, whose
// pressure follows CV1's outlet (location 1).
Network EquationsAtLocations(uint32_t seed) {
    Dice d(seed);
    Network n{"equations at locations " + std::to_string(seed), {}};
    const double pF1 = d(400, 500);
    auto eqn2 = [](FeedRec& f, const std::string& item, int32_t ploc, double c1, double c2) {
        f.Eqn.Number = 2;
        f.Eqn.EquipP = item;
        f.Eqn.PLoc = ploc;
        f.Eqn.C1 = c1;
        f.Eqn.C2 = c2;
    };
    const int32_t l1 = LiquidLine(0.15, d(20, 50));
    const int32_t f1 = Feed(l1, Num(pF1));
    const int32_t t1 = AddItem(Kind::Tee);
    gTee[t1].NozIn[1].Line = l1;
    const int32_t l2 = LiquidLine(0.1, d(10, 30)), l3 = LiquidLine(0.1, d(10, 30));
    gTee[t1].NozOut[2].Line = l2;
    const int32_t cv1 = Valve(l2, l3, d(40, 80), d(40, 60));
    const int32_t j1 = AddItem(Kind::Junc);
    gJunc[j1].NozIn[1].Line = l3;
    const int32_t l4 = LiquidLine(0.08, d(20, 50));
    gTee[t1].NozOut[3].Line = l4;
    const int32_t p2 = Product(l4, "E");
    eqn2(gProd[p2], gTee[t1].Number, 2, -d(10, 20), 1);

    const int32_t l5 = LiquidLine(0.08, d(20, 50));
    const int32_t f2 = Feed(l5, "E");
    eqn2(gFeed[f2], gTee[t1].Number, 0, -d(20, 40), 1);
    gJunc[j1].NozIn[2].Line = l5;
    const int32_t l6 = LiquidLine(0.08, d(20, 50));
    const int32_t f3 = Feed(l6, "E");
    eqn2(gFeed[f3], gValve[cv1].Number, 0, -d(10, 30), 1);
    gJunc[j1].NozIn[3].Line = l6;
    const int32_t l7 = LiquidLine(0.15, d(20, 50));
    gJunc[j1].NozOut[1].Line = l7;
    const int32_t p1 = Product(l7, "E");
    eqn2(gProd[p1], gValve[cv1].Number, 1, -d(20, 40), d(0.8, 0.95));

    n.specs = {{"F1 Pin", [f1] { return gFeed[f1].Pin.Calc; }, pF1}};
    n.extra = [=] {
        for (int32_t l : {l1, l2, l4, l5, l6, l7}) EXPECT_GT(W(l), 0);
        // Each location names its own pressure: the three tee connections and the valve's
        // two ports differ.
        EXPECT_GT(gTee[t1].Pres[1], gTee[t1].Pres[3]);
        EXPECT_GT(gValve[cv1].Pin.Calc, gValve[cv1].Pout.Calc);
    };
    return n;
}

// Gas flowing back into its feeds. Product XH drives gas back through a short narrow line
// into feed C1, open to the atmosphere: the line chokes where it enters the feed. Product XL
// drives gas gently back through a wide line into feed C2, which stays below sonic.
Network FeedBackflow(uint32_t seed) {
    Dice d(seed);
    Network n{"feed backflow " + std::to_string(seed), {}};
    const double pXH = d(400, 600), pC2 = d(100, 150), pXL = pC2 + d(5, 10);
    const int32_t l1 = GasLine(0.04, d(10, 20));
    const int32_t c1 = Feed(l1, "0");
    const int32_t xh = Product(l1, Num(pXH));
    const int32_t l2 = GasLine(0.15, d(10, 20));
    const int32_t c2 = Feed(l2, Num(pC2));
    const int32_t xl = Product(l2, Num(pXL));

    n.specs = {
        {"C1 Pin", [c1] { return gFeed[c1].Pin.Calc; }, 0},
        {"XH Pout", [xh] { return gProd[xh].Pout.Calc; }, pXH},
        {"C2 Pin", [c2] { return gFeed[c2].Pin.Calc; }, pC2},
        {"XL Pout", [xl] { return gProd[xl].Pout.Calc; }, pXL},
    };
    n.extra = [=] {
        EXPECT_LT(W(l1), 0);
        EXPECT_LT(W(l2), 0);
        EXPECT_NE(gFeed[c1].Choke, 0) << "C1 choked";
        EXPECT_EQ(gFeed[c2].Choke, 0) << "C2 below sonic";
        EXPECT_GT(gFeed[c1].Pout.Calc, 0) << "the choked end holds a pressure above the sink's";
    };
    return n;
}

// Three operating cases in one run. F1 (pressure per case) feeds pump PU1 (on its curve in
// cases 1 and 2, a given rise in case 3) into J1. J1 feeds P1 through exchanger HX1 (a given
// drop in cases 1 and 3, its rating in case 2) and control valve CV1 (an opening per case);
// and P2 through orifice FO1, P2's pressure given in cases 1 and 3 and its line's flow in
// case 2.
Network ThreeCases(uint32_t seed) {
    Dice d(seed);
    Network n{"three cases " + std::to_string(seed), {}};
    const double pF1[] = {d(100, 200), d(100, 200), d(100, 200)};
    const double pP1[] = {d(300, 400), d(300, 400), d(300, 400)};
    const double pP2[] = {d(250, 350), 0, d(250, 350)};
    const double wP2 = d(20, 40), rise3 = d(700, 800);
    auto perCase = [](double a, double b, double c) {
        return Num(a) + ";" + Num(b) + ";" + Num(c);
    };

    const int32_t l1 = LiquidLine(0.15, d(20, 50)), l2 = LiquidLine(0.15, d(20, 50));
    const int32_t f1 = Feed(l1, perCase(pF1[0], pF1[1], pF1[2]));
    const int32_t pu = Pump(l1, l2);
    gPump[pu].DP.Input = "C;C;" + Num(rise3);
    const int32_t j1 = AddItem(Kind::Junc);
    gJunc[j1].NozIn[1].Line = l2;

    const int32_t l3 = LiquidLine(0.1, d(10, 30)), l4 = LiquidLine(0.1, d(10, 30)),
                  l5 = LiquidLine(0.1, d(10, 30));
    gJunc[j1].NozOut[1].Line = l3;
    const int32_t hx = TwoPort(Kind::HX, gHX, l3, l4, 0);
    gHX[hx].NozIn.RelElev = gHX[hx].NozOut.RelElev = 0;
    gHX[hx].DP.Input = Num(d(20, 30)) + ";;" + Num(d(20, 30));
    gHX[hx].RatDP = Num(d(30, 50));
    gHX[hx].RatFlow = d(30, 50);
    gHX[hx].RatDen = 995;
    const int32_t cv1 = Valve(l4, l5, d(60, 100), 50);
    gValve[cv1].Open.Input = perCase(d(30, 50), d(50, 70), d(70, 90));
    const int32_t p1 = Product(l5, perCase(pP1[0], pP1[1], pP1[2]));

    const int32_t l6 = LiquidLine(0.1, d(10, 30)), l7 = LiquidLine(0.1, d(10, 30));
    gJunc[j1].NozOut[2].Line = l6;
    Orifice(l6, l7, d(0.05, 0.07));
    const int32_t p2 = Product(l7, Num(pP2[0]) + ";;" + Num(pP2[2]));
    gPipe[l7].Tot.Flow.Input = ";" + Num(wP2) + ";";

    n.specs = {
        {"F1 Pin", [f1] { return gFeed[f1].Pin.Calc; }, 0, {pF1[0], pF1[1], pF1[2]}},
        {"P1 Pout", [p1] { return gProd[p1].Pout.Calc; }, 0, {pP1[0], pP1[1], pP1[2]}},
        {"P2 Pout or its line's flow",
         [p2, l7] { return checkCase == 2 ? W(l7) : gProd[p2].Pout.Calc; },
         0,
         {pP2[0], wP2, pP2[2]}},
    };
    n.extra = [=] {
        for (int32_t l : {l1, l3, l6}) EXPECT_GT(W(l), 0);
        EXPECT_NEAR(gValve[cv1].Open.Calc, StrVal(Entry(gValve[cv1].Open.Input)), 1e-6)
            << "the case's opening";
    };
    return n;
}

// ---------------------------------------------------------------------------------------

class NetworkInvariantsMoreTest : public ::testing::Test {
  protected:
    void TearDown() override {
        gRunning = 0;
        gRunLog.clear();
        gStop.clear();
    }

    void SolveAndCheck(Network (*build)(uint32_t), uint32_t seed,
                       const std::function<void()>& settings = {}) {
        netinv::SolveAndCheck(host_, "invariants_more", build, seed, settings);
    }

    ScriptedHost host_;
    ScopedHost scope_{host_};
};

TEST_F(NetworkInvariantsMoreTest, TwoPhaseLinesUnderEveryMethod) {
    const struct {
        const char* flow;
        const char* holdup;
    } methods[] = {
        {"Homogeneous", "Flanigan"},    {"Dukler", "Hughmark"},
        {"Beggs-Brill", "Beggs-Brill"}, {"Lockhart-Martinelli", "Lockhart-Martinelli"},
        {"Chisholm", "GPSA"},           {"Chenoweth-Martin", "Flanigan"},
        {"HEMOmega", "Hughmark"},
    };
    uint32_t seed = 0;
    for (const auto& m : methods) {
        SCOPED_TRACE(m.flow);
        SolveAndCheck(TwoPhaseHills, ++seed, [&] {
            MethodTwoPhaseFlow = m.flow;
            MethodDenElev = m.holdup;
        });
    }
}

TEST_F(NetworkInvariantsMoreTest, MachinesExchangersAndMiscItems) {
    for (uint32_t seed : {1u, 2u}) {
        SolveAndCheck(GasMachines, seed);
        SolveAndCheck(LiquidItems, seed);
    }
}

TEST_F(NetworkInvariantsMoreTest, VesselOutletsFollowSplitFractions) {
    for (uint32_t seed : {1u, 2u}) SolveAndCheck(SplitDrum, seed);
}

TEST_F(NetworkInvariantsMoreTest, UserEquationsHoldAtTheSolution) {
    for (uint32_t seed : {1u, 2u, 3u}) SolveAndCheck(Equations, seed);
}

TEST_F(NetworkInvariantsMoreTest, ChokedGasLinesAreSonicAtTheirEnd) {
    for (const char* method : {"Adiabatic", "Isothermal", "HEMOmega"})
        for (uint32_t seed : {1u, 2u}) {
            SCOPED_TRACE(method);
            SolveAndCheck(GasChoke, seed, [&] { MethodVelSonic = method; });
        }
}

TEST_F(NetworkInvariantsMoreTest, MachinesRunBackwardsAtTheirShutOffHead) {
    for (uint32_t seed : {1u, 2u}) {
        SolveAndCheck(ReversedMachines, seed);
        // A backward flow lies below the first point of every curve.
        ASSERT_FALSE(host_.runLogWindows.empty());
        EXPECT_NE(host_.runLogWindows.back().second.find(
                      "Error! Curve interpolation below minimum: the flow lies below the "
                      "curve's first, "),
                  std::string::npos);
    }
}

TEST_F(NetworkInvariantsMoreTest, EquationsNameTeeAndValvePressuresByLocation) {
    for (uint32_t seed : {1u, 2u}) SolveAndCheck(EquationsAtLocations, seed);
}

TEST_F(NetworkInvariantsMoreTest, FeedChokesWhenItsLineFlowsBackIntoIt) {
    for (const char* method : {"Adiabatic", "Isothermal"})
        for (uint32_t seed : {1u, 2u}) {
            SCOPED_TRACE(method);
            SolveAndCheck(FeedBackflow, seed, [&] { MethodVelSonic = method; });
        }
}

TEST_F(NetworkInvariantsMoreTest, OrificeWithoutHolesRunsAsAThinPlateOfItsBeta) {
    // feed -> L1 -> orifice without a hole, its beta given -> L2 -> product. Its bore is 0, so
    // it is a thin plate however thick; its unknown bore is logged once in each run.
    const std::string unknownBore = "Error ! Unknown orifice bore. Assume t/d=0.";
    for (int run = 1; run <= 2; ++run) {
        SCOPED_TRACE(run);
        PrepareRun("holes", {});
        const int32_t l1 = LiquidLine(0.1, 20), l2 = LiquidLine(0.1, 20);
        Feed(l1, "300");
        const int32_t o = Orifice(l1, l2, 0.05);
        gFO[o].Bore.Input.clear();
        gFO[o].Beta.Input = "0.5";
        gFO[o].Holes = 0;
        gFO[o].Thick = 0.08;
        Product(l2, "100");
        const RunSummary s = Hydr_Sim(1);
        ASSERT_FALSE(host_.runLogWindows.empty());
        const std::string log = host_.runLogWindows.back().second;
        ASSERT_EQ(s.cases.size(), 1u) << s.verdict << "\n" << log;
        ASSERT_TRUE(s.cases[0].converged) << log;
        size_t count = 0;
        for (size_t at = log.find(unknownBore); at != std::string::npos;
             at = log.find(unknownBore, at + 1))
            ++count;
        EXPECT_EQ(count, 1u) << log;
        FORec thin = gFO[o];
        thin.Holes = 1;
        thin.Thick = 0;
        thin.Beta.Calc = thin.BetaO = 0.5;
        const double drop = gFO[o].Pin.Calc - gFO[o].Pout.Calc;
        EXPECT_GT(W(l1), 0);
        EXPECT_NEAR(drop, OrificeW2(thin) * WW(W(l1)), 1e-6 * drop);
    }
}

TEST_F(NetworkInvariantsMoreTest, EveryCaseOfARunIsConsistent) {
    for (uint32_t seed : {1u, 2u})
        SolveCasesAndCheck(host_, "invariants_more", ThreeCases, seed, "1;2;3");
    // Cases need not run in order, nor all of them.
    SolveCasesAndCheck(host_, "invariants_more", ThreeCases, 3, "3;1");
}

}  // namespace
}  // namespace nolv
