#pragma once
// Plausibility of a component's constants: a damaged database record (a value that is not a
// finite number, or one no substance has) must never reach a property routine, which would
// turn it silently into a wrong phase split or density.

#include <string>

#include "model/komp_rec.h"

namespace nolv {

// "" when every constant of the record is finite and every constant that the properties need
// within a physical range lies in it (0 stands for a constant not given and always passes);
// otherwise the fault, naming the record and the constant. Ranges: molecular weight 1 to
// 10000 kg/kmol; boiling, critical and liquid-density temperatures 0 to 5000 K; critical
// pressure 0 to 1e6 kPa; critical compressibility 0 to 1; acentric factor -0.5 to 3; liquid
// densities 10 to 25000 kg/m3; heat of vaporisation 1 to 1e6 kJ/kmol.
std::string KompRecordFault(const KompRec& k);

}  // namespace nolv
