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
#include "support/line_setup.h"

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

    // Long pressure profiles on other papers and fonts: every page the word processor makes
    // starts with a page header of the report, none holds rows that spilled from the one before.
    const struct {
        const char* name;
        const char* paper;
        int32_t font;
    } layouts[] = {
        {"profile_a4_8", "A4", 8}, {"profile_letter_7", "Letter", 7}, {"profile_a4_9", "A4", 9}};
    std::vector<std::string> args = {soffice,
                                     "-env:UserInstallation=" + FileUrl((dir / "profile").string()),
                                     "--headless",
                                     "--norestore",
                                     "--convert-to",
                                     "pdf",
                                     "--outdir",
                                     dir.string(),
                                     gDirData + "resulth.rtf"};
    AddCircuits(60);
    for (const auto& l : layouts) {
        RptPaperSize = l.paper;
        RptFontSize = l.font;
        const std::string path = gDirData + l.name + ".rtf";
        // The section's first page break, which follows the GENERAL page in a report, goes.
        std::string text = Section([](HReport& r) { ReportProfile(r); });
        ASSERT_EQ(text.rfind(" \\page \r\n", 0), 0u);
        std::ofstream(path, std::ios::binary) << ReportPrologue() << "\r\n"
                                              << text.substr(9) << "}\r\n";
        args.push_back(path);
    }
    // A long list of findings, on a page that holds a message in one line and on one where
    // messages wrap: every page again starts with the section's header, also the page that
    // holds the run's closing line.
    for (int32_t i = 1; i <= nPipe; ++i) test::SetLineSizingLimits(i, -1, -1);
    const struct {
        const char* name;
        int32_t font;
    } findings[] = {{"warnings_a4_8", 8}, {"warnings_a4_14", 14}};
    for (const auto& l : findings) {
        RptPaperSize = "A4";
        RptFontSize = l.font;
        const std::string path = gDirData + l.name + ".rtf";
        std::string text = Section([](HReport& r) { ReportWarnings(r); });
        ASSERT_EQ(text.rfind(" \\page \r\n", 0), 0u);
        std::ofstream(path, std::ios::binary) << ReportPrologue() << "\r\n"
                                              << text.substr(9) << "End of file }\r\n";
        args.push_back(path);
    }
    ASSERT_EQ(RunProgram(args, 240), 0);
    for (const auto& l : findings) {
        SCOPED_TRACE(l.name);
        const std::string pdf = (dir / (std::string(l.name) + ".pdf")).string();
        const std::string txt = (dir / (std::string(l.name) + ".txt")).string();
        ASSERT_EQ(RunProgram({pdftotext, "-layout", pdf, txt}, 60), 0);
        const std::string pages = ReadText(txt);
        const size_t headers = Count(pages, "WARNINGS & ERRORS");
        EXPECT_GE(headers, 3u);
        EXPECT_EQ(Count(pages, "\f"), headers);
        EXPECT_EQ(Count(pages, "Line C59 outlet velocity exceeds maximum"), 1u);
        EXPECT_EQ(Count(pages, "End of file"), 1u);
    }
    for (const auto& l : layouts) {
        SCOPED_TRACE(l.name);
        const std::string pdf = (dir / (std::string(l.name) + ".pdf")).string();
        const std::string txt = (dir / (std::string(l.name) + ".txt")).string();
        ASSERT_EQ(RunProgram({pdftotext, "-layout", pdf, txt}, 60), 0);
        const std::string pages = ReadText(txt);
        const size_t headers = Count(pages, "PRESSURE PROFILE REPORT");
        EXPECT_GE(headers, 3u);
        EXPECT_EQ(Count(pages, "\f"), headers);  // pdftotext ends every page with a form feed
        EXPECT_EQ(Count(pages, "CP59"), 1u);     // the last circuit's product row
    }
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
    // The footer's path is in the report's own font: Courier's characters are 0.6 of the
    // 8-point size wide (a proportional font makes "/home/eng/plant\unit" narrower).
    const std::string boxes = (dir / "resulth.html").string();
    ASSERT_EQ(
        RunProgram(
            {pdftotext, "-bbox", "-f", "1", "-l", "1", (dir / "resulth.pdf").string(), boxes}, 60),
        0);
    const std::string html = ReadText(boxes);
    const std::regex path("xMin=\"([0-9.]+)\"[^>]*xMax=\"([0-9.]+)\"[^>]*>/home/eng/plant");
    std::smatch footer;  // the page's last, below the FILE NAME line of GENERAL
    for (auto it = std::sregex_iterator(html.begin(), html.end(), path);
         it != std::sregex_iterator(); ++it)
        footer = *it;
    ASSERT_FALSE(footer.empty());
    EXPECT_NEAR((std::stod(footer[2]) - std::stod(footer[1])) / 20, 0.6 * 8, 0.05);
    fs::remove_all(dir);
}

}  // namespace
}  // namespace nolv::hreport_test
