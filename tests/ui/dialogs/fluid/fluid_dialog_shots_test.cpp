// Pictures of every tab of the fluid dialog and of the sizing dialog for a person to look at
// (build folder, screenshots/), each checked for a control a user would see broken.

#include "model/pipe_rec.h"
#include "ui/dialogs/fluid/fluid_test_support.h"
#include "ui/dialogs/fluid/frm_phase.h"
#include "ui/dialogs/fluid/frm_pipe.h"

namespace nolv {
namespace {

class FluidDialogShots : public test::FluidDialogTest {};

TEST_F(FluidDialogShots, EveryTabOfTheFluidDialogAndTheSizingDialog) {
    Components({{"METHANE", 16.043f}, {"ETHANE", 30.07f}, {"WATER", 18.015f}});
    PipeRec& p = gPipe[1];
    p.Number = "L-101";
    p.Name = "Compressor suction";
    p.XTot[1] = 0.8;
    p.XTot[2] = 0.15;
    p.XTot[3] = 0.05;
    p.YIn[1] = 0.84;
    p.YIn[2] = 0.16;
    p.PresIn = 1500;
    p.PresOut = 1420;
    p.TempIn = 35;
    p.TempOut = 33;
    p.OutIn = 0;
    frmPhase fluid(1);
    test::ShootPages(&fluid, "frmPhase");
    fluid.hide();
    // A 4" steel line with 100 t/h of water, results of a run.
    p.Geom.Mat = "Steel";
    p.Geom.Sch = "40";
    p.Geom.Dia.Calc = "4";
    p.Geom.ID.Calc = 0.10226;
    p.Geom.Eps.Calc = 4.57e-5;
    p.Geom.Fac = 1;
    p.LFAvg = 1;
    p.Tot.Flow.Calc = 100;
    p.Tot.DenAvg = p.Tot.DenIn = p.Tot.DenOut = p.Liq.DenAvg = 1000;
    p.Tot.Visc = p.Liq.ViscAvg = 1;
    p.DPL = 48.2;
    p.VelAvg = p.VelIn = p.VelOut = 3.38;
    p.VelSonic = 1480;
    frmPipe sizing(1);
    test::Shot(&sizing, "frmPipe.png");
}

}  // namespace
}  // namespace nolv
