#include "platform/page_advice.h"

#include <cstdint>
#include <new>

#if defined(__linux__)
#include <sys/mman.h>
#endif

namespace nolv {

#if defined(__linux__)
namespace {

constexpr std::uintptr_t kPageBytes = 4096;
constexpr std::uintptr_t kLargePageBytes = std::uintptr_t{2} << 20;

// The mapped length of a block of AllocateLargeBlock: whole small pages.
std::size_t MappedLength(std::size_t bytes) {
    return (bytes + kPageBytes - 1) & ~(kPageBytes - 1);
}

}  // namespace
#endif

void PrepareWrittenBlock(void* p, std::size_t bytes) {
#if defined(__linux__) && defined(MADV_POPULATE_WRITE)
    // Below this the faults saved do not pay for the call.
    constexpr std::size_t kLeast = 256 * 1024;
    if (!p || bytes < kLeast) return;
    // Only whole pages inside the block: the advice never reaches memory beside it. The pages
    // are mapped as writing them would, without changing what they hold; a kernel without the
    // call refuses it and the pages fault in one by one as before.
    const auto at = reinterpret_cast<std::uintptr_t>(p);
    const std::uintptr_t from = (at + kPageBytes - 1) & ~(kPageBytes - 1);
    const std::uintptr_t to = (at + bytes) & ~(kPageBytes - 1);
    if (to > from) madvise(reinterpret_cast<void*>(from), to - from, MADV_POPULATE_WRITE);
#else
    (void)p;
    (void)bytes;
#endif
}

void* AllocateLargeBlock(std::size_t bytes) {
#if defined(__linux__) && defined(MAP_ANONYMOUS)
    if (bytes >= kLargeBlockLeast) {
        if (bytes > static_cast<std::size_t>(-1) - 2 * kLargePageBytes) throw std::bad_alloc();
        const std::size_t length = MappedLength(bytes);
        // Mapped with a large page's room to spare, then cut to a block that starts on a
        // large-page boundary.
        const std::size_t spare = kLargePageBytes - kPageBytes;
        void* raw = mmap(nullptr, length + spare, PROT_READ | PROT_WRITE,
                         MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
        if (raw == MAP_FAILED) throw std::bad_alloc();
        const auto at = reinterpret_cast<std::uintptr_t>(raw);
        const std::uintptr_t from = (at + kLargePageBytes - 1) & ~(kLargePageBytes - 1);
        const std::size_t before = from - at, after = spare - before;
        if (before) munmap(raw, before);
        if (after) munmap(reinterpret_cast<void*>(from + length), after);
#if defined(MADV_HUGEPAGE)
        madvise(reinterpret_cast<void*>(from), length, MADV_HUGEPAGE);
#endif
        return reinterpret_cast<void*>(from);
    }
#endif
    return ::operator new(bytes);
}

void FreeLargeBlock(void* p, std::size_t bytes) noexcept {
    if (!p) return;
#if defined(__linux__) && defined(MAP_ANONYMOUS)
    if (bytes >= kLargeBlockLeast) {
        munmap(p, MappedLength(bytes));
        return;
    }
#endif
    ::operator delete(p);
}

}  // namespace nolv
