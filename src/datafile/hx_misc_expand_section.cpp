// The \HX, \MISC and \EXPAND sections: exchangers, miscellaneous equipment and reducers.
#include "datafile/keyword_table.h"
#include "datafile/sections.h"
#include "model/expand_rec.h"
#include "model/hx_rec.h"
#include "model/misc_rec.h"

namespace nolv {

namespace {

// Rating point: the drop text, the flow and the density, then a viscosity of 1 cP that no
// record holds (written as the integer 1, skipped on reading).
template <class R>
Keyword<R> RatingPoint() {
    // The constant viscosity has no field to bind, so the keyword has no item list and its two
    // functions must be kept in step by hand: four values, each followed by its unit, eight items
    // in all.
    Keyword<R> kw{"PRAT", {}};
    kw.read = [](DataItemReader& in, R& r, DataReadContext& ctx) {
        // Code -2 converts the drop from the file's form with "." to the user's format.
        ReadCaseText(in, r.RatDP, -2, ctx);
        in.Text();
        r.RatFlow = in.Float64();
        in.Text();
        r.RatDen = in.Float64();
        // Takes the density's unit, then the viscosity and its unit, so that all eight items are
        // consumed.
        in.Text();
        in.Text();
        in.Text();
    };
    // The drop is converted back to the file's form here; a text that cannot be converted is
    // written as it stands.
    kw.write = [](DataLineWriter& w, const R& r) {
        w.Text(CaseTextToFile(w, r.RatDP)).Text("kPag").Float64(r.RatFlow).Text("t/h");
        w.Float64(r.RatDen).Text("kg/m3").Int(1).Text("cP");
    };
    return kw;
}

template <class R>
std::vector<Keyword<R>> Head() {
    // The position line holds four floats: inlet X and Y, then outlet X and Y.
    return DrawnItemHead<R>({NV_F32(NozIn.X), NV_F32(NozIn.Y), NV_F32(NozOut.X), NV_F32(NozOut.Y)});
}

// Inlet and outlet nozzles with their own elevations, then the three pressures.
template <class R>
std::vector<Keyword<R>> NozzlesAndPressures() {
    return {
        {"NOZI", {NV_I16(NozIn.Line), NV_F64(NozIn.RelElev), NV_LBL("m")}},
        {"NOZO", {NV_I16(NozOut.Line), NV_F64(NozOut.RelElev), NV_LBL("m")}},
        {"DP", {NV_CASE(DP.Input), NV_F64(DP.Calc), NV_LBL("kPag")}},
        {"PIN", {NV_CASE(Pin.Input), NV_F64(Pin.Calc), NV_LBL("kPag")}},
        {"POUT", {NV_CASE(Pout.Input), NV_F64(Pout.Calc), NV_LBL("kPag")}},
    };
}

// The static table is built on the first call and shared by all later ones, which the caches kept
// by table address rely on. The appends set the order of the written lines, with TYPE and SIDE
// between the common head and the nozzles.
const std::vector<Keyword<HXRec>>& HXTable() {
    using R = HXRec;
    static const std::vector<Keyword<R>> table = [] {
        std::vector<Keyword<R>> t = Head<R>();
        Append(t, {{"TYPE", {NV_TXT(Type)}}, {"SIDE", {NV_TXT(Side)}}});
        Append(t, NozzlesAndPressures<R>());
        // K is a LocaleText item: it is read with the locale code of the current read, since older
        // files may hold a decimal comma, but is written with "." like the other per-case texts.
        Append(t, {
                      RatingPoint<R>(),
                      {"K", {NV_LOCALE(K)}},
                      {"DPELEV", {NV_F64(DPElev), NV_LBL("kPag")}},
                      {"Q", {NV_CASE(Q.Input), NV_F64(Q.Calc), NV_LBL("kJ/h")}},
                      {"NOTES", {NV_TXT(Notes)}},
                  });
        return t;
    }();
    return table;
}

// Shares the head, nozzle, pressure and rating lines with the exchangers. It has no TYPE, SIDE or
// Q, and adds LD, VOLBAL and MASBAL.
const std::vector<Keyword<MiscRec>>& MiscTable() {
    using R = MiscRec;
    static const std::vector<Keyword<R>> table = [] {
        std::vector<Keyword<R>> t = Head<R>();
        Append(t, NozzlesAndPressures<R>());
        Append(t, {
                      RatingPoint<R>(),
                      {"K", {NV_LOCALE(K)}},
                      {"LD", {NV_LOCALE(LD)}},
                      {"DPELEV", {NV_F64(DPElev), NV_LBL("kPag")}},
                      {"VOLBAL", {NV_I16(VolBal)}},
                      {"MASBAL", {NV_F64(MasBal)}},
                      {"NOTES", {NV_TXT(Notes)}},
                  });
        return t;
    }();
    return table;
}

// Does not use NozzlesAndPressures: both pipe numbers stand on one CON line and a single elevation
// serves the item. K is a plain number here, not a per-case text, so no locale conversion applies
// to it.
const std::vector<Keyword<ExpandRec>>& ExpandTable() {
    using R = ExpandRec;
    static const std::vector<Keyword<R>> table = [] {
        std::vector<Keyword<R>> t = Head<R>();
        Append(t, {
                      {"TYPE", {NV_I16(Type)}},
                      {"CON", {NV_I16(NozIn.Line), NV_I16(NozOut.Line)}},
                      {"ELEV", {NV_F64(Elev), NV_LBL("m")}},
                      {"DP", {NV_CASE(DP.Input), NV_F64(DP.Calc), NV_LBL("kPag")}},
                      {"PIN", {NV_CASE(Pin.Input), NV_F64(Pin.Calc), NV_LBL("kPag")}},
                      {"POUT", {NV_CASE(Pout.Input), NV_F64(Pout.Calc), NV_LBL("kPag")}},
                      {"DPP", {NV_F64(DPPerm), NV_LBL("kPag")}},
                      {"CHOKE", {NV_I16(Choke)}},
                      {"K", {NV_F64(K)}},
                      {"ANGLE", {NV_F64(Angle)}},
                  });
        return t;
    }();
    return table;
}

}  // namespace

// TableSection calls the table function at once to bind the reader, so creating the section also
// builds its table; the writer calls the function again for each record and gets the same table.
DataSection HXSection() {
    return TableSection<HXRec>("\\HX", Kind::HX, gHX, &HXTable);
}
DataSection MiscSection() {
    return TableSection<MiscRec>("\\MISC", Kind::Misc, gMisc, &MiscTable);
}
DataSection ExpandSection() {
    return TableSection<ExpandRec>("\\EXPAND", Kind::Expand, gExpand, &ExpandTable);
}

}  // namespace nolv
