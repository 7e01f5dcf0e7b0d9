#include <algorithm>
#include <bit>
#include <cctype>
#include <cerrno>
#include <cmath>
#include <cstring>
#include <exception>
#include <new>
#include <optional>

#include "datafile/data_file.h"
#include "datafile/data_sections.h"
#include "datafile/keyword_capitals.h"
#include "datafile/keyword_table.h"
#include "datafile/sections.h"
#include "model/pipe_rec.h"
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
    // Lines come section by section: the last section found is tried first (by each thread
    // that reads).
    thread_local const DataSection* last = nullptr;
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

// The lines and values a normal read passed over stay known with the project, and so do the
// numbers it read by their leading number alone.
void HoldWithProject(DataReadContext& ctx) {
    gReadFaults.insert(gReadFaults.end(), std::make_move_iterator(ctx.faults.begin()),
                       std::make_move_iterator(ctx.faults.end()));
    ctx.faults.clear();
    gReadWarnings.insert(gReadWarnings.end(), std::make_move_iterator(ctx.warnings.begin()),
                         std::make_move_iterator(ctx.warnings.end()));
    ctx.warnings.clear();
    for (auto& [key, text] : ctx.genTexts) gGenReadTexts.insert_or_assign(key, std::move(text));
    ctx.genTexts.clear();
}

// The numbers a normal read took by their leading number alone, told once after its lines:
// the first, and how many more (a run names each).
void TellPartNumbers(const DataReadContext& ctx) {
    const size_t n = ctx.warnings.size();
    if (n == 0) return;
    std::string text = ctx.warnings.front();
    if (n > 1)
        text += " " + std::to_string(n - 1) +
                (n == 2 ? " more number of the file is" : " more numbers of the file are") +
                " read so; a run names each.";
    Tell(false, text);
}

}  // namespace

void ReportReadFault(DataReadContext& ctx, const std::string& text) {
    RunLog(text);
    ctx.HoldFault(text);
}

void ReportReadWarning(DataReadContext& ctx, const std::string& text) {
    RunLog(text);
    if (!ctx.import) ctx.warnings.push_back(ctx.fileName + ": " + text);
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
    static const char* kCurrent[] = {"2.0", "2.1", "3.0", "3.1", "3.2", "3.3", "3.4", "3.5", "3.6"};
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
void PassOver(DataReadContext& ctx, const std::string& line) {
    Tell(ctx.import, line);
    ctx.HoldFault(line);
}

// The composition lines of the read that gave fractions to components beyond those a stream
// holds, told once after the lines as a line passed over: the first, and their number.
void TellDroppedFractions(DataReadContext& ctx) {
    const int32_t n = ctx.compBeyondLines;
    if (n == 0) return;
    ctx.compBeyondLines = 0;
    PassOver(ctx, ctx.compBeyondFirst + " names components beyond the " + std::to_string(kMaxComp) +
                      " a stream holds: their fractions were dropped (" + std::to_string(n) +
                      (n == 1 ? " composition line" : " composition lines") + " of the file).");
}

// A per-case text of the line refused by its conversion (DataReadContext::refused).
struct RefusedText {
    std::string text;
    CaseEntryFault entry;
};

// The lines of a project file after its version tag, one at a time: a line's head (its section
// word, record and keyword), its section, the record its keyword reads into, and the keyword's
// items; a line that cannot be taken is passed over and named. The steps both reads share; an
// open (OpenLines) and an import (ImportLines) each go through the lines in their own way.
class LineReader {
  protected:
    LineReader(DataItemReader& in, DataReadContext& ctx) : in_(in), ctx_(ctx) {
        // A per-case text with an entry that holds no number a case may take ("nan", "400,5",
        // "1e400") is told with its line once the line is read and, in a normal read, stays
        // as the file has it: the project no longer runs until the value is mended.
        ctx_.refused = [this](const std::string& text, const CaseEntryFault& entry) {
            refused_.push_back({text, entry});
        };
        // A per-case entry read by its leading number alone is told with its line, as the
        // line's number items are.
        ctx_.partNumber = [this](const std::string& entry) {
            if (!partEntry_) partEntry_ = entry;
        };
    }
    ~LineReader() {  // they name this reader's own
        ctx_.refused = nullptr;
        ctx_.partNumber = nullptr;
    }
    LineReader(const LineReader&) = delete;
    LineReader& operator=(const LineReader&) = delete;

    // The line's head read item by item: its first item and, for a section word, its record
    // text and keyword (a line whose first item is no section word keeps the record text of
    // the line before). True for a section word. A head that its line ends inside takes nothing
    // from the next line: what it lacks stays empty and is named when the line is read
    // (headLacks_).
    bool ReadHeadItems() {
        in_.Text(first_);
        keyword_.clear();
        headLacks_ = nullptr;
        if (first_.empty() || first_[0] != '\\') return false;
        if (in_.AtLineStart()) {
            recordText_.clear();
            headLacks_ = "its record number and keyword";
            return true;
        }
        in_.Text(recordText_);
        if (in_.AtLineStart()) {
            headLacks_ = "its keyword";
            return true;
        }
        in_.Text(keyword_);
        return true;
    }

    // The section of the line's word, kept while lines repeat the word of the line before;
    // no word for a blank line, no section for a word that names none.
    void TakeSection() {
        if (first_ == lastFirst_) return;
        word_ = UpperAscii(Trim(first_));
        sec_ = word_.empty() ? nullptr : FindSection(word_);
        lastFirst_ = first_;
    }

    // A line whose section word names no section.
    [[gnu::noinline]] void PassOverUnknownSection() {
        const std::string rest = in_.RestOfLine();
        const std::string line =
            "Line = " + std::to_string(ctx_.lineNo) +
            " ignored : Equipment type not recognized. Input = " + ShownRest(first_);
        Tell(ctx_.import, line + "\n\r" + "Line discarded = " + ShownRest(rest));
        ctx_.HoldFault(line);
        ++errors_;
    }

    // The line's keyword read into record `index` of its section (noteRead(index) called
    // once the section took it): a record the section does not hold, a keyword it does not
    // know, a number item that holds no value (DataNumberFault) and items left over pass the
    // rest of the line over, the line named; per-case texts refused are told after it.
    template <class NoteRead>
    [[gnu::always_inline]] void ReadKeyword(int32_t index, NoteRead noteRead) {
        if (headLacks_) [[unlikely]]
            return PassOverShortHead();
        const std::string& key = Key();
        if (!RecordHeld(index)) return;
        try {
            // The keyword's items are its line's: a line that ends before them is named, and
            // the next line stays whole.
            const HeldToLine held(in_);
            if (std::string_view(key) == "NUM" && (sec_->num || sec_->resize)) {
                ReadCount();
            } else if (sec_->read && sec_->read(in_, key, index == kNoRecord ? 0 : index, ctx_)) {
                noteRead(index);
                if (!in_.AtLineStart()) PassOverRest(index, key);
            } else {
                PassOverUnknownKey();
            }
        } catch (const DataNumberFault& e) {
            PassOverNumberFault(LineItem(index, key), e);
        } catch (const DataShortLine& e) {
            PassOverShortLine(LineItem(index, key), e);
        }
        if (!refused_.empty()) TellRefused(LineItem(index, key));
        if (in_.HasPartNumber() || partEntry_) [[unlikely]]
            TellPartNumber(LineItem(index, key), key);
    }

    DataItemReader& in_;
    DataReadContext& ctx_;
    int32_t errors_ = 0;  // lines passed over
    // The items of a line's head, kept from line to line for their room; the section word of
    // the line before, with its capitals and its section.
    std::string first_, recordText_, keyword_;
    std::string lastFirst_, word_;
    const DataSection* sec_ = nullptr;
    // The line's keyword with its capitals, when its head was read at once; the keyword in
    // capitals otherwise, when it was not written so.
    const KeywordCapitals::Kept* kept_ = nullptr;
    std::string upperKey_;
    std::vector<RefusedText> refused_;
    // The line's first per-case entry read by its leading number alone.
    std::optional<std::string> partEntry_;
    // What the line's head lacks (ReadHeadItems), or null.
    const char* headLacks_ = nullptr;

  private:
    // The reader held to its line for a scope.
    class HeldToLine {
      public:
        explicit HeldToLine(DataItemReader& in) : in_(in) { in_.HoldToLine(true); }
        ~HeldToLine() { in_.HoldToLine(false); }
        HeldToLine(const HeldToLine&) = delete;
        HeldToLine& operator=(const HeldToLine&) = delete;

      private:
        DataItemReader& in_;
    };

    // The keyword in capitals (keywords are nearly always written so already).
    [[gnu::always_inline]] const std::string& Key() {
        if (kept_) return kept_->key;
        if (std::none_of(keyword_.begin(), keyword_.end(),
                         [](char c) { return c >= 'a' && c <= 'z'; }))
            return keyword_;
        upperKey_ = keyword_;
        UpperAsciiInPlace(upperKey_);
        return upperKey_;
    }

    // True when the section holds record `index` (or has no records); else the rest of the
    // line is passed over and named.
    [[gnu::always_inline]] bool RecordHeld(int32_t index) {
        if (index == kNoRecord && sec_->index != DataSection::Index::None) {
            PassOverRecord(index, 0);
            return false;
        }
        if (sec_->index == DataSection::Index::Checked) {
            const int32_t n = sec_->count();
            if (index < 0 || index > n) {
                PassOverRecord(index, n);
                return false;
            }
        }
        return true;
    }
    // A record number that is none, or one outside the section's records 0..n.
    [[gnu::noinline]] void PassOverRecord(int32_t index, int32_t n) {
        in_.RestOfLine();
        const std::string why =
            index == kNoRecord
                ? " is no whole number from -32768 to 32767. Input = " + ShownRest(recordText_)
                : " exceeds maximum/minimum. Input = " + std::to_string(index) + " vs " +
                      std::to_string(n);
        PassOver(ctx_, "Line = " + std::to_string(ctx_.lineNo) +
                           " ignored : Equipment number for " + first_ + why);
        ++errors_;
    }

    // A count line (NUM) of a section: the section reads its own count items, or the kind is
    // resized to the count.
    void ReadCount() {
        if (sec_->num) {
            sec_->num(in_, ctx_);
            return;
        }
        const int32_t n = in_.Int16();
        if (n < 0 || n > kMaxRecordsPerKind)
            Raise(kErrInvalidCall, "Invalid record count " + std::to_string(n));
        sec_->resize(n);
    }

    // The item and keyword the line names, as the reader's messages give them: "\FEED 1 (F1)
    // PRES" (no record for a section without records).
    [[gnu::noinline]] std::string LineItem(int32_t index, std::string_view key) const {
        std::string item = first_;
        if (sec_ && sec_->index != DataSection::Index::None) {
            item += " " + std::to_string(index);
            if (sec_->numberOf && index >= 0 && index <= sec_->count())
                item += " (" + Trim(sec_->numberOf(index)) + ")";
        }
        return item + " " + UpperAscii(std::string(key));
    }

    // The rest of a line after the items its keyword read: the line is not what the keyword
    // reads it as (a number written with a decimal comma is two items), and is named, when
    // anything but blanks is left.
    [[gnu::noinline]] void PassOverRest(int32_t index, std::string_view key) {
        const std::string rest = in_.RestOfLine();
        if (TrimBlanks(rest).empty()) return;
        PassOver(ctx_, "Line = " + std::to_string(ctx_.lineNo) +
                           " refused : " + LineItem(index, key) +
                           " holds more items than it reads. Input = " + ShownRest(rest));
        ++errors_;
    }

    // A line that ends before the items its keyword reads: what was read before stays, and
    // the line is named with what it lacks.
    [[gnu::noinline]] void PassOverShortLine(const std::string& item, const DataShortLine& e) {
        PassOver(ctx_, "Line = " + std::to_string(ctx_.lineNo) + " refused : " + item +
                           (e.lacks.empty() ? " holds fewer items than it reads."
                                            : " lacks " + e.lacks + "."));
        ++errors_;
    }

    // A line whose head ends before its keyword.
    [[gnu::noinline]] void PassOverShortHead() {
        std::string item = first_;
        if (!recordText_.empty()) item += " " + ShownRest(recordText_);
        PassOver(ctx_, "Line = " + std::to_string(ctx_.lineNo) + " refused : " + item + " lacks " +
                           headLacks_ + ".");
        ++errors_;
    }

    [[gnu::noinline]] void PassOverUnknownKey() {
        in_.RestOfLine();
        PassOver(ctx_, "Line = " + std::to_string(ctx_.lineNo) + " ignored : Key for equipment " +
                           first_ +
                           " not recognized. Input = " + ShownRest(kept_ ? kept_->text : keyword_));
        ++errors_;
    }

    // A number item of the line that holds no value: the rest of the line is passed over, and
    // the line named.
    [[gnu::noinline]] void PassOverNumberFault(const std::string& item, const DataNumberFault& e) {
        in_.RestOfLine();
        PassOver(ctx_, "Line = " + std::to_string(ctx_.lineNo) + " ignored : " + item + " holds " +
                           std::string(NumberFaultText(e.fault())) +
                           ". Input = " + ShownRest(e.item()));
        ++errors_;
    }

    // A number of the line just read that is no number as a whole, read by its leading number
    // ("4O0" as 4, "abc" as 0; older files hold such texts): told with the line, the record,
    // the field and the text (an import in its run log; a normal read holds it with the
    // project and tells the read's first once, see TellPartNumbers), and a \GEN number's text
    // kept for the run to quote.
    [[gnu::noinline]] void TellPartNumber(const std::string& item, const std::string& key) {
        std::optional<std::string> text = in_.TakePartNumber();
        if (!text) text = std::move(partEntry_);
        partEntry_.reset();
        if (!text) return;
        double v = 0;
        ReadFileNumber(*text, v);
        const bool word = TrimBlanks(*text).empty() || HoldsWordNotNumber(*text);
        const std::string line =
            "Line = " + std::to_string(ctx_.lineNo) + ": " + item + " holds \"" + ShownRest(*text) +
            "\", which is no number" +
            (word ? ": read as " + ShortestText(v) + "."
                  : " as a whole: read by its leading number, " + ShortestText(v) + ".");
        if (ctx_.import) {
            Tell(true, line);
            return;
        }
        ctx_.warnings.push_back(ctx_.fileName + ": " + line);
        if (sec_ && sec_->index == DataSection::Index::None && word_ == "\\GEN")
            ctx_.genTexts.insert_or_assign(key, *text);
    }

    // The per-case texts of the line just read that were refused, each told with the line (and
    // held, in a normal read); the list is emptied.
    [[gnu::noinline]] void TellRefused(const std::string& item) {
        for (const RefusedText& r : refused_) {
            const std::string cases = r.entry.entries > 1
                                          ? " in case " + std::to_string(r.entry.entry)
                                          : " in every case";
            PassOver(ctx_, "Line = " + std::to_string(ctx_.lineNo) + " refused : " + item +
                               " holds " + std::string(NumberFaultText(r.entry.fault)) + cases +
                               ". Input = " + ShownRest(r.text));
        }
        refused_.clear();
    }
};

// The lines of a project opened: records are known by their numbers, the plainest heads are
// taken at once (nearly every line), and after every ten lines passed over the user is asked
// whether to go on.
class OpenLines : LineReader {
  public:
    OpenLines(DataItemReader& in, DataReadContext& ctx) : LineReader(in, ctx) {}

    void ReadAll() {
        while (!in_.AtEnd()) {
            ++ctx_.lineNo;
            if (!ReadHead()) TakeSection();
            if (word_.empty()) {
                // blank line
            } else if (!sec_) {
                PassOverUnknownSection();
            } else {
                ReadKeyword(recordIndex_, [](int32_t) {});
            }
            if (errors_ > 10) AskToGoOn();
        }
    }

  private:
    // The line's head: true when its word is known to be the last line's (its section is
    // then the last line's too).
    [[gnu::always_inline]] bool ReadHead() {
        kept_ = nullptr;
        headLacks_ = nullptr;
        std::string_view word, key;
        int32_t record = 0;
        if (!in_.PlainHead(word, record, key)) {
            plainFirst_ = false;
            if (ReadHeadItems()) recordIndex_ = RecordIndexOf(recordText_);
            return false;
        }
        // The word is the last plain head's when the head repeats it; lastFirst_ is first_.
        const bool same = (plainFirst_ && in_.HeadRepeated()) || SameText(first_, word);
        plainFirst_ = true;
        if (!same) {
            first_.assign(word);
            capitals_.Clear();
        }
        recordIndex_ = record <= 32767 ? record : kNoRecord;  // as RecordIndexOf
        if (recordIndex_ == kNoRecord) recordText_ = std::to_string(record);
        kept_ = &capitals_.Take(key);
        return same;
    }

    [[gnu::noinline]] void AskToGoOn() {
        if (host().MsgBox("Abort reading file ?", MsgButtons::YesNo, MsgIcon::Question) ==
            MsgAnswer::Yes)
            Raise(kErrAbandoned, "Reading abandoned");
        errors_ = 0;
    }

    // The keywords read in the current section, each with its capitals.
    KeywordCapitals capitals_;
    // The record of the line (a line whose head is no section word keeps the one before; no
    // record before the first).
    int32_t recordIndex_ = kNoRecord;
    // first_ holds the word of the last plain head read, and no other line came between.
    bool plainFirst_ = false;
};

// The lines of a file imported into the open project: each line's record is the project's
// item of the same name (FindEquipIndex), and a line for an item the project lacks is passed
// over as logged there. An import never resizes the project's arrays, never changes the
// sections kept from imports, and of a line's import (targetLine) takes the \PIPE lines only.
class ImportLines : LineReader {
  public:
    ImportLines(DataItemReader& in, DataReadContext& ctx) : LineReader(in, ctx) {}

    void ReadAll() {
        while (!in_.AtEnd()) {
            ++ctx_.lineNo;
            ReadHeadItems();
            const int32_t index =
                FindEquipIndex(first_, recordText_, keyword_, true, ctx_.fileName, ctx_.targetLine);
            TakeSection();
            if (word_.empty()) {
                // blank line
            } else if (ctx_.targetLine >= 0 && word_ != "\\PIPE") {
                in_.RestOfLine();  // a line's import takes that line's values alone
            } else if (!sec_) {
                PassOverUnknownSection();
            } else if (NeverImported() ||
                       (index == -1 && sec_->index == DataSection::Index::Checked)) {
                in_.RestOfLine();  // no item takes it; FindEquipIndex logged what it says
            } else {
                ReadKeyword(index, [this](int32_t i) { NoteImported(i); });
            }
        }
    }

  private:
    // The lines an import passes over: a section kept from imports, and a count line (the
    // older title line NUM of \GEN is no count and is applied).
    bool NeverImported() const {
        return sec_->skipOnImport || (UpperAscii(keyword_) == "NUM" && (sec_->num || sec_->resize));
    }

    // A line read into the project: the record is noted for the upgrade of older values, and
    // a line of the settings logged.
    void NoteImported(int32_t index) {
        if (sec_->index == DataSection::Index::Checked) ctx_.imported[word_].insert(index);
        if (AppliedWithoutMatch(sec_))
            RunLog(first_ + " " + recordText_ + " " + keyword_ + " - Imported from " +
                   ctx_.fileName);
    }
};

// The file's pieces as the item reader asks for them; its first bytes, looked at before the
// reader looks for the tag line's end, are handed on as the first piece.
class FilePieces {
  public:
    explicit FilePieces(FileReader& file) : file_(file) {}

    // The first bytes of the file (as many as it holds, up to 64).
    std::string_view Head() {
        while (headSize_ < sizeof head_) {
            const size_t n = Read(head_ + headSize_, sizeof head_ - headSize_);
            if (n == 0) break;
            headSize_ += n;
        }
        return {head_, headSize_};
    }

    size_t Next(char* to, size_t room) {
        if (headGiven_ < headSize_) {
            const size_t n = std::min(room, headSize_ - headGiven_);
            std::memcpy(to, head_ + headGiven_, n);
            headGiven_ += n;
            return n;
        }
        return Read(to, room);
    }

  private:
    size_t Read(char* to, size_t room) {
        const size_t n = file_.Next(to, room);
        if (n == 0 && file_.Error() != 0) Raise(RtErrorFromErrno(file_.Error()));
        return n;
    }

    FileReader& file_;
    char head_[64];
    size_t headSize_ = 0, headGiven_ = 0;
};

// ReadDataFile, but a failure of its set-up (no room for the reader's buffer) reaches the
// caller.
bool ReadOpenedFile(bool importMode, const std::string& fileName, int32_t targetLine) {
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
    // The file is read a piece at a time: a large project is never held whole next to the
    // records it fills.
    FilePieces pieces(file);
    DataItemReader in = DataItemReader::FromCp1252Pieces(
        [&pieces](char* to, size_t room) { return pieces.Next(to, room); }, kReadChunk);
    bool tagRead = false;
    try {
        double version = 0;
        if (!ReadVersionTag(in, pieces.Head(), ctx, version, tagRead)) return false;
        if (importMode)
            ImportLines(in, ctx).ReadAll();
        else
            OpenLines(in, ctx).ReadAll();
        TellDroppedFractions(ctx);
        TellPartNumbers(ctx);
        CheckIndexes(ctx);
        UpgradeOldFile(version, importMode ? &ctx.imported : nullptr);
        HoldWithProject(ctx);
        return true;
    } catch (...) {
        // Said where there is room to say it.
        try {
            TellReadFailure(importMode, tagRead, in, ctx);
        } catch (...) {
        }
    }
    // What was read before the failure stays in memory (the template at start-up, an
    // import): its indexes are checked all the same.
    try {
        TellDroppedFractions(ctx);
    } catch (...) {
    }
    try {
        CheckIndexes(ctx);
    } catch (...) {
    }
    HoldWithProject(ctx);
    return false;
}

}  // namespace

bool ReadDataFile(bool importMode, const std::string& fileName, int32_t targetLine) {
    try {
        return ReadOpenedFile(importMode, fileName, targetLine);
    } catch (const std::bad_alloc&) {
        // A read whose set-up found no room (as under a limit on the address space), or whose
        // failure could not be held with the project, fails as any unreadable file does. Any
        // other fault is none of the read's: it ends the operation that read, as elsewhere.
        try {
            Tell(importMode, "Error reading file = 7 : Out of memory. Press OK to clear.");
        } catch (...) {
        }
        return false;
    } catch (const std::exception& e) {
        try {
            Tell(importMode,
                 std::string("Error reading file = 5 : ") + e.what() + ". Press OK to clear.");
        } catch (...) {
        }
        return false;
    }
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
// enough that a large project's text is never held whole and its room stays a few pages that
// every piece uses again (fresh pages are dear: a small project's save faulted in 288 KB of
// room for 256 KB pieces).
constexpr size_t kWriteChunk = 1 << 16;

// The places of the save writer's table of recent numbers for a file of about `bytes`: a
// 2.3 MB file's save takes 0.5 M more instructions (of 29.5 M) with a quarter of the largest
// table, whose 512 KB of fresh pages cost more than that.
int RecentBitsFor(size_t bytes) {
    return std::clamp(static_cast<int>(std::bit_width(bytes)) - 10, 10, 14);
}

}  // namespace

std::string WriteDataText() {
    return DataText(true);
}

std::string WriteTemplateText() {
    return DataText(false);
}

DataFileWrite WriteDataFileAlone(const std::string& fileName) {
    DataFileWrite done;
    try {
        done.ok = WriteFileAtomic(fileName, [&done](const ByteSink& put) {
            DataLineWriter w(RecentBitsFor(gLastFileBytes));
            bool good = true;
            w.FlushEvery(kWriteChunk, [&](std::string& piece) {
                Utf8ToCp1252InPlace(piece);  // the code page never takes more room
                done.bytes += piece.size();
                if (good) good = put(piece);
            });
            WriteSections(w, true);
            w.Flush();
            return good;
        });
        if (done.ok) return done;
        done.err = errno;
        done.reason = WriteRefusalText(done.err);  // the write rule's, or the system's
        done.message = "Error writing file = 75 : " + RtErrorDescription(75) + " (" + done.reason +
                       "). Press OK to clear.";
    } catch (const RtError& e) {
        done.err = errno;
        done.reason = WriteRefusalText(done.err);
        done.message = "Error writing file = " + std::to_string(e.number()) + " : " +
                       e.description() + ". Press OK to clear.";
    } catch (const std::bad_alloc&) {
        // The text is made piece by piece: a piece that finds no room ends the save, and the
        // temporary file goes with the exception, the old file staying as it was.
        done.err = ENOMEM;
        done.reason = RtErrorDescription(kErrOutOfMemory);
        done.message = "Error writing file = 7 : " + done.reason + ". Press OK to clear.";
    } catch (const std::exception& e) {
        done.err = EIO;
        done.reason = e.what();
        done.message = "Error writing file = 5 : " + done.reason + ". Press OK to clear.";
    }
    return done;
}

bool FinishDataFileWrite(const DataFileWrite& done) {
    if (done.ok) {
        gLastFileBytes = done.bytes;
        ClearReadFaults();  // the file holds the project as it is now
        return true;
    }
    Message(done.message);
    errno = done.err;
    return false;
}

bool WriteDataFile(const std::string& fileName) {
    return FinishDataFileWrite(WriteDataFileAlone(fileName));
}

}  // namespace nolv
