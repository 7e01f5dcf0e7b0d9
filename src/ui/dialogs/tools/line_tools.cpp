#include "ui/dialogs/tools/line_tools.h"

#include <QApplication>

#include "model/item_reads.h"
#include "ui/dialogs/lines/frm_line.h"
#include "ui/dialogs/tools/frm_copy_data.h"
#include "ui/dialogs/tools/frm_fit.h"
#include "ui/dialogs/tools/frm_flow_convert.h"
#include "ui/dialogs/tools/frm_two_phase.h"
#include "ui/shared/center_form.h"
#include "ui/shared/command_board.h"

namespace nolv {

namespace {

bool OnLine(int index) {
    return index >= 0 && index < KindRecords(Kind::Pipe);
}

}  // namespace

void RegisterLineToolDialogs() {
    RegisterLineTool("cmdFit", [](int index, FlowTotTarget&) { ShowFitDialog(index); });
    RegisterLineTool("cmdFlow", [](int index, FlowTotTarget& line) {
        if (!OnLine(index)) return;
        frmFlow dlg(index, line, QApplication::activeModalWidget());
        dlg.exec();
    });
    RegisterLineTool("cmdCalcs", [](int index, FlowTotTarget&) {
        if (!OnLine(index)) return;
        frm2PC dlg(index, QApplication::activeModalWidget());
        dlg.exec();
    });
}

void InstallLineTools(CommandBoard& main) {
    RegisterLineToolDialogs();
    main.SetCommand("mnuEditPipeCopy", [] { PipeCopyData(); });
}

}  // namespace nolv
