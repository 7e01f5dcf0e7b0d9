// Derived rules of the line record: fittings totals and phase averages; fixed-width labels.
#include "model/pipe_rec.h"

#include <gtest/gtest.h>

#include <climits>
#include <functional>
#include <string>
#include <utility>

#include "model/feed_rec.h"
#include "model/kinds.h"
#include "model/line_reads.h"
#include "model/new_project.h"
#include "model/pipe_phase.h"
#include "model/project.h"
#include "model/vessel_rec.h"
#include "platform/number_text.h"
#include "platform/rt_error.h"

namespace nolv {
namespace {

TEST(PipeFitTotals, ByMethod) {
    NewProject();
    PipeFitRec f = gPipe[0].Geom.Fit;
    f.Count[1] = 1;  // entrance: K 0.5, K1 160, Kinf 0.5, no diameter term
    f.Count[7] = 3;  // elbows: L/D 20, K1 800, Kinf 0.25, Kd 1
    f.K[11] = 2;     // "Other" is counted once

    // Hooper 2-K by hand: sum n (K1/Re + Kinf (1 + Kd/D)), Re 1e5, D 4 inch.
    const double twoK =
        (160 / 1e5 + 0.5) + 3 * (800 / 1e5 + 0.25 * (1 + 1 / 4.0)) + (0 / 1e5 + 0 * (1 + 1 / 4.0));
    struct Case {
        const char* method;
        double re, d, ld, k;
    };
    const Case cases[] = {
        {"Crane", 0, 0, 60, 2.5}, {"EL", 1e5, 4, 60, 2.5}, {"anything else", 1e5, 4, 60, 2.5},
        {"2K", 1e5, 4, 0, twoK},  {"2K", 0, 4, 0, 0},  // no flow, no Reynolds number
        {"2K", 1e5, 0, 0, 0},                          // no diameter
    };
    for (const Case& c : cases) {
        f.FitLD = f.FitK = -1;
        PipeFitTotals(f, c.method, c.re, c.d);
        EXPECT_DOUBLE_EQ(f.FitLD, c.ld) << c.method;
        EXPECT_DOUBLE_EQ(f.FitK, c.k) << c.method << " " << c.re << " " << c.d;
    }

    // The entrance row adds K1/Re + Kinf whatever the diameter.
    PipeFitRec e = gPipe[0].Geom.Fit;
    e.Count[11] = 0;
    e.Count[1] = 1;
    PipeFitTotals(e, "2K", 2000, 0.5);
    EXPECT_DOUBLE_EQ(e.FitK, 160 / 2000.0 + 0.5);
}

TEST(PipePhaseAverages, OverTheEndsThatCarryEachPhase) {
    NewProject();
    struct Case {
        double lfIn, lfOut;
        double liqDen, vapMW;  // expected averages
    };
    // Inlet liquid 900 / vapour MW 20, outlet liquid 700 / vapour MW 30.
    const Case cases[] = {
        {1, 1, 800, 0},       // all liquid: no vapour average
        {1, 0, 900, 30},      // liquid at the inlet only, vapour at the outlet only
        {0.5, 0.2, 800, 25},  // both phases at both ends
        {0, 0, 0, 25},        // all vapour
    };
    for (const Case& c : cases) {
        PipeRec p = gPipe[0];
        p.LFIn = c.lfIn;
        p.LFOut = c.lfOut;
        p.Liq.DenIn = 900;
        p.Liq.DenOut = 700;
        p.Liq.SurIn = p.Liq.SurOut = 20;
        p.Vap.MWIn = 20;
        p.Vap.MWOut = 30;
        p.Vap.ZIn = p.Vap.ZOut = 0.9;
        p.Vap.DenAvg = 5;  // not an average of the ends: left to the density rule
        p.TempIn = 20;
        p.TempOut = 40;
        p.PresIn = 300;
        p.PresOut = 100;
        PipePhaseAverages(p);
        SCOPED_TRACE(testing::Message() << c.lfIn << " " << c.lfOut);
        EXPECT_DOUBLE_EQ(p.LFAvg, (c.lfIn + c.lfOut) / 2);
        EXPECT_DOUBLE_EQ(p.TempAvg, 30);
        EXPECT_DOUBLE_EQ(p.PresAvg, 200);
        EXPECT_DOUBLE_EQ(p.Liq.DenAvg, c.liqDen);
        EXPECT_DOUBLE_EQ(p.Liq.SurAvg, c.liqDen == 0 ? 0 : 20);
        EXPECT_DOUBLE_EQ(p.Vap.MWAvg, c.vapMW);
        EXPECT_DOUBLE_EQ(p.Vap.ZAvg, c.vapMW == 0 ? 0 : 0.9);
        EXPECT_EQ(p.Vap.DenAvg, 5);
    }
}

TEST(PipePhaseFlows, SplitTheSignedTotal) {
    PipeRec p;
    p.LFAvg = 0.25;
    p.Tot.Flow.Calc = -8;
    PipePhaseFlows(p);
    EXPECT_DOUBLE_EQ(p.Liq.Flow, -2);
    EXPECT_DOUBLE_EQ(p.Vap.Flow, -6);
    p.LFAvg = 1;
    p.Tot.Flow.Calc = 5;
    PipePhaseFlows(p);
    EXPECT_DOUBLE_EQ(p.Vap.Flow, 0);
}

// A line just added estimates its pressure at the project's own: the highest pressure the first
// case gives at a feed, a product or a vessel (a stripper at 25 psig over a drum at 15), not
// the template's 10,000 kPag (1,450.38 psig); with none given, or from a template whose
// estimate the user set, it keeps the template's.
TEST(NewLinePressure, TakesTheProjectsOwnScale) {
    NewProject();
    PipeRec line = gPipe[0];
    EstimateNewLinePressure(line);
    EXPECT_EQ(line.PresIn, kTemplateLinePressure) << "no pressure given";
    AddItem(Kind::Feed);
    AddItem(Kind::Prod);
    AddItem(Kind::Vessel);
    const double psi = 6.894757293168361;  // kPa
    gFeed[1].Pin.Input = ShortestText(15 * psi) + ";200";
    gProd[1].Pout.Input = "E";
    gVessel[1].Pres.Input = ShortestText(25 * psi);
    line = gPipe[0];
    EstimateNewLinePressure(line);
    EXPECT_DOUBLE_EQ(line.PresIn, 25 * psi);
    EXPECT_DOUBLE_EQ(line.PresOut, 25 * psi);
    EXPECT_DOUBLE_EQ(line.PresAvg, 25 * psi);
    line = gPipe[0];
    line.PresIn = line.PresOut = line.PresAvg = 300;
    EstimateNewLinePressure(line);
    EXPECT_EQ(line.PresIn, 300) << "the template's own estimate";
}

TEST(FixedText, PadsCutsAndTrims) {
    struct Case {
        const char* in;
        const char* padded;
        const char* trimmed;
    };
    const Case cases[] = {
        {"Elbow", "Elbow       ", "Elbow"},
        {"Long label text", "Long label t", "Long label t"},  // 13 or more: first 12 kept
        {"", "            ", ""},
        {"  x  ", "  x         ", "x"},
        {"Küche 123456789", "Küche 123456", "Küche 123456"},  // counted in characters
    };
    for (const Case& c : cases) {
        FixedText<12> f;
        f = c.in;
        EXPECT_EQ(f.str(), c.padded) << c.in;
        EXPECT_EQ(f.Trimmed(), c.trimmed) << c.in;
    }
}

// The last line both the count and the array hold: the count when the array holds it, the
// array's last index when it holds fewer, never below 0.
TEST(LinesHeld, TheSmallerOfTheCountAndTheArray) {
    struct Case {
        int32_t count;
        size_t records;  // template included
        int32_t held;
    };
    const Case cases[] = {
        {3, 4, 3},  // count and array agree
        {3, 6, 3},  // the array holds lines past the count
        {4, 4, 3},  // the count names one line past the array: the edge the array admits
        {9, 2, 1},  {0, 1, 0},  // the template alone
        {2, 0, 0},              // an empty array: no line, no template
        {-1, 3, 0},
    };
    NewProject();
    const int32_t keptCount = nPipe;
    const RecordArray<PipeRec> kept = gPipe;
    for (const Case& c : cases) {
        gPipe.assign(c.records, PipeRec{});
        nPipe = c.count;
        EXPECT_EQ(LinesHeld(), c.held) << c.count << " " << c.records;
    }
    gPipe = kept;
    nPipe = keptCount;
}

// Every way to a line by its index takes lines 1..nPipe that the array holds and raises fault 9
// for any other index: the template (0) above all, which no read takes for a line and no write
// reaches. Only a port's flow reads 0 as "no line", and then gives none.
TEST(LineAt, OneRuleForEveryWayToALine) {
    NewProject();
    const int32_t keptCount = nPipe;
    const RecordArray<PipeRec> kept = gPipe;
    // Record i is numbered "N<i>" and carries i + 0.5 t/h.
    const auto hold = [](size_t records, int32_t count) {
        gPipe.assign(records, PipeRec{});
        for (size_t i = 0; i < records; ++i) {
            gPipe[i].Number = "N" + std::to_string(i);
            gPipe[i].Tot.Flow.Calc = static_cast<double>(i) + 0.5;
        }
        nPipe = count;
    };
    // What each way gives: the flow of the record it reached.
    const std::pair<const char*, std::function<double(int32_t)>> ways[] = {
        {"LineAt", [](int32_t i) { return LineAt(i).Tot.Flow.Calc; }},
        {"LineToWrite", [](int32_t i) { return LineToWrite(i).Tot.Flow.Calc; }},
        {"LineNumber", [](int32_t i) { return std::stod(LineNumber(i).substr(1)) + 0.5; }},
        {"LineFlow", [](int32_t i) { return LineFlow(i); }},
        {"PortFlow", [](int32_t i) { return PortFlow(i); }},
    };
    for (const auto& [name, way] : ways) {
        const bool port = std::string(name) == "PortFlow";
        const auto refused = [&, name = name, &way = way](int32_t i) {
            try {
                way(i);
                ADD_FAILURE() << name << " took " << i;
            } catch (const RtError& e) {
                EXPECT_EQ(e.number(), kErrSubscript) << name << " " << i;
            }
        };
        hold(5, 3);  // line 4 is held by the array past the count
        for (int32_t i = 1; i <= 3; ++i) EXPECT_EQ(way(i), i + 0.5) << name;
        if (port)
            EXPECT_EQ(way(0), 0) << name;  // a port without a line carries none
        else
            refused(0);
        for (int32_t i : {-1, 4, 5, INT32_MIN, INT32_MAX}) refused(i);
        hold(3, 3);  // the count names a line past the array
        EXPECT_EQ(way(2), 2.5) << name;
        refused(3);
    }
    EXPECT_EQ(LineTemplate().Number, "N0");
    EXPECT_EQ(LineTemplateNumber(), "N0");
    gPipe = kept;
    nPipe = keptCount;
}

}  // namespace
}  // namespace nolv
