#include "ui/shared/desktop_open.h"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>

#include <QCoreApplication>
#include <QFileInfo>
#include <QStandardPaths>
#include <QTimer>
#include <QUrl>
#include <algorithm>
#include <cerrno>
#include <memory>
#include <vector>

extern char** environ;

namespace nolv {

namespace {

// The poll of a running opener starts quick (most end within a second) and slows down for
// one that holds its program for long.
constexpr int kFirstPollMs = 20;
constexpr int kLongestPollMs = 250;

// The verdict on opener pid from what waitpid gave (done, status).
DesktopLaunch VerdictOf(pid_t done, pid_t pid, int status) {
    // Any other end (no method, no program for the type, the program failed to start, a
    // signal, an opener that could not be waited for): the link was not taken.
    if (done == pid && WIFEXITED(status) && WEXITSTATUS(status) == 0) return {true, 0};
    return {false, kLaunchNoProgram};
}

// Polls the opener from the event loop until it ends, then reaps it and gives the verdict.
void Watch(pid_t pid, std::shared_ptr<std::function<void(DesktopLaunch)>> verdict, int delayMs) {
    QTimer::singleShot(delayMs, QCoreApplication::instance(), [pid, verdict, delayMs] {
        int status = 0;
        const pid_t done = ::waitpid(pid, &status, WNOHANG);
        if (done == 0) return Watch(pid, verdict, std::min(2 * delayMs, kLongestPollMs));
        (*verdict)(VerdictOf(done, pid, status));
    });
}

// The opener's argument list for one link; empty when the desktop has none.
std::vector<std::string> OpenerArgs(const std::string& link) {
    QString program = QStandardPaths::findExecutable("xdg-open");
    if (!program.isEmpty()) return {program.toStdString(), link};
    program = QStandardPaths::findExecutable("gio");
    if (!program.isEmpty()) return {program.toStdString(), "open", link};
    return {};
}

// Starts the opener in a session of its own, input from /dev/null; 0 when it could not start.
pid_t Spawn(const std::vector<std::string>& args) {
    std::vector<char*> argv;
    for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    posix_spawn_file_actions_t files;
    posix_spawnattr_t attr;
    posix_spawn_file_actions_init(&files);
    posix_spawn_file_actions_addopen(&files, 0, "/dev/null", O_RDONLY, 0);
    posix_spawnattr_init(&attr);
    sigset_t none;
    sigemptyset(&none);
    posix_spawnattr_setsigmask(&attr, &none);
    short flags = POSIX_SPAWN_SETSIGMASK;
#ifdef POSIX_SPAWN_SETSID
    flags |= POSIX_SPAWN_SETSID;
#endif
    posix_spawnattr_setflags(&attr, flags);
    pid_t pid = 0;
    if (posix_spawn(&pid, argv[0], &files, &attr, argv.data(), environ) != 0) pid = 0;
    posix_spawn_file_actions_destroy(&files);
    posix_spawnattr_destroy(&attr);
    return pid;
}

}  // namespace

void LaunchWithDesktop(const std::string& link, std::function<void(DesktopLaunch)> verdict) {
    const QUrl url(QString::fromStdString(link), QUrl::StrictMode);
    if (!url.isValid()) return verdict({false, kLaunchNoProgram});
    if (url.isLocalFile()) {
        const QFileInfo info(url.toLocalFile());
        if (!info.exists() || !info.isFile()) return verdict({false, kLaunchNotFound});
    } else if (url.scheme() != "mailto") {
        return verdict({false, kLaunchNoProgram});
    }

    const std::vector<std::string> args = OpenerArgs(link);
    if (args.empty()) return verdict({false, kLaunchNoProgram});
    const pid_t pid = Spawn(args);
    if (pid <= 0) return verdict({false, kLaunchNoProgram});
    if (!QCoreApplication::instance()) {
        int status = 0;
        pid_t done = 0;
        do {
            done = ::waitpid(pid, &status, 0);
        } while (done < 0 && errno == EINTR);
        return verdict(VerdictOf(done, pid, status));
    }
    Watch(pid, std::make_shared<std::function<void(DesktopLaunch)>>(std::move(verdict)),
          kFirstPollMs);
}

}  // namespace nolv
