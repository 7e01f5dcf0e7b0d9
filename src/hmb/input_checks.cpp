// What the balance needs of the project before a run, and of the flows before each balance.

#include <array>
#include <cmath>
#include <string>
#include <string_view>

#include "hmb/hmb.h"
#include "hmb/hmb_common.h"
#include "hydraulics/models/standby.h"
#include "hydraulics/solver/assembly.h"
#include "hydraulics/solver/case_findings.h"
#include "hydraulics/solver/run_hooks.h"
#include "model/check_rec.h"
#include "model/comp_rec.h"
#include "model/expand_rec.h"
#include "model/feed_rec.h"
#include "model/fo_rec.h"
#include "model/globals.h"
#include "model/hx_rec.h"
#include "model/input_domain.h"
#include "model/misc_rec.h"
#include "model/pipe_rec.h"
#include "model/pump_rec.h"
#include "model/valve_rec.h"
#include "model/vessel_rec.h"
#include "platform/check_reach.h"
#include "platform/guarded_math.h"
#include "platform/number_text.h"
#include "platform/text_upper.h"
#include "shared/case_text.h"
#include "shared/format_num.h"
#include "shared/model_step.h"
#include "shared/units.h"
#include "thermo/flash.h"
#include "thermo/komp_check.h"
#include "thermo/komp_globals.h"
#include "thermo/sim_link.h"
#include "thermo/srk_eos.h"

namespace nolv {

namespace {

// A check step: a fault skips the step without a message.
constexpr StepGuard kQuiet = StepGuard::Quiet(StepCatches::kIndex);

double CompSum(int32_t line) {
    return FractionsOf(LineAt(line)).sum;
}

// Notes a reading of a check of what the balance needs of the project, or of its flows
// (platform/check_reach.h); gives `breached`.
bool Breached(std::string_view subject, std::string_view check, bool breached) {
    return NoteCheckRead(CheckStage::BalanceInput, subject, check, breached);
}
bool FlowBreached(std::string_view subject, std::string_view check, bool breached) {
    return NoteCheckRead(CheckStage::BalanceFlows, subject, check, breached);
}

// No fraction below 0 (nor one that is not a number).
bool NoFractionBelowZero(int32_t line) {
    const PipeRec& p = LineAt(line);
    for (int k = 1; k <= kMaxComp; ++k)
        if (!(p.XTot[k] >= 0)) return false;
    return true;
}

template <class Rec>
bool DirectionCheck(RecordArray<Rec>& recs, int32_t n, const char* prefix, bool colour,
                    std::string& msg) {
    for (int32_t i = 1; i <= n; ++i) {
        bool bad = false;
        ModelStep(kQuiet, [&] {
            Rec& r = recs.at(static_cast<size_t>(i));
            // The subject is the kind's word of the prefix ("Error! Valve ").
            const std::string_view kind = std::string_view(prefix).substr(7);
            if (FlowBreached(kind.substr(0, kind.size() - 1), "inlet/outlet flow directions",
                             Sgn(LineW(r.NozIn.Line)) * Sgn(LineW(r.NozOut.Line)) < 0)) {
                msg = prefix + r.Number + " inlet/outlet flow different directions.";
                if (colour) r.Color = ColourOnError;
                bad = true;
            }
        });
        if (bad) return true;
    }
    return false;
}

// What composition x holds in place of water alone: the first other component it holds, its
// water where that is all it holds, or "no water".
std::string InPlaceOfWater(const std::array<double, kMaxComp + 1>& x) {
    double water = 0;
    for (int k = 1; k <= KompUpper(); ++k) {
        const KompRec& c = gKomp[static_cast<size_t>(k)];
        if (KompNameIs(c, "WATER"))
            water += x[static_cast<size_t>(k)];
        else if (x[static_cast<size_t>(k)] > 0)
            return c.Name.Trimmed();
    }
    return water > 0 ? "water at a mole fraction of " + FormatPattern(water, "0.0#####")
                     : "no water";
}

}  // namespace

bool WaterAloneRequired() {
    return TrimmedUpperIs(MethodFlash, "NOLV") && TrimmedUpperIs(MethodFlashH, "WS97");
}

std::string WaterAloneFault(int32_t j, CheckStage stage) {
    PipeRec& p = LineToWrite(j);
    if (!HoldsComposition(p) ||
        !NoteCheckRead(stage, "Line", "water alone under WS97", !IsPureWater(p.XTot, gKomp)))
        return {};
    // Named by the feed (else the product) it joins, which is painted; else the line itself.
    auto joined = [j](RecordArray<FeedRec>& items, int32_t n) -> FeedRec* {
        for (int32_t i = 1; i <= n; ++i)
            if (items.at(static_cast<size_t>(i)).Noz.Line == j)
                return &items.at(static_cast<size_t>(i));
        return nullptr;
    };
    std::string who = "Line " + p.Number;
    int32_t* colour = &p.Color;
    if (FeedRec* f = joined(gFeed, nFeed)) {
        who = "Feed " + f->Number + " line " + p.Number;
        colour = &f->Color;
    } else if (FeedRec* r = joined(gProd, nProd)) {
        who = "Product " + r->Number + " line " + p.Number;
        colour = &r->Color;
    }
    *colour = ColourOnError;
    return "Error! " + who + " holds " + InPlaceOfWater(p.XTot) +
           ": the enthalpy method WS97 takes water alone.";
}

void HWB_CheckInput(std::string& msg) {
    if (Breached("Balance", "line count", nPipe > 4000)) {
        msg = "Error! Too many lines (4000 max).";
        return;
    }
    if (Breached("Balance", "components", KompUpper() == 0)) {
        msg = "Error! No components defined.";
        return;
    }
    const std::string method = UCase(MethodFlash);
    if (Breached("Balance", "flash method",
                 method != "NOLV" && method != "HYSYS" && method != "UNISIM")) {
        msg = "Error! Nolv/Hysys/UniSim flash method required for HWB.";
        return;
    }
    if (method == "NOLV") {
        // Every record counts; a coefficient out of its range counts, as in the flashes, only
        // between two components that one stream holds (one that is no number always).
        static const std::array<double, kMaxComp + 1> kNothingHeld{};
        if (const std::string fault = KompDataFault(gKomp, gKij, kNothingHeld);
            Breached("Balance", "component data", !fault.empty())) {
            msg = "Error! " + fault;
            return;
        }
        for (int32_t j = 1; j <= nPipe; ++j) {
            const PipeRec& p = gPipe[static_cast<size_t>(j)];
            if (const std::string fault = KijFault(gKomp, gKij, p.XTot);
                Breached("Line", "kij of the components it holds", !fault.empty())) {
                msg = "Error! " + fault + " Line " + p.Number + " holds both.";
                return;
            }
        }
    }
    for (int32_t i = 1; i <= nFeed; ++i) {
        ModelStep(kQuiet, [&] {
            FeedRec& f = gFeed.at(static_cast<size_t>(i));
            if (Breached("Feed", "composition fraction negative",
                         !NoFractionBelowZero(f.Noz.Line))) {
                // A sum of 1 can hide a negative fraction, which every flash refuses.
                msg = "Error! Feed " + f.Number + " composition fraction negative.";
                f.Color = ColourOnError;
            } else if (const double sum = CompSum(f.Noz.Line);
                       Breached("Feed", "composition sum", !CompositionSumsToOne(sum))) {
                // The tolerance of the flash the feed will meet, said here with the sum.
                msg = "Error! Feed " + f.Number + " composition " + SumOffOneText(sum) + ".";
                f.Color = ColourOnError;
            }
        });
        if (!msg.empty()) return;
    }
    // What the user gave meets the water and steam equations: every feed's composition, then
    // every line filled by hand. A line still empty is carried its composition by the balance,
    // which checks it there.
    if (WaterAloneRequired()) {
        auto waterAlone = [&](int32_t line) {
            ModelStep(kQuiet, [&] { msg = WaterAloneFault(line, CheckStage::BalanceInput); });
            return msg.empty();
        };
        for (int32_t i = 1; i <= nFeed; ++i)
            if (!waterAlone(gFeed.at(static_cast<size_t>(i)).Noz.Line)) return;
        for (int32_t j = 1; j <= nPipe; ++j)
            if (!waterAlone(j)) return;
    }
    // A coefficient below 0 would turn a loss into a gain, or its size into a loss.
    for (int32_t j = 1; j <= nPipe; ++j) {
        const PipeRec& p = gPipe[static_cast<size_t>(j)];
        const std::string& u = p.Geom.UI.Input;
        if (!p.Geom.Q.Input.empty() || u.empty()) continue;
        for (int32_t k = 1, n = CaseFieldInt(u, 0); k <= n; ++k)
            if (Breached("Line", "heat transfer coefficient U", StrVal(GetCaseData(u, k)) < 0)) {
                msg = "Error! Line " + p.Number + " heat transfer coefficient U negative (" + u +
                      ").";
                return;
            }
    }
    for (int32_t i = 1; i <= nVessel; ++i) {
        VesselRec& v = gVessel[static_cast<size_t>(i)];
        auto fail = [&](const std::string& text) {
            msg = "Error! Vessel " + v.Number + text;
            v.Color = ColourOnError;
        };
        if (Breached("Vessel", "outlet flows based on HWB", v.WSpec == 0))
            return fail(" outlet flows not based on HWB (on vessel dialog).");
        if (Breached("Vessel", "vapour outlet connection", v.NozOut[1].Line == 0))
            return fail(" no vapour outlet connection.");
        if (Breached("Vessel", "liquid outlet connection", v.NozOut[2].Line == 0))
            return fail(" no liquid outlet connection.");
        if (Breached("Vessel", "inlet connection",
                     v.NozIn[1].Line == 0 && v.NozIn[2].Line == 0 && v.NozIn[3].Line == 0))
            return fail(" no inlet connection.");
        static constexpr const char* kSpecified[] = {
            "", " vapour flow specified.", " liquid flow specified.", " heavy flow specified."};
        for (int z = 1; z <= 3; ++z) {
            ModelStep(kQuiet, [&] {
                const int32_t line = v.NozOut[z].Line;
                if (line != 0 && Breached("Vessel", "outlet flow specified (warning)",
                                          !LineAt(line).Tot.Flow.Input.empty()))
                    RunLog("Warning! Vessel " + v.Number + kSpecified[z]);
            });
        }
        if (Breached("Vessel", "no line at Out 4", v.NozOut[4].Line != 0))
            return fail(" line not allowed at Out 4 for HWB.");
    }
}

namespace {

// The lines named in a fault: the first ten, then how many more. Each is painted.
class NamedLines {
  public:
    void Add(int32_t j, const std::string& detail = {}) {
        PipeRec& p = LineToWrite(j);
        if (count_++ < 10)
            text_ += (text_.empty() ? "" : ", ") + p.Number + (detail.empty() ? "" : " " + detail);
        p.Color = ColourOnError;
    }
    int32_t Count() const { return count_; }
    std::string Text() const {
        return count_ > 10 ? text_ + " and " + IntText(count_ - 10) + " more" : text_;
    }

  private:
    int32_t count_ = 0;
    std::string text_;
};

// A balance alone on flows no hydraulic solve gave (given by hand, or none at all) takes the
// flows and states the lines hold. It cannot stand on lines of which none carries flow, nor on
// a line that carries none though a flow is typed for it (a typed flow is a specification of
// the hydraulics, which only a hydraulics run takes into the lines); and a line that carries
// none whose outlet the user took from its inlet ("Outlet same as Inlet") holds an outlet
// pressure no one gave when it is not the inlet's (the new project's estimate). "" when it
// can, else the faults, one line each, naming the lines.
std::string UnsolvedFlowsFault() {
    NamedLines none, typed, outlets;
    for (int32_t j = 1; j <= nPipe; ++j) {
        const PipeRec& p = LineAt(j);
        if (p.Tot.Flow.Calc != 0) continue;
        const double given = StrVal(GetCaseData(p.Tot.Flow.Input, 1));
        if (FlowBreached("Line", "typed flow carried (balance alone)", given != 0))
            typed.Add(j, "(" + ShownFigure(given, "t/h", UnitsFlow) + ")");
    }
    if (FlowBreached("Balance", "a line carries flow (balance alone)", NoLineCarriesFlow()))
        for (int32_t j = 1; j <= nPipe; ++j) none.Add(j);
    for (const int32_t j : OutletsOfInlets()) {
        const PipeRec& p = LineAt(j);
        if (p.Tot.Flow.Calc == 0 &&
            FlowBreached("Line", "outlet pressure given (balance alone)", p.PresOut != p.PresIn))
            outlets.Add(j, "(outlet " + ShownFigure(p.PresOut, "kPag", UnitsPres) + ", inlet " +
                               ShownFigure(p.PresIn, "kPag", UnitsPres) + ")");
    }
    std::string fault;
    auto say = [&fault](const std::string& text) {
        fault += (fault.empty() ? "" : "\r\n") + ("Error! " + text);
    };
    const std::string unsolved =
        ". No hydraulics run has solved a case, and a balance alone takes the flows and "
        "pressures the lines hold.";
    if (none.Count() > 0) say("No line carries flow: " + none.Text() + unsolved);
    if (typed.Count() > 0)
        say("A flow is typed for " + std::string(typed.Count() == 1 ? "line " : "lines ") +
            typed.Text() + ", which " + (typed.Count() == 1 ? "carries" : "carry") +
            " none: a typed flow is a specification of the hydraulics, and only a hydraulics run "
            "(Run, or Run Hydraulics and HMB) takes it into the line.");
    if (outlets.Count() > 0)
        say("Outlet pressure never given (\"Outlet same as Inlet\" ticked): " + outlets.Text() +
            unsolved);
    return fault;
}

// Flows a hydraulic solve gave of which none moves (every feed given none): the balance has
// nothing to carry, whichever mode runs it. "" when a line carries flow. In a project of
// several cases that is one case standing still (a plant on standby), as the hydraulics say it:
// an Info, and the other cases are balanced. In a project of one it is all the balance was
// asked for: the fault naming the case and the lines.
std::string StillFlowsFault() {
    if (!FlowBreached("Balance", "a line carries flow (solved)", NoLineCarriesFlow())) return {};
    const std::string still = "No line carries flow in case " + IntText(BalanceCase());
    if (CaseFieldInt(gCaseNo, 0) > 1)
        return kStandsStillLead + still +
               ": the network stands still. There is no flow to balance.";
    NamedLines none;
    for (int32_t j = 1; j <= nPipe; ++j) none.Add(j);
    return "Error! " + still + ": " + none.Text() + ". There is no flow to balance.";
}

void CheckFlows(std::string& msg) {
    msg = FlowsOfASolve() ? StillFlowsFault() : UnsolvedFlowsFault();
    if (!msg.empty()) return;
    if (DirectionCheck(gValve, nValve, "Error! Valve ", false, msg) ||
        DirectionCheck(gCheck, nCheck, "Error! Check ", true, msg) ||
        DirectionCheck(gPump, nPump, "Error! Pump ", true, msg) ||
        DirectionCheck(gComp, nComp, "Error! Comp ", true, msg) ||
        DirectionCheck(gFO, nFO, "Error! FO ", true, msg) ||
        DirectionCheck(gHX, nHX, "Error! HX ", true, msg) ||
        DirectionCheck(gExpand, nExpand, "Error! Expand ", true, msg) ||
        DirectionCheck(gMisc, nMisc, "Error! Misc ", true, msg))
        return;
    for (int32_t i = 1; i <= nFeed; ++i) {
        ModelStep(kQuiet, [&] {
            FeedRec& f = gFeed.at(static_cast<size_t>(i));
            if (FlowBreached("Feed", "flow negative", LineW(f.Noz.Line) < 0)) {
                msg = "Error! Feed " + f.Number + " flow negative.";
                f.Color = ColourOnError;
            }
        });
        if (!msg.empty()) return;
    }
    for (int32_t i = 1; i <= nProd; ++i) {
        ModelStep(kQuiet, [&] {
            FeedRec& f = gProd.at(static_cast<size_t>(i));
            if (FlowBreached("Product", "flow negative", LineW(f.Noz.Line) < 0)) {
                msg = "Error! Product " + f.Number + " flow negative.";
                f.Color = ColourOnError;
            }
        });
        if (!msg.empty()) return;
    }
    for (int32_t i = 1; i <= nVessel; ++i) {
        VesselRec& v = gVessel[static_cast<size_t>(i)];
        for (int z = 1; z <= 4; ++z) {
            const int32_t line = v.NozIn[z].Line;
            if (line != 0 && FlowBreached("Vessel", "inlet flow negative", LineW(line) < 0)) {
                msg = "Error! Vessel " + v.Number + " inlet flow negative.";
                v.Color = ColourOnError;
                return;
            }
        }
        for (int z = 1; z <= 4; ++z) {
            const int32_t line = v.NozOut[z].Line;
            if (line == 0) continue;
            if (FlowBreached("Vessel", "outlet flow negative", LineW(line) < 0)) {
                msg = "Error! Vessel " + v.Number + " outlet flow negative.";
                v.Color = ColourOnError;
                return;
            }
            if (FlowBreached("Vessel", "outlet composition sum (warning)",
                             !CompositionSumsToOne(CompSum(line))))
                RunLog("Warning! Vessel " + v.Number + " outlet composition <> 1.0");
        }
    }
}

// A network that stands still on the flows of a solved case: no feed gives it flow while a pump
// or compressor stands by behind shut items (StandbyCutOff), so the only way on is shut and
// the lines carry only the leak back through it. The words for it, naming the case, the
// machines, the shut items and what the feeds take back; "" for any other network.
std::string StandsStillText() {
    const int32_t caseNo = BalanceCase();
    if (caseNo <= 0 || nFeed == 0) return {};
    std::string back;
    for (int32_t i = 1; i <= nFeed; ++i) {
        const FeedRec& f = gFeed.at(static_cast<size_t>(i));
        const double w = LineW(f.Noz.Line);
        if (w > 0) return {};
        back += (back.empty() ? "" : ", ") +
                ("Feed " + f.Number + " " + ShownFigure(w, "t/h", UnitsFlow));
    }
    std::vector<std::string> standing;
    auto machines = [&](Kind kind, const char* word, const auto& arr, int32_t n) {
        for (int32_t i = 1; i <= n; ++i) {
            const std::vector<ItemRef> shut = StandbyCutOff(kind, i, caseNo);
            if (!shut.empty())
                standing.push_back(word + arr.at(static_cast<size_t>(i)).Number +
                                   " stands by behind " + ShutItemsText(shut) +
                                   (shut.size() == 1 ? ", which is shut" : ", which are shut"));
        }
    };
    machines(Kind::Pump, "pump ", gPump, nPump);
    machines(Kind::Comp, "compressor ", gComp, nComp);
    if (standing.empty()) return {};
    return "Error! Case " + IntText(caseNo) +
           ": the network stands still: " + ListedNames(standing) +
           ", and no other way leads on from the feeds; the lines carry only the leak back (" +
           back + "). There is no flow to balance.";
}

}  // namespace

void HWB_CheckFlows(std::string& msg) {
    FindLeakLines();
    const LeaksAsNoFlow leaks;
    CheckFlows(msg);
    // Flows that run backwards because the only way on is shut: say that, not only where.
    if (!msg.empty() && !msg.starts_with(kStandsStillLead))
        if (const std::string still = StandsStillText(); !still.empty()) msg = still;
    // The balance does not run on these flows: its report is not to show what the lines hold.
    if (!msg.empty()) NoteBalanceRefused(msg);
}

void HWB_SimStart() {
    ForgetBalancedFlows();
    ForgetFeedEnds();
    // The last steps of the solve that gave the flows are what a balance alone allows them;
    // flows no solve gave are allowed nothing. (A hydraulic pass sets its own.) A step the
    // project kept with its flows is no more than a converged solve leaves: the convergence
    // test admits no pass that moved a line's flow by more than the tolerance times the
    // unknowns over 10 (its average counts a flow step 10 per t/h). A line of a solved project
    // that keeps no step (saved before steps were kept, or its step 0) may have moved by as
    // much: it takes that bound.
    const bool solved = FlowsOfASolve();
    const bool kept = gFlowsCase == 0 && gResultsCase > 0;
    const int32_t unknowns = CurrentBases().total;
    const double most = soserror * unknowns / 10;
    // A step in the project's flow unit, to seven figures, whatever its size.
    const auto flow = [](double tph) {
        return ShownFigure(tph, "t/h", UnitsFlow, [](double v) {
            return std::isfinite(v) ? GeneralText(v, 7) : BreachValueText(v);
        });
    };
    std::vector<int32_t> outletsOfInlets;
    for (int32_t j = 1; j <= nPipe; ++j) {
        PipeRec& p = gPipe[static_cast<size_t>(j)];
        if (p.OutIn != 0) outletsOfInlets.push_back(j);
        p.OutIn = 0;
        p.RefLine = 0;
        if (FlashResume == 0) {
            p.HAmb = MinD(p.HIn, p.HOut);
            p.Geom.QNTU = 1;
        }
        p.QIter = {0, 0, 0};
        if (!solved) {
            p.FlowStep = 0;
        } else if (kept && p.FlowStep == 0) {
            p.FlowStep = most;
        } else if (kept && !(p.FlowStep <= most)) {
            HmbNote("Warning! Line " + p.Number + ": its last flow step kept with the project (" +
                    flow(p.FlowStep) + ") is more than the convergence test admits (" + flow(most) +
                    " at the tolerance " + BreachValueText(soserror) + " with " +
                    IntText(unknowns) + " unknowns): the balance takes " + flow(most) + ".");
            p.FlowStep = most;
        }
    }
    NoteOutletsOfInlets(std::move(outletsOfInlets));
    const std::string method = UCase(MethodFlash);
    if (method == "HYSYS" || method == "UNISIM") Sim_Start();
    HWB_FirstPassFluids();
}

}  // namespace nolv
