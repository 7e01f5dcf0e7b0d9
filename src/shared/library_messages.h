#pragma once
// What loading a library said: the project's component data (the component database, its
// interaction coefficients, the pseudo-components). A load is not a run: it shows its messages
// at once (a message box; nolv-run's stderr), before any run empties its log. So each load
// also keeps what it said, until that library is loaded again, and a run logs every kept
// message at its start: a fault found at load is a fault of the run, its "Error!" lines counted
// as the run's own. (The pipe database is not one of them: a project carries its own sets, and
// a run that lacks a size says so itself.)

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "shared/run_log.h"

namespace nolv {

enum class Library : uint8_t { kComponents };

// What `which` said at its load replaces what it said at its last.
void KeepLibraryMessages(Library which, std::vector<std::string> texts);

// Every message kept, library by library, each library's in the order said.
std::vector<std::string> LibraryMessages();

// Runs the load of `which`: the messages it logs (RunLog, RunLogOnce) are kept for the runs
// (KeepLibraryMessages) and then logged as they would have been. A load that ends by an
// exception keeps and logs what it said before it.
template <class Load>
void LoadLibrary(Library which, Load&& load) {
    std::vector<RunLogEntry> said;
    auto keep = [&] {
        std::vector<std::string> texts;
        texts.reserve(said.size());
        for (const RunLogEntry& e : said) texts.push_back(e.text);
        KeepLibraryMessages(which, std::move(texts));
        ReplayRunLog(said);
    };
    try {
        const RunLogCapture gathering(said);
        load();
    } catch (...) {
        keep();
        throw;
    }
    keep();
}

}  // namespace nolv
