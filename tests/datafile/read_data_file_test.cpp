#include <gtest/gtest.h>
#include <unistd.h>

#include <clocale>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>

#include "datafile/data_file.h"
#include "datafile/project_load.h"
#include "model/globals.h"
#include "model/junc_rec.h"
#include "model/kinds.h"
#include "model/new_project.h"
#include "model/pipe_rec.h"
#include "model/pump_rec.h"
#include "model/read_faults.h"
#include "model/valve_rec.h"
#include "platform/host.h"
#include "platform/item_text.h"
#include "shared/run_log.h"

namespace nolv {
namespace {

namespace fs = std::filesystem;

class ReadDataFileTest : public ::testing::Test {
  protected:
    void SetUp() override {
        NewProject();
        dir_ = fs::temp_directory_path() / ("nolv_df_" + std::to_string(::getpid()));
        fs::create_directories(dir_);
    }
    void TearDown() override {
        fs::remove_all(dir_);
        gRunning = 0;
    }
    std::string Write(const std::string& name, const std::string& text) {
        std::string path = (dir_ / name).string();
        std::ofstream(path, std::ios::binary) << text;
        return path;
    }
    fs::path dir_;
    ScriptedHost host_;
    ScopedHost scope_{host_};
};

TEST_F(ReadDataFileTest, VersionTagTable) {
    struct Case {
        const char* tag;
        bool ok;
        const char* message;  // first message shown, "" for none
    };
    const Case cases[] = {
        {"NOLV_3.6", true, ""},
        {"NOLV_3.5", true, ""},
        {"nolv-3.0", true, ""},  // product word without case, any separator
        {"NOLV_2.1", true, ""},
        {"NOLV_1.5", true,
         "Was this older file created with European locale (comma as decimal place) ?"},
        {"NOLV_3.7", false, "Cannot read NOLV version 3.7 data files. Contact the developers."},
        {"HYDR_3.5", false, "Error - Invalid NOLV data file !"},
    };
    for (const Case& c : cases) {
        host_.messages.clear();
        std::string path = Write("v.hnx", std::string("\"") + c.tag + "\"\r\n");
        EXPECT_EQ(ReadDataFile(false, path), c.ok) << c.tag;
        if (*c.message) {
            ASSERT_FALSE(host_.messages.empty()) << c.tag;
            EXPECT_EQ(host_.messages[0].text, c.message);
        } else {
            EXPECT_TRUE(host_.messages.empty()) << c.tag;
        }
    }
    EXPECT_FALSE(ReadDataFile(false, (dir_ / "missing.hnx").string()));
    EXPECT_EQ(host_.messages.back().text, "Error - File does not exist !");
}

TEST_F(ReadDataFileTest, NumCopiesTheTemplateOverEarlierRecords) {
    std::string path = Write("num.hnx",
                             "\"NOLV_3.5\"\r\n"
                             "\"\\PIPE\",0,\"NAME\",\"L\",\"Template line\"\r\n"
                             "\"\\PIPE\",0,\"NUM\",2\r\n"
                             "\"\\PIPE\",2,\"NAME\",\"L7\",\"Second\"\r\n"
                             "\"\\PIPE\",0,\"NUM\",3\r\n");
    ASSERT_TRUE(ReadDataFile(false, path));
    ASSERT_EQ(nPipe, 3);
    ASSERT_EQ(gPipe.size(), 4u);
    for (int i = 1; i <= 3; ++i) EXPECT_EQ(gPipe[static_cast<size_t>(i)].Name, "Template line");
    EXPECT_TRUE(host_.messages.empty());
}

TEST_F(ReadDataFileTest, BadLinesAreReportedAndManyAskToAbort) {
    std::string text = "\"NOLV_3.5\"\r\n\"\\PIPE\",0,\"NUM\",1\r\n";
    text += "\"\\CHECKX\",1,\"DP\"\r\n";              // unknown section
    text += "\"\\PIPE\",5,\"NAME\",\"a\",\"b\"\r\n";  // index out of range
    text += "\"\\PIPE\",1,\"NOSUCH\",1\r\n";          // unknown keyword
    for (int i = 0; i < 8; ++i) text += "\"\\PIPE\",1,\"NOSUCH\",1\r\n";
    std::string path = Write("bad.hnx", text);
    host_.script = {MsgAnswer::OK, MsgAnswer::OK, MsgAnswer::OK};
    for (int i = 0; i < 8; ++i) host_.script.push_back(MsgAnswer::OK);
    host_.script.push_back(MsgAnswer::Yes);  // abort
    EXPECT_FALSE(ReadDataFile(false, path));
    ASSERT_GE(host_.messages.size(), 13u);
    EXPECT_EQ(
        host_.messages[0].text,
        "Line = 2 ignored : Equipment type not recognized. Input = \\CHECKX\n\rLine discarded = ");
    EXPECT_EQ(
        host_.messages[1].text,
        "Line = 3 ignored : Equipment number for \\PIPE exceeds maximum/minimum. Input = 5 vs 1");
    EXPECT_EQ(host_.messages[2].text,
              "Line = 4 ignored : Key for equipment \\PIPE not recognized. Input = NOSUCH");
    EXPECT_EQ(host_.messages[11].text, "Abort reading file ?");
    EXPECT_EQ(host_.messages[12].text.rfind("Error reading file = 59 : ", 0), 0u);
}

// Records whose lines name their keywords in another order or case than the record before
// fill the same fields, and an unknown keyword is reported as it was written.
TEST_F(ReadDataFileTest, KeywordsReadInAnyOrderAndCase) {
    std::string path = Write("order.hnx",
                             "\"NOLV_3.5\"\r\n"
                             "\"\\PIPE\",0,\"num\",2\r\n"
                             "\"\\PIPE\",1,\"NAME\",\"L1\",\"One\"\r\n"
                             "\"\\PIPE\",1,\"LEN\",10,\"m\"\r\n"
                             "\"\\PIPE\",1,\"BEND\",2\r\n"
                             "\"\\PIPE\",2,\"NAME\",\"L2\",\"Two\"\r\n"
                             "\"\\PIPE\",2,\"BEND\",3\r\n"
                             "\"\\PIPE\",2,\"len\",20,\"m\"\r\n"
                             "\"\\PIPE\",2,\"NoSuch\",1\r\n"
                             "\"\\PIPE\",1,\"Name\",\"L1b\",\"OneB\"\r\n");
    host_.script = {MsgAnswer::OK};
    ASSERT_TRUE(ReadDataFile(false, path));
    ASSERT_EQ(nPipe, 2);
    EXPECT_EQ(gPipe[1].Number, "L1b");
    EXPECT_EQ(gPipe[1].Name, "OneB");
    EXPECT_EQ(gPipe[1].Geom.Len, 10.0);
    EXPECT_EQ(gPipe[1].Bend, 2);
    EXPECT_EQ(gPipe[2].Number, "L2");
    EXPECT_EQ(gPipe[2].Geom.Len, 20.0);
    EXPECT_EQ(gPipe[2].Bend, 3);
    ASSERT_EQ(host_.messages.size(), 1u);
    EXPECT_EQ(host_.messages[0].text,
              "Line = 8 ignored : Key for equipment \\PIPE not recognized. Input = NoSuch");
}

// A line of another section read item by item (its head is not in the plainest form) between
// two lines of one record: the record's next line, whose head repeats the one before, still
// goes to its own section.
TEST_F(ReadDataFileTest, ALineOfAnotherSectionBetweenOneRecordsLines) {
    std::string path = Write("between.hnx",
                             "\"NOLV_3.5\"\r\n"
                             "\"\\PIPE\",0,\"NUM\",1\r\n"
                             "\"\\JUNC\",0,\"NUM\",1\r\n"
                             "\"\\PIPE\",1,\"NAME\",\"L1\",\"One\"\r\n"
                             "\"\\JUNC\", 1,\"NAME\",\"J1\",\"Junction\"\r\n"
                             "\"\\PIPE\",1,\"LEN\",10,\"m\"\r\n");
    ASSERT_TRUE(ReadDataFile(false, path));
    EXPECT_TRUE(host_.messages.empty());
    EXPECT_EQ(gPipe[1].Number, "L1");
    EXPECT_EQ(gPipe[1].Geom.Len, 10.0);
    EXPECT_EQ(gJunc[1].Number, "J1");
}

TEST_F(ReadDataFileTest, ImportMatchesLinesByStreamOrNumberAndHonoursTheLock) {
    LoadKindCount(Kind::Pipe, 3);
    gPipe[1].Number = "L1";
    gPipe[2].Number = "L2";
    gPipe[2].Strm = " feed gas ";
    gPipe[3].Number = "L3";
    gPipe[3].Lock = -1;
    const double before3 = gPipe[3].TempIn;
    std::string path = Write("imp.hnx",
                             "\"NOLV_3.5\"\r\n"
                             "\"\\PIPE\",0,\"NUM\",9\r\n"
                             "\"\\PIPE\",\"FEED GAS\",\"TEMP\",40,41,42,\"C\"\r\n"
                             "\"\\PIPE\",\"l1\",\"TEMP\",10,11,12,\"C\"\r\n"
                             "\"\\PIPE\",\"L3\",\"TEMP\",30,31,32,\"C\"\r\n"
                             "\"\\PIPE\",\"L9\",\"TEMP\",90,91,92,\"C\"\r\n");
    gRunning = -1;
    ASSERT_TRUE(ReadDataFile(true, path));
    EXPECT_EQ(nPipe, 3);  // an import never resizes
    EXPECT_EQ(gPipe[2].TempIn, 40);
    EXPECT_EQ(gPipe[1].TempAvg, 12);
    EXPECT_EQ(gPipe[3].TempIn, before3);  // locked: marked but not changed
    EXPECT_EQ(gPipe[3].Imported, -1);
    EXPECT_NE(gRunLog.find("\\PIPE L3 TEMP - Locked, not imported"), std::string::npos);
    EXPECT_NE(gRunLog.find("\\PIPE L2 TEMP - Imported from FEED GAS in " + path),
              std::string::npos);
    EXPECT_TRUE(host_.messages.empty());  // the unmatched L9 is skipped without a box
}

TEST_F(ReadDataFileTest, ProjectRoundTripsThroughTheFile) {
    LoadKindCount(Kind::Pipe, 2);
    PipeRec& p = gPipe[2];
    p.Number = "L-100";
    p.Name = "Name with \"quotes\"";
    p.Notes = "two\r\nlines \"quoted\"";
    p.Bend = 3;
    p.Pt[3].X = 1234.5f;
    p.Pt[10].Y = 0.1f;
    p.TempIn = 1.0 / 3.0;
    p.Tot.Flow.Input = "12.5;;E";
    p.Geom.Fit.FitName[11] = "Long name of a fitting";
    p.Geom.Fit.Count[11] = 4;
    p.Geom.Fit.Kinf[11] = 6.254e-5;
    p.Files[9] = "/tmp/a b.pdf";
    p.Eqn.Number = 3;
    p.Eqn.EquipW = "L-7";
    gKompNo[1] = 1;
    gKompNo[2] = 9001;
    p.XTot[1] = 0.25;
    p.YOut[10] = 0.125;
    const std::string first = WriteDataText();
    std::string path = Write("rt.hnx", "");
    ASSERT_TRUE(WriteDataFile(path));

    NewProject();
    ASSERT_TRUE(ReadDataFile(false, path));
    EXPECT_TRUE(host_.messages.empty());
    ASSERT_EQ(nPipe, 2);
    const PipeRec& q = gPipe[2];
    EXPECT_EQ(q.Name, "Name with \"quotes\"");
    EXPECT_EQ(q.Notes, "two\r\nlines \"quoted\"");
    EXPECT_EQ(q.Pt[3].X, 1234.5f);
    EXPECT_EQ(q.Pt[10].Y, 0.1f);
    EXPECT_EQ(q.TempIn, 1.0 / 3.0);
    EXPECT_EQ(q.Tot.Flow.Input, "12.5;;E");
    EXPECT_EQ(q.Geom.Fit.FitName[11].str(), "Long name of");  // a fixed field of 12
    EXPECT_EQ(q.Geom.Fit.Kinf[11], 6.254e-5);
    EXPECT_EQ(q.Files[9], "/tmp/a b.pdf");
    EXPECT_EQ(q.XTot[1], 0.25);
    EXPECT_EQ(q.YOut[10], 0.125);
    EXPECT_EQ(gKompNo[2], 9001);
    // Everything the file carries comes back: writing again gives the same text.
    EXPECT_EQ(WriteDataText(), first);
}

TEST_F(ReadDataFileTest, AnExtraItemIsReportedWithoutLosingTheNextLine) {
    std::string path = Write("extra.hnx",
                             "\"NOLV_3.5\"\r\n\"\\PIPE\",0,\"NUM\",1\r\n"
                             "\"\\PIPE\",1,\"BEND\",2,99\r\n"
                             "\"\\PIPE\",1,\"NAME\",\"L5\",\"kept\"\r\n");
    ASSERT_TRUE(ReadDataFile(false, path));
    ASSERT_EQ(host_.messages.size(), 1u);
    EXPECT_EQ(host_.messages[0].text,
              "Line = 2 refused : \\PIPE 1 (L) BEND holds more items than it reads. Input = 99");
    EXPECT_EQ(gReadFaults.size(), 1u);
    EXPECT_EQ(gPipe[1].Bend, 2);
    EXPECT_EQ(gPipe[1].Name, "kept");
}

TEST_F(ReadDataFileTest, FileIsWindows1252WithAnyLineEnd) {
    // "Caf\xe9" and "\x80" are CP1252 for "Café" and the euro sign; LF and CR end lines too.
    std::string path = Write("cp.hnx",
                             "\"NOLV_3.5\"\n\"\\PIPE\",0,\"NUM\",1\r"
                             "\"\\PIPE\",1,\"NAME\",\"Caf\xe9\",\"\x80 line\"\r\n");
    ASSERT_TRUE(ReadDataFile(false, path));
    EXPECT_EQ(gPipe[1].Number, "Caf\xc3\xa9");
    EXPECT_EQ(gPipe[1].Name, "\xe2\x82\xac line");
    ASSERT_TRUE(WriteDataFile(path));
    std::ifstream in(path, std::ios::binary);
    std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_NE(bytes.find("\"\\PIPE\",1,\"NAME\",\"Caf\xe9\",\"\x80 line\"\r\n"), std::string::npos);
}

TEST_F(ReadDataFileTest, AFailedSaveKeepsTheOldFileAndSaysSo) {
    std::string path = Write("keep.hnx", "old contents");
    fs::permissions(dir_, fs::perms::owner_read | fs::perms::owner_exec);
    const bool canWrite = ::access(dir_.c_str(), W_OK) == 0;  // root ignores permissions
    if (!canWrite) {
        EXPECT_FALSE(WriteDataFile(path));
        std::ifstream in(path);
        std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        EXPECT_EQ(text, "old contents");
    }
    fs::permissions(dir_, fs::perms::owner_all);
    EXPECT_FALSE(WriteDataFile((dir_ / "no" / "such" / "folder.hnx").string()));
    ASSERT_FALSE(host_.messages.empty());
    EXPECT_EQ(host_.messages.back().text.rfind("Error writing file = ", 0), 0u);
    EXPECT_NE(host_.messages.back().text.find(". Press OK to clear."), std::string::npos);
}

TEST_F(ReadDataFileTest, InvalidIndexesFromTheFileAreCleared) {
    std::string path = Write("idx.hnx",
                             "\"NOLV_3.5\"\r\n\"\\PIPE\",0,\"NUM\",1\r\n"
                             "\"\\PIPE\",1,\"BEND\",40\r\n\"\\PIPE\",1,\"REFLINE\",7\r\n");
    gRunning = -1;
    ASSERT_TRUE(ReadDataFile(false, path));
    EXPECT_EQ(gPipe[1].Bend, 10);
    EXPECT_EQ(gPipe[1].RefLine, 0);
    EXPECT_NE(gRunLog.find("cleared"), std::string::npos);
}

TEST_F(ReadDataFileTest, CompositionLinesFollowTheComponentList) {
    for (int i = 1; i <= 12; ++i) gKompNo[static_cast<size_t>(i)] = i;
    std::string text = WriteDataText();
    EXPECT_NE(text.find("\"\\PIPE\",0,\"COMP1\","), std::string::npos);
    EXPECT_EQ(text.find("\"\\PIPE\",0,\"COMP2\","), std::string::npos);
    EXPECT_NE(text.find("\"\\GEN\",0,\"COMP1\","), std::string::npos);
    gKompNo.fill(0);
    text = WriteDataText();
    EXPECT_EQ(text.find("COMP0"), std::string::npos);
    EXPECT_EQ(text.find("COMPIX0"), std::string::npos);
}

TEST_F(ReadDataFileTest, OlderLineKeywordsFillTheirFieldsAndLeaveTheRest) {
    std::string path = Write("old.hnx",
                             "\"NOLV_2.1\"\r\n\"\\PIPE\",0,\"NUM\",1\r\n"
                             "\"\\PIPE\",1,\"FITA\",\"Inlet\",1,2,3,\"Outlet\",4,5,6,\"G\",7,8,9,"
                             "\"Gl\",10,11,12,\"Ck\",13,14,15\r\n"
                             "\"\\PIPE\",1,\"FITB\",\"S\",1,1,1,\"E\",2,2,2,\"B\",3,3,3,\"TS\",4,4,"
                             "4,\"TB\",5,5,5\r\n"
                             "\"\\PIPE\",1,\"FITO\",\"Misc\",77,0.7\r\n"
                             "\"\\PIPE\",1,\"LPROP\",800,\"kg/m3\",2,\"cP\",\"x\",\"y\"\r\n"
                             "\"\\PIPE\",1,\"VPROP\",5.5,\"kg/m3\",0.02,\"cP\",29,0.9,1.3\r\n"
                             "\"\\PIPE\",1,\"U\",\"1,500 ;2\",\"W/m2/K\"\r\n"
                             "\"\\PIPE\",1,\"E\",\" 4.6e-5 \",\"m\"\r\n");
    ASSERT_TRUE(ReadDataFile(false, path));
    EXPECT_TRUE(host_.messages.empty());
    const PipeRec& t = gPipe[0];
    const PipeRec& p = gPipe[1];
    const PipeFitRec& f = p.Geom.Fit;
    EXPECT_EQ(f.FitName[2].str(), "Outlet      ");
    EXPECT_EQ(f.Count[2], 4);
    EXPECT_EQ(f.LD[5], 14);
    EXPECT_EQ(f.K[10], 5);
    EXPECT_EQ(f.FitName[10].Trimmed(), "TB");
    EXPECT_EQ(f.LD[11], 77);
    EXPECT_EQ(f.K[11], 0.7);
    EXPECT_EQ(f.FitName[11], t.Geom.Fit.FitName[11]);  // FITO keeps name and count
    EXPECT_EQ(f.Count[11], t.Geom.Fit.Count[11]);
    for (size_t i = 1; i <= 11; ++i) {
        EXPECT_EQ(f.K1[i], t.Geom.Fit.K1[i]) << i;
        EXPECT_EQ(f.Kinf[i], t.Geom.Fit.Kinf[i]) << i;
        EXPECT_EQ(f.Fit5[i], t.Geom.Fit.Fit5[i]) << i;
    }
    for (double v : {p.Liq.DenIn, p.Liq.DenOut, p.Liq.DenAvg}) EXPECT_EQ(v, 800);
    for (double v : {p.Liq.ViscIn, p.Liq.ViscOut, p.Liq.ViscAvg}) EXPECT_EQ(v, 2);
    EXPECT_EQ(p.Vap.DenAvg, 5.5);
    EXPECT_EQ(p.Vap.DenIn, t.Vap.DenIn);  // the density is an average only
    EXPECT_EQ(p.Vap.DenOut, t.Vap.DenOut);
    for (double v : {p.Vap.ViscIn, p.Vap.ViscOut}) EXPECT_EQ(v, 0.02);
    for (double v : {p.Vap.MWIn, p.Vap.MWOut}) EXPECT_EQ(v, 29);
    for (double v : {p.Vap.ZIn, p.Vap.ZOut}) EXPECT_EQ(v, 0.9);
    for (double v : {p.Vap.KIn, p.Vap.KOut}) EXPECT_EQ(v, 1.3);
    EXPECT_EQ(p.Geom.UI.Input, "1,500 ;2");  // stored as written
    EXPECT_EQ(p.Geom.UI.Calc, t.Geom.UI.Calc);
    EXPECT_EQ(p.Geom.Eps.Input, "4.6E-05");  // normalised
    EXPECT_EQ(p.Geom.Eps.Calc, t.Geom.Eps.Calc);
}

TEST_F(ReadDataFileTest, ImportTrimsTheSectionWordAndAppliesTheOlderTitleLine) {
    LoadKindCount(Kind::Pipe, 1);
    gPipe[1].Number = "L1";
    gPipe[1].Strm = "GAS";
    std::string path = Write("imp2.hnx",
                             "\"NOLV_3.5\"\r\n"
                             "\"\\PIPE \",\"gas\",\"TEMP\",40,41,42,\"C\"\r\n"
                             "\"\\GEN\",0,\"NUM\",\"P-7\",\"\",\"\",\"\",\"\"\r\n");
    gRunning = -1;
    ASSERT_TRUE(ReadDataFile(true, path));
    EXPECT_EQ(gPipe[1].TempIn, 40);
    EXPECT_EQ(gPipe[1].Imported, -1);
    EXPECT_EQ(gTitle.Num.Trimmed(), "P-7");  // a title line, not a count
}

// The desktop program runs in the user's locale; a decimal comma there must not turn
// version 3.5 into 3 (which would run the conversions of older files) or 1.6 into 1.
TEST_F(ReadDataFileTest, VersionAndRecordNumbersIgnoreTheProcessLocale) {
    const std::string old = std::setlocale(LC_ALL, nullptr);
    bool set = false;
    for (const char* n : {"de_DE.UTF-8", "de_DE.utf8", "fr_FR.UTF-8"})
        if (std::setlocale(LC_ALL, n)) {
            set = true;
            break;
        }
    MethodfT = -1;
    std::string path = Write("loc.hnx",
                             "\"NOLV_3.5\"\r\n\"\\PIPE\",0,\"NUM\",2\r\n"
                             "\"\\PIPE\",1.6,\"NAME\",\"L2\",\"second\"\r\n");
    const bool ok = ReadDataFile(false, path);
    std::setlocale(LC_ALL, old.c_str());
    ASSERT_TRUE(ok);
    EXPECT_EQ(MethodfT, -1);
    EXPECT_EQ(gPipe[2].Name, "second");
    if (!set) GTEST_SKIP() << "no decimal-comma locale installed";
}

// Files no line of which a project could hold are refused without reading them through: one
// whose first bytes are no version tag, one whose tag line or a later line has no end within
// the longest line. Each is 2 GB (sparse, of zeros); a child process reads it, which the alarm
// ends if the reading hangs.
TEST_F(ReadDataFileTest, FilesThatCannotBeProjectsAreRefusedAtOnce) {
    const std::string longer =
        " is longer than " + std::to_string(kMaxDataLineBytes) +
        " bytes, more than a line of a project file holds. Press OK to clear.";
    const struct {
        const char* name;
        std::string start;  // the file's first bytes, zeros after them
        std::string message;
    } cases[] = {
        {"zeros", "", "Error - Invalid NOLV data file !"},
        {"tag line without end", "\"NOLV_3.5",
         "Error reading file = 6 : The version tag's line" + longer},
        {"record line without end", "\"NOLV_3.5\"\r\n\"\\PIPE\",0,\"NOTES\",\"",
         "Error reading file = 6 : Line = 1" + longer},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string path = Write("big.hnx", c.start);
        fs::resize_file(path, std::uintmax_t{2} << 30);
        EXPECT_EXIT(
            {
                ::alarm(20);
                const bool read = ReadDataFile(false, path);
                std::exit(!read && !host_.messages.empty() &&
                                  host_.messages.back().text == c.message
                              ? 0
                              : 1);
            },
            ::testing::ExitedWithCode(0), "");
        fs::remove(path);
    }
}

// Every line a normal read passes over, and every value it cannot keep, stays known with the
// project (named by file, line and cause), for a run to refuse: the project in memory is not
// what its file says. A new project and a complete save forget them; an import keeps none.
// A line that ends before the items its keyword reads is named with what it lacks; it takes
// nothing from the line after it, which is read as it stands. What it held before its end is
// read (as the items before a fault of a line are).
TEST_F(ReadDataFileTest, AShortLineIsNamedWithoutLosingTheNextLine) {
    const std::string path = Write("short.hnx",
                                   "\"NOLV_3.5\"\r\n\"\\PIPE\",0,\"NUM\",1\r\n"
                                   "\"\\PIPE\",1,\"LEN\",30\r\n"
                                   "\"\\PIPE\",1,\"NAME\",\"L5\",\"kept\"\r\n"
                                   "\"\\PIPE\",1\r\n"
                                   "\"\\PIPE\",1,\"EQLEN\",7,\"m\"\r\n"
                                   "\"\\PIPE\",1,\"COMP0\",0.5,0.5\r\n"
                                   "\"\\PIPE\",1,\"SELEV\",3,\"m\"\r\n"
                                   "\"\\PIPE\"\r\n"
                                   "\"\\PIPE\",1,\"TPROP\",1,2,3,4\r\n"
                                   "\"\\PIPE\",1,\"DPELEV\",5,\"kPag\"\r\n");
    ASSERT_TRUE(ReadDataFile(false, path));
    std::vector<std::string> told;
    for (const auto& m : host_.messages) told.push_back(m.text);
    EXPECT_EQ(told, (std::vector<std::string>{
                        "Line = 2 refused : \\PIPE 1 (L) LEN lacks its unit label \"m\".",
                        "Line = 4 refused : \\PIPE 1 lacks its keyword.",
                        "Line = 6 refused : \\PIPE 1 (L5) COMP0 holds fewer items than it reads.",
                        "Line = 8 refused : \\PIPE lacks its record number and keyword.",
                        "Line = 9 refused : \\PIPE 1 (L5) TPROP lacks its last 3 items.",
                    }));
    EXPECT_EQ(gReadFaults.size(), told.size());
    const PipeRec& p = gPipe[1];
    EXPECT_EQ(p.Geom.Len, 30);
    EXPECT_EQ(p.Number, "L5");
    EXPECT_EQ(p.Name, "kept");
    EXPECT_EQ(p.Geom.EqLen, 7);
    EXPECT_EQ(p.XTot[1], 0.5);
    EXPECT_EQ(p.SElev, 3);
    EXPECT_EQ(p.Tot.DenElev, 4);
    EXPECT_EQ(p.DPElev, 5);
}

TEST_F(ReadDataFileTest, LinesPassedOverAreHeldWithTheProject) {
    const std::string head =
        "\"NOLV_3.5\"\r\n\"\\PIPE\",0,\"NUM\",1\r\n\"\\PIPE\",1,\"NAME\",\"L1\",\"a\"\r\n"
        "\"\\FEED\",0,\"NUM\",1\r\n\"\\FEED\",1,\"NAME\",\"F1\",\"f\"\r\n";
    const struct {
        const char* name;
        std::string line;        // line 5
        std::string fault;       // "" for none
        std::string saved = "";  // the message of the save, "" for none
    } cases[] = {
        {"good line", "\"\\PIPE\",1,\"LEN\",30,\"m\"", ""},
        {"unknown keyword", "\"\\PIPE\",1,\"LXN\",30,\"m\"",
         "Line = 5 ignored : Key for equipment \\PIPE not recognized. Input = LXN"},
        {"null in the head", std::string("\"\\PI") + '\0' + "PE\",1,\"LEN\",30,\"m\"",
         "Line = 5 ignored : Equipment type not recognized. Input = \\PI?PE"},
        {"code-page byte in the word", "\"\\PIP\xC9\",1,\"LEN\",30,\"m\"",
         "Line = 5 ignored : Equipment type not recognized. Input = \\PIP\u00C9"},
        {"record beyond the count", "\"\\PIPE\",5,\"LEN\",30,\"m\"",
         "Line = 5 ignored : Equipment number for \\PIPE exceeds maximum/minimum. Input = 5 vs 1"},
        // A record number that is no 16-bit integer names no record: never record 0, the
        // defaults of every new item.
        {"record number 32768", "\"\\PIPE\",32768,\"LEN\",30,\"m\"",
         "Line = 5 ignored : Equipment number for \\PIPE is no whole number from -32768 to "
         "32767. Input = 32768"},
        {"record number 1e9", "\"\\PIPE\",1e9,\"LEN\",30,\"m\"",
         "Line = 5 ignored : Equipment number for \\PIPE is no whole number from -32768 to "
         "32767. Input = 1e9"},
        {"record number 1e400", "\"\\PIPE\",1e400,\"LEN\",30,\"m\"",
         "Line = 5 ignored : Equipment number for \\PIPE is no whole number from -32768 to "
         "32767. Input = 1e400"},
        {"record number inf", "\"\\PIPE\",\"inf\",\"LEN\",30,\"m\"",
         "Line = 5 ignored : Equipment number for \\PIPE is no whole number from -32768 to "
         "32767. Input = inf"},
        {"record number 1,5", "\"\\PIPE\",\"1,5\",\"LEN\",30,\"m\"",
         "Line = 5 ignored : Equipment number for \\PIPE is no whole number from -32768 to "
         "32767. Input = 1,5"},
        {"record number abc", "\"\\PIPE\",abc,\"LEN\",30,\"m\"",
         "Line = 5 ignored : Equipment number for \\PIPE is no whole number from -32768 to "
         "32767. Input = abc"},
        // The file's last line short of its unit label: named as any short line, not as the end
        // of the file.
        {"unit label missing at the end of the file", "\"\\PIPE\",1,\"LEN\",30",
         "Line = 5 refused : \\PIPE 1 (L1) LEN lacks its unit label \"m\"."},
        {"keyword missing at the end of the file", "\"\\PIPE\",1",
         "Line = 5 refused : \\PIPE 1 lacks its keyword."},
        // Fractions of components beyond those a stream holds (a longer component list) are
        // dropped: the project is not what its file says. Fractions of 0 drop nothing.
        {"fractions beyond a stream's components",
         "\"\\PIPE\",1,\"COMP3\",0,0,0,0.001,0,0,0,0,0,0\r\n"
         "\"\\PIPE\",1,\"COMPOX4\",0.2,0,0,0,0,0,0,0,0,0",
         "Line = 5 ignored : \\PIPE L1 COMP3 names components beyond the 30 a stream holds: their "
         "fractions were dropped (2 composition lines of the file)."},
        {"no fraction beyond a stream's components", "\"\\PIPE\",1,\"COMP4\",0,0,0,0,0,0,0,0,0,0",
         ""},
        {"point count beyond the points", "\"\\PIPE\",1,\"BEND\",99",
         "\\PIPE L1 : an invalid reference line, point count or flash type in the file was "
         "cleared."},
        // A per-case text with an entry no case may take stays as written, named by its line,
        // record, keyword and case.
        {"number beyond any range", "\"\\FEED\",1,\"PRES\",\"1e400\",0,\"kPag\"",
         "Line = 5 refused : \\FEED 1 (F1) PRES holds a number out of range in every case. "
         "Input = 1e400",
         "Error! In converting units = 13 : Type mismatch at \\FEED 1 (F1) PRES. Input = 1e400"},
        {"a word for no number in case 2", "\"\\FEED\",1,\"PRES\",\"500;NaN\",0,\"kPag\"",
         "Line = 5 refused : \\FEED 1 (F1) PRES holds a word for not-a-number or infinity in "
         "case 2. Input = 500;NaN",
         "Error! In converting units = 13 : Type mismatch at \\FEED 1 (F1) PRES. Input = "
         "500;NaN"},
        {"a decimal comma", "\"\\FEED\",1,\"PRES\",\"400,5\",0,\"kPag\"",
         "Line = 5 refused : \\FEED 1 (F1) PRES holds a comma that is no thousands separator in "
         "every case. Input = 400,5",
         "Error! In converting units = 13 : Type mismatch at \\FEED 1 (F1) PRES. Input = 400,5"},
        {"a decimal comma in the older U line", "\"\\PIPE\",1,\"U\",\"1,5 ;2\",\"W/m2/K\"",
         "Line = 5 refused : \\PIPE 1 (L1) U holds a comma that is no thousands separator in case "
         "1. Input = 1,5 ;2",
         "Error! In converting units = 13 : Type mismatch at \\PIPE 1 (L1) UI. Input = 1,5 ;2"},
        // A number item that holds no value: the line is passed over from it on.
        {"number item inf", "\"\\FEED\",1,\"NOZL\",1,inf,\"m\",0,0,0,0,\"kPag\"",
         "Line = 5 ignored : \\FEED 1 (F1) NOZL holds a word for not-a-number or infinity. Input "
         "= inf"},
        {"number item 1e400", "\"\\PIPE\",1,\"LEN\",1e400,\"m\"",
         "Line = 5 ignored : \\PIPE 1 (L1) LEN holds a number out of range. Input = 1e400"},
        {"number item with a decimal comma", "\"\\PIPE\",1,\"LEN\",\"400,5\",\"m\"",
         "Line = 5 ignored : \\PIPE 1 (L1) LEN holds a comma that is no thousands separator. "
         "Input = 400,5"},
        // A number written with a thousands comma unquoted is two items: the second stands
        // where the unit label does, and no unit is a number.
        {"number item with a thousands comma, unquoted", "\"\\PIPE\",1,\"LEN\",2,500",
         "Line = 5 ignored : \\PIPE 1 (L1) LEN holds a number where its unit label stands. "
         "Input = 500"},
        {"unit label a quoted number", "\"\\PIPE\",1,\"LEN\",2,\"500\"",
         "Line = 5 ignored : \\PIPE 1 (L1) LEN holds a number where its unit label stands. "
         "Input = 500"},
        // A number written with a decimal comma is two items: the second stands where the
        // unit label does.
        {"number item with a decimal comma, unquoted",
         "\"\\FEED\",1,\"LEVELH\",\"\",0,\"m\",400,5,\"kg/m3\",\"\"",
         "Line = 5 ignored : \\FEED 1 (F1) LEVELH holds a number where its unit label stands. "
         "Input = 5"},
        // A word where a mole fraction stands is no fraction of 0; a blank one is.
        {"a word in a composition", "\"\\PIPE\",1,\"COMP0\",0.5,abc,0.5,0,0,0,0,0,0,0",
         "Line = 5 ignored : \\PIPE 1 (L1) COMP0 holds a word that is no number. Input = abc"},
        {"a blank fraction", "\"\\PIPE\",1,\"COMP0\",0.5,,0.5,0,0,0,0,0,0,0", ""},
        {"setting nan", "\"\\GEN\",0,\"MSOS\",-NaN",
         "Line = 5 ignored : \\GEN MSOS holds a word for not-a-number or infinity. Input = -NaN"},
        // A nozzle the vessel does not have: the line alone is passed over.
        {"nozzle beyond the vessel's",
         "\"\\VESSEL\",0,\"NUM\",1\r\n\"\\VESSEL\",1,\"NAME\",\"D-1\",\"d\"\r\n"
         "\"\\VESSEL\",1,\"NOZLI\",5,1,0,\"m\",0,\"kPag\",0,0,0,0,\"kPag\"",
         "Line = 7 ignored : Nozzle number for \\VESSEL D-1 NOZLI exceeds maximum/minimum (1 to "
         "4)."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        NewProject();
        const std::string path = Write("held.hnx", head + c.line + "\r\n");
        const double templateLength = gPipe[0].Geom.Len;
        ASSERT_TRUE(ReadDataFile(false, path));
        EXPECT_EQ(gPipe[0].Geom.Len, templateLength);  // no line reaches the template record
        if (c.fault.empty()) {
            EXPECT_TRUE(gReadFaults.empty());
            continue;
        }
        ASSERT_EQ(gReadFaults.size(), 1u);
        EXPECT_EQ(gReadFaults[0], path + ": " + c.fault);

        // The project's own read ends with their count.
        host_.messages.clear();
        NewProject();
        EXPECT_TRUE(gReadFaults.empty());
        ASSERT_TRUE(ReadProjectFile(path));
        ASSERT_FALSE(host_.messages.empty());
        EXPECT_EQ(host_.messages.back().text, "1 project lines ignored.");
        EXPECT_EQ(gReadFaults.size(), 1u);

        // Saved, the file holds the project as it is; a text it keeps as it stands is named
        // by its record.
        host_.messages.clear();
        ASSERT_TRUE(WriteDataFile((dir_ / "saved.hnx").string()));
        EXPECT_TRUE(gReadFaults.empty());
        if (c.saved.empty()) {
            EXPECT_TRUE(host_.messages.empty());
        } else {
            ASSERT_EQ(host_.messages.size(), 1u);
            EXPECT_EQ(host_.messages[0].text, c.saved + "\r\nPress OK to resume.");
        }

        // An import tells them in its own run log and holds none.
        gRunning = -1;
        ReadDataFile(true, path);
        gRunning = 0;
        EXPECT_TRUE(gReadFaults.empty());
    }
}

// A number that is no number as a whole (hand-edited: a letter for a digit, a word) is read by
// its leading number as older files need, and said: each held with the project, naming the
// file, the line, the record, the field and the text (a run logs them), the read's first told
// once with their count. The one-value texts keep what the file gave, for the run to say what
// it took or to quote it in a refusal; a number that is one as a whole is not said.
TEST_F(ReadDataFileTest, NumbersReadByTheirLeadingDigitsAreSaid) {
    const std::string path = Write("typed.hnx",
                                   "\"NOLV_3.5\"\r\n"
                                   "\"\\GEN\",0,\"MXYDAMP\",\"abc\"\r\n"
                                   "\"\\PUMP\",0,\"NUM\",1\r\n"
                                   "\"\\PUMP\",1,\"NAME\",\"P1\",\"p\"\r\n"
                                   "\"\\PUMP\",1,\"DP\",\"5;4O0\",4,\"kPag\"\r\n"
                                   "\"\\VALVE\",0,\"NUM\",1\r\n"
                                   "\"\\VALVE\",1,\"NAME\",\"V1\",\"v\"\r\n"
                                   "\"\\VALVE\",1,\"XT\",1e3x\r\n"
                                   "\"\\VALVE\",1,\"FL\",\"abc\"\r\n"
                                   "\"\\VALVE\",1,\"PCRIT\",\"5000;6000\",\"kPag\"\r\n"
                                   "\"\\VALVE\",1,\"THICK\",1.5e-3,\"m\"\r\n"
                                   "\"\\VALVE\",1,\"ELEV\",\" 12 \",\"m\"\r\n");
    ASSERT_TRUE(ReadDataFile(false, path));
    const std::string at = path + ": Line = ";
    EXPECT_EQ(gReadWarnings,
              (std::vector<std::string>{
                  at + "1: \\GEN MXYDAMP holds \"abc\", which is no number: read as 0.",
                  at + "4: \\PUMP 1 (P1) DP holds \"4O0\", which is no number as a whole: read by "
                       "its leading number, 4.",
                  at + "7: \\VALVE 1 (V1) XT holds \"1e3x\", which is no number as a whole: read "
                       "by its leading number, 1000.",
                  at + "8: \\VALVE 1 (V1) FL holds \"abc\", which is no number: read as 0.",
              }));
    EXPECT_TRUE(gReadFaults.empty());
    ASSERT_EQ(host_.messages.size(), 1u);
    EXPECT_EQ(host_.messages[0].text,
              gReadWarnings[0] + " 3 more numbers of the file are read so; a run names each.");
    EXPECT_EQ(gPump[1].DP.Input, "5;4");
    EXPECT_EQ(gValve[1].XT, 1000);
    EXPECT_EQ(gValve[1].FL, 0);
    EXPECT_EQ(gValve[1].FLEntries, "abc");
    EXPECT_EQ(gValve[1].Pcrit, 5000);
    EXPECT_EQ(gValve[1].PcritEntries, "5000;6000");
    EXPECT_EQ(gValve[1].Elev, 12);
    ASSERT_NE(GenReadText("MXYDAMP"), nullptr);
    EXPECT_EQ(*GenReadText("MXYDAMP"), "abc");
    // A run says each; the next project holds none.
    gRunning = -1;
    gRunLog.clear();
    EXPECT_EQ(LogReadFaults(), "");
    EXPECT_NE(gRunLog.find("Warning! " + gReadWarnings[1]), std::string::npos) << gRunLog;
    gRunning = 0;
    NewProject();
    EXPECT_TRUE(gReadWarnings.empty());
    EXPECT_EQ(GenReadText("MXYDAMP"), nullptr);
}

// A valve's critical pressure that holds no number is none typed, the empty box's meaning,
// never 0: the writer's own form of none (""), "N", a separator alone, a word (said). A file
// older than 3.6 held 5000 for none typed, which it still reads so, and only there: a 5000 of
// a file of today is typed. None typed is written as "" and read back as none.
TEST_F(ReadDataFileTest, ACriticalPressureOfNoNumberIsNoneTyped) {
    struct Case {
        const char* version;
        const char* item;
        double pcrit;  // NaN: none typed
        const char* said;
    };
    const double none = kValvePcritNone;
    const Case cases[] = {
        {"3.6", R"("")", none, nullptr},
        {"3.6", R"("N")", none, nullptr},
        {"3.6", R"(";")", none, nullptr},
        {"3.6", R"("abc")", none, "PCRIT holds \"abc\", which is no number: taken as none typed."},
        {"3.6", "5000", 5000, nullptr},
        {"3.6", "3500", 3500, nullptr},
        {"3.5", "5000", none, nullptr},
        {"3.5", "3500", 3500, nullptr},
        {"3.0", "5000", none, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.version) + " " + c.item);
        NewProject();
        const std::string path = Write("pcrit.hnx", std::string("\"NOLV_") + c.version +
                                                        "\"\r\n\"\\VALVE\",0,\"NUM\",1\r\n"
                                                        "\"\\VALVE\",1,\"PCRIT\"," +
                                                        c.item + ",\"kPag\"\r\n");
        ASSERT_TRUE(ReadDataFile(false, path));
        const ValveRec& v = gValve[1];
        if (std::isnan(c.pcrit))
            EXPECT_FALSE(ValvePcritTyped(v));
        else
            EXPECT_EQ(v.Pcrit, c.pcrit);
        std::string warnings;
        for (const std::string& w : gReadWarnings) warnings += w + "\n";
        if (c.said)
            EXPECT_NE(warnings.find(c.said), std::string::npos) << warnings;
        else
            EXPECT_EQ(warnings, "");
        // Written and read back, as it was.
        const std::string text = WriteDataText();
        EXPECT_NE(text.find(std::isnan(c.pcrit)
                                ? "\"\\VALVE\",1,\"PCRIT\",\"\",\"kPag\""
                                : "\"\\VALVE\",1,\"PCRIT\"," + std::string(c.item) + ",\"kPag\""),
                  std::string::npos);
        ASSERT_TRUE(ReadDataFile(false, Write("again.hnx", text)));
        EXPECT_EQ(ValvePcritTyped(gValve[1]), !std::isnan(c.pcrit));
    }
}

TEST_F(ReadDataFileTest, IndexesAreCheckedAlsoWhenTheReadFails) {
    std::string path = Write("fail.hnx",
                             "\"NOLV_3.5\"\r\n\"\\PIPE\",0,\"NUM\",1\r\n\"\\VALVE\",0,\"NUM\",1\r\n"
                             "\"\\VALVE\",1,\"CON\",999,1\r\n"
                             "\"\\VALVE\",0,\"NUM\",-1\r\n");  // a count no kind has
    gRunning = -1;
    EXPECT_FALSE(ReadDataFile(false, path));
    ASSERT_EQ(host_.messages.size(), 1u);
    EXPECT_EQ(host_.messages[0].text.rfind("Error reading file = ", 0), 0u);
    EXPECT_EQ(gValve[1].NozIn.Line, 0);  // what stays in memory indexes nothing outside
    EXPECT_EQ(gValve[1].NozOut.Line, 1);
}

}  // namespace
}  // namespace nolv
