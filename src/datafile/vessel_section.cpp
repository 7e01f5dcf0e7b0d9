// The \VESSEL section: drums, tanks and columns with their levels and nozzles.
#include "datafile/keyword_table.h"
#include "datafile/sections.h"
#include "model/vessel_rec.h"
#include "shared/run_log.h"

namespace nolv {

namespace {

// Builds the items of one nozzle line; their order here is the order of the values on the line.
// With withPres there are ten items, without it nine, the only difference being Pres.
std::vector<KwItem<PortRec>> Nozzle(bool withPres) {
    using R = PortRec;
    std::vector<KwItem<R>> v = {NV_I16(Line), NV_F64(RelElev), NV_LBL("m"), NV_F64(RelPres),
                                NV_LBL("kPag")};
    // Pres has to be added before the loop below, since it stands between the label of RelPres and
    // DPLevel; added later, it would shift the values that follow.
    if (withPres) v.push_back(NV_F64(Pres));
    for (auto it : {NV_F64(DPLevel), NV_F64(DPInlet), NV_F64(RNoz), NV_LBL("kPag")})
        v.push_back(it);
    return v;
}

using R = VesselRec;

#define NV_LEVEL(KEY, L)                                                              \
    {                                                                                 \
        KEY, {                                                                        \
            NV_CASE(L.Level.Input), NV_F64(L.Level.Calc), NV_LBL("m"), NV_F64(L.Den), \
                NV_LBL("kg/m3"), NV_TXT(L.DenSrc)                                     \
        }                                                                             \
    }
// Older level lines: no level value.
#define NV_OLD_LEVEL(KEY, L) \
    ReadOnly<R>(KEY,         \
                {NV_CASE(L.Level.Input), NV_LBL(""), NV_F64(L.Den), NV_LBL(""), NV_TXT(L.DenSrc)})

std::vector<Keyword<R>> MakeTable() {
    // Gathers the drawing positions of inlets 1 to 4, then of outlets 1 to 4, into one list for
    // the head of the table, which takes the list over.
    std::vector<KwItem<R>> xy = PortXY<R>(&R::NozIn, 1, 4);
    for (auto& it : PortXY<R>(&R::NozOut, 1, 4)) xy.push_back(std::move(it));
    std::vector<Keyword<R>> t = DrawnItemHead<R>(std::move(xy));
    Append(t, {
                  {"TYPE", {NV_TXT(Type)}},
                  {"PRES", {NV_CASE(Pres.Input), NV_F64(Pres.Calc), NV_LBL("kPag")}},
                  {"WSPEC", {NV_I16(WSpec)}},
                  {"VF", {NV_CASE(VF.Input), NV_F64(VF.Calc)}},
                  {"LLF", {NV_CASE(LLF.Input), NV_F64(LLF.Calc)}},
                  {"HLF", {NV_CASE(HLF.Input), NV_F64(HLF.Calc)}},
                  {"ELEV", {NV_F64(Elev), NV_LBL("m")}},
                  NV_LEVEL("LEVELL", LevL),
                  NV_LEVEL("LEVELM", LevM),
                  NV_LEVEL("LEVELH", LevH),
                  {"NOZN", {NV_I16(NozN)}},
              });
    Append(t, NozzleLines<4>("\\VESSEL", "NOZLI", &R::NozIn, Nozzle(true)));
    Append(t, NozzleLines<4>("\\VESSEL", "NOZLO", &R::NozOut, Nozzle(true)));
    // The older keywords fill the same fields as the current ones, LEVL those of LEVELL and LF
    // those of LLF, but the older level lines have no item for Level.Calc.
    Append(t, {
                  {"NOTES", {NV_TXT(Notes)}},
                  NV_OLD_LEVEL("LEVL", LevL),
                  NV_OLD_LEVEL("LEVM", LevM),
                  NV_OLD_LEVEL("LEVH", LevH),
                  ReadOnly<R>("LF", {NV_CASE(LLF.Input), NV_F64(LLF.Calc)}),
              });
    // NOZI and NOZO fill the same nozzle arrays as NOZLI and NOZLO, from the nine-item layout that
    // holds no Pres.
    Append(t, NozzleLines<4>("\\VESSEL", "NOZI", &R::NozIn, Nozzle(false), true));
    Append(t, NozzleLines<4>("\\VESSEL", "NOZO", &R::NozOut, Nozzle(false), true));
    return t;
}

#undef NV_LEVEL
#undef NV_OLD_LEVEL

// The table is built on the first call and shared by later ones.
const std::vector<Keyword<R>>& Table() {
    static const std::vector<Keyword<R>> t = MakeTable();
    return t;
}

}  // namespace

DataSection VesselSection() {
    DataSection s = TableSection<R>("\\VESSEL", Kind::Vessel, gVessel, &Table);
    // The count of nozzles in use bounds the loops over the nozzle arrays.
    s.check = [generic = s.check](DataReadContext& ctx) {
        // The table's own check was captured before s.check was replaced, so this calls that check
        // and not the lambda itself.
        generic(ctx);
        for (VesselRec& v : gVessel)
            if (v.NozN < 0 || v.NozN > 4) {
                // The count is brought to the nearest bound: -1 becomes 0 and 7 becomes 4, the
                // size the nozzle keywords are built for. Counts from 0 to 4 pass unreported.
                v.NozN = v.NozN < 0 ? 0 : 4;
                ReportReadFault(ctx, "\\VESSEL " + v.Number +
                                         " : an invalid count of nozzles in the file was cleared.");
            }
    };
    return s;
}

}  // namespace nolv
