#pragma once
// Work on a thread of its own beside the calling thread's run, which goes on meanwhile (nolv-run
// saves the solved project while the last reports are written). The thread works under the run
// (RunScope): what it finds of the run, its folder and its parts, is that run's. Its run-log
// messages are held back (RunLogCapture) and logged by Join on the run's thread, in their
// order: they count in the run's tally and never reach the log's buffer while the run's thread
// writes it. An exception the work throws, an allocation failure included, is rethrown by Join,
// as if the work had been done there. The run joins the work before it ends.

#include <exception>
#include <functional>
#include <thread>
#include <vector>

#include "shared/run_log.h"

namespace nolv {

class RunContext;

class BesideRun {
  public:
    // Starts the work for the calling thread's run. Where no thread can be started (the system
    // refuses one, or there is no room for its state), and where the process's address space
    // or data is limited (a thread of its own would take room the work may need), the work is
    // left to Join, which does it on the joining thread, in the same way.
    explicit BesideRun(std::function<void()> work);
    // Waits for the work (or does it), logs its messages and rethrows its exception; once:
    // later calls do nothing.
    void Join();
    // Waits for the work when Join was not called (the run ends by an exception): its messages
    // and its exception go with it; work left to Join is not done.
    ~BesideRun();
    BesideRun(const BesideRun&) = delete;
    BesideRun& operator=(const BesideRun&) = delete;

  private:
    void Do() noexcept;

    RunContext* run_;
    std::function<void()> work_;
    std::vector<RunLogEntry> log_;
    std::exception_ptr fault_;
    std::thread thread_;
    bool started_ = false;  // on a thread of its own
    bool joined_ = false;
};

}  // namespace nolv
