#pragma once
// Running projects end to end: nolv-run as a process on a fixture of tests/data/e2e, or the
// same load sequence and run driver in this process, and reading the solved project back.

#include <fcntl.h>
#include <grp.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <sstream>
#include <string>
#include <system_error>
#include <utility>
#include <vector>

#include "datafile/data_file.h"
#include "datafile/project_load.h"
#include "model/globals.h"
#include "model/new_project.h"
#include "model/settings.h"
#include "platform/folders.h"
#include "sandbox/shared_root.h"
#include "support/alloc_faults.h"

// tools/nolv_run/main.cpp, compiled into this binary under this name.
int NolvRunMain(int argc, char* argv[]);

namespace nolv::e2e {

namespace fs = std::filesystem;

inline std::string Fixture(const std::string& name) {
    return std::string(NOLV_TEST_DATA) + "/e2e/" + name + ".hnx";
}

// The folder of this process's outputs under TMPDIR, removed when the test binary ends (by the
// process that made it, not by a child forked from it).
inline const fs::path& OutRoot() {
    static const struct Root {
        fs::path path = fs::temp_directory_path() / ("nolv_e2e_" + std::to_string(::getpid()));
        ~Root() {
            std::error_code ec;
            if (path.filename() == "nolv_e2e_" + std::to_string(::getpid()))
                fs::remove_all(path, ec);
        }
    } root;
    return root.path;
}

// A fresh folder for one run's output.
inline std::string OutDir(const std::string& name) {
    fs::path d = OutRoot() / name;
    fs::remove_all(d);
    fs::create_directories(d);
    return d.string();
}

inline std::string ReadText(const std::string& path) {
    std::ifstream f(path, std::ios::binary);
    std::stringstream s;
    s << f.rdbuf();
    return s.str();
}

// The line of each text where the two first part (the line that holds the first character they
// do not share): got's and want's.
inline std::pair<std::string, std::string> FirstDifferingLines(const std::string& got,
                                                               const std::string& want) {
    size_t at = 0;
    while (at < got.size() && at < want.size() && got[at] == want[at]) ++at;
    const size_t newline = got.rfind('\n', at);
    const size_t from = newline == std::string::npos ? 0 : newline + 1;
    auto line = [from](const std::string& t) { return t.substr(from, t.find('\n', from) - from); };
    return {line(got), line(want)};
}

// Every file of a run's folder by name (none where there is no folder). The reports' page
// headers carry the date and time of day ("Date: 14 Dec 26, 04:50"): masked up to the end of
// the line, so two runs' folders compare equal.
inline std::map<std::string, std::string> RunFolderFiles(const std::string& dir) {
    std::map<std::string, std::string> files;
    std::error_code ec;
    for (const auto& entry : fs::directory_iterator(dir, ec)) {
        std::string text = ReadText(entry.path().string());
        for (size_t at = text.find("Date: "); at != std::string::npos;
             at = text.find("Date: ", at + 1)) {
            const size_t end = text.find_first_of("\\\r\n", at);
            text.replace(at + 6, (end == std::string::npos ? text.size() : end) - at - 6, "-");
        }
        files[entry.path().filename().string()] = text;
    }
    return files;
}

// A fixture changed for one test, written to a fresh folder: each pair replaces the first
// line that starts with its first text by its second (appended when no line does). The path
// of the new project file.
inline std::string CraftedFixture(const std::string& fixture,
                                  const std::vector<std::pair<std::string, std::string>>& lines,
                                  const std::string& name) {
    std::string text = ReadText(Fixture(fixture));
    for (const auto& [start, line] : lines) {
        const size_t at = text.find("\n" + start);
        if (at == std::string::npos) {
            text += line + "\r\n";
        } else {
            const size_t end = text.find("\r\n", at + 1);
            text.replace(at + 1, end == std::string::npos ? end : end - at - 1, line);
        }
    }
    const std::string path = OutDir("crafted_" + name) + "/" + name + ".hnx";
    std::ofstream(path, std::ios::binary) << text;
    return path;
}

// Why nolv-run cannot be started as another user here ("" when it can): that needs root, and
// a folder every user may enter (test::SharedRoot), where the program and its folder are copied.
inline std::string OtherUserCannotRun() {
    if (::geteuid() != 0) return "needs root to run as another user";
    return test::SharedRootMissing();
}

// A copy of nolv-run with its program folder (the template, the folder file, the libraries)
// that every user may read and run, in the shared root: the build's own may lie in a folder
// only its owner may enter. Made once; its path.
inline const std::string& SharedProgram() {
    static const std::string tool = [] {
        const fs::path app = test::SharedRoot() / "app";
        const fs::path from = NOLV_APP_DIR;
        std::error_code ec;
        fs::create_directories(app / "Lib", ec);
        fs::copy_file(from / "nolv-run", app / "nolv-run", fs::copy_options::overwrite_existing,
                      ec);
        for (const char* name : {"Template.hnx", "Nolv.cfg"})
            fs::copy_file(from / name, app / name, fs::copy_options::overwrite_existing, ec);
        for (const auto& e : fs::directory_iterator(from / "Lib", ec))
            fs::copy_file(e.path(), app / "Lib" / e.path().filename(),
                          fs::copy_options::overwrite_existing, ec);
        for (const auto& e : fs::recursive_directory_iterator(app, ec))
            ::chmod(e.path().c_str(), e.is_directory() ? 0755 : 0644);
        ::chmod(app.c_str(), 0755);
        ::chmod((app / "nolv-run").c_str(), 0755);
        return (app / "nolv-run").string();
    }();
    return tool;
}

// A copy of the program folder (nolv-run, the template, the folder file, the libraries) in a
// fresh folder of the test's own, whose libraries a test may change: the path of its nolv-run.
inline std::string ProgramFolder(const std::string& name) {
    const fs::path app = fs::path(OutDir(name)) / "app";
    const fs::path from = NOLV_APP_DIR;
    fs::create_directories(app / "Lib");
    for (const char* file : {"nolv-run", "Template.hnx", "Nolv.cfg"})
        fs::copy_file(from / file, app / file, fs::copy_options::overwrite_existing);
    for (const auto& e : fs::directory_iterator(from / "Lib"))
        fs::copy_file(e.path(), app / "Lib" / e.path().filename(),
                      fs::copy_options::overwrite_existing);
    return (app / "nolv-run").string();
}

// A copy of a file in the shared root that every user may read (0644), by the name given.
inline std::string SharedCopy(const std::string& file, const std::string& name) {
    const fs::path to = fs::path(test::SharedDir("files_" + name)) / name;
    fs::copy_file(file, to, fs::copy_options::overwrite_existing);
    ::chmod(to.c_str(), 0644);
    return to.string();
}

struct ToolRun {
    int exitCode = -1;
    int signal = 0;   // the signal that ended the tool, 0 when it exited
    std::string out;  // stdout
    std::string dir;  // the --out folder
    std::string err;  // stderr: message boxes and the tool's own messages
    // With ToolLaunch::failAllocation: the allocations the run made (-1 when it did not end by
    // returning) and whether the chosen one failed.
    int64_t allocations = -1;
    bool allocationFailed = false;
};

// How RunToolWith starts nolv-run beyond its arguments.
struct ToolLaunch {
    // Puts things into the --out folder before the start.
    std::function<void(const std::string& dir)> prepare;
    // When not negative, the most bytes the tool may write into one file (as a shell's ulimit
    // -f sets it).
    long long fileSizeLimit = -1;
    // When not negative, the most bytes of address space the tool may take (as a shell's
    // ulimit -v sets it, in bytes). The sanitizer build reserves far more, and cannot run so.
    long long addressLimit = -1;
    // When not 0 (needs root and the shared root: OtherUserCannotRun), the tool runs as this
    // user and group, with no other groups: the copy of SharedProgram, into an output folder
    // in the shared root that every user may enter.
    uid_t user = 0;
    // Without an --out folder of the test's own (the folder is still made, empty).
    bool noOut = false;
    // When not empty, the nolv-run to start: a copy in a program folder of the test's own
    // (ProgramFolder), with its own libraries.
    std::string program;
    // Arguments after those of `args`, each as it stands (an empty one included).
    std::vector<std::string> more;
    // Environment variables the tool runs without, and ones it runs with.
    std::vector<std::string> unset;
    std::vector<std::pair<std::string, std::string>> set;
    // When not negative, nolv-run's start runs in the forked process (not a program started
    // afresh) with the allocations of the whole process counted from its first step on
    // (test::AllocationFaults, kProcess), and, when above 0, that allocation failing once.
    int64_t failAllocation = -1;
};

// A run of nolv-run started and not yet ended (StartTool).
struct StartedTool {
    pid_t pid = -1;  // -1: it could not be started
    int out = -1;    // the pipe its stdout goes to, -1 when it goes to outFile
    std::string outFile;
    ToolRun run;  // its folder and, with failAllocation, where its count goes
    bool counts = false;
};

// Starts nolv-run <project> <args> --out <fresh folder> (unless args name the folder, or the
// launch says not to) directly (no shell); args are separated by blanks. Its stdout goes to a
// pipe, or with toFile to a file beside the folder, so that a caller may start several and
// end them as they come (FinishTool).
inline StartedTool StartTool(const std::string& project, const std::string& args,
                             const std::string& outName, const ToolLaunch& launch,
                             bool toFile = false) {
    StartedTool s;
    ToolRun& r = s.run;
    s.counts = launch.failAllocation >= 0;
    const bool other = launch.user != 0;
    r.dir = other ? test::SharedDir(outName) : OutDir(outName);
    // stderr goes to a file beside the folder, so a long one never blocks the tool.
    const std::string errFile = r.dir + ".stderr";
    if (toFile) s.outFile = r.dir + ".stdout";
    if (launch.prepare) launch.prepare(r.dir);
    const std::string tool = other                     ? SharedProgram()
                             : !launch.program.empty() ? launch.program
                                                       : std::string(NOLV_APP_DIR) + "/nolv-run";
    std::vector<std::string> argv = {tool, project};
    std::istringstream words(args);
    for (std::string w; words >> w;) argv.push_back(w);
    argv.insert(argv.end(), launch.more.begin(), launch.more.end());
    if (args.find("--out") == std::string::npos && !launch.noOut) {
        argv.push_back("--out");
        argv.push_back(r.dir);
    }
    std::vector<char*> cargv;
    for (std::string& a : argv) cargv.push_back(a.data());
    cargv.push_back(nullptr);
    int fds[2] = {-1, -1};
    if (!toFile && ::pipe(fds) != 0) return s;
    const pid_t pid = ::fork();
    if (pid < 0) {
        if (!toFile) {
            ::close(fds[0]);
            ::close(fds[1]);
        }
        return s;
    }
    if (pid == 0) {
        if (toFile) {
            const int out = ::open(s.outFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
            if (out >= 0) ::dup2(out, STDOUT_FILENO);
        } else {
            ::dup2(fds[1], STDOUT_FILENO);
            ::close(fds[0]);
            ::close(fds[1]);
        }
        const int err = ::open(errFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        if (err >= 0) ::dup2(err, STDERR_FILENO);
        if (launch.fileSizeLimit >= 0) {
            const rlimit most{static_cast<rlim_t>(launch.fileSizeLimit),
                              static_cast<rlim_t>(launch.fileSizeLimit)};
            ::setrlimit(RLIMIT_FSIZE, &most);
        }
        if (launch.addressLimit >= 0) {
            const rlimit most{static_cast<rlim_t>(launch.addressLimit),
                              static_cast<rlim_t>(launch.addressLimit)};
            ::setrlimit(RLIMIT_AS, &most);
        }
        for (const std::string& name : launch.unset) ::unsetenv(name.c_str());
        for (const auto& [name, value] : launch.set) ::setenv(name.c_str(), value.c_str(), 1);
        if (launch.user != 0 && (::setgroups(0, nullptr) != 0 || ::setgid(launch.user) != 0 ||
                                 ::setuid(launch.user) != 0))
            ::_exit(126);
        if (launch.failAllocation >= 0) {
            SetAppFolder(fs::path(tool).parent_path().string());
            int code = 0;
            int64_t count = 0;
            bool failed = false;
            {
                const test::AllocationFaults faults(launch.failAllocation,
                                                    test::AllocationReach::kProcess);
                code = NolvRunMain(static_cast<int>(argv.size()), cargv.data());
                count = faults.Count();
                failed = faults.Failed();
            }
            std::ofstream(r.dir + ".allocations") << count << " " << failed << "\n";
            std::exit(code);
        }
        // Where the tests' readings of the run's checks are counted (tests/sandbox/
        // check_reads.cpp), nolv-run's start runs in this forked process, whose count goes to
        // the file when it ends.
        if (const char* counted = std::getenv("NOLV_CHECK_REACH"); counted && *counted) {
            SetAppFolder(fs::path(tool).parent_path().string());
            std::exit(NolvRunMain(static_cast<int>(argv.size()), cargv.data()));
        }
        ::execv(cargv[0], cargv.data());
        ::_exit(127);
    }
    s.pid = pid;
    if (!toFile) {
        ::close(fds[1]);
        s.out = fds[0];
    }
    return s;
}

// The run a started tool made, once it has ended with the wait status given (its stdout pipe
// read to its end first).
inline ToolRun FinishTool(StartedTool& s, int status) {
    ToolRun r = std::move(s.run);
    if (s.out >= 0) ::close(s.out);
    if (!s.outFile.empty()) r.out = ReadText(s.outFile);
    r.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    r.signal = WIFSIGNALED(status) ? WTERMSIG(status) : 0;
    r.err = ReadText(r.dir + ".stderr");
    if (s.counts) std::ifstream(r.dir + ".allocations") >> r.allocations >> r.allocationFailed;
    return r;
}

// nolv-run <project> <args> --out <fresh folder> (unless args name the folder, or the launch
// says not to), started directly (no shell); args are separated by blanks.
inline ToolRun RunToolWith(const std::string& project, const std::string& args,
                           const std::string& outName, const ToolLaunch& launch) {
    StartedTool s = StartTool(project, args, outName, launch);
    if (s.pid < 0) return std::move(s.run);
    char buf[4096];
    ssize_t n;
    while ((n = ::read(s.out, buf, sizeof buf)) > 0) s.run.out.append(buf, static_cast<size_t>(n));
    int status = 0;
    ::waitpid(s.pid, &status, 0);
    return FinishTool(s, status);
}

// One of the runs of RunToolsAtOnce.
struct ToolJob {
    std::string outName;
    ToolLaunch launch;
};

// Runs of one project, as RunToolWith runs each, up to atOnce of them at a time, in the order
// of the jobs. Every run is started from the calling thread, with no other thread of the test
// working: a run forked to run nolv-run's start (failAllocation) is then a copy of a process
// of one thread, which holds no lock of the allocator or the sanitizer's, and whose memory is
// all reachable from that thread.
inline std::vector<ToolRun> RunToolsAtOnce(const std::string& project, const std::string& args,
                                           const std::vector<ToolJob>& jobs, size_t atOnce) {
    std::vector<ToolRun> runs(jobs.size());
    std::vector<std::pair<size_t, StartedTool>> running;
    size_t next = 0;
    while (next < jobs.size() || !running.empty()) {
        while (next < jobs.size() && running.size() < std::max<size_t>(atOnce, 1)) {
            StartedTool s = StartTool(project, args, jobs[next].outName, jobs[next].launch, true);
            if (s.pid < 0)
                runs[next] = std::move(s.run);
            else
                running.emplace_back(next, std::move(s));
            ++next;
        }
        if (running.empty()) continue;
        int status = 0;
        const pid_t ended = ::waitpid(-1, &status, 0);
        if (ended < 0 && errno == EINTR) continue;
        if (ended < 0) break;
        for (auto it = running.begin(); it != running.end(); ++it)
            if (it->second.pid == ended) {
                runs[it->first] = FinishTool(it->second, status);
                running.erase(it);
                break;
            }
    }
    return runs;
}

// nolv-run <project> <args> --out <fresh folder> (unless args name the folder), started
// directly (no shell); args are separated by blanks. prepare, when given, puts things into the
// folder before the start. fileSizeLimit, when not negative, is the most bytes the tool may
// write into one file (as a shell's ulimit -f sets it).
inline ToolRun RunTool(const std::string& project, const std::string& args,
                       const std::string& outName,
                       const std::function<void(const std::string& dir)>& prepare = {},
                       long long fileSizeLimit = -1) {
    ToolLaunch launch;
    launch.prepare = prepare;
    launch.fileSizeLimit = fileSizeLimit;
    return RunToolWith(project, args, outName, launch);
}

// Loads the solved project nolv-run wrote for a fixture.
inline bool LoadSolved(const ToolRun& run, const std::string& fixture) {
    NewProject();
    return ReadDataFile(false, run.dir + "/" + fixture + ".solved.hnx");
}

// The tool's load sequence in this process (program folder, folder file, pipe database,
// template, project and its unit set), with results going to a fresh folder.
inline bool LoadForRun(const std::string& fixture, const std::string& outName) {
    SetAppFolder(NOLV_APP_DIR);
    if (!LoadProjectWithoutWindow(Fixture(fixture), "")) return false;
    gDirData = OutDir(outName) + "/";
    gResume = 0;
    return true;
}

}  // namespace nolv::e2e
