// The \JUNC and \TEE sections: the branch points of the network.
#include "datafile/keyword_table.h"
#include "datafile/sections.h"
#include "model/junc_rec.h"
#include "model/tee_rec.h"
#include "shared/run_log.h"

namespace nolv {

namespace {

// A junction nozzle: its pipe and the junction's elevation.
std::vector<KwItem<PortRec>> JuncNozzle() {
    using R = PortRec;
    // These items are bound to a port, not to the junction; NozzleLines applies them to the port
    // that the line's nozzle number selects.
    return {NV_I16(Line), NV_F64(RelElev), NV_LBL("m")};
}

const std::vector<Keyword<JuncRec>>& JuncTable() {
    using R = JuncRec;
    static const std::vector<Keyword<R>> table = [] {
        // Sixteen floats on one line: X and Y of inlets 1 to 4, then of outlets 1 to 4. Slot 0 of
        // the port arrays is left out.
        std::vector<KwItem<R>> xy = PortXY<R>(&R::NozIn, 1, 4);
        for (auto& it : PortXY<R>(&R::NozOut, 1, 4)) xy.push_back(std::move(it));
        std::vector<Keyword<R>> t = DrawnItemHead<R>(std::move(xy));
        Append(t, {{"PRES", {NV_CASE(Pres.Input), NV_F64(Pres.Calc), NV_LBL("kPag")}}});
        // Gives four entries named NOZI, one written line per nozzle. On reading, the first entry
        // serves them all and takes the nozzle from the line: number 3 fills NozIn[3], while 5 is
        // reported and that line alone is passed over.
        Append(t, NozzleLines<4>("\\JUNC", "NOZI", &R::NozIn, JuncNozzle()));
        Append(t, NozzleLines<4>("\\JUNC", "NOZO", &R::NozOut, JuncNozzle()));
        return t;
    }();
    return table;
}

// One leg of the tee (combined, manifold or branch): connection, pipe and density.
#define NV_TEE_LEG(KEY, P)                                                   \
    {                                                                        \
        KEY, {                                                               \
            NV_I16(P##Noz), NV_I16(P##Line), NV_F64(P##Den), NV_LBL("kg/m3") \
        }                                                                    \
    }

const std::vector<Keyword<TeeRec>>& TeeTable() {
    using R = TeeRec;
    static const std::vector<Keyword<R>> table = [] {
        // Twelve floats: the three inlet positions, then the three outlet positions.
        std::vector<KwItem<R>> xy = PortXY<R>(&R::NozIn, 1, 3);
        for (auto& it : PortXY<R>(&R::NozOut, 1, 3)) xy.push_back(std::move(it));
        std::vector<Keyword<R>> t = DrawnItemHead<R>(std::move(xy));
        // The pressures are plain numbers, one per connection, with a single unit label after the
        // three; KCM and KCB pair a per-case input text with a calculated number.
        Append(t, {
                      {"TYPE", {NV_I16(Type)}},
                      // Inlet and outlet side alternate per connection here, unlike XY.
                      {"CON",
                       {NV_I16(NozIn[1].Line), NV_I16(NozOut[1].Line), NV_I16(NozIn[2].Line),
                        NV_I16(NozOut[2].Line), NV_I16(NozIn[3].Line), NV_I16(NozOut[3].Line)}},
                      {"ELEV", {NV_F64(Elev), NV_LBL("m")}},
                      {"PRES", {NV_F64(Pres[1]), NV_F64(Pres[2]), NV_F64(Pres[3]), NV_LBL("kPag")}},
                      {"DPP",
                       {NV_F64(DPPerm[1]), NV_F64(DPPerm[2]), NV_F64(DPPerm[3]), NV_LBL("kPag")}},
                      {"KCM", {NV_CASE(KcM.Input), NV_F64(KcM.Calc)}},
                      {"KCB", {NV_CASE(KcB.Input), NV_F64(KcB.Calc)}},
                      {"SPAC", {NV_F64(Spac)}},
                      NV_TEE_LEG("C", C),
                      NV_TEE_LEG("M", M),
                      NV_TEE_LEG("B", B),
                      {"NOTES", {NV_TXT(Notes)}},
                  });
        return t;
    }();
    return table;
}

#undef NV_TEE_LEG

}  // namespace

DataSection JuncSection() {
    return TableSection<JuncRec>("\\JUNC", Kind::Junc, gJunc, &JuncTable);
}

DataSection TeeSection() {
    // Starts from the usual record section and extends its check. The existing check is copied
    // into the lambda before s.check is replaced, so calling it does not lead back into the new
    // one.
    DataSection s = TableSection<TeeRec>("\\TEE", Kind::Tee, gTee, &TeeTable);
    // A leg's connection number indexes the three connections.
    s.check = [generic = s.check](DataReadContext& ctx) {
        generic(ctx);
        for (TeeRec& r : gTee) {
            bool bad = false;
            // Pointers let the correction reach the record itself. Numbers 1 to 3 name a
            // connection and 0 is accepted as none: with CNoz 4 and MNoz 2, CNoz becomes 0 and
            // MNoz stays.
            for (int32_t* noz : {&r.CNoz, &r.MNoz, &r.BNoz})
                if (*noz < 0 || *noz > 3) {
                    *noz = 0;
                    bad = true;
                }
            // Reported once per tee, even when several of its legs were cleared.
            if (bad)
                ReportReadFault(
                    ctx, "\\TEE " + r.Number +
                             " : a leg's connection number that does not exist was cleared.");
        }
    };
    return s;
}

}  // namespace nolv
