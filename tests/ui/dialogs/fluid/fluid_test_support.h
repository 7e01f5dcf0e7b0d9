#pragma once
// Support of the fluid and sizing dialog tests: a new project with one line and a few
// components whose weights the tests choose, every global the tests change restored.

#include <initializer_list>
#include <string>
#include <utility>

#include "model/globals.h"
#include "model/kinds.h"
#include "shared/run_log.h"
#include "thermo/komp_globals.h"
#include "ui/dialogs/lines/line_dialog_support.h"

namespace nolv::test {

class FluidDialogTest : public LineDialogTest {
  protected:
    void SetUp() override {
        LineDialogTest::SetUp();
        savedKomp_ = gKomp;
        savedNo_ = gKompNo;
        savedMethods_ = {MethodFlash, MethodFlashH, MethodFlashK, gDirData};
        AddItem(Kind::Pipe);
    }
    void TearDown() override {
        gKomp = savedKomp_;
        gKompNo = savedNo_;
        MethodFlash = savedMethods_[0];
        MethodFlashH = savedMethods_[1];
        MethodFlashK = savedMethods_[2];
        gDirData = savedMethods_[3];
        gRunning = 0;
        gRunLog.clear();
    }
    // Components 1..n with the given names and molecular weights.
    void Components(std::initializer_list<std::pair<const char*, float>> list) {
        gKomp.assign(1, KompRec{});
        gKompNo.fill(0);
        int i = 0;
        for (const auto& [name, mw] : list) {
            KompRec k;
            k.Name = name;
            k.MW = mw;
            gKomp.push_back(k);
            ++i;
            gKompNo[static_cast<size_t>(i)] = i;
        }
        gKij.Resize(KompUpper());
    }

  private:
    std::vector<KompRec> savedKomp_;
    std::array<int32_t, kMaxComp + 1> savedNo_{};
    std::array<std::string, 4> savedMethods_;
};

}  // namespace nolv::test
