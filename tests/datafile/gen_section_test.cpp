/*
 * Checks how GEN records in a project file become global settings and back, and which width and
 * height a page name yields. The fixture's Read puts a version line before the given records and
 * loads them through ReadDataFile, after which the tests look at the globals. Those globals
 * outlive a read, so SetUp resets them, and values planted beforehand show what a read replaces
 * and what it keeps.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "datafile/data_file.h"
#include "datafile/sections.h"
#include "model/new_project.h"
#include "model/pump_rec.h"
#include "platform/host.h"
#include "shared/run_log.h"

namespace nolv {
namespace {

namespace fs = std::filesystem;

class GenSectionTest : public ::testing::Test {
  protected:
    void SetUp() override { NewProject(); }
    bool Read(const std::string& body) {
        path_ = (fs::temp_directory_path() / ("nolv_gen_" + std::to_string(::getpid()) + ".hnx"))
                    .string();
        // The unnamed stream closes at the end of this statement, so the text is on disk before
        // the read opens it.
        std::ofstream(path_, std::ios::binary) << "\"NOLV_3.5\"\r\n" << body;
        bool ok = ReadDataFile(false, path_);
        fs::remove(path_);
        return ok;
    }
    std::string path_;
    ScriptedHost host_;
    // Declared after host_, so it is destroyed first and never outlives the host it refers to.
    ScopedHost scope_{host_};
};

TEST_F(GenSectionTest, ComponentListIsTheFilesAlone) {
    // Nonzero everywhere, so a zero found later must come from the read.
    for (int i = 1; i <= 30; ++i) gKompNo[static_cast<size_t>(i)] = 100 + i;
    ASSERT_TRUE(Read("\"\\GEN\",0,\"COMP0\",5,6,7,0,0,0,0,0,0,0\r\n"));
    EXPECT_EQ(gKompNo[1], 5);
    EXPECT_EQ(gKompNo[3], 7);
    EXPECT_EQ(gKompNo[4], 0);
    EXPECT_EQ(gKompNo[11], 0);  // never inherited from before the read
    EXPECT_EQ(gKompNo[30], 0);
}

TEST_F(GenSectionTest, OlderTitleFormAndFoldersFromTheFileAreIgnored) {
    // The NUM record below carries five values and none for Chkd, so this one must survive.
    gTitle.Chkd = "CHK";
    const std::string dirData = gDirData;
    ASSERT_TRUE(
        Read("\"\\GEN\",0,\"NUM\",\"P-1\",\"2001-01-01\",\"ENG\",\"APR\",\"R2\"\r\n"
             "\"\\GEN\",0,\"DIRDAT\",\"/somewhere/else/\"\r\n"
             "\"\\GEN\",0,\"COM\",\"" +
             std::string(60, 'x') +
             "\",\"B\"\r\n"
             "\"\\GEN\",0,\"MCOL\",\"0\",255,65280,16711680\r\n"));
    EXPECT_EQ(gTitle.Num.Trimmed(), "P-1");
    EXPECT_EQ(gTitle.Rev.Trimmed(), "R2");
    EXPECT_EQ(gTitle.Chkd.Trimmed(), "CHK");
    EXPECT_EQ(gDirData, dirData);
    // The 60 characters given are cut to 50.
    EXPECT_EQ(gTitle.Company[0].str(), std::string(50, 'x'));
    EXPECT_EQ(ColourOnStart, 255);
    EXPECT_EQ(ColourOnError, 16711680);
}

TEST_F(GenSectionTest, WrittenSettingsReadBack) {
    MaxIter = 77;
    soserror = 1.25e-7;
    MethodFit = "2K";
    gCaseNo = "1;2;3";
    gTitle.Project[2] = "  Tank farm  ";
    gPCurH[10] = 61.5;
    const std::string text = WriteDataText();
    EXPECT_NE(text.find("\"\\GEN\",0,\"PRJ\",\"Company\",\"Town, Country\",\"Tank farm\",\"\"\r\n"),
              std::string::npos);
    EXPECT_NE(text.find("\"\\GEN\",0,\"MCOL\",0,"), std::string::npos);
    // Wipes the settings, so the values matched below can only come from the file.
    NewProject();
    path_ = (fs::temp_directory_path() / "nolv_gen_rt.hnx").string();
    std::ofstream(path_, std::ios::binary) << text;
    ASSERT_TRUE(ReadDataFile(false, path_));
    fs::remove(path_);
    EXPECT_EQ(MaxIter, 77);
    EXPECT_EQ(soserror, 1.25e-7);
    EXPECT_EQ(MethodFit, "2K");
    EXPECT_EQ(gCaseNo, "1;2;3");
    EXPECT_EQ(gTitle.Project[2].Trimmed(), "Tank farm");
    EXPECT_EQ(gPCurH[10], 61.5);
}

TEST(PageSizeTwips, NamesAndCustomPages) {
    struct Case {
        const char* name;
        float w0, h0, w, h;
    };
    // Sizes are in twips, 1440 to the inch: 17 x 11 inches gives 24480 x 15840. A custom page with
    // a zero width loses its height of 500 too and gets 16837 x 11905.
    const Case cases[] = {
        {"A3 Landscape", 0, 0, 23811, 16837},    {"11x17  Landscape", 0, 0, 24480, 15840},
        {"11x17 Landscape", 0, 0, 16837, 11905},  // one space: no known name
        {"Custom", 0, 500, 16837, 11905},        {"Custom", 20000, 15000, 20000, 15000},
        {"a4 landscape", 1, 1, 16837, 11905},
    };
    for (const Case& c : cases) {
        DrawPageRec page;
        page.Size = c.name;
        page.Width = c.w0;
        page.Height = c.h0;
        PageSizeTwips(page);
        EXPECT_EQ(page.Width, c.w) << c.name;
        EXPECT_EQ(page.Height, c.h) << c.name;
        EXPECT_EQ(page.Size, c.name);
    }
}

}  // namespace
}  // namespace nolv
