#include "platform/page_advice.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <memory>
#include <vector>

namespace nolv {
namespace {

// The advice never changes what a block or the memory beside it holds, whether the block is
// already written, fresh, unaligned or too small to matter; a fresh block is writable after it.
TEST(PageAdvice, ContentsStayAsTheyWere) {
    for (size_t bytes :
         {size_t{0}, size_t{1000}, size_t{300000}, size_t{5u << 20}, size_t{9u << 20}}) {
        for (size_t offset : {size_t{0}, size_t{24}, size_t{4096 + 8}}) {
            SCOPED_TRACE(testing::Message() << bytes << " bytes at +" << offset);
            const size_t whole = bytes + offset + 64;
            std::unique_ptr<unsigned char[]> block(new unsigned char[whole]);
            for (size_t i = 0; i < whole; ++i) block[i] = static_cast<unsigned char>(i * 31 + 7);
            PrepareWrittenBlock(block.get() + offset, bytes);
            size_t changed = 0;
            for (size_t i = 0; i < whole; ++i)
                changed += block[i] != static_cast<unsigned char>(i * 31 + 7);
            EXPECT_EQ(changed, 0u);
        }
    }
    std::vector<double> fresh;
    fresh.reserve(3u << 20);
    PrepareWrittenBlock(fresh.data(), fresh.capacity() * sizeof(double));
    fresh.assign(3u << 20, 2.5);
    EXPECT_EQ(fresh.front(), 2.5);
    EXPECT_EQ(fresh.back(), 2.5);
    PrepareWrittenBlock(nullptr, 1u << 30);  // nothing to advise
}

// Large blocks start on a large-page boundary; blocks of every size keep what is written in
// them, also when a container grows from one kind of block to the other and is copied.
TEST(PageAdvice, LargeBlocksStartOnALargePageAndKeepTheirContents) {
    using Bytes = std::vector<unsigned char, LargeBlockAllocator<unsigned char>>;
    for (size_t bytes :
         {size_t{1000}, kLargeBlockLeast - 1, kLargeBlockLeast, (size_t{5} << 20) + 3}) {
        SCOPED_TRACE(bytes);
        Bytes v(bytes);
        if (bytes >= kLargeBlockLeast) {
            EXPECT_EQ(reinterpret_cast<std::uintptr_t>(v.data()) % kLargeBlockLeast, 0u);
        }
        for (size_t i = 0; i < bytes; ++i) v[i] = static_cast<unsigned char>(i * 13 + 1);
        v.resize(bytes + kLargeBlockLeast, 7);
        const Bytes copy = v;
        size_t wrong = 0;
        for (size_t i = 0; i < bytes; ++i)
            wrong += copy[i] != static_cast<unsigned char>(i * 13 + 1);
        EXPECT_EQ(wrong, 0u);
        EXPECT_EQ(copy.back(), 7);
    }
}

}  // namespace
}  // namespace nolv
