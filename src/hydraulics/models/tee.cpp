#include "hydraulics/models/tee.h"

#include <cmath>
#include <cstdint>
#include <string_view>

#include "hydraulics/models/flow_common.h"
#include "model/pipe_rec.h"
#include "platform/guarded_math.h"
#include "platform/number_text.h"
#include "platform/rt_error.h"
#include "shared/format_num.h"

namespace nolv {

namespace {

constexpr std::string_view kErr = "Error! In Tee W2 function = ";

struct Pattern {
    int32_t type, c, m, b;
};

// Where the flow enters and leaves at each connection. A flow of exactly 0 counts as
// entering on a line that ends at the tee and as leaving on one that starts there.
struct Connections {
    bool in[4] = {}, out[4] = {}, conn[4] = {};
};

Connections Classify(const TeeRec& t) {
    Connections k;
    for (int j = 1; j <= 3; ++j) {
        const int32_t li = t.NozIn[j].Line, lo = t.NozOut[j].Line;
        const double wi = li != 0 ? LineAt(li).Tot.Flow.Calc : 0;
        const double wo = lo != 0 ? LineAt(lo).Tot.Flow.Calc : 0;
        k.in[j] = (li != 0 && wi >= 0) || (lo != 0 && wo < 0);
        k.out[j] = (lo != 0 && wo >= 0) || (li != 0 && wi < 0);
        k.conn[j] = li != 0 || lo != 0;
    }
    return k;
}

Pattern FindPattern(const Connections& k) {
    constexpr Pattern kMix31{1, 3, 1, 2}, kMix13{1, 1, 3, 2}, kSplit2{-4, 2, 1, 3};
    constexpr Pattern kSplit13{-3, 1, 3, 2}, kSplit31{-3, 3, 1, 2}, kMix2{2, 2, 1, 3};
    if (k.in[2]) {
        if (k.in[1]) return k.conn[3] ? kMix31 : kMix13;
        if (k.in[3]) return k.conn[1] ? kMix13 : kMix31;
        return kSplit2;
    }
    if (k.out[2]) {
        if (k.out[3]) return k.conn[1] ? kSplit13 : kSplit31;
        if (k.out[1]) return k.conn[3] ? kSplit31 : kSplit13;
        return k.conn[3] ? kMix2 : kSplit13;
    }
    if (k.in[1]) return kSplit13;
    if (k.in[3]) return kSplit31;
    return kMix31;
}

// The leg's line: the one starting at the connection, else the one ending there.
int32_t LegLine(const TeeRec& t, int32_t j) {
    return t.NozOut[j].Line != 0 ? t.NozOut[j].Line : t.NozIn[j].Line;
}

double Sq(double x) {
    return x * x;
}

}  // namespace

void TeeW2(TeeRec& t) {
    t.Type = t.CNoz = t.MNoz = t.BNoz = 0;
    bool legs = ModelStep(kErr, [&] {
        const Pattern p = FindPattern(Classify(t));
        t.Type = p.type;
        t.CNoz = p.c;
        t.MNoz = p.m;
        t.BNoz = p.b;
        t.CLine = LegLine(t, p.c);
        t.MLine = LegLine(t, p.m);
        t.BLine = LegLine(t, p.b);
    });
    t.CDen = 0;
    t.QQcM = t.QQcB = 0;
    t.AAcM = t.AAcB = 1;
    if (!legs) {
        // No pattern: no leg has a coefficient, typed or not.
        t.CLine = t.MLine = t.BLine = 0;
        t.KcM.Calc = t.KcB.Calc = 0;
        return;
    }

    double wc = 0, dc = 0;
    ModelStep(kErr, [&] {
        const PipeRec& c = LineAt(t.CLine);
        wc = c.Tot.Flow.Calc;
        dc = c.Geom.ID.Calc;
        // The density at the end of the combined line that meets the tee.
        const bool startsHere = t.CLine != 0 && t.NozOut[t.CNoz].Line == t.CLine;
        t.CDen = startsHere ? c.Tot.DenIn : c.Tot.DenOut;
    });
    const auto ratios = [&](int32_t line, double& qq, double& aa) {
        if (line == 0) return;
        ModelStep(kErr, [&] {
            const PipeRec& l = LineAt(line);
            // Both ratios or neither: a failed step leaves the defaults.
            const double q = wc != 0 ? std::fabs(Div(l.Tot.Flow.Calc, wc)) : 0;
            aa = Finite(Sq(Div(l.Geom.ID.Calc, dc)));
            qq = q;
        });
    };
    ratios(t.MLine, t.QQcM, t.AAcM);
    ratios(t.BLine, t.QQcB, t.AAcB);

    const double qM = t.QQcM, qB = t.QQcB, aM = t.AAcM, aB = t.AAcB;
    const bool typedM = !TrimBlanks(t.KcM.Input).empty();
    const bool typedB = !TrimBlanks(t.KcB.Input).empty();
    // A failing correlation leaves the coefficient it was computing as it was.
    ModelStep(kErr, [&] {
        if (typedM) {
            t.KcM.Calc = StrVal(t.KcM.Input);
        } else if (t.Type == -4) {
            t.KcM.Calc = Finite(1 + 0.3 * Sq(Div(qM, aM)));
        } else if (t.Type == -3) {
            t.KcM.Calc = 0.65 * qB * (qB - 0.4) + TeeSpacingTerm(t.Spac, qB);
        } else if (t.Type == 1) {
            t.KcM.Calc = qB * Sq(1 - aB) + 1.55 * qB - qB * qB;
        } else {  // 2: both run ends into the branch
            t.KcM.Calc = Finite(0.55 * (1 + Div(1, aM * aM) + Div(3 * (qM * qM - qM), aM * aM)));
        }
    });
    ModelStep(kErr, [&] {
        if (typedB) {
            t.KcB.Calc = StrVal(t.KcB.Input);
        } else if (t.Type == -4) {
            t.KcB.Calc = Finite(1 + 0.3 * Sq(Div(qB, aB)));
        } else if (t.Type == -3) {
            t.KcB.Calc = Finite((1 + 0.6 * Sq(Div(qB, aB))) * (0.75 + 0.25 / (1 + 36 * qB * qB)));
        } else if (t.Type == 1) {
            t.KcB.Calc = Finite((1 + Sq(Div(qB, aB)) - Div(2 * qM * qM, aM)) *
                                (0.55 + 0.45 / (1 + 16 * Sq(aB * aB))));
        } else {  // 2
            t.KcB.Calc = Finite(0.55 * (1 + Div(1, aB * aB) + Div(3 * (qB * qB - qB), aB * aB)));
        }
    });

    for (int32_t j : {t.CNoz, t.MNoz, t.BNoz})
        if (j >= 1 && j <= 3) t.DPPerm[j] = 0;
    // Kc velocity heads of the combined leg, lost on the way to (or from) the other leg.
    const auto drop = [&](int32_t line, int32_t noz, double kc) {
        if (line == 0) return;
        ModelStep(kErr, [&] {
            if (t.CDen == 0 || dc == 0) Raise(kErrDivByZero);
            t.DPPerm[noz] = Finite(TeeDPPerm(kc, wc, t.CDen, dc));
        });
    };
    drop(t.MLine, t.MNoz, t.KcM.Calc);
    drop(t.BLine, t.BNoz, t.KcB.Calc);
}

}  // namespace nolv
