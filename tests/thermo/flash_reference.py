#!/usr/bin/env python3
"""Independent reference values for the flash tests (run once by hand; the printed values are
kept in flash_test.cpp). Written from the textbook equations, not from the C++ sources:

- ideal K values from the component vapour-pressure correlation
  ln P(kPa) = A + B/(C + T) + D ln T + E T^2, with the constants of data/components.csv
  rounded to single precision as the component database stores them;
- Rachford-Rice solved with scipy's brentq to 1e-15;
- SRK (Soave 1972): a = 0.42747 alpha Pr/Tr^2, b = 0.08664 Pr/Tr, one-fluid mixing with kij,
  fugacity coefficients from the standard closed form; the flash converged by successive
  substitution on ln K to 1e-13;
- water and steam by python3-iapws (IAPWS97).
"""
import math

import numpy as np
from scipy.optimize import brentq
from iapws import IAPWS97

f32 = lambda v: float(np.float32(v))

# name: (TC K, PC kPa, acentric, MW, A, B, C, D, E) from data/components.csv
COMP = {
    "BENZENE": (562.02, 4907.277, 0.211, 78.11184, 76.19924, -6486.2, 0, -9.2194, 6.9844e-06),
    "TOLUENE": (591.75, 4126.3, 0.2657, 92.13842, 70.03725, -6729.8, 0, -8.179, 5.3017e-06),
    "METHANE": (190.564, 4599.2, 0.01142, 16.04246, 32.297245, -1324.4, 0, -3.4366, 3.1019e-05),
    "ETHANE": (305.322, 4872.2, 0.0995, 30.06904, 44.949245, -2598.7, 0, -5.1283, 1.4913e-05),
    "PROPANE": (369.89, 4251.2, 0.1521, 44.09562, 52.170246, -3492.6, 0, -6.0669, 1.0919e-05),
    "N-BUTANE": (425.125, 3796, 0.201, 58.1222, 59.435246, -4363.2, 0, -7.046, 9.4509e-06),
    "N-HEXANE": (507.82, 3044.1, 0.3, 86.17536, 97.74225, -6995.5, 0, -12.702, 1.2381e-05),
}


def psat(name, T):
    c = [f32(v) for v in COMP[name]]
    return math.exp(c[4] + c[5] / (c[6] + T) + c[7] * math.log(T) + c[8] * T * T)


def rachford_rice(z, K):
    g = lambda b: sum(zi * (Ki - 1) / (1 + b * (Ki - 1)) for zi, Ki in zip(z, K))
    lo = max([0.0] + [(zi * Ki - 1) / (Ki - 1) for zi, Ki in zip(z, K) if Ki > 1])
    hi = min([1.0] + [(1 - zi) / (1 - Ki) for zi, Ki in zip(z, K) if Ki < 1])
    return brentq(g, lo + 1e-15, hi - 1e-15, xtol=1e-15, rtol=1e-15)


def split(z, K, beta):
    x = [zi / (1 + beta * (Ki - 1)) for zi, Ki in zip(z, K)]
    y = [Ki * xi for Ki, xi in zip(K, x)]
    return x, y


def mw(names, x):
    return sum(f32(COMP[n][3]) * xi for n, xi in zip(names, x))


def ideal(names, z, T, P):
    K = [psat(n, T) / P for n in names]
    beta = rachford_rice(z, K)
    x, y = split(z, K, beta)
    lf = mw(names, x) * (1 - beta) / mw(names, z)
    return beta, lf, x, y


def srk_phi(names, x, T, P, kij, phase):
    A, B = [], []
    for n in names:
        tc, pc, w = f32(COMP[n][0]), f32(COMP[n][1]), f32(COMP[n][2])
        m = 0.48 + 1.574 * w - 0.176 * w * w
        tr, pr = T / tc, P / pc
        alpha = (1 + m * (1 - math.sqrt(tr))) ** 2
        A.append(0.42747 * alpha * pr / tr ** 2)
        B.append(0.08664 * pr / tr)
    nc = len(names)
    Am = sum(x[i] * x[j] * math.sqrt(A[i] * A[j]) * (1 - kij[i][j]) for i in range(nc) for j in range(nc))
    Bm = sum(x[i] * B[i] for i in range(nc))
    roots = np.roots([1, -1, Am - Bm - Bm * Bm, -Am * Bm])
    real = sorted(r.real for r in roots if abs(r.imag) < 1e-12 and r.real > Bm)
    Z = real[-1] if phase == "V" else real[0]
    phi = []
    for i in range(nc):
        Si = sum(x[j] * math.sqrt(A[i] * A[j]) * (1 - kij[i][j]) for j in range(nc))
        ln = B[i] / Bm * (Z - 1) - math.log(Z - Bm) - Am / Bm * (2 * Si / Am - B[i] / Bm) * math.log(1 + Bm / Z)
        phi.append(math.exp(ln))
    return phi


def srk_flash(names, z, T, P, kij):
    K = [psat(n, T) / P for n in names]
    for _ in range(2000):
        beta = rachford_rice(z, K)
        x, y = split(z, K, beta)
        sx, sy = sum(x), sum(y)
        x, y = [v / sx for v in x], [v / sy for v in y]
        K2 = [l / v for l, v in zip(srk_phi(names, x, T, P, kij, "L"), srk_phi(names, y, T, P, kij, "V"))]
        d = max(abs(math.log(a / b)) for a, b in zip(K2, K))
        K = K2
        if d < 1e-13:
            break
    beta = rachford_rice(z, K)
    x, y = split(z, K, beta)
    return beta, mw(names, x) * (1 - beta) / mw(names, z), x, y


def show(title, vals):
    print(title, ", ".join("%.10g" % v for v in vals))


if __name__ == "__main__":
    bt = ["BENZENE", "TOLUENE"]
    z = [0.4, 0.6]
    # TP at 370 K and 101.325 kPa
    beta, lf, x, y = ideal(bt, z, 370.0, 101.325)
    show("BT TP 370K 101.325kPa beta lf x1 y1:", [beta, lf, x[0], y[0]])
    # Bubble and dew temperatures at 101.325 kPa
    tb = brentq(lambda T: sum(zi * psat(n, T) / 101.325 for zi, n in zip(z, bt)) - 1, 300, 450, xtol=1e-12)
    td = brentq(lambda T: sum(zi * 101.325 / psat(n, T) for zi, n in zip(z, bt)) - 1, 300, 450, xtol=1e-12)
    print()
    show("BT bubble, dew T at 101.325 kPa:", [tb, td])
    # TF: pressure at 370 K for a liquid mass fraction of 0.5
    pb = sum(zi * psat(n, 370.0) for zi, n in zip(z, bt))
    pd = 1 / sum(zi / psat(n, 370.0) for zi, n in zip(z, bt))
    pf = brentq(lambda P: ideal(bt, z, 370.0, P)[1] - 0.5, pd + 1e-9, pb - 1e-9, xtol=1e-12)
    beta, lf, x, y = ideal(bt, z, 370.0, pf)
    show("BT TF 370K LF=0.5 P beta x1 y1:", [pf, beta, x[0], y[0]])
    # PF: temperature at 101.325 kPa for a liquid mass fraction of 0.3
    tf = brentq(lambda T: ideal(bt, z, T, 101.325)[1] - 0.3, tb + 1e-6, td - 1e-6, xtol=1e-12)
    beta, lf, x, y = ideal(bt, z, tf, 101.325)
    show("BT PF 101.325kPa LF=0.3 T beta:", [tf, beta])

    gas = ["METHANE", "ETHANE", "PROPANE", "N-BUTANE", "N-HEXANE"]
    zg = [0.4, 0.1, 0.15, 0.15, 0.2]
    kij = [[0.0] * 5 for _ in range(5)]
    kij[0][4] = kij[4][0] = 0.03
    beta, lf, x, y = srk_flash(gas, zg, 280.0, 2500.0, kij)
    show("SRK TP 280K 2500kPa beta lf:", [beta, lf])
    show("  x:", x)
    show("  y:", y)

    for P, H in ((1000.0, 2000.0), (1000.0, 3000.0), (5000.0, 500.0)):
        w = IAPWS97(P=P / 1000, h=H)
        print("water PH P=%g H=%g T=%.8g x=%.8g" % (P, H, w.T, w.x))
    for P, S in ((1000.0, 5.0), (200.0, 7.5)):
        w = IAPWS97(P=P / 1000, s=S)
        print("water PS P=%g S=%g T=%.8g x=%.8g" % (P, S, w.T, w.x))
