// Runs one after another in one process write what each writes in a process of its own.
// nolv-run's start, built into this binary as a function, runs a list of fixtures in modes 1 and
// 3 in this process, the whole list twice over; every run must give the exit code, standard
// output and error, and the folder of files (reports, run log, solved project) that nolv-run
// gives for that fixture and mode as a fresh process, byte for byte but for the reports' dates.

#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <iostream>
#include <map>
#include <string>
#include <vector>

#include "e2e/e2e_support.h"
#include "hydraulics/solver/run_hooks.h"
#include "platform/folders.h"
#include "shared/run_log.h"

namespace nolv {
namespace {

// "" when the texts are equal, else their first line that differs, from both.
std::string DifferingLines(const std::string& got, const std::string& want) {
    if (got == want) return "";
    const auto [g, w] = e2e::FirstDifferingLines(got, want);
    return "got  " + g + "\nwant " + w;
}

// nolv-run's start called in this process, its standard output and error going to files as a
// process's would.
e2e::ToolRun RunHere(const std::string& project, const std::string& mode,
                     const std::string& outName) {
    e2e::ToolRun r;
    r.dir = e2e::OutDir(outName);
    std::vector<std::string> args = {
        std::string(NOLV_APP_DIR) + "/nolv-run", project, "--mode", mode, "--out", r.dir};
    std::vector<char*> argv;
    for (std::string& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    const std::string outFile = r.dir + ".stdout", errFile = r.dir + ".stderr";
    std::cout.flush();
    std::fflush(nullptr);
    const int savedOut = ::dup(STDOUT_FILENO), savedErr = ::dup(STDERR_FILENO);
    const int out = ::open(outFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    const int err = ::open(errFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    ::dup2(out, STDOUT_FILENO);
    ::dup2(err, STDERR_FILENO);
    r.exitCode = NolvRunMain(static_cast<int>(args.size()), argv.data());
    std::cout.flush();
    std::cerr.flush();
    std::fflush(nullptr);
    ::dup2(savedOut, STDOUT_FILENO);
    ::dup2(savedErr, STDERR_FILENO);
    for (const int fd : {out, err, savedOut, savedErr}) ::close(fd);
    r.out = e2e::ReadText(outFile);
    r.err = e2e::ReadText(errFile);
    return r;
}

// The program folder nolv-run finds beside itself; the hooks it installs and the result folder
// it gives are put back for the tests after these.
class RepeatRun : public ::testing::Test {
  protected:
    void SetUp() override { SetAppFolder(NOLV_APP_DIR); }
    void TearDown() override {
        gRunHooks = hooks_;
        SetGivenDataFolder("");
        SetAppFolder("");
    }
    const RunHooks hooks_ = gRunHooks;
};

TEST_F(RepeatRun, RunsInOneProcessWriteWhatFreshProcessesWrite) {
    // Hydraulics of two cases, of a gas, of a compressor whose early passes log errors, of a
    // check valve closed against its flow (whose resistance each pass starts from the last),
    // a drum's balance with the hydraulics and without, and a balance refused for want of
    // components.
    const std::vector<std::pair<std::string, std::string>> runs = {
        {"separator_balance", "3"}, {"feed_line_product", "1"}, {"check_valve_reverse", "1"},
        {"separator_balance", "1"}, {"compressor_curve", "1"},  {"feed_line_product", "3"},
        {"gas_choke", "1"}};
    std::map<std::pair<std::string, std::string>, e2e::ToolRun> fresh;
    for (const auto& [fixture, mode] : runs)
        fresh[{fixture, mode}] =
            e2e::RunTool(e2e::Fixture(fixture), "--mode " + mode, "fresh_" + fixture + "_" + mode);
    for (int round = 1; round <= 2; ++round)
        for (const auto& [fixture, mode] : runs) {
            SCOPED_TRACE(fixture + ", mode " + mode + ", round " + std::to_string(round));
            const e2e::ToolRun& want = fresh[{fixture, mode}];
            const e2e::ToolRun got =
                RunHere(e2e::Fixture(fixture), mode,
                        "here_" + fixture + "_" + mode + "_" + std::to_string(round));
            EXPECT_EQ(got.exitCode, want.exitCode);
            EXPECT_EQ(got.out, want.out);
            EXPECT_EQ(got.err, want.err);
            const auto gotFiles = e2e::RunFolderFiles(got.dir),
                       wantFiles = e2e::RunFolderFiles(want.dir);
            ASSERT_GE(wantFiles.size(), 2u);  // the lock and the run log at least
            for (const auto& [name, text] : wantFiles) {
                ASSERT_TRUE(gotFiles.count(name)) << name;
                EXPECT_EQ(DifferingLines(gotFiles.at(name), text), "") << name;
            }
            EXPECT_EQ(gotFiles.size(), wantFiles.size());
        }
}

// What a run tells once (a stream of water alone under an enthalpy method other than WS97, a
// liquid below the freezing point of its main component) it tells once in every run, the
// second of one process too: liquid carbon dioxide let down from 6000 kPag to 1 atm (-88.04 C)
// beside a cooling-water line, a balance alone under SRK. The frozen line is no state of the
// fluid: the balance report names both its ends as errors, and the run ends with exit 1.
TEST_F(RepeatRun, WarningsOfARunComeOnceInEveryRun) {
    auto count = [](const std::string& text, const std::string& what) {
        size_t n = 0;
        for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1))
            ++n;
        return n;
    };
    for (int round = 1; round <= 2; ++round) {
        SCOPED_TRACE(round);
        const e2e::ToolRun run =
            RunHere(e2e::Fixture("co2_letdown_and_water"), "2", "told_" + std::to_string(round));
        EXPECT_EQ(run.exitCode, 1) << run.out << run.err;
        EXPECT_NE(run.out.find("Reports: 2 error lines"), std::string::npos) << run.out;
        const std::string log = e2e::ReadText(run.dir + "/runlog.txt");
        EXPECT_EQ(count(log,
                        "Warning! Stream CW_In is mostly water (100.0 % of its moles) and the "
                        "enthalpy method is SRK: "),
                  1u)
            << log;
        EXPECT_EQ(count(log, " is mostly water "), 1u) << log;
        for (const char* end : {"LP_In", "LP_Out"})
            EXPECT_EQ(count(log, std::string("Warning! Stream ") + end +
                                     " liquid at -88.04 C, below the freezing point of CARBON "
                                     "DIOXIDE (-56.561 C): the equations hold no solid phase."),
                      1u)
                << log;
    }
}

}  // namespace
}  // namespace nolv
