#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cmath>
#include <cstring>

#include "datafile/data_file.h"
#include "datafile/data_sections.h"
#include "datafile/keyword_capitals.h"
#include "datafile/keyword_table.h"
#include "datafile/sections.h"
#include "model/project.h"
#include "model/read_faults.h"
#include "platform/codepage.h"
#include "platform/file_io.h"
#include "platform/host.h"
#include "platform/number_text.h"
#include "platform/rt_error.h"
#include "shared/rtf_text.h"
#include "shared/run_log.h"

namespace nolv {

namespace {

constexpr int kErrAbandoned = 59;

std::string Trim(std::string_view s) {
    return std::string(TrimSpaces(s));
}

std::string Upper(std::string s) {
    for (char& c : s) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return s;
}

// Section words and keywords are ASCII: capitals without a locale lookup per letter.
void UpperAsciiInPlace(std::string& s) {
    for (char& c : s)
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
}

std::string UpperAscii(std::string s) {
    UpperAsciiInPlace(s);
    return s;
}

const DataSection* FindSection(const std::string& word) {
    // Lines come section by section: the last section found is tried first.
    static const DataSection* last = nullptr;
    if (last && last->word == word) return last;
    for (const DataSection& s : DataSections())
        if (s.word.size() == word.size() && s.word == word) return last = &s;
    return nullptr;
}

// A record number that is no 16-bit integer: the line names no record, and is passed over as
// a read fault (never applied to record 0, the defaults of every new item).
constexpr int32_t kNoRecord = INT32_MIN;

// Record number text of a normal read: the nearest integer, kNoRecord when it is no number or
// out of the 16-bit range.
int32_t RecordIndexOf(std::string_view text) {
    // Plain digits (nearly every line) need no number scan.
    if (!text.empty() && text.size() <= 5 && text.front() >= '0' && text.front() <= '9' &&
        text.back() >= '0' && text.back() <= '9') {
        int32_t v = 0;
        bool digits = true;
        for (char c : text) {
            digits = digits && c >= '0' && c <= '9';
            v = 10 * v + (c - '0');
        }
        if (digits) return v <= 32767 ? v : kNoRecord;
    }
    const std::string_view t = TrimSpaces(text);
    double v = 0;
    if (!ParseTypedNumber(t, v)) return kNoRecord;  // "1,5" is none; never the locale
    v = std::nearbyint(v);
    if (!(v >= -32768.0 && v <= 32767.0)) return kNoRecord;
    return static_cast<int32_t>(v);
}

// Pieces of a data file read at a time.
constexpr size_t kReadChunk = 1 << 18;

// Size of the last data file read or written: the next text is built with room for it and a
// quarter more, so a large project's text never grows by doubling (two buffers at once).
size_t gLastFileBytes = 0;

void Message(const std::string& text) {
    host().MsgBox(text, MsgButtons::OK, MsgIcon::Exclamation);
}

// A message of the reader: an import's go to its run log (its callers hold gRunning), one
// line each, never a box per data line.
void Tell(bool importMode, const std::string& text) {
    if (importMode)
        RunLog(text);
    else
        Message(text);
}

// A text of a refused line as a message shows it: a few lines' worth at most, control
// characters (a null, a stray line end) as "?".
std::string ShownRest(std::string rest) {
    constexpr size_t kMost = 200;
    if (rest.size() > kMost) rest = std::string(Utf8Head(rest, kMost)) + "...";
    for (char& c : rest)
        if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F) c = '?';
    return rest;
}

// A file that is no project file is known by its first bytes: the tag item (after blanks,
// within its quotes) must begin with the product word. False only when the bytes show it does
// not; too few bytes to tell leave it to the whole tag.
bool HeadCannotBeTag(std::string_view head) {
    size_t p = 0;
    while (p < head.size() && (head[p] == ' ' || head[p] == '\t')) ++p;
    if (p == head.size()) return false;
    if (head[p] == '"') ++p;
    for (size_t k = 0; k < 4; ++k, ++p) {
        if (p == head.size()) return false;
        if (std::toupper(static_cast<unsigned char>(head[p])) != "NOLV"[k]) return true;
    }
    return false;
}

// \GEN and \TOOLS lines (no records, nothing matched by name) are applied by an import too.
bool AppliedWithoutMatch(const DataSection* s) {
    return s && s->index == DataSection::Index::None && !s->skipOnImport;
}

// Clears every index the file gave that points outside its array.
void CheckIndexes(DataReadContext& ctx) {
    for (const DataSection& s : DataSections())
        if (s.check) s.check(ctx);
}

// The lines and values a normal read passed over stay known with the project.
void HoldWithProject(DataReadContext& ctx) {
    gReadFaults.insert(gReadFaults.end(), std::make_move_iterator(ctx.faults.begin()),
                       std::make_move_iterator(ctx.faults.end()));
    ctx.faults.clear();
}

}  // namespace

void ReportReadFault(DataReadContext& ctx, const std::string& text) {
    RunLog(text);
    ctx.HoldFault(text);
}

int32_t FindEquipIndex(const std::string& section, const std::string& recordText,
                       const std::string& keyword, bool importMode, const std::string& fileName,
                       int32_t targetLine) {
    try {
        if (!importMode) return RecordIndexOf(recordText);
        const std::string want = Upper(Trim(recordText));
        const std::string word = Upper(Trim(section));
        if (word == "\\PIPE") {
            int32_t first = 0, last = nPipe;
            if (targetLine >= 0) first = last = targetLine;
            for (int32_t i = first; i <= last && i <= nPipe; ++i) {
                PipeRec& p = gPipe[static_cast<size_t>(i)];
                std::string name = Upper(Trim(p.Strm));
                if (name.empty()) name = Upper(Trim(p.Number));
                if (name != want) continue;
                p.Imported = -1;
                if (p.Lock != 0) {
                    RunLog(section + " " + Trim(p.Number) + " " + keyword +
                           " - Locked, not imported");
                    return -1;
                }
                RunLog(section + " " + Trim(p.Number) + " " + keyword + " - Imported from " + name +
                       " in " + fileName);
                return i;
            }
            if (targetLine >= 0) return -1;  // a miss on the target line is silent
        } else if (const DataSection* s = FindSection(word);
                   s && s->index == DataSection::Index::Checked && s->numberOf) {
            int32_t n = s->count();
            for (int32_t i = 0; i <= n; ++i)
                if (Upper(Trim(s->numberOf(i))) == want) return i;
        }
        if (targetLine == -1 && !AppliedWithoutMatch(FindSection(word)))
            RunLog(section + " " + recordText + " " + keyword + " skipped - not defined in Nolv");
    } catch (...) {
        // Never raises: a failure inside the lookup is passed over.
    }
    return -1;
}

namespace {

// A file that cannot be opened: said as missing, or with the system's reason.
void TellOpenFailure(bool importMode, int err) {
    if (err == ENOENT || err == ENOTDIR)
        Tell(importMode, "Error - File does not exist !");
    else
        Tell(importMode, "Error - File cannot be read: " + std::string(std::strerror(err)) + " !");
}

// The version tag line, after a look at the file's first bytes: a file that is no project
// file, or of a version this reader does not know, is said so (false). An older file may have
// been written with a decimal comma (the user is asked). Gives the version; `tagRead` is set
// once the tag's line was taken.
bool ReadVersionTag(DataItemReader& in, std::string_view head, DataReadContext& ctx,
                    double& version, bool& tagRead) {
    if (HeadCannotBeTag(head)) {
        Tell(ctx.import, "Error - Invalid NOLV data file !");
        return false;
    }
    std::string tag = in.AtEnd() ? std::string() : in.Text();
    tagRead = true;
    if (Upper(tag.substr(0, 4)) != "NOLV") {
        Tell(ctx.import, "Error - Invalid NOLV data file !");
        return false;
    }
    const std::string ver = tag.size() > 5 ? tag.substr(5, 3) : std::string();
    static const char* kOld[] = {"1.2", "1.3", "1.4", "1.5"};
    static const char* kCurrent[] = {"2.0", "2.1", "3.0", "3.1", "3.2", "3.3", "3.4", "3.5"};
    if (std::find(std::begin(kOld), std::end(kOld), ver) != std::end(kOld)) {
        if (host().MsgBox(
                "Was this older file created with European locale (comma as decimal place) ?",
                MsgButtons::YesNo, MsgIcon::Question) == MsgAnswer::Yes)
            ctx.localeCode = -3;
    } else if (std::find(std::begin(kCurrent), std::end(kCurrent), ver) == std::end(kCurrent)) {
        Tell(ctx.import, "Cannot read NOLV version " +
                             (tag.size() >= 3 ? tag.substr(tag.size() - 3) : tag) +
                             " data files. Contact the developers.");
        return false;
    }
    version = Val(ver);
    ctx.version100 = static_cast<int32_t>(std::lround(version * 100));
    return true;
}

// A read that failed part way, said as the reader's messages are: a line too long by its
// number (or the tag's), any other fault by its number and text.
void TellReadFailure(bool importMode, bool tagRead, const DataItemReader& in,
                     const DataReadContext& ctx) {
    try {
        throw;
    } catch (const DataLineTooLong& e) {
        // Named as the reader's other messages name lines: the line after the last one read,
        // or the tag's own.
        const std::string line =
            tagRead ? "Line = " + std::to_string(ctx.lineNo + (in.AtLineStart() ? 1 : 0))
                    : std::string("The version tag's line");
        Tell(importMode,
             "Error reading file = " + std::to_string(e.number()) + " : " + line +
                 " is longer than " + std::to_string(kMaxDataLineBytes) +
                 " bytes, more than a line of a project file holds. Press OK to clear.");
    } catch (const RtError& e) {
        Tell(importMode, "Error reading file = " + std::to_string(e.number()) + " : " +
                             e.description() + ". Press OK to clear.");
    } catch (const std::bad_alloc&) {
        Tell(importMode, "Error reading file = 7 : Out of memory. Press OK to clear.");
    } catch (const std::exception& e) {
        Tell(importMode,
             std::string("Error reading file = 5 : ") + e.what() + ". Press OK to clear.");
    }
}

// A line the read passes over: said (a box, or an import's run log) and held with the
// project as a read fault.
void PassOver(DataReadContext& ctx, bool importMode, const std::string& line) {
    Tell(importMode, line);
    ctx.HoldFault(line);
}

// The item and keyword a line names, as the reader's messages give them: "\FEED 1 (F1) PRES"
// (no record for a section without records).
[[gnu::noinline]] std::string LineItem(const std::string& first, const DataSection* sec,
                                       int32_t index, std::string_view key) {
    std::string item = first;
    if (sec && sec->index != DataSection::Index::None) {
        item += " " + std::to_string(index);
        if (sec->numberOf && index >= 0 && index <= sec->count())
            item += " (" + Trim(sec->numberOf(index)) + ")";
    }
    return item + " " + UpperAscii(std::string(key));
}

// The rest of a line after the items its keyword read: the line is not what the keyword reads
// it as (a number written with a decimal comma is two items), and is named, when anything but
// blanks is left (true).
[[gnu::noinline]] bool PassOverRest(DataItemReader& in, DataReadContext& ctx,
                                    const std::string& first, const DataSection* sec, int32_t index,
                                    std::string_view key) {
    const std::string rest = in.RestOfLine();
    if (TrimBlanks(rest).empty()) return false;
    PassOver(ctx, ctx.import,
             "Line = " + std::to_string(ctx.lineNo) +
                 " refused : " + LineItem(first, sec, index, key) +
                 " holds more items than it reads. Input = " + ShownRest(rest));
    return true;
}

// A per-case text of the line refused by its conversion (DataReadContext::refused).
struct RefusedText {
    std::string text;
    CaseEntryFault entry;
};

// The per-case texts of the line just read that were refused, each told with the line (and
// held, in a normal read); the list is emptied.
[[gnu::noinline]] void TellRefused(DataReadContext& ctx, std::vector<RefusedText>& refused,
                                   const std::string& item) {
    for (const RefusedText& r : refused) {
        const std::string cases =
            r.entry.entries > 1 ? " in case " + std::to_string(r.entry.entry) : " in every case";
        PassOver(ctx, ctx.import,
                 "Line = " + std::to_string(ctx.lineNo) + " refused : " + item + " holds " +
                     std::string(NumberFaultText(r.entry.fault)) + cases +
                     ". Input = " + ShownRest(r.text));
    }
    refused.clear();
}

// A number item of the line that holds no value: the rest of the line is passed over, and the
// line named.
[[gnu::noinline]] void PassOverNumberFault(DataItemReader& in, DataReadContext& ctx,
                                           const std::string& item, const DataNumberFault& e) {
    in.RestOfLine();
    PassOver(ctx, ctx.import,
             "Line = " + std::to_string(ctx.lineNo) + " ignored : " + item + " holds " +
                 std::string(NumberFaultText(e.fault())) + ". Input = " + ShownRest(e.item()));
}

// A line whose section word names no section.
void PassOverUnknownSection(DataReadContext& ctx, bool importMode, int32_t lineNo,
                            const std::string& first, const std::string& rest) {
    const std::string line =
        "Line = " + std::to_string(lineNo) +
        " ignored : Equipment type not recognized. Input = " + ShownRest(first);
    Tell(importMode, line + "\n\r" + "Line discarded = " + ShownRest(rest));
    ctx.HoldFault(line);
}

// A count line (NUM) of a section: the section reads its own count items, or the kind is
// resized to the count.
void ReadCount(const DataSection& sec, DataItemReader& in, DataReadContext& ctx) {
    if (sec.num) {
        sec.num(in, ctx);
        return;
    }
    const int32_t n = in.Int16();
    if (n < 0 || n > kMaxRecordsPerKind)
        Raise(kErrInvalidCall, "Invalid record count " + std::to_string(n));
    sec.resize(n);
}

}  // namespace

bool ReadDataFile(bool importMode, const std::string& fileName, int32_t targetLine) {
    FileReader file;
    if (Trim(fileName).empty()) {
        TellOpenFailure(importMode, ENOENT);
        return false;
    }
    if (!file.Open(fileName)) {
        TellOpenFailure(importMode, errno);
        return false;
    }
    DataReadContext ctx;
    ctx.import = importMode;
    ctx.fileName = fileName;
    ctx.targetLine = targetLine;
    gLastFileBytes = file.Size();
    auto next = [&file](char* to, size_t room) {
        const size_t n = file.Next(to, room);
        if (n == 0 && file.Error() != 0) Raise(RtErrorFromErrno(file.Error()));
        return n;
    };
    // The first bytes, looked at before the reader looks for the tag line's end; handed to
    // the reader as its first piece.
    char head[64];
    size_t headSize = 0, headGiven = 0;
    // The file is read a piece at a time: a large project is never held whole next to the
    // records it fills.
    DataItemReader in = DataItemReader::FromCp1252Pieces(
        [&](char* to, size_t room) {
            if (headGiven < headSize) {
                const size_t n = std::min(room, headSize - headGiven);
                std::memcpy(to, head + headGiven, n);
                headGiven += n;
                return n;
            }
            return next(to, room);
        },
        kReadChunk);
    bool tagRead = false;
    try {
        while (headSize < sizeof head) {
            const size_t n = next(head + headSize, sizeof head - headSize);
            if (n == 0) break;
            headSize += n;
        }
        double version = 0;
        if (!ReadVersionTag(in, std::string_view(head, headSize), ctx, version, tagRead))
            return false;

        int32_t errors = 0;
        std::string recordText;
        // Lines come section by section: the section word of the line before is kept.
        std::string lastFirst, word;
        const DataSection* sec = nullptr;
        // The items of a line's head, kept from line to line for their room.
        std::string first, keyword, upperKey;
        // The keywords read in the current section, each with its capitals.
        KeywordCapitals capitals;
        const KeywordCapitals::Kept* kept = nullptr;  // the line's keyword, when read at once
        // The record index of recordText in a normal read (a line that is no record line
        // keeps the one before).
        int32_t recordIndex = importMode ? 0 : RecordIndexOf(recordText);
        // A per-case text with an entry that holds no number a case may take ("nan", "400,5",
        // "1e400") is told with its line once the line is read and, in a normal read, stays
        // as the file has it: the project no longer runs until the value is mended.
        std::vector<RefusedText> refused;
        struct Refusing {
            DataReadContext& ctx;
            ~Refusing() { ctx.refused = nullptr; }  // it names this scope's list
        } refusing{ctx};
        ctx.refused = [&refused](const std::string& text, const CaseEntryFault& entry) {
            refused.push_back({text, entry});
        };
        std::string_view headWord, headKey;
        int32_t headRecord = 0;
        // first holds the word of the last plain head read, and no other line came between.
        bool plainFirst = false;
        while (!in.AtEnd()) {
            ++ctx.lineNo;
            bool sameFirst = false;  // first is known to equal lastFirst
            kept = nullptr;
            if (!importMode && in.PlainHead(headWord, headRecord, headKey)) {
                // Nearly every line: its head is taken without the item-by-item reading, and
                // its word is known to be the last one's when the head repeats it.
                sameFirst = (plainFirst && in.HeadRepeated()) ||
                            SameText(first, headWord);  // lastFirst is first here
                plainFirst = true;
                if (!sameFirst) {
                    first.assign(headWord);
                    capitals.Clear();
                }
                recordIndex = headRecord <= 32767 ? headRecord : kNoRecord;  // as RecordIndexOf
                if (recordIndex == kNoRecord) recordText = std::to_string(headRecord);
                kept = &capitals.Take(headKey);
            } else {
                in.Text(first);
                plainFirst = false;
                keyword.clear();
                if (!first.empty() && first[0] == '\\') {
                    in.Text(recordText);
                    in.Text(keyword);
                    if (!importMode) recordIndex = RecordIndexOf(recordText);
                }
            }
            const int32_t index = importMode ? FindEquipIndex(first, recordText, keyword,
                                                              importMode, fileName, targetLine)
                                             : recordIndex;
            if (!sameFirst && first != lastFirst) {
                word = UpperAscii(Trim(first));
                sec = word.empty() ? nullptr : FindSection(word);
                lastFirst = first;
            }
            if (word.empty()) {
                // blank line
            } else if (importMode && targetLine >= 0 && word != "\\PIPE") {
                // A line's import takes that line's values and nothing else of the file.
                in.RestOfLine();
            } else if (!sec) {
                PassOverUnknownSection(ctx, importMode, ctx.lineNo, first, in.RestOfLine());
                ++errors;
            } else if (importMode && (sec->skipOnImport || (UpperAscii(keyword) == "NUM" &&
                                                            (sec->num || sec->resize)))) {
                // An import never resizes or resets the open project's arrays (the older
                // title line NUM of \GEN is no count and is applied).
                in.RestOfLine();
            } else {
                // Keywords are nearly always written in capitals already.
                const bool lower = !kept && std::any_of(keyword.begin(), keyword.end(), [](char c) {
                    return c >= 'a' && c <= 'z';
                });
                if (lower) {
                    upperKey = keyword;
                    UpperAsciiInPlace(upperKey);
                }
                const std::string& key = kept ? kept->key : lower ? upperKey : keyword;
                bool inRange = true;
                if (index == kNoRecord && sec->index != DataSection::Index::None) {
                    inRange = false;
                    in.RestOfLine();
                    PassOver(ctx, importMode,
                             "Line = " + std::to_string(ctx.lineNo) +
                                 " ignored : Equipment number for " + first +
                                 " is no whole number from -32768 to 32767. Input = " +
                                 ShownRest(recordText));
                    ++errors;
                } else if (sec->index == DataSection::Index::Checked) {
                    const int32_t n = sec->count();
                    if (index < 0 || index > n) {
                        inRange = false;
                        in.RestOfLine();
                        // An import has logged the line it skips (-1) already.
                        if (!(importMode && index == -1))
                            PassOver(ctx, importMode,
                                     "Line = " + std::to_string(ctx.lineNo) +
                                         " ignored : Equipment number for " + first +
                                         " exceeds maximum/minimum. Input = " +
                                         std::to_string(index) + " vs " + std::to_string(n));
                        ++errors;
                    }
                }
                // A number item that holds no value (DataNumberFault) ends the line's reading:
                // the rest of the line is passed over, and the line named.
                if (inRange) {
                    try {
                        if (std::string_view(key) == "NUM" && (sec->num || sec->resize)) {
                            ReadCount(*sec, in, ctx);
                        } else if (sec->read &&
                                   sec->read(in, key, index == kNoRecord ? 0 : index, ctx)) {
                            if (importMode && sec->index == DataSection::Index::Checked)
                                ctx.imported[word].insert(index);
                            if (importMode && AppliedWithoutMatch(sec))
                                RunLog(first + " " + recordText + " " + keyword +
                                       " - Imported from " + fileName);
                            if (!in.AtLineStart() && PassOverRest(in, ctx, first, sec, index, key))
                                ++errors;
                        } else {
                            in.RestOfLine();
                            PassOver(ctx, importMode,
                                     "Line = " + std::to_string(ctx.lineNo) +
                                         " ignored : Key for equipment " + first +
                                         " not recognized. Input = " +
                                         ShownRest(kept ? kept->text : keyword));
                            ++errors;
                        }
                    } catch (const DataNumberFault& e) {
                        PassOverNumberFault(in, ctx, LineItem(first, sec, index, key), e);
                        ++errors;
                    }
                    if (!refused.empty())
                        TellRefused(ctx, refused, LineItem(first, sec, index, key));
                }
            }
            if (!importMode && errors > 10) {
                if (host().MsgBox("Abort reading file ?", MsgButtons::YesNo, MsgIcon::Question) ==
                    MsgAnswer::Yes)
                    Raise(kErrAbandoned, "Reading abandoned");
                errors = 0;
            }
        }
        CheckIndexes(ctx);
        UpgradeOldFile(version, importMode ? &ctx.imported : nullptr);
        HoldWithProject(ctx);
        return true;
    } catch (...) {
        TellReadFailure(importMode, tagRead, in, ctx);
    }
    // What was read before the failure stays in memory (the template at start-up, an
    // import): its indexes are checked all the same.
    try {
        CheckIndexes(ctx);
    } catch (...) {
    }
    HoldWithProject(ctx);
    return false;
}

namespace {

void WriteSections(DataLineWriter& w, bool withSettings) {
    w.TagLine(kDataFileTag);
    for (const DataSection& s : DataSections()) {
        if (!withSettings && s.word == "\\GEN")
            WriteGenSection(w, false);
        else if (s.write)
            s.write(w);
    }
}

std::string DataText(bool withSettings) {
    DataLineWriter w;
    w.text().reserve(gLastFileBytes + gLastFileBytes / 4);
    WriteSections(w, withSettings);
    return std::move(w.text());
}

// Pieces of the file handed to the disk at a time: large enough to keep writes few, small
// enough that a large project's text is never held whole.
constexpr size_t kWriteChunk = 1 << 18;

}  // namespace

std::string WriteDataText() {
    return DataText(true);
}

std::string WriteTemplateText() {
    return DataText(false);
}

bool WriteDataFile(const std::string& fileName) {
    try {
        size_t written = 0;
        const bool ok = WriteFileAtomic(fileName, [&written](const ByteSink& put) {
            DataLineWriter w;
            bool good = true;
            w.FlushEvery(kWriteChunk, [&](std::string& piece) {
                Utf8ToCp1252InPlace(piece);  // the code page never takes more room
                written += piece.size();
                if (good) good = put(piece);
            });
            WriteSections(w, true);
            w.Flush();
            return good;
        });
        if (ok) {
            gLastFileBytes = written;
            gReadFaults.clear();  // the file holds the project as it is now
            return true;
        }
        const int err = errno;
        const std::string reason = WriteRefusalText(err);  // the write rule's, or the system's
        Message("Error writing file = 75 : " + RtErrorDescription(75) + " (" + reason +
                "). Press OK to clear.");
        errno = err;
    } catch (const RtError& e) {
        Message("Error writing file = " + std::to_string(e.number()) + " : " + e.description() +
                ". Press OK to clear.");
    }
    return false;
}

}  // namespace nolv
