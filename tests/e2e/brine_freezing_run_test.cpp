// Brines of water with ethylene glycol, methanol and ethanol at measured freezing points: a
// liquid has one freezing point, the flash's, wherever the program judges one (the FL test of a
// valve's inlet, a line end's flash in the run log, the balance report's check of its line
// ends). Each brine 2 K above its measured point runs clean in every mode and report; 2 K below
// it is refused, its valve in mode 1 and its line in the balance's modes.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "e2e/e2e_support.h"
#include "e2e/network_invariants.h"
#include "model/pipe_rec.h"
#include "model/valve_rec.h"
#include "platform/host.h"

namespace nolv {
namespace {

// A brine of the measured tables: water and another component by weight, and the temperature
// at which ice first forms from it.
struct Brine {
    int32_t number;  // the other component's record in the component database
    double mw;       // its molecular weight
    double wt;       // its weight per cent
    double tC;       // the measured freezing point, C
    const char* source;
};

constexpr int32_t kWater = 2, kMethanol = 44, kEthanol = 45, kGlycol = 51;
constexpr double kWaterMw = 18.015;

const Brine kBrines[] = {
    {kGlycol, 62.068, 40, -23.8, "CRC"},
    {kGlycol, 62.068, 50, -36.8, "CRC"},
    {kGlycol, 62.068, 60, -51.2, "CRC"},
    {kMethanol, 32.042, 20, -15.5, "Engineering ToolBox table, its cubic fit"},
    {kMethanol, 32.042, 30, -25.9, "CRC"},
    {kMethanol, 32.042, 40, -39.8, "Engineering ToolBox table, its cubic fit"},
    {kEthanol, 46.069, 29.9, -18.9, "Lange's Handbook"},
    {kEthanol, 46.069, 33.8, -23.6, "Lange's Handbook"},
    {kEthanol, 46.069, 39.0, -28.7, "Lange's Handbook"},
};

// One project of every brine at `byK` from its measured point: brine i flows 5 t/h from feed
// Fi at 500 kPag along line Ai, through valve Vi (Cv 30, its vapour pressure left to the
// liquid's composition under the liquid choked method FL) and line Bi to product Pi.
std::string BrineProject(const std::string& name, double byK) {
    netinv::FreshProject(name + "_build");
    gKompNo.fill(0);
    gKompNo[1] = kWater;
    gKompNo[2] = kMethanol;
    gKompNo[3] = kEthanol;
    gKompNo[4] = kGlycol;
    MethodFlash = "Nolv";
    MethodFlashK = "SRK";
    MethodFlashH = "SRK";
    MethodValveFlashLiq = "FL";
    Flash3Phase = 0;
    for (size_t i = 0; i < std::size(kBrines); ++i) {
        const Brine& b = kBrines[i];
        const std::string n = std::to_string(i + 1);
        const double water = (100 - b.wt) / kWaterMw, other = b.wt / b.mw;
        const int32_t a = netinv::LiquidLine(0.1, 20), c = netinv::LiquidLine(0.1, 20);
        for (const int32_t l : {a, c}) {
            PipeRec& p = gPipe[l];
            p.Number = (l == a ? "A" : "B") + n;
            p.XTot[1] = water / (water + other);
            p.XTot[b.number == kMethanol  ? 2
                   : b.number == kEthanol ? 3
                                          : 4] = other / (water + other);
            p.TempIn = p.TempOut = b.tC + byK;
            p.PresIn = p.PresOut = 500;
            p.Tot.Flow.Calc = 5;
            p.Liq.DenIn = p.Liq.DenOut = 1050;
            p.Liq.ViscIn = p.Liq.ViscOut = 5;
        }
        gPipe[a].Tot.Flow.Input = "5";
        gPipe[a].FTIn = 1;
        const int32_t v = netinv::Valve(a, c, 30, 100);
        gValve[v].Number = "V" + n;
        gValve[v].Psat.Input.clear();
        gFeed[netinv::Feed(a, "500")].Number = "F" + n;
        gProd[netinv::Product(c, "")].Number = "P" + n;
    }
    const std::string path = e2e::OutDir(name + "_project") + "/" + name + ".hnx";
    EXPECT_TRUE(WriteDataFile(path));
    return path;
}

// Every text a run leaves: its standard output, its run log and both reports.
std::string Said(const e2e::ToolRun& run) {
    std::string all = run.out + run.err;
    for (const char* file : {"runlog.txt", "resulth.rtf", "resultm.rtf"})
        all += e2e::ReadText(run.dir + "/" + file);
    return all;
}

TEST(BrineFreezingRun, AboveItsMeasuredPointCleanEverywhereBelowRefused) {
    ScriptedHost host;
    ScopedHost scope(host);
    const std::string above = BrineProject("brines_2K_above", 2),
                      below = BrineProject("brines_2K_below", -2);
    for (const int mode : {1, 2, 3}) {
        SCOPED_TRACE("mode " + std::to_string(mode));
        const std::string args = "--mode " + std::to_string(mode);
        const e2e::ToolRun clean =
            e2e::RunTool(above, args, "brines_above_" + std::to_string(mode));
        const std::string cleanSaid = Said(clean);
        EXPECT_EQ(clean.exitCode, 0) << cleanSaid;
        EXPECT_EQ(cleanSaid.find("freezing point"), std::string::npos) << cleanSaid;
        EXPECT_EQ(cleanSaid.find("frozen"), std::string::npos) << cleanSaid;

        const e2e::ToolRun refused =
            e2e::RunTool(below, args, "brines_below_" + std::to_string(mode));
        const std::string said = Said(refused);
        EXPECT_EQ(refused.exitCode, 1) << said;
        const std::string report =
            e2e::ReadText(refused.dir + (mode == 1 ? "/resulth.rtf" : "/resultm.rtf"));
        const std::string log = e2e::ReadText(refused.dir + "/runlog.txt");
        for (size_t i = 0; i < std::size(kBrines); ++i) {
            const std::string n = std::to_string(i + 1);
            SCOPED_TRACE(::testing::Message()
                         << kBrines[i].wt << " wt % of component " << kBrines[i].number << ", "
                         << kBrines[i].tC << " C (" << kBrines[i].source << ")");
            if (mode == 1) {
                EXPECT_NE(report.find("Valve V" + n + " inlet liquid is frozen"),
                          std::string::npos);
                continue;
            }
            // The report's check and the flash's word in the run log name the same line.
            EXPECT_NE(report.find("Line A" + n + " inlet liquid at"), std::string::npos);
            EXPECT_NE(log.find("Stream A" + n + "_In liquid at"), std::string::npos);
        }
    }
}

}  // namespace
}  // namespace nolv
