#include "hydraulics/models/orifice.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>
#include <optional>
#include <tuple>

#include "hydraulics/models/restriction.h"
#include "model/globals.h"
#include "model/kinds.h"
#include "model/pipe_rec.h"
#include "platform/run_context.h"
#include "shared/run_log.h"
#include "shared/units.h"

namespace nolv {
namespace {

using ::testing::HasSubstr;
using ::testing::StartsWith;

constexpr double kPatm = 101.325;

class OrificeTest : public ::testing::Test {
  protected:
    void SetUp() override {
        savedPatm_ = Patm;
        savedMethod_ = MethodOrificeDen;
        savedPipe_ = gPipe;
        savedRunning_ = gRunning;
        Patm = kPatm;
        gRunning = -1;
        gRunLog.clear();
        NewRun();
    }
    void TearDown() override {
        Patm = savedPatm_;
        MethodOrificeDen = savedMethod_;
        gPipe = savedPipe_;
        gRunning = savedRunning_;
        gRunLog.clear();
        run_.reset();
    }
    // What follows is a run of its own: what the last one logged once is logged again.
    void NewRun() {
        run_.reset();
        run_.emplace();
    }

  private:
    std::optional<OwnRun> run_;
    double savedPatm_ = 0;
    std::string savedMethod_;
    RecordArray<PipeRec> savedPipe_;
    int16_t savedRunning_ = 0;
};

// An orifice in a 0.1 m line with its flow-condition block filled. p1Abs in kPa; dpPerm the
// permanent (pipe-tap) loss.
FORec MakeOrifice(const char* type, double beta, double w, double p1Abs, double dpPerm, double lf,
                  double den, double k = 1.3) {
    FORec o;
    o.Number = "FO-1";
    o.Type = type;
    o.Holes = 1;
    o.Thick = 0.003;
    o.Beta.Calc = beta;
    o.BetaO = beta;
    o.ID1 = o.ID2 = 0.1;
    o.W = w;
    o.P1 = p1Abs - kPatm;
    o.P2 = o.P1 - dpPerm;
    o.DP.Calc = dpPerm;
    o.LF = lf;
    if (lf >= 1) {
        o.LiqDen = den;
        o.LiqVisc = 1;
    } else {
        o.VapDen = den;
        o.VapVisc = 0.015;
        o.VapK = k;
    }
    o.Den1 = den;
    o.MDen = "Homogeneous";
    return o;
}

// Flow through a differential-pressure meter, ISO 5167:
// m = C / sqrt(1 - beta^4) eps pi/4 d^2 sqrt(2 rho dP), from
// fluids.flow_meter.flow_meter_discharge by /usr/bin/python3 (D 0.1 m), with
// eps = fluids.flow_meter.orifice_expansibility_1989 (thin plate) and nozzle_expansibility:
//   water 998 kg/m3, beta 0.5, C 0.6072, 500 -> 450 kPa:   12.30102455335922 kg/s
//   gas 6.5 kg/m3, k 1.3, beta 0.5, C 0.6072, 800 -> 700 kPa: eps 0.9584735576923077,
//                                                           1.345636711451287 kg/s
//   gas nozzle, beta 0.6, C 0.99, 800 -> 700 kPa:          eps 0.9129932709003693,
//                                                           3.12325460039662 kg/s
// The network's drop is the flange differential times OrificeDPRatio. Same form; tolerance
// covers the rounded constant 6.2544e-5.
TEST_F(OrificeTest, ResistanceMatchesMeterEquation) {
    struct Case {
        const char* type;
        double beta, massFlow, p1, dpFlange, lf, den;
        const char* c;
    };
    const Case cases[] = {
        {"Orifice", 0.5, 12.30102455335922, 500, 50, 1, 998, "0.6072"},
        {"ORIFICE", 0.5, 1.345636711451287, 800, 100, 0, 6.5, "0.6072"},
        {"Nozzle", 0.6, 3.12325460039662, 800, 100, 0, 6.5, "0.99"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.type) + " lf " + std::to_string(c.lf));
        const double ratio = OrificeDPRatio(c.type, c.beta);
        FORec o =
            MakeOrifice(c.type, c.beta, c.massFlow * 3.6, c.p1, c.dpFlange * ratio, c.lf, c.den);
        o.CD.Input = c.c;
        EXPECT_NEAR(OrificeW2(o) * o.W * o.W / o.DP.Calc, 1, 2e-5);
        EXPECT_EQ(OrificeIsCritical(o.MDen, o.Type, 0.06, c.beta, c.beta, o.DP.Calc, o.P1, o.W,
                                    o.LF, o.VapK, 0, 0) > 1e-6,
                  false);
    }
    EXPECT_EQ(gRunLog, "");
}

TEST_F(OrificeTest, ResistanceSentinelsAndFaults) {
    FORec o = MakeOrifice("Orifice", 0.5, 40, 500, 30, 1, 998);
    o.Beta.Calc = 0;
    EXPECT_EQ(OrificeW2(o), 1e9);
    o.Beta.Calc = 1.2;
    EXPECT_EQ(OrificeW2(o), 1e-9);
    o.Beta.Calc = -0.1;
    EXPECT_EQ(OrificeW2(o), 1e-9);
    o.Beta.Calc = 1;  // wide open: C 1 and 1 - beta^4 = 0
    EXPECT_EQ(OrificeW2(o), 0);
    EXPECT_EQ(gRunLog, "");
    o.Beta.Calc = 0.5;
    // A type without a coefficient fit, or a zero coefficient, is a fault, never wide open.
    o.Type = "Wedge";
    EXPECT_EQ(OrificeW2(o), 1e9);
    EXPECT_THAT(gRunLog, StartsWith("\r\nError! In Orifice W2 function= 11 : "));
    gRunLog.clear();
    o.Type = "Orifice";
    o.CD.Input = "0";
    EXPECT_EQ(OrificeW2(o), 1e9);
    EXPECT_THAT(gRunLog, HasSubstr("Error! In Orifice W2 function= 11 : "));
    gRunLog.clear();
    o.CD.Input = "";
    // Several holes: only beta counts, and the bore of each hole gives t/d.
    const double one = OrificeW2(o);
    o.Holes = 4;
    o.Thick = 0.003 / 2;  // same t/d with holes of half the bore
    EXPECT_NEAR(OrificeW2(o), one, 1e-15);
    o.Thick = 0.03;  // thick holes discharge better
    EXPECT_LT(OrificeW2(o), one);
}

TEST_F(OrificeTest, ChokedResistance) {
    FORec o = MakeOrifice("Nozzle", 0.5, 20, 500, 300, 0, 4);
    const double rc = 0.53;
    const double r = OrificeW2(o);
    const double dpr = OrificeDPRatio("Nozzle", 0.5);
    // At W^2 = (P_up + Patm)(1 - Rc) dpr / R the absolute inlet pressure is R_ch W|W|.
    const double rch = OrificeW2Choked(o, rc);
    const double wChoked = std::sqrt(500 * (1 - rc) * dpr / r);
    EXPECT_NEAR(rch * o.W * wChoked, 500, 1e-9);
    o.W = -20;
    EXPECT_NEAR(OrificeW2Choked(o, rc), -rch, 1e-12);
    o.W = 0;
    EXPECT_EQ(OrificeW2Choked(o, rc), 1e9);
    o.W = 20;
    EXPECT_EQ(OrificeW2Choked(o, 1), 1e9);
}

TEST_F(OrificeTest, CriticalTest) {
    const double p1 = 1000 - kPatm;
    const double rc = 0.528281787717174;
    // Gas through a nozzle, beta 0: critical below Rc.
    EXPECT_NEAR(OrificeIsCritical("Homogeneous", "NOZZLE", 0, 0, 0, 600, p1, 5, 0, 1.4, 0, 0), rc,
                2e-4);
    EXPECT_NEAR(OrificeIsCritical("Homogeneous", "NOZZLE", 0, 0, 0, 300, p1, 5, 0, 1.4, 0, 0), -rc,
                2e-4);
    EXPECT_NEAR(OrificeIsCritical("Homogeneous", "ORIFICE", 0.6, 0, 0, 600, p1, 5, 0, 1.4, 0, 0),
                rc, 2e-4);  // a thick plate chokes
    // Not applicable: liquid, drop against the flow, thin plate without the omega method.
    EXPECT_EQ(OrificeIsCritical("Homogeneous", "NOZZLE", 0, 0, 0, 600, p1, 5, 1, 1.4, 0, 0), 0);
    EXPECT_EQ(OrificeIsCritical("Homogeneous", "NOZZLE", 0, 0, 0, 600, p1, -5, 0, 1.4, 0, 0), 0);
    EXPECT_EQ(OrificeIsCritical("Homogeneous", "ORIFICE", 0.1, 0, 0, 900, p1, 5, 0, 1.4, 0, 0), 0);
    EXPECT_NE(OrificeIsCritical("HEMOmega", "ORIFICE", 0.1, 0.3, 0.3, 900, p1, 5, 0.5, 1.3, 5, 1),
              0);

    EXPECT_EQ(OrificeRf("ORIFICE", 0.5, 0.73 * 1000, p1), 0);
    EXPECT_NEAR(OrificeRf("ORIFICE", 0.5, -0.73 * 200, p1), 0.8, 1e-12);
    EXPECT_NEAR(OrificeRf("ORIFICE", 0.5, 0.73 * 200, p1), 0.8, 1e-12);
    EXPECT_EQ(OrificeRf("ORIFICE", 0.5, 0.73 * 2000, p1), 0);
}

// Discharge coefficients. Quarter-circle orifice: ISO/TR 15377 C = 0.73823 + 0.3309 b -
// 1.1615 b^2 + 1.5084 b^3, from fluids.flow_meter.C_quarter_circle_orifice_ISO_15377_1998; the
// model's fit stays within 0.3 % of it over the standard's range 0.245..0.6. Long-radius
// nozzle: ISO 5167-3 C = 0.9965 - 0.00653 sqrt(b) (1e6/Re)^0.5, from
// fluids.flow_meter.C_long_radius_nozzle (D 0.1 m, water); the model takes 0.9975 for 0.9965,
// so it is 0.001 higher.
TEST_F(OrificeTest, DischargeCoefficients) {
    const std::pair<double, double> quadrant[] = {
        {0.25, 0.7719250000000001}, {0.3, 0.7736846000000001}, {0.4, 0.7812748},
        {0.5, 0.8018350000000001},  {0.6, 0.8444156},
    };
    for (auto [b, c] : quadrant)
        EXPECT_NEAR(OrificeC("Quadrant", b, 0, 1e5, "") / c, 1, 0.003) << b;
    struct Nozzle {
        double b, re, c;
    };
    const Nozzle nozzles[] = {
        {0.3, 1e5, 0.9851897082265753},
        {0.5, 1e6, 0.9918825927188519},
        {0.7, 2e4, 0.9578679990163596},
    };
    for (const Nozzle& n : nozzles)
        EXPECT_NEAR(OrificeC("NOZZLE", n.b, 0, n.re, "") - n.c, 0.001, 1e-12) << n.b;
    // Below Re 400 the nozzle is taken at 400.
    EXPECT_DOUBLE_EQ(OrificeC("NOZZLE", 0.5, 0, 10, ""), OrificeC("NOZZLE", 0.5, 0, 400, ""));
    EXPECT_DOUBLE_EQ(OrificeC("NOZZLE", 0.5, 0, 0, ""), OrificeC("NOZZLE", 0.5, 0, 400, ""));
    // Orifice plate fit, thick-plate rise (16.5 % at t/d 0.55, up to 33 %), venturi.
    const double plate = OrificeC("ORIFICE", 0.5, 0, 1e5, "");
    EXPECT_NEAR(plate, 0.60720, 5e-6);
    EXPECT_NEAR(OrificeC("ORIFICE", 0.5, 0.55, 1e5, "") / plate, 1.165, 1e-12);
    EXPECT_NEAR(OrificeC("ORIFICE", 0.5, 5, 1e5, "") / plate, 1.33, 1e-9);
    EXPECT_EQ(OrificeC("ORIFICE", 0.95, 0, 1e5, ""), 0.44);  // the fit is held at 0.44
    EXPECT_EQ(OrificeC("Venturi", 0.5, 0, 1e5, ""), 0.985);
    // Input text: taken as it is for any type, never above 1; beta 1 and up gives 1.
    for (const char* type : {"Orifice", "Quadrant", "Nozzle", "Venturi", "Wedge"}) {
        EXPECT_EQ(OrificeC(type, 0.5, 0, 1e5, " 0.61 "), 0.61) << type;
        EXPECT_EQ(OrificeC(type, 0.5, 0, 1e5, "1.5"), 1) << type;
        EXPECT_EQ(OrificeC(type, 1, 0, 1e5, ""), 1) << type;
    }
    EXPECT_EQ(OrificeC("Wedge", 0.5, 0, 1e5, ""), 0);
    EXPECT_EQ(OrificeC("QUADRANT", 0.999, 0, 1e5, ""), 1);
    EXPECT_EQ(gRunLog, "");
}

// Permanent loss over the flange differential. ISO 5167-2 for an orifice plate,
// (sqrt(1 - b^4 (1 - C^2)) - C b^2) / (sqrt(1 - b^4 (1 - C^2)) + C b^2) with C 0.6, from
// fluids.flow_meter.dP_orifice: 0.8972802699268916 (b 0.3), 0.7344653129237533 (0.5),
// 0.5156368634827574 (0.7). The model's cubic in beta is within 0.025 of it.
TEST_F(OrificeTest, PermanentLossRatio) {
    const std::pair<double, double> iso[] = {
        {0.3, 0.8972802699268916}, {0.5, 0.7344653129237533}, {0.7, 0.5156368634827574}};
    for (auto [b, r] : iso) {
        EXPECT_NEAR(OrificeDPRatio("Orifice", b), r, 0.025) << b;
        EXPECT_EQ(OrificeDPRatio("QUADRANT", b), OrificeDPRatio("ORIFICE", b));
    }
    EXPECT_NEAR(OrificeDPRatio("Orifice", 0.5), 0.73, 1e-12);
    for (const char* type : {"Orifice", "Quadrant", "Nozzle", "Venturi", "Wedge"})
        EXPECT_EQ(OrificeDPRatio(type, 0.995), 1) << type;
    EXPECT_EQ(OrificeDPRatio("Wedge", 0.5), 1e-6);
    for (double b = 0; b <= 0.99; b += 0.01) {
        EXPECT_GE(OrificeDPRatio("Venturi", b), 1e-6);
        EXPECT_GE(OrificeDPRatio("Nozzle", b), 1e-6);
        EXPECT_LE(OrificeDPRatio("Nozzle", b), 1);
    }
}

TEST_F(OrificeTest, Geometry) {
    EXPECT_NEAR(OrificeBetaHoles(4, 0.02, 0.1), 0.4, 1e-15);
    EXPECT_EQ(OrificeBetaHoles(4, 0.02, 0), 1);
    EXPECT_EQ(OrificeBetaHoles(1, 0.2, 0.1), 1);
    EXPECT_NEAR(OrificeBore(4, 0.4, 0.1), 0.02, 1e-15);
    EXPECT_EQ(OrificeBore(0, 0.4, 0.1), 0);
    EXPECT_EQ(OrificeBore(1, 1.5, 0.1), 0.1);
    EXPECT_NEAR(OrificeBetaRatio(0.5, 0.1, 0.2), 0.25, 1e-15);
    EXPECT_EQ(OrificeBetaRatio(0.5, 0.2, 0.05), 1);
    EXPECT_EQ(OrificeBetaRatio(0.5, 0.1, 0), 1);
    EXPECT_EQ(OrificeBetaRatio(0.5, 0.1, -1), 1);
    EXPECT_EQ(OrificeTDUnknown(0.003, 0.03), 0.1);
    EXPECT_EQ(gRunLog, "");
    EXPECT_EQ(OrificeTDUnknown(0.003, 0), 0);
    EXPECT_EQ(gRunLog, "\r\nError ! Unknown orifice bore. Assume t/d=0.");
}

// Sizing gives the beta whose resistance passes the flow at the drop it was sized for.
TEST_F(OrificeTest, BetaSizingReproducesTheFlow) {
    struct Case {
        const char* name;
        const char* type;
        int holes;
        double thick, w, p1, dp, lf, den;
    };
    const Case cases[] = {
        {"plate, water", "Orifice", 1, 0.003, 80, 600, 40, 1, 998},
        {"thick plate, water", "Orifice", 1, 0.04, 80, 600, 40, 1, 998},
        {"quadrant, water", "Quadrant", 1, 0.003, 80, 600, 40, 1, 998},
        {"nozzle, oil", "Nozzle", 1, 0.003, 30, 600, 20, 1, 850},
        {"venturi, water", "Venturi", 1, 0.003, 150, 600, 15, 1, 998},
        {"sparger, water", "Orifice", 8, 0.006, 80, 600, 40, 1, 998},
        {"plate, gas", "Orifice", 1, 0.003, 10, 800, 60, 0, 6.5},
        {"nozzle, gas", "Nozzle", 1, 0.003, 10, 800, 60, 0, 6.5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        FORec o = MakeOrifice(c.type, 0, c.w, c.p1, c.dp, c.lf, c.den);
        o.Holes = c.holes;
        o.Thick = c.thick;
        OrificeBetaCalc(o, 1);
        EXPECT_GT(o.Beta.Calc, 0.1);
        EXPECT_LT(o.Beta.Calc, 0.95);
        EXPECT_EQ(o.Choke, 0);
        EXPECT_NEAR(o.Bore.Calc, OrificeBore(c.holes, o.Beta.Calc, 0.1), 1e-6);
        EXPECT_NEAR(o.DPF.Calc, c.dp / OrificeDPRatio(c.type, o.BetaO), 1e-3);
        EXPECT_NEAR(OrificeW2(o) * c.w * c.w / c.dp, 1, 1e-4);
    }
    EXPECT_EQ(gRunLog, "");

    // A given coefficient: sized straight back to the meter equation's beta.
    FORec o = MakeOrifice("Orifice", 0, 12.30102455335922 * 3.6, 500, 50 * 0.73, 1, 998);
    o.CD.Input = "0.6072";
    OrificeBetaCalc(o, 1);
    EXPECT_NEAR(o.Beta.Calc, 0.5, 1e-5);
    EXPECT_NEAR(o.DPF.Calc, 50, 1e-3);
    EXPECT_EQ(o.CD.Calc, 0.6072);
    EXPECT_EQ(o.Y, 1);
}

TEST_F(OrificeTest, BetaSizingChoked) {
    // Gas nozzle at a drop beyond the critical ratio: sized on the choked drop.
    FORec o = MakeOrifice("Nozzle", 0, 10, 300, 250, 0, 3, 1.4);
    OrificeBetaCalc(o, 1);
    EXPECT_EQ(o.Choke, -1);
    EXPECT_NEAR(o.Rc, OrificeRc("Homogeneous", "NOZZLE", o.Beta.Calc, 1.4, 0, 0, 0), 1e-9);
    const double dpr = OrificeDPRatio("Nozzle", o.BetaO);
    EXPECT_NEAR(o.DPF.Calc, (1 - o.Rc) * 300, 1e-3);
    // The solver's choked row then holds the absolute inlet pressure at this flow.
    EXPECT_NEAR(OrificeW2Choked(o, o.Rc) * o.W * o.W / 300, 1, 1e-4);
    EXPECT_LT((1 - o.Rc) * 300 * dpr, 250);
}

TEST_F(OrificeTest, BetaSizingResultsAndWarnings) {
    FORec base = MakeOrifice("Orifice", 0, 80, 600, 40, 1, 998);
    FORec o = base;
    OrificeBetaCalc(o, 1);
    const double sized = o.Beta.Calc;
    const double flange = o.DPF.Calc;

    // Zero flow or zero drop: wide open, no flange differential.
    for (auto [w, dp] : {std::pair{0.0, 40.0}, std::pair{80.0, 0.0}}) {
        FORec z = base;
        z.W = w;
        z.DP.Calc = dp;
        z.Choke = -1;
        OrificeBetaCalc(z, 1);
        EXPECT_EQ(z.Beta.Calc, 1);
        EXPECT_EQ(z.BetaO, 1);
        EXPECT_EQ(z.Bore.Calc, 0.1);
        EXPECT_EQ(z.DPF.Calc, 0);
        EXPECT_EQ(z.Choke, 0);
        EXPECT_EQ(z.CD.Calc, 1);
    }
    EXPECT_EQ(gRunLog, "");

    struct Case {
        const char* beta;
        const char* bore;
        const char* dpf;
        int32_t caseNo;
        double betaEntry;
        const char* log;
    };
    // Each warning names the orifice.
    const std::string betaWarn = "\r\nWarning! Orifice Beta Calc differ from Input. (Orifice FO-1)";
    const std::string resetWarn =
        "\r\nWarning! Orifice Beta calc differ from spec. Reset to orignal value. (Orifice FO-1)";
    const std::string boreWarn = "\r\nWarning! Orifice Bore Calc differ from Input. (Orifice FO-1)";
    const std::string dpfWarn =
        "\r\nWarning! Orifice flange dP Calc differ from Input. (Orifice FO-1)";
    const std::string flangeText = std::to_string(flange);
    const std::string boreText = std::to_string(OrificeBore(1, sized, 0.1));
    const Case cases[] = {
        {"0.4;0.5", "", "", 1, 0, betaWarn.c_str()}, {"", "0.01", "", 1, 0, boreWarn.c_str()},
        {"", boreText.c_str(), "", 1, 0, ""},        {"", "", "1;2", 1, 0, dpfWarn.c_str()},
        {"", "", "1;2", 2, 0, dpfWarn.c_str()},      {"", "", "", 1, 0, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.beta) + "|" + c.bore + "|" + c.dpf);
        FORec x = base;
        x.Beta.Input = c.beta;
        x.Bore.Input = c.bore;
        x.DPF.Input = c.dpf;
        gRunLog.clear();
        OrificeBetaCalc(x, c.caseNo);
        EXPECT_EQ(gRunLog, c.log);
    }
    // A flange dP given per case is compared with the entry of the case being sized.
    FORec x = base;
    x.DPF.Input = "1;" + flangeText;
    gRunLog.clear();
    OrificeBetaCalc(x, 2);
    EXPECT_EQ(gRunLog, "");
    // "C" keeps the beta of the last pass: a sized beta that differs is reset.
    x = base;
    x.Beta.Input = "0.5;c";
    x.Beta.Calc = 0.3;
    gRunLog.clear();
    OrificeBetaCalc(x, 2);
    EXPECT_EQ(gRunLog, resetWarn);
    EXPECT_EQ(x.Beta.Calc, 0.3);
    x.Beta.Calc = sized;
    gRunLog.clear();
    OrificeBetaCalc(x, 2);
    EXPECT_EQ(gRunLog, "");
}

// Without a hole the bore is 0: the orifice is a thin plate whose flow area follows beta, both
// in the resistance and in sizing, and its unknown bore is logged once per orifice in a run
// however often the models run.
TEST_F(OrificeTest, OrificeWithoutHolesIsAThinPlateOfItsBeta) {
    const std::string unknownBore = "\r\nError ! Unknown orifice bore. Assume t/d=0.";
    for (int32_t holes : {0, -2}) {
        SCOPED_TRACE(holes);
        NewRun();
        gRunLog.clear();
        FORec o = MakeOrifice("Orifice", 0.5, 40, 500, 30, 1, 998);
        o.Thick = 0.08;  // a thick plate, were the bore known
        FORec thin = o, thick = o;
        thin.Thick = 0;
        o.Holes = holes;
        const double r = OrificeW2(o);
        EXPECT_EQ(OrificeW2(o), r);
        EXPECT_DOUBLE_EQ(r, OrificeW2(thin));
        EXPECT_LT(OrificeW2(thick), r);
        // Sizing from the drop: the thin plate's beta, and no bore.
        o.DP.Calc = thin.DP.Calc = 25;
        OrificeBetaCalc(o, 1);
        OrificeBetaCalc(thin, 1);
        EXPECT_GT(o.Beta.Calc, 0.3);
        EXPECT_DOUBLE_EQ(o.Beta.Calc, thin.Beta.Calc);
        EXPECT_DOUBLE_EQ(o.CD.Calc, thin.CD.Calc);
        EXPECT_EQ(o.Bore.Calc, 0);
        EXPECT_EQ(gRunLog, unknownBore);
        // A new run logs it again; another orifice logs its own.
        FORec other = o;
        OrificeW2(other);
        NewRun();
        OrificeW2(o);
        EXPECT_EQ(gRunLog, unknownBore + unknownBore + unknownBore);
    }
}

// Faults that would repeat on every evaluation are reported once and leave the record as it was.
TEST_F(OrificeTest, BetaSizingFaultsReportedOnce) {
    FORec o = MakeOrifice("Orifice", 0.42, 80, 600, 40, 1, 998);
    o.Type = "Wedge";
    OrificeBetaCalc(o, 1);
    EXPECT_THAT(gRunLog, StartsWith("\r\nError! In orifice beta function= 11 : "));
    EXPECT_EQ(gRunLog.find("\r\n", 2), std::string::npos);
    EXPECT_EQ(o.Beta.Calc, 0.42);
}

// Two lines meeting an orifice: line 1 at the inlet port, line 2 at the outlet port.
void TwoLines(double flow, double lf1, double lf2) {
    gPipe.assign(3, PipeRec{});
    nPipe = 2;
    for (int i = 1; i <= 2; ++i) {
        PipeRec& p = gPipe[i];
        p.Tot.Flow.Calc = flow;
        p.Tot.DenIn = 100 * i + 1;
        p.Tot.DenOut = 100 * i + 2;
        p.Vap.DenIn = 10 * i + 3;
        p.Vap.DenOut = 10 * i + 4;
        p.Liq.DenIn = p.Liq.DenOut = 900;
        p.Vap.ZIn = p.Vap.ZOut = 1;
        p.Vap.MWIn = p.Vap.MWOut = 20;
        p.Geom.ID.Calc = 0.1 * i;
        p.Geom.Dia.Calc = "4";
        p.LFIn = p.LFOut = i == 1 ? lf1 : lf2;
    }
}

TEST_F(OrificeTest, PropertiesFollowTheFlow) {
    MethodOrificeDen = "Homogeneous";
    FORec o;
    o.NozIn.Line = 1;
    o.NozOut.Line = 2;
    o.Pin.Calc = 300;
    o.Pout.Calc = 250;
    o.Thick = 0.003;
    TwoLines(12, 1, 1);
    OrificeProperties(o);
    EXPECT_EQ(o.W, 12);
    EXPECT_EQ(o.ID1, 0.1);  // inside diameters, not the nominal sizes
    EXPECT_EQ(o.ID2, 0.2);
    EXPECT_EQ(o.Den1, 102);
    EXPECT_EQ(o.P1, 300);

    TwoLines(-12, 1, 1);
    OrificeProperties(o);
    EXPECT_EQ(o.W, -12);
    EXPECT_EQ(o.ID1, 0.2);
    EXPECT_EQ(o.ID2, 0.1);
    EXPECT_EQ(o.Den1, 201);
    EXPECT_EQ(o.P1, 250);
    EXPECT_EQ(o.P2, 300);

    MethodOrificeDen = "HEMOmega";
    for (auto [lf1, lf2, method] :
         {std::tuple{0.0, 0.0, "Homogeneous"}, std::tuple{1.0, 1.0, "Homogeneous"},
          std::tuple{0.0, 1.0, "HEMOmega"}, std::tuple{0.5, 0.4, "HEMOmega"}}) {
        TwoLines(12, lf1, lf2);
        OrificeProperties(o);
        EXPECT_EQ(o.MDen, method) << lf1 << " " << lf2;
    }
    EXPECT_NEAR(o.Nds, OrificeN("HEMOmega", 0.003, 0.5), 1e-15);
    EXPECT_EQ(gRunLog, "");
}

}  // namespace
}  // namespace nolv
