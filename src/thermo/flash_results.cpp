// The results table of a traced flash: conditions, compositions, phase properties and the
// interaction coefficients in use, in tab-aligned columns.
#include <exception>
#include <string>

#include "model/globals.h"
#include "platform/number_text.h"
#include "shared/run_log.h"
#include "thermo/flash.h"
#include "thermo/komp_db.h"

namespace nolv {

namespace {

constexpr char kTab = '\t';
const std::string kRule(56, '-');

// Builds and logs one line; a line that cannot be built is left out.
template <class Build>
void Line(Build&& build) {
    try {
        RunLog(build());
    } catch (const std::exception&) {
    }
}

std::string F(double v, const char* pattern) {
    return FormatPattern(v, pattern);
}

}  // namespace

void Flash_Results(const StreamRec& s) {
    Line([] { return std::string("Flash - Results"); });
    Line([] { return std::string(50, '-'); });
    auto cond = [&](const char* label, double v, const char* pattern) {
        Line([&] { return std::string(label) + kTab + "= " + F(v, pattern); });
    };
    cond("Temperature  (K)   ", s.T, "0.0");
    cond("Presssure    (kPaa)", s.P, "0.0");
    cond("Liq Fraction (wt)  ", s.LiqFracWt, "0.0####");
    cond("Vap Fraction (mol) ", s.VapFracMol, "0.0####");
    cond("Enthalpy  (kJ/kg)  ", s.H, "0.0#");
    cond("Entropy   (kJ/kg/K)", s.S, "0.0###");
    Line([] { return std::string("Compositions (Mol fraction)"); });
    Line([] { return kRule; });
    Line([] {
        return std::string("Component") + kTab + "|Total" + kTab + "|Vapor" + kTab + "|Liq " +
               kTab + "|L-Liq" + kTab + "|H-Liq ";
    });
    double sumT = 0, sumV = 0, sumL = 0, sumH = 0;
    for (int i = 1; i <= kMaxComp; ++i) {
        if (gKompNo[i] <= 0) continue;
        Line([&] {
            KompRec rec;
            Komp_GetRecord(gKompNo[i], rec);
            const std::string text = rec.Name.str().substr(0, 16) + "|" + F(s.XTotal[i], "0.0000") +
                                     kTab + "|" + F(s.YVap[i], "0.0000") + kTab + "| " + kTab +
                                     "|" + F(s.XLLiq[i], "0.0000") + kTab + "|" +
                                     F(s.XHLiq[i], "0.0000");
            sumT += s.XTotal[i];
            sumV += s.YVap[i];
            sumL += s.XLLiq[i];
            sumH += s.XHLiq[i];
            return text;
        });
    }
    Line([] { return kRule; });
    Line([&] {
        return std::string("TOTAL") + kTab + kTab + "|" + F(sumT, "0.0000") + kTab + "|" +
               F(sumV, "0.0000") + kTab + "| " + kTab + "|" + F(sumL, "0.0000") + kTab + "|" +
               F(sumH, "0.0000");
    });
    Line([] { return kRule; });
    auto props = [&](const char* label, double v, const char* pv, double l, double ll, double h,
                     const char* pl) {
        Line([&] {
            return std::string(label) + kTab + "|" + F(v, pv) + kTab + "|" + F(l, pl) + kTab + "|" +
                   F(ll, pl) + kTab + "|" + F(h, pl);
        });
    };
    props("Fraction (wt)      ", s.VapFracWt, "0.000", s.LiqFracWt, s.LLiqFracWt, s.HLiqFracWt,
          "0.000");
    props("Fraction (mol)     ", s.VapFracMol, "0.000", s.LiqFracMol, s.LLiqFracMol, s.HLiqFracMol,
          "0.000");
    Line([&] {
        return std::string("Compressibility    ") + kTab + "|" + F(s.VapZ, "0.000") + kTab + "|" +
               kTab + "|" + kTab + "|";
    });
    props("Mol weight         ", s.VapMw, "0.0", s.LiqMw, s.LLiqMw, s.HLiqMw, "0.0");
    props("Density (kg/m3)    ", s.VapDen, "0.00", s.LiqDen, s.LLiqDen, s.HLiqDen, "0.0");
    props("Viscosity (cP)     ", s.VapVisc, "0.000", s.LiqVisc, s.LLiqVisc, s.HLiqVisc, "0.00");
    props("Therm Cond (W/m/K) ", s.VapCond, "0.000", s.LiqCond, s.LLiqCond, s.HLiqCond, "0.000");
    props("Heat Cap (kJ/kg/K) ", s.VapCp, "0.00", s.LiqCp, s.LLiqCp, s.HLiqCp, "0.00");
    Line([&] {
        return std::string("Sur Tension(dyn/cm)") + kTab + "| " + kTab + "|" +
               F(s.LiqSurfTen, "0.0") + kTab + "|" + F(s.LLiqSurfTen, "0.0") + kTab + "|" +
               F(s.HLiqSurfTen, "0.0");
    });
    Line([] { return kRule; });
    Line([] { return std::string("Interaction Coefficients"); });
    Line([] { return kRule; });
    const int upper = gKij.Upper();
    for (int i = 1; i <= upper; ++i) {
        for (int j = 1; j <= upper; ++j) {
            if (gKij(i, j) == 0) continue;
            Line([&] {
                return gKomp.at(i).Name.Trimmed() + " and " + gKomp.at(j).Name.Trimmed() +
                       " kij = " + GeneralText(gKij(i, j));
            });
        }
    }
}

}  // namespace nolv
