#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <random>

#include "datafile/damaged_text.h"
#include "datafile/data_file.h"
#include "datafile/project_filler.h"
#include "model/new_project.h"
#include "platform/host.h"
#include "shared/run_log.h"

namespace nolv {
namespace {

namespace fs = std::filesystem;

// Damaged project files must never crash the reader or leave counts and arrays disagreeing;
// every reference an item holds must still name an existing line. The damage is made by
// seeded random edits of a project with items of every kind, so a failure repeats exactly.
TEST(DataFileRobustness, DamagedFilesReadSafely) {
    NewProject();
    test::FillProject(1);  // two records of every kind, every field set
    const std::string base = WriteDataText();
    const std::string path =
        (fs::temp_directory_path() / ("nolv_damaged_" + std::to_string(::getpid()) + ".hnx"))
            .string();
    ScriptedHost h;
    ScopedHost scope(h);
    gRunning = -1;  // messages to the run log, not boxes
    std::mt19937 rng(12345);
    for (int round = 0; round < 300; ++round) {
        std::ofstream(path, std::ios::binary) << test::DamagedText(base, rng);
        NewProject();
        h.messages.clear();
        h.script.assign(40, MsgAnswer::No);  // never abandon: read every line there is
        const bool importMode = round % 3 == 2;
        ReadDataFile(importMode, path);
        ForEachKind([&](Kind, auto& arr, int32_t& n) {
            ASSERT_EQ(arr.size(), static_cast<size_t>(n) + 1) << "round " << round;
            for (auto& r : arr) {
                ForEachPort(r, [&](PortRec& p) {
                    ASSERT_TRUE(p.Line >= 0 && p.Line <= nPipe) << "round " << round;
                });
                ForEachRefLine(
                    r, [&](int32_t& l) { ASSERT_TRUE(l >= 0 && l <= nPipe) << "round " << round; });
            }
        });
        for (const PipeRec& p : gPipe) ASSERT_TRUE(p.Bend >= 0 && p.Bend <= kPipeMaxPt);
    }
    gRunning = 0;
    gRunLog.clear();
    fs::remove(path);
}

}  // namespace
}  // namespace nolv
