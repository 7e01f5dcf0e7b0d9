#include "hydraulics/models/flow_regime.h"

#include <gtest/gtest.h>

#include <array>
#include <string>

#include "model/globals.h"
#include "model/pipe_rec.h"
#include "shared/run_log.h"

namespace nolv {
namespace {

class FlowRegime : public ::testing::Test {
  protected:
    void SetUp() override {
        saved_ = gRunning;
        gRunning = -1;
        gRunLog.clear();
    }
    void TearDown() override {
        gRunning = saved_;
        gRunLog.clear();
    }
    int16_t saved_ = 0;
};

// Air and water in a 0.1 m line (viscosities in cP, surface tension in dyne/cm).
PipeRec AirWater(double w, double lf, double d = 0.1) {
    PipeRec line;
    line.Tot.Flow.Calc = w;
    line.LFAvg = lf;
    line.Liq.Flow = lf * w;
    line.Vap.Flow = (1 - lf) * w;
    line.Liq.DenAvg = 1000;
    line.Vap.DenAvg = 1.2;
    line.Liq.ViscAvg = 1;
    line.Vap.ViscAvg = 0.018;
    line.Liq.SurAvg = 72;
    line.Geom.ID.Calc = line.Geom.IDH.Calc = d;
    line.Geom.Eps.Calc = 4.57e-5;
    return line;
}

TEST_F(FlowRegime, PointInPolygon) {
    const std::array<double, 4> xs{0, 4, 4, 0}, ys{0, 0, 2, 2};
    EXPECT_TRUE(PointInPolygon(1, 1, xs, ys));
    EXPECT_FALSE(PointInPolygon(5, 1, xs, ys));
    EXPECT_FALSE(PointInPolygon(1, 3, xs, ys));  // above the polygon's range of y
    EXPECT_FALSE(PointInPolygon(1, -1, xs, ys));
    // A concave polygon (a "U"): the notch is outside.
    const std::array<double, 8> ux{0, 3, 3, 2, 2, 1, 1, 0}, uy{0, 0, 3, 3, 1, 1, 3, 3};
    EXPECT_TRUE(PointInPolygon(0.5, 2, ux, uy));
    EXPECT_FALSE(PointInPolygon(1.5, 2, ux, uy));
    EXPECT_TRUE(PointInPolygon(2.5, 2, ux, uy));
}

TEST_F(FlowRegime, SinglePhaseLinesAreNotMapped) {
    for (double lf : {0.0, 0.0001, 0.9999, 1.0}) {
        PipeRec line = AirWater(10, lf);
        line.RegH1 = line.RegH2 = line.RegV1 = line.RegV2 = line.RegD = "old";
        PipeFlowRegime(line);
        for (const std::string* s :
             {&line.RegH1, &line.RegH2, &line.RegV1, &line.RegV2, &line.RegD})
            EXPECT_EQ(*s, "-") << lf;
    }
}

// Reference: fluids.two_phase.Mandhane_Gregory_Aziz_regime(m, x, rhol, rhog, mul, mug, sigma,
// D) for air-water (its property corrections are then 1), with its labels mapped to the line's
// ("elongated bubble" -> "Bubble", "dispersed bubble" -> "Dispersed", ...). The points lie away
// from the boundaries, where the published map's curves and the line's polygons differ.
TEST_F(FlowRegime, MandhaneLabels) {
    struct Case {
        double w, lf;
        const char* label;
    };
    const Case cases[] = {
        {0.45158409, 0.95419847, "Stratified"},   // Vsl 0.05, Vsg 2 ft/s
        {1.8036, 0.99800399, "Stratified"},       // Vsl 0.209, Vsg 0.348
        {0.252, 0.71428571, "Stratified"},        // Vsl 0.0209, Vsg 6.96
        {1.1720503, 0.73529412, "Wave"},          // Vsl 0.1, Vsg 30
        {25.957467, 0.99601594, "Slug"},          // Vsl 3, Vsg 10
        {108.36, 0.99667774, "Slug"},             // Vsl 12.5, Vsg 34.8
        {3.9642878, 0.2173913, "Annular/Mist"},   // Vsl 0.1, Vsg 300
        {5.3431705, 0.80645161, "Annular/Mist"},  // Vsl 0.5, Vsg 100
        {8.6283586, 0.99880144, "Bubble"},        // Vsl 1, Vsg 1
        {51.718443, 0.99980004, "Bubble"},        // Vsl 6, Vsg 1
        {137.93998, 0.99962514, "Dispersed"},     // Vsl 16: no polygon test
    };
    for (const Case& c : cases) {
        PipeRec line = AirWater(c.w, c.lf);
        PipeFlowRegime(line);
        EXPECT_EQ(line.RegH1, c.label) << c.w << " " << c.lf;
    }
}

// Reference: fluids.two_phase.Taitel_Dukler_regime(m, x, rhol, rhog, mul, mug, D,
// roughness=4.57e-5, angle=0), labels mapped ("annular" -> "Annular-Dispersed", "bubbly" ->
// "Dispersed-Bubble", both stratified kinds -> "Stratified").
TEST_F(FlowRegime, TaitelDuklerHorizontalLabels) {
    struct Case {
        double w, lf;
        const char* label;
    };
    const Case cases[] = {
        {1.8036, 0.99800399, "Stratified"},           // X 10.8, F 0.0037
        {0.45158409, 0.95419847, "Stratified"},       // X 0.74, F 0.021
        {1.1720503, 0.73529412, "Stratified"},        // X 0.14, F 0.32
        {0.9, 0.2, "Stratified"},                     // X 0.02, F 0.74
        {11.52, 0.9375, "Annular-Dispersed"},         // X 0.57, F 0.74
        {3.9642878, 0.2173913, "Annular-Dispersed"},  // X 0.015, F 3.2
        {25.957467, 0.99601594, "Intermittent"},      // X 7.6, T 0.093
        {108.36, 0.99667774, "Intermittent"},         // X 9.5, T 0.36
        {18.018, 0.999001, "Intermittent"},           // X 25, T 0.067
        {216.036, 0.99983336, "Dispersed-Bubble"},    // X 146, T 0.71
    };
    for (const Case& c : cases) {
        PipeRec line = AirWater(c.w, c.lf);
        PipeFlowRegime(line);
        EXPECT_EQ(line.RegH2, c.label) << c.w << " " << c.lf;
    }
}

TEST_F(FlowRegime, VerticalMaps) {
    struct Case {
        double w, lf;
        const char* fair;
        const char* taitel;
        const char* golan;
    };
    const Case cases[] = {
        // Much liquid, little gas: bubbles rising in liquid.
        {200, 0.9995, "Bubble", "Dispersed-Bubble", "Plug/Bubble"},
        // Fair's parameter X = 1 at a mass flux of 50 lb/(ft2 s).
        {6.9, 0.964, "Slug", "Slug if L/D > ", "Annular/Mist"},
        // Much gas: annular, and mist at a higher mass flux.
        {1.38, 0.5, "Annular", "Annular", "Annular/Mist"},
        {10, 0.5, "Mist", "Annular", "Annular/Mist"},
    };
    for (const Case& c : cases) {
        PipeRec line = AirWater(c.w, c.lf);
        PipeFlowRegime(line);
        EXPECT_EQ(line.RegV1, c.fair) << c.w << " " << c.lf;
        EXPECT_EQ(line.RegV2.substr(0, std::string(c.taitel).size()), c.taitel) << line.RegV2;
        EXPECT_EQ(line.RegD, c.golan) << c.w << " " << c.lf;
    }
    // Between bubble and annular flow: slug beyond an entry length, given as L/D.
    PipeRec line = AirWater(5, 0.99);
    PipeFlowRegime(line);
    EXPECT_EQ(line.RegV2.rfind("Slug if L/D > ", 0), 0u) << line.RegV2;
    EXPECT_GT(line.RegV2.size(), std::string("Slug if L/D > ").size());
    EXPECT_TRUE(gRunLog.empty()) << gRunLog;
}

TEST_F(FlowRegime, PreconditionsAndDirection) {
    // Liquid denser than nothing: the vertical Taitel-Dukler map needs rhoL > rhoG.
    PipeRec line = AirWater(10, 0.5);
    line.Vap.DenAvg = 2000;
    PipeFlowRegime(line);
    EXPECT_EQ(line.RegV2, "-");
    EXPECT_EQ(line.RegH2, "-");
    // No flow: the Fair and horizontal Taitel-Dukler maps are not evaluated.
    line = AirWater(0, 0.5);
    PipeFlowRegime(line);
    EXPECT_EQ(line.RegV1, "-");
    EXPECT_EQ(line.RegH2, "-");
    EXPECT_EQ(line.RegH1, "Stratified");  // both velocities raised to 0.011 ft/s
    // A line drawn against its flow gets the same labels.
    for (double w : {1.8, 11.52, 200.0, 5.0}) {
        PipeRec fwd = AirWater(w, 0.99), rev = AirWater(-w, 0.99);
        PipeFlowRegime(fwd);
        PipeFlowRegime(rev);
        EXPECT_EQ(fwd.RegH1, rev.RegH1);
        EXPECT_EQ(fwd.RegH2, rev.RegH2);
        EXPECT_EQ(fwd.RegV1, rev.RegV1);
        EXPECT_EQ(fwd.RegV2, rev.RegV2);
        EXPECT_EQ(fwd.RegD, rev.RegD);
    }
}

}  // namespace
}  // namespace nolv
