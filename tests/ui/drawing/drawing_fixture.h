#pragma once
// A new project with a recording canvas (code 1) and a recording printer (code 0) installed
// and a host that records the messages shown.

#include <gtest/gtest.h>

#include <type_traits>

#include "model/globals.h"
#include "model/kinds.h"
#include "model/new_project.h"
#include "model/pipe_rec.h"
#include "model/project.h"
#include "model/symbol_rec.h"
#include "platform/host.h"
#include "platform/rt_error.h"
#include "ui/drawing/recording_target.h"

namespace nolv {

// Calls f(record) for record i of an equipment kind (pipes and symbols are passed over).
template <class F>
void OnEquip(Kind k, int32_t i, F&& f) {
    WithKind(k, [&](Kind, auto& v, int32_t&) {
        using R = typename std::decay_t<decltype(v)>::value_type;
        if constexpr (!std::is_same_v<R, PipeRec> && !std::is_same_v<R, SymbolRec>)
            f(v[static_cast<size_t>(i)]);
    });
}

class DrawingTest : public ::testing::Test {
  protected:
    void SetUp() override {
        NewProject();
        gDirty = kFalse;
    }

    ScriptedHost host_;
    ScopedHost hostScope_{host_};
    RecordingTarget canvas_;
    RecordingTarget printer_;
    ScopedDrawTarget canvasScope_{kTargetCanvas, canvas_};
    ScopedDrawTarget printerScope_{kTargetPrinter, printer_};

    RecordingTarget& On(int32_t target) { return target == kTargetCanvas ? canvas_ : printer_; }
};

}  // namespace nolv
