// One allocation that fails anywhere in a whole run of nolv-run, as on a loaded machine where any
// request may find no room, not only the largest (a limit on the address space fails those
// first): each allocation of the run fails in turn, once, and the run still ends as it promises.
// Exit 2 (or 1) saying what it could not do, never a crash, never exit 0 with anything but a
// whole run's files, no temporary file left, and no lock file left by a run that wrote nothing.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <map>
#include <regex>
#include <string>
#include <thread>
#include <vector>

#include "e2e/e2e_support.h"

namespace nolv {
namespace {

namespace fs = e2e::fs;

// The last line of a file's text (its line break aside).
std::string LastLine(const std::string& text) {
    const size_t end = text.find_last_not_of("\r\n");
    if (end == std::string::npos) return "";
    const size_t newline = text.rfind('\n', end);
    const size_t start = newline == std::string::npos ? 0 : newline + 1;
    return text.substr(start, end + 1 - start);
}

// The first line where a text differs from a whole run's, from both.
std::string DifferenceFromWholeRun(const std::string& got, const std::string& want) {
    const auto [g, w] = e2e::FirstDifferingLines(got, want);
    return "got \"" + g + "\", a whole run's \"" + w + "\"";
}

// nolv-run's count of error lines: [1] all of them, [2] those of passes before convergence;
// empty when its summary says none came from such passes.
std::smatch LogLines(const std::string& out) {
    static const std::regex line("Run log: ([0-9]+) error lines \\(([0-9]+) in passes before");
    std::smatch m;
    std::regex_search(out, m, line);
    return m;
}

// How the run with one failed allocation breaks what a run promises ("" when it keeps it).
// `whole` is the run without a failure: its files and standard output.
std::string Broken(const e2e::ToolRun& r, const e2e::ToolRun& whole,
                   const std::map<std::string, std::string>& wholeFiles) {
    if (r.signal != 0) return "ended by signal " + std::to_string(r.signal) + ": " + r.err;
    if (r.exitCode < 0 || r.exitCode > 2) return "exit " + std::to_string(r.exitCode);
    const std::map<std::string, std::string> files = e2e::RunFolderFiles(r.dir);
    for (const auto& [name, text] : files)
        if (name.find(".tmp") != std::string::npos) return "a temporary left: " + name;
    if (files.count("nolv.lock") > 0 && files.count("runlog.txt") == 0)
        return "nolv.lock left by a run that wrote nothing (exit " + std::to_string(r.exitCode) +
               "): " + r.err;
    // A report is in place whole or not at all, whatever the exit.
    for (const auto& [name, text] : files) {
        const auto want = wholeFiles.find(name);
        if (name.ends_with(".rtf") && want != wholeFiles.end() &&
            LastLine(text) != LastLine(want->second))
            return name + " in place without its closing line (exit " + std::to_string(r.exitCode) +
                   "): " + r.err;
    }
    if (r.exitCode == 0) {
        // Success stands for a whole run: its files, the reports whole (with their closing
        // line). Its figures are the whole run's, but where a step of a pass before
        // convergence failed (said, and counted apart: a converged case leaves such lines
        // behind), which leaves that pass's old values to the next.
        if (files.size() != wholeFiles.size()) return "exit 0 with files of another set";
        for (const auto& [name, text] : wholeFiles) {
            const auto got = files.find(name);
            if (got == files.end()) return "exit 0 without " + name;
            if (name.ends_with(".rtf") && LastLine(got->second) != LastLine(text))
                return "exit 0 with " + name + " cut short";
        }
        if (r.out == whole.out && files == wholeFiles) return "";
        const std::smatch lines = LogLines(r.out);
        if (!lines.empty() && lines[1] == lines[2]) return "";
        if (r.out != whole.out) return "exit 0 with figures unlike a whole run's: " + r.out;
        for (const auto& [name, text] : wholeFiles)
            if (files.at(name) != text)
                return "exit 0 with " + name +
                       " unlike a whole run's: " + DifferenceFromWholeRun(files.at(name), text);
        return "";
    }
    if (r.exitCode == 2) {
        // Said and named: never the bare words of a failed allocation, always a file's path
        // (every path of these runs is absolute).
        if (r.err.find("nolv-run: ") == std::string::npos ||
            r.err.find("nolv-run: out of memory\n") != std::string::npos ||
            r.err.find('/') == std::string::npos)
            return "exit 2 naming nothing: " + r.err;
        return "";
    }
    // Exit 1: the run's log or its summary says what failed.
    const auto log = files.find("runlog.txt");
    if ((log == files.end() || log->second.find("Error!") == std::string::npos) &&
        r.out.find("Run log: not fully written") == std::string::npos)
        return "exit 1 without an error line: " + r.out + r.err;
    return "";
}

// Runs the fixture in the mode once whole, then again for the allocations from the first, every
// stride-th up to `last` (0: all the whole run makes), each failing once in its own run, a few
// runs at a time, and expects every run to end as a run promises.
void SweepAllocations(const char* fixture, const char* mode, int64_t stride, int64_t last = 0) {
    SCOPED_TRACE(std::string(fixture) + " in mode " + mode);
    const std::string project = e2e::Fixture(fixture);
    const std::string args = std::string("--mode ") + mode;
    const std::string name = std::string("no_room_") + fixture + "_" + mode;
    e2e::ToolLaunch counting;
    counting.failAllocation = 0;
    const e2e::ToolRun whole = e2e::RunToolWith(project, args, name, counting);
    ASSERT_EQ(whole.exitCode, 0) << whole.out << whole.err;
    ASSERT_GT(whole.allocations, 1000);
    const std::map<std::string, std::string> wholeFiles = e2e::RunFolderFiles(whole.dir);
    const int64_t upTo = last > 0 ? std::min(last, whole.allocations) : whole.allocations;

    std::vector<int64_t> at;
    std::vector<e2e::ToolJob> jobs;
    for (int64_t n = 1; n <= upTo; n += stride) {
        at.push_back(n);
        e2e::ToolJob& job = jobs.emplace_back();
        job.outName = name + "_" + std::to_string(n);
        job.launch.failAllocation = n;
    }
    const std::vector<e2e::ToolRun> runs = e2e::RunToolsAtOnce(
        project, args, jobs, std::clamp(std::thread::hardware_concurrency(), 1u, 4u));

    std::vector<std::string> broken;
    size_t failed = 0;
    for (size_t k = 0; k < at.size(); ++k) {
        failed += runs[k].allocationFailed ? 1 : 0;
        if (const std::string why = Broken(runs[k], whole, wholeFiles); !why.empty())
            broken.push_back("allocation " + std::to_string(at[k]) + ": " + why);
        std::error_code ec;
        fs::remove_all(runs[k].dir, ec);
    }
    std::string shown;
    for (size_t k = 0; k < broken.size() && k < 12; ++k) shown += broken[k] + "\n";
    EXPECT_TRUE(broken.empty()) << broken.size() << " of " << at.size() << " runs:\n" << shown;
    // The failures landed: the allocations a run makes move a little with its threads.
    EXPECT_GE(failed * 20, at.size() * 19) << failed << " of " << at.size();
}

// Each allocation of a run of a small project in modes 1 to 3 fails in turn, a few runs at a
// time. A run takes about 0.1 s of a core and its fork as much again, so every stride-th: about
// 3,300 allocations in mode 1, 2,800 in mode 2 and 6,600 in mode 3 give 200 to 300 runs each,
// about 18 s of the test command on two cores (42 s in its sanitizer pass). The strides differ,
// so that the rows try allocations at other places of a run. The balance of mode 2 fails at
// every allocation in the test below wherever the C library's allocations are counted.
TEST(RunOutOfMemory, OneAllocationFailingAnywhereEndsTheRunAsPromised) {
    // Where only operator new is counted (a sanitizer keeps the C library's allocations), runs
    // are several times slower: a quarter of them.
    const bool library = test::CountsLibraryAllocations();
    const int64_t slower = library ? 1 : 4;
    SweepAllocations("pump_to_vessel", "1", 11 * slower);
    if (!library) SweepAllocations("heater_two_cases", "2", 13 * slower);
    SweepAllocations("separator_balance", "3", 23 * slower);
}

// Every allocation of a short run fails in turn, none passed over: a fault that one allocation
// alone brings out (the C library's own, such as the one that registers a thread's destructor
// at its first flash) hides between the strides above. A balance of two cases flashes within
// its 2,800 allocations: about 2,800 runs, about a minute of the test command on two cores.
// Where a sanitizer keeps the C library's allocations these are not counted, and the rows above
// stand for this one.
TEST(RunOutOfMemory, EveryAllocationOfAShortRunFailsInTurn) {
    if (!test::CountsLibraryAllocations())
        GTEST_SKIP() << "the C library's allocations are not counted in this build";
    SweepAllocations("heater_two_cases", "2", 1);
}

}  // namespace
}  // namespace nolv
