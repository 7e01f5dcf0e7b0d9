#include "platform/page_advice.h"

#include <cstdint>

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

}  // namespace nolv
