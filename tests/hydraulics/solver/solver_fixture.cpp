#include "hydraulics/solver/solver_fixture.h"

#include "model/pipe_rec.h"

namespace nolv::testnet {

int32_t SolverFixture::Line(const std::string& number, double w) {
    const int32_t i = AddItem(Kind::Pipe);
    PipeRec& p = gPipe[i];
    p.Number = number;
    p.Geom.ID.Calc = p.Geom.IDH.Calc = 0.1;
    p.Geom.Len = 100;
    p.Geom.Eps.Calc = 4.5e-5;
    p.Geom.F = p.Geom.FT = 0.015;
    p.Tot.DenAvg = p.Tot.DenIn = p.Tot.DenOut = p.Tot.DenElev = 1000;
    p.Liq.DenAvg = p.Liq.DenIn = p.Liq.DenOut = 1000;
    p.Tot.Visc = p.Liq.ViscAvg = p.Liq.ViscIn = p.Liq.ViscOut = 1;
    p.LFAvg = p.LFIn = p.LFOut = 1;
    p.Geom.DAmb = 0;
    p.Tot.Flow.Calc = w;
    return i;
}

}  // namespace nolv::testnet
