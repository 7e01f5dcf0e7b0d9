#pragma once
// Fixture of the database dialog tests: a fresh project, a scripted host, a test-made propa.lib
// in a private library folder, and the data folder there too; everything reset afterwards.

#include <gtest/gtest.h>

#include <QElapsedTimer>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "datafile/data_file.h"
#include "hydraulics/models/pipe_db.h"
#include "model/globals.h"
#include "model/new_project.h"
#include "platform/host.h"
#include "thermo/komp_db.h"
#include "thermo/komp_globals.h"
#include "ui/ui_test_support.h"

namespace nolv::test {

namespace fs = std::filesystem;

inline std::string ReadBytes(const fs::path& p) {
    std::ifstream f(p, std::ios::binary);
    std::stringstream ss;
    ss << f.rdbuf();
    return ss.str();
}

// Shows and activates a window; false when it did not become active within a second.
inline bool ShowActiveDialog(QWidget* w) {
    w->show();
    w->activateWindow();
    QElapsedTimer t;
    t.start();
    while (QApplication::activeWindow() != w && t.elapsed() < 1000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    return QApplication::activeWindow() == w;
}

// A host that also answers the file chooser from a script.
class DbHost : public ScriptedHost {
  public:
    std::vector<std::string> files;  // answers of ChooseFile, in order ("" = cancelled)
    std::vector<std::string> filters;
    std::string ChooseFile(bool, const std::string&, const std::string& filter,
                           const std::string&) override {
        filters.push_back(filter);
        if (files.empty()) return {};
        std::string f = files.front();
        files.erase(files.begin());
        return f;
    }
    std::vector<std::string> Texts() const {
        std::vector<std::string> t;
        for (const auto& m : messages) t.push_back(m.text);
        return t;
    }
};

class DbDialogTest : public ::testing::Test {
  protected:
    void SetUp() override {
        App();
        NewProject();
        savedPipeData_ = gPipeData;
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        tmp_ = fs::temp_directory_path() /
               ("nolv_db_" + std::string(info->test_suite_name()) + "_" + info->name());
        fs::remove_all(tmp_);
        fs::create_directories(tmp_);
        gDirLib = tmp_.string() + "/";
        gDirData = tmp_.string() + "/";
        MethodFlash = "Nolv";
        gRunning = 0;
        gRunLog.clear();
        gDirty = 0;
    }
    void TearDown() override {
        fs::permissions(tmp_, fs::perms::owner_all, fs::perm_options::add);
        fs::remove_all(tmp_);
        gPipeData = savedPipeData_;
        NewProject();
        gRunning = 0;
        gRunLog.clear();
    }

    static KompRec Comp(int32_t number, const char* name, float tbp) {
        KompRec k;
        k.Number = number;
        k.Name = name;
        k.Formula = "CH";
        k.MW = 10.0f * number;
        k.TBP = tbp;
        k.TC = 400.5f + number;
        k.LDenStd = 600.25f;
        return k;
    }
    // propa.lib: record 1 the header ("NONE", count), then the given components.
    void WritePropa(const std::vector<KompRec>& comps) {
        KompRec header;
        header.Number = static_cast<int32_t>(comps.size()) + 1;
        header.Name = "NONE";
        std::string bytes = EncodeKompRec(header);
        for (const KompRec& k : comps) bytes += EncodeKompRec(k);
        std::ofstream(tmp_ / "propa.lib", std::ios::binary) << bytes;
    }
    // The standard small database: METHANE (2), ETHANE (3), "-----" (4), PROPANE (5),
    // N-BUTANE (6).
    void StandardPropa() {
        WritePropa({Comp(2, "METHANE", 111.6f), Comp(3, "ETHANE", 184.5f), Comp(4, "-----", 0),
                    Comp(5, "PROPANE", 231.1f), Comp(6, "N-BUTANE", 272.7f)});
    }
    // n pseudo-components with typed TBP and density and their estimated sets.
    void MakePseudo(int n) {
        gPseudo.resize(1);
        for (int k = 1; k <= n; ++k) {
            PseudoRec p;
            p.Input.Number = 9000 + k;
            p.Input.Name = "PS" + std::to_string(k);
            p.Input.TBP = 350.0f + 10 * k;
            p.Input.LDenStd = 700.0f + k;
            p.Calc = p.Input;
            p.Calc.MW = 100.0f + k;
            gPseudo.push_back(p);
        }
    }

    DbHost host_;
    ScopedHost scoped_{host_};
    fs::path tmp_;

  private:
    std::vector<PipeDataRec> savedPipeData_;
};

}  // namespace nolv::test
