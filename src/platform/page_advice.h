#pragma once
// Advice to the system on how a large block of memory will be used.

#include <cstddef>

namespace nolv {

// Asks for the whole-page parts of [p, p + bytes) to be backed by large pages when they are
// first touched: one fault then fills 2 MB instead of 4 KB, which matters for a block that is
// written through once right after it is allocated (a large project's records). Blocks under
// a few megabytes, and systems without the feature, are left as they are. Only advice: the
// contents and the block's use never change.
void AdviseLargePages(void* p, std::size_t bytes);

}  // namespace nolv
