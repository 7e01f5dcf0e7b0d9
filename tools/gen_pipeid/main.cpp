// Writes the shipped pipe database "pipeid.lib" from the ASME pipe dimension table beside this
// file. Usage: gen_pipeid <pipe-dimensions-asme.csv> <output folder>
//
// Set 1 "Steel": carbon steel, ASME B36.10M schedules 5 to 160, STD, XS, XXS and the B36.19M
// schedules 5S to 80S. Set 2 "Stainless": the B36.19M schedules. Diameters in mm, sizes in
// ascending order. Nominal sizes above 1 inch are written as decimal inches ("1.25", "2.5")
// because valve and line sizes read a size name as a number of inches.

#include <cstdio>
#include <cstdlib>
#include <map>
#include <string>
#include <vector>

#include "hydraulics/models/pipe_db.h"
#include "model/globals.h"
#include "platform/file_io.h"
#include "platform/host.h"
#include "platform/number_text.h"

namespace {

using namespace nolv;

struct Table {
    std::vector<std::string> nps;                    // as in the table ("1-1/4")
    std::vector<double> od;                          // mm
    std::map<std::string, std::vector<double>> ids;  // schedule -> ID per size, 0 = not made
};

std::vector<std::string> SplitCsv(const std::string& line) {
    std::vector<std::string> out(1);
    for (char c : line) {
        if (c == ',')
            out.emplace_back();
        else
            out.back() += c;
    }
    return out;
}

double Number(const std::string& cell) {
    double v = 0;
    if (TrimBlanks(cell).empty()) return 0;
    if (!ParseNumber(cell, v)) {
        std::fprintf(stderr, "gen_pipeid: not a number: %s\n", cell.c_str());
        std::exit(1);
    }
    return v;
}

bool ReadTable(const std::string& path, Table& t) {
    std::string bytes;
    if (!ReadFileBytes(path, bytes)) return false;
    std::vector<std::string> header;
    for (const std::string& line : SplitLines(bytes)) {
        if (line.empty() || line[0] == '#') continue;
        std::vector<std::string> cells = SplitCsv(line);
        if (header.empty()) {
            header = cells;
            continue;
        }
        if (cells.size() != header.size()) return false;
        t.nps.push_back(cells[0]);
        t.od.push_back(Number(cells[1]));
        for (size_t i = 2; i < cells.size(); ++i) {
            const std::string& h = header[i];
            if (h.rfind("ID_", 0) != 0) return false;
            t.ids[h.substr(3)].push_back(Number(cells[i]));
        }
    }
    return !t.nps.empty() && t.nps.size() <= kPipeDataRows;
}

// "1-1/4" -> "1.25"; "1/2" and whole numbers stay as they are.
std::string SizeName(const std::string& nps) {
    const size_t dash = nps.find('-');
    if (dash == std::string::npos) return nps;
    const std::string frac = nps.substr(dash + 1);
    const size_t slash = frac.find('/');
    const double v = Number(nps.substr(0, dash)) +
                     Number(frac.substr(0, slash)) / Number(frac.substr(slash + 1));
    return ShortestText(v);
}

PipeDataRec MakeSet(const Table& t, const std::string& mat, const std::string& notes, double e,
                    const std::vector<std::string>& schedules) {
    PipeDataRec d;
    d.Mat = mat;
    d.Notes = notes;
    d.E = e;
    d.Units = "mm";
    // Sizes a process plant avoids: sizing passes over them.
    d.NSS = "1/8;1/4;3/8;1.25;2.5;3.5;5";
    for (size_t r = 0; r < t.nps.size(); ++r) {
        d.Nom[r + 1] = SizeName(t.nps[r]);
        d.OD[r + 1] = t.od[r];
    }
    for (size_t c = 0; c < schedules.size(); ++c) {
        d.Sch[c + 1] = schedules[c];
        const std::vector<double>& col = t.ids.at(schedules[c]);
        for (size_t r = 0; r < col.size(); ++r) d.IDTab[r + 1][c + 1] = col[r];
    }
    return d;
}

// Every message the library shows is a failure here.
class ToolHost : public Host {
  public:
    int shown = 0;
    MsgAnswer MsgBox(const std::string& text, MsgButtons, MsgIcon, const std::string&) override {
        ++shown;
        std::fprintf(stderr, "gen_pipeid: %s\n", text.c_str());
        return MsgAnswer::OK;
    }
};

}  // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: gen_pipeid <pipe-dimensions-asme.csv> <output folder>\n");
        return 2;
    }
    Table t;
    if (!ReadTable(argv[1], t)) {
        std::fprintf(stderr, "gen_pipeid: cannot read the table %s\n", argv[1]);
        return 1;
    }
    const std::string source =
        "Dimensions per ASME B36.10M and B36.19M as tabulated in the python3-fluids package "
        "(fluids.piping); inside diameters and outside diameters in mm.";

    // Carbon steel: heavier wall for small bores, schedule 40 up to 12 inch, STD above.
    PipeDataRec steel = MakeSet(t, "Steel", "Carbon steel. " + source, 4.57e-5,
                                {"5", "10", "20", "30", "40", "60", "80", "100", "120", "140",
                                 "160", "STD", "XS", "XXS", "5S", "10S", "40S", "80S"});
    steel.IDia1 = "4";
    steel.IDia2 = "40";
    steel.SDia = {0, 0.045, 0.3, 1.2};
    steel.SDiaTxt = {"", "80", "40", "STD"};

    // Stainless steel: schedule 40S for small bores, 10S above.
    PipeDataRec stainless =
        MakeSet(t, "Stainless", "Stainless steel. " + source, 1.5e-5, {"5S", "10S", "40S", "80S"});
    stainless.IDia1 = "4";
    stainless.IDia2 = "10S";
    stainless.SDia = {0, 0.045, 0.3, 0.8};
    stainless.SDiaTxt = {"", "40S", "10S", "10S"};

    gPipeData.assign(1, PipeDataRec{});
    gPipeData.push_back(steel);
    gPipeData.push_back(stainless);
    ToolHost tool;
    ScopedHost scoped(tool);
    gDirLib = argv[2];
    PipeDB_Write();
    if (tool.shown != 0) return 1;
    std::printf("%s\n", PipeDB_Path().c_str());
    return 0;
}
