#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "datafile/data_file.h"
#include "datafile/project_filler.h"
#include "model/new_project.h"
#include "platform/host.h"

namespace nolv {
namespace {

namespace fs = std::filesystem;

std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> v;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) v.push_back(line);
    return v;
}

// "\WORD",1,... : the section word of a line of record 1, or "" for any other line.
std::string RecordOneWord(const std::string& line) {
    const size_t q = line.find("\",1,\"");
    if (line.rfind("\"\\", 0) != 0 || q == std::string::npos || line.find('"', 1) != q) return {};
    return line.substr(1, q - 1);
}

TEST(ImportTest, BringsOneRecordOfEachKindAndLeavesTheRestAlone) {
    ScriptedHost host;
    ScopedHost scope(host);
    // In the order of the kinds.
    const char* kWords[] = {"\\PIPE",   "\\FEED", "\\PROD", "\\VALVE", "\\CHECK",
                            "\\PUMP",   "\\COMP", "\\FO",   "\\HX",    "\\MISC",
                            "\\EXPAND", "\\JUNC", "\\TEE",  "\\VESSEL"};

    // The other file: the same items 1 by their numbers, every value different.
    NewProject();
    test::FillProject(4);
    const std::string strm = gPipe[1].Strm;  // what the import finds line 1 by
    std::vector<std::string> numbers;        // and the other records 1

    ForEachKind([&](Kind, auto& arr, int32_t&) {
        if constexpr (requires { arr[1].Number; }) numbers.push_back(arr[1].Number);
    });
    NewProject();
    test::FillProject(5);
    size_t n = 0;
    ForEachKind([&](Kind, auto& arr, int32_t&) {
        if constexpr (requires { arr[1].Number; }) arr[1].Number = numbers[n++];
    });
    gPipe[1].Strm = strm;
    gPipe[1].Lock = 0;  // a locked line takes no further lines
    const std::vector<std::string> other = Lines(WriteDataText());

    NewProject();
    test::FillProject(4);
    gPipe[1].Lock = 0;
    const std::vector<std::string> mine = Lines(WriteDataText());

    // The import file: record 1 of every kind, addressed by name (lines by their stream).
    std::string file = "\"NOLV_3.5\"\r\n";
    for (const std::string& line : other) {
        const std::string word = RecordOneWord(line);
        size_t k = 0;
        while (k < std::size(kWords) && word != kWords[k]) ++k;
        if (k == std::size(kWords)) continue;
        const std::string name = k == 0 ? strm : numbers[k];
        file += "\"" + word + "\",\"" + name + "\"" + line.substr(word.size() + 4) + "\n";
    }
    const std::string path =
        (fs::temp_directory_path() / ("nolv_imp_" + std::to_string(::getpid()) + ".hnx")).string();
    std::ofstream(path, std::ios::binary) << file;
    gRunning = -1;
    const bool ok = ReadDataFile(true, path);
    gRunning = 0;
    fs::remove(path);
    ASSERT_TRUE(ok);
    EXPECT_TRUE(host.messages.empty()) << host.messages[0].text;

    // Record 1 of each kind now holds the other file's values; everything else is as it was.
    const std::vector<std::string> now = Lines(WriteDataText());
    ASSERT_EQ(now.size(), mine.size());
    ASSERT_EQ(other.size(), mine.size());
    int imported = 0;
    for (size_t i = 0; i < now.size(); ++i) {
        const std::string word = RecordOneWord(mine[i]);
        bool fromOther = false;
        for (const char* w : kWords) fromOther = fromOther || word == w;
        imported += fromOther;
        EXPECT_EQ(now[i], fromOther ? other[i] : mine[i]);
    }
    EXPECT_GT(imported, 14 * 8);
}

}  // namespace
}  // namespace nolv
