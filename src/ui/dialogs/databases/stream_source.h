#pragma once
// Outside stream sources of the stream import: a process simulator's case (reached by member
// paths such as "temperature.GetValue") or a simulation file's results tree. Every call raises
// RtError when the call on the outside object fails. This build has no outside program on the
// platform: the factory makes no source unless one is installed (tests install fakes).

#include <functional>
#include <memory>
#include <string>

#include "thermo/stream_rec.h"

namespace nolv {

class StreamSource {
  public:
    virtual ~StreamSource() = default;
    // Simulator: creates the application object by its program name and makes it visible.
    virtual void CreateApplication(const std::string& progId) = 0;
    // Simulator: opens the case file (empty: the active document); false when there is no case.
    virtual bool OpenCase(const std::string& file) = 0;
    virtual void ShowCase() = 0;
    // Simulator: the stream of the flowsheet by name and a duplicate of its fluid.
    virtual void ConnectStream(const std::string& name) = 0;
    // Simulator: a value by member path of the stream ("temperature.GetValue") or of the fluid
    // ("fluid.VapourPhase.MolecularWeightValue"), with the unit text ("" for none).
    virtual double Value(const std::string& path, const std::string& unit) = 0;
    virtual int PhaseCount() = 0;
    virtual int PhaseType(int i) = 0;

    // Simulation file: opens the file's document and makes it visible.
    virtual void OpenFile(const std::string& file) = 0;
    // Simulation file: the stream node of the results tree.
    virtual void FileStream(const std::string& name) = 0;
    // Simulation file: Output/STRM_UPP/<property>/MIXED/<phase> of the stream node.
    virtual double FileValue(const std::string& property, const std::string& phase) = 0;
};

// Makes the source for "Hysys", "UniSim" or "Aspen"; nullptr when none is available.
using StreamSourceFactory = std::function<std::unique_ptr<StreamSource>(const std::string& sim)>;
// Installs a factory (tests); an empty one restores the platform's (none). Returns the old one.
StreamSourceFactory SetStreamSourceFactory(StreamSourceFactory f);

// The import of a simulator ("Hysys"/"UniSim") or an Aspen stream into stream; flags = inlet +
// 2 x outlet on success. On failure: "Error! " and the step shown, flags 0, false.
bool ImportFromSimulator(const std::string& sim, const std::string& file,
                         const std::string& streamName, int inlet, int outlet, StreamRec& stream,
                         int& flags);

}  // namespace nolv
