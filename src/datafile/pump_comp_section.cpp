// The \PUMP and \COMP sections: pumps and compressors with their curves.
#include "datafile/keyword_table.h"
#include "datafile/sections.h"
#include "model/comp_rec.h"
#include "model/pump_rec.h"
#include "shared/run_log.h"

namespace nolv {

namespace {

using Curve = std::array<SpecPair, kCurvePts + 1>;

// A curve line: the input texts of points 1..10, always all ten, then the unit label.
template <class R>
Keyword<R> CurveLine(const char* name, Curve R::*curve, const char* label) {
    Keyword<R> kw{name, {}};
    for (size_t k = 1; k <= kCurvePts; ++k)
        kw.items.push_back({ItemKind::CaseText,
                            [curve, k](R& r) -> void* { return &(r.*curve)[k].Input; },
                            {},
                            {},
                            {}});
    kw.items.push_back(NV_LBL(label));
    return kw;
}

// Older curve form: the point count, five pairs of head and flow texts, two unit labels.
template <class R>
Keyword<R> OldCurve() {
    Keyword<R> kw{"HQ", {NV_I16(CurNP)}};
    for (size_t k = 1; k <= 5; ++k) {
        kw.items.push_back(
            {ItemKind::CaseText, [k](R& r) -> void* { return &r.CurH[k].Input; }, {}, {}, {}});
        kw.items.push_back(
            {ItemKind::CaseText, [k](R& r) -> void* { return &r.CurQ[k].Input; }, {}, {}, {}});
    }
    kw.items.push_back(NV_LBL(""));
    kw.items.push_back(NV_LBL(""));
    kw.readOnly = true;
    return kw;
}

// Older lines without a meaning any more: skipped without a message.
template <class R>
Keyword<R> Skipped(const char* name) {
    Keyword<R> kw{name, {}};
    kw.readOnly = true;
    kw.read = [](DataItemReader& in, R&, DataReadContext&) { in.RestOfLine(); };
    return kw;
}

const std::vector<Keyword<PumpRec>>& PumpTable() {
    using R = PumpRec;
    static const std::vector<Keyword<R>> table = [] {
        std::vector<Keyword<R>> t = TwoPortHead<R>();
        Append(t,
               {
                   {"TYPE", {NV_TXT(Type)}},
                   {"EFFP", {NV_LOCALE(EffP.Input), NV_F64(EffP.Calc)}},
                   {"EFFS", {NV_LOCALE(EffS.Input), NV_F64(EffS.Calc)}},
                   {"POW", {NV_F64(Pow), NV_LBL("kW")}},
                   {"HQACT", {NV_F64(HAct), NV_LBL("m"), NV_F64(QAct), NV_LBL("m3/h")}},
                   {"CURRPM", {NV_F64(CurRPM), NV_F64(ActRPM), NV_LBL("rpm")}},
                   {"CURDIA", {NV_F64(CurDia), NV_F64(ActDia), NV_LBL("m")}},
                   {"CURC1", {NV_I16(CurC1)}},
                   {"CURNP", {NV_I16(CurNP)}},
                   CurveLine<R>("CURQ", &R::CurQ, "m3/h"),
                   CurveLine<R>("CURH", &R::CurH, "m"),
                   CurveLine<R>("CUREFF", &R::CurEff, "fraction"),
                   CurveLine<R>("CURNPSH", &R::CurNPSH, "m"),
                   {"NPSHA13", {NV_CASE(NPSHA.Input), NV_F64(NPSHA.Calc), NV_LBL("m")}},
                   {"NPSHR13", {NV_CASE(NPSHR.Input), NV_F64(NPSHR.Calc), NV_LBL("m")}},
                   {"NPSHAF",
                    {NV_I16(NPSHTank), NV_I16(NPSHVes), NV_I16(NPSHNoz), NV_F64(VapCredit),
                     NV_LBL("kPag"), NV_F64(Cont), NV_LBL("m")}},
                   {"NPSHRE", {NV_I16(Suction), NV_I32(Speed), NV_LBL("rpm"), NV_I32(SSSpeed)}},
                   {"PZPRES", {NV_F64(DPZero), NV_F64(PSucMax), NV_F64(PShutOff), NV_LBL("kPag")}},
                   {"PZRAT", {NV_TXT(DPZMethod), NV_F64(DPZRatio), NV_F64(DPZMargin)}},
                   {"PZVES", {NV_F64(PTopMax), NV_LBL("kPag"), NV_F64(LevelMax), NV_LBL("m")}},
                   {"NOTES", {NV_TXT(Notes)}},
                   OldCurve<R>(),
                   // Older NPSH lines name the source feed and vessel by their number texts.
                   ReadOnly<R>("NPSHA",
                               {NV_TXT(NPSHA1), NV_TXT(NPSHA2), NV_I16(NPSHNoz), NV_F64(VapCredit),
                                NV_LBL(""), NV_F64(Cont), NV_F64(NPSHA.Calc), NV_LBL("")}),
                   ReadOnly<R>("NPSHAE", {NV_TXT(NPSHA1), NV_TXT(NPSHA2), NV_I16(NPSHNoz),
                                          NV_F64(VapCredit), NV_LBL(""), NV_F64(Cont), NV_LBL("")}),
                   ReadOnly<R>("NPSHR", {NV_I16(Suction), NV_I32(Speed), NV_I32(SSSpeed),
                                         NV_F64(NPSHR.Calc), NV_LBL("")}),
                   Skipped<R>("MISC1"),
               });
        return t;
    }();
    return table;
}

const std::vector<Keyword<CompRec>>& CompTable() {
    using R = CompRec;
    static const std::vector<Keyword<R>> table = [] {
        std::vector<Keyword<R>> t = TwoPortHead<R>();
        Append(t, {
                      {"PRAT", {NV_CASE(PRat.Input), NV_F64(PRat.Calc), NV_LBL("")}},
                      {"QACT", {NV_CASE(QAct.Input), NV_F64(QAct.Calc), NV_LBL("m3/h")}},
                      {"TYPE", {NV_TXT(Type)}},
                      {"EFFC", {NV_LOCALE(EffC.Input), NV_F64(EffC.Calc)}},
                      {"EFFS", {NV_LOCALE(EffS.Input), NV_F64(EffS.Calc)}},
                      {"POW", {NV_F64(Pow), NV_LBL("kW")}},
                      {"HQACT", {NV_F64(HAct), NV_LBL("m"), NV_F64(QAct.Calc), NV_LBL("m3/h")}},
                      {"CURRPM", {NV_F64(CurRPM), NV_F64(ActRPM), NV_LBL("rpm")}},
                      {"CURDIA", {NV_F64(CurDia), NV_F64(ActDia), NV_LBL("m")}},
                      {"CURNP", {NV_I16(CurNP)}},
                      // Points in the "." form like the pump's, so they read back in any locale.
                      CurveLine<R>("CURQ", &R::CurQ, "m3/h"),
                      CurveLine<R>("CURH", &R::CurH, "m"),
                      CurveLine<R>("CUREFF", &R::CurEff, "fraction"),
                      {"NOTES", {NV_TXT(Notes)}},
                      OldCurve<R>(),
                      Skipped<R>("MISC1"),
                  });
        return t;
    }();
    return table;
}

}  // namespace

DataSection PumpSection() {
    DataSection s = TableSection<PumpRec>("\\PUMP", Kind::Pump, gPump, &PumpTable);
    // The NPSH source indexes the feeds, the vessels and a vessel's outlet nozzles.
    s.check = [generic = s.check](DataReadContext& ctx) {
        generic(ctx);
        for (PumpRec& p : gPump) {
            bool bad = false;
            auto fix = [&bad](int32_t& v, int32_t hi) {
                if (v < 0 || v > hi) {
                    v = 0;
                    bad = true;
                }
            };
            fix(p.NPSHTank, nFeed);
            fix(p.NPSHVes, nVessel);
            fix(p.NPSHNoz, 4);
            if (bad)
                ReportReadFault(ctx, "\\PUMP " + p.Number +
                                         " : an NPSH source that does not exist was cleared.");
        }
    };
    return s;
}

DataSection CompSection() {
    return TableSection<CompRec>("\\COMP", Kind::Comp, gComp, &CompTable);
}

}  // namespace nolv
