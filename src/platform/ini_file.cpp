/*
 * Holds an INI file as a list of text lines and answers each query by scanning them, so comments,
 * blank lines and order outlast edits made elsewhere in the file. A lookup first finds the line
 * range of the section, then the key inside that range; in both steps the first match wins. Edits
 * change the list in memory, and nothing reaches the disk until Write. The two profile functions
 * at the end read the file anew on each call.
 */
#include "platform/ini_file.h"

#include <cerrno>
#include <climits>

#include "platform/codepage.h"
#include "platform/file_io.h"

namespace nolv {

namespace {

// Folds only the letters A to Z; other bytes, such as those of accented letters in UTF-8, must
// match exactly.
bool SameNoCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i) {
        char x = a[i], y = b[i];
        if (x >= 'A' && x <= 'Z') x = static_cast<char>(x - 'A' + 'a');
        if (y >= 'A' && y <= 'Z') y = static_cast<char>(y - 'A' + 'a');
        if (x != y) return false;
    }
    return true;
}

// Strips spaces and tabs only. The result is a view into the caller's text and lives no longer
// than that text.
std::string_view Trim(std::string_view s) {
    size_t b = s.find_first_not_of(" \t");
    if (b == std::string_view::npos) return {};
    size_t e = s.find_last_not_of(" \t");
    return s.substr(b, e - b + 1);
}

// "[name]" lines: true with the name.
bool SectionName(std::string_view line, std::string_view& name) {
    std::string_view t = Trim(line);
    if (t.empty() || t.front() != '[') return false;
    size_t close = t.find(']');
    // The view starts at "[", so close - 1 is the length of the name: in "[ab]" close is 3 and the
    // name has 2 characters. Without a "]" the rest of the line is the name.
    name = Trim(t.substr(1, close == std::string_view::npos ? std::string_view::npos : close - 1));
    return true;
}

// "key=value" lines (not comments): true with the key and the raw text after "=".
bool KeyLine(std::string_view line, std::string_view& key, std::string_view& rest) {
    std::string_view t = Trim(line);
    if (t.empty() || t.front() == ';' || t.front() == '[') return false;
    // The first "=" splits the line, so a value may contain more of them: "a=b=c" gives key "a"
    // and rest "b=c".
    size_t eq = line.find('=');
    if (eq == std::string_view::npos) return false;
    key = Trim(line.substr(0, eq));
    rest = line.substr(eq + 1);
    return true;
}

// Blanks go first, then one pair of matching quotes, so blanks inside the quotes are kept. The
// size test stops a single quote character from counting as both ends.
std::string CleanValue(std::string_view rest) {
    std::string_view v = Trim(rest);
    if (v.size() >= 2 && (v.front() == '"' || v.front() == '\'') && v.back() == v.front())
        v = v.substr(1, v.size() - 2);
    return std::string(v);
}

struct Range {
    long header = -1;  // index of the "[section]" line, -1 when missing
    long end = 0;      // one past the last line of the section
};

Range FindSection(const std::vector<std::string>& lines, std::string_view section) {
    Range r;
    std::string_view name;
    long n = static_cast<long>(lines.size());
    for (long i = 0; i < n; ++i) {
        if (!SectionName(lines[i], name)) continue;
        // Any header after the match closes the range, even one of the same name, so keys under a
        // repeated section are not found.
        if (r.header >= 0) {
            r.end = i;
            return r;
        }
        if (SameNoCase(name, section)) r.header = i;
    }
    r.end = n;
    return r;
}

long FindKey(const std::vector<std::string>& lines, const Range& r, std::string_view key) {
    std::string_view k, rest;
    for (long i = r.header + 1; i < r.end; ++i)
        if (KeyLine(lines[i], k, rest) && SameNoCase(k, key)) return i;
    return -1;
}

}  // namespace

IniFile IniFile::Read(const std::string& path) {
    std::string bytes;
    if (!ReadFileBytes(path, bytes, kMaxIniFileBytes)) {
        // A failure that left errno at 0 is reported as EIO, so err_ is never 0 after a failed
        // read.
        const int err = errno != 0 ? errno : EIO;
        IniFile f;
        // A missing file (or folder of its path) holds no keys, which is no fault.
        if (err == ENOENT || err == ENOTDIR) return f;
        f.ok_ = false;
        f.err_ = err;
        f.why_ = WriteRefusalText(err);
        return f;
    }
    // A file saved as UTF-8 with a byte-order mark is read as UTF-8.
    if (bytes.rfind("\xEF\xBB\xBF", 0) == 0) return FromText(std::string_view(bytes).substr(3));
    return FromText(Cp1252ToUtf8(bytes));
}

IniFile IniFile::FromText(std::string_view text) {
    IniFile f;
    f.lines_ = SplitLines(text);
    return f;
}

std::optional<std::string> IniFile::Get(std::string_view section, std::string_view key) const {
    Range r = FindSection(lines_, section);
    if (r.header < 0) return std::nullopt;
    long i = FindKey(lines_, r, key);
    if (i < 0) return std::nullopt;
    std::string_view k, rest;
    // Parses the found line again, as FindKey returns only its index. The views point into lines_,
    // and CleanValue copies the text out.
    KeyLine(lines_[i], k, rest);
    return CleanValue(rest);
}

std::string IniFile::GetString(std::string_view section, std::string_view key,
                               std::string_view def) const {
    auto v = Get(section, key);
    return v ? *v : std::string(def);
}

// The default serves only a missing key. Reading stops at the first character that is not a digit,
// so "12 mm" gives 12 and "abc" gives 0.
int32_t IniFile::GetInt(std::string_view section, std::string_view key, int32_t def) const {
    auto v = Get(section, key);
    if (!v) return def;
    std::string_view s = *v;
    bool neg = !s.empty() && s[0] == '-';
    if (neg || (!s.empty() && s[0] == '+')) s.remove_prefix(1);
    long long n = 0;
    for (char c : s) {
        if (c < '0' || c > '9') break;
        n = n * 10 + (c - '0');
        // Leaving the loop as soon as the limit is passed keeps n well inside long long, however
        // many digits follow; "99999999999" ends as 2147483647.
        if (n > INT32_MAX) break;
    }
    if (n > INT32_MAX) n = INT32_MAX;
    return static_cast<int32_t>(neg ? -n : n);
}

void IniFile::Set(std::string_view section, std::string_view key, std::string_view value) {
    Range r = FindSection(lines_, section);
    if (r.header < 0) {
        lines_.push_back("[" + std::string(section) + "]");
        lines_.push_back(std::string(key) + "=" + std::string(value));
        return;
    }
    long i = FindKey(lines_, r, key);
    if (i >= 0) {
        std::string_view k, rest;
        KeyLine(lines_[i], k, rest);
        // Keeps the key's spelling from the file. k views the line being replaced, which is sound
        // because the new string is complete before the assignment.
        lines_[i] = std::string(k) + "=" + std::string(value);
        return;
    }
    // After the section's last non-blank line, so a blank line before the next section stays.
    long at = r.end;
    while (at > r.header + 1 && Trim(lines_[at - 1]).empty()) --at;
    // With the header at 0, a key at 1, a blank at 2 and the next header at 3, the new line goes
    // in at index 2.
    lines_.insert(lines_.begin() + at, std::string(key) + "=" + std::string(value));
}

bool IniFile::RemoveKey(std::string_view section, std::string_view key) {
    Range r = FindSection(lines_, section);
    if (r.header < 0) return false;
    long i = FindKey(lines_, r, key);
    if (i < 0) return false;
    lines_.erase(lines_.begin() + i);
    return true;
}

bool IniFile::RemoveSection(std::string_view section) {
    Range r = FindSection(lines_, section);
    if (r.header < 0) return false;
    // Takes everything up to the next header, including comments and blank lines.
    lines_.erase(lines_.begin() + r.header, lines_.begin() + r.end);
    return true;
}

// Names come in file order, and a repeated section is listed each time.
std::vector<std::string> IniFile::Sections() const {
    std::vector<std::string> out;
    std::string_view name;
    for (const auto& l : lines_)
        if (SectionName(l, name)) out.emplace_back(name);
    return out;
}

std::vector<std::string> IniFile::Keys(std::string_view section) const {
    std::vector<std::string> out;
    Range r = FindSection(lines_, section);
    if (r.header < 0) return out;
    std::string_view k, rest;
    for (long i = r.header + 1; i < r.end; ++i)
        if (KeyLine(lines_[i], k, rest)) out.emplace_back(k);
    return out;
}

std::string IniFile::Text() const {
    std::string s;
    for (const auto& l : lines_) {
        s += l;
        // The last line gets its line end too.
        s += "\r\n";
    }
    return s;
}

bool IniFile::Write(const std::string& path) const {
    return WriteFileAtomic(path, Utf8ToCp1252(Text()));
}

std::string GetProfileString(const std::string& path, std::string_view section,
                             std::string_view key, std::string_view def) {
    return IniFile::Read(path).GetString(section, key, def);
}

bool WriteProfileString(const std::string& path, std::string_view section, std::string_view key,
                        std::string_view value) {
    IniFile f = IniFile::Read(path);
    // Stopping here keeps a file that exists but could not be read from being replaced by one
    // holding just this key. A missing file counts as ok and is created with the key.
    if (!f.ok()) return false;
    f.Set(section, key, value);
    return f.Write(path);
}

}  // namespace nolv
