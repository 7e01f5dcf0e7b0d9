#!/usr/bin/python3
# Reference values of the equipment calculator tests (tests/hydraulics/models/calc_equip_test.cpp)
# from python3-fluids (Debian). Run once; the printed values are kept in the test.
from math import pi, sqrt, log10
import fluids
from fluids import (Colebrook, size_control_valve_l, size_control_valve_g, Kv_to_Cv,
                    differential_pressure_meter_solver, dP_orifice, Mandhane_Gregory_Aziz_regime,
                    Taitel_Dukler_regime)

R = 8.314462618
PATM = 101325.0
ID = 0.10226  # 4 in schedule 40
EPS = 4.57e-5
print("fluids", fluids.__version__)

def pipe(w_th, rho, mu_cp, d=ID):
    m = w_th / 3.6
    v = m / rho / (pi / 4 * d * d)
    re = rho * v * d / (mu_cp / 1000)
    f = 64 / re if re < 2000 else Colebrook(re, EPS / d)
    return v, re, f * 100 / d * rho * v * v / 2 / 1000

for name, args in [("water 10 t/h", (10, 1000, 1)), ("gas 1 t/h", (1, 20, 0.015)),
                   ("oil laminar 1 t/h", (1, 900, 1000))]:
    v, re, dp = pipe(*args)
    print("pipe", name, "v %.6f Re %.1f dP100 %.6f kPa" % (v, re, dp))

# Liquid valve: 10 t/h water, 1000 kPag, dP 175 kPa.
kv = size_control_valve_l(rho=1000, Psat=2000, Pc=22.1e6, mu=1e-3, P1=1000e3 + PATM,
                          P2=825e3 + PATM, Q=10 / 3600, FL=0.9, Fd=1)
print("valve liquid Cv %.4f" % Kv_to_Cv(kv))

# Gas valve: 5 t/h, MW 28, 300 K, Z 1, k 1.4, P1 1000 kPag, xT 0.72; dP 200 and 800 kPa.
MW, T, P1 = 28.0, 300.0, 1000e3 + PATM
rho1 = P1 * MW / 1000 / (R * T)
rho_n = PATM * MW / 1000 / (R * 273.15)
for dp in (200e3, 800e3):
    kv = size_control_valve_g(T=T, MW=MW, mu=1.8e-5, gamma=1.4, Z=1, P1=P1, P2=P1 - dp,
                              Q=5000 / 3600 / rho_n, xT=0.72, FL=0.9, Fd=1, allow_laminar=False)
    print("valve gas rho1 %.6f dP %.0f kPa Cv %.4f" % (rho1, dp / 1000, Kv_to_Cv(kv)))

# Liquid orifice plates, flange taps: the bore whose permanent loss is dP_perm.
D, rho, mu, pin = 0.1, 1000.0, 1e-3, 1000e3 + PATM
for w, dp_perm in ((10, 10e3), (50, 20e3), (100, 50e3)):
    m = w / 3.6
    def perm(d2):
        p2 = differential_pressure_meter_solver(D=D, rho=rho, mu=mu, k=1.4, D2=d2, P1=pin, m=m,
                                                meter_type="ISO 5167 orifice", taps="flange")
        return dP_orifice(D=D, Do=d2, P1=pin, P2=p2, C=fluids.C_Reader_Harris_Gallagher(
            D, d2, rho, mu, m, "flange")), pin - p2
    lo, hi = 0.2 * D, 0.75 * D
    for _ in range(100):
        mid = (lo + hi) / 2
        if perm(mid)[0] > dp_perm: lo = mid
        else: hi = mid
    loss, flange = perm(lo)
    print("orifice %d t/h perm %.0f kPa beta %.5f flange dP %.4f kPa" % (w, dp_perm / 1000, lo / D, flange / 1000))

# Regime maps of the line: 1 t/h gas (20 kg/m3, 0.015 cP), 9 t/h liquid (800 kg/m3, 0.5 cP).
A = pi / 4 * ID * ID
vg, vl = 1 / 3.6 / 20 / A, 9 / 3.6 / 800 / A
print("Mandhane Vgas %.4f Vliq %.4f ft/s" % (vg / 0.3048, vl / 0.3048),
      Mandhane_Gregory_Aziz_regime(m=10 / 3.6, x=0.1, rhol=800, rhog=20, mul=5e-4, mug=1.5e-5,
                                   sigma=0.02, D=ID))
print("Taitel-Dukler", Taitel_Dukler_regime(m=10 / 3.6, x=0.1, rhol=800, rhog=20, mul=5e-4,
                                            mug=1.5e-5, D=ID, roughness=EPS, angle=0))
