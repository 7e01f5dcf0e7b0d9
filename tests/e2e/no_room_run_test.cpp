// One allocation that fails anywhere in a whole run of nolv-run, as on a loaded machine where any
// request may find no room, not only the largest (a limit on the address space fails those
// first): each allocation of the run fails in turn, once, and the run still ends as it promises.
// Exit 2 (or 1) saying what it could not do, never a crash, never exit 0 with anything but a
// whole run's files, no temporary file left, and no lock file left by a run that wrote nothing.

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <map>
#include <regex>
#include <sstream>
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

// The line flows of a hydraulics report, case by case: each pressure profile's rows of lines
// ("L1 ... 29,943 ..."), their number and the figure under the table's "Flow" heading, keyed
// "case 1 L1".
std::map<std::string, double> ReportFlows(const std::string& rtf) {
    std::map<std::string, double> flows;
    std::istringstream lines(rtf);
    std::string caseWord, line;
    size_t column = std::string::npos;
    while (std::getline(lines, line)) {
        if (line.starts_with("CASE ") &&
            line.find("PRESSURE PROFILE REPORT") != std::string::npos) {
            caseWord = line.substr(5, line.find(' ', 5) - 5);
            column = std::string::npos;
        } else if (line.starts_with("Number ") && line.find(" Flow ") != std::string::npos) {
            column = line.find(" Flow ") + 1;
        } else if (const size_t first = line.find_first_not_of(' ');
                   column != std::string::npos &&
                   (first == std::string::npos || line.compare(first, 4, "\\par") == 0)) {
            column = std::string::npos;  // a blank row: the table's end
        } else if (column != std::string::npos && line.size() > column && line[0] == 'L' &&
                   std::isdigit(static_cast<unsigned char>(line[column]))) {
            std::string figure = line.substr(column, line.find(' ', column) - column);
            std::erase(figure, ',');
            flows["case " + caseWord + " " + line.substr(0, line.find(' '))] =
                std::strtod(figure.c_str(), nullptr);
        }
    }
    return flows;
}

// Where the flows of a run's hydraulics report differ from a whole run's by more than the
// report's rounding ("" where they do not): the first line apart.
std::string FlowsApart(const std::map<std::string, std::string>& files,
                       const std::map<std::string, std::string>& wholeFiles) {
    const auto want = wholeFiles.find("resulth.rtf");
    const auto got = files.find("resulth.rtf");
    if (want == wholeFiles.end()) return "";
    if (got == files.end()) return "no hydraulics report";
    const std::map<std::string, double> w = ReportFlows(want->second);
    const std::map<std::string, double> g = ReportFlows(got->second);
    for (const auto& [line, flow] : w) {
        const auto at = g.find(line);
        if (at == g.end()) return line + " missing";
        if (std::fabs(at->second - flow) > 1e-3 * std::fabs(flow) + 1e-9)
            return line + " " + std::to_string(at->second) + " for " + std::to_string(flow);
    }
    return g.size() == w.size() ? "" : "lines of another set";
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
        // A step of a pass before convergence that failed left that pass's old values to the
        // next; what the passes converged on is the case's all the same. Not a step only the
        // first pass makes, which no later pass makes again: such a run solves another network.
        const std::smatch lines = LogLines(r.out);
        if (!lines.empty() && lines[1] == lines[2]) {
            if (const std::string apart = FlowsApart(files, wholeFiles); !apart.empty())
                return "exit 0 with flows unlike a whole run's (" + apart + "): " + r.out;
            return "";
        }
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
    // Exit 1: the run's log or its summary says what failed: an "Error!" line, or the fault
    // line of a step whose words lack the "!" ("Error reading kij = 7 : Out of memory").
    static const std::regex errorLine("Error!|(^|\n)Error (in|reading) [^\r\n]* = ");
    const auto log = files.find("runlog.txt");
    if ((log == files.end() || !std::regex_search(log->second, errorLine)) &&
        r.out.find("Run log: not fully written") == std::string::npos)
        return "exit 1 without an error line: " + r.out + r.err;
    return "";
}

// Runs the fixture in the mode once whole, then again for the allocations from `first`, every
// stride-th up to `last` (0: all the whole run makes), each failing once in its own run, a few
// runs at a time, and expects every run to end as a run promises. Returns how many of the runs
// logged a fault of a case's first pass ("(in pass 1)").
size_t SweepAllocations(const char* fixture, const char* mode, int64_t stride, int64_t first = 1,
                        int64_t last = 0) {
    SCOPED_TRACE(std::string(fixture) + " in mode " + mode);
    const std::string project = e2e::Fixture(fixture);
    const std::string args = std::string("--mode ") + mode;
    std::string name = std::string("no_room_") + fixture + "_" + mode;
    std::replace(name.begin(), name.end(), '/', '_');
    e2e::ToolLaunch counting;
    counting.failAllocation = 0;
    const e2e::ToolRun whole = e2e::RunToolWith(project, args, name, counting);
    EXPECT_EQ(whole.exitCode, 0) << whole.out << whole.err;
    EXPECT_GT(whole.allocations, 1000);
    if (whole.exitCode != 0 || whole.allocations <= 1000) return 0;
    const std::map<std::string, std::string> wholeFiles = e2e::RunFolderFiles(whole.dir);
    const int64_t upTo = last > 0 ? std::min(last, whole.allocations) : whole.allocations;

    std::vector<int64_t> at;
    std::vector<e2e::ToolJob> jobs;
    for (int64_t n = std::max<int64_t>(first, 1); n <= upTo; n += stride) {
        at.push_back(n);
        e2e::ToolJob& job = jobs.emplace_back();
        job.outName = name + "_" + std::to_string(n);
        job.launch.failAllocation = n;
    }
    const std::vector<e2e::ToolRun> runs = e2e::RunToolsAtOnce(
        project, args, jobs, std::clamp(std::thread::hardware_concurrency(), 1u, 4u));

    std::vector<std::string> broken;
    size_t failed = 0, firstPass = 0;
    for (size_t k = 0; k < at.size(); ++k) {
        failed += runs[k].allocationFailed ? 1 : 0;
        firstPass +=
            e2e::ReadText(runs[k].dir + "/runlog.txt").find(" (in pass 1)") != std::string::npos
                ? 1
                : 0;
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
    return firstPass;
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

// A fault in the first pass of a case: what only that pass sets (the valve's Cv from its typed
// 40, the sizes, betas and curves typed) is set whatever failed before it, or the case ends as
// failed, naming it; never exit 0 on the Cv the file stored (flows of 0.87 kg/h for 29,943).
// Propane and butane through an FL valve, whose first pass searches the bubble point: every
// allocation of a window that holds case 1's first pass fails in turn, and every run that ends
// exit 0 has the whole run's flows. The window starts where a run refused at its start ends
// (the load's allocations, whatever the libraries hold); the first pass lies some 100 to 350
// allocations on. About 400 runs: some 10 s of the test command on two cores.
TEST(RunOutOfMemory, AFaultInACasesFirstPassNeverEndsInAnotherNetworksResults) {
    const char* const fixture = "../repro/lpg_bubble_fl_valve_three_cases";
    e2e::ToolLaunch counting;
    counting.failAllocation = 0;
    const std::string refused = e2e::CraftedFixture(
        fixture, {{"\"\\NOSUCH\"", "\"\\NOSUCH\",1,\"X\",1"}}, "lpg_refused_at_start");
    const e2e::ToolRun start = e2e::RunToolWith(refused, "--mode 1", "lpg_refused_run", counting);
    ASSERT_NE(start.out.find("project lines ignored"), std::string::npos) << start.out << start.err;
    ASSERT_GT(start.allocations, 0);
    const size_t inFirstPass =
        SweepAllocations(fixture, "1", 1, start.allocations, start.allocations + 400);
    // The window holds the first pass: some of its faults were logged there.
    EXPECT_GT(inFirstPass, 0u);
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
