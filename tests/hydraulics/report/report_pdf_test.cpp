// A whole report opens in a word processor: LibreOffice converts it to PDF, and the PDF's
// text holds the report's title, its line numbers and the final warnings. Programs are started
// directly with argument lists; the office suite gets a profile folder of its own.

#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <regex>
#include <thread>
#include <vector>

#include "hydraulics/report/report_fixture.h"
#include "shared/files.h"
#include "shared/run_log.h"

namespace nolv::hreport_test {
namespace {

// The full path of a program found on PATH, empty when there is none.
std::string FindProgram(const std::string& name) {
    const char* path = std::getenv("PATH");
    std::string dirs = path ? path : "/usr/bin:/bin";
    size_t start = 0;
    while (start <= dirs.size()) {
        size_t end = dirs.find(':', start);
        if (end == std::string::npos) end = dirs.size();
        const std::string candidate = dirs.substr(start, end - start) + "/" + name;
        if (end > start && ::access(candidate.c_str(), X_OK) == 0) return candidate;
        start = end + 1;
    }
    return {};
}

// Runs a program with its arguments (no shell), output to /dev/null; its exit code, or -1
// when it could not start or did not end within the time given (it is killed then).
int RunProgram(std::vector<std::string> argv, int seconds) {
    std::vector<char*> args;
    for (std::string& a : argv) args.push_back(a.data());
    args.push_back(nullptr);
    const pid_t pid = ::fork();
    if (pid < 0) return -1;
    if (pid == 0) {
        ::setpgid(0, 0);
        const int devnull = ::open("/dev/null", O_RDWR);
        if (devnull >= 0) {
            ::dup2(devnull, STDIN_FILENO);
            ::dup2(devnull, STDOUT_FILENO);
            ::dup2(devnull, STDERR_FILENO);
        }
        ::execv(args[0], args.data());
        ::_exit(127);
    }
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
    int status = 0;
    while (::waitpid(pid, &status, WNOHANG) == 0) {
        if (std::chrono::steady_clock::now() > deadline) {
            ::kill(-pid, SIGKILL);
            ::waitpid(pid, &status, 0);
            return -1;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

TEST_F(ReportTest, WholeReportConvertsToPdfWithItsText) {
    const std::string soffice = FindProgram("soffice");
    if (soffice.empty())
        GTEST_SKIP() << "soffice (Debian package libreoffice-writer-nogui) is not installed; "
                        "the report's conversion to PDF is not checked";
    const std::string pdftotext = FindProgram("pdftotext");
    ASSERT_FALSE(pdftotext.empty()) << "pdftotext (Debian package poppler-utils) is not installed";

    const fs::path dir =
        fs::temp_directory_path() / ("nolv_hreport_pdf_" + std::to_string(::getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir / "profile");
    gDirData = dir.string() + "/";
    gRunning = -1;
    for (int32_t pos : {1, 2}) Hydr_ReportRTF(pos, "resulth.rtf");
    AppendTextLine(gDirData, "resulth.rtf", "End of file }");
    gRunning = 0;
    ASSERT_EQ(gRunLog, "");

    const std::string profile = FileUrl((dir / "profile").string());
    ASSERT_EQ(
        RunProgram({soffice, "-env:UserInstallation=" + profile, "--headless", "--norestore",
                    "--convert-to", "pdf", "--outdir", dir.string(), gDirData + "resulth.rtf"},
                   240),
        0);
    ASSERT_TRUE(fs::is_regular_file(dir / "resulth.pdf"));
    ASSERT_EQ(RunProgram({pdftotext, "-layout", (dir / "resulth.pdf").string(),
                          (dir / "resulth.txt").string()},
                         60),
              0);
    const std::string text = ReadText((dir / "resulth.txt").string());
    for (const char* expected :
         {"Crude unit revamp", "CASE 1 NORMAL", "CASE 2 RATED", "PRESSURE PROFILE REPORT",
          "WARNINGS & ERRORS", "Warning! Choked flow through Product PR3", "End of file"})
        EXPECT_NE(text.find(expected), std::string::npos) << expected;
    // The pipe line report's columns survive: the line numbers stand in one row.
    EXPECT_TRUE(
        std::regex_search(text, std::regex("Line number +\\| L10 +\\| L11 +\\| L12 +\\| L13")));
    // No markup leaks into the page text.
    EXPECT_EQ(text.find("\\par"), std::string::npos);
    EXPECT_EQ(text.find("\\page"), std::string::npos);
    fs::remove_all(dir);
}

}  // namespace
}  // namespace nolv::hreport_test
