// The \FO section: flow orifices, nozzles and venturis.
#include "datafile/keyword_table.h"
#include "datafile/sections.h"
#include "model/fo_rec.h"

namespace nolv {

namespace {

using R = FORec;

std::vector<Keyword<R>> MakeTable() {
    // The orifice writes its colour and type before the symbol's orientation.
    return {
        {"NAME", {NV_TXT(Number), NV_TXT(Name)}},
        {"XY", {NV_F32(NozIn.X), NV_F32(NozIn.Y), NV_F32(NozOut.X), NV_F32(NozOut.Y)}},
        {"COLOR", {NV_I32(Color)}},
        {"TYPE", {NV_TXT(Type)}},
        {"ROT", {NV_I16(Ikon.Rot)}},
        {"FLIP", {NV_I16(Ikon.FlipX), NV_I16(Ikon.FlipY)}},
        {"LBL", {NV_I16(Ikon.LblShow), NV_F32(Ikon.LblX), NV_F32(Ikon.LblY)}},
        {"CON", {NV_I16(NozIn.Line), NV_I16(NozOut.Line)}},
        {"ELEV", {NV_F64(Elev), NV_LBL("m")}},
        {"DP", {NV_CASE(DP.Input), NV_F64(DP.Calc), NV_LBL("kPag")}},
        {"DPF", {NV_CASE(DPF.Input), NV_F64(DPF.Calc), NV_LBL("kPag")}},
        {"PIN", {NV_CASE(Pin.Input), NV_F64(Pin.Calc), NV_LBL("kPag")}},
        {"POUT", {NV_CASE(Pout.Input), NV_F64(Pout.Calc), NV_LBL("kPag")}},
        {"PSAT", {NV_CASE(Psat.Input), NV_F64(Psat.Calc), NV_LBL("kPag")}},
        {"HOLES", {NV_I16(Holes)}},
        {"THICK", {NV_F64(Thick), NV_LBL("m")}},
        {"BORE", {NV_CASE(Bore.Input), NV_F64(Bore.Calc)}},
        {"BETA", {NV_LOCALE(Beta.Input), NV_F64(Beta.Calc)}},
        {"BETAO", {NV_F64(BetaO)}},
        {"CD", {NV_CASE(CD.Input), NV_F64(CD.Calc)}},
        {"YIN", {NV_F64(Y)}},
        {"CHOKE", {NV_I16(Choke)}},
        {"OMEGA", {NV_CASE(Omega.Input), NV_F64(Omega.Calc)}},
        {"RS", {NV_F64(Rs)}},
        {"RC", {NV_F64(Rc)}},
        {"NDS", {NV_F64(Nds)}},
        {"MDEN", {NV_TXT(MDen)}},
        {"NOTES", {NV_TXT(Notes)}},
        // Older files held only the coefficient's value.
        ReadOnly<R>("C", {NV_F64(CD.Calc)}),
    };
}

const std::vector<Keyword<R>>& Table() {
    static const std::vector<Keyword<R>> t = MakeTable();
    return t;
}

}  // namespace

DataSection FOSection() {
    return TableSection<R>("\\FO", Kind::FO, gFO, &Table);
}

}  // namespace nolv
