#include "shared/beside_run.h"

#include <sys/resource.h>

#include <new>
#include <system_error>
#include <utility>

#include "platform/run_context.h"

namespace nolv {

namespace {

// Whether the process may use only so much address space or data (what a batch system sets):
// a thread of its own then costs room the work may need, its stack and the allocator's arena
// for it (tens of megabytes held back), and its first use of some thread-local state, which
// the C library cannot refuse without ending the process.
bool RoomIsLimited() {
    for (const int what : {RLIMIT_AS, RLIMIT_DATA}) {
        rlimit most{};
        if (::getrlimit(what, &most) == 0 && most.rlim_cur != RLIM_INFINITY) return true;
    }
    return false;
}

}  // namespace

BesideRun::BesideRun(std::function<void()> work) : run_(ThisRun()), work_(std::move(work)) {
    if (RoomIsLimited()) return;
    try {
        thread_ = std::thread([this] { Do(); });
        started_ = true;
    } catch (const std::system_error&) {
    } catch (const std::bad_alloc&) {
    }
}

void BesideRun::Do() noexcept {
    const RunScope owning(run_);
    const RunLogCapture capture(log_);
    try {
        work_();
    } catch (...) {
        fault_ = std::current_exception();
    }
}

void BesideRun::Join() {
    if (joined_) return;
    joined_ = true;
    if (started_)
        thread_.join();
    else
        Do();
    std::vector<RunLogEntry> log;
    log.swap(log_);
    ReplayRunLog(log);
    if (fault_) std::rethrow_exception(std::exchange(fault_, nullptr));
}

BesideRun::~BesideRun() {
    if (thread_.joinable()) thread_.join();
}

}  // namespace nolv
