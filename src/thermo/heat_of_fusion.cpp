#include "thermo/heat_of_fusion.h"

#include <algorithm>
#include <cstddef>
#include <limits>
#include <string_view>

#include "platform/text_upper.h"
#include "thermo/srk_eos.h"

namespace nolv {

namespace {

struct Figure {
    std::string_view name;
    double value;
};

template <size_t N>
double FigureOf(const Figure (&table)[N], const KompRec& k, double none) {
    for (const Figure& f : table)
        if (KompNameIs(k, f.name)) return f.value;
    return none;
}

// The heat of fusion at the normal melting point of the library's components (CRC Handbook of
// Chemistry and Physics, "Enthalpy of fusion"; tools/gen_propa/heats-of-fusion.csv, whose rows
// the tests hold this table to). Helium, sulfur dioxide and acetylene have none there.
constexpr Figure kFusion[] = {
    // kJ/kmol
    {"WATER", 6010},
    {"HYDROGEN", 120},
    {"NITROGEN", 710},
    {"OXYGEN", 440},
    {"ARGON", 1180},
    {"CARBON MONOXIDE", 833},
    {"CARBON DIOXIDE", 9020},
    {"HYDROGEN SULFIDE", 2380},
    {"AMMONIA", 5660},
    {"HYDROGEN CHLORIDE", 2000},
    {"CHLORINE", 6400},
    {"METHANE", 940},
    {"ETHANE", 2720},
    {"PROPANE", 3500},
    {"N-BUTANE", 4660},
    {"ISOBUTANE", 4540},
    {"N-PENTANE", 8400},
    {"ISOPENTANE", 5150},
    {"NEOPENTANE", 3100},
    {"N-HEXANE", 13080},
    {"N-HEPTANE", 14030},
    {"N-OCTANE", 20730},
    {"N-NONANE", 15470},
    {"N-DECANE", 28720},
    {"N-DODECANE", 36800},
    {"ETHYLENE", 3350},
    {"PROPYLENE", 3003},
    {"1-BUTENE", 3960},
    {"1,3-BUTADIENE", 7980},
    {"BENZENE", 9870},
    {"TOLUENE", 6640},
    {"ETHYLBENZENE", 9180},
    {"O-XYLENE", 13600},
    {"M-XYLENE", 11600},
    {"P-XYLENE", 17120},
    {"STYRENE", 10900},
    {"CUMENE", 7330},
    {"CYCLOHEXANE", 2680},
    {"METHYLCYCLOHEXANE", 6750},
    {"METHANOL", 3215},
    {"ETHANOL", 4931},
    {"1-PROPANOL", 5370},
    {"ISOPROPANOL", 5410},
    {"ACETONE", 5770},
    {"METHYL ETHYL KETONE", 8390},
    {"ACETIC ACID", 11730},
    {"ETHYLENE GLYCOL", 9960},
    {"DIMETHYL ETHER", 4940},
    {"MTBE", 7600},
    {"PHENOL", 11510},
};

// Water with an alcohol on the ice line (tools/gen_propa/ice-line-kij.csv, written by
// fit_water_kij.py, whose rows the tests hold this table to): the least negative coefficient
// at which no measured freezing point of the brine down to the knee comes out above its
// figure, and below the knee the most it may rise a kelvin with no colder point coming out
// above its figure; and the mole fraction of the other in the richest point held.
struct IceLine {
    std::string_view name;
    double kij;
    double risePerK;
    double kneeK;
    double richestX;
};
constexpr IceLine kIceLine[] = {
    {"METHANOL", -0.129, 0.000032, 248.15, 0.545},
    {"ETHANOL", -0.186, 0.001968, 246.15, 0.501},
};

}  // namespace

double IceLineKij(const KompRec& k, double t) {
    for (const IceLine& line : kIceLine)
        if (KompNameIs(k, line.name))
            return line.kij + line.risePerK * std::max(0.0, line.kneeK - t);
    return std::numeric_limits<double>::quiet_NaN();
}

double IceLineRichestX(const KompRec& k) {
    for (const IceLine& line : kIceLine)
        if (KompNameIs(k, line.name)) return line.richestX;
    return 0;
}

double HeatOfFusion(const KompRec& k) {
    // A flash asks for each component of its fluid in turn: the figures of the last few names
    // are kept (by the name's whole text, as the record holds it).
    thread_local KeywordMemo<double, 8> memo;
    return memo.Get(k.Name.str(), [&k](std::string_view) { return FigureOf(kFusion, k, 0); });
}

}  // namespace nolv
