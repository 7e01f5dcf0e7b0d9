// Networks of several vessels built as a user builds them (compositions typed on the feeds
// only, the balance carrying the rest) through nolv-run: drums in series, a steam system,
// drums round a recycle loop, water by IAPWS-IF97 and propane/n-butane by SRK. Each must give
// in modes 2 and 3 the figures the same network gives with every line typed, the water ones
// IF97's. Beside them a two-case project at half load and a wet gas cooled under the
// two-phase flash.

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <fstream>
#include <iomanip>
#include <regex>
#include <string>
#include <vector>

#include "e2e/e2e_support.h"
#include "model/hx_rec.h"
#include "model/kinds.h"
#include "model/line_reads.h"
#include "model/pump_rec.h"
#include "model/vessel_rec.h"
#include "support/line_setup.h"

namespace nolv {
namespace {

// What a solved project holds of its lines and vessels, in index order.
struct Figures {
    struct Line {
        std::string number;
        double w, tIn, tOut, pIn, pOut, lfIn, lfOut;
        std::array<double, kMaxComp + 1> x;
    };
    std::vector<Line> lines;
    std::vector<double> vf, llf;
    const Line& Of(const std::string& number) const {
        for (const Line& l : lines)
            if (l.number == number) return l;
        ADD_FAILURE() << "no line " << number;
        return lines.front();
    }
};

Figures ReadFigures(const std::string& solved) {
    NewProject();
    EXPECT_TRUE(ReadDataFile(false, solved)) << solved;
    Figures f;
    for (int32_t j = 1; j <= nPipe; ++j) {
        std::array<double, kMaxComp + 1> x{};
        for (int32_t k = 0; k <= kMaxComp; ++k)
            x[static_cast<size_t>(k)] = test::LineComposition(j, k);
        f.lines.push_back({LineNumber(j), LineFlow(j), LineTempIn(j), LineTempOut(j), LinePresIn(j),
                           LinePresOut(j), LineLiquidIn(j), LineLiquidOut(j), x});
    }
    for (int32_t i = 1; i <= nVessel; ++i) {
        f.vf.push_back(gVessel[i].VF.Calc);
        f.llf.push_back(gVessel[i].LLF.Calc);
    }
    return f;
}

// How far two runs of one network may lie apart: flows (t/h), temperatures (K), pressures
// (kPa), liquid and mole fractions. Two mode-3 runs from different starts meet within what
// passes at a tolerance of 1E-6 leave (a few 1E-7 t/h, 1E-6 K), and so do two balances alone
// of a loop, whose rounds stop at that tolerance.
struct Within {
    double w, t, p, f;
};

constexpr Within kNear = {1e-5, 1e-4, 1e-4, 1e-6};

void ExpectSameFigures(const Figures& a, const Figures& b, const Within& d) {
    ASSERT_EQ(a.lines.size(), b.lines.size());
    for (size_t j = 0; j < a.lines.size(); ++j) {
        const Figures::Line &p = a.lines[j], &q = b.lines[j];
        SCOPED_TRACE(p.number);
        EXPECT_NEAR(p.w, q.w, d.w);
        EXPECT_NEAR(p.tIn, q.tIn, d.t);
        EXPECT_NEAR(p.tOut, q.tOut, d.t);
        EXPECT_NEAR(p.pIn, q.pIn, d.p);
        EXPECT_NEAR(p.pOut, q.pOut, d.p);
        EXPECT_NEAR(p.lfIn, q.lfIn, d.f);
        EXPECT_NEAR(p.lfOut, q.lfOut, d.f);
        for (int k = 1; k <= kMaxComp; ++k) EXPECT_NEAR(p.x[k], q.x[k], d.f) << k;
    }
    ASSERT_EQ(a.vf.size(), b.vf.size());
    for (size_t i = 0; i < a.vf.size(); ++i) {
        EXPECT_NEAR(a.vf[i], b.vf[i], d.f) << "vessel " << i + 1;
        EXPECT_NEAR(a.llf[i], b.llf[i], d.f) << "vessel " << i + 1;
    }
}

// The "\PIPE",i,"COMP0" lines of a project text that hold a composition (a fraction not 0),
// by line index.
std::vector<std::pair<int, std::string>> CompositionLines(const std::string& text) {
    std::vector<std::pair<int, std::string>> out;
    const std::regex row("\n(\"\\\\PIPE\",([0-9]+),\"COMP0\",([^\r]*))");
    for (std::sregex_iterator m(text.begin(), text.end(), row), e; m != e; ++m)
        if (const int i = std::stoi((*m)[2]);
            i > 0 && std::regex_search((*m)[3].str(), std::regex("[1-9]")))
            out.emplace_back(i, (*m)[1]);
    return out;
}

int LineCount(const std::string& text) {
    std::smatch m;
    EXPECT_TRUE(std::regex_search(text, m, std::regex("\"\\\\PIPE\",0,\"NUM\",([0-9]+)")));
    return std::stoi(m[1]);
}

// The fixture with the composition of its first feed's line typed on every line that has none.
std::string EveryLineTyped(const std::string& fixture) {
    const std::string text = e2e::ReadText(e2e::Fixture(fixture));
    const auto given = CompositionLines(text);
    const std::string values = given.front().second.substr(given.front().second.find("\"COMP0\""));
    std::vector<std::pair<std::string, std::string>> typed;
    for (int i = 1, n = LineCount(text); i <= n; ++i) {
        const std::string key = "\"\\PIPE\"," + std::to_string(i) + ",";
        typed.emplace_back(key + "\"COMP0\"", key + values);
    }
    // Lines typed in the fixture keep their own composition.
    for (const auto& [i, line] : given) typed[static_cast<size_t>(i - 1)].second = line;
    return e2e::CraftedFixture(fixture, typed, fixture + "_typed");
}

// A solved project with every composition emptied but on the lines the fixture types (its
// feeds'), written as `name`.hnx in a fresh folder.
std::string FeedsOnly(const std::string& solved, const std::string& fixture,
                      const std::string& name) {
    std::vector<int> keep;
    for (const auto& [i, line] : CompositionLines(e2e::ReadText(e2e::Fixture(fixture))))
        keep.push_back(i);
    std::string text = e2e::ReadText(solved), out;
    const std::regex comp("^\"\\\\PIPE\",([0-9]+),\"COMP[0-2]\",");
    size_t at = 0;
    while (at < text.size()) {
        size_t end = text.find("\r\n", at);
        end = end == std::string::npos ? text.size() : end + 2;
        std::string line = text.substr(at, end - at);
        std::smatch m;
        if (std::regex_search(line, m, comp) &&
            std::find(keep.begin(), keep.end(), std::stoi(m[1])) == keep.end()) {
            const size_t values = m[0].length();
            std::string zeros;
            for (size_t c = values; c < line.size() - 2; ++c)
                if (line[c] == ',') zeros += "0,";
            line = line.substr(0, values) + zeros + "0\r\n";
        }
        out += line;
        at = end;
    }
    const std::string path = e2e::OutDir(name) + "/" + name + ".hnx";
    std::ofstream(path, std::ios::binary) << out;
    return path;
}

std::string SolvedOf(const e2e::ToolRun& run, const std::string& name) {
    return run.dir + "/" + name + ".solved.hnx";
}

// The run log of a run that must end clean: exit 0 and no "Error!" line.
std::string CleanLog(const e2e::ToolRun& run) {
    const std::string log = e2e::ReadText(run.dir + "/runlog.txt");
    EXPECT_EQ(run.exitCode, 0) << run.out << log;
    EXPECT_EQ(log.find("Error!"), std::string::npos) << log;
    return log;
}

// IAPWS-IF97 by python3-iapws (IAPWS97(T=..., P=...) and the saturation states IAPWS97(P=...,
// x=0 and 1)), kJ/kg.
constexpr double kWater180At1601 = 763.4897434709148;  // 180 C at 1601.325 kPa
constexpr double kSteam200At1101 = 2822.18065949605;   // 200 C at 1101.325 kPa
constexpr double kLiqAt401 = 605.236478159266;         // saturated at 401.325 kPa
constexpr double kVapAt401 = 2738.2068922616245;       // (143.7318 C)
constexpr double kLiqAt151 = 468.1997177173924;        // saturated at 151.325 kPa
constexpr double kVapAt151 = 2693.5121540775294;       // (111.6142 C)
constexpr double kLiqAt101 = 418.99071780418984;       // saturated at 101.325 kPa
constexpr double kVapAt101 = 2675.5314660419476;       // (99.9743 C)
constexpr double kSatTAt151 = 111.61419869161512;      // C

double Quality(double h, double liq, double vap) {
    return (h - liq) / (vap - liq);
}

// The water networks' figures against IF97, whatever the mode: the vessels' vapour fractions
// from the enthalpy that reaches them (the feed's, less the users' duties, with the pump's
// work; kinetic energy is left out of the enthalpy, as a new project has it).
void ExpectIf97(const std::string& fixture, const Figures& f, const std::string& solved) {
    NewProject();
    ASSERT_TRUE(ReadDataFile(false, solved));
    if (fixture == "drums_water_in_series") {
        EXPECT_NEAR(f.vf[0], Quality(kWater180At1601, kLiqAt401, kVapAt401), 1e-6);
        EXPECT_NEAR(f.vf[1], Quality(kLiqAt401, kLiqAt151, kVapAt151), 1e-6);
    } else if (fixture == "steam_users_two_drums") {
        // 4 t/h of steam, users E1 and E2 taking 2.5 and 2.0 GJ/h between them.
        const double w = f.Of("S3").w + f.Of("S5").w;
        EXPECT_NEAR(w, 4, 1e-6);
        const double h = kSteam200At1101 - (2.5e6 + 2.0e6) / (1000 * w);
        EXPECT_NEAR(f.vf[0], Quality(h, kLiqAt401, kVapAt401), 1e-6);
        EXPECT_NEAR(f.vf[1], Quality(kLiqAt401, kLiqAt101, kVapAt101), 1e-6);
    } else if (fixture == "drums_water_recycle") {
        // 10 t/h of feed and 3 t/h of the second drum's liquid, pumped back with its work.
        const double work = 3.6 * gPump[1].Pow * gPump[1].EffS.Calc / 3;
        EXPECT_GT(work, 0);
        const double h = (10 * (kWater180At1601) + 3 * (kLiqAt151 + work)) / 13;
        EXPECT_NEAR(f.vf[0], Quality(h, kLiqAt401, kVapAt401), 1e-6);
        EXPECT_NEAR(f.vf[1], Quality(kLiqAt401, kLiqAt151, kVapAt151), 1e-6);
    }
}

class FlowOrderRunTest : public ::testing::TestWithParam<const char*> {};

// Mode 3 on the network as built and on the same network with every line typed; then mode 2
// on the solved project, once with every composition it holds and once with its feeds' alone.
// The feeds-only runs end clean, each with the figures of its typed twin.
TEST_P(FlowOrderRunTest, FeedsAloneGiveTheFiguresOfEveryLineTyped) {
    const std::string fixture = GetParam();
    const auto built = e2e::RunTool(e2e::Fixture(fixture), "--mode 3", fixture + "_3");
    CleanLog(built);
    const auto typed = e2e::RunTool(EveryLineTyped(fixture), "--mode 3", fixture + "_typed_3");
    EXPECT_EQ(typed.exitCode, 0) << typed.out;
    const Figures fromFeeds = ReadFigures(SolvedOf(built, fixture));
    ExpectSameFigures(fromFeeds, ReadFigures(SolvedOf(typed, fixture + "_typed")), kNear);
    ExpectIf97(fixture, fromFeeds, SolvedOf(built, fixture));

    const std::string solved = SolvedOf(typed, fixture + "_typed");
    const auto all = e2e::RunTool(solved, "--mode 2", fixture + "_2_typed");
    EXPECT_EQ(all.exitCode, 0) << all.out;
    const std::string feeds = FeedsOnly(solved, fixture, fixture + "_feeds");
    const auto alone = e2e::RunTool(feeds, "--mode 2", fixture + "_2_feeds");
    const std::string log = CleanLog(alone);
    const Figures balanced = ReadFigures(SolvedOf(alone, fixture + "_feeds"));
    ExpectSameFigures(balanced, ReadFigures(SolvedOf(all, fixture + "_typed.solved")), kNear);
    ExpectIf97(fixture, balanced, SolvedOf(alone, fixture + "_feeds"));
    // Every vessel was split after the one upstream of it: one split and balance per level, or
    // rounds of them round a loop.
    const bool loop = fixture.find("recycle") != std::string::npos;
    EXPECT_NE(log.find(loop ? "Flash vessels.\r\nVessels D1 and D2 feed each other round a loop: "
                              "their feeds settled in "
                            : "Flash vessels.\r\nMole and Heat balance (Iter = 2).\r\nFlash "
                              "vessels.\r\nMole and Heat balance (Iter = 3).\r\nFlash streams."),
              std::string::npos)
        << log;
}

INSTANTIATE_TEST_SUITE_P(Networks, FlowOrderRunTest,
                         ::testing::Values("drums_water_in_series", "drums_c3c4_in_series",
                                           "steam_users_two_drums", "drums_water_recycle",
                                           "drums_c3c4_recycle"));

// Vessels round a loop are split and balanced round after round until no feed moves by the
// run's tolerance: the run log says in how many rounds (N). Allowed one round fewer (the
// iteration limit), the loop has not settled: the run says so as an error, with how far the
// last round still moved the feeds, at or above the tolerance, and fails.
TEST(FlowOrderLoopTest, RoundsSettleToTheTolerance) {
    const std::string fixture = "drums_c3c4_recycle";
    const auto typed = e2e::RunTool(EveryLineTyped(fixture), "--mode 3", "loop_typed_3");
    ASSERT_EQ(typed.exitCode, 0) << typed.out;
    const std::string feeds = FeedsOnly(SolvedOf(typed, fixture + "_typed"), fixture, "loop_feeds");
    const auto settled = e2e::RunTool(feeds, "--mode 2", "loop_feeds_2");
    const std::string log = CleanLog(settled);
    std::smatch m;
    const std::regex said(
        "Vessels D1 and D2 feed each other round a loop: their feeds settled in ([0-9]+) rounds.");
    ASSERT_TRUE(std::regex_search(log, m, said)) << log;
    const int rounds = std::stoi(m[1]);
    EXPECT_GT(rounds, 2);

    for (const int limit : {rounds, rounds - 1}) {
        SCOPED_TRACE(limit);
        std::string text = e2e::ReadText(feeds);
        const std::string miter = "\"\\GEN\",0,\"MITER\",";
        const size_t at = text.find(miter);
        ASSERT_NE(at, std::string::npos);
        text.replace(at, text.find("\r\n", at) - at, miter + std::to_string(limit));
        const std::string path = e2e::OutDir("loop_limit") + "/loop_limit.hnx";
        std::ofstream(path, std::ios::binary) << text;
        const auto run = e2e::RunTool(path, "--mode 2", "loop_limit_2");
        const std::string limited = e2e::ReadText(run.dir + "/runlog.txt");
        if (limit == rounds) {
            CleanLog(run);
            EXPECT_TRUE(std::regex_search(limited, m, said)) << limited;
            EXPECT_EQ(std::stoi(m[1]), rounds);
            continue;
        }
        EXPECT_EQ(run.exitCode, 1) << run.out;
        const std::regex unsettled(
            "Error! Vessels D1 and D2 feed each other round a loop: their feeds did not settle "
            "in " +
            std::to_string(limit) +
            " rounds \\(the last moved them by ([0-9.]+E-?[0-9]+) against the tolerance "
            "1.00E-6\\).");
        ASSERT_TRUE(std::regex_search(limited, m, unsettled)) << limited;
        EXPECT_GE(std::stod(m[1]), 1e-6);
    }
}

// A stabiliser (feed drum D1, heater E1, drum D2 whose vapour compressor K1 sends back to D1)
// of the second sound corpus at the default iteration limit of 50: its passes settled the
// recycle by only 1.6 times a pass, 55 passes to the tolerance of 1E-6, and the run ended "NOT
// reached". Carried on along the way they settle, the flows reach it within the limit, at the
// figures the corpus holds of the 55 passes (as the shipped interaction coefficients of its
// hydrocarbons move them, kMoved of sound_corpus_test.cpp): recycle RC 2.6969071903080204 t/h,
// D2's liquid L2 13.592867543835441 t/h, V2 leaving at 56.695529000272131 C.
TEST(FlowOrderLoopTest, AStabiliserSettlesWithinTheDefaultPasses) {
    const std::string corpus = std::string(NOLV_TEST_DATA) + "/sound-corpus-2/";
    std::string text = e2e::ReadText(corpus + "m03b_stabiliser_miter200_mode3.hnx");
    const std::string miter = "\"\\GEN\",0,\"MITER\",";
    const size_t at = text.find(miter);
    ASSERT_NE(at, std::string::npos);
    text.replace(at, text.find("\r\n", at) - at, miter + "50");
    const std::string path = e2e::OutDir("stabiliser_50") + "/stabiliser.hnx";
    std::ofstream(path, std::ios::binary) << text;
    const auto run = e2e::RunTool(path, "--mode 3", "stabiliser_50_3");
    const std::string log = CleanLog(run);
    std::smatch m;
    ASSERT_TRUE(std::regex_search(log, m, std::regex("solution reached after ([0-9]+) iter")))
        << log;
    EXPECT_LT(std::stoi(m[1]), 40);
    const Figures f = ReadFigures(SolvedOf(run, "stabiliser"));
    EXPECT_NEAR(f.Of("RC").w, 2.6969071903080204, 1e-5 * 2.6969071903080204);
    EXPECT_NEAR(f.Of("L2").w, 13.592867543835441, 1e-5 * 13.592867543835441);
    EXPECT_NEAR(f.Of("V2").tOut, 56.695529000272131, 1e-3);
}

// Two cases, the second at half load: half the feed and half the cooler's duty
// ("-4500000;-2250000" kJ/h). The hydraulics solve both; the balance alone on the solved project
// (whose lines hold case 2) takes case 2's duty, so the water leaves the cooler at IF97's
// temperature for 632.6375 - 450 kJ/kg, not at an enthalpy below any water's; the combined run
// takes each case's own.
TEST(HalfLoadRunTest, TheBalanceTakesTheDutyOfTheCaseItCarries) {
    const std::string fixture = "half_load_cooler_drum";
    const auto hydraulics = e2e::RunTool(e2e::Fixture(fixture), "--mode 1", "half_1");
    ASSERT_EQ(hydraulics.exitCode, 0) << hydraulics.out;
    const auto alone = e2e::RunTool(SolvedOf(hydraulics, fixture), "--mode 2", "half_2");
    const std::string log = CleanLog(alone);
    EXPECT_NE(log.find("The balance takes the line flows of case 2"), std::string::npos) << log;
    EXPECT_EQ(log.find("one entry per case"), std::string::npos) << log;
    NewProject();
    ASSERT_TRUE(ReadDataFile(false, SolvedOf(alone, fixture + ".solved")));
    EXPECT_NEAR(gHX[1].Q.Calc, -2.25e6, 1e-3);
    ASSERT_EQ(LineNumber(5), "L5");
    // IAPWS-IF97 (python3-iapws): 150 C at 1101.325 kPa, h = 632.6375 kJ/kg; less 450 kJ/kg,
    // 43.3828 C at the cooler's outlet pressure (1101.29 kPa).
    EXPECT_NEAR(LineTempIn(5), 43.38281521076209, 1e-3);
    EXPECT_EQ(LineLiquidIn(5), 1);

    const auto combined = e2e::RunTool(e2e::Fixture(fixture), "--mode 3", "half_3");
    const std::string both = CleanLog(combined);
    EXPECT_EQ(both.find("one entry per case"), std::string::npos) << both;
    NewProject();
    ASSERT_TRUE(ReadDataFile(false, SolvedOf(combined, fixture)));
    EXPECT_NEAR(gHX[1].Q.Calc, -2.25e6, 1e-3);
    EXPECT_NEAR(LineTempIn(5), 43.38281521076209, 1e-3);
}

// A wet gas of water, methane and n-hexane cooled to 40 C under the two-phase flash: its
// liquid splits into two liquids, which the run log and the balance report say, naming each
// stream once and the setting; under the three-phase flash nothing is said and the gas carries
// the liquid of water and n-hexane apart, as an SRK three-phase flash of the shipped constants
// and coefficients written apart from the program finds it (0.1652 of the mass at 40 C and
// 1000 kPag).
TEST(WetGasRunTest, ALiquidThatSplitsInTwoIsSaidOnce) {
    const std::string fixture = "wet_gas_cooler";
    const auto two = e2e::RunTool(e2e::Fixture(fixture), "--mode 3", "wet_2");
    const std::string log = e2e::ReadText(two.dir + "/runlog.txt");
    EXPECT_EQ(two.exitCode, 0) << two.out << log;
    const std::string report = e2e::ReadText(two.dir + "/resultm.rtf");
    for (const char* end : {"In", "Out"}) {
        const std::string said = std::string("Warning! Stream G2_") + end +
                                 " liquid splits into two liquids, which the two-phase flash "
                                 "takes as one: \"3 Phase Flash\" is off (Tools > Options, "
                                 "Process).";
        const size_t first = log.find(said);
        EXPECT_NE(first, std::string::npos) << log;
        EXPECT_EQ(log.find(said, first + 1), std::string::npos) << log;
        EXPECT_NE(report.find(said), std::string::npos);
    }
    NewProject();
    ASSERT_TRUE(ReadDataFile(false, SolvedOf(two, fixture)));
    const double lf2 = LineLiquidIn(2);  // at the cooler's outlet, 40 C

    const auto three = e2e::RunTool(
        e2e::CraftedFixture(fixture, {{"\"\\GEN\",0,\"M3PHASE\"", "\"\\GEN\",0,\"M3PHASE\",-1"}},
                            "wet_gas_three"),
        "--mode 3", "wet_3");
    const std::string log3 = CleanLog(three);
    EXPECT_EQ(log3.find("two liquids"), std::string::npos) << log3;
    NewProject();
    ASSERT_TRUE(ReadDataFile(false, SolvedOf(three, "wet_gas_three")));
    // Water condenses nearly whole (0.065 of the mass) and n-hexane down to its vapour pressure
    // in the gas (0.10): 0.165, apart from the single liquid of the two-phase flash.
    EXPECT_NEAR(LineLiquidIn(2), 0.1652, 0.002);
    EXPECT_GT(std::fabs(LineLiquidIn(2) - lf2), 0.01);
}

// The wet gas, 1 % water and 1 % methane in n-hexane, fed liquid at 30 C and 500 kPag: one
// liquid (the pure-water trial phase of the three-phase flash is unstable), which both
// flashes settle. The three-phase flash failed the feed there and stopped the balance (its
// phase amounts stalled with the water phase below 0), and the two-liquid check of the
// two-phase run logged six failures of it.
TEST(WetGasRunTest, AWetLiquidSettlesUnderEitherFlash) {
    const std::vector<std::pair<std::string, std::string>> liquid = {
        {R"("\PIPE",1,"TEMP")", R"("\PIPE",1,"TEMP",30,30,30,"C")"},
        {R"("\PIPE",1,"PRES")", R"("\PIPE",1,"PRES",500,500,500,"kPag")"},
        {R"("\PIPE",1,"COMP0")", R"("\PIPE",1,"COMP0",0.01,0.01,0.98,0,0,0,0,0,0,0)"},
        {R"("\PIPE",2,"TEMP")", R"("\PIPE",2,"TEMP",30,30,30,"C")"},
        {R"("\FEED",1,"PRES")", R"("\FEED",1,"PRES","500",500,"kPag")"}};
    for (const char* three : {"0", "-1"}) {
        SCOPED_TRACE(three);
        auto lines = liquid;
        lines.push_back({R"("\GEN",0,"M3PHASE")", std::string(R"("\GEN",0,"M3PHASE",)") + three});
        const std::string name = std::string("wet_liquid_") + (three[0] == '0' ? "2" : "3");
        const auto run =
            e2e::RunTool(e2e::CraftedFixture("wet_gas_cooler", lines, name), "--mode 3", name);
        const std::string log = e2e::ReadText(run.dir + "/runlog.txt");
        EXPECT_EQ(run.exitCode, 0) << run.out << log;
        EXPECT_EQ(log.find("did not converge"), std::string::npos) << log;
        NewProject();
        ASSERT_TRUE(ReadDataFile(false, SolvedOf(run, name)));
        EXPECT_EQ(LineLiquidIn(1), 1);
    }
}

// A flash damping whose step rounds to no change (1E-100, which the setting's domain admits)
// moves no composition by substitution: a flash that does not settle by Newton's method either
// says it did not converge. The run either stops on such a flash or ends on the answers of the
// default damping, never on a start passed off as converged (the cooler's outlet at 0.146
// liquid, not 0.0657).
TEST(WetGasRunTest, AFlashDampingThatMovesNothingIsNoSplit) {
    const auto plain = e2e::RunTool(e2e::Fixture("wet_gas_cooler"), "--mode 3", "wet_plain");
    ASSERT_EQ(plain.exitCode, 0) << plain.out;
    NewProject();
    ASSERT_TRUE(ReadDataFile(false, SolvedOf(plain, "wet_gas_cooler")));
    const double lf = LineLiquidIn(2), t = LineTempIn(2);
    const std::string name = "wet_gas_damp";
    const auto run = e2e::RunTool(
        e2e::CraftedFixture("wet_gas_cooler",
                            {{R"("\GEN",0,"MXYDAMP")", R"("\GEN",0,"MXYDAMP",1E-100)"}}, name),
        "--mode 3", name);
    const std::string log = e2e::ReadText(run.dir + "/runlog.txt");
    if (run.exitCode != 0) {
        EXPECT_EQ(run.exitCode, 1) << run.out;
        EXPECT_NE(log.find("flash did not converge. Stream "), std::string::npos) << log;
        return;
    }
    NewProject();
    ASSERT_TRUE(ReadDataFile(false, SolvedOf(run, name)));
    EXPECT_NEAR(LineLiquidIn(2), lf, 1e-6) << log;
    EXPECT_NEAR(LineTempIn(2), t, 1e-6);
}

}  // namespace
}  // namespace nolv
