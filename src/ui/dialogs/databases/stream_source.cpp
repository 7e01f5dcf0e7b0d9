/*
 * Imports one process stream into a StreamRec through a StreamSource supplied by a replaceable
 * factory. "Hysys" and "UniSim" go through a running application, "Aspen" through a file. Both
 * routes keep a step text up to date as they go, and when anything throws, ImportFromSimulator
 * shows the latest one to the user. The record is filled in place, so after a failure it may hold
 * some new values, and callers must go by the result or by flags.
 */
#include "ui/dialogs/databases/stream_source.h"

#include <algorithm>

#include "platform/host.h"
#include "platform/rt_error.h"
#include "thermo/density.h"
#include "thermo/transport.h"

namespace nolv {

namespace {

// A function-local static is built on first use, so a factory can be set at any time, even during
// static initialisation. It starts out empty.
StreamSourceFactory& Factory() {
    static StreamSourceFactory f;
    return f;
}

// Keeps a fraction usable when the source is slightly off: a vapour fraction of 1.001 would give
// -0.001 liquid and becomes 0.
double Limit01(double v) {
    return std::clamp(v, 0.0, 1.0);
}

// The source, or the failure of the connecting step.
std::unique_ptr<StreamSource> MakeSource(const std::string& sim) {
    std::unique_ptr<StreamSource> s;
    // An unset factory and one that returns null end in the same error.
    if (Factory()) s = Factory()(sim);
    if (!s) Raise(kErrInvalidCall, "Outside program not available");
    return s;
}

void FromSimulator(const std::string& sim, const std::string& file, const std::string& name,
                   StreamRec& st, std::string& step) {
    // Liquid values are assigned only for phases the simulator reports, so without this reset an
    // absent phase would keep figures from an earlier import.
    st.LiqDen = st.LiqVisc = st.LiqSurfTen = 0;
    st.LLiqDen = st.LLiqVisc = st.LLiqSurfTen = 0;
    st.HLiqDen = st.HLiqVisc = st.HLiqSurfTen = 0;
    double lMass = 0, lMole = 0, hMass = 0, hMole = 0;
    step = "Cannot connect to Hysys/UniSim.";
    auto src = MakeSource(sim);
    src->CreateApplication(sim == "UniSim" ? "UniSimDesign.Application" : "HYSYS.Application");
    // An empty file name stands for the document already open in the simulator.
    step = file.empty() ? "Cannot open active document." : "Cannot open file = " + file;
    if (!src->OpenCase(file)) {
        // Replaced before raising because the user sees the step text, not the error itself.
        step = "No open Hysys/UniSim case found.";
        Raise(kErrInvalidCall);
    }
    src->ShowCase();
    step = "Cannot connect to stream.";
    src->ConnectStream(name);
    step = "Cannot retrieve Hysys/UniSim stream properties.";
    st.T = src->Value("temperature.GetValue", "K");
    st.P = src->Value("pressure.GetValue", "kPa");
    // The source gives the vapour share by mass, so 0.3 vapour is stored as 0.7 liquid.
    st.LiqFracWt = Limit01(1 - src->Value("fluid.MassVapourFractionValue", ""));
    st.H = src->Value("MassEnthalpy.GetValue", "kJ/kg");
    st.S = src->Value("MassEntropy.GetValue", "kJ/kg-K");
    step = "Cannot retrieve Hysys/UniSim vapor/liquid properties.";
    const int n = src->PhaseCount();
    for (int i = 0; i < n; ++i) {
        // Type 0 is handled as vapour, 1 as light liquid and 2 as heavy liquid. Other types are
        // skipped.
        const int type = src->PhaseType(i);
        if (type == 0) {
            st.VapMw = src->Value("fluid.VapourPhase.MolecularWeightValue", "");
            st.VapZ = src->Value("fluid.VapourPhase.CompressibilityValue", "");
            st.VapVisc = src->Value("fluid.VapourPhase.viscosity.GetValue", "cp");
            st.VapK = src->Value("fluid.VapourPhase.CpCvValue", "");
        } else if (type == 1 || type == 2) {
            const std::string ph =
                type == 1 ? "fluid.LightLiquidPhase." : "fluid.HeavyLiquidPhase.";
            // References into the outer totals keep the flows alive after the loop, where they
            // weight the blend of the two liquids.
            double& mass = type == 1 ? lMass : hMass;
            double& mole = type == 1 ? lMole : hMole;
            mass = src->Value(ph + "MassFlow.GetValue", "kg/h");
            mole = src->Value(ph + "MolarFlow.GetValue", "kgmole/h");
            (type == 1 ? st.LLiqDen : st.HLiqDen) =
                src->Value(ph + "MassDensity.GetValue", "kg/m3");
            (type == 1 ? st.LLiqVisc : st.HLiqVisc) = src->Value(ph + "viscosity.GetValue", "cP");
            (type == 1 ? st.LLiqSurfTen : st.HLiqSurfTen) =
                src->Value(ph + "SurfaceTension.GetValue", "dyne/cm");
        }
    }
    step = "Cannot calculate Hysys/UniSim liquid properties.";
    // Without any liquid flow the blended values stay at the zeros set above.
    if (lMass + hMass != 0) {
        // Floating-point division by zero throws nothing and would put NaN or infinity into the
        // record, so the error is raised explicitly.
        if (lMole + hMole == 0) Raise(kErrDivByZero);
        // Density is blended by mass fraction, viscosity and surface tension by mole fraction.
        // Light and heavy flows of 30 and 10 kg/h give m = 0.75; with x = 0.5, surface tensions of
        // 20 and 70 give 45.
        const double m = lMass / (lMass + hMass);
        const double x = lMole / (lMole + hMole);
        st.LiqDen = MixLiqDensity(m, st.LLiqDen, st.HLiqDen);
        st.LiqVisc = MixLiqViscosity(x, st.LLiqVisc, st.HLiqVisc);
        st.LiqSurfTen = st.LLiqSurfTen * x + (1 - x) * st.HLiqSurfTen;
    }
    step.clear();
}

void FromFile(const std::string& sim, const std::string& file, const std::string& name,
              StreamRec& st, std::string& step) {
    step = "Cannot connect to Aspen file.";
    auto src = MakeSource(sim);
    src->OpenFile(file);
    step = "Cannot connect to stream.";
    src->FileStream(name);
    step = "Retrieving stream temperature.";
    // Shifts the file's temperature to kelvin, so 25 is stored as 298.15.
    st.T = src->FileValue("TEMP", "TOTAL") + 273.15;
    step = "Retrieving stream pressure.";
    st.P = src->FileValue("PRES", "TOTAL");
    step = "Retrieving stream liquid fraction.";
    st.LiqFracWt = Limit01(1 - src->FileValue("MASSVFRA", "TOTAL"));
    step = "Retrieving stream enthalpy.";
    st.H = src->FileValue("HMX", "TOTAL");
    step = "Retrieving stream entropy.";
    st.S = src->FileValue("SMX", "TOTAL");
    step = "Retrieving vapor viscosity.";
    st.VapVisc = src->FileValue("MUMX", "VAPOR");
    step = "Retrieving vapor molecular weight.";
    st.VapMw = src->FileValue("MWMX", "VAPOR");
    step = "Retrieving vapor compressibility.";
    st.VapZ = src->FileValue("ZMX", "VAPOR");
    step = "Retrieving vapor cp/cv.";
    st.VapK = src->FileValue("CPCVMX", "VAPOR");
    // The liquid is read as one phase, so no blending is needed, and the separate light and heavy
    // fields are not written on this route.
    st.LiqDen = src->FileValue("RHOMX", "LIQUID");
    st.LiqVisc = src->FileValue("MUMX", "LIQUID");
    st.LiqSurfTen = src->FileValue("SIGMAMX", "LIQUID");
    step.clear();
}

}  // namespace

// Hands back the previous factory so the caller can restore it later.
StreamSourceFactory SetStreamSourceFactory(StreamSourceFactory f) {
    StreamSourceFactory old = std::move(Factory());
    Factory() = std::move(f);
    return old;
}

bool ImportFromSimulator(const std::string& sim, const std::string& file,
                         const std::string& streamName, int inlet, int outlet, StreamRec& stream,
                         int& flags) {
    // Declared outside the try block so the handler can still read how far the import got.
    std::string step;
    try {
        if (sim == "Hysys" || sim == "UniSim")
            FromSimulator(sim, file, streamName, stream, step);
        else if (sim == "Aspen")
            FromFile(sim, file, streamName, stream, step);
        else {
            step = "No simulator selected.";
            Raise(kErrInvalidCall);
        }
        // Set only after a complete import. With arguments of 0 or 1, inlet alone gives 1, outlet
        // alone 2 and both 3.
        flags = inlet + 2 * outlet;
        return true;
    } catch (...) {
        // Whatever the failing source wrote stays unapplied: flags 0.
        flags = 0;
        host().MsgBox("Error! " + step, MsgButtons::OK);
        return false;
    }
}

}  // namespace nolv
