#pragma once
// Advice to the system on how a large block of memory will be used.

#include <cstddef>

namespace nolv {

// Readies a block that is about to be written through from end to end (a large project's
// records right after they are allocated): where whole 2 MB pages fit it asks for large pages,
// and it maps the block's pages at once instead of one fault per 4 KB page on first touch.
// Small blocks and systems without the feature are left as they are. Only advice: the block's
// contents and use never change.
void PrepareWrittenBlock(void* p, std::size_t bytes);

}  // namespace nolv
