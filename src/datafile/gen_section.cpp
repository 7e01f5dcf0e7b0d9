// The \GEN section: the project's own settings, title block, cases and component list.
#include <string>

#include "datafile/keyword_table.h"
#include "datafile/sections.h"
#include "model/comp_rec.h"
#include "model/globals.h"
#include "model/pump_rec.h"
#include "model/settings.h"
#include "shared/files.h"
#include "shared/units.h"

namespace nolv {

namespace {

// The section has no records: its items are bound to globals.
struct GenRec {};
using R = GenRec;

// Binds an item to a global through the same pointer interface that record fields use. The GenRec
// argument is ignored, and since the global lies outside the probe record, KwItem leaves its
// offset at -1 and fetches the address through this lambda. NV_FIELD_PTR refuses at compile time a
// global whose type does not fit the item kind.
#define NV_G(KIND, EXPR)                                                                 \
    KwItem<R> {                                                                          \
        ItemKind::KIND, [](R&) -> void* { return NV_FIELD_PTR(KIND, EXPR); }, {}, {}, {} \
    }
// Fixed-width title texts: written without surrounding spaces, stored left-aligned.
#define NV_GFIXED(EXPR)                                                           \
    KwItem<R> {                                                                   \
        ItemKind::Fixed, nullptr, {}, [](R&, const std::string& v) { EXPR = v; }, \
            [](const R&) { return EXPR.Trimmed(); }                               \
    }

// One line with elements 1 to 10 of the curve, closed by a single "%" label; element 0 is not part
// of the file. The lambdas hold the array by reference for as long as the table lives, so pass a
// global, not a local.
Keyword<R> Curve(const char* name, std::array<double, kCurvePts + 1>& arr) {
    Keyword<R> kw{name, {}};
    for (size_t i = 1; i <= 10; ++i)
        kw.items.push_back(
            {ItemKind::Float64, [&arr, i](R&) -> void* { return &arr[i]; }, {}, {}, {}});
    kw.items.push_back(NV_LBL("%"));
    return kw;
}

// Component list group k (elements 10k+1..10k+10), written when the list reaches it.
Keyword<R> CompGroup(int k) {
    Keyword<R> kw{"COMP" + std::to_string(k), {}};
    for (size_t i = 1; i <= 10; ++i) {
        // Group 2, for example, covers elements 21 to 30.
        const size_t e = static_cast<size_t>(10 * k) + i;
        kw.items.push_back({ItemKind::Int16, [e](R&) -> void* { return &gKompNo[e]; }, {}, {}, {}});
    }
    // The first slot decides for the whole group, so the list has to be filled without gaps: 12
    // components write COMP0 and COMP1 but not COMP2, while a 0 in element 11 would also drop
    // elements 12 to 20.
    kw.writeIf = [k](const R&) { return gKompNo[static_cast<size_t>(10 * k + 1)] != 0; };
    if (k == 0) {
        // A project never inherits components: the list is the file's alone.
        kw.read = [items = kw.items](DataItemReader& in, R& r, DataReadContext& ctx) {
            // Elements 1 to 10 are overwritten by this line itself; the later ones would keep the
            // previous project's components if the file has no COMP1 or COMP2. This makes order
            // matter: COMP0 must come before the other groups, as the table writes it, or it would
            // wipe what they had just read.
            for (size_t e = 11; e <= kMaxComp; ++e) gKompNo[e] = 0;
            ReadItems(in, items, r, ctx);
        };
    }
    return kw;
}

// The order of the entries is the order of the written lines. FindKeyword also tries the entry
// after the last one found first, so a file in table order is read without a lookup by name.
std::vector<Keyword<R>> MakeTable() {
    std::vector<Keyword<R>> t = {
        {"COM", {NV_GFIXED(gTitle.Company[0]), NV_GFIXED(gTitle.Company[1])}},
        {"PRJ",
         {NV_GFIXED(gTitle.Project[0]), NV_GFIXED(gTitle.Project[1]), NV_GFIXED(gTitle.Project[2]),
          NV_GFIXED(gTitle.Project[3])}},
        {"ENG",
         {NV_GFIXED(gTitle.Eng), NV_GFIXED(gTitle.Chkd), NV_GFIXED(gTitle.Apr),
          NV_GFIXED(gTitle.Date), NV_GFIXED(gTitle.Num), NV_GFIXED(gTitle.Rev)}},
        {"UNITS", {NV_G(Text, Units)}},
        {"UNITS1",
         {NV_G(Text, CustUnitsLen), NV_G(Text, CustUnitsID), NV_G(Text, CustUnitsFlow),
          NV_G(Text, CustUnitsFlowVol), NV_G(Text, CustUnitsFlowVap),
          NV_G(Text, CustUnitsFlowMol)}},
        {"UNITS2",
         {NV_G(Text, CustUnitsDen), NV_G(Text, CustUnitsTemp), NV_G(Text, CustUnitsPres),
          NV_G(Text, CustUnitsHead), NV_G(Text, CustUnitsdPL), NV_G(Text, CustUnitsVel)}},
        {"UNITS3",
         {NV_G(Text, CustUnitsPower), NV_G(Text, CustUnitsH), NV_G(Text, CustUnitsS),
          NV_G(Text, CustUnitsHW), NV_G(Text, CustUnitsSW)}},
        {"UNITS4", {NV_G(Text, CustUnitsU), NV_G(Text, CustUnitsCond)}},
        {"PATM", {NV_G(Float64, Patm), NV_LBL("kPag")}},
        {"DWGSTD", {NV_G(Text, gDrawPage.Size)}},
        {"DWGSIZ",
         {NV_G(Float32, gDrawPage.Width), NV_G(Float32, gDrawPage.Height), NV_LBL("twip")}},
        {"DWGMAR", {NV_G(Float32, gDrawPage.Margin), NV_LBL("twip")}},
        {"DWGGRD", {NV_G(Int16, gGridShow), NV_G(Int32, gGridSize)}},
        {"DWGBOR", {NV_G(Int16, gDwgBorder)}},
        {"RPTSIZ",
         {NV_G(Text, RptPaperSize), NV_G(Int16, RptPaperMargin), NV_LBL("twip"),
          NV_G(Int16, RptFontSize), NV_LBL("pt")}},
        {"PRTWID", {NV_G(Int16, PrinterDrawWidth), NV_LBL("pixel")}},
        {"MITER", {NV_G(Int16, MaxIter)}},
        {"MSOS", {NV_G(Float64, soserror)}},
        {"MFIT", {NV_G(Text, MethodFit)}},
        {"MFT", {NV_G(Int16, MethodfT)}},
        {"MCOMP", {NV_G(Text, MethodCompFlow)}},
        {"MTP", {NV_G(Text, MethodTwoPhaseFlow)}},
        {"MDELEV", {NV_G(Text, MethodDenElev)}},
        {"MDUKHP", {NV_G(Text, MethodDuklerHoldUp)}},
        {"MDUKF", {NV_G(Int16, MethodDuklerF)}},
        {"MACCEL", {NV_G(Text, MethoddPAccel)}},
        {"MSONIC", {NV_G(Text, MethodVelSonic)}},
        {"MHDAMP", {NV_G(Float64, gHydrDamp)}},
        {"MSIM", {NV_G(Text, gImportSim), NV_G(Text, gImportFile)}},
        {"MFLASH", {NV_G(Text, MethodFlash)}},
        {"MFLASHK", {NV_G(Text, MethodFlashK)}},
        {"MFLASHH", {NV_G(Text, MethodFlashH)}},
        {"MQLOSS", {NV_G(Text, MethodQLoss)}},
        {"MFLASHR", {NV_G(Int16, FlashResume)}},
        {"MXYDAMP", {NV_G(Float64, gXYDamp)}},
        {"MKE", {NV_G(Int16, gIncludeKE)}},
        {"M3PHASE", {NV_G(Int16, Flash3Phase)}},
        {"MHVYCOMP", {NV_G(Text, gHeavyKomp)}},
        {"MPPP", {NV_G(Int16, PPPMethod)}},
        {"MHYSYS", {NV_G(Text, HysysMethod)}},
        {"MFODEN", {NV_G(Text, MethodOrificeDen)}},
        {"MCVDEN", {NV_G(Text, MethodValveDen)}},
        {"MCVFL", {NV_G(Text, MethodValveFlashLiq)}},
        {"MPCURV", {NV_G(Float64, gPumpSlope), NV_G(Float64, gCompSlope)}},
    };
    {
        // The first item is written as 0 and read as a text that is thrown away.
        Keyword<R> mcol{
            "MCOL",
            {NV_G(Int32, ColourOnStart), NV_G(Int32, ColourOnEdit), NV_G(Int32, ColourOnError)}};
        // Custom functions bypass the item list, so both directions call ReadItems or WriteItems
        // themselves. The list is captured by value because mcol is moved into the table below.
        mcol.read = [items = mcol.items](DataItemReader& in, R& r, DataReadContext& ctx) {
            // Without this the leading 0 would land in ColourOnStart and the other colours would
            // shift by one place.
            in.Text();
            ReadItems(in, items, r, ctx);
        };
        mcol.write = [items = mcol.items](DataLineWriter& w, const R& r) {
            w.Int(0);
            WriteItems(w, items, r);
        };
        t.push_back(std::move(mcol));
    }
    t.push_back(Curve("PCURQ", gPCurQ));
    t.push_back(Curve("PCURH", gPCurH));
    t.push_back(Curve("PCUREFF", gPCurEff));
    t.push_back(Curve("PCURNPSH", gPCurNPSH));
    t.push_back(Curve("CCURQ", gCCurQ));
    t.push_back(Curve("CCURH", gCCurH));
    t.push_back(Curve("CCUREFF", gCCurEff));
    std::vector<Keyword<R>> cases = {
        {"CASENO", {NV_G(Text, gCaseNo)}},
        {"CASEDSC", {NV_G(Text, gCaseDsc)}},
        {"CASERPT", {NV_G(Text, gCaseRpt)}},
        {"CASEDLG", {NV_G(Int16, iCaseShow)}},
    };
    for (auto& k : cases) t.push_back(std::move(k));
    {
        // The case whose results the records hold, when a run left one.
        Keyword<R> res{"RESCASE", {NV_G(Int16, gResultsCase), NV_G(Int16, gResultsConverged)}};
        // With gResultsCase at 0 the line is left out whole, the converged flag included.
        res.writeIf = [](const R&) { return gResultsCase > 0; };
        t.push_back(std::move(res));
    }
    // Folders are written for reference and never taken from a project.
    const std::pair<const char*, std::string*> dirs[] = {
        {"DIRLIB", &gDirLib}, {"DIRINI", &gDirIni}, {"DIRDAT", &gDirData}};
    // Both directions have custom functions, so the item list stays empty. Reading still has to
    // consume the text and accept the keyword, or it would count as unknown to this table. Writing
    // goes through a pointer to the global, so it gives the folder as it is at that moment, not as
    // it was when the table was built.
    for (const auto& [name, dir] : dirs) {
        Keyword<R> kw{name, {}};
        kw.read = [](DataItemReader& in, R&, DataReadContext&) { in.Text(); };
        // A structured binding cannot be captured portably: capture a plain copy.
        kw.write = [folder = dir](DataLineWriter& w, const R&) { w.Text(*folder); };
        t.push_back(std::move(kw));
    }
    // Makes COMP0, COMP1 and COMP2, for elements 1 to 30.
    for (int k = 0; k < 3; ++k) t.push_back(CompGroup(k));
    // Older keywords, read only.
    Keyword<R> num{"NUM",
                   {NV_GFIXED(gTitle.Num), NV_GFIXED(gTitle.Date), NV_GFIXED(gTitle.Eng),
                    NV_GFIXED(gTitle.Apr), NV_GFIXED(gTitle.Rev)}};
    // NUM fills five of the fields that ENG also binds, in another order, and leaves gTitle.Chkd
    // alone. In a file with both lines the later one wins. WriteKeywords skips the entry because
    // of this flag.
    num.readOnly = true;
    t.push_back(std::move(num));
    // The empty label makes ReadItem skip one item without storing it, so the keyword is accepted
    // and has no effect.
    Keyword<R> mpnsiz{"MPNSIZ", {NV_LBL("")}};
    mpnsiz.readOnly = true;
    t.push_back(std::move(mpnsiz));
    return t;
}

// Built on the first call and then left unchanged. KeywordIndex and KeywordItems cache what they
// derive from a table under its address, so this must keep returning the same object with the same
// entries.
const std::vector<Keyword<R>>& Table() {
    static const std::vector<Keyword<R>> table = MakeTable();
    return table;
}

}  // namespace

DataSection GenSection() {
    DataSection s;
    s.word = "\\GEN";
    s.index = DataSection::Index::None;
    // The record index is not used, since the section has no records, and the empty GenRec merely
    // satisfies the table's signature. The result is false when the table has no such keyword.
    s.read = [](DataItemReader& in, const std::string& key, int32_t, DataReadContext& ctx) {
        GenRec r;
        return ReadKeyword(Table(), in, key, r, ctx);
    };
    s.write = [](DataLineWriter& w) { WriteGenSection(w, true); };
    return s;
}

// With settings, every keyword that passes its own writeIf and is not read-only is written.
// Without them, a filter also drops the keywords bound to a global that IsEverySetting recognises
// by its address.
void WriteGenSection(DataLineWriter& w, bool withSettings) {
    if (withSettings) return WriteKeywords(Table(), w, "\\GEN", 0, GenRec{});
    GenRec r;
    WriteKeywords<R>(Table(), w, "\\GEN", 0, r, [&r](const Keyword<R>& k) {
        // One matching item drops the whole line, because a line cannot be written in part. Labels
        // and fixed-width texts have no field pointer and are passed over, so COM, PRJ and ENG
        // stay, as do the folder lines, whose item lists are empty. MCOL is tested through its
        // items although it has its own write function.
        for (const KwItem<R>& it : k.items)
            if (it.field && IsEverySetting(it.field(r))) return false;
        return true;
    });
}

// Sets width and height from the page's size name and leaves the name as it is. A twip is 1/1440
// inch, so Letter Landscape, 11 by 8.5 inches, gives 15840 by 12240.
void PageSizeTwips(DrawPageRec& page) {
    struct Size {
        const char* name;
        float w, h;
    };
    // Names are compared exactly, including the two blanks in "11x17  Landscape" and "17x22
    // Landscape"; a name spelled otherwise falls through to the default below.
    static const Size sizes[] = {
        {"A4 Landscape", 16837, 11905},     {"A3 Landscape", 23811, 16837},
        {"A2 Landscape", 33675, 23811},     {"Letter Landscape", 15840, 12240},
        {"11x17  Landscape", 24480, 15840}, {"17x22  Landscape", 31680, 24480},
    };
    for (const Size& s : sizes)
        if (page.Size == s.name) {
            page.Width = s.w;
            page.Height = s.h;
            return;
        }
    // A custom page keeps its own measures when both are non-zero. Custom with 20000 by 0, an
    // empty name or an unknown one ends up with the A4 Landscape measures.
    if (page.Size == "Custom" && page.Width != 0 && page.Height != 0) return;
    page.Width = 16837;
    page.Height = 11905;
}

}  // namespace nolv
