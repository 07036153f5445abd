"""Checks the section library's failure curves, resisting moments and first-yield moments of
reinforced-concrete rectangles against an independent fibre model written with numpy.

The fibre model cuts the concrete into 1 mm strips (0.1 cm) and takes the bars as points. Its laws
are the parabola-rectangle of EN 1992-1-1 3.1.7 (no tension) and the bilinear bar steel with
optional hardening. A limit state is the strain line ε = k·(y − yn) through the neutral axis yn
(tension on the +y side) with the smallest curvature k that reaches one limit: the concrete's εcu
(first yield: εc2) at the compressed edge, or the bars' εsu / εsc (first yield: εyd in tension);
perfectly plastic bars have no limit of their own. For each axial force of the library the model
finds its own neutral axis by bisection and compares the moments about the centroid: they agree
within 0.5 %, relative to the moment or, where the curve crosses zero, to 2 % of its largest moment.

Usage: fibre_model.py <dump program>
"""

import json
import subprocess
import sys

try:
    import numpy as np
except ImportError:
    sys.exit("fibre_model.py: numpy is missing (Debian package python3-numpy, run with /usr/bin/python3)")

FIBRE = 0.1  # 1 mm in cm
NEVER = 1000.0


class FibreSection:
    def __init__(self, c, flip):
        self.c = c
        h, b = c["h"], c["b"]
        n = int(round(h / FIBRE))
        self.y = -h / 2 + (np.arange(n) + 0.5) * (h / n)
        self.a = np.full(n, b * h / n)
        bars = np.array(c["bars"], dtype=float)
        sign = -1.0 if flip else 1.0  # the section turned by π: y becomes −y
        self.by = sign * bars[:, 1]
        self.ba = bars[:, 2]
        self.ymin, self.ymax = -h / 2, h / 2
        self.fcd, self.ec2, self.ecu = c["fcd"], c["epsC2"], c["epsCU"]
        self.Es, self.k = c["Es"], c["kHard"]
        self.eyd = c["fyd"] / c["Es"]

    def concrete(self, e):
        eta = np.clip(-e / self.ec2, 0.0, 1.0)
        return np.where(e <= 0.0, -self.fcd * eta * (2.0 - eta), 0.0)

    def steel(self, e):
        ae = np.abs(e)
        plastic = np.sign(e) * self.Es * (self.eyd + self.k * (ae - self.eyd))
        return np.where(ae <= self.eyd, self.Es * e, plastic)

    def resultants(self, k, yn):
        ec = k * (self.y - yn)
        es = k * (self.by - yn)
        sc = self.concrete(ec) * self.a
        ss = self.steel(es) * self.ba
        return sc.sum() + ss.sum(), (sc * self.y).sum() + (ss * self.by).sum()

    def failure_curvature(self, yn):
        c = self.c
        top, bot = self.by.max(), self.by.min()
        ks = []
        if yn > self.ymin:
            ks.append(self.ecu / (yn - self.ymin))
        if c["barsCount"]:
            if top > yn:
                ks.append(c["epsSU"] / (top - yn))
            if bot < yn:
                ks.append(c["epsSC"] / (yn - bot))
        elif yn <= self.ymin:
            ks.append(NEVER / (top - yn))
        return min(ks)

    def yield_curvature(self, yn):
        ks = []
        if yn > self.ymin:
            ks.append(self.ec2 / (yn - self.ymin))
        if yn < self.ymax:
            for yb in (self.by.max(), self.by.min()):
                if yb > yn:
                    ks.append(self.eyd / (yb - yn))
        return min(ks)

    def state(self, yn, family):
        k = self.failure_curvature(yn) if family == "failure" else self.yield_curvature(yn)
        return self.resultants(k, yn)

    def moment_at(self, N, family):
        """The moment of the limit state with axial force N, or None outside the model's range."""
        lo, hi = self.ymin - 1e7, self.ymax + 1e7  # N falls as the neutral axis rises
        n_lo, _ = self.state(lo, family)
        n_hi, _ = self.state(hi, family)
        span = abs(n_lo) + abs(n_hi)
        if N > n_lo + 1e-9 * span or N < n_hi - 1e-9 * span:
            return None
        for _ in range(200):
            mid = 0.5 * (lo + hi)
            if self.state(mid, family)[0] > N:
                lo = mid
            else:
                hi = mid
        return self.state(0.5 * (lo + hi), family)[1]


def close(m_lib, m_ref, scale):
    return abs(m_lib - m_ref) <= 0.005 * max(abs(m_lib), 0.02 * scale)


def main():
    if len(sys.argv) != 2:
        sys.exit(__doc__)
    out = subprocess.run([sys.argv[1]], check=True, capture_output=True, text=True).stdout
    cases = json.loads(out)
    failures = 0
    checked = 0
    for c in cases:
        plain, turned = FibreSection(c, False), FibreSection(c, True)
        if not c["curveOk"]:
            print(f"{c['name']}: no failure curve")
            failures += 1
            continue
        curve = c["curve"]
        scale = max(abs(p[1]) for p in curve)
        # The first ten points bend with tension on +y (θ = 0), the last ten with θ = π, where the
        # library turns the moments back into the unturned axes.
        for i, (N, Mx, My) in enumerate(curve):
            sec, sign = (plain, 1.0) if i < 10 else (turned, -1.0)
            m = sec.moment_at(N, "failure")
            checked += 1
            if m is None or not close(Mx, sign * m, scale) or abs(My) > 1e-6 * scale:
                print(f"{c['name']} curve point {i}: N {N:.6g} M {Mx:.8g} fibre model {m}")
                failures += 1
        for N, M, ok in c["resisting"]:
            m = plain.moment_at(N, "failure")
            checked += 1
            if not ok or m is None or not close(M, m, scale):
                print(f"{c['name']} resisting moment at N {N:.6g}: {M:.8g} ({ok}), fibre model {m}")
                failures += 1
        for N, M, ok in c["yield"]:
            m = plain.moment_at(N, "yield")
            checked += 1
            if not ok or m is None or not close(M, m, scale):
                print(f"{c['name']} first-yield moment at N {N:.6g}: {M:.8g} ({ok}), fibre model {m}")
                failures += 1
    print(f"{checked} moments compared, {failures} disagree")
    if checked < 60:
        print("too few comparisons")
        return 1
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
