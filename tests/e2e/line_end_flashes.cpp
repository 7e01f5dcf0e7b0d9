#include "e2e/line_end_flashes.h"

#include <array>
#include <cmath>
#include <string>
#include <vector>

#include "datafile/data_file.h"
#include "hmb/hmb_common.h"
#include "model/globals.h"
#include "model/new_project.h"
#include "model/pipe_rec.h"
#include "platform/folders.h"
#include "platform/number_text.h"
#include "shared/run_log.h"
#include "support/enthalpy_return.h"
#include "thermo/flash.h"
#include "thermo/komp_db.h"
#include "thermo/komp_globals.h"

namespace nolv::e2e {

namespace {

using Comp = std::array<double, kMaxComp + 1>;

// The searches stop within this share of the temperature of their answer.
constexpr double kBand = 1e-5;

std::string Figure(double t) {
    return std::isfinite(t) ? PlainText(t - 273.15) + " C" : std::string("no state");
}

}  // namespace

std::vector<std::string> LineEndsAgainstTheirFlashes(const std::string& solvedProject) {
    std::vector<std::string> off;
    NewProject();
    SetAppFolder(NOLV_APP_DIR);
    if (!ReadDataFile(false, solvedProject)) return {"the project " + solvedProject + " not read"};
    std::vector<RunLogEntry> quiet;
    const RunLogCapture capture(quiet);
    Komp_Load(gKompNo, gKomp, gKij);
    const int32_t resume = FlashResume;
    for (int32_t j = 1; j <= nPipe; ++j) {
        const PipeRec& p = gPipe[static_cast<size_t>(j)];
        bool holds = false;
        for (int k = 1; k <= kMaxComp; ++k) holds = holds || p.XTot[k] != 0;
        if (!holds) continue;
        for (const bool in : {true, false}) {
            StreamRec s;
            s.Name = "END";
            s.T = (in ? p.TempIn : p.TempOut) + 273.15;
            s.P = (in ? p.PresIn : p.PresOut) + Patm;
            s.FT = kFlashTP;
            for (int k = 1; k <= kMaxComp; ++k) s.XTotal[k] = p.XTot[k];
            if (Flash(s) == 0) continue;
            const std::string end = "Line " + p.Number + (in ? " inlet" : " outlet") + " at " +
                                    Figure(s.T) + ", " + PlainText(s.H) + " kJ/kg";
            auto returns = [&](double t) { return std::fabs(t - s.T) <= kBand * s.T; };
            // From its own temperature, and from the search's start without one.
            FlashResume = -1;
            const double fromT = test::TemperatureOfEnthalpy(s.XTotal, s.P, s.H, s.T);
            FlashResume = 0;
            const double fromFar = test::TemperatureOfEnthalpy(s.XTotal, s.P, s.H, s.T);
            FlashResume = resume;
            if (!returns(fromT) || !returns(fromFar))
                off.push_back(end + ": flashed at its enthalpy it comes back at " + Figure(fromT) +
                              " (from " + Figure(300) + ": " + Figure(fromFar) + ")");
            struct Phase {
                const char* name;
                double share;
                const Comp& x;
                double h;
            };
            const Phase phases[] = {{"vapour", s.VapFracWt, s.YVap, s.VapH},
                                    {"light liquid", s.LLiqFracWt, s.XLLiq, s.LLiqH},
                                    {"heavy liquid", s.HLiqFracWt, s.XHLiq, s.HLiqH}};
            int held = 0;
            for (const Phase& ph : phases) held += ph.share > 0 ? 1 : 0;
            if (held < 2) continue;
            // The two-phase flash takes a liquid that splits into two for one (the run says so):
            // its vapour stands beside that one liquid, not on its own.
            if (Flash3Phase == 0 && s.LiqFracWt > 0) {
                StreamRec split = s;
                if (SplitsIntoTwoLiquids(split)) continue;
            }
            for (const Phase& ph : phases) {
                if (!(ph.share > 0)) continue;
                if (const double t = test::TemperatureOfEnthalpy(ph.x, s.P, ph.h, s.T); !returns(t))
                    off.push_back(end + ": its " + ph.name +
                                  " alone at its enthalpy comes back at " + Figure(t));
            }
        }
    }
    return off;
}

}  // namespace nolv::e2e
