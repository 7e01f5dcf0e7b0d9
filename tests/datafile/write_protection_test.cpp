// Files the program replaces through a temporary file: the settings file, a project and the
// pipe database. One the user made read-only is never replaced; the write fails with its
// message and the file keeps its bytes and its protection.

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>

#include "datafile/data_file.h"
#include "hydraulics/models/pipe_db.h"
#include "model/globals.h"
#include "model/new_project.h"
#include "model/settings.h"
#include "platform/host.h"
#include "platform/rt_error.h"
#include "shared/run_log.h"

namespace nolv {
namespace {

namespace fs = std::filesystem;

class WriteProtectionTest : public ::testing::Test {
  protected:
    void SetUp() override {
        NewProject();
        dir_ = fs::temp_directory_path() / ("nolv_protect_" + std::to_string(::getpid()));
        fs::remove_all(dir_);
        fs::create_directories(dir_);
        savedLib_ = gDirLib;
        gDirLib = dir_.string() + "/";
    }
    void TearDown() override {
        gDirLib = savedLib_;
        fs::remove_all(dir_);
    }
    static std::string Bytes(const fs::path& p) {
        std::ifstream f(p, std::ios::binary);
        std::stringstream s;
        s << f.rdbuf();
        return s.str();
    }
    static mode_t Mode(const fs::path& p) {
        struct stat st {};
        ::stat(p.c_str(), &st);
        return st.st_mode & 0777;
    }
    fs::path dir_;
    std::string savedLib_;
    ScriptedHost host_;
    ScopedHost scope_{host_};
};

TEST_F(WriteProtectionTest, ReadOnlyFilesAreNeverReplaced) {
    struct Case {
        const char* name;
        std::string file;
        std::function<void()> write;
        std::string message;
    };
    const std::string project = (dir_ / "plant.hnx").string();
    const Case cases[] = {
        {"settings file", "Nolv.ini", [&] { WriteIni(dir_.string() + "/", "Nolv.ini", "save"); },
         "Writing ini file failed!"},
        {"project", "plant.hnx", [&] { WriteDataFile(project); },
         "Error writing file = 75 : " + RtErrorDescription(75) +
             " (Permission denied). Press OK to clear."},
        {"pipe database", "pipeid.lib", [] { PipeDB_Write(); },
         "Error! Saving pipe data = 75 : " + RtErrorDescription(75) +
             " (Permission denied). Press OK to clear."},
    };
    const std::string kept = "[Defaults]\r\nMaxIter=3\r\n";
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const fs::path file = dir_ / c.file;
        std::ofstream(file, std::ios::binary) << kept;
        ::chmod(file.c_str(), 0444);
        host_.messages.clear();
        c.write();
        ASSERT_EQ(host_.messages.size(), 1u);
        EXPECT_EQ(host_.messages[0].text, c.message);
        EXPECT_EQ(Bytes(file), kept);
        EXPECT_EQ(Mode(file), 0444u);
        // The same write goes through once the protection is lifted.
        ::chmod(file.c_str(), 0644);
        host_.messages.clear();
        c.write();
        EXPECT_TRUE(host_.messages.empty());
        EXPECT_NE(Bytes(file), kept);
    }
    // No temporary file is left behind.
    for (const auto& e : fs::directory_iterator(dir_))
        EXPECT_EQ(e.path().filename().string().find(".tmp"), std::string::npos) << e.path();
}

}  // namespace
}  // namespace nolv
