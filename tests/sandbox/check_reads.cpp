// With NOLV_CHECK_REACH set to a file, a test binary notes which checks of a run its tests
// read and breach (platform/check_reach.h) and appends them to that file when it ends, one
// line "key<TAB>read|breached<TAB>Suite.Test" each, for tools/check_reach. Without it nothing
// is installed.

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <set>
#include <string>
#include <tuple>

#include "platform/check_reach.h"

namespace {

struct CheckReads {
    std::string file;
    std::set<std::tuple<std::string, bool, std::string>> lines;

    CheckReads() {
        if (const char* f = std::getenv("NOLV_CHECK_REACH"); f && *f) {
            file = f;
            nolv::gCheckCounter = Note;
        }
    }
    ~CheckReads() {
        nolv::gCheckCounter = nullptr;
        if (file.empty()) return;
        std::ofstream out(file, std::ios::app);
        for (const auto& [key, breached, test] : lines)
            out << key << '\t' << (breached ? "breached" : "read") << '\t' << test << '\n';
    }

    static void Note(const nolv::CheckRead& r);
};

CheckReads gReads;

void CheckReads::Note(const nolv::CheckRead& r) {
    const ::testing::TestInfo* info = ::testing::UnitTest::GetInstance()->current_test_info();
    const std::string test =
        info ? std::string(info->test_suite_name()) + "." + info->name() : std::string("-");
    const std::string key = nolv::CheckReadKey(r);
    gReads.lines.emplace(key, false, test);
    if (r.breached) gReads.lines.emplace(key, true, test);
}

}  // namespace
