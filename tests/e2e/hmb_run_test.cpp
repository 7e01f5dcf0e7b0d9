// Heat and mole balance runs through nolv-run: a steam line that condenses on its way (mode 2)
// and a hydrocarbon separator with vapour and liquid outlets (modes 2 and 3), checked for
// energy and mole closure, the run log and the report file.

#include <gtest/gtest.h>

#include <cmath>
#include <sstream>

#include "e2e/network_invariants.h"
#include "thermo/komp_db.h"
#include "thermo/komp_globals.h"

namespace nolv {
namespace {

using netinv::Num;

class HmbRunTest : public ::testing::Test {
  protected:
    ScriptedHost host_;
    ScopedHost scope_{host_};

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
};

TEST_F(HmbRunTest, SteamLineCondensesOnItsWay) {
    netinv::FreshProject("hmb_steam_build");
    gKompNo.fill(0);
    gKompNo[1] = 2;  // water
    MethodFlash = "Nolv";
    MethodFlashH = "WS97";
    MethodQLoss = "NTU";
    const int32_t l = netinv::GasLine(0.1, 200);
    PipeRec& p = gPipe[l];
    p.Number = "STEAM-1";
    p.XTot[1] = 1;
    p.Tot.Flow.Calc = 1;
    p.PresIn = 1000;
    p.PresOut = 950;
    // Superheated at the feed (TP), and the enthalpies of an earlier flash on the line, from
    // which the loss of the single balance of this mode starts.
    p.TempIn = 200;
    p.TempOut = 185;
    p.FTIn = 1;
    p.LFIn = p.LFOut = 0;
    p.HIn = p.HOut = 2815;
    p.Geom.Q.Input.clear();
    p.Geom.UI.Input.clear();
    p.Geom.ODF = 0.1143;
    p.Geom.TAmb = 10;
    p.Geom.QInsT = 0;  // bare
    netinv::Feed(l, "1000");
    netinv::Product(l, "950");
    const std::string project = Save("steam");

    const auto run = e2e::RunTool(project, "--mode 2", "hmb_steam");
    EXPECT_EQ(run.exitCode, 0) << run.out;
    EXPECT_NE(run.out.find("Runlog - Flash Results"), std::string::npos) << run.out;
    const auto log = LogLines(e2e::ReadText(run.dir + "/runlog.txt"));
    const std::vector<std::string> steps = {"RunLog.", "Check input.", "Initialize variables.",
                                            "Mole and Heat balance (Iter = 1).", "Flash streams."};
    ASSERT_GE(log.size(), steps.size() + 2);
    EXPECT_EQ(std::vector<std::string>(log.begin(), log.begin() + 5), steps);
    EXPECT_EQ(log[5].rfind("HMB Error = ", 0), 0u) << log[5];
    EXPECT_EQ(log[6], "End Of Flash Results.");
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

// 10 t/h of water at 100 C and 500 kPag through 100 m of 0.1023 m bore, U 10 W/m2/K in 20 C
// air, the line never flashed (stored enthalpies 0). The exponential profile with U on the
// inside area and the heat capacity of IAPWS-IF97 ends at 97.833 C with a loss of 91,300 kJ/h
// (by hand); the balance alone must settle there by either method, not warm the line.
TEST_F(HmbRunTest, BalanceAloneLosesHeatFromTheFlashedLine) {
    for (const std::string method : {"NTU", "Direct"}) {
        SCOPED_TRACE(method);
        netinv::FreshProject("hmb_hot_build_" + method);
        gKompNo.fill(0);
        gKompNo[1] = 2;  // water
        MethodFlash = "Nolv";
        MethodFlashK = "ANTOINE";
        MethodFlashH = "WS97";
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
    const std::vector<std::string> steps = {"RunLog.",
                                            "Check input.",
                                            "Initialize variables.",
                                            "Mole and Heat balance (Iter = 1).",
                                            "Flash vessels.",
                                            "Mole and Heat balance (Iter = 2).",
                                            "Flash streams."};
    ASSERT_GE(log.size(), steps.size());
    EXPECT_EQ(std::vector<std::string>(log.begin(), log.begin() + 7), steps)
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
    EXPECT_NE(report.find(" \\par Vessel D1 heat balance differ by (kJ/h) = 0.0\r\n"),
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

}  // namespace
}  // namespace nolv
