#pragma once
// Every dialog built on EquipDialog, each opened on item 1 of its kind (EveryEquipmentTest
// adds one of each): for tests that try one rule in all of them.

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

inline std::vector<std::pair<const char*, EquipDialogMaker>> EveryEquipDialog() {
    return {
        {"line", MakeDialog<frmLine>(1)},
        {"feed", MakeDialog<frmFeed>(1, false)},
        {"product", MakeDialog<frmFeed>(1, true)},
        {"valve", MakeDialog<frmValve>(1)},
        {"check", MakeDialog<frmCheck>(1)},
        {"pump", MakeDialog<frmPump>(1)},
        {"compressor", MakeDialog<frmComp>(1)},
        {"orifice", MakeDialog<frmFO>(1)},
        {"exchanger", MakeDialog<frmHX>(1)},
        {"misc", MakeDialog<frmMisc>(1)},
        {"reducer", MakeDialog<frmExpand>(1)},
        {"junction", MakeDialog<frmSplit>(1)},
        {"tee", MakeDialog<frmTee>(1)},
        {"vessel", MakeDialog<frmVessel>(1)},
        {"fluid", MakeDialog<frmPhase>(1)},
        {"sizing", MakeDialog<frmPipe>(1)},
    };
}

}  // namespace nolv::test
