// Solved networks with two-phase and flashing flow through control valves, orifices,
// exchangers and miscellaneous items, checked for physical consistency under every
// two-phase method of the valves and orifices and both flashing-liquid options of the valves.

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <string>

#include "e2e/network_invariants.h"
#include "support/line_setup.h"

namespace nolv {
namespace {

using namespace netinv;

// A valve or orifice that flashes the fluid: saturated at its upstream pressure.
void Saturated(SpecPair& psat) {
    psat.Input.clear();
}

// Oil and gas let down. F1 blows through control valve CV1 into J1. J1 sends one part
// through orifice FO1 (a plate on odd seeds, a nozzle on even ones) to P1, far below, and one
// part up through exchanger HX1 (rating), item M1 (K and L/D) and item M2 (rating, volumes
// balanced) to P2. Products P3 and P4 hold pressures above J1's and feed it backwards through
// control valve CV2 and orifice FO2, both drawn from J1 towards them.
Network TwoPhaseRestrictions(uint32_t seed) {
    Dice d(seed);
    Network n{"two-phase restrictions " + std::to_string(seed), {}};
    const double pF1 = d(2400, 2600), pP1 = d(200, 400), pP2 = d(300, 500), pP3 = d(2700, 2800),
                 pP4 = d(1900, 2000);
    const std::string type = seed % 2 ? "Orifice" : "Nozzle";

    const int32_t l1 = TwoPhaseLine(0.1, d(20, 40), 0), l2 = TwoPhaseLine(0.15, d(10, 30), 0);
    const int32_t f1 = Feed(l1, Num(pF1));
    const int32_t cv1 = Valve(l1, l2, d(80, 120), d(40, 60));
    Saturated(gValve[cv1].Psat);
    const int32_t j1 = AddItem(Kind::Junc);
    gJunc[j1].NozIn[1].Line = l2;

    const int32_t l3 = TwoPhaseLine(0.1, d(10, 30), 0), l4 = TwoPhaseLine(0.15, d(10, 30), 0);
    gJunc[j1].NozOut[1].Line = l3;
    const int32_t fo1 = Orifice(l3, l4, d(0.04, 0.05));
    gFO[fo1].Type = type;
    gFO[fo1].Thick = 0.01;
    Saturated(gFO[fo1].Psat);
    const int32_t p1 = Product(l4, Num(pP1));

    const int32_t l5 = TwoPhaseLine(0.1, d(10, 30), 0), l6 = TwoPhaseLine(0.1, d(10, 30), 0),
                  l7 = TwoPhaseLine(0.1, d(10, 30), 0), l8 = TwoPhaseLine(0.1, d(10, 30), 0);
    gJunc[j1].NozOut[2].Line = l5;
    const int32_t hx = TwoPort(Kind::HX, gHX, l5, l6, 0);
    gHX[hx].NozIn.RelElev = 0;
    gHX[hx].NozOut.RelElev = d(2, 5);
    gHX[hx].DP.Input.clear();
    gHX[hx].RatDP = Num(d(20, 40));
    gHX[hx].RatFlow = d(20, 40);
    gHX[hx].RatDen = d(40, 80);
    const int32_t m1 = TwoPort(Kind::Misc, gMisc, l6, l7, 0);
    gMisc[m1].DP.Input.clear();
    gMisc[m1].K = Num(d(2, 5));
    gMisc[m1].LD = Num(d(20, 60));
    const int32_t m2 = TwoPort(Kind::Misc, gMisc, l7, l8, 0);
    gMisc[m2].DP.Input.clear();
    gMisc[m2].NozIn.RelElev = d(1, 3);
    gMisc[m2].RatDP = Num(d(10, 20));
    gMisc[m2].RatFlow = d(20, 40);
    gMisc[m2].RatDen = d(40, 80);
    gMisc[m2].VolBal = -1;
    const int32_t p2 = Product(l8, Num(pP2));

    const int32_t l9 = TwoPhaseLine(0.1, d(10, 30), 0), l10 = TwoPhaseLine(0.1, d(10, 30), 0);
    gJunc[j1].NozOut[3].Line = l9;
    const int32_t cv2 = Valve(l9, l10, d(20, 40), d(30, 60));
    Saturated(gValve[cv2].Psat);
    const int32_t p3 = Product(l10, Num(pP3));
    const int32_t l11 = TwoPhaseLine(0.08, d(10, 30), 0), l12 = TwoPhaseLine(0.1, d(10, 30), 0);
    gJunc[j1].NozOut[4].Line = l11;
    const int32_t fo2 = Orifice(l11, l12, d(0.025, 0.035));
    gFO[fo2].Type = type;
    Saturated(gFO[fo2].Psat);
    const int32_t p4 = Product(l12, Num(pP4));

    n.specs = {
        {"F1 Pin", [f1] { return gFeed[f1].Pin.Calc; }, pF1},
        {"P1 Pout", [p1] { return gProd[p1].Pout.Calc; }, pP1},
        {"P2 Pout", [p2] { return gProd[p2].Pout.Calc; }, pP2},
        {"P3 Pout", [p3] { return gProd[p3].Pout.Calc; }, pP3},
        {"P4 Pout", [p4] { return gProd[p4].Pout.Calc; }, pP4},
    };
    n.extra = [=] {
        for (int32_t l : {l1, l3, l5, l8}) EXPECT_GT(W(l), 0);
        EXPECT_LT(W(l9), 0) << "P3 feeds J1 backwards through CV2";
        EXPECT_LT(W(l11), 0) << "P4 feeds J1 backwards through FO2";
        // Two-phase at both ends: every valve and orifice keeps the project's method.
        for (int32_t v : {cv1, cv2}) EXPECT_EQ(gValve[v].MDen, MethodValveDen);
        for (int32_t o : {fo1, fo2}) EXPECT_EQ(gFO[o].MDen, MethodOrificeDen);
        EXPECT_GT(gHX[hx].DPElev, 0) << "two-phase flow rising through the exchanger";
        EXPECT_EQ(gMisc[m2].DPElev, 0) << "two-phase flow falling through the item";
    };
    return n;
}

// Liquid let down into flashing lines. F1 drops through control valve CV1 to P1, far below
// its vapour pressure (50 kPa below the feed's); F2 through CV2 to P2, a little below it.
Network FlashingValves(uint32_t seed) {
    Dice d(seed);
    Network n{"flashing valves " + std::to_string(seed), {}};
    const double pF1 = d(900, 1100), pP1 = d(50, 150), pF2 = d(900, 1100), dp2 = d(20, 40);
    auto flashing = [&](double id) {
        const int32_t l = TwoPhaseLine(id, d(10, 30), 0);
        const double in = d(0.95, 0.98);
        test::SetLineLiquid(l, in, d(0.85, 0.9));
        return l;
    };
    auto liquid = [&](double id) {
        const int32_t l = TwoPhaseLine(id, d(10, 30), 0);
        test::SetLineLiquid(l, 1, 1);
        return l;
    };
    const int32_t l1 = liquid(0.08), l2 = flashing(0.15);
    const int32_t f1 = Feed(l1, Num(pF1));
    const int32_t cv1 = Valve(l1, l2, d(20, 40), d(40, 60));
    gValve[cv1].Psat.Input = Num(pF1 - 50);
    const int32_t p1 = Product(l2, Num(pP1));
    const int32_t l3 = liquid(0.08), l4 = flashing(0.1);
    const int32_t f2 = Feed(l3, Num(pF2));
    const int32_t cv2 = Valve(l3, l4, d(20, 40), d(40, 60));
    gValve[cv2].Psat.Input = Num(pF2 - dp2 / 2);
    const int32_t p2 = Product(l4, Num(pF2 - dp2));

    n.specs = {
        {"F1 Pin", [f1] { return gFeed[f1].Pin.Calc; }, pF1},
        {"P1 Pout", [p1] { return gProd[p1].Pout.Calc; }, pP1},
        {"F2 Pin", [f2] { return gFeed[f2].Pin.Calc; }, pF2},
        {"P2 Pout", [p2] { return gProd[p2].Pout.Calc; }, pF2 - dp2},
    };
    n.extra = [=] {
        EXPECT_GT(W(l1), 0);
        EXPECT_GT(W(l3), 0);
        if (MethodValveFlashLiq == "FL") {
            for (int32_t v : {cv1, cv2}) EXPECT_EQ(gValve[v].MDen, "FL");
            EXPECT_NE(gValve[cv1].Choke, 0) << "CV1 flashes far below its vapour pressure";
            EXPECT_EQ(gValve[cv2].Choke, 0);
        } else {
            for (int32_t v : {cv1, cv2}) EXPECT_EQ(gValve[v].MDen, MethodValveDen);
        }
    };
    return n;
}

class NetworkInvariantsTwoPhaseTest : public ::testing::Test {
  protected:
    void TearDown() override {
        gRunning = 0;
        gRunLog.clear();
        gStop.clear();
    }
    ScriptedHost host_;
    ScopedHost scope_{host_};
};

TEST_F(NetworkInvariantsTwoPhaseTest, ValvesOrificesAndItemsUnderEveryMethod) {
    const struct {
        const char* valve;
        const char* orifice;
        uint32_t seed;
    } methods[] = {
        {"Homogeneous", "Homogeneous", 1}, {"SumOfCv", "SumOfArea", 2},
        {"HEMOmega", "HEMOmega", 3},       {"HEMOmega", "HEMOmega", 4},
        {"SumOfCv", "Homogeneous", 5},     {"Homogeneous", "SumOfArea", 6},
    };
    // Which choked rows the runs went through, by direction (forward, reversed).
    bool chokedValve[2] = {}, chokedOrifice[2] = {};
    for (const auto& m : methods) {
        SCOPED_TRACE(std::string(m.valve) + " / " + m.orifice);
        SolveAndCheck(host_, "invariants_two_phase", TwoPhaseRestrictions, m.seed, [&] {
            MethodValveDen = m.valve;
            MethodOrificeDen = m.orifice;
        });
        for (int32_t i = 1; i <= nValve; ++i)
            if (gValve[i].Choke != 0) chokedValve[gValve[i].W < 0] = true;
        for (int32_t i = 1; i <= nFO; ++i)
            if (gFO[i].Choke != 0) chokedOrifice[gFO[i].W < 0] = true;
    }
    for (int k : {0, 1}) {
        EXPECT_TRUE(chokedValve[k]) << (k ? "reversed" : "forward") << " choked valve";
        EXPECT_TRUE(chokedOrifice[k]) << (k ? "reversed" : "forward") << " choked orifice";
    }
}

TEST_F(NetworkInvariantsTwoPhaseTest, FlashingLiquidThroughValves) {
    uint32_t seed = 0;
    for (const char* flashing : {"FL", "2Phase"})
        for (const char* method : {"Homogeneous", "SumOfCv", "HEMOmega"}) {
            SCOPED_TRACE(std::string(flashing) + " / " + method);
            SolveAndCheck(host_, "invariants_two_phase", FlashingValves, ++seed, [&] {
                MethodValveFlashLiq = flashing;
                MethodValveDen = method;
            });
        }
}

}  // namespace
}  // namespace nolv
