// The \VALVE and \CHECK sections: control valves and check valves.
#include <cmath>
#include <limits>
#include <string>

#include "datafile/keyword_table.h"
#include "datafile/sections.h"
#include "model/check_rec.h"
#include "model/valve_rec.h"
#include "platform/item_text.h"
#include "platform/number_text.h"
#include "shared/run_log.h"

namespace nolv {

namespace {

// FL and the critical pressure are one number each; a text of one entry per case keeps its
// first as the number and the text beside it (FLEntries, PcritEntries), for the run to say
// which entry it takes, and so does a text that is no number as a whole ("abc", "", read as
// 0), for the run to say what it took.
// An empty text is told (read as 0) but keeps no text.
// The critical pressure (NoneTyped) reads a first entry that holds no number ("", "N", ";",
// "abc") as none typed, the empty box's meaning, never as 0; it is told where it is another
// text than the writer's own form of none, "". A file older than 3.6 holds 5000 where none was
// typed (the dialog stored it for an empty box): read as none typed, as such files ran.
template <double ValveRec::*Value, std::string ValveRec::*Entries, const char* Label,
          bool NoneTyped = false>
Keyword<ValveRec> OneValueKeyword(const char* name, std::vector<KwItem<ValveRec>> items) {
    Keyword<ValveRec> kw{name, std::move(items)};
    kw.read = [name](DataItemReader& in, ValveRec& r, DataReadContext& ctx) {
        std::string room;
        const std::string_view item = in.TextView(room);
        double v = 0;
        if (const NumberFault f = ReadFileNumber(item, v); f != NumberFault::None)
            throw DataNumberFault(f, item);
        const std::string_view first = TrimBlanks(item.substr(0, item.find(';')));
        const bool more = item.find(';') != std::string_view::npos || HoldsMoreThanNumber(item);
        if (NoneTyped && (first.empty() || HoldsWordNotNumber(first))) {
            r.*Value = std::numeric_limits<double>::quiet_NaN();
            r.*Entries =
                item.find(';') != std::string_view::npos ? std::string(item) : std::string();
            if (!first.empty() && first != "N" && first != "n") {
                const std::string line = "Line = " + std::to_string(ctx.lineNo) + ": " + name +
                                         " holds \"" + std::string(item) +
                                         "\", which is no number: taken as none typed.";
                if (ctx.import)
                    RunLog(line);
                else
                    ctx.warnings.push_back(ctx.fileName + ": " + line);
            }
        } else {
            // Said where what it takes is no number as written: its first entry is none, or no
            // number as a whole (the later entries are the run's to say).
            if (first.empty() || HoldsMoreThanNumber(first)) in.NotePartNumber(item, true);
            r.*Value = NoneTyped && ctx.version100 < 360 && v == kValvePcritDefault && !more
                           ? std::numeric_limits<double>::quiet_NaN()
                           : v;
            r.*Entries = more ? std::string(item) : std::string();
        }
        if constexpr (Label[0] != '\0') {
            try {
                in.UnitLabel();
            } catch (DataShortLine& e) {
                e.lacks = std::string("its unit label \"") + Label + "\"";
                throw;
            }
        }
    };
    if constexpr (NoneTyped) {
        // None typed is written as the empty text, the box's own form.
        kw.write = [](DataLineWriter& w, const ValveRec& r) {
            if (std::isnan(r.*Value))
                w.Text("");
            else
                w.Float64(r.*Value);
            if constexpr (Label[0] != '\0') w.Text(Label);
        };
    }
    return kw;
}

constexpr char kNoLabel[] = "";
constexpr char kKpag[] = "kPag";

const std::vector<Keyword<ValveRec>>& ValveTable() {
    using R = ValveRec;
    static const std::vector<Keyword<R>> table = [] {
        std::vector<Keyword<R>> t = TwoPortHead<R>();
        Append(t, {
                      {"DPP", {NV_I16(RefLine), NV_F64(DPPerm), NV_LBL("kPag")}},
                      {"PSAT", {NV_CASE(Psat.Input), NV_F64(Psat.Calc), NV_LBL("kPag")}},
                      OneValueKeyword<&R::Pcrit, &R::PcritEntries, kKpag, true>(
                          "PCRIT", {NV_F64(Pcrit), NV_LBL("kPag")}),
                      {"THICK", {NV_F64(Thick), NV_LBL("m")}},
                      {"K", {NV_LOCALE(K)}},
                      {"CV", {NV_LOCALE(Cv.Input), NV_F64(Cv.Calc)}},
                      {"DIA", {NV_TXT(Dia)}},
                      {"TYPE2", {NV_TXT(Type2)}},
                      {"TYPE", {NV_TXT(Type)}},
                      {"OPEN", {NV_LOCALE(Open.Input), NV_F64(Open.Calc)}},
                      {"OPENCV", {NV_F64(OpenCv)}},
                      {"XT", {NV_F64(XT)}},
                      OneValueKeyword<&R::FL, &R::FLEntries, kNoLabel>("FL", {NV_F64(FL)}),
                      {"YIN", {NV_F64(Y)}},
                      {"FP2", {NV_F64(Fp2)}},
                      {"CHOKE", {NV_I16(Choke)}},
                      {"OMEGA", {NV_CASE(Omega.Input), NV_F64(Omega.Calc)}},
                      {"RS", {NV_F64(Rs)}},
                      {"XC", {NV_F64(Xc)}},
                      {"NDS", {NV_F64(Nds)}},
                      {"MDEN", {NV_TXT(MDen)}},
                      {"NOTES", {NV_TXT(Notes)}},
                      ReadOnly<R>("X", {NV_LBL("")}),
                  });
        return t;
    }();
    return table;
}

const std::vector<Keyword<CheckRec>>& CheckTable() {
    using R = CheckRec;
    static const std::vector<Keyword<R>> table = [] {
        std::vector<Keyword<R>> t = TwoPortHead<R>();
        Append(t, {{"LD", {NV_F64(LD)}}});
        return t;
    }();
    return table;
}

}  // namespace

DataSection ValveSection() {
    return TableSection<ValveRec>("\\VALVE", Kind::Valve, gValve, &ValveTable);
}
DataSection CheckSection() {
    return TableSection<CheckRec>("\\CHECK", Kind::Check, gCheck, &CheckTable);
}

}  // namespace nolv
