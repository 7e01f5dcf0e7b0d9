#!/usr/bin/python3
"""Reference values of tests/thermo/flash_edge_test.cpp, written independently of the C++ code.

Run once by hand (/usr/bin/python3 with numpy, scipy and python3-iapws); the printed values are
copied into the test. Constants are the 32-bit floats of tools/gen_propa/components.csv, widened
to double as the program does; interaction coefficients 0 (the shipped table holds none). SRK in
the dimensional a, b form with the textbook fugacity expression; roots by numpy.roots, saturation
points by scipy's brentq. Raoult's law (the "ANTOINE" K values) by hand: water's vapour pressure
is IAPWS-IF97's (python3-iapws), every other component's the correlation
exp(A + B / (C + T) + D ln T + E T^2) of its row.
"""
import math

import numpy as np
from scipy.optimize import brentq
from iapws.iapws97 import _PSat_T
from component_table import COMP

R = 8.314


def psat(name, T):
    """kPa absolute: IF97 for water below its critical temperature, else the correlation."""
    if name == "WATER" and T < 647.096:
        return _PSat_T(T) * 1000
    k = COMP[name]
    return math.exp(k["AntA"] + k["AntB"] / (k["AntC"] + T) + k["AntD"] * math.log(T)
                    + k["AntE"] * T * T)


def ab(name, T):
    k = COMP[name]
    Tc, Pc, w = k["TC"], k["PC"], k["Acc"]
    m = 0.48 + 1.574 * w - 0.176 * w * w
    alpha = (1 + m * (1 - math.sqrt(T / Tc))) ** 2
    return 0.42747 * R * R * Tc * Tc / Pc * alpha, 0.08664 * R * Tc / Pc


def roots(names, x, T, P):
    ai = [ab(n, T)[0] for n in names]
    bi = [ab(n, T)[1] for n in names]
    a = sum(x[i] * x[j] * math.sqrt(ai[i] * ai[j]) for i in range(len(x)) for j in range(len(x)))
    b = sum(x[i] * bi[i] for i in range(len(x)))
    A, B = a * P / (R * T) ** 2, b * P / (R * T)
    r = np.roots([1.0, -1.0, A - B - B * B, -A * B])
    return sorted(v.real for v in r if abs(v.imag) < 1e-10 and v.real > B), a, b, A, B, ai, bi


def lnphi(names, x, T, P, phase):
    zs, a, b, A, B, ai, bi = roots(names, x, T, P)
    Z = zs[-1] if phase == "V" else zs[0]
    out = []
    for i in range(len(x)):
        si = sum(x[j] * math.sqrt(ai[i] * ai[j]) for j in range(len(x)))
        out.append(bi[i] / b * (Z - 1) - math.log(Z - B)
                   - A / B * (2 * si / a - bi[i] / b) * math.log(1 + B / Z))
    return out


def bubble_sum(names, x, T, P):
    """Sum of x K at (T, P) with the incipient vapour found by substitution."""
    lnL = lnphi(names, x, T, P, "L")
    y = [xi * math.exp(l) for xi, l in zip(x, lnL)]
    for _ in range(500):
        s = sum(y)
        lnV = lnphi(names, [v / s for v in y], T, P, "V")
        new = [xi * math.exp(l - v) for xi, l, v in zip(x, lnL, lnV)]
        if max(abs(n / sum(new) - v / s) for n, v in zip(new, y)) < 1e-14:
            return sum(new)
        y = new
    return sum(y)


def show(label, v):
    print(f"{label} = {v!r}")


# Raoult's law: bubble and dew pressures of water and n-decane at 60 C.
T = 333.15
for xw in (0.99, 0.998):
    pw, pd = psat("WATER", T), psat("N-DECANE", T)
    show(f"Raoult water {xw} decane bubble kPaa", xw * pw + (1 - xw) * pd)
for yw in (0.99, 0.998):
    pw, pd = psat("WATER", T), psat("N-DECANE", T)
    show(f"Raoult water {yw} decane dew kPaa", 1 / (yw / pw + (1 - yw) / pd))
# Its bubble temperature at 20 kPaa.
show("Raoult water 0.99 decane bubble T at 20 kPaa",
     brentq(lambda t: 0.99 * psat("WATER", t) + 0.01 * psat("N-DECANE", t) - 20, 300, 400,
            xtol=1e-13))
# Propane and n-butane, 0.6 / 0.4, at 30 C.
T = 303.15
show("Raoult propane 0.6 butane bubble kPaa", 0.6 * psat("PROPANE", T) + 0.4 * psat("N-BUTANE", T))
show("Raoult propane 0.6 butane dew kPaa",
     1 / (0.6 / psat("PROPANE", T) + 0.4 / psat("N-BUTANE", T)))

# One component: where its K is 1 (SRK: its fugacities equal; Raoult: its vapour pressure).
for name in ("PROPANE", "AMMONIA", "CARBON DIOXIDE"):
    for P in (601.325, 1601.325):
        ta = brentq(lambda t: psat(name, t) - P, 150, 400, xtol=1e-13)
        ts = brentq(lambda t: lnphi([name], [1.0], t, P, "L")[0] - lnphi([name], [1.0], t, P, "V")[0],
                    ta - 3, ta + 3, xtol=1e-13)
        show(f"{name} Tsat at {P} kPaa SRK", ts)
        show(f"{name} Tsat at {P} kPaa ANTOINE", ta)
for name, T in (("PROPANE", 300.0), ("AMMONIA", 300.0), ("CARBON DIOXIDE", 280.0)):
    pa = psat(name, T)
    ps = brentq(lambda p: lnphi([name], [1.0], T, p, "L")[0] - lnphi([name], [1.0], T, p, "V")[0],
                0.8 * pa, 1.2 * pa, xtol=1e-10)
    show(f"{name} Psat at {T} K SRK", ps)
    show(f"{name} Psat at {T} K ANTOINE", pa)

# Water with 0.09 % methane at 150 C: its bubble pressure by SRK.
names, x, T = ["WATER", "METHANE"], [0.9991, 0.0009], 423.15
show("SRK water 0.9991 methane bubble kPaa at 423.15 K",
     brentq(lambda p: math.log(bubble_sum(names, x, T, p)), 6000, 7000, xtol=1e-9))

# Water 0.998 / n-decane 0.002 at 60 C: the pressure where the liquid's cubic loses its second
# root, and ln(sum x K) below it (no bubble point: the sum stays far above 1).
names, x, T = ["WATER", "N-DECANE"], [0.998, 0.002], 333.15
lo, hi = 2000.0, 2500.0
while hi - lo > 1e-6:
    mid = (lo + hi) / 2
    if len(roots(names, x, T, mid)[0]) > 1:
        lo = mid
    else:
        hi = mid
show("water 0.998 decane 60 C: liquid cubic loses its second root at kPaa", lo)
for P in (20.0, 500.0, 2250.0):
    show(f"water 0.998 decane 60 C ln(sum x K) at {P} kPaa", math.log(bubble_sum(names, x, T, P)))
