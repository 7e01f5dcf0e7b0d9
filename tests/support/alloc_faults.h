#pragma once
// Allocations that fail where a test chooses: the binary that links this replaces the global
// operator new with one that counts the allocations of a thread and throws std::bad_alloc at a
// chosen one, as an allocation does when the address space is used up. Its blocks come from
// malloc, so the sanitizer build still guards every one of them.

#include <cstdint>

namespace nolv::test {

// While it lives, the allocations of the calling thread are counted; with failAt above 0 the
// failAt-th of them (counted from 1) throws std::bad_alloc, the others are made. Scopes do not
// nest; other threads allocate as ever.
class AllocationFaults {
  public:
    explicit AllocationFaults(int64_t failAt = 0);
    ~AllocationFaults();
    AllocationFaults(const AllocationFaults&) = delete;
    AllocationFaults& operator=(const AllocationFaults&) = delete;

    // The allocations the thread asked for so far, the failed one included.
    int64_t Count() const;
    // True once the chosen allocation has failed.
    bool Failed() const;
};

}  // namespace nolv::test
