// Templates and record rules of the orifice, exchanger, miscellaneous, reducer, junction, tee,
// vessel and drawing-symbol records.

#include <gtest/gtest.h>

#include <cmath>

#include "model/expand_rec.h"
#include "model/fo_rec.h"
#include "model/globals.h"
#include "model/hx_rec.h"
#include "model/junc_rec.h"
#include "model/misc_rec.h"
#include "model/shapes.h"
#include "model/symbol_rec.h"
#include "model/tee_rec.h"
#include "model/vessel_rec.h"
#include "platform/rt_error.h"

namespace nolv {
namespace {

// Templates take the start colour in force at the reset.
class TemplateTest : public ::testing::Test {
  protected:
    void SetUp() override {
        saved_ = ColourOnStart;
        ColourOnStart = 0x123456;
    }
    void TearDown() override { ColourOnStart = saved_; }

    template <class Rec>
    static void ExpectCommonHead(const Rec& r, const char* number, const char* name) {
        EXPECT_EQ(r.Number, number);
        EXPECT_EQ(r.Name, name);
        EXPECT_EQ(r.Color, 0x123456);
        EXPECT_EQ(r.Ikon.Rot, 0);
        EXPECT_EQ(r.Ikon.FlipX, 1);
        EXPECT_EQ(r.Ikon.FlipY, 1);
        EXPECT_EQ(r.Ikon.LblShow, -1);
        EXPECT_EQ(r.Ikon.LblX, 0.0f);
        EXPECT_EQ(r.Ikon.LblY, 50.0f);
        EXPECT_EQ(r.Sel, 0);
        EXPECT_EQ(r.CopyMark, 0);
    }

  private:
    int32_t saved_ = 0;
};

TEST_F(TemplateTest, OrificeTemplateAndCalculatorCopy) {
    FORec r;
    r.Notes = "left over";
    r.NozIn.Line = 7;
    SetTemplate(r);
    ExpectCommonHead(r, "O", "Orifice");
    EXPECT_EQ(r.Type, "Orifice");
    EXPECT_EQ(r.Holes, 1);
    EXPECT_EQ(r.Y, 1.0);
    EXPECT_EQ(r.DP.Input, "10");  // a new orifice carries a 10 kPa drop in every case
    EXPECT_EQ(r.Beta.Input, "");
    EXPECT_EQ(r.Omega.Calc, 0.0);
    EXPECT_EQ(r.Notes, "");  // the template starts blank
    EXPECT_EQ(r.NozIn.Line, 0);

    r.CD.Input = "0.6";
    r.Beta.Input = "0.5";
    r.Beta.Calc = 0.5;
    FORec tool;
    SetToolFO(tool, r);
    EXPECT_EQ(tool.Number, "O");
    EXPECT_EQ(tool.Type, "Orifice");
    EXPECT_EQ(tool.CD.Input, "");
    EXPECT_EQ(tool.Beta.Input, "");
    EXPECT_EQ(tool.Beta.Calc, 0.0);
    EXPECT_EQ(tool.DP.Calc, 10.0);
    EXPECT_EQ(tool.W, 10.0);
    EXPECT_EQ(tool.LF, 1.0);
    EXPECT_EQ(tool.LiqDen, 1000.0);
    EXPECT_EQ(tool.LiqVisc, 1.0);
    EXPECT_EQ(tool.P1, 1000.0);
    EXPECT_EQ(tool.ID1, 0.1);
    EXPECT_EQ(tool.Den1, 1000.0);
    EXPECT_EQ(tool.Den2, 1000.0);
}

// The calculator and the data file reach the operating block by position: element 0 is the
// line's inside diameter, 2 the flow, 3 the inlet pressure, 7 the liquid fraction, 12 Cp/Cv.
TEST(OrificeRules, ModelDataPositionsReachTheNamedFields) {
    FORec o;
    for (int k = 0; k < kFOModelData; ++k) FOModelData(o, k) = k + 1;
    const double named[kFOModelData] = {o.ID1,    o.ID2,     o.W,   o.P1,     o.P2,
                                        o.Den1,   o.Den2,    o.LF,  o.LiqDen, o.LiqVisc,
                                        o.VapDen, o.VapVisc, o.VapK};
    for (int k = 0; k < kFOModelData; ++k) EXPECT_EQ(named[k], k + 1) << k;
    const FORec& c = o;
    EXPECT_EQ(FOModelData(c, 2), 3.0);
    EXPECT_THROW(FOModelData(o, kFOModelData), RtError);
    EXPECT_THROW(FOModelData(c, -1), RtError);
}

TEST_F(TemplateTest, TwoPortTemplates) {
    HXRec hx;
    SetTemplate(hx);
    ExpectCommonHead(hx, "E", "Exchanger");
    EXPECT_EQ(hx.Type, "S-T");
    EXPECT_EQ(hx.Side, "Tube");
    EXPECT_EQ(hx.DP.Input, "50");
    EXPECT_EQ(hx.RatDP, "");
    EXPECT_EQ(hx.RatFlow, 1.0);
    EXPECT_EQ(hx.RatDen, 1000.0);

    MiscRec misc;
    SetTemplate(misc);
    ExpectCommonHead(misc, "X", "Misc Equipment");
    EXPECT_EQ(misc.DP.Input, "0");
    EXPECT_EQ(misc.K, "");
    EXPECT_EQ(misc.LD, "");
    EXPECT_EQ(misc.RatFlow, 1.0);
    EXPECT_EQ(misc.RatDen, 1000.0);
    EXPECT_EQ(misc.VolBal, 0);
    EXPECT_EQ(misc.MasBal, 1.0);

    ExpandRec ex;
    SetTemplate(ex);
    ExpectCommonHead(ex, "R", "Reducer");
    EXPECT_EQ(ex.Type, 1);
    EXPECT_EQ(ex.Angle, 180.0);
    EXPECT_EQ(ex.DP.Input, "0");
    EXPECT_EQ(ex.K, 0.0);
}

TEST_F(TemplateTest, NodeTemplates) {
    JuncRec j;
    j.NozOut[3].Line = 4;
    j.Pres.Input = "100";
    SetTemplate(j);
    ExpectCommonHead(j, "J", "Junction");
    for (int m = 1; m <= 4; ++m) {
        EXPECT_EQ(j.NozIn[m].Line, 0);
        EXPECT_EQ(j.NozOut[m].Line, 0);
    }
    EXPECT_EQ(j.Pres.Input, "");

    TeeRec t;
    SetTemplate(t);
    ExpectCommonHead(t, "T", "Tee");
    EXPECT_EQ(t.Type, 0);
    EXPECT_EQ(t.KcM.Input, "");
    EXPECT_EQ(t.Spac, 0.0);

    VesselRec v;
    SetTemplate(v);
    ExpectCommonHead(v, "V", "Vessel");
    EXPECT_EQ(v.Type, "Vertical");
    EXPECT_EQ(v.NozN, 0);
    EXPECT_EQ(v.LevL.Level.Input, "0");
    EXPECT_EQ(v.LevM.Level.Input, "0");
    EXPECT_EQ(v.LevH.Level.Input, "0");
    EXPECT_EQ(v.LevL.DenSrc, "1");
    EXPECT_EQ(v.LevM.DenSrc, "2");
    EXPECT_EQ(v.LevH.DenSrc, "3");
    // The default split sends the whole inlet flow to outlet 2.
    EXPECT_EQ(v.VF.Calc, 0.0);
    EXPECT_EQ(v.LLF.Calc, 1.0);
    EXPECT_EQ(v.HLF.Calc, 0.0);
    EXPECT_EQ(v.WSpec, 0);
}

TEST_F(TemplateTest, SymbolTemplateIsBlackText) {
    SymbolRec s;
    SetTemplate(s);
    EXPECT_EQ(s.Type, "Text");
    EXPECT_EQ(s.Text, "Double click left-top corner to edit.");
    EXPECT_EQ(s.Color, 0);  // symbols are black, not the equipment start colour
    EXPECT_EQ(s.FSiz, 1.0f);
    EXPECT_EQ(s.Angl[0], 6.2831855f);
    EXPECT_EQ(s.Angl[1], 0.0f);
}

TEST(OrificeRules, BetaFromBore) {
    struct Case {
        int32_t holes;
        double bore, id, beta;
    } cases[] = {
        {4, 0.05, 0.2, 0.5},   // sqrt(4) * 0.05 / 0.2
        {-4, 0.05, 0.2, 0.5},  // the absolute number of holes
        {1, 0.3, 0.2, 1.0},    // a bore larger than the line is limited to 1
        {1, 0.05, 0.0, 1.0},   // no line diameter
        {1, -0.05, 0.2, 0.0},
    };
    for (const Case& c : cases)
        EXPECT_DOUBLE_EQ(BetaFromBore(c.holes, c.bore, c.id), c.beta) << c.holes << " " << c.bore;
    EXPECT_DOUBLE_EQ(BetaDownstream(0.5, 0.2, 0.1), 1.0);
    EXPECT_DOUBLE_EQ(BetaDownstream(0.5, 0.1, 0.2), 0.25);
    EXPECT_DOUBLE_EQ(BetaDownstream(0.5, 0.1, 0.0), 1.0);
}

TEST(OrificeRules, SinglePhaseFluidUnderOmegaIsHomogeneous) {
    EXPECT_EQ(OrificeMethodDen("HEMOmega", 0, 0), "Homogeneous");
    EXPECT_EQ(OrificeMethodDen("HEMOmega", 1, 1), "Homogeneous");
    EXPECT_EQ(OrificeMethodDen("HEMOmega", 0.5, 0.4), "HEMOmega");
    EXPECT_EQ(OrificeMethodDen("HEMOmega", 1, 0), "HEMOmega");  // flashing across the plate
    EXPECT_EQ(OrificeMethodDen("SumOfArea", 0, 0), "SumOfArea");
}

TEST(ExchangerRules, RatingPointScalesWithFlowToThePower18) {
    // 20 kPa at 10 t/h and 1000 kg/m3: 20 kPa at the rating flow, 20 * 2^1.8 = 69.64 at 20 t/h.
    EXPECT_NEAR(HXRatingDP(20, 10, 1000, 1000, 10), 20.0, 1e-12);
    EXPECT_NEAR(HXRatingDP(20, 10, 1000, 1000, 20), 69.644045063, 1e-8);
    EXPECT_NEAR(HXRatingDP(20, 10, 1000, 1000, -20), -69.644045063, 1e-8);
    EXPECT_NEAR(HXRatingDP(20, 10, 1000, 500, 10), 40.0, 1e-12);  // lighter fluid, more drop
    // As a resistance it gives the same drop: R W^2.
    for (double w : {0.5, 10.0, 20.0, -20.0}) {
        const double r = HXRatingResistance(20, 10, 1000, 1000, w);
        EXPECT_NEAR(r * w * std::fabs(w), HXRatingDP(20, 10, 1000, 1000, w), 1e-9) << w;
    }
    // Near zero flow the exponent becomes 2.
    EXPECT_NEAR(HXRatingResistance(20, 10, 1000, 1000, 0), 0.2, 1e-15);
    // Nothing to scale without a flow or a density: no drop, never inf.
    EXPECT_EQ(HXRatingResistance(20, 0, 1000, 1000, 5), 0.0);
    EXPECT_EQ(HXRatingResistance(20, 10, 1000, 0, 5), 0.0);
    EXPECT_EQ(HXRatingDP(20, 10, 1000, 0, 5), 0.0);
}

TEST(MiscRules, RatingResistance) {
    EXPECT_NEAR(MiscRatingResistance(20, 10, 1000, 1000), 0.2, 1e-15);
    EXPECT_NEAR(MiscRatingResistance(20, 10, 1000, 500), 0.4, 1e-15);
    EXPECT_EQ(MiscRatingResistance(20, 0, 1000, 1000), 0.0);
}

TEST(ReducerRules, CodesFollowDiametersAndFlowDirection) {
    struct Case {
        double d1, d2;
        int s;
        int32_t code;
        int variant;
    } cases[] = {
        {0.2, 0.1, 1, 1, 1},      // contraction
        {0.1, 0.2, 1, 2, 2},      // expansion
        {0.2, 0.1, -1, -1, 2},    // contraction against the drawn direction
        {0.1, 0.2, -1, -2, 1},    // a reversed contraction keeps its drawn geometry
        {0.1, 0.10005, 1, 0, 0},  // within 0.0001 m
        {0.2, 0.1, 0, 0, 0},      // no flow
    };
    for (const Case& c : cases) {
        const int32_t code = ExpandTypeCode(c.d1, c.d2, c.s);
        EXPECT_EQ(code, c.code) << c.d1 << " " << c.d2 << " " << c.s;
        EXPECT_EQ(ShapeVariantExpand(code), c.variant);
    }
}

TEST(ReducerRules, CraneCoefficients) {
    // Reference values from fluids.fittings (contraction_conical_Crane, diffuser_sharp).
    struct Case {
        int32_t code;
        double d1, d2, angle, k;
    } cases[] = {
        {1, 0.2, 0.1, 180, 0.375},
        {1, 0.2, 0.1, 30, 0.15529142706151244},
        {1, 0.2, 0.1, 60, 0.2651650429449553},
        {2, 0.1, 0.2, 30, 0.5625},  // expansion: angle does not matter
        {-2, 0.1, 0.2, 180, 0.5625},
        {0, 0.1, 0.1, 180, 0.0},
    };
    for (const Case& c : cases)
        EXPECT_NEAR(ExpandK(c.code, c.d1, c.d2, c.angle), c.k, 1e-12) << c.code << " " << c.angle;
    EXPECT_EQ(ExpandDPPerm(0, 0.375, 10, 0.001, 0.1), 0.0);
    EXPECT_EQ(ExpandDPPerm(1, 0.375, 10, 0.001, 0.0), 0.0);
    EXPECT_NEAR(ExpandDPPerm(1, 0.375, 10, 0.001, 0.1), 0.375 * 6.2544e-5 * 100 * 0.001 / 1e-4,
                1e-15);
}

TEST(JunctionRules, OneElevationInAllEightNozzles) {
    JuncRec j;
    SetJuncElev(j, 12.5);
    for (int m = 1; m <= 4; ++m) {
        EXPECT_EQ(j.NozIn[m].RelElev, 12.5);
        EXPECT_EQ(j.NozOut[m].RelElev, 12.5);
    }
    EXPECT_EQ(j.NozIn[0].RelElev, 0.0);
}

TEST(TeeRules, SpacingTermAndPatternTexts) {
    EXPECT_EQ(TeeSpacingTerm(0, 0.4), 0.0);
    EXPECT_NEAR(TeeSpacingTerm(10, 0.4), 0.5 * 0.4 * std::exp(-1.6), 1e-15);
    EXPECT_NEAR(TeeSpacingTerm(30, 0.4), 0.5 * 0.4 * std::exp(-4.8), 1e-15);
    EXPECT_EQ(TeeSpacingTerm(30.5, 0.4), 0.0);
    EXPECT_EQ(TeeSpacingTerm(-1, 0.4), 0.0);

    EXPECT_NEAR(TeeDPPerm(0.5, 100, 1000, 0.1), 0.5 * 6.254e-5 * 1e4 / (1000 * 1e-4), 1e-12);
    EXPECT_EQ(TeeDPPerm(0.5, 100, 0, 0.1), 0.0);

    EXPECT_EQ(TeeTypeText(1), " : Mix 1/3 and 2");
    EXPECT_EQ(TeeTypeText(2), " : Mix 1 and 3");
    EXPECT_EQ(TeeTypeText(-3), " : Split 1/3");
    EXPECT_EQ(TeeTypeText(-4), " : Split 2");
    EXPECT_EQ(TeeTypeText(0), "Unknown");
    EXPECT_EQ(TeeTypeText(3), "Unknown");
}

TEST(VesselRules, LayeredHead) {
    // Heavy up to 1 m (1000 kg/m3), medium to 2 m (800), light to 3 m (600).
    struct Case {
        double e, head;
    } cases[] = {
        {0.0, (1000 + 800 + 600) * 9.81 / 1000},
        {0.5, (500 + 800 + 600) * 9.81 / 1000},
        {1.5, (400 + 600) * 9.81 / 1000},  // between heavy and medium: no heavy head
        {2.5, 300 * 9.81 / 1000},
        {3.5, 0.0},  // above the light level
    };
    for (const Case& c : cases)
        EXPECT_NEAR(VesselLevelHead(c.e, 1, 2, 3, 1000, 800, 600), c.head, 1e-12) << c.e;

    VesselRec v;
    v.LevH.Level.Calc = 1;
    v.LevM.Level.Calc = 2;
    v.LevL.Level.Calc = 3;
    v.LevH.Den = 1000;
    v.LevM.Den = 800;
    v.LevL.Den = 600;
    EXPECT_NEAR(VesselLevelHead(v, 1.5), 9.81, 1e-12);
    VesselRec empty;
    EXPECT_EQ(VesselLevelHead(empty, 0), 0.0);
    // A medium level below the heavy one adds nothing of its own.
    EXPECT_NEAR(VesselLevelHead(0, 2, 1, 0, 1000, 800, 600), 2000 * 9.81 / 1000, 1e-12);
}

TEST(VesselRules, LightLayerStandsOnTheHigherOfHeavyAndMedium) {
    // Inconsistent levels: heavy given up to 2 m above a medium level of 1 m. The light layer
    // starts at 2 m, so the metre between the two levels counts once, as heavy liquid.
    struct Case {
        double ll, e, head;
    } cases[] = {
        {3, 0.0, (2000 + 600) * 9.81 / 1000}, {3, 0.5, (1500 + 600) * 9.81 / 1000},
        {3, 1.5, (500 + 600) * 9.81 / 1000},  {3, 2.5, 300 * 9.81 / 1000},
        {1.5, 0.0, 2000 * 9.81 / 1000},  // light level inside the heavy layer: no light head
    };
    VesselRec v;
    v.LevH.Level.Calc = 2;
    v.LevM.Level.Calc = 1;
    v.LevH.Den = 1000;
    v.LevM.Den = 800;
    v.LevL.Den = 600;
    for (const Case& c : cases) {
        v.LevL.Level.Calc = c.ll;
        EXPECT_NEAR(VesselLevelHead(v, c.e), c.head, 1e-12) << c.ll << " " << c.e;
    }
}

TEST(VesselRules, NozzleCountsAndRelease) {
    EXPECT_EQ(VesselNozCount("Vertical"), 2);
    EXPECT_EQ(VesselNozCount("Tank"), 2);
    EXPECT_EQ(VesselNozCount("Horizontal"), 3);
    EXPECT_EQ(VesselNozCount("Column"), 4);
    EXPECT_EQ(VesselNozCount("column"), 2);
    EXPECT_EQ(VesselNozCount("Sphere"), 2);

    VesselRec v;
    for (int m = 1; m <= 4; ++m) {
        v.NozIn[m].Line = m;
        v.NozOut[m].Line = 10 + m;
    }
    v.Type = "Horizontal";
    ReleaseUnusedNozzles(v);
    EXPECT_EQ(v.NozIn[3].Line, 3);
    EXPECT_EQ(v.NozIn[4].Line, 0);
    EXPECT_EQ(v.NozOut[4].Line, 0);
    v.Type = "Vertical";  // a column changed to vertical releases nozzles 3 and 4
    ReleaseUnusedNozzles(v);
    EXPECT_EQ(v.NozIn[2].Line, 2);
    EXPECT_EQ(v.NozOut[2].Line, 12);
    EXPECT_EQ(v.NozIn[3].Line, 0);
    EXPECT_EQ(v.NozOut[3].Line, 0);
}

TEST(VesselRules, NozzleVapourDensity) {
    EXPECT_NEAR(VesselNozzleVapDen(10, 200, 100, 1.4, 100), 10 * std::pow(1.5, 1 / 1.4), 1e-12);
    EXPECT_EQ(VesselNozzleVapDen(10, 200, 100, 0, 100), 0.0);     // k = 0
    EXPECT_EQ(VesselNozzleVapDen(10, 200, -100, 1.4, 100), 0.0);  // line end at -Patm
    EXPECT_EQ(VesselNozzleVapDen(10, -150, 100, 1.4, 100), 0.0);  // never NaN
    EXPECT_DOUBLE_EQ(VesselNozzleVapDen(10, 100, 100, 1.4, 100), 10.0);
}

TEST(SymbolRules, DialogValues) {
    EXPECT_EQ(ClampArcAngle(7), 6.2831855f);
    EXPECT_EQ(ClampArcAngle(-1), 0.0f);
    EXPECT_EQ(ClampArcAngle(2 * 3.14159265358979), 6.2831855f);
    EXPECT_EQ(ClampArcAngle(1.5), 1.5f);
    // Beyond the Single range and no number at all: still inside 0 .. 2*pi.
    EXPECT_EQ(ClampArcAngle(1e300), 6.2831855f);
    EXPECT_EQ(ClampArcAngle(-1e300), 0.0f);
    EXPECT_EQ(ClampArcAngle(std::nan("")), 0.0f);
    EXPECT_EQ(SymbolArrows(false, false), 0);
    EXPECT_EQ(SymbolArrows(true, false), 1);
    EXPECT_EQ(SymbolArrows(false, true), 2);
    EXPECT_EQ(SymbolArrows(true, true), 3);
}

TEST(SymbolRules, ArcGeometryAndBox) {
    struct Case {
        float x0, y0, x1, y1;
        double cx, cy, aspect, radius;
    } cases[] = {
        {0, 0, 200, 100, 100, 50, 0.5, 100},  // wide: half the width
        {100, 300, 0, 0, 50, 150, 3.0, 150},  // tall: half the height, corners in any order
        {50, 0, 50, 400, 50, 200, 1.0, 0},    // no width: aspect 1
        {0, 0, 100, 100, 50, 50, 1.0, 50},
    };
    for (const Case& c : cases) {
        SymbolRec s;
        s.Pt[0].X = c.x0;
        s.Pt[0].Y = c.y0;
        s.Pt[1].X = c.x1;
        s.Pt[1].Y = c.y1;
        const ArcGeometry g = SymbolArcGeometry(s);
        EXPECT_DOUBLE_EQ(g.CX, c.cx);
        EXPECT_DOUBLE_EQ(g.CY, c.cy);
        EXPECT_DOUBLE_EQ(g.Aspect, c.aspect);
        EXPECT_DOUBLE_EQ(g.Radius, c.radius);
    }
    SymbolRec s;
    s.Pt[0] = {500, 100, -1};
    s.Pt[1] = {100, 400, 0};
    SetSymbolBox(s);
    EXPECT_EQ(s.Box1.X, 67.0f);
    EXPECT_EQ(s.Box1.Y, 67.0f);
    EXPECT_EQ(s.Box2.X, 533.0f);
    EXPECT_EQ(s.Box2.Y, 433.0f);
}

}  // namespace
}  // namespace nolv
