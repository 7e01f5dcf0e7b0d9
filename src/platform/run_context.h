#pragma once
// What one run owns: made at the run's start and gone at its end, so nothing of one run
// reaches the next or a dialog. A run here is any operation that logs as one: a simulation
// run, the phase dialog's flash, an import. The thread that made it works under it
// (RunScope), and ParallelBlocks hands it to the helper threads that take a share of the
// work. A layer above keeps its own run-scoped state in a part of the run (Part<T>), so this
// layer knows none of their types.

#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <unordered_set>
#include <vector>

namespace nolv {

class RunContext {
  public:
    // The folder of the run's result files, fixed at the run's start ("" for a run that
    // writes none: the data folder of the settings then).
    std::string folder;
    // The warnings of the run's input check (values the run takes although the correlations
    // were not made for them), in the order the run log has them. Calling thread only.
    std::vector<std::string> inputWarnings;

    // True the first time a thing is told in this run ("kind" and "key" name it): what a
    // stream or a component is told once in a run. Any thread.
    bool FirstTold(const std::string& kind, const std::string& key);

    // The flashes of the run that failed and left values no flash gave. Any thread.
    void CountFailedFlash() noexcept { failedFlashes_.fetch_add(1, std::memory_order_relaxed); }
    int64_t FailedFlashes() const noexcept {
        return failedFlashes_.load(std::memory_order_relaxed);
    }

    // The balance's notes for its report, each once, in the order first noted. Any thread.
    void Note(const std::string& text);
    std::vector<std::string> TakeNotes();

    // The run's part of type T (a struct a layer above declares for its run-scoped state):
    // made, value-initialised, at first use and gone with the run. Any thread may find it;
    // what T holds is guarded by T. The look-up takes the context's lock: code that uses a
    // part in a loop takes it once before the loop.
    template <class T>
    T& Part() {
        return *static_cast<T*>(FindPart(&kPartKey<T>, [] {
            return OwnedPart(new T(), [](void* p) { delete static_cast<T*>(p); });
        }));
    }

    RunContext() = default;
    ~RunContext();
    RunContext(const RunContext&) = delete;
    RunContext& operator=(const RunContext&) = delete;

  private:
    using OwnedPart = std::unique_ptr<void, void (*)(void*)>;
    // One object per type, so its address names the type's part.
    template <class T>
    static constexpr char kPartKey = 0;
    struct PartSlot {
        const void* key;
        OwnedPart part;
    };
    void* FindPart(const void* key, OwnedPart (*make)());

    std::mutex lock_;
    std::vector<PartSlot> parts_;
    std::unordered_set<std::string> told_;
    std::vector<std::string> notes_;
    std::atomic<int64_t> failedFlashes_{0};
};

// The run the calling thread works for; null outside one.
RunContext* ThisRun() noexcept;

// The part T of the calling thread's run; `outside` (the caller's own, for work done outside
// any run: a dialog's, a test's) when the thread works for none.
template <class T>
T& RunPart(T& outside) {
    RunContext* const run = ThisRun();
    return run ? run->Part<T>() : outside;
}

// While it lives, the calling thread works for `run` (none for null); scopes nest and put
// back the outer run.
class RunScope {
  public:
    explicit RunScope(RunContext* run) noexcept;
    ~RunScope();
    RunScope(const RunScope&) = delete;
    RunScope& operator=(const RunScope&) = delete;

  private:
    RunContext* outer_;
};

// A run of its own for the calling thread while it lives: a fresh context and its scope.
class OwnRun {
  public:
    OwnRun() noexcept = default;
    OwnRun(const OwnRun&) = delete;
    OwnRun& operator=(const OwnRun&) = delete;
    RunContext& Context() noexcept { return run_; }

  private:
    RunContext run_;
    RunScope scope_{&run_};
};

}  // namespace nolv
