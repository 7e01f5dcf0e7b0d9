#include "ui/dialogs/fluid/fluid_dialogs.h"

#include "ui/dialogs/fluid/frm_phase.h"
#include "ui/dialogs/fluid/frm_pipe.h"
#include "ui/dialogs/lines/frm_line.h"
#include "ui/drawing/dwg_open.h"

namespace nolv {

void RegisterFluidDialogs() {
    RegisterLineTool("cmdComp", [](int index, FlowTotTarget&) { ShowFluidDialog(index); });
    RegisterLineTool("cmdPipe", [](int index, FlowTotTarget&) { ShowSizingDialog(index); });
    SetPipeModeDialog(kEditFluid, [](int index) { ShowFluidDialog(index); });
    SetPipeModeDialog(kEditSizing, [](int index) { ShowSizingDialog(index); });
}

}  // namespace nolv
