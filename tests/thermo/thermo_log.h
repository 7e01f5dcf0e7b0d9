#pragma once
// Collects the run-log messages of the thermodynamics during a test: a run is "in progress",
// so every message lands in gRunLog instead of a message box.

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "platform/run_context.h"
#include "shared/run_log.h"

namespace nolv {

class ThermoLogTest : public ::testing::Test {
  protected:
    void SetUp() override {
        savedRunning_ = gRunning;
        gRunning = -1;
        gRunLog.clear();
        run_.emplace();
    }
    void TearDown() override {
        gRunLog.clear();
        run_.reset();
        gRunning = savedRunning_;
    }
    // The messages since the last call, one per RunLog call.
    std::vector<std::string> TakeLog() {
        std::vector<std::string> lines;
        size_t pos = 0;
        while ((pos = gRunLog.find("\r\n", pos)) != std::string::npos) {
            pos += 2;
            size_t end = gRunLog.find("\r\n", pos);
            lines.push_back(gRunLog.substr(pos, end == std::string::npos ? end : end - pos));
        }
        gRunLog.clear();
        return lines;
    }

  private:
    // The test works as a run: what is told once is told once in it.
    std::optional<OwnRun> run_;
    int16_t savedRunning_ = 0;
};

}  // namespace nolv
