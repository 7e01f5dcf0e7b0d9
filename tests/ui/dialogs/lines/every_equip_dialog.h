#pragma once
// Every dialog built on EquipDialog, each opened on item `index` of its kind (EveryEquipmentTest
// adds one of each; 0 is the kind's template): for tests that try one rule in all of them.

#include <functional>
#include <memory>
#include <utility>
#include <vector>

#include "ui/dialogs/fluid/frm_phase.h"
#include "ui/dialogs/fluid/frm_pipe.h"
#include "ui/dialogs/lines/frm_feed.h"
#include "ui/dialogs/lines/frm_line.h"
#include "ui/dialogs/lines/line_dialog_support.h"
#include "ui/dialogs/rotating/frm_comp.h"
#include "ui/dialogs/rotating/frm_pump.h"
#include "ui/dialogs/valves/frm_check.h"
#include "ui/dialogs/valves/frm_expand.h"
#include "ui/dialogs/valves/frm_hx.h"
#include "ui/dialogs/valves/frm_tee.h"
#include "ui/dialogs/valves/frm_valve.h"
#include "ui/dialogs/vessels/frm_fo.h"
#include "ui/dialogs/vessels/frm_misc.h"
#include "ui/dialogs/vessels/frm_split.h"
#include "ui/dialogs/vessels/frm_vessel.h"

namespace nolv::test {

using EquipDialogMaker = std::function<std::unique_ptr<EquipDialog>()>;

inline std::vector<std::pair<const char*, EquipDialogMaker>> EveryEquipDialog(int index = 1) {
    return {
        {"line", MakeDialog<frmLine>(index)},
        {"feed", MakeDialog<frmFeed>(index, false)},
        {"product", MakeDialog<frmFeed>(index, true)},
        {"valve", MakeDialog<frmValve>(index)},
        {"check", MakeDialog<frmCheck>(index)},
        {"pump", MakeDialog<frmPump>(index)},
        {"compressor", MakeDialog<frmComp>(index)},
        {"orifice", MakeDialog<frmFO>(index)},
        {"exchanger", MakeDialog<frmHX>(index)},
        {"misc", MakeDialog<frmMisc>(index)},
        {"reducer", MakeDialog<frmExpand>(index)},
        {"junction", MakeDialog<frmSplit>(index)},
        {"tee", MakeDialog<frmTee>(index)},
        {"vessel", MakeDialog<frmVessel>(index)},
        {"fluid", MakeDialog<frmPhase>(index)},
        {"sizing", MakeDialog<frmPipe>(index)},
    };
}

}  // namespace nolv::test
