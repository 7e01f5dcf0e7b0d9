// The vapour pressure of a line's liquid that a control valve's FL test takes where none is
// typed: water alone by IAPWS-IF97, any other composition by its bubble point (water's part by
// IF97 where it holds water), none where the line holds no composition or no liquid can be.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <string>
#include <vector>

#include "hmb/hmb_fixture.h"
#include "model/line_reads.h"
#include "model/pipe_rec.h"
#include "platform/run_context.h"
#include "support/line_setup.h"
#include "thermo/flash.h"
#include "thermo/if97.h"
#include "thermo/k_values.h"

namespace nolv::test {
namespace {

class ValveVapourTest : public HmbTest {};

// Water at 120 C: 198.665 kPa absolute, python3-iapws's _PSat_T(393.15), with IF97's critical
// pressure (22064 kPa absolute), which a valve with none typed takes with it. Below 0 C the
// same line is followed beyond IF97's range and says so: 0.42176 kPa at -5 C by IF97's
// equation 30 (iapws refuses the temperature; ice sublimates at 0.4017). Above its critical
// temperature (373.946 C) water is no liquid and has none, which the answer says: no liquid for
// the FL test.
TEST_F(ValveVapourTest, WaterAloneTakesItsSaturationPressure) {
    Load({"WATER"});
    const int32_t j = Line(10, 120, 500);
    const FluidVapourPressure f = LiquidVapourPressure(j, 120);
    EXPECT_EQ(f.from, kPvWater);
    EXPECT_NEAR(f.p, 198.665 - Patm, 0.005);
    EXPECT_NEAR(f.pc, 22064 - Patm, 1e-9);
    const FluidVapourPressure cold = LiquidVapourPressure(j, -5);
    EXPECT_EQ(cold.from, kPvWaterBelow);
    EXPECT_NEAR(cold.p + Patm, 0.4217609, 1e-6);
    EXPECT_EQ(LiquidVapourPressure(j, 0).from, kPvWater);
    EXPECT_TRUE(std::isnan(LiquidVapourPressure(j, 374).p));
    EXPECT_EQ(LiquidVapourPressure(j, 374).from, kPvNoLiquid);
    EXPECT_EQ(LiquidVapourPressure(j, 374).why,
              "none is typed nor given by its inlet line " + LineNumber(j) +
                  ", which holds water alone at 374.0 C, at or above water's critical "
                  "temperature (373.946 C), where no liquid boils");
}

// Each liquid without a vapour pressure is said with its own reason: a composition that does
// not sum to 1 (it is taken as it stands: 95 and 5 is no water alone, 0.5 no liquid to find a
// bubble point of), or holds a fraction below 0; a mixture whose flash finds the liquid frozen,
// with the cause the flash gave in its own words (benzene with 1 % toluene at -20 C is a solid,
// which the equations do not hold); no composition at all.
TEST_F(ValveVapourTest, NoVapourPressureSaysWhy) {
    Load({"WATER", "METHANOL", "NITROGEN"});
    MethodFlashK = "SRK";
    struct Case {
        std::initializer_list<double> x;
        const char* enthalpy;
        NoVapourPressure why;
        const char* words;  // after the line's number
    };
    const Case cases[] = {
        {{95, 5, 0},
         "SRK",
         NoVapourPressure::kComposition,
         ", whose composition sums to 100.0, not 1 (within 0.001)"},
        {{0.5, 0, 0},
         "SRK",
         NoVapourPressure::kComposition,
         ", whose composition sums to 0.5, not 1 (within 0.001)"},
        {{1.1, -0.1, 0},
         "SRK",
         NoVapourPressure::kComposition,
         ", whose composition holds a fraction below 0"},
    };
    const int32_t j = Line(10, 60, 500);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.words);
        MethodFlashH = c.enthalpy;
        SetLineComposition(j, c.x);
        const FluidVapourPressure f = LiquidVapourPressure(j, 60);
        EXPECT_TRUE(std::isnan(f.p));
        EXPECT_EQ(f.from, kPvMissing);
        EXPECT_EQ(f.why, "none is typed nor given by its inlet line " + LineNumber(j) + c.words);
    }
    // The same liquids summing to 1 have one: water and methanol under SRK and under WS97
    // (the K-value method's bubble point). Water with 0.2 % nitrogen at 60 C boils beyond the
    // search's pressures under SRK: it takes the highest at which the flash finds it boiling.
    for (const char* enthalpy : {"SRK", "WS97"}) {
        MethodFlashH = enthalpy;
        SetLineComposition(j, {0.95, 0.05, 0});
        EXPECT_EQ(LiquidVapourPressure(j, 60).from, kPvBubbleWater) << enthalpy;
    }
    MethodFlashH = "SRK";
    SetLineComposition(j, {0.998, 0, 0.002});
    const FluidVapourPressure boils = LiquidVapourPressure(j, 60);
    EXPECT_EQ(boils.from, kPvBoilsAbove);
    EXPECT_NEAR(boils.p + Patm, kTFPressureMost, 1e-6 * kTFPressureMost);
    SetLineComposition(j, {0, 0, 0});
    EXPECT_EQ(LiquidVapourPressure(j, 60).why, kNoVapourPressureWhy);
    // A cause other than the last: the liquid freezes, and the words say so, not another.
    Load({"BENZENE", "TOLUENE"});
    SetLineComposition(j, {0.99, 0.01});
    const FluidVapourPressure frozen = LiquidVapourPressure(j, -20);
    EXPECT_EQ(frozen.from, kPvFrozen);
    const std::string why = frozen.why;
    EXPECT_EQ(why.rfind("none is typed nor given by its inlet line " + LineNumber(j) +
                            ": the flash finds no bubble point of its composition at -20.0 C (",
                        0),
              0u)
        << why;
    EXPECT_NE(why.find("lies below its freezing point ("), std::string::npos) << why;
    EXPECT_NE(why.find("that of BENZENE"), std::string::npos) << why;
}

// A trace in water moves its vapour pressure by the trace's own effect, never by a step where
// its fraction crosses a threshold: water with methane at 120 C runs from IF97's 198.665 kPa
// absolute (a trace of 1E-9 adds 0.012 kPa) through SRK's bubble points of 1,300.1, 6,175.8
// and 13,467.1 kPa absolute at 0.01, 0.05 and 0.099 % (an independent SRK with the shipped
// constants, no interaction coefficient: tests/hmb/reference/valve_vapour_reference.py) to
// 13,634.8 at 0.1 %, plus water's part of IF97's difference from SRK's own pure water; so do CO2
// at 40 C (SRK's 124.14 kPa absolute at 0.01 %) and methanol from 40 to 200 C. The fluid's critical
// pressure is its components' mole average, water's IF97's.
TEST_F(ValveVapourTest, ATraceInWaterMovesItsVapourPressureWithoutAStep) {
    MethodFlashK = "SRK";
    MethodFlashH = "SRK";
    Load({"WATER", "METHANE", "CARBON DIOXIDE", "METHANOL"});
    const int32_t j = Line(10, 120, 500);
    auto pv = [&](std::initializer_list<double> x, double tC) {
        SetLineComposition(j, x);
        const FluidVapourPressure f = LiquidVapourPressure(j, tC);
        EXPECT_EQ(f.from, kPvBubbleWater);
        return f.p + Patm;
    };
    const double water = 198.665;
    struct Trace {
        double x;
        double srk;  // kPa absolute, the equations' bubble point
    };
    double last = water;
    for (const Trace& t : {Trace{1e-9, water}, Trace{1e-4, 1300.1}, Trace{5e-4, 6175.8},
                           Trace{9.9e-4, 13467.1}, Trace{1e-3, 13634.8}}) {
        SCOPED_TRACE(t.x);
        const double p = pv({1 - t.x, t.x, 0, 0}, 120);
        EXPECT_GT(p, last);
        EXPECT_NEAR(p, t.srk, 1e-4 * t.srk + 0.5);
        last = p;
    }
    EXPECT_NEAR(pv({1 - 1e-9, 1e-9, 0, 0}, 120), water, 0.02);
    const FluidVapourPressure f = LiquidVapourPressure(j, 120);
    EXPECT_EQ(f.pcFrom, kPcMixture);
    EXPECT_NEAR(f.pc + Patm, 22064 * (1 - 1e-9) + 4599.2 * 1e-9, 1e-6);
    // CO2 at 40 C: IF97's 7.385 kPa by a trace, SRK's 124.14 at 1E-4 (its own water 0.018 above
    // IF97's).
    EXPECT_NEAR(pv({1 - 1e-9, 0, 1e-9, 0}, 40), 7.3851, 0.01);
    EXPECT_NEAR(pv({1 - 1e-4, 0, 1e-4, 0}, 40), 124.14 - 0.018, 0.05);
    // Methanol: from water's own as its fraction goes to 0, rising with it, at every
    // temperature.
    for (double tC : {40.0, 100.0, 150.0, 200.0}) {
        SCOPED_TRACE(tC);
        const double own = 1000 * IF97_Psat(tC + 273.15);
        const double trace = pv({1 - 1e-9, 0, 0, 1e-9}, tC);
        EXPECT_NEAR(trace, own, own * 1e-6);
        EXPECT_GT(pv({1 - 1e-3, 0, 0, 1e-3}, tC), trace);
        EXPECT_GT(pv({1 - 1e-2, 0, 0, 1e-2}, tC), pv({1 - 1e-3, 0, 0, 1e-3}, tC));
    }
    // Water with nothing else is IF97's alone.
    SetLineComposition(j, {1, 0, 0, 0});
    EXPECT_EQ(LiquidVapourPressure(j, 120).from, kPvWater);
}

// Propane and n-butane, half and half by moles, at 20 C under Raoult's law (MethodFlashK
// ANTOINE, ideal-gas enthalpies): the bubble point is the mole average of the components'
// vapour pressures.
TEST_F(ValveVapourTest, AMixtureTakesItsBubblePoint) {
    MethodFlashK = "ANTOINE";
    MethodFlashH = "IDEAL";
    Load({"PROPANE", "N-BUTANE"});
    const int32_t j = Line(10, 20, 500, {0.5, 0.5});
    const double t = 293.15;
    const double raoult = 0.5 * VapourPressure(t, gKomp[1]) + 0.5 * VapourPressure(t, gKomp[2]);
    ASSERT_GT(raoult, 400);  // some 5 bar: a liquid at the line's pressure
    const FluidVapourPressure f = LiquidVapourPressure(j, 20);
    EXPECT_EQ(f.from, kPvBubble);
    EXPECT_NEAR(f.p + Patm, raoult, raoult * 1e-4);
    // Asked again within a run, which keeps its answers, for another composition or
    // temperature: the answer follows it.
    const OwnRun run;
    ASSERT_EQ(LiquidVapourPressure(j, 20).p, f.p);
    SetLineComposition(j, {0.9, 0.1});
    EXPECT_GT(LiquidVapourPressure(j, 20).p, f.p);
    EXPECT_GT(LiquidVapourPressure(j, 40).p, LiquidVapourPressure(j, 20).p);
}

TEST_F(ValveVapourTest, NoCompositionNoLineGiveNone) {
    Load({"WATER"});
    const int32_t j = Line(10, 120, 500);
    SetLineComposition(j, {0});
    for (int32_t line : {j, 0, j + 1}) {
        const FluidVapourPressure f = LiquidVapourPressure(line, 120);
        EXPECT_TRUE(std::isnan(f.p)) << line;
        EXPECT_EQ(f.from, kPvMissing) << line;
    }
}

// The vapour pressure a valve takes is never below a pressure at which the liquid's own flash
// finds it boiling: above the taken pressure (or the inlet's, where that is lower) the liquid
// stays one phase up to the inlet, for water with a dissolved gas from 1E-6 to 1 % between 20 and
// 200 C at inlets of 1 and 20 MPa, for brines and aromatics down towards their freezing points,
// and for liquids whose bubble point lies below 0.5 kPa. Where the method's bubble point lies
// above the sum of the components' own vapour pressures, the sum is taken. None is taken as 0
// but for a liquid that no flash holds (frozen).
TEST_F(ValveVapourTest, NoLiquidBoilsAboveTheVapourPressureItsValveTakes) {
    MethodFlashK = "SRK";
    MethodFlashH = "SRK";
    struct Row {
        std::vector<const char*> comps;
        std::vector<double> x;
        std::vector<double> temps;  // C
    };
    const std::vector<double> gasTemps = {20, 80, 200};
    // Water's part by IF97 moves the taken pressure from the method's own by up to 2 % (glycol
    // brine at -10 C): the liquid must stay one phase from 5 % above it.
    constexpr double kSlack = 1.05;
    int flashed = 0;
    std::vector<Row> rows;
    for (const char* gas : {"METHANE", "CARBON DIOXIDE", "NITROGEN"})
        for (double x : {1e-6, 1e-4, 1e-3, 1e-2})
            rows.push_back({{"WATER", gas}, {1 - x, x}, gasTemps});
    // 20 wt % methanol and 5 and 30 wt % glycol in water; aromatics and ethanol at low
    // temperatures (bubble points from 0.02 to 5 kPa).
    rows.push_back({{"WATER", "METHANOL"}, {0.8768, 0.1232}, {20, 3.5, 3, -5, -12}});
    rows.push_back({{"WATER", "ETHYLENE GLYCOL"}, {0.98495, 0.01505}, {20, 1}});
    rows.push_back({{"WATER", "ETHYLENE GLYCOL"}, {0.8894, 0.1106}, {20, -10}});
    rows.push_back({{"O-XYLENE"}, {1}, {20, -20}});
    rows.push_back({{"ETHANOL"}, {1}, {-25}});
    rows.push_back({{"BENZENE", "TOLUENE"}, {0.5, 0.5}, {20, 0}});
    rows.push_back({{"WATER", "ETHANOL"}, {0.99, 0.01}, {20, 80}});
    for (const Row& r : rows) {
        gKomp.assign(1, KompRec{});
        for (const char* n : r.comps) gKomp.push_back(TableComponent(n));
        gKij.Resize(KompUpper());
        ASSERT_EQ(gKomp.size(), r.comps.size() + 1);
        const int32_t j = Line(10, 20, 500, {1});
        std::vector<double> x = r.x;
        for (size_t k = 1; k <= x.size(); ++k) LineToWrite(j).XTot[k] = x[k - 1];
        for (double tC : r.temps) {
            SCOPED_TRACE(std::string(r.comps.back()) + " " + std::to_string(x.back()) + " at " +
                         std::to_string(tC) + " C");
            const FluidVapourPressure f = LiquidVapourPressure(j, tC);
            ASSERT_TRUE(VapourPressureKnown(f.from)) << f.from << " " << f.why;
            const double pv = f.p + Patm;
            ASSERT_GT(pv, 0);
            // The most a stable liquid of its components boils at bounds it.
            if (f.from == kPvStableSum) {
                EXPECT_NE(f.note.find(" and "), std::string::npos) << f.note;
                continue;
            }
            // Free liquids (carbon dioxide at 1 % beside water at 20 C, with no coefficient)
            // boil at their own pressures summed; the two-phase flash below takes them for one
            // liquid and cannot judge that (BubblePointsFromTheLiquidSide does).
            if (f.from == kPvFreeLiquids) continue;
            for (double p1 : {1000.0, 20000.0}) {
                const double taken = std::min(pv, p1);
                for (double p : {taken * kSlack, std::sqrt(taken * kSlack * p1), p1}) {
                    if (!(p <= p1) || !(p > taken * (kSlack - 1e-9))) continue;
                    StreamRec s;
                    s.Name = "  S1";
                    s.FT = kFlashTP;
                    s.T = tC + 273.15;
                    s.P = p;
                    for (size_t k = 1; k <= x.size(); ++k) s.XTotal[k] = x[k - 1];
                    ASSERT_TRUE(FlashQuietly(s)) << p;
                    ++flashed;
                    EXPECT_EQ(s.VapFracWt, 0) << "boils at " << p << " kPa abs, above the " << pv
                                              << " taken (inlet " << p1 << ")";
                }
            }
        }
    }
    // Most rows are tested below their inlets (the rest boil there, and take it).
    EXPECT_GT(flashed, 60);
}

// The vapour pressure the FL test takes against an own SRK in Python
// (reference/valve_vapour_reference.py: the highest pressure at which the liquid forms a vapour,
// found from the liquid's side, whichever of the two roots is the larger) and measured figures,
// with the shipped constants and coefficients:
// - methane in n-decane at 20 C, whose methane-rich vapour is less compressible than its liquid
//   above 15 MPa (the flash's search gave up there, or stopped short at 12,868 to 15,722 kPa
//   absolute): the equations' bubble points, rising with the methane;
// - propane / n-butane 50/50 at 30, 40 and 100 C: the same, and at 30 and 40 C within -4 % and
//   +1 % of Raoult's law with NIST's pressures of the pure components (propane 1079.0 / 1369.4,
//   n-butane 283.4 / 379.3 kPa); at 130 and 150 C, above its critical temperature, no pressure
//   splits it (none in the reference either) and it is no liquid for the FL test;
// - propane over free water at 20 and 50 C: the bubble points of the two liquids' own
//   components summed, the same at 0.5, 0.7 and 0.9 of propane, and within -0.5 % and +1.5 % of
//   NIST's propane (836.4 / 1713.4 kPa) plus IF97's water (2.339 / 12.352; SRK's own propane lies
//   1 to 1.4 % above NIST's), never below it as the two-phase flash's one liquid did (677 to
//   1,551 kPa).
TEST_F(ValveVapourTest, BubblePointsFromTheLiquidSide) {
    MethodFlashK = "SRK";
    MethodFlashH = "SRK";
    struct Row {
        std::vector<std::string> comps;
        std::vector<double> x;
        double tC;
        int32_t from;
        double want;          // kPa absolute
        double below, above;  // the band about `want`, relative
    };
    const Row rows[] = {
        {{"METHANE", "N-DECANE"}, {0.5, 0.5}, 20, kPvBubble, 14871.755422068296, 1e-6, 1e-6},
        {{"METHANE", "N-DECANE"}, {0.6, 0.4}, 20, kPvBubble, 20207.50898919623, 1e-6, 1e-6},
        {{"METHANE", "N-DECANE"}, {0.7, 0.3}, 20, kPvBubble, 26968.776709063346, 1e-6, 1e-6},
        {{"PROPANE", "N-BUTANE"}, {0.5, 0.5}, 30, kPvBubble, 668.7572479629204, 1e-6, 1e-6},
        {{"PROPANE", "N-BUTANE"}, {0.5, 0.5}, 30, kPvBubble, 0.5 * (1079.0 + 283.4), 0.04, 0.01},
        {{"PROPANE", "N-BUTANE"}, {0.5, 0.5}, 40, kPvBubble, 855.0038709692536, 1e-6, 1e-6},
        {{"PROPANE", "N-BUTANE"}, {0.5, 0.5}, 40, kPvBubble, 0.5 * (1369.4 + 379.3), 0.04, 0.01},
        {{"PROPANE", "N-BUTANE"}, {0.5, 0.5}, 100, kPvBubble, 2807.6939443026336, 1e-6, 1e-6},
        {{"PROPANE", "N-BUTANE"}, {0.5, 0.5}, 130, kPvNoLiquid, 0, 0, 0},
        {{"PROPANE", "N-BUTANE"}, {0.5, 0.5}, 150, kPvNoLiquid, 0, 0, 0},
        {{"PROPANE", "WATER"}, {0.5, 0.5}, 20, kPvFreeLiquids, 836.4 + 2.339, 0.005, 0.015},
        {{"PROPANE", "WATER"}, {0.7, 0.3}, 20, kPvFreeLiquids, 836.4 + 2.339, 0.005, 0.015},
        {{"PROPANE", "WATER"}, {0.9, 0.1}, 20, kPvFreeLiquids, 836.4 + 2.339, 0.005, 0.015},
        {{"PROPANE", "WATER"}, {0.5, 0.5}, 50, kPvFreeLiquids, 1713.4 + 12.352, 0.005, 0.015},
        {{"PROPANE", "WATER"}, {0.7, 0.3}, 50, kPvFreeLiquids, 1713.4 + 12.352, 0.005, 0.015},
        {{"PROPANE", "WATER"}, {0.9, 0.1}, 50, kPvFreeLiquids, 1713.4 + 12.352, 0.005, 0.015},
    };
    std::map<std::string, double> free;  // the free liquids' answer at a temperature
    for (const Row& r : rows) {
        SCOPED_TRACE(r.comps[0] + " " + std::to_string(r.x[0]) + " " + r.comps[1] + " at " +
                     std::to_string(r.tC) + " C");
        LoadShipped(r.comps);
        const int32_t j = Line(10, r.tC, 30000);
        SetLineComposition(j, {r.x[0], r.x[1]});
        const FluidVapourPressure f = LiquidVapourPressure(j, r.tC);
        EXPECT_EQ(f.from, r.from) << f.why;
        if (r.from == kPvNoLiquid) {
            EXPECT_TRUE(std::isnan(f.p));
            EXPECT_NE(f.why.find("no pressure splits its fluid at "), std::string::npos) << f.why;
            continue;
        }
        const double p = f.p + Patm;
        EXPECT_GE(p, r.want * (1 - r.below));
        EXPECT_LE(p, r.want * (1 + r.above));
        if (r.from == kPvFreeLiquids) {
            const double first = free.emplace(std::to_string(r.tC), p).first->second;
            EXPECT_NEAR(p, first, 1e-9 * p) << "free liquids alike, whatever their shares";
        }
    }
}

// A liquid's vapour pressure is its bubble point by the K-value method whatever the enthalpy
// method: under WS97 water with a dissolved gas or a trace of methanol takes the same answer as
// under SRK, on either side of 0.999 of water (WS97's water alone), however little it holds:
// 0.031 % methane at 100 C, CO2 and methanol at 150 C. Only water with nothing else is IF97's
// alone. Each rises with the solute and lies above water's own.
TEST_F(ValveVapourTest, TheEnthalpyMethodLeavesTheVapourPressureAsItIs) {
    MethodFlashK = "SRK";
    Load({"WATER", "METHANE", "CARBON DIOXIDE", "METHANOL"});
    const int32_t j = Line(10, 150, 500);
    struct Row {
        size_t solute;  // 2 methane, 3 CO2, 4 methanol
        double tC;
        std::vector<double> shares;  // rising
    };
    for (const Row& r : {Row{2, 100, {1e-5, 3.1e-4, 9e-4, 1e-3}},
                         Row{3, 150, {5e-4, 9e-4, 1e-3, 2e-3}}, Row{4, 150, {9e-4, 1e-3}}}) {
        double last = 1000 * IF97_Psat(r.tC + 273.15);
        for (const double x : r.shares) {
            SCOPED_TRACE(std::to_string(r.solute) + " " + std::to_string(x));
            std::vector<double> xs = {1 - x, 0, 0, 0};
            xs[r.solute - 1] = x;
            SetLineComposition(j, {xs[0], xs[1], xs[2], xs[3]});
            MethodFlashH = "SRK";
            const FluidVapourPressure srk = LiquidVapourPressure(j, r.tC);
            MethodFlashH = "WS97";
            const FluidVapourPressure ws97 = LiquidVapourPressure(j, r.tC);
            EXPECT_EQ(MethodFlashH, "WS97");
            EXPECT_EQ(ws97.from, kPvBubbleWater);
            EXPECT_EQ(ws97.p, srk.p);
            EXPECT_GT(ws97.p + Patm, last);
            last = ws97.p + Patm;
        }
    }
    SetLineComposition(j, {1, 0, 0, 0});
    EXPECT_EQ(LiquidVapourPressure(j, 150).from, kPvWater);
}

// Water's part by IF97 runs on without a step through the temperatures at which the method's
// own pure water boils lowest: 20 wt % methanol from -12 C (above its freezing point, -15.5 C)
// to 20 C rises steadily, each half degree by less than 5 %, however
// the bound by the components' own sum takes over.
TEST_F(ValveVapourTest, WatersPartHasNoStepAtLowTemperatures) {
    MethodFlashK = "SRK";
    MethodFlashH = "SRK";
    Load({"WATER", "METHANOL"});
    const int32_t j = Line(10, 20, 500, {0.8768, 0.1232});
    double last = 0;
    for (double tC = -12; tC <= 20; tC += 0.5) {
        SCOPED_TRACE(tC);
        const FluidVapourPressure f = LiquidVapourPressure(j, tC);
        // The method's bubble point, or the components' own summed where it lies above.
        ASSERT_TRUE(f.from == kPvBubbleWater || f.from == kPvStableSum) << f.from << f.why;
        const double p = f.p + Patm;
        if (last > 0) {
            EXPECT_GT(p, last);
            EXPECT_LT(p, 1.05 * last);
        }
        last = p;
    }
}

// A liquid the flash finds frozen has no vapour pressure, and says so: pure benzene at 5.0 C,
// below its freezing point of 5.5 C.
TEST_F(ValveVapourTest, AFrozenLiquidIsSaidSo) {
    MethodFlashK = "SRK";
    MethodFlashH = "SRK";
    Load({"BENZENE"});
    const int32_t j = Line(10, 5, 500);
    const FluidVapourPressure f = LiquidVapourPressure(j, 5);
    EXPECT_EQ(f.from, kPvFrozen);
    EXPECT_TRUE(std::isnan(f.p));
    EXPECT_NE(f.why.find("freezing point"), std::string::npos) << f.why;
    EXPECT_EQ(f.pcFrom, kPcMixture);
}

}  // namespace
}  // namespace nolv::test
