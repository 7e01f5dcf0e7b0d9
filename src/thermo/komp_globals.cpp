#include "thermo/komp_globals.h"

namespace nolv {

std::vector<KompRec> gKomp(1);
KijMatrix gKij;

}  // namespace nolv
