#include "hydraulics/solver/line_sizing_update.h"

#include "hydraulics/models/line_sizing.h"
#include "hydraulics/models/pipe_db.h"
#include "hydraulics/solver/property_update.h"
#include "model/globals.h"
#include "model/pipe_rec.h"
#include "platform/rt_error.h"
#include "shared/format_num.h"

namespace nolv {

namespace {

// Diameters of the chosen nominal size; a size the database does not know leaves them.
void LookUpInside(PipeGeomRec& g) {
    double y = PipeIDFromDia("ID", g.Mat, g.Dia.Calc, g.Sch, "m");
    if (y != 0) g.ID.Calc = y;
    g.IDH.Calc = g.ID.Calc;
}
void LookUpOutside(PipeGeomRec& g) {
    double z = PipeIDFromDia("OD", g.Mat, g.Dia.Calc, g.Sch, "m");
    if (z != 0) g.ODF = z;
}
void LookUpSize(PipeGeomRec& g) {
    PropStep([&] { LookUpInside(g); });
    PropStep([&] { LookUpOutside(g); });
}

}  // namespace

void UpdateLineSize(PipeRec& line, int32_t pass) {
    PipeGeomRec& g = line.Geom;
    const bool fresh = gResume == 0;
    if (g.Sch == "ID") {
        // A line given by inside diameter never keeps a nominal size.
        g.Dia.Input.clear();
        g.Dia.Calc.clear();
        if (g.ID.Input.empty()) {
            PropStep([&] {
                if (pass == 1 && (fresh || g.ID.Calc == 0)) {
                    g.ID.Calc = 1.0;
                } else {
                    g.ID.Calc = IDfromFlow(line);
                    if (g.ID.Calc > 10) g.ID.Calc = 10;
                }
                g.IDH.Calc = g.ID.Calc;
            });
        } else if (pass == 1) {
            FirstPassStep("inside diameter from its input", [&] {
                static thread_local InputValueMemo id, idh;
                g.ID.Calc = id(g.ID.Input);
                g.IDH.Calc = g.IDH.Input.empty() ? g.ID.Calc : idh(g.IDH.Input);
            });
        }
        PropStep([&] { g.ODF = g.ID.Calc * 1.1; });
        return;
    }

    g.ID.Input.clear();
    if (g.Dia.Input.empty()) {
        PropStep([&] {
            if (pass == 1 && (fresh || g.Dia.Calc.empty())) {
                if (g.MatIdx < 1 || static_cast<size_t>(g.MatIdx) >= gPipeData.size())
                    Raise(kErrSubscript);
                const PipeDataRec& set = gPipeData[static_cast<size_t>(g.MatIdx)];
                g.Dia.Calc = set.IDia1;
                g.Sch = set.IDia2;
            } else if (PipeDataFind(g.Mat) == 0) {
                // No set of that material: the schedule the lookup gives for it, no size. The
                // line initialisation has reported the material once; the lookups would log
                // it again on every pass.
                g.Sch = "Error.";
                g.Dia.Calc.clear();
            } else {
                double d = IDfromFlow(line);
                g.Sch = PipeSchedFromID(g.Mat, d);
                const char* dir = line.SizOpt == "Min" ? "Smaller" : "Larger";
                g.Dia.Calc = PipeDiaFromID(g.Mat, d, g.Sch, "m", dir, 1);
            }
        });
        LookUpSize(g);
    } else if (pass == 1) {
        // The typed nominal size: no later pass looks it up again.
        FirstPassStep("nominal size from its input", [&] { g.Dia.Calc = g.Dia.Input; });
        FirstPassStep("inside diameter of its nominal size", [&] { LookUpInside(g); });
        FirstPassStep("outside diameter of its nominal size", [&] { LookUpOutside(g); });
    }
}

}  // namespace nolv
