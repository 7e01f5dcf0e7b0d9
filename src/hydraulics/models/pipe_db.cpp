#include "hydraulics/models/pipe_db.h"

#include "hydraulics/models/flow_common.h"
#include "platform/guarded_math.h"
#include "platform/rt_error.h"
#include "shared/case_text.h"
#include "shared/model_step.h"
#include "shared/run_log.h"
#include "shared/units.h"

namespace nolv {

namespace {

// First column of set d whose name equals sch; 0 when none.
int FindSchedule(const PipeDataRec& d, const std::string& sch) {
    for (int c = 1; c <= kPipeDataCols; ++c)
        if (d.Sch[c] == sch) return c;
    return 0;
}

// Factor from the set's table unit to unit.
double TableFactor(const PipeDataRec& d, const std::string& unit) {
    return Div(UnitFactor(unit), UnitFactor(d.Units));
}

}  // namespace

double PipeIDFromDia(const std::string& What, const std::string& Mat, const std::string& Nom,
                     const std::string& Sch, const std::string& Unit) {
    return ModelStepValue(StepGuard("Error! In pipe ID from dia = "), 0.0, [&]() -> double {
        const int32_t s = PipeDataFind(Mat);
        if (s == 0) return 0;
        const PipeDataRec& d = gPipeData[static_cast<size_t>(s)];
        int r = 0;
        for (int i = 1; i <= kPipeDataRows && r == 0; ++i)
            if (d.Nom[i] == Nom) r = i;
        if (r == 0) return 0;
        const int c = FindSchedule(d, Sch);
        if (c == 0) return 0;
        const double k = TableFactor(d, Unit);
        const double id = d.IDTab[r][c] * k;
        const double od = d.OD[r] * k;
        if (What == "ID") return id;
        if (What == "OD") return od;
        if (What == "WT") return (od - id) / 2;
        return 0;
    });
}

std::string PipeDiaFromID(const std::string& Mat, double ID, const std::string& Sch,
                          const std::string& Unit, const std::string& Direction, int32_t Report) {
    constexpr std::string_view kFault = "Error! In pipe Dia from ID = ";
    auto failure = [&](int number, const std::string& description) {
        if (Report != 0) ModelFault(kFault, RtError(number, description));
        return std::string();
    };
    const StepGuard guard = Report != 0 ? StepGuard(kFault) : kQuietStep;
    return ModelStepValue(guard, std::string(), [&]() -> std::string {
        const int32_t s = PipeDataFind(Mat);
        if (s == 0) return failure(0, "");
        const PipeDataRec& d = gPipeData[static_cast<size_t>(s)];
        const int c = FindSchedule(d, Sch);
        if (c == 0) return failure(0, "");
        const double k = TableFactor(d, Unit);
        // A size sizing may pick: standard, and made in the schedule.
        auto usable = [&](int r) { return NotInList(d.Nom[r], d.NSS) != 0 && d.IDTab[r][c] > 0; };
        auto made = [&](int r) { return d.IDTab[r][c] > 0; };
        for (int f = 1; f <= kPipeDataRows; ++f) {
            if (ID > d.IDTab[f][c] * k) continue;
            if (Direction == "Larger") {
                for (int r = f; r <= kPipeDataRows; ++r)
                    if (usable(r)) return d.Nom[r];
                // Only non-standard sizes fit: the largest of them.
                for (int r = kPipeDataRows; r >= f; --r)
                    if (made(r)) return d.Nom[r];
                break;
            }
            for (int r = f - 1; r >= 1; --r)
                if (usable(r)) return d.Nom[r];
            // No standard size below: the smallest size of the schedule.
            for (int r = 1; r <= kPipeDataRows; ++r)
                if (made(r)) return d.Nom[r];
            break;
        }
        if (Report != 0)
            RunLog("Error! Nominal pipe size not found in database (too large or small)");
        return {};
    });
}

constexpr std::string_view kSchedFault = "Error! In pipe Sched from ID = ";

std::string PipeSchedFromID(const std::string& Mat, double ID) {
    return ModelStepValue(StepGuard(kSchedFault), std::string("Error."), [&]() -> std::string {
        const int32_t s = PipeDataFind(Mat);
        if (s == 0) {
            ModelFault(kSchedFault, RtError(0, ""));
            return "Error.";
        }
        const PipeDataRec& d = gPipeData[static_cast<size_t>(s)];
        if (ID < d.SDia[1]) return d.SDiaTxt[1];
        if (ID < d.SDia[2]) return d.SDiaTxt[2];
        return d.SDiaTxt[3];
    });
}

int32_t NotInList(const std::string& Name, const std::string& List) {
    const int32_t n = CaseFieldInt(List, 0);
    for (int32_t i = 1; i <= n; ++i)
        if (GetCaseData(List, i) == Name) return 0;
    return -1;
}

}  // namespace nolv
