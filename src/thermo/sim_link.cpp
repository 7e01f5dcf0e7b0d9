// The outside-simulator link: the steps of preparing the simulator and of one flash in it,
// with the unit texts of every value exchanged.
#include "thermo/sim_link.h"

#include <cmath>
#include <exception>
#include <string>

#include "model/globals.h"
#include "platform/number_text.h"
#include "platform/text_upper.h"
#include "shared/files.h"
#include "shared/run_log.h"
#include "thermo/density.h"
#include "thermo/fluid_thresholds.h"
#include "thermo/komp_globals.h"
#include "thermo/transport.h"

namespace nolv {

namespace {

// No outside simulator runs on this platform: every member fails.
class UnavailableSimLink : public SimLink {
  public:
    void StartCase(std::string_view, const std::string&, bool) override { Fail(); }
    void SetBasis(std::string_view, std::string_view) override { Fail(); }
    void SetComponents(const std::vector<std::string>&) override { Fail(); }
    void AddStream(std::string_view, std::string_view) override { Fail(); }
    SimStream* Stream(std::string_view) override { Fail(); }

  private:
    [[noreturn]] static void Fail() {
        throw SimFault("Outside simulators are not available on this platform.");
    }
};

std::unique_ptr<SimLink>& LinkSlot() {
    static std::unique_ptr<SimLink> link = std::make_unique<UnavailableSimLink>();
    return link;
}

// The stream "L1" of the last Sim_Start (gSimStream); owned by the link.
SimStream* gSimStream = nullptr;

// Runs one step; a failure is logged with the step's message.
template <class Step>
bool RunStep(const std::string& message, Step&& step) {
    try {
        step();
        return true;
    } catch (const std::exception&) {
        RunLog("Error! " + message);
        return false;
    }
}

// Element m of a simulator composition belongs to component m + 1 of the stream's arrays.
void CopyFractions(const std::vector<double>& from, std::array<double, kMaxComp + 1>& to) {
    if (from.size() > static_cast<size_t>(kMaxComp)) throw SimFault("Too many components.");
    for (size_t m = 0; m < from.size(); ++m) to[m + 1] = from[m];
}

}  // namespace

SimLink& ActiveSimLink() {
    return *LinkSlot();
}

void SetSimLink(std::unique_ptr<SimLink> link) {
    LinkSlot() = link ? std::move(link) : std::make_unique<UnavailableSimLink>();
    gSimStream = nullptr;
}

void Sim_Start() {
    SimLink& link = ActiveSimLink();
    // The stream of an earlier case goes with that case.
    gSimStream = nullptr;
    RunStep("Cannot start Hysys/UniSim.", [&] {
        const std::string cls = UCase(TrimSpaces(MethodFlash)) == "UNISIM"
                                    ? "UniSimDesign.Application"
                                    : "HYSYS.Application";
        link.StartCase(cls, ExpandDirVars(gDirData) + "Temp.hsc", HysysView != 0);
    });
    RunStep("Cannot set Hysys/Unisim basis.", [&] { link.SetBasis("Nolv-0", HysysMethod); });
    RunStep("Cannot add Hysys/UniSim components.", [&] {
        std::vector<std::string> names;
        for (int i = 1; i <= KompUpper(); ++i) names.push_back(gKomp[i].Name.Trimmed());
        link.SetComponents(names);
    });
    RunStep("Cannot add Hysys/UniSim streams.", [&] { link.AddStream("L1", "MaterialStream"); });
    RunStep("Cannot set Hysys/UniSim stream compositions.", [&] {
        SimStream* st = link.Stream("L1");
        if (st == nullptr) throw SimFault("No stream L1.");
        gSimStream = st;
    });
}

namespace {

// Every output of the flash cleared, the phase compositions the feed's.
void ClearOutputs(StreamRec& s) {
    s.VapFracMol = s.LiqFracMol = s.LLiqFracMol = s.HLiqFracMol = 0;
    s.VapFracWt = s.LLiqFracWt = s.HLiqFracWt = 0;
    s.VapH = s.LLiqH = s.HLiqH = 0;
    s.VapDen = s.VapMw = s.VapZ = s.VapVisc = s.VapK = s.VapCond = s.VapCp = 0;
    s.LiqDen = s.LiqMw = s.LiqVisc = s.LiqSurfTen = s.LiqCond = s.LiqCp = 0;
    s.LLiqDen = s.LLiqMw = s.LLiqVisc = s.LLiqSurfTen = s.LLiqCond = s.LLiqCp = 0;
    s.HLiqDen = s.HLiqMw = s.HLiqVisc = s.HLiqSurfTen = s.HLiqCond = s.HLiqCp = 0;
    const int n = std::min(KompUpper(), kMaxComp);
    for (int i = 1; i <= n; ++i) s.YVap[i] = s.XLLiq[i] = s.XHLiq[i] = s.XLiq[i] = s.XTotal[i];
}

void WriteComposition(const StreamRec& s, SimStream& st, SimLink& link) {
    std::vector<double> fractions = st.ComponentMolarFractions();
    for (size_t m = 0; m < fractions.size(); ++m)
        fractions[m] = m + 1 <= kMaxComp ? s.XTotal[m + 1] : 0;
    st.SetComponentMolarFractions(fractions);
    link.DoEvents();
}

// The vapour mole fraction that carries the specified vapour mass fraction.
void WriteVapourFraction(const StreamRec& s, SimStream& st) {
    const double w = s.LiqFracWt;
    if (w == 0 || w == 1) {
        st.SetVapourFractionValue(1 - w);
        return;
    }
    double v = 1 - w, vPrev = v;
    for (int pass = 0; pass < 250; ++pass) {
        st.SetVapourFractionValue(v);
        auto fluid = st.DuplicateFluid();
        const double mwV = fluid->PhaseValue(kSimVapour, "MolecularWeightValue", "");
        if (mwV != 0) v = (1 - w) * st.MolecularWeightValue() / mwV;
        if (v > 1) v = 1;
        if (v < 0) v = 0;
        if (std::fabs(v - vPrev) < 1e-5) break;
        vPrev = v;
    }
}

// The flash's specification by its type, on 1 kg/h.
void WriteSpecification(const StreamRec& s, SimStream& st, SimLink& link) {
    for (const char* v :
         {"temperature", "pressure", "VapourFraction", "MolarEnthalpy", "MolarEntropy"})
        if (st.CanModify(v)) st.Erase(v);
    switch (s.FT) {
        case kFlashNone:
        case kFlashTP:
            st.SetValue("temperature", s.T, "K");
            st.SetValue("pressure", s.P, "kPa");
            break;
        case kFlashPF:
            st.SetValue("pressure", s.P, "kPa");
            WriteVapourFraction(s, st);
            break;
        case kFlashPH:
            st.SetValue("pressure", s.P, "kPa");
            st.SetValue("MolarEnthalpy", s.H * st.MolecularWeightValue(), "kJ/kgmole");
            break;
        case kFlashPS:
            st.SetValue("pressure", s.P, "kPa");
            st.SetValue("MolarEntropy", s.S * st.MolecularWeightValue(), "kJ/kgmole-C");
            break;
        case kFlashTF:
            st.SetValue("temperature", s.T, "K");
            WriteVapourFraction(s, st);
            break;
        default:
            break;
    }
    st.SetValue("MassFlow", 1, "kg/h");
    link.DoEvents();
}

// The conditions, fractions, enthalpy and entropy of the solved stream.
void ReadConditions(StreamRec& s, SimStream& st, SimFluid& fluid) {
    s.T = st.GetValue("temperature", "K");
    s.P = st.GetValue("pressure", "kPa");
    if (s.FT != kFlashPF && s.FT != kFlashTF) s.LiqFracWt = 1 - fluid.MassVapourFractionValue();
    s.VapFracWt = 1 - s.LiqFracWt;
    s.VapFracMol = fluid.VapourFractionValue();
    s.LiqFracMol = 1 - s.VapFracMol;
    // The simulator rounds its fractions: a phase within kLeastPhaseShare of none is none.
    if (s.LiqFracWt > 1 - kLeastPhaseShare) {
        s.LiqFracWt = s.LiqFracMol = 1;
        s.VapFracWt = s.VapFracMol = 0;
    }
    if (s.LiqFracWt < kLeastPhaseShare) {
        s.LiqFracWt = s.LiqFracMol = 0;
        s.VapFracWt = s.VapFracMol = 1;
    }
    s.H = st.GetValue("MassEnthalpy", "kJ/kg");
    s.S = st.GetValue("MassEntropy", "kJ/kg-K");
    s.Mw = st.MolecularWeightValue();
}

// The mass and molar flows of the light and heavy liquid, kg/h and kgmole/h.
struct LiquidFlows {
    double mL = 0, nL = 0, mH = 0, nH = 0;
};

void ReadVapour(StreamRec& s, SimFluid& fluid) {
    s.VapDen = fluid.PhaseValue(kSimVapour, "MassDensity", "kg/m3");
    s.VapMw = fluid.PhaseValue(kSimVapour, "MolecularWeightValue", "");
    s.VapZ = fluid.PhaseValue(kSimVapour, "CompressibilityValue", "");
    s.VapVisc = fluid.PhaseValue(kSimVapour, "viscosity", "cp");
    s.VapK = fluid.PhaseValue(kSimVapour, "CpCvValue", "");
    s.VapH = fluid.PhaseValue(kSimVapour, "MassEnthalpy", "kJ/kg");
    s.VapCond = fluid.PhaseValue(kSimVapour, "ThermalConductivity", "W/m-K");
    s.VapCp = fluid.PhaseValue(kSimVapour, "MassHeatCapacity", "kJ/kg-C");
    CopyFractions(fluid.PhaseMolarFractions(kSimVapour), s.YVap);
}

void ReadLiquid(StreamRec& s, SimFluid& fluid, int type, LiquidFlows& flows) {
    const bool light = type == kSimLightLiquid;
    (light ? flows.mL : flows.mH) = fluid.PhaseValue(type, "MassFlow", "kg/h");
    (light ? flows.nL : flows.nH) = fluid.PhaseValue(type, "MolarFlow", "kgmole/h");
    (light ? s.LLiqDen : s.HLiqDen) = fluid.PhaseValue(type, "MassDensity", "kg/m3");
    (light ? s.LLiqVisc : s.HLiqVisc) = fluid.PhaseValue(type, "viscosity", "cP");
    (light ? s.LLiqH : s.HLiqH) = fluid.PhaseValue(type, "MassEnthalpy", "kJ/kg");
    (light ? s.LLiqSurfTen : s.HLiqSurfTen) = fluid.PhaseValue(type, "SurfaceTension", "dyne/cm");
    (light ? s.LLiqMw : s.HLiqMw) = fluid.PhaseValue(type, "MolecularWeightValue", "");
    (light ? s.LLiqCond : s.HLiqCond) = fluid.PhaseValue(type, "ThermalConductivity", "W/m-K");
    (light ? s.LLiqCp : s.HLiqCp) = fluid.PhaseValue(type, "MassHeatCapacity", "kJ/kg-C");
    CopyFractions(fluid.PhaseMolarFractions(type), light ? s.XLLiq : s.XHLiq);
}

// The properties and compositions of each phase the simulator holds.
LiquidFlows ReadPhases(StreamRec& s, SimFluid& fluid) {
    LiquidFlows flows;
    const int phases = fluid.PhaseCount();
    for (int i = 0; i < phases; ++i) {
        const int type = fluid.PhaseType(i);
        if (type == kSimVapour)
            ReadVapour(s, fluid);
        else if (type == kSimLightLiquid || type == kSimHeavyLiquid)
            ReadLiquid(s, fluid, type, flows);
    }
    return flows;
}

// The total liquid of the light and heavy liquid (nothing without liquid); `count` the
// components of the simulator's composition.
void MixLiquids(StreamRec& s, const LiquidFlows& f, size_t count) {
    if (!(f.mL + f.mH > 0)) return;
    const double w = f.mL / (f.mL + f.mH);
    const double x = f.nL + f.nH > 0 ? f.nL / (f.nL + f.nH) : 0;
    for (size_t m = 0; m < count; ++m)
        s.XLiq[m + 1] = x * s.XLLiq[m + 1] + (1 - x) * s.XHLiq[m + 1];
    s.LLiqFracWt = w * s.LiqFracWt;
    s.HLiqFracWt = s.LiqFracWt - s.LLiqFracWt;
    s.LLiqFracMol = x * s.LiqFracMol;
    s.HLiqFracMol = s.LiqFracMol - s.LLiqFracMol;
    s.LiqDen = MixLiqDensity(w, s.LLiqDen, s.HLiqDen);
    s.LiqVisc = MixLiqViscosity(x, s.LLiqVisc, s.HLiqVisc);
    s.LiqSurfTen = x * s.LLiqSurfTen + (1 - x) * s.HLiqSurfTen;
    s.LiqCond = MixLiqConductivity(w, s.LLiqCond, s.HLiqCond);
    s.LiqMw = x * s.LLiqMw + (1 - x) * s.HLiqMw;
    s.LiqCp = w * s.LLiqCp + (1 - w) * s.HLiqCp;
}

}  // namespace

// In the program as built this only fails: its link (UnavailableSimLink) gives Sim_Start no
// stream, so the flash clears the phase outputs, logs "Error! Cannot set Hysys/UniSim stream
// compositions." and returns 0. The steps past the first run against the scripted simulators
// of the tests (docs/ARCHITECTURE.md, "The outside-simulator link").
int16_t Sim_Flash(StreamRec& s) {
    ClearOutputs(s);
    SimLink& link = ActiveSimLink();
    SimStream* st = gSimStream;
    // The step under way, named in the message of a failure.
    std::string step;
    try {
        step = "Cannot set Hysys/UniSim stream compositions.";
        if (st == nullptr) throw SimFault("No simulator stream.");
        WriteComposition(s, *st, link);
        step = "Cannot set Hysys/UniSim flash conditions.";
        WriteSpecification(s, *st, link);
        if (st->TemperatureValue() == kSimEmpty || st->PressureValue() == kSimEmpty) {
            RunLog("Error! Flash failed.");
            return 0;
        }
        step = "Cannot retrieve Hysys/UniSim stream properties.";
        const auto fluid = st->DuplicateFluid();
        ReadConditions(s, *st, *fluid);
        step = "Cannot retrieve Hysys/UniSim stream composition.";
        const std::vector<double> total = st->ComponentMolarFractions();
        CopyFractions(total, s.XTotal);
        step = "Cannot retrieve Hysys/UniSim vapor/liquid properties.";
        const LiquidFlows flows = ReadPhases(s, *fluid);
        step = "Cannot calculate Hysys/UniSim liquid properties.";
        MixLiquids(s, flows, total.size());
        return -1;
    } catch (const std::exception&) {
        RunLog("Error! " + step);
        return 0;
    }
}

}  // namespace nolv
