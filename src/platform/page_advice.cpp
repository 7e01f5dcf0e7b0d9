#include "platform/page_advice.h"

#include <cstdint>
#include <new>

#if defined(__linux__)
#include <sys/mman.h>
#endif

namespace nolv {

void PrepareWrittenBlock(void* p, std::size_t bytes) {
#if defined(__linux__)
    constexpr std::uintptr_t kPage = 4096;
    constexpr std::uintptr_t kLarge = std::uintptr_t{2} << 20;
    // Below this the faults saved do not pay for the calls.
    constexpr std::size_t kLeast = 256 * 1024;
    if (!p || bytes < kLeast) return;
    const auto at = reinterpret_cast<std::uintptr_t>(p);
    // Only whole pages inside the block: the advice never reaches memory beside it.
#if defined(MADV_HUGEPAGE)
    const std::uintptr_t largeFrom = (at + kLarge - 1) & ~(kLarge - 1);
    const std::uintptr_t largeTo = (at + bytes) & ~(kLarge - 1);
    if (largeTo > largeFrom)
        madvise(reinterpret_cast<void*>(largeFrom), largeTo - largeFrom, MADV_HUGEPAGE);
#endif
#if defined(MADV_POPULATE_WRITE)
    // Maps the pages as writing them would, without changing what they hold; a kernel
    // without it refuses the call and the pages fault in one by one as before.
    const std::uintptr_t from = (at + kPage - 1) & ~(kPage - 1);
    const std::uintptr_t to = (at + bytes) & ~(kPage - 1);
    if (to > from) madvise(reinterpret_cast<void*>(from), to - from, MADV_POPULATE_WRITE);
#endif
#else
    (void)p;
    (void)bytes;
#endif
}

namespace {

#if defined(__linux__)
constexpr std::size_t kPageBytes = 4096;
constexpr std::size_t kLargePageBytes = std::size_t{2} << 20;

// The mapped length of a block of AllocateLargeBlock: whole small pages.
std::size_t MappedLength(std::size_t bytes) {
    return (bytes + kPageBytes - 1) & ~(kPageBytes - 1);
}
#endif

}  // namespace

void* AllocateLargeBlock(std::size_t bytes) {
#if defined(__linux__) && defined(MAP_ANONYMOUS)
    if (bytes >= kLargeBlockLeast) {
        if (bytes > static_cast<std::size_t>(-1) - 2 * kLargePageBytes) throw std::bad_alloc();
        const std::size_t length = MappedLength(bytes);
        // Mapped with a large page's room to spare, then cut to a block that starts on a
        // large-page boundary.
        const std::size_t spare = kLargePageBytes - kPageBytes;
        void* raw = mmap(nullptr, length + spare, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS,
                         -1, 0);
        if (raw == MAP_FAILED) throw std::bad_alloc();
        const auto at = reinterpret_cast<std::uintptr_t>(raw);
        const std::uintptr_t from = (at + kLargePageBytes - 1) & ~std::uintptr_t{kLargePageBytes - 1};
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
