#include "ui/shared/desktop_open.h"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>

#include <QCoreApplication>
#include <QCursor>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFileInfo>
#include <QGuiApplication>
#include <QStandardPaths>
#include <QUrl>
#include <chrono>
#include <thread>
#include <vector>

extern char** environ;

namespace nolv {

namespace {

// Openers still running when their wait ended (they hold the program they started);
// collected once they end, so none is left as a zombie for long.
std::vector<pid_t>& Outliving() {
    static std::vector<pid_t> pids;
    return pids;
}

void CollectOutliving() {
    std::erase_if(Outliving(), [](pid_t pid) {
        int status = 0;
        return ::waitpid(pid, &status, WNOHANG) != 0;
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

// Busy pointer while the verdict is awaited.
class BusyPointer {
  public:
    BusyPointer() : on_(qobject_cast<QGuiApplication*>(QCoreApplication::instance())) {
        if (on_) QGuiApplication::setOverrideCursor(Qt::BusyCursor);
    }
    ~BusyPointer() {
        if (on_) QGuiApplication::restoreOverrideCursor();
    }
    BusyPointer(const BusyPointer&) = delete;
    BusyPointer& operator=(const BusyPointer&) = delete;

  private:
    bool on_;
};

}  // namespace

DesktopLaunch OpenWithDesktop(const std::string& link, int waitMs) {
    CollectOutliving();
    const QUrl url(QString::fromStdString(link), QUrl::StrictMode);
    if (!url.isValid()) return {false, kLaunchNoProgram};
    if (url.isLocalFile()) {
        const QFileInfo info(url.toLocalFile());
        if (!info.exists() || !info.isFile()) return {false, kLaunchNotFound};
    } else if (url.scheme() != "mailto") {
        return {false, kLaunchNoProgram};
    }

    const std::vector<std::string> args = OpenerArgs(link);
    if (args.empty()) return {false, kLaunchNoProgram};
    const pid_t pid = Spawn(args);
    if (pid <= 0) return {false, kLaunchNoProgram};

    BusyPointer busy;
    QElapsedTimer clock;
    clock.start();
    int status = 0;
    for (;;) {
        const pid_t done = ::waitpid(pid, &status, WNOHANG);
        if (done == pid) break;
        if (done < 0) return {false, kLaunchNoProgram};
        if (clock.elapsed() >= waitMs) {
            Outliving().push_back(pid);
            return {true, 0};
        }
        if (QCoreApplication::instance())
            QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    // Any other end (no method, no program for the type, the program failed to start): the
    // link was not taken.
    if (WIFEXITED(status) && WEXITSTATUS(status) == 0) return {true, 0};
    return {false, kLaunchNoProgram};
}

}  // namespace nolv
