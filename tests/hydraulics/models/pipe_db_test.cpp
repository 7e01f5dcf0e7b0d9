#include "hydraulics/models/pipe_db.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "model/globals.h"
#include "platform/host.h"
#include "shared/run_log.h"

namespace nolv {
namespace {

namespace fs = std::filesystem;
using ::testing::HasSubstr;
using ::testing::IsEmpty;

std::string Slurp(const fs::path& p) {
    std::ifstream f(p, std::ios::binary);
    std::stringstream ss;
    ss << f.rdbuf();
    return ss.str();
}

void Spit(const fs::path& p, const std::string& bytes) {
    std::ofstream f(p, std::ios::binary);
    f << bytes;
}

// Every test runs with a scripted host, the run log collecting into gRunLog, and a private
// temporary folder; gDirLib and gPipeData are restored afterwards.
class PipeDbTest : public ::testing::Test {
  protected:
    void SetUp() override {
        savedDirLib_ = gDirLib;
        savedData_ = gPipeData;
        savedRunning_ = gRunning;
        gRunning = -1;
        gRunLog.clear();
        tmp_ = fs::temp_directory_path() /
               ("nolv_pipedb_" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) +
                "_" + ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(tmp_);
        fs::create_directories(tmp_);
    }
    void TearDown() override {
        fs::remove_all(tmp_);
        gDirLib = savedDirLib_;
        gPipeData = savedData_;
        gRunning = savedRunning_;
        gRunLog.clear();
    }
    // Reads the shipped library.
    void ReadShipped() {
        gDirLib = std::string(NOLV_SOURCE_DIR) + "/data/Lib/";
        PipeDB_Read();
        ASSERT_THAT(host_.messages, IsEmpty());
        ASSERT_EQ(gPipeData.size(), 3u);
    }
    std::string ShippedBytes() { return Slurp(fs::path(NOLV_SOURCE_DIR) / "data/Lib/pipeid.lib"); }

    ScriptedHost host_;
    ScopedHost scoped_{host_};
    fs::path tmp_;

  private:
    std::string savedDirLib_;
    std::vector<PipeDataRec> savedData_;
    int16_t savedRunning_ = 0;
};

// Dimensions of ASME B36.10M / B36.19M: OD and wall thickness (mm) as the standards list them.
TEST_F(PipeDbTest, ShippedLibraryGivesAsmeDimensions) {
    ReadShipped();
    struct Case {
        const char* what;
        const char* mat;
        const char* nom;
        const char* sch;
        const char* unit;
        double expected;
    };
    const Case cases[] = {
        {"OD", "Steel", "4", "40", "mm", 114.3},
        {"ID", "Steel", "4", "40", "mm", 102.26},
        {"WT", "Steel", "4", "40", "mm", 6.02},
        {"ID", "Steel", "4", "40", "m", 0.10226},
        {"ID", "Steel", "4", "40", "in", 4.026},  // the inch table's 4.026 in
        {"WT", "Steel", "2", "80", "mm", 5.54},
        {"WT", "Steel", "1.5", "160", "mm", 7.14},
        {"WT", "Steel", "12", "STD", "mm", 9.53},
        {"WT", "Steel", "24", "XS", "mm", 12.7},
        {"WT", "Steel", "3/4", "XXS", "mm", 7.82},
        {"ID", "Stainless", "4", "10S", "mm", 108.2},
        {"ID", "Stainless", "10", "40S", "mm", 254.56},
        // not made in the schedule: no inside diameter, the wall is half the OD
        {"ID", "Steel", "1/8", "5", "mm", 0},
        {"WT", "Steel", "1/8", "5", "mm", 5.15},
        // what the library does not hold
        {"ID", "Copper", "4", "40", "mm", 0},
        {"ID", "Steel", "4.5", "40", "mm", 0},
        {"ID", "Steel", "4", "40s", "mm", 0},  // names are case-sensitive
        {"Bore", "Steel", "4", "40", "mm", 0},
    };
    for (const Case& c : cases) {
        EXPECT_NEAR(PipeIDFromDia(c.what, c.mat, c.nom, c.sch, c.unit), c.expected,
                    1e-3 * (c.expected > 1 ? 1 : 0.01) + 1e-9)
            << c.what << " " << c.mat << " " << c.nom << " " << c.sch << " " << c.unit;
    }
    EXPECT_EQ(gRunLog, "");  // not found is silent
}

// The shipped sets are consistent: sizes ascend, each schedule's diameters rise and stay
// inside the OD, and the sizing rules name schedules of the set whose initial size exists.
TEST_F(PipeDbTest, ShippedSetsAreConsistent) {
    ReadShipped();
    for (size_t s = 1; s < gPipeData.size(); ++s) {
        const PipeDataRec& d = gPipeData[s];
        SCOPED_TRACE(d.Mat);
        EXPECT_EQ(d.Units, "mm");
        EXPECT_GT(d.E, 0);
        EXPECT_GT(PipeIDFromDia("ID", d.Mat, d.IDia1, d.IDia2, "m"), 0);
        for (int i = 1; i <= 3; ++i) {
            int found = 0;
            for (int c = 1; c <= kPipeDataCols; ++c) found += d.Sch[c] == d.SDiaTxt[i];
            EXPECT_EQ(found, 1) << d.SDiaTxt[i];
        }
        EXPECT_LT(d.SDia[1], d.SDia[2]);
        for (int r = 2; r <= kPipeDataRows && !d.Nom[r].empty(); ++r)
            EXPECT_GT(d.OD[r], d.OD[r - 1]) << d.Nom[r];
        for (int c = 1; c <= kPipeDataCols && !d.Sch[c].empty(); ++c) {
            double last = 0;
            for (int r = 1; r <= kPipeDataRows; ++r) {
                const double id = d.IDTab[r][c];
                if (id == 0) continue;
                EXPECT_GT(id, last) << d.Nom[r] << " " << d.Sch[c];
                EXPECT_LT(id, d.OD[r]) << d.Nom[r] << " " << d.Sch[c];
                last = id;
            }
        }
    }
    EXPECT_EQ(gPipeData[1].Mat, "Steel");
    EXPECT_DOUBLE_EQ(gPipeData[1].E, 4.57e-5);
    EXPECT_EQ(gPipeData[1].IDia1, "4");
    EXPECT_EQ(gPipeData[1].IDia2, "40");
    EXPECT_EQ(gPipeData[2].Mat, "Stainless");
    EXPECT_DOUBLE_EQ(gPipeData[2].E, 1.5e-5);
}

// Next size up and down. 3.5, 5, 1.25 and 2.5 are non-standard in the shipped sets; sizes a
// schedule does not make (diameter 0) are passed over as well, so every size returned has a
// diameter in the schedule.
TEST_F(PipeDbTest, SizeFromInsideDiameter) {
    ReadShipped();
    struct Case {
        const char* mat;
        double id;
        const char* sch;
        const char* unit;
        const char* larger;
        const char* smaller;
    };
    const Case cases[] = {
        {"Steel", 0.1, "40", "m", "4", "3"},      // 3.5 below 4 is non-standard
        {"Steel", 0.10226, "40", "m", "4", "3"},  // exactly 4" sch 40
        {"Steel", 102.26, "40", "mm", "4", "3"},    {"Steel", 4.0, "40", "in", "4", "3"},
        {"Steel", 0.12, "40", "m", "6", "4"},        // first fits 5, non-standard
        {"Steel", 0.005, "40", "m", "1/2", "1/8"},   // below 1/8: the smallest size
        {"Steel", 0.005, "XXS", "m", "1/2", "1/2"},  // 1/8..3/8 not made in XXS
        {"Steel", 0.085, "XXS", "m", "6", "4"},      // 3.5 not made, 5 non-standard
        {"Steel", 0.1, "60", "m", "8", "8"},         // schedule 60 starts at 8"
        {"Stainless", 0.7, "10S", "m", "30", "24"},  // 26 and 28 not made in 10S
        {"Steel", 0.3, "STD", "m", "12", "10"},     {"Steel", 0, "40", "m", "1/2", "1/8"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.mat) + " " + std::to_string(c.id) + " " + c.sch);
        const std::string up = PipeDiaFromID(c.mat, c.id, c.sch, c.unit, "Larger", -1);
        const std::string down = PipeDiaFromID(c.mat, c.id, c.sch, c.unit, "Smaller", -1);
        EXPECT_EQ(up, c.larger);
        EXPECT_EQ(down, c.smaller);
        EXPECT_GT(PipeIDFromDia("ID", c.mat, up, c.sch, "m"), 0);
        EXPECT_GT(PipeIDFromDia("ID", c.mat, down, c.sch, "m"), 0);
    }
    EXPECT_EQ(gRunLog, "");
}

TEST_F(PipeDbTest, SizeFromInsideDiameterFailures) {
    ReadShipped();
    const std::string tooLarge =
        "Error! Nominal pipe size not found in database (too large or small)";
    // Above every size of the schedule (and above 30" in 10S, where 32 is not made).
    EXPECT_EQ(PipeDiaFromID("Steel", 2.0, "40", "m", "Larger", 0), "");
    EXPECT_EQ(gRunLog, "");
    EXPECT_EQ(PipeDiaFromID("Steel", 2.0, "40", "m", "Smaller", -1), "");
    EXPECT_THAT(gRunLog, HasSubstr(tooLarge));
    gRunLog.clear();
    EXPECT_EQ(PipeDiaFromID("Stainless", 0.75, "10S", "m", "Larger", -1), "");
    EXPECT_THAT(gRunLog, HasSubstr(tooLarge));

    gRunLog.clear();
    EXPECT_EQ(PipeDiaFromID("Copper", 0.1, "40", "m", "Larger", 0), "");
    EXPECT_EQ(gRunLog, "");
    EXPECT_EQ(PipeDiaFromID("Copper", 0.1, "40", "m", "Larger", -1), "");
    EXPECT_THAT(gRunLog, HasSubstr("Error! In pipe Dia from ID = 0 : "));
    gRunLog.clear();
    EXPECT_EQ(PipeDiaFromID("Steel", 0.1, "41", "m", "Larger", -1), "");
    EXPECT_THAT(gRunLog, HasSubstr("Error! In pipe Dia from ID = 0 : "));
}

TEST_F(PipeDbTest, ScheduleRules) {
    ReadShipped();
    EXPECT_EQ(PipeSchedFromID("Steel", 0.03), "80");
    EXPECT_EQ(PipeSchedFromID("Steel", 0.045), "40");  // a limit belongs to the next band
    EXPECT_EQ(PipeSchedFromID("Steel", 0.2), "40");
    EXPECT_EQ(PipeSchedFromID("Steel", 0.5), "STD");
    EXPECT_EQ(PipeSchedFromID("Steel", 5.0), "STD");  // the third limit does not bound
    EXPECT_EQ(PipeSchedFromID("Stainless", 0.03), "40S");
    EXPECT_EQ(PipeSchedFromID("Stainless", 0.5), "10S");
    EXPECT_EQ(gRunLog, "");
    EXPECT_EQ(PipeSchedFromID("Copper", 0.1), "Error.");
    EXPECT_THAT(gRunLog, HasSubstr("Error! In pipe Sched from ID = 0 : "));
}

// A small set of our own for the rules the shipped sets do not show.
PipeDataRec SmallSet(const std::string& mat) {
    PipeDataRec d;
    d.Mat = mat;
    d.Units = "mm";
    d.Sch[1] = "A";
    for (int r = 1; r <= 8; ++r) {
        d.Nom[r] = "N" + std::to_string(r);
        d.OD[r] = 10.0 * r + 5;
        d.IDTab[r][1] = 10.0 * r;
    }
    return d;
}

TEST_F(PipeDbTest, NonStandardSizesAndDuplicateMaterials) {
    gPipeData.assign(1, PipeDataRec{});
    gPipeData.push_back(SmallSet("M"));
    gPipeData.push_back(SmallSet("M"));
    gPipeData[2].IDTab[4][1] = 99;  // the second set of a name is never found
    gPipeData[1].NSS = "N6;N7";
    EXPECT_EQ(PipeDiaFromID("M", 55, "A", "mm", "Larger", -1), "N8");
    EXPECT_EQ(PipeDiaFromID("M", 55, "A", "mm", "Smaller", -1), "N5");
    EXPECT_EQ(PipeDiaFromID("M", 50, "A", "mm", "Larger", -1), "N5");
    EXPECT_EQ(PipeDiaFromID("M", 50, "A", "mm", "Smaller", -1), "N4");
    EXPECT_EQ(PipeDiaFromID("M", 50, "A", "mm", "smaller", -1), "N4");  // any other text
    gPipeData[1].NSS = "N5;N6;N7";
    EXPECT_EQ(PipeDiaFromID("M", 55, "A", "mm", "Smaller", -1), "N4");
    gPipeData[1].NSS = "N6;N7;N8";  // nothing standard fits: the largest size that does
    EXPECT_EQ(PipeDiaFromID("M", 55, "A", "mm", "Larger", -1), "N8");
    gPipeData[1].NSS = "N1;N2;N3;N4;N5";  // nothing standard below: the smallest size
    EXPECT_EQ(PipeDiaFromID("M", 55, "A", "mm", "Smaller", -1), "N1");
    EXPECT_DOUBLE_EQ(PipeIDFromDia("ID", "M", "N4", "A", "mm"), 40);
    EXPECT_EQ(PipeDataFind("M"), 1);
}

TEST_F(PipeDbTest, NotInList) {
    struct Case {
        const char* name;
        const char* list;
        int32_t expected;
    };
    const Case cases[] = {
        {"5", "1/8;5;22", 0}, {"22", "1/8;5;22", 0}, {"2", "1/8;5;22", -1},
        {"", "", 0},          {"5", "", -1},         {"5", "5", 0},
        {"1/8", "1/8", 0},    {"", "1;;2", 0},       {"5 ", "5", -1},
    };
    for (const Case& c : cases)
        EXPECT_EQ(NotInList(c.name, c.list), c.expected) << c.name << " in " << c.list;
}

// Writing the shipped sets again gives the shipped file byte for byte (CR LF, Windows-1252),
// and what is written reads back unchanged, odd texts and numbers included.
TEST_F(PipeDbTest, WriteAndReadBack) {
    ReadShipped();
    gDirLib = tmp_.string();
    PipeDB_Write();
    ASSERT_THAT(host_.messages, IsEmpty());
    const std::string shipped = ShippedBytes();
    EXPECT_EQ(Slurp(tmp_ / "pipeid.lib"), shipped);
    EXPECT_EQ(shipped.rfind("\"Nolv_2.0\"\r\n\"Number\",2\r\n\"Set\",1\r\n", 0), 0u);

    PipeDataRec odd = SmallSet("Acier dé");
    odd.Notes = "Notes, with a comma";
    odd.E = 1.0 / 3.0;
    odd.NSS = "N2;N3";
    odd.SDia = {0, 1e-5, 0.1, 12.5};
    odd.SDiaTxt = {"", "A", "A", "A"};
    odd.OD[50] = 1.2345678901234567e3;
    odd.Nom[50] = "N50";
    std::vector<PipeDataRec> expected(1);
    expected.push_back(odd);
    expected.push_back(gPipeData[1]);
    gPipeData = expected;
    PipeDB_Write();
    const std::string bytes = Slurp(tmp_ / "pipeid.lib");
    EXPECT_NE(bytes.find("\"Acier d\xE9\""), std::string::npos);  // Windows-1252 on disk
    gPipeData.assign(1, PipeDataRec{});
    PipeDB_Read();
    EXPECT_THAT(host_.messages, IsEmpty());
    ASSERT_EQ(gPipeData.size(), 3u);
    EXPECT_TRUE(gPipeData[1] == odd);
    EXPECT_TRUE(gPipeData[2] == expected[2]);
}

// Readers accept LF and CR line ends, sets in any order and blank lines at the end.
TEST_F(PipeDbTest, ReadsAnyLineEndAndSetOrder) {
    ReadShipped();
    const std::vector<PipeDataRec> shipped = gPipeData;
    std::string crlf = ShippedBytes();
    // Swap the two sets: the file then holds set 2 first.
    const size_t second = crlf.find("\"Set\",2\r\n");
    ASSERT_NE(second, std::string::npos);
    const size_t first = crlf.find("\"Set\",1\r\n");
    const std::string swapped = crlf.substr(0, first) + crlf.substr(second) +
                                crlf.substr(first, second - first) + "\r\n\r\n";
    auto replaceAll = [](std::string s, const std::string& from, const std::string& to) {
        for (size_t p = 0; (p = s.find(from, p)) != std::string::npos; p += to.size())
            s.replace(p, from.size(), to);
        return s;
    };
    gDirLib = tmp_.string();
    for (const std::string& eol : {std::string("\n"), std::string("\r"), std::string("\r\n")}) {
        SCOPED_TRACE(eol == "\n" ? "LF" : eol == "\r" ? "CR" : "CR LF");
        Spit(tmp_ / "pipeid.lib", replaceAll(swapped, "\r\n", eol));
        gPipeData.assign(5, PipeDataRec{});
        PipeDB_Read();
        EXPECT_THAT(host_.messages, IsEmpty());
        ASSERT_EQ(gPipeData.size(), 3u);
        EXPECT_TRUE(gPipeData[1] == shipped[1]);
        EXPECT_TRUE(gPipeData[2] == shipped[2]);
    }
}

TEST_F(PipeDbTest, ReadFailures) {
    ReadShipped();
    const std::vector<PipeDataRec> shipped = gPipeData;
    const std::string quit = "Quit program. Put the original file pipeid.lib in program directory.";

    // Missing file: the array stays as it was.
    gDirLib = tmp_.string();
    PipeDB_Read();
    ASSERT_EQ(host_.messages.size(), 2u);
    EXPECT_EQ(host_.messages[0].text, "Error! Reading pipe data = 0 : . Press OK to clear.");
    EXPECT_EQ(host_.messages[1].text, quit);
    EXPECT_EQ(gPipeData.size(), 3u);
    EXPECT_TRUE(gPipeData[2] == shipped[2]);

    // "Number" 1 with a second set: set 1 stays, the read stops at set 2.
    std::string bytes = ShippedBytes();
    bytes.replace(bytes.find("\"Number\",2"), 10, "\"Number\",1");
    Spit(tmp_ / "pipeid.lib", bytes);
    host_.messages.clear();
    PipeDB_Read();
    ASSERT_EQ(host_.messages.size(), 2u);
    EXPECT_THAT(host_.messages[0].text, HasSubstr("Error! Reading pipe data = 9 : "));
    EXPECT_EQ(host_.messages[1].text, quit);
    ASSERT_EQ(gPipeData.size(), 2u);
    EXPECT_TRUE(gPipeData[1] == shipped[1]);

    // Cut inside a set, and a text where a number belongs.
    struct Case {
        std::string bytes;
        int number;
    };
    std::string full = ShippedBytes();
    std::string badNumber = full;
    badNumber.replace(badNumber.find("\"Roughness\","), 12, "\"Roughness\",\"x\"");
    const Case cases[] = {{full.substr(0, full.size() / 2), 62}, {badNumber, 13}};
    for (const Case& c : cases) {
        Spit(tmp_ / "pipeid.lib", c.bytes);
        host_.messages.clear();
        PipeDB_Read();
        ASSERT_EQ(host_.messages.size(), 2u);
        EXPECT_THAT(host_.messages[0].text,
                    HasSubstr("Error! Reading pipe data = " + std::to_string(c.number) + " : "));
    }
}

TEST_F(PipeDbTest, FailedWriteIsReported) {
    ReadShipped();
    gDirLib = (tmp_ / "no" / "such" / "folder").string();
    PipeDB_Write();
    ASSERT_EQ(host_.messages.size(), 1u);
    EXPECT_THAT(host_.messages[0].text, HasSubstr("Error! Saving pipe data = "));
    EXPECT_THAT(host_.messages[0].text,
                HasSubstr(" (No such file or directory). Press OK to clear."));
    EXPECT_FALSE(fs::exists(tmp_ / "no"));
}

}  // namespace
}  // namespace nolv
