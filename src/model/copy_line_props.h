#pragma once
// Copying groups of line fields from one line onto others.

#include <cstdint>
#include <vector>

namespace nolv {

// Group bits of CopyLineProps.
enum CopyLineGroup : int32_t {
    kCopyComp = 1,       // XTot 1..30
    kCopyCond = 2,       // conditions and heat-loss data
    kCopyProp = 4,       // the Tot, Liq and Vap blocks whole
    kCopyPipe = 8,       // material, size, schedule, length, roughness, factor, sizing
    kCopyFittings = 16,  // the fittings table whole
    kCopyAll = 31,
};

// Copies the groups set in flags from gPipe[source] onto every line i (0..nPipe) whose
// targets[i] is non-zero. A source outside 0..nPipe copies nothing; targets beyond the array
// (or beyond nPipe) are left alone. A target equal to the source stays unchanged.
void CopyLineProps(int32_t flags, int32_t source, const std::vector<int32_t>& targets);

// The line dialog's "Import from line": asks through Host (question icon, Yes/No) whether to
// replace the entries of line `target` with every group of line `source`, and copies on Yes.
// Returns true when it copied.
bool ImportFromLine(int32_t source, int32_t target);

}  // namespace nolv
