// Solved flows and pressures of small networks against values computed independently.
//
// Reference values: /usr/bin/python3 with python3-fluids 1.0.22, water 1000 kg/m3 and 1 cP,
// roughness 4.57e-5 m, Darcy friction by fluids.friction.friction_factor (Colebrook), line
// drop f L/D rho v^2/2, velocity heads rho v^2/2, flows found with scipy's brentq/fsolve on
// the balance equations written out beside each case. Air for the ambient-density term
// of a rising line: 101.325 * 28.964 / 8.314 / 273.15 kg/m3 (the template's 0 degC).

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <numbers>
#include <string>
#include <vector>

#include "e2e/e2e_support.h"
#include "model/expand_rec.h"
#include "model/feed_rec.h"
#include "model/junc_rec.h"
#include "model/line_reads.h"
#include "model/pump_rec.h"
#include "model/tee_rec.h"
#include "model/valve_rec.h"
#include "model/vessel_rec.h"
#include "platform/host.h"
#include "support/line_setup.h"

namespace nolv {
namespace {

using e2e::RunTool;

struct Expect {
    const char* what;
    std::function<double()> value;
    double expected;
    double relTol;
};

struct NetworkCase {
    const char* fixture;
    std::vector<Expect> expects;
};

double Flow(int32_t line) {
    return LineFlow(line);
}

class SolvedNetworkTest : public ::testing::Test {
  protected:
    ScriptedHost host_;
    ScopedHost scope_{host_};
};

TEST_F(SolvedNetworkTest, FlowsAndPressuresMatchIndependentValues) {
    const NetworkCase cases[] = {
        // Feed 500 kPag - L1 (0.1 m, 100 m) - product. Case 2 (the last, left in the records):
        // product at 300 kPag, so the line drops 200 kPa.
        {"feed_line_product",
         {{"W", [] { return Flow(1); }, 135.45022794638763, 2e-4},
          {"product Pin", [] { return gProd[1].Pin.Calc; }, 300, 1e-9}}},
        // Feed 500 - L1 (0.15, 50) - J1 - L2 (0.1, 100) || L3 (0.08, 150) - J2 - L4 (0.15, 50)
        // - product 200: both branches drop the same pressure.
        {"parallel_lines",
         {{"W L1", [] { return Flow(1); }, 214.9224780081875, 2e-4},
          {"W L2", [] { return Flow(2); }, 148.10555212300622, 2e-4},
          {"W L3", [] { return Flow(3); }, 66.8169258851813, 2e-4},
          {"P J1", [] { return gJunc[1].Pres.Calc; }, 469.00006723289766, 1e-5},
          {"P J2", [] { return gJunc[2].Pres.Calc; }, 230.99993276710234, 1e-5}}},
        // As above with a tee (loss coefficients typed 0) in place of J1: each leg's pressure is
        // the combined leg's plus the difference of the velocity heads.
        {"tee_loop",
         {{"W L1", [] { return Flow(1); }, 212.80599668625416, 2e-4},
          {"W L2", [] { return Flow(2); }, 145.99591607119496, 2e-4},
          {"W L3", [] { return Flow(3); }, 66.81008061505919, 2e-4},
          {"P tee 1", [] { return gTee[1].Pres[1]; }, 469.5869080069246, 1e-5},
          {"P tee 2", [] { return gTee[1].Pres[2]; }, 461.8506307784288, 1e-5},
          {"P tee 3", [] { return gTee[1].Pres[3]; }, 468.3660698682995, 1e-5},
          {"P J1", [] { return gJunc[1].Pres.Calc; }, 230.41309199307537, 1e-5}}},
        // Feed 100 - L1 (0.15, 20) - pump +400 kPa - L2 (0.1, 80) rising 20 m - drum at 20 m -
        // L3 (0.1, 30) with one entrance velocity head - product 150 at 20 m.
        {"pump_to_vessel",
         {{"W", [] { return Flow(2); }, 108.61668426137089, 5e-4},
          {"drum P", [] { return gVessel[1].Pres.Calc; }, 196.46540520819002, 1e-4},
          {"pump Pin", [] { return gPump[1].Pin.Calc; }, 96.64313887763947, 1e-4},
          {"pump Pout", [] { return gPump[1].Pout.Calc; }, 496.64313887763947, 1e-4}}},
        // Feed 500 - L1 (0.1, 50) at 60 t/h - valve - L2 (0.1, 50) - product 100. The valve is
        // rated: Cv = Q / 0.0865 * sqrt(SG / dP[kPa]) (incompressible, no piping correction).
        {"valve_rating",
         {{"valve dP", [] { return gValve[1].DP.Calc; }, 358.3614082380093, 1e-4},
          {"Cv", [] { return gValve[1].Cv.Calc; }, 36.641608119550526, 5e-3},
          {"opening", [] { return gValve[1].Open.Calc; }, 100, 1e-9}}},
        // Feed 200 - L1 - check valve - L2 - J1 <- L3 - feed 500; J1 - L4 - product 250. The
        // junction sits near 375 kPag, above feed 1: the check valve closes and feed 2 alone
        // drives 2 x 125 kPa through L3 and L4 (0.1 m, 50 m each).
        {"check_valve_reverse",
         {{"W L4", [] { return Flow(4); }, 151.88960908413108, 2e-4},
          {"W L3", [] { return Flow(3); }, 151.88960908413108, 2e-4},
          {"P J1", [] { return gJunc[1].Pres.Calc; }, 375.0, 1e-4}}},
    };
    for (const NetworkCase& c : cases) {
        SCOPED_TRACE(c.fixture);
        auto run = RunTool(e2e::Fixture(c.fixture), "", c.fixture);
        // The tee's run narrows from 0.15 to 0.08 m: its report's error fails the run.
        const int exitCode = std::string(c.fixture) == "tee_loop" ? 1 : 0;
        EXPECT_EQ(run.exitCode, exitCode) << run.out;
        if (run.exitCode != exitCode || !e2e::LoadSolved(run, c.fixture)) {
            ADD_FAILURE() << "no solved project";
            continue;
        }
        for (const Expect& e : c.expects) {
            EXPECT_NEAR(e.value(), e.expected, std::abs(e.expected) * e.relTol + 1e-9) << e.what;
        }
        if (std::string(c.fixture) == "check_valve_reverse") {
            EXPECT_LT(std::abs(Flow(1)), 0.01) << "check valve stays closed";
            EXPECT_EQ(Flow(1), Flow(2));
        }
    }
}

// Feed 500 kPag of methane-like gas (MW 16, k 1.3, Z 1, 20 degC) - L1 (0.05 m, 10 m) -
// expander - L2 (0.2 m, 10 m) - flare at 0 kPag. L1 cannot pass the flow that 500 kPa would
// push: it chokes where it meets the expander. Checked by hand: the adiabatic sonic velocity
// sqrt(k R T / M) = 445.00 m/s (R = 8314.46 J/kmol/K, T = 293.15 K), and under choking the
// mass flow is the sonic flux at the expander's upstream pressure, rho2 a A with
// rho2 = (P + Patm) M / (R T).
TEST_F(SolvedNetworkTest, GasLineChokesAtTheExpander) {
    auto run = RunTool(e2e::Fixture("gas_choke"), "", "gas_choke");
    ASSERT_EQ(run.exitCode, 0) << run.out;
    ASSERT_TRUE(e2e::LoadSolved(run, "gas_choke"));
    EXPECT_EQ(gExpand[1].Choke, -1);
    EXPECT_NEAR(test::LineSonicVelocity(1), 445.00, 0.05);
    EXPECT_NEAR(test::LineVelocityOut(1) / test::LineSonicVelocity(1), 1.0, 0.03);
    const double pUp = gExpand[1].Pin.Calc;
    const double rho2 = (pUp + 101.325) * 1000 * 16 / (8314.46 * 293.15);
    const double area = std::numbers::pi / 4 * 0.05 * 0.05;
    const double sonicFlux = rho2 * 445.00 * area * 3.6;  // t/h
    EXPECT_NEAR(LineFlow(1), sonicFlux, 0.03 * sonicFlux);
    // The expander takes the rest of the drop; the large line hardly any.
    EXPECT_GT(gExpand[1].DP.Calc, 50);
    EXPECT_LT(LinePresIn(2) - LinePresOut(2), 5);
}

}  // namespace
}  // namespace nolv
