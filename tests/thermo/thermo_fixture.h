#pragma once
// Test fixture of the thermodynamics: a scripted host, the run log collecting into gRunLog (a
// run is active, with a run context of its own), a private temporary folder, and every global
// the tests change restored.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "model/globals.h"
#include "platform/host.h"
#include "platform/run_context.h"
#include "shared/library_messages.h"
#include "shared/run_log.h"
#include "thermo/komp_globals.h"

namespace nolv::test {

namespace fs = std::filesystem;

inline std::string Slurp(const fs::path& p) {
    std::ifstream f(p, std::ios::binary);
    std::stringstream ss;
    ss << f.rdbuf();
    return ss.str();
}

inline void Spit(const fs::path& p, const std::string& bytes) {
    std::ofstream f(p, std::ios::binary);
    f << bytes;
}

class ThermoTest : public ::testing::Test {
  protected:
    void SetUp() override {
        saved_ = {MethodFlash, gDirLib};
        savedPseudo_ = gPseudo;
        savedList_ = gKompNo;
        savedKomp_ = gKomp;
        savedKij_ = gKij;
        savedLoadSaid_ = LibraryMessages();
        savedRunning_ = gRunning;
        gRunning = -1;
        NewRun();
        gRunLog.clear();
        MethodFlash = "Nolv";
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        tmp_ = fs::temp_directory_path() /
               ("nolv_thermo_" + std::string(info->test_suite_name()) + "_" + info->name());
        fs::remove_all(tmp_);
        fs::create_directories(tmp_);
    }
    void TearDown() override {
        run_.reset();
        fs::remove_all(tmp_);
        MethodFlash = saved_[0];
        gDirLib = saved_[1];
        gPseudo = savedPseudo_;
        gKompNo = savedList_;
        gKomp = savedKomp_;
        gKij = savedKij_;
        KeepLibraryMessages(Library::kComponents, savedLoadSaid_);
        gRunning = savedRunning_;
        gRunLog.clear();
    }
    // What follows is a run of its own: what the last one told once is told again.
    void NewRun() {
        run_.reset();
        run_.emplace();
    }

    // The library folder of the sources (the shipped files).
    void UseShippedLib() { gDirLib = std::string(NOLV_SOURCE_DIR) + "/data/Lib/"; }
    void UseTmpLib() { gDirLib = tmp_.string() + "/"; }

    // The messages logged since the last call, in order.
    std::vector<std::string> Logged() {
        std::vector<std::string> out;
        size_t pos = 0;
        while (pos < gRunLog.size()) {
            size_t next = gRunLog.find("\r\n", pos);
            if (next == std::string::npos) next = gRunLog.size();
            if (next > pos) out.push_back(gRunLog.substr(pos, next - pos));
            pos = next + 2;
        }
        gRunLog.clear();
        return out;
    }

    // The whole log text since the last call (a message may hold line breaks of its own).
    std::string RawLog() {
        std::string s;
        s.swap(gRunLog);
        return s;
    }

    ScriptedHost host_;
    ScopedHost scoped_{host_};
    fs::path tmp_;

  private:
    std::optional<OwnRun> run_;
    std::vector<std::string> saved_;
    std::vector<PseudoRec> savedPseudo_;
    std::array<int32_t, kMaxComp + 1> savedList_{};
    std::vector<KompRec> savedKomp_;
    KijMatrix savedKij_;
    std::vector<std::string> savedLoadSaid_;  // what the components' last load said
    int16_t savedRunning_ = 0;
};

}  // namespace nolv::test
