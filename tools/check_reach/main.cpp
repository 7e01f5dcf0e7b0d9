// check_reach [--corpus DIR] [--fixtures DIR]... [--tests FILE]...
//
// Weighs the checks of a run against sound projects and the tests: every row of the declared
// domains, relations and choices, the settings checks of the run's input check, the balance's
// input and flow checks, the balance's reading of what it carried and the checks of a solved
// case (platform/check_reach.h). Each project is run as nolv-run runs it, with a counter
// installed: a check is reached by a project when the run read a value for it, breached when
// that value failed it.
//
// --corpus DIR: the projects of DIR/expected.json, each in its mode ("NAME@2" mode 2).
// --fixtures DIR: every .hnx below DIR but a corpus's, in mode 1, and in modes 2 and 3 when it
// lists components.
// --tests FILE: what test binaries run with NOLV_CHECK_REACH=FILE noted (tests/sandbox).
//
// Prints one Markdown table: check, corpus projects reached (breached), fixtures reached
// (breached), the tests that breach it; then the checks nothing reaches.

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "datafile/project_load.h"
#include "hmb/hmb.h"
#include "hydraulics/report/hydr_report.h"
#include "hydraulics/solver/run_driver.h"
#include "model/globals.h"
#include "model/input_choices.h"
#include "model/input_domain.h"
#include "model/input_relations.h"
#include "platform/check_reach.h"
#include "platform/host.h"
#include "shared/run_log.h"
#include "thermo/komp_db.h"
#include "thermo/komp_globals.h"

namespace fs = std::filesystem;
using namespace nolv;

namespace {

struct Reads {
    std::set<std::string> reached, breached;
};
Reads* gReads = nullptr;

void Count(const CheckRead& r) {
    if (!gReads) return;
    const std::string k = CheckReadKey(r);
    gReads->reached.insert(k);
    if (r.breached) gReads->breached.insert(k);
}

// Answers every question Yes and shows nothing.
class QuietHost : public Host {
  public:
    MsgAnswer MsgBox(const std::string&, MsgButtons buttons, MsgIcon, const std::string&) override {
        return buttons == MsgButtons::YesNo || buttons == MsgButtons::YesNoCancel ? MsgAnswer::Yes
                                                                                  : MsgAnswer::OK;
    }
    MsgAnswer Confirm(const std::string&, const std::string&) override { return MsgAnswer::Yes; }
};

// One run of a project in a mode, as nolv-run runs it; what its checks read.
Reads RunProject(const std::string& path, int mode, const std::string& out) {
    Reads reads;
    if (!LoadProjectWithoutWindow(path, "")) {
        std::cerr << "check_reach: cannot read " << path << "\n";
        return reads;
    }
    Komp_Load(gKompNo, gKomp, gKij);
    fs::remove_all(out);
    fs::create_directories(out);
    SetGivenDataFolder(out);
    gDirty = -1;
    gResume = mode != 1 ? -1 : 0;
    gReads = &reads;
    Hydr_Sim(mode);
    gReads = nullptr;
    return reads;
}

bool ListsComponents(const std::string& path) {
    if (!LoadProjectWithoutWindow(path, "")) return false;
    return std::any_of(gKompNo.begin(), gKompNo.end(), [](auto k) { return k != 0; });
}

// The projects of a corpus and their modes: the keys of expected.json ("NAME@2") with their
// "file" entries.
std::vector<std::pair<std::string, int>> CorpusRuns(const std::string& dir) {
    std::vector<std::pair<std::string, int>> runs;
    std::ifstream in(dir + "/expected.json");
    int mode = 0;
    for (std::string line; std::getline(in, line);) {
        if (line.starts_with(" \"") && line.ends_with("\": {")) {
            const std::string key = line.substr(2, line.size() - 6);
            const size_t at = key.rfind('@');
            mode = at == std::string::npos ? 1 : std::stoi(key.substr(at + 1));
        } else if (const size_t f = line.find("\"file\": \""); f != std::string::npos && mode) {
            const size_t from = f + 9;
            runs.emplace_back(dir + "/" + line.substr(from, line.find('"', from) - from), mode);
            mode = 0;
        }
    }
    return runs;
}

std::string CrossingText(Crossing c) {
    return c == Crossing::Refuse ? "refused" : "warned";
}

std::string ReaderText(Reader r) {
    return r == Reader::Balance ? ", balance runs" : r == Reader::HydraulicsAlone ? ", mode 1" : "";
}

// What a key names, and its table's section.
std::pair<std::string, std::string> Label(const std::string& key) {
    const char stage = key[0];
    const std::string rest = key.substr(2);
    if (stage == 'D') {
        const InputDomain& d = InputDomains()[std::stoul(rest)];
        std::string field = std::string(d.field);
        if (!d.slotName.empty()) field = std::string(d.slotName) + " " + field;
        return {"Domains", std::string(KindTitle(d.kind)) + " " + field + ": " + DomainText(d) +
                               " (" + CrossingText(d.crossing) + ReaderText(d.reader) + ")"};
    }
    if (stage == 'R') {
        const InputRelation& r = InputRelations()[std::stoul(rest)];
        return {"Relations", std::string(KindTitle(r.kind)) + " " + std::string(r.name) + " (" +
                                 CrossingText(r.crossing) + ReaderText(r.reader) + ")"};
    }
    if (stage == 'C') {
        const InputChoices& c = InputChoiceFields()[std::stoul(rest)];
        const std::string other =
            c.other == kRefusedChoice ? "refuses a text naming none"
            : c.other == kOwnChoice   ? "reads one naming none as its own"
                                    : "reads one naming none as " + std::string(c.choices[c.other]);
        return {"Choices",
                std::string(KindTitle(c.kind)) + " " + std::string(c.field) + " (" + other + ")"};
    }
    std::string name = rest;
    std::replace(name.begin(), name.end(), '|', ' ');
    const char* section = stage == 'I'   ? "Run's input check: settings and sizes"
                          : stage == 'B' ? "Balance's input check"
                          : stage == 'F' ? "Balance's flow check"
                          : stage == 'M' ? "Balance: what it carried"
                                         : "Solved case";
    return {section, name};
}

// Every key the tables and the checks know, so a check nothing reaches is listed too. Named
// checks are known only once something has read them.
std::vector<std::string> TableKeys() {
    std::vector<std::string> keys;
    for (size_t i = 0; i < InputDomains().size(); ++i) keys.push_back("D:" + std::to_string(i));
    for (size_t i = 0; i < InputRelations().size(); ++i) keys.push_back("R:" + std::to_string(i));
    for (size_t i = 0; i < InputChoiceFields().size(); ++i)
        keys.push_back("C:" + std::to_string(i));
    return keys;
}

struct Tally {
    std::set<std::string> corpus, corpusBreached, fixtures, fixturesBreached;
    std::set<std::string> tests, testsBreached;
};

}  // namespace

int main(int argc, char** argv) {
    std::vector<std::string> corpora, fixtureDirs, testFiles;
    for (int i = 1; i < argc; i += 2) {
        const std::string a = argv[i];
        std::vector<std::string>* into = a == "--corpus"     ? &corpora
                                         : a == "--fixtures" ? &fixtureDirs
                                         : a == "--tests"    ? &testFiles
                                                             : nullptr;
        if (!into || i + 1 >= argc) {
            std::cerr
                << "usage: check_reach [--corpus DIR] [--fixtures DIR]... [--tests FILE]...\n";
            return 2;
        }
        into->push_back(argv[i + 1]);
    }
    QuietHost quiet;
    SetHost(&quiet);
    InstallHydrReport();
    InstallHmb();
    gCheckCounter = Count;
    const std::string out = (fs::temp_directory_path() / "check_reach_run").string();

    std::map<std::string, Tally> tally;
    for (const std::string& k : TableKeys()) tally[k];
    for (const std::string& dir : corpora) {
        for (const auto& [path, mode] : CorpusRuns(dir)) {
            const std::string name = fs::path(path).stem().string() + "@" + std::to_string(mode);
            const Reads r = RunProject(path, mode, out);
            for (const std::string& k : r.reached) tally[k].corpus.insert(name);
            for (const std::string& k : r.breached) tally[k].corpusBreached.insert(name);
        }
    }
    for (const std::string& dir : fixtureDirs) {
        std::vector<std::string> files;
        for (const auto& e : fs::recursive_directory_iterator(dir)) {
            if (!e.is_regular_file() || e.path().extension() != ".hnx") continue;
            // A corpus below the fixtures' folder is counted as the corpus.
            const bool inCorpus = std::any_of(corpora.begin(), corpora.end(), [&](const auto& c) {
                return fs::equivalent(e.path().parent_path(), c);
            });
            if (!inCorpus) files.push_back(e.path());
        }
        std::sort(files.begin(), files.end());
        for (const std::string& path : files) {
            const std::string name = fs::relative(path, dir).string();
            std::vector<int> modes = {1};
            if (ListsComponents(path)) modes.insert(modes.end(), {2, 3});
            for (const int mode : modes) {
                const Reads r = RunProject(path, mode, out);
                for (const std::string& k : r.reached) tally[k].fixtures.insert(name);
                for (const std::string& k : r.breached) tally[k].fixturesBreached.insert(name);
            }
        }
    }
    // Lines "key<TAB>read|breached<TAB>test".
    for (const std::string& file : testFiles) {
        std::ifstream in(file);
        for (std::string line; std::getline(in, line);) {
            const size_t a = line.find('\t'), b = line.find('\t', a + 1);
            if (a == std::string::npos || b == std::string::npos) continue;
            Tally& t = tally[line.substr(0, a)];
            (line.compare(a + 1, b - a - 1, "breached") == 0 ? t.testsBreached : t.tests)
                .insert(line.substr(b + 1));
        }
    }
    fs::remove_all(out);

    std::map<std::string, std::vector<std::pair<std::string, const Tally*>>> sections;
    for (const auto& [key, t] : tally) {
        auto [section, name] = Label(key);
        sections[section].emplace_back(name, &t);
    }
    auto count = [](const std::set<std::string>& all, const std::set<std::string>& breached) {
        std::string s = std::to_string(all.size());
        if (!breached.empty()) s += " (" + std::to_string(breached.size()) + " breached)";
        return s;
    };
    std::vector<std::string> unreached;
    for (auto& [section, rows] : sections) {
        std::sort(rows.begin(), rows.end());
        std::cout << "\n### " << section << "\n\n"
                  << "| check | corpus | fixtures | tests reading | a test breaching it |\n"
                  << "|---|---|---|---|---|\n";
        for (const auto& [name, t] : rows) {
            const std::string test =
                t->testsBreached.empty()
                    ? "-"
                    : *t->testsBreached.begin() +
                          (t->testsBreached.size() > 1
                               ? " (+" + std::to_string(t->testsBreached.size() - 1) + ")"
                               : "");
            std::cout << "| " << name << " | " << count(t->corpus, t->corpusBreached) << " | "
                      << count(t->fixtures, t->fixturesBreached) << " | " << t->tests.size()
                      << " | " << test << " |\n";
            if (t->corpus.empty() && t->fixtures.empty() && t->testsBreached.empty())
                unreached.push_back(section + ": " + name);
        }
    }
    std::cout << "\n### Reached by no sound project, no fixture and no test that breaches it\n\n";
    if (unreached.empty()) std::cout << "None.\n";
    for (const std::string& u : unreached) std::cout << "- " << u << "\n";
    SetHost(nullptr);
    return 0;
}
