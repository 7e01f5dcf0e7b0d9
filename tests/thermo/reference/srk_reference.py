#!/usr/bin/python3
"""Reference values of the thermodynamics tests, written independently of the C++ code.

Run once by hand (/usr/bin/python3 with numpy and scipy); the printed values are copied into
tests/thermo/*_test.cpp. Constants are the 32-bit floats of the shipped component table,
widened to double as the program does. SRK here uses the dimensional a, b form
(a = 0.42747 R^2 Tc^2/Pc alpha, b = 0.08664 R Tc/Pc), the textbook fugacity expression and
scipy's brentq for the saturation pressure; polynomial roots come from numpy.roots.
"""
import math
import numpy as np
from scipy.optimize import brentq

R = 8.314
f32 = lambda v: float(np.float32(v))

# name: (Tc K, Pc kPa, omega) as 32-bit floats from components.csv
COMP = {
    "N-BUTANE": (f32(425.125), f32(3796), f32(0.201)),
    "METHANE": (f32(190.564), f32(4599.2), f32(0.01142)),
    "PROPANE": (f32(369.89), f32(4251.2), f32(0.1521)),
}


def ab(name, T):
    Tc, Pc, w = COMP[name]
    m = 0.48 + 1.574 * w - 0.176 * w * w
    alpha = (1 + m * (1 - math.sqrt(T / Tc))) ** 2
    a = 0.42747 * R * R * Tc * Tc / Pc * alpha
    b = 0.08664 * R * Tc / Pc
    return a, b


def mix(names, x, T, kij):
    ai = [ab(n, T)[0] for n in names]
    bi = [ab(n, T)[1] for n in names]
    aij = [[(1 - kij[i][j]) * math.sqrt(ai[i] * ai[j]) for j in range(len(names))]
           for i in range(len(names))]
    a = sum(x[i] * x[j] * aij[i][j] for i in range(len(names)) for j in range(len(names)))
    b = sum(x[i] * bi[i] for i in range(len(names)))
    return a, b, aij, bi


def z_roots(A, B):
    r = np.roots([1.0, -1.0, A - B - B * B, -A * B])
    return sorted(v.real for v in r if abs(v.imag) < 1e-12 and v.real > 0)


def fugacity(names, x, T, P, kij, phase):
    a, b, aij, bi = mix(names, x, T, kij)
    A = a * P / (R * T) ** 2
    B = b * P / (R * T)
    zs = z_roots(A, B)
    Z = zs[-1] if phase == "V" else zs[0]
    phi = []
    for i in range(len(names)):
        s = sum(x[j] * aij[i][j] for j in range(len(names)))
        lnphi = (bi[i] / b * (Z - 1) - math.log(Z - B)
                 - A / B * (2 * s / a - bi[i] / b) * math.log(1 + B / Z))
        phi.append(math.exp(lnphi))
    return Z, phi


def show(label, v):
    print(f"{label} = {v!r}")


# n-butane at 350 K and 1000 kPa: both roots, molar volumes m3/kmol.
T, P = 350.0, 1000.0
nb = ["N-BUTANE"]
zero = [[0.0]]
zl, _ = fugacity(nb, [1.0], T, P, zero, "L")
zv, _ = fugacity(nb, [1.0], T, P, zero, "V")
show("butane 350K 1000kPa ZL", zl)
show("butane 350K 1000kPa ZV", zv)
show("butane 350K 1000kPa vL", zl * R * T / P)
show("butane 350K 1000kPa vV", zv * R * T / P)


# saturation pressure at 350 K: ln phiL = ln phiV
def g(p):
    return math.log(fugacity(nb, [1.0], T, p, zero, "L")[1][0]) - \
        math.log(fugacity(nb, [1.0], T, p, zero, "V")[1][0])


psat = brentq(g, 800.0, 1100.0, xtol=1e-12, rtol=1e-15)
show("butane 350K Psat", psat)
show("butane 350K phi at Psat", fugacity(nb, [1.0], T, psat, zero, "V")[1][0])

# binary methane / n-butane, kij 0.02, 300 K, 3000 kPa
names = ["METHANE", "N-BUTANE"]
kij = [[0.0, 0.02], [0.02, 0.0]]
xl = [0.1, 0.9]
yv = [0.8, 0.2]
ZL, phiL = fugacity(names, xl, 300.0, 3000.0, kij, "L")
ZV, phiV = fugacity(names, yv, 300.0, 3000.0, kij, "V")
show("binary ZL", ZL)
show("binary phiL", phiL)
show("binary ZV", ZV)
show("binary phiV", phiV)
show("binary K", [phiL[i] / phiV[i] for i in range(2)])

# Wilson K values (propane, n-butane) at 320 K, 500 kPa
for n in ["PROPANE", "N-BUTANE"]:
    Tc, Pc, w = COMP[n]
    show(f"Wilson K {n} 320K 500kPa", Pc / 500.0 * math.exp(5.373 * (1 + w) * (1 - Tc / 320.0)))

# cubic and quartic roots (coefficients highest power first)
for c in ([2.0, -4.0, -22.0, 24.0], [1.0, 0.0, 0.0, -8.0], [1.0, -6.0, 12.0, -8.0]):
    show(f"cubic roots {c}", np.roots(c))
for c in ([1.0, -10.0, 35.0, -50.0, 24.0], [2.0, 3.0, -1.0, 5.0, -7.0], [1.0, 0.0, 5.0, 0.0, 4.0]):
    show(f"quartic roots {c}", np.roots(c))


# pseudo-components: Riazi-Daubert (1980) and Lee-Kesler / Kesler-Lee (1975/1976) as published
def pseudo(Tb, rho):
    SG = rho / 999.0
    Kw = min((1.8 * Tb) ** (1 / 3) / SG, 15.0)
    MW = 42.965 * Tb ** 1.26007 * SG ** 4.98308 * math.exp(2.097e-4 * Tb - 7.78712 * SG
                                                          + 2.08476e-3 * Tb * SG)
    Tc = 9.5233 * Tb ** 0.81067 * SG ** 0.53691 * math.exp(-9.314e-4 * Tb - 0.54444 * SG
                                                           + 6.4791e-4 * Tb * SG)
    Pc = 3.1958e7 * Tb ** -0.4844 * SG ** 4.0846 * math.exp(-8.505e-3 * Tb - 4.8014 * SG
                                                            + 5.749e-3 * Tb * SG)
    MW, Tc, Pc = f32(MW), f32(Tc), f32(Pc)
    Tbr = Tb / Tc
    if Tbr > 0.8:
        w = -7.904 + 0.1352 * Kw - 0.007465 * Kw ** 2 + 8.359 * Tbr + (1.408 - 0.01063 * Kw) / Tbr
    else:
        w = ((math.log(101.325 / Pc) - 5.92714 + 6.09648 / Tbr + 1.28862 * math.log(Tbr)
              - 0.169347 * Tbr ** 6)
             / (15.2518 - 15.6875 / Tbr - 13.4721 * math.log(Tbr) + 0.43577 * Tbr ** 6))
    w = f32(w)
    Zc = f32(1 / (3.41086 + 1.27894 * w))
    Vc = f32(Zc * R * Tc / Pc)
    HVap = f32(37.32315 * Tb ** 1.14086 * SG ** 0.00977089)
    C = ((12.8 - Kw) * (10 - Kw) / (10 * w)) ** 2
    A = f32(MW * (-1.41779 + 0.11828 * Kw - C * (1.09223 - 2.48245 * w)))
    B = f32(MW * (-6.99724e-4 + 8.69326e-4 * Kw - 2.7715e-5 * Kw ** 2 + C * (3.434e-3 - 7.14e-3 * w)))
    Cc = f32(MW * (-2.2582e-6 + C * (7.2661e-7 - 9.2561e-7 * w)))
    AntB = f32((math.log(Pc) - math.log(101.325)) / (1 / (Tc - 43) - 1 / (Tb - 43)))
    AntA = f32(math.log(101.325) - AntB / (Tb - 43))
    print(f"pseudo Tb={Tb} rho={rho}: SG={SG!r} Kw={Kw!r} MW={MW!r} TC={Tc!r} PC={Pc!r} "
          f"Tbr={Tbr!r} Acc={w!r} ZC={Zc!r} VC={Vc!r} HVap={HVap!r} Cp300={A + B * 300 + Cc * 90000!r} "
          f"AntA={AntA!r} AntB={AntB!r}")


pseudo(450.0, 780.0)
pseudo(400.0, 700.0)
pseudo(520.0, 860.0)
pseudo(310.0, 900.0)


# pseudo-component liquid viscosity: the API kinematic viscosity correlation (Abbott et al.)
# at 100 F and 210 F, Rackett densities, and ln mu = A + B / T through the two points
def pseudo_visc(Tb, rho):
    SG = rho / 999.0
    Kw = min((1.8 * Tb) ** (1 / 3) / SG, 15.0)
    MW = f32(42.965 * Tb ** 1.26007 * SG ** 4.98308 * math.exp(2.097e-4 * Tb - 7.78712 * SG
                                                              + 2.08476e-3 * Tb * SG))
    Tc = f32(9.5233 * Tb ** 0.81067 * SG ** 0.53691 * math.exp(-9.314e-4 * Tb - 0.54444 * SG
                                                               + 6.4791e-4 * Tb * SG))
    Pc = f32(3.1958e7 * Tb ** -0.4844 * SG ** 4.0846 * math.exp(-8.505e-3 * Tb - 4.8014 * SG
                                                                + 5.749e-3 * Tb * SG))
    nu1 = (10 ** (-1.35579 + 0.00146891 * Tb + 2.71676e-6 * Tb ** 2)
           + 10 ** (34.931 - 0.15919 * Tb + 0.000218218 * Tb ** 2 - 5.9133e-8 * Tb ** 3
                    + Kw * (-2.92649 + 0.0125713 * Tb - 1.65223e-5 * Tb ** 2 + 4.37037e-9 * Tb ** 3)))
    nu2 = 10 ** (-1.92353 + 0.000433928 * Tb + 0.5113 * math.log10(1.8 * Tb * nu1))
    TDen = f32(288.7)
    zra = (MW / rho / R * Pc / Tc) ** (1 / (1 + (1 - min(0.99, TDen / Tc)) ** (2 / 7)))
    dens = lambda T: MW / (zra ** (1 + (1 - min(0.99, T / Tc)) ** (2 / 7)) * R * Tc / Pc)
    mu1 = nu1 * dens(310.93) / 1000
    mu2 = nu2 * dens(372.04) / 1000
    B = f32((math.log(mu1) - math.log(mu2)) / (1 / 310.93 - 1 / 372.04))
    A = f32(math.log(mu1) - B / 310.93)
    print(f"pseudo visc Tb={Tb} rho={rho}: nu100F={nu1!r} cSt nu210F={nu2!r} cSt "
          f"mu100F={mu1!r} cP ViscA={A!r} ViscB={B!r}")


pseudo_visc(450.0, 780.0)
pseudo_visc(520.0, 860.0)
