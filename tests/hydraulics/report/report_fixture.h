#pragma once
// A small solved plant held in the records, with every kind of item, for the report tests:
//
//   F1 - L1 - V1 - L2 - P1 - L3 - T1(1)   T1(3) - L4 - D1 inlet 1    T1(2) - L5 - PR1
//   D1 outlet 1 - L6 - K1 - L7 - CV1 - L8 - FO1 - L9 - E1 - L10 - M1 - L11 - R1 - L12 - J1(1)
//   J1 outlet 1 - L13 - PR2          J1 outlet 2 - L14 - PR3
//
// The values are the kind a solved case leaves behind; the report only prints them. Title
// date and project path are fixed so the report text does not depend on the clock or folder.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "hydraulics/report/hydr_report.h"
#include "hydraulics/report/report_sections.h"
#include "model/check_rec.h"
#include "model/comp_rec.h"
#include "model/expand_rec.h"
#include "model/feed_rec.h"
#include "model/fo_rec.h"
#include "model/globals.h"
#include "model/hx_rec.h"
#include "model/junc_rec.h"
#include "model/kinds.h"
#include "model/misc_rec.h"
#include "model/new_project.h"
#include "model/pump_rec.h"
#include "model/tee_rec.h"
#include "model/vessel_rec.h"
#include "platform/host.h"
#include "shared/units.h"
#include "support/line_setup.h"

namespace nolv::hreport_test {

namespace fs = std::filesystem;

inline std::string ReadText(const std::string& path) {
    std::ifstream f(path, std::ios::binary);
    std::stringstream s;
    s << f.rdbuf();
    return s.str();
}

// Compares a report text with its golden file in tests/data/hreport; NOLV_UPDATE_GOLDEN=1
// rewrites the file (check the new text by hand before committing it).
inline void ExpectGolden(const std::string& text, const std::string& name) {
    const std::string path = std::string(NOLV_TEST_DATA) + "/hreport/" + name;
    if (std::getenv("NOLV_UPDATE_GOLDEN")) {
        fs::create_directories(fs::path(path).parent_path());
        std::ofstream(path, std::ios::binary) << text;
    }
    const std::string golden = ReadText(path);
    ASSERT_FALSE(golden.empty()) << "missing golden file " << path;
    if (text == golden) return;
    // Point at the first line that differs.
    std::istringstream a(text), b(golden);
    std::string la, lb;
    int n = 1;
    while (std::getline(a, la) && std::getline(b, lb) && la == lb) ++n;
    ADD_FAILURE() << name << " differs at line " << n << "\n got:    " << la << "\n golden: " << lb;
}

// Line i of the plant: its number and name, a solved flow, end pressures and liquid
// fraction, and the values a solved case leaves in the rest of its record.
void SetLine(int32_t i, const char* number, double w, double pin, double pout, double lf);
// Sets the number or the name of line i.
using test::SetLineName;
using test::SetLineNumber;

// Builds the plant of the header comment and sets the run's cases and texts.
void BuildPlant();

inline size_t Count(const std::string& text, const std::string& what) {
    size_t n = 0;
    for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++n;
    return n;
}

// Adds n circuits feed - line - product after the plant's own, each of 8 report lines.
inline void AddCircuits(int32_t n) {
    for (int32_t i = 0; i < n; ++i) {
        const int32_t line = AddItem(Kind::Pipe);
        SetLine(line, ("C" + std::to_string(i)).c_str(), 5, 300, 290, 1);
        const int32_t f = AddItem(Kind::Feed);
        gFeed[f] = gFeed[1];
        gFeed[f].Number = "CF" + std::to_string(i);
        gFeed[f].Noz.Line = line;
        const int32_t p = AddItem(Kind::Prod);
        gProd[p] = gProd[1];
        gProd[p].Number = "CP" + std::to_string(i);
        gProd[p].Noz.Line = line;
    }
}

// A fixture that builds the plant and records what the report shows the user.
class ReportTest : public ::testing::Test {
  protected:
    void SetUp() override { BuildPlant(); }

    // The text of one case written by the given sections (no file).
    template <class F>
    std::string Section(F&& write) {
        HReport r;
        r.caseTitle = "CASE 1 NORMAL";
        r.title = ProjectRptTitle();
        write(r);
        return r.w.Take();
    }

    ScriptedHost host_;
    ScopedHost scope_{host_};
};

}  // namespace nolv::hreport_test
