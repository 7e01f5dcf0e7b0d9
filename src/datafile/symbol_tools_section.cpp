// The \SYMBOL section (drawing symbols) and the \TOOLS section (the calculators' last inputs
// and results).
#include "datafile/keyword_table.h"
#include "datafile/sections.h"
#include "model/fo_rec.h"
#include "model/globals.h"
#include "model/pipe_rec.h"
#include "model/symbol_rec.h"
#include "model/valve_rec.h"
#include "platform/item_text.h"
#include "platform/number_text.h"

namespace nolv {

namespace {

const std::vector<Keyword<SymbolRec>>& SymbolTable() {
    using R = SymbolRec;
    static const std::vector<Keyword<R>> t = {
        {"TYPE", {NV_TXT(Type)}},
        {"XY", {NV_F32(Pt[0].X), NV_F32(Pt[0].Y), NV_F32(Pt[1].X), NV_F32(Pt[1].Y)}},
        {"TEXT", {NV_TXT(Text)}},
        {"COLOR", {NV_I32(Color)}},
        {"STYLL", {NV_I16(StylL)}},
        {"STYLA", {NV_I16(StylA)}},
        {"ANGL", {NV_F32(Angl[0]), NV_F32(Angl[1])}},
        {"FSIZ", {NV_F32(FSiz)}},
    };
    return t;
}

// The section has no records: its items are bound to the three scratch records. The valve
// calculator's critical pressure is read as text first: an empty one is none typed.
struct ToolsRec {
    std::string pcrit;
};

#define NV_T(KIND, EXPR)                                                                 \
    KwItem<R> {                                                                          \
        ItemKind::KIND, [](R&) -> void* { return NV_FIELD_PTR(KIND, EXPR); }, {}, {}, {} \
    }

const std::vector<Keyword<ToolsRec>>& ToolsTable() {
    using R = ToolsRec;
    static const std::vector<Keyword<R>> table = [] {
        std::vector<Keyword<R>> t = {
            {"PIPEI",
             {NV_T(Text, gToolPipe.Number), NV_T(Text, gToolPipe.Name),
              NV_T(Float64, gToolPipe.Tot.Flow.Calc), NV_LBL("t/h"), NV_T(Float64, gToolPipe.LFAvg),
              NV_T(Float64, gToolPipe.Vap.DenAvg), NV_LBL("kg/m3"),
              NV_T(Float64, gToolPipe.Vap.ViscAvg), NV_LBL("cP"),
              NV_T(Float64, gToolPipe.Liq.DenAvg), NV_LBL("kg/m3"),
              NV_T(Float64, gToolPipe.Liq.ViscAvg), NV_LBL("cP"),
              NV_T(Text, gToolPipe.Geom.Dia.Calc), NV_LBL("in"), NV_T(Text, gToolPipe.Geom.Sch),
              NV_T(Float64, gToolPipe.Geom.Eps.Calc), NV_LBL("m")}},
            {"PIPEOA",
             {NV_T(Float64, gToolPipe.Geom.ID.Calc), NV_LBL("m"), NV_T(Float64, gToolPipe.VelAvg),
              NV_LBL("m/s"), NV_T(Float64, gToolPipe.DPL), NV_T(Float64, gToolPipe.SizDPL),
              NV_T(Float64, gToolPipe.SizVelMax), NV_T(Float64, gToolPipe.SizVelMin),
              NV_T(Float64, gToolPipe.SizVCMax), NV_T(Float64, gToolPipe.SizVCMin),
              NV_T(Float64, gToolPipe.DPElev), NV_LBL("kPa/100m"), NV_T(Text, gToolPipe.RegH1),
              NV_T(Text, gToolPipe.RegV1)}},
            {"PIPEOB", {NV_T(Text, gToolPipe.RegH2), NV_T(Text, gToolPipe.RegV2)}},
            {"VALVEI",
             {NV_T(Text, gToolValve.Number), NV_T(Text, gToolValve.Name),
              NV_T(Float64, gToolValve.W), NV_LBL("t/h"), NV_T(Float64, gToolValve.LF),
              NV_T(Float64, gToolValve.VapDen), NV_LBL("kg/m3"), NV_T(Float64, gToolValve.VapVisc),
              NV_LBL("cP"), NV_T(Float64, gToolValve.VapK), NV_T(Float64, gToolValve.LiqDen),
              NV_LBL("kg/m3"), NV_T(Float64, gToolValve.LiqVisc), NV_LBL("cP"),
              NV_T(Float64, gToolValve.P1), NV_T(Float64, gToolValve.DP.Calc), NV_LBL("kPag"),
              NV_T(Float64, gToolValve.XT)}},
            {"VALVEO", {NV_T(Float64, gToolValve.Cv.Calc), NV_T(Float64, gToolValve.Y)}},
            // The liquid choked method's inputs (FL, vapour and critical pressure) and whether
            // the flow was choked.
            {"VALVEF",
             {NV_T(Float64, gToolValve.FL), NV_T(Text, gToolValve.Psat.Input),
              KwItem<R>{ItemKind::Text, [](R& r) -> void* { return &r.pcrit; }, {}, {}, {}},
              NV_LBL("kPag"), NV_T(Int16, gToolValve.Choke)}},
            {"FOI",
             {NV_T(Text, gToolFO.Number),
              NV_T(Text, gToolFO.Name),
              NV_T(Float64, gToolFO.W),
              NV_LBL("t/h"),
              NV_T(Float64, gToolFO.LF),
              NV_T(Float64, gToolFO.VapDen),
              NV_LBL("kg/m3"),
              NV_T(Float64, gToolFO.VapVisc),
              NV_LBL("cP"),
              NV_T(Float64, gToolFO.VapK),
              NV_T(Float64, gToolFO.LiqDen),
              NV_LBL("kg/m3"),
              NV_T(Float64, gToolFO.LiqVisc),
              NV_LBL("cP"),
              NV_T(Float64, gToolFO.P1),
              NV_T(Float64, gToolFO.DP.Calc),
              NV_LBL("kPag"),
              NV_T(Float64, gToolFO.ID1),
              NV_T(Float64, gToolFO.Thick),
              NV_LBL("m"),
              NV_T(Text, gToolFO.Type),
              NV_T(Int16, gToolFO.Holes)}},
            {"FOO",
             {NV_T(Float64, gToolFO.Beta.Calc), NV_T(Float64, gToolFO.Bore.Calc), NV_LBL("m"),
              NV_T(Float64, gToolFO.CD.Calc), NV_T(Float64, gToolFO.Y), NV_T(Int16, gToolFO.Choke),
              NV_T(Float64, gToolFO.DPF.Calc), NV_LBL("kPag")}},
            // Older results line: without the static head.
            ReadOnly<R>(
                "PIPEO",
                {NV_T(Float64, gToolPipe.Geom.ID.Calc), NV_LBL(""), NV_T(Float64, gToolPipe.VelAvg),
                 NV_LBL(""), NV_T(Float64, gToolPipe.DPL), NV_T(Float64, gToolPipe.SizDPL),
                 NV_T(Float64, gToolPipe.SizVelMax), NV_T(Float64, gToolPipe.SizVelMin),
                 NV_T(Float64, gToolPipe.SizVCMax), NV_T(Float64, gToolPipe.SizVCMin), NV_LBL(""),
                 NV_T(Text, gToolPipe.RegH1), NV_T(Text, gToolPipe.RegV1)}),
        };
        // The pipe calculator's inputs start from the current line template.
        Keyword<R>& pipei = t[0];
        pipei.read = [items = pipei.items](DataItemReader& in, R& r, DataReadContext& ctx) {
            gToolPipe = gPipe.at(0);
            ReadItems(in, items, r, ctx);
        };
        // None typed is written as the empty text, the box's own form (a file of an earlier
        // version holds the default, 5000, which means the same).
        for (Keyword<R>& kw : t) {
            if (kw.name != "VALVEF") continue;
            kw.read = [items = kw.items](DataItemReader& in, R& r, DataReadContext& ctx) {
                ReadItems(in, items, r, ctx);
                double v = 0;
                if (const NumberFault f = ReadFileNumber(r.pcrit, v); f != NumberFault::None)
                    throw DataNumberFault(f, r.pcrit);
                // An earlier version wrote none typed as the default itself.
                const bool none = TrimBlanks(r.pcrit).empty() ||
                                  (ctx.version100 < 360 && v == kValvePcritDefault);
                gToolValve.Pcrit = none ? kValvePcritNone : v;
            };
            kw.write = [](DataLineWriter& w, const R&) {
                w.Float64(gToolValve.FL).Text(gToolValve.Psat.Input);
                if (ValvePcritTyped(gToolValve))
                    w.Float64(gToolValve.Pcrit);
                else
                    w.Text("");
                w.Text("kPag").Int(gToolValve.Choke);
            };
        }
        return t;
    }();
    return table;
}

#undef NV_T

}  // namespace

DataSection SymbolSection() {
    return TableSection<SymbolRec>("\\SYMBOL", Kind::Symbol, gSymbol, &SymbolTable);
}

DataSection ToolsSection() {
    DataSection s;
    s.word = "\\TOOLS";
    s.index = DataSection::Index::None;
    s.read = [](DataItemReader& in, const std::string& key, int32_t, DataReadContext& ctx) {
        ToolsRec r;
        return ReadKeyword(ToolsTable(), in, key, r, ctx);
    };
    s.write = [](DataLineWriter& w) { WriteKeywords(ToolsTable(), w, "\\TOOLS", 0, ToolsRec{}); };
    return s;
}

}  // namespace nolv
