#include "platform/ini_file.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "platform/file_io.h"

namespace nolv {
namespace {

namespace fs = std::filesystem;

const char* kIniText =
    "; settings\r\n"
    "[Defaults]\r\n"
    "Units = Metric \r\n"
    "Title=\"  quoted  \"\r\n"
    "Single='x'\r\n"
    "Half=\"open\r\n"
    "Eq=a=b\r\n"
    "Empty=\r\n"
    "noequals\r\n"
    ";Hidden=1\r\n"
    "\r\n"
    "[Other]\r\n"
    "Units=British\n"
    "Num=-42abc\r"
    "Units=Second\r\n";

TEST(IniFile, ReadsLikeTheProfileCalls) {
    IniFile f = IniFile::FromText(kIniText);
    struct Case {
        const char* section;
        const char* key;
        const char* want;  // nullptr: missing
    } cases[] = {
        {"defaults", "UNITS", "Metric"},   {"Defaults", "Title", "  quoted  "},
        {"Defaults", "Single", "x"},       {"Defaults", "Half", "\"open"},
        {"Defaults", "Eq", "a=b"},         {"Defaults", "Empty", ""},
        {"Defaults", "noequals", nullptr}, {"Defaults", "Hidden", nullptr},
        {"Other", "Units", "British"},     {"Missing", "Units", nullptr},
        {"Other", "Title", nullptr},
    };
    for (const Case& c : cases) {
        auto v = f.Get(c.section, c.key);
        if (c.want) {
            ASSERT_TRUE(v.has_value()) << c.key;
            EXPECT_EQ(*v, c.want) << c.key;
        } else {
            EXPECT_FALSE(v.has_value()) << c.section << "/" << c.key;
        }
    }
    EXPECT_EQ(f.GetInt("Other", "Num", 7), -42);
    EXPECT_EQ(f.GetInt("Other", "None", 7), 7);
    EXPECT_EQ(f.GetInt("Defaults", "Units", 7), 0);
    EXPECT_EQ(f.Sections(), (std::vector<std::string>{"Defaults", "Other"}));
    EXPECT_EQ(f.Keys("Other"), (std::vector<std::string>{"Units", "Num", "Units"}));
}

TEST(IniFile, WritingKeepsEveryOtherLine) {
    IniFile f = IniFile::FromText(
        "; top\r\n[Defaults]\r\nA=1\r\n; note\r\nB=2\r\n\r\n[View]\r\nGrid=-1\r\n");
    f.Set("DEFAULTS", "b", "20");   // replaced in place, key keeps its spelling
    f.Set("Defaults", "C", "3");    // added after the section's last entry
    f.Set("Page", "Width", "8.5");  // new section at the end
    f.Set("view", "Zoom", "1");
    EXPECT_EQ(f.Text(),
              "; top\r\n[Defaults]\r\nA=1\r\n; note\r\nB=20\r\nC=3\r\n\r\n[View]\r\nGrid=-1\r\n"
              "Zoom=1\r\n[Page]\r\nWidth=8.5\r\n");
    EXPECT_TRUE(f.RemoveKey("defaults", "A"));
    EXPECT_FALSE(f.RemoveKey("defaults", "A"));
    EXPECT_TRUE(f.RemoveSection("VIEW"));
    EXPECT_EQ(f.Text(),
              "; top\r\n[Defaults]\r\n; note\r\nB=20\r\nC=3\r\n\r\n[Page]\r\nWidth=8.5\r\n");
}

TEST(IniFile, FileIsWindows1252WithCrLfAndAFailedWriteIsReported) {
    fs::path dir = fs::temp_directory_path() / ("nolv_ini_" + std::to_string(::getpid()));
    fs::create_directories(dir);
    std::string path = (dir / "Nolv.ini").string();
    ASSERT_TRUE(WriteProfileString(path, "Defaults", "Temp", "\u00B0C"));
    ASSERT_TRUE(WriteProfileString(path, "Defaults", "Units", "Metric"));
    std::string bytes;
    ASSERT_TRUE(ReadFileBytes(path, bytes));
    EXPECT_EQ(bytes,
              "[Defaults]\r\nTemp=\xB0"
              "C\r\nUnits=Metric\r\n");
    EXPECT_EQ(GetProfileString(path, "defaults", "temp"), "\u00B0C");
    EXPECT_EQ(GetProfileString(path, "defaults", "none", "dflt"), "dflt");
    // A UTF-8 file with a byte-order mark is read as UTF-8.
    ASSERT_TRUE(WriteFileAtomic(path, "\xEF\xBB\xBF[Defaults]\r\nTemp=\u00B0F\r\n"));
    EXPECT_EQ(GetProfileString(path, "Defaults", "Temp"), "\u00B0F");
    // Writing into a folder that does not exist fails and reports it.
    EXPECT_FALSE(WriteProfileString((dir / "no" / "x.ini").string(), "S", "K", "V"));
    fs::remove_all(dir);
}

}  // namespace
}  // namespace nolv
