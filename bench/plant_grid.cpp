// Files of the plant grid for side-by-side runs with a water-network program:
//
//   plant_grid write N FLUID PROJECT.hnx NETWORK.inp
//       builds the n x n plant grid (FLUID: water or light) and writes it as a project and as
//       the equivalent network in the .inp format (Darcy-Weisbach losses; feeds at a fixed
//       pressure become reservoirs of head P / (rho g), products at a fixed flow junctions
//       with that demand);
//   plant_grid compare SOLVED.hnx REPORT.rpt
//       compares the line flows of the solved project with the link flows of the report and
//       prints the largest difference, by line and against 5 % of the largest flow.
//
// Exit status 0 when the flows agree within 1 % (of the line's flow, or of 5 % of the largest),
// 1 when they do not (the lines beyond are counted, and those between laminar and turbulent
// flow, where the two programs' friction factors differ, among them), 2 on a usage or file
// error.

#include <cmath>
#include <cstdio>
#include <fstream>
#include <map>
#include <sstream>
#include <string>

#include "bench_networks.h"
#include "datafile/data_file.h"
#include "model/pipe_rec.h"

namespace {

using namespace nolv;
using namespace nolv::bench;

int Usage() {
    std::fprintf(stderr,
                 "usage: plant_grid write N water|light PROJECT.hnx NETWORK.inp\n"
                 "       plant_grid compare SOLVED.hnx REPORT.rpt\n");
    return 2;
}

double Density(const PipeRec& p) {
    return p.Liq.DenIn;
}

// Flow of line i in litres per second, from t/h.
double Lps(const PipeRec& p, double tph) {
    return tph * 1000.0 / 3600.0 / Density(p) * 1000.0;
}

// The head of a pressure in kPag for a fluid of density rho: g is the other program's
// 32.2 ft/s2.
double HeadM(double kpag, double rho) {
    return kpag * 1000.0 / (rho * 32.2 * 0.3048);
}

int Write(int n, Fluid fluid, const std::string& project, const std::string& inp) {
    SilentHost silent;
    ScopedHost scope(silent);
    BuildPlantGrid(n, fluid);
    if (!WriteDataFile(project)) {
        std::fprintf(stderr, "%s: not written\n", project.c_str());
        return 2;
    }
    const double rho = gPipe[1].Liq.DenIn, mu = gPipe[1].Liq.ViscIn;
    std::ofstream out(inp);
    out.precision(10);
    out << "[TITLE]\nplant grid " << n << " x " << n << "\n\n[JUNCTIONS]\n";
    // Junctions J1..Jn*n keep the project's numbers; product ends are Qk.
    for (int32_t j = 1; j <= nJunc; ++j) out << "J" << j << "\t0\t0\n";
    for (int32_t k = 1; k <= nProd; ++k) {
        const PipeRec& p = gPipe[gProd[k].Noz.Line];
        out << "Q" << k << "\t0\t" << Lps(p, std::stod(p.Tot.Flow.Input)) << "\n";
    }
    out << "\n[RESERVOIRS]\n";
    for (int32_t f = 1; f <= nFeed; ++f)
        out << "R" << f << "\t" << HeadM(std::stod(gFeed[f].Pin.Input), rho) << "\n";
    // Each line's two ends: the junction ports that name it, the feed or the product.
    std::map<int32_t, std::string> from, to;
    for (int32_t j = 1; j <= nJunc; ++j)
        for (int k = 1; k <= 4; ++k) {
            if (gJunc[j].NozOut[k].Line) from[gJunc[j].NozOut[k].Line] = "J" + std::to_string(j);
            if (gJunc[j].NozIn[k].Line) to[gJunc[j].NozIn[k].Line] = "J" + std::to_string(j);
        }
    for (int32_t f = 1; f <= nFeed; ++f) from[gFeed[f].Noz.Line] = "R" + std::to_string(f);
    for (int32_t k = 1; k <= nProd; ++k) to[gProd[k].Noz.Line] = "Q" + std::to_string(k);
    out << "\n[PIPES]\n";
    for (int32_t i = 1; i <= nPipe; ++i) {
        const PipeRec& p = gPipe[i];
        out << "P" << i << "\t" << from[i] << "\t" << to[i] << "\t" << p.Geom.Len << "\t"
            << std::stod(p.Geom.ID.Input) * 1000.0 << "\t" << std::stod(p.Geom.Eps.Input) * 1000.0
            << "\t0\tOpen\n";
    }
    out << "\n[OPTIONS]\nUNITS LPS\nHEADLOSS D-W\nSPECIFIC GRAVITY " << rho / 1000.0
        << "\nVISCOSITY " << mu * 1e-3 / rho
        << "\nTRIALS 200\nACCURACY 0.001\n\n[TIMES]\nDURATION 0\n\n"
           "[REPORT]\nSTATUS NO\nSUMMARY NO\nLINKS ALL\nFLOW PRECISION 6\n\n[END]\n";
    return out.good() ? 0 : 2;
}

int Compare(const std::string& solved, const std::string& report) {
    SilentHost silent;
    ScopedHost scope(silent);
    Fresh();
    if (!ReadDataFile(false, solved, -1)) {
        std::fprintf(stderr, "%s: not read\n", solved.c_str());
        return 2;
    }
    // Link rows of the report: "P<i>  flow  velocity  headloss ...".
    std::ifstream in(report);
    if (!in) {
        std::fprintf(stderr, "%s: not read\n", report.c_str());
        return 2;
    }
    std::map<int32_t, double> theirs;
    std::string line;
    while (std::getline(in, line)) {
        std::istringstream row(line);
        std::string id;
        double q = 0;
        if (row >> id >> q && id.size() > 1 && id[0] == 'P' &&
            id.find_first_not_of("0123456789", 1) == std::string::npos)
            theirs[std::stoi(id.substr(1))] = q;
    }
    if (static_cast<int32_t>(theirs.size()) != nPipe) {
        std::fprintf(stderr, "%s: %zu link flows for %d lines\n", report.c_str(), theirs.size(),
                     nPipe);
        return 2;
    }
    double largest = 0;
    for (auto [i, q] : theirs) largest = std::max(largest, std::fabs(q));
    double worstLine = 0, worstOfLargest = 0;
    int32_t worstAt = 0, beyond = 0, beyondTransition = 0;
    for (auto [i, q] : theirs) {
        const double ours = Lps(gPipe[i], gPipe[i].Tot.Flow.Calc);
        const double d = std::fabs(ours - q);
        // Within 1 % of the line's own flow, or of 5 % of the largest flow.
        const double allowed = 0.01 * std::max(std::fabs(q), 0.05 * largest);
        if (d > allowed) {
            ++beyond;
            // Between laminar and turbulent flow the two friction models differ.
            beyondTransition += gPipe[i].Re > 2000 && gPipe[i].Re < 4000;
        }
        const double rel = d / std::max(std::fabs(q), 0.05 * largest);
        if (rel > worstLine) worstLine = rel, worstAt = i;
        worstOfLargest = std::max(worstOfLargest, d / largest);
    }
    std::printf(
        "flows: %d lines, largest %.4g L/s; worst %.3g %% (line %d) of the line or of "
        "5 %% of the largest, %.3g %% of the largest; %s",
        nPipe, largest, 100 * worstLine, worstAt, 100 * worstOfLargest,
        beyond ? "DIFFER" : "agree");
    if (beyond)
        std::printf(" on %d lines beyond 1 %%, %d of them at Reynolds numbers 2000-4000", beyond,
                    beyondTransition);
    std::printf("\n");
    return beyond ? 1 : 0;
}

}  // namespace

int main(int argc, char** argv) {
    const std::string cmd = argc > 1 ? argv[1] : "";
    if (cmd == "write" && argc == 6) {
        const std::string fluid = argv[3];
        if (fluid != "water" && fluid != "light") return Usage();
        return Write(std::atoi(argv[2]), fluid == "water" ? Fluid::kWater : Fluid::kLightLiquid,
                     argv[4], argv[5]);
    }
    if (cmd == "compare" && argc == 4) return Compare(argv[2], argv[3]);
    return Usage();
}
