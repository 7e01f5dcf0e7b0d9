// A project large enough for its records to be formatted on several threads: the file, the
// messages and a fault are those of one thread writing record after record.

#include <gtest/gtest.h>
#include <unistd.h>

#include <cmath>
#include <filesystem>
#include <limits>

#include "datafile/data_file.h"
#include "model/new_project.h"
#include "platform/file_io.h"
#include "platform/host.h"
#include "platform/worker_pool.h"
#include "project_filler.h"

namespace nolv {
namespace {

namespace fs = std::filesystem;

class ThreadsWriteTest : public ::testing::Test {
  protected:
    void SetUp() override {
        SetSpreadSmallWork(true);
        NewProject();
        test::Filler f(9);
        ForEachKind([&f](Kind k, auto& arr, int32_t&) {
            LoadKindCount(k, 40);
            for (size_t i = 1; i <= 40; ++i) f.Fill(arr[i]);
        });
        dir_ = fs::temp_directory_path() / ("nolv_threads_write_" + std::to_string(::getpid()));
        fs::create_directories(dir_);
    }
    void TearDown() override {
        SetWorkerThreads(0);
        SetSpreadSmallWork(false);
        fs::remove_all(dir_);
    }
    // The texts of the messages shown, and clears them.
    std::vector<std::string> Shown() {
        std::vector<std::string> texts;
        for (const auto& m : host_.messages) texts.push_back(m.text);
        host_.messages.clear();
        return texts;
    }
    fs::path dir_;
    ScriptedHost host_;
    ScopedHost scope_{host_};
};

// Per-case texts that cannot be converted are told as the writer meets them.
TEST_F(ThreadsWriteTest, FourThreadsWriteWhatOneWrites) {
    gPipe[3].Geom.Q.Input = "abc";
    gJunc[37].Number = "J \"37\"\r\nsecond line";  // escaped
    gPipe[38].Geom.Eps.Input = "1;x";
    const std::string path = (dir_ / "p.hnx").string();
    SetWorkerThreads(1);
    const std::string text = WriteDataText();
    const std::vector<std::string> told = Shown();
    ASSERT_TRUE(WriteDataFile(path));
    std::string file;
    ASSERT_TRUE(ReadFileBytes(path, file));
    Shown();
    ASSERT_EQ(told.size(), 2u);

    SetWorkerThreads(4);
    EXPECT_EQ(WriteDataText(), text);
    EXPECT_EQ(Shown(), told);
    ASSERT_TRUE(WriteDataFile(path));
    std::string four;
    ASSERT_TRUE(ReadFileBytes(path, four));
    EXPECT_EQ(four, file);
}

// A value that cannot be written fails the save where one thread would: the messages of the
// records before it are told, none of those after it, and no file is left. The failure names
// the record and the line that holds the value.
TEST_F(ThreadsWriteTest, FaultStopsTheSaveWhereOneThreadStops) {
    gPipe[3].Geom.Q.Input = "abc";
    gPipe[20].TempIn = std::numeric_limits<double>::quiet_NaN();
    gPipe[35].Geom.Q.Input = "xyz";
    const std::string path = (dir_ / "bad.hnx").string();
    for (int32_t threads : {1, 4}) {
        SCOPED_TRACE(threads);
        SetWorkerThreads(threads);
        EXPECT_FALSE(WriteDataFile(path));
        const std::vector<std::string> told = Shown();
        ASSERT_EQ(told.size(), 2u);
        EXPECT_NE(told[0].find("converting units"), std::string::npos) << told[0];
        EXPECT_EQ(told[1], "Error writing file = 6 : Overflow at \\PIPE 20 (" + gPipe[20].Number +
                               ") TEMP. Press OK to clear.");
        EXPECT_FALSE(fs::exists(path));
    }
}

}  // namespace
}  // namespace nolv
