#include "platform/worker_pool.h"

#include <sched.h>

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <exception>
#include <mutex>
#include <new>
#include <system_error>
#include <thread>
#include <vector>

#include "platform/run_context.h"

namespace nolv {
namespace {

constexpr int32_t kMostThreads = 8;
// Blocks per thread: a thread that finishes early takes another block.
constexpr int32_t kBlocksPerThread = 4;

// True on the pool's helper threads and inside a body on the calling thread.
thread_local bool tInside = false;

std::atomic<int32_t> gThreadsWanted{0};
std::atomic<bool> gSpreadSmall{false};

// The cores this process may run on (a process bound to some cores gets no more threads than
// them), asked once: the system reads a file each time it is asked.
int32_t CoresThereAre() {
    static const int32_t cores = [] {
        int32_t n = static_cast<int32_t>(std::thread::hardware_concurrency());
        cpu_set_t set;
        CPU_ZERO(&set);
        if (sched_getaffinity(0, sizeof set, &set) == 0) n = CPU_COUNT(&set);
        return std::clamp(n, 1, kMostThreads);
    }();
    return cores;
}

class Pool {
  public:
    ~Pool() {
        {
            std::lock_guard<std::mutex> lock(m_);
            stop_ = true;
        }
        wake_.notify_all();
        for (std::thread& t : helpers_) t.join();
    }

    // False when another thread's work holds the pool.
    bool Run(int32_t count, int32_t blockSize, int32_t threads,
             const std::function<void(int32_t, int32_t)>& body) {
        std::unique_lock<std::mutex> run(runMutex_, std::try_to_lock);
        if (!run.owns_lock()) return false;
        // A thread the system refuses, or finds no room for, leaves its share to the others.
        while (static_cast<int32_t>(helpers_.size()) < threads - 1) {
            try {
                const int32_t index = static_cast<int32_t>(helpers_.size());
                helpers_.emplace_back([this, index] { HelperLoop(index); });
            } catch (const std::system_error&) {
                break;
            } catch (const std::bad_alloc&) {
                break;
            }
        }
        const int32_t joining = std::min(threads - 1, static_cast<int32_t>(helpers_.size()));
        {
            std::lock_guard<std::mutex> lock(m_);
            body_ = &body;
            count_ = count;
            blockSize_ = blockSize;
            blocks_ = (count + blockSize - 1) / blockSize;
            next_.store(0, std::memory_order_relaxed);
            faults_.assign(static_cast<size_t>(blocks_), nullptr);
            joining_ = joining;
            open_ = true;
            busy_ = 0;
            ++generation_;
        }
        wake_.notify_all();
        tInside = true;
        Work();
        tInside = false;
        std::exception_ptr first;
        {
            // Helpers that have not woken by now find the work closed and leave it: only those
            // still inside a block are waited for.
            std::unique_lock<std::mutex> lock(m_);
            open_ = false;
            idle_.wait(lock, [this] { return busy_ == 0; });
            body_ = nullptr;
            for (std::exception_ptr& f : faults_)
                if (f) {
                    first = f;
                    break;
                }
            faults_.clear();
        }
        if (first) std::rethrow_exception(first);
        return true;
    }

  private:
    void Work() {
        for (int32_t b = next_.fetch_add(1); b < blocks_; b = next_.fetch_add(1)) {
            const int32_t begin = b * blockSize_;
            const int32_t end = std::min(count_, begin + blockSize_);
            try {
                (*body_)(begin, end);
            } catch (...) {
                faults_[static_cast<size_t>(b)] = std::current_exception();
            }
        }
    }

    void HelperLoop(int32_t index) {
        tInside = true;
        uint64_t seen = 0;
        std::unique_lock<std::mutex> lock(m_);
        for (;;) {
            wake_.wait(lock, [&] { return stop_ || generation_ != seen; });
            if (stop_) return;
            seen = generation_;
            if (!open_ || index >= joining_) continue;
            ++busy_;
            lock.unlock();
            Work();
            lock.lock();
            if (--busy_ == 0 && !open_) idle_.notify_one();
        }
    }

    std::mutex runMutex_;
    std::mutex m_;
    std::condition_variable wake_, idle_;
    std::vector<std::thread> helpers_;
    bool stop_ = false;
    // True from the work's start until the calling thread has done what it could of it.
    bool open_ = false;
    uint64_t generation_ = 0;
    // The work in hand: set under m_ before generation_ moves, read by the helpers after.
    const std::function<void(int32_t, int32_t)>* body_ = nullptr;
    // busy_: helpers inside the work.
    int32_t count_ = 0, blockSize_ = 1, blocks_ = 0, joining_ = 0, busy_ = 0;
    std::atomic<int32_t> next_{0};
    std::vector<std::exception_ptr> faults_;
};

Pool& ThePool() {
    static Pool pool;
    return pool;
}

}  // namespace

int32_t WorkerThreads() {
    const int32_t wanted = gThreadsWanted.load(std::memory_order_relaxed);
    return wanted > 0 ? std::min(wanted, kMostThreads) : CoresThereAre();
}

void SetWorkerThreads(int32_t threads) {
    gThreadsWanted.store(std::max(threads, 0));
}

bool SpreadsSmallWork() {
    return gSpreadSmall.load(std::memory_order_relaxed);
}

void SetSpreadSmallWork(bool on) {
    gSpreadSmall.store(on);
}

void ParallelBlocks(int32_t count, int32_t minPerBlock,
                    const std::function<void(int32_t begin, int32_t end)>& body) {
    if (count <= 0) return;
    minPerBlock = std::max(minPerBlock, 1);
    const int32_t threads = std::min(WorkerThreads(), (count + minPerBlock - 1) / minPerBlock);
    if (threads > 1 && !tInside) {
        const int32_t blocks = threads * kBlocksPerThread;
        const int32_t blockSize = std::max(minPerBlock, (count + blocks - 1) / blocks);
        // The helpers work for the caller's run, if it has one.
        RunContext* const run = ThisRun();
        const std::function<void(int32_t, int32_t)> inRun = [run, &body](int32_t b, int32_t e) {
            const RunScope owning(run);
            body(b, e);
        };
        if (ThePool().Run(count, blockSize, threads, run ? inRun : body)) return;
    }
    const bool outer = tInside;
    tInside = true;
    try {
        body(0, count);
    } catch (...) {
        tInside = outer;
        throw;
    }
    tInside = outer;
}

}  // namespace nolv
