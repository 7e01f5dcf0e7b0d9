#pragma once
// Record lines read on helper threads. A large section's lines are split into parts at the
// first line of a record, each part read into copies of its records, and the copies handed
// back in line order: the records then hold what reading the lines one after another gives.
// A part stops at the first line it cannot take as plain (a head of another form, another
// section, a record out of range or met before, NUM, an unknown keyword, a fault, a line whose
// items do not end with it): what stands before that line is kept, and the lines from there on
// are left to the reader of single lines, which says what is wrong with them.

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

#include "platform/item_text.h"
#include "platform/worker_pool.h"
#include "shared/run_log.h"

namespace nolv {

// The capitals of a section's keywords. A record's lines name the keywords of the record
// before in the same order, so a line's keyword is nearly always the one after the last one
// taken: its capitals are then those made before.
class KeywordCapitals {
public:
    struct Kept {
        std::string text;  // as in the file
        std::string key;   // in capitals
    };
    // The keyword with its capitals, valid until the next call.
    const Kept& Take(std::string_view keyword) {
        if (next_ < kept_.size() && SameText(kept_[next_].text, keyword)) return kept_[next_++];
        return Other(keyword);
    }
    void Clear() {
        kept_.clear();
        next_ = 0;
    }

private:
    // A record's first line, or a keyword not met at this place before: kept after the
    // others (the list starts again past more keywords than any record has).
    [[gnu::noinline]] const Kept& Other(std::string_view keyword) {
        if (!kept_.empty() && SameText(kept_[0].text, keyword)) {
            next_ = 0;
        } else {
            if (kept_.size() >= 512) kept_.clear();
            Kept k{std::string(keyword), std::string(keyword)};
            for (char& c : k.key)
                if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
            kept_.push_back(std::move(k));
            next_ = kept_.size() - 1;
        }
        return kept_[next_++];
    }
    std::vector<Kept> kept_;
    size_t next_ = 0;
};

// What a read of record lines took.
struct RecordLinesRead {
    size_t bytes = 0;     // whole lines read, from the start of the lines given
    int32_t lines = 0;    // how many
    int32_t index = -1;   // the record of the last of them
    // When a line stopped the read: the bytes up to the end of that line (the reader of
    // single lines reads up to there before lines are read in parts again); 0 when none did.
    size_t stopLineEnd = 0;
};

namespace record_lines {

// The byte after the line end of the line from `at` on (CR LF, a lone CR or a lone LF), or
// the end of the text when that line has none.
inline size_t NextLine(std::string_view text, size_t at) {
    for (; at < text.size(); ++at) {
        const char c = text[at];
        if (c == '\n') return at + 1;
        if (c == '\r') return at + 1 < text.size() && text[at + 1] == '\n' ? at + 2 : at + 1;
    }
    return text.size();
}

// True when text[at, next) is one line with its line end (the text's last line may have
// none), as a line read item by item that ends at `next` with its last item.
inline bool OneLine(std::string_view text, size_t at, size_t next) {
    if (next <= at || next > text.size()) return false;
    size_t end = next;
    if (text[end - 1] == '\n') {
        --end;
        if (end > at && text[end - 1] == '\r') --end;
    } else if (text[end - 1] == '\r') {
        --end;
    } else if (next != text.size()) {
        return false;
    }
    const char* const p = text.data() + at;
    return !std::memchr(p, '\n', end - at) && !std::memchr(p, '\r', end - at);
}

// A line's section word and record number as they stand: the text up to its second comma.
inline std::string_view RecordKey(std::string_view text, size_t at) {
    size_t commas = 0, end = at;
    for (; end < text.size() && text[end] != '\r' && text[end] != '\n'; ++end)
        if (text[end] == ',' && ++commas == 2) break;
    return text.substr(at, end - at);
}

// A part's first line: the first line after the one that holds `from` which begins another
// record than the line before it (the whole text's end when there is none). Parts that meet
// find the same line, and a later `from` never gives an earlier line.
inline size_t PartStart(std::string_view text, size_t from) {
    // The start of the line that holds `from`: after a LF, or after a CR without a LF.
    size_t line = from;
    while (line > 0 && !(text[line - 1] == '\n' || (text[line - 1] == '\r' && text[line] != '\n')))
        --line;
    std::string_view key = RecordKey(text, line);
    for (line = NextLine(text, line); line < text.size(); line = NextLine(text, line)) {
        const std::string_view mine = RecordKey(text, line);
        if (mine != key) return line;
        key = mine;
    }
    return text.size();
}

// The record number of a line in the plainest head form, "word",digits, as PlainHead reads
// it; -1 for any other form.
inline int32_t PlainRecordNumber(std::string_view text, size_t at) {
    const std::string_view key = RecordKey(text, at);
    const size_t comma = key.find(',');
    if (comma == std::string_view::npos || comma + 1 >= key.size() || key.size() - comma > 6)
        return -1;
    int32_t v = 0;
    for (size_t k = comma + 1; k < key.size(); ++k) {
        if (key[k] < '0' || key[k] > '9') return -1;
        v = 10 * v + (key[k] - '0');
    }
    return v <= 32767 ? v : 0;
}

}  // namespace record_lines

// Reads the record lines at the start of `text` (whole lines the reader holds) whose section
// word stands exactly as `word`, into arr on helper threads, as ReadDataFile reads them one
// by one: read(in, key, record, ctx) reads one keyword (key in capitals) into a record and is
// false for a keyword it does not know. Records 0..count may be read. Messages logged while
// reading are logged in line order on the calling thread afterwards.
//
// Parts read straight into their records and keep each record as it was before (kept in
// room used again from call to call): the records of a part after one that stopped, and the
// record a line stopped in half way, are put back.
template <class Rec, class Array, class Read, class Context>
RecordLinesRead ReadRecordLines(std::string_view text, std::string_view word, Array& arr,
                                int32_t count, const Read& read, const Context& ctx) {
    using record_lines::NextLine;
    struct Part {
        size_t begin = 0, end = 0;  // of text
        int32_t first = -1;         // the record of its first line
        int32_t bound = 0;          // records from here on belong to the parts after it
        std::vector<Rec> before;    // its records as they were, the room kept between calls
        std::vector<int32_t> indexes;
        std::vector<RunLogEntry> log;
        size_t done = 0;         // bytes read (from begin) up to where the part stopped
        int32_t lines = 0;       // lines in them
        size_t stopLineEnd = 0;  // end of the line that stopped it (of text), 0 when none
    };
    RecordLinesRead result;
    const int32_t threads = WorkerThreads();
    // Parts of at least 16 KB, four per thread: a thread that finishes early takes another.
    constexpr size_t kLeastPart = 16 * 1024;
    const size_t wanted = std::min<size_t>(static_cast<size_t>(threads) * 4, text.size() / kLeastPart);
    // A section under kLeastText is read faster on one thread: helper threads cost fresh memory
    // and their wake-ups.
    constexpr size_t kLeastText = size_t{4} << 20;
    if (threads < 2 || wanted < 2 || (text.size() < kLeastText && !SpreadsSmallWork())) return result;
    thread_local std::vector<Part> room;
    std::vector<Part>& kept = room;  // the caller's, on every thread
    if (kept.size() < wanted) kept.resize(wanted);
    // Parts begin at a record's first line, each at a higher record than the part before
    // (a boundary where that is not so is dropped): every part reads records of its own.
    size_t partCount = 0;
    for (size_t p = 0; p < wanted; ++p) {
        size_t begin = 0;
        int32_t first = -1;
        if (p > 0) {
            begin = record_lines::PartStart(text, text.size() * p / wanted);
            if (begin >= text.size() || begin <= kept[partCount - 1].begin) continue;
            first = record_lines::PlainRecordNumber(text, begin);
            if (first < 0 || first <= kept[partCount - 1].first) continue;
        } else {
            first = record_lines::PlainRecordNumber(text, 0);
        }
        Part& part = kept[partCount++];
        part.begin = begin;
        part.first = first;
        part.indexes.clear();
        part.log.clear();
        part.done = 0;
        part.lines = 0;
        part.stopLineEnd = 0;
    }
    if (partCount < 2) return result;
    for (size_t p = 0; p < partCount; ++p) {
        Part& part = kept[p];
        part.end = p + 1 < partCount ? kept[p + 1].begin : text.size();
        part.bound = p + 1 < partCount ? kept[p + 1].first : INT32_MAX;
    }

    auto readPart = [&](Part& part) {
        const std::string_view mine = text.substr(part.begin, part.end - part.begin);
        DataItemReader in = DataItemReader::Cp1252Lines(mine);
        RunLogCapture capture(part.log);
        KeywordCapitals capitals;
        Context partCtx = ctx;
        size_t at = 0, recordAt = 0, recordLog = 0;
        int32_t lines = 0, recordLines = 0, index = -1;
        // Stops before the line at `at`, keeping what came before it.
        auto stop = [&](size_t lineEnd) {
            part.done = at;
            part.lines = lines;
            part.stopLineEnd = part.begin + lineEnd;
        };
        while (at < mine.size()) {
            std::string_view w, keyword;
            int32_t number = 0;
            // A head that repeats the last one has its word, which was checked.
            if (!in.PlainHead(w, number, keyword) ||
                (!(lines > 0 && in.HeadRepeated()) && !SameText(w, word)))
                return stop(NextLine(mine, at));
            const int32_t i = number <= 32767 ? number : 0;
            if (i > count || static_cast<size_t>(i) >= arr.size()) return stop(NextLine(mine, at));
            if (i != index) {
                // Each record once, in rising order, from the part's first on and below the
                // next part's first.
                if (i < index || i >= part.bound || (&part != &kept[0] && i < part.first))
                    return stop(NextLine(mine, at));
                const size_t k = part.indexes.size();
                if (k < part.before.size())
                    part.before[k] = arr[static_cast<size_t>(i)];
                else
                    part.before.push_back(arr[static_cast<size_t>(i)]);
                part.indexes.push_back(i);
                index = i;
                recordAt = at;
                recordLines = lines;
                recordLog = part.log.size();
            }
            const std::string& key = capitals.Take(keyword).key;
            if (key.size() == 3 && key == "NUM") return stop(NextLine(mine, at));
            bool read_ok = false;
            try {
                read_ok = read(in, key, arr[static_cast<size_t>(i)], partCtx);
            } catch (...) {
            }
            const size_t next = in.Offset();
            if (!read_ok || !in.AtLineStart() || !record_lines::OneLine(mine, at, next)) {
                // The line may have changed the record half way: it is put back, and its
                // lines are read again one by one from its first line in this part.
                arr[static_cast<size_t>(i)] = part.before[part.indexes.size() - 1];
                part.indexes.pop_back();
                part.log.resize(recordLog);
                const size_t lineEnd = NextLine(mine, at);
                at = recordAt;
                lines = recordLines;
                return stop(lineEnd);
            }
            at = next;
            ++lines;
        }
        part.done = at;
        part.lines = lines;
    };
    ParallelBlocks(static_cast<int32_t>(partCount), 1, [&](int32_t begin, int32_t end) {
        for (int32_t p = begin; p < end; ++p) readPart(kept[static_cast<size_t>(p)]);
    });

    // Taken in line order up to the first part that stopped; the parts after it are put back.
    bool stopped = false;
    for (size_t p = 0; p < partCount; ++p) {
        Part& part = kept[p];
        if (stopped) {
            for (size_t r = 0; r < part.indexes.size(); ++r)
                arr[static_cast<size_t>(part.indexes[r])] = part.before[r];
            continue;
        }
        ReplayRunLog(part.log);
        result.bytes = part.begin + part.done;
        result.lines += part.lines;
        if (!part.indexes.empty()) result.index = part.indexes.back();
        if (part.stopLineEnd != 0) {
            result.stopLineEnd = part.stopLineEnd;
            stopped = true;
        }
    }
    return result;
}

}  // namespace nolv
