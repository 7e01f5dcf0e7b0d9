#pragma once
// A new project with a recording canvas (code 1) and a recording printer (code 0) installed
// and a host that records the messages shown.

#include <gtest/gtest.h>

#include "model/globals.h"
#include "model/kinds.h"
#include "model/new_project.h"
#include "model/symbol_rec.h"
#include "platform/host.h"
#include "platform/rt_error.h"
#include "ui/drawing/recording_target.h"

namespace nolv {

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
