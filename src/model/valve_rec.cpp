#include "model/valve_rec.h"

#include "model/globals.h"
#include "platform/rt_error.h"

namespace nolv {

namespace {
template <class V>
auto& ModelDataRef(V& v, int k) {
    switch (k) {
        case 0:
            return v.W;
        case 1:
            return v.Size1;
        case 2:
            return v.Size2;
        case 3:
            return v.P1;
        case 4:
            return v.P2;
        case 5:
            return v.Den1;
        case 6:
            return v.Den2;
        case 7:
            return v.LF;
        case 8:
            return v.LiqDen;
        case 9:
            return v.LiqVisc;
        case 10:
            return v.VapDen;
        case 11:
            return v.VapVisc;
        case 12:
            return v.VapK;
        default:
            Raise(kErrSubscript);
    }
}
}  // namespace

double& ValveModelData(ValveRec& v, int k) {
    return ModelDataRef(v, k);
}
double ValveModelData(const ValveRec& v, int k) {
    return ModelDataRef(v, k);
}

void SetTemplate(ValveRec& r) {
    r = ValveRec{};
    r.Number = "CV";
    r.Name = "Valve";
    r.Color = ColourOnStart;
    r.Ikon = IkonRec{};
    r.Ikon.LblY = 50;
    r.Dia = "Inlet line";
    // No Cv: a new valve is sized (its drop given) unless the user gives it a Cv or a K, at the
    // opening it comes with.
    r.XT = 0.72;
    r.FL = 0.9;
    r.Y = 1;
    r.Pcrit = kValvePcritNone;
    r.Thick = 0.1;
    r.Type = "Linear";
    r.Open.Input = "100";
    r.OpenCv = 100;
    r.Type2 = "Control";
}

bool ValveFLMethodSet() {
    return MethodValveFlashLiq == "FL" || MethodValveDen == "FL";
}

void SetToolValve(ValveRec& tool, const ValveRec& tmpl) {
    tool = tmpl;
    // None typed, as a valve of the network: the FL test takes the default and says so.
    tool.Pcrit = kValvePcritNone;
    // The calculator opens on 10 t/h of liquid (1000 kg/m3, 1 cP) at 1000 kPag and 175 kPa.
    tool.Cv.Input.clear();
    tool.Cv.Calc = 0;
    tool.W = 10;
    tool.LF = 1;
    tool.LiqDen = 1000;
    tool.LiqVisc = 1;
    tool.VapDen = 0;
    tool.VapVisc = 0;
    tool.VapK = 0;
    tool.P1 = 1000;
    tool.DP.Calc = 175;
    tool.Size1 = 100;
    tool.Size2 = 100;
    tool.Den1 = 1000;
    tool.Den2 = 1000;
}

}  // namespace nolv
