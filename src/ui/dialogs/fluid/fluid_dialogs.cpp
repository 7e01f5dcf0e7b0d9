#include "ui/dialogs/fluid/fluid_dialogs.h"

#include "model/project.h"
#include "ui/dialogs/fluid/frm_phase.h"
#include "ui/dialogs/fluid/frm_pipe.h"
#include "ui/dialogs/lines/frm_line.h"
#include "ui/drawing/dwg_select.h"
#include "ui/mainwindow/main_window.h"

namespace nolv {

void RegisterFluidDialogs() {
    RegisterLineTool("cmdComp", [](int index, FlowTotTarget&) { ShowFluidDialog(index); });
    RegisterLineTool("cmdPipe", [](int index, FlowTotTarget&) { ShowSizingDialog(index); });
}

int EditSelectedLines(int mode) {
    int opened = 0;
    for (int32_t i = 0; i <= nPipe && i < static_cast<int32_t>(gPipe.size()); ++i) {
        if (gPipe[static_cast<size_t>(i)].Sel == 0) continue;
        gSelIndex = i;
        ++opened;
        if (mode == 1)
            ShowFluidDialog(i);
        else
            ShowSizingDialog(i);
    }
    return opened;
}

void InstallFluidDialogs(MainWindow& w) {
    RegisterFluidDialogs();
    w.SetCommand("mnuEditFluid", [] { EditSelectedLines(1); });
    w.SetCommand("mnuEditSizing", [] { EditSelectedLines(2); });
}

}  // namespace nolv
