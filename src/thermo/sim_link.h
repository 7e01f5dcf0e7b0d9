#pragma once
// The link to an outside process simulator that flashes streams in place of the own method
// (MethodFlash "HYSYS" or "UNISIM"). The simulator is reached through the small interface
// below, shaped after the members the link uses: an application with one case, a fluid
// package, the components and one material stream "L1". The one real implementation reports
// that no outside simulator is available on this platform, so every step of Sim_Start and
// every Sim_Flash fails with its message; tests install a scripted simulator instead.

#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "thermo/stream_rec.h"

namespace nolv {

// Raised by a simulator member that failed.
class SimFault : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

// Phase types of a fluid's phase list and their phase objects.
inline constexpr int kSimVapour = 0;       // "VapourPhase"
inline constexpr int kSimLightLiquid = 1;  // "LightLiquidPhase"
inline constexpr int kSimHeavyLiquid = 2;  // "HeavyLiquidPhase"

// A copy of the stream's fluid after a flash.
class SimFluid {
  public:
    virtual ~SimFluid() = default;
    virtual double MassVapourFractionValue() = 0;
    virtual double VapourFractionValue() = 0;
    virtual int PhaseCount() = 0;
    virtual int PhaseType(int index) = 0;
    // A member of the phase object of a phase type: a value member ("MolecularWeightValue",
    // "CompressibilityValue", "CpCvValue") with an empty unit, or a variable ("MassDensity",
    // "viscosity", ...) read in the unit given.
    virtual double PhaseValue(int type, std::string_view member, std::string_view unit) = 0;
    // "MolarFractionsValue" of the phase, element m for component m + 1.
    virtual std::vector<double> PhaseMolarFractions(int type) = 0;
};

// The material stream of the case.
class SimStream {
  public:
    virtual ~SimStream() = default;
    // "ComponentMolarFractionValue", element m for component m + 1.
    virtual std::vector<double> ComponentMolarFractions() = 0;
    virtual void SetComponentMolarFractions(const std::vector<double>& x) = 0;
    // The stream's variables ("temperature", "pressure", "VapourFraction", "MolarEnthalpy",
    // "MolarEntropy", "MassFlow", "MassEnthalpy", "MassEntropy") in the unit given.
    virtual bool CanModify(std::string_view variable) = 0;
    virtual void Erase(std::string_view variable) = 0;
    virtual void SetValue(std::string_view variable, double value, std::string_view unit) = 0;
    virtual double GetValue(std::string_view variable, std::string_view unit) = 0;
    virtual double MolecularWeightValue() = 0;
    // -32767 when the simulator left the value empty.
    virtual double TemperatureValue() = 0;
    virtual double PressureValue() = 0;
    virtual void SetVapourFractionValue(double v) = 0;
    virtual std::unique_ptr<SimFluid> DuplicateFluid() = 0;
};

// The simulator application, one step of Sim_Start per member.
class SimLink {
  public:
    virtual ~SimLink() = default;
    // Creates the application by class name, closes the case of an earlier start, adds a
    // case from the file path and shows or hides it.
    virtual void StartCase(std::string_view className, const std::string& casePath,
                           bool visible) = 0;
    // Fluid package (added when there is none) with its property package.
    virtual void SetBasis(std::string_view package, std::string_view propertyPackage) = 0;
    // Replaces the components, ends the basis change and lets the solver run.
    virtual void SetComponents(const std::vector<std::string>& names) = 0;
    // Replaces the flowsheet's streams by one new stream.
    virtual void AddStream(std::string_view name, std::string_view type) = 0;
    // A stream of the flowsheet; owned by the link.
    virtual SimStream* Stream(std::string_view name) = 0;
    // Lets pending window messages run.
    virtual void DoEvents() {}
};

// The link in use; by default the one that reports that no simulator is available.
SimLink& ActiveSimLink();
// Installs a link (null: the default again) and forgets the stream of the last Sim_Start.
void SetSimLink(std::unique_ptr<SimLink> link);

// The empty value of the simulator.
inline constexpr double kSimEmpty = -32767;

// Prepares the simulator for a batch of flashes; each failing step is logged and the next
// step runs.
void Sim_Start();
// Flashes the stream in the simulator's stream; True (-1) when the flash and every read
// succeeded, 0 otherwise (logged once).
int16_t Sim_Flash(StreamRec& s);

}  // namespace nolv
