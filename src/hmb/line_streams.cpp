// Line ends as flash streams: a stream built from one end of a line, flashed, and its results
// copied back into the line.

#include <algorithm>
#include <array>
#include <bit>
#include <cmath>
#include <exception>
#include <limits>
#include <memory>
#include <mutex>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "hmb/hmb.h"
#include "hmb/hmb_common.h"
#include "model/globals.h"
#include "model/hx_rec.h"
#include "model/item_reads.h"
#include "model/pipe_rec.h"
#include "platform/number_text.h"
#include "platform/rt_error.h"
#include "platform/run_context.h"
#include "platform/text_upper.h"
#include "platform/worker_pool.h"
#include "shared/case_text.h"
#include "shared/format_num.h"
#include "shared/rtf_text.h"
#include "shared/run_log.h"
#include "shared/units.h"
#include "thermo/enthalpy.h"
#include "thermo/flash.h"
#include "thermo/fluid_thresholds.h"
#include "thermo/k_values.h"
#include "thermo/komp_globals.h"
#include "thermo/srk_eos.h"
#include "thermo/srk_mix.h"

namespace nolv {

std::string HmbRightChars(const std::string& s, size_t n) {
    const size_t len = Utf8Length(s);
    if (len <= n) return s;
    return s.substr(Utf8Left(s, len - n).size());
}

void CountFailedFlash() {
    if (RunContext* const run = ThisRun()) run->CountFailedFlash();
}

bool FlashQuietly(StreamRec& s, std::vector<RunLogEntry>* said) {
    // What the flash would say of the probe stays with the probe.
    std::vector<RunLogEntry> own;
    std::vector<RunLogEntry>& into = said ? *said : own;
    bool ok;
    {
        RunLogCapture quiet(into);
        ok = Flash(s) != 0;
    }
    return ok && std::none_of(into.begin(), into.end(), [](const RunLogEntry& e) {
               return e.text.find("Error!") != std::string::npos;
           });
}

std::string FlashFailureWords(const std::vector<RunLogEntry>& said) {
    constexpr std::string_view kError = "Error! ", kNotFound = "fraction not found (",
                               kFailed = "flash failed. ";
    // A search's own cause: the words within the parentheses that follow "not found".
    for (const RunLogEntry& e : said) {
        const size_t at = e.text.find(kNotFound);
        if (at == std::string::npos) continue;
        const size_t from = at + kNotFound.size();
        int depth = 1;
        for (size_t k = from; k < e.text.size(); ++k) {
            if (e.text[k] == '(') ++depth;
            if (e.text[k] == ')' && --depth == 0) return e.text.substr(from, k - from);
        }
    }
    // The entry's refusal: what it says after "flash failed. ", the method's bare failure
    // being no cause.
    for (const RunLogEntry& e : said) {
        const size_t at = e.text.find(kFailed);
        if (at == std::string::npos) continue;
        std::string why = e.text.substr(at + kFailed.size());
        while (!why.empty() && why.back() == '.') why.pop_back();
        if (!why.empty() && why.find("flash failed") == std::string::npos) return why;
    }
    for (const RunLogEntry& e : said)
        if (e.text.rfind(kError, 0) == 0) {
            std::string why = e.text.substr(kError.size());
            while (!why.empty() && why.back() == '.') why.pop_back();
            return why;
        }
    return {};
}

int64_t HWB_FailedFlashes() {
    const RunContext* const run = ThisRun();
    return run ? run->FailedFlashes() : 0;
}

namespace {

enum class End { In, Out, Amb };

StreamRec LineStream(const PipeRec& p, End end) {
    StreamRec s;
    const char* suffix = end == End::In ? "_In" : end == End::Out ? "_Out" : "_Amb";
    s.Name = HmbRightChars(p.Number, 8) + suffix;
    s.Flags = 1;
    if (p.Tot.Flow.Calc == 0) s.Flags |= kStreamCarriesNothing;
    switch (end) {
        case End::In:
            s.T = UnitsTFunc(p.TempIn, "C", "K");
            s.P = p.PresIn + Patm;
            s.LiqFracWt = p.LFIn, s.H = p.HIn, s.S = p.SIn;
            s.FT = static_cast<int16_t>(p.FTIn);
            break;
        case End::Out:
            s.T = UnitsTFunc(p.TempOut, "C", "K");
            s.P = p.PresOut + Patm;
            s.LiqFracWt = p.LFOut, s.H = p.HOut, s.S = p.SOut;
            s.FT = static_cast<int16_t>(p.FTOut);
            break;
        case End::Amb:
            s.T = UnitsTFunc(p.Geom.TAmb, "C", "K");
            s.P = MinD(p.PresIn, p.PresOut) + Patm;
            s.LiqFracWt = p.LFOut, s.H = p.HOut, s.S = p.SOut;
            s.FT = kFlashTP;
            break;
    }
    for (int k = 1; k <= kMaxComp; ++k) s.XTotal[k] = p.XTot[k];
    return s;
}

void CopyBack(PipeRec& p, const StreamRec& s, bool in) {
    (in ? p.TempIn : p.TempOut) = UnitsTFunc(s.T, "K", "C");
    (in ? p.PresIn : p.PresOut) = s.P - Patm;
    (in ? p.LFIn : p.LFOut) = s.LiqFracWt;
    (in ? p.HIn : p.HOut) = s.H;
    (in ? p.SIn : p.SOut) = s.S;
    p.Tot.MW = s.Mw;
    (in ? p.Liq.DenIn : p.Liq.DenOut) = s.LiqDen;
    (in ? p.Liq.ViscIn : p.Liq.ViscOut) = s.LiqVisc;
    (in ? p.Liq.SurIn : p.Liq.SurOut) = s.LiqSurfTen;
    (in ? p.Liq.ConIn : p.Liq.ConOut) = s.LiqCond;
    (in ? p.Liq.CpIn : p.Liq.CpOut) = s.LiqCp;
    (in ? p.Liq.MWIn : p.Liq.MWOut) = s.LiqMw;
    (in ? p.Vap.ViscIn : p.Vap.ViscOut) = s.VapVisc;
    (in ? p.Vap.MWIn : p.Vap.MWOut) = s.VapMw;
    (in ? p.Vap.ZIn : p.Vap.ZOut) = s.VapZ;
    // The density beside them is theirs, not that of the state the line held before.
    (in ? p.Vap.DenIn : p.Vap.DenOut) = s.VapDen;
    (in ? p.Vap.KIn : p.Vap.KOut) = s.VapK;
    (in ? p.Vap.ConIn : p.Vap.ConOut) = s.VapCond;
    (in ? p.Vap.CpIn : p.Vap.CpOut) = s.VapCp;
    for (int k = 1; k <= kMaxComp; ++k) {
        (in ? p.YIn : p.YOut)[k] = s.YVap[k];
        (in ? p.XIn : p.XOut)[k] = s.XLiq[k];
    }
}

// The duty a failed flash of the run's balance was last traced to (DutyOnTheWay), in the words
// that name it as a cause; taken by HWB_TakeDutyCause.
struct DutyBlamed {
    std::mutex lock;
    std::string cause;
};

// The exchanger on the way to line j, against its flow, whose duty adds the most enthalpy to
// the flow through it: a duty typed in a unit other than the box's (kW into GJ/h) drives the
// balance to an enthalpy no state has, and the failed flash then names only the lines after
// it. " Exchanger E2 upstream adds a duty of 4,000.0 GJ/h to its flow of 25,200.0 kg/h:
// 158,600.0 kJ/kg." (in the project's units); empty where no exchanger on the way has a duty. The
// way ends at feeds, products and vessels. ends: the items at the lines' ends (EveryLineEnds).
std::string DutyOnTheWay(int32_t j, const std::vector<LineEndItems>& ends) {
    std::vector<char> seen(ends.size(), 0);
    std::vector<int32_t> todo{j};
    seen[static_cast<size_t>(j)] = 1;
    const int32_t k = BalanceCase();
    int32_t most = 0;
    double mostPerKg = 0, mostDuty = 0, mostFlow = 0;
    for (size_t next = 0; next < todo.size(); ++next) {
        const int32_t l = todo[next];
        const double w = LineAt(l).Tot.Flow.Calc;
        const std::pair<Kind, int32_t> up =
            w >= 0 ? ends[static_cast<size_t>(l)].from : ends[static_cast<size_t>(l)].to;
        const Kind kind = up.first;
        const int32_t i = up.second;
        if (i == 0 || kind == Kind::Feed || kind == Kind::Prod || kind == Kind::Vessel) continue;
        if (kind == Kind::HX) {
            const HXRec& hx = gHX[static_cast<size_t>(i)];
            const std::string e =
                k > 0 ? GetCaseData(hx.Q.Input, k) : std::string(FirstEntry(hx.Q.Input));
            const double duty = StrVal(e), flow = std::fabs(w);
            const double perKg = flow > 0 ? std::fabs(duty) / flow / 1000 : 0;
            // The balance puts no duty on a line without flow: it adds nothing to blame.
            if (duty != 0 && flow > 0 && (most == 0 || perKg > mostPerKg))
                most = i, mostPerKg = perKg, mostDuty = duty, mostFlow = flow;
        }
        // On through the lines the flow enters the item by.
        ForEachItemPort(kind, i, [&](PortSide side, int32_t, const PortRec& port) {
            if (port.Line < 1 || port.Line > nPipe || seen[static_cast<size_t>(port.Line)]) return;
            const double f = LineAt(port.Line).Tot.Flow.Calc;
            if ((side == PortSide::In && f >= 0) || (side == PortSide::Out && f < 0)) {
                seen[static_cast<size_t>(port.Line)] = 1;
                todo.push_back(port.Line);
            }
        });
    }
    if (most == 0) return {};
    const std::string duty = ShownFigure(mostDuty, "kJ/h", UnitsHW),
                      flow = ShownFigure(mostFlow, "t/h", UnitsFlow),
                      perKg = ShownFigure(mostPerKg, "kJ/kg", UnitsH);
    const std::string& hx = gHX[static_cast<size_t>(most)].Number;
    if (RunContext* const run = ThisRun()) {
        // On a loop of split vessels the flow is what their splits send round, which the
        // balance gives them from flashes after the duty: where those fail, the splits stay as
        // they were, and what keeps the flow from the duty is named, not the duty.
        std::string why = LoopSplitsPast(gHX[static_cast<size_t>(most)].NozIn.Line);
        if (why.empty()) why = "check the duty and its unit";
        DutyBlamed& blamed = run->Part<DutyBlamed>();
        const std::lock_guard<std::mutex> hold(blamed.lock);
        blamed.cause = "the duty of Exchanger " + hx + ", " + duty + " on its flow of " + flow +
                       " (" + perKg + "), which the flashes after it cannot reach: " + why;
    }
    return " Exchanger " + hx + " upstream adds a duty of " + duty + " to its flow of " + flow +
           ": " + perKg + ".";
}

// After a failed flash of a line end: what the balance gave the flash and the flow it came
// with, so that its cause can be found (a duty or a loss on a flow near zero gives an enthalpy
// no state has): "Stream L8_In was flashed at 1,200,000.0 kJ/kg and 101.3 kPaa, as the
// balance gives it with the line's flow of 1.5 kg/h." In the project's units; then the duty on
// the way to it that adds the most to a kilogram (DutyOnTheWay), the items at the lines' ends
// taken from ends, made there when it is empty (a batch of flashes makes them once).
void SayFailedEnd(int32_t j, const PipeRec& p, const StreamRec& s,
                  std::vector<LineEndItems>& ends) {
    const std::string t = ShownFigure(s.T, "K", UnitsTemp),
                      pres = ShownFigure(s.P, "kPaa", UnitsPres),
                      lf = "liquid fraction " + BoxFigure(s.LiqFracWt);
    std::string at;
    switch (s.FT) {
        case kFlashPF:
            at = pres + " and " + lf;
            break;
        case kFlashPH:
            at = ShownFigure(s.H, "kJ/kg", UnitsH) + " and " + pres;
            break;
        case kFlashPS:
            at = ShownFigure(s.S, "kJ/kg/K", UnitsS) + " and " + pres;
            break;
        case kFlashTF:
            at = t + " and " + lf;
            break;
        default:
            at = t + " and " + pres;
            break;
    }
    RunLog("Stream " + s.Name.Trimmed() + " was flashed at " + at +
           ", as the balance gives it with the line's flow of " +
           ShownFigure(p.Tot.Flow.Calc, "t/h", UnitsFlow) + "." +
           DutyOnTheWay(j, ends.empty() ? (ends = EveryLineEnds()) : ends));
}

// Flashes the stream of one end of line j and, when the flash succeeds, hands it to `take`;
// a failed one is counted (and for a line end, said as the balance gave it).
template <class Take>
bool FlashLineEnd(int32_t j, End end, Take&& take) {
    PipeRec& p = LineToWrite(j);
    StreamRec s = LineStream(p, end);
    // The enthalpy at ambient bounds the loss: water and steam have no state colder than
    // their equations, and the bound is taken there (the water would freeze first). The line
    // is named: its state at ambient is no stream the user made.
    if (const double tMin = EnthalpyMethodTMin();
        end == End::Amb && s.T < tMin && TrimmedUpperIs(MethodFlash, "NOLV")) {
        const ShownQuantity at = InShownUnit(s.T, "K", UnitsTemp);
        const ShownQuantity least = InShownUnit(tMin, "K", UnitsTemp);
        HmbNote("Warning! Line " + p.Number + " ambient temperature " +
                FormatPatternApart(at.value, least.value, "0.0#") + " " + at.unit +
                " below the water and steam equations: taken at " +
                ShownFigure(tMin, "K", UnitsTemp) + ".");
        s.T = tMin;
    }
    if (Flash(s) == 0) {
        CountFailedFlash();
        std::vector<LineEndItems> ends;
        if (end != End::Amb) SayFailedEnd(j, p, s, ends);
        return false;
    }
    take(p, s);
    return true;
}

}  // namespace

std::string HWB_TakeDutyCause() {
    RunContext* const run = ThisRun();
    if (!run) return {};
    DutyBlamed& blamed = run->Part<DutyBlamed>();
    const std::lock_guard<std::mutex> hold(blamed.lock);
    std::string cause;
    cause.swap(blamed.cause);
    return cause;
}

bool HWB_StreamIn(int32_t j) {
    return FlashLineEnd(j, End::In, [](PipeRec& p, const StreamRec& s) { CopyBack(p, s, true); });
}

bool HWB_StreamOut(int32_t j) {
    return FlashLineEnd(j, End::Out, [](PipeRec& p, const StreamRec& s) { CopyBack(p, s, false); });
}

bool HWB_StreamAmb(int32_t j) {
    return FlashLineEnd(j, End::Amb, [](PipeRec& p, const StreamRec& s) { p.HAmb = s.H; });
}

void HWB_FirstPassFluids() {
    // An end whose phases, by its liquid fraction, lack what the pass takes their density from.
    auto lacks = [](double lf, double liqDen, double vapMw, double vapZ) {
        return (lf > 0 && !(liqDen > 0)) || (lf < 1 && !(vapMw > 0 && vapZ > 0));
    };
    for (int32_t j = 1; j <= nPipe; ++j) {
        PipeRec& p = gPipe[static_cast<size_t>(j)];
        if (!HoldsComposition(p) || !(lacks(p.LFIn, p.Liq.DenIn, p.Vap.MWIn, p.Vap.ZIn) ||
                                      lacks(p.LFOut, p.Liq.DenOut, p.Vap.MWOut, p.Vap.ZOut)))
            continue;
        for (const End end : {End::In, End::Out}) {
            StreamRec s = LineStream(p, end);
            if (FlashQuietly(s)) CopyBack(LineToWrite(j), s, end == End::In);
        }
    }
}

LinePoint HWB_LineAt(int32_t j, double h, double x, double tStart) {
    const PipeRec& p = LineAt(j);
    const bool forward = p.Tot.Flow.Calc >= 0;
    const double up = forward ? p.PresIn : p.PresOut, dn = forward ? p.PresOut : p.PresIn;
    StreamRec s;
    s.Name = HmbRightChars(p.Number, 8) + "_Mid";
    s.Flags = 1;
    s.T = UnitsTFunc(tStart, "C", "K");
    s.P = up + (dn - up) * x + Patm;
    s.H = h;
    s.FT = kFlashPH;
    for (int k = 1; k <= kMaxComp; ++k) s.XTotal[k] = p.XTot[k];
    // The line's own ends are flashed and told for themselves.
    if (!FlashQuietly(s)) return {std::numeric_limits<double>::quiet_NaN(), s.LiqFracWt};
    return {UnitsTFunc(s.T, "K", "C"), s.LiqFracWt};
}

namespace {

// One line end flashed away from the records: the stream, the flash's verdict, its messages and
// a fault that ended the work.
struct EndFlash {
    StreamRec s;
    bool ok = false;
    std::vector<RunLogEntry> log;
    std::exception_ptr fault;
    // The end of a line that holds its state (HeldOutletLines): not flashed, nor written.
    bool held = false;
    // The flash succeeded without a word and left no tell of its stream out (told before in
    // the run): its result holds for any stream of the same inputs.
    bool stands = false;
    // A standing result of an earlier block of the pass for the same inputs was taken.
    bool found = false;
    // Flashed for itself: its row of the pass's kept results is opened and its kept phase
    // goes to its stream before its flash (KeptEndPhases::Hand).
    bool own = false;
    bool filled = false;  // its row holds its result (KeptEndResults::Fill)
    int32_t twin = -1;    // an earlier end of the block with the same inputs, else -1
    int32_t row = -1;     // its inputs' row among the pass's kept results (KeptEndResults::Open)
    uint64_t hash = 0;    // of the flash inputs (FlashInputsHash)
};

// Flashes the stream r.s holds (built by the owner of the records) on the calling thread.
void FlashEnd(EndFlash& r) {
    r.ok = false;
    r.fault = nullptr;
    const int64_t leftOut = TellsLeftOutOnThisThread();
    RunLogCapture capture(r.log);
    try {
        r.ok = Flash(r.s) != 0;
    } catch (...) {
        r.fault = std::current_exception();
    }
    r.stands = r.ok && !r.fault && r.log.empty() && TellsLeftOutOnThisThread() == leftOut;
}

// The inputs of a flash that differ between two streams LineStream builds (all but the name,
// which only the flash's messages show), bit for bit.
bool SameFlashInputs(const StreamRec& a, const StreamRec& b) {
    auto same = [](double x, double y) {
        return std::bit_cast<uint64_t>(x) == std::bit_cast<uint64_t>(y);
    };
    if (!same(a.T, b.T) || !same(a.P, b.P) || !same(a.H, b.H) || !same(a.S, b.S) ||
        !same(a.LiqFracWt, b.LiqFracWt) || a.FT != b.FT || a.Flags != b.Flags)
        return false;
    for (int k = 1; k <= kMaxComp; ++k)
        if (!same(a.XTotal[k], b.XTotal[k])) return false;
    return true;
}

// Those inputs' scalars (SameFlashInputs) and what CopyBack reads of a flashed stream besides
// the phases' compositions.
constexpr std::array kEndInputScalars = {&StreamRec::T, &StreamRec::P, &StreamRec::H, &StreamRec::S,
                                         &StreamRec::LiqFracWt};
constexpr std::array kEndResultScalars = {
    &StreamRec::T,          &StreamRec::P,       &StreamRec::LiqFracWt, &StreamRec::H,
    &StreamRec::S,          &StreamRec::Mw,      &StreamRec::LiqDen,    &StreamRec::LiqVisc,
    &StreamRec::LiqSurfTen, &StreamRec::LiqCond, &StreamRec::LiqCp,     &StreamRec::LiqMw,
    &StreamRec::VapVisc,    &StreamRec::VapMw,   &StreamRec::VapZ,      &StreamRec::VapDen,
    &StreamRec::VapK,       &StreamRec::VapCond, &StreamRec::VapCp};

// True where every fraction of `a` past component n is 0, bit for bit.
bool NothingBeyond(const std::array<double, kMaxComp + 1>& a, int n) {
    uint64_t bits = 0;
    for (size_t k = static_cast<size_t>(n) + 1; k < a.size(); ++k)
        bits |= std::bit_cast<uint64_t>(a[k]);
    return bits == 0;
}

// The standing results (EndFlash::stands) of a pass's line-end flashes with their inputs, for
// the blocks after theirs (the outlets of one junction often lie in blocks apart): another end
// of the pass with the same inputs, bit for bit, takes the result instead of a flash of its
// own. Each is kept in a row of words: the hash, the inputs (SameFlashInputs), the values
// CopyBack reads and the phases' compositions, each composition of the components 1..n alone
// (a stream that holds a bit beyond them is neither kept nor taken), so that the rows stay
// small: fresh memory costs here about what the flashes it saves do. Each end of the pass has a
// row of its own, opened with the stream's inputs before its flash and filled with its result;
// an open-addressed table holds the kept rows by hash. A part of the run, so that its memory
// serves every pass; each pass starts it empty (a result of an earlier pass is met again too
// rarely to keep). The flashes' threads open and fill the rows of their own ends and look rows
// up while the table stays as it is; the thread that owns the records alone puts rows in the
// table, between the pool's calls.
class KeptEndResults {
  public:
    // Empty, for streams of `components` components, with a row for each of `ends` ends (set
    // aside unwritten: pages are touched only as rows fill them).
    void Clear(int components, size_t ends) {
        n_ = std::clamp(components, 0, kMaxComp);
        stride_ = kInputWords + kEndResultScalars.size() + 3 * static_cast<size_t>(n_);
        if (rowWords_ != ends * stride_) {
            rowWords_ = ends * stride_;
            rows_ = std::make_unique_for_overwrite<uint64_t[]>(rowWords_);
        }
        kept_ = 0;
        std::fill(slots_.begin(), slots_.end(), -1);
    }
    // The row of a result kept for the inputs of s (as built, before its flash); null where
    // none is.
    const uint64_t* Find(const StreamRec& s, uint64_t hash) const {
        if (slots_.empty()) return nullptr;
        for (size_t i = hash & (slots_.size() - 1);; i = (i + 1) & (slots_.size() - 1)) {
            if (slots_[i] < 0) return nullptr;
            const uint64_t* row = Row(slots_[i]);
            if (row[0] == hash && SameInputs(row, s)) return NoneBeyond(s.XTotal) ? row : nullptr;
        }
    }
    // Opens row e (an end of the pass) with the inputs of s before its flash (Fill gives it
    // the result): e, or -1 for a stream that holds a bit beyond the components.
    int32_t Open(size_t e, const StreamRec& s, uint64_t hash) {
        if (!NoneBeyond(s.XTotal) || (e + 1) * stride_ > rowWords_) return -1;
        uint64_t* v = rows_.get() + e * stride_;
        *v++ = hash;
        for (double StreamRec::*f : kEndInputScalars) *v++ = std::bit_cast<uint64_t>(s.*f);
        *v++ = Flags(s);
        for (int k = 1; k <= n_; ++k)
            *v++ = std::bit_cast<uint64_t>(s.XTotal[static_cast<size_t>(k)]);
        return static_cast<int32_t>(e);
    }
    // Gives row k the result s of the flash of the stream that opened it: true where it may be
    // kept (Keep).
    bool Fill(int32_t k, const StreamRec& s) {
        if (k < 0 || !NoneBeyond(s.YVap) || !NoneBeyond(s.XLiq)) return false;
        uint64_t* v = rows_.get() + static_cast<size_t>(k) * stride_ + kInputWords + n_;
        for (double StreamRec::*f : kEndResultScalars) *v++ = std::bit_cast<uint64_t>(s.*f);
        for (int c = 1; c <= n_; ++c)
            *v++ = std::bit_cast<uint64_t>(s.YVap[static_cast<size_t>(c)]);
        for (int c = 1; c <= n_; ++c)
            *v++ = std::bit_cast<uint64_t>(s.XLiq[static_cast<size_t>(c)]);
        return true;
    }
    // Keeps filled row k, where no row of the same inputs is kept before it.
    void Keep(int32_t k) {
        if (2 * (kept_ + 1) > slots_.size()) Grow();
        const uint64_t* row = Row(k);
        size_t i = row[0] & (slots_.size() - 1);
        for (; slots_[i] >= 0; i = (i + 1) & (slots_.size() - 1))
            if (std::equal(row, row + kInputWords + n_, Row(slots_[i]))) return;
        slots_[i] = k;
        ++kept_;
    }
    // Gives s the result of a row Find returned: what CopyBack reads, as the flash left it.
    void Give(const uint64_t* row, StreamRec& s) const {
        const uint64_t* v = row + kInputWords + n_;
        for (double StreamRec::*f : kEndResultScalars) s.*f = std::bit_cast<double>(*v++);
        s.YVap.fill(0);
        s.XLiq.fill(0);
        for (int c = 1; c <= n_; ++c) s.YVap[static_cast<size_t>(c)] = std::bit_cast<double>(*v++);
        for (int c = 1; c <= n_; ++c) s.XLiq[static_cast<size_t>(c)] = std::bit_cast<double>(*v++);
    }

  private:
    // A row's words before the composition of its inputs: the hash, the scalars, FT with Flags.
    static constexpr size_t kInputWords = 2 + kEndInputScalars.size();

    static uint64_t Flags(const StreamRec& s) {
        return static_cast<uint64_t>(static_cast<uint16_t>(s.FT)) << 16 |
               static_cast<uint16_t>(s.Flags);
    }
    bool NoneBeyond(const std::array<double, kMaxComp + 1>& a) const {
        return NothingBeyond(a, n_);
    }
    bool SameInputs(const uint64_t* row, const StreamRec& s) const {
        const uint64_t* v = row + 1;
        for (double StreamRec::*f : kEndInputScalars)
            if (*v++ != std::bit_cast<uint64_t>(s.*f)) return false;
        if (*v++ != Flags(s)) return false;
        for (int k = 1; k <= n_; ++k)
            if (*v++ != std::bit_cast<uint64_t>(s.XTotal[static_cast<size_t>(k)])) return false;
        return true;
    }
    const uint64_t* Row(int32_t k) const { return rows_.get() + static_cast<size_t>(k) * stride_; }
    void Grow() {
        std::vector<int32_t> old(std::max<size_t>(1024, 2 * slots_.size()), -1);
        old.swap(slots_);
        for (const int32_t k : old) {
            if (k < 0) continue;
            size_t i = Row(k)[0] & (slots_.size() - 1);
            while (slots_[i] >= 0) i = (i + 1) & (slots_.size() - 1);
            slots_[i] = k;
        }
    }
    int n_ = 0;
    size_t stride_ = 0;
    size_t kept_ = 0;
    size_t rowWords_ = 0;
    std::unique_ptr<uint64_t[]> rows_;
    std::vector<int32_t> slots_;
};

// The one phase each line end's last PH flash found clear of the other side, with the state of
// the isothermal flash that found it (StreamRec::PhasesT) and the composition it was found for:
// the next pass hands it to the end's stream where the composition moved by no more than
// kPhasesShare of each fraction, and the search takes it where the state moved too little to
// tell (flash_search.cpp). The balance moves a feed's last bits every pass and its pressures
// and enthalpies settle: a settled line's ends then take no isothermal flash at all. The
// composition kept is that of the flash, not of the answers that took its phase since, so a
// drift of many passes is flashed again. A part of the run that only the thread that owns the
// records writes; the flashes' threads read it (Hand) while none writes it.
class KeptEndPhases {
  public:
    // Empty, for `ends` line ends of streams of `components` components.
    void Clear(int components, size_t ends) {
        n_ = std::clamp(components, 0, kMaxComp);
        stride_ = kHead + static_cast<size_t>(n_);
        rows_.assign(ends * stride_, 0.0);
    }
    bool Fits(int components, size_t ends) const {
        return n_ == std::clamp(components, 0, kMaxComp) && rows_.size() == ends * stride_;
    }
    // Hands the stream s of end e (built by LineStream, before its flash) the phase kept for
    // it, where there is one and the stream's composition lies within kPhasesShare of the one
    // it was found for in every fraction; the other phase (the incipient one beside it) is the
    // record's last of that phase, `lastVapour` or `lastLiquid`.
    void Hand(size_t e, StreamRec& s, const std::array<double, kMaxComp + 1>& lastVapour,
              const std::array<double, kMaxComp + 1>& lastLiquid) const {
        if (s.FT != kFlashPH || (e + 1) * stride_ > rows_.size()) return;
        const double* row = rows_.data() + e * stride_;
        if (!(row[kP] > 0) || !NoneBeyond(s.XTotal)) return;
        double sum = 0;
        for (int k = 1; k <= n_; ++k) {
            const double z = s.XTotal[static_cast<size_t>(k)], was = row[kHead + k - 1];
            if ((z == 0) != (was == 0) || !(std::fabs(z - was) <= kPhasesShare * was)) return;
            sum += z;
        }
        if (!(sum > 0)) return;
        const bool vapour = row[kVapour] != 0;
        auto& own = vapour ? s.YVap : s.XLLiq;
        for (int k = 1; k <= n_; ++k)
            own[static_cast<size_t>(k)] = s.XTotal[static_cast<size_t>(k)] / sum;
        if (vapour) {
            s.XLLiq = lastLiquid;
        } else {
            s.YVap = lastVapour;
        }
        s.XHLiq = s.XLLiq;
        s.VapFracWt = s.VapFracMol = vapour ? 1 : 0;
        s.LiqFracWt = s.LiqFracMol = s.LLiqFracWt = s.LLiqFracMol = vapour ? 0 : 1;
        s.HLiqFracWt = s.HLiqFracMol = 0;
        s.PhaseMargin = row[kMargin];
        s.PhasesT = row[kT];
        s.PhasesP = row[kP];
        s.PhasesR = static_cast<int16_t>(row[kR]);
        s.PhasesSlope = row[kSlope];
    }
    // Keeps for end e the phase the result s of its flash left (StreamRec::PhasesT), or
    // forgets the end's where it left none or did not stand (said something, or failed). The
    // composition is the stream's where the phase was found anew, else the one kept with it.
    void Keep(size_t e, bool stands, const StreamRec& s) {
        if ((e + 1) * stride_ > rows_.size()) return;
        double* row = rows_.data() + e * stride_;
        if (!stands || !(s.PhasesP > 0) || !NoneBeyond(s.XTotal)) {
            row[kP] = 0;
            return;
        }
        const bool same = row[kP] > 0 && row[kT] == s.PhasesT && row[kP] == s.PhasesP;
        row[kT] = s.PhasesT;
        row[kP] = s.PhasesP;
        row[kMargin] = s.PhaseMargin;
        row[kR] = s.PhasesR;
        row[kSlope] = s.PhasesSlope;
        row[kVapour] = s.VapFracWt == 1 ? 1 : 0;
        if (!same)
            for (int k = 1; k <= n_; ++k) row[kHead + k - 1] = s.XTotal[static_cast<size_t>(k)];
    }

  private:
    // How far each fraction of a composition may lie from the one a kept phase was found for:
    // the sums of z K that tell a phase's margin move by as much, far below the margin a phase
    // needs to stand (kClearMargin of the search, 1e-2).
    static constexpr double kPhasesShare = 1e-5;
    enum : size_t { kT, kP, kMargin, kR, kSlope, kVapour, kHead };
    bool NoneBeyond(const std::array<double, kMaxComp + 1>& a) const {
        return NothingBeyond(a, n_);
    }
    int n_ = 0;
    size_t stride_ = 0;
    std::vector<double> rows_;
};

// The first end of a block with each inputs' hash (EndFlash::hash): an open-addressed table of
// the hashes and end numbers, emptied for each block.
class FirstEnds {
  public:
    void Clear(size_t ends) {
        size_t size = 16;
        while (size < 2 * ends) size *= 2;
        slots_.assign(size, {0, -1});
    }
    // The first end kept with hash h, or e, kept now as the first of h.
    int32_t FirstOr(uint64_t h, int32_t e) {
        const size_t mask = slots_.size() - 1;
        for (size_t i = (h ^ (h >> 32)) & mask;; i = (i + 1) & mask) {
            auto& [hash, end] = slots_[i];
            if (end < 0) {
                hash = h;
                end = e;
                return e;
            }
            if (hash == h) return end;
        }
    }

  private:
    std::vector<std::pair<uint64_t, int32_t>> slots_;
};

// What a pass's line-end flashes work in: a block's ends, the first end of each inputs' hash
// and the ends to flash. A part of the run, so that the ends (a stream each, 1.7 MB a block)
// are made once a run, not zeroed in fresh pages every pass; each pass sets every field of an
// end that its work reads.
struct LineEndWork {
    std::vector<EndFlash> ends;
    FirstEnds firstOf;
    std::vector<int32_t> todo;
};

uint64_t FlashInputsHash(const StreamRec& s) {
    uint64_t h = 0xcbf29ce484222325u;
    auto mix = [&h](uint64_t v) { h = (h ^ v) * 0x100000001b3u + (h >> 29); };
    for (double v : {s.T, s.P, s.H, s.S, s.LiqFracWt}) mix(std::bit_cast<uint64_t>(v));
    mix(static_cast<uint64_t>(static_cast<uint16_t>(s.FT)) << 16 | static_cast<uint16_t>(s.Flags));
    for (int k = 1; k <= kMaxComp; ++k) mix(std::bit_cast<uint64_t>(s.XTotal[k]));
    return h;
}

// Lines a helper thread takes on before another one is worth starting.
constexpr int32_t kLinesPerThread = 32;
// Lines flashed between two hand-overs to the records (bounds the streams held at once).
constexpr int32_t kBlockLines = 512;

// The outside simulator takes one flash at a time, each as its line's turn comes.
bool FlashesApart() {
    return TrimmedUpperIs(MethodFlash, "NOLV");
}

}  // namespace

void FlashAllLineStreams() {
    const int32_t n = nPipe;
    const std::vector<char> held = HeldOutletLines();
    auto holds = [&held](int32_t j) { return !held.empty() && held[static_cast<size_t>(j)]; };
    if (!FlashesApart() || n < 2 * kLinesPerThread) {
        for (int32_t j = 1; j <= n; ++j) {
            if (holds(j)) continue;
            HWB_StreamIn(j);
            HWB_StreamOut(j);
        }
        return;
    }
    LineEndWork outsideWork;
    LineEndWork& work = RunPart(outsideWork);
    std::vector<EndFlash>& ends = work.ends;
    ends.resize(std::max(ends.size(), 2 * static_cast<size_t>(std::min(n, kBlockLines))));
    FirstEnds& firstOf = work.firstOf;
    std::vector<int32_t>& todo = work.todo;
    KeptEndResults outside;
    KeptEndResults& keptEnds = RunPart(outside);
    keptEnds.Clear(static_cast<int>(gKomp.size()) - 1, 2 * static_cast<size_t>(n));
    KeptEndPhases outsidePhases;
    KeptEndPhases& phases = RunPart(outsidePhases);
    if (!phases.Fits(static_cast<int>(gKomp.size()) - 1, 2 * static_cast<size_t>(n)))
        phases.Clear(static_cast<int>(gKomp.size()) - 1, 2 * static_cast<size_t>(n));
    // End e of the block starting at line `first`, among all the run's ends.
    auto endOf = [](int32_t first, int32_t e) { return 2 * static_cast<size_t>(first - 1) + e; };
    for (int32_t first = 1; first <= n; first += kBlockLines) {
        const int32_t count = std::min(kBlockLines, n - first + 1);
        // Every end of the block is flashed from the records as they stand: an end's flash
        // reads nothing that the other end's results change. A unit conversion may show a
        // message, which only this thread may do, in line order: the lines before the first
        // whose temperatures could make it speak are built on the pool, the rest here.
        int32_t quiet = 0;
        while (quiet < count && std::isfinite(LineAt(first + quiet).TempIn) &&
               std::isfinite(LineAt(first + quiet).TempOut))
            ++quiet;
        // An end takes an earlier block's standing result for the same inputs as it is built:
        // the table of kept results stays as it is until the block's flashes are done.
        auto build = [&](int32_t b, int32_t e) {
            for (int32_t k = b; k < e; ++k) {
                EndFlash& r = ends[k];
                r.log.clear();
                r.s = LineStream(LineAt(first + k / 2), k % 2 == 0 ? End::In : End::Out);
                r.hash = FlashInputsHash(r.s);
                r.row = -1;
                r.own = r.filled = false;
                r.held = holds(first + k / 2);
                const uint64_t* kept = r.held ? nullptr : keptEnds.Find(r.s, r.hash);
                r.found = kept != nullptr;
                if (r.found) {
                    keptEnds.Give(kept, r.s);
                    r.ok = true;
                    r.fault = nullptr;
                    r.stands = true;
                }
            }
        };
        ParallelBlocks(quiet, kLinesPerThread, [&](int32_t b, int32_t e) { build(2 * b, 2 * e); });
        build(2 * quiet, 2 * count);
        // The ends that leave one node together (a junction's outlets) often carry the same
        // fluid at the same state: those are flashed once.
        firstOf.Clear(2 * static_cast<size_t>(count));
        todo.clear();
        for (int32_t e = 0; e < 2 * count; ++e) {
            EndFlash& r = ends[e];
            if (r.held) {
                r.twin = -1;
                r.ok = true;
                r.fault = nullptr;
                r.stands = false;
                continue;
            }
            if (r.found) {
                r.twin = -1;
                continue;
            }
            const int32_t earliest = firstOf.FirstOr(r.hash, e);
            r.twin = earliest != e && SameFlashInputs(ends[earliest].s, r.s) ? earliest : -1;
            if (r.twin >= 0) continue;
            r.own = true;
            todo.push_back(e);
        }
        // End `at` of the block, on the pool: one flashed for itself opens its row of the kept
        // results, takes its kept phase, and fills the row where its result stands.
        auto flashEnd = [&](int32_t at) {
            EndFlash& r = ends[at];
            if (r.own) {
                const size_t end = endOf(first, at);
                r.row = keptEnds.Open(end, r.s, r.hash);
                const PipeRec& p = LineAt(first + at / 2);
                const bool in = at % 2 == 0;
                phases.Hand(end, r.s, in ? p.YIn : p.YOut, in ? p.XIn : p.XOut);
            }
            FlashEnd(r);
            if (r.own && r.stands) r.filled = keptEnds.Fill(r.row, r.s);
        };
        auto flashTodo = [&] {
            ParallelBlocks(static_cast<int32_t>(todo.size()), 2 * kLinesPerThread,
                           [&](int32_t b, int32_t e) {
                               // The component data stay as they are through the block: its
                               // flashes share the SRK terms and checks kept for them.
                               const SrkTermsKept kept;
                               for (int32_t k = b; k < e; ++k) flashEnd(todo[k]);
                           });
        };
        flashTodo();
        for (const int32_t e : todo)
            if (ends[e].filled) keptEnds.Keep(ends[e].row);
        // A twin whose flash stands gives its result (taken from it as the results go back);
        // any other end is flashed for itself.
        todo.clear();
        for (int32_t e = 0; e < 2 * count; ++e) {
            EndFlash& r = ends[e];
            if (r.twin < 0) continue;
            if (!ends[r.twin].stands) {
                todo.push_back(e);
                r.twin = -1;
                continue;
            }
            r.ok = true;
            r.fault = nullptr;
            r.stands = true;
        }
        if (!todo.empty()) flashTodo();
        auto result = [&](int32_t e) -> const StreamRec& {
            return ends[e].twin < 0 ? ends[e].s : ends[ends[e].twin].s;
        };
        for (int32_t e = 0; e < 2 * count; ++e)
            if (!ends[e].held)
                phases.Keep(endOf(first, e), ends[e].ok && ends[e].stands, result(e));
        // The results, messages and first fault reach the records in line order, inlet end
        // first, as one thread flashing line after line gives them. The ends before the first
        // that has something to say (or whose temperature could make the conversion speak)
        // only write their own lines: those go back on the pool.
        int32_t silent = 0;
        while (silent < 2 * count && ends[silent].ok && !ends[silent].fault &&
               ends[silent].log.empty() && std::isfinite(result(silent).T))
            ++silent;
        ParallelBlocks((silent + 1) / 2, kLinesPerThread, [&](int32_t b, int32_t e) {
            for (int32_t k = 2 * b; k < std::min(2 * e, silent); ++k)
                if (!ends[k].held) CopyBack(LineToWrite(first + k / 2), result(k), k % 2 == 0);
        });
        std::vector<LineEndItems> lineEnds;
        for (int32_t e = silent; e < 2 * count; ++e) {
            EndFlash& r = ends[e];
            if (r.held) continue;
            ReplayRunLog(r.log);
            if (r.fault) std::rethrow_exception(r.fault);
            if (r.ok) {
                CopyBack(LineToWrite(first + e / 2), result(e), e % 2 == 0);
            } else {
                CountFailedFlash();
                SayFailedEnd(first + e / 2, LineAt(first + e / 2), r.s, lineEnds);
            }
        }
    }
}

namespace {

// False where the composition z cannot split into two liquids: without a heavy key (or with
// little besides it) the three-phase flash starts no second liquid.
bool MaySplitIntoTwoLiquids(const std::array<double, kMaxComp + 1>& z) {
    const int heavy = HeavyKey(z, gKomp);
    return heavy != 0 && z[static_cast<size_t>(heavy)] < 1 - 1e-6;
}

}  // namespace

bool SplitsIntoTwoLiquids(StreamRec& s) {
    if (!MaySplitIntoTwoLiquids(s.XTotal)) return false;
    s.Flags = 1;
    std::vector<RunLogEntry> probe;
    const RunLogCapture quiet(probe);
    return Flash_TP3(s, gKomp, gKij) != 0 && s.LLiqFracWt >= kLeastPhaseShare &&
           s.HLiqFracWt >= kLeastPhaseShare;
}

namespace {

// Where the fluid of a line end's stream (its temperature, pressure and composition) splits
// into two liquids of at least kLeastPhaseShare each by the three-phase flash: the components that
// make up most of the light and of the heavy liquid (0 and 0 where it does not split).
std::pair<int, int> TwoLiquidsOf(const StreamRec& end) {
    StreamRec s;
    s.Name = end.Name;
    s.T = end.T;
    s.P = end.P;
    s.XTotal = end.XTotal;
    if (!SplitsIntoTwoLiquids(s)) return {0, 0};
    auto most = [](const std::array<double, kMaxComp + 1>& x) {
        return static_cast<int>(std::max_element(x.begin() + 1, x.end()) - x.begin());
    };
    return {most(s.XLLiq), most(s.XHLiq)};
}

// The dipole moment, debye, from which a component counts as polar: water (1.85), the alcohols
// (1.44 to 1.7), ethylene glycol (2.31), acetone; the hydrocarbons lie below 0.9.
constexpr double kPolarDipole = 1;

}  // namespace

bool LiquidsSplitByTheMethod(const StreamRec& s, int a, int b) {
    if (a == b || a < 1 || b < 1 || a > KompUpper() || b > KompUpper() ||
        !TrimmedUpperIs(StreamKMethod(s.T, s.P, s.XTotal, gKomp), "SRK") || gKij(a, b) != 0 ||
        gKij(b, a) != 0)
        return false;
    const KompRec &ka = gKomp[static_cast<size_t>(a)], &kb = gKomp[static_cast<size_t>(b)];
    return ka.DIPM >= kPolarDipole && kb.DIPM >= kPolarDipole;
}

namespace {

// Why two liquids of components a and b may be the method's (LiquidsSplitByTheMethod), in the
// words of the note that names the split; "" where they are not.
std::string SplitOfTheMethod(const StreamRec& s, int a, int b) {
    if (!LiquidsSplitByTheMethod(s, a, b)) return {};
    const KompRec &ka = gKomp[static_cast<size_t>(a)], &kb = gKomp[static_cast<size_t>(b)];
    return " " + ka.Name.Trimmed() + " and " + kb.Name.Trimmed() +
           " are polar and have no interaction coefficient: SRK without one may split liquids "
           "that mix in every proportion, so the split may be the method's rather than the "
           "fluid's.";
}

}  // namespace

void HWB_NoteTwoLiquids() {
    if (Flash3Phase != 0 || !TrimmedUpperIs(MethodFlash, "NOLV")) return;
    for (int32_t j = 1; j <= nPipe; ++j) {
        const PipeRec& p = gPipe[static_cast<size_t>(j)];
        if (!HoldsComposition(p) || !MaySplitIntoTwoLiquids(p.XTot)) continue;
        for (const End end : {End::In, End::Out}) {
            const double lf = end == End::In ? p.LFIn : p.LFOut;
            if (!(lf > 0)) continue;
            const StreamRec s = LineStream(p, end);
            if (const auto [light, heavy] = TwoLiquidsOf(s); light != 0)
                HmbNote("Warning! Stream " + s.Name.Trimmed() +
                        " liquid splits into two liquids, which the two-phase flash takes as one: "
                        "\"3 Phase Flash\" is off (Tools > Options, Process)." +
                        SplitOfTheMethod(s, light, heavy));
        }
    }
}

std::vector<std::string> HWB_FrozenEnds() {
    std::vector<std::string> frozen;
    if (!TrimmedUpperIs(MethodFlash, "NOLV")) return frozen;
    for (int32_t j = 1; j <= nPipe; ++j) {
        const PipeRec& p = gPipe[static_cast<size_t>(j)];
        // A line that carries no flow holds no liquid of the balance's, whatever composition it
        // keeps (an idle vent holds that of the vapour its drum would send).
        if (!HoldsComposition(p) || p.Tot.Flow.Calc == 0) continue;
        // No liquid of these components freezes above the highest of their own freezing points.
        double most = 0;
        for (int k = 1; k <= KompUpper(); ++k)
            if (p.XTot[k] > 0)
                most = std::max(most, static_cast<double>(gKomp[static_cast<size_t>(k)].TFP));
        for (const End end : {End::In, End::Out}) {
            const double lf = end == End::In ? p.LFIn : p.LFOut;
            const double t = UnitsTFunc(end == End::In ? p.TempIn : p.TempOut, "C", "K");
            if (!(lf > 0) || !(t < most)) continue;
            StreamRec s = LineStream(p, end);
            // The end's liquids as the flash holds them at its temperature and pressure, judged
            // as the flash judges them. The flash is a probe: what it says of itself is no
            // message of the run.
            std::vector<RunLogEntry> probe;
            const RunLogCapture quiet(probe);
            if ((Flash3Phase != 0 ? Flash_TP3(s, gKomp, gKij) : Flash_TP(s, gKomp, gKij)) == 0)
                continue;
            const FrozenLiquid f = FrozenLiquidOf(s, gKomp, gKij);
            if (f.x == nullptr) continue;
            frozen.push_back("Line " + p.Number + (end == End::In ? " inlet" : " outlet") +
                             " liquid at " + ShownFigure(s.T, "K", UnitsTemp) + ", below " +
                             FreezingPointWords(f.f, *f.x, gKomp) +
                             ": the equations hold no solid phase, so the state is no state of "
                             "the fluid.");
        }
    }
    return frozen;
}

double GetWtFractions(int32_t k, std::span<const double> x, const std::vector<KompRec>& komp) {
    const StepGuard guard("Error! In GetWt fractions = ", StepCatches::kIndex);
    return ModelStepValue(guard, 0.0, [&] {
        const double mw = MolWeight_Mix(x, komp);
        if (mw == 0) return 0.0;
        return komp.at(static_cast<size_t>(k)).MW * x[static_cast<size_t>(k)] / mw;
    });
}

}  // namespace nolv
