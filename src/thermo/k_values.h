#pragma once
// Component vapour pressures, fugacity coefficients and K values by the K-value method
// ("ANTOINE": Raoult's law with the vapour pressures; "SRK": ratio of the liquid and vapour
// fugacity coefficients). Arrays run 1..n with n = komp.size() - 1. Faults other than those of
// VapourPressure raise RtError for the calling flash.

#include <array>
#include <span>
#include <string_view>
#include <vector>

#include "model/komp_rec.h"
#include "thermo/komp_globals.h"

namespace nolv {

// kPa absolute; 0 after a fault (logged).
double VapourPressure(double T, const KompRec& k);
// Z of the phase (1 vapour, 2 or 3 liquid); fills phi[1..n] of that phase.
double FugacityCoef(int phase, double T, double P, std::span<const double> x,
                    std::string_view method, const std::vector<KompRec>& komp, const KijMatrix& kij,
                    std::span<double> phi);
// The K-value method of a stream of composition z at T (K) and P (kPa absolute): water alone
// under the "WS97" enthalpy method below its critical temperature and pressure splits where
// IF97's saturation line says ("ANTOINE", whose vapour pressure of water is IF97's), so that
// its phase agrees with its enthalpy and with the other flashes; beyond the critical point,
// and for any other stream, MethodFlashK.
std::string_view StreamKMethod(double T, double P, std::span<const double> z,
                               const std::vector<KompRec>& komp);
// Water alone under the "WS97" enthalpy method at or above its critical temperature (K): one
// phase, that of IF97, which the isothermal flashes give it whatever the K-value method.
bool WaterAloneAboveCritical(double T, std::span<const double> z, const std::vector<KompRec>& komp);
// A fluid of one component (above 0.999 of its moles, as water alone is counted) at or beyond
// its critical point: at or above its critical temperature (K) or pressure (kPa absolute),
// IF97's for water under the "WS97" enthalpy method, else the component's TC and PC. It has no
// two phases there, whatever the K values of a method that does not know that point say
// (Raoult's law with a vapour pressure correlation extrapolated past it). False for a mixture;
// a critical constant of 0 bounds nothing.
bool OneFluidBeyondCriticalPoint(double T, double P, std::span<const double> z,
                                 const std::vector<KompRec>& komp);
// K[1..n] = y/x; K must have the size of komp. Returns 1 one phase only, 2 two phases
// possible, 0 no K values (K untouched). lnK, where given (n + 1 elements), receives ln K[1..n]
// as the method works it out (SRK's difference of the fugacity logarithms, before the
// exponential), for a caller that steps ln K.
int KValues(double T, double P, std::span<const double> x, std::span<const double> y,
            std::string_view method, const std::vector<KompRec>& komp, const KijMatrix& kij,
            std::vector<double>& K, double* lnK = nullptr);

// KValues of the method "SRK" in two parts, for a caller that may need the hint alone: Roots
// works out both phases' mixtures and roots (raising what they raise) and returns the hint;
// Take, later, the K values and ln K of that step, the same bits as KValues gives (the
// compositions are kept: x and y may change in between). T, P, komp and kij must stay as they
// are until Take.
class SrkKStep {
  public:
    int Roots(double T, double P, std::span<const double> x, std::span<const double> y,
              const std::vector<KompRec>& komp, const KijMatrix& kij);
    void Take(std::vector<double>& K, double* lnK);

    struct Phase {
        std::array<double, kMaxComp + 1> x, lnPhi;
        double A = 0, B = 0, Z = 0;  // the mixture's A and B, its root
        std::array<double, kMaxComp + 1> Bi, S;
        bool known = false;  // lnPhi kept from an earlier step
    };

  private:
    double T_ = 0, P_ = 0;
    const std::vector<KompRec>* komp_ = nullptr;
    const KijMatrix* kij_ = nullptr;
    Phase vap_, liq_;
};

}  // namespace nolv
