/*
 * A single running counter supplies the varying test values, as doubles, singles, integers, texts
 * and per-case texts. Overloads picked by record type draw from it, sharing helpers for heads,
 * ports, spec pairs and rating curves. Each draw advances the counter, so the values depend on the
 * seed and on the exact order of the calls; moving one assignment shifts what follows it. Line
 * indexes, flags and small counts are mostly literals, so that they stay valid when read back.
 */
#pragma once
// Builds a project whose records have every field the data file carries set to a distinct,
// non-default value, so a write/read round trip shows any field that is lost or swapped.

#include <string>

#include "model/check_rec.h"
#include "model/comp_rec.h"
#include "model/expand_rec.h"
#include "model/feed_rec.h"
#include "model/fo_rec.h"
#include "model/globals.h"
#include "model/hx_rec.h"
#include "model/junc_rec.h"
#include "model/kinds.h"
#include "model/misc_rec.h"
#include "model/pipe_rec.h"
#include "model/project.h"
#include "model/pump_rec.h"
#include "model/symbol_rec.h"
#include "model/tee_rec.h"
#include "model/valve_rec.h"
#include "model/vessel_rec.h"
#include "support/fill_project.h"

namespace nolv::test {

// Holds nothing but the counter, so one instance can fill many records in turn without restarting
// its values. Two instances with different seeds that fill the same records in the same order stay
// a fixed distance apart: seeds 4 and 5 give "t4001" and "t5001" at the first text, and differ by
// 1000 at each later step.
class Filler {
  public:
    explicit Filler(int seed) : n_(seed * 1000) {}

    // Doubles and singles that have no short exact decimal form.
    double D() { return ++n_ + 1.0 / 3.0; }
    // The counter becomes a float before the addition, so the sum is a single and must survive the
    // trip through text as one.
    float F() { return static_cast<float>(++n_) + 0.1f; }
    // For a counter that is not negative the result lies in 2 to 20001: never 0 or 1, and within a
    // signed 16-bit item.
    int32_t I() { return ++n_ % 20000 + 2; }
    std::string S() { return "t" + std::to_string(++n_); }
    // A per-case text with an empty middle entry.
    std::string C() {
        // One step serves both numbers. Counter 4001 gives 401 (4001 % 900) and 501 (4001 % 700),
        // hence "401.5;;501.25".
        ++n_;
        return std::to_string(n_ % 900) + ".5;;" + std::to_string(n_ % 700) + ".25";
    }
    // Takes two steps, so the typed text and the calculated number of a pair never come from the
    // same counter value.
    void Pair(SpecPair& p) {
        p.Input = C();
        p.Calc = D();
    }
    void Ikon(IkonRec& k) {
        k.Rot = 90;
        k.FlipX = -1;
        k.FlipY = -1;
        k.LblShow = 0;
        k.LblX = F();
        k.LblY = F();
    }
    // Every port field; the line is an index the project holds.
    void Port(PortRec& p, int32_t line) {
        p.X = F();
        p.Y = F();
        // Passed in rather than drawn from the counter, because a read clears line indexes that
        // the project does not hold. The callers here pass 0 to 2, so the project needs at least
        // two lines.
        p.Line = line;
        p.RelElev = D();
        p.RelPres = D();
        p.Pres = D();
        p.DPLevel = D();
        p.DPInlet = D();
        p.RNoz = D();
    }
    template <class R>
    void Head(R& r) {
        r.Number = S();
        // The embedded quotes and comma are the characters that also delimit items in the file, so
        // an error in quoting or splitting shows up in the name.
        r.Name = "Name \"" + S() + "\", with comma";
        r.Color = I() * 1000;
        Ikon(r.Ikon);
    }
    void Level(LevelRec& l) {
        Pair(l.Level);
        l.Den = D();
        l.DenSrc = S();
    }

    void Fill(PipeRec& r) {
        r.Number = S();
        r.Name = S();
        r.Bend = 3;
        for (auto& p : r.Pt) {
            p.X = F();
            p.Y = F();
        }
        r.Ikon.LblShow = 0;
        r.Ikon.LblX = F();
        r.Strm = S();
        // A locked line refuses imported values, so a test that imports into a filled line has to
        // set this back to 0 first.
        r.Lock = -1;
        r.TempIn = D();
        r.PresOut = D();
        r.LFAvg = D();
        Pair(r.Tot.Flow);
        r.FlowStep = D();
        r.Tot.DenElev = D();
        Pair(r.Geom.Q);
        Pair(r.Geom.Eps);
        r.Geom.Mat = S();
        r.Geom.Dia.Input = "4";
        r.Geom.Dia.Calc = "6";
        r.Geom.Sch = "40S";
        r.Geom.Len = D();
        r.Geom.Fit.FitName[2] = "Elbow";
        r.Geom.Fit.Count[2] = 3;
        r.Geom.Fit.K[2] = D();
        r.Liq.ViscOut = D();
        r.Vap.ZAvg = D();
        r.RegH2 = S();
        r.Eqn.Number = 2;
        r.Eqn.C3 = D();
        // The line break and quotes inside one item check that the reader does not end the record
        // line or the text early.
        r.Notes = "line one\r\nline \"two\"";
        r.Files[3] = S();
        r.XTot[2] = D();
    }
    void Fill(FeedRec& r) {
        Head(r);
        r.Type = S();
        r.Elev = D();
        Level(r.Level);
        Port(r.Noz, 1);
        Pair(r.Pin);
        Pair(r.Pout);
        Pair(r.DP);
        // Items of a braced list are evaluated left to right, so the counter values land in the
        // members in a fixed order.
        r.Eqn = {2, S(), 1, S(), 1, D(), D(), D()};
        r.Choke = -1;
        r.Notes = S();
    }
    template <class R>
    void TwoPort(R& r) {
        Head(r);
        Port(r.NozIn, 1);
        Port(r.NozOut, 2);
        // Compiled only for record types that have this member. The others skip it without taking
        // a counter step.
        if constexpr (requires { r.Elev; }) r.Elev = D();
        Pair(r.DP);
        Pair(r.Pin);
        Pair(r.Pout);
    }
    void Fill(ValveRec& r) {
        TwoPort(r);
        // Must name an existing line, since a reference line beyond the count is cleared to 0 on
        // reading.
        r.RefLine = 2;
        r.DPPerm = D();
        Pair(r.Psat);
        r.Pcrit = D();
        r.Thick = D();
        r.K = C();
        Pair(r.Cv);
        r.Dia = S();
        r.Type2 = S();
        r.Type = S();
        Pair(r.Open);
        r.OpenCv = D();
        r.XT = D();
        r.FL = D();
        r.Y = D();
        r.Fp2 = D();
        r.Choke = -1;
        Pair(r.Omega);
        r.Rs = D();
        r.Xc = D();
        r.Nds = D();
        r.MDen = S();
        r.Notes = S();
    }
    void Fill(CheckRec& r) {
        TwoPort(r);
        r.LD = D();
    }
    void Fill(FORec& r) {
        TwoPort(r);
        r.Type = S();
        Pair(r.DPF);
        Pair(r.Psat);
        r.Holes = 3;
        r.Thick = D();
        Pair(r.Bore);
        Pair(r.Beta);
        r.BetaO = D();
        Pair(r.CD);
        r.Y = D();
        r.Choke = -1;
        Pair(r.Omega);
        r.Rs = D();
        r.Rc = D();
        r.Nds = D();
        r.MDen = S();
        r.Notes = "orifice\r\nnotes";
    }
    template <class R>
    void RatedTwoPort(R& r) {
        TwoPort(r);
        r.K = C();
        r.DPElev = D();
        r.RatDP = C();
        r.RatFlow = D();
        r.RatDen = D();
        r.Notes = S();
    }
    void Fill(HXRec& r) {
        RatedTwoPort(r);
        r.Type = S();
        r.Side = S();
        Pair(r.Q);
    }
    void Fill(MiscRec& r) {
        RatedTwoPort(r);
        r.LD = C();
        r.VolBal = -1;
        r.MasBal = D();
    }
    void Fill(ExpandRec& r) {
        TwoPort(r);
        r.Type = -2;
        r.DPPerm = D();
        r.Choke = -1;
        r.K = D();
        r.Angle = D();
    }
    template <class R>
    void Curve(std::array<SpecPair, kCurvePts + 1>& c, R&) {
        // Starts at 1 and leaves element 0 as it was. Point 4 is blank, to check that a gap within
        // a curve keeps its place; it takes no counter step.
        for (size_t k = 1; k <= kCurvePts; ++k) c[k].Input = k == 4 ? std::string() : C();
    }
    template <class R>
    void Machine(R& r) {
        TwoPort(r);
        r.Type = S();
        r.Pow = D();
        r.HAct = D();
        r.CurRPM = D();
        r.ActRPM = D();
        r.CurDia = D();
        r.ActDia = D();
        r.CurNP = 7;
        Curve(r.CurQ, r);
        Curve(r.CurH, r);
        Curve(r.CurEff, r);
        r.Notes = S();
    }
    void Fill(PumpRec& r) {
        Machine(r);
        Pair(r.EffP);
        Pair(r.EffS);
        r.QAct = D();
        r.CurC1 = 1;
        Curve(r.CurNPSH, r);
        Pair(r.NPSHA);
        Pair(r.NPSHR);
        r.NPSHTank = 1;
        r.NPSHVes = 2;
        r.NPSHNoz = 3;
        r.VapCredit = D();
        r.Cont = D();
        r.Suction = 2;
        r.Speed = 100000;  // beyond 16 bits: the speeds are 32-bit items
        // Also too large for 16 bits, even unsigned.
        r.SSSpeed = 70000;
        r.DPZero = D();
        r.PSucMax = D();
        r.PShutOff = D();
        r.DPZMethod = S();
        r.DPZRatio = D();
        r.DPZMargin = D();
        r.PTopMax = D();
        r.LevelMax = D();
    }
    void Fill(CompRec& r) {
        Machine(r);
        Pair(r.PRat);
        Pair(r.QAct);
        Pair(r.EffC);
        Pair(r.EffS);
    }
    void Fill(JuncRec& r) {
        Head(r);
        Pair(r.Pres);
        for (size_t k = 1; k <= 4; ++k) {
            r.NozIn[k].X = F();
            r.NozIn[k].Y = F();
            r.NozIn[k].Line = static_cast<int32_t>(k % 3);
            r.NozIn[k].RelElev = D();
            r.NozOut[k].X = F();
            r.NozOut[k].Y = F();
            r.NozOut[k].Line = static_cast<int32_t>((k + 1) % 3);
            r.NozOut[k].RelElev = D();
        }
    }
    void Fill(TeeRec& r) {
        Head(r);
        for (size_t k = 1; k <= 3; ++k) {
            r.NozIn[k].X = F();
            r.NozIn[k].Y = F();
            r.NozIn[k].Line = static_cast<int32_t>(k % 3);
            r.NozOut[k].X = F();
            r.NozOut[k].Y = F();
            r.NozOut[k].Line = static_cast<int32_t>((k + 1) % 3);
            r.Pres[k] = D();
            r.DPPerm[k] = D();
        }
        r.Type = -3;
        r.Elev = D();
        Pair(r.KcM);
        Pair(r.KcB);
        r.Spac = D();
        // Three different nozzle numbers reveal a mix-up between the three connections.
        r.CNoz = 1, r.MNoz = 2, r.BNoz = 3;
        r.CLine = 1, r.MLine = 2, r.BLine = 1;
        // The comma operator runs left to right, so the draws keep their order.
        r.CDen = D(), r.MDen = D(), r.BDen = D();
        r.Notes = S();
    }
    void Fill(VesselRec& r) {
        Head(r);
        r.Type = S();
        Pair(r.Pres);
        r.WSpec = -1;
        Pair(r.VF);
        Pair(r.LLF);
        Pair(r.HLF);
        r.Elev = D();
        Level(r.LevL);
        Level(r.LevM);
        Level(r.LevH);
        r.NozN = 3;
        // Fills all four nozzle places on each side, whatever count NozN holds.
        for (size_t k = 1; k <= 4; ++k) {
            Port(r.NozIn[k], static_cast<int32_t>(k % 3));
            Port(r.NozOut[k], static_cast<int32_t>((k + 1) % 3));
        }
        r.Notes = "vessel\r\n\"notes\"";
    }
    void Fill(SymbolRec& r) {
        r.Type = S();
        r.Pt[0].X = F();
        r.Pt[0].Y = F();
        r.Pt[1].X = F();
        r.Pt[1].Y = F();
        r.Text = "symbol\r\n\"text\"";
        r.Color = I();
        r.StylL = 2;
        r.StylA = 3;
        r.Angl = {F(), F()};
        r.FSiz = F();
    }
    void Fill(KompRec& k) {
        // Lies in 9002 to 29001, which still fits a signed 16-bit item.
        k.Number = 9000 + I();
        k.Name = "Pseudo " + S();
        k.Formula = S();
        // Walks pointers to the members so that each takes its own step, in list order. A new
        // float member has to be added to this list to be given a value.
        for (float* f :
             {&k.MW,      &k.TFP,      &k.TBP,   &k.TC,    &k.PC,    &k.VC,      &k.ZC,     &k.Acc,
              &k.LDenStd, &k.LDen,     &k.TDen,  &k.DIPM,  &k.CpA,   &k.CpB,     &k.CpC,    &k.CpD,
              &k.CpE,     &k.ViscType, &k.ViscA, &k.ViscB, &k.ViscC, &k.ViscD,   &k.HVap,   &k.HFor,
              &k.AntA,    &k.AntB,     &k.AntC,  &k.AntD,  &k.AntE,  &k.AntTMin, &k.AntTMax})
            *f = F();
    }

  private:
    // Last value handed out; it is incremented before use, so seed 4 starts at 4000 and its first
    // draw uses 4001.
    int n_;
};

}  // namespace nolv::test
