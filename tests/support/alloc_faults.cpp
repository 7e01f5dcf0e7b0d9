#include "support/alloc_faults.h"

#include <atomic>
#include <cerrno>
#include <cstdlib>
#include <new>

// A sanitizer keeps the C library's allocations to itself: there only operator new is counted.
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
#define NOLV_KEEPS_LIBRARY_ALLOCATIONS 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer) || __has_feature(thread_sanitizer) || \
    __has_feature(memory_sanitizer)
#define NOLV_KEEPS_LIBRARY_ALLOCATIONS 1
#endif
#endif

namespace {

// Of the calling thread: allocations counted (-1: not counting) and the one to fail.
thread_local int64_t tCount = -1;
thread_local int64_t tFailAt = 0;

// Of the whole process: the same, and whether the chosen one has failed.
std::atomic<int64_t> gCount{-1};
std::atomic<int64_t> gFailAt{0};
std::atomic<bool> gFailed{false};

// Counts one allocation of the process: true when it is the one to fail.
bool ProcessAllocationFails() {
    if (gCount.load(std::memory_order_relaxed) < 0) return false;
    const int64_t n = gCount.fetch_add(1, std::memory_order_relaxed) + 1;
    if (n != gFailAt.load(std::memory_order_relaxed)) return false;
    gFailed.store(true, std::memory_order_relaxed);
    return true;
}

void* Allocate(std::size_t bytes) {
    if (tCount >= 0 && ++tCount == tFailAt) throw std::bad_alloc();
#ifdef NOLV_KEEPS_LIBRARY_ALLOCATIONS
    if (ProcessAllocationFails()) throw std::bad_alloc();
#endif
    // Where malloc is replaced below, it counts the process's allocation.
    if (void* p = std::malloc(bytes != 0 ? bytes : 1)) return p;
    throw std::bad_alloc();
}

}  // namespace

#ifndef NOLV_KEEPS_LIBRARY_ALLOCATIONS
// The C library's allocator under its own names (glibc), behind the replaced ones: a block they
// give is freed by the library's free, which stays as it is.
extern "C" {
void* __libc_malloc(std::size_t);
void* __libc_calloc(std::size_t, std::size_t);
void* __libc_realloc(void*, std::size_t);
void* __libc_memalign(std::size_t, std::size_t);

void* malloc(std::size_t bytes) noexcept {
    if (ProcessAllocationFails()) {
        errno = ENOMEM;
        return nullptr;
    }
    return __libc_malloc(bytes);
}
void* calloc(std::size_t count, std::size_t bytes) noexcept {
    if (ProcessAllocationFails()) {
        errno = ENOMEM;
        return nullptr;
    }
    return __libc_calloc(count, bytes);
}
void* realloc(void* p, std::size_t bytes) noexcept {
    if (bytes != 0 && ProcessAllocationFails()) {
        errno = ENOMEM;
        return nullptr;
    }
    return __libc_realloc(p, bytes);
}
int posix_memalign(void** to, std::size_t alignment, std::size_t bytes) noexcept {
    if (ProcessAllocationFails()) return ENOMEM;
    void* p = __libc_memalign(alignment, bytes);
    if (!p) return ENOMEM;
    *to = p;
    return 0;
}
void* aligned_alloc(std::size_t alignment, std::size_t bytes) noexcept {
    if (ProcessAllocationFails()) {
        errno = ENOMEM;
        return nullptr;
    }
    return __libc_memalign(alignment, bytes);
}
void* memalign(std::size_t alignment, std::size_t bytes) noexcept {
    if (ProcessAllocationFails()) {
        errno = ENOMEM;
        return nullptr;
    }
    return __libc_memalign(alignment, bytes);
}
}
#endif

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

AllocationFaults::AllocationFaults(int64_t failAt, AllocationReach reach) : reach_(reach) {
    if (reach_ == AllocationReach::kThisThread) {
        tFailAt = failAt;
        tCount = 0;
        return;
    }
    gFailed.store(false);
    gFailAt.store(failAt);
    gCount.store(0);
}

AllocationFaults::~AllocationFaults() {
    if (reach_ == AllocationReach::kThisThread) {
        tCount = -1;
        tFailAt = 0;
        return;
    }
    gFailAt.store(0);
    gCount.store(-1);
}

int64_t AllocationFaults::Count() const {
    return reach_ == AllocationReach::kThisThread ? tCount : gCount.load();
}

bool AllocationFaults::Failed() const {
    if (reach_ == AllocationReach::kThisThread) return tFailAt > 0 && tCount >= tFailAt;
    return gFailed.load();
}

bool CountsLibraryAllocations() {
#ifdef NOLV_KEEPS_LIBRARY_ALLOCATIONS
    return false;
#else
    return true;
#endif
}

}  // namespace nolv::test
