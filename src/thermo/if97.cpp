#include "thermo/if97.h"

#include <cmath>
#include <string>

#include "platform/guarded_math.h"
#include "platform/number_text.h"
#include "shared/run_log.h"

namespace nolv {

namespace {

constexpr double kR = 0.461526;  // kJ/(kg K)
constexpr double kTc = kIF97Tc;
constexpr double kRhoc = 322.0;  // kg/m3

struct Term {
    int I;
    int J;
    double n;
};

struct IdealTerm {
    int J;
    double n;
};

// base^k for Lo <= k <= Hi by repeated products: exact enough and far cheaper than pow.
template <int Lo, int Hi>
class Powers {
  public:
    explicit Powers(double base) {
        v_[-Lo] = 1.0;
        for (int k = 1; k <= Hi; ++k) v_[k - Lo] = v_[k - 1 - Lo] * base;
        if constexpr (Lo < 0) {
            double inv = 1.0 / base;
            for (int k = -1; k >= Lo; --k) v_[k - Lo] = v_[k + 1 - Lo] * inv;
        }
    }
    double operator()(int k) const { return v_[k - Lo]; }

  private:
    double v_[Hi - Lo + 1];
};

// A dimensionless free energy and its first and second derivatives in its two variables
// (pi and tau for the Gibbs regions, delta and tau for region 3).
struct Derivs {
    double f = 0, fp = 0, fpp = 0, ft = 0, ftt = 0, fpt = 0;
};

// Sums n x^I y^J and its derivatives term by term; a zero factor skips its term so that a
// base of exactly 0 never multiplies an infinite power.
template <int ILo, int IHi, int JLo, int JHi, size_t N>
void AddTerms(const Term (&terms)[N], const Powers<ILo, IHi>& X, const Powers<JLo, JHi>& Y,
              Derivs& d) {
    for (const Term& t : terms) {
        double yJ = Y(t.J);
        double xI = X(t.I);
        d.f += t.n * xI * yJ;
        if (t.I != 0) {
            double xI1 = X(t.I - 1);
            d.fp += t.n * t.I * xI1 * yJ;
            if (t.I != 1) d.fpp += t.n * t.I * (t.I - 1) * X(t.I - 2) * yJ;
            if (t.J != 0) d.fpt += t.n * t.I * t.J * xI1 * Y(t.J - 1);
        }
        if (t.J != 0) {
            d.ft += t.n * t.J * xI * Y(t.J - 1);
            if (t.J != 1) d.ftt += t.n * t.J * (t.J - 1) * xI * Y(t.J - 2);
        }
    }
}

constexpr Term kRegion1[] = {
    {0, -2, 1.4632971213167e-01},    {0, -1, -8.4548187169114e-01},
    {0, 0, -3.7563603672040e+00},    {0, 1, 3.3855169168385e+00},
    {0, 2, -9.5791963387872e-01},    {0, 3, 1.5772038513228e-01},
    {0, 4, -1.6616417199501e-02},    {0, 5, 8.1214629983568e-04},
    {1, -9, 2.8319080123804e-04},    {1, -7, -6.0706301565874e-04},
    {1, -1, -1.8990068218419e-02},   {1, 0, -3.2529748770505e-02},
    {1, 1, -2.1841717175414e-02},    {1, 3, -5.2838357969930e-05},
    {2, -3, -4.7184321073267e-04},   {2, 0, -3.0001780793026e-04},
    {2, 1, 4.7661393906987e-05},     {2, 3, -4.4141845330846e-06},
    {2, 17, -7.2694996297594e-16},   {3, -4, -3.1679644845054e-05},
    {3, 0, -2.8270797985312e-06},    {3, 6, -8.5205128120103e-10},
    {4, -5, -2.2425281908000e-06},   {4, -2, -6.5171222895601e-07},
    {4, 10, -1.4341729937924e-13},   {5, -8, -4.0516996860117e-07},
    {8, -11, -1.2734301741641e-09},  {8, -6, -1.7424871230634e-10},
    {21, -29, -6.8762131295531e-19}, {23, -31, 1.4478307828521e-20},
    {29, -38, 2.6335781662795e-23},  {30, -39, -1.1947622640071e-23},
    {31, -40, 1.8228094581404e-24},  {32, -41, -9.3537087292458e-26},
};

constexpr IdealTerm kRegion2Ideal[] = {
    {0, -9.6927686500217e+00},  {1, 1.0086655968018e+01},   {-5, -5.6087911283020e-03},
    {-4, 7.1452738081455e-02},  {-3, -4.0710498223928e-01}, {-2, 1.4240819171444e+00},
    {-1, -4.3839511319450e+00}, {2, -2.8408632460772e-01},  {3, 2.1268463753307e-02},
};

constexpr Term kRegion2Res[] = {
    {1, 0, -1.7731742473213e-03},   {1, 1, -1.7834862292358e-02},   {1, 2, -4.5996013696365e-02},
    {1, 3, -5.7581259083432e-02},   {1, 6, -5.0325278727930e-02},   {2, 1, -3.3032641670203e-05},
    {2, 2, -1.8948987516315e-04},   {2, 4, -3.9392777243355e-03},   {2, 7, -4.3797295650573e-02},
    {2, 36, -2.6674547914087e-05},  {3, 0, 2.0481737692309e-08},    {3, 1, 4.3870667284435e-07},
    {3, 3, -3.2277677238570e-05},   {3, 6, -1.5033924542148e-03},   {3, 35, -4.0668253562649e-02},
    {4, 1, -7.8847309559367e-10},   {4, 2, 1.2790717852285e-08},    {4, 3, 4.8225372718507e-07},
    {5, 7, 2.2922076337661e-06},    {6, 3, -1.6714766451061e-11},   {6, 16, -2.1171472321355e-03},
    {6, 35, -2.3895741934104e+01},  {7, 0, -5.9059564324270e-18},   {7, 11, -1.2621808899101e-06},
    {7, 25, -3.8946842435739e-02},  {8, 8, 1.1256211360459e-11},    {8, 36, -8.2311340897998e+00},
    {9, 13, 1.9809712802088e-08},   {10, 4, 1.0406965210174e-19},   {10, 10, -1.0234747095929e-13},
    {10, 14, -1.0018179379511e-09}, {16, 29, -8.0882908646985e-11}, {16, 50, 1.0693031879409e-01},
    {18, 57, -3.3662250574171e-01}, {20, 20, 8.9185845355421e-25},  {20, 35, 3.0629316876232e-13},
    {20, 48, -4.2002467698208e-06}, {21, 21, -5.9056029685639e-26}, {22, 53, 3.7826947613457e-06},
    {23, 39, -1.2768608934681e-15}, {24, 26, 7.3087610595061e-29},  {24, 40, 5.5414715350778e-17},
    {24, 58, -9.4369707241210e-07},
};

constexpr double kRegion3N1 = 1.0658070028513;  // coefficient of ln(delta)

constexpr Term kRegion3[] = {
    {0, 0, -1.5732845290239e+01},  {0, 1, 2.0944396974307e+01},   {0, 2, -7.6867707878716e+00},
    {0, 7, 2.6185947787954e+00},   {0, 10, -2.8080781148620e+00}, {0, 12, 1.2053369696517e+00},
    {0, 23, -8.4566812812502e-03}, {1, 2, -1.2654315477714e+00},  {1, 6, -1.1524407806681e+00},
    {1, 15, 8.8521043984318e-01},  {1, 17, -6.4207765181607e-01}, {2, 0, 3.8493460186671e-01},
    {2, 2, -8.5214708824206e-01},  {2, 6, 4.8972281541877e+00},   {2, 7, -3.0502617256965e+00},
    {2, 22, 3.9420536879154e-02},  {2, 26, 1.2558408424308e-01},  {3, 0, -2.7999329698710e-01},
    {3, 2, 1.3899799569460e+00},   {3, 4, -2.0189915023570e+00},  {3, 16, -8.2147637173963e-03},
    {3, 26, -4.7596035734923e-01}, {4, 0, 4.3984074473500e-02},   {4, 2, -4.4476435428739e-01},
    {4, 4, 9.0572070719733e-01},   {4, 26, 7.0522450087967e-01},  {5, 1, 1.0770512626332e-01},
    {5, 3, -3.2913623258954e-01},  {5, 26, -5.0871062041158e-01}, {6, 0, -2.2175400873096e-02},
    {6, 2, 9.4260751665092e-02},   {6, 26, 1.6436278447961e-01},  {7, 2, -1.3503372241348e-02},
    {8, 26, -1.4834345352472e-02}, {9, 2, 5.7922953628084e-04},   {9, 26, 3.2308904703711e-03},
    {10, 0, 8.0964802996215e-05},  {10, 1, -1.6557679795037e-04}, {11, 26, -4.4923899061815e-05},
};

// Region 5 as first released in 1997 (later revisions replaced the residual part).
constexpr IdealTerm kRegion5Ideal[] = {
    {0, -1.3179983674201e+01}, {1, 6.8540841634434e+00},   {-3, -2.4805148933466e-02},
    {-2, 3.6901534980333e-01}, {-1, -3.1161318213925e+00}, {2, -3.2961626538917e-01},
};

constexpr Term kRegion5Res[] = {
    {1, 0, -1.2563183589592e-04}, {1, 1, 2.1774678714571e-03}, {1, 3, -4.5942820899910e-03},
    {2, 9, -3.9724828359569e-06}, {3, 3, 1.2919228289784e-07},
};

constexpr double kSat[] = {0,
                           0.11670521452767e4,
                           -0.72421316703206e6,
                           -0.17073846940092e2,
                           0.12020824702470e5,
                           -0.32325550322333e7,
                           0.14915108613530e2,
                           -0.48232657361591e4,
                           0.40511340542057e6,
                           -0.23855557567849,
                           0.65017534844798e3};

// Properties from a Gibbs free energy whose residual part is split off (regions 2 and 5):
// g0 the ideal-gas part, gr the residual part, in pi and tau.
double GibbsSplitProperty(const Derivs& g0, const Derivs& gr, double T, double P, double pi,
                          double tau, int16_t selector) {
    double gp = g0.fp + gr.fp;
    double gt = g0.ft + gr.ft;
    double gtt = g0.ftt + gr.ftt;
    double x = 1 + pi * gr.fp - tau * pi * gr.fpt;
    switch (selector) {
        case kIF97Entropy:
            return kR * (tau * gt - (g0.f + gr.f));
        case kIF97Enthalpy:
            return kR * T * tau * gt;
        case kIF97Volume:
            return kR * T * pi * gp / (1000 * P);
        case kIF97Cp:
            return -kR * tau * tau * gtt;
        case kIF97Cv:
            return kR * (-tau * tau * gtt - x * x / (1 - pi * pi * gr.fpp));
        case kIF97InternalEnergy:
            return kR * T * (tau * gt - pi * gp);
        case kIF97Gibbs:
            return kR * T * (g0.f + gr.f);
        case kIF97SoundSpeed: {
            double num = 1 + 2 * pi * gr.fp + pi * pi * gr.fp * gr.fp;
            double den = (1 - pi * pi * gr.fpp) + x * x / (tau * tau * gtt);
            return Sqrt(1000 * kR * T * num / den);
        }
        default:
            return 0;
    }
}

template <int JLo, int JHi, size_t N>
Derivs IdealGas(const IdealTerm (&terms)[N], double pi, double tau) {
    Powers<JLo, JHi> T(tau);
    Derivs d;
    d.f = Log(pi);
    d.fp = 1 / pi;
    d.fpp = -1 / (pi * pi);
    for (const IdealTerm& t : terms) {
        d.f += t.n * T(t.J);
        if (t.J != 0) d.ft += t.n * t.J * T(t.J - 1);
        if (t.J != 0 && t.J != 1) d.ftt += t.n * t.J * (t.J - 1) * T(t.J - 2);
    }
    return d;
}

// Rounded to the given decimals, without trailing zeros or a bare point ("150", "20.1235"),
// and with decimals enough to read on its own side of a limit it lies beyond ("10.000001").
std::string Decimals(double x, const char* pattern, double limit) {
    std::string s = FormatPatternApart(x, limit, pattern);
    if (!s.empty() && s.back() == '.') s.pop_back();
    return s;
}
std::string Dec4(double x, double limit = 0) {
    return Decimals(x, "0.####", limit);
}
std::string Dec2(double x, double limit = 0) {
    return Decimals(x, "0.##", limit);
}

}  // namespace

double IF97_Region1(double T, double P, int16_t selector) {
    if (selector < kIF97Entropy || selector > kIF97SoundSpeed) return 0;
    double pi = P / 16.53;
    double tau = 1386.0 / T;
    // Derivatives in (7.1 - pi); their pi derivatives change sign.
    Powers<-2, 32> A(7.1 - pi);
    Powers<-43, 17> B(tau - 1.222);
    Derivs g;
    AddTerms(kRegion1, A, B, g);
    double gp = -g.fp;
    double gpt = -g.fpt;
    double r = 0;
    switch (selector) {
        case kIF97Entropy:
            r = kR * (tau * g.ft - g.f);
            break;
        case kIF97Enthalpy:
            r = kR * T * tau * g.ft;
            break;
        case kIF97Volume:
            r = kR * T * pi * gp / (1000 * P);
            break;
        case kIF97Cp:
            r = -kR * tau * tau * g.ftt;
            break;
        case kIF97Cv: {
            double x = gp - tau * gpt;
            r = kR * (-tau * tau * g.ftt + x * x / g.fpp);
            break;
        }
        case kIF97InternalEnergy:
            r = kR * T * (tau * g.ft - pi * gp);
            break;
        case kIF97Gibbs:
            r = kR * T * g.f;
            break;
        case kIF97SoundSpeed: {
            double x = gp - tau * gpt;
            r = Sqrt(1000 * kR * T * gp * gp / (x * x / (tau * tau * g.ftt) - g.fpp));
            break;
        }
    }
    return Finite(r);
}

double IF97_Region2(double T, double P, int16_t selector) {
    if (selector < kIF97Entropy || selector > kIF97SoundSpeed) return 0;
    double pi = P;
    double tau = 540.0 / T;
    Derivs g0 = IdealGas<-7, 3>(kRegion2Ideal, pi, tau);
    Powers<-1, 24> A(pi);
    Powers<-2, 58> B(tau - 0.5);
    Derivs gr;
    AddTerms(kRegion2Res, A, B, gr);
    return Finite(GibbsSplitProperty(g0, gr, T, P, pi, tau, selector));
}

double IF97_Region5(double T, double P, int16_t selector) {
    if (selector < kIF97Entropy || selector > kIF97SoundSpeed) return 0;
    double pi = P;
    double tau = 1000.0 / T;
    Derivs g0 = IdealGas<-5, 2>(kRegion5Ideal, pi, tau);
    Powers<-1, 3> A(pi);
    Powers<-2, 9> B(tau);
    Derivs gr;
    AddTerms(kRegion5Res, A, B, gr);
    return Finite(GibbsSplitProperty(g0, gr, T, P, pi, tau, selector));
}

namespace {

// phi of region 3 and its derivatives at delta and tau.
Derivs Region3Phi(double delta, double tau) {
    Powers<-2, 11> D(delta);
    Powers<-2, 26> U(tau);
    Derivs f;
    AddTerms(kRegion3, D, U, f);
    f.f += kRegion3N1 * Log(delta);
    f.fp += kRegion3N1 / delta;
    f.fpp -= kRegion3N1 / (delta * delta);
    return f;
}

}  // namespace

double IF97_Region3PressureSlope(double T, double rho, double& slope) {
    const double delta = rho / kRhoc;
    const Derivs f = Region3Phi(delta, kTc / T);
    slope = Finite(kR * T * (2 * delta * f.fp + delta * delta * f.fpp) / 1000);
    return Finite(rho * kR * T * delta * f.fp / 1000);
}

double IF97_Region3(double T, double rho, int16_t selector) {
    if (selector < kIF97Entropy || selector > kIF97Pressure || selector == kIF97Volume) return 0;
    double delta = rho / kRhoc;
    double tau = kTc / T;
    const Derivs f = Region3Phi(delta, tau);
    double dfd = delta * f.fp;
    double r = 0;
    switch (selector) {
        case kIF97Entropy:
            r = kR * (tau * f.ft - f.f);
            break;
        case kIF97Enthalpy:
            r = kR * T * (tau * f.ft + dfd);
            break;
        case kIF97Cp: {
            double x = dfd - delta * tau * f.fpt;
            r = kR * (-tau * tau * f.ftt + x * x / (2 * dfd + delta * delta * f.fpp));
            break;
        }
        case kIF97Cv:
            r = -kR * tau * tau * f.ftt;
            break;
        case kIF97InternalEnergy:
            r = kR * T * tau * f.ft;
            break;
        case kIF97Gibbs:
            r = kR * T * (f.f + dfd);
            break;
        case kIF97SoundSpeed: {
            double x = dfd - delta * tau * f.fpt;
            r = Sqrt(1000 * kR * T *
                     (2 * dfd + delta * delta * f.fpp - x * x / (tau * tau * f.ftt)));
            break;
        }
        case kIF97Pressure:
            r = rho * kR * T * dfd / 1000;
            break;
    }
    return Finite(r);
}

double IF97_Psat(double T) {
    if (T > kTc) return 0;
    double theta = T + kSat[9] / (T - kSat[10]);
    double A = theta * theta + kSat[1] * theta + kSat[2];
    double B = kSat[3] * theta * theta + kSat[4] * theta + kSat[5];
    double C = kSat[6] * theta * theta + kSat[7] * theta + kSat[8];
    double p = 2 * C / (-B + Sqrt(B * B - 4 * A * C));
    return Finite(p * p * p * p);
}

double IF97_B23(double T) {
    return 348.05185628969 - 1.1671859879975 * T + 0.0010192970039326 * T * T;
}

double IF97_Tsat(double P) {
    if (!(P >= 611.213e-6 && P <= kIF97Pc)) return 0;
    const double beta = std::sqrt(std::sqrt(P));
    const double E = beta * beta + kSat[3] * beta + kSat[6];
    const double F = kSat[1] * beta * beta + kSat[4] * beta + kSat[7];
    const double G = kSat[2] * beta * beta + kSat[5] * beta + kSat[8];
    const double D = 2 * G / (-F - std::sqrt(F * F - 4 * E * G));
    const double a = kSat[10] + D;
    return Finite((a - std::sqrt(a * a - 4 * (kSat[9] + kSat[10] * D))) / 2);
}

int IF97_RegionOf(double T, double P, int16_t phase) {
    if (P > 100) P = 100;
    if (T < kIF97TMin) T = kIF97TMin;
    if (phase == 1) {
        if (T <= 623.15) return 2;
        if (T <= 1073.15) return P <= IF97_B23(T) ? 2 : 3;
        return 5;
    }
    if (phase == 0) {
        if (T <= 623.15) return 1;
        if (T <= 1073.15) return 3;
    }
    return 0;
}

double IF97(double T, double P, int16_t phase, int16_t selector) {
    if (P > 100) {
        RunLog("Error! IF97 pressure limited to max. 100 MPa: P(MPaa) = " + Dec4(P, 100));
        P = 100;
    }
    const int region = IF97_RegionOf(T, P, phase);
    if (T < kIF97TMin && (phase == 0 || phase == 1)) T = kIF97TMin;
    if (region == 5) {
        if (T > kIF97TMax) {
            RunLog("Error! IF97 temperature limited to R5 max. 2273.15 K: T(K) = " +
                   Dec2(T, kIF97TMax));
            T = kIF97TMax;
        }
        if (P > 10) {
            RunLog("Error! IF97 pressure limited to R5 max. 10 MPa: P(MPaa) = " + Dec4(P, 10));
            P = 10;
        }
    }
    switch (region) {
        case 1:
            return IF97_Region1(T, P, selector);
        case 2:
            return IF97_Region2(T, P, selector);
        case 5:
            return IF97_Region5(T, P, selector);
        case 3: {
            // An unknown selector needs no search (and so reports no failed one).
            if (selector < kIF97Entropy || selector > kIF97Pressure) return 0;
            double v = IF97_Region3Volume(T, P, phase);
            if (selector == kIF97Volume) return v;
            return v > 0 ? IF97_Region3(T, 1 / v, selector) : 0;
        }
        default:
            RunLog("Error! IF97 Temp, Pres or Phase out of range. T(K)=" + Dec2(T) +
                   "; P(MPaa)= " + Dec4(P));
            return 0;
    }
}

}  // namespace nolv
