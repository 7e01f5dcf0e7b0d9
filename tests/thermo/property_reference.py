# Hand-worked values of property_test.cpp: the stated correlations evaluated step by step in
# plain Python (no library), for hexane/heptane and methane/hexane with the starter database's
# data (data/components.csv). Run once: /usr/bin/python3 property_reference.py
from math import exp, log, sqrt
R = 8.314
f32 = lambda v: __import__('struct').unpack('f', __import__('struct').pack('f', v))[0]
def comp(row):
    v = row.split(',')
    keys = 'MW TFP TBP TC PC VC ZC Acc LDenStd LDen TDen DIPM CpA CpB CpC CpD CpE ViscType ViscA ViscB ViscC ViscD HVap'.split()
    return dict(zip(keys, [f32(float(t)) for t in v[3:3 + len(keys)]]))
HEX = comp("N-HEXANE,110-54-3,C6H14,86.17536,177.88,341.86563,507.82,3044.1,0.36954916,0.26643246,0.3,664.4293,656.0122,298.15,0,73.42502,-0.0013802008,0.0011891344,-1.5227107e-06,5.923223e-10,4,-14.477834,1062.1218,1.9088408,-0.003983352,28850")
HEP = comp("N-HEPTANE,142-82-5,C7H16,100.20194,182.601,371.55035,540.2,2735.73,0.42918456,0.2614138,0.349,689.4653,681.5351,298.15,0,80.10153,0.034554906,0.0012882429,-1.66838e-06,6.460337e-10,4,-22.74531,1472.9203,3.2185926,-0.0049664755,31770")
MET = comp("METHANE,74-82-8,CH4,16.04246,90.6934,111.667206,190.564,4599.2,0.09862781,0.28629032,0.01142,0,422.49933,111.667206,0,37.980465,-0.0746223,3.0189814e-04,-2.8327375e-07,9.0710786e-11,3,-9.316692,438.69836,0.04544448,-1.472796e-04,8190")

def liq_density(T, P, cs, x):
    vc = [k['ZC'] * R * k['TC'] / k['PC'] for k in cs]
    vsum = sum(xi * v for xi, v in zip(x, vc))
    zram = tcm = stp = sv = om = 0
    for i, k in enumerate(cs):
        trd = k['TDen'] / k['TC']
        zra = ((k['MW'] / k['LDen']) * k['PC'] / (R * k['TC'])) ** (1 / (1 + (1 - trd) ** (2 / 7)))
        zram += x[i] * zra
        for j, kj in enumerate(cs):
            f = (2 * (vc[i] * vc[j]) ** (1 / 6) / (vc[i] ** (1 / 3) + vc[j] ** (1 / 3))) ** 3
            tcm += (x[i] * vc[i] / vsum) * (x[j] * vc[j] / vsum) * f * sqrt(k['TC'] * kj['TC'])
        stp += x[i] * k['TC'] / k['PC']; sv += x[i] * vc[i]; om += x[i] * k['Acc']
    tr = T / f32(tcm)
    pcm = zram * R * tcm / sv
    vs = R * stp * zram ** (1 + (1 - tr) ** (2 / 7))
    lp0 = 6.131437 - 6.306621 / tr - 1.55663 * log(tr) + 0.175184 * tr ** 6
    lp1 = 14.59501 - 15.01201 / tr - 12.652969 * log(tr) + 0.417 * tr ** 6
    psat = pcm * exp(lp0 + om * lp1)
    e = exp(4.79594 + 0.250047 * om + 1.14188 * om * om)
    tau = 1 - tr
    bt = pcm * (-1 - 9.070217 * tau ** (1 / 3) + 62.45326 * tau ** (2 / 3) - 135.1102 * tau + e * tau ** (4 / 3))
    c = 0.0861488 + 0.0344483 * om
    V = vs * (1 - c * log((bt + P) / (bt + psat)))
    mw = sum(xi * k['MW'] for xi, k in zip(x, cs))
    return mw / V, psat

def liq_visc(T, P, cs, x, patm=101.325):
    s = 0
    for xi, k in zip(x, cs):
        if k['ViscType'] == 3: mu = exp(k['ViscA'] + k['ViscB'] / T + k['ViscC'] * T + k['ViscD'] * T * T)
        else: mu = exp(k['ViscA'] + k['ViscB'] / T + k['ViscC'] * log(T) + k['ViscD'] * T)
        s += xi * mu ** (1 / 3)
    mu = s ** 3
    E = ((P - patm) / 6.895 / 1000) * (-0.0102 + 0.04042 * mu ** 0.181)
    return mu * 10 ** E

def vap_visc(T, cs, y, rho):
    N = D = Mm = Tcm = Pcm = Vm = 0
    for yi, k in zip(y, cs):
        tr = T / k['TC']
        xi = k['TC'] ** (1 / 6) * k['MW'] ** -0.5 * (k['PC'] / 100) ** (-2 / 3)
        mu = (46.1 * tr ** 0.618 + 1 - 20.4 * exp(-0.449 * tr) + 19.4 * exp(-4.058 * tr)) * 1e-5 / xi
        N += yi * mu * sqrt(k['MW']); D += yi * sqrt(k['MW']); Mm += yi * k['MW']
        Tcm += yi * k['TC']; Pcm += yi * k['PC']; Vm += yi * R * k['ZC'] * k['TC'] / k['PC'] / k['MW']
    mu0 = N / D
    xim = Tcm ** (1 / 6) * Mm ** -0.5 * (Pcm / 100) ** (-2 / 3)
    rr = rho * Vm
    return mu0, mu0 + 1.08e-4 * (exp(1.439 * rr) - exp(-1.11 * rr ** 1.858)) / xim

def surf(T, cs, x):
    tcm = sum(xi * k['TC'] for xi, k in zip(x, cs)); pcm = sum(xi * k['PC'] for xi, k in zip(x, cs))
    qm = 0
    for xi, k in zip(x, cs):
        trb = k['TBP'] / k['TC']
        qm += xi * (0.1207 * (1 + trb * log(k['PC'] / 101.325) / (1 - trb)) - 0.281)
    tr = T / f32(tcm)
    return (pcm / 101.325) ** (2 / 3) * tcm ** (1 / 3) * qm * (1 - tr) ** (11 / 9)

x = [0.4, 0.6]
print('liquid density hexane/heptane 0.4/0.6, 320 K, 500 kPa: %.10g (Psat %.6g)' % liq_density(320, 500, [HEX, HEP], x))
print('liquid density hexane at TDen 298.15 K, 101.325 kPa: %.10g' % liq_density(298.15, 101.325, [HEX], [1])[0])
print('liquid viscosity 320 K, 500 kPa: %.10g; at Patm: %.10g' % (liq_visc(320, 500, [HEX, HEP], x), liq_visc(320, 101.325, [HEX, HEP], x)))
print('vapour viscosity methane/hexane 0.9/0.1, 400 K, rho 8: dilute %.10g, dense %.10g' % vap_visc(400, [MET, HEX], [0.9, 0.1], 8.0))
print('surface tension hexane 298.15 K: %.10g; mixture 320 K: %.10g' % (surf(298.15, [HEX], [1]), surf(320, [HEX, HEP], x)))
tb = 0.4 * HEX['TBP'] + 0.6 * HEP['TBP']
print('liquid conductivity 320 K: %.10g' % (tb ** 0.2904 * (0.02551 - 1.982e-5 * 320)))
M = 0.9 * MET['MW'] + 0.1 * HEX['MW']
lam = lambda t: (0.00574 / M**2 + 1.3047e-4 / M + 1.0208e-4) * (t - 255.4) + 1.9891 / M**2 + 0.42624 / M + 0.00231
print('vapour conductivity 400 K: %.10g; 200 K (as 260 K): %.10g' % (lam(400), lam(260)))
