// nolv-run PROJECT [--mode 1|2|3] [--resume] [--out DIR] [--settings INI]
//
// Modes: 1 hydraulics, 2 heat and mole balance, 3 both. The balance modes' question whether
// the balance may overwrite compositions and properties is answered yes.
//
// The main window's load sequence without the window (defaults, folder file, the settings
// file only when given, pipe database, template, project), then one run in the mode. The run
// log and the reports land in DIR (default: the data folder), and so does the solved project
// as <name>.solved.hnx. One line per finished case on stdout, then the verdict, the number
// of error lines in the run log and the number the reports hold among their findings. Exit 0
// only for a clean run: finished, every case converged, no error line logged but in the
// passes a converged case left behind, and none in the reports; 1 for any other run (refused,
// ended early, not converged, errors logged in the set-up, a last pass, the final results or
// the reports, error lines in the reports); 2 on a usage or file error (a settings or folder
// file that cannot be read or holds a value that cannot be read, said before anything is
// written; a result file not written or refused by the write rule, another run writing into
// the same folder). A run refused before its solve, or one that solved no case, writes no
// solved project; a run refused before it writes anything leaves nothing of its own in the
// output folder, its lock file included.

#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <exception>
#include <filesystem>
#include <functional>
#include <iostream>
#include <iterator>
#include <new>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "datafile/data_file.h"
#include "datafile/project_load.h"
#include "hmb/hmb.h"
#include "hydraulics/models/pipe_db.h"
#include "hydraulics/report/hydr_report.h"
#include "hydraulics/solver/results_case.h"
#include "hydraulics/solver/run_driver.h"
#include "model/globals.h"
#include "model/new_project.h"
#include "model/settings.h"
#include "platform/file_io.h"
#include "platform/folders.h"
#include "platform/host.h"
#include "platform/rt_error.h"
#include "shared/files.h"
#include "shared/run_log.h"
#include "thermo/komp_db.h"
#include "thermo/komp_globals.h"

namespace fs = std::filesystem;
using namespace nolv;

namespace {

// Why an input file cannot be used ("" when it can): missing, not a file, or not readable.
std::string FileProblem(const std::string& path) {
    std::error_code ec;
    const fs::file_status st = fs::status(path, ec);
    if (ec && ec != std::errc::no_such_file_or_directory && ec != std::errc::not_a_directory)
        return path + " cannot be read: " + ec.message();
    if (!fs::exists(st)) return "file not found: " + path;
    if (!fs::is_regular_file(st)) return path + " is not a file";
    if (::access(path.c_str(), R_OK) != 0) return path + " cannot be read: " + std::strerror(errno);
    return {};
}

// The result name among `names` in `folder` that holds the project itself (the same file,
// whatever name or link leads to it), "" when none does: its run would write over it.
std::string ResultNameOfProject(const std::string& project, const std::string& folder,
                                const std::vector<std::string>& names) {
    std::error_code ec;
    for (const std::string& name : names)
        if (fs::equivalent(project, folder + name, ec)) return name;
    return {};
}

// A file that cannot be used: its message alone, the command line itself was right.
int FileFault(const std::string& why) {
    std::cerr << "nolv-run: " << why << "\n";
    return 2;
}

int Usage(const std::string& why) {
    std::cerr << "nolv-run: " << why << "\n"
              << "usage: nolv-run PROJECT [--mode 1|2|3] [--resume] [--out DIR] [--settings INI]\n"
              << "  modes: 1 hydraulics, 2 heat and mole balance, 3 both; the balance modes do\n"
              << "  not ask before they overwrite compositions and properties\n";
    return 2;
}

// What the command line asks for.
struct Request {
    std::string project, outDir, settings;
    int mode = 1;
    bool resume = false;
};

// The command line read into `req`: nullopt when it is one, else the exit status after the
// usage was shown. An empty value (a script's unset variable) is none: never the default it
// would otherwise stand for.
std::optional<int> ReadCommandLine(int argc, char* argv[], Request& req) {
    for (int i = 1; i < argc; ++i) {
        std::string a = argv[i];
        auto value = [&](std::string& into) {
            if (i + 1 >= argc) return false;
            into = argv[++i];
            return !into.empty();
        };
        if (a == "--mode") {
            std::string m;
            if (!value(m) || (m != "1" && m != "2" && m != "3"))
                return Usage("--mode takes 1, 2 or 3");
            req.mode = m[0] - '0';
        } else if (a == "--resume") {
            req.resume = true;
        } else if (a == "--out") {
            if (!value(req.outDir)) return Usage("--out takes a folder");
        } else if (a == "--settings") {
            if (!value(req.settings)) return Usage("--settings takes a file");
        } else if (!a.empty() && a[0] == '-') {
            return Usage("unknown option " + a);
        } else if (req.project.empty()) {
            req.project = a;
        } else {
            return Usage("more than one project");
        }
    }
    if (req.project.empty()) return Usage("no project given");
    return std::nullopt;
}

// The project and the settings file are files that can be read: nullopt, else the exit
// status after the file was named.
std::optional<int> CheckInputFiles(const Request& req) {
    if (std::string why = FileProblem(req.project); !why.empty())
        return FileFault("project " + why);
    if (!req.settings.empty())
        if (std::string why = FileProblem(req.settings); !why.empty())
            return FileFault("settings " + why);
    return std::nullopt;
}

// The desktop's load without the window, of the project at `path` (its whole path): nullopt
// when loaded, else the exit status. A settings value the run cannot read would run it with
// another: refused, before anything is written, every such value named with its file and key.
// A key no reading knows (a misspelled "Patn") leaves its setting at the default: said.
// A file the load finds no room to read (a settings, folder or template file, the pipe or the
// component database) ends the run as an unreadable one, named.
std::optional<int> LoadProject(const Request& req, const std::string& path) {
    std::vector<SettingsFault> settingsFaults;
    std::string fault;
    if (!LoadProjectWithoutWindow(path, req.settings, &settingsFaults, &fault)) {
        for (const SettingsFault& f : settingsFaults)
            FileFault("cannot read settings " + SettingsFaultText(f));
        if (!settingsFaults.empty()) return 2;
        return FileFault(fault.empty() ? "cannot read project " + path : fault);
    }
    if (!req.settings.empty()) {
        std::vector<std::string> unknown;
        try {
            unknown = UnknownSettingsKeys(req.settings);
        } catch (const std::bad_alloc&) {
            return FileFault("cannot read settings " + req.settings + ": out of memory");
        }
        if (!unknown.empty())
            std::cerr << "nolv-run: settings " << req.settings
                      << ": keys not recognised, their settings keep the defaults: "
                      << ListedNames(unknown) << "\n";
    }
    try {
        Komp_Load(gKompNo, gKomp, gKij);
    } catch (const std::bad_alloc&) {
        return FileFault("cannot read the component databases in " + ExpandDirVars(gDirLib) +
                         ": out of memory");
    }
    return std::nullopt;
}

// The folder the results go to, made where --out names one that is missing: its path (ending
// in "/"), or the exit status when it cannot be made.
std::variant<std::string, int> OutputFolder(const Request& req) {
    if (!req.outDir.empty()) {
        // Made under the write rule: a symbolic link of another user on the way, the folder's
        // own name included, is refused and named.
        errno = 0;
        if (!CreateFolders(req.outDir))
            return FileFault("cannot make folder " + req.outDir +
                             (errno != 0 ? ": " + WriteRefusalText(errno) : ""));
        // The folder as given: only the settings' folder texts are expanded.
        SetGivenDataFolder(fs::absolute(req.outDir).string());
    }
    const std::string dataDir = DataFolder();
    // A home made for this run alone (no HOME, no account entry, the private folder's name
    // taken) is known to nothing else: the results' folder is said.
    if (HomeFolderIsFresh() && dataDir.starts_with(HomeFolder() + "/"))
        std::printf("Results in %s\n", dataDir.c_str());
    return dataDir;
}

// A project that stands at one of the run's result names `names` in `dataDir` would be
// written over by its own results: the exit status after the name was said, before anything
// is written; nullopt when it stands at none.
std::optional<int> RefuseProjectAtResultName(const std::string& path, const std::string& dataDir,
                                             const std::vector<std::string>& names) {
    if (const std::string name = ResultNameOfProject(path, dataDir, names); !name.empty())
        return FileFault("cannot write " + dataDir + name + ": it is the project being run");
    return std::nullopt;
}

// Whether the run may write its result files `names` into `dataDir` under `lock`: nullopt when
// it may, else the exit status after every name it may not write was said. A run already
// writing into the folder holds its lock; the write rule refuses another user's file or link,
// a device, a name too long for its temporary name. Refused, the run leaves nothing of its
// own, its lock file included.
std::optional<int> RefuseResultNames(const std::string& dataDir,
                                     const std::vector<std::string>& names,
                                     ResultFolderLock& lock) {
    if (!lock.Held()) return FileFault("the run is refused: " + lock.Fault());
    bool refused = false;
    try {
        for (const std::string& name : names) {
            if (std::string target; !WritableTarget(dataDir + name, target)) {
                FileFault("cannot write " + dataDir + name + ": " + WriteRefusalText(errno));
                refused = true;
            }
        }
    } catch (...) {
        // Nothing is written yet: the run leaves nothing of its own.
        lock.Withdraw();
        throw;
    }
    if (!refused) return std::nullopt;
    lock.Withdraw();
    return 2;
}

// The run in the mode asked for. The solved project is written while the last case's reports
// are: once the records hold the run's results, the reports only read them. The run does the
// save beside its reports and waits for it before it ends (its messages are the run's);
// `saved` holds it then. A run that solves no case writes nothing from the records
// (SaveSolvedProject): the run keeps no copy of them to put back.
RunSummary RunInMode(const Request& req, const std::string& solved,
                     std::optional<DataFileWrite>& saved) {
    gDirty = -1;
    gResume = (req.resume || req.mode != 1) ? -1 : 0;
    const int mode = req.mode;
    RunSummary run = Hydr_Sim(
        mode,
        [&](const RunSummary& sofar) -> std::function<void()> {
            NoteResultsCase(sofar, mode);
            return [&] { saved = WriteDataFileAlone(solved); };
        },
        RecordsAfterNoCase::Dropped);
    NoteResultsCase(run, mode);
    return run;
}

// The solved project in place, saved now where the run did not save it beside its reports:
// true when it failed, which is an error line of the run, in its log and its count. A run
// refused before its solve, or one that solved no case, leaves none: saved, it would hold the
// starting estimates (or drop the lines the reader passed over) and stand for results.
bool SaveSolvedProject(RunSummary& run, std::optional<DataFileWrite>& saved,
                       const std::string& solved, const std::string& dataDir) {
    if (run.refused || !run.solved) return false;
    if (!saved) saved = WriteDataFileAlone(solved);
    if (FinishDataFileWrite(*saved)) return false;
    const std::string line =
        "Error! The solved project was not written: " + solved + ": " + saved->reason + ".";
    // A run log not fully written stays as it is: the line would stand alone there.
    if (run.logFault.empty() && !AppendTextLine(dataDir, "runlog.txt", line))
        run.logFault = WriteRefusalText(errno);
    ++run.errorLines;
    return true;
}

// One line per finished case, the verdict and the error lines of the run log and the reports.
void PrintSummary(const RunSummary& run) {
    for (const RunCaseSummary& c : run.cases) {
        std::string err;
        try {
            err = RunErrorText(c.avgError);
        } catch (const RtError&) {
            err = "not a number";
        }
        std::printf("Case %d: %d passes, avg error %s, %s\n", c.caseNo, c.passes, err.c_str(),
                    c.converged ? "converged" : "not converged");
    }
    if (!run.verdict.empty()) std::printf("%s\n", run.verdict.c_str());
    // A run log that could not be written is said to be so: its lines are not in the file.
    std::printf(run.logFault.empty() ? "Run log: %lld error lines"
                                     : "Run log: not fully written (%lld error lines)",
                static_cast<long long>(run.errorLines));
    if (run.errorLinesBeforeConvergence > 0)
        std::printf(" (%lld in passes before convergence)",
                    static_cast<long long>(run.errorLinesBeforeConvergence));
    std::printf("\n");
    std::printf("Reports: %lld error lines\n", static_cast<long long>(run.reportErrorLines));
    std::fflush(stdout);
}

// Every result file that could not be written, with the system's reason or the rule's (the
// run log too, whatever else failed), and what became of the solved project: true when a file
// could not be written.
bool TellWriteFaults(const RunSummary& run, bool saveFailed, const std::string& solved,
                     const std::optional<DataFileWrite>& saved) {
    std::vector<std::string> faults = run.writeFaults;
    if (!run.logFault.empty()) {
        const std::string logFault = RunLogPath() + ": " + run.logFault;
        if (std::find(faults.begin(), faults.end(), logFault) == faults.end())
            faults.push_back(logFault);
    }
    for (const std::string& fault : faults) std::cerr << "nolv-run: cannot write " << fault << "\n";
    bool fileError = !faults.empty();
    if (run.refused) {
        std::cerr << "nolv-run: the run was refused; no solved project written\n";
    } else if (!run.solved) {
        std::cerr << "nolv-run: no case was solved; no solved project written\n";
    } else if (saveFailed) {
        std::cerr << "nolv-run: cannot write " << solved << ": " << saved->reason << "\n";
        fileError = true;
    }
    return fileError;
}

// The run's steps: the command line, the input files, the load, the output folder, the result
// names it may write, the run, the solved project, what it says. Exit 0 only for a clean run,
// 1 for any other, 2 for a usage or file error. `doing` names the step under way, for a step
// that ends the run by an exception.
int RunTool(int argc, char* argv[], Request& req, const char*& doing) {
    // A file-size limit makes a write fail (EFBIG) and take the write-error paths, which name
    // the file, instead of ending the process without a word.
    std::signal(SIGXFSZ, SIG_IGN);
    doing = "reading the command line";
    if (const std::optional<int> ended = ReadCommandLine(argc, argv, req)) return *ended;
    doing = "checking the project";
    if (const std::optional<int> ended = CheckInputFiles(req)) return *ended;

    // Questions are answered Yes: asking for mode 2 or 3 on the command line is the consent to
    // "HMB will overwrite all compositions and properties. Continue ?", and the run says on
    // stderr, on a line of its own, what it does: "HMB overwrites all compositions and
    // properties.".
    HeadlessHost headless(MsgAnswer::Yes);
    const ScopedHost answering(headless);
    doing = "loading the project";
    InstallHydrReport();
    InstallHmb();

    // The project is known by its whole path, as when the desktop program opens it.
    std::error_code cwdError;
    const std::string path = ProjectFilePath(req.project, fs::current_path(cwdError).string());
    if (const std::optional<int> ended = LoadProject(req, path)) return *ended;

    // Result files made afresh are no more open than the project they come from, and no sweep
    // of what runs cut short left takes a file the run was handed (the project, the settings
    // file), whatever its name.
    doing = "making the output folder";
    const NewFileModes modes(path);
    const SparedFromSweeps project(path);
    const SparedFromSweeps settings(req.settings);
    const std::variant<std::string, int> folder = OutputFolder(req);
    if (const int* ended = std::get_if<int>(&folder)) return *ended;
    const std::string& dataDir = std::get<std::string>(folder);
    const std::string solved = dataDir + fs::path(req.project).stem().string() + ".solved.hnx";
    std::vector<std::string> names(std::begin(kRunResultFiles), std::end(kRunResultFiles));
    names.push_back(fs::path(solved).filename().string());
    if (const std::optional<int> ended = RefuseProjectAtResultName(path, dataDir, names))
        return *ended;
    // The folder's results are this run's until the solved project is saved.
    doing = "taking the output folder";
    ResultFolderLock lock(dataDir);
    if (const std::optional<int> ended = RefuseResultNames(dataDir, names, lock)) return *ended;

    // A run ends by an exception only before it touches the folder: it leaves nothing of its own.
    doing = "starting the run";
    std::optional<DataFileWrite> saved;
    RunSummary run;
    try {
        run = RunInMode(req, solved, saved);
    } catch (...) {
        lock.Withdraw();
        throw;
    }
    doing = "saving the solved project";
    const bool saveFailed = SaveSolvedProject(run, saved, solved, dataDir);
    doing = "telling the run's results";
    PrintSummary(run);
    const bool fileError = TellWriteFaults(run, saveFailed, solved, saved);
    // What earlier runs cut short left of the solved project goes, written or not (the run
    // driver does the same for the run log and the reports).
    doing = "removing what runs cut short left";
    RemoveStaleTemporaries(solved);
    if (fileError) return 2;
    // The passes a converged case left behind do not count against the run.
    return RunClean(run) ? 0 : 1;
}

// The project the command line names, read as ReadCommandLine reads it but without making
// anything (for a run that found no room before it had read it); nullptr when it names none.
const char* ProjectArgument(int argc, char* argv[]) noexcept {
    for (int i = 1; i < argc; ++i) {
        const char* a = argv[i];
        if (std::strcmp(a, "--mode") == 0 || std::strcmp(a, "--out") == 0 ||
            std::strcmp(a, "--settings") == 0) {
            ++i;
        } else if (a[0] != '-' && a[0] != '\0') {
            return a;
        }
    }
    return nullptr;
}

}  // namespace

// Whatever ends the run by an exception (no room left, most likely, under a limit on the
// address space) ends it as a file error: said with the step it ended and the project, the
// temporary files gone with the exception.
int main(int argc, char* argv[]) {
    Request req;
    const char* doing = "starting";
    try {
        return RunTool(argc, argv, req, doing);
    } catch (const std::bad_alloc&) {
        std::cerr << "nolv-run: out of memory " << doing;
    } catch (const std::exception& e) {
        std::cerr << "nolv-run: " << e.what() << " " << doing;
    }
    const char* project = !req.project.empty() ? req.project.c_str() : ProjectArgument(argc, argv);
    if (project) std::cerr << "; the run of " << project << " ended there";
    std::cerr << "\n";
    return 2;
}
