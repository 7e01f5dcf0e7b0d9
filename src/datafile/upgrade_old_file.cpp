#include "datafile/data_file.h"

namespace nolv {

void UpgradeOldFile(double /*version*/, bool /*importMode*/) {
    // Files of the current layout need no conversion.
}

}  // namespace nolv
