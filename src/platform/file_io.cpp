#include "platform/file_io.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <sstream>

namespace nolv {

bool ReadFileBytes(const std::string& path, std::string& bytes) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return false;
    // A file of known size is read in one piece, without the stream buffer's copy.
    in.seekg(0, std::ios::end);
    const std::streamoff size = in.tellg();
    in.seekg(0, std::ios::beg);
    if (size > 0 && in) {
        std::string whole(static_cast<size_t>(size), '\0');
        in.read(whole.data(), size);
        if (in.gcount() == size && !in.bad()) {
            // Whatever was appended since the size was taken comes too.
            if (in.peek() == std::ifstream::traits_type::eof()) {
                bytes = std::move(whole);
                return true;
            }
        }
        in.clear();
        in.seekg(0, std::ios::beg);
        if (!in) return false;
    }
    in.clear();
    std::ostringstream ss;
    ss << in.rdbuf();
    if (in.bad()) return false;
    bytes = std::move(ss).str();
    return true;
}

namespace {

// A file the user protected against writing. Replacing it by a rename would need only the
// folder's permission and would silently drop the protection, so it is never replaced.
bool WriteProtected(const std::string& path) {
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0) return false;  // no file yet
    return (st.st_mode & S_IWUSR) == 0 || ::access(path.c_str(), W_OK) != 0;
}

}  // namespace

bool WriteFileAtomic(const std::string& path, std::string_view bytes) {
    if (WriteProtected(path)) return false;
    std::string tmp = path + ".tmp" + std::to_string(::getpid());
    FILE* f = std::fopen(tmp.c_str(), "wb");
    if (!f) return false;
    bool ok = std::fwrite(bytes.data(), 1, bytes.size(), f) == bytes.size();
    ok = (std::fflush(f) == 0) && ok;
    ok = (::fsync(::fileno(f)) == 0) && ok;
    ok = (std::fclose(f) == 0) && ok;
    if (ok && std::rename(tmp.c_str(), path.c_str()) == 0) return true;
    std::remove(tmp.c_str());
    return false;
}

std::vector<std::string> SplitLines(std::string_view text) {
    std::vector<std::string> lines;
    size_t i = 0, n = text.size(), b = 0;
    while (i < n) {
        char c = text[i];
        if (c == '\r' || c == '\n') {
            lines.emplace_back(text.substr(b, i - b));
            if (c == '\r' && i + 1 < n && text[i + 1] == '\n') ++i;
            b = ++i;
        } else {
            ++i;
        }
    }
    if (b < n) lines.emplace_back(text.substr(b));
    return lines;
}

}  // namespace nolv
