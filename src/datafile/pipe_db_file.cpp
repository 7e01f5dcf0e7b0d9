#include "datafile/pipe_db_file.h"

#include <cerrno>
#include <cstring>
#include <new>

#include "model/globals.h"
#include "platform/codepage.h"
#include "platform/file_io.h"
#include "platform/host.h"
#include "platform/item_text.h"
#include "platform/number_text.h"
#include "platform/rt_error.h"
#include "shared/files.h"

namespace nolv {

namespace {

constexpr const char* kVersionTag = "Nolv_2.0";

std::string FaultText(const std::string& prefix, int number, const std::string& description) {
    return prefix + IntText(number) + " : " + description;
}

// A whole number item of pipeid.lib: it must be a number in the Integer range.
int32_t Int16Item(DataItemReader& in) {
    const double v = in.Number();
    if (v < -32768.5 || v > 32767.5) Raise(kErrOverflow);
    return CInt(v);
}

void ReadSet(DataItemReader& in, PipeDataRec& d) {
    // Each line starts with its keyword, which the reader passes over.
    auto keyed = [&in]() {
        in.Text();
        return in.Text();
    };
    d.Mat = keyed();
    d.Notes = keyed();
    for (int i = 0; i < 6; ++i) in.Text();  // two "Properties" placeholders
    in.Text();
    d.E = in.Number();
    in.Text();  // unit label
    d.NSS = keyed();
    d.IDia1 = keyed();
    d.IDia2 = in.Text();
    in.Text();
    for (int i = 1; i <= 3; ++i) {
        d.SDia[i] = in.Number();
        d.SDiaTxt[i] = in.Text();
    }
    in.Text();  // unit label
    d.Units = keyed();
    in.Text();
    in.Text();
    for (int c = 1; c <= kPipeDataCols; ++c) d.Sch[c] = in.Text();
    for (int r = 1; r <= kPipeDataRows; ++r) {
        d.Nom[r] = in.Text();
        d.OD[r] = in.Number();
        for (int c = 1; c <= kPipeDataCols; ++c) d.IDTab[r][c] = in.Number();
    }
}

void WriteSet(DataLineWriter& out, int32_t s, const PipeDataRec& d) {
    out.Text("Set").Int(s).End();
    out.Text("Material").Text(d.Mat).End();
    out.Text("Notes").Text(d.Notes).End();
    out.Text("Properties").Int(0).Text("Units").End();
    out.Text("Properties").Int(0).Text("Units").End();
    out.Text("Roughness").Float64(d.E).Text("m").End();
    out.Text("NonStdSizes").Text(d.NSS).End();
    out.Text("SizeInit").Text(d.IDia1).Text(d.IDia2).End();
    out.Text("SizeSch");
    for (int i = 1; i <= 3; ++i) out.Float64(d.SDia[i]).Text(d.SDiaTxt[i]);
    out.Text("m").End();
    out.Text("IDUnits").Text(d.Units).End();
    out.Text("Nom").Text("OD");
    for (int c = 1; c <= kPipeDataCols; ++c) out.Text(d.Sch[c]);
    out.End();
    for (int r = 1; r <= kPipeDataRows; ++r) {
        out.Text(d.Nom[r]).Float64(d.OD[r]);
        for (int c = 1; c <= kPipeDataCols; ++c) out.Float64(d.IDTab[r][c]);
        out.End();
    }
}

// Texts in the file never hold a double quote or a line break: they would end the item.
std::string FileText(std::string s) {
    for (char& ch : s)
        if (ch == '"' || ch == '\r' || ch == '\n') ch = '\'';
    return s;
}

}  // namespace

std::string PipeDB_Path() {
    return ExpandDirVars(gDirLib) + "pipeid.lib";
}

void PipeDB_Read() {
    const std::string path = PipeDB_Path();
    auto fail = [](int number, const std::string& description) {
        host().MsgBox(
            FaultText("Error! Reading pipe data = ", number, description) + ". Press OK to clear.",
            MsgButtons::OK);
        host().MsgBox("Quit program. Put the original file pipeid.lib in program directory.",
                      MsgButtons::OK);
    };
    std::string bytes;
    if (!ReadFileBytes(path, bytes, kMaxLibraryFileBytes)) {
        // No room is no fault of the file: it goes on as any allocation that fails.
        if (errno == ENOMEM) throw std::bad_alloc();
        // A missing file is told as it always was (number 0, no words); any other fault of
        // the read by its number and words.
        const int err = errno;
        const int number = err == ENOENT ? 0 : RtErrorFromErrno(err);
        fail(number, number == 0    ? std::string()
                     : err == EFBIG ? WriteRefusalText(err)
                                    : RtErrorDescription(number));
        return;
    }
    try {
        DataItemReader in(Cp1252ToUtf8(bytes));
        in.Text();  // version tag, not tested
        in.Text();
        const int32_t n = Int16Item(in);
        if (n < 0) Raise(kErrSubscript);
        gPipeData.assign(static_cast<size_t>(n) + 1, PipeDataRec{});
        while (!in.AtEndOfText()) {
            in.Text();
            const int32_t s = Int16Item(in);
            if (s < 0 || s > n) Raise(kErrSubscript);
            PipeDataRec d;
            ReadSet(in, d);
            gPipeData[static_cast<size_t>(s)] = std::move(d);
        }
    } catch (const RtError& e) {
        fail(e.number(), e.description());
    }
}

bool PipeDB_Write() {
    DataLineWriter out;
    out.Text(kVersionTag).End();
    const int32_t n = static_cast<int32_t>(gPipeData.size()) - 1;
    out.Text("Number").Int(n < 0 ? 0 : n).End();
    for (int32_t s = 1; s <= n; ++s) {
        PipeDataRec d = gPipeData[static_cast<size_t>(s)];
        d.Mat = FileText(d.Mat);
        d.Notes = FileText(d.Notes);
        d.NSS = FileText(d.NSS);
        d.IDia1 = FileText(d.IDia1);
        d.IDia2 = FileText(d.IDia2);
        d.Units = FileText(d.Units);
        for (auto& t : d.SDiaTxt) t = FileText(t);
        for (auto& t : d.Nom) t = FileText(t);
        for (auto& t : d.Sch) t = FileText(t);
        WriteSet(out, s, d);
    }
    if (!WriteFileAtomic(PipeDB_Path(), Utf8ToCp1252(out.text()))) {
        const std::string reason = std::strerror(errno);
        host().MsgBox(FaultText("Error! Saving pipe data = ", kErrPathFileAccess,
                                RtErrorDescription(kErrPathFileAccess)) +
                          " (" + reason + "). Press OK to clear.",
                      MsgButtons::OK);
        return false;
    }
    return true;
}

}  // namespace nolv
