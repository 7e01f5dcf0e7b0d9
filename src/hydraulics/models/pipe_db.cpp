#include "hydraulics/models/pipe_db.h"

#include <cerrno>
#include <cstring>
#include <string_view>

#include "hydraulics/models/flow_common.h"
#include "model/globals.h"
#include "platform/codepage.h"
#include "platform/file_io.h"
#include "platform/guarded_math.h"
#include "platform/host.h"
#include "platform/item_text.h"
#include "platform/number_text.h"
#include "platform/rt_error.h"
#include "shared/case_text.h"
#include "shared/files.h"
#include "shared/run_log.h"
#include "shared/units.h"

namespace nolv {

std::vector<PipeDataRec> gPipeData(1);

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

// First column of set d whose name equals sch; 0 when none.
int FindSchedule(const PipeDataRec& d, const std::string& sch) {
    for (int c = 1; c <= kPipeDataCols; ++c)
        if (d.Sch[c] == sch) return c;
    return 0;
}

// Factor from the set's table unit to unit.
double TableFactor(const PipeDataRec& d, const std::string& unit) {
    return Div(UnitFactor(unit), UnitFactor(d.Units));
}

}  // namespace

std::string PipeDB_Path() {
    return ExpandDirVars(gDirLib) + "pipeid.lib";
}

int32_t PipeDataFind(const std::string& Mat) {
    for (size_t s = 1; s < gPipeData.size(); ++s)
        if (gPipeData[s].Mat == Mat) return static_cast<int32_t>(s);
    return 0;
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
    if (!ReadFileBytes(path, bytes)) {
        fail(0, "");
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

double PipeIDFromDia(const std::string& What, const std::string& Mat, const std::string& Nom,
                     const std::string& Sch, const std::string& Unit) {
    try {
        const int32_t s = PipeDataFind(Mat);
        if (s == 0) return 0;
        const PipeDataRec& d = gPipeData[static_cast<size_t>(s)];
        int r = 0;
        for (int i = 1; i <= kPipeDataRows && r == 0; ++i)
            if (d.Nom[i] == Nom) r = i;
        if (r == 0) return 0;
        const int c = FindSchedule(d, Sch);
        if (c == 0) return 0;
        const double k = TableFactor(d, Unit);
        const double id = d.IDTab[r][c] * k;
        const double od = d.OD[r] * k;
        if (What == "ID") return id;
        if (What == "OD") return od;
        if (What == "WT") return (od - id) / 2;
        return 0;
    } catch (const RtError& e) {
        ModelFault("Error! In pipe ID from dia = ", e);
        return 0;
    }
}

std::string PipeDiaFromID(const std::string& Mat, double ID, const std::string& Sch,
                          const std::string& Unit, const std::string& Direction, int32_t Report) {
    auto failure = [&](int number, const std::string& description) {
        if (Report != 0) ModelFault("Error! In pipe Dia from ID = ", RtError(number, description));
        return std::string();
    };
    try {
        const int32_t s = PipeDataFind(Mat);
        if (s == 0) return failure(0, "");
        const PipeDataRec& d = gPipeData[static_cast<size_t>(s)];
        const int c = FindSchedule(d, Sch);
        if (c == 0) return failure(0, "");
        const double k = TableFactor(d, Unit);
        // A size sizing may pick: standard, and made in the schedule.
        auto usable = [&](int r) { return NotInList(d.Nom[r], d.NSS) != 0 && d.IDTab[r][c] > 0; };
        auto made = [&](int r) { return d.IDTab[r][c] > 0; };
        for (int f = 1; f <= kPipeDataRows; ++f) {
            if (ID > d.IDTab[f][c] * k) continue;
            if (Direction == "Larger") {
                for (int r = f; r <= kPipeDataRows; ++r)
                    if (usable(r)) return d.Nom[r];
                // Only non-standard sizes fit: the largest of them.
                for (int r = kPipeDataRows; r >= f; --r)
                    if (made(r)) return d.Nom[r];
                break;
            }
            for (int r = f - 1; r >= 1; --r)
                if (usable(r)) return d.Nom[r];
            // No standard size below: the smallest size of the schedule.
            for (int r = 1; r <= kPipeDataRows; ++r)
                if (made(r)) return d.Nom[r];
            break;
        }
        if (Report != 0)
            RunLog("Error! Nominal pipe size not found in database (too large or small)");
        return {};
    } catch (const RtError& e) {
        return failure(e.number(), e.description());
    }
}

std::string PipeSchedFromID(const std::string& Mat, double ID) {
    try {
        const int32_t s = PipeDataFind(Mat);
        if (s == 0) {
            ModelFault("Error! In pipe Sched from ID = ", RtError(0, ""));
            return "Error.";
        }
        const PipeDataRec& d = gPipeData[static_cast<size_t>(s)];
        if (ID < d.SDia[1]) return d.SDiaTxt[1];
        if (ID < d.SDia[2]) return d.SDiaTxt[2];
        return d.SDiaTxt[3];
    } catch (const RtError& e) {
        ModelFault("Error! In pipe Sched from ID = ", e);
        return "Error.";
    }
}

int32_t NotInList(const std::string& Name, const std::string& List) {
    const int32_t n = CaseFieldInt(List, 0);
    for (int32_t i = 1; i <= n; ++i)
        if (GetCaseData(List, i) == Name) return 0;
    return -1;
}

}  // namespace nolv
