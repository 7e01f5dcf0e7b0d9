// Guarded steps: each guard catches the faults it names and no others, logs a caught fault
// under its own prefix (a quiet one logs nothing), and tells whether the step completed.
#include "shared/model_step.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <new>
#include <stdexcept>
#include <string>

#include "platform/host.h"
#include "shared/run_log.h"

namespace nolv {
namespace {

namespace fs = std::filesystem;

enum class Fault { None, RunTime, Index, Memory, Other };

void Throw(Fault f) {
    switch (f) {
        case Fault::None:
            return;
        case Fault::RunTime:
            throw RtError(kErrDivByZero);
        case Fault::Index:
            throw std::out_of_range("vector::_M_range_check");
        case Fault::Memory:
            throw std::bad_alloc();
        case Fault::Other:
            throw std::invalid_argument("stoi");
    }
}

class ModelStepTest : public ::testing::Test {
  protected:
    void SetUp() override {
        dir_ = fs::temp_directory_path() / ("nolv_model_step_" + std::to_string(::getpid()));
        savedDir_ = gDirData;
        gDirData = (dir_ / "data").string() + "/";
        gRunLog.clear();
        gRunning = -1;
    }
    void TearDown() override {
        gRunning = 0;
        gRunLog.clear();
        gDirData = savedDir_;
        fs::remove_all(dir_);
    }
    ScriptedHost host_;
    ScopedHost scope_{host_};
    fs::path dir_;
    std::string savedDir_;
};

// Each guard against each fault: completed, caught (with the log line it leaves, "" none), or
// passed on to the caller. The numbers and words are the system's own: 11 "Division by zero",
// 9 "Subscript out of range", 7 "Out of memory".
TEST_F(ModelStepTest, AGuardCatchesWhatItNamesAndLogsItUnderItsPrefix) {
    const StepGuard model("Error! In pump head = ");
    const StepGuard index("Error in Matrix_Setup = ", StepCatches::kIndex);
    const StepGuard all(std::string_view("Error! In Hydr_Sim = "), StepCatches::kIndexMemory);
    const StepGuard quiet = StepGuard::Quiet(StepCatches::kIndex);
    enum class Then { Completes, Caught, Passes };
    const struct {
        const char* name;
        const StepGuard& guard;
        Fault fault;
        Then then;
        const char* logged;
    } cases[] = {
        {"model, none", model, Fault::None, Then::Completes, ""},
        {"model, run time", model, Fault::RunTime, Then::Caught,
         "Error! In pump head = 11 : Division by zero"},
        {"model, index", model, Fault::Index, Then::Passes, ""},
        {"model, memory", model, Fault::Memory, Then::Passes, ""},
        {"index, run time", index, Fault::RunTime, Then::Caught,
         "Error in Matrix_Setup = 11 : Division by zero"},
        {"index, index", index, Fault::Index, Then::Caught,
         "Error in Matrix_Setup = 9 : Subscript out of range"},
        {"index, memory", index, Fault::Memory, Then::Passes, ""},
        {"all, index", all, Fault::Index, Then::Caught,
         "Error! In Hydr_Sim = 9 : Subscript out of range"},
        {"all, memory", all, Fault::Memory, Then::Caught, "Error! In Hydr_Sim = 7 : Out of memory"},
        {"all, other", all, Fault::Other, Then::Passes, ""},
        {"quiet, none", quiet, Fault::None, Then::Completes, ""},
        {"quiet, run time", quiet, Fault::RunTime, Then::Caught, ""},
        {"quiet, index", quiet, Fault::Index, Then::Caught, ""},
        {"quiet, memory", quiet, Fault::Memory, Then::Passes, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        gRunLog.clear();
        bool after = false;  // the step's part after its fault
        bool completed = false, passed = false;
        try {
            completed = ModelStep(c.guard, [&] {
                Throw(c.fault);
                after = true;
            });
        } catch (const std::exception&) {
            passed = true;
        }
        EXPECT_EQ(passed, c.then == Then::Passes);
        EXPECT_EQ(completed, c.then == Then::Completes);
        EXPECT_EQ(after, c.then == Then::Completes) << "a fault abandons the step";
        EXPECT_EQ(gRunLog, *c.logged ? std::string("\r\n") + c.logged : std::string());
    }
    EXPECT_TRUE(host_.messages.empty());
}

}  // namespace
}  // namespace nolv
