// The sound corpora: projects that independent reviews found sound (tests/data/sound-corpus and
// tests/data/sound-corpus-2 to tests/data/sound-corpus-4, their READMEs). Each runs through
// nolv-run in its mode and must end clean (exit 0), and the figures of its solved project (line
// flows, pressures, and for the balance temperatures and liquid fractions) must stay where
// expected.json has them. A figure moved on purpose, by a mended fault, is a row of kMoved with its
// reason and its new value; a new refusal is always a fault.

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdlib>
#include <map>
#include <memory>
#include <ostream>
#include <stdexcept>
#include <string>
#include <utility>
#include <variant>
#include <vector>

#include "e2e/e2e_support.h"

namespace nolv {
namespace {

using e2e::ReadText;
using e2e::RunTool;

// The corpora, each a folder of tests/data with its expected.json.
const std::vector<std::string> kCorpora = {"sound-corpus", "sound-corpus-2", "sound-corpus-3",
                                           "sound-corpus-4"};

std::string CorpusFolder(const std::string& corpus) {
    return std::string(NOLV_TEST_DATA) + "/" + corpus + "/";
}

// Tolerances of the corpora's READMEs (the same for all).
constexpr double kFlowRel = 1e-5;    // of the flow
constexpr double kFlowFloor = 1e-6;  // of the project's largest flow
constexpr double kPresAbs = 1e-3;    // kPa
constexpr double kPresRel = 1e-6;    // of the pressure
constexpr double kTempAbs = 1e-3;    // K
constexpr double kLiquidFractionAbs = 1e-5;

// A figure that a mended fault moved: the corpus, the run (the key of its expected.json), the line,
// the field (TFLOW, PRES, TEMP or LF), the line end (0 inlet, 1 outlet; 0 for TFLOW), the figure
// now and why it moved.
struct Moved {
    const char* corpus;
    const char* run;
    const char* line;
    const char* field;
    int end;
    double now;
    const char* why;
};
// Water alone under WS97 at 653.15 K and 25 MPa is IF97's one phase whatever the K-value
// method, not a liquid held at the density of 646.996 K.
constexpr char kSupercriticalWater[] = "water alone under WS97 above 647.096 K is IF97's one phase";
// A drum that receives nothing holds: its outlets keep what last left it (here in the second
// pass, fed by the first pass's estimate) rather than a flash, pass after pass, of what its idle
// inlet holds, which kept a drum of propane and butane from converging.
constexpr char kIdleDrumHolds[] = "a drum that receives nothing holds what last left it";
// The bubble point of water with 0.09 % methane at 150 C by SRK: an own SRK with the program's
// constants puts it at 6643.1772 kPaa (6541.852 kPag); the search stopped 6.7 kPa short where
// the vapour fraction bends at the point.
constexpr char kBubblePointExact[] = "a bubble point searched to where its sum of z K is 1";
// Water at 101 C reaches the valve at 1 atm, below its vapour pressure (105.09 kPa): the FL
// test takes the inlet pressure for it, and now FF too (IEC 60534-2-1 with Pv = P1 gives
// 9.29181 t/h; FF of the 105.09 kPa gave 9.31969).
constexpr char kFFOfTheInlet[] = "FF takes the vapour pressure the FL test takes, the inlet's";
// Its outlet lines hold the state they were flashed to, whole, once it received nothing (here in
// the third pass), rather than a flash of what they hold at each pass's pressure, which carried
// an outlet at its bubble point between a liquid's head and none: the idle drum's vapour and
// liquid lines leave at 120.0015 and 120.0016 C along their whole length.
constexpr char kIdleOutletsHold[] = "the lines of a drum that receives nothing hold their state";
// Water with 0.09 and 0.2 % methanol at 150 C: the vapour pressure of the FL test is the
// liquid's bubble point with water's part by IF97, continuous in the composition (the first
// took pure water's as water "alone" above 0.999), and the critical pressure the mole average
// of the components' (the second took the default 5000 kPag): choked 0.8 and 0.9 % lower. With
// 0.1 % methane at 200 C, CO2 at 40 C or methanol at 120 C water's part by IF97 moves the flow
// 0.03, -0.003 and -0.02 %.
constexpr char kTraceInWater[] = "a trace in water moves the FL test's vapour pressure by itself";
// Propane at 20 C through an FL valve with no critical pressure typed (5000 kPag in a file
// older than 3.6): FF took that default as the fluid's; it now takes propane's own, 4251.3 kPa
// absolute (the library's; the mole average of a mixture's), FF 0.8352 for 0.8461: 0.33 % more.
constexpr char kPropaneCritical[] = "the FL test takes the liquid's own critical pressure";
// CO2 with methane and ethane, dense at 0 C, through an FL valve at 8,000 kPag: the flash finds
// no bubble point, but finds the liquid boiling up to 6,611 kPag; the FL test takes that, where
// it took 0 absolute (the most any vapour pressure lets a valve pass): choked at 107.375 t/h for
// 141.852 (FF at a ratio of 1 to the mixture's pseudo-critical 5,942 kPag).
constexpr char kBoilsWhereFound[] = "the FL test takes where the liquid's flash finds it boiling";
// Water with its vapour pressure typed equal to its inlet pressure (476.09 kPa absolute) and no
// critical pressure typed: the FL test takes water's own, 22064 kPa absolute, for the default
// 5000 kPag: FF 0.9189 for 0.8745, so 1 - FF 0.0811 for 0.1255 and 19.6 % less flow.
constexpr char kOwnCriticalTypedPv[] = "a typed vapour pressure takes the fluid's own Pc";
const std::vector<Moved> kMoved = {
    {"sound-corpus-4", "c16_co2_c1_c2_dense_0C", "L1", "PRES", 1, 7999.9455266326386,
     kBoilsWhereFound},
    {"sound-corpus-4", "c16_co2_c1_c2_dense_0C", "L1", "TFLOW", 0, 107.37541368352595,
     kBoilsWhereFound},
    {"sound-corpus-4", "c16_co2_c1_c2_dense_0C", "L2", "PRES", 0, 3000.0544733673614,
     kBoilsWhereFound},
    {"sound-corpus-4", "c16_co2_c1_c2_dense_0C", "L2", "TFLOW", 0, 107.37541368352595,
     kBoilsWhereFound},
    {"sound-corpus-4", "pa08_water_pv_equals_p1_typed", "L1", "PRES", 1, 374.76909513159598,
     kOwnCriticalTypedPv},
    {"sound-corpus-4", "pa08_water_pv_equals_p1_typed", "L1", "TFLOW", 0, 46.241069594876244,
     kOwnCriticalTypedPv},
    {"sound-corpus-4", "pa08_water_pv_equals_p1_typed", "L2", "PRES", 0, 50.006904868404042,
     kOwnCriticalTypedPv},
    {"sound-corpus-4", "pa08_water_pv_equals_p1_typed", "L2", "TFLOW", 0, 46.241069594876244,
     kOwnCriticalTypedPv},
    {"sound-corpus-4", "c17_propane_0p99999_ethane_trace_20C", "L1", "TFLOW", 0, 61.580719106083954,
     kPropaneCritical},
    {"sound-corpus-4", "c17_propane_0p99999_ethane_trace_20C", "L2", "TFLOW", 0, 61.580719106083954,
     kPropaneCritical},
    {"sound-corpus-4", "c18_propane_pure_20C", "L1", "TFLOW", 0, 61.58111482514455,
     kPropaneCritical},
    {"sound-corpus-4", "c18_propane_pure_20C", "L2", "TFLOW", 0, 61.58111482514455,
     kPropaneCritical},
    {"sound-corpus-4", "e_w_CH4_0.001_200C_SRK", "L1", "PRES", 1, 24781.41305141227, kTraceInWater},
    {"sound-corpus-4", "e_w_CH4_0.001_200C_SRK", "L1", "TFLOW", 0, 1065.547335968786,
     kTraceInWater},
    {"sound-corpus-4", "e_w_CH4_0.001_200C_SRK", "L2", "PRES", 0, 215.93694858772955,
     kTraceInWater},
    {"sound-corpus-4", "e_w_CH4_0.001_200C_SRK", "L2", "TFLOW", 0, 1065.547335968786,
     kTraceInWater},
    {"sound-corpus-4", "e_w_CO2_0.001_40C_SRK", "L1", "TFLOW", 0, 1192.260246620151, kTraceInWater},
    {"sound-corpus-4", "e_w_CO2_0.001_40C_SRK", "L2", "PRES", 0, 228.2517911854183, kTraceInWater},
    {"sound-corpus-4", "e_w_CO2_0.001_40C_SRK", "L2", "TFLOW", 0, 1192.260246620151, kTraceInWater},
    {"sound-corpus-4", "e_w_MeOH_0.001_120C_SRK", "L1", "PRES", 1, 24763.002414095663,
     kTraceInWater},
    {"sound-corpus-4", "e_w_MeOH_0.001_120C_SRK", "L1", "TFLOW", 0, 1192.6874171798306,
     kTraceInWater},
    {"sound-corpus-4", "e_w_MeOH_0.001_120C_SRK", "L2", "PRES", 0, 234.34758590433512,
     kTraceInWater},
    {"sound-corpus-4", "e_w_MeOH_0.001_120C_SRK", "L2", "TFLOW", 0, 1192.6874171798306,
     kTraceInWater},
    {"sound-corpus-3", "f05_water_0998_methanol_150C", "L1", "TFLOW", 0, 86.497973627734098,
     kTraceInWater},
    {"sound-corpus-3", "f05_water_0998_methanol_150C", "L2", "TFLOW", 0, 86.497973627734098,
     kTraceInWater},
    {"sound-corpus-3", "f05_water_0998_methanol_150C", "L1", "PRES", 1, 895.6885916281168,
     kTraceInWater},
    {"sound-corpus-3", "f05_water_0998_methanol_150C", "L2", "PRES", 0, 204.31140837188323,
     kTraceInWater},
    {"sound-corpus-3", "f05b_water_09991_methanol_150C", "L1", "TFLOW", 0, 87.312188555505799,
     kTraceInWater},
    {"sound-corpus-3", "f05b_water_09991_methanol_150C", "L2", "TFLOW", 0, 87.312188555505799,
     kTraceInWater},
    {"sound-corpus-3", "f05b_water_09991_methanol_150C", "L1", "PRES", 1, 895.6082541518125,
     kTraceInWater},
    {"sound-corpus-3", "f05b_water_09991_methanol_150C", "L2", "PRES", 0, 204.3917458481875,
     kTraceInWater},
    {"sound-corpus-3", "f02_water_101C_1atm_drain", "L1", "TFLOW", 0, 9.2918292381836753,
     kFFOfTheInlet},
    {"sound-corpus-3", "f02_water_101C_1atm_drain", "L2", "TFLOW", 0, 9.2918292381836753,
     kFFOfTheInlet},
    {"sound-corpus-2", "x01f_water_subcooled_feed_idle_D2_mode3@3", "V2", "TEMP", 0,
     120.0014987904363, kIdleDrumHolds},
    {"sound-corpus-2", "x01f_water_subcooled_feed_idle_D2_mode3@3", "V2", "TEMP", 1,
     120.0014763025556, kIdleOutletsHold},
    {"sound-corpus-2", "x01f_water_subcooled_feed_idle_D2_mode3@3", "L2", "TEMP", 0,
     120.00163413994466, kIdleOutletsHold},
    {"sound-corpus-2", "x01f_water_subcooled_feed_idle_D2_mode3@3", "L2", "TEMP", 1,
     120.00163413994466, kIdleOutletsHold},
    {"sound-corpus", "n27b_supercritical_water_two_lines_K_ANTOINE@2", "SC1", "LF", 0, 0,
     kSupercriticalWater},
    {"sound-corpus", "n27b_supercritical_water_two_lines_K_ANTOINE@2", "SC1", "LF", 1, 0,
     kSupercriticalWater},
    {"sound-corpus", "n27b_supercritical_water_two_lines_K_ANTOINE@2", "SC2", "LF", 0, 0,
     kSupercriticalWater},
    {"sound-corpus", "n27b_supercritical_water_two_lines_K_ANTOINE@2", "SC2", "LF", 1, 0,
     kSupercriticalWater},
    {"sound-corpus-3", "a2_water0.9991_ch4_TF_LF1_150C_srk@2", "L1", "PRES", 0, 6541.8521826220222,
     kBubblePointExact},
};

// --- expected.json: objects, arrays, strings and numbers are all it holds ---
// ctest runs each test in a process of its own: the reader moves what it built rather than
// copying it.

struct Json {
    std::variant<double, std::string, std::vector<Json>, std::map<std::string, Json>> v;
    const Json& operator[](const std::string& key) const {
        return std::get<std::map<std::string, Json>>(v).at(key);
    }
    const std::map<std::string, Json>& Object() const {
        return std::get<std::map<std::string, Json>>(v);
    }
    const std::vector<Json>& Array() const { return std::get<std::vector<Json>>(v); }
    double Number() const { return std::get<double>(v); }
    const std::string& Text() const { return std::get<std::string>(v); }
    bool Has(const std::string& key) const { return Object().count(key) != 0; }
};

class JsonReader {
  public:
    explicit JsonReader(const std::string& text) : s_(text) {}
    Json Read() {
        Json j = Value();
        Skip();
        if (at_ != s_.size()) throw std::runtime_error("text after the value");
        return j;
    }
    // The keys of the outer object, in order, its values passed over unread: all that naming
    // the tests needs, in every process of the binary.
    std::vector<std::string> Keys() {
        std::vector<std::string> keys;
        Expect('{');
        Skip();
        if (at_ < s_.size() && s_[at_] == '}') return keys;
        for (;;) {
            keys.push_back(String());
            Expect(':');
            PassValue();
            Skip();
            if (at_ >= s_.size()) throw std::runtime_error("unexpected end");
            if (s_[at_++] == '}') return keys;
        }
    }

  private:
    // Past one value: a string, or everything up to the bracket that closes the one it opens,
    // or a number.
    void PassValue() {
        Skip();
        const char* p = s_.c_str() + at_;
        const char* const end = s_.c_str() + s_.size();
        int depth = 0;
        do {
            if (p >= end) throw std::runtime_error("unexpected end");
            const char c = *p++;
            if (c == '"') {
                while (p < end && *p != '"') p += *p == '\\' ? 2 : 1;
                ++p;
            } else if (c == '{' || c == '[') {
                ++depth;
            } else if (c == '}' || c == ']') {
                --depth;
            } else if (depth == 0) {
                while (p < end && *p != ',' && *p != '}' && *p != ']' &&
                       !std::isspace(static_cast<unsigned char>(*p)))
                    ++p;
            }
        } while (depth > 0);
        at_ = static_cast<size_t>(p - s_.c_str());
    }
    void Skip() {
        while (at_ < s_.size() && std::isspace(static_cast<unsigned char>(s_[at_]))) ++at_;
    }
    void Expect(char c) {
        Skip();
        if (at_ >= s_.size() || s_[at_] != c) throw std::runtime_error(std::string("no ") + c);
        ++at_;
    }
    std::string String() {
        Expect('"');
        std::string out;
        while (at_ < s_.size() && s_[at_] != '"') {
            if (s_[at_] == '\\') ++at_;  // the corpus's names hold no escapes but \" and \\.
            out += s_[at_++];
        }
        Expect('"');
        return out;
    }
    Json Value() {
        Skip();
        if (at_ >= s_.size()) throw std::runtime_error("unexpected end");
        const char c = s_[at_];
        if (c == '{') {
            ++at_;
            std::map<std::string, Json> m;
            Skip();
            if (s_[at_] == '}') return ++at_, Json{std::move(m)};
            for (;;) {
                std::string key = String();
                Expect(':');
                m.emplace(std::move(key), Value());
                Skip();
                if (s_[at_++] == '}') return Json{std::move(m)};
            }
        }
        if (c == '[') {
            ++at_;
            std::vector<Json> a;
            Skip();
            if (s_[at_] == ']') return ++at_, Json{std::move(a)};
            for (;;) {
                a.push_back(Value());
                Skip();
                if (s_[at_++] == ']') return Json{std::move(a)};
            }
        }
        if (c == '"') return Json{String()};
        const char* from = s_.c_str() + at_;
        char* end = nullptr;
        const double d = std::strtod(from, &end);
        if (end == from) throw std::runtime_error("no value");
        at_ += static_cast<size_t>(end - from);
        return Json{d};
    }
    const std::string& s_;
    size_t at_ = 0;
};

const Json& Expected(const std::string& corpus) {
    static std::map<std::string, Json> read;
    auto it = read.find(corpus);
    if (it == read.end())
        it = read.emplace(corpus,
                          JsonReader(ReadText(CorpusFolder(corpus) + "expected.json")).Read())
                 .first;
    return it->second;
}

// A run of one corpus: the corpus's folder name and the key of its expected.json.
struct CorpusRun {
    std::string corpus;
    std::string key;
};

void PrintTo(const CorpusRun& run, std::ostream* os) {
    *os << run.corpus << "/" << run.key;
}

// The runs, named from the keys alone: a test reads the figures of its own corpus only.
std::vector<CorpusRun> Runs() {
    std::vector<CorpusRun> runs;
    for (const std::string& corpus : kCorpora) {
        const std::string text = ReadText(CorpusFolder(corpus) + "expected.json");
        std::vector<std::string> keys = JsonReader(text).Keys();
        std::sort(keys.begin(), keys.end());
        for (std::string& key : keys) runs.push_back({corpus, std::move(key)});
    }
    return runs;
}

// --- the solved project: the \PIPE items the corpus holds figures of ---

// The items of one record line: "a",1,"b c",2.5 gives a, 1, b c, 2.5.
std::vector<std::string> Items(const std::string& line) {
    std::vector<std::string> items;
    std::string cur;
    bool quoted = false;
    for (char c : line) {
        if (c == '"') {
            quoted = !quoted;
        } else if (c == ',' && !quoted) {
            items.push_back(cur);
            cur.clear();
        } else if (c != '\r') {
            cur += c;
        }
    }
    items.push_back(cur);
    return items;
}

// Per line name, per field, the numbers as the solved project holds them: TFLOW its calculated
// flow (the item after the input text), PRES, TEMP and LF inlet and outlet.
using LineFigures = std::map<std::string, std::map<std::string, std::vector<double>>>;

LineFigures SolvedFigures(const std::string& path) {
    std::map<std::string, std::string> names;  // record index -> name
    std::map<std::string, std::map<std::string, std::vector<double>>> byIndex;
    const std::string text = ReadText(path);
    size_t at = 0;
    while (at < text.size()) {
        size_t end = text.find('\n', at);
        if (end == std::string::npos) end = text.size();
        const std::string line = text.substr(at, end - at);
        at = end + 1;
        if (line.rfind("\"\\PIPE\",", 0) != 0) continue;
        const std::vector<std::string> it = Items(line);
        if (it.size() < 4) continue;
        const std::string& key = it[2];
        if (key == "NAME") {
            names[it[1]] = it[3];
        } else if (key == "TFLOW" && it.size() > 4) {
            byIndex[it[1]][key] = {std::strtod(it[4].c_str(), nullptr)};
        } else if ((key == "PRES" || key == "TEMP" || key == "LF") && it.size() > 4) {
            byIndex[it[1]][key] = {std::strtod(it[3].c_str(), nullptr),
                                   std::strtod(it[4].c_str(), nullptr)};
        }
    }
    LineFigures out;
    for (auto& [index, figures] : byIndex)
        if (names.count(index)) out[names[index]] = std::move(figures);
    return out;
}

const Moved* MovedFigure(const CorpusRun& run, const std::string& line, const std::string& field,
                         int end) {
    for (const Moved& m : kMoved)
        if (run.corpus == m.corpus && run.key == m.run && line == m.line && field == m.field &&
            end == m.end)
            return &m;
    return nullptr;
}

std::string TestName(const std::string& key) {
    std::string name = key;
    for (char& c : name)
        if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
    return name;
}

// The test's name: the key, with the later corpora's marked.
std::string RunName(const CorpusRun& run) {
    return (run.corpus == kCorpora.front() ? "" : TestName(run.corpus) + "_") + TestName(run.key);
}

class SoundCorpusTest : public ::testing::TestWithParam<CorpusRun> {};

TEST_P(SoundCorpusTest, RunsCleanAndKeepsItsFigures) {
    const CorpusRun& corpusRun = GetParam();
    const std::string& key = corpusRun.key;
    const Json& run = Expected(corpusRun.corpus)[key];
    const std::string file = run["file"].Text();
    const int mode = static_cast<int>(run["mode"].Number());
    const std::string project = CorpusFolder(corpusRun.corpus) + file;

    const e2e::ToolRun r =
        RunTool(project, "--mode " + std::to_string(mode), "corpus_" + RunName(corpusRun));
    ASSERT_EQ(r.exitCode, 0) << key << "\n"
                             << r.out << r.err << "\nRun log:\n"
                             << ReadText(r.dir + "/runlog.txt");

    const std::string stem = file.substr(0, file.size() - 4);
    const LineFigures got = SolvedFigures(r.dir + "/" + stem + ".solved.hnx");
    const auto& lines = run["lines"].Object();
    double largestFlow = 0;
    for (const auto& [name, figures] : lines)
        largestFlow = std::max(largestFlow, std::fabs(figures["TFLOW"].Number()));

    for (const auto& [name, figures] : lines) {
        const auto solved = got.find(name);
        ASSERT_NE(solved, got.end()) << key << ": line " << name << " missing";
        for (const auto& [field, value] : figures.Object()) {
            const bool isFlow = field == "TFLOW";
            const int ends = isFlow ? 1 : 2;
            const auto have = solved->second.find(field);
            ASSERT_NE(have, solved->second.end()) << key << ": " << name << " has no " << field;
            ASSERT_EQ(have->second.size(), static_cast<size_t>(ends));
            for (int end = 0; end < ends; ++end) {
                double expected = isFlow ? value.Number() : value.Array()[end].Number();
                const Moved* moved = MovedFigure(corpusRun, name, field, end);
                if (moved) expected = moved->now;
                double tol = kTempAbs;
                if (isFlow)
                    tol = std::max(kFlowRel * std::fabs(expected), kFlowFloor * largestFlow);
                else if (field == "PRES")
                    tol = kPresAbs + kPresRel * std::fabs(expected);
                else if (field == "LF")
                    tol = kLiquidFractionAbs;
                EXPECT_NEAR(have->second[end], expected, tol)
                    << key << ": line " << name << " " << field
                    << (isFlow ? ""
                        : end  ? " out"
                               : " in")
                    << (moved ? std::string(" (moved: ") + moved->why + ")" : "");
            }
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Corpus, SoundCorpusTest, ::testing::ValuesIn(Runs()),
                         [](const ::testing::TestParamInfo<CorpusRun>& p) {
                             return RunName(p.param);
                         });

// Every row of kMoved names a figure its corpus holds, and says why.
TEST(SoundCorpusMovedTest, EveryMovedFigureIsOfTheCorpusAndSaysWhy) {
    for (const Moved& m : kMoved) {
        ASSERT_NE(std::find(kCorpora.begin(), kCorpora.end(), m.corpus), kCorpora.end())
            << m.corpus;
        ASSERT_TRUE(Expected(m.corpus).Has(m.run)) << m.run;
        const Json& lines = Expected(m.corpus)[m.run]["lines"];
        ASSERT_TRUE(lines.Has(m.line)) << m.run << " " << m.line;
        EXPECT_TRUE(lines[m.line].Has(m.field)) << m.run << " " << m.line << " " << m.field;
        EXPECT_GT(std::string(m.why).size(), 10u) << m.run << " " << m.line;
    }
}

}  // namespace
}  // namespace nolv
