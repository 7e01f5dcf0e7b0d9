// Writes the shipped component database "propa.lib" from components.csv and the interaction
// coefficients "propkij.lib" from kij-srk.csv, kij-water.csv and kij-water-rule.csv, all beside
// this file.
// Usage: gen_propa <components.csv> <kij-srk.csv> <kij-water.csv> <kij-water-rule.csv> <output
// folder>
//
// Record 1 of propa.lib is the count record, named "NONE" so no one picks it as a component;
// the components follow in the table's order, record k + 1 for row k, each value exactly the
// 32-bit float the table's text gives. propkij.lib holds the "\EOS" record, one "\KIJ"
// record per row of kij-srk.csv, one "\KIJW" record (a water pair's two sides, each the double
// its text gives) per row of kij-water.csv (components by name, numbered as in propa.lib), the
// "\KIJWRULE" record of water with a pseudo-component from kij-water-rule.csv, and last the
// "\END" record with the count of the records before it, every kind counted.

#include <charconv>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <string>
#include <vector>

#include "model/komp_rec.h"
#include "platform/codepage.h"
#include "platform/file_io.h"
#include "platform/number_text.h"
#include "thermo/komp_db.h"

namespace {

using namespace nolv;

[[noreturn]] void Fail(const std::string& what) {
    std::fprintf(stderr, "gen_propa: %s\n", what.c_str());
    std::exit(1);
}

// One CSV line: cells split at commas; a cell in double quotes may hold commas.
std::vector<std::string> SplitCsv(const std::string& line) {
    std::vector<std::string> out(1);
    bool quoted = false;
    for (char c : line) {
        if (c == '"')
            quoted = !quoted;
        else if (c == ',' && !quoted)
            out.emplace_back();
        else
            out.back() += c;
    }
    if (quoted) Fail("unclosed quote: " + line);
    return out;
}

// The table's rows below its header line; comment lines start with "#".
std::vector<std::vector<std::string>> ReadCsv(const std::string& path,
                                              const std::vector<std::string>& header) {
    std::string bytes;
    if (!ReadFileBytes(path, bytes)) Fail("cannot read " + path);
    std::vector<std::vector<std::string>> rows;
    bool headerSeen = false;
    for (const std::string& line : SplitLines(bytes)) {
        if (line.empty() || line[0] == '#') continue;
        std::vector<std::string> cells = SplitCsv(line);
        if (!headerSeen) {
            if (cells != header) Fail("unexpected header in " + path + ": " + line);
            headerSeen = true;
            continue;
        }
        if (cells.size() != header.size()) Fail("wrong number of cells: " + line);
        rows.push_back(std::move(cells));
    }
    if (!headerSeen) Fail("no header in " + path);
    return rows;
}

// The 32-bit float of a number text, converted directly (no detour through a double).
float Float(const std::string& cell) {
    float v = 0;
    const char* end = cell.data() + cell.size();
    auto [p, ec] = std::from_chars(cell.data(), end, v);
    if (ec != std::errc() || p != end) Fail("not a number: " + cell);
    return v;
}

const std::vector<std::string> kCompHeader = {
    "Name", "CAS",  "Formula",  "MW",    "TFP",   "TBP",   "TC",      "PC",     "VC",
    "ZC",   "Acc",  "LDenStd",  "LDen",  "TDen",  "DIPM",  "CpA",     "CpB",    "CpC",
    "CpD",  "CpE",  "ViscType", "ViscA", "ViscB", "ViscC", "ViscD",   "HVap",   "HFor",
    "GFor", "AntA", "AntB",     "AntC",  "AntD",  "AntE",  "AntTMin", "AntTMax"};
const std::vector<std::string> kKijHeader = {"Name1", "Name2", "kij", "source"};
const std::vector<std::string> kRuleHeader = {
    "aq0", "aq0_per_carbon", "aq1", "aq2", "np0", "np1", "np2", "tLow_K", "tHigh_K"};
const std::vector<std::string> kWaterHeader = {
    "Name1", "Name2", "aq0", "aq1", "aq2", "np0", "np1", "np2", "tLow_K", "tHigh_K", "source"};

// The double a number text gives, all of it.
double Double(const std::string& cell) {
    double v = 0;
    const char* end = cell.data() + cell.size();
    auto [p, ec] = std::from_chars(cell.data(), end, v);
    if (ec != std::errc() || p != end) Fail("not a number: " + cell);
    return v;
}

KompRec FromRow(const std::vector<std::string>& c, int32_t number) {
    if (c[0].size() > 40 || c[2].size() > 12) Fail("name or formula too long: " + c[0]);
    KompRec k;
    k.Number = number;
    k.Name = c[0];
    k.Formula = c[2];
    float* fields[] = {&k.MW,    &k.TFP,     &k.TBP,     &k.TC,       &k.PC,    &k.VC,    &k.ZC,
                       &k.Acc,   &k.LDenStd, &k.LDen,    &k.TDen,     &k.DIPM,  &k.CpA,   &k.CpB,
                       &k.CpC,   &k.CpD,     &k.CpE,     &k.ViscType, &k.ViscA, &k.ViscB, &k.ViscC,
                       &k.ViscD, &k.HVap,    &k.HFor,    &k.GFor,     &k.AntA,  &k.AntB,  &k.AntC,
                       &k.AntD,  &k.AntE,    &k.AntTMin, &k.AntTMax};
    for (size_t f = 0; f < std::size(fields); ++f) *fields[f] = Float(c[3 + f]);
    return k;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 6) {
        std::fprintf(stderr,
                     "usage: gen_propa <components.csv> <kij-srk.csv> <kij-water.csv> "
                     "<kij-water-rule.csv> <output folder>\n");
        return 2;
    }
    const auto comps = ReadCsv(argv[1], kCompHeader);
    const auto kijRows = ReadCsv(argv[2], kKijHeader);
    const auto waterRows = ReadCsv(argv[3], kWaterHeader);
    const auto ruleRows = ReadCsv(argv[4], kRuleHeader);
    if (ruleRows.size() != 1) Fail("kij-water-rule.csv holds not one row");
    std::string folder = argv[5];
    if (!folder.empty() && folder.back() != '/') folder += '/';

    KompRec count;
    count.Number = static_cast<int32_t>(comps.size()) + 1;
    count.Name = "NONE";
    std::string propa = EncodeKompRec(count);
    std::map<std::string, int32_t> numbers;
    for (size_t r = 0; r < comps.size(); ++r) {
        const int32_t number = static_cast<int32_t>(r) + 2;
        if (!numbers.emplace(comps[r][0], number).second) Fail("repeated name " + comps[r][0]);
        propa += EncodeKompRec(FromRow(comps[r], number));
    }

    // One line per record, then the end record with their count.
    std::vector<std::string> records = {"\"\\EOS\",\"SRK\""};
    for (const auto& row : kijRows) {
        const auto i = numbers.find(row[0]);
        const auto j = numbers.find(row[1]);
        if (i == numbers.end() || j == numbers.end()) Fail("unknown component in " + row[0]);
        const float v = Float(row[2]);
        records.push_back("\"\\KIJ\"," + IntText(i->second) + "," + IntText(j->second) + "," +
                          ShortestText(static_cast<double>(v)) + ",\"" + row[0] + " - " + row[1] +
                          "\"");
    }
    for (const auto& row : waterRows) {
        const auto i = numbers.find(row[0]);
        const auto j = numbers.find(row[1]);
        if (row[0] != "WATER" || i == numbers.end() || j == numbers.end())
            Fail("no water pair of known components: " + row[0] + ", " + row[1]);
        std::string record = "\"\\KIJW\"," + IntText(i->second) + "," + IntText(j->second);
        for (size_t c = 2; c < 10; ++c) record += "," + ShortestText(Double(row[c]));
        records.push_back(record + ",\"" + row[0] + " - " + row[1] + "\"");
    }
    std::string rule = "\"\\KIJWRULE\"";
    for (const std::string& cell : ruleRows[0]) rule += "," + ShortestText(Double(cell));
    records.push_back(rule + ",\"WATER - a pseudo-component\"");
    std::string kij;
    for (const std::string& record : records) kij += record + "\r\n";
    kij += "\"" + std::string(kKijEndKey) + "\"," + IntText(static_cast<int64_t>(records.size())) +
           "\r\n";

    if (!WriteFileAtomic(folder + "propa.lib", propa)) Fail("cannot write " + folder + "propa.lib");
    if (!WriteFileAtomic(folder + "propkij.lib", Utf8ToCp1252(kij)))
        Fail("cannot write " + folder + "propkij.lib");
    std::printf("%spropa.lib: %zu components\n%spropkij.lib: %zu pairs, %zu of water\n",
                folder.c_str(), comps.size(), folder.c_str(), kijRows.size(), waterRows.size());
    return 0;
}
