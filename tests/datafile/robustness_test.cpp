#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <random>

#include "datafile/data_file.h"
#include "datafile/project_filler.h"
#include "model/new_project.h"
#include "model/project.h"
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
    const char pieces[] = {',', '"', '\r', '\n', '-', '9', '0', '.', 'E', '\\', ' '};
    for (int round = 0; round < 300; ++round) {
        std::string text = base;
        const int edits = 1 + static_cast<int>(rng() % 8);
        for (int e = 0; e < edits && !text.empty(); ++e) {
            const size_t at = rng() % text.size();
            switch (rng() % 4) {
                case 0:
                    text.erase(at, 1 + rng() % 20);
                    break;
                case 1:
                    text.insert(at, 1, pieces[rng() % sizeof pieces]);
                    break;
                case 2:
                    text[at] = pieces[rng() % sizeof pieces];
                    break;
                default:
                    text.insert(at, std::to_string(static_cast<int>(rng() % 70000) - 35000));
                    break;
            }
        }
        std::ofstream(path, std::ios::binary) << text;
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
