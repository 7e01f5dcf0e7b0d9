#pragma once
// Advice to the system on how a large block of memory will be used.

#include <cstddef>
#include <new>

namespace nolv {

// Readies a block that is about to be written through from end to end (a large project's
// records right after they are allocated): it maps the block's pages at once instead of one
// fault per 4 KB page on first touch (large pages come from AllocateLargeBlock). Small blocks
// and systems without the feature are left as they are. Only advice: the block's contents and
// use never change.
void PrepareWrittenBlock(void* p, std::size_t bytes);

// Memory for a large array that is written through soon after it is made (a project's
// records). A block of kLargeBlockLeast bytes or more is mapped on its own and starts on a
// large-page boundary, so every whole 2 MB inside it can be a large page: one fault and one
// mapping each instead of 512. Smaller blocks come from the heap. Throws std::bad_alloc.
inline constexpr std::size_t kLargeBlockLeast = std::size_t{2} << 20;
void* AllocateLargeBlock(std::size_t bytes);
// Frees a block of AllocateLargeBlock; bytes is the size it was asked for.
void FreeLargeBlock(void* p, std::size_t bytes) noexcept;

// An allocator for standard containers on AllocateLargeBlock. Stateless: any two are equal.
template <class T>
struct LargeBlockAllocator {
    using value_type = T;
    static_assert(alignof(T) <= __STDCPP_DEFAULT_NEW_ALIGNMENT__);
    LargeBlockAllocator() = default;
    template <class U>
    LargeBlockAllocator(const LargeBlockAllocator<U>&) noexcept {}
    T* allocate(std::size_t n) {
        if (n > static_cast<std::size_t>(-1) / sizeof(T)) throw std::bad_array_new_length();
        return static_cast<T*>(AllocateLargeBlock(n * sizeof(T)));
    }
    void deallocate(T* p, std::size_t n) noexcept { FreeLargeBlock(p, n * sizeof(T)); }
    friend bool operator==(const LargeBlockAllocator&, const LargeBlockAllocator&) noexcept {
        return true;
    }
};

}  // namespace nolv
