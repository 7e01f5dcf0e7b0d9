#include "thermo/komp_check.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <cmath>
#include <cstring>
#include <optional>
#include <string_view>
#include <type_traits>

#include "model/common_rec.h"
#include "platform/number_text.h"
#include "platform/short_text.h"
#include "thermo/srk_eos.h"

namespace nolv {

namespace {

struct Constant {
    const char* name;
    float KompRec::*field;
    // Range of a given value (lo < value <= hi, or lo <= value <= hi with closed); none when
    // lo > hi: only finiteness is asked.
    double lo, hi;
    const char* unit;
};

constexpr double kAny = 1, kNone = 0;

// In record order.
const Constant kConstants[] = {
    {"molecular weight", &KompRec::MW, 1, 10000, " kg/kmol"},
    {"freezing point", &KompRec::TFP, kAny, kNone, ""},
    {"normal boiling point", &KompRec::TBP, 0, 5000, " K"},
    {"critical temperature", &KompRec::TC, 0, 5000, " K"},
    {"critical pressure", &KompRec::PC, 0, 1e6, " kPa"},
    {"critical volume", &KompRec::VC, kAny, kNone, ""},
    {"critical compressibility", &KompRec::ZC, 0, 1, ""},
    {"acentric factor", &KompRec::Acc, -0.5, 3, ""},
    {"standard liquid density", &KompRec::LDenStd, 10, 25000, " kg/m3"},
    {"liquid density", &KompRec::LDen, 10, 25000, " kg/m3"},
    {"liquid density temperature", &KompRec::TDen, 0, 5000, " K"},
    {"dipole moment", &KompRec::DIPM, kAny, kNone, ""},
    {"Cp coefficient A", &KompRec::CpA, kAny, kNone, ""},
    {"Cp coefficient B", &KompRec::CpB, kAny, kNone, ""},
    {"Cp coefficient C", &KompRec::CpC, kAny, kNone, ""},
    {"Cp coefficient D", &KompRec::CpD, kAny, kNone, ""},
    {"Cp coefficient E", &KompRec::CpE, kAny, kNone, ""},
    {"viscosity equation", &KompRec::ViscType, kAny, kNone, ""},
    {"viscosity coefficient A", &KompRec::ViscA, kAny, kNone, ""},
    {"viscosity coefficient B", &KompRec::ViscB, kAny, kNone, ""},
    {"viscosity coefficient C", &KompRec::ViscC, kAny, kNone, ""},
    {"viscosity coefficient D", &KompRec::ViscD, kAny, kNone, ""},
    {"heat of vaporisation", &KompRec::HVap, 1, 1e6, " kJ/kmol"},
    {"heat of formation", &KompRec::HFor, kAny, kNone, ""},
    {"Gibbs energy of formation", &KompRec::GFor, kAny, kNone, ""},
    {"vapour pressure coefficient A", &KompRec::AntA, kAny, kNone, ""},
    {"vapour pressure coefficient B", &KompRec::AntB, kAny, kNone, ""},
    {"vapour pressure coefficient C", &KompRec::AntC, kAny, kNone, ""},
    {"vapour pressure coefficient D", &KompRec::AntD, kAny, kNone, ""},
    {"vapour pressure coefficient E", &KompRec::AntE, kAny, kNone, ""},
    {"vapour pressure minimum temperature", &KompRec::AntTMin, kAny, kNone, ""},
    {"vapour pressure maximum temperature", &KompRec::AntTMax, kAny, kNone, ""},
};

// Temperatures of one record that must lie in order where both are given: no liquid boils, or
// has a density, at or above its critical temperature, nor freezes there.
struct Order {
    const char* lowName;
    float KompRec::*low;
    const char* highName;
    float KompRec::*high;
};
const Order kOrders[] = {
    {"normal boiling point", &KompRec::TBP, "critical temperature", &KompRec::TC},
    {"freezing point", &KompRec::TFP, "critical temperature", &KompRec::TC},
    {"liquid density temperature", &KompRec::TDen, "critical temperature", &KompRec::TC},
};

constexpr double kAtm = 101.325;  // kPa

std::string ComponentName(const KompRec& k) {
    return std::string(TrimSpaces(k.Name.str()));
}

// Standard atomic weights of the elements a process stream may hold; a formula with any other
// symbol is not counted.
struct Element {
    std::string_view symbol;
    double weight;
};
constexpr Element kElements[] = {
    {"H", 1.008},   {"D", 2.014},   {"He", 4.0026}, {"Li", 6.94},   {"B", 10.81},   {"C", 12.011},
    {"N", 14.007},  {"O", 15.999},  {"F", 18.998},  {"Ne", 20.180}, {"Na", 22.990}, {"Mg", 24.305},
    {"Al", 26.982}, {"Si", 28.085}, {"P", 30.974},  {"S", 32.06},   {"Cl", 35.45},  {"Ar", 39.948},
    {"K", 39.098},  {"Ca", 40.078}, {"Ti", 47.867}, {"Cr", 51.996}, {"Mn", 54.938}, {"Fe", 55.845},
    {"Co", 58.933}, {"Ni", 58.693}, {"Cu", 63.546}, {"Zn", 65.38},  {"Ge", 72.630}, {"As", 74.922},
    {"Se", 78.971}, {"Br", 79.904}, {"Kr", 83.798}, {"Sn", 118.71}, {"Sb", 121.76}, {"I", 126.90},
    {"Xe", 131.29}, {"Hg", 200.59}, {"Pb", 207.2},
};

// Atoms of a formula written as element symbols each followed by an optional count ("C2H6O",
// "CH3COOH"), with its molecular weight; false for any other form.
bool CountAtoms(std::string_view f, double& atoms, double& weight) {
    atoms = weight = 0;
    size_t i = 0;
    while (i < f.size()) {
        if (!std::isupper(static_cast<unsigned char>(f[i]))) return false;
        size_t n = 1;
        if (i + 1 < f.size() && std::islower(static_cast<unsigned char>(f[i + 1]))) n = 2;
        const std::string_view symbol = f.substr(i, n);
        const Element* e = nullptr;
        for (const Element& x : kElements)
            if (symbol == x.symbol) e = &x;
        if (e == nullptr) return false;
        i += n;
        double count = 0;
        while (i < f.size() && std::isdigit(static_cast<unsigned char>(f[i])) && count < 1e6)
            count = 10 * count + (f[i++] - '0');
        if (count == 0) count = 1;
        atoms += count;
        weight += count * e->weight;
    }
    return atoms > 0;
}

}  // namespace

std::string KompRecordFault(const KompRec& k) {
    auto where = [&] {
        return "Component " + ComponentName(k) + " (record " + IntText(k.Number) + "): ";
    };
    for (const Constant& c : kConstants) {
        const float v = k.*c.field;
        if (!std::isfinite(v)) return where() + c.name + " is not a finite number.";
        if (c.lo > c.hi || v == 0) continue;
        if (v < c.lo || v > c.hi)
            return where() + c.name + " " + ShortestText(v) + " outside " + PlainText(c.lo) +
                   " to " + PlainText(c.hi) + c.unit + ".";
    }
    for (const Order& o : kOrders) {
        const float lo = k.*o.low, hi = k.*o.high;
        if (lo != 0 && hi != 0 && !(hi > lo))
            return where() + o.highName + " " + ShortestText(hi) + " K not above the " + o.lowName +
                   " " + ShortestText(lo) + " K.";
    }
    // The constants the vapour pressure is taken from (the estimate needs none).
    if (k.AntA != 0 && k.AntB != 0 && k.TBP != 0) {
        const double T = k.TBP;
        const double lnP = static_cast<double>(k.AntA) + k.AntB / (k.AntC + T) +
                           k.AntD * std::log(T) + k.AntE * T * T;
        const double lo = kAtm / kPsatAtBoilingFactor, hi = kAtm * kPsatAtBoilingFactor;
        static const double lnLo = std::log(lo), lnHi = std::log(hi);
        if (!(lnP >= lnLo && lnP <= lnHi)) {
            const double p = std::exp(lnP);
            const std::string value = std::isnan(lnP)    ? "not a number"
                                      : std::isfinite(p) ? GeneralText(p, 4) + " kPa"
                                                         : "beyond 1E+308 kPa";
            return where() + "vapour pressure at the normal boiling point " + ShortestText(k.TBP) +
                   " K is " + value + ", outside " + PlainText(lo) + " to " + PlainText(hi) +
                   " kPa.";
        }
    }
    return {};
}

std::string KijValueFault(double kij) {
    if (!std::isfinite(kij)) return "is not a finite number.";
    if (kij < kKijMin || kij > kKijMax)
        return "= " + ShortestText(kij) + ", outside " + PlainText(kKijMin) + " to " +
               PlainText(kKijMax) + ".";
    return {};
}

std::string KompDataFault(const std::vector<KompRec>& komp, const KijMatrix& kij,
                          std::span<const double> x) {
    // The constants of the records last found sound on this thread, by place: KompRecordFault
    // reads nothing else of a sound record, so the same bits are sound again (every flash
    // asks about the same records).
    // Held without a destructor (a thread's own state: platform/short_text.h), for the places
    // a component list may have; a place beyond them is checked each time.
    using Constants = std::array<float, std::size(kConstants)>;
    thread_local std::array<std::optional<Constants>, kMaxComp + 1> sound;
    static_assert(std::is_trivially_destructible_v<decltype(sound)>, "kept per thread");
    // Where the record holds the constants side by side in the table's order, a sound record's
    // are compared in place (every flash asks), else gathered field by field.
    static const bool inPlace = [] {
        const KompRec k;
        const char* first = reinterpret_cast<const char*>(&(k.*kConstants[0].field));
        for (size_t j = 0; j < std::size(kConstants); ++j)
            if (reinterpret_cast<const char*>(&(k.*kConstants[j].field)) !=
                first + j * sizeof(float))
                return false;
        return true;
    }();
    const size_t n = komp.size();
    for (size_t i = 1; i < n; ++i) {
        const bool kept = i < sound.size();
        if (inPlace && kept && sound[i] &&
            std::memcmp(&(komp[i].*kConstants[0].field), sound[i]->data(), sizeof(Constants)) == 0)
            continue;
        Constants c;
        for (size_t j = 0; j < c.size(); ++j) c[j] = komp[i].*kConstants[j].field;
        if (kept && sound[i] && std::memcmp(c.data(), sound[i]->data(), sizeof c) == 0) continue;
        if (std::string fault = KompRecordFault(komp[i]); !fault.empty()) return fault;
        if (kept) sound[i] = c;
    }
    return KijFault(komp, kij, x);
}

std::string WaterPairFault(const WaterPairCoef& c) {
    for (const double v : {c.aq[0], c.aq[1], c.aq[2], c.np[0], c.np[1], c.np[2], c.tLow, c.tHigh})
        if (!std::isfinite(v)) return "holds a value that is not a finite number.";
    if (!(c.tLow >= kWaterPairTMin && c.tHigh <= kWaterPairTMax && c.tLow < c.tHigh))
        return "has the range " + GeneralText(c.tLow) + " to " + GeneralText(c.tHigh) +
               " K, not within " + GeneralText(kWaterPairTMin) + " to " +
               GeneralText(kWaterPairTMax) + " K.";
    // A quadratic's least and greatest over the range lie at its ends or its vertex.
    auto side = [&](const std::array<double, 3>& k) {
        std::vector<double> ts = {(c.tLow - 298.15) / 100, (c.tHigh - 298.15) / 100};
        if (k[2] != 0) {
            const double v = -k[1] / (2 * k[2]);
            if (v > ts[0] && v < ts[1]) ts.push_back(v);
        }
        double lo = 1e300, hi = -1e300;
        for (const double t : ts) {
            const double y = k[0] + t * (k[1] + t * k[2]);
            lo = std::min(lo, y);
            hi = std::max(hi, y);
        }
        return std::pair{lo, hi};
    };
    for (const auto& [name, k] : {std::pair{"water-rich", c.aq}, std::pair{"other", c.np}}) {
        const auto [lo, hi] = side(k);
        if (!(lo >= kWaterSideKijMin && hi <= kKijMax))
            return std::string("has its ") + name + " side's kij from " + GeneralText(lo) + " to " +
                   GeneralText(hi) + ", outside " + GeneralText(kWaterSideKijMin) + " to " +
                   GeneralText(kKijMax) + ".";
    }
    return {};
}

std::string KijFault(const std::vector<KompRec>& komp, const KijMatrix& kij,
                     std::span<const double> x) {
    const int n = static_cast<int>(komp.size()) - 1;
    auto present = [&](int i) {
        return x.empty() || (static_cast<size_t>(i) < x.size() && x[static_cast<size_t>(i)] != 0);
    };
    const int m = std::min(n, kij.Upper());
    for (int i = 1; i <= m; ++i)
        for (int j = i; j <= m; ++j)
            if (const double v = kij(i, j);
                !std::isfinite(v) || (!(v >= kKijMin && v <= kKijMax) && present(i) && present(j)))
                return "Kij of " + ComponentName(komp[static_cast<size_t>(i)]) + " and " +
                       ComponentName(komp[static_cast<size_t>(j)]) + " " + KijValueFault(v);
    return {};
}

double IdealGasCp(double T, const KompRec& k) {
    return k.CpA + T * (k.CpB + T * (k.CpC + T * (k.CpD + T * static_cast<double>(k.CpE))));
}

bool IdealGasCpVaries(const KompRec& k) {
    return k.CpB != 0 || k.CpC != 0 || k.CpD != 0 || k.CpE != 0;
}

double IdealGasCpCeiling(const KompRec& k) {
    // The last few formulas met on this thread with their weights and ceilings: every flash
    // asks for those of the components it holds.
    struct Known {
        ShortText<48> formula;  // a thread's own: without a destructor
        float mw = 0;
        double ceiling = 0;
    };
    thread_local std::array<Known, 8> known;
    static_assert(std::is_trivially_destructible_v<decltype(known)>, "kept per thread");
    thread_local size_t next = 0;
    for (const Known& e : known)
        if (e.mw == k.MW && e.formula.Holds(k.Formula.str())) return e.ceiling;
    double atoms = 0, weight = 0;
    if (!(CountAtoms(k.Formula.Trimmed(), atoms, weight) && k.MW > 0 &&
          std::fabs(weight - k.MW) <= 0.02 * k.MW))
        atoms = k.MW / 1.008;
    const double ceiling = 3 * kRGas * atoms;
    Known& e = known[next];
    if (e.formula.Assign(k.Formula.str())) {
        e.mw = k.MW;
        e.ceiling = ceiling;
        next = (next + 1) % known.size();
    }
    return ceiling;
}

std::string IdealGasCpFault(double T, const KompRec& k) {
    const double cp = IdealGasCp(T, k);
    const double ceiling = IdealGasCpCeiling(k);
    if (cp > 0 && (ceiling <= 0 || cp <= ceiling)) return {};
    const std::string what = "Ideal gas Cp of " + ComponentName(k) + " at " +
                             FormatPattern(T, "0.0#") + " K is " + FormatPattern(cp, "0.0##") +
                             " kJ/kmol/K, ";
    if (!(cp > 0)) return what + "not above 0.";
    return what + "above the " + FormatPattern(ceiling, "0.0") + " of 3 R per atom.";
}

}  // namespace nolv
