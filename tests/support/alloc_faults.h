#pragma once
// Allocations that fail where a test chooses: the binary that links this replaces the global
// operator new with one that counts allocations and throws std::bad_alloc at a chosen one, as an
// allocation does when the address space is used up. Its blocks come from malloc, so the
// sanitizer build still guards every one of them. Counted either on the calling thread (its
// operator new) or in the whole process: every thread's, and where the build lets them be
// replaced (not under a sanitizer, which keeps its own), the C library's allocations too
// (malloc, calloc, realloc and the aligned ones, failing as the system fails them: a null
// pointer, ENOMEM), so that one failure may land anywhere a whole run allocates.

#include <cstdint>

namespace nolv::test {

// Where allocations are counted.
enum class AllocationReach : uint8_t {
    kThisThread,  // the calling thread's operator new
    kProcess,     // every thread's, the C library's allocations included where the build can
};

// While it lives, allocations are counted; with failAt above 0 the failAt-th of them (counted
// from 1) fails once, the others are made. Scopes do not nest; with kThisThread other threads
// allocate as ever.
class AllocationFaults {
  public:
    explicit AllocationFaults(int64_t failAt = 0,
                              AllocationReach reach = AllocationReach::kThisThread);
    ~AllocationFaults();
    AllocationFaults(const AllocationFaults&) = delete;
    AllocationFaults& operator=(const AllocationFaults&) = delete;

    // The allocations counted so far, the failed one included.
    int64_t Count() const;
    // True once the chosen allocation has failed.
    bool Failed() const;

  private:
    AllocationReach reach_;
};

// True where the C library's allocations are counted with kProcess.
bool CountsLibraryAllocations();

}  // namespace nolv::test
