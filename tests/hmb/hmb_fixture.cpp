/*
 * Appends a pipe record to the global project with both ends at one state, and hands tests live
 * references to such records.
 */
#include "hmb/hmb_fixture.h"

#include "model/pipe_rec.h"
#include "support/line_setup.h"

namespace nolv::test {

int32_t HmbTest::Line(double w, double tIn, double pIn, std::initializer_list<double> x) {
    const int32_t i = AddItem(Kind::Pipe);
    PipeRec& p = gPipe[static_cast<size_t>(i)];
    p.Number = "L" + std::to_string(i);
    p.Tot.Flow.Calc = w;
    p.TempIn = p.TempOut = tIn;
    p.PresIn = p.PresOut = pIn;
    p.Geom.ID.Calc = p.Geom.IDH.Calc = 0.1;
    p.Geom.ODF = 0.1143;
    // A given loss leaves the coefficient U unused, so a test of U must clear this text first.
    p.Geom.Q.Input = "0";
    SetLineComposition(i, x);
    return i;
}

PipeRec& HmbTest::P(int32_t i) {
    return gPipe[static_cast<size_t>(i)];
}

}  // namespace nolv::test
