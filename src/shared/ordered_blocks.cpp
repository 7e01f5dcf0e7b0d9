#include "shared/ordered_blocks.h"

#include <algorithm>
#include <condition_variable>
#include <exception>
#include <mutex>
#include <vector>

#include "platform/worker_pool.h"
#include "shared/run_log.h"

namespace nolv {

namespace {

// Slots per thread: a block waits to be taken only while one made a round of slots before it
// is not yet handed on, so a slow block holds the others up only that far.
constexpr int32_t kRoundBlocksPerThread = 2;

}  // namespace

bool SpreadsInOrder(int32_t count, int32_t perBlock) {
    return perBlock > 0 && count > perBlock && WorkerThreads() > 1 &&
           (count / perBlock >= kLeastBlocksToSpread || SpreadsSmallWork());
}

int32_t RoundSlots() {
    return WorkerThreads() * kRoundBlocksPerThread;
}

void MakeInOrder(int32_t count, int32_t perBlock,
                 const std::function<void(int32_t begin, int32_t end, int32_t slot)>& make,
                 const std::function<void(int32_t slot)>& emit) {
    if (count <= 0) return;
    perBlock = std::max(perBlock, 1);
    const int32_t slots = RoundSlots();
    const int32_t blocks = (count + perBlock - 1) / perBlock;
    // Block k is made into slot k % slots, and only once block k - slots has been handed on:
    // no more than a round's output is held at once, yet no thread waits for the slowest block
    // of a round before it takes the next one.
    struct Held {
        std::vector<RunLogEntry> log;
        std::exception_ptr fault;
        bool made = false;
    };
    std::vector<Held> held(static_cast<size_t>(std::min(slots, blocks)));
    // Each handed-on block's messages, logged on the calling thread once all blocks are done.
    std::vector<std::vector<RunLogEntry>> logs(static_cast<size_t>(blocks));
    // Under `lock`: the next block to take, the next to hand on, whether a thread is handing
    // on (the others then only mark their blocks made and go on), the slots' made flags and
    // the fault that stopped the handing on.
    std::mutex lock;
    std::condition_variable room;
    int32_t taken = 0, next = 0;
    bool emitting = false;
    std::exception_ptr stopped;
    const auto work = [&] {
        for (;;) {
            int32_t k = 0;
            {
                std::unique_lock<std::mutex> hold(lock);
                room.wait(hold, [&] { return stopped || taken >= blocks || taken < next + slots; });
                if (stopped || taken >= blocks) return;
                k = taken++;
            }
            const int32_t slot = k % slots;
            Held& h = held[static_cast<size_t>(slot)];
            h.log.clear();
            h.fault = nullptr;
            {
                RunLogCapture capture(h.log);
                const int32_t begin = k * perBlock;
                try {
                    make(begin, std::min(count, begin + perBlock), slot);
                } catch (...) {
                    h.fault = std::current_exception();
                }
            }
            int32_t ready = 0;
            {
                std::lock_guard<std::mutex> hold(lock);
                h.made = true;
                if (emitting || stopped || !held[static_cast<size_t>(next % slots)].made) continue;
                emitting = true;
                ready = next;
            }
            // This thread hands on every block that is ready, in order, until the next one is
            // still being made (its maker then finds no one handing on).
            for (;;) {
                Held& out = held[static_cast<size_t>(ready % slots)];
                {
                    RunLogCapture capture(out.log);
                    try {
                        emit(ready % slots);
                    } catch (...) {
                        if (!out.fault) out.fault = std::current_exception();
                    }
                }
                logs[static_cast<size_t>(ready)] = std::move(out.log);
                out.log.clear();
                bool more = false, all = false;
                {
                    std::lock_guard<std::mutex> hold(lock);
                    out.made = false;
                    stopped = out.fault;
                    next = ready + 1;
                    more =
                        !stopped && next < blocks && held[static_cast<size_t>(next % slots)].made;
                    if (!more) emitting = false;
                    all = stopped || taken >= blocks;
                }
                // One slot is free: one waiting thread may take a block. When none is left to
                // take, every waiting thread leaves.
                if (all)
                    room.notify_all();
                else
                    room.notify_one();
                if (!more) break;
                ready = next;
            }
        }
    };
    // One worker a thread: each takes blocks until none is left, so a worker that starts late
    // (or a call that stays on this thread) finds only what the others left.
    ParallelBlocks(WorkerThreads(), 1, [&](int32_t b, int32_t e) {
        for (int32_t w = b; w < e; ++w) work();
    });
    for (int32_t k = 0; k < next; ++k) ReplayRunLog(logs[static_cast<size_t>(k)]);
    if (stopped) std::rethrow_exception(stopped);
}

}  // namespace nolv
