#include "thermo/komp_check.h"

#include <cmath>

#include "platform/number_text.h"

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

}  // namespace

std::string KompRecordFault(const KompRec& k) {
    auto where = [&] {
        return "Component " + std::string(TrimSpaces(k.Name.str())) + " (record " +
               IntText(k.Number) + "): ";
    };
    for (const Constant& c : kConstants) {
        const float v = k.*c.field;
        if (!std::isfinite(v)) return where() + c.name + " is not a finite number.";
        if (c.lo > c.hi || v == 0) continue;
        if (v < c.lo || v > c.hi)
            return where() + c.name + " " + ShortestText(v) + " outside " + PlainText(c.lo) +
                   " to " + PlainText(c.hi) + c.unit + ".";
    }
    return {};
}

}  // namespace nolv
