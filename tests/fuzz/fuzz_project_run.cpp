// Fuzz target: any bytes as a project file. The file is read, run in mode 1 (passes capped so
// an input cannot stall the fuzzer) and written back. Faults the sanitizers see, a record that
// holds inf or NaN after the run (the writer refuses it), or an escaping exception end the
// fuzzer with the input that caused them.

#include <unistd.h>

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "datafile/data_file.h"
#include "hydraulics/models/pipe_db.h"
#include "hydraulics/solver/run_driver.h"
#include "model/globals.h"
#include "model/new_project.h"
#include "model/read_faults.h"
#include "model/settings.h"
#include "platform/host.h"
#include "platform/rt_error.h"
#include "shared/run_log.h"

namespace {

// Answers Yes to every question and shows nothing.
class QuietHost : public nolv::Host {
  public:
    nolv::MsgAnswer MsgBox(const std::string&, nolv::MsgButtons, nolv::MsgIcon,
                           const std::string&) override {
        return nolv::MsgAnswer::Yes;
    }
};

QuietHost gHost;
std::string gDir, gFile, gTemplate;

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    namespace fs = std::filesystem;
    gDir = (fs::temp_directory_path() / ("nolv_fuzz_" + std::to_string(::getpid()))).string() + "/";
    fs::create_directories(gDir);
    gFile = gDir + "input.hnx";
    nolv::SetHost(&gHost);
    nolv::NewProject();  // finds the program folder
    nolv::ReadIni(nolv::gDirApp + "Nolv.cfg", "files");
    nolv::PipeDB_Read();
    gTemplate = nolv::gDirApp + "Template.hnx";
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace nolv;
    std::ofstream(gFile, std::ios::binary | std::ios::trunc)
        .write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    NewProject();
    ReadDataFile(false, gTemplate, -1);
    if (!ReadDataFile(false, gFile, -1)) return 0;
    gDirData = gDir;
    // A run refuses a project with lines the reader passed over; the solver still meets
    // whatever the damaged file left in the records.
    gReadFaults.clear();
    if (MaxIter > 20) MaxIter = 20;
    gDirty = -1;
    gResume = 0;
    Hydr_Sim(1);
    try {
        WriteDataText();
    } catch (const RtError&) {
        std::abort();  // a value the run left in a record cannot be written
    }
    return 0;
}
