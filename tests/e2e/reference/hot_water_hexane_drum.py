#!/usr/bin/python3
"""Reference figures of the hot water and n-hexane drum (tests/e2e/three_phase_drum_run_test.cpp),
written independently of the C++ code. Run once by hand with /usr/bin/python3 (python3-iapws,
numpy and scipy); the printed values are copied into the test.

1. Water's boiling pressure at 120 C under SRK (the flash method of the drum's project): the
   dimensional a, b form with the 32-bit constants of the shipped component table, the
   saturation pressure where the liquid and vapour fugacity coefficients meet (scipy's brentq).
2. The drum as physics has it: 8 t/h of liquid water at 112 C (IAPWS-IF97) and 1 t/h of liquid
   n-hexane at 10 C, flashed at 50 kPag. The liquids do not mix; the vapour is ideal, its water
   at the saturation pressure of IF97 and its n-hexane at the rest of the pressure. n-Hexane
   data: enthalpy of vaporisation 31.56 kJ/mol at 25 C, liquid heat capacity 2.26 kJ/kg/K, ideal
   gas heat capacity 143.1 J/mol/K at 25 C rising 0.386 J/mol/K per K, vapour pressure
   log10(P/bar) = 4.00266 - 1171.53/(T - 48.784) (NIST WebBook). The drum's temperature is where
   the energy leaving equals that entering; all the n-hexane leaves as vapour when its partial
   pressure there lies below its vapour pressure.
"""
import math
import numpy as np
from iapws import IAPWS97
from iapws.iapws97 import _PSat_T
from scipy.integrate import quad
from scipy.optimize import brentq

R = 8.314
PATM = 101.325
f32 = lambda v: float(np.float32(v))
TC, PC, W = f32(647.096), f32(22064), f32(0.3443)


def ln_phi(T, P, phase):
    m = 0.48 + 1.574 * W - 0.176 * W * W
    a = 0.42747 * R * R * TC * TC / PC * (1 + m * (1 - math.sqrt(T / TC))) ** 2
    b = 0.08664 * R * TC / PC
    A, B = a * P / (R * T) ** 2, b * P / (R * T)
    z = sorted(v.real for v in np.roots([1, -1, A - B - B * B, -A * B])
               if abs(v.imag) < 1e-12 and v.real > B)
    Z = z[-1] if phase == "V" else z[0]
    return Z - 1 - math.log(Z - B) - A / B * math.log(1 + B / Z)


def srk_psat(T):
    return brentq(lambda P: ln_phi(T, P, "L") - ln_phi(T, P, "V"), 50, 1000, xtol=1e-12)


print("SRK water boils at 120 C at %.4f kPag" % (srk_psat(393.15) - PATM))

P = 50 + PATM
MH, MW = 86.17536, 18.01528
WHEX, WWAT = 1000.0, 8000.0
NH = WHEX / MH
cp_ig = lambda t: 143.1 + (t - 298.15) * 0.386
hex_vap = lambda T: quad(cp_ig, 298.15, T)[0] / MH   # kJ/kg, ideal gas at 25 C = 0
hex_in = -31560.0 / MH - 2.26 * 15.0                 # liquid at 10 C
psat_hex = lambda T: 100 * 10 ** (4.00266 - 1171.53 / (T - 48.784))
water_in = IAPWS97(T=385.15, P=(60 + PATM) / 1000).h


def water_vapour(T):
    pw = _PSat_T(T) * 1000
    return NH * pw / (P - pw) * MW


def energy(T):
    wv = water_vapour(T)
    out = (WWAT - wv) * IAPWS97(T=T, x=0).h + wv * IAPWS97(T=T, x=1).h + WHEX * hex_vap(T)
    return WWAT * water_in + WHEX * hex_in - out


T = brentq(energy, 340, 383)
wv = water_vapour(T)
print("drum %.3f C, vapour %.5f of the feed by mass, n-hexane at %.2f kPa against its "
      "vapour pressure %.2f" % (T - 273.15, (wv + WHEX) / (WWAT + WHEX), P - _PSat_T(T) * 1000,
                                psat_hex(T)))
