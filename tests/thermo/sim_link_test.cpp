// The outside-simulator link: what it reports without a simulator, and its own arithmetic
// (unit texts, the vapour-fraction passes of PF and TF, fractions and liquid mixing) against a
// scripted simulator.
#include "thermo/sim_link.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "flash_support.h"
#include "platform/number_text.h"
#include "thermo/density.h"
#include "thermo/transport.h"

namespace nolv::test {
namespace {

struct FakePhase {
    int type = 0;
    std::map<std::string, double> values;  // member or "variable|unit"
    std::vector<double> x;
};

class FakeFluid : public SimFluid {
  public:
    double massVapour = 0, molVapour = 0;
    std::vector<FakePhase> phases;
    double MassVapourFractionValue() override { return massVapour; }
    double VapourFractionValue() override { return molVapour; }
    int PhaseCount() override { return static_cast<int>(phases.size()); }
    int PhaseType(int index) override { return phases.at(index).type; }
    double PhaseValue(int type, std::string_view member, std::string_view unit) override {
        std::string key(member);
        if (!unit.empty()) key += "|" + std::string(unit);
        // Only the units the simulator knows answer; any other is an error there.
        return Phase(type).values.at(key);
    }
    std::vector<double> PhaseMolarFractions(int type) override { return Phase(type).x; }

  private:
    FakePhase& Phase(int type) {
        for (auto& p : phases)
            if (p.type == type) return p;
        throw SimFault("no such phase");
    }
};

class FakeStream : public SimStream {
  public:
    std::vector<double> comp = std::vector<double>(2, 0.0);
    std::vector<double> mws = {50, 50};
    std::vector<std::string> calls;
    std::vector<double> vapourFractions;    // every VapourFractionValue written
    std::map<std::string, double> results;  // "variable|unit" read after the flash
    FakeFluid fluid;
    // The vapour molecular weight at the vapour fraction last written (the PF/TF passes).
    std::function<double(double)> vapourMw;
    double temperatureValue = 300, pressureValue = 100;
    std::function<void()> onSet;

    std::vector<double> ComponentMolarFractions() override { return comp; }
    void SetComponentMolarFractions(const std::vector<double>& x) override { comp = x; }
    bool CanModify(std::string_view) override { return true; }
    void Erase(std::string_view v) override { calls.push_back("Erase " + std::string(v)); }
    void SetValue(std::string_view v, double value, std::string_view unit) override {
        calls.push_back("Set " + std::string(v) + " " + ShortestText(value) + " " +
                        std::string(unit));
        if (onSet) onSet();
    }
    double GetValue(std::string_view v, std::string_view unit) override {
        return results.at(std::string(v) + "|" + std::string(unit));
    }
    double MolecularWeightValue() override {
        double m = 0;
        for (size_t i = 0; i < comp.size() && i < mws.size(); ++i) m += comp[i] * mws[i];
        return m;
    }
    double TemperatureValue() override { return temperatureValue; }
    double PressureValue() override { return pressureValue; }
    void SetVapourFractionValue(double v) override { vapourFractions.push_back(v); }
    std::unique_ptr<SimFluid> DuplicateFluid() override {
        auto f = std::make_unique<FakeFluid>(fluid);
        if (vapourMw && !vapourFractions.empty()) {
            for (auto& p : f->phases)
                if (p.type == kSimVapour)
                    p.values["MolecularWeightValue"] = vapourMw(vapourFractions.back());
        }
        return f;
    }
};

class FakeLink : public SimLink {
  public:
    explicit FakeLink(FakeStream* st) : stream_(st) {}
    std::vector<std::string> calls;
    void StartCase(std::string_view cls, const std::string& path, bool visible) override {
        calls.push_back("Start " + std::string(cls) + " " + path +
                        (visible ? " shown" : " hidden"));
    }
    void SetBasis(std::string_view package, std::string_view prop) override {
        calls.push_back("Basis " + std::string(package) + " " + std::string(prop));
    }
    void SetComponents(const std::vector<std::string>& names) override {
        std::string s = "Components";
        for (const auto& n : names) s += " " + n;
        calls.push_back(s);
    }
    void AddStream(std::string_view name, std::string_view type) override {
        calls.push_back("Stream " + std::string(name) + " " + std::string(type));
    }
    SimStream* Stream(std::string_view name) override { return name == "L1" ? stream_ : nullptr; }

  private:
    FakeStream* stream_;
};

class SimLinkTest : public FlashTest {
  protected:
    void SetUp() override {
        FlashTest::SetUp();
        Load({"BENZENE", "TOLUENE"});
        MethodFlash = "HYSYS";
        HysysMethod = "Peng-Robinson";
        savedDirData_ = gDirData;
        gDirData = "/data/";
    }
    void TearDown() override {
        SetSimLink(nullptr);
        gDirData = savedDirData_;
        FlashTest::TearDown();
    }
    // Installs the scripted simulator and starts it.
    void StartFake() {
        auto link = std::make_unique<FakeLink>(&stream_);
        link_ = link.get();
        SetSimLink(std::move(link));
        Sim_Start();
    }
    // The results of a two-phase answer: 1 kg/h split 0.3 vapour by mass.
    void ScriptAnswer() {
        stream_.results = {{"temperature|K", 371.5},
                           {"pressure|kPa", 101.3},
                           {"MassEnthalpy|kJ/kg", 250.5},
                           {"MassEntropy|kJ/kg-K", 1.25},
                           {"MassFlow|kg/h", 1}};
        stream_.fluid.massVapour = 0.3;
        stream_.fluid.molVapour = 0.35;
        FakePhase v{kSimVapour,
                    {{"MassDensity|kg/m3", 2.8},
                     {"MolecularWeightValue", 80},
                     {"CompressibilityValue", 0.97},
                     {"viscosity|cp", 0.009},
                     {"CpCvValue", 1.08},
                     {"MassEnthalpy|kJ/kg", 600},
                     {"ThermalConductivity|W/m-K", 0.018},
                     {"MassHeatCapacity|kJ/kg-C", 1.4}},
                    {0.6, 0.4}};
        auto liquid = [](int type, double m, double n, double den, double visc) {
            return FakePhase{type,
                             {{"MassFlow|kg/h", m},
                              {"MolarFlow|kgmole/h", n},
                              {"MassDensity|kg/m3", den},
                              {"viscosity|cP", visc},
                              {"MassEnthalpy|kJ/kg", 100},
                              {"SurfaceTension|dyne/cm", 20},
                              {"MolecularWeightValue", 88},
                              {"ThermalConductivity|W/m-K", 0.12},
                              {"MassHeatCapacity|kJ/kg-C", 1.9}},
                             {0.3, 0.7}};
        };
        stream_.fluid.phases = {v, liquid(kSimLightLiquid, 0.5, 0.006, 800, 0.3),
                                liquid(kSimHeavyLiquid, 0.2, 0.002, 1000, 0.5)};
    }
    FakeStream stream_;
    FakeLink* link_ = nullptr;
    std::string savedDirData_;
};

TEST_F(SimLinkTest, WithoutSimulatorEveryStepReportsAndTheFlashFails) {
    Sim_Start();
    EXPECT_EQ(Logged(), (std::vector<std::string>{
                            "Error! Cannot start Hysys/UniSim.",
                            "Error! Cannot set Hysys/Unisim basis.",
                            "Error! Cannot add Hysys/UniSim components.",
                            "Error! Cannot add Hysys/UniSim streams.",
                            "Error! Cannot set Hysys/UniSim stream compositions.",
                        }));
    StreamRec s = Stream({0.4, 0.6}, 370, 101.325);
    s.H = 42;
    EXPECT_EQ(Flash(s), kFlashFalse);
    EXPECT_EQ(Logged(), (std::vector<std::string>{
                            "Error! Cannot set Hysys/UniSim stream compositions.",
                            "Error! Stream S1 flash failed. Hysys/UniSim flash failed.",
                        }));
    EXPECT_EQ(s.H, 42);  // given back as it came
}

TEST_F(SimLinkTest, StartSetsUpCaseBasisComponentsAndStream) {
    for (const char* method : {"HYSYS", "unisim"}) {
        MethodFlash = method;
        HysysView = std::string(method) == "HYSYS" ? -1 : 0;
        StartFake();
        const std::string cls =
            std::string(method) == "HYSYS" ? "HYSYS.Application" : "UniSimDesign.Application";
        EXPECT_EQ(link_->calls,
                  (std::vector<std::string>{
                      "Start " + cls + " /data/Temp.hsc " + (HysysView ? "shown" : "hidden"),
                      "Basis Nolv-0 Peng-Robinson", "Components BENZENE TOLUENE",
                      "Stream L1 MaterialStream"}));
        EXPECT_TRUE(Logged().empty());
    }
}

TEST_F(SimLinkTest, SpecificationsAreWrittenInTheSimulatorsUnits) {
    StartFake();
    ScriptAnswer();
    struct Case {
        int16_t ft;
        std::vector<std::string> writes;
    };
    // The stream's molecular weight is 50 kg/kmol: H 250 kJ/kg is 12500 kJ/kmol.
    const Case cases[] = {
        {kFlashTP, {"Set temperature 370 K", "Set pressure 101.325 kPa"}},
        {kFlashPH, {"Set pressure 101.325 kPa", "Set MolarEnthalpy 12500 kJ/kgmole"}},
        {kFlashPS, {"Set pressure 101.325 kPa", "Set MolarEntropy 60 kJ/kgmole-C"}},
        {kFlashPF, {"Set pressure 101.325 kPa"}},
        {kFlashTF, {"Set temperature 370 K"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.ft);
        stream_.calls.clear();
        StreamRec s = Stream({0.4, 0.6}, 370, 101.325, c.ft);
        s.H = 250;
        s.S = 1.2;
        s.LiqFracWt = 1;
        ASSERT_EQ(Sim_Flash(s), -1) << ::testing::PrintToString(Logged());
        std::vector<std::string> want = {"Erase temperature", "Erase pressure",
                                         "Erase VapourFraction", "Erase MolarEnthalpy",
                                         "Erase MolarEntropy"};
        want.insert(want.end(), c.writes.begin(), c.writes.end());
        want.push_back("Set MassFlow 1 kg/h");
        EXPECT_EQ(stream_.calls, want);
    }
    EXPECT_EQ(stream_.comp, (std::vector<double>{0.4, 0.6}));
}

TEST_F(SimLinkTest, VapourFractionPassesCarryTheLiquidMassFraction) {
    StartFake();
    ScriptAnswer();
    // A vapour that gets heavier as more of the stream boils: 20 + 40 v kg/kmol.
    stream_.vapourMw = [](double v) { return 20 + 40 * v; };
    struct Case {
        double w;
        std::vector<double> writesOnce;  // exactly these writes; empty: the passes run
    };
    for (const Case& c : {Case{0.0, {1.0}}, Case{1.0, {0.0}}, Case{0.4, {}}}) {
        SCOPED_TRACE(c.w);
        stream_.vapourFractions.clear();
        StreamRec s = Stream({0.4, 0.6}, 370, 101.325, kFlashPF);
        s.LiqFracWt = c.w;
        ASSERT_EQ(Sim_Flash(s), -1);
        if (!c.writesOnce.empty()) {
            EXPECT_EQ(stream_.vapourFractions, c.writesOnce);
        } else {
            // v = 0.6 * 50 / (20 + 40 v): v = (-20 + sqrt(5200)) / 80
            const double want = (-20 + std::sqrt(5200.0)) / 80;
            EXPECT_EQ(stream_.vapourFractions.front(), 0.6);
            EXPECT_GT(stream_.vapourFractions.size(), 3u);
            EXPECT_LT(stream_.vapourFractions.size(), 250u);
            EXPECT_NEAR(stream_.vapourFractions.back(), want, 1e-4);
        }
        EXPECT_EQ(s.LiqFracWt, c.w);  // the specification stays
    }
}

TEST_F(SimLinkTest, ResultsAreReadAndTheLiquidsMixed) {
    StartFake();
    ScriptAnswer();
    StreamRec s = Stream({0.4, 0.6}, 370, 101.325);
    s.LiqFracWt = 0.123;  // replaced: a TP flash reads it
    ASSERT_EQ(Sim_Flash(s), -1);
    EXPECT_EQ(s.T, 371.5);
    EXPECT_EQ(s.P, 101.3);
    EXPECT_DOUBLE_EQ(s.LiqFracWt, 0.7);
    EXPECT_DOUBLE_EQ(s.VapFracWt, 0.3);
    EXPECT_DOUBLE_EQ(s.VapFracMol, 0.35);
    EXPECT_DOUBLE_EQ(s.LiqFracMol, 0.65);
    EXPECT_EQ(s.H, 250.5);
    EXPECT_EQ(s.S, 1.25);
    EXPECT_EQ(s.Mw, 50);
    EXPECT_EQ(s.VapVisc, 0.009);
    EXPECT_EQ(s.YVap[1], 0.6);
    const double w = 0.5 / 0.7, x = 0.006 / 0.008;
    EXPECT_DOUBLE_EQ(s.LLiqFracWt, w * 0.7);
    EXPECT_DOUBLE_EQ(s.HLiqFracWt, 0.7 - w * 0.7);
    EXPECT_DOUBLE_EQ(s.LLiqFracMol, x * 0.65);
    EXPECT_NEAR(s.LiqDen, 1 / (w / 800 + (1 - w) / 1000), 1e-9);  // volumes add by mass
    EXPECT_DOUBLE_EQ(s.LiqCp, 1.9);
    EXPECT_DOUBLE_EQ(s.LiqSurfTen, 20);
    EXPECT_DOUBLE_EQ(s.XLiq[1], 0.3);
    EXPECT_EQ(s.PhaseMargin, 0);
}

TEST_F(SimLinkTest, NearlyAllLiquidOrVapourIsReportedAsOnePhase) {
    StartFake();
    ScriptAnswer();
    stream_.fluid.phases.resize(1);  // vapour only
    for (double massVapour : {0.000001, 0.999999}) {
        SCOPED_TRACE(massVapour);
        stream_.fluid.massVapour = massVapour;
        StreamRec s = Stream({0.4, 0.6}, 370, 101.325);
        ASSERT_EQ(Sim_Flash(s), -1);
        const bool liquid = massVapour < 0.5;
        EXPECT_EQ(s.LiqFracWt, liquid ? 1 : 0);
        EXPECT_EQ(s.LiqFracMol, liquid ? 1 : 0);
        EXPECT_EQ(s.VapFracWt, liquid ? 0 : 1);
        EXPECT_EQ(s.VapFracMol, liquid ? 0 : 1);
        // No liquid phase came back: the liquid compositions stay the overall one.
        EXPECT_EQ(s.XLLiq[1], 0.4);
        EXPECT_EQ(s.LiqDen, 0);
    }
}

TEST_F(SimLinkTest, FailuresAreReportedOnceAndTheEntryGivesTheStreamBack) {
    StartFake();
    ScriptAnswer();
    struct Case {
        std::function<void()> breakIt;
        std::string message;
    };
    const Case cases[] = {
        {[&] { stream_.temperatureValue = kSimEmpty; }, "Error! Flash failed."},
        {[&] { stream_.results.erase("MassEntropy|kJ/kg-K"); },
         "Error! Cannot retrieve Hysys/UniSim stream properties."},
        {[&] { stream_.fluid.phases[0].values.erase("viscosity|cp"); },
         "Error! Cannot retrieve Hysys/UniSim vapor/liquid properties."},
        {[&] { stream_.comp.resize(31); },
         "Error! Cannot retrieve Hysys/UniSim stream composition."},
        {[&] { stream_.results["MassEnthalpy|kJ/kg"] = NAN; },
         "Error! Stream S1 flash failed. Result is not a number."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.message);
        ScriptAnswer();
        stream_.temperatureValue = 300;
        stream_.comp.resize(2);
        c.breakIt();
        StreamRec s = Stream({0.4, 0.6}, 370, 101.325);
        s.VapDen = 3.5;
        EXPECT_EQ(Flash(s), kFlashFalse);
        const auto log = Logged();
        EXPECT_NE(std::find(log.begin(), log.end(), c.message), log.end())
            << ::testing::PrintToString(log);
        EXPECT_EQ(log.back().rfind("Error! Stream S1 flash failed. ", 0), 0u);
        EXPECT_EQ(s.VapDen, 3.5);
        EXPECT_EQ(s.T, 370);
    }
}

TEST_F(SimLinkTest, FlashInsideAFlashIsRefused) {
    StartFake();
    ScriptAnswer();
    int16_t inner = 1;
    bool started = false;
    StreamRec other = Stream({0.4, 0.6}, 300, 101.325);
    other.Name = "S2";
    other.H = 5;
    // The simulator lets window messages run while it works; one of them starts a flash.
    stream_.onSet = [&] {
        if (started) return;
        started = true;
        inner = Flash(other);
    };
    StreamRec s = Stream({0.4, 0.6}, 370, 101.325);
    EXPECT_EQ(Flash(s), kFlashTrue);
    EXPECT_EQ(inner, kFlashFalse);
    EXPECT_EQ(other.H, 5);
    EXPECT_EQ(Logged(), std::vector<std::string>{
                            "Error! Stream S2 flash failed. Another flash is in progress."});
    EXPECT_EQ(s.T, 371.5);
}

}  // namespace
}  // namespace nolv::test
