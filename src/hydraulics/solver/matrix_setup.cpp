#include "hydraulics/solver/matrix_setup.h"

#include <algorithm>
#include <cctype>

#include "hydraulics/solver/assembly.h"
#include "model/check_rec.h"
#include "model/comp_rec.h"
#include "model/expand_rec.h"
#include "model/feed_rec.h"
#include "model/fo_rec.h"
#include "model/globals.h"
#include "model/hx_rec.h"
#include "model/junc_rec.h"
#include "model/misc_rec.h"
#include "model/pipe_rec.h"
#include "model/pump_rec.h"
#include "model/tee_rec.h"
#include "model/valve_rec.h"
#include "model/vessel_rec.h"
#include "platform/host.h"
#include "platform/number_text.h"
#include "platform/rt_error.h"
#include "shared/run_log.h"

namespace nolv {

UnknownBases CurrentBases() {
    UnknownBases b;
    int32_t at = 0;
    auto block = [&at](int32_t& base, int32_t size) {
        base = at;
        at += size;
    };
    block(b.feed, 2 * nFeed);
    block(b.prod, 2 * nProd);
    block(b.valve, 2 * nValve);
    block(b.check, 2 * nCheck);
    block(b.pump, 2 * nPump);
    block(b.comp, 2 * nComp);
    block(b.hx, 2 * nHX);
    block(b.fo, 2 * nFO);
    block(b.misc, 2 * nMisc);
    block(b.expand, 2 * nExpand);
    block(b.tee, 3 * nTee);
    block(b.junc, nJunc);
    block(b.vessel, nVessel);
    block(b.line, 0);
    b.total = at + nPipe;
    return b;
}

void Assembly::SetRhs(double value) {
    if (m_) m_->Rhs(row_) = value;
}

double Assembly::Rhs() const {
    return m_ ? m_->Rhs(row_) : 0.0;
}

void Matrix_Setup(int32_t mode, int32_t caseNo, SparseMatrix& m) {
    const bool assemble = mode == kSetupAssemble;
    ModelStep(kAssemblyStep, [] { nVar = CurrentBases().total; });
    if (assemble) {
        // Sized for every row even when the counts differ: a system that is not square then
        // fails in the solver instead of losing rows here.
        Assembly count(nullptr, caseNo);
        LineRows(count);
        BalanceRows(count);
        SpecificationRows(count);
        const int32_t order = std::max(nVar, count.row());
        m.Reset(order, 4 * order);
    }
    Assembly a(assemble ? &m : nullptr, caseNo);
    LineRows(a);
    BalanceRows(a);
    SpecificationRows(a);
    if (assemble) m.CloseRows();
    nSpec = a.row();
    // The two counts the run compares before it solves a case, as Hydraulics > Specifications
    // gives them: one count wherever it is shown.
    host().StatusbarText(0, "Specified/Required = " + IntText(nSpec) + "/" + IntText(nVar));
    host().StatusbarText(2, "Case " + gCaseNo.substr(0, std::min<size_t>(9, gCaseNo.size())));
}

void CountSpecs(int32_t caseNo) {
    SparseMatrix unused;
    Matrix_Setup(kSetupCount, caseNo, unused);
}

namespace {

std::string Key(const std::string& text) {
    std::string k(TrimBlanks(text));
    for (char& c : k) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return k;
}

// Index of the first record 1..count whose number matches, or 0.
template <class Rec>
int32_t FindNumber(const RecordArray<Rec>& arr, int32_t count, const std::string& key) {
    const int32_t last = std::min<int32_t>(count, static_cast<int32_t>(arr.size()) - 1);
    for (int32_t i = 1; i <= last; ++i)
        if (Key(arr[i].Number) == key) return i;
    return 0;
}

}  // namespace

int32_t EquipVarIndex(const std::string& number, double& W, double& P, int32_t nozzle) {
    const std::string key = Key(number);
    const UnknownBases b = CurrentBases();
    int32_t result = 0;
    bool matched = false;

    auto twoPort = [&](const auto& arr, int32_t count, int32_t base) {
        if (matched) return;
        const int32_t i = FindNumber(arr, count, key);
        if (!i) return;
        matched = true;
        if (nozzle > 1) Raise(kErrSubscript);  // a two-port item has no third pressure
        result = Assembly::P1(base, i);
        P = nozzle == 0 ? arr[i].Pin.Calc : arr[i].Pout.Calc;
    };

    if (nozzle >= 0) {
        twoPort(gFeed, nFeed, b.feed);
        twoPort(gProd, nProd, b.prod);
        twoPort(gValve, nValve, b.valve);
        twoPort(gCheck, nCheck, b.check);
        twoPort(gPump, nPump, b.pump);
        twoPort(gComp, nComp, b.comp);
        twoPort(gHX, nHX, b.hx);
        twoPort(gFO, nFO, b.fo);
        twoPort(gMisc, nMisc, b.misc);
        twoPort(gExpand, nExpand, b.expand);
        if (!matched) {
            if (const int32_t i = FindNumber(gTee, nTee, key)) {
                matched = true;
                if (nozzle > 2) Raise(kErrSubscript);
                result = b.tee + 3 * (i - 1) + 1;
                P = gTee[i].Pres[static_cast<size_t>(nozzle) + 1];
            }
        }
        if (!matched) {
            if (const int32_t i = FindNumber(gJunc, nJunc, key)) {
                matched = true;
                if (nozzle != 0) Raise(kErrSubscript);  // one pressure for all nozzles
                result = b.junc + i;
                P = gJunc[i].Pres.Calc;
            }
        }
        if (!matched) {
            if (const int32_t i = FindNumber(gVessel, nVessel, key)) {
                matched = true;
                if (nozzle != 0) Raise(kErrSubscript);
                result = b.vessel + i;
                P = gVessel[i].Pres.Calc;
            }
        }
    } else if (const int32_t i = FindNumber(gPipe, nPipe, key)) {
        result = b.line + i;
        W = gPipe[i].Tot.Flow.Calc;
    }
    if (result == 0)
        RunLog("Error! Equipment number " + std::string(TrimBlanks(number)) + " not found.");
    return result;
}

}  // namespace nolv
