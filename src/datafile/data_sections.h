#pragma once
// The sections of the project data file. Each section is one entry of the table returned by
// DataSections(): its word, how its record numbers are checked, the keyword reader and the
// writer. Adding a section is adding one entry.

#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "datafile/data_file.h"
#include "model/common_rec.h"
#include "model/kinds.h"
#include "model/record_array.h"
#include "platform/item_text.h"
#include "shared/unit_convert.h"

namespace nolv {

// A NUM line above this many records of a kind is refused as a reading error.
inline constexpr int32_t kMaxRecordsPerKind = 20000;

// State of one read, handed to every keyword reader.
struct DataReadContext {
    bool import = false;  // import mode: records are found by name
    std::string fileName;
    int32_t targetLine = -1;   // import: the one line \PIPE lines may fill, or -1
    int32_t localeCode = -2;   // -2, or -3 for an older file written with a decimal comma
    int32_t lineNo = 0;        // line counter shown in messages
    int32_t version100 = 360;  // file version times 100 (1.5 -> 150)
    ImportedRecords imported;  // import: the records lines were read into
    // A normal read's lines and values passed over, each naming the file; the project holds
    // them once the read ends (model/read_faults.h). An import tells them in its own run log.
    std::vector<std::string> faults;
    // While set, called with each per-case text of the file that holds an entry no case may
    // take ("nan", "400,5", "1e400") and that entry: the read tells it, and a normal read
    // holds it as refused.
    std::function<void(const std::string& text, const CaseEntryFault& entry)> refused;
    // While set, called with each entry of a per-case text of the file read by its leading
    // number alone ("4O0" as 4, "abc" as 0): the read tells it with its line.
    std::function<void(const std::string& entry)> partNumber;
    // Composition lines that give fractions to components beyond those a stream holds (a file
    // made with a longer component list): the fractions are dropped, and the read names the
    // first such line ("Line = 7 ignored : \PIPE L1 COMP3") and their number once, after its
    // lines, as a line passed over.
    std::string compBeyondFirst;
    int32_t compBeyondLines = 0;

    // A normal read's numbers read by their leading number alone ("4O0" as 4), each naming
    // the file and the line; the project holds them as warnings once the read ends. The texts
    // of such \GEN numbers by keyword ("MXYDAMP"), for the run to quote.
    std::vector<std::string> warnings;
    std::map<std::string, std::string, std::less<>> genTexts;
    // The per-case texts of the read converted from the file's form so far, by their text, of
    // the file's two forms (code -3 and -2: a file repeats a few such texts thousands of times).
    mutable std::unordered_map<std::string, std::string> convertedTexts[2];

    // Holds one fault of a normal read (no "Error!" prefix); an import holds none.
    void HoldFault(const std::string& text) {
        if (!import) faults.push_back(fileName + ": " + text);
    }
};

struct DataSection {
    std::string word;  // "\PIPE", in capitals
    // None: the record number is ignored (\GEN, \TOOLS). Checked: a line for a record outside
    // 0..count is passed over alone.
    enum class Index { None, Checked } index = Index::Checked;
    bool skipOnImport = false;  // \PSEUDO and \PIPEDATA are never changed by an import
    // Kind's count, for the range check (Checked) and the NUM line.
    std::function<int32_t()> count;
    // NUM: the section reads its own count item(s) and resizes; null = the record NUM rule
    // through resize().
    std::function<void(DataItemReader&, DataReadContext&)> num;
    // Resizes the kind to 0..n keeping the records both sizes hold, then copies record 0 over
    // records 1..n.
    std::function<void(int32_t)> resize;
    // Reads the items of one keyword (in capitals) into record index; false: keyword unknown.
    std::function<bool(DataItemReader&, const std::string& key, int32_t index, DataReadContext&)>
        read;
    // Import matching: the number text of record i (trimmed comparison without case is done by
    // the caller). Null: the section has no import matching.
    std::function<std::string(int32_t)> numberOf;
    // Run after a complete read: clears index references that point outside their arrays,
    // so no later step can index outside an array.
    std::function<void(DataReadContext&)> check;
    // Writes the whole section (NUM line and records, or the global lines).
    std::function<void(DataLineWriter&)> write;
};

// The sections in writing order.
const std::vector<DataSection>& DataSections();

// Reports one record whose index references from the file were cleared.
void ReportClearedRefs(DataReadContext& ctx, const std::string& word, const std::string& number);
// Tells of a value of the file that the reader could not keep (through RunLog); a normal read
// also holds it among its faults.
void ReportReadFault(DataReadContext& ctx, const std::string& text);
// Tells of a value of the file the reader took otherwise, where what it took cannot change
// what a run gives (a result the run works out afresh); a normal read holds it among its
// warnings, which every run says and goes on.
void ReportReadWarning(DataReadContext& ctx, const std::string& text);

// Clears pipe references (ports, reference lines, tee legs) that point outside gPipe.
template <class Rec>
void ClearBadLineRefs(DataReadContext& ctx, RecordArray<Rec>& arr, const std::string& word) {
    for (Rec& r : arr) {
        bool bad = false;
        auto fix = [&bad](int32_t& line) {
            if (line < 0 || line > nPipe) {
                line = 0;
                bad = true;
            }
        };
        ForEachPort(r, [&fix](PortRec& p) { fix(p.Line); });
        ForEachRefLine(r, fix);
        ForEachLegLine(r, fix);
        if constexpr (requires { r.Number; })
            if (bad) ReportClearedRefs(ctx, word, r.Number);
    }
}

// Writes records 0..count-1 by write(writer, i) as one writer going record by record would:
// a large section's records are formatted on several threads, block by block, and their lines
// (and messages, and a first fault) handed on in record order.
void WriteRecordsInOrder(DataLineWriter& w, int32_t count,
                         const std::function<void(DataLineWriter&, int32_t)>& write);

// A section of records of one kind (array 0..count, record 0 the template): NUM resizes,
// import matches by the record's Number, and the writer puts the NUM line and then every
// record from the template on.
// `read` is called as bool(DataItemReader&, const std::string& key, Rec&, DataReadContext&),
// `write` as void(DataLineWriter&, const std::string& word, int32_t index, const Rec&); both
// are kept as they are given, so a line costs no more than one call through the section.
template <class Rec, class Read, class Write>
DataSection RecordSection(std::string word, Kind kind, RecordArray<Rec>& arr, Read read,
                          Write write) {
    DataSection s;
    s.word = word;
    s.index = DataSection::Index::Checked;
    // Read where the kind keeps it: every record line of the file is checked against it.
    const int32_t* kept = &KindCountRef(kind);
    s.count = [kept] { return *kept; };
    s.resize = [kind](int32_t n) { LoadKindCount(kind, n); };
    s.read = [&arr, read](DataItemReader& in, const std::string& key, int32_t index,
                          DataReadContext& ctx) {
        return read(in, key, arr.at(static_cast<size_t>(index)), ctx);
    };
    if constexpr (requires(Rec r) { r.Number; })
        s.numberOf = [&arr](int32_t i) {
            return std::string(arr.at(static_cast<size_t>(i)).Number);
        };
    s.check = [&arr, word](DataReadContext& ctx) { ClearBadLineRefs(ctx, arr, word); };
    s.write = [&arr, kind, word, write](DataLineWriter& w) {
        const int32_t count = KindCount(kind);
        w.Begin(word, 0, "NUM").Int(count).End();
        WriteRecordsInOrder(w, count + 1, [&](DataLineWriter& to, int32_t i) {
            write(to, word, i, arr.at(static_cast<size_t>(i)));
        });
    };
    return s;
}

}  // namespace nolv
