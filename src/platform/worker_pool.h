#pragma once
// Work spread over the machine's cores: one pool of helper threads, made at the first use and
// kept for the life of the process, so a piece of work done many times per run (a pass of the
// solver, a section of a file) pays no thread start-up.
//
// What a body of ParallelBlocks may touch: the one contract for every spread of work
// (docs/ARCHITECTURE.md, "Threads", and docs/THREAD_CHECK.md point here; scripts/tsan.sh checks
// it). A body runs on the calling thread and on helpers at once, so:
//  1. It writes only what belongs to its own indices: the records of its own items (a line's
//     by LineToWrite of that line), its own slots of the caller's arrays (a line end's stream,
//     an output block), tools it borrows for the call (a writer, a layout). No global, no
//     record of another index, no setting.
//  2. It reads the project's records and settings as they stand, and only what no block of the
//     same call writes: work whose later steps read what earlier ones write is split into
//     calls, one after the other (the mode 3 stream flashes: streams built from the lines, then
//     flashed, then their results copied back to the lines).
//  3. It never reaches the user: no host(), no message box. Its run-log messages go through a
//     RunLogCapture held per block and replayed by the caller in index order; what may speak
//     in a way the capture cannot hold (a unit conversion that warns) stays on the calling
//     thread, in order.
//  4. Of the run (the helper works under the caller's, RunScope) it reaches only what is
//     guarded: what was told once (a set under the run context's lock), the balance's notes
//     (HmbNote, a list under the same lock), the failed flashes (CountFailedFlash, an atomic)
//     and the list of the run's parts (under the same lock); what a part holds is reached by
//     the run's own thread only, but for the feeds the flashes found stable (NearStableLiquids,
//     thermo/flash_tp.cpp, under its own lock, whose answers no thread's order changes) and the
//     line ends' kept results and phases (KeptEndResults, KeptEndPhases, hmb/line_streams.cpp),
//     of which a body writes the rows of its own ends and reads what no block of the call
//     writes, as 1 and 2 say.
//  5. Of the process it reaches only what is made once under a lock and then only read (the
//     keyword indexes and written keyword items of the file sections) or what is its own
//     thread's (thread_local: the models' memos, the flash's kept terms). No thread_local has
//     a destructor: the C library registers one at the first use on a thread and ends the
//     process when it finds no room for that. Texts are held in place (ShortText,
//     platform/short_text.h); state that needs memory goes with a tool the caller lends
//     (DataLineWriter::Converted).
//  6. A fault is thrown, not reported: the call rethrows the lowest block's (below).
// The spreads today: the mode 3 line-stream flashes (FlashAllLineStreams: a block's streams
// built, flashed and its silent results copied back, each a call of its own), the save's record
// sections (WriteRecordsInOrder), the run's pipe line report (ReportPipeLines) and its HMB
// balance table (LineTable, hmb/hmb_report.cpp), the last three through MakeInOrder
// (shared/ordered_blocks.h).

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
