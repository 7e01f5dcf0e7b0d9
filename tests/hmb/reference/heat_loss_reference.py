#!/usr/bin/python3
"""Reference outlets of lines losing heat to ambient, written independently of the C++ code.

Run once by hand (/usr/bin/python3 with python3-iapws, numpy and scipy):
heat_loss_reference.py [CASE ...] prints the cases of CASES named (all without one); the
figures are copied into tests/hmb/heat_loss_test.cpp and tests/e2e/hmb_run_test.cpp, each with
its case. A C3/C4 case takes a few minutes.

A line of inside area A = pi ID L (U on the inside area) carries W t/h; along it

    dh/dx = 3.6 U A (TAmb - T(h, P(x))) / (1000 W)        (kJ/kg per unit of x = 0..1)

with the pressure P(x) straight between the ends. Classic RK4 over x, in 4000 steps and again
in 8000 (the two agree to the figures printed). T(h, P) comes from

- water and steam: IAPWS-IF97 by python3-iapws (IAPWS97(P=MPa, h=kJ/kg).T);
- propane and n-butane: the Soave-Redlich-Kwong equation written out from the textbook
  (Soave 1972): a_i = 0.42747 R^2 Tc^2/Pc alpha_i, alpha_i = (1 + m_i (1 - sqrt(T/Tc)))^2,
  m_i = 0.48 + 1.574 w - 0.176 w^2, b_i = 0.08664 R Tc/Pc, one-fluid mixing (every kij of the
  shipped table is 0 for this pair), fugacity coefficients in closed form; the residual
  enthalpy RT(Z - 1) + (T da/dT - a)/b ln(1 + B/Z); ideal-gas enthalpy from the Cp polynomial
  of tools/gen_propa/components.csv (A + B T + C T^2 + D T^3 + E T^4, kJ/kmol/K, zero at
  0 K), the constants rounded to single precision as the component database stores them. A
  two-phase state of the binary is flashed by successive substitution on the K values (from
  Wilson's, then from the last flash's) to 1e-13, the phase compositions following from the
  K values alone; T(h, P) by Brent's method (scipy) to 1e-11 K.
"""
import csv
import math
import os

import numpy as np
from scipy.optimize import brentq
from iapws import IAPWS97

R = 8.314
f32 = lambda v: float(np.float32(v))

HERE = os.path.dirname(os.path.abspath(__file__))
CSV = os.path.join(HERE, "..", "..", "..", "tools", "gen_propa", "components.csv")


def load(names):
    rows = {}
    with open(CSV) as f:
        lines = [l for l in f if not l.startswith("#")]
    for row in csv.DictReader(lines):
        if row["Name"] in names:
            rows[row["Name"]] = {k: f32(row[k]) for k in (
                "MW", "TC", "PC", "Acc", "CpA", "CpB", "CpC", "CpD", "CpE")}
    return [rows[n] for n in names]


def cubic(a, b, c):
    """Real roots of Z^3 + a Z^2 + b Z + c = 0, each polished by Newton."""
    p = b - a * a / 3
    q = 2 * a ** 3 / 27 - a * b / 3 + c
    disc = q * q / 4 + p ** 3 / 27
    if disc > 0:
        s = math.sqrt(disc)
        u = math.copysign(abs(-q / 2 + s) ** (1 / 3), -q / 2 + s)
        v = math.copysign(abs(-q / 2 - s) ** (1 / 3), -q / 2 - s)
        roots = [u + v - a / 3]
    else:
        r = math.sqrt(-p / 3)
        phi = math.acos(max(-1.0, min(1.0, 3 * q / (2 * p * r))))
        roots = [2 * r * math.cos((phi - 2 * math.pi * k) / 3) - a / 3 for k in range(3)]
    out = []
    for z in roots:
        for _ in range(4):
            d = 3 * z * z + 2 * a * z + b
            if d == 0:
                break
            z -= (z ** 3 + a * z * z + b * z + c) / d
        out.append(z)
    return out


class Srk:
    def __init__(self, names):
        self.c = load(names)
        self.n = len(names)
        self.k_last = None  # the last two-phase K values, the next flash's start
        self.t_last = 300.0  # the last temperature found from an enthalpy

    def h_ig(self, T, x):
        s = 0.0
        for xi, c in zip(x, self.c):
            s += xi * (c["CpA"] * T + c["CpB"] * T ** 2 / 2 + c["CpC"] * T ** 3 / 3
                       + c["CpD"] * T ** 4 / 4 + c["CpE"] * T ** 5 / 5)
        return s

    def pure(self, T):
        out = []
        for c in self.c:
            tc, pc, w = c["TC"], c["PC"], c["Acc"]
            m = 0.48 + 1.574 * w - 0.176 * w * w
            sq = 1 + m * (1 - math.sqrt(T / tc))
            ac = 0.42747 * R * R * tc * tc / pc
            a = ac * sq * sq
            dadt = -ac * sq * m / math.sqrt(T * tc)
            b = 0.08664 * R * tc / pc
            out.append((a, dadt, b))
        return out

    def phase(self, T, P, x, vapour):
        """Z, ln phi_i and the molar residual enthalpy of one phase."""
        p = self.pure(T)
        n = self.n
        a = sum(x[i] * x[j] * math.sqrt(p[i][0] * p[j][0]) for i in range(n) for j in range(n))
        dadt = sum(x[i] * x[j] * 0.5 * (math.sqrt(p[j][0] / p[i][0]) * p[i][1]
                                        + math.sqrt(p[i][0] / p[j][0]) * p[j][1])
                   for i in range(n) for j in range(n))
        b = sum(x[i] * p[i][2] for i in range(n))
        A = a * P / (R * T) ** 2
        B = b * P / (R * T)
        real = [r for r in cubic(-1.0, A - B - B * B, -A * B) if r > B]
        Z = max(real) if vapour else min(real)
        # One Newton polish of the root.
        for _ in range(3):
            f = Z ** 3 - Z ** 2 + (A - B - B * B) * Z - A * B
            d = 3 * Z * Z - 2 * Z + (A - B - B * B)
            Z -= f / d
        lnphi = []
        for i in range(n):
            s = sum(x[j] * math.sqrt(p[i][0] * p[j][0]) for j in range(n))
            lnphi.append(p[i][2] / b * (Z - 1) - math.log(Z - B)
                         - A / B * (2 * s / a - p[i][2] / b) * math.log(1 + B / Z))
        hres = R * T * (Z - 1) + (T * dadt - a) / b * math.log(1 + B / Z)
        return Z, lnphi, hres

    def mw(self, x):
        return sum(xi * c["MW"] for xi, c in zip(x, self.c))

    def h_phase(self, T, P, x, vapour):
        return (self.h_ig(T, x) + self.phase(T, P, x, vapour)[2]) / self.mw(x)

    def flash(self, T, P, z):
        """Vapour mole fraction beta, liquid x and vapour y at T, P of a binary (beta 0 or 1:
        one phase; None: no two phases at T, P for any composition). For two components the phase compositions follow from the K values
        alone: x1 = (1 - K2)/(K1 - K2), y1 = K1 x1."""
        K = self.k_last or [c["PC"] / P * math.exp(5.373 * (1 + c["Acc"]) *
                                                    (1 - c["TC"] / T)) for c in self.c]
        for _ in range(5000):
            if abs(K[0] - K[1]) < 1e-12:
                break  # the trivial solution: no two phases
            x1 = (1 - K[1]) / (K[0] - K[1])
            if not 0 < x1 < 1 or not 0 < K[0] * x1 < 1:
                break
            x, y = [x1, 1 - x1], [K[0] * x1, 1 - K[0] * x1]
            beta = (z[0] - x[0]) / (y[0] - x[0])
            _, lpl, _ = self.phase(T, P, x, False)
            _, lpv, _ = self.phase(T, P, y, True)
            Kn = [math.exp(a - b) for a, b in zip(lpl, lpv)]
            done = max(abs(math.log(a / b)) for a, b in zip(Kn, K)) < 1e-13
            K = Kn
            if done:
                break
        else:
            raise RuntimeError("flash did not converge")
        x1 = (1 - K[1]) / (K[0] - K[1]) if abs(K[0] - K[1]) >= 1e-12 else -1
        if 0 < x1 < 1 and 0 < K[0] * x1 < 1:
            x, y = [x1, 1 - x1], [K[0] * x1, 1 - K[0] * x1]
            beta = (z[0] - x[0]) / (y[0] - x[0])
            self.k_last = K
            if 0 < beta < 1:
                return beta, x, y
            # z lies beyond the phase compositions at T: one phase, on the side it lies.
            return (1.0, None, list(z)) if beta >= 1 else (0.0, list(z), None)
        # No two phases at T, P: one phase, the root of lower Gibbs energy (h below).
        return None, None, None

    def h(self, T, P, z):
        """Specific enthalpy kJ/kg of the mixture z at T, P, as its equilibrium phases."""
        beta, x, y = self.flash(T, P, z)
        if beta is None:
            # One phase: the root of lower Gibbs energy.
            zl, lpl, hl = self.phase(T, P, z, False)
            zv, lpv, hv = self.phase(T, P, z, True)
            gl = sum(zi * (l + math.log(zi)) for zi, l in zip(z, lpl) if zi > 0)
            gv = sum(zi * (v + math.log(zi)) for zi, v in zip(z, lpv) if zi > 0)
            return (self.h_ig(T, z) + (hl if gl <= gv else hv)) / self.mw(z)
        if beta <= 0:
            return self.h_phase(T, P, z, False)
        if beta >= 1:
            return self.h_phase(T, P, z, True)
        mv, ml = beta * self.mw(y), (1 - beta) * self.mw(x)
        return (mv * self.h_phase(T, P, y, True) + ml * self.h_phase(T, P, x, False)) / (mv + ml)

    def t_of_h(self, h, P, z):
        """T (K) at which the mixture z has enthalpy h at P: Brent's root search to 1e-11 K in
        a bracket grown from the last answer."""
        g = lambda t: self.h(t, P, z) - h
        t0 = self.t_last
        lo, hi = t0 - 1, t0 + 1
        while g(lo) > 0:
            lo -= 10
        while g(hi) < 0:
            hi += 10
        self.t_last = brentq(g, lo, hi, xtol=1e-11, rtol=1e-15)
        return self.t_last


def water_t(h, pabs):
    return IAPWS97(P=pabs / 1000, h=h).T


def water_h(tc, pabs):
    return IAPWS97(P=pabs / 1000, T=tc + 273.15).h


def rk4(h0, t_of, k, tamb, pin, pout, steps):
    """Outlet enthalpy: RK4 of dh/dx = k (TAmb - T(h, P(x))) over x = 0..1."""
    f = lambda x, h: k * (tamb - (t_of(h, pin + (pout - pin) * x) - 273.15))
    h, d = h0, 1.0 / steps
    for i in range(steps):
        x = i * d
        k1 = f(x, h)
        k2 = f(x + d / 2, h + d / 2 * k1)
        k3 = f(x + d / 2, h + d / 2 * k2)
        k4 = f(x + d, h + d * k3)
        h += d / 6 * (k1 + 2 * k2 + 2 * k3 + k4)
    return h


def line_k(u, idm, length, w):
    """3.6 U A / (1000 W): kJ/kg per K of driving difference over the whole line."""
    return 3.6 * u * 3.141592654 * idm * length / (1000 * w)


def case(label, h0, t_of, k, tamb, pin, pout, steps=4000):
    ha = rk4(h0, t_of, k, tamb, pin, pout, steps)
    hb = rk4(h0, t_of, k, tamb, pin, pout, 2 * steps)
    t = t_of(hb, pout) - 273.15
    print(f"{label}: outlet h = {hb:.4f} kJ/kg (RK4 {steps}: {ha:.4f}), T = {t:.4f} C, "
          f"loss = {h0 - hb:.4f} kJ/kg")
    return hb, t


def c3c4(pin_g, pout_g):
    """Propane / n-butane 50/50 (mole) vapour at 90 C through 2000 m of 0.1023 m bore (or any
    line of the same area), U 5 W/m2/K, 1 t/h, in 0 C air: it condenses on its way."""
    srk = Srk(["PROPANE", "N-BUTANE"])
    z = [0.5, 0.5]
    pin, pout = pin_g + PATM, pout_g + PATM
    h0 = srk.h(90 + 273.15, pin, z)
    k = line_k(5, 0.1023, 2000, 1)
    case(f"C3/C4 vapour 90 C, {pin_g} -> {pout_g} kPag, in 0 C air (inlet h {h0:.4f})", h0,
         lambda h, pp: srk.t_of_h(h, pp, z), k, 0, pin, pout)


def steam():
    """Steam superheated at 200 C and 1000 kPag, 1 t/h through 200 m of 0.1 m bore, U 10, in
    10 C air: it condenses part way."""
    p = 1000 + PATM
    h0 = water_h(200, p)
    case(f"steam 200 C 1000 kPag in 10 C air (inlet h {h0:.4f})", h0, water_t,
         line_k(10, 0.1, 200, 1), 10, p, p)


def wet_steam(w, pout_g):
    """Wet steam, 90 % vapour by weight at 200 kPag, w t/h through 200 m of 0.1 m bore, U 10,
    in 200 C surroundings: it dries and then superheats."""
    pin = 200 + PATM
    h0 = 0.1 * IAPWS97(P=pin / 1000, x=0).h + 0.9 * IAPWS97(P=pin / 1000, x=1).h
    case(f"wet steam {w} t/h, 200 -> {pout_g} kPag, in 200 C (inlet h {h0:.4f})", h0,
         water_t, line_k(10, 0.1, 200, w), 200, pin, pout_g + PATM)


def cold_water():
    """Water at 80 C and 500 kPag, 1 t/h through 250 m of 0.1 m bore, U 20, in -20 C air."""
    p = 500 + PATM
    h0 = water_h(80, p)
    case(f"water 80 C 500 kPag in -20 C air (inlet h {h0:.4f})", h0, water_t,
         line_k(20, 0.1, 250, 1), -20, p, p)


def saturation():
    """Water boiling at 200 kPag."""
    p = (200 + PATM) / 1000
    print(f"water at 200 kPag: Tsat = {IAPWS97(P=p, x=0).T - 273.15:.4f} C, "
          f"hf = {IAPWS97(P=p, x=0).h:.4f}, hg = {IAPWS97(P=p, x=1).h:.4f} kJ/kg")


PATM = 101.325
CASES = {
    "c3c4": lambda: c3c4(1000, 1000),
    "c3c4_fall": lambda: c3c4(1000, 950),
    "steam": steam,
    "wet_steam": lambda: wet_steam(0.6, 150),
    "saturation": saturation,
    "cold_water": cold_water,
}

if __name__ == "__main__":
    import sys
    for name in sys.argv[1:] or CASES:
        CASES[name]()
