#pragma once
// Small hand-built networks for the assembly and solver-pass tests.

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "hydraulics/solver/sparse_solver.h"
#include "model/comp_rec.h"
#include "model/expand_rec.h"
#include "model/feed_rec.h"
#include "model/fo_rec.h"
#include "model/globals.h"
#include "model/hx_rec.h"
#include "model/kinds.h"
#include "model/misc_rec.h"
#include "model/new_project.h"
#include "model/pump_rec.h"
#include "model/valve_rec.h"
#include "platform/host.h"
#include "shared/run_log.h"
#include "shared/units.h"

namespace nolv::testnet {

class SolverFixture : public ::testing::Test {
  protected:
    // A new project whose templates specify nothing, so items start unspecified.
    static void Fresh() {
        NewProject();
        for (FeedRec* f : {&gFeed[0], &gProd[0]}) f->Pin.Input = f->Pout.Input = f->DP.Input = "";
        ValveRec& v = gValve[0];
        v.Cv.Input = v.Open.Input = v.DP.Input = v.Pin.Input = v.Pout.Input = "";
        gPump[0].DP.Input = gComp[0].DP.Input = gHX[0].DP.Input = "";
        gFO[0].DP.Input = gMisc[0].DP.Input = gExpand[0].DP.Input = "";
    }

    void SetUp() override {
        Fresh();
        gRunning = -1;
        gRunLog.clear();
        Patm = 101.325;
        std::string one(1, '1');
        gCaseNo.swap(one);  // (assigning the literal trips a false -Wrestrict in GCC 12)
    }
    void TearDown() override {
        gRunning = 0;
        gRunLog.clear();
    }

    // A liquid line of 100 m, 0.1 m bore, 1000 kg/m3, flowing w t/h.
    int32_t Line(const std::string& number, double w = 10);
    int32_t Feed(int32_t line) {
        const int32_t i = AddItem(Kind::Feed);
        gFeed[i].Noz.Line = line;
        return i;
    }
    int32_t Prod(int32_t line) {
        const int32_t i = AddItem(Kind::Prod);
        gProd[i].Noz.Line = line;
        return i;
    }
    template <class Rec>
    static void Connect(Rec& r, int32_t in, int32_t out) {
        r.NozIn.Line = in;
        r.NozOut.Line = out;
    }

    // The entries of row r of an assembled system, column -> value (a column twice sums).
    static std::map<int32_t, double> Row(const SparseMatrix& m, int32_t r) {
        std::map<int32_t, double> row;
        const int32_t first = m.RowStart(r);
        if (first == 0) return row;
        int32_t end = m.Count() + 1;
        for (int32_t k = r + 1; k <= m.Order(); ++k)
            if (m.RowStart(k) != 0) {
                end = m.RowStart(k);
                break;
            }
        for (int32_t e = first; e < end; ++e) row[m.Column(e)] += m.Value(e);
        return row;
    }

    // The log lines since SetUp.
    static std::vector<std::string> LogLines() {
        std::vector<std::string> lines;
        size_t at = 0;
        while ((at = gRunLog.find("\r\n", at)) != std::string::npos) {
            at += 2;
            const size_t end = gRunLog.find("\r\n", at);
            lines.push_back(gRunLog.substr(at, end == std::string::npos ? end : end - at));
        }
        return lines;
    }

    ScriptedHost host_;
    ScopedHost scope_{host_};
};

}  // namespace nolv::testnet
