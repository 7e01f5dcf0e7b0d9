#include "thermo/water_transport.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "thermo/thermo_log.h"

namespace nolv {
namespace {

using WaterTransportTest = ThermoLogTest;

// Check values of the industrial formulations (liquid at 25 C and 1 atm, saturated-pressure
// steam at 100 C, and a hot dilute state beyond the conductivity's range), to the five
// significant digits they are published with.
TEST_F(WaterTransportTest, ConductivityAndViscosityCheckValues) {
    struct Case {
        double T, rho, lambda, mu;
    };
    const Case cases[] = {
        {298.15, 997.047, 0.60751, 0.89008},
        {373.15, 0.5977, 0.024793, 0.012269},
        {1200, 10, 0.12851, 0.045281},
    };
    for (const Case& c : cases) {
        EXPECT_NEAR(tcontd97(c.T, c.rho), c.lambda, 5e-5 * c.lambda) << c.T;
        EXPECT_NEAR(vistd97(c.T, c.rho), c.mu, 5e-5 * c.mu) << c.T;
    }
}

TEST_F(WaterTransportTest, RangeWarningsDoNotStopTheValue) {
    EXPECT_GT(tcontd97(1200, 10), 0);
    EXPECT_EQ(TakeLog(), std::vector<std::string>{
                             "Warning (tcontd97). Temperature (K) out of range: 1200; 273.15; "
                             "1073.15"});
    EXPECT_GT(vistd97(1200, 10), 0);
    EXPECT_EQ(TakeLog(), std::vector<std::string>{
                             "Warning (vistd97). Temperature (K) out of range: 1200; 273.15; "
                             "1173.15"});
    // the two ranges differ above 1073.15 K
    vistd97(1100, 10);
    EXPECT_TRUE(TakeLog().empty());
    tcontd97(1100, 10);
    EXPECT_EQ(TakeLog().size(), 1u);
    // and both warn below the triple point
    tcontd97(270.5, 999);
    vistd97(270.5, 999);
    EXPECT_EQ(TakeLog(), (std::vector<std::string>{
                             "Warning (tcontd97). Temperature (K) out of range: 270.5; 273.15; "
                             "1073.15",
                             "Warning (vistd97). Temperature (K) out of range: 270.5; 273.15; "
                             "1173.15"}));
    // at the limits themselves nothing is written
    tcontd97(273.15, 999.8);
    tcontd97(1073.15, 10);
    vistd97(1173.15, 10);
    EXPECT_TRUE(TakeLog().empty());
}

TEST(WaterSurfaceTension, EquationAndRange) {
    EXPECT_NEAR(IF97_SurfaceTension(298.15), 71.972, 0.0005);
    EXPECT_NEAR(IF97_SurfaceTension(273.15), 75.648, 0.0005);
    EXPECT_NEAR(IF97_SurfaceTension(373.15), 58.91, 0.005);
    EXPECT_EQ(IF97_SurfaceTension(647.096), 0);
    EXPECT_EQ(IF97_SurfaceTension(647.1), 0);
    EXPECT_EQ(IF97_SurfaceTension(273), 0);
}

}  // namespace
}  // namespace nolv
