// The mole balance: one sparse system per component with the weight fraction of the
// component in every line as unknowns. Mixing is mass-flow weighted, so weight fractions are
// carried and turned into mole fractions only by the caller.

#include <cmath>

#include "hmb/hmb.h"
#include "hmb/hmb_common.h"
#include "model/check_rec.h"
#include "model/comp_rec.h"
#include "model/expand_rec.h"
#include "model/feed_rec.h"
#include "model/fo_rec.h"
#include "model/hx_rec.h"
#include "model/junc_rec.h"
#include "model/misc_rec.h"
#include "model/pipe_rec.h"
#include "model/pump_rec.h"
#include "model/tee_rec.h"
#include "model/valve_rec.h"
#include "model/vessel_rec.h"
#include "thermo/komp_globals.h"

namespace nolv {

namespace {

constexpr StepGuard kMoleFault("Error in Mole MatrixSetup = ", StepCatches::kIndexMemory);

// Rows are numbered as they are built; a row past the system's order has no slot.
struct RowBuilder {
    SparseMatrix& m;
    int32_t row = 0;
    bool overflow = false;
    bool NewRow() {
        ++row;
        if (row > m.Order()) overflow = true;
        return !overflow;
    }
    void Add(double v, int32_t col) {
        if (row > m.Order()) return;
        AddCoef(m, v, row, col);
    }
};

template <class Rec>
void TwoPortRows(RowBuilder& b, const RecordArray<Rec>& recs, int32_t n) {
    for (int32_t i = 1; i <= n; ++i) {
        ModelStep(kMoleFault, [&] {
            const Rec& r = recs.at(static_cast<size_t>(i));
            if (!b.NewRow()) return;
            b.Add(1, r.NozIn.Line);
            b.Add(-1, r.NozOut.Line);
        });
    }
}

// A junction or tee with nNoz ports per side: one row per leaving line, the flow-weighted
// mixture of every arriving line.
template <size_t N>
void MixRows(RowBuilder& b, const std::array<PortRec, N>& in, const std::array<PortRec, N>& out,
             int32_t nNoz) {
    auto arrives = [](const PortRec& port, bool inlet) {
        if (port.Line == 0) return false;
        const double w = LineW(port.Line);
        return inlet ? w >= 0 : w < 0;
    };
    double win = 0;
    for (int32_t n = 1; n <= nNoz; ++n) {
        if (arrives(in[n], true)) win += std::fabs(LineW(in[n].Line));
        if (arrives(out[n], false)) win += std::fabs(LineW(out[n].Line));
    }
    auto row = [&](int32_t leaving) {
        if (!b.NewRow()) return;
        for (int32_t n = 1; n <= nNoz; ++n) {
            for (const auto& [port, inlet] : {std::pair{in[n], true}, std::pair{out[n], false}}) {
                if (!arrives(port, inlet)) continue;
                b.Add(win != 0 ? std::fabs(LineW(port.Line)) / win : 1.0, port.Line);
            }
        }
        b.Add(-1, leaving);
    };
    for (int32_t n = 1; n <= nNoz; ++n)
        if (out[n].Line != 0 && LineW(out[n].Line) >= 0) row(out[n].Line);
    for (int32_t n = 1; n <= nNoz; ++n)
        if (in[n].Line != 0 && LineW(in[n].Line) < 0) row(in[n].Line);
}

}  // namespace

void Mole_MatrixSetup(int32_t k, SparseMatrix& m) {
    const int32_t n = m.Order();
    if (k == 0) {
        m.Reset(n, 4 * n);
    } else {
        for (int32_t i = 1; i <= n; ++i) m.Rhs(i) = 0;
    }
    RowBuilder b{m};
    auto fixed = [&](int32_t line) {
        if (!b.NewRow()) return;
        if (k == 0)
            b.Add(1, line);
        else
            m.Rhs(b.row) = GetWtFractions(k, LineAt(line).XTot, gKomp);
    };
    for (int32_t i = 1; i <= nFeed; ++i)
        ModelStep(kMoleFault, [&] { fixed(gFeed.at(static_cast<size_t>(i)).Noz.Line); });
    for (int32_t i = 1; i <= nVessel; ++i) {
        for (int32_t z = 1; z <= 4; ++z) {
            ModelStep(kMoleFault, [&] {
                const int32_t line = gVessel.at(static_cast<size_t>(i)).NozOut[z].Line;
                if (line != 0) fixed(line);
            });
        }
    }
    if (k > 0) return;

    TwoPortRows(b, gValve, nValve);
    TwoPortRows(b, gFO, nFO);
    TwoPortRows(b, gCheck, nCheck);
    TwoPortRows(b, gExpand, nExpand);
    TwoPortRows(b, gPump, nPump);
    TwoPortRows(b, gComp, nComp);
    TwoPortRows(b, gHX, nHX);
    TwoPortRows(b, gMisc, nMisc);
    for (int32_t i = 1; i <= nJunc; ++i)
        ModelStep(kMoleFault, [&] {
            const JuncRec& r = gJunc.at(static_cast<size_t>(i));
            MixRows(b, r.NozIn, r.NozOut, 4);
        });
    for (int32_t i = 1; i <= nTee; ++i)
        ModelStep(kMoleFault, [&] {
            const TeeRec& r = gTee.at(static_cast<size_t>(i));
            MixRows(b, r.NozIn, r.NozOut, 3);
        });
    m.CloseRows();
    if (b.overflow) {
        // Rows without a slot mean the network is not one row per line: nothing solved from
        // this system may be used.
        RunLog("Error. Mol balance failed, discard results.");
        m.Refuse();
    }
}

namespace {

// Every nozzle at which a line's composition comes from outside the matrix, with the flow
// direction for which it does: f(line, forward) for feeds and vessel outlets (W >= 0), and
// f(line, reverse) for products and vessel inlets (W < 0).
template <class F>
void ForBoundaryNozzles(F&& f) {
    for (int32_t i = 1; i <= nFeed; ++i) f(gFeed[static_cast<size_t>(i)].Noz.Line, true);
    for (int32_t i = 1; i <= nProd; ++i) f(gProd[static_cast<size_t>(i)].Noz.Line, false);
    for (int32_t i = 1; i <= nVessel; ++i)
        for (int32_t z = 1; z <= 4; ++z) f(gVessel[static_cast<size_t>(i)].NozIn[z].Line, false);
    for (int32_t i = 1; i <= nVessel; ++i)
        for (int32_t z = 1; z <= 4; ++z) f(gVessel[static_cast<size_t>(i)].NozOut[z].Line, true);
}

bool FixedAt(bool forward, double w) {
    return forward ? w >= 0 : w < 0;
}

}  // namespace

bool HWB_IsBoundaryLine(int32_t j) {
    const double w = LineW(j);
    bool fixed = false;
    ForBoundaryNozzles([&](int32_t line, bool forward) {
        if (line == j && FixedAt(forward, w)) fixed = true;
    });
    return fixed;
}

std::vector<char> HWB_BoundaryLines() {
    std::vector<char> fixed(static_cast<size_t>(nPipe) + 1, 0);
    ForBoundaryNozzles([&](int32_t line, bool forward) {
        if (line >= 1 && line <= nPipe && FixedAt(forward, LineW(line)))
            fixed[static_cast<size_t>(line)] = 1;
    });
    return fixed;
}

}  // namespace nolv
