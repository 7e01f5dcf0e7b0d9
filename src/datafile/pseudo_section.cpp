// The \PSEUDO section: the project's pseudo-components, each property as typed and as
// estimated.
#include "datafile/keyword_table.h"
#include "datafile/sections.h"
#include "model/globals.h"
#include "platform/rt_error.h"

namespace nolv {

namespace {

using R = PseudoRec;

// Names and formulas: stored left-aligned in their fixed fields, written without the blanks.
#define NV_PFIXED(FIELD)                                                               \
    KwItem<R> {                                                                        \
        ItemKind::Fixed, nullptr, {}, [](R& r, const std::string& v) { r.FIELD = v; }, \
            [](const R& r) { return r.FIELD.Trimmed(); }                               \
    }
// One property as an input/calculated pair.
#define NV_PAIR(F) NV_F32(Input.F), NV_F32(Calc.F)

std::vector<Keyword<R>> MakeTable() {
    return {
        {"NAME",
         {NV_I32(Input.Number), NV_I32(Calc.Number), NV_PFIXED(Input.Name), NV_PFIXED(Calc.Name)}},
        {"FOR", {NV_PFIXED(Input.Formula), NV_PFIXED(Calc.Formula)}},
        {"MW", {NV_PAIR(MW)}},
        {"TFP", {NV_PAIR(TFP), NV_LBL("K")}},
        {"TBP", {NV_PAIR(TBP), NV_LBL("K")}},
        {"TC", {NV_PAIR(TC), NV_LBL("K")}},
        {"PC", {NV_PAIR(PC), NV_LBL("kPaa")}},
        {"VC", {NV_PAIR(VC), NV_LBL("m3/kmol")}},
        {"ZC", {NV_PAIR(ZC)}},
        {"ACC", {NV_PAIR(Acc)}},
        {"DENS", {NV_PAIR(LDenStd), NV_LBL("kg/m3")}},
        {"DENT", {NV_PAIR(LDen), NV_LBL("kg/m3"), NV_PAIR(TDen), NV_LBL("K")}},
        {"DIPM", {NV_PAIR(DIPM)}},
        {"CP",
         {NV_PAIR(CpA), NV_PAIR(CpB), NV_PAIR(CpC), NV_PAIR(CpD), NV_PAIR(CpE),
          NV_LBL("kJ/kmol/K")}},
        {"VISC",
         {NV_PAIR(ViscType), NV_PAIR(ViscA), NV_PAIR(ViscB), NV_PAIR(ViscC), NV_PAIR(ViscD),
          NV_LBL("cP_K")}},
        {"HVAP", {NV_PAIR(HVap)}},
        {"HFOR", {NV_PAIR(HFor)}},
        {"ANT",
         {NV_PAIR(AntA), NV_PAIR(AntB), NV_PAIR(AntC), NV_PAIR(AntD), NV_PAIR(AntE), NV_LBL("kPaa"),
          NV_PAIR(AntTMin), NV_PAIR(AntTMax), NV_LBL("K")}},
    };
}

#undef NV_PFIXED
#undef NV_PAIR

const std::vector<Keyword<R>>& Table() {
    static const std::vector<Keyword<R>> t = MakeTable();
    return t;
}

}  // namespace

DataSection PseudoSection() {
    DataSection s;
    s.word = "\\PSEUDO";
    s.skipOnImport = true;
    s.count = [] { return static_cast<int32_t>(gPseudo.size()) - 1; };
    s.num = [](DataItemReader& in, DataReadContext&) {
        const int32_t n = in.Int16();
        if (n < 0 || n > kMaxRecordsPerKind)
            Raise(kErrInvalidCall, "Invalid record count " + std::to_string(n));
        if (gPseudo.empty()) gPseudo.resize(1);
        gPseudo.resize(static_cast<size_t>(n) + 1);
        for (size_t i = 1; i < gPseudo.size(); ++i) gPseudo[i] = gPseudo[0];
    };
    s.read = [](DataItemReader& in, const std::string& key, int32_t index, DataReadContext& ctx) {
        const Keyword<R>* kw = nullptr;
        for (const Keyword<R>& k : Table())
            if (k.name == key) kw = &k;
        if (!kw) return false;
        // A record outside 0..count is passed over by the reader's range check.
        ReadItems(in, kw->items, gPseudo.at(static_cast<size_t>(index)), ctx);
        return true;
    };
    s.write = [](DataLineWriter& w) {
        if (gPseudo.empty()) gPseudo.resize(1);
        const int32_t n = static_cast<int32_t>(gPseudo.size()) - 1;
        w.Begin("\\PSEUDO", 0, "NUM").Int(n).End();
        for (int32_t i = 0; i <= n; ++i)
            WriteKeywords(Table(), w, "\\PSEUDO", i, gPseudo[static_cast<size_t>(i)]);
    };
    return s;
}

}  // namespace nolv
