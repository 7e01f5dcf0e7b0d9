// The \PIPE section: every line of the network, the template first.
#include <cmath>
#include <string>

#include "datafile/keyword_table.h"
#include "datafile/sections.h"
#include "model/globals.h"
#include "model/input_domain.h"
#include "model/pipe_rec.h"
#include "shared/run_log.h"

namespace nolv {

namespace {

using R = PipeRec;

// Composition line k (0..2) of one of the five arrays: elements 10k+1 .. 10k+10. A fraction
// is a number: a word in its place refuses the line, as a word for not-a-number does.
Keyword<R> CompLine(const char* name, std::array<double, kMaxComp + 1> R::*arr, int k) {
    Keyword<R> kw;
    kw.name = name;
    kw.read = [arr, k](DataItemReader& in, R& r, DataReadContext&) {
        for (int i = 1; i <= 10; ++i)
            (r.*arr)[static_cast<size_t>(10 * k + i)] = in.Float64NoWord();
    };
    kw.write = [arr, k](DataLineWriter& w, const R& r) {
        for (int i = 1; i <= 10; ++i) w.Float64((r.*arr)[static_cast<size_t>(10 * k + i)]);
    };
    // A group is written only when the component list reaches it.
    kw.writeIf = [k](const R&) { return gKompNo[static_cast<size_t>(10 * k + 1)] != 0; };
    return kw;
}

// How far the last pass of the solved case moved the line's flow, kept with the flows it
// belongs to: a balance on the saved project allows the closures of its items no more than
// that. Written only where a pass moved the flow, so a project no run solved holds none. A
// step is a number: a word in its place refuses the line, naming it, as a step below 0 is
// refused (it is no step of 0, which a balance would take for one no solve kept).
Keyword<R> FlowStepKeyword() {
    Keyword<R> kw{"FSTEP", {NV_F64(FlowStep), NV_LBL("t/h")}};
    kw.writeIf = [](const R& r) { return r.FlowStep != 0; };
    kw.read = [items = kw.items](DataItemReader& in, R& r, DataReadContext& ctx) {
        size_t k = 0;
        try {
            r.FlowStep = in.Float64NoWord();
            ReadItem(in, items[++k], r, ctx);
        } catch (DataShortLine& e) {
            NoteLackedItems(e, items, k);
            throw;
        }
    };
    return kw;
}

Keyword<R> FitRow(int n) {
    Keyword<R> kw;
    kw.name = "FIT" + std::to_string(n);
    const size_t i = static_cast<size_t>(n);
    kw.read = [i](DataItemReader& in, R& r, DataReadContext&) {
        PipeFitRec& f = r.Geom.Fit;
        std::string room;
        const std::string_view name = in.TextView(room);
        // The rows' names are nearly always those of the template the line was copied from.
        if (!FixedHolds(f.FitName[i], name)) f.FitName[i] = name;
        f.Count[i] = in.Int16();
        f.LD[i] = in.Float64();
        f.K[i] = in.Float64();
        f.K1[i] = in.Float64();
        f.Kinf[i] = in.Float64();
        f.Fit5[i] = in.Float64();
    };
    kw.write = [i](DataLineWriter& w, const R& r) {
        const PipeFitRec& f = r.Geom.Fit;
        const std::string_view name = f.FitName[i].str();
        w.Text(name.substr(0, name.find_last_not_of(' ') + 1));
        w.Int(f.Count[i]).Float64(f.LD[i]).Float64(f.K[i]).Float64(f.K1[i]);
        w.Float64(f.Kinf[i]).Float64(f.Fit5[i]);
    };
    return kw;
}

// Older fittings rows: five groups of name, count, L/D and K.
Keyword<R> OldFitRows(const char* name, int first) {
    Keyword<R> kw;
    kw.name = name;
    kw.readOnly = true;
    kw.read = [first](DataItemReader& in, R& r, DataReadContext&) {
        PipeFitRec& f = r.Geom.Fit;
        for (int n = first; n < first + 5; ++n) {
            const size_t i = static_cast<size_t>(n);
            f.FitName[i] = in.Text();
            f.Count[i] = in.Int16();
            f.LD[i] = in.Float64();
            f.K[i] = in.Float64();
        }
    };
    return kw;
}

std::vector<Keyword<R>> MakeTable() {
    std::vector<Keyword<R>> t = {
        {"NAME", {NV_TXT(Number), NV_TXT(Name)}},
        {"BEND", {NV_I16(Bend)}},
    };
    {
        Keyword<R> xy{"XY", {NV_ZERO(Box1.X), NV_ZERO(Box1.Y)}};
        for (size_t p = 0; p <= kPipeMaxPt; ++p) {
            xy.items.push_back(
                {ItemKind::Float32, [p](R& r) -> void* { return &r.Pt[p].X; }, {}, {}, {}});
            xy.items.push_back(
                {ItemKind::Float32, [p](R& r) -> void* { return &r.Pt[p].Y; }, {}, {}, {}});
        }
        xy.items.push_back(NV_ZERO(Box2.X));
        xy.items.push_back(NV_ZERO(Box2.Y));
        t.push_back(std::move(xy));
    }
    std::vector<Keyword<R>> rest = {
        {"LBL", {NV_I16(Ikon.LblShow), NV_F32(Ikon.LblX), NV_F32(Ikon.LblY)}},
        {"COLOR", {NV_I32(Color)}},
        {"STRM", {NV_TXT(Strm)}},
        {"LOCK", {NV_I16(Lock)}},
        {"TEMP", {NV_F64(TempIn), NV_F64(TempOut), NV_F64(TempAvg), NV_LBL("C")}},
        {"PRES", {NV_F64(PresIn), NV_F64(PresOut), NV_F64(PresAvg), NV_LBL("kPag")}},
        {"LF", {NV_F64(LFIn), NV_F64(LFOut), NV_F64(LFAvg)}},
        {"H", {NV_F64(HIn), NV_F64(HOut), NV_LBL("kJ/kg")}},
        {"HAMB", {NV_F64(HAmb), NV_LBL("kJ/kg")}},
        {"S", {NV_F64(SIn), NV_F64(SOut), NV_LBL("kJ/kg/K")}},
        {"FT", {NV_I16(FTIn), NV_I16(FTOut)}},
        {"Q", {NV_CASE(Geom.Q.Input), NV_F64(Geom.Q.Calc), NV_LBL("kJ/h")}},
        {"UI", {NV_CASE(Geom.UI.Input), NV_F64(Geom.UI.Calc), NV_LBL("W/m2/K")}},
        {"TAMB", {NV_F64(Geom.TAmb), NV_LBL("C")}},
        {"DAMB", {NV_F64(Geom.DAmb), NV_LBL("kg/m3")}},
        {"TSUR", {NV_F64(Geom.TSur), NV_LBL("C")}},
        {"QFAC", {NV_F64(Geom.QFac)}},
        {"QNTU", {NV_F64(Geom.QNTU)}},
        {"QAIR", {NV_LBL("AirL"), NV_F64(Geom.QAir), NV_LBL("m/s")}},
        {"QPIP", {NV_F64(Geom.QPip1), NV_F64(Geom.QPipK), NV_LBL("W/m/K")}},
        {"QINS", {NV_F64(Geom.QInsT), NV_LBL("m"), NV_F64(Geom.QInsK), NV_LBL("W/m/K")}},
    };
    for (auto& k : rest) t.push_back(std::move(k));
    const std::pair<const char*, std::array<double, kMaxComp + 1> R::*> comps[] = {
        {"COMP", &R::XTot},
        {"COMPIY", &R::YIn},
        {"COMPIX", &R::XIn},
        {"COMPOY", &R::YOut},
        {"COMPOX", &R::XOut}};
    for (auto& [stem, arr] : comps)
        for (int k = 0; k < 3; ++k) {
            Keyword<R> kw = CompLine("", arr, k);
            kw.name = std::string(stem) + std::to_string(k);
            t.push_back(std::move(kw));
        }
    // Components 31 to 50 (files made with a longer component list): a stream holds none of
    // them, so their fractions are dropped, and the read says so (a fault of the read, which
    // the project then holds: it is not what its file says).
    for (auto& [stem, arr] : comps)
        for (int k = 3; k <= 4; ++k) {
            Keyword<R> kw;
            kw.name = std::string(stem) + std::to_string(k);
            kw.readOnly = true;
            kw.read = [name = kw.name](DataItemReader& in, R& r, DataReadContext& ctx) {
                bool given = false;
                for (int i = 1; i <= 10; ++i) given |= in.Float64() != 0;
                if (!given) return;
                if (ctx.compBeyondLines++ == 0)
                    ctx.compBeyondFirst = "Line = " + std::to_string(ctx.lineNo) +
                                          " ignored : \\PIPE " + r.Number + " " + name;
            };
            t.push_back(std::move(kw));
        }
    std::vector<Keyword<R>> more = {
        {"REFLINE", {NV_I16(RefLine)}},
        {"OUTIN", {NV_I16(OutIn)}},
        {"LVFLOW", {NV_F64(Liq.Flow), NV_F64(Vap.Flow), NV_LBL("t/h")}},
        {"LIQDEN", {NV_F64(Liq.DenIn), NV_F64(Liq.DenOut), NV_F64(Liq.DenAvg), NV_LBL("kg/m3")}},
        {"LIQVISC", {NV_F64(Liq.ViscIn), NV_F64(Liq.ViscOut), NV_F64(Liq.ViscAvg), NV_LBL("cP")}},
        {"LIQSUR", {NV_F64(Liq.SurIn), NV_F64(Liq.SurOut), NV_F64(Liq.SurAvg), NV_LBL("dyne/cm")}},
        {"LIQCON", {NV_F64(Liq.ConIn), NV_F64(Liq.ConOut), NV_F64(Liq.ConAvg), NV_LBL("W/m/K")}},
        {"LIQCP", {NV_F64(Liq.CpIn), NV_F64(Liq.CpOut), NV_F64(Liq.CpAvg), NV_LBL("kJ/kg/K")}},
        {"LIQMW", {NV_F64(Liq.MWIn), NV_F64(Liq.MWOut), NV_F64(Liq.MWAvg)}},
        {"VAPDEN", {NV_F64(Vap.DenIn), NV_F64(Vap.DenOut), NV_F64(Vap.DenAvg), NV_LBL("kg/m3")}},
        {"VAPVISC", {NV_F64(Vap.ViscIn), NV_F64(Vap.ViscOut), NV_F64(Vap.ViscAvg), NV_LBL("cP")}},
        {"VAPMW", {NV_F64(Vap.MWIn), NV_F64(Vap.MWOut), NV_F64(Vap.MWAvg)}},
        {"VAPZ", {NV_F64(Vap.ZIn), NV_F64(Vap.ZOut), NV_F64(Vap.ZAvg)}},
        {"VAPK", {NV_F64(Vap.KIn), NV_F64(Vap.KOut), NV_F64(Vap.KAvg)}},
        {"VAPCON", {NV_F64(Vap.ConIn), NV_F64(Vap.ConOut), NV_F64(Vap.ConAvg), NV_LBL("W/m/K")}},
        {"VAPCP", {NV_F64(Vap.CpIn), NV_F64(Vap.CpOut), NV_F64(Vap.CpAvg), NV_LBL("kJ/kg/K")}},
        {"TFLOW", {NV_CASE(Tot.Flow.Input), NV_F64(Tot.Flow.Calc), NV_LBL("t/h")}},
        FlowStepKeyword(),
        {"TPROP",
         {NV_F64(Tot.DenIn), NV_F64(Tot.DenOut), NV_F64(Tot.DenAvg), NV_F64(Tot.DenElev),
          NV_LBL("kg/m3"), NV_F64(Tot.Visc), NV_LBL("cP")}},
        {"TOTCON", {NV_LBL(""), NV_LBL(""), NV_F64(Tot.Con), NV_LBL("W/m/K")}},
        {"TOTCP", {NV_LBL(""), NV_LBL(""), NV_F64(Tot.Cp), NV_LBL("kJ/kg/K")}},
        {"TOTMW", {NV_F64(Tot.MW)}},
        {"PSAT", {NV_CASE(Psat.Input), NV_F64(Psat.Calc), NV_LBL("kPag")}},
        {"OMEGA", {NV_CASE(Omega.Input), NV_F64(Omega.Calc)}},
        {"RS", {NV_F64(Rs)}},
        {"YW", {NV_F64(Yw)}},
        {"MAT", {NV_TXT(Geom.Mat)}},
        {"DIA", {NV_TXT(Geom.Dia.Input), NV_TXT(Geom.Dia.Calc), NV_LBL("inch")}},
        {"ID", {NV_CASE(Geom.ID.Input), NV_F64(Geom.ID.Calc), NV_LBL("m")}},
        {"IDH", {NV_CASE(Geom.IDH.Input), NV_F64(Geom.IDH.Calc), NV_LBL("m")}},
        {"ODF", {NV_LBL(""), NV_F64(Geom.ODF), NV_LBL("m")}},
        {"SCH", {NV_TXT(Geom.Sch)}},
        {"LEN", {NV_F64(Geom.Len), NV_LBL("m")}},
        {"EQLEN", {NV_F64(Geom.EqLen), NV_LBL("m")}},
        {"FITK", {NV_F64(Geom.Fit.FitK)}},
        {"FITLD", {NV_F64(Geom.Fit.FitLD)}},
    };
    for (auto& k : more) t.push_back(std::move(k));
    for (int n = 1; n <= kFitRows; ++n) t.push_back(FitRow(n));
    std::vector<Keyword<R>> tail = {
        {"SELEV", {NV_F64(SElev), NV_LBL("m")}},
        {"DPELEV", {NV_F64(DPElev), NV_LBL("kPag")}},
        {"DPFRIC", {NV_F64(DPFric), NV_LBL("kPag")}},
        {"DPACCEL", {NV_F64(DPAccel), NV_LBL("kPag")}},
        {"ELEV", {NV_F64(ElevIn), NV_F64(ElevOut), NV_LBL("m")}},
        {"FAC", {NV_F64(Geom.Fac)}},
        {"EPS", {NV_CASE(Geom.Eps.Input), NV_F64(Geom.Eps.Calc), NV_LBL("m")}},
        {"F", {NV_F64(Geom.F), NV_F64(Geom.FT)}},
        {"RE", {NV_F64(Re)}},
        {"SIZ",
         {NV_TXT(SizOpt), NV_F64(SizDPL), NV_LBL("kPa/100m"), NV_F64(SizVelMax), NV_F64(SizVelMin),
          NV_F64(SizVCMax), NV_F64(SizVCMin), NV_LBL("m/s")}},
        {"DPL", {NV_F64(DPL), NV_LBL("kPa/100m")}},
        {"VEL", {NV_F64(VelIn), NV_F64(VelOut), NV_F64(VelAvg), NV_F64(VelSonic), NV_LBL("m/s")}},
        {"HUP", {NV_F64(Tot.Hup)}},
        {"REG", {NV_TXT(RegH1), NV_TXT(RegV1), NV_TXT(RegD)}},
        {"REGA", {NV_TXT(RegH2), NV_TXT(RegV2), NV_LBL("-")}},
        {"MTP", {NV_TXT(MTP)}},
        {"DUK", {NV_F64(Geom.DukF), NV_F64(Geom.DukDen), NV_LBL("Ratio")}},
        {"LM",
         {NV_F64(Liq.LMRe), NV_F64(Liq.LMF), NV_F64(Liq.LMPsi), NV_F64(Vap.LMRe), NV_F64(Vap.LMF),
          NV_F64(Vap.LMPsi2), NV_F64(Geom.LMX)}},
        {"EQN",
         {NV_I16(Eqn.Number), NV_TXT(Eqn.EquipW), NV_I16(Eqn.Eqn3), NV_TXT(Eqn.EquipP),
          NV_I16(Eqn.PLoc), NV_F64(Eqn.C1), NV_F64(Eqn.C2), NV_F64(Eqn.C3)}},
        {"NOTES", {NV_TXT(Notes)}},
    };
    for (auto& k : tail) t.push_back(std::move(k));
    {
        Keyword<R> files{"FILES", {}};
        for (size_t i = 0; i < 10; ++i)
            files.items.push_back(
                {ItemKind::Text, [i](R& r) -> void* { return &r.Files[i]; }, {}, {}, {}});
        t.push_back(std::move(files));
    }
    // Older keywords, read only.
    // The older U text is stored exactly as written, whatever the file's locale; an entry that
    // holds no number a case may take is refused as in any per-case text.
    Keyword<R> u{"U", {}};
    u.readOnly = true;
    u.read = [](DataItemReader& in, R& r, DataReadContext& ctx) {
        std::string text = in.Text();
        in.Text();
        CaseEntryFault refused;
        if (!CaseTextFromFileForm(text, false, refused)) {
            if (ctx.refused) ctx.refused(text, refused);
            if (ctx.import) return;
        }
        r.Geom.UI.Input = std::move(text);
    };
    t.push_back(std::move(u));
    Keyword<R> e{"E", {NV_CASE(Geom.Eps.Input), NV_LBL("")}};
    e.readOnly = true;
    t.push_back(std::move(e));
    Keyword<R> lprop;
    lprop.name = "LPROP";
    lprop.readOnly = true;
    lprop.read = [](DataItemReader& in, R& r, DataReadContext&) {
        r.Liq.DenAvg = in.Float64();
        in.Text();
        r.Liq.ViscAvg = in.Float64();
        in.Text();
        in.Text();
        in.Text();
        r.Liq.DenIn = r.Liq.DenOut = r.Liq.DenAvg;
        r.Liq.ViscIn = r.Liq.ViscOut = r.Liq.ViscAvg;
    };
    t.push_back(std::move(lprop));
    Keyword<R> vprop;
    vprop.name = "VPROP";
    vprop.readOnly = true;
    vprop.read = [](DataItemReader& in, R& r, DataReadContext&) {
        r.Vap.DenAvg = in.Float64();
        in.Text();
        r.Vap.ViscAvg = in.Float64();
        in.Text();
        r.Vap.MWAvg = in.Float64();
        r.Vap.ZAvg = in.Float64();
        r.Vap.KAvg = in.Float64();
        r.Vap.ViscIn = r.Vap.ViscOut = r.Vap.ViscAvg;
        r.Vap.MWIn = r.Vap.MWOut = r.Vap.MWAvg;
        r.Vap.ZIn = r.Vap.ZOut = r.Vap.ZAvg;
        r.Vap.KIn = r.Vap.KOut = r.Vap.KAvg;
    };
    t.push_back(std::move(vprop));
    t.push_back(OldFitRows("FITA", 1));
    t.push_back(OldFitRows("FITB", 6));
    Keyword<R> fito;
    fito.name = "FITO";
    fito.readOnly = true;
    fito.read = [](DataItemReader& in, R& r, DataReadContext&) {
        in.Text();
        r.Geom.Fit.LD[kFitRows] = in.Float64();
        r.Geom.Fit.K[kFitRows] = in.Float64();
    };
    t.push_back(std::move(fito));
    return t;
}

const std::vector<Keyword<R>>& Table() {
    static const std::vector<Keyword<R>> table = MakeTable();
    return table;
}

}  // namespace

DataSection PipeSection() {
    DataSection s = RecordSection<PipeRec>(
        "\\PIPE", Kind::Pipe, gPipe,
        [&t = Table()](DataItemReader& in, const std::string& key, PipeRec& r,
                       DataReadContext& ctx) { return ReadKeyword(t, in, key, r, ctx); },
        [](DataLineWriter& w, const std::string& word, int32_t i, const PipeRec& r) {
            WriteKeywords(Table(), w, word, i, r);
        });
    // One message per line, whatever of its indexes had to be cleared.
    s.check = [](DataReadContext& ctx) {
        for (int32_t i = 0; i <= nPipe; ++i) {
            PipeRec& p = gPipe[static_cast<size_t>(i)];
            bool bad = false;
            if (p.RefLine < 0 || p.RefLine > nPipe) {
                p.RefLine = 0;
                bad = true;
            }
            if (p.Bend < 0 || p.Bend > kPipeMaxPt) {
                p.Bend = p.Bend < 0 ? 0 : kPipeMaxPt;
                bad = true;
            }
            if (p.FTIn < 0 || p.FTIn > 5 || p.FTOut < 0 || p.FTOut > 5) {
                if (p.FTIn < 0 || p.FTIn > 5) p.FTIn = 0;
                if (p.FTOut < 0 || p.FTOut > 5) p.FTOut = 0;
                bad = true;
            }
            if (bad)
                ReportReadFault(ctx,
                                "\\PIPE " + p.Number +
                                    " : an invalid reference line, point count or flash type in "
                                    "the file was cleared.");
            // A pass's step is the size of a change of flow: never below 0, always a number.
            // One that is not is taken as none kept, which is all it is read for: a hydraulic
            // pass sets its own, and a balance alone allows a line of a solved project without
            // one what the convergence test admits (HWB_SimStart).
            if (!(p.FlowStep >= 0 && p.FlowStep < HUGE_VAL)) {
                ReportReadWarning(ctx, "\\PIPE " + p.Number + " : its last flow step (FSTEP " +
                                           BreachValueText(p.FlowStep) +
                                           " t/h) is outside its domain, 0 t/h or above: "
                                           "taken as none kept (0 t/h).");
                p.FlowStep = 0;
            }
        }
    };
    return s;
}

}  // namespace nolv
