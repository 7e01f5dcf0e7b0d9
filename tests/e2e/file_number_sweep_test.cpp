// Texts that are no numbers, swept through the project file: on small networks that hold every
// kind of item, each number item and each per-case text of a line of every keyword of every
// section (and of the older lines the reader still takes) is written into the file as "nan",
// "inf", "-inf", "400,5" and "1,5" in turn, and the file is read back through the reader and
// run. Each must be refused with its line named (the record and keyword, and for a per-case
// text its case), so that the run is refused, or leave the project as it was (an item the
// reader drops) and solve clean. The table of outcomes is printed and written to
// file_number_sweep.txt in the build folder.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "datafile/data_file.h"
#include "e2e/e2e_support.h"
#include "hydraulics/solver/run_driver.h"
#include "model/expand_rec.h"
#include "model/feed_rec.h"
#include "model/hx_rec.h"
#include "model/item_reads.h"
#include "model/kinds.h"
#include "model/misc_rec.h"
#include "model/new_project.h"
#include "model/read_faults.h"
#include "platform/host.h"
#include "shared/run_log.h"
#include "support/line_setup.h"

namespace nolv {
namespace {

// One item of a line of the file as written: its text, and whether it stands in quotes.
struct Item {
    std::string text;
    bool quoted = false;
};

// The items of a written line (texts are written escaped, so a quoted item holds no quote).
std::vector<Item> SplitItems(const std::string& line) {
    std::vector<Item> items;
    size_t i = 0;
    for (;;) {
        Item it;
        if (i < line.size() && line[i] == '"') {
            const size_t close = line.find('"', i + 1);
            it.text = line.substr(i + 1, close - i - 1);
            it.quoted = true;
            i = close + 1;
        } else {
            const size_t comma = line.find(',', i);
            it.text = line.substr(i, comma == std::string::npos ? comma : comma - i);
            i = comma == std::string::npos ? line.size() : comma;
        }
        items.push_back(std::move(it));
        if (i >= line.size()) return items;
        ++i;  // the comma
    }
}

std::string JoinItems(const std::vector<Item>& items) {
    std::string line;
    for (const Item& it : items) {
        if (!line.empty()) line += ',';
        line += it.quoted ? "\"" + it.text + "\"" : it.text;
    }
    return line;
}

std::vector<std::string> SplitLines(const std::string& text) {
    std::vector<std::string> lines;
    for (size_t at = 0; at < text.size();) {
        const size_t end = text.find("\r\n", at);
        lines.push_back(text.substr(at, end - at));
        at = end == std::string::npos ? text.size() : end + 2;
    }
    return lines;
}

std::string JoinLines(const std::vector<std::string>& lines) {
    std::string text;
    for (const std::string& l : lines) text += l + "\r\n";
    return text;
}

// A small network holding an item of the kind, solved clean in case 1: the fixtures hold
// lines, feed and product, valve, check valve, pump and vessel, compressor, orifice and tee;
// an exchanger, a miscellaneous item, a reducer or a junction is put between the water line
// of feed_line_product and a copy of it.
bool LoadNetwork(Kind kind) {
    const char* fixture = kind == Kind::Pump || kind == Kind::Vessel ? "pump_to_vessel"
                          : kind == Kind::Tee                        ? "tee_loop"
                          : kind == Kind::Comp                       ? "compressor_curve"
                          : kind == Kind::Valve                      ? "valve_rating"
                          : kind == Kind::FO                         ? "orifice_rating"
                          : kind == Kind::Check                      ? "check_valve_reverse"
                                                                     : "feed_line_product";
    if (!e2e::LoadForRun(fixture, "file_number_sweep")) return false;
    gCaseNo = "1";
    if (kind != Kind::HX && kind != Kind::Misc && kind != Kind::Expand && kind != Kind::Junc)
        return true;
    const int32_t l2 = AddItem(Kind::Pipe, 1);
    test::SetLineFlowInput(l2, "");
    gProd[1].Noz.Line = l2;
    const int32_t i = AddItem(kind);
    // The item's first inlet takes line 1 and its first outlet the new line.
    ForEachItemPortToWrite(kind, i, [&](PortSide side, int32_t slot, PortRec& p) {
        if (slot != 1 && slot != -1) return;
        if (side == PortSide::In) p.Line = 1;
        if (side == PortSide::Out) p.Line = l2;
    });
    if (kind == Kind::HX) {
        gHX[1].RatDP = "50";
        gHX[1].RatFlow = 36;
        gHX[1].RatDen = 1000;
    } else if (kind == Kind::Misc) {
        gMisc[1].K = "2";
        gMisc[1].DP.Input.clear();
    } else if (kind == Kind::Expand) {
        gExpand[1].Angle = 30;
    }
    return true;
}

// A line of an older form the reader still takes, and the place of its per-case text (0 for
// none).
struct OlderLine {
    std::string line;
    size_t perCase = 0;
};

// The older lines of the records in `lines` (a network's file), made from their current lines
// with the same values: the network reads them as the same project.
std::vector<OlderLine> OlderLines(const std::vector<std::string>& lines) {
    std::vector<OlderLine> older;
    auto line = [](const std::vector<Item>& head, const char* keyword,
                   const std::vector<Item>& rest) {
        std::vector<Item> items = {head[0], head[1], {keyword, true}};
        items.insert(items.end(), rest.begin(), rest.end());
        return JoinItems(items);
    };
    auto text = [](const std::string& t) { return Item{t, true}; };
    for (const std::string& l : lines) {
        const std::vector<Item> it = SplitItems(l);
        if (it.size() < 4 || it[1].text != "1") continue;
        const std::string key = it[0].text + " " + it[2].text;
        if (key == "\\PIPE EPS") older.push_back({line(it, "E", {it[3], text("m")}), 3});
        if (key == "\\PIPE UI") older.push_back({line(it, "U", {it[3], text("W/m2/K")}), 3});
        if (key == "\\FEED LEVELH")
            older.push_back(
                {line(it, "LEVEL", {it[3], text("m"), it[6], text("kg/m3"), it[8]}), 3});
        if (key == "\\FEED NOZL")
            older.push_back(
                {line(it, "NOZ", {it[3], it[4], text("m"), it[7], it[8], it[9], text("kPag")})});
        if (key == "\\VESSEL LLF") older.push_back({line(it, "LF", {it[3], it[4]}), 3});
        if (key == "\\VESSEL LEVELL")
            older.push_back({line(it, "LEVL", {it[3], text(""), it[6], text(""), it[8]}), 3});
    }
    return older;
}

struct Outcome {
    std::string where;  // "\FEED 1 PRES item 4"
    std::string value;
    std::string outcome;
    bool sound = false;
};

class FileNumberSweep : public ::testing::Test {
  protected:
    void TearDown() override {
        gRunning = 0;
        gRunLog.clear();
    }

    // The network's file read as it stands: the project it is, as written again, and a clean
    // run of it.
    void ReadNetwork(const std::vector<std::string>& lines) {
        ASSERT_TRUE(ReadText(JoinLines(lines)));
        ASSERT_TRUE(gReadFaults.empty()) << gReadFaults[0];
        read_ = WriteDataText();
        ASSERT_TRUE(RunClean(Hydr_Sim(1)))
            << (host_.runLogWindows.empty() ? "" : host_.runLogWindows.back().second);
    }

    // The project of `text` read through the reader, as a run of the desktop reads it.
    bool ReadText(const std::string& text) {
        // A new file each time: truncating the last one would wait for its blocks to be written.
        std::filesystem::remove(path_);
        { std::ofstream(path_, std::ios::binary) << text; }
        NewProject();
        gCaseNo = "1";
        host_.messages.clear();
        return ReadDataFile(false, path_);
    }

    // The file read and run: refused with a fault of the reader naming the line, or solved
    // clean. A run refuses a project the reader held a fault of, logging each; it is tried for
    // the first fault of each kind.
    Outcome Try(const std::string& text, const std::vector<Item>& head, size_t lineNo,
                bool perCase) {
        Outcome o;
        if (!ReadText(text)) {
            o.outcome = "UNSOUND: the read failed: " +
                        (host_.messages.empty() ? "" : host_.messages.back().text);
            return o;
        }
        const std::vector<std::string> faults = gReadFaults;
        if (faults.empty()) {
            // Taken without a word, the text must have become no value (an item the reader
            // drops): the project is the network's.
            if (WriteDataText() != read_) {
                o.outcome = "UNSOUND: read as a value without a word";
                return o;
            }
            o.sound = RunClean(Hydr_Sim(1));
            o.outcome = o.sound ? "solved" : "UNSOUND: the run is no clean one";
            return o;
        }
        // The fault that names the line; others may follow from it (a connection to a line
        // that does not exist, cleared).
        const std::string at = ": Line = " + std::to_string(lineNo) + " ";
        std::string f;
        for (const std::string& t : faults)
            if (f.empty() && t.find(at) != std::string::npos) f = t;
        const bool named = !f.empty() && f.find(head[0].text) != std::string::npos &&
                           f.find(" " + head[2].text) != std::string::npos &&
                           (!perCase || f.find(" case") != std::string::npos);
        bool refused = true;
        if (!named || runFor_.insert(FaultKind(f)).second) {
            host_.runLogWindows.clear();
            const RunSummary s = Hydr_Sim(1);
            const std::string log =
                host_.runLogWindows.empty() ? "" : host_.runLogWindows.back().second;
            refused =
                !s.finished && s.cases.empty() &&
                log.find("Error! " + (f.empty() ? faults[0] : f) + "\r\n") != std::string::npos;
        }
        o.sound = named && refused;
        if (!o.sound) {
            o.outcome = "UNSOUND: " + (f.empty() ? faults[0] : f) +
                        (refused ? "" : " | the run was not refused");
            return o;
        }
        o.outcome = "refused: " + FaultKind(f);
        if (perCase)
            o.outcome +=
                f.find(" in every case") != std::string::npos ? ", every case" : ", its case";
        return o;
    }

    // The kind of a fault the reader held, for the table.
    static std::string FaultKind(const std::string& f) {
        return f.find("more items") != std::string::npos     ? "more items"
               : f.find("not-a-number") != std::string::npos ? "no number"
               : f.find("comma") != std::string::npos        ? "comma"
               : f.find("out of range") != std::string::npos ? "out of range"
               : f.find("exceeds") != std::string::npos      ? "no such index"
                                                             : f;
    }

    ScriptedHost host_;
    ScopedHost scope_{host_};
    std::set<std::string> runFor_;  // the kinds of fault whose run was tried
    std::string read_;              // the network's project as written again
    std::string path_ = e2e::OutDir("file_number_sweep_file") + "/sweep.hnx";
};

TEST_F(FileNumberSweep, EveryNumberOfTheFileIsRefusedByLineOrSolvesClean) {
    const char* const values[] = {"nan", "inf", "-inf", "400,5", "1,5"};
    std::vector<Outcome> table;
    // Sweeps item j of line n of the file `lines`.
    auto sweepItem = [&](const std::vector<std::string>& lines, size_t n, size_t j, bool perCase) {
        const std::vector<Item> items = SplitItems(lines[n]);
        for (const char* v : values) {
            std::vector<Item> hostile = items;
            hostile[j].text = v;
            std::vector<std::string> changed = lines;
            changed[n] = JoinItems(hostile);
            Outcome o = Try(JoinLines(changed), items, n, perCase);
            o.where = items[0].text + " " + items[1].text + " " + items[2].text + " item " +
                      std::to_string(j + 1) + (perCase ? " (per case)" : "");
            o.value = v;
            table.push_back(std::move(o));
        }
    };
    std::set<std::string> swept;  // sections swept in an earlier network
    for (Kind kind : {Kind::Pipe, Kind::Valve, Kind::Check, Kind::Pump, Kind::Comp, Kind::FO,
                      Kind::HX, Kind::Misc, Kind::Expand, Kind::Junc, Kind::Tee}) {
        SCOPED_TRACE(KindTitle(kind));
        ASSERT_TRUE(LoadNetwork(kind));
        const std::vector<std::string> lines = SplitLines(WriteDataText());
        ReadNetwork(lines);
        if (HasFatalFailure()) return;

        std::set<std::string> sections;
        std::set<std::string> keywords;  // one line of each is swept
        for (size_t n = 1; n < lines.size(); ++n) {
            const std::vector<Item> items = SplitItems(lines[n]);
            if (items.size() < 4 || !items[0].quoted || swept.count(items[0].text)) continue;
            // Record lines from item 1 on and the settings lines; the template's are read alike.
            const bool settings = items[0].text == "\\GEN" || items[0].text == "\\TOOLS";
            if (!settings && items[1].text == "0") continue;
            // A keyword's lines are read alike (the records of a kind, the nozzles of an item,
            // the rows of a table).
            if (!keywords.insert(items[0].text + " " + items[2].text).second) continue;
            sections.insert(items[0].text);
            for (size_t j = 3; j < items.size(); ++j) {
                if (!items[j].quoted) {
                    sweepItem(lines, n, j, false);
                    continue;
                }
                // A per-case text is a quoted item the reader converts: "1,500" comes back as
                // "1500" when written again. A number written as a text only where it holds
                // none (a valve's critical pressure none typed, "") comes back as the number
                // 1500, unquoted: swept as the number it is.
                std::vector<Item> probe = items;
                probe[j].text = "1,500";
                std::vector<std::string> probed = lines;
                probed[n] = JoinItems(probe);
                if (!ReadText(JoinLines(probed)) || !gReadFaults.empty()) continue;
                const std::vector<std::string> back = SplitLines(WriteDataText());
                const std::vector<Item> again =
                    n < back.size() ? SplitItems(back[n]) : std::vector<Item>();
                if (j < again.size() && again[j].text == "1500")
                    sweepItem(lines, n, j, again[j].quoted);
            }
        }

        // The older lines of its records, after the file's own.
        std::vector<std::string> withOlder = lines;
        const size_t first = withOlder.size();
        const std::vector<OlderLine> older = OlderLines(lines);
        for (const OlderLine& o : older) {
            const std::string section = SplitItems(o.line)[0].text;
            if (!swept.count(section)) withOlder.push_back(o.line);
        }
        if (withOlder.size() > first) {
            ReadNetwork(withOlder);
            if (HasFatalFailure()) return;
        }
        for (size_t n = first; n < withOlder.size(); ++n) {
            const std::vector<Item> items = SplitItems(withOlder[n]);
            const size_t perCase =
                std::find_if(older.begin(), older.end(), [&](const OlderLine& o) {
                    return o.line == withOlder[n];
                })->perCase;
            for (size_t j = 3; j < items.size(); ++j)
                if (!items[j].quoted || j == perCase) sweepItem(withOlder, n, j, j == perCase);
        }
        swept.insert(sections.begin(), sections.end());
    }

    std::map<std::string, std::map<std::string, int>> counts;  // outcome -> value -> runs
    std::string text = "where | value | outcome\n";
    for (const Outcome& o : table) {
        text += o.where + " | " + o.value + " | " + o.outcome + "\n";
        ++counts[o.sound ? o.outcome : "UNSOUND"][o.value];
    }
    std::string summary = "outcome";
    for (const char* v : values) summary += std::string(" | ") + v;
    summary += "\n";
    for (const auto& [outcome, byValue] : counts) {
        summary += outcome;
        for (const char* v : values) {
            const auto at = byValue.find(v);
            summary += " | " + std::to_string(at == byValue.end() ? 0 : at->second);
        }
        summary += "\n";
    }
    std::printf("%s", summary.c_str());
    std::ofstream(std::string(NOLV_APP_DIR) + "/../file_number_sweep.txt", std::ios::binary)
        << summary << "\n"
        << text;
    for (const Outcome& o : table)
        EXPECT_TRUE(o.sound) << o.where << " = " << o.value << ": " << o.outcome;
}

}  // namespace
}  // namespace nolv
