#pragma once
// The array that holds one kind's records: element 0 the kind's template, items 1..n. A large
// project's arrays are written through as the file is read, so they are placed where whole
// large pages fit.

#include <vector>

#include "platform/page_advice.h"

namespace nolv {

template <class R>
using RecordArray = std::vector<R, LargeBlockAllocator<R>>;

}  // namespace nolv
