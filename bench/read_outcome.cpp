// What the project reader makes of files, written out so that two builds of the reader can be
// compared byte for byte:
//
//   read_outcome OUT_DIR [--damaged N] FILE...
//
// Each file is read as it stands into a new project (the questions answered Yes, and again
// answered No), imported by name into a project with items of every kind and into the project
// the file itself makes, and imported for its first line alone; with --damaged, N seeded
// damaged copies of it (bytes dropped, inserted, replaced, letters put in small capitals) are
// read and imported as well. Every read leaves one file in OUT_DIR: whether the read reached
// the end, each message and question shown (the run log's lines among them), the read faults
// the project holds, and the project as it is written afterwards. Compare two builds' folders
// with `diff -r`. Imports read every line's record by name, which takes long on large
// projects: files above 1 MB are only read.

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <vector>

#include "datafile/damaged_text.h"
#include "datafile/data_file.h"
#include "model/globals.h"
#include "model/new_project.h"
#include "model/read_faults.h"
#include "platform/file_io.h"
#include "platform/host.h"
#include "shared/run_log.h"
#include "support/fill_project.h"

namespace fs = std::filesystem;
using namespace nolv;

namespace {

constexpr uintmax_t kMostImportedBytes = 1 << 20;

struct Outcome {
    fs::path dir;
    fs::path scratch;  // the damaged copy read, named alike in every build's run
    int count = 0;
};

// The base an import reads into: none (a new project), items of every kind, or the project
// the file makes.
enum class Base { New, Filled, Self };

void Read(Outcome& out, const std::string& name, const std::string& how, const std::string& path,
          bool importMode, int32_t targetLine, Base base, MsgAnswer answer) {
    ScriptedHost host;
    ScopedHost scope(host);
    NewProject();
    if (base == Base::Filled) test::FillProject(1);
    if (base == Base::Self) ReadDataFile(false, path, -1);
    gReadFaults.clear();
    host.messages.clear();
    host.script.assign(1000, answer);
    const bool ok = ReadDataFile(importMode, path, targetLine);
    std::string text = "read " + how + ": " + (ok ? "to the end" : "failed") + "\n";
    for (const ScriptedHost::Shown& m : host.messages)
        text += "message " + std::to_string(static_cast<int>(m.buttons)) + " " +
                std::to_string(static_cast<int>(m.icon)) + " [" + m.title + "]: " + m.text + "\n";
    for (const std::string& f : gReadFaults) text += "fault: " + f + "\n";
    text += "project:\n" + WriteDataText();
    char number[16];
    std::snprintf(number, sizeof number, "%04d", ++out.count);
    std::ofstream((out.dir / (std::string(number) + "-" + name + "-" + how + ".txt")).string(),
                  std::ios::binary)
        << text;
}

void ReadEveryWay(Outcome& out, const std::string& name, const std::string& path, bool imports) {
    Read(out, name, "open-yes", path, false, -1, Base::New, MsgAnswer::Yes);
    Read(out, name, "open-no", path, false, -1, Base::New, MsgAnswer::No);
    if (!imports) return;
    Read(out, name, "import-filled", path, true, -1, Base::Filled, MsgAnswer::No);
    Read(out, name, "import-self", path, true, -1, Base::Self, MsgAnswer::No);
    Read(out, name, "import-line1", path, true, 1, Base::Self, MsgAnswer::No);
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 3) {
        std::fprintf(stderr, "usage: read_outcome OUT_DIR [--damaged N] FILE...\n");
        return 2;
    }
    Outcome out;
    out.dir = argv[1];
    fs::create_directories(out.dir);
    out.scratch = fs::temp_directory_path() / "read_outcome_damaged.hnx";
    int damaged = 0, first = 2;
    if (argc > 3 && std::string(argv[2]) == "--damaged") {
        damaged = std::atoi(argv[3]);
        first = 4;
    }
    gRunning = 0;  // every message of the reader is shown, in order, through the host
    for (int a = first; a < argc; ++a) {
        const std::string path = argv[a];
        const std::string name = fs::path(path).filename().string();
        std::error_code ec;
        const bool imports = fs::file_size(path, ec) <= kMostImportedBytes && !ec;
        ReadEveryWay(out, name, path, imports);
        std::string bytes;
        if (damaged == 0 || !imports || !ReadFileBytes(path, bytes)) continue;
        std::mt19937 rng(12345);
        for (int round = 0; round < damaged; ++round) {
            std::ofstream(out.scratch.string(), std::ios::binary) << test::DamagedText(bytes, rng);
            ReadEveryWay(out, name + "-damaged" + std::to_string(round), out.scratch.string(),
                         true);
        }
    }
    fs::remove(out.scratch);
    std::printf("%d reads written to %s\n", out.count, out.dir.c_str());
    return 0;
}
