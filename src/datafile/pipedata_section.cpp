// The \PIPEDATA section: the pipe database carried with the project.
#include "datafile/keyword_table.h"
#include "datafile/sections.h"
#include "model/pipe_data.h"
#include "platform/rt_error.h"

namespace nolv {

namespace {

using R = PipeDataRec;

// One size row: its row number, nominal size, outside diameter and the inside diameters of
// the 20 schedules.
Keyword<R> DiaLine(int32_t row) {
    Keyword<R> kw{"DIA", {}};
    kw.read = [](DataItemReader& in, R& r, DataReadContext& ctx) {
        size_t i = 0;
        // The record read is always a set of the array: its number is its place there.
        const auto what = [&] {
            return "Row number for \\PIPEDATA " + std::to_string(&r - gPipeData.data()) + " DIA";
        };
        if (!ReadSubLineIndex(in, ctx, kPipeDataRows, what, i)) return;
        r.Nom[i] = in.Text();
        r.OD[i] = in.Float64();
        for (size_t c = 1; c <= kPipeDataCols; ++c) r.IDTab[i][c] = in.Float64();
    };
    kw.write = [row](DataLineWriter& w, const R& r) {
        const size_t i = static_cast<size_t>(row);
        w.Int(row).Text(r.Nom[i]).Float64(r.OD[i]);
        for (size_t c = 1; c <= kPipeDataCols; ++c) w.Float64(r.IDTab[i][c]);
    };
    return kw;
}

std::vector<Keyword<R>> MakeTable() {
    std::vector<Keyword<R>> t = {
        {"MAT", {NV_TXT(Mat)}},
        {"NOTES", {NV_TXT(Notes)}},
        {"E", {NV_F64(E), NV_LBL("m")}},
        {"NSS", {NV_TXT(NSS)}},
        {"IDIA", {NV_TXT(IDia1), NV_TXT(IDia2)}},
        {"SDIA",
         {NV_F64(SDia[1]), NV_TXT(SDiaTxt[1]), NV_F64(SDia[2]), NV_TXT(SDiaTxt[2]), NV_F64(SDia[3]),
          NV_TXT(SDiaTxt[3]), NV_LBL("m")}},
        {"UNITS", {NV_TXT(Units)}},
    };
    // A placeholder line of no meaning: four items read as texts and dropped.
    Keyword<R> prop{"PROP", {NV_LBL(""), NV_LBL(""), NV_LBL(""), NV_LBL("")}};
    prop.write = [](DataLineWriter& w, const R&) { w.Int(0).Text("Units").Int(0).Text("Units"); };
    t.insert(t.begin() + 2, std::move(prop));
    Keyword<R> sch{"SCH", {}};
    for (size_t c = 1; c <= kPipeDataCols; ++c)
        sch.items.push_back({ItemKind::Text, [c](R& r) -> void* { return &r.Sch[c]; }, {}, {}, {}});
    t.push_back(std::move(sch));
    for (int32_t row = 1; row <= kPipeDataRows; ++row) t.push_back(DiaLine(row));
    return t;
}

const std::vector<Keyword<R>>& Table() {
    static const std::vector<Keyword<R>> t = MakeTable();
    return t;
}

}  // namespace

DataSection PipeDataSection() {
    DataSection s;
    s.word = "\\PIPEDATA";
    s.skipOnImport = true;
    s.count = [] { return static_cast<int32_t>(gPipeData.size()) - 1; };
    // The file's sets pair with the library's by number; nothing is reset.
    s.num = [](DataItemReader& in, DataReadContext&) {
        const int32_t n = in.Int16();
        if (n < 0 || n > kMaxRecordsPerKind)
            Raise(kErrInvalidCall, "Invalid record count " + std::to_string(n));
        gPipeData.resize(static_cast<size_t>(n) + 1);
    };
    // A set outside 0..count is passed over by the reader's range check.
    s.read = [](DataItemReader& in, const std::string& key, int32_t index, DataReadContext& ctx) {
        return ReadKeyword(Table(), in, key, gPipeData.at(static_cast<size_t>(index)), ctx);
    };
    s.write = [](DataLineWriter& w) {
        const int32_t n = static_cast<int32_t>(gPipeData.size()) - 1;
        // Without sets there is nothing to carry: a NUM of 0 would empty the database of
        // whoever opens the file after their library was read.
        if (n < 1) return;
        w.Begin("\\PIPEDATA", 0, "NUM").Int(n).End();
        for (int32_t i = 1; i <= n; ++i)
            WriteKeywords(Table(), w, "\\PIPEDATA", i, gPipeData[static_cast<size_t>(i)]);
    };
    return s;
}

}  // namespace nolv
