#pragma once
// Plausibility of a component's constants: a damaged database record (a value that is not a
// finite number, or one no substance has) must never reach a property routine, which would
// turn it silently into a wrong phase split or density. The same holds for the interaction
// coefficients and for the ideal-gas heat capacity at the state a flash ends on.

#include <span>
#include <string>
#include <vector>

#include "model/komp_rec.h"
#include "thermo/komp_globals.h"

namespace nolv {

// Interaction coefficients a flash accepts: (1 - kij) between 0 and 2, the attraction of the
// pair between none and twice the mean of its two components' own. Published SRK values lie
// well inside (about -0.2 to 0.6).
inline constexpr double kKijMin = -1;
inline constexpr double kKijMax = 1;

// Vapour-pressure constants must give about one atmosphere at the normal boiling point:
// within this factor of 101.325 kPa (50.6625 to 202.65 kPa). The band takes in a boiling point
// that is a sublimation point, where the liquid's curve is extrapolated (carbon dioxide's
// constants give 1.7 atm at 194.7 K).
inline constexpr double kPsatAtBoilingFactor = 2;

// "" when every constant of the record is finite and every constant that the properties need
// within a physical range lies in it (0 stands for a constant not given and always passes);
// otherwise the fault, naming the record and the constant. Ranges: molecular weight 1 to
// 10000 kg/kmol; boiling, critical and liquid-density temperatures 0 to 5000 K; critical
// pressure 0 to 1e6 kPa; critical compressibility 0 to 1; acentric factor -0.5 to 3; liquid
// densities 10 to 25000 kg/m3; heat of vaporisation 1 to 1e6 kJ/kmol. Where both are given, the
// critical temperature above the normal boiling point, the freezing point and the liquid-density
// temperature. With vapour-pressure constants A and B and a boiling point given, the vapour
// pressure there within the band of kPsatAtBoilingFactor.
std::string KompRecordFault(const KompRec& k);

// A water pair's side coefficients (WaterPairCoef) a flash accepts: each finite, the range
// tLow < tHigh within kWaterPairTMin..kWaterPairTMax K, and both sides within kWaterSideKijMin
// to kKijMax at every temperature of the range. Water-rich liquids take a gas more strongly
// than one kij can say (hydrogen at 0 C needs -1.55), so the least lies below kKijMin.
inline constexpr double kWaterSideKijMin = -2;
inline constexpr double kWaterPairTMin = 150;
inline constexpr double kWaterPairTMax = 700;
// "" or what is wrong with the pair's coefficients.
std::string WaterPairFault(const WaterPairCoef& c);

// "" for a usable interaction coefficient; otherwise what is wrong with it ("is not a finite
// number." or "= 1E+30, outside -1 to 1.").
std::string KijValueFault(double kij);

// The first fault of the loaded component data, "" when there is none: a record
// (KompRecordFault), else a coefficient of two loaded components, named by their names. With
// a composition (indexed like komp) a coefficient outside its range counts only where the
// stream holds both of its components; one that is no number counts always (the mixing sums
// take every pair, and zero times it is no number either).
std::string KompDataFault(const std::vector<KompRec>& komp, const KijMatrix& kij,
                          std::span<const double> x = {});

// The coefficient part of KompDataFault alone: "" or the first coefficient that is no number,
// or out of its range between two components x holds (every pair without x).
std::string KijFault(const std::vector<KompRec>& komp, const KijMatrix& kij,
                     std::span<const double> x = {});

// Temperatures for which the ideal-gas heat capacity polynomials are taken as valid. The
// shipped data are fits valid from 50 K (100, 200 or 298 K for some) to 1000 K; a constant
// heat capacity (a monatomic gas) holds at any temperature.
inline constexpr double kCpDataTMin = 50;
inline constexpr double kCpDataTMax = 1000;

// Ideal-gas heat capacity of the component at T, kJ/(kmol K).
double IdealGasCp(double T, const KompRec& k);
// True when the ideal-gas heat capacity changes with temperature (so its fit has a range).
bool IdealGasCpVaries(const KompRec& k);
// The most ideal-gas heat capacity a molecule of the component can have, kJ/(kmol K): 3 R per
// atom (the classical limit with every vibration excited is (3 N - 1.5) R for a linear
// molecule, less for others). Atoms are counted from the formula when its atomic weights give
// the molecular weight within 2 %, else taken as many as the molecular weight allows (all
// hydrogen); 0 when neither is known.
double IdealGasCpCeiling(const KompRec& k);
// "" when the component's ideal-gas heat capacity at T is positive and within its ceiling;
// otherwise the fault, naming the component, the temperature and the value.
std::string IdealGasCpFault(double T, const KompRec& k);

}  // namespace nolv
