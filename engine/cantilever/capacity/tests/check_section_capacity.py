"""Checks the ultimate moments and neutral-axis depths of the solver's reinforced-concrete
sections against an independent fibre model written with numpy.

Usage: check_section_capacity.py <dump program>

The model builds each section from its input fields alone. Materials: fck = 0.83 Rck,
fcd = alpha_cc fck / gamma_c, parabola-rectangle concrete (2e/ec0 - (e/ec0)^2, then fcd; no
tension, no cut-off at ecu), bilinear steel fyd = fyk / gamma_s with the hardening modulus
(k - 1) fyk / (eyu - fyk / Es) beyond yield. The concrete is cut into 0.1 mm strips (the circle's
width taken at each strip's mid-depth), the bars are points. The ultimate strain planes are the
two pivots: 0.9 eyu at the depth d = H - c of the bars on the tension side while the neutral-axis
depth x is at most ecu d / (ecu + 0.9 eyu), else ecu at the compressed edge. For each axial force
the model finds x by bisection on N(x) and takes M(x) about mid-depth. The solver's moment must
agree within 1 %, its XN (the lower of its two 1 mm steps) must satisfy XN <= x <= XN + 1, and a
force beyond the first state's tension must give 0.
"""

import json
import math
import subprocess
import sys

try:
    import numpy as np
except ImportError:
    sys.exit("check_section_capacity.py: numpy is missing (Debian package python3-numpy, run with /usr/bin/python3)")

STRIP = 0.1  # mm


def bar_area(d):
    return d * d * math.pi / 4.0


class Section:
    def __init__(self, c, circle):
        self.c = c
        self.cover = c["Cfc"]
        if circle:
            self.H = c["D"]
            R = self.H / 2.0
            n = int(round(self.H / STRIP))
            self.t = (np.arange(n) + 0.5) * (self.H / n)
            half = np.sqrt(np.maximum(R * R - (R - self.t) ** 2, 0.0))
            self.area = 2.0 * half * (self.H / n)
            ring = R - self.cover
            k = np.arange(c["Nton"])
            self.bt = R - ring * np.cos(2.0 * math.pi * k / c["Nton"])
            self.ba = np.full(c["Nton"], bar_area(c["FIton"]))
        else:
            self.H = c["H"]
            n = int(round(self.H / STRIP))
            self.t = (np.arange(n) + 0.5) * (self.H / n)
            self.area = np.full(n, c["B"] * self.H / n)
            sup = c["Nsup"] * bar_area(c["FIsup"]) + 2 * bar_area(c["FIsupver"])
            inf = c["Ninf"] * bar_area(c["FIinf"]) + 2 * bar_area(c["FIinfver"]) + c["Nmonc"] * bar_area(c["FImonc"])
            top, bottom = (sup, inf) if c["FibreTeseInf"] else (inf, sup)
            depths = [self.cover]
            areas = [top]
            for k in range(1, c["Nlat"] + 1):
                depths.append(self.cover + k * (self.H - 2 * self.cover) / (c["Nlat"] + 1))
                areas.append(2 * bar_area(c["FIlat"]))
            depths.append(self.H - self.cover)
            areas.append(bottom)
            self.bt = np.array(depths)
            self.ba = np.array(areas)
        self.fcd = c["ALFACC"] * 0.83 * c["RCK"] / c["GAMMAC"]
        self.fyd = c["FYK"] / c["GAMMAS"]
        self.Es = c["Es"]
        self.eyd = self.fyd / self.Es
        self.eud = 0.9 * c["EYU"]
        self.ecu, self.ec0 = c["ECU"], c["EC0"]
        self.Eh = (c["K"] - 1.0) * c["FYK"] / (c["EYU"] - c["FYK"] / c["Es"])
        self.d = self.H - self.cover
        self.xlim = self.ecu * self.d / (self.ecu + self.eud)

    def concrete(self, e):
        r = np.minimum(np.maximum(e, 0.0) / self.ec0, 1.0)
        return self.fcd * r * (2.0 - r)

    def steel(self, e):
        a = np.abs(e)
        return np.where(a <= self.eyd, self.Es * e, np.sign(e) * (self.fyd + (a - self.eyd) * self.Eh))

    def curvature(self, x):
        return self.eud / (self.d - x) if x <= self.xlim else self.ecu / x

    def resultants(self, x):
        phi = self.curvature(x)
        fc = self.concrete((x - self.t) * phi) * self.area
        fs = self.steel((self.bt - x) * phi) * self.ba
        n = fs.sum() - fc.sum()
        m = (fc * (self.H / 2 - self.t)).sum() - (fs * (self.H / 2 - self.bt)).sum()
        return n, m

    def start(self):
        phi0 = (self.eud - self.eyd) / (self.H - 2 * self.cover)
        x0 = self.d - self.eud / phi0
        return 0.0 if x0 > 0.001 else x0


def check(kind, c, circle):
    s = Section(c, circle)
    target = c["N"]
    x0 = s.start()
    n0, _ = s.resultants(x0)
    label = f"{kind} N {target:.6g}"
    if target > n0:
        ok = c["Mu"] == 0.0 and c["XN"] == -1.0
        print(f"{'ok' if ok else 'FAIL'} {label}: beyond the tension {n0:.6g}, solver Mu {c['Mu']:.6g} XN {c['XN']}")
        return ok
    hi = max(s.H, 1.0)
    while s.resultants(hi)[0] >= target:
        hi *= 2.0
        if hi > 1e6:
            print(f"FAIL {label}: no state reaches this force")
            return False
    lo = x0
    for _ in range(200):
        mid = 0.5 * (lo + hi)
        if s.resultants(mid)[0] >= target:
            lo = mid
        else:
            hi = mid
    x = 0.5 * (lo + hi)
    mu = s.resultants(x)[1] * 1e-4
    ok_m = math.isclose(c["Mu"], mu, rel_tol=0.01)
    ok_x = c["XN"] - 0.05 <= x <= c["XN"] + 1.05
    ok = ok_m and ok_x
    print(f"{'ok' if ok else 'FAIL'} {label}: solver Mu {c['Mu']:.6g} XN {c['XN']:.6g}, fibres Mu {mu:.6g} x {x:.4f}")
    return ok


def main():
    data = json.loads(subprocess.run([sys.argv[1]], check=True, capture_output=True, text=True).stdout)
    failures = 0
    count = 0
    for c in data["rectangles"]:
        name = f"rectangle B {c['B']:g} H {c['H']:g}{'' if c['FibreTeseInf'] else ' turned'}"
        failures += 0 if check(name, c, False) else 1
        count += 1
    for c in data["circles"]:
        failures += 0 if check(f"circle D {c['D']:g} {c['Nton']} bars", c, True) else 1
        count += 1
    if count < 20:
        print(f"FAIL: only {count} cases")
        failures += 1
    if failures:
        sys.exit(1)


if __name__ == "__main__":
    main()
