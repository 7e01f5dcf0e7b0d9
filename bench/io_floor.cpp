// The least time a whole run of nolv-run can take on a project, whatever its computation:
// reading the project file and writing the files the run wrote, the solved project replaced
// safely as a save does (`WriteFileAtomic`), the others written plainly. The process's own
// start is left out. bench/epanet_compare.sh prints it beside both programs' times.
//
//   io_floor PROJECT OUT_DIR REPEATS
//
// OUT_DIR holds a run's output (nolv-run PROJECT --out OUT_DIR); its files are written again
// into OUT_DIR/io_floor/, which is removed afterwards. Prints the median wall seconds.

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "platform/file_io.h"

namespace fs = std::filesystem;

int main(int argc, char** argv) {
    if (argc != 4) {
        std::fprintf(stderr, "usage: io_floor PROJECT OUT_DIR REPEATS\n");
        return 2;
    }
    const std::string project = argv[1];
    const fs::path out = argv[2];
    const int repeats = std::max(1, std::atoi(argv[3]));
    std::vector<std::pair<std::string, std::string>> files;  // name, bytes
    for (const auto& entry : fs::directory_iterator(out)) {
        if (!entry.is_regular_file()) continue;
        std::string bytes;
        if (!nolv::ReadFileBytes(entry.path().string(), bytes)) {
            std::fprintf(stderr, "cannot read %s\n", entry.path().c_str());
            return 2;
        }
        files.emplace_back(entry.path().filename().string(), std::move(bytes));
    }
    const fs::path into = out / "io_floor";
    fs::create_directories(into);
    std::vector<double> seconds;
    for (int i = 0; i < repeats; ++i) {
        const auto start = std::chrono::steady_clock::now();
        std::string input;
        bool ok = nolv::ReadFileBytes(project, input);
        for (const auto& [name, bytes] : files) {
            const std::string path = (into / name).string();
            if (name.ends_with(".solved.hnx")) {
                ok = nolv::WriteFileAtomic(path, bytes) && ok;
                continue;
            }
            std::FILE* f = std::fopen(path.c_str(), "wb");
            ok = f && std::fwrite(bytes.data(), 1, bytes.size(), f) == bytes.size() && ok;
            if (f) ok = std::fclose(f) == 0 && ok;
        }
        seconds.push_back(
            std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
        if (!ok) {
            std::fprintf(stderr, "reading or writing failed\n");
            fs::remove_all(into);
            return 1;
        }
    }
    fs::remove_all(into);
    std::sort(seconds.begin(), seconds.end());
    std::printf("%.4f\n", seconds[seconds.size() / 2]);
    return 0;
}
