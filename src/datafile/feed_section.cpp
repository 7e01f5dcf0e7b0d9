// The \FEED and \PROD sections: the boundaries of the network.
#include "datafile/keyword_table.h"
#include "datafile/sections.h"
#include "model/feed_rec.h"

namespace nolv {

namespace {

using R = FeedRec;

// Both sections name the item's own pressure PRES; a feed holds it in Pin, a product in Pout.
std::vector<Keyword<R>> MakeTable(bool product) {
    std::vector<Keyword<R>> t = DrawnItemHead<R>({NV_F32(Noz.X), NV_F32(Noz.Y)});
    Append(t, {
                  {"TYPE", {NV_TXT(Type)}},
                  {"ELEV", {NV_F64(Elev), NV_LBL("m")}},
                  {"LEVELH",
                   {NV_CASE(Level.Level.Input), NV_F64(Level.Level.Calc), NV_LBL("m"),
                    NV_F64(Level.Den), NV_LBL("kg/m3"), NV_TXT(Level.DenSrc)}},
                  {"NOZL",
                   {NV_I16(Noz.Line), NV_F64(Noz.RelElev), NV_LBL("m"), NV_F64(Noz.Pres),
                    NV_F64(Noz.DPLevel), NV_F64(Noz.DPInlet), NV_F64(Noz.RNoz), NV_LBL("kPag")}},
              });
    if (product)
        Append(t, {{"PRES", {NV_CASE(Pout.Input), NV_F64(Pout.Calc), NV_LBL("kPag")}},
                   {"PIN", {NV_CASE(Pin.Input), NV_F64(Pin.Calc), NV_LBL("kPag")}}});
    else
        Append(t, {{"PRES", {NV_CASE(Pin.Input), NV_F64(Pin.Calc), NV_LBL("kPag")}},
                   {"POUT", {NV_CASE(Pout.Input), NV_F64(Pout.Calc), NV_LBL("kPag")}}});
    Append(t, {
                  {"DP", {NV_CASE(DP.Input), NV_F64(DP.Calc), NV_LBL("kPag")}},
                  {"EQN",
                   {NV_I16(Eqn.Number), NV_TXT(Eqn.EquipW), NV_I16(Eqn.Eqn3), NV_TXT(Eqn.EquipP),
                    NV_I16(Eqn.PLoc), NV_F64(Eqn.C1), NV_F64(Eqn.C2), NV_F64(Eqn.C3)}},
                  {"CHOKE", {NV_I16(Choke)}},
                  {"NOTES", {NV_TXT(Notes)}},
                  ReadOnly<R>("LEVEL", {NV_CASE(Level.Level.Input), NV_LBL(""), NV_F64(Level.Den),
                                        NV_LBL(""), NV_TXT(Level.DenSrc)}),
                  ReadOnly<R>("NOZ", {NV_I16(Noz.Line), NV_F64(Noz.RelElev), NV_LBL(""),
                                      NV_F64(Noz.DPLevel), NV_F64(Noz.DPInlet), NV_F64(Noz.RNoz),
                                      NV_LBL("")}),
              });
    return t;
}

const std::vector<Keyword<R>>& FeedTable() {
    static const std::vector<Keyword<R>> t = MakeTable(false);
    return t;
}
const std::vector<Keyword<R>>& ProdTable() {
    static const std::vector<Keyword<R>> t = MakeTable(true);
    return t;
}

}  // namespace

DataSection FeedSection() {
    return TableSection<R>("\\FEED", Kind::Feed, gFeed, &FeedTable);
}
DataSection ProdSection() {
    return TableSection<R>("\\PROD", Kind::Prod, gProd, &ProdTable);
}

}  // namespace nolv
