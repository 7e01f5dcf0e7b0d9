/*
 * Writes the text lines under an equipment symbol, with one routine for each kind. A routine
 * fetches its record, builds a Tag, which writes the number line at once, and then adds either
 * input lines or result lines. Input lines come mostly from the texts the user entered and drop
 * out when empty; result lines come from calculated values and are mostly governed by the View
 * flags. Lines appear in the order they are added, so the order of calls is the layout of the tag.
 */
#include "ui/drawing/equip_tags.h"

#include "model/check_rec.h"
#include "model/comp_rec.h"
#include "model/expand_rec.h"
#include "model/feed_rec.h"
#include "model/fo_rec.h"
#include "model/globals.h"
#include "model/hx_rec.h"
#include "model/item_reads.h"
#include "model/junc_rec.h"
#include "model/misc_rec.h"
#include "model/pump_rec.h"
#include "model/tee_rec.h"
#include "model/valve_rec.h"
#include "model/vessel_rec.h"
#include "platform/number_text.h"
#include "shared/format_num.h"
#include "shared/units.h"
#include "ui/drawing/dwg_draw_op.h"
#include "ui/drawing/tag_values.h"

namespace nolv {

namespace {

// The units the values are converted from; the Units settings give the units shown. The empty one
// is passed on both sides for quantities without a unit.
const std::string kPres = "kPag";
const std::string kM = "m";
const std::string kDen = "kg/m3";
const std::string kNone;

template <class V>
auto& Rec(V& v, int32_t i) {
    // Checked against the array size and not the item count, so a bad index raises the subscript
    // fault before any text is written.
    if (i < 0 || static_cast<size_t>(i) >= v.size()) Raise(kErrSubscript);
    return v[static_cast<size_t>(i)];
}

// The frame every equipment tag shares: the number line, then the input lines or the result
// lines by the mode.
class Tag {
  public:
    // The number line is written whatever the mode, so a tag with neither input nor results still
    // shows its number. Whether results show depends on the item's own Ikon settings as well as on
    // the mode.
    template <class R>
    Tag(int32_t target, const R& r, const std::string& mode)
        : block_(target, r.Box1, r.Box2, r.Ikon),
          input_(TagTextBlock::ShowsInput(mode)),
          results_(TagTextBlock::ShowsResults(mode, r.Ikon)) {
        block_.NumberLine(r.Number);
    }
    bool Input() const { return input_; }
    bool Results() const { return results_; }
    void Line(const std::string& text) { block_.Line(text); }
    // An input line of a specifiable quantity, when its text is not empty.
    void Case(const char* prefix, const SpecPair& s, const std::string& from,
              const std::string& to) {
        if (!s.Input.empty()) Line(prefix + TagCaseText(s.Input, from, to));
    }
    // The same rule for an input kept as bare text, without a calculated value beside it.
    void Case(const char* prefix, const std::string& text, const std::string& from,
              const std::string& to) {
        if (!text.empty()) Line(prefix + TagCaseText(text, from, to));
    }
    // A 3-digit result line under its flag.
    void Res(int32_t flag, const char* prefix, double v, const std::string& from,
             const std::string& to) {
        if (flag != 0) Line(prefix + Tag3(v, from, to));
    }
    // The elevation in one decimal with grouping, or in "#0.0" without.
    void Elev(const char* prefix, double v) {
        if (ViewElev != 0) Line(prefix + TagGrouped(v, kM, UnitsLen, 1));
    }
    void ElevPlain(const char* prefix, double v) {
        if (ViewElev != 0) Line(prefix + TagPattern(v, kM, UnitsLen, "#0.0"));
    }
    // Inlet, outlet and drop pressures of a two-port item.
    template <class R>
    void InputPressures(const R& r) {
        Case("Pi=", r.Pin, kPres, UnitsPres);
        Case("Po=", r.Pout, kPres, UnitsPres);
    }
    template <class R>
    void ResultPressures(const R& r) {
        // The two pressures share one flag and the drop has its own, so either group can be shown
        // alone.
        Res(ViewPres, "Pi=", r.Pin.Calc, kPres, UnitsPres);
        Res(ViewPres, "Po=", r.Pout.Calc, kPres, UnitsPres);
        Res(ViewdP, "dP=", r.DP.Calc, kPres, UnitsPres);
    }

  private:
    TagTextBlock block_;
    bool input_;
    bool results_;
};

// Both lines hang on the level flag alone. Unlike a vessel's layers, a level of zero is still
// written.
void LevelLines(Tag& t, const LevelRec& l) {
    t.Res(ViewLevel, "Lev=", l.Level.Calc, kM, UnitsLen);
    t.Res(ViewLevel, "LevDen=", l.Den, kDen, UnitsDen);
}

// "dP=C" for a dP taken from the curve (the whole text, blanks kept); otherwise the dP text.
void CurveDP(Tag& t, const SpecPair& dp) {
    if (dp.Input == "C" || dp.Input == "c")
        t.Line("dP=C");
    else
        t.Case("dP=", dp, kPres, UnitsPres);
}

}  // namespace

void Feed_Tag(int32_t target, int32_t i, const std::string& mode) {
    const FeedRec& r = Rec(gFeed, i);
    Tag t(target, r, mode);
    // Input is tested first in these routines, so if a mode allowed both kinds of line only the
    // input lines would be written.
    if (t.Input()) {
        t.Case("P=", r.Pin, kPres, UnitsPres);
        t.Case("dP=", r.DP, kPres, UnitsPres);
    } else if (t.Results()) {
        t.Res(ViewPres, "P=", r.Pin.Calc, kPres, UnitsPres);
        t.Res(ViewPres, "Po=", r.Pout.Calc, kPres, UnitsPres);
        t.Res(ViewdP, "dP=", r.DP.Calc, kPres, UnitsPres);
        t.Elev("Elev=", r.Elev);
        LevelLines(t, r.Level);
    }
}

void Product_Tag(int32_t target, int32_t i, const std::string& mode) {
    const FeedRec& r = Rec(gProd, i);
    Tag t(target, r, mode);
    if (t.Input()) {
        // A product mirrors a feed: its plain P is the outlet pressure and the inlet is labelled
        // Pi, where a feed's P is the inlet and its outlet is Po.
        t.Case("P=", r.Pout, kPres, UnitsPres);
        t.Case("Pi=", r.Pin, kPres, UnitsPres);
        t.Case("dP=", r.DP, kPres, UnitsPres);
    } else if (t.Results()) {
        t.Res(ViewPres, "P=", r.Pout.Calc, kPres, UnitsPres);
        t.Res(ViewPres, "Pi=", r.Pin.Calc, kPres, UnitsPres);
        t.Res(ViewdP, "dP=", r.DP.Calc, kPres, UnitsPres);
        t.Elev("Elev=", r.Elev);
        LevelLines(t, r.Level);
    }
}

void Valve_Tag(int32_t target, int32_t i, const std::string& mode) {
    const ValveRec& r = Rec(gValve, i);
    Tag t(target, r, mode);
    if (t.Input()) {
        t.InputPressures(r);
        t.Case("dP=", r.DP, kPres, UnitsPres);
        // Cv and opening show only as a pair. With a Cv of 120 and no opening entered, neither
        // line appears.
        if (!r.Cv.Input.empty() && !r.Open.Input.empty()) {
            t.Line("Cv=" + TagCaseText(r.Cv.Input, kNone, kNone));
            t.Line("Open=" + TagCaseText(r.Open.Input, kNone, kNone));
        }
        t.Case("K=", r.K, kNone, kNone);
    } else if (t.Results()) {
        t.ResultPressures(r);
        // Names the pipe that RefLine points to, by its number without surrounding blanks. The
        // result of ItemNumber is dereferenced directly, so a positive RefLine must name an
        // existing pipe.
        if (ViewdPperm != 0 && r.RefLine > 0)
            t.Line("dPref=" + std::string(TrimSpaces(*ItemNumber(Kind::Pipe, r.RefLine))));
        t.Res(ViewdPperm, "dPinlet=", r.DPPerm, kPres, UnitsPres);
        t.Elev("Elev=", r.Elev);
        t.Res(ViewCv, "Cv=", r.Cv.Calc, kNone, kNone);
        t.Res(ViewCv, "Open=", r.Open.Calc, kNone, kNone);
        t.Res(ViewOmega, "w=", r.Omega.Calc, kNone, kNone);
        t.Res(ViewOmega, "N=", r.Nds, kNone, kNone);
    }
}

void Check_Tag(int32_t target, int32_t i, const std::string& mode) {
    const CheckRec& r = Rec(gCheck, i);
    Tag t(target, r, mode);
    if (t.Input()) {
        // Written in every input tag, since no test for an empty entry stands before it.
        t.Line("L/D=" + FormatNum(r.LD, 3, 9));
    } else if (t.Results()) {
        t.ResultPressures(r);
        t.ElevPlain("Elev=", r.Elev);
    }
}

void Pump_Tag(int32_t target, int32_t i, const std::string& mode) {
    const PumpRec& r = Rec(gPump, i);
    Tag t(target, r, mode);
    if (t.Input()) {
        t.InputPressures(r);
        CurveDP(t, r.DP);
    } else if (t.Results()) {
        t.ResultPressures(r);
        // One flag covers the whole group. The source line is left out when neither index is set,
        // but the available and required heads are still written. With tank 2 and vessel 1 both
        // set, the number of feed 2 is shown.
        if (ViewNPSH != 0) {
            // A feed tank as the NPSH source comes before a vessel.
            if (r.NPSHTank > 0)
                t.Line("NPSH=" + TagNumberOf(gFeed, r.NPSHTank));
            else if (r.NPSHVes > 0)
                t.Line("NPSH=" + TagNumberOf(gVessel, r.NPSHVes));
            t.Line("NPSHA=" + TagGrouped(r.NPSHA.Calc, kM, UnitsLen, 1));
            t.Line("NPSHR=" + TagGrouped(r.NPSHR.Calc, kM, UnitsLen, 1));
        }
        t.Elev("Elev=", r.Elev);
    }
}

void Comp_Tag(int32_t target, int32_t i, const std::string& mode) {
    const CompRec& r = Rec(gComp, i);
    Tag t(target, r, mode);
    if (t.Input()) {
        t.InputPressures(r);
        CurveDP(t, r.DP);
        // The ratio and the volume flow are further ways to specify a compressor, and each appears
        // only when entered.
        t.Case("Pr=", r.PRat, kNone, kNone);
        t.Case("Vol=", r.QAct, "m3/h", UnitsFlowVap);
    } else if (t.Results()) {
        t.ResultPressures(r);
        t.Elev("Elev=", r.Elev);
    }
}

void FO_Tag(int32_t target, int32_t i, const std::string& mode) {
    const FORec& r = Rec(gFO, i);
    Tag t(target, r, mode);
    if (t.Input()) {
        t.InputPressures(r);
        t.Case("dP=", r.DP, kPres, UnitsPres);
        // An orifice is given by its beta or, failing that, by its bore.
        if (!r.Beta.Input.empty())
            t.Line("B=" + TagCaseFixed(r.Beta.Input, kNone, kNone));
        else
            t.Case("Bore=", r.Bore, kM, UnitsID);
    } else if (t.Results()) {
        t.ResultPressures(r);
        t.Elev("Elev=", r.Elev);
        // Tests its flag here instead of going through Res, because beta is written with three
        // decimals and not in the 3-digit form.
        if (ViewBeta != 0) t.Line("B=" + TagGrouped(r.Beta.Calc, kNone, kNone, 3));
        t.Res(ViewOmega, "w=", r.Omega.Calc, kNone, kNone);
        t.Res(ViewOmega, "N=", r.Nds, kNone, kNone);
    }
}

namespace {

// Inlet and outlet pressures, then the dP or, without one, the rating dP.
template <class R>
void RatedInput(Tag& t, const R& r) {
    t.InputPressures(r);
    // With neither text entered, Case finds the rating text empty too and no drop line is written.
    if (!r.DP.Input.empty())
        t.Case("dP=", r.DP, kPres, UnitsPres);
    else
        t.Case("dPr=", r.RatDP, kPres, UnitsPres);
}

template <class R>
void NozzleElevations(Tag& t, const R& r) {
    // These items have an elevation at each nozzle in place of a single one, and both lines follow
    // the elevation flag.
    t.ElevPlain("Elevi=", r.NozIn.RelElev);
    t.ElevPlain("Elevo=", r.NozOut.RelElev);
}

}  // namespace

void HX_Tag(int32_t target, int32_t i, const std::string& mode) {
    const HXRec& r = Rec(gHX, i);
    Tag t(target, r, mode);
    if (t.Input()) {
        RatedInput(t, r);
        // K is reduced to one number before it is formatted, so the tag shows that number and not
        // the text as typed.
        if (!r.K.empty()) t.Line("K=" + FormatNum(TagOneNumber(r.K), 3, 9));
    } else if (t.Results()) {
        t.ResultPressures(r);
        NozzleElevations(t, r);
        t.Res(ViewDuty, "Q=", r.Q.Calc, "kJ/h", UnitsHW);
    }
}

void Misc_Tag(int32_t target, int32_t i, const std::string& mode) {
    const MiscRec& r = Rec(gMisc, i);
    Tag t(target, r, mode);
    if (t.Input()) {
        RatedInput(t, r);
        // K alone decides whether the line appears: an L/D entered without a K is not shown. The
        // two numbers are written side by side with a plus sign between them; they are not added
        // up.
        if (!r.K.empty()) {
            const double k = TagOneNumber(r.K);
            const double ld = TagOneNumber(r.LD);
            t.Line("K+L/D=" + FormatNum(k, 3, 9) + "+" + FormatNum(ld, 3, 9));
        }
    } else if (t.Results()) {
        t.ResultPressures(r);
        NozzleElevations(t, r);
    }
}

void Expand_Tag(int32_t target, int32_t i, const std::string& mode) {
    const ExpandRec& r = Rec(gExpand, i);
    Tag t(target, r, mode);
    if (t.Input()) {
        // A fixed text, as no entered value is read for this kind; the number behind it appears
        // only among the results.
        t.Line("K=Calc");
    } else if (t.Results()) {
        t.ResultPressures(r);
        t.Res(ViewdPperm, "dPperm=", r.DPPerm, kPres, UnitsPres);
        t.ElevPlain("Elev=", r.Elev);
    }
}

void Vessel_Tag(int32_t target, int32_t i, const std::string& mode) {
    const VesselRec& r = Rec(gVessel, i);
    Tag t(target, r, mode);
    if (t.Input()) {
        t.Case("P=", r.Pres, kPres, UnitsPres);
        // These are calculated fractions although they stand among the input lines, and they show
        // only when WSpec is set. The pattern keeps one to three decimals, so 0.5 stays 0.5 and
        // 0.125 is written in full.
        if (r.WSpec != 0) {
            t.Line("xv=" + FormatPattern(r.VF.Calc, "0.0##"));
            t.Line("xl=" + FormatPattern(r.LLF.Calc, "0.0##"));
            t.Line("xh=" + FormatPattern(r.HLF.Calc, "0.0##"));
        }
    } else if (t.Results()) {
        t.Res(ViewPres, "P=", r.Pres.Calc, kPres, UnitsPres);
        t.Elev("Elev=", r.Elev);
        // Pairs each layer's letter with a pointer to its record, so one loop writes all three
        // without copying them.
        const std::pair<const char*, const LevelRec*> layers[] = {
            {"L", &r.LevL}, {"M", &r.LevM}, {"H", &r.LevH}};
        for (const auto& [p, l] : layers) {
            // A layer shows only when it is there.
            if (ViewLevel == 0 || !(l->Level.Calc > 0)) continue;
            t.Line(std::string(p) + "Lev=" + Tag3(l->Level.Calc, kM, UnitsLen));
            t.Line(std::string(p) + "LevDen=" + Tag3(l->Den, kDen, UnitsDen));
        }
    }
}

void Tee_Tag(int32_t target, int32_t i, const std::string& mode) {
    const TeeRec& r = Rec(gTee, i);
    Tag t(target, r, mode);
    if (!t.Results()) return;  // a tee has no input lines
    // Ports count from 1 and entry 0 is passed over, so an array of four gives P1, P2 and P3. The
    // label is a temporary string that lasts until the call returns, which is long enough because
    // Res uses it at once.
    for (size_t j = 1; j < r.Pres.size(); ++j)
        t.Res(ViewPres, ("P" + IntText(static_cast<int64_t>(j)) + "=").c_str(), r.Pres[j], kPres,
              UnitsPres);
    // A second loop keeps all the pressures together above the drops, and takes its length from
    // its own array.
    for (size_t j = 1; j < r.DPPerm.size(); ++j)
        t.Res(ViewdPperm, ("dPperm" + IntText(static_cast<int64_t>(j)) + "=").c_str(), r.DPPerm[j],
              kPres, UnitsPres);
    t.ElevPlain("Elev=", r.Elev);
}

void Split_Tag(int32_t target, int32_t i, const std::string& mode) {
    const JuncRec& r = Rec(gJunc, i);
    Tag t(target, r, mode);
    // One pressure stands for the whole junction, so there are no separate lines for its ports.
    if (t.Input()) {
        t.Case("P=", r.Pres, kPres, UnitsPres);
    } else if (t.Results()) {
        t.Res(ViewPres, "P=", r.Pres.Calc, kPres, UnitsPres);
        // The junction's one elevation, as its nozzles hold it.
        t.ElevPlain("Elev=", JuncElev(r));
    }
}

}  // namespace nolv
