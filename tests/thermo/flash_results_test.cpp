// The results table of a traced flash and the trace lines of the flash entry.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "flash_support.h"
#include "platform/number_text.h"
#include "thermo/flash.h"
#include "thermo/komp_db.h"

namespace nolv::test {
namespace {

class FlashResultsTest : public FlashTest {
  protected:
    void SetUp() override {
        FlashTest::SetUp();
        UseShippedLib();
        Load({"BENZENE", "TOLUENE"});
        KompRec count;
        Komp_GetRecord(-1, count);
        std::vector<std::string> names(static_cast<size_t>(count.Number));
        Komp_GetNames(names);
        gKompNo.fill(0);
        for (size_t k = 0; k < names.size(); ++k) {
            const std::string n(TrimSpaces(names[k]));
            if (n == "BENZENE") gKompNo[1] = static_cast<int32_t>(k + 1);
            if (n == "TOLUENE") gKompNo[2] = static_cast<int32_t>(k + 1);
            if (n == "METHYL ETHYL KETONE") mek_ = static_cast<int32_t>(k + 1);
        }
        ASSERT_GT(gKompNo[1], 0);
        ASSERT_GT(gKompNo[2], 0);
        Logged();
    }
    int32_t mek_ = 0;
};

TEST_F(FlashResultsTest, TableOfATwoPhaseStream) {
    StreamRec s = Stream({0.4, 0.6}, 370.04, 101.325);
    s.LiqFracWt = 0.772421373;
    s.LLiqFracWt = 0.772421373;
    s.VapFracWt = 0.227578627;
    s.VapFracMol = 0.2339487783;
    s.LiqFracMol = s.LLiqFracMol = 0.7660512217;
    s.H = 250.5;
    s.S = 1.23456;
    s.YVap[1] = 0.568;
    s.YVap[2] = 0.432;
    s.XLLiq[1] = s.XHLiq[1] = 0.3487;
    s.XLLiq[2] = s.XHLiq[2] = 0.6513;
    s.VapZ = 0.9712;
    s.VapMw = 84.16;
    s.LiqMw = s.LLiqMw = 87.24;
    s.VapDen = 2.8123;
    s.LiqDen = s.LLiqDen = 795.46;
    s.VapVisc = 0.00912;
    s.LiqVisc = s.LLiqVisc = 0.2634;
    s.VapCond = 0.01754;
    s.LiqCond = s.LLiqCond = 0.1193;
    s.VapCp = 1.4371;
    s.LiqCp = s.LLiqCp = 1.9012;
    s.LiqSurfTen = s.LLiqSurfTen = 18.43;
    gKij(1, 2) = gKij(2, 1) = 0.0125;
    Flash_Results(s);
    const std::string rule(56, '-');
    const std::vector<std::string> want = {
        "Flash - Results",
        std::string(50, '-'),
        "Temperature  (K)   \t= 370.0",
        "Presssure    (kPaa)\t= 101.3",
        "Liq Fraction (wt)  \t= 0.77242",
        "Vap Fraction (mol) \t= 0.23395",
        "Enthalpy  (kJ/kg)  \t= 250.5",
        "Entropy   (kJ/kg/K)\t= 1.2346",
        "Compositions (Mol fraction)",
        rule,
        "Component\t|Total\t|Vapor\t|Liq \t|L-Liq\t|H-Liq ",
        "BENZENE         |0.4000\t|0.5680\t| \t|0.3487\t|0.3487",
        "TOLUENE         |0.6000\t|0.4320\t| \t|0.6513\t|0.6513",
        rule,
        "TOTAL\t\t|1.0000\t|1.0000\t| \t|1.0000\t|1.0000",
        rule,
        "Fraction (wt)      \t|0.228\t|0.772\t|0.772\t|0.000",
        "Fraction (mol)     \t|0.234\t|0.766\t|0.766\t|0.000",
        "Compressibility    \t|0.971\t|\t|\t|",
        "Mol weight         \t|84.2\t|87.2\t|87.2\t|0.0",
        "Density (kg/m3)    \t|2.81\t|795.5\t|795.5\t|0.0",
        "Viscosity (cP)     \t|0.009\t|0.26\t|0.26\t|0.00",
        "Therm Cond (W/m/K) \t|0.018\t|0.119\t|0.119\t|0.000",
        "Heat Cap (kJ/kg/K) \t|1.44\t|1.90\t|1.90\t|0.00",
        "Sur Tension(dyn/cm)\t| \t|18.4\t|18.4\t|0.0",
        rule,
        "Interaction Coefficients",
        rule,
        "BENZENE and TOLUENE kij = 0.0125",
        "TOLUENE and BENZENE kij = 0.0125",
    };
    EXPECT_EQ(Logged(), want);
}

TEST_F(FlashResultsTest, ListGapsLongNamesAndNoCoefficients) {
    // Position 1 is empty: the components of positions 2 and 3 are listed and totalled.
    gKompNo[1] = 0;
    gKompNo[3] = mek_;
    ASSERT_GT(mek_, 0);
    StreamRec s = Stream({0.4, 0.5, 0.1}, 300, 100);
    s.YVap[2] = 0.25;
    Flash_Results(s);
    const auto log = Logged();
    ASSERT_GE(log.size(), 15u);
    EXPECT_EQ(log[11], "TOLUENE         |0.5000\t|0.2500\t| \t|0.0000\t|0.0000");
    EXPECT_EQ(log[12], "METHYL ETHYL KET|0.1000\t|0.0000\t| \t|0.0000\t|0.0000");
    EXPECT_EQ(log[14], "TOTAL\t\t|0.6000\t|0.2500\t| \t|0.0000\t|0.0000");
    EXPECT_EQ(log.back(), std::string(56, '-'));
    EXPECT_EQ(log[log.size() - 2], "Interaction Coefficients");
}

TEST_F(FlashResultsTest, EntryTracesAndWritesTheTableAlsoAfterAFailure) {
    struct Case {
        int16_t ft;
        int16_t result;
        std::vector<std::string> head;
        std::string last;
    };
    const Case cases[] = {
        {kFlashTP,
         kFlashTrue,
         {"Flash - Check input.", "Flash - Method = NOLV, K-value = ANTOINE, Enthalpy = IDEAL",
          "Flash - Flash at temperature and pressure.", "Flash - Results"},
         std::string(56, '-')},
        {6,
         kFlashFalse,
         {"Flash - Check input.", "Flash - Method = NOLV, K-value = ANTOINE, Enthalpy = IDEAL",
          "Flash - Results"},
         "Error! Stream S1 flash failed. NOLV flash failed."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.ft);
        StreamRec s = Stream({0.4, 0.6}, 370, 101.325, c.ft);
        s.Flags = kStreamTrace;
        EXPECT_EQ(Flash(s), c.result);
        const auto log = Logged();
        ASSERT_GT(log.size(), c.head.size());
        EXPECT_EQ(std::vector<std::string>(log.begin(), log.begin() + c.head.size()), c.head);
        EXPECT_EQ(log.back(), c.last);
    }
    // Without the trace bit nothing but failures is logged.
    StreamRec quiet = Stream({0.4, 0.6}, 370, 101.325);
    EXPECT_EQ(Flash(quiet), kFlashTrue);
    EXPECT_TRUE(Logged().empty());
}

}  // namespace
}  // namespace nolv::test
