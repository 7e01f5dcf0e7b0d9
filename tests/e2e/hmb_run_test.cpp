// Heat and mole balance runs through nolv-run: a steam line that condenses on its way (mode 2)
// and a hydrocarbon separator with vapour and liquid outlets (modes 2 and 3), checked for
// energy and mole closure, the run log and the report file.

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <fstream>
#include <functional>
#include <initializer_list>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "bench_networks.h"
#include "e2e/network_invariants.h"
#include "hmb/hmb.h"
#include "hydraulics/solver/run_driver.h"
#include "hydraulics/solver/run_hooks.h"
#include "model/comp_rec.h"
#include "model/pipe_rec.h"
#include "model/valve_rec.h"
#include "thermo/if97.h"
#include "thermo/komp_db.h"
#include "thermo/komp_globals.h"

namespace nolv {
namespace {

using netinv::Num;

class HmbRunTest : public ::testing::Test {
  protected:
    ScriptedHost host_;
    ScopedHost scope_{host_};

    // Feed F1 at 1000 kPag into line l1, valve V1 (as it comes) from l1 into l2, and product
    // P1 at l2's end, its pressure left to the run. The valve's index.
    static int32_t FeedValveProduct(int32_t l1, int32_t l2) {
        const int32_t v = AddItem(Kind::Valve);
        gValve[v].Number = "V1";
        // A new valve comes with no Cv: this one is rated, the product's pressure left open.
        gValve[v].Cv.Input = "50";
        gValve[v].Cv.Calc = 50;
        gValve[v].NozIn.Line = l1;
        gValve[v].NozOut.Line = l2;
        gFeed[netinv::Feed(l1, "1000")].Number = "F1";
        const int32_t prod = netinv::Product(l2, "");
        gProd[prod].Number = "P1";
        gProd[prod].Pout.Input.clear();
        return v;
    }
    // The project built in this process, saved where the tool reads it.
    static std::string Save(const std::string& name) {
        const std::string path = e2e::OutDir(name + "_project") + "/" + name + ".hnx";
        EXPECT_TRUE(WriteDataFile(path));
        return path;
    }
    static std::vector<std::string> LogLines(const std::string& text) {
        std::vector<std::string> out;
        std::istringstream in(text);
        for (std::string l; std::getline(in, l);) {
            if (!l.empty() && l.back() == '\r') l.pop_back();
            out.push_back(l);
        }
        return out;
    }
    // Energy entering minus leaving a line, kJ/h, against its heat loss.
    static void LineCloses(const PipeRec& p) {
        const double w = p.Tot.Flow.Calc;
        const double lost = 1000 * w * ((p.HIn + p.KEIn) - (p.HOut + p.KEOut));
        EXPECT_NEAR(lost, p.Geom.Q.Calc, 1e-6 * std::max(1.0, std::fabs(p.Geom.Q.Calc)))
            << p.Number;
        double s = 0;
        for (int k = 1; k <= kMaxComp; ++k) s += p.XTot[k];
        EXPECT_NEAR(s, 1, 1e-6) << p.Number;
    }
    // A fresh project of the components given (their numbers in the component database) under
    // the K-value and enthalpy methods given.
    static void ProjectOf(const std::string& build, std::initializer_list<int32_t> components,
                          const std::string& k, const std::string& h) {
        netinv::FreshProject(build);
        gKompNo.fill(0);
        size_t i = 1;
        for (const int32_t c : components) gKompNo[i++] = c;
        MethodFlash = "Nolv";
        MethodFlashK = k;
        MethodFlashH = h;
    }
    // The same of water alone.
    static void WaterProject(const std::string& build, const std::string& k, const std::string& h) {
        ProjectOf(build, {2}, k, h);
    }
    // A line of 1 t/h of water at 80 C and 500 kPag, fed by a feed at 500 kPag, under the
    // enthalpy method given, in a fresh project: its index.
    static int32_t WaterLine(const std::string& build, const std::string& number,
                             const std::string& enthalpy) {
        WaterProject(build, "ANTOINE", enthalpy);
        const int32_t l = netinv::LiquidLine(0.1, 100);
        PipeRec& p = gPipe[l];
        p.Number = number;
        p.XTot[1] = 1;
        p.Tot.Flow.Input = "1";
        p.Tot.Flow.Calc = 1;
        p.PresIn = p.PresOut = 500;
        p.TempIn = p.TempOut = 80;
        netinv::Feed(l, "500");
        return l;
    }
    // 1 t/h of steam superheated at 200 C through 200 m of bare 0.1 m bore in 10 C air, between a
    // feed at 1000 kPag and a product at 950, saved as a project named name. U empty: from the
    // line's fluid and surroundings.
    static std::string SteamLineProject(const std::string& name, const std::string& method,
                                        const std::string& u) {
        netinv::FreshProject(name + "_build");
        gKompNo.fill(0);
        gKompNo[1] = 2;  // water
        MethodFlash = "Nolv";
        MethodFlashH = "WS97";
        MethodQLoss = method;
        const int32_t l = netinv::GasLine(0.1, 200);
        PipeRec& p = gPipe[l];
        p.Number = "STEAM-1";
        p.XTot[1] = 1;
        p.Tot.Flow.Calc = 1;
        p.PresIn = 1000;
        p.PresOut = 950;
        // Superheated at the feed (TP), and the enthalpies of an earlier flash on the line, from
        // which a balance alone starts its loss.
        p.TempIn = 200;
        p.TempOut = 185;
        p.FTIn = 1;
        p.LFIn = p.LFOut = 0;
        p.HIn = p.HOut = 2815;
        p.Geom.Q.Input.clear();
        p.Geom.UI.Input = u;
        p.Geom.ODF = 0.1143;
        p.Geom.TAmb = 10;
        p.Geom.QInsT = 0;  // bare
        netinv::Feed(l, "1000");
        netinv::Product(l, "950");
        return Save(name);
    }
};

// The first lines of the balance alone on a project that holds no run's results: it takes the
// flows the lines are given.
std::vector<std::string> BalanceOpening() {
    return {"RunLog.", "Check input.", "Initialize variables.",
            "The balance takes the line flows the lines hold: no hydraulics run has solved a case.",
            "Mole and Heat balance (Iter = 1)."};
}

TEST_F(HmbRunTest, SteamLineCondensesOnItsWay) {
    const std::string project = SteamLineProject("steam", "NTU", "");

    const auto run = e2e::RunTool(project, "--mode 2", "hmb_steam");
    EXPECT_EQ(run.exitCode, 0) << run.out;
    EXPECT_NE(run.out.find("Runlog - Flash Results"), std::string::npos) << run.out;
    const auto log = LogLines(e2e::ReadText(run.dir + "/runlog.txt"));
    std::vector<std::string> steps = BalanceOpening();
    steps.push_back("Flash streams.");
    ASSERT_GE(log.size(), steps.size() + 2);
    EXPECT_EQ(std::vector<std::string>(log.begin(), log.begin() + 6), steps);
    EXPECT_EQ(log[6].rfind("HMB Error = ", 0), 0u) << log[6];
    EXPECT_EQ(log[7], "End Of Flash Results.");
    const std::string report = e2e::ReadText(run.dir + "/resultm.rtf");
    EXPECT_EQ(report.rfind("{\\rtf1", 0), 0u);
    EXPECT_TRUE(report.ends_with(" \\par \r\nEnd of file }\r\n"));
    EXPECT_NE(report.find("STEAM-1"), std::string::npos);

    ASSERT_TRUE(e2e::LoadSolved(run, "steam"));
    const PipeRec& s = gPipe[1];
    LineCloses(s);
    EXPECT_GT(s.Geom.Q.Calc, 1e4);  // a bare line at 180 C in 10 C air
    EXPECT_EQ(s.LFIn, 0);
    EXPECT_GT(s.LFOut, 0.01);  // condensate at the outlet
    EXPECT_LT(s.LFOut, 0.5);
    EXPECT_NEAR(s.TempOut, 182.0, 0.5);  // saturation at 1051 kPa
}

// The same steam line in a combined run with a film so good (U 1e5 W/m2/K) that the steam
// condenses and the condensate reaches ambient: Direct must get there as NTU does, not stop
// part way with its own residual tens of kelvin off.
TEST_F(HmbRunTest, CondensingSteamAtHighUSettlesAtAmbientByEitherMethod) {
    double ntuLoss = 0;
    for (const std::string method : {"NTU", "Direct"}) {
        SCOPED_TRACE(method);
        const std::string project = SteamLineProject("steam_u_" + method, method, "100000");
        const auto run = e2e::RunTool(project, "--mode 3", "hmb_steam_u_" + method);
        EXPECT_EQ(run.exitCode, 0) << run.out << e2e::ReadText(run.dir + "/runlog.txt");
        ASSERT_TRUE(e2e::LoadSolved(run, "steam_u_" + method));
        const PipeRec& s = gPipe[1];
        EXPECT_EQ(s.LFOut, 1);
        EXPECT_NEAR(s.TempOut, 10, 0.1);
        if (method == "NTU")
            ntuLoss = s.Geom.Q.Calc;
        else
            EXPECT_NEAR(s.Geom.Q.Calc, ntuLoss, 1e-4 * ntuLoss);
    }
}

// 10 t/h of water at 100 C and 500 kPag through 100 m of 0.1023 m bore, U 10 W/m2/K in 20 C
// air, the line never flashed (stored enthalpies 0). The exponential profile with U on the
// inside area and the heat capacity of IAPWS-IF97 ends at 97.833 C with a loss of 91,300 kJ/h
// (by hand); the balance alone must settle there by either method, not warm the line.
TEST_F(HmbRunTest, BalanceAloneLosesHeatFromTheFlashedLine) {
    for (const std::string method : {"NTU", "Direct"}) {
        SCOPED_TRACE(method);
        WaterProject("hmb_hot_build_" + method, "ANTOINE", "WS97");
        MethodQLoss = method;
        const int32_t l = netinv::LiquidLine(0.1023, 100);
        PipeRec& p = gPipe[l];
        p.Number = "HOT-1";
        p.XTot[1] = 1;
        p.Tot.Flow.Calc = 10;
        p.PresIn = p.PresOut = 500;
        p.TempIn = p.TempOut = 100;
        p.HIn = p.HOut = 0;
        p.Geom.Q.Input.clear();
        p.Geom.UI.Input = "10";
        p.Geom.TAmb = 20;
        netinv::Feed(l, "500");
        netinv::Product(l, "500");
        const std::string project = Save("hot_" + method);

        const auto run = e2e::RunTool(project, "--mode 2", "hmb_hot_" + method);
        EXPECT_EQ(run.exitCode, 0) << run.out << e2e::ReadText(run.dir + "/runlog.txt");
        ASSERT_TRUE(e2e::LoadSolved(run, "hot_" + method));
        const PipeRec& s = gPipe[1];
        LineCloses(s);
        EXPECT_NEAR(s.TempIn, 100, 1e-3);
        EXPECT_NEAR(s.Geom.Q.Calc, 91300, 30);
        EXPECT_NEAR(s.TempOut, 97.833, 0.005);
    }
}

// Water lines losing heat to ambient in a combined run, at flows that give them many transfer
// units, against the exponential profile (U on the inside area) integrated over IF97
// enthalpies by hand (RK4, 2,000 steps). Each method must settle there: the loss never exceeds
// what the stream holds above (or below) ambient, however large U A, and the case converges
// with no flash failed on the way.
TEST_F(HmbRunTest, CombinedRunLossFollowsTheProfileAtAnyTransferUnits) {
    struct Case {
        const char* name;
        double w, id, len, u, tIn, tAmb;
        double tOut;  // reference outlet, C
        double held;  // what the stream holds above ambient, 1000 W (H(tIn) - H(tAmb)), kJ/h
    };
    const Case cases[] = {
        {"0.2 t/h, NTU 1.4", 0.2, 0.0525, 200, 10, 80, 20, 34.4992, 50181},
        {"0.15 t/h, NTU 1.9", 0.15, 0.0525, 200, 10, 80, 20, 29.0287, 37636},
        {"0.1 t/h, NTU 2.8", 0.1, 0.0525, 200, 10, 80, 20, 23.5024, 25091},
        {"4-inch, U 1000", 10, 0.1023, 100, 1000, 100, 20, 25.0317, 3.3499e6},
        {"4-inch, U 1e6", 10, 0.1023, 100, 1e6, 100, 20, 20.0, 3.3499e6},
        {"4-inch, ambient above the fluid", 10, 0.1023, 100, 1000, 20, 80, 76.2223, -2.5091e6},
        {"4-inch, ambient above the fluid, U 1e6", 10, 0.1023, 100, 1e6, 20, 80, 80.0, -2.5091e6},
    };
    for (const Case& c : cases) {
        double ntuOut = 0;
        for (const std::string method : {"NTU", "Direct"}) {
            SCOPED_TRACE(std::string(c.name) + ", " + method);
            const std::string name = "hmb_ntu_" + std::to_string(&c - cases) + "_" + method;
            WaterProject(name + "_build", "ANTOINE", "WS97");
            MethodQLoss = method;
            const int32_t l = netinv::LiquidLine(c.id, c.len);
            PipeRec& p = gPipe[l];
            p.Number = "L1";
            p.XTot[1] = 1;
            p.Tot.Flow.Input = Num(c.w);
            p.Tot.Flow.Calc = c.w;
            p.PresIn = p.PresOut = 500;
            p.TempIn = p.TempOut = c.tIn;
            p.HIn = p.HOut = 0;
            p.Geom.Q.Input.clear();
            p.Geom.UI.Input = Num(c.u);
            p.Geom.TAmb = c.tAmb;
            netinv::Feed(l, "500");
            const int32_t prod = netinv::Product(l, "");
            gProd[prod].Pout.Input.clear();
            const std::string project = Save(name);

            const auto run = e2e::RunTool(project, "--mode 3", name);
            const std::string log = e2e::ReadText(run.dir + "/runlog.txt");
            EXPECT_EQ(run.exitCode, 0) << run.out << log;
            EXPECT_NE(run.out.find(" converged"), std::string::npos) << run.out;
            EXPECT_EQ(log.find("Error!"), std::string::npos) << log;
            ASSERT_TRUE(e2e::LoadSolved(run, name));
            const PipeRec& s = gPipe[1];
            LineCloses(s);
            EXPECT_NEAR(s.TempIn, c.tIn, 1e-3);
            EXPECT_NEAR(s.TempOut, c.tOut, 0.05);
            EXPECT_LE(std::fabs(s.Geom.Q.Calc), std::fabs(c.held) * 1.001);
            EXPECT_GT(s.Geom.Q.Calc * (c.tIn - c.tAmb), 0);
            // The two methods settle within the run's tolerance of each other.
            if (method == "NTU")
                ntuOut = s.TempOut;
            else
                EXPECT_NEAR(s.TempOut, ntuOut, 0.02);
        }
    }
}

// Two water feeds, 10 t/h at 20 C and 5 t/h at 180 C, meet at a junction and leave through one
// line to a product at 1400 kPag, built as a user builds it: lines from the template
// (adiabatic), the feeds' lines holding water, the line to the product no composition at all,
// which the balance carries there. The balance after a hydraulic run (mode 2 on the solved
// project) and the combined run (mode 3) must give that line the IF97 mixture: the
// mass-weighted enthalpy of the feeds' states, and the temperature IF97 gives it at the line's
// outlet pressure.
//
// At the run's own tolerance (0.001) the hydraulic solution leaves the junction's flows apart
// by a few 1e-4 t/h, which the balance is given, not made: it runs clean and mixes to its
// temperature as closely as those flows let it. At 1e-7 the flows balance to the figures
// compared to 1e-3.
TEST_F(HmbRunTest, TwoWaterFeedsMixInTheLineTheBalanceCarriesTo) {
    for (const auto& [tolerance, near, flowNear] :
         {std::tuple{0.001, 0.05, 1e-3}, {1e-7, 1e-3, 1e-6}}) {
        SCOPED_TRACE(tolerance);
        const std::string tag = tolerance < 1e-3 ? "fine" : "default";
        WaterProject("hmb_mix_build_" + tag, "ANTOINE", "WS97");
        soserror = tolerance;
        MaxIter = 100;
        auto feedLine = [](const std::string& n, double t, double w) {
            const int32_t l = AddItem(Kind::Pipe);
            PipeRec& p = gPipe[l];
            p.Number = "L" + n;
            p.XTot[1] = 1;
            p.TempIn = p.TempOut = t;
            p.FTIn = 1;  // TP
            p.Tot.Flow.Input = Num(w);
            gFeed[netinv::Feed(l, "")].Number = "F" + n;
            return l;
        };
        const int32_t l1 = feedLine("1", 20, 10), l2 = feedLine("2", 180, 5);
        const int32_t l3 = AddItem(Kind::Pipe);
        gPipe[l3].Number = "L3";
        const int32_t j = AddItem(Kind::Junc);
        gJunc[j].NozIn[1].Line = l1;
        gJunc[j].NozIn[2].Line = l2;
        gJunc[j].NozOut[1].Line = l3;
        gProd[netinv::Product(l3, "1400")].Number = "P1";
        const std::string project = Save("mix_" + tag);
        ASSERT_EQ(gPipe[l3].XTot, (std::array<double, kMaxComp + 1>{}));

        // The hydraulics first, then the balance alone on what it solved; and the combined run.
        const auto hydraulics = e2e::RunTool(project, "--mode 1", "hmb_mix_1_" + tag);
        ASSERT_EQ(hydraulics.exitCode, 0) << hydraulics.out;
        EXPECT_EQ(hydraulics.err.find("HMB"), std::string::npos) << hydraulics.err;
        const std::string solved = hydraulics.dir + "/mix_" + tag + ".solved.hnx";
        for (const auto& [args, from] : {std::pair{"--mode 2", solved}, {"--mode 3", project}}) {
            SCOPED_TRACE(args);
            const auto run = e2e::RunTool(from, args, "hmb_mix_" + tag + "_" + args[7]);
            const std::string log = e2e::ReadText(run.dir + "/runlog.txt");
            EXPECT_EQ(run.exitCode, 0) << run.out << log << e2e::ReadText(run.dir + "/resultm.rtf");
            EXPECT_EQ(log.find("Error!"), std::string::npos) << log;
            // The question the command line answered is said as done, on a line of its own, and
            // only there: the run log's lines are the run's messages.
            const auto said = LogLines(run.err);
            EXPECT_NE(std::find(said.begin(), said.end(),
                                "HMB overwrites all compositions and properties."),
                      said.end())
                << run.err;
            EXPECT_EQ(run.err.find("Continue ?"), std::string::npos) << run.err;
            EXPECT_EQ(log.find("overwrite"), std::string::npos) << log;
            ASSERT_TRUE(e2e::LoadSolved(run, "mix_" + tag + (args[7] == '2' ? ".solved" : "")));
            const PipeRec &a = gPipe[l1], &b = gPipe[l2], &m = gPipe[l3];
            EXPECT_EQ(m.XTot[1], 1);
            // The feeds' states by IF97 at their lines' inlets; mixed by mass.
            auto mpa = [](double kPag) { return (kPag + Patm) / 1000; };
            const double ha = IF97(293.15, mpa(a.PresIn), 0, kIF97Enthalpy);
            const double hb = IF97(453.15, mpa(b.PresIn), 0, kIF97Enthalpy);
            const double wa = a.Tot.Flow.Calc, wb = b.Tot.Flow.Calc;
            EXPECT_NEAR(m.Tot.Flow.Calc, wa + wb, flowNear);
            const double h = (wa * ha + wb * hb) / (wa + wb);
            // The liquid's temperature at that enthalpy and the line's outlet pressure.
            double lo = 273.16, hi = 473.15;
            for (int k = 0; k < 60; ++k) {
                const double t = (lo + hi) / 2;
                (IF97(t, mpa(m.PresOut), 0, kIF97Enthalpy) < h ? lo : hi) = t;
            }
            // The lines' kinetic energies move the enthalpies by less than 1e-4 kJ/kg.
            EXPECT_NEAR(m.HIn, h, near);
            EXPECT_NEAR(m.HOut, h, near);
            EXPECT_NEAR(m.TempOut, lo - 273.15, near);
            EXPECT_EQ(m.LFOut, 1);
            EXPECT_GT(m.TempOut, 70);  // about a third of the way from 20 C to 180 C
            EXPECT_LT(m.TempOut, 80);
        }
    }
}

// A flash drum of water as a user builds it: the condensate drum of the sound corpus (water at
// 150 C from feed F1 into drum D1 at 100 kPag, steam to P1 by line STM, condensate to P2 by
// CND) with only the feed's line holding a composition. The balance alone carries the drum's
// outlets theirs from its split: the run ends clean with the figures of the drum whose outlet
// lines were filled by hand. With a trace of methane in the feed, which the water and steam
// equations take as water alone, the steam carries the methane away and the balance refuses
// it once carried.
TEST_F(HmbRunTest, DrumOutletsTheSplitFillsRunClean) {
    const std::string base = e2e::ReadText(std::string(NOLV_TEST_DATA) +
                                           "/sound-corpus/n03_condensate_flash_drum_100kPag.hnx");
    auto craft = [&](const std::string& name,
                     const std::vector<std::pair<std::string, std::string>>& edits) {
        std::string text = base;
        for (const auto& [from, to] : edits) {
            const size_t at = text.find(from);
            EXPECT_NE(at, std::string::npos) << from;
            if (at != std::string::npos) text.replace(at, from.size(), to);
        }
        const std::string path = e2e::OutDir(name + "_project") + "/" + name + ".hnx";
        std::ofstream(path, std::ios::binary) << text;
        return path;
    };
    const std::vector<std::pair<std::string, std::string>> emptied = {
        {"\"\\PIPE\",3,\"COMP0\",1,", "\"\\PIPE\",3,\"COMP0\",0,"},
        {"\"\\PIPE\",4,\"COMP0\",1,", "\"\\PIPE\",4,\"COMP0\",0,"}};
    struct Line {
        double tIn, tOut, lfIn, lfOut, water;
    };
    auto outlets = [](const e2e::ToolRun& run, const std::string& name) {
        std::vector<Line> lines;
        EXPECT_TRUE(e2e::LoadSolved(run, name));
        for (int32_t j : {3, 4}) {
            const PipeRec& p = gPipe[j];
            lines.push_back({p.TempIn, p.TempOut, p.LFIn, p.LFOut, p.XTot[1]});
        }
        return lines;
    };

    const auto filled = e2e::RunTool(craft("drum", {}), "--mode 2", "hmb_drum_filled");
    ASSERT_EQ(filled.exitCode, 0) << filled.out;
    const std::vector<Line> want = outlets(filled, "drum");
    const auto empty = e2e::RunTool(craft("drum_empty", emptied), "--mode 2", "hmb_drum_empty");
    const std::string log = e2e::ReadText(empty.dir + "/runlog.txt");
    EXPECT_EQ(empty.exitCode, 0) << empty.out << log;
    EXPECT_EQ(log.find("Error!"), std::string::npos) << log;
    const std::vector<Line> got = outlets(empty, "drum_empty");
    for (size_t k = 0; k < want.size(); ++k) {
        SCOPED_TRACE(k);
        EXPECT_EQ(got[k].water, 1);
        EXPECT_NEAR(got[k].tIn, want[k].tIn, 1e-9);
        EXPECT_NEAR(got[k].tOut, want[k].tOut, 1e-9);
        EXPECT_NEAR(got[k].lfIn, want[k].lfIn, 1e-9);
        EXPECT_NEAR(got[k].lfOut, want[k].lfOut, 1e-9);
    }
    EXPECT_GT(got[0].tIn, 115);  // steam and condensate of the drum at 201 kPa
    EXPECT_LT(got[0].tIn, 125);

    std::vector<std::pair<std::string, std::string>> trace = emptied;
    trace.push_back({"\"\\GEN\",0,\"COMP0\",2,0,", "\"\\GEN\",0,\"COMP0\",2,15,"});  // methane
    trace.push_back({"\"\\PIPE\",1,\"COMP0\",1,0,", "\"\\PIPE\",1,\"COMP0\",0.9995,0.0005,"});
    const auto refused = e2e::RunTool(craft("drum_trace", trace), "--mode 2", "hmb_drum_trace");
    const std::string said = e2e::ReadText(refused.dir + "/runlog.txt");
    EXPECT_EQ(refused.exitCode, 1) << refused.out;
    EXPECT_NE(refused.out.find("Runlog - Mole and Heat balance failed."), std::string::npos)
        << refused.out;
    EXPECT_NE(said.find("\r\nError! Product P1 line STM holds METHANE: the enthalpy method WS97 "
                        "takes water alone.\r\n"),
              std::string::npos)
        << said;
}

// A new project as a user builds it: water at 80 C and 1000 kPag typed on line L1 with its
// flow, 10 t/h, and "Outlet same as Inlet" ticked; valve V1, as it came (Cv 50, open), into
// line L2, left as it came, to product P1. No hydraulics run has solved it, so no line carries flow
// (a typed flow is a specification of the hydraulics) and L1's outlet holds the new project's 10000
// kPag: the balance alone is refused, naming the lines, the typed flow and the outlet, and the run
// is no clean one. After the hydraulics, the balance on the solved project carries the 10 t/h and
// runs clean; so does the combined run.
TEST_F(HmbRunTest, BalanceAloneOnAProjectNoRunSolvedIsRefused) {
    WaterProject("hmb_never_build", "ANTOINE", "WS97");
    const int32_t l1 = AddItem(Kind::Pipe), l2 = AddItem(Kind::Pipe);
    PipeRec& p = gPipe[l1];
    p.Number = "L1";
    p.XTot[1] = 1;
    p.Tot.Flow.Input = "10";
    p.PresIn = 1000;
    p.TempIn = 80;
    gPipe[l2].Number = "L2";
    ASSERT_EQ(p.OutIn, kTrue);  // as a new line comes
    ASSERT_EQ(p.Tot.Flow.Calc, 0);
    const int32_t v = FeedValveProduct(l1, l2);
    const std::string project = Save("never");

    const auto alone = e2e::RunTool(project, "--mode 2", "hmb_never_2");
    EXPECT_EQ(alone.exitCode, 1) << alone.out;
    EXPECT_NE(alone.out.find("Runlog - Problem solution NOT reached."), std::string::npos)
        << alone.out;
    const std::string unsolved =
        ". No hydraulics run has solved a case, and a balance alone takes the flows and "
        "pressures the lines hold.";
    const std::vector<std::string> said = {
        "RunLog.",
        "Check input.",
        "Initialize variables.",
        "Error! No line carries flow: L1, L2" + unsolved,
        "Error! A flow is typed for line L1 (10,000.0 kg/h), which carries none: a typed flow is a "
        "specification of the hydraulics, and only a hydraulics run (Run, or Run Hydraulics and "
        "HMB) takes it into the line.",
        "Error! Outlet pressure never given (\"Outlet same as Inlet\" ticked): L1 (outlet "
        "10,000.0 kPag, inlet 1,000.0 kPag)" +
            unsolved,
        "The balance was not completed: the project is as it was before the run; its inputs are "
        "unchanged (it holds no results).",
    };
    EXPECT_EQ(LogLines(e2e::ReadText(alone.dir + "/runlog.txt")), said);
    EXPECT_FALSE(e2e::fs::exists(alone.dir + "/never.solved.hnx"));

    const auto hydraulics = e2e::RunTool(project, "--mode 1", "hmb_never_1");
    ASSERT_EQ(hydraulics.exitCode, 0)
        << hydraulics.out << e2e::ReadText(hydraulics.dir + "/runlog.txt");
    for (const auto& [args, from, out] :
         {std::tuple{"--mode 2", hydraulics.dir + "/never.solved.hnx", "never.solved"},
          {"--mode 3", project, "never"}}) {
        SCOPED_TRACE(args);
        const auto run = e2e::RunTool(from, args, std::string("hmb_never_") + args[7]);
        EXPECT_EQ(run.exitCode, 0) << run.out << e2e::ReadText(run.dir + "/runlog.txt");
        ASSERT_TRUE(e2e::LoadSolved(run, out));
        EXPECT_NEAR(gPipe[l1].Tot.Flow.Calc, 10, 1e-9);
        EXPECT_NEAR(gPipe[l2].Tot.Flow.Calc, 10, 1e-9);
        EXPECT_NEAR(gPipe[l1].PresOut, gValve[v].Pin.Calc, 1e-6);
        EXPECT_LT(gPipe[l1].PresOut, 1000);  // the line's own drop, not the estimate
    }
}

// A C3/C4 vapour condensing in cold air, built as a user builds it: propane and n-butane (1:1
// by moles) typed on the feed's line alone, 1 t/h at 90 C and 1000 kPag, a split, then 1000 m
// of 0.2046 m bore (U 5 W/m2/K) in 0 C air that the balance carries the composition to. RK4
// over its inside area with a textbook SRK (tests/hmb/reference/heat_loss_reference.py, case
// c3c4: the area of 2000 m of 0.1023 m) ends at 7.8145 C; the line loses under 0.2 kPa, which
// moves that by about 0.001 K (50 kPa move it 0.21 K, case c3c4_fall). The combined run took the
// log-mean loss of the line's ends and ended near 16 C. The balance alone on the hydraulics'
// solution and the combined run, by either method, must land within 0.08 K, with no error on the
// way.
TEST_F(HmbRunTest, CondensingLineEndsWhereItsProfileDoesInEveryMode) {
    for (const std::string method : {"NTU", "Direct"}) {
        SCOPED_TRACE(method);
        const std::string name = "hmb_c3c4_" + method;
        ProjectOf(name + "_build", {17, 18}, "SRK", "SRK");  // propane, n-butane
        MethodQLoss = method;
        const int32_t feedLine = netinv::GasLine(0.2046, 10), line = netinv::GasLine(0.2046, 1000);
        for (const int32_t l : {feedLine, line}) {
            PipeRec& p = gPipe[l];
            p.Number = "L" + std::to_string(l);
            p.PresIn = p.PresOut = 1000;
            p.TempIn = p.TempOut = 90;
            p.Vap.MWIn = p.Vap.MWOut = 51.1;
        }
        PipeRec& f = gPipe[feedLine];
        f.XTot[1] = f.XTot[2] = 0.5;
        f.FTIn = 1;  // TP
        f.Tot.Flow.Input = "1";
        PipeRec& c = gPipe[line];
        c.Geom.Q.Input.clear();
        c.Geom.UI.Input = "5";
        c.Geom.TAmb = 0;
        netinv::Feed(feedLine, "1000");
        const int32_t j = AddItem(Kind::Junc);
        gJunc[j].NozIn[1].Line = feedLine;
        gJunc[j].NozOut[1].Line = line;
        gProd[netinv::Product(line, "")].Pout.Input.clear();
        const std::string project = Save(name);

        const auto hydraulics = e2e::RunTool(project, "--mode 1", name + "_1");
        ASSERT_EQ(hydraulics.exitCode, 0) << hydraulics.out;
        const std::string solved = hydraulics.dir + "/" + name + ".solved.hnx";
        for (const auto& [args, from] : {std::pair{"--mode 2", solved}, {"--mode 3", project}}) {
            SCOPED_TRACE(args);
            const auto run = e2e::RunTool(from, args, name + "_" + args[7]);
            const std::string log = e2e::ReadText(run.dir + "/runlog.txt");
            EXPECT_EQ(run.exitCode, 0) << run.out << log;
            EXPECT_EQ(log.find("Error!"), std::string::npos) << log;
            ASSERT_TRUE(e2e::LoadSolved(run, name + (args[7] == '2' ? ".solved" : "")));
            const PipeRec& p = gPipe[line];
            LineCloses(p);
            EXPECT_EQ(p.XTot[1], 0.5);
            EXPECT_GT(p.PresOut, 999.8);
            EXPECT_EQ(p.LFIn, 0);
            EXPECT_EQ(p.LFOut, 1);
            EXPECT_NEAR(p.TempOut, 7.8145, 0.08);
        }
    }
}

// Water at 80 C and 500 kPag, 1 t/h through 2000 m of bare 0.1 m bore (U 20) in -20 C air:
// the loss takes it to 0 C, where the water and steam equations end. The balance alone
// refused it ("Error! PH flash temperature outside max/min range. Stream L1_Mid", a stream
// the user never made, probed along the line); the combined run ran it. Both run clean, the
// outlet at 0 C, and no message of the run names a stream the user never made (the probe,
// or the line's state at ambient): the warning of the cold air names the line.
TEST_F(HmbRunTest, WaterLineInAirBelowFreezingRunsInEveryMode) {
    const int32_t l = WaterLine("hmb_freeze_build", "L1", "WS97");
    PipeRec& p = gPipe[l];
    p.Geom.ID.Input = "0.1";
    p.Geom.ID.Calc = 0.1;
    p.Geom.Len = 2000;
    p.Geom.Q.Input.clear();
    p.Geom.UI.Input = "20";
    p.Geom.TAmb = -20;
    gProd[netinv::Product(l, "")].Pout.Input.clear();
    const std::string project = Save("freeze");
    for (const std::string mode : {"2", "3"}) {
        SCOPED_TRACE(mode);
        const auto run = e2e::RunTool(project, "--mode " + mode, "hmb_freeze_" + mode);
        const std::string log = e2e::ReadText(run.dir + "/runlog.txt");
        const std::string report = e2e::ReadText(run.dir + "/resultm.rtf");
        EXPECT_EQ(run.exitCode, 0) << run.out << log;
        EXPECT_EQ(log.find("Error!"), std::string::npos) << log;
        for (const std::string& text : {log, report, run.out, run.err}) {
            EXPECT_EQ(text.find("_Mid"), std::string::npos) << text;
            EXPECT_EQ(text.find("_Amb"), std::string::npos) << text;
        }
        EXPECT_NE(log.find("Warning! Line L1 ambient temperature -20.0 C below the water and "
                           "steam equations: taken at 0.0 C."),
                  std::string::npos)
            << log;
        ASSERT_TRUE(e2e::LoadSolved(run, "freeze"));
        EXPECT_GE(gPipe[1].TempOut, 0);
        EXPECT_LT(gPipe[1].TempOut, 0.1);
        EXPECT_EQ(gPipe[1].LFOut, 1);
    }
}

// A feed of one fluid given by its liquid fraction where the fluid has no two phases (carbon
// dioxide above its critical temperature or pressure; water above its critical pressure, where
// the vapour pressure of the K-value method "ANTOINE", extrapolated, would still boil it): the
// feed's flash fails, and nothing downstream may be built on the enthalpy the file happens to
// hold. The balance stops in either mode, the line keeps what it held, and no case says it
// converged.
TEST_F(HmbRunTest, FailedFeedFlashStopsTheBalance) {
    struct Case {
        const char* name;
        int32_t component;  // its number in the component database
        const char *k, *h;
        int flashType;  // 2 PF, 5 TF
        double pres, temp;
    };
    const Case cases[] = {
        {"CO2 TF above the critical temperature", 9, "SRK", "SRK", 5, 500, 40},
        {"CO2 PF above the critical pressure", 9, "SRK", "SRK", 2, 8000, 40},
        {"water PF at 25 MPa", 2, "ANTOINE", "WS97", 2, 24900, 300},
        {"water PF at 40 MPa", 2, "ANTOINE", "IDEAL", 2, 40000, 300},
        {"water TF above the critical temperature", 2, "ANTOINE", "IDEAL", 5, 20000, 400},
    };
    for (const Case& c : cases) {
        for (const int mode : {2, 3}) {
            SCOPED_TRACE(std::string(c.name) + ", mode " + std::to_string(mode));
            const std::string name =
                "hmb_one_fluid_" + std::to_string(&c - cases) + "_" + std::to_string(mode);
            ProjectOf(name + "_build", {c.component}, c.k, c.h);
            const int32_t l = netinv::GasLine(0.1, 100);
            PipeRec& p = gPipe[l];
            p.Number = "ONE-1";
            p.XTot[1] = 1;
            p.Tot.Flow.Input = "1";
            p.Tot.Flow.Calc = 1;
            p.PresIn = p.PresOut = c.pres;
            p.TempIn = p.TempOut = c.temp;
            p.FTIn = c.flashType;
            p.LFIn = p.LFOut = 0.5;
            p.HIn = p.HOut = 0;
            p.Geom.Q.Input = "0";
            netinv::Feed(l, Num(c.pres));
            const int32_t prod = netinv::Product(l, "");
            gProd[prod].Pout.Input.clear();
            const std::string project = Save(name);

            const auto run = e2e::RunTool(project, "--mode " + std::to_string(mode), name);
            const std::string log = e2e::ReadText(run.dir + "/runlog.txt");
            EXPECT_EQ(run.exitCode, 1) << run.out;
            EXPECT_NE(log.find("Error! Stream ONE-1_In flash failed."), std::string::npos) << log;
            EXPECT_EQ(run.out.find(" converged"), std::string::npos) << run.out;
            EXPECT_EQ(run.out.find("solution reached"), std::string::npos) << run.out;
            if (mode == 2) {
                EXPECT_NE(run.out.find("Runlog - Mole and Heat balance failed."), std::string::npos)
                    << run.out;
            } else {
                EXPECT_NE(log.find("Case 1 Error! Mole and Heat balance failed."),
                          std::string::npos)
                    << log;
            }
            // Nothing was solved: no solved project stands for the project.
            EXPECT_FALSE(e2e::fs::exists(run.dir + "/" + name + ".solved.hnx"));
            EXPECT_NE(run.err.find("no case was solved"), std::string::npos) << run.err;

            // The same run in this process leaves the line's stored state as it was.
            const RunHooks saved = gRunHooks;
            InstallHmb();
            const RunSummary here = Hydr_Sim(mode);
            gRunHooks = saved;
            EXPECT_FALSE(here.solved);
            EXPECT_EQ(gPipe[l].HOut, 0);
            EXPECT_EQ(gPipe[l].TempOut, c.temp);
        }
    }
}

// Two balance runs in one process: what a stream is told once in a run (water under an enthalpy
// method other than WS97) the second run, which starts afresh, tells again.
TEST_F(HmbRunTest, EachRunTellsItsStreamsAfresh) {
    const int32_t l = WaterLine("hmb_told_build", "HOT-1", "SRK");
    gPipe[l].Geom.Q.Input = "0";
    netinv::Product(l, "500");
    Komp_Load(gKompNo, gKomp, gKij);
    const RunHooks saved = gRunHooks;
    InstallHmb();
    for (int run = 1; run <= 2; ++run) {
        SCOPED_TRACE(run);
        host_.runLogWindows.clear();
        ASSERT_TRUE(Hydr_Sim(2).started);
        ASSERT_EQ(host_.runLogWindows.size(), 1u);
        const std::string& log = host_.runLogWindows[0].second;
        EXPECT_NE(log.find("Warning! Stream HOT-1_In is mostly water (100.0 % of its moles) and "
                           "the enthalpy method is SRK: its "),
                  std::string::npos)
            << log;
    }
    gRunHooks = saved;
}

// A line told to lose more heat than its water holds: the balance puts its outlet at an
// enthalpy below anything water can be, so the outlet's flash fails in every pass and the end
// keeps its old state. The case must not say it converged on that.
TEST_F(HmbRunTest, CaseWithAFailedStreamFlashDoesNotConverge) {
    const int32_t l = WaterLine("hmb_overloss_build", "L1", "WS97");
    gPipe[l].Geom.Q.Input = "1000000";  // 1000 kJ/kg out of water at 335 kJ/kg
    const int32_t prod = netinv::Product(l, "");
    gProd[prod].Pout.Input.clear();
    const std::string project = Save("overloss");

    const auto run = e2e::RunTool(project, "--mode 3", "hmb_overloss");
    const std::string log = e2e::ReadText(run.dir + "/runlog.txt");
    EXPECT_EQ(run.exitCode, 1) << run.out;
    EXPECT_NE(log.find("Error! Stream L1_Out flash failed."), std::string::npos) << log;
    EXPECT_NE(run.out.find("not converged"), std::string::npos) << run.out;
    EXPECT_EQ(run.out.find("solution reached"), std::string::npos) << run.out;
    EXPECT_NE(log.find("Case 1 Error! Hydraulic solution NOT reached"), std::string::npos) << log;
}

// A new user's cooling-water system with cooler E2's duty of 4000 kW typed into its box of
// GJ/h: the balance heats the 25 t/h through E2 by some 158,600 kJ/kg, and the flashes of the
// lines after it fail pass after pass, the return header's too, where E2's water joins the
// others'. Each failed flash names the cooler and its duty as typed, not the lines alone; the
// case, which cannot converge on them, says once that they follow from that duty in place of
// listing them, and the balance report tells no mole figure of the items whose lines no flash
// gave a molecular weight (no "differ by 100 %" that sends the user to the moles).
TEST_F(HmbRunTest, AFailedFlashNamesTheDutyThatDroveIt) {
    const auto run = e2e::RunTool(
        e2e::CraftedFixture("cooling_water",
                            {{R"("\GEN",0,"MITER")", R"("\GEN",0,"MITER",30)"},
                             {R"("\HX",2,"Q")", R"("\HX",2,"Q","4000000000",0,"kJ/h")"}},
                            "duty_in_kw"),
        "--mode 3", "duty_in_kw");
    EXPECT_EQ(run.exitCode, 1) << run.out;
    const std::string log = e2e::ReadText(run.dir + "/runlog.txt");
    const std::regex heldBack(
        "\r\nCase 1: [0-9]+ messages of its passes \\([0-9]+ of them errors\\) are not listed: "
        "they follow from the duty of Exchanger E2, 4,000\\.0 GJ/h on its flow of [0-9,.]+ "
        "kg/h \\([0-9,.]+ kJ/kg\\), which the flashes after it cannot reach: check the duty "
        "and its unit\\.\r\nCase 1 Error! Hydraulic solution NOT reached");
    EXPECT_TRUE(std::regex_search(log, heldBack)) << log;
    EXPECT_EQ(log.find("was flashed at"), std::string::npos) << log;
    EXPECT_EQ(log.find("Error! Stream"), std::string::npos) << log;
    const std::string report = e2e::ReadText(run.dir + "/resultm.rtf");
    EXPECT_EQ(report.find("Error! HX E2 mole balance differ by"), std::string::npos);
    EXPECT_NE(report.find("Error! HX E2 mole balance not known: Line L13 carries flow but holds "
                          "no molecular weight (no flash of it gave one)"),
              std::string::npos);
    // Typed in GJ/h, nothing fails.
    const auto sound = e2e::RunTool(
        e2e::CraftedFixture("cooling_water", {{R"("\GEN",0,"MITER")", R"("\GEN",0,"MITER",30)"}},
                            "duty_in_gjh"),
        "--mode 3", "duty_in_gjh");
    EXPECT_EQ(sound.exitCode, 0) << sound.out;
    EXPECT_EQ(e2e::ReadText(sound.dir + "/runlog.txt").find("was flashed at"), std::string::npos);
}

// Ammonia gas at 30 C compressed from 500 kPag by 400 kPa (0.75 adiabatic) into 850 kPag, stopped
// after its second pass: the balance of that pass, the run's first, puts the compressor's work
// into the gas, head times g over the adiabatic efficiency per kilogram, at the pressures and
// flows the first pass solved (the update before it found no head: no pressure was solved yet).
// Run to its end the rise is the same rule's at the solution (102.3 kJ/kg).
TEST_F(HmbRunTest, TheFirstBalanceTakesTheCompressorsWorkAtTheFirstSolve) {
    const std::string gen =
        "\"\\GEN\",0,\"MFLASH\",\"Nolv\"\r\n\"\\GEN\",0,\"MFLASHK\",\"SRK\"\r\n"
        "\"\\GEN\",0,\"MFLASHH\",\"SRK\"\r\n\"\\GEN\",0,\"COMP0\",11,0,0,0,0,0,0,0,0,0\r\n";
    auto line = [](int n, const char* name, const char* more) {
        const std::string at = "\"\\PIPE\"," + std::to_string(n) + ",";
        return at + "\"NAME\",\"" + name + "\",\"Pipe\"\r\n" + at +
               "\"COMP0\",1.0,0,0,0,0,0,0,0,0,0\r\n" + at + "\"TEMP\",30,30,30,\"C\"\r\n" + at +
               "\"Q\",\"0\",0,\"kJ/h\"" + more;
    };
    for (const int passes : {2, 50}) {
        const std::string name = "ammonia_compressor_" + std::to_string(passes);
        const auto run = e2e::RunTool(
            e2e::CraftedFixture(
                "compressor_curve",
                {{R"("\GEN",0,"MITER")", gen + R"("\GEN",0,"MITER",)" + std::to_string(passes)},
                 {R"("\PIPE",1,"NAME")", line(1, "L1", "\r\n\"\\PIPE\",1,\"FT\",1,0")},
                 {R"("\PIPE",2,"NAME")", line(2, "L2", "")},
                 {R"("\PROD",1,"PRES")", R"("\PROD",1,"PRES","850",0,"kPag")"},
                 {R"("\COMP",1,"DP")", R"("\COMP",1,"DP","400",0,"kPag")"},
                 {R"("\COMP",1,"CURNP")", R"("\COMP",1,"EFFC","0.75",0)"}},
                name),
            "--mode 3", name);
        SCOPED_TRACE(name);
        EXPECT_EQ(run.exitCode, passes == 2 ? 1 : 0) << run.out;
        ASSERT_TRUE(e2e::LoadSolved(run, name)) << run.out;
        const CompRec& k = gComp[1];
        ASSERT_GT(k.HAct, 1000);
        const double work = k.HAct * 9.80665 / 1000 / k.EffC.Calc;  // kJ/kg
        EXPECT_NEAR(LineAt(2).HIn - LineAt(1).HOut, work, 1e-3 * work);
        if (passes == 50) {
            EXPECT_NEAR(work, 102.3, 0.1);
        }
    }
}

// A refrigeration loop whose first pass sends no vapour from its suction drum: the condenser
// after it has no flow, on which the balance puts none of its duty. The flashes that fail
// after it are not traced to that duty ("on its flow of 0.0 kg/h (0.0 kJ/kg)" sends the user to
// a duty that added nothing) but to a duty on a flow. The loop as filed, stopped at its third
// pass, where the passes still follow from its start with nothing round.
TEST_F(HmbRunTest, AFailedFlashIsNotTracedToADutyOnNoFlow) {
    const auto run =
        e2e::RunTool(e2e::CraftedFixture("../repro/ammonia_refrigeration_loop",
                                         {{R"("\GEN",0,"MITER")", R"("\GEN",0,"MITER",3)"}},
                                         "loop_three_passes"),
                     "--mode 3", "duty_on_no_flow");
    EXPECT_NE(run.exitCode, 0);
    const std::string log = e2e::ReadText(run.dir + "/runlog.txt");
    EXPECT_NE(log.find("are not listed: they follow from the duty of Exchanger"), std::string::npos)
        << log;
    EXPECT_EQ(log.find("on its flow of 0.0 kg/h"), std::string::npos) << log;
}

// Feed F1 of propane, n-butane and n-hexane into drum D1; vapour to P1, liquid to P2.
struct Separator {
    int32_t feed, vap, liq, drum;
};

Separator BuildSeparator() {
    gKompNo.fill(0);
    gKompNo[1] = 17;  // propane
    gKompNo[2] = 18;  // n-butane
    gKompNo[3] = 23;  // n-hexane
    MethodFlash = "Nolv";
    MethodFlashK = "SRK";
    MethodFlashH = "SRK";
    MethodQLoss = "NTU";
    Separator s{};
    auto line = [](double w, double p, double t, double lf) {
        const int32_t l = netinv::TwoPhaseLine(0.1, 30, 0);
        PipeRec& r = gPipe[l];
        r.Tot.Flow.Calc = w;
        r.PresIn = r.PresOut = p;
        r.TempIn = r.TempOut = t;
        r.LFIn = r.LFOut = lf;
        r.Geom.Q.Input = "0";
        r.XTot[1] = 0.4;
        r.XTot[2] = 0.3;
        r.XTot[3] = 0.3;
        return l;
    };
    s.feed = line(10, 600, 60, 0.7);
    gPipe[s.feed].FTIn = 1;
    s.vap = line(2.5, 500, 60, 0);
    s.liq = line(7.5, 500, 60, 1);
    netinv::Feed(s.feed, "600");
    s.drum = AddItem(Kind::Vessel);
    VesselRec& v = gVessel[s.drum];
    v.Number = "D1";
    v.Pres.Input.clear();
    v.Pres.Calc = 500;
    v.LevH.Level.Input = "0";
    v.LevM.Level.Input = "0";
    v.LevL.Level.Input = "0";
    v.WSpec = -1;
    v.VF.Calc = 0.25;
    v.LLF.Calc = 0.75;
    v.HLF.Calc = 0;
    v.NozIn[1].Line = s.feed;
    v.NozOut[1].Line = s.vap;
    v.NozOut[2].Line = s.liq;
    v.NozOut[1].RelElev = 3;
    netinv::Product(s.vap, "450");
    const int32_t p2 = netinv::Product(s.liq, "");
    gProd[p2].Pout.Input.clear();
    return s;
}

TEST_F(HmbRunTest, SeparatorBalanceOnly) {
    netinv::FreshProject("hmb_sep2_build");
    const Separator sep = BuildSeparator();
    const std::string project = Save("separator");
    const auto run = e2e::RunTool(project, "--mode 2", "hmb_sep2");
    // The balance alone keeps the drawn outlet flows: where the drum's flash splits the feed
    // otherwise, the report's closure errors fail the run.
    EXPECT_NE(run.out.find("Runlog - Flash Results"), std::string::npos) << run.out;
    const bool closes = e2e::ReadText(run.dir + "/resultm.rtf").find("Error!") == std::string::npos;
    EXPECT_EQ(run.exitCode, closes ? 0 : 1) << run.out;
    const auto log = LogLines(e2e::ReadText(run.dir + "/runlog.txt"));
    std::vector<std::string> steps = BalanceOpening();
    for (const char* s : {"Flash vessels.", "Mole and Heat balance (Iter = 2).", "Flash streams."})
        steps.push_back(s);
    ASSERT_GE(log.size(), steps.size());
    EXPECT_EQ(std::vector<std::string>(log.begin(), log.begin() + 8), steps)
        << e2e::ReadText(run.dir + "/runlog.txt");

    ASSERT_TRUE(e2e::LoadSolved(run, "separator"));
    for (int32_t j = 1; j <= nPipe; ++j) LineCloses(gPipe[j]);
    const VesselRec& v = gVessel[sep.drum];
    EXPECT_GT(v.VF.Calc, 0.01);
    EXPECT_LT(v.VF.Calc, 0.99);
    EXPECT_NEAR(v.VF.Calc + v.LLF.Calc, 1, 1e-9);
    // The vapour is lighter than the feed and the liquid heavier.
    EXPECT_GT(gPipe[sep.vap].XTot[1], 0.4);
    EXPECT_LT(gPipe[sep.liq].XTot[1], 0.4);
    EXPECT_GT(gPipe[sep.liq].XTot[3], 0.3);
}

// A file made with a longer component list gives fractions to components 31 to 50, which no
// stream holds: the load says so, and the balance is refused as any run of a project that is
// not what its file says, the line named in the run log.
TEST_F(HmbRunTest, CompositionsBeyondWhatAStreamHoldsRefuseTheBalance) {
    netinv::FreshProject("hmb_sep_beyond_build");
    BuildSeparator();
    std::string text = e2e::ReadText(Save("separator"));
    const std::string comp0 = "\r\n\"\\PIPE\",1,\"COMP0\",";
    const size_t at = text.find(comp0);
    ASSERT_NE(at, std::string::npos);
    const size_t end = text.find("\r\n", at + 2);
    text.insert(end,
                "\r\n\"\\PIPE\",1,\"COMP3\",0,0,0,0,0,0,0,0,0,0"
                "\r\n\"\\PIPE\",1,\"COMP4\",0,0,0,0.001,0,0,0,0,0,0");
    const std::string project = e2e::OutDir("beyond_project") + "/separator.hnx";
    std::ofstream(project, std::ios::binary) << text;

    const auto run = e2e::RunTool(project, "--mode 2", "hmb_beyond");
    EXPECT_EQ(run.exitCode, 1) << run.out;
    EXPECT_NE(run.out.find("1 project lines ignored."), std::string::npos) << run.out;
    const std::string fault = " ignored : \\PIPE " + gPipe[1].Number +
                              " COMP4 names components beyond the 30 a stream holds: their "
                              "fractions were dropped (1 composition line of the file).";
    EXPECT_NE(e2e::ReadText(run.dir + "/runlog.txt").find(fault), std::string::npos)
        << e2e::ReadText(run.dir + "/runlog.txt");
    EXPECT_NE(e2e::ReadText(run.dir + ".stderr").find(fault), std::string::npos)
        << e2e::ReadText(run.dir + ".stderr");
    EXPECT_EQ(e2e::ReadText(run.dir + ".stderr").find("not recognized"), std::string::npos);
}

TEST_F(HmbRunTest, SeparatorWithHydraulicsClosesItsBalances) {
    netinv::PrepareRun("hmb_sep3_build", {});
    // Single-precision records hold the passes near 1e-9: ask for what the run can reach.
    soserror = 1e-8;
    const Separator sep = BuildSeparator();
    const std::string project = Save("separator");
    const auto run = e2e::RunTool(project, "--mode 3", "hmb_sep3");
    EXPECT_EQ(run.exitCode, 0) << run.out << e2e::ReadText(run.dir + "/runlog.txt");
    EXPECT_NE(run.out.find("converged"), std::string::npos) << run.out;
    // The first pass solves the hydraulics alone; every later pass balances first.
    std::vector<std::string> passes;
    for (const std::string& l : LogLines(e2e::ReadText(run.dir + "/runlog.txt")))
        if (l.rfind("Case 1 Iter = ", 0) == 0)
            passes.push_back(l.substr(0, l.find(',') + 2) + l.substr(l.find(',') + 2, 5));
    ASSERT_GE(passes.size(), 5u);
    EXPECT_EQ(passes[0], "Case 1 Iter = 1, Avg e");
    for (size_t i = 1; i + 1 < passes.size(); i += 2) {
        const std::string n = std::to_string(i / 2 + 2);
        EXPECT_EQ(passes[i], "Case 1 Iter = " + n + ", Mole ");
        EXPECT_EQ(passes[i + 1], "Case 1 Iter = " + n + ", Avg e");
    }
    const std::string report = e2e::ReadText(run.dir + "/resultm.rtf");
    EXPECT_NE(report.find("CASE 1 "), std::string::npos);
    EXPECT_TRUE(report.ends_with("End of file }\r\n"));
    // The report's closure of the converged drum.
    EXPECT_NE(report.find(" \\par Vessel D1 mole balance differ by (%) = 0.0\r\n"),
              std::string::npos);
    EXPECT_NE(report.find(" \\par Vessel D1 heat balance differ by (GJ/h) = 0.0\r\n"),
              std::string::npos);
    EXPECT_EQ(report.find("Error! Vessel"), std::string::npos);

    ASSERT_TRUE(e2e::LoadSolved(run, "separator"));
    for (int32_t j = 1; j <= nPipe; ++j) LineCloses(gPipe[j]);
    // The drum: moles of every component and energy in = out.
    Komp_Load(gKompNo, gKomp, gKij);
    const PipeRec &f = gPipe[sep.feed], &v = gPipe[sep.vap], &l = gPipe[sep.liq];
    const double wf = f.Tot.Flow.Calc, wv = v.Tot.Flow.Calc, wl = l.Tot.Flow.Calc;
    EXPECT_NEAR(wv + wl, wf, 1e-6 * wf);
    auto mw = [](const PipeRec& p) {
        double m = 0;
        for (int k = 1; k <= 3; ++k) m += p.XTot[k] * gKomp[k].MW;
        return m;
    };
    for (int k = 1; k <= 3; ++k) {
        const double in = f.XTot[k] * wf / mw(f);
        const double out = v.XTot[k] * wv / mw(v) + l.XTot[k] * wl / mw(l);
        EXPECT_NEAR(out, in, 1e-6 * in) << k;
    }
    const double ein = wf * (f.HOut + f.KEOut),
                 eout = wv * (v.HIn + v.KEIn) + wl * (l.HIn + l.KEIn);
    EXPECT_NEAR(eout, ein, 1e-6 * std::fabs(ein) + 1e-6);
}

// A solved separator edited by hand: its vapour line L2 raised 5 % after the solve, so drum D1
// misses its moles by 1.9892 % and its heat by 133,315 kJ/h (with the shipped interaction
// coefficients of its components). Nothing the project holds widens the
// closure past that: L2's last step set to 3 % of its flow, 1000, 1E+300 or "5" t/h (each more
// than the convergence test admits, which the run says, naming the line) or 0 (no step kept,
// which takes what that test admits), or the passes' damping
// set to 1E-6 after the solve, and the balance alone still fails on the drum. A step below 0, or
// a word in its place, is refused with the project, naming the line. The project as solved runs
// clean.
TEST_F(HmbRunTest, AHandEditedSolvedProjectCannotWidenItsClosure) {
    const auto solve = e2e::RunTool(e2e::Fixture("separator_balance"), "--mode 3", "edited_3");
    ASSERT_EQ(solve.exitCode, 0) << solve.out;
    const std::string solved = e2e::ReadText(solve.dir + "/separator_balance.solved.hnx");
    // The solved project with the line starting `start` replaced by `line`.
    auto edited = [&](std::string text, const std::string& start, const std::string& line) {
        const size_t at = text.find("\n" + start);
        EXPECT_NE(at, std::string::npos) << start;
        text.replace(at + 1, text.find("\r\n", at + 1) - at - 1, line);
        return text;
    };
    const std::string flow = "\"\\PIPE\",2,\"TFLOW\",\"\",";
    const size_t at = solved.find(flow);
    ASSERT_NE(at, std::string::npos);
    const double w = std::stod(solved.substr(at + flow.size()));
    const std::string raised = edited(solved, flow, flow + Num(1.05 * w) + ",\"t/h\"");
    const std::string step = "\"\\PIPE\",2,\"FSTEP\",";
    ASSERT_NE(solved.find(step), std::string::npos);
    struct Case {
        const char* name;
        std::string project;
        bool stepSaid;  // the run says L2's step is more than the convergence test admits
    };
    const Case cases[] = {
        {"steps as solved", raised, false},
        {"step 3 % of the flow", edited(raised, step, step + Num(0.03 * w) + ",\"t/h\""), true},
        {"step 1000", edited(raised, step, step + "1000,\"t/h\""), true},
        {"step 1E+300", edited(raised, step, step + "1E+300,\"t/h\""), true},
        {"step \"5\"", edited(raised, step, step + "\"5\",\"t/h\""), true},
        {"step 0", edited(raised, step, step + "0,\"t/h\""), false},
        {"damping 1E-6", edited(raised, "\"\\GEN\",0,\"MHDAMP\",", "\"\\GEN\",0,\"MHDAMP\",1E-6"),
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string path = e2e::OutDir("edited_project") + "/edited.hnx";
        std::ofstream(path, std::ios::binary) << c.project;
        const auto run = e2e::RunTool(path, "--mode 2", "edited_2");
        const std::string log = e2e::ReadText(run.dir + "/runlog.txt");
        EXPECT_EQ(run.exitCode, 1) << run.out;
        const std::string report = e2e::ReadText(run.dir + "/resultm.rtf");
        EXPECT_NE(report.find(" \\par Error! Vessel D1 mole balance differ by (%) = 1.98"),
                  std::string::npos)
            << report.substr(std::min(report.rfind("HMB WARNINGS"), report.size()));
        EXPECT_EQ(log.find("Warning! Line L2: its last flow step kept with the project (") !=
                      std::string::npos,
                  c.stepSaid)
            << log;
    }

    // A step below 0 is no step a solve leaves: it is taken as none kept, which the balance
    // bounds as it bounds a project saved without steps, and every run says so and goes on.
    // A word where the step stands is a line the reader passes over: the run is refused.
    const struct {
        const char* value;
        const char* said;
        int exitCode;
    } edits[] = {
        {"-0.5",
         "\\PIPE L2 : its last flow step (FSTEP -0.5 t/h) is outside its domain, 0 t/h or "
         "above: taken as none kept (0 t/h).",
         0},
        {"abc", "ignored : \\PIPE 2 (L2) FSTEP holds a word that is no number. Input = abc", 1},
    };
    for (const auto& c : edits) {
        SCOPED_TRACE(c.value);
        const std::string path = e2e::OutDir("edited_refused") + "/refused.hnx";
        std::ofstream(path, std::ios::binary) << edited(solved, step, step + c.value + ",\"t/h\"");
        const auto run = e2e::RunTool(path, "--mode 2", "edited_refused_2");
        EXPECT_EQ(run.exitCode, c.exitCode) << run.out;
        const std::string log = e2e::ReadText(run.dir + "/runlog.txt");
        EXPECT_NE(log.find(c.said), std::string::npos) << log;
        if (c.exitCode == 0) {
            EXPECT_NE(log.find(std::string("Warning! ") + path + ": " + c.said), std::string::npos)
                << log;
        }
    }

    const std::string clean = e2e::OutDir("edited_clean") + "/clean.hnx";
    std::ofstream(clean, std::ios::binary) << solved;
    const auto asSolved = e2e::RunTool(clean, "--mode 2", "edited_clean_2");
    EXPECT_EQ(asSolved.exitCode, 0) << asSolved.out;
}

// A project solved and saved before the last steps of a solve were kept with its flows holds
// RESCASE and no FSTEP: a balance alone on it closes as it did, each line allowed what the
// convergence test admits of a step. A steam header split three ways (hydraulics alone) and
// a steam drum (a combined run at 0.01), each solved by the tool and its step lines taken out,
// balance clean; without that bound their closures failed on misses of 460 and 9 ppm.
TEST_F(HmbRunTest, ASolvedProjectSavedBeforeStepsWereKeptBalancesAsItDid) {
    const std::pair<const char*, const char*> solves[] = {{"steam_header_split", "--mode 1"},
                                                          {"steam_drum", "--mode 3"}};
    for (const auto& [fixture, mode] : solves) {
        SCOPED_TRACE(fixture);
        const std::string name = std::string("old_") + fixture;
        const auto solve = e2e::RunTool(std::string(NOLV_TEST_DATA) + "/hmb/" + fixture + ".hnx",
                                        mode, name + "_solve");
        ASSERT_EQ(solve.exitCode, 0) << solve.out;
        std::istringstream solved(e2e::ReadText(solve.dir + "/" + fixture + ".solved.hnx"));
        std::string old;
        for (std::string line; std::getline(solved, line);)
            if (line.find("\"FSTEP\"") == std::string::npos) old += line + "\n";
        ASSERT_NE(old.find("\"RESCASE\",1,"), std::string::npos);
        const std::string path = e2e::OutDir(name) + "/" + name + ".hnx";
        std::ofstream(path, std::ios::binary) << old;
        const auto alone = e2e::RunTool(path, "--mode 2", name + "_2");
        EXPECT_EQ(alone.exitCode, 0) << alone.out;
        const std::string report = e2e::ReadText(alone.dir + "/resultm.rtf");
        EXPECT_EQ(report.find("Error!"), std::string::npos)
            << report.substr(std::min(report.rfind("HMB WARNINGS"), report.size()));
    }
}

// The sizes of bench_hmb's light hydrocarbon grids run here. The larger takes 7 s under the
// address sanitizer (2 s without, each a whole run of the tool), where the smaller runs the same
// code.
#if defined(__SANITIZE_ADDRESS__)
constexpr std::array<int, 1> kHcGrids{20};
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
constexpr std::array<int, 1> kHcGrids{20};
#else
constexpr std::array<int, 2> kHcGrids{20, 42};
#endif
#else
constexpr std::array<int, 2> kHcGrids{20, 42};
#endif

// bench_hmb's grids of a light hydrocarbon liquid (Mode3Grid: 20 x 20 and 42 x 42 junctions,
// 862 and 3,887 lines), built as the benchmark builds them and run by the tool in a combined
// run. More than half their junctions have an inlet line that runs backwards (1,122 of the
// 1,764 of the larger), which the closures measure on what flows through them: each grid
// converges and closes, exit 0 with no error line. (On the signed sum over its inlets one
// junction of the larger failed its mole closure.)
TEST_F(HmbRunTest, LightHydrocarbonGridsConvergeAndClose) {
    const std::string lib = gDirLib, data = gDirData;
    for (const int n : kHcGrids) {
        SCOPED_TRACE(n);
        const std::string name = "hc_grid" + std::to_string(n);
        bench::BuildHcGrid(n, std::string(NOLV_APP_DIR) + "/Lib/");
        const auto run = e2e::RunTool(Save(name), "--mode 3", name + "_3");
        EXPECT_EQ(run.exitCode, 0) << run.out;
        EXPECT_NE(run.out.find("Case 1: "), std::string::npos) << run.out;
        EXPECT_NE(run.out.find(", converged"), std::string::npos) << run.out;
        EXPECT_NE(run.out.find("Run log: 0 error lines"), std::string::npos) << run.out;
        EXPECT_NE(run.out.find("Reports: 0 error lines"), std::string::npos) << run.out;
    }
    NewProject();
    gDirLib = lib;
    gDirData = data;
}

// A network whose only feed is given 0 t/h: the hydraulics solve it (every line still), but
// there is nothing to balance, in a combined run (each pass skips the balance, and the report
// says why, failing the run) and in a balance alone on the solved project (refused), as on a
// project no run has solved.
TEST_F(HmbRunTest, AFeedOfNothingHasNoBalanceInAnyMode) {
    WaterProject("hmb_nothing_build", "ANTOINE", "WS97");
    const int32_t l1 = AddItem(Kind::Pipe), l2 = AddItem(Kind::Pipe);
    for (const int32_t j : {l1, l2}) {
        PipeRec& p = gPipe[j];
        p.Number = "L" + std::to_string(j);
        p.XTot[1] = 1;
        p.PresIn = p.PresOut = 1000;
        p.TempIn = p.TempOut = 80;
        p.OutIn = 0;
    }
    gPipe[l1].Tot.Flow.Input = "0";
    FeedValveProduct(l1, l2);
    const std::string project = Save("nothing");
    const std::string none = "No line carries flow in case 1: L1, L2. There is no flow to balance.";

    const auto combined = e2e::RunTool(project, "--mode 3", "hmb_nothing_3");
    EXPECT_EQ(combined.exitCode, 1) << combined.out;
    const std::string report = e2e::ReadText(combined.dir + "/resultm.rtf");
    EXPECT_NE(report.find(" \\par Error! The balance did not run on these flows: " + none),
              std::string::npos)
        << report;

    const auto hydraulics = e2e::RunTool(project, "--mode 1", "hmb_nothing_1");
    ASSERT_EQ(hydraulics.exitCode, 0) << hydraulics.out;
    const auto alone =
        e2e::RunTool(hydraulics.dir + "/nothing.solved.hnx", "--mode 2", "hmb_nothing_2");
    EXPECT_EQ(alone.exitCode, 1) << alone.out;
    EXPECT_NE(e2e::ReadText(alone.dir + "/runlog.txt").find("Error! " + none), std::string::npos);
}

// Water heated on its way from feed F1 to product P1 in two cases, the feed given nothing in
// one of them (2;0 or 0;2 t/h): that case stands still. The hydraulics say so in an Info; the
// balance, which has nothing to carry there, says it in an Info too, balances the other case,
// and the run ends clean in a combined run and in a balance alone on either solved project
// (where the still case was solved last too). A project of one case that stands still has
// nothing balanced at all, and is refused (AFeedOfNothingHasNoBalanceInAnyMode).
TEST_F(HmbRunTest, ACaseInWhichNothingFlowsStandsStillBesideTheOthers) {
    for (const char* flows : {"2;0", "0;2"}) {
        SCOPED_TRACE(flows);
        const int32_t still = std::string(flows) == "2;0" ? 2 : 1;
        const std::string name = std::string("still_") + (still == 2 ? "2" : "1");
        const std::string project =
            e2e::CraftedFixture("heater_two_cases",
                                {{R"("\PIPE",1,"TFLOW")",
                                  std::string(R"("\PIPE",1,"TFLOW",")") + flows + R"(",2,"t/h")"}},
                                name);
        const std::string info = "Info ! No line carries flow in case " + std::to_string(still) +
                                 ": the network stands still. There is no flow to balance.";
        const auto combined = e2e::RunTool(project, "--mode 3", name + "_3");
        EXPECT_EQ(combined.exitCode, 0) << combined.out;
        const std::string log = e2e::ReadText(combined.dir + "/runlog.txt");
        EXPECT_NE(log.find("Case " + std::to_string(still) + " Skip HWB. " + info),
                  std::string::npos)
            << log;
        const std::string report = e2e::ReadText(combined.dir + "/resultm.rtf");
        EXPECT_NE(report.find(" \\par " + info + " No line values are shown."), std::string::npos);
        EXPECT_EQ(report.find("Error!"), std::string::npos);

        const auto hydraulics = e2e::RunTool(project, "--mode 1", name + "_1");
        ASSERT_EQ(hydraulics.exitCode, 0) << hydraulics.out;
        for (const auto* solved : {&combined, &hydraulics}) {
            const auto alone =
                e2e::RunTool(solved->dir + "/" + name + ".solved.hnx", "--mode 2", name + "_2");
            EXPECT_EQ(alone.exitCode, 0) << alone.out;
            // The last case solved is the one the balance alone takes.
            EXPECT_EQ(e2e::ReadText(alone.dir + "/runlog.txt").find(info) != std::string::npos,
                      still == 2);
        }
    }
}

// Water fed as steam at its dew point, its feed line typed by its pressure and liquid fraction
// alone (a PF flash at a liquid fraction of 0), into a heater: the balance gives the line its
// properties from the second pass on, and the first pass met it without a density ("Error! Zero
// density or ID in pipe dP function. (Line CW) (in pass 1)", an error line in a clean run). A
// flash of its ends as typed now gives the first pass its density.
TEST_F(HmbRunTest, AFeedLineTypedByItsPhaseAloneGivesTheFirstPassItsDensity) {
    const std::string project =
        e2e::CraftedFixture("heater_two_cases",
                            {{R"("\PIPE",1,"FT")", R"("\PIPE",1,"FT",2,0)"},
                             {R"("\PIPE",1,"LF")", R"("\PIPE",1,"LF",0,0,0)"},
                             {R"("\PIPE",1,"VAPMW")", R"("\PIPE",1,"VAPMW",0,0,0)"},
                             {R"("\PIPE",1,"VAPZ")", R"("\PIPE",1,"VAPZ",0,0,0)"},
                             {R"("\PIPE",1,"TFLOW")", R"("\PIPE",1,"TFLOW","2;1",2,"t/h")"},
                             {R"("\HX",1,"Q")", R"("\HX",1,"Q","100000",0,"kJ/h")"}},
                            "steam_feed_typed_by_phase");
    const auto run = e2e::RunTool(project, "--mode 3", "steam_feed_typed_by_phase");
    EXPECT_EQ(run.exitCode, 0) << run.out;
    EXPECT_NE(run.out.find("Run log: 0 error lines"), std::string::npos)
        << run.out << e2e::ReadText(run.dir + "/runlog.txt");
}

// Propane and n-butane (4:6) at 40 C into drum D1, whose vapour line V1 to drum D2 carries
// nothing (the feed is all liquid at D1's pressure) and whose liquid lets down through valve
// CV1 into flash drum D3, in a combined run. D2 receives nothing: it holds, its outlets V2 and
// L2 carry nothing, and its pressure is that of product P2 its vapour line leads to. Flashing
// afresh from pass to pass what V1 holds (the vapour D1 lacks, on the edge of forming), it left
// the average error at 80 for every pass to the 50th, its pressure moving pass after pass.
TEST_F(HmbRunTest, ADrumThatReceivesNothingHolds) {
    const auto run = e2e::RunTool(e2e::Fixture("idle_second_drum"), "--mode 3", "idle_drum_3");
    ASSERT_EQ(run.exitCode, 0) << run.out << e2e::ReadText(run.dir + "/runlog.txt");
    ASSERT_TRUE(e2e::LoadSolved(run, "idle_second_drum"));
    EXPECT_EQ(gPipe[2].Tot.Flow.Calc, 0);  // V1
    EXPECT_EQ(gPipe[5].Tot.Flow.Calc, 0);  // V2
    EXPECT_EQ(gPipe[6].Tot.Flow.Calc, 0);  // L2
    EXPECT_NEAR(gVessel[2].Pres.Calc, gProd[1].Pout.Calc + (gPipe[5].PresIn - gPipe[5].PresOut),
                1e-9);
    EXPECT_NEAR(gPipe[8].Tot.Flow.Calc + gPipe[7].Tot.Flow.Calc, 10, 1e-6);

    const auto alone =
        e2e::RunTool(run.dir + "/idle_second_drum.solved.hnx", "--mode 2", "idle_drum_2");
    EXPECT_EQ(alone.exitCode, 0) << alone.out << e2e::ReadText(alone.dir + "/runlog.txt");
}

// ---- Edges of composition space ----
// Projects made as a user makes them from projects of the third sound corpus: lines of one
// component fed two-phase, receiver drums of propane with a trace of n-butane, a liquid valve
// whose inlet liquid has no bubble point, and a feed typed at a bubble point that does not exist.
// Saturation temperatures come from tests/thermo/reference/flash_edge_reference.py (an own SRK
// with the program's constants, and the vapour pressure correlations by hand).

// A project of the third sound corpus with some of its lines replaced: each pair replaces the
// line that starts with its first text by its second. The path of the new project.
std::string FromCorpus(const std::string& file,
                       const std::vector<std::pair<std::string, std::string>>& lines,
                       const std::string& name) {
    std::string text = e2e::ReadText(std::string(NOLV_TEST_DATA) + "/sound-corpus-3/" + file);
    for (const auto& [start, line] : lines) {
        const size_t at = text.find("\n" + start);
        EXPECT_NE(at, std::string::npos) << start;
        if (at == std::string::npos) continue;
        const size_t end = text.find('\n', at + 1);
        size_t cut = end == std::string::npos ? text.size() : end;
        if (cut > at + 1 && text[cut - 1] == '\r') --cut;
        text.replace(at + 1, cut - at - 1, line);
    }
    const std::string path = e2e::OutDir("edge_" + name) + "/" + name + ".hnx";
    std::ofstream(path, std::ios::binary) << text;
    return path;
}

// The component list and the composition rows of a project of two components.
std::vector<std::pair<std::string, std::string>> TwoComponents(int a, int b, double za, int line) {
    return {{"\"\\GEN\",0,\"COMP0\",", "\"\\GEN\",0,\"COMP0\"," + std::to_string(a) + "," +
                                           std::to_string(b) + ",0,0,0,0,0,0,0,0"},
            {"\"\\PIPE\"," + std::to_string(line) + ",\"COMP0\",",
             "\"\\PIPE\"," + std::to_string(line) + ",\"COMP0\"," + Num(za) + "," + Num(1 - za) +
                 ",0,0,0,0,0,0,0,0"}};
}

// 100 m lines of propane, ammonia or carbon dioxide alone fed at a liquid fraction of 0.5 (PF) at
// 500 and 1500 kPag, under SRK and under Raoult's law: the balance alone and the combined run
// ended exit 1 ("Line L1 heat balance differ by (kJ/h) = 11.7", or the passes not converged), the
// PF search stopping 1 to 3 mK off the saturation line wherever its start left it. Each runs
// clean now; in the balance alone both ends lie on the saturation line of the line's pressure,
// its liquid fraction 0.5 at both (no loss, no fall of pressure).
TEST_F(HmbRunTest, LinesOfOneComponentFedTwoPhaseRunClean) {
    struct Case {
        const char* comp;
        int number;  // in the component database
        const char* k;
        double pG, tSat;  // kPag, K (flash_edge_reference.py, at pG + 101.325 kPaa)
    };
    const Case cases[] = {
        {"propane", 17, "SRK", 500, 280.9226483358239},
        {"propane", 17, "ANTOINE", 500, 281.11224491584596},
        {"propane", 17, "SRK", 1500, 319.44417624480604},
        {"propane", 17, "ANTOINE", 1500, 320.019682411931},
        {"ammonia", 11, "SRK", 500, 282.56501466445735},
        {"ammonia", 11, "ANTOINE", 500, 282.57735335429345},
        {"ammonia", 11, "SRK", 1500, 313.8144213747537},
        {"ammonia", 11, "ANTOINE", 1500, 314.33424353421583},
        {"co2", 9, "SRK", 500, 220.05353942821017},
        {"co2", 9, "ANTOINE", 500, 220.03106374637807},
        {"co2", 9, "SRK", 1500, 246.4852292925221},
        {"co2", 9, "ANTOINE", 1500, 246.55453309158347},
    };
    for (const Case& c : cases) {
        const std::string name = std::string(c.comp) + "_" + c.k + "_" + Num(c.pG);
        SCOPED_TRACE(name);
        auto lines = TwoComponents(c.number, 0, 1, 1);
        lines.push_back(
            {"\"\\GEN\",0,\"MFLASHK\",", "\"\\GEN\",0,\"MFLASHK\",\"" + std::string(c.k) + "\""});
        lines.push_back({"\"\\PIPE\",1,\"PRES\",", "\"\\PIPE\",1,\"PRES\"," + Num(c.pG) + "," +
                                                       Num(c.pG) + "," + Num(c.pG) + ",\"kPag\""});
        lines.push_back({"\"\\PROD\",1,\"PRES\",",
                         "\"\\PROD\",1,\"PRES\",\"" + Num(c.pG - 20) + "\",0,\"kPag\""});
        const std::string project = FromCorpus(
            "p10_propane0.9991_butane_wet_line_PF_LF0.5_500kPag_srk_mode3.hnx", lines, name);
        for (const int mode : {2, 3}) {
            SCOPED_TRACE(mode);
            const auto run = e2e::RunTool(project, "--mode " + std::to_string(mode),
                                          name + "_" + std::to_string(mode));
            const std::string log = e2e::ReadText(run.dir + "/runlog.txt");
            EXPECT_EQ(run.exitCode, 0) << run.out << log;
            EXPECT_EQ(log.find("Error!"), std::string::npos) << log;
            EXPECT_EQ(e2e::ReadText(run.dir + "/resultm.rtf").find("Error!"), std::string::npos);
            ASSERT_TRUE(e2e::LoadSolved(run, name));
            const PipeRec& p = gPipe[1];
            EXPECT_EQ(p.LFIn, 0.5);
            if (mode == 2) {
                EXPECT_NEAR(p.TempIn + 273.15, c.tSat, 1e-8);
                EXPECT_NEAR(p.TempOut + 273.15, c.tSat, 1e-8);
                EXPECT_NEAR(p.LFOut, 0.5, 1e-9);
                EXPECT_NEAR(p.HOut, p.HIn, 1e-9 * std::max(1.0, std::fabs(p.HIn)));
            }
        }
    }
}

// Receiver drums fed 5 t/h of propane with a trace of n-butane (0.1 %, 0.09 %, 0.01 %) or none,
// wet (PF, liquid fraction 0.3) at 1400 kPag, in a combined run: the split lost the trace (mole
// rows of +0.36 %, -0.008 %, +2.78 % as errors printing "= 0.0001" and "= 0.0") and the pure
// propane drum did not converge. Each converges clean now, and the butane that comes in leaves
// by the drum's outlets to a millionth of it.
TEST_F(HmbRunTest, ReceiverDrumsOfNearPurePropaneCarryTheTrace) {
    const double mw[] = {44.09562, 58.1222};  // propane, n-butane
    for (const double xp : {0.999, 0.9991, 0.9999, 1.0}) {
        const std::string name = "drum_" + Num(xp);
        SCOPED_TRACE(name);
        const std::string project =
            FromCorpus("v10_propane0.998_butane_wet_feed_PF_LF0.3_receiver_drum_srk_mode3.hnx",
                       TwoComponents(17, xp < 1 ? 18 : 0, xp, 1), name);
        const auto run = e2e::RunTool(project, "--mode 3", name);
        const std::string log = e2e::ReadText(run.dir + "/runlog.txt");
        EXPECT_EQ(run.exitCode, 0) << run.out << log;
        EXPECT_NE(log.find("solution reached"), std::string::npos) << log;
        const std::string report = e2e::ReadText(run.dir + "/resultm.rtf");
        EXPECT_EQ(report.find("Error!"), std::string::npos)
            << report.substr(report.rfind("HMB WARNINGS"));
        ASSERT_TRUE(e2e::LoadSolved(run, name));
        if (xp == 1) continue;
        auto butane = [&](const PipeRec& p) {
            return p.Tot.Flow.Calc * p.XTot[2] / (p.XTot[1] * mw[0] + p.XTot[2] * mw[1]);
        };
        const double in = butane(gPipe[1]), out = butane(gPipe[2]) + butane(gPipe[3]);
        EXPECT_NEAR(out, in, 1e-6 * in);
    }
}

// Liquid water with 0.2 % (or 0.11 %) n-decane at 60 C into a valve under the FL method, no
// vapour pressure typed (SRK, Cv 100, FL 0.9, 398.7 kPag to -1.3 kPag): the valve took "the
// bubble point of its inlet liquid" of 2201.82 kPag, the trivial root of SRK's K values, and
// choked the flow at 62 t/h. That liquid has no bubble point the flash finds, and the pressure
// up to which it finds it boiling lies above the sum of water's and n-decane's own vapour
// pressures (21.4 kPa absolute), the most any liquid of them boils at: the valve takes the sum,
// says so naming the pair, and passes the flow unchoked, as water alone does.
TEST_F(HmbRunTest, ValveWhoseLiquidHasNoBubblePointTakesItsComponentsSum) {
    for (const double xw : {0.998, 0.9989, 1.0}) {
        const std::string name = "valve_" + Num(xw);
        SCOPED_TRACE(name);
        std::vector<std::pair<std::string, std::string>> lines = {
            {"\"\\GEN\",0,\"COMP0\",", "\"\\GEN\",0,\"COMP0\",2,27,0,0,0,0,0,0,0,0"},
            {"\"\\PIPE\",0,\"COMP0\",",
             "\"\\PIPE\",0,\"COMP0\"," + Num(xw) + "," + Num(1 - xw) + ",0,0,0,0,0,0,0,0"},
            {"\"\\PIPE\",0,\"TEMP\",", "\"\\PIPE\",0,\"TEMP\",60,60,60,\"C\""},
            {"\"\\FEED\",1,\"PRES\",", "\"\\FEED\",1,\"PRES\",\"398.7\",0,\"kPag\""},
            {"\"\\PROD\",1,\"PRES\",", "\"\\PROD\",1,\"PRES\",\"-1.3\",0,\"kPag\""},
            {"\"\\VALVE\",1,\"CV\",", "\"\\VALVE\",1,\"CV\",\"100\",0"},
        };
        const std::string project = FromCorpus("f05_water_0998_methanol_150C.hnx", lines, name);
        const auto run = e2e::RunTool(project, "--mode 1", name);
        EXPECT_EQ(run.exitCode, 0) << run.out << e2e::ReadText(run.dir + "/runlog.txt");
        const std::string report = e2e::ReadText(run.dir + "/resulth.rtf");
        EXPECT_EQ(report.find("the bubble point of its inlet liquid"), std::string::npos);
        EXPECT_EQ(report.find("none known"), std::string::npos);
        EXPECT_EQ(
            report.find("the sum of its components' own vapour pressures") != std::string::npos,
            xw < 1);
        EXPECT_EQ(report.find("the method's split of WATER and N-DECANE") != std::string::npos,
                  xw < 1)
            << report.substr(
                   report.find("WARNINGS") == std::string::npos ? 0 : report.find("WARNINGS"));
        ASSERT_TRUE(e2e::LoadSolved(run, name));
        EXPECT_EQ(gValve[1].Choke, 0);
        EXPECT_LT(gValve[1].Psat.Calc + Patm, 21.5);
    }
}

// Water with 0.09 % methane typed on a feed's line at its bubble point (PF, liquid fraction 1)
// at 1000 kPag: no bubble point exists where water is a liquid, and the balance took one at
// -203.57 C (a methane-rich liquid under ice-cold water), exit 0. The feed's flash now fails,
// saying the search found no state of the fluid, and the balance stops (exit 1).
TEST_F(HmbRunTest, FeedTypedAtABubblePointThatDoesNotExistStops) {
    auto lines = TwoComponents(2, 15, 0.9991, 1);
    lines.push_back({"\"\\PIPE\",1,\"LF\",", "\"\\PIPE\",1,\"LF\",1,1,1"});
    const std::string project =
        FromCorpus("a2_water0.9991_ch4_PF_LF0.5_1000kPag_srk.hnx", lines, "water_ch4_bubble");
    const auto run = e2e::RunTool(project, "--mode 2", "water_ch4_bubble");
    const std::string log = e2e::ReadText(run.dir + "/runlog.txt");
    EXPECT_EQ(run.exitCode, 1) << run.out << log;
    EXPECT_NE(log.find("Error! PF Flash fraction not found (no state of the fluid"),
              std::string::npos)
        << log;
    EXPECT_NE(log.find("Error! Feed F1 flash failed, balance stopped."), std::string::npos);
}

// Networks of a combined run that settle within their own iteration limit, at the figures a run
// at a tolerance a hundred times tighter and 500 passes gives (the sound corpora's tolerances):
// - idle_drum_c3c4_one_case (as a user met it): a subcooled 50/50 propane / n-butane feed to
//   drum D1, its heater E1 off, D1's vapour line V1 carrying nothing to drum D2. D2's idle
//   vapour line V2 holds the vapour D1 lacks at its bubble point: flashed afresh at each pass's
//   pressure it was a liquid, whose head lowered D2's pressure, and then two phases, which give
//   a line carrying nothing no head, pass after pass (the average error stuck at 32.2, the
//   feed's pressure swinging between 946.90 and 934.24 kPag). D2's lines now hold the state
//   they were flashed to once D2 received nothing.
// - idle_drum_c3c4_two_cases: the heater on in case 1 (D1's vapour to D2) and off in case 2
//   (to D3): case 2 swung the same way.
// - hot_oil_loop: 30 t/h of n-dodecane round drum D1, pump PU1, heater E1 (4 GJ/h) and user E2
//   (-3.8 GJ/h), 0.5 t/h of make-up at 40 C into D1 and as much bled off, the loop's lines losing
//   heat to 20 C air. The rounds that settle D1's feed within a pass each took the lines' losses
//   again from the ends the pass before flashed (so that the result hung on how many rounds the
//   iteration limit let a pass make: 152.59 C into the user at 50 passes, no end at 500); they now
//   keep the pass's losses as shares of what each line's stream holds above ambient. Without the
//   losses, at a new project's limit of 20 passes, each round took D1's feed only 1/61 of its way
//   (the make-up to the loop): the rounds are now carried on along their steps, and settle.
//   With 0.1 % nitrogen in the make-up, which the drum's vapour holds 96 % of, a round moved the
//   vapour line's composition a thousand times as far as the drum's feed: the rounds settled on
//   the feed while the passes' error, which counts the outlets, fell by about 0.95 a pass (no
//   end at 50 passes). Of n-dodecane and n-decane (0.7/0.3), the loop's lines starting at 1 t/h:
//   the first pass's flows do not hold the drum's mass, and the rounds carried its feed to the
//   steady state of those flows, its whole feed boiled off, and the bleed ran backwards for the
//   rest of the passes (no end at 50). A pass's rounds now move a feed no further than the last
//   pass's did.
// - c5c6_bubble_point_fl_valve: a 50/50 n-pentane / n-hexane liquid fed at its bubble point
//   (316 kPag, 100 C) down 2 m of 52.5 mm line to control valve CV1 under the FL method. The
//   liquid boils off a trace on its way, by its own friction: at the higher flow its inlet held
//   0.01 % vapour, below the FL test's 0.9999, and the two-phase method's flow brought it back
//   above, pass after pass. The FL test, once taken, now holds while the inlet stays above
//   0.999.
// - hot_water_choked_flashing_outlet: water with 0.09 % methane at 150 C and 900 kPag through a
//   choked valve into 1 m of 102 mm line that flashes and chokes at product P1 (200 kPag). The
//   choke let go at the pressure its estimate gave (0.97 of sonic) and came back at a flow far
//   above, flows of 474 and 90 t/h in turn for 300 passes (in 300 mm lines nothing chokes). The
//   choke now holds while the exit stands above the product's pressure, and the end pressure it
//   gives goes with the flow each pass solves. Its valve's inlet carries 0.15 % vapour, and the
//   valve is held at the choked flow of its liquid alone.
// - choked_hot_water_into_flashing_line (as a user met it, mode 1 converging in 33 passes):
//   water 0.9991 / methanol at 150 C through a choked FL valve into 5 m of 100 mm line that
//   flashes and chokes at its product. The product end's v / c falls as the fourth power of its
//   pressure, and the end pressure's step of 1/2 overshot it either way, Valve CV1's outlet
//   moving 16 kPa a pass for 300 passes: the step now follows the end's own response, the
//   valve's outlet pressure, turning back pass after pass, takes the share of its move that
//   lands it, and an end at sonic within what its flashes resolve holds its pressure.
// - c3c4_bubble_liquid_fl_valve_drum (as a user met it, limit 50): a 50/50 propane / n-butane
//   liquid at its bubble point, 1200 kPag, down 100 m of line to an FL valve into a drum; its
//   inlet boils off 0.05 % on the way, about the 0.999 the FL test holds to, and its method
//   turned between FL and the two-phase one, which now passes no more than the liquid choked.
TEST_F(HmbRunTest, NetworksSettleWithinTheirLimitWhereTighterRunsDo) {
    using Lines = std::vector<std::pair<std::string, std::string>>;
    // n-dodecane's loop without heat losses, at a new project's iteration limit.
    Lines lossless = {{R"("\GEN",0,"MITER")", R"("\GEN",0,"MITER",20)"}};
    for (int line = 3; line <= 7; ++line)
        lossless.emplace_back("\"\\PIPE\"," + std::to_string(line) + ",\"Q\"",
                              "\"\\PIPE\"," + std::to_string(line) + ",\"Q\",\"0\",0,\"kJ/h\"");
    const Lines trace = {
        {R"("\GEN",0,"COMP0")", R"("\GEN",0,"COMP0",28,5,0,0,0,0,0,0,0,0)"},
        {R"("\PIPE",1,"COMP0")", R"("\PIPE",1,"COMP0",0.999,0.001,0,0,0,0,0,0,0,0)"}};
    Lines netHeat = {{R"("\GEN",0,"COMP0")", R"("\GEN",0,"COMP0",28,27,0,0,0,0,0,0,0,0)"},
                     {R"("\PIPE",1,"COMP0")", R"("\PIPE",1,"COMP0",0.7,0.3,0,0,0,0,0,0,0,0)"}};
    for (int line : {3, 4, 5, 6, 8})
        netHeat.emplace_back("\"\\PIPE\"," + std::to_string(line) + ",\"TFLOW\"",
                             "\"\\PIPE\"," + std::to_string(line) + ",\"TFLOW\",\"\",1,\"t/h\"");
    const struct {
        const char* fixture;
        Lines own;
        std::function<void()> also;  // on the solved project
    } cases[] = {
        {"idle_drum_c3c4_one_case", {}, [] { EXPECT_EQ(gPipe[6].Tot.Flow.Calc, 0); }},  // V2
        {"idle_drum_c3c4_two_cases", {}, [] { EXPECT_EQ(gPipe[6].Tot.Flow.Calc, 0); }},
        {"hot_oil_loop", {}, [] { EXPECT_NEAR(gPipe[3].Tot.Flow.Calc, 30.5, 1e-6); }},
        {"hot_oil_loop", lossless, [] { EXPECT_NEAR(gPipe[3].Tot.Flow.Calc, 30.5, 1e-6); }},
        {"hot_oil_loop", trace, [] { EXPECT_NEAR(gPipe[8].XTot[2], 0.001, 1e-6); }},  // BL
        {"hot_oil_loop", netHeat,
         [] {
             EXPECT_NEAR(gPipe[8].Tot.Flow.Calc, 0.5, 1e-6);
             EXPECT_EQ(gPipe[8].LFIn, 1);
         }},
        {"c5c6_bubble_point_fl_valve", {}, [] { EXPECT_EQ(gValve[1].MDen, "FL"); }},
        {"hot_water_choked_flashing_outlet",
         {},
         [] {
             EXPECT_EQ(gProd[1].Choke, -1);
             EXPECT_GT(gPipe[2].PresOut, gProd[1].Pout.Calc + 100);
         }},
        {"../repro/choked_hot_water_into_flashing_line",
         {},
         [] {
             EXPECT_EQ(gValve[1].MDen, "FL");
             EXPECT_EQ(gValve[1].Choke, -1);
             EXPECT_EQ(gProd[1].Choke, -1);
         }},
        {"../repro/c3c4_bubble_liquid_fl_valve_drum",
         {},
         [] {
             EXPECT_GT(gPipe[1].LFOut, 0.999);
             EXPECT_LT(gPipe[1].LFOut, 1);
         }},
    };
    // Every line's flow, end pressures, temperatures and liquid fractions.
    auto figures = [] {
        std::vector<std::array<double, 7>> f;
        for (int32_t j = 1; j <= nPipe; ++j) {
            const PipeRec& p = gPipe[static_cast<size_t>(j)];
            f.push_back(
                {p.Tot.Flow.Calc, p.PresIn, p.PresOut, p.TempIn, p.TempOut, p.LFIn, p.LFOut});
        }
        return f;
    };
    int n = 0;
    for (const auto& c : cases) {
        // A filed project (../repro/) is named by its file.
        const std::string fixture = c.fixture;
        const std::string name = fixture.substr(fixture.rfind('/') + 1) + "_" + std::to_string(++n);
        SCOPED_TRACE(name);
        Lines tight = c.own;
        tight.emplace_back(R"("\GEN",0,"MSOS")", R"("\GEN",0,"MSOS",1e-08)");
        tight.emplace_back(R"("\GEN",0,"MITER")", R"("\GEN",0,"MITER",500)");
        const auto close = e2e::RunTool(e2e::CraftedFixture(c.fixture, tight, name + "_tight"),
                                        "--mode 3", name + "_tight");
        ASSERT_EQ(close.exitCode, 0) << close.out;
        ASSERT_TRUE(e2e::LoadSolved(close, name + "_tight"));
        const auto want = figures();
        const auto run =
            e2e::RunTool(e2e::CraftedFixture(c.fixture, c.own, name), "--mode 3", name);
        ASSERT_EQ(run.exitCode, 0) << run.out << e2e::ReadText(run.dir + "/runlog.txt");
        ASSERT_TRUE(e2e::LoadSolved(run, name));
        const auto have = figures();
        ASSERT_EQ(have.size(), want.size());
        double most = 0;
        for (const auto& f : want) most = std::max(most, std::fabs(f[0]));
        for (size_t j = 0; j < have.size(); ++j) {
            const auto& h = have[j];
            const auto& w = want[j];
            EXPECT_NEAR(h[0], w[0], std::max(1e-5 * std::fabs(w[0]), 1e-6 * most)) << j + 1;
            for (int e : {1, 2}) EXPECT_NEAR(h[e], w[e], 1e-3 + 1e-6 * std::fabs(w[e])) << j + 1;
            for (int e : {3, 4}) EXPECT_NEAR(h[e], w[e], 1e-3) << j + 1;
            for (int e : {5, 6}) EXPECT_NEAR(h[e], w[e], 1e-5) << j + 1;
        }
        c.also();
    }
}

// A run that ends without a steady state names the valve or line whose method changes and
// changes back from pass to pass, a line each after its verdict. c5c6_drum_fl_valve_switching is
// the C5/C6 bubble-point liquid (60/40) through control valve CV1 into drum D1 at 10 t/h, the
// product at 60 kPag: the valve's inlet lies about 0.998 liquid, where its two-phase method
// holds (about 66 kPa of drop, with the flashing downstream; the FL test about 10). The feed
// keeps the drop its line IN was solved for, so no false rise leaves the inlet all liquid, and
// the valve takes the liquid fraction of its outlet line's end at the valve, which runs on
// without a jump where its outlet crosses 70 % of its inlet pressure: it settles, naming no
// switch. At 5 t/h and 150 kPag the drum's vapour line V, 3 m downhill, carries a trace of liquid
// every other pass, and as two-phase regains none of its fall (as gas about 0.17 kPa). At 5 t/h,
// 40/60 and 0 kPag the run settles, no method changing.
TEST_F(HmbRunTest, AnUnsettledRunNamesTheItemWhoseMethodSwitches) {
    using Lines = std::vector<std::pair<std::string, std::string>>;
    const std::string flow = R"("\PIPE",1,"TFLOW")";
    const std::string prod = R"("\PROD",1,"PRES")";
    const struct {
        const char* name;
        Lines own;
        // Texts the run log holds in this order, the first at the start of the line after the
        // verdict, and texts it lacks.
        std::vector<std::string> holds, lacks;
        bool settles = false;
    } cases[] = {
        {"valve_on_its_two_phase_method", {}, {}, {" switches between "}, true},
        {"switching_vapour_line",
         {{flow, R"("\PIPE",1,"TFLOW","5",5,"t/h")"}, {prod, R"("\PROD",1,"PRES","150",0,"kPag")"}},
         {"Case 1: Line V switches between single-phase and two-phase flow from pass to pass as "
          "its liquid fraction moves between 0 and ",
          ", across 0 (as two-phase it regains no head where it falls, as gas 0.17",
          " kPa): no steady state holds there.\r\n"},
         {"Valve CV1 switches"}},
        {"settling_slowly",
         {{flow, R"("\PIPE",1,"TFLOW","5",5,"t/h")"},
          {prod, R"("\PROD",1,"PRES","0",0,"kPag")"},
          {R"("\PIPE",1,"COMP0")", R"("\PIPE",1,"COMP0",0.4,0.6,0,0,0,0,0,0,0,0)"}},
         {},
         {" switches between "},
         true},
    };
    const std::string verdict = "Case 1 Error! Hydraulic solution NOT reached after 50 iterations.";
    const std::string reached = "Case 1 Hydraulic solution reached after ";
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto run = e2e::RunTool(
            e2e::CraftedFixture("c5c6_drum_fl_valve_switching", c.own, c.name), "--mode 3", c.name);
        EXPECT_EQ(run.exitCode, c.settles ? 0 : 1) << run.out;
        const std::string log = e2e::ReadText(run.dir + "/runlog.txt");
        size_t at = log.find(c.settles ? reached : verdict);
        ASSERT_NE(at, std::string::npos) << log;
        at = log.find("\r\n", at);
        ASSERT_NE(at, std::string::npos);
        at += 2;
        for (size_t k = 0; k < c.holds.size(); ++k) {
            const size_t found = log.find(c.holds[k], at);
            ASSERT_NE(found, std::string::npos) << c.holds[k] << "\n" << log.substr(at);
            if (k == 0) {
                EXPECT_EQ(found, at) << log.substr(at);
            }
            at = found + c.holds[k].size();
        }
        for (const std::string& t : c.lacks) EXPECT_EQ(log.find(t), std::string::npos) << log;
    }
}
}  // namespace
}  // namespace nolv
