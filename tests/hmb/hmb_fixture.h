#pragma once
// Networks for the balance tests, built in memory on a fresh project: lines with their solved
// flows and end states, and the items that join them. Components come from the starter table
// (water and light hydrocarbons) with the ideal K values.

#include <gtest/gtest.h>

#include <initializer_list>
#include <string>
#include <vector>

#include "hmb/hmb.h"
#include "hmb/hmb_common.h"
#include "model/feed_rec.h"
#include "model/globals.h"
#include "model/junc_rec.h"
#include "model/new_project.h"
#include "model/tee_rec.h"
#include "model/valve_rec.h"
#include "model/vessel_rec.h"
#include "shared/units.h"
#include "thermo/flash_support.h"

namespace nolv {
struct PipeRec;
}

namespace nolv::test {

class HmbTest : public FlashTest {
  protected:
    void SetUp() override {
        FlashTest::SetUp();
        savedQLoss_ = MethodQLoss;
        NewProject();
        MethodFlash = "NOLV";
        Patm = 101.325;
        MethodQLoss = "NTU";
        // Water and steam by IAPWS-IF97.
        MethodFlashH = "WS97";
        ForgetBalancedFlows();
    }
    void TearDown() override {
        NewProject();
        MethodQLoss = savedQLoss_;
        FlashTest::TearDown();
    }

    // A line of w t/h between two end states; its heat loss is given as 0 unless changed.
    static int32_t Line(double w, double tIn = 20, double pIn = 500,
                        std::initializer_list<double> x = {1});
    static int32_t Feed(int32_t line) {
        const int32_t f = AddItem(Kind::Feed);
        gFeed[static_cast<size_t>(f)].Noz.Line = line;
        return f;
    }
    static int32_t Prod(int32_t line) {
        const int32_t f = AddItem(Kind::Prod);
        gProd[static_cast<size_t>(f)].Noz.Line = line;
        return f;
    }
    template <class Rec>
    static int32_t TwoPort(Kind k, RecordArray<Rec>& arr, int32_t in, int32_t out) {
        const int32_t i = AddItem(k);
        arr[static_cast<size_t>(i)].NozIn.Line = in;
        arr[static_cast<size_t>(i)].NozOut.Line = out;
        return i;
    }
    static int32_t Valve(int32_t in, int32_t out) { return TwoPort(Kind::Valve, gValve, in, out); }
    // A split with lines on its inlet ports 1.. and outlet ports 1...
    static int32_t Split(std::initializer_list<int32_t> in, std::initializer_list<int32_t> out) {
        const int32_t j = AddItem(Kind::Junc);
        JuncRec& r = gJunc[static_cast<size_t>(j)];
        int n = 1;
        for (int32_t l : in) r.NozIn[static_cast<size_t>(n++)].Line = l;
        n = 1;
        for (int32_t l : out) r.NozOut[static_cast<size_t>(n++)].Line = l;
        return j;
    }
    static int32_t Tee(std::initializer_list<int32_t> in, std::initializer_list<int32_t> out) {
        const int32_t t = AddItem(Kind::Tee);
        TeeRec& r = gTee[static_cast<size_t>(t)];
        int n = 1;
        for (int32_t l : in) r.NozIn[static_cast<size_t>(n++)].Line = l;
        n = 1;
        for (int32_t l : out) r.NozOut[static_cast<size_t>(n++)].Line = l;
        return t;
    }
    // A drum at pTop kPag with feeds on inlets 1.. and outlets vapour, liquid (, heavy).
    static int32_t Vessel(std::initializer_list<int32_t> in, std::initializer_list<int32_t> out,
                          double pTop) {
        const int32_t v = AddItem(Kind::Vessel);
        VesselRec& r = gVessel[static_cast<size_t>(v)];
        int n = 1;
        for (int32_t l : in) r.NozIn[static_cast<size_t>(n++)].Line = l;
        n = 1;
        for (int32_t l : out) r.NozOut[static_cast<size_t>(n++)].Line = l;
        r.Pres.Calc = pTop;
        r.WSpec = -1;
        return v;
    }
    static PipeRec& P(int32_t i);

    // The coefficients of row r of a system as (column, value) pairs.
    static std::vector<std::pair<int32_t, double>> RowOf(const SparseMatrix& m, int32_t r) {
        std::vector<std::pair<int32_t, double>> out;
        if (m.RowStart(r) == 0) return out;
        int32_t next = r + 1;
        while (next <= m.Order() && m.RowStart(next) == 0) ++next;
        for (int32_t e = m.RowStart(r); e < m.RowStart(next); ++e)
            out.emplace_back(m.Column(e), m.Value(e));
        return out;
    }

  private:
    std::string savedQLoss_;
};

}  // namespace nolv::test
