#include "support/alloc_faults.h"

#include <cstdlib>
#include <new>

namespace {

// Of the calling thread: allocations counted (-1: not counting) and the one to fail.
thread_local int64_t tCount = -1;
thread_local int64_t tFailAt = 0;

void* Allocate(std::size_t bytes) {
    if (tCount >= 0 && ++tCount == tFailAt) throw std::bad_alloc();
    if (void* p = std::malloc(bytes != 0 ? bytes : 1)) return p;
    throw std::bad_alloc();
}

}  // namespace

void* operator new(std::size_t bytes) {
    return Allocate(bytes);
}
void* operator new[](std::size_t bytes) {
    return Allocate(bytes);
}
void operator delete(void* p) noexcept {
    std::free(p);
}
void operator delete[](void* p) noexcept {
    std::free(p);
}
void operator delete(void* p, std::size_t) noexcept {
    std::free(p);
}
void operator delete[](void* p, std::size_t) noexcept {
    std::free(p);
}

namespace nolv::test {

AllocationFaults::AllocationFaults(int64_t failAt) {
    tFailAt = failAt;
    tCount = 0;
}

AllocationFaults::~AllocationFaults() {
    tCount = -1;
    tFailAt = 0;
}

int64_t AllocationFaults::Count() const {
    return tCount;
}

bool AllocationFaults::Failed() const {
    return tFailAt > 0 && tCount >= tFailAt;
}

}  // namespace nolv::test
