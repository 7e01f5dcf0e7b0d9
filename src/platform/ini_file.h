#pragma once
// Settings files in the profile format ("[Section]" lines, "key=value" lines).
//
// Reading: sections and keys compare without regard to case; the first matching section and
// key win; the value is the text after the first "=", trimmed of blanks, with one pair of
// enclosing double (or single) quotes removed. Lines starting with ";" are comments.
// Writing replaces the value of an existing key line (the key keeps its spelling), or adds
// "key=value" after the last entry of the section, or adds the section at the end; every
// other line stays as it was. Files are Windows-1252 with CR LF on disk, UTF-8 in memory;
// any line ending is read. Saving writes a temporary file and renames it over the old one.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace nolv {

// A settings file holds a few hundred short lines: a larger file is no settings file, and
// reading it is refused (its keys are looked up line by line).
inline constexpr size_t kMaxIniFileBytes = size_t{1} << 20;

class IniFile {
  public:
    IniFile() = default;
    // Reads a regular file (ReadFileBytes: a FIFO at the name is refused, never waited on); a
    // missing or unreadable file gives an empty one (ok() false when something stands at the
    // name that cannot be read: no regular file, a read error, more than kMaxIniFileBytes;
    // error() and Why() tell why).
    static IniFile Read(const std::string& path);
    // From text already in memory (UTF-8).
    static IniFile FromText(std::string_view text);

    bool ok() const { return ok_; }
    // Why the file could not be read (an errno value: EFBIG for one too large); 0 when ok().
    int error() const { return err_; }
    // The same in words ("File too large", "no regular file (a folder, device, FIFO or
    // socket)"); empty when ok().
    const std::string& Why() const { return why_; }

    // The value of a key, or nullopt when the section or key is missing.
    std::optional<std::string> Get(std::string_view section, std::string_view key) const;
    // The value, or def when missing.
    std::string GetString(std::string_view section, std::string_view key,
                          std::string_view def = {}) const;
    // The value's leading whole number (sign and digits); def when the key is missing;
    // 0 when the value starts with no number.
    int32_t GetInt(std::string_view section, std::string_view key, int32_t def) const;

    // Sets a key (see the class comment).
    void Set(std::string_view section, std::string_view key, std::string_view value);
    // Removes the key's line; false when there was none.
    bool RemoveKey(std::string_view section, std::string_view key);
    // Removes the section's header and all its lines.
    bool RemoveSection(std::string_view section);

    // Section names in file order; key names of a section in file order.
    std::vector<std::string> Sections() const;
    std::vector<std::string> Keys(std::string_view section) const;

    // The file's text (UTF-8, CR LF line ends).
    std::string Text() const;
    // Writes the file in Windows-1252 (temporary file, then rename). False on failure, with
    // the old file kept.
    bool Write(const std::string& path) const;

  private:
    std::vector<std::string> lines_;
    bool ok_ = true;
    int err_ = 0;
    std::string why_;
};

// One-shot forms of the profile calls.
std::string GetProfileString(const std::string& path, std::string_view section,
                             std::string_view key, std::string_view def = {});
// Sets one key in the file (creating file and section as needed); false when the file
// could not be written.
bool WriteProfileString(const std::string& path, std::string_view section, std::string_view key,
                        std::string_view value);

}  // namespace nolv
