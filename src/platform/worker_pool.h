#pragma once
// Work spread over the machine's cores: one pool of helper threads, made at the first use and
// kept for the life of the process, so a piece of work done many times per run (a pass of the
// solver, a section of a file) pays no thread start-up.

#include <cstdint>
#include <functional>

namespace nolv {

// Calls body(begin, end) over blocks of consecutive indices that together cover [0, count)
// once each, on the calling thread and on helper threads at once, and returns when every block
// is done. A block holds at least minPerBlock indices (fewer only for the last one), so small
// work stays on the calling thread. The body must write only what belongs to its own indices;
// whatever must follow the index order (messages, first faults) the caller applies afterwards.
// An exception a block throws is rethrown here after all blocks end: the one of the lowest
// block, as a single thread going in index order would have met first. A call made from inside
// a body, or while another thread's call runs, does all of its work on its own thread. The
// helper threads work for the calling thread's run (ThisRun) while they run its blocks.
void ParallelBlocks(int32_t count, int32_t minPerBlock,
                    const std::function<void(int32_t begin, int32_t end)>& body);

// Threads ParallelBlocks uses at most, the calling one included (1 to 8, the cores there are).
int32_t WorkerThreads();
// Sets that number (at least 1; 0 goes back to the cores there are): tests compare one thread's
// results with many threads'.
void SetWorkerThreads(int32_t threads);

// Callers leave work under a least size (each sets its own, in what it counts) on one thread:
// there the helper threads' wake-ups and fresh memory cost more than they save. Tests set this
// to spread work of any size, so that small fixtures compare a spread with one thread's work.
bool SpreadsSmallWork();
void SetSpreadSmallWork(bool on);

}  // namespace nolv
